/*
 * Decides when to show the tap-to-move tip and keeps its progress in the save. The state moves
 * from Start through Tracking to Done, and deals and taps are counted only while Tracking.
 * AttemptToShow displays the tip once the counts allow it and then sets Done, which ends both
 * counting and prompting.
 */
#include "core/prompts/KivoTapMovePrompt.h"

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/input/KivoTouchInputManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/localization/KivoLocalization.h"

namespace {
std::string Text(std::string_view name) { return KivoLocalization::Get(LocKey::KivoKey(name)); }
}  // namespace

// One call makes at most one state change. From Start, Off leads straight to Done and other
// options to Tracking; a later call ends Tracking if the option is no longer Auto.
void KivoTapMovePrompt::StartTrackingIfNeeded() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    const KivoUserSettings* settings = manager ? manager->baseSettings() : nullptr;
    if (!settings) return;
    KivoTapToMoveOption option = settings->tapToMoveOption;
    if (promptStatus == PromptState::Tracking && option != KivoTapToMoveOption::Auto) {
        promptStatus = PromptState::Done;
    } else if (promptStatus == PromptState::Start) {
        if (option == KivoTapToMoveOption::Off) {
            promptStatus = PromptState::Done;
            return;
        }
        promptStatus = PromptState::Tracking;
        if (gamesDealt > 0 || draggableCardsTapped > 0) gamesDealt = draggableCardsTapped = 0;
    }
}

void KivoTapMovePrompt::TrackGameDealt() {
    if (promptStatus != PromptState::Tracking) return;
    ++gamesDealt;
    // A deal does not change the tap count, so this matters when the count was already at the
    // limit, for example 10 taps loaded from a save.
    if (AreStatsPastThresholds()) promptStatus = PromptState::Done;
}

void KivoTapMovePrompt::TrackTapMove() {
    if (promptStatus != PromptState::Tracking) return;
    ++draggableCardsTapped;
    if (AreStatsPastThresholds()) promptStatus = PromptState::Done;
}

// With a minimum of 3 the fourth deal is the first to qualify: 4 deals and 9 taps show the tip, 3
// deals or 10 taps do not.
bool KivoTapMovePrompt::ShouldShowPrompt() const {
    return promptStatus == PromptState::Tracking && gamesDealt > DEFAULT_MINIMUM_GAMES_DEALT &&
           draggableCardsTapped < DEFAULT_MAXIMUM_TAP_MOVES;
}

bool KivoTapMovePrompt::AttemptToShow() {
    // Without the touch input manager the option is taken as not off.
    if (Ref<KivoTouchInputManager> input = KivoTouchInputManager::instance();
        input && input->GetCurrTapToMoveOption() == KivoTapToMoveOption::Off) {
        // With tapping switched off the tip is retired for good, whatever the counts are.
        promptStatus = PromptState::Done;
        return false;
    }
    if (!ShouldShowPrompt()) return false;
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    if (auto* box = ui ? ui->InstantiateMultiLayoutUI<KivoMessageBoxController>("ui/views/MessageBox") : nullptr) {
        box->SetTitle(Text("TAP_MOVE_PROMPT_TITLE"))
            .SetMainText(Text("TAP_MOVE_PROMPT_MESSAGE"))
            .SetImage(IMAGE)
            .SetButton1(Text("AWESOME"), nullptr, KivoMessageBoxController::ButtonColor::Blue);
        box->SetButton2Active(false);
        ui->ShowView(box);
    }
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "TapToPlayShown");
    promptStatus = PromptState::Done;
    return true;
}

void KivoTapMovePrompt::LoadMyData(KivoIStorageReader& reader) {
    int state = reader.GetInt(STATE_KEY, 0);
    // A stored number outside 0 to 2 is not a valid state, so a value such as 7 starts over from
    // Start.
    promptStatus = state >= 0 && state <= 2 ? static_cast<PromptState>(state) : PromptState::Start;
    if (promptStatus == PromptState::Tracking) {
        gamesDealt = reader.GetInt(GAMES_DEALT_KEY, 0);
        draggableCardsTapped = reader.GetInt(TAPS_KEY, 0);
    }
}

void KivoTapMovePrompt::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(STATE_KEY, static_cast<int32_t>(promptStatus));
    // The counts have no use outside Tracking, and LoadMyData reads them only in that state.
    if (promptStatus != PromptState::Tracking) return;
    writer.SetInt(GAMES_DEALT_KEY, gamesDealt);
    writer.SetInt(TAPS_KEY, draggableCardsTapped);
}

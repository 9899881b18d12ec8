/*
 * Fills the selected day's details in the month calendar with that day's opponent.
 * UpdateChallengeDetails lets the base calendar draw first, asks the manager for the day's
 * challenger, and turns the archive's status for the day into one of three looks, which ApplyState
 * puts on the labels, portrait and play button. On the way it leaves a flag on the manager saying
 * whether this opponent had been revealed already. The controller passes the close callback and
 * the difficulty tag on to the layouts that are challenger ones.
 */
#include "daily/challenger/ui/TavoDailyChallengerController.h"

#include <algorithm>

#include "daily/challenger/TavoDailyChallengerData.h"
#include "daily/challenger/TavoDailyChallengerManager.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/controls/Button.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

REFLECT(TavoDailyChallengerElements) {
    using E = TavoDailyChallengerElements;
    r.Field("calendarDateCompletionStateText", &E::calendarDateCompletionStateText);
    r.Field("dailyOpponentContainer", &E::dailyOpponentContainer).Required();
    r.Field("dailyOpponentDiffiultyTagContainer", &E::dailyOpponentDiffiultyTagContainer);
    r.Field("dailyOpponentDiffiultyTagImage", &E::dailyOpponentDiffiultyTagImage);
    r.Field("dailyOpponentDiffiultyTagText", &E::dailyOpponentDiffiultyTagText);
    r.Field("closeButton", &E::closeButton);
    r.Field("challengerConcussionStarContainer", &E::challengerConcussionStarContainer);
    r.Field("challengerAvatarImage", &E::challengerAvatarImage).Required();
    r.Field("challengerAvatarStateText", &E::challengerAvatarStateText);
    r.Field("challengerMysteryMark", &E::challengerMysteryMark);
}

REFLECT(TavoDailyChallengerController) {}

namespace {
constexpr auto STATUS_NOT_REVEAL = LocKey::TavoKey("DAILY_CHALLENGER_CHALLENGER_STATUS_NOT_REVEAL");
constexpr auto STATUS_REVEAL_NOT_DEFEATED = LocKey::TavoKey("DAILY_CHALLENGER_CHALLENGER_STATUS_REVEAL_NOT_DEFEATED");
constexpr auto STATUS_DEFEATED = LocKey::TavoKey("DAILY_CHALLENGER_CHALLENGER_STATUS_DEFEATED");
constexpr auto TRY_AGAIN = LocKey::TavoKey("TRY_AGAIN");
constexpr LocKey::Kivo PLAY = LocKey::KivoKey("PLAY");
constexpr LocKey::Kivo PLAY_AGAIN = LocKey::KivoKey("PLAY_AGAIN");

// A layout may leave optional labels unset, so a missing one is skipped rather than treated as an
// error.
void SetText(const Ref<Label>& label, const std::string& text) {
    if (label) label->setText(text);
}
void SetActive(const Ref<Node>& node, bool on) {
    if (node) node->SetActive(on);
}
}  // namespace

// The " (Instance)" ending of the name is the sole sign that a picture already has its own copy.
// It relies on Material::Copy giving the copy that ending; a copy under another name would be
// copied again on each call.
void TavoDailyChallengerElements::SetImageBrightness(Image* image, float value) {
    if (!image || !image->material()) return;
    // The avatar's material is shared in content; each picture darkens a copy of its own.
    if (!image->material()->name.ends_with(" (Instance)")) image->setMaterial(Material::Copy(*image->material()));
    image->material()->SetFloat(CHALLENGER_SHADER_BRIGHTNESS_NAME, std::clamp(value, 0.0f, 1.0f));
}

// The base runs first so that the containers hidden and shown here have the last word over
// whatever it set.
void TavoDailyChallengerElements::UpdateChallengeDetails(const DateTime& date) {
    KivoDailyChallengesElements::UpdateChallengeDetails(date);
    Ref<TavoDailyChallengerManager> manager = TavoDailyChallengerManager::TavoInstance();
    // Without the challenger the layout is the plain calendar's.
    if (!manager) return;
    SetActive(containerPlayOptions, false);
    SetActive(containerPlayOptionsPlayFuture, false);
    SetActive(dailyOpponentContainer, true);

    // The time of day is dropped, so the challenger, the status and the completion are all looked
    // up for the same whole day.
    const DateTime day = date.date();
    Shared<TavoDailyChallengerData> challenger = manager->GetDailyChallengerForDay(day);
    ShowOpponent(challenger != nullptr);
    // ApplyState is not reached for a day with no challenger, so the play button keeps the label
    // it had after the base update.
    if (!challenger) return;
    const Shared<TavoLeaguesParticipantDefinition>& persona = challenger->participantDefinition;
    if (challengerAvatarImage) challengerAvatarImage->setSprite(persona ? persona->GetAvatarSprite() : nullptr);
    // Set on each change of day, so the tag of a hard day goes away when an easier one is
    // selected.
    SetDifficultyTagVisibility(challenger->difficulty == TavoDailyChallengerData::Difficulty::Hard);

    KivoDailyChallengesArchives* archives = dailyChallengeArchives();
    // With no archive the day counts as never attempted, which keeps the opponent hidden rather
    // than giving the name away.
    const KivoDailyChallengeStatus status =
        archives ? archives->GetStatusForDay(day) : KivoDailyChallengeStatus::NeverAttempted;
    // Any status but NeverAttempted counts as revealed, and completion then decides between the
    // other two. A day that was tried and lost gives Revealed: full brightness, the name, and "try
    // again" on the button.
    OpponentChallengerState state = OpponentChallengerState::NotRevealed;
    if (status == KivoDailyChallengeStatus::NeverAttempted) {
        // Written to the manager while the day is on display, so it describes the opponent as
        // known before the coming attempt.
        manager->IsOpponentRevealedPreviously = false;
    } else {
        manager->IsOpponentRevealedPreviously = true;
        state = HasChallengeBeenCompleted(day) ? OpponentChallengerState::Defeated : OpponentChallengerState::Revealed;
    }
    // A challenger without a persona still gets its state, with an empty name.
    ApplyState(state, persona ? persona->GetName() : std::string());
}

void TavoDailyChallengerElements::ShowOpponent(bool hasChallenger) {
    // A day without a challenger keeps its date, status and play button, with no opponent.
    if (challengerAvatarImage) challengerAvatarImage->node().SetActive(hasChallenger);
    // ShowOpponent has to come before ApplyState: it takes the mark off for any day with a
    // challenger, and ApplyState puts it back when that challenger is not revealed yet.
    SetActive(challengerMysteryMark, !hasChallenger);
    if (challengerAvatarStateText) challengerAvatarStateText->node().SetActive(hasChallenger);
    if (calendarDateCompletionStateText) calendarDateCompletionStateText->node().SetActive(hasChallenger);
    if (!hasChallenger) {
        // UpdateChallengeDetails returns before it sets the tag and the stars for such a day, so
        // those left by the day shown before are cleared here.
        SetDifficultyTagVisibility(false);
        SetActive(challengerConcussionStarContainer, false);
    }
}

void TavoDailyChallengerElements::ApplyState(OpponentChallengerState state, const std::string& name) {
    std::string playLabel;
    switch (state) {
        case OpponentChallengerState::NotRevealed:
            // Brightness 0 blackens the portrait, and the label that otherwise carries the name
            // gets the "not revealed" text, so neither gives the opponent away.
            SetAvatarBrightness(0.0f);
            SetText(challengerAvatarStateText, {});
            SetText(calendarDateCompletionStateText, KivoLocalization::Get(STATUS_NOT_REVEAL));
            playLabel = KivoLocalization::Get(PLAY);
            break;
        case OpponentChallengerState::Revealed:
            SetAvatarBrightness(1.0f);
            SetText(challengerAvatarStateText, KivoLocalization::Get(STATUS_REVEAL_NOT_DEFEATED));
            SetText(calendarDateCompletionStateText, name);
            playLabel = KivoLocalization::Get(TRY_AGAIN);
            break;
        case OpponentChallengerState::Defeated:
            // Half brightness sets a beaten opponent apart from one still to beat, which is shown
            // at 1.
            SetAvatarBrightness(0.5f);
            SetText(challengerAvatarStateText, KivoLocalization::Get(STATUS_DEFEATED));
            SetText(calendarDateCompletionStateText, name);
            playLabel = KivoLocalization::Get(PLAY_AGAIN);
            break;
        // UpdateChallengeDetails passes one of the three states above, so Invalid does not come
        // here from it.
        default:
            SetText(calendarDateCompletionStateText, name);
            break;
    }
    // Both are set for every state, so moving from a beaten day to an unseen one removes the stars
    // and brings the mark back.
    SetActive(challengerConcussionStarContainer, state == OpponentChallengerState::Defeated);
    SetActive(challengerMysteryMark, state == OpponentChallengerState::NotRevealed);
    if (playButton && playButton->label) playButton->label->setText(playLabel);
}

void TavoDailyChallengerElements::SetAvatarBrightness(float value) {
    SetImageBrightness(challengerAvatarImage.get(), value);
}

void TavoDailyChallengerElements::SetDifficultyTagVisibility(bool visible) {
    SetActive(dailyOpponentDiffiultyTagContainer, visible);
}

// Replaces whatever listened to the button before; an empty callback leaves it with no listener.
void TavoDailyChallengerElements::SetCloseButtonCallback(Action callback) {
    if (!closeButton) return;
    closeButton->onClick.RemoveAllListeners();
    if (callback) closeButton->onClick.AddListener(std::move(callback));
}

// ---- controller

void TavoDailyChallengerController::SetOnCloseButtonCallback(Action callback) {
    // The buttons are tied to OnCloseButtonPressed and not to the callback itself, so a later
    // change of this member takes effect without wiring them again.
    delOnCloseButtonPressed = std::move(callback);
    ForEachLayout([this](KivoDailyChallengesElements& element) {
        if (auto* challenger = dynamic_cast<TavoDailyChallengerElements*>(&element))
            challenger->SetCloseButtonCallback({this, &TavoDailyChallengerController::OnCloseButtonPressed});
    });
}

void TavoDailyChallengerController::OnCloseButtonPressed() {
    // The local copy keeps the callback alive should it replace or clear the member while it runs.
    if (Action callback = delOnCloseButtonPressed) callback();
}

// Lasts until a layout next updates its day, which sets the tag from that day's difficulty.
void TavoDailyChallengerController::SetDifficultyTagVisibility(bool visible) {
    ForEachLayout([visible](KivoDailyChallengesElements& element) {
        if (auto* challenger = dynamic_cast<TavoDailyChallengerElements*>(&element))
            challenger->SetDifficultyTagVisibility(visible);
    });
}

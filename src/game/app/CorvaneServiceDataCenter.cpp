/*
 * Registers labelled rows for support requests, each paired with a function that produces its text
 * and with the channels it goes to. The functions look up the settings, avatars and leagues when
 * they run, so a row shows the state at that moment and has a fallback when its source is absent.
 * The three game logs go to Helpshift alone and read a shared snapshot of the game.
 * RetrieveHelpshiftData clears that snapshot before handing over to the base class, and the next
 * log to need one makes it again.
 */
#include "game/app/CorvaneServiceDataCenter.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "engine/base/Format.h"
#include "game/app/CorvaneGameManager.h"
#include "game/app/CorvaneUserSettings.h"
#include "game/avatars/CorvaneAvatarManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/rules/bots/CorvaneBotGameState.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"

namespace {
constexpr auto Both = DeliveryLocation::HelpshiftAndEmail;

const char* OnOff(bool on) { return on ? "On" : "Off"; }

// Null when the running manager isn't the game's; the rows that use this supply their own default
// for that case.
CorvaneUserSettings* GameSettings() {
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    return gm ? &gm->gameSettings() : nullptr;
}

// A row that reads one of the game's switches, "Off" before the settings exist.
KivoServiceData::DataCollection Switch(bool CorvaneUserSettings::*field) {
    // Captures only the member pointer, not the settings object, so the settings are looked up
    // afresh on each call and the row can be registered before they exist.
    return [field] {
        CorvaneUserSettings* s = GameSettings();
        return std::string(OnOff(s && s->*field));
    };
}

// Null when the manager, the table's logic or the rules model is absent. WrapGameplay turns that
// into "None".
CorvaneModelGame* Model() {
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    CorvaneGameLogic* logic = gm ? gm->gameLogic.get() : nullptr;
    return logic ? logic->model.get() : nullptr;
}
}  // namespace

// Defined here because the header only forward-declares CorvaneBotGameState, and the unique_ptr
// member needs the complete type to delete it.
CorvaneServiceDataCenter::~CorvaneServiceDataCenter() = default;

// The base class's rows are added first, then the game's. The functions are only stored here;
// whether a row exists is settled now, while its text is worked out later.
void CorvaneServiceDataCenter::PopulateServiceData() {
    TavoServiceDataCenter::PopulateServiceData();
    AddServiceDataEntry(
        "Current Version Install Date",
        [] {
            CorvaneGameManager* gm = CorvaneGameManager::AsGM();
            return gm ? gm->currVersionInstallDateTime.ToString("d") : std::string();
        },
        Both);
    AddServiceDataEntry(
        "Device Orientation Option",
        [] {
            CorvaneGameManager* gm = CorvaneGameManager::AsGM();
            KivoUserSettings* s = gm ? gm->baseSettings() : nullptr;
            return s ? EnumName(s->supportedOrientation) : std::string();
        },
        Both);
    AddServiceDataEntry(
        "Right Handed",
        [] {
            CorvaneGameManager* gm = CorvaneGameManager::AsGM();
            KivoUserSettings* s = gm ? gm->baseSettings() : nullptr;
            // Missing settings read as "On" here, unlike the rows made with Switch, because
            // right-handed is the assumed default.
            return std::string(OnOff(!s || s->handedness.value() == KivoHandedness::Right));
        },
        Both);
    AddServiceDataEntry(
        "Winning Score Option",
        [] {
            CorvaneUserSettings* s = GameSettings();
            // The score comes from the setting, or from the long game's value when there are no
            // settings, so the row holds a number in both cases.
            return std::to_string(s ? s->GetScoreValueForCurrentScoreSetting()
                                    : CorvaneUserSettings::GetScoreValueForScoreSetting(
                                          CorvaneUserSettings::ScoreTypeSetting::LONG_GAME));
        },
        Both);
    AddServiceDataEntry(
        "Card Sorting",
        [] {
            CorvaneUserSettings* s = GameSettings();
            return std::string(!s || s->isSortingLowFirst ? "Low First" : "High First");
        },
        Both);
    AddServiceDataEntry("Emotes", Switch(&CorvaneUserSettings::emotesEnabled), Both);
    AddServiceDataEntry(
        "Avatar ID",
        [] {
            CorvaneAvatarManager* avatars = CorvaneAvatarManager::GameInstance();
            // The default ids are static members, so the row can give an id without an avatar
            // manager.
            return std::to_string(avatars ? avatars->GetUsersCurrAvatarId()
                                          : CorvaneAvatarManager::usersDefaultAvatarId);
        },
        Both);
    AddServiceDataEntry(
        "Partner Avatar ID",
        [] {
            CorvaneAvatarManager* avatars = CorvaneAvatarManager::GameInstance();
            return std::to_string(avatars ? avatars->GetPartnersCurrAvatarId()
                                          : CorvaneAvatarManager::partnersDefaultAvatarId);
        },
        Both);
    AddServiceDataEntry(
        "Hard Mode",
        [] {
            CorvaneUserSettings* s = GameSettings();
            // Only Hard reads as "On"; every other difficulty, like missing settings, reads as
            // "Off".
            return std::string(OnOff(s && s->botsDifficultySetting == CorvaneUserSettings::BotsDifficulty::Hard));
        },
        Both);
    AddServiceDataEntry("Bid Suggestions", Switch(&CorvaneUserSettings::bidSuggestionsEnabled), Both);
    // The label and the field have different names: this row reports biddingPipsEnabled.
    AddServiceDataEntry("Individual Bids", Switch(&CorvaneUserSettings::biddingPipsEnabled), Both);
    // A ladder made after this list is built adds no rows.
    if (TavoLeaguesManager::Instance()) {
        AddServiceDataEntry(
            "Leagues Tier",
            [] {
                // Asked for again although the rows are only added when a manager exists, because
                // this runs later and the manager may be gone by then.
                TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
                if (!leagues) return std::string();
                Shared<TavoLeaguesTierDefinition> tier = leagues->GetCurrentLeagueTier();
                // A missing tier definition leaves the parentheses empty but keeps the tier in
                // front of them.
                return Format("{0} - ({1})", leagues->GetHumanPlayerCurrentLeagueTier(),
                              tier ? tier->tierTitle.GetEnglish() : std::string());
            },
            Both);
        AddServiceDataEntry(
            "Leagues Points",
            [] {
                TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
                return leagues ? std::to_string(leagues->GetPlayerCurrentPoints()) : std::string();
            },
            Both);
    }
    AddServiceDataEntry("Relaxed Mode", Switch(&CorvaneUserSettings::relaxedModeSetting), Both);
    // The three log rows capture this object, unlike the rows above, because they share its
    // snapshot. They must not be run after it is destroyed.
    AddServiceDataEntry(
        "Game Log: Round", [this] { return WrapGameplay(&CorvaneBotGameState::PrintRoundInformationToString); },
        DeliveryLocation::Helpshift);
    AddServiceDataEntry(
        "Game Log: Player", [this] { return WrapGameplay(&CorvaneBotGameState::PrintPlayerInformationToString); },
        DeliveryLocation::Helpshift);
    AddServiceDataEntry(
        "Game Log: Tricks", [this] { return WrapGameplay(&CorvaneBotGameState::PrintTrickInformationToString); },
        DeliveryLocation::Helpshift);
}

// Checks from the outside in, so a snapshot is only requested once there is a round to describe.
// Each early text tells support how far the game had got.
std::string CorvaneServiceDataCenter::WrapGameplay(Printer printer) {
    CorvaneModelGame* model = Model();
    if (!model || !model->rules()) return "None";
    if (!model->currentRound()) return "A game has been started w/o a round.";
    std::string text = WrapRetrieveGameState(printer);
    return text.empty() ? "No information provided." : text;
}

// Makes the snapshot on first use and keeps it, so the round, player and trick logs describe the
// same moment. Until it is cleared, later calls print the kept state even if play has moved on.
std::string CorvaneServiceDataCenter::WrapRetrieveGameState(Printer printer) {
    if (!lastGeneratedGS)
        if (CorvaneModelGame* model = Model())
            lastGeneratedGS = CorvaneBotGameState::GenerateBotGameStateFromModel(*model);
    // Still null when there is no model or the generator returned nothing; WrapGameplay replaces
    // the empty text with its own message.
    if (!lastGeneratedGS) return {};
    // The parentheses around the member access are required, because a call binds tighter than the
    // .* operator.
    return ((*lastGeneratedGS).*printer)();
}

std::map<std::string, std::string> CorvaneServiceDataCenter::RetrieveHelpshiftData() {
    // One fresh snapshot per delivery, shared by its three game logs.
    lastGeneratedGS.reset();
    return TavoServiceDataCenter::RetrieveHelpshiftData();
}

std::string CorvaneServiceDataCenter::GetSupportURL() { return supportURL; }

/*
 * Fills in the game's side of analytics on top of the framework manager. At startup it sends the
 * game state and, when more than a day has passed, a snapshot of the settings, whose send time is
 * saved with the manager's data. Player columns are built in layers: the framework's first, then
 * settings, avatar, emotes and ads from here, and the game logic's last. Settings, logic and
 * statistics are looked up afresh through the game manager, and a missing one leads to a default,
 * an empty text or a skipped report.
 */
#include "game/analytics/CorvaneAnalytics.h"

#include "ads/KivoAdManager.h"
#include "analytics/sinks/KivoFirebaseAnalyticsManager.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/deals/KivoDealBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/EnumNames.h"
#include "engine/base/TimeSpan.h"
#include "engine/scene/Reflect.h"
#include "game/app/CorvaneCustomizationOptions.h"
#include "game/app/CorvaneGameManager.h"
#include "game/app/CorvaneUserSettings.h"
#include "game/avatars/CorvaneAvatarManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/stats/CorvaneStatistics.h"
#include "social/avatars/TavoOnlineAvatarData.h"
#include "social/emotes/TavoEmoteManager.h"

REFLECT(CorvaneAnalytics) {}

namespace {
Ref<CorvaneAnalytics> gGameInstance;
// The comma expression registers the reset callback while this constant is initialised; the value
// true is just a carrier for that side effect.
const bool kResets = (StaticReset::Register([] { gGameInstance = {}; }), true);

const char* OnOff(bool on) { return on ? "On" : "Off"; }

CorvaneStatistics* Statistics() {
    CorvaneGameLogic* logic = CorvaneAnalytics::gl();
    // Null when there is no game logic or its statistics are of another type, so callers must
    // check.
    return logic ? dynamic_cast<CorvaneStatistics*>(logic->statisticsBase()) : nullptr;
}

std::string OrientationName() {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    return gm ? std::string(EnumName(gm->GetSupportedScreenOrientation())) : std::string();
}

std::string DefinitionName(const KivoResourceDefinition* definition) {
    return definition ? definition->name : std::string();
}

// A saved id whose definition is gone names no avatar: the event still goes out, with an empty name.
std::string AvatarName(bool partner) {
    CorvaneGameManager* manager = CorvaneGameManager::AsGM();
    auto* avatars = manager ? manager->GetSubManager<CorvaneAvatarManager>() : nullptr;
    CorvaneCustomizationOptions* options = CorvaneCustomizationOptions::InPlay();
    // Missing managers give the same empty name as a missing definition, so the reported value
    // cannot tell the two apart.
    if (!avatars || !options) return {};
    Shared<KivoAvatarDefinition> definition = options->FindAvatarDefinitionById(
        partner ? avatars->GetPartnersCurrAvatarId() : avatars->GetUsersCurrAvatarId());
    return DefinitionName(definition.get());
}
std::string UsersAvatarName() { return AvatarName(false); }
std::string PartnersAvatarName() { return AvatarName(true); }

template <class Def>
std::string NameOf(const Shared<Def>& definition) {
    return DefinitionName(definition.get());
}
}  // namespace

// ---- conversion values

CorvaneConversionValueAnalytics::CorvaneConversionValueAnalytics() {
    AddValuesToEvent(KivoConversionEventType::InterstitialImpression, {30, 51, 67, 81, 93, 104, 114, 124});
    AddValuesToEvent(KivoConversionEventType::LevelUp, {2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25, 35, 50, 75, 100});
    // Builds the tiers 1 to 21 inclusive, so every tier in that range is its own milestone, unlike
    // the sparse lists around it.
    std::vector<int> tiers;
    for (int tier = 1; tier <= 21; ++tier) tiers.push_back(tier);
    AddValuesToEvent(KivoConversionEventType::LeaguesTierReached, tiers);
    AddValuesToEvent(KivoConversionEventType::GamesWon, {12, 15, 20, 21, 30, 32, 46, 76});
    AddValuesToEvent(KivoConversionEventType::Sessions, {11, 15, 21, 22, 30, 31, 45, 70});
}

// ---- the manager

CorvaneAnalytics* CorvaneAnalytics::gameInstance() { return gGameInstance.get(); }

CorvaneGameManager* CorvaneAnalytics::gm() { return CorvaneGameManager::AsGM(); }

CorvaneGameLogic* CorvaneAnalytics::gl() {
    CorvaneGameManager* manager = gm();
    return manager ? manager->gameLogic.get() : nullptr;
}

CorvaneUserSettings* CorvaneAnalytics::userSettings() {
    CorvaneGameManager* manager = gm();
    return manager ? &manager->gameSettings() : nullptr;
}

void CorvaneAnalytics::OnCreated() {
    TavoAnalyticsManager::OnCreated();
    gGameInstance = Ref<CorvaneAnalytics>(this);
}

void CorvaneAnalytics::OnDestroyed() {
    // If a replacement was created before this one is destroyed, the slot already points at the
    // replacement; the comparison keeps this call from clearing it.
    if (gGameInstance.get() == this) gGameInstance = {};
    TavoAnalyticsManager::OnDestroyed();
}

void CorvaneAnalytics::SaveMyData(KivoIStorageWriter& writer) {
    TavoAnalyticsManager::SaveMyData(writer);
    writer.SetDateTime(LAST_TIME_SETTINGS_SENT_KEY, lastTimeSettingsSent);
}

void CorvaneAnalytics::LoadMyData(KivoIStorageReader& reader) {
    TavoAnalyticsManager::LoadMyData(reader);
    // A missing date counts as sent now, so a new install reports its settings from its second day.
    lastTimeSettingsSent = reader.GetDateTime(LAST_TIME_SETTINGS_SENT_KEY, KivoDateTime::UtcNow());
}

std::unique_ptr<KivoConversionValueAnalytics> CorvaneAnalytics::CreateConversionAnalytics() {
    return std::make_unique<CorvaneConversionValueAnalytics>();
}

void CorvaneAnalytics::ReportFirebaseUserProperties() {
    TavoAnalyticsManager::ReportFirebaseUserProperties();
    CorvaneStatistics* statistics = Statistics();
    if (!statistics) return;
    const std::string games = std::to_string(statistics->GetTotalNumCorvaneGamesCompleted(true, true));
    const std::string rounds = std::to_string(statistics->GetTotalNumCorvaneRoundsCompleted());
    if (KivoFirebaseAnalyticsManager* sink = FirebaseAnalyticsManager()) {
        sink->SetUserProperty("stat_gamescompleted", games);
        sink->SetUserProperty("stat_roundscompleted", rounds);
    }
}

std::string CorvaneAnalytics::GetCurrentDealTypeAnalyticsName() {
    CorvaneGameLogic* logic = gl();
    CorvaneDeal* deal = logic ? logic->currDeal() : nullptr;
    // Only random deals outside the leagues are named by difficulty, taken from the deal itself
    // and not from the current setting; all others use the framework's name. A non-null deal
    // implies a non-null logic, so logic needs no check here.
    if (deal && !logic->IsLeaguesDeal() && deal->type == KivoDealBase::Type::Random)
        return deal->botsDifficulty == CorvaneUserSettings::BotsDifficulty::Hard ? "Hard" : "Relaxed";
    return TavoAnalyticsManager::GetCurrentDealTypeAnalyticsName();
}

std::string CorvaneAnalytics::GetAnalyticDescOfGameFlowState(CorvaneGameLogic::GameFlowState state) {
    using State = CorvaneGameLogic::GameFlowState;
    // The switch has no default and each case returns, so the error below is reached just for a
    // value outside the listed states. A new state needs its own case here, or it is logged as
    // invalid and reported with an empty name.
    switch (state) {
        case State::NoGame:
            return "no_game";
        case State::Bidding:
            return "game_bidding";
        case State::Playing:
            return "game_playing";
        case State::Results:
            return "game_results";
    }
    KivoLogger::LogError("Invalid game flow state: " + std::string(EnumName(state)));
    return {};
}

void CorvaneAnalytics::SendCorvaneStartEvents() {
    CorvaneGameLogic* logic = gl();
    // Without game logic the state counts as NoGame, so the event still goes out with "no_game".
    const std::string state =
        GetAnalyticDescOfGameFlowState(logic ? logic->GetCurrGameFlowState() : CorvaneGameLogic::GameFlowState::NoGame);
    LogEvent(AnalyticsServices::Flurry, "game_start_state", "state", state);
    CorvaneStatistics* statistics = Statistics();
    LogEvent(AnalyticsServices::FlurryAndTD, "Start", "Games",
             std::to_string(statistics ? statistics->GetNumGamesEverStarted() : 0), "game_start_state", state);
}

void CorvaneAnalytics::SendStartupUserSettings() {
    const DateTime now = KivoDateTime::UtcNow();
    // The limit must be exceeded: after a send at 09:00, a start at 09:00 the next day sends
    // nothing and one at 09:01 does. Both times are UTC, so a change of time zone does not matter.
    if (now.Subtract(lastTimeSettingsSent) <= TimeSpan::FromDays(1)) return;
    CorvaneUserSettings* settings = userSettings();
    // Returning before the stamp at the end leaves the snapshot due, so the next call tries again.
    if (!settings) return;
    const bool hard = settings->botsDifficultySetting == CorvaneUserSettings::BotsDifficulty::Hard;
    const bool longGame = settings->scoreTypeSetting == CorvaneUserSettings::ScoreTypeSetting::LONG_GAME;

    // PopulatePlayerData reports many of the same settings under other keys, HardMode here and
    // setting_hardmode there, with the same value texts. A changed wording has to be made in both
    // places to keep them comparable.
    AnalyticsParams first;
    first.Set("Avatar", UsersAvatarName());
    first.Set("PartnerAvatar", PartnersAvatarName());
    first.Set("Sounds", OnOff(settings->isAudioEnabled));
    first.Set("Orientation", OrientationName());
    first.Set("HardMode", OnOff(hard));
    first.Set("BidSuggestions", OnOff(settings->bidSuggestionsEnabled));
    first.Set("WinningScore", longGame ? "500" : "250");
    first.Set("ShowReactions", OnOff(settings->emotesEnabled));
    LogEvent(AnalyticsServices::Flurry, "User_Settings_1", first);

    AnalyticsParams second;
    second.Set("IndividualBid", OnOff(settings->biddingPipsEnabled));
    second.Set("RightHanded", OnOff(settings->handedness.value() == KivoHandedness::Right));
    second.Set("CardSorting", settings->isSortingLowFirst ? "LowFirst" : "HighFirst");
    LogEvent(AnalyticsServices::Flurry, "User_Settings_2", second);

    // Stamped after both events are logged; it outlasts this session once SaveMyData writes it.
    lastTimeSettingsSent = now;
}

void CorvaneAnalytics::PopulatePlayerData(AnalyticsEvent& playerData) {
    TavoAnalyticsManager::PopulatePlayerData(playerData);
    CorvaneGameManager* manager = gm();
    CorvaneUserSettings* settings = userSettings();
    // The base columns are already in place, so a missing manager or settings object leaves the
    // event with those alone.
    if (!manager || !settings) return;
    CorvaneGameLogic* logic = gl();
    const bool hard = settings->botsDifficultySetting == CorvaneUserSettings::BotsDifficulty::Hard;
    const bool longGame = settings->scoreTypeSetting == CorvaneUserSettings::ScoreTypeSetting::LONG_GAME;

    // The texts are wrapped in std::string because C++ prefers converting a bare const char* to
    // bool over building a string, which would send true in place of On or Off where both are
    // accepted.
    playerData.Set("setting_emotes", std::string(OnOff(settings->emotesEnabled)));
    playerData.Set("setting_hardmode", std::string(OnOff(hard)));
    playerData.Set("setting_endscore", std::string(longGame ? "500" : "250"));
    playerData.Set("setting_avatar", UsersAvatarName());
    playerData.Set("setting_partner_avatar", PartnersAvatarName());
    playerData.Set("setting_cardsorting", std::string(settings->isSortingLowFirst ? "LowFirst" : "HighFirst"));
    playerData.Set("setting_individual_bids", std::string(OnOff(settings->biddingPipsEnabled)));
    playerData.Set("setting_autobid_suggestion", std::string(OnOff(settings->bidSuggestionsEnabled)));
    // Despite Index in these keys, the value is the definition's resource name; without game logic
    // the column is present but empty.
    playerData.Set("setting_backgroundIndex", logic ? NameOf(logic->CurrentBackground()) : std::string());
    playerData.Set("setting_cardBackIndex", logic ? NameOf(logic->CurrentCardBack()) : std::string());
    playerData.Set("setting_cardFaceIndex", logic ? NameOf(logic->CurrentCardFace()) : std::string());
    playerData.Set("setting_sounds", std::string(OnOff(settings->isAudioEnabled)));
    playerData.Set("setting_orientation", OrientationName());
    playerData.Set("setting_righthanded", manager->IsRightHandMode());
    // The user's built avatar by its part ids; no columns before the avatar manager has one.
    auto* avatars = manager->GetSubManager<CorvaneAvatarManager>();
    if (Shared<TavoOnlineAvatarData> built = avatars ? avatars->GetUsersOnlineAvatarData() : nullptr) {
        playerData.Set("parameter_avatar_body", AnalyticsValue(built->baseId));
        playerData.Set("parameter_avatar_shirt", AnalyticsValue(built->overlayId));
        playerData.Set("parameter_avatar_hair", AnalyticsValue(built->hairstyleId));
    }
    if (Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance()) {
        // The emote events carry these keys with their own values (the all-time count, the two
        // reordered emotes): those stay, the columns only fill in for every other event.
        playerData.TryAdd("parameter_emote_selected", AnalyticsValue(emotes->LastKnownSelectedEmote()));
        playerData.TryAdd("parameter_emote_used", AnalyticsValue(emotes->TotalAmountEmotesUsedForRound));
        playerData.Set("stat_emotes_used", AnalyticsValue(emotes->TotalAmountEmotesUsedAllTime));
    }
    playerData.Set("setting_art_style", std::string(settings->usingModernStyleAssets ? "Modern" : "Classic"));
    // The game's own additions: keys that must not be there yet.
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) {
        playerData.Add(CorvaneGameManager::TDKey("adversion"), AnalyticsValue(ads->GetAdControlVersion()));
        // An absent value and an empty one are treated alike: no adnet column at all.
        std::string nets = ads->GetLastAdNets().value_or(std::string());
        if (!nets.empty()) playerData.Add(CorvaneGameManager::TDKey("adnet"), AnalyticsValue(nets));
    }
    // Runs last, so a key the game logic writes meets the columns set above; check for a clash
    // when adding one.
    if (logic) logic->PopulatePlayerData(playerData);
}

/*
 * Builds and sends the analytics for dealt and finished games, and fills the player data that
 * describes the current deal. One base parameter set describes the deal; the end-of-game set
 * starts from it, and the new-deal logger extends it step by step while sending it to several
 * providers. Order matters in that logger, because each provider receives what the set holds at
 * the moment of its call. Managers, the deal and the statistics may be absent, so values either
 * fall back to a default or are left out.
 */
#include "cardtable/logic/KivoGameLogic.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/conversion/KivoConversionValueAnalytics.h"
#include "analytics/events/KivoAnalyticsKeys.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/deals/KivoStatistics.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "engine/base/Culture.h"
#include "engine/base/Format.h"
#include "events/braintraining/KivoBrainTrainingEventsManager.h"
#include "events/framework/minigames/KivoMiniGameManager.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "ui/manager/KivoUIManager.h"
#include "weekly/puzzles/KivoPuzzleManager.h"

// ---- parameter sets

KivoGameLogic::ParamSet KivoGameLogic::GameDealtAnalyticsParameters(const Shared<KivoDealBase>& deal, bool) {
    // The first four keys are set even without a deal: shuffle becomes "None", layout an empty
    // text and the seed "0".
    ParamSet parameters;
    parameters.Set("shuffle", GetShuffleTypeString(deal));
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    parameters.Set("orientation", ui ? ui->GetCurrentDeviceAndOrientationString() : std::string());
    parameters.Set("layout", deal ? deal->GetAnalyticsNameForLayout() : std::string());
    parameters.Set("parameter_random_seed", Format("{0}", deal ? deal->randomSeed : 0));
    // The availability test comes first and short-circuits, so the instance is dereferenced only
    // when the feature is available.
    if (KivoJigsawEventsManager::IsFeatureAvailable() && KivoJigsawEventsManager::instance()->IsPlayingEventDeal())
        for (auto& [key, value] : KivoJigsawEventsManager::instance()->CreateJigsawAnalyticsParams())
            parameters.Set(key, value);
    return parameters;
}

// Extends the dealt set with four counters. A result supplies them when there is one; otherwise
// they come from the live game state, and are 0 if that is missing too. Both branches must write
// the same keys so that the two kinds of ending stay comparable.
KivoGameLogic::ParamSet KivoGameLogic::GameEndAnalyticsParameters(const Shared<KivoDealBase>& deal,
                                                                  const KivoGameWonResult* result) {
    KivoGameLogicState* state = logicStateBase();
    bool replay = result ? result->wasReplay() : (state && state->isCurrGameReplay);
    ParamSet parameters = GameDealtAnalyticsParameters(deal, replay);
    if (result) {
        parameters.Set("Undos", Format("{0}", result->undosUsed()));
        parameters.Set("Hints", Format("{0}", result->hintsUsed()));
        parameters.Set("deal_time", Format("{0}", result->time()));
        parameters.Set("parameter_moves", Format("{0}", result->moves()));
    } else {
        parameters.Set("Undos", Format("{0}", state ? state->undosUsed : 0));
        parameters.Set("Hints", Format("{0}", state ? state->hintsUsed : 0));
        // The cast drops the fraction, so a play time of 93.7 is sent as 93.
        parameters.Set("deal_time", Format("{0}", state ? static_cast<int>(state->gameplayTime()) : 0));
        parameters.Set("parameter_moves", Format("{0}", state ? state->movesMade : 0));
    }
    return parameters;
}

void KivoGameLogic::AddCustomTreasureDataDealParameters(ParamSet& parameters, const Shared<KivoDealBase>& deal, bool) {
    parameters.Set("deal_entry_point", deal ? deal->dealEntryPoint : std::string());
}

void KivoGameLogic::AddCustomTreasureDataEndGameParameters(ParamSet& parameters, const Shared<KivoDealBase>& deal,
                                                           const KivoGameWonResult*) {
    parameters.Set("deal_entry_point", deal ? deal->dealEntryPoint : std::string());
}

// Grows a single parameter set across the calls below, so moving a step changes which provider
// sees its keys. The deal may be null.
void KivoGameLogic::LogAnalyticsForNewDeal(const Shared<KivoDealBase>& deal, bool isReplay) {
    using Type = KivoDealBase::Type;
    ParamSet parameters = GameDealtAnalyticsParameters(deal, isReplay);
    bool daily = deal && deal->type == Type::Daily;
    if (daily) parameters.Set("DailyChallengeDate", Format("{0:MM/dd/yyyy}", DateTime::Now()));
    // Sent before the goal, puzzle and entry point keys are added, so this event carries only the
    // base set and, for a daily deal, its date. The TreasureData and Firebase events further down
    // get the extended set.
    KivoAnalyticsManager::LogEvent(Flurry, "Game dealt", parameters);

    if (KivoGoalsManager::IsGoalsEnabled()) {
        std::map<std::string, std::string> goals;
        KivoGoalsManager::instance()->AddGoalsParameters(goals);
        for (const auto& [key, value] : goals) parameters.Set(key, value);
    }
    if (Ref<KivoPuzzleManager> puzzles = KivoPuzzleManager::instance()) {
        std::map<std::string, std::string> puzzle;
        puzzles->AddPuzzleDealParameters(puzzle, nullptr);
        for (const auto& [key, value] : puzzle) parameters.Set(key, value);
    }
    AddCustomTreasureDataDealParameters(parameters, deal, isReplay);
    KivoAnalyticsManager::LogEvent(TreasureData, "Game dealt", parameters);
    Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance();
    if (analytics && analytics->shouldSendFirebaseDealEvents())
        KivoAnalyticsManager::LogEvent(Firebase, "Game dealt", parameters);

    // A daily deal logs this second event as well, with a fresh set so that none of the keys
    // gathered above are repeated in it.
    if (daily) {
        Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
        AnalyticsParams dailyParameters;
        dailyParameters.Set("Notifications", manager && manager->notificationsEnabled ? "On" : "Off");
        dailyParameters.Set("isReplay", isReplay ? "Yes" : "No");
        KivoAnalyticsManager::LogEvent(Flurry, "DailyDealDealt", dailyParameters);
    }

    // Logs which kind of deal follows a daily one: with the comparison type Daily, a new Random
    // deal gives "RD_after_DC". Types other than these three log nothing, and the comparison field
    // is only read here.
    if (analyticsComparisonDealType == Type::Daily && deal) {
        if (deal->type == Type::Random) KivoAnalyticsManager::LogEvent(Flurry, "RD_after_DC");
        if (deal->type == Type::Winning) KivoAnalyticsManager::LogEvent(Flurry, "WD_after_DC");
        if (deal->type == Type::Daily) KivoAnalyticsManager::LogEvent(Flurry, "DC_after_DC");
    }
    // Needs the analytics manager, its conversion part and the statistics; if one is missing, the
    // conversion event is skipped. Replays are reported too, since the flag is not tested.
    if (analytics)
        if (KivoConversionValueAnalytics* conversion = analytics->conversionAnalytics())
            if (KivoStatistics* statistics = statisticsBase())
                conversion->LogEvent(KivoConversionEventType::GamesDealt, statistics->GetNumGamesEverStarted());
}

// ---- player data

void KivoGameLogic::PopulatePlayerData(AnalyticsEvent& playerData) {
    if (KivoStatistics* statistics = statisticsBase()) statistics->AddPlayerStatsToEvent(playerData);
    if (Shared<KivoDealBase> deal = currDealBase()) {
        Ref<KivoMiniGameManager> miniGames = KivoMiniGameManager::instance();
        // A running mini game takes precedence over the deal's type: a WeeklyEvent deal played
        // during one is reported as "BrainTrainingEvent".
        const bool brainMiniGame =
            KivoBrainTrainingEventsManager::IsFeatureAvailable() && miniGames && miniGames->IsMiniGameActive();
        std::string mode = brainMiniGame                                   ? std::string("BrainTrainingEvent")
                           : deal->type == KivoDealBase::Type::WeeklyEvent ? std::string("ObjectiveEvent")
                                                                           : GetGameModeTypeString(deal);
        playerData.Set(Format("parameter_{0}", "gamemode"), mode);
        playerData.Set(Format("parameter_{0}", "game_type"), std::string(IsCurrGameReplay() ? "Replay" : "NewGame"));
        // The comparison includes equality, so a deal dated exactly at the stored time reports
        // true.
        if (Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
            daily && deal->type == KivoDealBase::Type::Daily)
            playerData.Set("parameter_is_future_dc", deal->date >= daily->lastDailyChallengeDealtAtTime);
        // A calendar date already in the event is kept. The text follows the current culture, so
        // its layout can differ between players.
        if (deal->type == KivoDealBase::Type::Daily && !playerData.Contains("parameter_DC_calendar_date"))
            playerData.Set("parameter_DC_calendar_date", Format(Culture::Current(), "{0:d}", deal->date));
    }
    // Must run before the counter is read, so that the value sent includes any change this call
    // makes to it.
    UpdateTapToSkipDate();
    playerData.Set("parameter_accum_num_tap_skip", static_cast<int32_t>(tapToSkipDailyUses));
    playerData.Set("parameter_playfield_banner_enabled",
                   std::string(IsPlayfieldBannerAdFeatureSupported() ? "true" : "false"));
    // Without a streak manager both keys are omitted rather than sent as 0, which keeps "unknown"
    // apart from a real zero.
    if (Ref<KivoDailyStreakManager> streak = KivoDailyStreakManager::instance()) {
        playerData.Set(KivoAnalyticsKeys::HIGHEST_DAILY_STREAK_PARAM_KEY, streak->highestWinStreak);
        playerData.Set(KivoAnalyticsKeys::DAILY_STREAK_INV_STREAK_FREEZES, streak->GetFreezesAvailable());
    }
    if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance()) {
        playerData.Set("parameter_ua_campaign", analytics->uaCampaign);
        playerData.Set("parameter_ua_source", analytics->uaSource);
    }
}

// ---- texts of a deal's kind

std::string KivoGameLogic::GetShuffleTypeString() { return GetShuffleTypeString(currDealBase()); }

// Differs from the game mode text only for WeeklyEvent deals, and a null deal falls through to
// "None".
std::string KivoGameLogic::GetShuffleTypeString(const Shared<KivoDealBase>& deal) {
    if (deal && deal->type == KivoDealBase::Type::WeeklyEvent) return "ObjectiveEvent";
    return GetGameModeTypeString(deal);
}

// The text comes straight from the enum's name, so renaming a deal type can change the reported
// values.
std::string KivoGameLogic::GetGameModeTypeString(const Shared<KivoDealBase>& deal) {
    if (!deal) return "None";
    return std::string(EnumName(deal->type));
}

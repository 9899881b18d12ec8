/*
 * Keeps the player's statistics as records, one set under bare keys and further sets for the deal
 * type and for each game mode, and feeds them to the statistics menu and to analytics.
 * CreateStatisticsManager builds the records first, since the constructor looks them up for its
 * analytics columns. A finished round passes through GetKeysForDeal, which picks the keys that
 * deal touches, and on to the base class's record updates. Menu and queries read through the same
 * key builders, whose results sit in static caches shared by all instances.
 */
#include "game/stats/CorvaneStatistics.h"

#include <algorithm>
#include <cmath>

#include "cardtable/deals/KivoGameWonResult.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "dynamicevents/TavoIDynamicEventManager.h"
#include "dynamicevents/podium/TavoPodiumCompetitionManager.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionHistoryScreenContentView.h"
#include "engine/base/Format.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "goals/progression/KivoProgressionManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "online/TavoOnlineGameManager.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "social/reportcard/TavoReportCardManager.h"
#include "ui/menus/KivoListViewEntryModels.h"
#include "util/localization/KivoLocalization.h"

namespace {
using S = CorvaneStatistics;

// A header and a history link for one dynamic event type.
void AddDynamicEventHistoryRows(std::vector<Shared<KivoListViewEntryModelBase>>& rows,
                                const Shared<TavoIDynamicEventManager>& manager) {
    // The type id keeps the rows of different event types apart: a type id "X" gives
    // "TavoEventXHistoryHeader" and "TavoEventXHistory". The manager is used without a null check,
    // so callers must pass a live one.
    const std::string typeId = manager->GetEventTypeId();
    auto header = MakeShared<KivoListViewEntryModelHeader>();
    header->ID = "TavoEvent" + typeId + "HistoryHeader";
    header->headerLocString = manager->GetEventScheduleTitle();
    rows.push_back(header);
    auto link = MakeShared<KivoListViewEntryModelLink>();
    link->ID = "TavoEvent" + typeId + "History";
    link->name = KivoLocalization::GetTranslatedValue(LocKey::Kivo(int32_t(0x6fdd2e21u)));
    // The row may outlive the event manager, so it holds a weak reference and does nothing once
    // the manager is gone.
    link->onSelected = [weak = WeakShared<TavoIDynamicEventManager>(manager)]() {
        Shared<TavoIDynamicEventManager> owner = weak.lock();
        if (!owner) return;
        std::vector<Shared<TavoDynamicEventDefinitionBase>> definitions = owner->GetAllEventDefinitions();
        // front() below needs at least one definition; with none, the tap has no effect.
        if (definitions.empty()) return;
        // A podium competition opens straight on its history page, other event types on their
        // ordinary event screen. Both get the first definition along with the event that is active
        // at the moment of the tap.
        if (dynamic_cast<TavoPodiumCompetitionManager*>(owner.get()))
            owner->ShowEventScreenAtPageType(TavoPodiumCompetitionHistoryScreenContentView::StaticType(),
                                             definitions.front(), owner->GetActiveEvent(), "Statistics", {}, {}, true);
        else
            owner->ShowEventScreen(definitions.front(), owner->GetActiveEvent(), "Statistics", {}, {}, false);
    };
    rows.push_back(link);
}

// The base keys in creation order, each with the kind of record it is under every prefix.
enum class Kind { Cumulative, Int, Maximum, Average, CumulativeTime, MinimumTime, MaximumTime, AverageTime };
// Pairs a key without deal or mode suffix with its record type. The type must fit the updates sent
// to the key: a figure read through GetAverageRecord, for instance, needs Kind::Average here.
struct BaseKey {
    const char* key;
    Kind kind;
};
// A new statistic starts with a row in this table. An update for a base key without records
// doesn't fail: GetKeysForDeal drops the keys it can't find and the value is lost without a sign.
constexpr BaseKey BASE_KEYS[] = {
    {S::GAMES_WON_KEY, Kind::Cumulative},
    {S::GAMES_LOST_KEY, Kind::Cumulative},
    {S::ROUNDS_COMPLETED_KEY, Kind::Cumulative},
    {S::HIGH_SCORE_KEY, Kind::Maximum},
    {S::AVERAGE_SCORE_KEY, Kind::Average},
    {S::CURRENT_WINNING_STREAK_KEY, Kind::Int},
    {S::LONGEST_WINNING_STREAK_KEY, Kind::Maximum},
    {S::TEAM_BIDS_MET_KEY, Kind::Cumulative},
    {S::OPPONENT_BIDS_MET_KEY, Kind::Cumulative},
    {S::NIL_SUCCESSES_KEY, Kind::Cumulative},
    {S::PARTNER_NIL_SUCCESSES_KEY, Kind::Cumulative},
    {S::OPPONENT_NIL_SUCCESSES_KEY, Kind::Cumulative},
    {S::SHUTOUTS_KEY, Kind::Cumulative},
    {S::MOST_ROUNDS_PER_GAME_KEY, Kind::Maximum},
    {S::AVERAGE_ROUNDS_PER_GAME_KEY, Kind::Average},
    {S::NIL_ATTEMPTS_KEY, Kind::Cumulative},
    {S::PARTNER_NIL_ATTEMPTS_KEY, Kind::Cumulative},
    {S::OPPONENT_NIL_ATTEMPTS_KEY, Kind::Cumulative},
    {S::TURN_CARD_PLAY_TIMERS_EXPIRED_KEY, Kind::Cumulative},
    {S::TURN_BIDDING_TIMERS_EXPIRED_KEY, Kind::Cumulative},
    {S::WINS_NO_HINTS_KEY, Kind::Cumulative},
    {S::WINS_NO_UNDO_KEY, Kind::Cumulative},
    {S::TOTAL_TIME_KEY, Kind::CumulativeTime},
    {S::BEST_ROUND_TIME_KEY, Kind::MinimumTime},
    {S::WORST_ROUND_TIME_KEY, Kind::MaximumTime},
    {S::AVG_ROUND_TIME_KEY, Kind::AverageTime},
    {S::AVG_TURN_BIDDING_TIME_KEY, Kind::AverageTime},
    {S::AVG_TURN_CARD_PLAY_TIME_KEY, Kind::AverageTime},
    {S::AVG_ROUND_SCORE_KEY, Kind::Average},
};

// The switch has no default, so compilers can warn when a new Kind lacks a case. A value outside
// the enum falls through to the null record at the end.
Shared<KivoStatistics::Record> MakeRecord(Kind kind, std::string key) {
    switch (kind) {
        case Kind::Cumulative:
            return MakeShared<KivoStatistics::CumulativeRecord>(std::move(key));
        case Kind::Int:
            return MakeShared<KivoStatistics::IntRecord>(std::move(key));
        case Kind::Maximum:
            return MakeShared<KivoStatistics::MaximumRecord>(std::move(key));
        case Kind::Average:
            return MakeShared<KivoStatistics::AverageRecord>(std::move(key));
        case Kind::CumulativeTime:
            return MakeShared<KivoStatistics::CumulativeTimeRecord>(std::move(key));
        case Kind::MinimumTime:
            return MakeShared<KivoStatistics::MinimumTimeRecord>(std::move(key));
        case Kind::MaximumTime:
            return MakeShared<KivoStatistics::MaximumTimeRecord>(std::move(key));
        case Kind::AverageTime:
            return MakeShared<KivoStatistics::AverageTimeRecord>(std::move(key));
    }
    return {};
}

// Whole seconds, with the fraction cut off: 59.9 gives 59. Without a state or a timer the result
// is 0, and the callers record that 0 like any other time.
int GameplaySeconds(const KivoGameLogicState* state) {
    return state && state->gameplayTimer ? int(state->gameplayTimer->time()) : 0;
}

std::string N0(int64_t v) { return Format(KivoLocalization::cultureOrInvariant(), "{0:N0}", v); }

// The constants in this file are written as unsigned hex while the key takes a signed number. The
// cast keeps the bits, so values from 0x80000000 up turn negative: 0x8d9953c1 becomes -1919331391.
LocKey::Game GameKey(uint32_t hash) { return LocKey::Game(int32_t(hash)); }

// Null while there is no game manager. Menu headers then show as expanded, and a change of their
// collapsed state isn't stored.
CorvaneUserSettings* GameSettings() {
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    return gm ? &gm->gameSettings() : nullptr;
}
}  // namespace

// The deal types that get records of their own. WINNING_KEY isn't among them, so a winning or
// daily deal counts under its bare and mode keys only.
const std::vector<std::string> CorvaneStatistics::DEAL_TYPES = {RANDOM_KEY};
// Drives record creation, the totals and the order of the menu's sections. A new mode also needs a
// cache in GetKeyDictionaryForGameMode, a row in SECTIONS and a
// TDAddPlayerStatsByGameModeToDictionary call in the constructor; without these it is skipped by
// GetNumGamesWonByMode, the menu and analytics.
const std::vector<std::string> CorvaneStatistics::GAME_MODES = {NORMAL_MODE, HARD_MODE, LEAGUES_MODE, ONLINE_MODE};
// The caches fill on first use and aren't cleared in this code. A key depends only on its word and
// base key, so an entry can't go stale. Filling takes no lock, so calls that build keys must not
// overlap across threads.
CorvaneStatistics::KeyCache CorvaneStatistics::keysForNormalModeCache;
CorvaneStatistics::KeyCache CorvaneStatistics::keysForHardModeCache;
CorvaneStatistics::KeyCache CorvaneStatistics::keysForLeaguesModeCache;
CorvaneStatistics::KeyCache CorvaneStatistics::keysForOnlineModeCache;
CorvaneStatistics::KeyCache CorvaneStatistics::keysForRandomCache;

// Hands the records to the base class first, because each figure added below looks its records up
// by key. Inside this body Kind means PlayerStat::Kind, which says how a figure is computed, and
// not the record Kind of the table above.
CorvaneStatistics::CorvaneStatistics(const std::vector<Shared<Record>>& recordList) : TavoStatistics(recordList) {
    using Kind = PlayerStat::Kind;
    TDAddStatValueToDictionary("stat_winsnohints", "", Kind::Value, WINS_NO_HINTS_KEY);
    TDAddStatValueToDictionary("stat_winnoundos", "", Kind::Value, WINS_NO_UNDO_KEY);
    TDAddStatValueToDictionary("stat_totaltime", "", Kind::Value, TOTAL_TIME_KEY);
    TDAddStatValueToDictionary("stat_shortestroundtime", "", Kind::Value, BEST_ROUND_TIME_KEY);
    TDAddStatValueToDictionary("stat_longestroundtime", "", Kind::Value, WORST_ROUND_TIME_KEY);
    TDAddStatValueToDictionary("stat_averageroundtime", "", Kind::Average, AVG_ROUND_TIME_KEY);
    TDAddStatValueToDictionary("stat_averageroundscore", "", Kind::Average, AVG_ROUND_SCORE_KEY);
    TDAddStatValueToDictionary("stat_move_card_timeout", "", Kind::Value, TURN_CARD_PLAY_TIMERS_EXPIRED_KEY);
    TDAddStatValueToDictionary("stat_move_bid_timeout", "", Kind::Value, TURN_BIDDING_TIMERS_EXPIRED_KEY);
    TDAddStatValueToDictionary("stat_move_card_avgtime", "", Kind::Average, AVG_TURN_CARD_PLAY_TIME_KEY);
    TDAddStatValueToDictionary("stat_move_bid_avgtime", "", Kind::Average, AVG_TURN_BIDDING_TIME_KEY);
    // The figures above read bare keys and so span all modes; those from here on read one mode's
    // keys. Normal mode has an empty column suffix, so "stat_totalwins" holds normal-mode wins,
    // not wins overall.
    TDAddPlayerStatsByGameModeToDictionary(NORMAL_MODE, "");
    TDAddPlayerStatsByGameModeToDictionary(HARD_MODE, "_hardmode");
    TDAddPlayerStatsByGameModeToDictionary(LEAGUES_MODE, "_competitive");
    TDAddPlayerStatsByGameModeToDictionary(ONLINE_MODE, "_multiplayer");
    // In the dictionary's order, so that each figure goes in beside the one before; where two
    // figures had one column the later one wrote it.
    std::stable_sort(playerStats.begin(), playerStats.end(),
                     [](const PlayerStat& a, const PlayerStat& b) { return a.column < b.column; });
    // Keeps the last figure of each run of equal columns, which is the one added last because the
    // sort is stable. Columns a(1), b, a(2) sort to a(1), a(2), b and leave a(2), b.
    // AddPlayerStatsToDictionary and AddPlayerStatsToEvent both build on this order without
    // repeats.
    std::vector<PlayerStat> unique;
    for (PlayerStat& stat : playerStats) {
        if (!unique.empty() && unique.back().column == stat.column)
            unique.back() = std::move(stat);
        else
            unique.push_back(std::move(stat));
    }
    playerStats = std::move(unique);
}

// The result holds key patterns, not finished keys. The text "{0}" is passed as the argument for
// the base key's place, so it survives formatting and can be filled in later. One bare pattern,
// one deal type and four modes make six patterns.
std::vector<std::string> CorvaneStatistics::GetStatisticsPrefixes() {
    std::vector<std::string> prefixes{"{0}"};
    for (const std::string& word : DEAL_TYPES)
        prefixes.push_back(Format(KEY_SUFFIX_FORMAT, "{0}", Format(DEAL_KEY_FORMAT, word)));
    for (const std::string& word : GAME_MODES)
        prefixes.push_back(Format(KEY_SUFFIX_FORMAT, "{0}", Format(GAME_MODE_KEY_FORMAT, word)));
    return prefixes;
}

// Each of the 29 base keys gets a record under each of the six patterns, 174 in all, before the
// rolling and report card records join them.
Shared<CorvaneStatistics> CorvaneStatistics::CreateStatisticsManager() {
    std::vector<Shared<Record>> records;
    for (const std::string& prefix : GetStatisticsPrefixes()) {
        // The prefix is a pattern with the base key in the place of {0}.
        const size_t at = prefix.find("{0}");
        for (const BaseKey& base : BASE_KEYS) {
            std::string key = prefix;
            // Replaces the three characters of "{0}". A pattern without that marker would leave
            // the position at npos, and replace would throw std::out_of_range.
            key.replace(at, 3, base.key);
            records.push_back(MakeRecord(base.kind, std::move(key)));
        }
    }
    // Created outside the loop, so it exists under its bare key alone and counts completed games
    // of all modes together.
    records.push_back(
        MakeShared<DatedRollingValuesRecord>(ROLLING_TWO_WEEK_GAMES_COMPLETED_KEY, ROLLING_TWO_WEEK_DAYS));
    // Has to follow the loop, because it searches the list for the per-mode records made there.
    AddReportCardRecords(records);
    return MakeShared<CorvaneStatistics>(records);
}

// The profile manager and its report card manager must be there before CreateStatisticsManager
// runs. Otherwise the list goes on to the constructor without the report card records.
void CorvaneStatistics::AddReportCardRecords(std::vector<Shared<Record>>& records) {
    Ref<TavoPlayerProfileManager> profile = TavoPlayerProfileManager::instance();
    if (!profile || !profile->reportCardManager) return;
    // A report card lifetime is the sum of a base key's per-mode records, linked by the base key.
    TavoReportCardStatisticDefinition::LinkedStats linked;
    // Only reads the list. The new records are appended after this loop, since push_back could
    // reallocate the vector and invalidate the iteration.
    for (const Shared<Record>& record : records) {
        auto cumulative = record.As<CumulativeRecord>();
        if (!cumulative) continue;
        for (const std::string& mode : GAME_MODES) {
            // Formatting with an empty base key leaves just the mode's ending, which can then be
            // compared with the tail of each record key.
            const std::string suffix = Format(KEY_SUFFIX_FORMAT, "", Format(GAME_MODE_KEY_FORMAT, mode));
            const std::string& key = cumulative->key;
            // The size must be strictly greater, so that a base key remains once the ending is cut
            // off. A base key K with cumulative records in all four modes ends up with four
            // entries under linked[K]; the bare record of K has no mode ending and stays out,
            // which keeps its games from counting twice.
            if (key.size() > suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0)
                linked[key.substr(0, key.size() - suffix.size())].push_back(cumulative);
        }
    }
    for (auto& record : profile->reportCardManager->GenerateAllRequiredStatistics(linked))
        records.push_back(std::move(record));
}

// ---- keys

CorvaneStatistics::KeyCache* CorvaneStatistics::GetKeyDictionaryForGameMode(const std::string& modeWord) {
    // Null marks a word outside the four modes. GetStatKeyForGameMode then formats the key without
    // caching it, and GetNumGamesWonByMode skips the word.
    if (modeWord == NORMAL_MODE) return &keysForNormalModeCache;
    if (modeWord == HARD_MODE) return &keysForHardModeCache;
    if (modeWord == LEAGUES_MODE) return &keysForLeaguesModeCache;
    if (modeWord == ONLINE_MODE) return &keysForOnlineModeCache;
    return nullptr;
}

CorvaneStatistics::KeyCache* CorvaneStatistics::GetKeyDictionaryForDealType(const std::string& word) {
    return word == RANDOM_KEY ? &keysForRandomCache : nullptr;
}

// Looks the key up by base key in the mode's cache and formats it only on the first request. An
// unknown mode word still yields a well-formed key, though it is built anew on each call and may
// have no record behind it.
std::string CorvaneStatistics::GetStatKeyForGameMode(const std::string& modeWord, const std::string& baseKey) {
    KeyCache* cache = GetKeyDictionaryForGameMode(modeWord);
    if (!cache) return Format(KEY_SUFFIX_FORMAT, baseKey, Format(GAME_MODE_KEY_FORMAT, modeWord));
    auto it = cache->find(baseKey);
    // emplace returns the new entry's iterator, so the shared return below serves hits and misses
    // alike.
    if (it == cache->end())
        it = cache->emplace(baseKey, Format(KEY_SUFFIX_FORMAT, baseKey, Format(GAME_MODE_KEY_FORMAT, modeWord))).first;
    return it->second;
}

std::string CorvaneStatistics::GetStatKeyForDealType(const std::string& word, const std::string& baseKey) {
    KeyCache* cache = GetKeyDictionaryForDealType(word);
    // This is the path of WINNING_KEY, which has no cache: the key is formatted here and
    // GetKeysForDeal then drops it if there is no record.
    if (!cache) return Format(KEY_SUFFIX_FORMAT, baseKey, Format(DEAL_KEY_FORMAT, word));
    auto it = cache->find(baseKey);
    if (it == cache->end())
        it = cache->emplace(baseKey, Format(KEY_SUFFIX_FORMAT, baseKey, Format(DEAL_KEY_FORMAT, word))).first;
    return it->second;
}

// The order of the tests sets the precedence: a leagues deal counts as leagues whatever its type
// or difficulty, and an online deal counts as online whatever its difficulty. A difficulty that
// matches neither case gives an empty word, which GetKeysForDeal takes as no mode.
std::string CorvaneStatistics::GetGameModeWord(const CorvaneDeal& deal) {
    if (deal.isLeaguesDeal) return LEAGUES_MODE;
    if (deal.type == KivoDealBase::Type::OnlineGame) return ONLINE_MODE;
    switch (deal.botsDifficulty) {
        case CorvaneDeal::BotsDifficulty::Hard:
            return HARD_MODE;
        case CorvaneDeal::BotsDifficulty::Normal:
            return NORMAL_MODE;
    }
    return {};
}

std::string CorvaneStatistics::GetDealTypeWord(const KivoDealBase& deal) {
    return deal.type == KivoDealBase::Type::Winning || deal.type == KivoDealBase::Type::Daily ? WINNING_KEY
                                                                                              : RANDOM_KEY;
}

// Gives up to three keys in a fixed order: bare, deal type, mode. A random deal on hard gets all
// three; a daily leagues deal keeps the bare and the leagues key. UpdateStatisticsOfRound pairs
// two such lists by position, so the order must be the same for each base key.
std::vector<std::string> CorvaneStatistics::GetKeysForDeal(const KivoDealBase& deal, const std::string& baseKey) {
    std::vector<std::string> keys{baseKey, GetStatKeyForDealType(GetDealTypeWord(deal), baseKey)};
    const auto* corvaneDeal = dynamic_cast<const CorvaneDeal*>(&deal);
    // A deal that isn't a CorvaneDeal has no mode. The empty string pushed below stands in for its
    // key until the filter removes keys without a record.
    const std::string mode = corvaneDeal ? GetGameModeWord(*corvaneDeal) : std::string();
    keys.push_back(mode.empty() ? std::string() : GetStatKeyForGameMode(mode, baseKey));
    // A deal type or difficulty without records of its own (a winning or daily deal, a difficulty
    // loaded from a newer or damaged save) keeps only the keys that exist, so the round still counts.
    std::erase_if(keys, [this](const std::string& key) { return !GetRecord(key); });
    return keys;
}

std::string CorvaneStatistics::BuildStatKeyForMode(const std::string& modeWord, const std::string& baseKey) const {
    return GetStatKeyForGameMode(modeWord, baseKey);
}

// ---- updates

void CorvaneStatistics::UpdateRoundStatistics(const KivoDealBase& deal) {
    UpdateCumulativeRecord(deal, 1, ROUNDS_COMPLETED_KEY);
}

// This and the three methods after it turn one base key into the deal's keys and pass them to the
// base class's version that takes a key list. A value for a random hard deal therefore reaches the
// bare, the random and the hard record in one call.
void CorvaneStatistics::UpdateCumulativeRecord(const KivoDealBase& deal, int value, const std::string& baseKey) {
    KivoStatistics::UpdateCumulativeRecord(value, GetKeysForDeal(deal, baseKey));
}

void CorvaneStatistics::UpdateIntRecord(const KivoDealBase& deal, int value, const std::string& baseKey) {
    KivoStatistics::UpdateIntRecord(value, GetKeysForDeal(deal, baseKey));
}

void CorvaneStatistics::UpdateMinMaxRecord(const KivoDealBase& deal, int value, const std::string& baseKey) {
    KivoStatistics::UpdateMinMaxRecord(value, GetKeysForDeal(deal, baseKey));
}

void CorvaneStatistics::UpdateAverageRecord(const KivoDealBase& deal, int value, const std::string& baseKey) {
    KivoStatistics::UpdateAverageRecord(value, GetKeysForDeal(deal, baseKey));
}

// Counts one finished round, and the game as well when that round completed it, whether it was won
// or lost. The returned result keeps its initial values; what was counted shows only in the
// records.
Shared<KivoGameWonResult> CorvaneStatistics::UpdateGameWonStatistics(KivoDealBase* deal, KivoGameLogicState* state) {
    auto result = MakeShared<KivoGameWonResult>(false, 0, 0, 0, 0, 0, false, false, false);
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    CorvaneGameLogic* logic = gm ? gm->gameLogic.get() : nullptr;
    // Without a deal, the logic or both teams nothing is recorded, so a round is counted either
    // with all its figures or not at all.
    if (!deal || !logic) return result;
    CorvaneTeam* ally = logic->GetAllyTeam();
    CorvaneTeam* opponents = logic->GetOpponentTeam();
    if (!ally || !opponents) return result;

    // Copies what the counting needs out of the live teams, so that UpdateStatisticsOfRound works
    // from plain values. The teams must still hold the finished round's figures at this point.
    RoundOutcome outcome;
    outcome.allyRoundScore = ally->roundScore();
    outcome.allyTricksTaken = ally->combinedTricksTaken();
    outcome.allyTotalScore = ally->totalScore();
    outcome.allyMetBid = ally->hasMetBid();
    outcome.opponentsMetBid = opponents->hasMetBid();
    outcome.gameCompleted = logic->IsGameCompleted();
    // The placement is asked for only once the game is over. The 0 set otherwise has no meaning
    // and isn't read, as UpdateStatisticsOfRound looks at it only for a completed game.
    outcome.placement = outcome.gameCompleted ? logic->GetHumanPlayerGamePlacement() : 0;
    UpdateStatisticsOfRound(*deal, state, outcome);
    return result;
}

// The first part runs for each round, the block under gameCompleted once per game. Calling this
// twice for one round would count it twice, because nothing here remembers which rounds are done.
void CorvaneStatistics::UpdateStatisticsOfRound(const KivoDealBase& deal, const KivoGameLogicState* state,
                                                const RoundOutcome& outcome) {
    UpdateRoundStatistics(deal);
    const int seconds = GameplaySeconds(state);
    UpdateCumulativeRecord(deal, seconds, TOTAL_TIME_KEY);
    // Shortest and longest time get the same value through the same method; the record types in
    // BASE_KEYS, MinimumTime and MaximumTime, decide which way each one moves.
    UpdateMinMaxRecord(deal, seconds, BEST_ROUND_TIME_KEY);
    UpdateMinMaxRecord(deal, seconds, WORST_ROUND_TIME_KEY);
    UpdateAverageRecord(deal, seconds, AVG_ROUND_TIME_KEY);
    UpdateAverageRecord(deal, outcome.allyRoundScore, AVG_ROUND_SCORE_KEY);
    if (outcome.allyMetBid) UpdateCumulativeRecord(deal, 1, TEAM_BIDS_MET_KEY);
    if (outcome.opponentsMetBid) UpdateCumulativeRecord(deal, 1, OPPONENT_BIDS_MET_KEY);
    // Needs exactly 5 combined tricks; 4 add nothing.
    if (outcome.allyTricksTaken == 5) UpdateCumulativeRecord(deal, 1, SHUTOUTS_KEY);

    if (outcome.gameCompleted) {
        // Placement 1 is the loss. Each other value, 0 included, takes the win branch, so
        // placements here don't start at 1 for the winner.
        if (outcome.placement == 1) {
            UpdateCumulativeRecord(deal, 1, GAMES_LOST_KEY);
            UpdateIntRecord(deal, 0, CURRENT_WINNING_STREAK_KEY);
        } else {
            UpdateCumulativeRecord(deal, 1, GAMES_WON_KEY);
            numGamesEverWon += 1;
            // The streaks can't share one new value as other updates do, because each key has its
            // own history. After a normal-mode loss the bare streak is 0 while the hard one may
            // still be 5; a win on hard then makes them 1 and 6.
            const std::vector<std::string> streakKeys = GetKeysForDeal(deal, CURRENT_WINNING_STREAK_KEY);
            const std::vector<std::string> longestKeys = GetKeysForDeal(deal, LONGEST_WINNING_STREAK_KEY);
            for (size_t i = 0; i < streakKeys.size(); ++i) {
                IntRecord* streak = GetIntRecord(streakKeys[i]);
                if (!streak) continue;
                const int newStreak = streak->GetValue() + 1;
                streak->Update(newStreak);
                // The longest streak is offered the new value under the same kind of key as the
                // current one. The size check guards the pairing in case a longest-streak record
                // is missing and its list is shorter.
                if (i < longestKeys.size())
                    if (auto* longest = GetMaximumRecord(longestKeys[i])) longest->Update(newStreak);
            }
        }
        if (state && state->hintsUsed == 0) UpdateCumulativeRecord(deal, 1, WINS_NO_HINTS_KEY);
        if (state && state->undosUsed == 0) UpdateCumulativeRecord(deal, 1, WINS_NO_UNDO_KEY);
        UpdateMinMaxRecord(deal, outcome.allyTotalScore, HIGH_SCORE_KEY);
        UpdateAverageRecord(deal, outcome.allyTotalScore, AVERAGE_SCORE_KEY);
        // A null state or one of another type gives null here, and 0 is then recorded as the
        // number of rounds.
        const auto* corvaneState = dynamic_cast<const CorvaneGameLogicState*>(state);
        const int rounds = corvaneState ? corvaneState->currentRoundIndex : 0;
        UpdateMinMaxRecord(deal, rounds, MOST_ROUNDS_PER_GAME_KEY);
        UpdateAverageRecord(deal, rounds, AVERAGE_ROUNDS_PER_GAME_KEY);
        // The rolling record isn't tied to a deal, so it is fetched by its bare key. It gains one
        // per completed game, won or lost, and the cast skips the step if the key holds another
        // kind of record.
        if (auto* rolling = dynamic_cast<DatedRollingValuesRecord*>(GetRecord(ROLLING_TWO_WEEK_GAMES_COMPLETED_KEY)))
            rolling->Update(1);
    }
}

// Records a loss without a finished round: neither the round count nor the best, worst and average
// round times change. UpdateStatisticsOfRound already counts the loss of a completed game, so a
// game must not go through both or its loss counts twice.
void CorvaneStatistics::UpdateGameLostStatistics(KivoDealBase* deal, KivoGameLogicState* state) {
    numGamesEverLost += 1;
    // The overall counter has already gone up at this point; without a deal there are just no keys
    // to update.
    if (!deal) return;
    UpdateCumulativeRecord(*deal, 1, GAMES_LOST_KEY);
    UpdateIntRecord(*deal, 0, CURRENT_WINNING_STREAK_KEY);
    UpdateCumulativeRecord(*deal, GameplaySeconds(state), TOTAL_TIME_KEY);
}

// Uses bare keys only, so move times and expired timers aren't split by mode or deal type, and the
// constructor reads them without a mode as well.
void CorvaneStatistics::UpdateOnlineMoveMadeStatisticsForAppUser(const CorvaneModelInput& input,
                                                                 float timePassedInSeconds, bool isAutoMove) {
    const bool bid = input.IsBid();
    if (isAutoMove)
        KivoStatistics::UpdateCumulativeRecord(
            1, {bid ? TURN_BIDDING_TIMERS_EXPIRED_KEY : TURN_CARD_PLAY_TIMERS_EXPIRED_KEY});
    // The time enters the average for automatic moves too. Rounding is to the nearest second, with
    // halves going to the even one in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
    KivoStatistics::UpdateAverageRecord(int(std::nearbyint(timePassedInSeconds)),
                                        {bid ? AVG_TURN_BIDDING_TIME_KEY : AVG_TURN_CARD_PLAY_TIME_KEY});
}

// The base resets its own part first, then the lifetime counters of this class go to zero. This
// body doesn't touch the records itself.
void CorvaneStatistics::ResetGamesPlayed() {
    KivoStatistics::ResetGamesPlayed();
    numGamesEverWon = 0;
    numGamesEverLost = 0;
    numGamesReplayed = 0;
}

// ---- queries

int CorvaneStatistics::RecordValue(const std::string& key) const {
    // A missing record reads as 0, so the sums below need no checks of their own.
    if (auto* record = GetSingleIntRecord(key)) return record->GetValue();
    return 0;
}

// Adds up the four per-mode records and leaves out the bare one, which already contains them.
// Rounds of a deal without a recognised mode are therefore missing from this total.
int CorvaneStatistics::GetTotalNumCorvaneRoundsCompleted() const {
    int total = 0;
    for (const std::string& mode : GAME_MODES) total += RecordValue(GetStatKeyForGameMode(mode, ROUNDS_COMPLETED_KEY));
    return total;
}

// A completed game is a win plus a loss: 6 wins and 2 losses in one mode add 8. Normal and hard
// games count in any case; the two flags only add leagues and online games.
int CorvaneStatistics::GetTotalNumCorvaneGamesCompleted(bool includeLeaguesGames, bool includeOnlineGames) const {
    int total = 0;
    for (const std::string& mode : GAME_MODES) {
        if (mode == LEAGUES_MODE && !includeLeaguesGames) continue;
        if (mode == ONLINE_MODE && !includeOnlineGames) continue;
        total += RecordValue(GetStatKeyForGameMode(mode, GAMES_WON_KEY)) +
                 RecordValue(GetStatKeyForGameMode(mode, GAMES_LOST_KEY));
    }
    return total;
}

// Unknown words add nothing, while a word listed twice has its wins added twice.
int CorvaneStatistics::GetNumGamesWonByMode(const std::vector<std::string>& modeWords) const {
    int total = 0;
    for (const std::string& word : modeWords)
        if (GetKeyDictionaryForGameMode(word)) total += RecordValue(GetStatKeyForGameMode(word, GAMES_WON_KEY));
    return total;
}

int CorvaneStatistics::GetPercentAsInteger(int value, int denominator) {
    // Avoids a division by zero: with no attempts the rate is 0. Below, the conversion to int cuts
    // the fraction off, so 2 of 3 gives 66, not 67.
    if (denominator == 0) return 0;
    return int(float(value) / float(denominator) * 100.0f);
}

// ---- analytics

void CorvaneStatistics::AddPlayerStatsToDictionary(std::map<std::string, std::string>& playerData) {
    TavoStatistics::AddPlayerStatsToDictionary(playerData);
    // The lines below take front(), which isn't defined for an empty vector.
    if (playerStats.empty()) return;
    // Starts at the place of the first column and then uses the element after the last insertion
    // as the hint for the next one. Sorted columns make that hint mostly right, which saves a
    // search; a wrong hint costs time but doesn't misplace an entry. An existing entry under the
    // same column is overwritten.
    auto at = playerData.lower_bound(playerStats.front().column);
    for (const PlayerStat& stat : playerStats)
        at = std::next(playerData.insert_or_assign(at, stat.column, stat.Text()));
}

// Every event carries the figures: they go straight in, merged in the dictionary's order with the
// base's few, instead of through a dictionary of their own built and dropped each time.
void CorvaneStatistics::AddPlayerStatsToEvent(AnalyticsEvent& event) {
    // The base writes into an event of its own, so its columns can be merged with the figures
    // rather than land in the caller's event first.
    AnalyticsEvent baseColumns;
    TavoStatistics::AddPlayerStatsToEvent(baseColumns);
    std::vector<std::pair<std::string, AnalyticsValue>> base(baseColumns.begin(), baseColumns.end());
    // The merge moves forward through both lists and needs both in ascending column order.
    // playerStats has been sorted since construction, so only the base's columns are sorted here.
    std::sort(base.begin(), base.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto next = base.begin();
    for (const PlayerStat& stat : playerStats) {
        // Sends the base columns that come before this figure. With base columns a, c, d and
        // figures b, c the event receives a, b, c, d, where c is the figure's value.
        for (; next != base.end() && next->first < stat.column; ++next) event.Set(next->first, std::move(next->second));
        // Where a figure has the base's column, the figure wrote it last.
        if (next != base.end() && next->first == stat.column) ++next;
        event.Set(stat.column, stat.Value());
    }
    // Base columns that sort after the last figure, or all of them when there are no figures.
    for (; next != base.end(); ++next) event.Set(next->first, std::move(next->second));
}

// Reads the records at the time of the call, so a figure set up once in the constructor still
// reports current values. A missing record counts as 0. For Percent, value is the numerator and
// other the denominator: 3 of 4 gives 75.
AnalyticsValue CorvaneStatistics::PlayerStat::Value() const {
    auto read = [](const SingleIntRecord* record) { return record ? record->GetValue() : 0; };
    switch (kind) {
        case Kind::Value:
            return int32_t(read(value));
        case Kind::Sum:
            return int32_t(read(value) + read(other));
        case Kind::Percent:
            return int32_t(GetPercentAsInteger(read(value), read(other)));
        case Kind::Average:
            return average ? average->value() : 0.0f;
    }
    return {};
}

std::string CorvaneStatistics::PlayerStat::Text() const {
    const AnalyticsValue figure = Value();
    // The held type picks the format: averages are floats, the remaining kinds int32_t. A new kind
    // that returns a third type would make std::get below throw.
    if (const float* average = std::get_if<float>(&figure)) return Format("{0}", *average);
    return std::to_string(std::get<int32_t>(figure));
}

// Looks the records up once and keeps pointers to them, so no record may be removed or replaced
// while the figures are in use. The column joins title and suffix: "stat_totalwins" and
// "_hardmode" give "stat_totalwins_hardmode".
void CorvaneStatistics::TDAddStatValueToDictionary(const std::string& title, const std::string& suffix,
                                                   PlayerStat::Kind kind, const std::string& valueKey,
                                                   const std::string& otherKey) {
    PlayerStat stat;
    stat.column = title + suffix;
    stat.kind = kind;
    // Averages live in a different record type and need their own lookup. Only the pointers that
    // Value reads for the given kind are filled in.
    if (kind == PlayerStat::Kind::Average) {
        stat.average = GetAverageRecord(valueKey);
    } else {
        stat.value = GetSingleIntRecord(valueKey);
        if (!otherKey.empty()) stat.other = GetSingleIntRecord(otherKey);
    }
    playerStats.push_back(std::move(stat));
}

// Adds the same set of figures for one mode, telling the modes apart by the column suffix. The
// mode word selects the records, the suffix only the column name, so the two must be passed as a
// matching pair.
void CorvaneStatistics::TDAddPlayerStatsByGameModeToDictionary(const std::string& modeWord, const std::string& suffix) {
    using Kind = PlayerStat::Kind;
    auto key = [&](const char* baseKey) { return GetStatKeyForGameMode(modeWord, baseKey); };
    auto add = [&](const char* title, Kind kind, const char* valueKey, const char* otherKey = nullptr) {
        // An absent second key is passed as an empty string, which TDAddStatValueToDictionary
        // takes to mean that there is no second record.
        TDAddStatValueToDictionary(title, suffix, kind, key(valueKey), otherKey ? key(otherKey) : std::string());
    };
    // Order matters for the percent figures: first the count of successes, then the number of
    // tries. Swapped keys would still compile and report the inverse ratio.
    add("stat_usbidsuccessrate", Kind::Percent, TEAM_BIDS_MET_KEY, ROUNDS_COMPLETED_KEY);
    add("stat_thembidsuccessrate", Kind::Percent, OPPONENT_BIDS_MET_KEY, ROUNDS_COMPLETED_KEY);
    add("stat_totalwins", Kind::Value, GAMES_WON_KEY);
    add("stat_totallosses", Kind::Value, GAMES_LOST_KEY);
    add("stat_roundscompleted", Kind::Value, ROUNDS_COMPLETED_KEY);
    add("stat_gamescompleted", Kind::Sum, GAMES_WON_KEY, GAMES_LOST_KEY);
    add("stat_currwinstreak", Kind::Value, CURRENT_WINNING_STREAK_KEY);
    add("stat_highestwinstreak", Kind::Value, LONGEST_WINNING_STREAK_KEY);
    add("stat_mostrounds", Kind::Value, MOST_ROUNDS_PER_GAME_KEY);
    add("stat_avg_rounds", Kind::Average, AVERAGE_ROUNDS_PER_GAME_KEY);
    add("stat_nil_success", Kind::Percent, NIL_SUCCESSES_KEY, NIL_ATTEMPTS_KEY);
    add("stat_nil_met", Kind::Value, NIL_SUCCESSES_KEY);
    add("stat_nil_bid", Kind::Value, NIL_ATTEMPTS_KEY);
    add("stat_partner_nil_met", Kind::Value, PARTNER_NIL_SUCCESSES_KEY);
    add("stat_partner_nil_bid", Kind::Value, PARTNER_NIL_ATTEMPTS_KEY);
    add("stat_opponent_nil_met", Kind::Value, OPPONENT_NIL_SUCCESSES_KEY);
    add("stat_opponent_nil_bid", Kind::Value, OPPONENT_NIL_ATTEMPTS_KEY);
}

// ---- the statistics menu

std::string CorvaneStatistics::FormatStatValueStringWithPercent(int value, int denominator) {
    // A value above its denominator is logged but still shown. Value 2 with denominator 0, for
    // example, logs the error and appears with a share of 0.
    if (denominator < value)
        KivoLogger::LogError(
            "[Statistics] Percent formatted stat value greater than denominator. Are both stats being updated "
            "correctly?");
    const float share = denominator == 0 ? 0.0f : float(value) / float(denominator);
    return Format(PERCENT_STAT_FORMAT, N0(value), KivoLocalization::ToPercent(share, 0));
}

std::string CorvaneStatistics::GetCumulativeRecordValueStringWithPercent(const std::string& valueKey,
                                                                         const std::string& denominatorKey) const {
    return FormatStatValueStringWithPercent(RecordValue(valueKey), RecordValue(denominatorKey));
}

// Adds one mode's header and its rows to the end of the list. The rows hold functions rather than
// finished text, so they read the records when asked. They capture this object by plain pointer,
// and the statistics must therefore outlive the rows.
void CorvaneStatistics::AddStatisticsMenuSection(std::vector<Shared<KivoListViewEntryModelBase>>& rows,
                                                 const std::string& modeWord, bool withTierPoints) {
    struct Section {
        const char* mode;
        uint32_t header;
        // A pointer to the settings member that stores the collapsed state, so one piece of code
        // serves the flags of all four modes.
        bool CorvaneUserSettings::*collapsed;
    };
    static constexpr Section SECTIONS[] = {
        {NORMAL_MODE, 0x8d9953c1u, &CorvaneUserSettings::statisticsNormalModeHeaderCollapsed},
        {HARD_MODE, 0xe8479d92u, &CorvaneUserSettings::statisticsHardModeHeaderCollapsed},
        {LEAGUES_MODE, 0x357f219fu, &CorvaneUserSettings::statisticsLeaguesModeHeaderCollapsed},
        {ONLINE_MODE, 0x456e9a90u, &CorvaneUserSettings::statisticsOnlineModeHeaderCollapsed},
    };
    const Section* section = nullptr;
    for (const Section& s : SECTIONS)
        if (modeWord == s.mode) section = &s;
    // A mode word without an entry in SECTIONS adds neither header nor rows.
    if (!section) return;

    auto header = MakeShared<KivoListViewEntryModelHeader>();
    header->ID = Format("{0}_Mode_Statistics", modeWord);
    header->header = KivoLocalization::Get(GameKey(section->header));
    CorvaneUserSettings* settings = GameSettings();
    header->isCollapsed = settings && settings->*(section->collapsed);
    bool CorvaneUserSettings::*flag = section->collapsed;
    // Only the member pointer is captured. The settings are fetched again on each change, because
    // the game manager may be gone or replaced by then.
    header->collapsibleStatusChanged = [flag](bool collapsed) {
        if (CorvaneUserSettings* s = GameSettings()) s->*flag = collapsed;
    };
    rows.push_back(header);

    // Holds rows by reference, which is fine because it is called only within this method. What
    // has to last, the stat function, is moved into the row.
    auto addRow = [&](const char* id, uint32_t label, std::function<std::string()> stat) {
        auto row = MakeShared<KivoListViewEntryModelStat>();
        row->ID = id;
        row->name = KivoLocalization::Get(GameKey(label));
        row->stat = std::move(stat);
        rows.push_back(row);
    };
    // Copies the mode word, as the closures below take this helper along by value. They build
    // their keys right here, so a row later needs just its finished key.
    auto key = [modeWord](const char* baseKey) { return GetStatKeyForGameMode(modeWord, baseKey); };
    auto text = [this, key](const char* baseKey) {
        return [this, k = key(baseKey)] {
            Record* record = GetRecord(k);
            return record ? record->ValueString() : std::string();
        };
    };
    auto percent = [this, key](const char* valueKey, const char* denominatorKey) {
        return [this, v = key(valueKey), d = key(denominatorKey)] {
            return GetCumulativeRecordValueStringWithPercent(v, d);
        };
    };
    // The points come from the leagues manager and not from a record, hence the separate flag.
    // Without a manager the row shows 0.
    if (withTierPoints) {
        addRow("TOTAL_TIER_POINTS", 0x985543f1u, [] {
            TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
            return N0(leagues ? leagues->humanPlayerTotalTierPoints : 0);
        });
    }
    // No record holds the number of completed games, so the denominator is built from wins and
    // losses: 6 wins and 2 losses show 6 with a share of 0.75.
    addRow("GAMES_WON", 0x23b50ea2u, [this, won = key(GAMES_WON_KEY), lost = key(GAMES_LOST_KEY)] {
        const int wins = RecordValue(won);
        return FormatStatValueStringWithPercent(wins, wins + RecordValue(lost));
    });
    addRow("GAMES_LOST", 0x86a004b0u, text(GAMES_LOST_KEY));
    addRow("ROUNDS_COMPLETED", 0x8f9f0e1cu, text(ROUNDS_COMPLETED_KEY));
    addRow("HIGH_SCORE", 0x9a7d4cd9u, text(HIGH_SCORE_KEY));
    addRow("AVERAGE_SCORE", 0x51189b58u, text(AVERAGE_SCORE_KEY));
    addRow("CURRENT_WINNING_STREAK", 0xb68a9efbu, text(CURRENT_WINNING_STREAK_KEY));
    addRow("LONGEST_WINNING_STREAK", 0x5ace1cc9u, text(LONGEST_WINNING_STREAK_KEY));
    // Bids are measured against rounds, nil successes below against nil attempts. The denominator
    // has to count each chance for a success, or FormatStatValueStringWithPercent logs an error.
    addRow("TEAM_BIDS_MET", 0xf8a610efu, percent(TEAM_BIDS_MET_KEY, ROUNDS_COMPLETED_KEY));
    addRow("OPPONENT_BIDS_MET", 0xb9d2ec96u, percent(OPPONENT_BIDS_MET_KEY, ROUNDS_COMPLETED_KEY));
    addRow("NIL_SUCCESSES", 0x65ade113u, percent(NIL_SUCCESSES_KEY, NIL_ATTEMPTS_KEY));
    addRow("PARTNER_NIL_SUCCESSES", 0x719ad326u, percent(PARTNER_NIL_SUCCESSES_KEY, PARTNER_NIL_ATTEMPTS_KEY));
    addRow("OPPONENT_NIL_SUCCESSES", 0xc8dc5859u, percent(OPPONENT_NIL_SUCCESSES_KEY, OPPONENT_NIL_ATTEMPTS_KEY));
    addRow("SHUTOUTS", 0x6f782733u, text(SHUTOUTS_KEY));
    addRow("MOST_ROUNDS_PER_GAME", 0xf02956c6u, text(MOST_ROUNDS_PER_GAME_KEY));
    addRow("AVERAGE_ROUNDS_PER_GAME", 0x3d769344u, text(AVERAGE_ROUNDS_PER_GAME_KEY));
}

// Builds the list from top to bottom: event histories, one section per mode, then the levelling
// rows. Rows appear in the order they are pushed.
std::vector<Shared<KivoListViewEntryModelBase>> CorvaneStatistics::GetEntriesForStatisticsMenu() {
    std::vector<Shared<KivoListViewEntryModelBase>> rows;
    if (Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance())
        for (const auto& manager : events->GetAllEventManagers()) AddDynamicEventHistoryRows(rows, manager);
    const bool leaguesEnabled = TavoLeaguesManager::IsLeaguesEnabled();
    const bool onlineEnabled = TavoOnlineGameManager::IsOnlineEnabled();
    // Switched-off leagues or online play only hides the section. The records stay, and the totals
    // above still include them when asked to.
    for (const std::string& mode : GAME_MODES) {
        if (mode == ONLINE_MODE && !onlineEnabled) continue;
        if (mode == LEAGUES_MODE && !leaguesEnabled) continue;
        AddStatisticsMenuSection(rows, mode, mode == LEAGUES_MODE);
    }
    if (KivoProgressionManager::IsProgressionEnabled()) {
        auto header = MakeShared<KivoListViewEntryModelHeader>();
        header->ID = "LEVELING";
        header->header = KivoLocalization::Get(LocKey::Kivo(int32_t(0xb3686b25u)));
        CorvaneUserSettings* settings = GameSettings();
        header->isCollapsed = settings && settings->statisticsLevelingHeaderCollapsed;
        header->collapsibleStatusChanged = [](bool collapsed) {
            if (CorvaneUserSettings* s = GameSettings()) s->statisticsLevelingHeaderCollapsed = collapsed;
        };
        rows.push_back(header);
        auto addRow = [&rows](const char* id, uint32_t label, std::function<uint64_t(KivoProgressionManager&)> value) {
            auto row = MakeShared<KivoListViewEntryModelStat>();
            row->ID = id;
            row->name = KivoLocalization::Get(LocKey::Kivo(int32_t(label)));
            // Copies the getter and looks the progression manager up each time the text is needed,
            // so the row holds no pointer that could go stale and shows 0 while there is no
            // manager.
            row->stat = [value] {
                Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
                return N0(progression ? int64_t(value(*progression)) : 0);
            };
            rows.push_back(row);
        };
        addRow("LEVEL", 0xefcf46ecu, [](KivoProgressionManager& p) { return p.GetPlayerLevel(); });
        addRow("TOTAL_XP", 0x9d3ea997u, [](KivoProgressionManager& p) { return p.GetTotalPlayerExp(); });
        addRow("XP_TO_NEXT_LEVEL", 0x633621c7u,
               [](KivoProgressionManager& p) { return p.GetRemainingExpThresholdForNextPlayerLevel(); });
    }
    return rows;
}

/*
 * Builds a two-stage tournament bracket, moves winners from the qualifier into the final, and
 * stores and restores both. Generate seats the user and randomly drawn opponents, draws winners
 * for the matches the user is not in, then lets PopulateMatchesFromOriginalQualifier fill the
 * final as far as winners are known. Counts of stages completed and won, kept apart from the
 * bracket, decide whether the user is done, has won and which titles show. Match shapes come from
 * the event definition reached through eventInstance; without it no bracket can be generated or
 * loaded. A save holds the qualifier's participants and the winner indexes, so the final's teams
 * are always rebuilt.
 */
#include "dynamicevents/tourney/TavoTimedTourneyProgressArchive.h"

#include <algorithm>
#include <charconv>

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "dynamicevents/tourney/TavoTimedTourneyEventInstance.h"
#include "engine/base/Format.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentLeaguesParticipantDefinition.h"
#include "util/extensions/ListExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr const char* kGenerateFailure = "Failed to generate participants in TTO, forfeiting tournament";

// The prefix and three numbers joined by underscores: every save writes a key of a generated
// tourney's participants and winners, and each was formatted anew.
std::string NumberedKey(std::string_view prefix, int a, int b, int c) {
    // A 32-bit int takes at most 11 characters with its sign, so three of them and two underscores
    // need 35 of these 36.
    char numbers[3 * 12];
    char* end = numbers;
    for (const int n : {a, b, c}) {
        // The underscore goes only between numbers: Q_PAR_ with 1, 0 and 2 becomes Q_PAR_1_0_2.
        // SaveMyData and LoadMyData both build their keys here, so a change of format would lose
        // brackets already stored.
        if (end != numbers) *end++ = '_';
        end = std::to_chars(end, numbers + sizeof numbers, n).ptr;
    }
    std::string key;
    key.reserve(prefix.size() + static_cast<size_t>(end - numbers));
    // to_chars writes no terminating zero, so the digits are appended as a range ending at end.
    key.append(prefix).append(numbers, end);
    return key;
}
std::string ParticipantKey(int match, int team, int player) {
    return NumberedKey(TavoTimedTourneyProgressArchive::KEY_QUALIFIER_PARTICIPANT, match, team, player);
}
std::string WinnerKey(int stage, int match, int slot) {
    return NumberedKey(TavoTimedTourneyProgressArchive::KEY_MATCH_WINNER, stage, match, slot);
}
// Rejects the human by the participant's own flag and again by its definition, and rejects special
// opponents by type. A participant without a definition passes; its seat then holds null and is
// saved as -1.
bool IsEligibleOpponent(const Shared<TavoLeaguesParticipantData>& participant) {
    if (!participant || participant->isHumanPlayer) return false;
    const Shared<TavoLeaguesParticipantDefinition>& d = participant->participantDefinition;
    if (!d) return true;
    return !d->IsHumanPlayer() && !dynamic_cast<const TavoSpecialOpponentLeaguesParticipantDefinition*>(d.get());
}
// Falls back to a default definition when there is no manager or its human data is incomplete, so
// the user's seat can still be filled.
Shared<TavoLeaguesParticipantDefinition> HumanDefinition() {
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
        if (const auto& human = leagues->GetHumanPlayerParticipantData(); human && human->participantDefinition)
            return human->participantDefinition;
    return TavoLeaguesManager::CreateDefaultHumanParticipantDefinition();
}
}  // namespace

// ---- teams and matches

bool Team::HasAppUser() const {
    // Seats can be null, for instance after loading a stored id of -1, so each one is tested
    // before use.
    return std::any_of(participants.begin(), participants.end(), [](const auto& p) { return p && p->IsHumanPlayer(); });
}

// A final match may have winner indexes before it has teams; until the teams are filled this
// returns an empty list.
std::vector<Shared<Team>> Match::GetWinningTeams() const {
    std::vector<Shared<Team>> out;
    for (int index : winningTeamIndexes)
        if (index >= 0 && index < static_cast<int>(teams.size())) out.push_back(teams[static_cast<size_t>(index)]);
    return out;
}

// Teams come in seat order. While a match has no winners, all its teams are returned as losing.
std::vector<Shared<Team>> Match::GetLosingTeams() const {
    std::vector<Shared<Team>> out;
    for (size_t i = 0; i < teams.size(); ++i)
        if (std::find(winningTeamIndexes.begin(), winningTeamIndexes.end(), static_cast<int>(i)) ==
            winningTeamIndexes.end())
            out.push_back(teams[i]);
    return out;
}

// ---- the bracket

TavoTimedTourneyEventInstance* TavoTimedTourneyProgressArchive::GetTimedTourneyRunner() const {
    // Gives null both when eventInstance is null and when it is another kind of event.
    return dynamic_cast<TavoTimedTourneyEventInstance*>(eventInstance);
}

const TavoTimedTourneyEventDefinition* TavoTimedTourneyProgressArchive::Definition() const {
    TavoTimedTourneyEventInstance* runner = GetTimedTourneyRunner();
    return runner ? runner->GetTypedEventDefinition().get() : nullptr;
}

// Two qualifier matches feed one final match: 4 give 2, and 5 also give 2, with the last feeding
// none. Counts below 2, negative ones included, give 0, which keeps the callers' casts to size_t
// in range.
int TavoTimedTourneyProgressArchive::FinalMatchCount() const {
    const TavoTimedTourneyEventDefinition* d = Definition();
    const int qualifier = d ? d->GetNumberOfMatchesForQualifier() : 0;
    return qualifier < 2 ? 0 : qualifier / 2;
}

// Once the flag is set IsCompleted returns true, so GetInProgressOrNextMatch offers no more
// matches. The stages themselves are left as they are.
void TavoTimedTourneyProgressArchive::Forfeit(const char* report) {
    KivoLogger::LogErrorFormatAsException("{0}", report);
    didForfeitTournament = true;
}

// Works from the definition's team count and not from match.teams, so it can decide a final match
// whose teams are still empty. Winners already present are kept and count towards the number
// needed.
void TavoTimedTourneyProgressArchive::ChooseWinners(Match& match) const {
    const TavoTimedTourneyEventDefinition* d = Definition();
    if (!d) return;
    const int teams = d->GetNumberOfTeamsPerMatch();
    while (static_cast<int>(match.winningTeamIndexes.size()) < d->GetNumberOfWinningTeamsPerMatch()) {
        // Rebuilt on each pass so that no team wins twice: with three teams and winner 1 already
        // chosen, the next draw is between 0 and 2.
        std::vector<int> open;
        for (int t = 0; t < teams; ++t)
            if (std::find(match.winningTeamIndexes.begin(), match.winningTeamIndexes.end(), t) ==
                match.winningTeamIndexes.end())
                open.push_back(t);
        // Reached when the definition asks for more winners than there are teams; the draw below
        // would otherwise index an empty list.
        if (open.empty()) return;
        match.winningTeamIndexes.push_back(
            open[static_cast<size_t>(ListExtensions::defaultRandom().Range(0, static_cast<int>(open.size())))]);
    }
}

bool TavoTimedTourneyProgressArchive::Generate() {
    const TavoTimedTourneyEventDefinition* d = Definition();
    if (!d) return false;
    std::vector<Shared<TavoLeaguesParticipantData>> pool;
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
        pool = leagues->GetSortedLeaguesParticipantsInTier();
    // Opponents are taken from the front of the pool, so this shuffle is what makes the draw
    // random.
    ListExtensions::Shuffle(pool);

    // The old bracket is gone from here on; running short of opponents below leaves allStages
    // empty.
    allStages.clear();
    Stage qualifier;
    for (int m = 0; m < d->GetNumberOfMatchesForQualifier(); ++m) {
        Match match;
        for (int t = 0; t < d->GetNumberOfTeamsPerMatch(); ++t) {
            auto team = MakeShared<Team>();
            for (int p = 0; p < d->GetNumberOfPlayersPerTeam(); ++p) {
                // The first seat of the first team in the first match belongs to the user and
                // takes nobody from the pool.
                if (m == 0 && t == 0 && p == 0) {
                    team->participants.push_back(HumanDefinition());
                    continue;
                }
                auto it = std::find_if(pool.begin(), pool.end(), IsEligibleOpponent);
                if (it == pool.end()) {
                    KivoLogger::LogError("Failed to generate enough players for TTO.");
                    didForfeitTournament = true;
                    return false;
                }
                team->participants.push_back((*it)->participantDefinition);
                // Removing the chosen participant keeps the same opponent from being seated twice.
                pool.erase(it);
            }
            match.teams.push_back(std::move(team));
        }
        qualifier.push_back(std::move(match));
    }
    allStages.push_back(std::move(qualifier));
    // Match 0 is the user's own and stays undecided, so the draw starts at 1.
    for (size_t m = 1; m < allStages[0].size(); ++m) ChooseWinners(allStages[0][m]);
    allStages.emplace_back(static_cast<size_t>(FinalMatchCount()));
    // These final matches have no teams yet, but the winner indexes stay valid once the teams are
    // filled in. With two qualifier matches there is a single final match and nothing is drawn.
    for (size_t m = 1; m < allStages[1].size(); ++m) ChooseWinners(allStages[1][m]);
    // The user's final match normally stays without teams at this point, because qualifier match 0
    // has no winner yet. That is not a failure.
    if (!PopulateMatchesFromOriginalQualifier()) return false;
    didGenerate = true;
    return true;
}

// Can be run again whenever more winners are known, since each later match is rebuilt from the
// stage before it. Going through the stages in order means a stage is filled before the next one
// reads it.
bool TavoTimedTourneyProgressArchive::PopulateMatchesFromOriginalQualifier() {
    const TavoTimedTourneyEventDefinition* d = Definition();
    const size_t winners = d ? static_cast<size_t>(std::max(0, d->GetNumberOfWinningTeamsPerMatch())) : 0;
    for (size_t s = 1; s < allStages.size(); ++s) {
        for (size_t k = 0; k < allStages[s].size(); ++k) {
            Match& match = allStages[s][k];
            // Only the teams are dropped; winner indexes drawn or loaded earlier must survive the
            // rebuild.
            match.ResetTeams();
            const Stage& previous = allStages[s - 1];
            // Match k is fed by matches 2k and 2k+1 of the previous stage. For k = 1 these are 2
            // and 3, so a previous stage of only three matches fails here.
            if (2 * k + 1 >= previous.size()) {
                Forfeit(
                    "TTO: critical error can not populate match winners, stages do not compute, forfeiting "
                    "tournament");
                return false;
            }
            const Match& a = previous[2 * k];
            const Match& b = previous[2 * k + 1];
            // An undecided feeder leaves this match without teams for now, and the other matches
            // are still filled.
            if (!a.IsComplete() || !b.IsComplete()) continue;
            std::vector<Shared<Team>> first = a.GetWinningTeams(), second = b.GetWinningTeams();
            // Catches a feeder with too few or too many winners, and also one whose index lies
            // past its teams, since GetWinningTeams drops that index.
            if (first.size() != winners || second.size() != winners) {
                Forfeit(
                    "TTO: critical error can not populate match winners, num winners do not compute, forfeiting "
                    "tournament");
                return false;
            }
            // The lower-numbered feeder's winners come first. With one winner per match, team 0
            // comes from match 2k and team 1 from 2k+1. Winner indexes of this stage rely on that
            // order.
            match.teams = std::move(first);
            match.teams.insert(match.teams.end(), second.begin(), second.end());
        }
    }
    return true;
}

// Fewer wins than completed stages means a stage was lost, which ends the tournament early: 0 won
// of 1 is over, while 1 won of 1 goes on to the final.
bool TavoTimedTourneyProgressArchive::IsCompleted() const {
    return didForfeitTournament || numberOfStagesCompleted >= 2 || numberOfStagesWon < numberOfStagesCompleted;
}

bool TavoTimedTourneyProgressArchive::IsTournamentWinner() const {
    return numberOfStagesCompleted >= 2 && numberOfStagesWon >= numberOfStagesCompleted;
}

// The user is judged by the stage counters, everyone else by unique id among the winning teams of
// the last stage. Special opponents never count as winners.
bool TavoTimedTourneyProgressArchive::IsTournamentWinner(const TavoLeaguesParticipantData& participant) const {
    if (allStages.empty()) return false;
    const Shared<TavoLeaguesParticipantDefinition>& d = participant.participantDefinition;
    if (d && dynamic_cast<const TavoSpecialOpponentLeaguesParticipantDefinition*>(d.get())) return false;
    if (participant.isHumanPlayer) return IsTournamentWinner();
    const int id = participant.uniqueId();
    for (const Match& match : allStages.back())
        for (const Shared<Team>& team : match.GetWinningTeams())
            if (team)
                for (const auto& p : team->participants)
                    if (p && p->uniqueId == id) return true;
    return false;
}

Match* TavoTimedTourneyProgressArchive::GetInProgressOrNextMatch() {
    if (IsCompleted() || allStages.empty()) return nullptr;
    // Keeps the index inside allStages whatever count was loaded; a negative count means stage 0.
    const size_t stage = std::min(static_cast<size_t>(std::max(0, numberOfStagesCompleted)), allStages.size() - 1);
    auto current = [&]() -> Match* {
        if (allStages[stage].empty() || allStages[stage][0].teams.empty()) return nullptr;
        return &allStages[stage][0];
    };
    Match* match = current();
    if (!match) {
        // The final's teams may not have been filled since the qualifier was decided, so they are
        // filled now and the lookup is repeated.
        PopulateMatchesFromOriginalQualifier();
        match = current();
    }
    if (!match)
        KivoLogger::LogErrorFormatAsException(
            "{0}", "Warning, trying to start a TTO match when the user does not have access");
    return match;
}

// Unlike Generate this includes match 0, so the user's matches are decided too where slots are
// open. It does not carry winners forward; PopulateMatchesFromOriginalQualifier does that.
void TavoTimedTourneyProgressArchive::GenerateMissingWinners() {
    for (size_t s = 0; s < allStages.size() && s < 2; ++s)
        for (Match& match : allStages[s]) ChooseWinners(match);
}

// didEnterAnyTournamentGame is not reset, so after a retry the projected placement starts at 2,
// not -1, for a user who has already entered a game.
void TavoTimedTourneyProgressArchive::Retry() {
    numberOfStagesCompleted = 0;
    numberOfStagesWon = 0;
    // Must be cleared before Generate, which can set this flag but never clears it.
    didForfeitTournament = false;
    hasViewedEventHub = false;
    needsToSeeStatsInFlow = false;
    didShowAvailableToast = true;
    ++numberOfRetries;
    hasShownExpirationPopup = false;
    lastGameEntryPoint.clear();
    // Generate also returns false without an event definition, and then it has not set the forfeit
    // flag itself.
    if (!Generate()) Forfeit(kGenerateFailure);
}

int TavoTimedTourneyProgressArchive::GetProjectedAwardPlacement() const {
    return didEnterAnyTournamentGame ? 2 - numberOfStagesWon : -1;
}

std::string TavoTimedTourneyProgressArchive::GetTitleForCurrentOrNextMatch() const {
    const TavoTimedTourneyEventDefinition* d = Definition();
    const std::string name = d ? d->titleText.Get() : std::string();
    return KivoLocalization::Get(LocKey::TavoKey(IsPlayingOrWillPlayFinalMatch() ? "Tavo_TTO_MATCH_TITLE_FINAL"
                                                                                 : "Tavo_TTO_MATCH_TITLE_QUALIFIER"),
                                 name);
}

std::string TavoTimedTourneyProgressArchive::GetTitleForCurrentOrNextMatchWithoutTournamentTitle() const {
    return KivoLocalization::Get(LocKey::TavoKey(IsPlayingOrWillPlayFinalMatch() ? "Tavo_TTO_TOURNAMENT_FINAL"
                                                                                 : "Tavo_TTO_TOURNAMENT_QUALIFIER"));
}

// Meant for after the counter has moved on: with one stage completed this names the qualifier,
// while GetTitleForCurrentOrNextMatch already names the final.
std::string TavoTimedTourneyProgressArchive::GetTitleForCompletedMatch() const {
    return KivoLocalization::Get(LocKey::TavoKey(IsCompletedMatchTheFinalMatch() ? "Tavo_TTO_TOURNAMENT_FINAL"
                                                                                 : "Tavo_TTO_TOURNAMENT_QUALIFIER"));
}

int TavoTimedTourneyProgressArchive::GetMatchesWonByTeam(const Team* team, bool constrictToUserView) const {
    int won = 0;
    for (const Stage& stage : allStages)
        for (const Match& match : stage)
            for (const Shared<Team>& winner : match.GetWinningTeams())
                if (winner.get() == team) ++won;
    // Other matches are decided in advance, so the cap hides results the user has not reached: a
    // team that has won both stages shows 1 while the user has completed one.
    return constrictToUserView ? std::min(won, numberOfStagesCompleted) : won;
}

// Counts the matches the team is seated in, whether or not they have winners. A finalist has 2,
// which the user's view limits to the number of stages completed.
int TavoTimedTourneyProgressArchive::GetMatchesCompletedByTeam(const Team* team, bool constrictToUserView) const {
    int played = 0;
    for (const Stage& stage : allStages)
        for (const Match& match : stage)
            if (std::any_of(match.teams.begin(), match.teams.end(), [&](const auto& t) { return t.get() == team; }))
                ++played;
    return constrictToUserView ? std::min(played, numberOfStagesCompleted) : played;
}

// ---- saving

void TavoTimedTourneyProgressArchive::SaveMyData(KivoIStorageWriter& writer) {
    TavoDynamicEventProgressArchiveBase::SaveMyData(writer);
    writer.SetBool("HAS_SHOWN_EXPIRATION_POPUP", hasShownExpirationPopup);
    writer.SetBool("DID_ENTER_GAME", didEnterAnyTournamentGame);
    writer.SetInt("NUM_STAGES_WON", numberOfStagesWon);
    writer.SetInt("NUM_STAGES_COMPLETED", numberOfStagesCompleted);
    writer.SetInt("NUM_RETRIES", numberOfRetries);
    writer.SetBool("NEEDS_STATS", needsToSeeStatsInFlow);
    writer.SetBool("DID_SHOW_TOAST", didShowAvailableToast);
    writer.SetBool("DID_FORFEIT", didForfeitTournament);
    writer.SetString("GAME_ENTRY_POINT", lastGameEntryPoint);
    writer.SetBool("DID_REACH_TIME", didPreviouslyReachEndOfExpirationTime);
    // A failed Generate can leave didGenerate set from an earlier bracket with no stages, so both
    // are checked. DID_GEN is then not written.
    if (!didGenerate || allStages.empty()) return;
    writer.SetBool("DID_GEN", true);
    const Stage& qualifier = allStages[0];
    for (size_t m = 0; m < qualifier.size(); ++m)
        for (size_t t = 0; t < qualifier[m].teams.size(); ++t) {
            const Shared<Team>& team = qualifier[m].teams[t];
            if (!team) continue;
            for (size_t p = 0; p < team->participants.size(); ++p) {
                const auto& definition = team->participants[p];
                // A seat without a definition is stored as -1, the value LoadMyData also uses for
                // a missing key.
                writer.SetInt(ParticipantKey(static_cast<int>(m), static_cast<int>(t), static_cast<int>(p)),
                              definition ? definition->uniqueId : -1);
            }
        }
    // Winners are stored for both stages, as team indexes: M_WIN_0_1_0 holding 1 means team 1 won
    // qualifier match 1.
    for (size_t s = 0; s < allStages.size(); ++s)
        for (size_t m = 0; m < allStages[s].size(); ++m) {
            const std::vector<int>& winners = allStages[s][m].winningTeamIndexes;
            for (size_t w = 0; w < winners.size(); ++w)
                writer.SetInt(WinnerKey(static_cast<int>(s), static_cast<int>(m), static_cast<int>(w)), winners[w]);
        }
}

void TavoTimedTourneyProgressArchive::LoadMyData(KivoIStorageReader& reader) {
    TavoDynamicEventProgressArchiveBase::LoadMyData(reader);
    hasShownExpirationPopup = reader.GetBool("HAS_SHOWN_EXPIRATION_POPUP", false);
    didEnterAnyTournamentGame = reader.GetBool("DID_ENTER_GAME", false);
    numberOfStagesWon = reader.GetInt("NUM_STAGES_WON", 0);
    numberOfStagesCompleted = reader.GetInt("NUM_STAGES_COMPLETED", 0);
    numberOfRetries = reader.GetInt("NUM_RETRIES", 0);
    needsToSeeStatsInFlow = reader.GetBool("NEEDS_STATS", false);
    didShowAvailableToast = reader.GetBool("DID_SHOW_TOAST", false);
    didForfeitTournament = reader.GetBool("DID_FORFEIT", false);
    lastGameEntryPoint = reader.GetString("GAME_ENTRY_POINT", "");
    didPreviouslyReachEndOfExpirationTime = reader.GetBool("DID_REACH_TIME", false);
    didGenerate = reader.GetBool("DID_GEN", false);
    allStages.clear();
    const TavoTimedTourneyEventDefinition* d = Definition();
    if (!didGenerate || !d) return;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // The bracket's shape comes from the current definition and not from the save, so a stored key
    // outside that shape is never read.
    Stage qualifier(static_cast<size_t>(std::max(0, d->GetNumberOfMatchesForQualifier())));
    for (size_t m = 0; m < qualifier.size(); ++m)
        for (int t = 0; t < d->GetNumberOfTeamsPerMatch(); ++t) {
            auto team = MakeShared<Team>();
            for (int p = 0; p < d->GetNumberOfPlayersPerTeam(); ++p) {
                if (m == 0 && t == 0 && p == 0) {
                    // The user's place holds whoever the user is now, not what was stored.
                    team->participants.push_back(TavoLeaguesManager::CreateDefaultHumanParticipantDefinition());
                    continue;
                }
                const int id = reader.GetInt(ParticipantKey(static_cast<int>(m), t, p), -1);
                Shared<TavoLeaguesParticipantDefinition> found;
                // The seat is added even when nobody is found, so later players keep their
                // positions.
                if (id != -1 && leagues) found = leagues->FindParticipantDefinitionFromConfig(id);
                team->participants.push_back(std::move(found));
            }
            qualifier[m].teams.push_back(std::move(team));
        }
    allStages.push_back(std::move(qualifier));
    allStages.emplace_back(static_cast<size_t>(FinalMatchCount()));
    const int winnerSlots = std::max(0, d->GetNumberOfWinningTeamsPerMatch());
    for (size_t s = 0; s < allStages.size(); ++s)
        for (size_t m = 0; m < allStages[s].size(); ++m)
            for (int w = 0; w < winnerSlots; ++w) {
                const int index = reader.GetInt(WinnerKey(static_cast<int>(s), static_cast<int>(m), w), -1);
                // Only filled slots are added, so a match with no stored winner stays incomplete.
                if (index != -1) allStages[s][m].winningTeamIndexes.push_back(index);
            }
    // Has to follow the winner indexes, from which the final's teams are derived. The result can
    // be ignored because a bracket that does not fit has already been marked as forfeited.
    PopulateMatchesFromOriginalQualifier();
}

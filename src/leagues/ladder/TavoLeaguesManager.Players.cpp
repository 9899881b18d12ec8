/*
 * Keeps track of the scripted starting deals and chooses the participants of the next leagues
 * game. One index, nextLeaguesStartingDealsIndex, records progress through whichever deal list is
 * selected, and reading that list first validates the selection, which can itself push the index
 * to the end. While a scripted deal is due, the seats go to the bots named by the list's first
 * deal. Otherwise participants of the tier are shuffled in two groups, ideal ones first, and dealt
 * into the empty seats.
 */
#include <algorithm>

#include "cardtable/logic/TavoDealDataAsset.h"
#include "cardtable/ui/TavoIBotDefinition.h"
#include "core/logging/KivoLogger.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "util/extensions/ListExtensions.h"

// ---- starting-deal lists

bool TavoLeaguesManager::IsLeaguesStartingDealsTrackValid(const std::string& trackId) const {
    // The empty id stands for the main list and is accepted without looking at its contents.
    // Another id needs a track that exists and has at least one deal.
    if (trackId.empty()) return true;
    return std::any_of(alternateLeaguesStartingDealsTracks.begin(), alternateLeaguesStartingDealsTracks.end(),
                       [&](const auto& track) { return track && track->trackId == trackId && !track->deals.empty(); });
}

// When the selected track is no longer usable, falling back to the main list alone would resume it
// at an index counted on another list. The progress is therefore marked completed in the same
// step.
bool TavoLeaguesManager::ValidateSelectedStartingDealsTrack() {
    if (IsLeaguesStartingDealsTrackValid(_selectedAlternateLeaguesStartingDealsTrackId)) return true;
    _selectedAlternateLeaguesStartingDealsTrackId.clear();
    AssureLeaguesStartingDealsAreMarkedCompleted();
    return false;
}

// Not a plain getter: the validation can clear the selection and raise the progress index. Fetch
// the list before reading the index, so that the two belong together.
std::vector<Shared<TavoDealDataAsset>> TavoLeaguesManager::GetSelectedLeaguesStartingDeals() {
    ValidateSelectedStartingDealsTrack();
    if (_selectedAlternateLeaguesStartingDealsTrackId.empty()) return leaguesStartingDeals;
    for (const auto& track : alternateLeaguesStartingDealsTracks)
        if (track && track->trackId == _selectedAlternateLeaguesStartingDealsTrackId && !track->deals.empty())
            return track->deals;
    KivoLogger::LogError("Unexpected action, selected leagues track was validated, it should return a valid track");
    return leaguesStartingDeals;
}

bool TavoLeaguesManager::SelectLeaguesStartingDealsTrack(const std::string& trackId) {
    // An index of 1 or more means the first deal has been handed out, and switching lists then
    // would mix two sequences. A refused call leaves the selection as it was.
    if (nextLeaguesStartingDealsIndex >= 1) {
        KivoLogger::LogError(
            "Can not select alternate track for leagues starting deals, tutorial has already been started");
        return false;
    }
    if (!IsLeaguesStartingDealsTrackValid(trackId)) {
        KivoLogger::LogError("Leagues starting deals selection rejected, track is invalid");
        return false;
    }
    _selectedAlternateLeaguesStartingDealsTrackId = trackId;
    return true;
}

// ---- starting-deal progress

bool TavoLeaguesManager::ShouldGiveStartingDeal() {
    std::vector<Shared<TavoDealDataAsset>> deals = GetSelectedLeaguesStartingDeals();
    // A null entry in the list counts as no deal due. A suspended leagues game also holds the
    // scripted deal back, as that game comes first.
    bool due = nextLeaguesStartingDealsIndex >= 0 && nextLeaguesStartingDealsIndex < static_cast<int>(deals.size()) &&
               deals[static_cast<size_t>(nextLeaguesStartingDealsIndex)];
    return due && !HasSuspendedLeaguesGameSaved();
}

// Looks just at the index and the list; unlike ShouldGiveStartingDeal it does not ask about a
// suspended game.
Shared<TavoDealDataAsset> TavoLeaguesManager::GetNextLeaguesStartingDealsScriptedDeal() {
    std::vector<Shared<TavoDealDataAsset>> deals = GetSelectedLeaguesStartingDeals();
    if (nextLeaguesStartingDealsIndex < 0 || nextLeaguesStartingDealsIndex >= static_cast<int>(deals.size()))
        return nullptr;
    return deals[static_cast<size_t>(nextLeaguesStartingDealsIndex)];
}

std::string TavoLeaguesManager::GetNextLeaguesStartingDealsData() {
    Shared<TavoDealDataAsset> deal = GetNextLeaguesStartingDealsScriptedDeal();
    return deal ? deal->GetEncodedStringForDeal() : std::string();
}

bool TavoLeaguesManager::HasCurrentLeaguesFTUEScriptedDeal() {
    // The index names the next deal, so the current one sits just before it: 1 means deal 0 is
    // being played, 0 means none has started.
    int index = nextLeaguesStartingDealsIndex - 1;
    return index >= 0 && index < static_cast<int>(GetSelectedLeaguesStartingDeals().size());
}

Shared<TavoDealDataAsset> TavoLeaguesManager::GetCurrentLeaguesStartingDeal() {
    std::vector<Shared<TavoDealDataAsset>> deals = GetSelectedLeaguesStartingDeals();
    int index = nextLeaguesStartingDealsIndex - 1;
    // Has to precede the clamp, whose upper bound would be -1 for an empty list, below its lower
    // bound.
    if (deals.empty()) return nullptr;
    if (index < 0 || index >= static_cast<int>(deals.size())) {
        KivoLogger::LogErrorFormat("Attempting to use nextLeaguesStartingDealsIndex while out of range, value: {0}",
                                   nextLeaguesStartingDealsIndex);
        // With 3 deals, a next index of 0 gives -1 and is pulled up to deal 0, while a next index
        // of 5 gives 4 and is pulled down to deal 2.
        index = std::clamp(index, 0, static_cast<int>(deals.size()) - 1);
    }
    return deals[static_cast<size_t>(index)];
}

bool TavoLeaguesManager::AreAllFTUEDealsCompleted() {
    return nextLeaguesStartingDealsIndex >= static_cast<int>(GetSelectedLeaguesStartingDeals().size());
}

// Raises the index to the length of the longest list, so the deals count as completed whichever
// list is selected later. With lists of 3, 5 and 4 deals it becomes 5; an index already at 7 stays
// there.
void TavoLeaguesManager::AssureLeaguesStartingDealsAreMarkedCompleted() {
    size_t most = leaguesStartingDeals.size();
    for (const auto& track : alternateLeaguesStartingDealsTracks)
        if (track) most = std::max(most, track->deals.size());
    nextLeaguesStartingDealsIndex = std::max(nextLeaguesStartingDealsIndex, static_cast<int>(most));
}

void TavoLeaguesManager::MarkTutorialAsCompleted() {
    AssureLeaguesStartingDealsAreMarkedCompleted();
    hasCompletedTutorialGame = true;
}

// The bots come from the first deal for the whole sequence, whatever the progress index says.
std::vector<Shared<TavoIBotDefinition>> TavoLeaguesManager::GetLeaguesFTUEBotDefinitions() {
    std::vector<Shared<TavoDealDataAsset>> deals = GetSelectedLeaguesStartingDeals();
    if (deals.empty() || !deals.front()) return {};
    return deals.front()->GetOrderedBotDefinitions();
}

std::vector<int> TavoLeaguesManager::GetLeaguesFTUEBotUniqueIds() {
    std::vector<int> ids;
    // A missing bot becomes id 0 so that positions are kept; GetNewActiveLeaguesPlayers passes
    // over that value.
    for (const auto& bot : GetLeaguesFTUEBotDefinitions()) ids.push_back(bot ? bot->GetUniqueId() : 0);
    return ids;
}

// ---- the next game's players

TavoLeaguesManager::ParticipantList TavoLeaguesManager::GetNewActiveLeaguesPlayers() {
    // The player count has to be brought up to date before it is read on the next line.
    UpdateNumPlayersInLeaguesGameIfNeeded();
    const int seats = NUM_PLAYERS_PER_LEAGUE_GAME();
    ParticipantList list;
    if (humanPlayerParticipantData) list.push_back(humanPlayerParticipantData);

    if (ShouldGiveStartingDeal()) {
        ParticipantList scripted;
        for (int id : GetLeaguesFTUEBotUniqueIds()) {
            if (id == 0) continue;
            for (const auto& record : sortedParticipantsInTier)
                if (record->uniqueId() == id) scripted.push_back(record);
        }
        // The scripted bots are used together or not at all. With 4 seats exactly 3 records must
        // be found, so one bot absent from the tier sends the method on to the usual choice.
        if (static_cast<int>(scripted.size()) == seats - 1) {
            list.insert(list.end(), scripted.begin(), scripted.end());
            return list;
        }
        KivoLogger::LogError("FTUE players invalid, must use typical bot choices.");
    }

    // List 0 holds the ideal opponents and list 1 the others, since AssignLeaguesPlayers uses up
    // the lists in order.
    std::vector<ParticipantList> candidates(2);
    for (const auto& record : sortedParticipantsInTier) {
        if (record == humanPlayerParticipantData || !record->participantDefinition ||
            !record->participantDefinition->SupportsAutomaticMatching())
            continue;
        candidates[IsIdealPlayerForNextGame(*record) ? 0 : 1].push_back(record);
    }
    std::vector<bool> shuffled(candidates.size(), false);
    while (static_cast<int>(list.size()) < seats) list.push_back(nullptr);
    AssignLeaguesPlayers(list, candidates, shuffled, nullptr);
    return list;
}

void TavoLeaguesManager::GenerateNewNextMatchParticipants() {
    SetActivePlayers(GetNewActiveLeaguesPlayers());
    if (uiManager) uiManager->RefreshHubUI(false, false);
}

// Above tier 3 anyone will do. Below that the rank difference must fall in one of two windows:
// with the user ranked 10 and the participant 14, d is 4.
bool TavoLeaguesManager::IsIdealPlayerForNextGame(const TavoLeaguesParticipantData& participant) const {
    if (GetHumanPlayerCurrentLeagueTierUncapped() > 3) return true;
    if (!humanPlayerParticipantData) return false;
    int d = participant.currentRankInTier - humanPlayerParticipantData->currentRankInTier;
    return (d >= IDEAL_RANK_ABOVE_MIN && d <= IDEAL_RANK_ABOVE_MAX) ||
           (d >= IDEAL_RANK_BELOW_MIN && d <= IDEAL_RANK_BELOW_MAX);
}

// Null entries mark the seats to fill and existing entries are kept. The shuffle flags belong to
// the caller, so repeated calls with the same lists go on with the order already drawn.
void TavoLeaguesManager::AssignLeaguesPlayers(ParticipantList& newLeaguesPlayers,
                                              std::vector<ParticipantList>& prioritizedPlayerLists,
                                              std::vector<bool>& didShufflePlayerList,
                                              ParticipantList* invalidatedPlayers) {
    int seat = 0;
    const int seats = static_cast<int>(newLeaguesPlayers.size());
    for (size_t i = 0; i < prioritizedPlayerLists.size() && seat < seats; ++i) {
        if (i < didShufflePlayerList.size() && !didShufflePlayerList[i]) {
            ListExtensions::Shuffle(prioritizedPlayerLists[i]);
            didShufflePlayerList[i] = true;
        }
        seat = AssignLeaguesPlayersFromAvailablePlayerSet(seat, newLeaguesPlayers, prioritizedPlayerLists[i],
                                                          invalidatedPlayers);
    }
    if (seat < seats) {
        KivoLogger::LogError("Ran out of players while assigning the new leagues game.");
        // Every empty seat goes: a seat left empty would be saved and read back as a player.
        std::erase(newLeaguesPlayers, nullptr);
    }
}

// Fills free seats from s onward and returns the first seat still free, or the seat count when
// full. For seats [user, null, null, null] and candidates A and B, with B not matchable, A takes
// seat 1, B is skipped and 2 is returned.
int TavoLeaguesManager::AssignLeaguesPlayersFromAvailablePlayerSet(int s, ParticipantList& seats,
                                                                   const ParticipantList& available,
                                                                   const ParticipantList* invalidated) {
    const int count = static_cast<int>(seats.size());
    size_t next = 0;
    while (next < available.size() && s < count) {
        if (seats[static_cast<size_t>(s)]) {
            ++s;
            continue;
        }
        // Moves on to the next candidate even if this one is skipped, which keeps the loop finite;
        // the seat advances on a real assignment.
        const Shared<TavoLeaguesParticipantData>& candidate = available[next++];
        bool skip =
            !candidate->participantDefinition || !candidate->participantDefinition->SupportsAutomaticMatching() ||
            (invalidated && std::find(invalidated->begin(), invalidated->end(), candidate) != invalidated->end());
        if (skip) continue;
        seats[static_cast<size_t>(s++)] = candidate;
    }
    // Filled seats past the last candidate are passed over too.
    while (s < count && seats[static_cast<size_t>(s)]) ++s;
    return s;
}

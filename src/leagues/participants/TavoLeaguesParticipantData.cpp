/*
 * Applies point changes to one participant's record, orders records within the tier, decides
 * promotion and swaps the definition behind a record. The ladder singleton supplies the current
 * tier, the champions manager and the definitions, and most methods still give a defined result
 * when it is absent. Points enter through SetPoints, which passes the user's gains on to the
 * ladder and the champions manager, and a computer participant's score to its champions data.
 * Identity rests on the definition alone, so saving writes its id and loading looks the definition
 * up again.
 */
#include "leagues/participants/TavoLeaguesParticipantData.h"

#include <functional>

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"

TavoLeaguesParticipantData::TavoLeaguesParticipantData(Shared<TavoLeaguesParticipantDefinition> definition)
    : participantDefinition(std::move(definition)) {}

TavoLeaguesParticipantData::TavoLeaguesParticipantData(bool isHuman, int points,
                                                       Shared<TavoLeaguesParticipantDefinition> definition)
    : isHumanPlayer(isHuman),
      previousPoints(points),
      currentPoints(points),
      participantDefinition(std::move(definition)) {}

int TavoLeaguesParticipantData::uniqueId() const { return participantDefinition ? participantDefinition->uniqueId : 0; }

void TavoLeaguesParticipantData::SetPoints(int points, bool shouldUpdateTotalTierPoints, int argPlayerPointsThisGame) {
    // The old score must be taken before both fields are overwritten, as the gain is measured from
    // it: going from 40 to 55 gives 15, while GetPendingPoints() is 0 afterwards.
    int oldPoints = currentPoints;
    previousPoints = currentPoints = points;
    pointsReceivedInLastGame = 0;
    TavoLeaguesManager* ladder = TavoLeaguesManager::Instance();
    if (isHumanPlayer) {
        if (ladder && ladder->IsInChampionsTier() && ladder->championsManager->IsPromotionTimeFrameActive()) {
            TavoLeaguesChampionsManager& champions = *ladder->championsManager;
            // Reaching the highest target sets the week's chase going; once it runs, the user's
            // gains pull the targets of those behind along.
            if (!champions.areBotsInChaseMode && points >= champions.maxBotTargetScore)
                champions.SetBotsToChaseMode();
            else if (champions.areBotsInChaseMode && points > oldPoints)
                champions.TryUpdateChaseBotTargets(argPlayerPointsThisGame);
        }
        // Only a rise is added to the total. A drop from 55 to 40 gives -15 and leaves the total
        // as it was.
        if (shouldUpdateTotalTierPoints && points - oldPoints >= 1 && ladder)
            ladder->UpdateTotalTierPointsAchieved(points - oldPoints);
    } else if (ladder && ladder->IsInChampionsTier()) {
        championsData.OnPointsUpdated(points);
    }
}

bool TavoLeaguesParticipantData::ShouldPromote() const {
    if (!participantDefinition || !participantDefinition->SupportsPromotion()) return false;
    TavoLeaguesManager* ladder = TavoLeaguesManager::Instance();
    if (!ladder || ladder->IsAtMaxLeagueTier()) return false;
    // A champions tier answers through its manager and returns here, so the tier's point threshold
    // below is not consulted.
    if (ladder->IsInChampionsTier()) return ladder->championsManager->CanPromotePlayer(*this, false);
    Shared<TavoLeaguesTierDefinition> tier = ladder->GetCurrentLeagueTier();
    return tier && currentPoints >= tier->pointsToCompleteTier();
}

bool TavoLeaguesParticipantData::IsTopThreeOfMaxLeagueTier() const {
    TavoLeaguesManager* ladder = TavoLeaguesManager::Instance();
    if (!ladder || !ladder->IsAtMaxLeagueTier()) return false;
    // The rank comes from the user's record held by the ladder, not from this one, so the answer
    // is the same whichever participant is asked.
    const Shared<TavoLeaguesParticipantData>& user = ladder->GetHumanPlayerParticipantData();
    return user && user->currentRankInTier < 4;
}

bool TavoLeaguesParticipantData::ComparisonCurrentPoints(const TavoLeaguesParticipantData& a,
                                                         const TavoLeaguesParticipantData& b) {
    if (a.currentPoints != b.currentPoints) return a.currentPoints > b.currentPoints;
    // A record must not rank before itself, as sorting needs a strict order; without this line the
    // user with 10 points would.
    if (&a == &b) return false;
    // On equal points the user goes first, except at 0 or below, where the user goes last. Tied at
    // 10, the user ranks before the other; tied at 0, the other ranks before the user. Both
    // argument orders agree on this.
    if (a.isHumanPlayer) return a.currentPoints > 0;
    if (b.isHumanPlayer) return b.currentPoints <= 0;
    // Two tied computer participants keep the order of their previous ranks.
    return a.previousRankInTier < b.previousRankInTier;
}

void TavoLeaguesParticipantData::OverrideParticipantWithReplacementDefinition(
    Shared<TavoLeaguesParticipantDefinition> replacementDefinition) {
    // The id has to be read before the swap, because uniqueId() looks at the current definition.
    // Any value from 0 up marks the record as overridden.
    uniqueIdBeforeReplacementOverride = uniqueId();
    participantDefinition = std::move(replacementDefinition);
}

bool TavoLeaguesParticipantData::ResetParticipantToOriginalDefinition() {
    TavoLeaguesManager* ladder = TavoLeaguesManager::Instance();
    // Without an override there is no original to look up, but after the log entry the search for
    // a free participant below still runs.
    if (uniqueIdBeforeReplacementOverride < 0) {
        KivoLogger::LogError("Trying to reset a participant without an override.");
    } else if (ladder) {
        Shared<TavoLeaguesParticipantDefinition> original =
            ladder->FindParticipantDefinitionFromConfig(uniqueIdBeforeReplacementOverride);
        // While replaced, the original counted as unseen and may have joined the tier: putting it back
        // then would give two records one id, so a free participant takes the place instead.
        if (original && !ladder->GetParticipantByUniqueId(original->uniqueId)) {
            participantDefinition = original;
            uniqueIdBeforeReplacementOverride = -1;
            return true;
        }
    }
    if (ladder) {
        if (Shared<TavoLeaguesParticipantDefinition> free = ladder->FindAnyUnusedBot()) {
            ladder->RemoveFromSeenAndPromotedLists(free->uniqueId);
            participantDefinition = free;
            uniqueIdBeforeReplacementOverride = -1;
            return true;
        }
    }
    // Reached when there is no ladder or no free participant. The definition and the remembered id
    // are unchanged, so the reset can be tried again later.
    KivoLogger::LogError("Cannot find original nor replacement participant after override.");
    return false;
}

void TavoLeaguesParticipantData::SetChampionsTargetScore(int argTargetScore) {
    championsData.SetTargetScore(argTargetScore);
    // The target is stored first because OnPointsUpdated compares against it. With 300 points, a
    // new target of 250 is marked as reached at once; a target of 400 leaves the flag as it was.
    if (argTargetScore < currentPoints) championsData.OnPointsUpdated(currentPoints);
}

// Takes the score at the moment of the call, so later point changes do not move the starting
// score.
void TavoLeaguesParticipantData::SetChampionsStartingScore() { championsData.SetStartingScore(currentPoints); }

void TavoLeaguesParticipantData::SetTimeToReachTargetScore(const DateTime& argTime) {
    championsData.SetTimeToReachTargetScore(argTime);
}

void TavoLeaguesParticipantData::SetTimeToStartSimulations(const DateTime& argTime) {
    championsData.SetTimeToStartSimulations(argTime);
}

bool TavoLeaguesParticipantData::Equals(const TavoLeaguesParticipantData& other) const {
    if (&other == this) return true;
    // If just one of the two lacks a definition they differ.
    if (!participantDefinition || !other.participantDefinition)
        return !participantDefinition && !other.participantDefinition;
    return participantDefinition->Equals(other.participantDefinition.get());
}

size_t TavoLeaguesParticipantData::GetHashCode() const {
    // Built from the same definition as Equals, with 0 for the records without one that Equals
    // treats as alike. Swapping the definition can change the hash, so a record must not be
    // swapped while it is a key in a hashed container.
    return participantDefinition ? participantDefinition->GetHashCode() : 0;
}

void TavoLeaguesParticipantData::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetBool(IS_HUMAN_PLAYER_KEY, isHumanPlayer);
    writer.SetInt(PREVIOUS_RANK_KEY, previousRankInTier);
    writer.SetInt(CURRENT_RANK_KEY, currentRankInTier);
    writer.SetInt(PREVIOUS_POINTS_KEY, previousPoints);
    writer.SetInt(CURRENT_POINTS_KEY, currentPoints);
    writer.SetInt(PARTICIPANT_ID_KEY, uniqueId());
    writer.SetInt(UNIQUE_ID_BEFORE_REPLACEMENT_OVERRIDE_KEY, uniqueIdBeforeReplacementOverride);
    championsData.SaveMyData(writer);
}

void TavoLeaguesParticipantData::LoadMyData(KivoIStorageReader& reader) {
    isHumanPlayer = reader.GetBool(IS_HUMAN_PLAYER_KEY, false);
    previousRankInTier = reader.GetInt(PREVIOUS_RANK_KEY, 0);
    currentRankInTier = reader.GetInt(CURRENT_RANK_KEY, 0);
    previousPoints = reader.GetInt(PREVIOUS_POINTS_KEY, 0);
    currentPoints = reader.GetInt(CURRENT_POINTS_KEY, 0);
    int id = reader.GetInt(PARTICIPANT_ID_KEY, 0);
    uniqueIdBeforeReplacementOverride = reader.GetInt(UNIQUE_ID_BEFORE_REPLACEMENT_OVERRIDE_KEY, -1);
    championsData.LoadMyData(reader);
    // These two fields are not saved, so a reused record must have them cleared here.
    pointsReceivedInLastGame = 0;
    isPromoting = false;
    TavoLeaguesManager* ladder = TavoLeaguesManager::Instance();
    // Depends on the flag and id read above. Without a ladder the user still gets a definition
    // under the default name, while a computer participant gets none and its uniqueId() becomes 0.
    if (isHumanPlayer)
        participantDefinition =
            ladder ? ladder->CreateHumanParticipantDefinition(id, ladder->GetUsersCurrentName())
                   : TavoLeaguesParticipantDefinition::Make(id, TavoLeaguesManager::DEFAULT_HUMAN_NAME);
    else
        participantDefinition = ladder ? ladder->FindParticipantDefinitionFromConfig(id) : nullptr;
}

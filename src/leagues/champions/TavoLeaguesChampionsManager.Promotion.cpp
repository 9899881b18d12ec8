// Who moves up out of a champions tier, and what the hub shows of it when it opens.
#include <algorithm>

#include "leagues/champions/TavoChampionsTierDefinition.h"
#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/ui/TavoLeaguesUIManager.h"

// In threshold mode the score alone decides, and the time-frame flag plays no part. In weekly mode
// the record is matched by address, so a copy of a participant never qualifies, and
// GeneratePromotingParticipants must have filled the list first.
bool TavoLeaguesChampionsManager::CanPromotePlayer(const TavoLeaguesParticipantData& record,
                                                   bool ignorePromotionTimeFrame) {
    if (IsPromotingUsingPointsThreshold()) return record.currentPoints >= GetChampionsPromotionTargetScore(0, 0, false);
    if (!ignorePromotionTimeFrame && !IsReadyToUpdatePromotionTimeFrame()) return false;
    return std::any_of(promotingParticipants.begin(), promotingParticipants.end(),
                       [&](const auto& p) { return p.get() == &record; });
}

void TavoLeaguesChampionsManager::GeneratePromotingParticipants() {
    promotingParticipants.clear();
    Shared<TavoChampionsTierDefinition> tier = GetCurrentChampionTier();
    TavoLeaguesManager* leagues = leaguesManager();
    if (!tier || !leagues || tier->numPromotingParticipants <= 0) return;
    const auto& ranking = leagues->sortedParticipantsInTier;
    // Counts of zero or less have already returned, so the cast cannot wrap. A tier that promotes
    // 10 but ranks only 7 yields 7, which keeps the end iterator inside the ranking.
    const size_t count = std::min(ranking.size(), static_cast<size_t>(tier->numPromotingParticipants));
    promotingParticipants.assign(ranking.begin(), ranking.begin() + static_cast<std::ptrdiff_t>(count));
}

bool TavoLeaguesChampionsManager::HandleLeaguesHubOpened(Action onContinue, const std::vector<int>&, int) {
    // Points mode makes this false, so the hub then neither settles nor restarts a week, however
    // old it is.
    const bool weekIsOver = IsReadyToUpdatePromotionTimeFrame() && !IsPromotingUsingPointsThreshold();
    // The callback goes in as a copy because a later step may still need it. It is moved only in
    // branches that return straight after.
    if (TryShowChampionsFTUEPopup(onContinue)) return true;
    TavoLeaguesManager* leagues = leaguesManager();
    if (!IsInChampionTier() || !leagues) {
        // Below the champions tiers the week keeps turning, ready for the day the user arrives.
        if (weekIsOver) ResetPromotionTimeFrameStart();
        return false;
    }
    if (hasSeenChampionsTier && shouldShowPointMigrationPopup && leagues->uiManager) {
        shouldShowPointMigrationPopup = false;
        leagues->uiManager->ShowChampionsMigratedFromThresholdToPointsPopup(std::move(onContinue));
        return true;
    }
    if (weekIsOver && leagues->humanPlayerParticipantData) {
        // The list has to exist before the user's promotion is judged and must outlive the popup
        // call, so it is cleared only afterwards.
        GeneratePromotingParticipants();
        const TavoLeaguesParticipantData& user = *leagues->humanPlayerParticipantData;
        const bool shouldPromote = user.ShouldPromote();
        leagues->UpdateChampionsTimeEndedDataAndDisplayChampionsTimeEndedPopup(user.currentRankInTier, shouldPromote,
                                                                               std::move(onContinue));
        ClearPromotingParticipants();
        if (leagues->uiManager) leagues->uiManager->RefreshHubUI(true, false);
        RefreshNotifications();
        return true;
    }
    if (AttemptToShowNotificationPrompt(onContinue)) return true;
    RefreshNotifications();
    return false;
}

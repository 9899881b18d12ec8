/*
 * Moves the user up the ladder and rebuilds the tier around them, with bots leaving, returning and
 * receiving new starting points. A promotion first advances the tier, then builds a participant
 * list from several pools, lets qualified bots go, refills the gaps and seats the next game,
 * before a popup leads back to the hub. Bots pass between sortedParticipantsInTier and two pools
 * of definitions, botsSeenByPlayer and botsPromotedSeenByPlayer, and the order of the steps keeps
 * a bot from landing in two places. Champions tiers run either by a points threshold or by weeks,
 * and many branches turn on that difference.
 */
#include <algorithm>
#include <cmath>

#include "analytics/KivoAnalyticsManager.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Random.h"
#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "ui/manager/KivoUIManager.h"
#include "util/extensions/ListExtensions.h"

namespace {
float RandomBetween(float min, float max) { return ListExtensions::defaultRandom().Range(min, max); }

// Starting points spread over a tier's range, below its threshold; index 0 (the user's place) at the entry.
std::vector<int> SpreadOverTier(int n, int entry, int threshold) {
    // With 10 places, entry 100 and threshold 300, b is 20, so index 3 lands around 160 and index
    // 9 around 280, shifted by at most c either way.
    const double b = static_cast<double>(threshold - entry) / n;
    const double c = std::ceil(b * TavoLeaguesManager::POINTS_VARIANCE_RATIO);
    std::vector<int> values(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        double offset = i == 0 ? 0.0 : RandomBetween(static_cast<float>(-c), static_cast<float>(c));
        values[static_cast<size_t>(i)] = std::max(0, static_cast<int>(std::floor(b * i + entry + offset)));
    }
    return values;
}
}  // namespace

// ---- when a promotion is shown

void TavoLeaguesManager::CheckForMissedPromotionFlow(std::function<void(bool)> onCompletion) {
    // A champions tier that runs by weeks promotes only when its week ends, at the hub.
    bool qualifies = humanPlayerParticipantData && humanPlayerParticipantData->ShouldPromote() &&
                     !IsLeaguesGameActive() && !HasSuspendedLeaguesGameSaved() &&
                     (!IsInChampionsTier() || championsManager->IsPromotingUsingPointsThreshold());
    // The callback runs on this path too, so a caller can chain on it; false says no promotion
    // took place, while true arrives after the promotion popups have closed.
    if (!qualifies) {
        if (onCompletion) onCompletion(false);
        return;
    }
    UpdateLeaguesPromotionDataAndDisplayPopup([onCompletion] {
        if (onCompletion) onCompletion(true);
    });
}

// The data changes before the popup opens, so whatever the popup and the hub read is already the
// new tier. Without a UI manager the promotion still happens and the callback runs at once.
void TavoLeaguesManager::UpdateLeaguesPromotionDataAndDisplayPopup(std::function<void()> onCompletion) {
    PlayAudio(TavoLeaguesAudioType::NewTierPopupSound);
    UpdateLeaguesPromotionParticipantLogic();
    if (uiManager) {
        uiManager->ShowLeaguesPromotedPopup([this, onCompletion] {
            // Shared by both popup paths, so the hub ends up on screen and current before the
            // caller's callback runs. The UI manager is tested again because this runs later, when
            // a popup closes.
            auto finish = [this, onCompletion] {
                if (uiManager && uiManager->IsLeaguesHubShowing())
                    uiManager->RefreshHubUI(true, false);
                else if (uiManager)
                    uiManager->ShowLeaguesHubUI();
                if (onCompletion) onCompletion();
            };
            // The first arrival in threshold-run champions tiers is welcomed first.
            if (uiManager && IsInChampionsTier() && championsManager->firstTimeReachingChampionsTier &&
                championsManager->IsPromotingUsingPointsThreshold()) {
                // Cleared before the popup is shown, so the welcome is not repeated on a later
                // promotion.
                championsManager->SetFirstTimeChampionsPlayer(false);
                uiManager->ShowChampionsFirstTimePointsPromotionPopup(finish);
                return;
            }
            finish();
        });
        return;
    }
    if (onCompletion) onCompletion();
}

// The tier goes up first, because the departures and the refill are judged against the new one.
// PromoteLeaguesTier has already seated a game, but bots may leave after that, so the seats are
// chosen again. The champions manager gets the list last, once its members are settled.
void TavoLeaguesManager::UpdateLeaguesPromotionParticipantLogic() {
    PromoteLeaguesTier();
    UpdateShouldPromoteBots();
    AddBotsToLeaguesParticipantsUntilFull();
    SetActivePlayers(GetNewActiveLeaguesPlayers());
    if (IsInChampionsTier() && !championsManager->IsPromotingUsingPointsThreshold())
        championsManager->PopulateGeneralAndChallengerBots(sortedParticipantsInTier);
}

void TavoLeaguesManager::PromoteLeaguesTier() {
    // Remembered so that, after the loop, crossing from the base tiers into the champions tiers
    // can be told apart from moving between champions tiers.
    const int before = humanPlayerCurrentLeagueTier;
    const int baseTiers = leaguesConfiguration ? leaguesConfiguration->GetStartOfChampionsTiers() : 0;
    // The test is repeated after each step, since one large gain of points can carry the user past
    // more than one tier. A tier reached on the way is logged as well.
    while (humanPlayerParticipantData && humanPlayerParticipantData->ShouldPromote()) {
        const bool inChampions = IsInChampionsTier();
        // With the champions switch on but no champions tiers there is nothing above the last tier.
        if (!inChampions && IsTierMaxLeague(humanPlayerCurrentLeagueTier)) break;
        // Above the last champions tier the next series begins at the first one.
        if (inChampions && IsTierMaxLeague(humanPlayerCurrentLeagueTier))
            AdvanceChampionsSeries();
        else
            ++humanPlayerCurrentLeagueTier;
        LogLeaguesTierReachedEvent();
        // A tier run by weeks is entered with a new week, one tier at a time.
        if (IsInChampionsTier() && !championsManager->IsPromotingUsingPointsThreshold()) {
            // The new week starts here and the loop stops, even if the points would reach further.
            championsManager->ResetPromotionTimeFrameStart();
            break;
        }
    }
    // Placed after the loop, so the participants are built once for the tier finally reached and
    // not for those passed through. The false lets bots that are moving up keep their points.
    GenerateNewActiveParticipantsForTierPromotion(false);
    if (uiManager && IsAtTierWithExtendedParticipants()) uiManager->RefreshHubUI(false, false);
    if (IsAtMaxLeagueTier()) ScheduleWeeklyGrandMasterBotReplacement();
    // With 10 base tiers, numbered 0 to 9, going from 9 to 10 sets the flag and going from 10 to
    // 11 clears it. Since the value is written on each promotion, an old true does not linger.
    if (championsManager) championsManager->SetFirstTimeChampionsPlayer(before < baseTiers && IsInChampionsTier());
    if (IsInChampionsTier()) championsManager->OnChampionsTierReached();
    KivoAnalyticsManager::LogEvent(4, "LeaguesAdvance");
}

// ---- champions tiers

void TavoLeaguesManager::UpdateChampionsTimeEndedDataAndDisplayChampionsTimeEndedPopup(
    int playerPlacement, bool shouldPromote, std::function<void()> onCompletion) {
    // The callback still runs when champions are off, so whoever waits on it can carry on.
    if (!isChampionsCapabilityEnabled()) {
        if (onCompletion) onCompletion();
        return;
    }
    // A promotion runs the full tier change, which includes the new week and the challenger lists.
    // The other branch keeps the tier, so it swaps the departed bots itself and then does those
    // two steps directly.
    if (shouldPromote) {
        UpdateLeaguesPromotionParticipantLogic();
    } else {
        UpdateShouldPromoteBots();
        AddBotsToLeaguesParticipantsUntilFull();
        // Someone who left may have been seated for the next game.
        if (std::any_of(activeLeaguesPlayers.begin(), activeLeaguesPlayers.end(),
                        [this](const auto& p) { return p && IndexInTier(*p) < 0; }))
            SetActivePlayers(GetNewActiveLeaguesPlayers());
        championsManager->ResetPromotionTimeFrameStart();
        championsManager->PopulateGeneralAndChallengerBots(sortedParticipantsInTier);
    }
    if (!uiManager) {
        if (onCompletion) onCompletion();
        return;
    }
    uiManager->ShowChampionsTimeEndedPopup(playerPlacement, shouldPromote, [this, onCompletion] {
        if (uiManager && uiManager->IsLeaguesHubShowing())
            uiManager->RefreshHubUI(true, false);
        else if (uiManager)
            uiManager->ShowLeaguesHubUI();
        if (onCompletion) onCompletion();
    });
}

// Puts the user at the entry of a given champions tier as if newly arrived, dropping the running
// game, the suspended one and the known bots. An out-of-range tier or a disabled capability leaves
// everything untouched.
void TavoLeaguesManager::RestoreChampionsTier(int tier) {
    if (!isChampionsCapabilityEnabled() || tier < 0 || tier >= TierCount()) return;
    // Asked before the current deal is cancelled and the suspended game deleted, because the
    // answer may depend on them; it is acted on at the very end.
    const bool startGame = ShouldStartLeaguesGameAfterTierRestore();
    humanPlayerCurrentLeagueTier = tier;
    LogLeaguesTierReachedEvent();
    if (IsCurrentDealLeaguesGame()) CancelLeaguesGameForTierRestore();
    if (suspendedGame) suspendedGame->DeleteData();
    if (!humanPlayerParticipantData) humanPlayerParticipantData = MakeHumanRecord(0);
    // With the user alone in the tier and both pools emptied, the rebuild below draws on unseen
    // and special bots, with no carry-over from the earlier ladder.
    sortedParticipantsInTier = {humanPlayerParticipantData};
    botsSeenByPlayer.clear();
    botsPromotedSeenByPlayer.clear();
    activeLeaguesPlayers.clear();
    AssureLeaguesStartingDealsAreMarkedCompleted();
    autoShowLeaguesInfoPopup = false;
    championsManager->hasSeenChampionsFTUEPopup = true;
    championsManager->OnChampionsTierReached();
    // Needs the new tier to be set already, and must come before the participants are generated,
    // because weekly tiers spread the bots' points from the user's own score.
    humanPlayerParticipantData->SetPoints(GetPreviousPointsToCompleteTier(), true, 0);
    championsManager->ResetPromotionTimeFrameStart();
    GenerateNewActiveParticipantsForTierPromotion(false);
    UpdateRanking();
    RefreshPointsAndRanks();
    RefreshIsPromoting();
    if (!championsManager->IsPromotingUsingPointsThreshold())
        championsManager->PopulateGeneralAndChallengerBots(sortedParticipantsInTier);
    if (!startGame) return;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
        ui->DismissAllViewsImmediately();
        ui->HideProgressionUI();
    }
    // Both flags are set before StartGame, so they are in force for the game it starts.
    willDisableNextAdDueToRestore = true;
    _willDisableDealIntroAnimationDueToRestore = true;
    StartGame();
}

// ---- building a tier

void TavoLeaguesManager::GenerateNewActiveParticipantsForTierPromotion(bool demotePromotingBots) {
    // Above tier 0 the user counts as one who has just moved up, like the bots that qualify below.
    if (humanPlayerParticipantData && GetHumanPlayerCurrentLeagueTierUncapped() > 0)
        humanPlayerParticipantData->isPromoting = true;
    ParticipantList unseen = GetUnseenBotsData();
    ParticipantList special = GetSpecialBotsData();
    // This call also marks the qualifying bots as promoting. It must run before AddSeenBots, which
    // passes over marked bots; otherwise they would enter the seen pool while also staying in the
    // tier.
    ParticipantList qualifying = GetShouldPromoteBotsData();
    ParticipantList promoted = GetPromotedBotsData();
    // Ranking comes first because AddSeenBots turns the order of the list into the order of the
    // pool.
    UpdateRanking();
    AddSeenBots(sortedParticipantsInTier);
    // Read after AddSeenBots, so the bots just dropped from the tier are available to fill
    // remaining places.
    ParticipantList seen = GetSeenBotsData();
    ParticipantList list = GetNewOrderedLeaguesParticipants(std::move(unseen), special, qualifying, promoted, seen);

    std::vector<int> distribution = GetPointDistributionForCurrentTier();
    // Values are matched by position in the list. Bots marked as promoting keep the points they
    // earned unless the caller asks for them to be demoted, and the user's points are left alone.
    for (size_t i = 0; i < list.size() && i < distribution.size(); ++i) {
        TavoLeaguesParticipantData& record = *list[i];
        if (record.isHumanPlayer) continue;
        if (record.isPromoting && !demotePromotingBots) continue;
        record.isPromoting = false;
        record.SetPoints(distribution[i], false, 0);
    }
    sortedParticipantsInTier = std::move(list);
    // The previous ranks are taken after the new ranking, so the rebuilt tier starts without a
    // leftover comparison to the old one.
    UpdateRanking();
    UpdatePreviousRanks();
    SetActivePlayers(GetNewActiveLeaguesPlayers());
}

// Fills the tier in a fixed order: the user, qualifying bots, formerly promoted ones, unseen ones,
// seen ones and last the tier's special bots. A bot taken from a pool is removed from it by id, so
// it is not drawn again while it is in the tier.
TavoLeaguesManager::ParticipantList TavoLeaguesManager::GetNewOrderedLeaguesParticipants(
    ParticipantList unseen, const ParticipantList& special, const ParticipantList& qualifying,
    const ParticipantList& promoted, const ParticipantList& seen) {
    const int n = NUM_PARTICIPANTS_IN_LEAGUE_TIER();
    const int unseenCount = static_cast<int>(unseen.size()), specialCount = static_cast<int>(special.size());
    ParticipantList list;
    if (humanPlayerParticipantData) list.push_back(humanPlayerParticipantData);
    auto size = [&] { return static_cast<int>(list.size()); };
    // With 20 places, 8 unseen and 2 special bots, 9 slots remain beside the user unless the
    // configured minimum is higher. Then 5 qualifying bots leave room for 4 promoted ones, the 8
    // unseen follow, and the specials take the last 2.
    int slots = std::max(n - 1 - unseenCount - specialCount, NUM_PROMOTED_BOTS_ADDED());

    // The last qualifying participant is carried too: every one of them is marked promoting and kept out
    // of the seen list, so one left behind would belong to no list at all.
    int taken = 0;
    for (const auto& record : qualifying) {
        if (taken >= slots) break;
        list.push_back(record);
        ++taken;
    }
    // Walks from the back of the pool, where UpdateShouldPromoteBots appends, so those promoted
    // most recently return first. The records are copies of the pool, so removing from it does not
    // shift this index.
    for (int i = static_cast<int>(promoted.size()) - 1; i >= 0 && taken < slots; --i) {
        list.push_back(promoted[static_cast<size_t>(i)]);
        RemoveById(botsPromotedSeenByPlayer, promoted[static_cast<size_t>(i)]->uniqueId());
        ++taken;
    }
    ListExtensions::Shuffle(unseen);
    // The special bots' places are held back here and again for the seen ones, as they are added
    // last.
    int unseenRoom = n - size() - specialCount;
    for (int i = 0; i < unseenRoom && i < unseenCount; ++i) list.push_back(unseen[static_cast<size_t>(i)]);
    // Draws on the front of the pool, the entries that have waited longest. With 3 places the
    // indices go 2, 1, 0, and later entries stay in the pool.
    int m = std::min(n - size() - specialCount, static_cast<int>(seen.size()));
    for (int i = m - 1; i >= 0; --i) {
        list.push_back(seen[static_cast<size_t>(i)]);
        RemoveById(botsSeenByPlayer, seen[static_cast<size_t>(i)]->uniqueId());
    }
    // A special bot may also have come in through another pool, so the id is checked before it is
    // added.
    int r = n - size();
    for (int i = 0; i < r && i < specialCount; ++i) {
        int id = special[static_cast<size_t>(i)]->uniqueId();
        if (std::none_of(list.begin(), list.end(), [&](const auto& p) { return p->uniqueId() == id; }))
            list.push_back(special[static_cast<size_t>(i)]);
    }
    // Trims from the back, so the user at the front is the last to be touched.
    while (size() > n) {
        KivoLogger::LogError(
            "Generation of leagues participants resulted in extraneous players. Could be due to improperly calling the "
            "method.");
        list.pop_back();
    }
    return list;
}

std::vector<int> TavoLeaguesManager::GetPointDistributionForCurrentTier() {
    if (IsInChampionsTier()) return GetPointDistributionForChampionsTier();
    return SpreadOverTier(NUM_PARTICIPANTS_IN_LEAGUE_TIER(), GetPreviousPointsToCompleteTier(),
                          GetRequiredProgressForNextTier());
}

std::vector<int> TavoLeaguesManager::GetPointDistributionForChampionsTier() {
    const int n = NUM_PARTICIPANTS_IN_LEAGUE_TIER();
    TavoLeaguesChampionsManager& champions = *championsManager;
    if (champions.IsPromotingUsingPointsThreshold())
        return SpreadOverTier(n, champions.GetPreviousChampionsTierPromotionTargetScore(),
                              champions.GetChampionsPromotionTargetScore(0, 0, false));
    // Weekly tiers start everyone just above the user, up to a third of the way to the week's target.
    const int user = GetPlayerCurrentPoints();
    // With the user at 1000 and a target of 1300, room is 90, so bots start between 1001 and about
    // 1091. The added 1 keeps them above the user even when the draw is 0.
    const float room = 0.3f * static_cast<float>(champions.GetBaseTargetScoreForCurrentPromotionTimeFrame() - user);
    std::vector<int> values(static_cast<size_t>(std::max(n, 0)));
    for (int& value : values) value = user + static_cast<int>(std::trunc(RandomBetween(0.0f, room))) + 1;
    return values;
}

// ---- pools

TavoLeaguesManager::DefinitionList TavoLeaguesManager::GetUnseenBots() const {
    DefinitionList unseen;
    if (!leaguesConfiguration) return unseen;
    for (const auto& definition : leaguesConfiguration->participantDefinitions) {
        // A definition is unseen when it is in neither pool and, by the next test, not in the
        // tier. CanUseBot has the final say.
        if (!definition || Contains(botsSeenByPlayer, definition->uniqueId) ||
            Contains(botsPromotedSeenByPlayer, definition->uniqueId))
            continue;
        if (std::any_of(sortedParticipantsInTier.begin(), sortedParticipantsInTier.end(),
                        [&](const auto& p) { return p->participantDefinition == definition; }))
            continue;
        if (CanUseBot(*definition)) unseen.push_back(definition);
    }
    return unseen;
}

// Builds new records around the definitions, so points or marks from an earlier stay are not
// carried back in.
TavoLeaguesManager::ParticipantList TavoLeaguesManager::GetUnseenBotsData() const {
    ParticipantList records;
    for (const auto& definition : GetUnseenBots())
        records.push_back(MakeShared<TavoLeaguesParticipantData>(definition));
    return records;
}

TavoLeaguesManager::DefinitionList TavoLeaguesManager::GetSpecialBots() const {
    Shared<TavoLeaguesTierDefinition> tier = GetCurrentLeagueTier();
    return tier ? tier->specialBotDefinitions : DefinitionList{};
}

TavoLeaguesManager::ParticipantList TavoLeaguesManager::GetSpecialBotsData() const {
    ParticipantList records;
    for (const auto& definition : GetSpecialBots())
        if (definition) records.push_back(MakeShared<TavoLeaguesParticipantData>(definition));
    return records;
}

TavoLeaguesManager::ParticipantList TavoLeaguesManager::GetShouldPromoteBots() const {
    ParticipantList qualifying;
    // During a promotion the tier has already gone up, so this is the score that completed the
    // tier just left. If that was 200, bots with 200 or more move up with the user.
    const int e = GetPreviousPointsToCompleteTier();
    const bool champions = IsInChampionsTier();
    for (const auto& record : sortedParticipantsInTier) {
        if (record->isHumanPlayer) continue;
        // The week's promoting places, or the champions threshold, decide in a champions tier.
        if (champions ? championsManager->CanPromotePlayer(*record, true) : record->currentPoints >= e)
            qualifying.push_back(record);
    }
    return qualifying;
}

// Sets the promoting mark as well as collecting. AddSeenBots and the handing out of points both
// depend on that mark.
TavoLeaguesManager::ParticipantList TavoLeaguesManager::GetShouldPromoteBotsData() {
    ParticipantList qualifying = GetShouldPromoteBots();
    for (const auto& record : qualifying) record->isPromoting = true;
    return qualifying;
}

TavoLeaguesManager::ParticipantList TavoLeaguesManager::GetPromotedBotsData() const {
    ParticipantList records;
    for (const auto& definition : botsPromotedSeenByPlayer)
        records.push_back(MakeShared<TavoLeaguesParticipantData>(definition));
    return records;
}

TavoLeaguesManager::ParticipantList TavoLeaguesManager::GetSeenBotsData() const {
    ParticipantList records;
    for (const auto& definition : botsSeenByPlayer)
        records.push_back(MakeShared<TavoLeaguesParticipantData>(definition));
    return records;
}

// Goes through the list backwards, so the participant at its front is appended last.
// AddBotsToLeaguesParticipantsUntilFull takes from the back of the pool and therefore brings that
// one back first.
void TavoLeaguesManager::AddSeenBots(const ParticipantList& participants) {
    for (auto it = participants.rbegin(); it != participants.rend(); ++it) {
        const auto& record = *it;
        if (!record || record->isHumanPlayer || record->isPromoting || !record->participantDefinition) continue;
        // Keeps the pool free of duplicates and of bots that do not support seen tracking.
        if (Contains(botsSeenByPlayer, record->uniqueId()) || !record->participantDefinition->SupportsSeenTracking())
            continue;
        botsSeenByPlayer.push_back(record->participantDefinition);
    }
}

bool TavoLeaguesManager::IsParticipantDefinitionInCurrentActiveTier(
    const TavoLeaguesParticipantDefinition& definition) const {
    // Compares the address of the definition and not its id, so a separate copy with equal
    // contents does not match.
    return std::any_of(sortedParticipantsInTier.begin(), sortedParticipantsInTier.end(),
                       [&](const auto& p) { return p->participantDefinition.get() == &definition; });
}

Shared<TavoLeaguesParticipantDefinition> TavoLeaguesManager::FindAnyUnusedBot() const {
    if (!leaguesConfiguration) return nullptr;
    DefinitionList pool = leaguesConfiguration->participantDefinitions;
    // The shuffle works on a local copy, leaving the configuration in order; the first usable
    // entry is then a random choice.
    ListExtensions::Shuffle(pool);
    for (const auto& definition : pool) {
        if (!definition || GetParticipantByUniqueId(definition->uniqueId)) continue;
        if (CanUseBot(*definition)) return definition;
    }
    return nullptr;
}

// ---- leaving and refilling

void TavoLeaguesManager::UpdateShouldPromoteBots() {
    // Runs from the back so that erasing an entry does not shift those still to be visited.
    for (int i = static_cast<int>(sortedParticipantsInTier.size()) - 1; i >= 0; --i) {
        // Copies the shared pointer, because the record is needed after it has been erased from
        // the list.
        Shared<TavoLeaguesParticipantData> record = sortedParticipantsInTier[static_cast<size_t>(i)];
        if (record->isHumanPlayer || !record->ShouldPromote()) continue;
        sortedParticipantsInTier.erase(sortedParticipantsInTier.begin() + i);
        if (record->participantDefinition && record->participantDefinition->SupportsSeenTracking())
            botsPromotedSeenByPlayer.push_back(record->participantDefinition);
    }
}

void TavoLeaguesManager::PromoteBots() {
    UpdateShouldPromoteBots();
    AddBotsToLeaguesParticipantsUntilFull();
}

// Refills from the seen pool, then from unseen bots, then from the promoted ones, and stops when
// the tier is full. If all three run dry the tier stays short.
void TavoLeaguesManager::AddBotsToLeaguesParticipantsUntilFull() {
    const int n = NUM_PARTICIPANTS_IN_LEAGUE_TIER();
    auto missing = [&] { return n - static_cast<int>(sortedParticipantsInTier.size()); };
    int start = GetPreviousPointsToCompleteTier();
    // Newcomers to a champions tier start just below its last participant.
    if (IsInChampionsTier() && !sortedParticipantsInTier.empty()) {
        int lowest = sortedParticipantsInTier.front()->currentPoints;
        for (const auto& record : sortedParticipantsInTier) lowest = std::min(lowest, record->currentPoints);
        // One draw serves all newcomers of this call. With a lowest score of 400 they start no
        // lower than 385.
        start = lowest + ListExtensions::defaultRandom().Range(-15, 0);
    }
    DefinitionList taken;
    int want = missing();
    while (want > 0 && !botsSeenByPlayer.empty()) {
        taken.push_back(botsSeenByPlayer.back());
        botsSeenByPlayer.pop_back();
        --want;
    }
    if (want > 0) {
        DefinitionList unseen = GetUnseenBots();
        ListExtensions::Shuffle(unseen);
        for (const auto& definition : unseen) {
            if (want == 0) break;
            // Bots popped from the seen pool above are in no list at this moment, so GetUnseenBots
            // reports them again. Without this test one could enter the tier twice.
            if (std::find(taken.begin(), taken.end(), definition) != taken.end()) continue;
            taken.push_back(definition);
            --want;
        }
    }
    if (want > 0) {
        // Takes the entries at the front of the pool, highest index first so that erasing does not
        // move the rest. Wanting 2 out of 5 takes index 1 and then 0.
        for (int i = std::min(want, static_cast<int>(botsPromotedSeenByPlayer.size())) - 1; i >= 0; --i) {
            taken.push_back(botsPromotedSeenByPlayer[static_cast<size_t>(i)]);
            botsPromotedSeenByPlayer.erase(botsPromotedSeenByPlayer.begin() + i);
        }
    }
    for (const auto& definition : taken) {
        auto record = MakeShared<TavoLeaguesParticipantData>(definition);
        // One place below the last, so a newcomer counts as arriving from outside the tier.
        record->previousRankInTier = n + 1;
        record->SetPoints(start, false, 0);
        sortedParticipantsInTier.push_back(record);
    }
    UpdateRanking();
}

// ---- seasons

void TavoLeaguesManager::ResetLeaguesTier(int newLeaguesTier) {
    int p = GetPointsRequiredToReachTier(newLeaguesTier);
    // Points are lowered to the entry of the tier but not raised: with p at 300, a score of 450
    // becomes 300 and a score of 250 stays.
    if (humanPlayerParticipantData && humanPlayerParticipantData->currentPoints > p)
        humanPlayerParticipantData->SetPoints(p, false, 0);
    humanPlayerCurrentLeagueTier = newLeaguesTier;
    Shared<TavoLeaguesTierDefinition> tier = GetLeagueTier(newLeaguesTier);
    // Without a definition for the tier both bounds are p, which leaves just the random offsets
    // around it.
    std::vector<int> d = GetPointDistributionForCurrentTierSeasons(p, tier ? tier->pointsToCompleteTier() : p);
    // The values broadly rise with their index, so they are handed out from the back and the front
    // of the list gets the highest. The user uses up a value without receiving it: at position 3
    // of 10, d[6] is skipped.
    int next = static_cast<int>(d.size()) - 1;
    for (const auto& record : sortedParticipantsInTier) {
        if (next < 0) break;
        if (!record->isHumanPlayer) record->SetPoints(d[static_cast<size_t>(next)], false, 0);
        --next;
    }
    if (humanPlayerParticipantData) humanPlayerParticipantData->isPromoting = false;
    UpdateRanking();
    RefreshPointsAndRanks();
    RefreshIsPromoting();
    if (uiManager) uiManager->RefreshHubUI(false, false);
}

std::vector<int> TavoLeaguesManager::GetPointDistributionForCurrentTierSeasons(int pointsMin, int pointsMax) {
    const int n = NUM_PARTICIPANTS_IN_LEAGUE_TIER();
    // Bots fill the lower third of the tier. From 300 to 600 with 10 places the step is 10 and c
    // is 5, so index 9 lands between 385 and 395.
    const double a = static_cast<double>(pointsMax - pointsMin) / 3.0 / n;
    const double c = std::ceil(a * 0.5);
    std::vector<int> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The first three are always pushed down by at least 1, so in that example index 0 starts
        // between 295 and 299, below the entry score.
        double offset = i < 3 ? RandomBetween(static_cast<float>(std::min(-2.0, -c)), -1.0f)
                              : RandomBetween(static_cast<float>(-c), static_cast<float>(c));
        values[static_cast<size_t>(i)] = std::max(0, static_cast<int>(std::floor(a * i + pointsMin + offset)));
    }
    return values;
}

// Levels the bots at the entry score of the current tier and leaves the user's points alone. Ranks
// are not recomputed here, so a caller that shows them has to do that afterwards.
void TavoLeaguesManager::ResetBotPointsToTierMinimum() {
    const int e = GetPreviousPointsToCompleteTier();
    for (const auto& record : sortedParticipantsInTier)
        if (!record->isHumanPlayer) record->SetPoints(e, false, 0);
}

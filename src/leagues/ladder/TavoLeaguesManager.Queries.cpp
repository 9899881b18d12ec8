/*
 * Works out where the human player stands on the league ladder, and moves the player up it from a
 * restore link or an old save. Answers are computed on request from three pieces of shared state:
 * the tier definitions in the configuration, the human record and the list of participants ordered
 * by rank. Tier lookups clamp their index, so a stale index still finds a definition, and a
 * missing configuration gives a default or null. A restore link passes from its URL parameters
 * through a hash check and tier checks to a rebuild of the lists, and may end by starting a game.
 * A link that comes before the game is initialized waits in two pending strings.
 */
#include <algorithm>
#include <cstdlib>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/conversion/KivoConversionValueAnalytics.h"
#include "cardtable/logic/TavoSuspendedGame.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"
#include "ui/manager/KivoUIManager.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/ListExtensions.h"

// ---- tiers

int TavoLeaguesManager::NUM_PLAYERS_PER_LEAGUE_GAME() const {
    return leaguesConfiguration ? leaguesConfiguration->NUM_PLAYERS_PER_LEAGUE_GAME()
                                : NUM_PLAYERS_PER_LEAGUE_GAME_DEFAULT;
}

int TavoLeaguesManager::TierCount() const {
    return leaguesConfiguration ? static_cast<int>(leaguesConfiguration->tierDefinitions().size()) : 0;
}

// The stored tier is clamped on reading, so an index from a longer ladder still maps to a tier: 14
// with 12 tiers gives 11. The inner max keeps the upper bound at 0 when there are no tiers,
// because std::clamp needs its low bound not to exceed its high one.
int TavoLeaguesManager::GetHumanPlayerCurrentLeagueTier() const {
    return std::clamp(humanPlayerCurrentLeagueTier, 0, std::max(0, TierCount() - 1));
}

// An index out of range gives the nearest end of the ladder, not null; with 12 tiers, 15 gives
// tier 11 and -2 gives tier 0. Null comes back only when the configuration, its list or the entry
// itself is missing, so callers must test the result but can't use it to learn whether a tier
// exists.
Shared<TavoLeaguesTierDefinition> TavoLeaguesManager::GetLeagueTier(int tier) const {
    if (!leaguesConfiguration) return nullptr;
    std::vector<Shared<TavoLeaguesTierDefinition>> tiers = leaguesConfiguration->tierDefinitions();
    if (tiers.empty()) return nullptr;
    return tiers[static_cast<size_t>(std::clamp(tier, 0, static_cast<int>(tiers.size()) - 1))];
}

Shared<TavoLeaguesTierDefinition> TavoLeaguesManager::GetCurrentLeagueTier() const {
    return GetLeagueTier(GetHumanPlayerCurrentLeagueTier());
}

// On tier 0 this is tier 0 itself, since there is nothing below it.
Shared<TavoLeaguesTierDefinition> TavoLeaguesManager::GetPreviousLeagueTier() const {
    return GetLeagueTier(std::max(0, GetHumanPlayerCurrentLeagueTier() - 1));
}

// While the human record is flagged as promoting, the tier below the stored one is reported,
// because the player has not yet been shown the new one.
Shared<TavoLeaguesTierDefinition> TavoLeaguesManager::GetLastSeenLeagueTier() const {
    bool promoting = humanPlayerParticipantData && humanPlayerParticipantData->isPromoting;
    return promoting ? GetPreviousLeagueTier() : GetCurrentLeagueTier();
}

Shared<TavoLeaguesTierDefinition> TavoLeaguesManager::GetLeaguesMilestoneTierDefinition() const {
    if (!leaguesConfiguration) return nullptr;
    int milestone = leaguesConfiguration->FindMilestoneTierFromLeaguesTier(GetHumanPlayerCurrentLeagueTier());
    // This test has to come before the lookup: GetLeagueTier would clamp a milestone past the end
    // to the last tier, where callers should get null for "no further milestone".
    if (milestone >= TierCount()) return nullptr;
    return GetLeagueTier(milestone);
}

std::string TavoLeaguesManager::GetCurrentLeagueTierName() const {
    Shared<TavoLeaguesTierDefinition> tier = GetCurrentLeagueTier();
    return tier ? tier->tierTitle.Get() : std::string();
}

// Reaching a tier means completing the one below it, so tier 3 costs the completion points of
// index 2. Tiers below 1 cost nothing. A tier equal to TierCount() is accepted and gives the
// points that complete the last tier; anything higher is logged and then clamped to that same
// value.
int TavoLeaguesManager::GetPointsRequiredToReachTier(int tier) const {
    if (tier < 1) return 0;
    if (tier > TierCount()) KivoLogger::LogErrorFormat("Requesting a tier that does not exist: {0}.", tier);
    Shared<TavoLeaguesTierDefinition> definition = GetLeagueTier(tier - 1);
    return definition ? definition->pointsToCompleteTier() : 0;
}

// This is the completion threshold of the tier under the current one: on tier 4, that of tier 3.
// It is 0 at the bottom of the ladder, where no lower tier exists.
int TavoLeaguesManager::GetPreviousPointsToCompleteTier() const {
    if (humanPlayerCurrentLeagueTier == 0) return 0;
    int below = GetHumanPlayerCurrentLeagueTier() - 1;
    if (below < 0) return 0;
    Shared<TavoLeaguesTierDefinition> definition = GetLeagueTier(below);
    return definition ? definition->pointsToCompleteTier() : 0;
}

int TavoLeaguesManager::GetRequiredProgressForNextTier() const {
    Shared<TavoLeaguesTierDefinition> tier = GetCurrentLeagueTier();
    return tier ? tier->pointsToCompleteTier() : 0;
}

// The fraction is taken of the whole threshold, without subtracting the tier below. If tier 0
// completes at 100 and tier 1 at 250, a player on tier 1 with 175 points gets 0.7, not 0.5.
// Clamping the points keeps the result between 0 and 1, and the check on the threshold avoids a
// division by zero.
float TavoLeaguesManager::GetPercentageProgressForNextTier() const {
    int threshold = GetRequiredProgressForNextTier();
    if (threshold < 1) return 0;
    return static_cast<float>(std::clamp(GetPlayerCurrentPoints(), 0, threshold)) / static_cast<float>(threshold);
}

std::string TavoLeaguesManager::GetProgressForNextTierFormattedText() const {
    if (!leaguesConfiguration) return {};
    if (IsAtMaxLeagueTier()) return leaguesConfiguration->hubNextTierFinalTierText.Get();
    return leaguesConfiguration->hubNextTierRequiredPointsText.Get(
        KivoFormatArgs{Format("{0:N0}", GetRequiredProgressForNextTier())});
}

// With no tiers loaded the last index works out as -1, so tier 0 then counts as the last league.
bool TavoLeaguesManager::IsTierMaxLeague(int tier) const { return tier >= TierCount() - 1; }

// With the champions feature on, no ladder tier is final, since play goes on past it. The text for
// the next tier and the restore check both depend on this answer.
bool TavoLeaguesManager::IsAtMaxLeagueTier() const {
    if (isChampionsCapabilityEnabled()) return false;
    return IsTierMaxLeague(humanPlayerCurrentLeagueTier);
}

// Loading relies on this count twice: to know how many saved records to read, and to decide
// whether the list must be trimmed or filled up with bots.
int TavoLeaguesManager::GetNumParticipantsInLeagueTier(int tier) const {
    return DoesLeaguesTierHaveExtendedParticipants(tier) ? 20 : 10;
}

int TavoLeaguesManager::NUM_PARTICIPANTS_IN_LEAGUE_TIER() const {
    return GetNumParticipantsInLeagueTier(GetHumanPlayerCurrentLeagueTier());
}

// A configuration without gem tier indexes has no final gem tier, so the emptiness test comes
// first and all tiers then keep the smaller group.
bool TavoLeaguesManager::DoesLeaguesTierHaveExtendedParticipants(int tier) const {
    return leaguesConfiguration && !leaguesConfiguration->GetGemTierStartingIndexes().empty() &&
           leaguesConfiguration->IsLeaguesTierInTheFinalGemTier(tier);
}

bool TavoLeaguesManager::IsAtTierWithExtendedParticipants() const {
    return DoesLeaguesTierHaveExtendedParticipants(humanPlayerCurrentLeagueTier);
}

int TavoLeaguesManager::NUM_PROMOTED_BOTS_ADDED() const { return IsAtTierWithExtendedParticipants() ? 8 : 4; }

int TavoLeaguesManager::GetPlayerCurrentPoints() const {
    return humanPlayerParticipantData ? humanPlayerParticipantData->currentPoints : 0;
}

// The total only ever grows: a zero or negative change is ignored, so losing points doesn't lower
// it.
void TavoLeaguesManager::UpdateTotalTierPointsAchieved(int delta) {
    if (delta > 0) humanPlayerTotalTierPoints = std::max(0, humanPlayerTotalTierPoints + delta);
}

// ---- standings

Shared<TavoLeaguesParticipantData> TavoLeaguesManager::GetParticipantByUniqueId(int id) const {
    for (const auto& record : sortedParticipantsInTier)
        if (record->uniqueId() == id) return record;
    return nullptr;
}

// Positions count from 1, as ranks do, so position 1 is the front of the list.
// GetActiveLeaguesPlayer, by contrast, takes a seat index that counts from 0.
Shared<TavoLeaguesParticipantData> TavoLeaguesManager::GetActiveParticipant(int position) const {
    if (position < 1 || position > static_cast<int>(sortedParticipantsInTier.size())) return nullptr;
    return sortedParticipantsInTier[static_cast<size_t>(position - 1)];
}

Shared<TavoLeaguesParticipantData> TavoLeaguesManager::GetActiveLeaguesPlayer(int i) const {
    if (i < 0 || i >= static_cast<int>(activeLeaguesPlayers.size())) return nullptr;
    return activeLeaguesPlayers[static_cast<size_t>(i)];
}

// The user is left out by seat index, not by id, and the others keep their seat order.
TavoLeaguesManager::ParticipantList TavoLeaguesManager::GetLeaguesOpponentsInCurrentGame() const {
    ParticipantList others;
    for (size_t seat = 0; seat < activeLeaguesPlayers.size(); ++seat)
        if (static_cast<int>(seat) != GetAppUserIndex()) others.push_back(activeLeaguesPlayers[seat]);
    return others;
}

// Compares addresses, not ids. A separate record with the same id, such as one made at load for a
// player outside the tier, is not found and gives -1.
int TavoLeaguesManager::IndexInTier(const TavoLeaguesParticipantData& participant) const {
    for (size_t i = 0; i < sortedParticipantsInTier.size(); ++i)
        if (sortedParticipantsInTier[i].get() == &participant) return static_cast<int>(i);
    return -1;
}

// Counts places in the list, so neighbours are 1 apart and the user is 0 from itself. -1 means
// that one of the two is not in the tier list and must not be read as a distance.
int TavoLeaguesManager::GetDistanceOfParticipantFromAppUser(const TavoLeaguesParticipantData& participant) const {
    int p = IndexInTier(participant);
    int u = humanPlayerParticipantData ? IndexInTier(*humanPlayerParticipantData) : -1;
    if (p < 0 || u < 0) return -1;
    return std::abs(p - u);
}

// Picks a random participant near the user, leaving out those in the current game and, in the
// champions tier, challengers. Each pass gathers the candidates in a window of list places. If
// there are none, the search first takes in the places below the user and then widens. With the
// user at index 5, a range of 2 and only the upper side asked for, it tries 3 and 4, then 3 to 7
// without 5.
Shared<TavoLeaguesParticipantData> TavoLeaguesManager::GetActiveParticipantWithinXPositionsOfAppUser(
    int range, bool lookOnlyAtAbove) {
    if (!humanPlayerParticipantData || sortedParticipantsInTier.size() < 2) return nullptr;
    const int u = IndexInTier(*humanPlayerParticipantData);
    const int count = static_cast<int>(sortedParticipantsInTier.size());
    if (u < 0) return nullptr;
    // Widening stops once the range covers the whole list: a tier whose other records all play in the
    // next game has no candidate however far one looks.
    while (true) {
        ParticipantList candidates;
        // Counted afresh in each pass, because it sets how far the next one widens: if all four
        // places in a window were skipped, a range of 2 becomes 6.
        int skipped = 0;
        int last = lookOnlyAtAbove ? u : u + range;
        for (int i = u - range; i <= last; ++i) {
            if (i < 0 || i >= count || i == u) continue;
            const auto& record = sortedParticipantsInTier[static_cast<size_t>(i)];
            if (IsInActivePlayers(record->uniqueId()) ||
                (IsInChampionsTier() && championsManager->IsBotAChallenger(*record))) {
                ++skipped;
                continue;
            }
            candidates.push_back(record);
        }
        if (!candidates.empty())
            return candidates[static_cast<size_t>(
                ListExtensions::defaultRandom().Range(0, static_cast<int>(candidates.size())))];
        // With 10 records, the user at index 2 and a range of 7, the window runs from -5 to 9 and
        // covers the list, so widening again could find nobody new.
        bool coversList = u - range <= 0 && (lookOnlyAtAbove || u + range >= count - 1);
        // This switch happens at most once and keeps the range, so the places just below the user
        // are tried before any that are further off.
        if (lookOnlyAtAbove) {
            lookOnlyAtAbove = false;
            continue;
        }
        // The range grows by at least 1 here, so the window reaches both ends in the end and the
        // loop finishes. If nobody was skipped, the window held no other record at all, and the
        // search gives up.
        if (skipped > 0 && !coversList) {
            range += skipped;
            continue;
        }
        KivoLogger::LogError("Could not randomly select a valid ranged participant");
        return nullptr;
    }
}

// Reads only the first record, so it is right only while the list is ordered by points with the
// leader in front.
int TavoLeaguesManager::GetCurrentHighestChampionsPoint() const {
    return sortedParticipantsInTier.empty() ? 0 : sortedParticipantsInTier.front()->currentPoints;
}

float TavoLeaguesManager::GetChampionAverageActivityDuringPreviousPromotion() const {
    return championsManager ? static_cast<float>(championsManager->GetAveragePointsLastTwoActiveTimeFrames()) : 0.0f;
}

// Turns a saved id back into a definition while loading. Configured participants are searched
// before special opponents, so they win if both use the same id. Null means the id is no longer
// known, and callers drop the entry.
Shared<TavoLeaguesParticipantDefinition> TavoLeaguesManager::FindParticipantDefinitionFromConfig(int id) const {
    if (!leaguesConfiguration) return nullptr;
    for (const auto& definition : leaguesConfiguration->GetAllParticipantDefinitions())
        if (definition && definition->uniqueId == id) return definition;
    // A seated special opponent must survive a restart too.
    if (specialOpponentManager && specialOpponentManager->specialOpponentConfigurations)
        if (auto opponent = specialOpponentManager->specialOpponentConfigurations->GetConfigCorrespondingToUniqueID(id))
            return opponent->participantDefinition;
    return nullptr;
}

void TavoLeaguesManager::PopulatePlayerData(AnalyticsEvent* dictionary) const {
    if (!dictionary) return;
    dictionary->Set("parameter_leaguetier", AnalyticsValue(GetHumanPlayerCurrentLeagueTier()));
    dictionary->Set("parameter_dynamicdifficultyleaguetier",
                    AnalyticsValue(GetCurrentBotDifficultyLevel(RequestedBotRequirements())));
    dictionary->Set("parameter_competetivepoints", AnalyticsValue(GetPlayerCurrentPoints()));
    dictionary->Set("parameter_leagueposition",
                    AnalyticsValue(humanPlayerParticipantData ? humanPlayerParticipantData->currentRankInTier : 0));
    if (seasonsManager) seasonsManager->PopulatePlayerData(dictionary);
    if (championsManager) championsManager->PopulatePlayerData(dictionary);
}

void TavoLeaguesManager::LogLeaguesTierReachedEvent() {
    Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance();
    if (!analytics) return;
    KivoConversionValueAnalytics* conversion = analytics->conversionAnalytics();
    if (!conversion) return;
    Shared<TavoLeaguesTierDefinition> tier = GetCurrentLeagueTier();
    // The English title keeps the event name the same whatever language the player uses; spaces
    // then become underscores, so "Gold League" is logged as "Gold_League".
    std::string name = tier ? tier->tierTitle.GetEnglish() : std::string();
    std::replace(name.begin(), name.end(), ' ', '_');
    conversion->LogEventWithNameOverride(KivoConversionEventType::LeaguesTierReached, humanPlayerCurrentLeagueTier,
                                         name);
}

// ---- restore link

void TavoLeaguesManager::AttemptRestoreFromUrl(const std::string& launchUrl) {
    // Both the code and its hash must be in the link, otherwise it is ignored. In an initialized
    // game the restore runs one frame later through a timer, with copies of both strings in the
    // callback. Before that point they are stored for AttemptPendingRestore.
    std::string code = KivoUtil::GetUrlParamByName(leaguesTierRestoreKey(), launchUrl).value_or("");
    std::string hash = KivoUtil::GetUrlParamByName(leaguesTierRestoreHashKey(), launchUrl).value_or("");
    if (code.empty() || hash.empty()) return;
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    if (gm && gm->isInitialized()) {
        if (Ref<KivoTimerManager> timers = KivoTimerManager::instance())
            timers->StartFrameTimer(
                1, {this, [this, code, hash](KivoTimerBase&) { AttemptLeaguesRestoreFromUrl(code, hash); }});
        return;
    }
    pendingLeaguesRestoreCode = code;
    pendingLeaguesRestoreHash = hash;
}

void TavoLeaguesManager::AttemptPendingRestore() {
    if (pendingLeaguesRestoreCode.empty() || pendingLeaguesRestoreHash.empty()) return;
    // Both strings are taken out and cleared before the restore runs, so a link is used once even
    // if the restore leads back here. The explicit clear is needed because a moved-from string has
    // no guaranteed content.
    std::string code = std::move(pendingLeaguesRestoreCode), hash = std::move(pendingLeaguesRestoreHash);
    pendingLeaguesRestoreCode.clear();
    pendingLeaguesRestoreHash.clear();
    AttemptLeaguesRestoreFromUrl(code, hash);
}

// A code is accepted only if its hash equals the MD5 of the code text followed by the salt. With
// no salt configured, no code is accepted.
void TavoLeaguesManager::AttemptLeaguesRestoreFromUrl(const std::string& tierText, const std::string& hash) {
    if (leaguesTierRestoreSalt.empty() || hash != KivoUtil::CalcMD5(tierText + leaguesTierRestoreSalt)) {
        KivoLogger::LogErrorFormat(
            "Leagues restore hash code does not match. Leagues restore tier = {0}, restore hash = {1}.", tierText,
            hash);
        return;
    }
    // Text that isn't a number leaves -1, which the range check in AttemptLeagueRestoreToTier then
    // rejects and logs.
    int tier = -1;
    int32_t parsed = 0;
    if (TryParse(tierText, parsed)) tier = parsed;
    AttemptLeagueRestoreToTier(tier);
}

void TavoLeaguesManager::AttemptLeagueRestoreToTier(int tier) {
    if (!IsLeaguesEnabled()) AttemptToMakeLeaguesAvailable();
    if (IsAtMaxLeagueTier()) {
        KivoLogger::LogError("Skipping Leagues Restore: user is already at the max league tier.");
        return;
    }
    if (tier < 0 || tier >= TierCount()) {
        KivoLogger::LogErrorFormat("Skipping Leagues Restore: Tier restore index invalid. Restore tier = {0}.", tier);
        return;
    }
    // A restore only moves the player up. A link for tier 3 used on tier 5 changes nothing, so an
    // old link can't cost progress.
    if (tier <= humanPlayerCurrentLeagueTier) return;
    // Asked first, while the game in progress and the lists still stand; the next steps cancel the
    // one and empty the others.
    bool startGame = ShouldStartLeaguesGameAfterTierRestore();
    if (IsCurrentDealLeaguesGame()) CancelLeaguesGameForTierRestore();
    if (suspendedGame) suspendedGame->DeleteData();
    // The old tier's bots, seats and seen lists must not follow the player to the new tier. Only
    // the human record is put back before the promotion runs, and it is created first if there was
    // none.
    sortedParticipantsInTier.clear();
    botsSeenByPlayer.clear();
    botsPromotedSeenByPlayer.clear();
    activeLeaguesPlayers.clear();
    AssureLeaguesStartingDealsAreMarkedCompleted();
    if (!humanPlayerParticipantData) humanPlayerParticipantData = MakeHumanRecord(0);
    sortedParticipantsInTier.push_back(humanPlayerParticipantData);
    // The player gets exactly the points at which the target tier begins: for tier 4, those that
    // complete tier 3. They must be set before the promotion and the ranking that follow.
    humanPlayerParticipantData->SetPoints(GetPointsRequiredToReachTier(tier), true, 0);
    PromoteLeaguesTier();
    UpdateRanking();
    RefreshPointsAndRanks();
    RefreshIsPromoting();
    autoShowLeaguesInfoPopup = false;
    if (!startGame) return;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
        ui->DismissAllViewsImmediately();
        ui->HideProgressionUI();
    }
    // Both flags must be set before StartGame, so that the game it starts already finds them.
    willDisableNextAdDueToRestore = true;
    _willDisableDealIntroAnimationDueToRestore = true;
    StartGame();
}

// ---- migration of saves from before the grand-master tiers

void TavoLeaguesManager::RunGrandMasterMigrationCheck() {
    // Returning here leaves the flag set, so the check still runs once a configuration has the
    // grand-master tiers. Otherwise the flag is cleared at the end and the check happens once.
    if (TierCount() <= GRANDMASTER_STARTING_TIER) return;
    if (needsGMMigrationCheck && humanPlayerCurrentLeagueTier > GRANDMASTER_STARTING_TIER - 1 &&
        humanPlayerParticipantData && !humanPlayerParticipantData->isPromoting) {
        Shared<TavoLeaguesTierDefinition> first = GetLeagueTier(GRANDMASTER_STARTING_TIER);
        int points = humanPlayerParticipantData->currentPoints;
        if (first && points > first->pointsToCompleteTier()) {
            // Climbs one tier for each threshold the points have met and stops at the last tier.
            // From a first grand-master tier completing at 1000, followed by 1500 and 2000, a
            // player with 1600 points moves up two tiers and stays on the one that needs 2000.
            while (humanPlayerCurrentLeagueTier < TierCount() - 1) {
                Shared<TavoLeaguesTierDefinition> here = GetLeagueTier(humanPlayerCurrentLeagueTier);
                if (!here || points < here->pointsToCompleteTier()) break;
                ++humanPlayerCurrentLeagueTier;
            }
        }
    }
    needsGMMigrationCheck = false;
}

/*
 * Runs one garden occurrence: it hands out watering cans, keeps the live board and copies of the
 * finished ones, records rewards and saves it all. The current tier index ties these together,
 * since it picks the board, gives the reward status and serves as the event's progress. Finishing
 * a tier therefore needs its copy stored in tier order and its reward collected before the index
 * moves on. Tier counts, the can configuration and the shared hub pictures come from the garden
 * manager, and the code falls back to zero or none without it.
 */
#include "events/garden/KivoRoyalGardenEventInstance.h"

#include <algorithm>

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Format.h"
#include "engine/render/Sprite.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"

namespace {
Ref<KivoRoyalGardenEventsManager> Manager() { return KivoRoyalGardenEventsManager::instance(); }
}  // namespace

KivoRoyalGardenEventInstance::KivoRoyalGardenEventInstance(Shared<KivoRoyalGardenEventDefinition> definition)
    : KivoEventInstance(std::move(definition)) {}

KivoRoyalGardenEventInstance::KivoRoyalGardenEventInstance(TypedLookup lookup) : KivoEventInstance(std::move(lookup)) {}

Shared<KivoRoyalGardenEventRewardsStatus> KivoRoyalGardenEventInstance::CreateRewardsStatus() {
    return MakeShared<KivoRoyalGardenEventRewardsStatus>();
}

KivoRoyalGardenEventRewardsStatus* KivoRoyalGardenEventInstance::Rewards() const {
    Shared<KivoRoyalGardenEventRewardsStatus> status = rewardsStatus();
    return status ? status.get() : nullptr;
}

// With 0 tiers completedAllTiers is true even at tier 0, and IsValid is false, so an occurrence
// without the garden definition is not playable.
int32_t KivoRoyalGardenEventInstance::maxTier() const {
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    if (!manager || !manager->royalGardenDefinition()) return 0;
    return int32_t(manager->royalGardenDefinition()->tierDatas().size());
}

KivoRoyalGardenEventGardenStatus KivoRoyalGardenEventInstance::gardenStatus() const {
    const KivoRoyalGardenEventRewardsStatus* rewards = Rewards();
    return rewards ? rewards->gardenStatus : KivoRoyalGardenEventGardenStatus::NONE;
}

// ---------------------------------------------------------------- life cycle

void KivoRoyalGardenEventInstance::HandleEventStarted() {
    currentTierIndex = 0;
    badgeNumberOffset = 0;
    // Cleared before UpdateWateringCansAwarded, which adds to the count instead of setting it;
    // clearing afterwards would throw the starting cans away.
    unusedWateringCans = 0;
    ResetGardenRewardStatus();
    UpdateWateringCansAwarded();
    shouldReceiveExtraWateringCansAfterReset = false;
}

void KivoRoyalGardenEventInstance::UpdateWateringCansAwarded() {
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    const Shared<KivoRoyalGardenAwardedCansConfig> config = manager ? manager->defaultCansConfig : nullptr;
    // Without a configuration the per-deal award keeps its present value and no cans are added.
    if (!config) return;
    // The starting cans count both as in hand and as earned. With 5 starting cans and 0 in hand,
    // both figures rise by 5.
    unusedWateringCans += config->startingWateringCans;
    totalCansEarnedCurrentEvent += config->startingWateringCans;
    defaultWateringCansAwarded = config->defaultWateringCansAwardedPerDeal;
}

// Drops the finished copies and clears the collected mark on the live board. The saved rewards
// record, with its garden status, is not touched.
void KivoRoyalGardenEventInstance::ResetGardenRewardStatus() {
    completedGardensGameData.clear();
    if (gardenGameData) gardenGameData->SetRewardCollectedStatus(false);
}

// The tier index and the running totals of cans used and earned stay as they are.
void KivoRoyalGardenEventInstance::ResetEventData() {
    unusedWateringCans = 0;
    ResetGardenRewardStatus();
}

int32_t KivoRoyalGardenEventInstance::AwardWateringCans(int32_t count) {
    unusedWateringCans += count;
    totalCansEarnedCurrentEvent += count;
    return count;
}

// ---------------------------------------------------------------- boards

KivoRoyalGardenEventInstance::Board KivoRoyalGardenEventInstance::GetGardenDataForIndex(int32_t index) const {
    if (index < 0) return nullptr;
    // Tested before the finished copies, because once the current garden has been saved as
    // completed, and until the tier index moves, the list also has an entry at this index. At tier
    // 2 with three copies, index 2 gives the live board and index 1 a copy.
    if (index == currentTierIndex) return gardenGameData;
    if (size_t(index) < completedGardensGameData.size()) return completedGardensGameData[size_t(index)];
    return nullptr;
}

KivoRoyalGardenEventInstance::Board KivoRoyalGardenEventInstance::GetCompletedGardenDataAtIndex(int32_t index) const {
    if (index < 0 || size_t(index) >= completedGardensGameData.size()) return nullptr;
    return completedGardensGameData[size_t(index)];
}

void KivoRoyalGardenEventInstance::SaveCurrentGardenAsCompleted() {
    // A clone, so later changes to the live board cannot reach the finished one. It lands at the
    // end of the list, so one call per tier, in order, keeps entry k as tier k's board.
    if (gardenGameData) completedGardensGameData.push_back(gardenGameData->Clone());
}

void KivoRoyalGardenEventInstance::HandleRewardCollected() {
    // Must run before the tier index advances, as both the board marked here and the status below
    // are taken from it.
    if (Board board = GetGardenDataForIndex(currentTierIndex)) board->SetRewardCollectedStatus(true);
    KivoRoyalGardenEventRewardsStatus* rewards = Rewards();
    // The status is the number of gardens collected, so the reward of tier index 0 stores 1.
    if (rewards) rewards->gardenStatus = KivoRoyalGardenEventGardenStatus(currentTierIndex + 1);
    // An unavailable hub leaves an empty handle: analytics and the button are skipped, but the
    // reward is still recorded.
    Ref<KivoEventsHubManager> hub =
        KivoEventsHubManager::IsFeatureAvailable() ? KivoEventsHubManager::instance() : Ref<KivoEventsHubManager>();
    if (hub) hub->LogRewardEarnedAnalytics();
    if (rewards) {
        rewards->newlyEarnedBadge = true;
        rewards->earnedDate = KivoDateTime::Now();
    }
    if (hub) hub->UpdatePlayfieldButton();
}

void KivoRoyalGardenEventInstance::UpdateEventProgress() {
    // Until a can is spent the occurrence does not count as attempted, even if cans have been
    // awarded.
    if (totalCansUsedCurrentEvent <= 0) return;
    MarkEventAttempted();
    SetEventProgress(currentTierIndex);
}

// ---------------------------------------------------------------- the framework's

Shared<Sprite> KivoRoyalGardenEventInstance::GetEventHubIconLockedOverlay() const {
    Shared<KivoRoyalGardenEventDefinition> definition = eventDefinition();
    const KivoRoyalGardenEventAssets* assets = definition ? definition->royalGardenEventAssets() : nullptr;
    return assets ? assets->lockedOverlaySprite() : nullptr;
}

Shared<Sprite> KivoRoyalGardenEventInstance::GetEventHubBackground() const {
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    return manager ? manager->GetSharedEventHubBackground() : nullptr;
}

const KivoEventHubWidgetThemeDefinition* KivoRoyalGardenEventInstance::GetEventHubTheme() const {
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    // The pointer belongs to the manager's side; callers only borrow it.
    return manager ? manager->GetEventHubTheme() : nullptr;
}

float KivoRoyalGardenEventInstance::GetEventProgressPercentage() const {
    const int32_t tiers = maxTier();
    // Avoids dividing by zero when no tiers are known. Otherwise tier index 2 of 5 gives 0.4, and
    // an index past the end gives 1.
    if (tiers <= 0) return 0.0f;
    return std::clamp(float(GetEventProgress()) / float(tiers), 0.0f, 1.0f);
}

void KivoRoyalGardenEventInstance::SetEventProgress(int progress) {
    badgeNumberOffset = 0;
    const int32_t tiers = maxTier();
    // Without tiers the value is kept as given, since clamping to a range of 0 to 0 would wipe it.
    // With 5 tiers, 7 becomes 5 and -1 becomes 0.
    eventProgress = tiers != 0 ? std::clamp(progress, 0, tiers) : progress;
}

bool KivoRoyalGardenEventInstance::ShouldShowPlayfieldButtonDuringSuppression() const {
    // Asked at most frames while a new user's features are held back: the flag goes first, as
    // whether the deal plays the event looks at the table, the deal and the garden's tiers. The
    // manager is taken as it stands, without a handle copied for it.
    KivoRoyalGardenEventsManager* manager = KivoRoyalGardenEventsManager::current();
    return manager && manager->hasViewedRoyalGardenScreen && KivoRoyalGardenEventsManager::IsFeatureAvailable() &&
           manager->IsPlayingEventDeal();
}

bool KivoRoyalGardenEventInstance::ShouldShowPlayfieldButtonDuringFTUE() const {
    return ShouldShowPlayfieldButtonDuringSuppression();
}

bool KivoRoyalGardenEventInstance::ShouldShowPlayfieldButtonForWinSequence() const {
    return KivoRoyalGardenEventsManager::IsFeatureAvailable() &&
           Manager()->IsRoyalGardenWateringCansEarnedSequencePlaying();
}

void KivoRoyalGardenEventInstance::SaveMyData(KivoIStorageWriter& writer) {
    KivoEventInstanceBase::SaveMyData(writer);
    // The tier index is saved under two keys: on loading, this one decides how many finished
    // boards to read, and CURRENT_TIER_INDEX_KEY supplies the index that stays.
    writer.SetInt(GARDEN_INDEX_KEY, currentTierIndex);
    writer.SetBool(HAS_SHOWN_STARTED_POPUP_KEY, hasSeenEventStartedPopup);
    writer.SetBool(ENGAGED_WITH_STARTED_PROMPT_KEY, engagedWithEventStartedPrompt);
    // The list position goes into the prefix, so the second board is stored under
    // "RoyalGardenCompletedGameData1." and can be read back to the same place.
    for (size_t i = 0; i < completedGardensGameData.size(); ++i)
        if (completedGardensGameData[i])
            writer.SaveMyDataWithPrefix(*completedGardensGameData[i], Format(COMPLETED_GAME_DATA_PREFIX, i));
    writer.SetBool(EXTRA_CANS_AFTER_RESET_KEY, shouldReceiveExtraWateringCansAfterReset);
    writer.SetInt(UNUSED_CANS_KEY, unusedWateringCans);
    if (gardenGameData) writer.SaveMyDataWithPrefix(*gardenGameData, GAME_DATA_PREFIX);
    writer.SetInt(CURRENT_TIER_INDEX_KEY, currentTierIndex);
    writer.SetInt(LATEST_CANS_SEEN_KEY, latestNumWateringCansSeenCollected);
    writer.SetInt(CANS_USED_TIER_KEY, cansUsedCurrentTier);
    writer.SetInt(TOTAL_CANS_USED_KEY, totalCansUsedCurrentEvent);
    writer.SetInt(TOTAL_CANS_EARNED_KEY, totalCansEarnedCurrentEvent);
    writer.SetInt(CANS_AWARDED_KEY, defaultWateringCansAwarded);
}

void KivoRoyalGardenEventInstance::LoadMyData(KivoIStorageReader& reader) {
    KivoEventInstanceBase::LoadMyData(reader);
    // A saved tier index is not trusted to size the list: no more finished gardens than tiers.
    const int32_t savedTier = reader.GetInt(GARDEN_INDEX_KEY, 0);
    // With 5 tiers a saved 9 reads 5 boards and a saved -1 reads none. The tier count comes from
    // the manager, so loading before its definition is there reads no finished boards. The inner
    // max keeps the upper bound from falling below the lower one, which std::clamp does not allow.
    const int32_t finished = std::clamp(savedTier, 0, std::max(maxTier(), 0));
    currentTierIndex = savedTier;
    hasSeenEventStartedPopup = reader.GetBool(HAS_SHOWN_STARTED_POPUP_KEY, false);
    engagedWithEventStartedPrompt = reader.GetBool(ENGAGED_WITH_STARTED_PROMPT_KEY, false);
    completedGardensGameData.clear();
    for (int32_t i = 0; i < finished; ++i) {
        // Each entry gets a board of its own and is added whatever the reader finds, so positions
        // keep matching tiers.
        auto board = MakeShared<KivoRoyalGardenMiniGameData>();
        reader.LoadMyDataWithPrefix(*board, Format(COMPLETED_GAME_DATA_PREFIX, i));
        completedGardensGameData.push_back(board);
    }
    shouldReceiveExtraWateringCansAfterReset = reader.GetBool(EXTRA_CANS_AFTER_RESET_KEY, false);
    // The board spends whenever the count is not 0, so a negative one would reveal for free.
    unusedWateringCans = std::max(reader.GetInt(UNUSED_CANS_KEY, 0), 0);
    // Loads into a new board instead of the old one, so handles taken earlier from
    // GetCurrentGardenData still point at the previous board.
    gardenGameData = MakeShared<KivoRoyalGardenMiniGameData>();
    reader.LoadMyDataWithPrefix(*gardenGameData, GAME_DATA_PREFIX);
    // Replaces the index set above from GARDEN_INDEX_KEY; when this key is missing the result is
    // tier 0.
    currentTierIndex = reader.GetInt(CURRENT_TIER_INDEX_KEY, 0);
    latestNumWateringCansSeenCollected = reader.GetInt(LATEST_CANS_SEEN_KEY, 0);
    cansUsedCurrentTier = reader.GetInt(CANS_USED_TIER_KEY, 0);
    totalCansUsedCurrentEvent = reader.GetInt(TOTAL_CANS_USED_KEY, 0);
    totalCansEarnedCurrentEvent = reader.GetInt(TOTAL_CANS_EARNED_KEY, 0);
    // Falls back to 3, the member's own initial value, where the other counts fall back to 0.
    defaultWateringCansAwarded = reader.GetInt(CANS_AWARDED_KEY, 3);
}

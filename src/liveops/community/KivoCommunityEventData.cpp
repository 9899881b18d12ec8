/*
 * Holds one user's state in a community event and answers the questions asked about it: which
 * popup is due, how many tiers are reached, which rewards to unlock and how much the user has
 * helped. The definition supplies the rules and serverData the community progress, and most
 * answers are worked out from the two on each call instead of being stored. The exception is the
 * helper ranking table, which is rebuilt when a definition is set. Loading and saving skip the
 * detailed fields once the event is to be ignored.
 */
#include "liveops/community/KivoCommunityEventData.h"

#include <algorithm>
#include <cmath>

#include "analytics/abtests/KivoABTestManager.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Format.h"
#include "liveops/community/KivoCommunityEventResourceDefinition.h"
#include "liveops/community/KivoICommunityEventABTest.h"
#include "util/localization/KivoLocalization.h"

namespace {
// Writes one character per flag in index order, so {true, false, true} becomes 101.
// LoadTierBoolArrayForKey reads this form back and rejects a text with any other character.
std::string BoolArrayText(const std::vector<bool>& flags) {
    std::string text;
    for (bool flag : flags) text += flag ? '1' : '0';
    return text;
}
}  // namespace

void KivoCommunityEventData::SetTimedEventDefinition(Shared<KivoCommunityEventDefinition> definition) {
    KivoTimedEventData::SetTimedEventDefinition(definition);
    serverData.SetEventDefinition(definition);
    // The ranking table and the tier count below are both read from eventDefinition, so they come
    // after the base class call.
    BuildHelperRankingTierData();
    const size_t tiers = static_cast<size_t>(GetMaximumNumberOfTiers());
    // Only empty arrays are filled here. Flags that were loaded or set earlier survive a change of
    // definition, so popups already seen are not shown again after a configuration update.
    if (hasShownUnlockedPopupForTier.empty()) hasShownUnlockedPopupForTier.assign(tiers, false);
    if (hasShownPlayfieldMessage_TierUnlocked.empty()) hasShownPlayfieldMessage_TierUnlocked.assign(tiers, false);
}

void KivoCommunityEventData::LoadMyData(KivoIStorageReader& reader) {
    KivoTimedEventData::LoadMyData(reader);
    // Read before the ShouldIgnoreEvent test, which depends on it. For an ignored event the
    // detailed fields are not read and keep the values they have.
    hasCompletedEvent = reader.GetBool(HAS_COMPLETED_EVENT, false);
    SetTimedEventStatus(-1);
    if (!ShouldIgnoreEvent()) LoadDataRelevantToNonCompletedEvents(reader);
}

void KivoCommunityEventData::SaveMyData(KivoIStorageWriter& writer) {
    KivoTimedEventData::SaveMyData(writer);
    writer.SetBool(HAS_COMPLETED_EVENT, hasCompletedEvent);
    // Uses the same test as LoadMyData, so an ignored event writes only the base class data and
    // the completion flag.
    if (!ShouldIgnoreEvent()) SaveDataRelevantToNonCompletedEvents(writer);
}

void KivoCommunityEventData::LoadDataRelevantToNonCompletedEvents(KivoIStorageReader& reader) {
    hasShownEventStartPopup = reader.GetBool(HAS_SHOWN_EVENT_START_POPUP, false);
    hasShownEventEndPopup = reader.GetBool(HAS_SHOWN_EVENT_END_POPUP, false);
    // Despite its name, this key holds the id of the picked variant and not a flag. The empty
    // default means that no choice has been made yet.
    variantSelected = reader.GetString(HAS_SHOWN_VARIANT_POPUP, "");
    playerWins = reader.GetInt(PLAYER_WINS, 0);
    maxHelperPercentage = reader.GetFloat(MAX_HELPER_PERCENTAGE, 0);
    hasShownEventStartingSoonPopup = reader.GetBool(HAS_SHOWN_STARTING_SOON, false);
    hasShownUnlockedPopupForTier = LoadTierBoolArrayForKey(reader, HAS_SHOWN_UNLOCKED_TIER_ARRAY);
    hasShownPlayfieldMessage_Intro = reader.GetBool(HAS_SHOWN_PLAYFIELD_MESSAGE_INTRO, false);
    hasShownPlayfieldMessage_TierUnlocked =
        LoadTierBoolArrayForKey(reader, HAS_SHOWN_PLAYFIELD_MESSAGE_TIER_UNLOCKED_ARRAY);
    hasShownPlayfieldMessage_Expiring = reader.GetBool(HAS_SHOWN_PLAYFIELD_MESSAGE_EXPIRING, false);
    serverData.LoadEventData(reader);
}

void KivoCommunityEventData::SaveDataRelevantToNonCompletedEvents(KivoIStorageWriter& writer) {
    writer.SetBool(HAS_SHOWN_EVENT_START_POPUP, hasShownEventStartPopup);
    writer.SetBool(HAS_SHOWN_EVENT_END_POPUP, hasShownEventEndPopup);
    writer.SetString(HAS_SHOWN_VARIANT_POPUP, variantSelected);
    writer.SetInt(PLAYER_WINS, playerWins);
    writer.SetFloat(MAX_HELPER_PERCENTAGE, maxHelperPercentage);
    writer.SetBool(HAS_SHOWN_STARTING_SOON, hasShownEventStartingSoonPopup);
    writer.SetString(HAS_SHOWN_UNLOCKED_TIER_ARRAY, BoolArrayText(hasShownUnlockedPopupForTier));
    writer.SetBool(HAS_SHOWN_PLAYFIELD_MESSAGE_INTRO, hasShownPlayfieldMessage_Intro);
    writer.SetString(HAS_SHOWN_PLAYFIELD_MESSAGE_TIER_UNLOCKED_ARRAY,
                     BoolArrayText(hasShownPlayfieldMessage_TierUnlocked));
    writer.SetBool(HAS_SHOWN_PLAYFIELD_MESSAGE_EXPIRING, hasShownPlayfieldMessage_Expiring);
    serverData.SaveEventData(writer);
}

// Reads the text made by BoolArrayText and checks it against the tier count of the current
// definition. One bad character discards the whole text, so the result is either what was saved or
// all flags unset, not a mixture.
std::vector<bool> KivoCommunityEventData::LoadTierBoolArrayForKey(KivoIStorageReader& reader,
                                                                  std::string_view key) const {
    const size_t tiers = static_cast<size_t>(GetMaximumNumberOfTiers());
    const std::string text = reader.GetString(key, "");
    std::vector<bool> flags;
    for (char c : text) {
        if (c != '0' && c != '1') return std::vector<bool>(tiers, false);
        flags.push_back(c == '1');
    }
    // A text that is too short, including the empty default, also gives all flags unset: with
    // three tiers, 10 becomes {false, false, false}. A longer text is kept whole, and its extra
    // flags do no harm because FlagAt checks the index.
    if (flags.size() < tiers) return std::vector<bool>(tiers, false);
    return flags;
}

bool KivoCommunityEventData::FlagAt(const std::vector<bool>& flags, int index) {
    return index >= 0 && static_cast<size_t>(index) < flags.size() && flags[static_cast<size_t>(index)];
}

void KivoCommunityEventData::SetFlagAt(std::vector<bool>& flags, int index) {
    if (index < 0) return;
    // The tier count may have grown with a new configuration since the array was made.
    const size_t needed = std::max(static_cast<size_t>(index) + 1, static_cast<size_t>(GetMaximumNumberOfTiers()));
    if (flags.size() < needed) flags.resize(needed, false);
    flags[static_cast<size_t>(index)] = true;
}

void KivoCommunityEventData::HandleAdParamsReady() {
    if (ShouldIgnoreEvent() || !eventDefinition) return;
    // The variants stay as they are and only the configuration is read, from the ad parameters or
    // else from the last accepted text. A null result means there was no usable configuration, and
    // the current definition stays in place.
    if (Shared<KivoCommunityEventDefinition> updated =
            eventDefinition->AttemptToGetAdParamsUpdatedDefinition(false, true))
        SetTimedEventDefinition(updated);
}

bool KivoCommunityEventData::ShouldIgnoreEvent() const {
    // An event whose time has elapsed is still handled while it is the active one, which leaves
    // room for its end popup and rewards. The completion flag overrides both.
    return hasCompletedEvent || (!isActiveEvent && currentEventStatus == KivoTimedEventStatus::Elapsed);
}

bool KivoCommunityEventData::ShouldShowChoicePopup() const {
    return variantSelected.empty() && (currentEventStatus == KivoTimedEventStatus::BeforePlayable ||
                                       currentEventStatus == KivoTimedEventStatus::Playable);
}

bool KivoCommunityEventData::ShouldShowStartingSoonPopup() const {
    return !hasShownEventStartingSoonPopup && currentEventStatus == KivoTimedEventStatus::BeforePlayable;
}

bool KivoCommunityEventData::ShouldShowStartPopup() const {
    return !hasShownEventStartPopup && currentEventStatus == KivoTimedEventStatus::Playable;
}

bool KivoCommunityEventData::ShouldShowEndPopup() const {
    return hasParticipatedInEvent && !hasShownEventEndPopup &&
           (currentEventStatus > KivoTimedEventStatus::Playable ||
            GetNumberOfTiersCompleted() >= GetMaximumNumberOfTiers());
}

// Returns the lowest reached tier whose popup has not been shown, or -1 when there is none. Tiers
// are thus announced one at a time in order: with tiers 0 and 1 reached and only 0 flagged, the
// result is 1. The caller must set the flag, or the same tier comes back on the next call.
int KivoCommunityEventData::GetTierForNextUnlockPopup() const {
    const auto* requirements = GetTierRequirements();
    if (!requirements) return -1;
    for (size_t i = 0; i < requirements->size(); ++i) {
        if (serverData.cachedCommunityProgress < (*requirements)[i].requirementCount) break;
        if (!FlagAt(hasShownUnlockedPopupForTier, static_cast<int>(i))) return static_cast<int>(i);
    }
    return -1;
}

bool KivoCommunityEventData::IsEligibleForCurrentVersion() const {
    return eventDefinition && eventDefinition->minimumVersionCode <= currentVersionCode;
}

bool KivoCommunityEventData::IsEligibleForCurrentBucket() const {
    if (!eventDefinition) return false;
    Ref<KivoABTestManager> tests = KivoABTestManager::instance();
    auto* bucketTest = dynamic_cast<KivoICommunityEventABTest*>(tests.get());
    // Without bucket support in the test manager, or without a required bucket, everyone is
    // eligible. The cast also gives null when there is no manager.
    if (!bucketTest || eventDefinition->requiredBucket.empty()) return true;
    return eventDefinition->requiredBucket == bucketTest->GetCommunityEventBucketName();
}

std::vector<KivoCommunityEventVariant>* KivoCommunityEventData::GetVariants() const {
    return eventDefinition ? &eventDefinition->variants : nullptr;
}

// Returns the first variant with this id, or null. The pointer leads into the definition's own
// list, so it must not be kept after the definition is replaced.
KivoCommunityEventVariant* KivoCommunityEventData::GetVariant(std::string_view id) const {
    if (!eventDefinition) return nullptr;
    for (KivoCommunityEventVariant& variant : eventDefinition->variants)
        if (variant.variantId == id) return &variant;
    return nullptr;
}

std::string KivoCommunityEventData::GetSelectedVariantName() const {
    const KivoCommunityEventVariant* variant = GetSelectedVariant();
    return variant ? variant->displayName : std::string();
}

std::vector<Shared<KivoCommunityEventResourceDefinition>>
KivoCommunityEventData::GetPreviewDefinitionsForSelectedVariants(bool includeNulls) const {
    KivoCommunityEventVariant* variant = GetSelectedVariant();
    return variant ? variant->GetPreviewDefinitionsForRewards(includeNulls)
                   : std::vector<Shared<KivoCommunityEventResourceDefinition>>();
}

const std::vector<KivoCommunityEventTierRequirements>* KivoCommunityEventData::GetTierRequirements() const {
    return eventDefinition ? &eventDefinition->tierRequirements : nullptr;
}

int KivoCommunityEventData::GetMaximumNumberOfTiers() const {
    const auto* requirements = GetTierRequirements();
    return requirements ? static_cast<int>(requirements->size()) : 0;
}

int KivoCommunityEventData::GetNumberOfTiersCompleted() const {
    const auto* requirements = GetTierRequirements();
    int completed = 0;
    if (requirements)
        for (const auto& tier : *requirements) {
            // Stopping at the first unmet tier counts correctly because IsValid demands strictly
            // increasing requirements. A progress equal to the requirement completes the tier.
            if (serverData.cachedCommunityProgress < tier.requirementCount) break;
            ++completed;
        }
    return completed;
}

int KivoCommunityEventData::ProgressValue(bool isLastSeenValue) const {
    return isLastSeenValue ? serverData.lastViewedCommunityProgress : serverData.cachedCommunityProgress;
}

// Returns the first tier not yet reached, and the last tier once all are reached, so the result
// can be used as an index whenever it is not -1. With requirements 100 and 300, a progress of 100
// gives 1, and so does 500.
int KivoCommunityEventData::GetInProgressTierIndex(bool isLastSeenValue) const {
    const auto* requirements = GetTierRequirements();
    if (!requirements || requirements->empty()) return -1;
    const int value = ProgressValue(isLastSeenValue);
    for (size_t i = 0; i < requirements->size(); ++i)
        if (value < (*requirements)[i].requirementCount) return static_cast<int>(i);
    return static_cast<int>(requirements->size()) - 1;
}

// Measures progress within the current tier, not from zero. With requirements 100 and 300, a
// progress of 150 gives (150 - 100) / (300 - 100) = 0.25. Without requirements the result is 1.
float KivoCommunityEventData::GetProgressTowardsNextTierPercentageValue(bool isLastSeenValue) const {
    const auto* requirements = GetTierRequirements();
    if (!requirements || requirements->empty()) return 1;
    const int value = ProgressValue(isLastSeenValue);
    int previous = 0;
    size_t tier = 0;
    // The second condition keeps the index on the last tier. Progress beyond its requirement then
    // gives a fraction above 1, which is cut to 1 below.
    while (value >= (*requirements)[tier].requirementCount && tier + 1 < requirements->size()) {
        previous = (*requirements)[tier].requirementCount;
        ++tier;
    }
    const int next = (*requirements)[tier].requirementCount;
    if (next - previous < 1) return 1;
    const float x = std::min(1.0f, static_cast<float>(value - previous) / static_cast<float>(next - previous));
    // A participant always sees a little progress.
    if (x <= 0.001f && playerWins >= 1) return 0.001f;
    return x;
}

std::string KivoCommunityEventData::GetProgressTowardsNextTierPercentageText(bool isLastSeenValue) const {
    return FormatProgressPercentage(GetProgressTowardsNextTierPercentageValue(isLastSeenValue));
}

std::string KivoCommunityEventData::FormatProgressPercentage(float value) {
    return Format(KivoLocalization::cultureOrInvariant(), "{0:P2}", value);
}

std::vector<Shared<KivoCommunityEventResourceDefinition>> KivoCommunityEventData::GetAllRewardsForAllVariants() const {
    std::vector<Shared<KivoCommunityEventResourceDefinition>> out;
    if (auto* variants = GetVariants())
        for (KivoCommunityEventVariant& variant : *variants)
            for (const auto& reward : variant.GetAllDefinitionsForRewards()) out.push_back(reward);
    return out;
}

std::vector<Shared<KivoCommunityEventResourceDefinition>> KivoCommunityEventData::GetRewardsUnlockedForTier(
    int tier) const {
    KivoCommunityEventVariant* variant = GetSelectedVariant();
    // The tier index comes from the requirements but is used on the variant's own list, so its
    // range is checked here. No selected variant gives an empty result.
    if (!variant || tier < 0 || static_cast<size_t>(tier) >= variant->tierRewards.size()) return {};
    return variant->tierRewards[static_cast<size_t>(tier)].GetAllDefinitionsForRewards();
}

// Once the end popup has been shown, the rewards of all variants are unlocked regardless of
// progress or choice. Before that, only the reached tiers of the selected variant are. Rewards
// unlocked by an earlier call get UnlockResource again on each call.
void KivoCommunityEventData::UnlockRewardsIfNeeded() {
    if (hasShownEventEndPopup) {
        for (const auto& reward : GetAllRewardsForAllVariants())
            if (reward) reward->UnlockResource();
        return;
    }
    const int completed = GetNumberOfTiersCompleted();
    for (int tier = 0; tier < completed; ++tier)
        for (const auto& reward : GetRewardsUnlockedForTier(tier))
            if (reward) reward->UnlockResource();
}

void KivoCommunityEventData::ForceAllRewardsUnlocked() {
    const auto* requirements = GetTierRequirements();
    if (requirements && !requirements->empty() && GetNumberOfTiersCompleted() < GetMaximumNumberOfTiers())
        serverData.cachedCommunityProgress = requirements->back().requirementCount;
    UnlockRewardsIfNeeded();
}

// Compares the user's wins with the threshold for today. It also raises maxHelperPercentage when
// argGetMax is false, which is why it is not const. The maximum matters because thresholds rise
// daily: 5 wins give 1 against a threshold of 5, but only 0.5 against 10 the next day.
float KivoCommunityEventData::GetHelperPercentage(bool argGetMax) {
    if (!eventDefinition || eventDefinition->helperThresholdPerDay.empty()) return 1;
    const auto& thresholds = eventDefinition->helperThresholdPerDay;
    const DateTime today = KivoDateTime::Now().date();
    const int64_t eventDays = static_cast<int64_t>(
        std::floor(eventDefinition->endDate.date().Subtract(eventDefinition->startDate.date()).totalDays()));
    int64_t day = static_cast<int64_t>(std::floor(today.Subtract(eventDefinition->startDate.date()).totalDays()));
    day = std::min(day, eventDays - 1);
    // The lower bound must follow the first upper bound, since an event that starts and ends on
    // the same date has eventDays 0 and gives day -1. The last step repeats the final threshold
    // when the list is shorter than the event: day 6 with five thresholds uses index 4.
    day = std::max<int64_t>(day, 0);
    day = std::min<int64_t>(day, static_cast<int64_t>(thresholds.size()) - 1);
    const int threshold = thresholds[static_cast<size_t>(day)];
    const float fraction =
        threshold > 0 ? std::clamp(static_cast<float>(playerWins) / static_cast<float>(threshold), 0.0f, 1.0f) : 1.0f;
    maxHelperPercentage = std::max(maxHelperPercentage, fraction);
    return argGetMax ? maxHelperPercentage : fraction;
}

// Spreads the ranking tiers evenly over 0 to 1, the largest number first. The tiers 1000, 50000
// and 10000 become 50000 at 0, 10000 at 0.5 and 1000 at 1.
void KivoCommunityEventData::BuildHelperRankingTierData() {
    helperRankingTierThresholds.clear();
    if (!eventDefinition || eventDefinition->helperRankingTiers.empty()) return;
    for (int number : eventDefinition->helperRankingTiers) helperRankingTierThresholds.emplace_back(0.0f, number);
    std::stable_sort(helperRankingTierThresholds.begin(), helperRankingTierThresholds.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    const size_t n = helperRankingTierThresholds.size();
    // With a single tier the position is not a number, so no percentage reaches it.
    const float step = 1.0f / static_cast<float>(n - 1);
    for (size_t i = 0; i < n; ++i)
        helperRankingTierThresholds[i].first = n == 1 ? std::nanf("") : static_cast<float>(i) * step;
}

std::string KivoCommunityEventData::GetHelperRankingTopPlayersNumberText(bool argGetMax) {
    int number = DEFAULT_TOP_PLAYERS_NUMBER;
    if (!helperRankingTierThresholds.empty()) {
        const float percentage = GetHelperPercentage(argGetMax);
        // Positions rise along the list, so the last match is the best tier reached: 0.6 passes 0
        // and 0.5 and takes the second number. If no position is reached, the default number
        // stays.
        for (const auto& [position, tierNumber] : helperRankingTierThresholds)
            if (percentage >= position) number = tierNumber;
    }
    return Format(KivoLocalization::cultureOrInvariant(), "{0:N0}", number);
}

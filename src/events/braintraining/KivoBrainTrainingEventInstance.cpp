/*
 * Tracks one player's progress through the event. Points fill a card meter and a mini game meter,
 * each clamped to the current tier's requirement; once a tier can be passed,
 * AttemptToProgressToNextTier records the badge, empties the meters and moves one tier on.
 * Requirements come from the instance's own tier list when it is complete, otherwise from the
 * event definition. That list is saved as one string, parsed strictly on load and dropped if
 * malformed. The rewards status is saved and checked in its own pair of methods.
 */
#include "events/braintraining/KivoBrainTrainingEventInstance.h"

#include <algorithm>
#include <charconv>

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "events/braintraining/KivoBrainTrainingEventsManager.h"
#include "events/braintraining/KivoBrainTrainingEventsTexts.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "util/localization/KivoLocalization.h"

namespace {
using Tier = KivoBrainTrainingEventBadgeTier;

// The pieces are views into the text, which must outlive them. Empty pieces vanish: "a;b;" and
// "a;;b" both give a and b, and an empty text gives none.
std::vector<std::string_view> SplitDroppingEmpty(std::string_view text, char divider) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The bound includes the text's end, where a last empty piece is found and dropped; start then
    // passes the size and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find(divider, start);
        // The last piece has no divider after it and runs to the end of the text.
        if (end == std::string_view::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// A field that is no integer counts as 0, which the caller refuses.
int32_t ReadField(std::string_view field) {
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus, so "+5" would otherwise be refused.
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field has to be used up: "12x" stops at the x, and 3000000000 does not fit 32
    // bits, so both become 0.
    if (ec != std::errc() || ptr != field.data() + field.size() || field.empty()) return 0;
    return value;
}
}  // namespace

void KivoBrainTrainingEventRewardsStatus::SaveMyData(KivoIStorageWriter& writer) {
    // The tier is stored as its number, so the enum's values must keep their meaning for existing
    // saves.
    writer.SetInt(HIGHEST_COMPLETED_BADGE_TIER_KEY, int32_t(highestCompletedBadgeTier));
    writer.SetBool(NEWLY_EARNED_BADGE_KEY, newlyEarnedBadge);
    writer.SetDateTime(BADGE_EARNED_DATE_KEY, earnedDate);
}

void KivoBrainTrainingEventRewardsStatus::LoadMyData(KivoIStorageReader& reader) {
    // A save without the key reads as 0, which is NONE and passes the check. The check comes
    // before the assignments, so a refused tier leaves the three fields untouched.
    int32_t tier = reader.GetInt(HIGHEST_COMPLETED_BADGE_TIER_KEY, 0);
    // An unknown tier would count as earned and draw no badge.
    if (tier < int32_t(Tier::NONE) || tier > int32_t(Tier::Fourth))
        throw FormatException("Unknown brain-training badge tier " + std::to_string(tier));
    highestCompletedBadgeTier = Tier(tier);
    newlyEarnedBadge = reader.GetBool(NEWLY_EARNED_BADGE_KEY, false);
    earnedDate = reader.GetDateTime(BADGE_EARNED_DATE_KEY, DateTime::MinValue);
}

KivoBrainTrainingEventInstance::KivoBrainTrainingEventInstance(Shared<KivoBrainTrainingEventDefinition> definition)
    : KivoEventInstance(std::move(definition)) {}

KivoBrainTrainingEventInstance::KivoBrainTrainingEventInstance(TypedLookup lookup)
    : KivoEventInstance(std::move(lookup)) {}

Shared<KivoBrainTrainingEventRewardsStatus> KivoBrainTrainingEventInstance::CreateRewardsStatus() {
    return MakeShared<KivoBrainTrainingEventRewardsStatus>();
}

std::string KivoBrainTrainingEventInstance::GetEventCardButtonText() const {
    // A badge still waiting to be shown takes priority over the usual button text.
    if (hasPendingBadgeAnimation) return KivoLocalization::Get(kivo_brain_training_events_texts::VIEW_BADGE);
    return KivoEventInstanceBase::GetEventCardButtonText();
}

// After completion the card stays open until both animation start points have reached the last
// tier's requirements. With 30 and 10 required, starts of 20 and 10 keep it usable, while 30 and
// 10 close it.
bool KivoBrainTrainingEventInstance::IsEventCardInteractable() const {
    if (!IsEventInProgress()) return false;
    if (!IsEventCompleted()) return true;
    const KivoBrainTrainingEventTierPointsConfig* last = GetTierPointsConfig(Tier::Fourth);
    // Without requirements for the last tier there is nothing to compare with, so the card stays
    // usable.
    if (!last) return true;
    return !(cardGameAnimationStartPoints == last->cardGamePointsRequired() &&
             miniGameAnimationStartPoints == last->miniGamePointsRequired());
}

bool KivoBrainTrainingEventInstance::IsEventCompleted() const {
    Shared<KivoBrainTrainingEventRewardsStatus> status = rewardsStatus();
    // Above Third means the fourth badge is recorded. The second condition holds only because the
    // meters are not emptied at the last tier; resetting them there would undo completion.
    return status && status->highestCompletedBadgeTier > Tier::Third && CanProgressToNextTier();
}

bool KivoBrainTrainingEventInstance::ShouldShowPlayfieldButtonDuringSuppression() const {
    // The availability test has to stay first, since the right side dereferences the manager.
    return KivoBrainTrainingEventsManager::IsFeatureAvailable() &&
           KivoBrainTrainingEventsManager::instance()->IsPlayingEventDeal();
}

const KivoBrainTrainingEventInstance::TierList& KivoBrainTrainingEventInstance::GetBrainTrainingTiers() const {
    // Static so that a reference to an empty list can be returned when there is no definition.
    static const TierList none;
    // The own list counts only when it has exactly MAX_TIER entries; an empty or partial one is
    // passed over as a whole and never mixed with the definition's.
    if (brainTrainingTiers.size() == size_t(MAX_TIER)) return brainTrainingTiers;
    Shared<KivoBrainTrainingEventDefinition> definition = eventDefinition();
    // The reference leads into the definition, whose local Shared ends here, so it is usable only
    // while another owner keeps the definition alive.
    return definition ? definition->GetBrainTrainingTiers() : none;
}

const KivoBrainTrainingEventTierPointsConfig* KivoBrainTrainingEventInstance::GetTierPointsConfig(Tier tier) const {
    // Applies the same completeness rule as GetBrainTrainingTiers, so single lookups and totals
    // draw on the same list.
    if (brainTrainingTiers.size() == size_t(MAX_TIER)) {
        for (const KivoBrainTrainingEventTierPointsConfig& config : brainTrainingTiers)
            if (config.badgeTierLevel() == tier) return &config;
        // A list of the right size can still lack a tier, for instance when another one appears
        // twice. The search then goes on in the definition, which logs again if it has no match
        // either.
        KivoLogger::LogErrorFormat(
            "Unable to find KivoBrainTrainingEventTierPointsConfig for tier: {0}, returning default tier instead",
            EnumName(tier));
    }
    Shared<KivoBrainTrainingEventDefinition> definition = eventDefinition();
    return definition ? definition->GetEventPointsConfigForTier(tier) : nullptr;
}

int32_t KivoBrainTrainingEventInstance::CardRequirement() const {
    const KivoBrainTrainingEventTierPointsConfig* config = GetCurrentTierPointsConfig();
    // Without a configuration the requirement is 0: the meter cannot rise above 0, yet it counts
    // as full.
    return config ? config->cardGamePointsRequired() : 0;
}

int32_t KivoBrainTrainingEventInstance::MiniGameRequirement() const {
    const KivoBrainTrainingEventTierPointsConfig* config = GetCurrentTierPointsConfig();
    return config ? config->miniGamePointsRequired() : 0;
}

int32_t KivoBrainTrainingEventInstance::GetTierLevelRequiredPoints() const {
    const KivoBrainTrainingEventTierPointsConfig* config = GetCurrentTierPointsConfig();
    // Both meters together, so requirements of 30 and 10 give 40.
    return config ? config->cardGamePointsRequired() + config->miniGamePointsRequired() : 0;
}

bool KivoBrainTrainingEventInstance::HasCollectedAllCardGamePoints() const {
    return cardGamePoints >= CardRequirement();
}

bool KivoBrainTrainingEventInstance::HasCollectedAllMiniGamePoints() const {
    return miniGamePoints >= MiniGameRequirement();
}

void KivoBrainTrainingEventInstance::IncrementCardGamePoints(int32_t points) {
    // The sum is made in 64 bits so that a huge award cannot overflow before it is clamped. With 8
    // points and 10 required, adding 5 gives 10; with 3 points, adding -5 gives 0.
    int64_t sum = int64_t(cardGamePoints) + points;
    // std::clamp needs ordered bounds, and the inner max keeps the upper one from falling below 0.
    cardGamePoints = int32_t(std::clamp<int64_t>(sum, 0, std::max(0, CardRequirement())));
    // Called after the meter has its final value, so the event's progress is not taken from the
    // old one.
    SyncEventProgress();
}

int32_t KivoBrainTrainingEventInstance::IncrementMiniGamePoints(int32_t points) {
    int32_t old = miniGamePoints;
    int64_t sum = int64_t(miniGamePoints) + points;
    miniGamePoints = int32_t(std::clamp<int64_t>(sum, 0, std::max(0, MiniGameRequirement())));
    SyncEventProgress();
    // Returns what the meter really took, not what was offered: at 8 of 10, an award of 5 returns
    // 2.
    return miniGamePoints - old;
}

// One call passes at most one tier. With Second full, the status records Second, both meters go to
// 0 and the current tier becomes Third.
void KivoBrainTrainingEventInstance::AttemptToProgressToNextTier() {
    if (!CanProgressToNextTier()) return;
    // The badge is recorded before currentTier changes, since the tier just finished is the one
    // earned. Without a status this step is skipped and the tier still advances.
    if (Shared<KivoBrainTrainingEventRewardsStatus> status = rewardsStatus())
        status->highestCompletedBadgeTier = currentTier;
    // Comes after the badge is recorded and before the tier moves on; keep it between the two so
    // that the log call sees the finished tier.
    if (Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance()) hub->LogRewardEarnedAnalytics();
    // Fourth is left out because the number after it names no tier and would have no requirements.
    if (currentTier <= Tier::Third) {
        cardGamePoints = 0;
        miniGamePoints = 0;
        currentTier = Tier(int32_t(currentTier) + 1);
        // Progress is synced once, when the meters and the tier agree again; in between, the new
        // tier would not match the old points.
        SyncEventProgress();
        // A new tier may invite the player to the mini game at once.
        if (Ref<KivoBrainTrainingEventsManager> manager = KivoBrainTrainingEventsManager::instance())
            manager->numDealsUntilNextToastShown = 0;
    }
    // At the last tier the meters stay full, so the event stays completed.
    hasPendingBadgeAnimation = true;
}

// Adds the full requirements of passed tiers to the current meter. With card requirements 10, 20,
// 30 and 40, and 5 points on Third, the total is 10 + 20 + 5 = 35. The list must be in rising tier
// order for this to hold.
int32_t KivoBrainTrainingEventInstance::GetTotalCardGamePointsEarned() const {
    int32_t total = 0;
    for (const KivoBrainTrainingEventTierPointsConfig& config : GetBrainTrainingTiers()) {
        if (config.badgeTierLevel() == currentTier) return total + cardGamePoints;
        total += config.cardGamePointsRequired();
    }
    // Reached when no entry has the current tier; the result is then the sum of the whole list.
    return total;
}

// Counts as the card total does, with the mini game requirements and meter.
int32_t KivoBrainTrainingEventInstance::GetTotalMiniGamePointsEarned() const {
    int32_t total = 0;
    for (const KivoBrainTrainingEventTierPointsConfig& config : GetBrainTrainingTiers()) {
        if (config.badgeTierLevel() == currentTier) return total + miniGamePoints;
        total += config.miniGamePointsRequired();
    }
    return total;
}

// Independent of progress and of list order: requirements of 10, 20, 30 and 40 give 100, the value
// the earned total reaches when the last meter is full.
int32_t KivoBrainTrainingEventInstance::GetTotalCardGamePointsNeeded() const {
    int32_t total = 0;
    for (const KivoBrainTrainingEventTierPointsConfig& config : GetBrainTrainingTiers())
        total += config.cardGamePointsRequired();
    return total;
}

int32_t KivoBrainTrainingEventInstance::GetTotalMiniGamePointsNeeded() const {
    int32_t total = 0;
    for (const KivoBrainTrainingEventTierPointsConfig& config : GetBrainTrainingTiers())
        total += config.miniGamePointsRequired();
    return total;
}

// Writes tier, card points and mini game points, as in "1,10,5;2,20,10;". Only the instance's own
// list is written, so an event living on its definition's tiers gives an empty string, which
// LoadMyData takes as no list.
std::string KivoBrainTrainingEventInstance::CreateTierPointsConfigString() const {
    std::string text;
    for (const KivoBrainTrainingEventTierPointsConfig& config : brainTrainingTiers)
        text += std::to_string(int32_t(config.badgeTierLevel())) + "," +
                std::to_string(config.cardGamePointsRequired()) + "," +
                std::to_string(config.miniGamePointsRequired()) + ";";
    return text;
}

// Reverses CreateTierPointsConfigString. It either returns a complete list or throws a
// FormatException, so callers never see part of one.
KivoBrainTrainingEventInstance::TierList KivoBrainTrainingEventInstance::ParseTierPointsConfigString(
    std::string_view text) {
    // The writer ends each tier with a semicolon; dropping empty pieces keeps that last one from
    // counting as an extra tier.
    std::vector<std::string_view> parts = SplitDroppingEmpty(text, ';');
    if (parts.size() != size_t(MAX_TIER))
        throw FormatException(
            Format("Unable to parse brain training point threshold - data doesn't contain matching number of tiers {0}",
                   EnumName(Tier::Fourth)));
    TierList tiers;
    for (std::string_view part : parts) {
        std::vector<std::string_view> fields = SplitDroppingEmpty(part, ',');
        // Empty fields are dropped as well, so "1,,5" arrives as two fields and is refused here.
        if (fields.size() != 3)
            throw FormatException(
                "Unable to parse brain training point threshold - data per tier does not contain 3 entries!");
        int32_t tier = ReadField(fields[0]);
        int32_t card = ReadField(fields[1]);
        int32_t mini = ReadField(fields[2]);
        // A requirement outside the remote range would cross the meters' bounds or fill them at 0.
        auto outOfRange = [](int32_t v) { return v < 1 || v > MAX_POINT_THRESHOLD; };
        // ReadField turns unreadable text into 0, and 0 fails all three tests, so bad text and bad
        // numbers are refused together.
        if (tier == 0 || outOfRange(card) || outOfRange(mini))
            throw FormatException("Unable to parse brain training point threshold - invalid tier points data");
        // Entries keep the order of the text, on which the earned totals depend.
        tiers.emplace_back(Tier(tier), card, mini);
    }
    return tiers;
}

// The base class writes first and LoadMyData reads in the same order. A new field needs a line in
// both methods under the same key.
void KivoBrainTrainingEventInstance::SaveMyData(KivoIStorageWriter& writer) {
    KivoEventInstanceBase::SaveMyData(writer);
    writer.SetInt(CURRENT_TIER_KEY, int32_t(currentTier));
    writer.SetInt(CARD_GAME_POINTS_KEY, cardGamePoints);
    writer.SetInt(MINI_GAME_POINTS_KEY, miniGamePoints);
    writer.SetInt(MINI_GAME_PENDING_INVALID_POINTS_KEY, miniGamePendingInvalidPoints);
    writer.SetInt(CARD_GAME_PENDING_INVALID_POINTS_KEY, cardGamePendingInvalidPoints);
    writer.SetBool(HAS_SHOWN_NEW_EVENT_POPUP_KEY, hasSeenEventStartedPopup);
    writer.SetBool(HAS_SHOWN_END_EVENT_POPUP_KEY, hasSeenEventEndedPopup);
    writer.SetBool(HAS_USER_SHOWN_SIGN_OF_DISENGAGEMENT_KEY, hasUserShownSignOfDisengagement);
    writer.SetInt(CARD_GAME_ANIMATION_START_POINTS_KEY, cardGameAnimationStartPoints);
    writer.SetInt(MINI_GAME_ANIMATION_START_POINTS_KEY, miniGameAnimationStartPoints);
    writer.SetInt(TOTAL_MINI_GAMES_COMPLETED_KEY, totalMiniGamesCompleted);
    writer.SetBool(HAS_PENDING_BADGE_ANIMATION_KEY, hasPendingBadgeAnimation);
    writer.SetString(EVENT_TIER_POINTS_CONFIG_KEY, CreateTierPointsConfigString());
    writer.SetBool(HAS_SEEN_EVENT_PAGE_KEY, hasSeenEventPage);
}

void KivoBrainTrainingEventInstance::LoadMyData(KivoIStorageReader& reader) {
    KivoEventInstanceBase::LoadMyData(reader);
    // A save without the key starts at 1, the first tier. The exception for a bad tier is not
    // caught here: it leaves this method before any field below is assigned, though the base data
    // is already loaded.
    int32_t tier = reader.GetInt(CURRENT_TIER_KEY, 1);
    // No tier past the last has requirements; its meters would read as full at 0 points.
    if (tier < int32_t(Tier::First) || tier > int32_t(Tier::Fourth))
        throw FormatException("Unknown brain-training tier " + std::to_string(tier));
    currentTier = Tier(tier);
    cardGamePoints = reader.GetInt(CARD_GAME_POINTS_KEY, 0);
    miniGamePoints = reader.GetInt(MINI_GAME_POINTS_KEY, 0);
    miniGamePendingInvalidPoints = reader.GetInt(MINI_GAME_PENDING_INVALID_POINTS_KEY, 0);
    cardGamePendingInvalidPoints = reader.GetInt(CARD_GAME_PENDING_INVALID_POINTS_KEY, 0);
    hasSeenEventStartedPopup = reader.GetBool(HAS_SHOWN_NEW_EVENT_POPUP_KEY, false);
    hasSeenEventEndedPopup = reader.GetBool(HAS_SHOWN_END_EVENT_POPUP_KEY, false);
    hasUserShownSignOfDisengagement = reader.GetBool(HAS_USER_SHOWN_SIGN_OF_DISENGAGEMENT_KEY, false);
    cardGameAnimationStartPoints = reader.GetInt(CARD_GAME_ANIMATION_START_POINTS_KEY, 0);
    miniGameAnimationStartPoints = reader.GetInt(MINI_GAME_ANIMATION_START_POINTS_KEY, 0);
    totalMiniGamesCompleted = reader.GetInt(TOTAL_MINI_GAMES_COMPLETED_KEY, 0);
    hasPendingBadgeAnimation = reader.GetBool(HAS_PENDING_BADGE_ANIMATION_KEY, false);
    hasSeenEventPage = reader.GetBool(HAS_SEEN_EVENT_PAGE_KEY, false);
    // Emptied before reading, so that a missing or malformed string cannot leave an earlier list
    // in force.
    brainTrainingTiers.clear();
    std::string tiers = reader.GetString(EVENT_TIER_POINTS_CONFIG_KEY, "");
    // An empty string is the normal form for an event without its own list, so nothing is logged.
    if (tiers.empty()) return;
    try {
        // The assignment happens only if parsing returns, so after an exception the list is still
        // empty and lookups go to the definition.
        brainTrainingTiers = ParseTierPointsConfigString(tiers);
    } catch (const FormatException& error) {
        // The event falls back to its definition's tiers; the rest stays loaded.
        KivoLogger::LogException(error);
    }
}

/*
 * Registers the fields of the brain-training content types by name and implements their lookups.
 * Picture getters pass a resource definition to its paired resource holder, which yields the
 * sprite. Badge lookups go from a rewards status to its highest tier, then to that tier's
 * configuration and picture, with the blank badge as fallback. Point requirements are found by
 * tier in the same linear way. The music provider asks the events manager for the current track at
 * each call and keeps nothing itself.
 */
#include "events/braintraining/KivoBrainTrainingEventDefinition.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "events/braintraining/KivoBrainTrainingEventInstance.h"
#include "events/braintraining/KivoBrainTrainingEventsManager.h"
#include "events/framework/hub/definitions/KivoMusicTrack.h"

REFLECT_STRUCT(KivoBrainTrainingEventTierPointsConfig) {
    using T = KivoBrainTrainingEventTierPointsConfig;
    r.Field("_badgeTierLevel", &T::_badgeTierLevel);
    r.Field("_cardGamePointsRequired", &T::_cardGamePointsRequired);
    r.Field("_miniGamePointsRequired", &T::_miniGamePointsRequired);
}

// The loaded badgeResource is left out on purpose of this list: it is a runtime result that can be
// had again from the definition.
REFLECT_STRUCT(BrainTrainingEventsBadgeTierConfig) {
    r.Field("badgeTier", &BrainTrainingEventsBadgeTierConfig::badgeTier);
    r.Field("badgeResourceDefinition", &BrainTrainingEventsBadgeTierConfig::badgeResourceDefinition);
}

REFLECT_STRUCT(BrainTrainingIconBarIcons) {
    r.Field("eventHubIconBarIconResourceDef", &BrainTrainingIconBarIcons::eventHubIconBarIconResourceDef);
}

// The strings repeat the member names letter for letter, including the leading underscore where
// there is one. A renamed member needs its string considered apart, since data stored under the
// old name would no longer match. The resource holders beside the definitions are not registered.
REFLECT(KivoBrainTrainingEventAssets) {
    using T = KivoBrainTrainingEventAssets;
    r.Field("eventHubIconResourceDef", &T::eventHubIconResourceDef);
    r.Field("eventHubIconCompletedResourceDef", &T::eventHubIconCompletedResourceDef);
    r.Field("_eventHubIconShadow", &T::_eventHubIconShadow);
    r.Field("emptyIcon", &T::emptyIcon);
    r.Field("eventHubIconBarIconsList", &T::eventHubIconBarIconsList);
    r.Field("eventHubBackgroundResourceDef", &T::eventHubBackgroundResourceDef);
    r.Field("playfieldButtonIconResourceDef", &T::playfieldButtonIconResourceDef);
    r.Field("eventPromptIconResourceDef", &T::eventPromptIconResourceDef);
    r.Field("blankBadgeResourceDefinition", &T::blankBadgeResourceDefinition);
    r.Field("brainTrainingEventsBadgeConfigs", &T::brainTrainingEventsBadgeConfigs);
    r.Field("eventPageBackgroundResourceDefinition", &T::eventPageBackgroundResourceDefinition);
    r.Field("eventPageCardIconResourceDefinition", &T::eventPageCardIconResourceDefinition);
    r.Field("eventPageMiniGameIconResourceDefinition", &T::eventPageMiniGameIconResourceDefinition);
    r.Field("playfieldPointSpriteResourceDefinition", &T::playfieldPointSpriteResourceDefinition);
    r.Field("miniGamePointSpriteResourceDefinition", &T::miniGamePointSpriteResourceDefinition);
}

REFLECT(KivoBrainTrainingEventTheme) {
    r.Field("eventHubWidgetTheme", &KivoBrainTrainingEventTheme::eventHubWidgetTheme);
}

// The badge definition has no fields of its own; its answers are constants or come from the event
// definition and status passed in.
REFLECT_STRUCT(KivoBrainTrainingEventBadgeRewardDefinition) {}

REFLECT_STRUCT(KivoBrainTrainingEventRewards) {
    using T = KivoBrainTrainingEventRewards;
    r.Field("_hasBadgeReward", &T::_hasBadgeReward);
    r.Field("_brainTrainingEventBadgeReward", &T::_brainTrainingEventBadgeReward);
}

REFLECT_STRUCT(BrainTrainingEventGameType) {
    r.Field("brainGameName", &BrainTrainingEventGameType::brainGameName);
    r.Field("brainGameDescription", &BrainTrainingEventGameType::brainGameDescription);
    r.Field("brainGameColor", &BrainTrainingEventGameType::brainGameColor);
}

REFLECT(KivoBrainTrainingEventDefinition) {
    using T = KivoBrainTrainingEventDefinition;
    r.Field("_cardGameTypeData", &T::_cardGameTypeData);
    r.Field("_miniGameTypeData", &T::_miniGameTypeData);
    r.Field("_eventPageBackgroundColor", &T::_eventPageBackgroundColor);
    r.Field("_eventPageNewMiniGameButtonText", &T::_eventPageNewMiniGameButtonText);
    r.Field("_brainTrainingEventAssets", &T::_brainTrainingEventAssets);
    r.Field("_brainTrainingEventRewards", &T::_brainTrainingEventRewards);
    r.Field("brainTrainingEventTheme", &T::brainTrainingEventTheme);
    r.Field("brainTrainingTiers", &T::brainTrainingTiers);
}

REFLECT(KivoBrainTrainingEventDefinitionCollectionSO) {
    r.Field("eventDefinitions", &KivoBrainTrainingEventDefinitionCollectionSO::eventDefinitions);
}

REFLECT(KivoBrainTrainingEventsMusicProviderSO) {}

Shared<Sprite> KivoBrainTrainingEventAssets::eventHubIcon() const {
    return eventHubIconResource.GetAsset(&eventHubIconResourceDef);
}

Shared<Sprite> KivoBrainTrainingEventAssets::eventHubIconCompleted() const {
    return eventHubIconCompletedResource.GetAsset(&eventHubIconCompletedResourceDef);
}

Shared<Sprite> KivoBrainTrainingEventAssets::eventHubBackground() const {
    return eventHubBackgroundResource.GetAsset(&eventHubBackgroundResourceDef);
}

Shared<Sprite> KivoBrainTrainingEventAssets::playfieldButtonIcon() const {
    return playfieldButtonIconResource.GetAsset(&playfieldButtonIconResourceDef);
}

Shared<Sprite> KivoBrainTrainingEventAssets::eventPromptIcon() const {
    return eventPromptIconResource.GetAsset(&eventPromptIconResourceDef);
}

Shared<Sprite> KivoBrainTrainingEventAssets::GetEventHubBarIcon(int32_t index) const {
    // Without this return an empty list would give last = -1, and std::clamp is undefined when its
    // upper bound lies below its lower one.
    if (eventHubIconBarIconsList.empty()) return {};
    int32_t last = int32_t(eventHubIconBarIconsList.size()) - 1;
    // With four icons last is 3, so index 9 gives the fourth icon and index -2 the first.
    return eventHubIconBarIconsList[size_t(std::clamp(index, 0, last))].eventHubIconBarIcon();
}

Shared<Sprite> KivoBrainTrainingEventAssets::blankBadgeSprite() const {
    return blankBadgeResource.GetAsset(&blankBadgeResourceDefinition);
}

Shared<Sprite> KivoBrainTrainingEventAssets::eventPageBackground() const {
    return eventPageBackgroundResource.GetAsset(&eventPageBackgroundResourceDefinition);
}

Shared<Sprite> KivoBrainTrainingEventAssets::eventPageCardIcon() const {
    return eventPageCardIconResource.GetAsset(&eventPageCardIconResourceDefinition);
}

Shared<Sprite> KivoBrainTrainingEventAssets::eventPageMiniGameIcon() const {
    return eventPageMiniGameIconResource.GetAsset(&eventPageMiniGameIconResourceDefinition);
}

Shared<Sprite> KivoBrainTrainingEventAssets::playfieldPointSprite() const {
    return playfieldPointSpriteResource.GetAsset(&playfieldPointSpriteResourceDefinition);
}

Shared<Sprite> KivoBrainTrainingEventAssets::miniGamePointSprite() const {
    return miniGamePointSpriteResource.GetAsset(&miniGamePointSpriteResourceDefinition);
}

const BrainTrainingEventsBadgeTierConfig* KivoBrainTrainingEventAssets::GetBadgeConfigForBadgeTier(
    KivoBrainTrainingEventBadgeTier tier) const {
    // The first entry with the tier wins, so a second one for the same tier is never reached. The
    // pointer returned leads into the vector and is good only until the list changes.
    for (const BrainTrainingEventsBadgeTierConfig& config : brainTrainingEventsBadgeConfigs)
        if (config.badgeTier == tier) return &config;
    // NONE stands for no badge earned, so a list without an entry for it is normal and not worth
    // an error here.
    if (tier != KivoBrainTrainingEventBadgeTier::NONE)
        KivoLogger::LogErrorFormat(
            "Badge Config could not be found for badge tier: {0}. Did you forget to assign it in the inspector?",
            EnumName(tier));
    return nullptr;
}

Shared<Sprite> KivoBrainTrainingEventAssets::GetBadgeSpriteForTier(KivoBrainTrainingEventBadgeTier tier) const {
    if (const BrainTrainingEventsBadgeTierConfig* config = GetBadgeConfigForBadgeTier(tier))
        return config->badgeSprite();
    // This is reached for NONE as well when the list has no such entry. Another tier without an
    // entry logs twice, once in the lookup and once here.
    KivoLogger::LogError("Error: Returning blank sprite as badge config is null. This should not happen.");
    return blankBadgeSprite();
}

Shared<Sprite> KivoBrainTrainingEventBadgeRewardDefinition::GetBadgeSprite(
    const KivoIEventDefinition& definition, const KivoIEventRewardsStatus* status) const {
    // Both arguments arrive as interfaces, so the casts test whether they belong to a
    // brain-training event. A null status also casts to null, and every mismatch ends in an empty
    // sprite instead of the blank badge.
    auto* brain = dynamic_cast<const KivoBrainTrainingEventDefinition*>(&definition);
    auto* record = dynamic_cast<const KivoBrainTrainingEventRewardsStatus*>(status);
    if (!brain || !record || !brain->brainTrainingEventAssets()) return {};
    return brain->brainTrainingEventAssets()->GetBadgeSpriteForTier(record->highestCompletedBadgeTier);
}

std::string BrainTrainingEventGameType::GetPointsToDisplay(int32_t progressPoints, int32_t requiredPoints) {
    // 3 points of 10 read as "3/10"; the numbers are shown as given, with no clamping.
    return std::to_string(progressPoints) + "/" + std::to_string(requiredPoints);
}

const KivoEventHubWidgetThemeDefinition* KivoBrainTrainingEventDefinition::GetEventHubTheme() const {
    // The address points into the theme asset, so it must not be kept longer than that asset
    // lives.
    return brainTrainingEventTheme ? &brainTrainingEventTheme->eventHubWidgetTheme : nullptr;
}

const KivoBrainTrainingEventTierPointsConfig* KivoBrainTrainingEventDefinition::GetEventPointsConfigForTier(
    KivoBrainTrainingEventBadgeTier tier) const {
    // Order does not matter to this search, though the event instance's running totals do depend
    // on it. As with badges, the first entry of a tier wins.
    for (const KivoBrainTrainingEventTierPointsConfig& config : brainTrainingTiers)
        if (config.badgeTierLevel() == tier) return &config;
    // Unlike the badge lookup, this one logs for NONE too, because no requirements are expected to
    // be asked for without a tier.
    KivoLogger::LogErrorFormat("Unable to find KivoBrainTrainingEventTierPointsConfig for tier: {0}", EnumName(tier));
    return nullptr;
}

const MusicTrack* KivoBrainTrainingEventsMusicProviderSO::currentBrainTrainingEventPageThemeMusic() const {
    // Availability is asked first because the next line dereferences the manager.
    if (!KivoBrainTrainingEventsManager::IsFeatureAvailable()) return nullptr;
    return KivoBrainTrainingEventsManager::instance()->GetMusicTrack();
}

Shared<AudioClip> KivoBrainTrainingEventsMusicProviderSO::GetNextSong() {
    const MusicTrack* track = currentBrainTrainingEventPageThemeMusic();
    // An empty clip answers both an unavailable event and a missing track, so callers need only
    // one test.
    return track ? track->audioClip : Shared<AudioClip>();
}

float KivoBrainTrainingEventsMusicProviderSO::GetNextVolume() {
    // The track is looked up again instead of being remembered from GetNextSong. If the event ends
    // between the two calls, the volume becomes 0.
    const MusicTrack* track = currentBrainTrainingEventPageThemeMusic();
    return track ? track->volume : 0.0f;
}

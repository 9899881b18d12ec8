/*
 * Registers the content fields of a holiday week and turns them into the sprites and the hub theme
 * that the event screens ask for. A picture is held as a pair: a registered definition that names
 * it and a mutable resource that loads it, so const getters can load on demand by handing the
 * definition to its resource. Some lookups add a choice on top, such as a fallback picture, a grey
 * or coloured badge, or an index check. The hub theme is not content: it is built from the map
 * theme when requested.
 */
#include "events/holiday/KivoHolidayEventDefinition.h"

#include "core/logging/KivoLogger.h"
#include "engine/base/Exception.h"
#include "events/framework/maps/config/KivoSagaMapBlockerTheme.h"
#include "events/holiday/KivoHolidayEventBadgeStatus.h"
#include "goals/objective/KivoObjectiveHeaderTheme.h"

// Only the definition is registered. The loaded resource beside it is run-time state, which a copy
// of the container also leaves behind.
REFLECT_STRUCT(KivoHolidayDecorationResourcesContainer) {
    r.Field("decorationRevealedResourceDefinition",
            &KivoHolidayDecorationResourcesContainer::decorationRevealedResourceDefinition);
}

REFLECT(KivoHolidayEventAssets) {
    using T = KivoHolidayEventAssets;
    r.Field("eventHubIconResourceDef", &T::eventHubIconResourceDef);
    r.Field("eventHubIconCompletedResourceDef", &T::eventHubIconCompletedResourceDef);
    // A direct sprite reference, unlike the bundle definitions around it, so
    // eventHubLockedOverlay() can fall back on it without another bundle lookup.
    r.Field("_eventHubIconShadow", &T::_eventHubIconShadow);
    r.Field("eventHubLockedResourceDef", &T::eventHubLockedResourceDef);
    r.Field("eventHubBackgroundResourceDef", &T::eventHubBackgroundResourceDef);
    r.Field("playfieldButtonIconResourceDef", &T::playfieldButtonIconResourceDef);
    r.Field("eventPromptIconResourceDef", &T::eventPromptIconResourceDef);
    r.Field("badgeResourceDefinition", &T::badgeResourceDefinition);
    r.Field("grayscaleBadgeResourceDefinition", &T::grayscaleBadgeResourceDefinition);
    r.Field("markerResourceDefinition", &T::markerResourceDefinition);
    r.Field("decorationRevealedResources", &T::decorationRevealedResources);
}

// mapBackgroundResource is left out on purpose of the list: mapBackgroundSprite() fills it at run
// time from the definition registered here.
REFLECT(KivoHolidayEventMapTheme) {
    using T = KivoHolidayEventMapTheme;
    r.Field("mapBackgroundColor", &T::mapBackgroundColor);
    r.Field("mapPathColor", &T::mapPathColor);
    r.Field("mapPathFilledColor", &T::mapPathFilledColor);
    r.Field("StartColor", &T::StartColor);
    r.Field("mapBackgroundResourceDefinition", &T::mapBackgroundResourceDefinition);
    r.Field("nodeBaseColor", &T::nodeBaseColor);
    r.Field("nodeDarkColor", &T::nodeDarkColor);
    r.Field("nodeOuterCircleColor", &T::nodeOuterCircleColor);
    r.Field("nodeOutlineColor", &T::nodeOutlineColor);
    r.Field("nodeOutlineFilledColor", &T::nodeOutlineFilledColor);
    r.Field("nodeChallengeBaseColor", &T::nodeChallengeBaseColor);
    r.Field("nodeChallengeDarkColor", &T::nodeChallengeDarkColor);
    r.Field("nodeChallengeOuterCircleColor", &T::nodeChallengeOuterCircleColor);
    r.Field("nodeChallengeOutlineColor", &T::nodeChallengeOutlineColor);
    r.Field("nodeChallengeOutlineFilledColor", &T::nodeChallengeOutlineFilledColor);
    r.Field("decorationNodeCenterColor", &T::decorationNodeCenterColor);
    r.Field("decorationNodeIconLockedColor", &T::decorationNodeIconLockedColor);
    r.Field("decorationNodeIconUnlockedColor", &T::decorationNodeIconUnlockedColor);
    r.Field("decorationCardBackColor", &T::decorationCardBackColor);
    r.Field("decorationCardBackOutlineColor", &T::decorationCardBackOutlineColor);
    r.Field("subheaderColor", &T::subheaderColor);
    r.Field("dividerColor", &T::dividerColor);
    r.Field("progressionColor", &T::progressionColor);
    r.Field("buttonColor", &T::buttonColor);
}

// badgeReward() returns a pointer to a member and so is never null. Whether the week has a badge
// is told by this flag alone.
REFLECT_STRUCT(KivoHolidayEventRewards) { r.Field("_hasBadgeReward", &KivoHolidayEventRewards::_hasBadgeReward); }

// hubTheme_ is not registered because GetEventHubTheme() replaces it on each call.
REFLECT(KivoHolidayEventDefinition) {
    using T = KivoHolidayEventDefinition;
    r.Field("_holidayEventAssets", &T::_holidayEventAssets);
    r.Field("_holidayEventRewards", &T::_holidayEventRewards);
    r.Field("mapTheme", &T::mapTheme);
    r.Field("headerTheme", &T::headerTheme);
    r.Field("blockerTheme", &T::blockerTheme);
}

REFLECT(KivoHolidayEventDefinitionCollectionSO) {
    using T = KivoHolidayEventDefinitionCollectionSO;
    // The list is inherited from the collection template and reached through the using-declaration
    // in the class.
    r.Field("eventDefinitions", &T::eventDefinitions);
    r.Field("blockerThemeDirectory", &T::blockerThemeDirectory);
}

Shared<Sprite> KivoHolidayEventAssets::eventHubIcon() const {
    return eventHubIconResource.GetAsset(&eventHubIconResourceDef);
}

Shared<Sprite> KivoHolidayEventAssets::eventHubIconCompleted() const {
    return eventHubIconCompletedResource.GetAsset(&eventHubIconCompletedResourceDef);
}

// Two things lead to the shadow: no locked picture is set, or one is set but does not load. The
// shadow itself may be null if content gives none, so callers still have to allow for an empty
// result.
Shared<Sprite> KivoHolidayEventAssets::eventHubLockedOverlay() const {
    if (eventHubLockedResourceDef.IsSet())
        if (Shared<Sprite> locked = eventHubLockedResource.GetAsset(&eventHubLockedResourceDef)) return locked;
    return _eventHubIconShadow;
}

Shared<Sprite> KivoHolidayEventAssets::eventHubBackground() const {
    return eventHubBackgroundResource.GetAsset(&eventHubBackgroundResourceDef);
}

Shared<Sprite> KivoHolidayEventAssets::playfieldButtonIcon() const {
    return playfieldButtonIconResource.GetAsset(&playfieldButtonIconResourceDef);
}

Shared<Sprite> KivoHolidayEventAssets::eventPromptIcon() const {
    return eventPromptIconResource.GetAsset(&eventPromptIconResourceDef);
}

// Throws for every index, so code that draws a reward row must not ask this event for its icons.
// eventHubIconBarEmptyIcon(), by contrast, just returns none.
Shared<Sprite> KivoHolidayEventAssets::GetEventHubBarIcon(int32_t) const {
    throw NotImplementedException("The holiday event has no hub reward row");
}

Shared<Sprite> KivoHolidayEventAssets::badgeSprite() const { return badgeResource.GetAsset(&badgeResourceDefinition); }

Shared<Sprite> KivoHolidayEventAssets::grayscaleBadgeSprite() const {
    return grayscaleBadgeResource.GetAsset(&grayscaleBadgeResourceDefinition);
}

Shared<Sprite> KivoHolidayEventAssets::markerSprite() const {
    return markerResource.GetAsset(&markerResourceDefinition);
}

// The status is a plain number, as GetCurrentRewardStatusValue() gives it, and has no lower limit
// here. SecondBadge itself still takes the grey branch; one above it goes straight to colour. A
// grey picture that is unset or does not load also ends in colour, so a missing grey asset does
// not leave the badge blank.
Shared<Sprite> KivoHolidayEventAssets::GetBadgeSpriteForStatus(int32_t status) const {
    // Up to the second badge the week shows the grey picture.
    if (status <= int32_t(KivoHolidayEventBadgeStatus::SecondBadge) && grayscaleBadgeIsSet())
        if (Shared<Sprite> grey = grayscaleBadgeSprite()) return grey;
    return badgeSprite();
}

std::vector<Shared<Sprite>> KivoHolidayEventAssets::GetDecorationRevealedSprites() const {
    std::vector<Shared<Sprite>> out;
    out.reserve(decorationRevealedResources.size());
    // A picture that does not load still adds its empty entry. That keeps positions aligned: entry
    // 2 here is the same decoration as GetRevealedDecorationByIndex(2).
    for (const DecorationResourcesContainer& d : decorationRevealedResources)
        out.push_back(d.decorationRevealedSprite());
    return out;
}

Shared<Sprite> KivoHolidayEventAssets::GetRevealedDecorationByIndex(int32_t index) const {
    // With three decorations, 0 to 2 pass, while 3 and -1 are logged and return none; an empty
    // list refuses every index. A valid index whose picture does not load also returns none, but
    // without this log line.
    if (index < 0 || size_t(index) >= decorationRevealedResources.size()) {
        KivoLogger::LogErrorFormat("Unable to load decoration revealed Sprite at index {0} - index out of range",
                                   index);
        return {};
    }
    return decorationRevealedResources[size_t(index)].decorationRevealedSprite();
}

const KivoEventHubWidgetThemeDefinition* KivoHolidayEventDefinition::GetEventHubTheme() const {
    // Assigning the new theme destroys the previous one, so a caller must not keep the old pointer
    // across calls. Building afresh also means that a change to the map theme shows up at the next
    // call.
    hubTheme_ = std::make_unique<KivoEventHubWidgetThemeDefinition>();
    // Without a map theme the hub theme keeps its own defaults, including its background image
    // type, and the result is still not null.
    if (mapTheme) {
        hubTheme_->headerColor = mapTheme->mapBackgroundColor;
        hubTheme_->footerColor = mapTheme->subheaderColor;
        hubTheme_->backgroundImageSettings.backgroundImageType = ImageType::Tiled;
    }
    return hubTheme_.get();
}

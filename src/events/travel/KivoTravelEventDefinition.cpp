/*
 * Registers the content fields of the travel event's assets, theme, rewards and definition, and
 * fetches the pictures and map props that live in bundles. Each bundled item is a pair: a
 * registered definition that says what to load, and an unregistered, mutable resource that
 * GetAsset works through, so const getters can use it. The badge and locked overlay getters add a
 * fallback for a picture that is unset or does not load.
 */
#include "events/travel/KivoTravelEventDefinition.h"

#include "engine/base/Exception.h"
#include "events/framework/maps/config/KivoSagaMapBlockerTheme.h"
#include "events/framework/maps/props/KivoSagaMapPropsDefinitions.h"
#include "goals/objective/KivoObjectiveHeaderTheme.h"

// Only the definitions and the two direct sprites are content. The resource members beside them
// are runtime state and stay out of this list, so a new bundled picture needs its definition added
// here but not its resource.
REFLECT(KivoTravelEventAssets) {
    using T = KivoTravelEventAssets;
    r.Field("eventHubIconResourceDef", &T::eventHubIconResourceDef);
    r.Field("eventHubIconCompletedResourceDef", &T::eventHubIconCompletedResourceDef);
    r.Field("eventHubLockedResourceDef", &T::eventHubLockedResourceDef);
    r.Field("eventHubBackgroundResourceDef", &T::eventHubBackgroundResourceDef);
    r.Field("playfieldButtonIconResourceDef", &T::playfieldButtonIconResourceDef);
    r.Field("eventPromptIconResourceDef", &T::eventPromptIconResourceDef);
    r.Field("badgeResourceDefinition", &T::badgeResourceDefinition);
    r.Field("grayscaleBadgeResourceDefinition", &T::grayscaleBadgeResourceDefinition);
    r.Field("_eventHubIconShadow", &T::_eventHubIconShadow);
    r.Field("_markerSprite", &T::_markerSprite);
}

REFLECT(KivoTravelEventMapTheme) {
    using T = KivoTravelEventMapTheme;
    r.Field("mapBackgroundBaseColor", &T::mapBackgroundBaseColor);
    r.Field("mapBackgroundGradientColor", &T::mapBackgroundGradientColor);
    r.Field("propsResourceDefinition", &T::propsResourceDefinition);
    r.Field("nodeConfigThemeData", &T::nodeConfigThemeData);
    r.Field("pathSegmentBaseColor", &T::pathSegmentBaseColor);
    r.Field("blockerSpriteResourceDefinition", &T::blockerSpriteResourceDefinition);
    r.Field("mapBackgroundColor", &T::mapBackgroundColor);
    r.Field("subheaderColor", &T::subheaderColor);
    r.Field("dividerColor", &T::dividerColor);
    r.Field("progressionColor", &T::progressionColor);
    r.Field("buttonColor", &T::buttonColor);
    r.Field("eventHubWidgetTheme", &T::eventHubWidgetTheme);
    r.Field("musicTrack", &T::musicTrack);
}

// Has no fields because the badge's look is worked out at draw time from the event definition, the
// status and the travel manager's config.
REFLECT_STRUCT(KivoTravelEventBadgeRewardDefinition) {}

REFLECT_STRUCT(KivoTravelEventRewards) {
    using T = KivoTravelEventRewards;
    r.Field("_hasBadgeReward", &T::_hasBadgeReward);
    r.Field("_travelEventBadgeReward", &T::_travelEventBadgeReward);
}

REFLECT(KivoTravelEventDefinition) {
    using T = KivoTravelEventDefinition;
    r.Field("_travelEventAssets", &T::_travelEventAssets);
    r.Field("_travelEventRewards", &T::_travelEventRewards);
    r.Field("mapTheme", &T::mapTheme);
    r.Field("headerTheme", &T::headerTheme);
    r.Field("blockerTheme", &T::blockerTheme);
}

REFLECT(KivoTravelEventDefinitionCollectionSO) {
    // The member is inherited from the collection template; the class makes it public with a using
    // declaration, which lets it be named here.
    r.Field("eventDefinitions", &KivoTravelEventDefinitionCollectionSO::eventDefinitions);
}

REFLECT(KivoTravelEventsMusicProviderSO) {}

Shared<Sprite> KivoTravelEventAssets::eventHubIcon() const {
    // The definition is passed by address with each call, so it must stay a member that lives as
    // long as the resource.
    return eventHubIconResource.GetAsset(&eventHubIconResourceDef);
}

Shared<Sprite> KivoTravelEventAssets::eventHubIconCompleted() const {
    return eventHubIconCompletedResource.GetAsset(&eventHubIconCompletedResourceDef);
}

Shared<Sprite> KivoTravelEventAssets::eventHubBackground() const {
    return eventHubBackgroundResource.GetAsset(&eventHubBackgroundResourceDef);
}

Shared<Sprite> KivoTravelEventAssets::playfieldButtonIcon() const {
    return playfieldButtonIconResource.GetAsset(&playfieldButtonIconResourceDef);
}

Shared<Sprite> KivoTravelEventAssets::eventPromptIcon() const {
    return eventPromptIconResource.GetAsset(&eventPromptIconResourceDef);
}

Shared<Sprite> KivoTravelEventAssets::GetEventHubBarIcon(int32_t) const {
    // The index is ignored, since every call throws. Code that handles events through the shared
    // assets interface must not ask a travel event for bar icons.
    throw NotImplementedException("The travel event has no hub reward row");
}

Shared<Sprite> KivoTravelEventAssets::badgeSprite() const { return badgeResource.GetAsset(&badgeResourceDefinition); }

Shared<Sprite> KivoTravelEventAssets::grayscaleBadgeSprite() const {
    return grayscaleBadgeResource.GetAsset(&grayscaleBadgeResourceDefinition);
}

Shared<Sprite> KivoTravelEventAssets::GetEventHubLockedOverlay() const {
    // Two separate cases end at the shadow below: no locked picture is set, or one is set but
    // gives no sprite. The shadow itself may be null if content leaves it out.
    if (eventHubLockedResourceDef.IsSet())
        if (Shared<Sprite> locked = eventHubLockedResource.GetAsset(&eventHubLockedResourceDef)) return locked;
    return _eventHubIconShadow;
}

Shared<Sprite> KivoTravelEventAssets::GetBadgeSpriteForStatus(KivoTravelEventBadgeStatus status) const {
    // Relies on the enum values rising with the badges: NONE (0), FirstBadge (1) and SecondBadge
    // (2) pass the test and take the grey picture, while ThirdBadge (3) goes straight to the full
    // one. If the grey picture is unset or does not load, the lower statuses show the full badge
    // too.
    if (status <= KivoTravelEventBadgeStatus::SecondBadge && grayscaleBadgeIsSet())
        if (Shared<Sprite> grey = grayscaleBadgeSprite()) return grey;
    return badgeSprite();
}

Shared<KivoSagaMapPropsDefinitions> KivoTravelEventMapTheme::propsDefinitions() const {
    // Props are optional in a theme: an unset definition returns none without touching the
    // resource.
    if (!propsResourceDefinition.IsSet()) return {};
    return propsResource.GetAsset(&propsResourceDefinition);
}

Shared<Sprite> KivoTravelEventMapTheme::blockerSprite() const {
    // As with the props, a theme without its own blocker picture gives none, so callers must be
    // ready for a null sprite.
    if (!blockerSpriteResourceDefinition.IsSet()) return {};
    return blockerSpriteResource.GetAsset(&blockerSpriteResourceDefinition);
}

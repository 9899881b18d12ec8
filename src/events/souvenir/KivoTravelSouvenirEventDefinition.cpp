/*
 * Registers the content fields of the souvenir event types by name and answers their picture and
 * music lookups. A bundled picture is a pair: a definition that content fills in, and a resource
 * object that receives a pointer to that definition on each request. Badge pictures are reached
 * from a status index through a checked cast of the event definition and then the status switch in
 * the assets. Music comes from the events manager at the moment of the call, since the provider
 * keeps no track of its own.
 */
#include "events/souvenir/KivoTravelSouvenirEventDefinition.h"

#include "engine/base/Exception.h"
#include "events/framework/maps/config/KivoSagaMapBlockerTheme.h"
#include "events/framework/maps/props/KivoSagaMapPropsDefinitions.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "goals/objective/KivoObjectiveHeaderTheme.h"

// The definitions and the two direct sprites are registered, while the mutable resource members
// beside them are left out because they are runtime state. A new bundled picture therefore needs
// its definition listed here and its resource kept out.
REFLECT(KivoTravelSouvenirEventAssets) {
    using T = KivoTravelSouvenirEventAssets;
    r.Field("eventHubIconResourceDef", &T::eventHubIconResourceDef);
    r.Field("eventHubIconCompletedResourceDef", &T::eventHubIconCompletedResourceDef);
    r.Field("eventHubLockedResourceDef", &T::eventHubLockedResourceDef);
    r.Field("eventHubBackgroundResourceDef", &T::eventHubBackgroundResourceDef);
    r.Field("playfieldButtonIconResourceDef", &T::playfieldButtonIconResourceDef);
    r.Field("eventPromptIconResourceDef", &T::eventPromptIconResourceDef);
    r.Field("stickerResourceDefinition", &T::stickerResourceDefinition);
    r.Field("stampsResourceDefinition", &T::stampsResourceDefinition);
    r.Field("keychainResourceDefinition", &T::keychainResourceDefinition);
    r.Field("_eventHubIconShadow", &T::_eventHubIconShadow);
    r.Field("_markerSprite", &T::_markerSprite);
}

REFLECT(KivoTravelSouvenirEventMapTheme) {
    using T = KivoTravelSouvenirEventMapTheme;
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

// There are no fields of its own to register, but this is the type of the one field that the
// rewards register below.
REFLECT_STRUCT(KivoTravelSouvenirEventBadgeRewardDefinition) {}

REFLECT_STRUCT(KivoTravelSouvenirEventRewards) {
    r.Field("_travelSouvenirEventBadgeReward", &KivoTravelSouvenirEventRewards::_travelSouvenirEventBadgeReward);
}

REFLECT(KivoTravelSouvenirEventDefinition) {
    using T = KivoTravelSouvenirEventDefinition;
    r.Field("_travelSouvenirEventAssets", &T::_travelSouvenirEventAssets);
    r.Field("_travelSouvenirEventRewards", &T::_travelSouvenirEventRewards);
    r.Field("mapTheme", &T::mapTheme);
    r.Field("headerTheme", &T::headerTheme);
    r.Field("blockerTheme", &T::blockerTheme);
}

REFLECT(KivoTravelSouvenirEventDefinitionCollectionSO) {
    r.Field("eventDefinitions", &KivoTravelSouvenirEventDefinitionCollectionSO::eventDefinitions);
}

// Empty because the provider holds no content: clip and volume are read from the manager's current
// track.
REFLECT(KivoTravelSouvenirEventsMusicProviderSO) {}

// ---- assets

Shared<Sprite> KivoTravelSouvenirEventAssets::eventHubIcon() const {
    return eventHubIconResource.GetAsset(&eventHubIconResourceDef);
}
Shared<Sprite> KivoTravelSouvenirEventAssets::eventHubIconCompleted() const {
    return eventHubIconCompletedResource.GetAsset(&eventHubIconCompletedResourceDef);
}
Shared<Sprite> KivoTravelSouvenirEventAssets::eventHubBackground() const {
    return eventHubBackgroundResource.GetAsset(&eventHubBackgroundResourceDef);
}
Shared<Sprite> KivoTravelSouvenirEventAssets::playfieldButtonIcon() const {
    return playfieldButtonIconResource.GetAsset(&playfieldButtonIconResourceDef);
}
Shared<Sprite> KivoTravelSouvenirEventAssets::eventPromptIcon() const {
    return eventPromptIconResource.GetAsset(&eventPromptIconResourceDef);
}
// Throws where eventHubIconBarEmptyIcon merely returns an empty sprite, so code that walks reward
// icons for events in general must leave souvenir events out before it calls this.
Shared<Sprite> KivoTravelSouvenirEventAssets::GetEventHubBarIcon(int32_t) const {
    throw NotImplementedException("The souvenir event has no hub reward row");
}
Shared<Sprite> KivoTravelSouvenirEventAssets::stickerSprite() const {
    return stickerResource.GetAsset(&stickerResourceDefinition);
}
Shared<Sprite> KivoTravelSouvenirEventAssets::stampSprite() const {
    return stampResource.GetAsset(&stampsResourceDefinition);
}
Shared<Sprite> KivoTravelSouvenirEventAssets::keychainSprite() const {
    return keychainResource.GetAsset(&keychainResourceDefinition);
}

Shared<Sprite> KivoTravelSouvenirEventAssets::GetEventHubLockedOverlay() const {
    // An unset definition is not requested at all, and a set one that yields no sprite falls
    // through as well. The shadow may itself be empty, so a caller can still end up without a
    // picture.
    if (eventHubLockedResourceDef.IsSet())
        if (Shared<Sprite> locked = eventHubLockedResource.GetAsset(&eventHubLockedResourceDef)) return locked;
    return _eventHubIconShadow;
}

Shared<Sprite> KivoTravelSouvenirEventAssets::GetBadgeSpriteForStatus(KivoTravelSouvenirEventBadgeStatus status) const {
    switch (status) {
        case KivoTravelSouvenirEventBadgeStatus::FirstBadge:
            return stickerSprite();
        case KivoTravelSouvenirEventBadgeStatus::SecondBadge:
            return stampSprite();
        case KivoTravelSouvenirEventBadgeStatus::ThirdBadge:
            return keychainSprite();
        // Takes NONE and also integers that match no status, which can occur because the rewards
        // status casts its stored number to the enum without a range check.
        default:
            return {};
    }
}

Shared<Sprite> KivoTravelSouvenirEventBadgeRewardDefinition::GetBadgeSpriteForCustomStatusIndex(
    const KivoIEventDefinition* definition, int32_t index) const {
    // The cast gives null both for a null definition and for one of another event type, so the
    // single test below covers both.
    auto* souvenir = dynamic_cast<const KivoTravelSouvenirEventDefinition*>(definition);
    // The range is tested on the plain integer before the cast to the enum. NONE passes and gets
    // its empty sprite from the switch. The upper bound is tied to ThirdBadge, so a status added
    // after it stays rejected until this line changes too. The assets are tested last because that
    // call needs a valid souvenir pointer.
    if (!souvenir || index < int32_t(KivoTravelSouvenirEventBadgeStatus::NONE) ||
        index > int32_t(KivoTravelSouvenirEventBadgeStatus::ThirdBadge) || !souvenir->travelSouvenirEventAssets())
        return {};
    return souvenir->travelSouvenirEventAssets()->GetBadgeSpriteForStatus(KivoTravelSouvenirEventBadgeStatus(index));
}

// ---- map theme

Shared<KivoSagaMapPropsDefinitions> KivoTravelSouvenirEventMapTheme::propsDefinitions() const {
    // An unset definition gives an empty result without asking the resource, so a theme may leave
    // out its props.
    if (!propsResourceDefinition.IsSet()) return {};
    return propsResource.GetAsset(&propsResourceDefinition);
}

Shared<Sprite> KivoTravelSouvenirEventMapTheme::blockerSprite() const {
    if (!blockerSpriteResourceDefinition.IsSet()) return {};
    return blockerSpriteResource.GetAsset(&blockerSpriteResourceDefinition);
}

// ---- music

const MusicTrack* KivoTravelSouvenirEventsMusicProviderSO::currentTravelSouvenirEventMapThemeMusic() const {
    // This test has to stay ahead of the next line, which uses the manager instance without a null
    // test of its own.
    if (!KivoTravelSouvenirEventsManager::IsFeatureAvailable()) return nullptr;
    return KivoTravelSouvenirEventsManager::instance()->GetMusicTrack();
}

Shared<AudioClip> KivoTravelSouvenirEventsMusicProviderSO::GetNextSong() {
    // Song and volume each look the track up again, so both follow a change of the active event,
    // and neither keeps a pointer between calls.
    const MusicTrack* track = currentTravelSouvenirEventMapThemeMusic();
    return track ? track->audioClip : nullptr;
}

float KivoTravelSouvenirEventsMusicProviderSO::GetNextVolume() {
    const MusicTrack* track = currentTravelSouvenirEventMapThemeMusic();
    // Volume 0 goes with the null clip that GetNextSong returns in the same situation.
    return track ? track->volume : 0.0f;
}

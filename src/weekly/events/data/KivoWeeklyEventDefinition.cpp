/*
 * Registers the fields of weekly event definitions for reflection and fetches their pictures on
 * request. A picture is described by a registered resource definition and fetched through a
 * separate resource member, which is not registered; the accessors pass the first to the second.
 * Badges come in grey or colour depending on the status, with colour as the fallback. Decorations
 * are a list, read whole or by index.
 */
#include "weekly/events/data/KivoWeeklyEventDefinition.h"

#include "core/logging/KivoLogger.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "events/framework/maps/config/KivoSagaMapBlockerTheme.h"
#include "goals/objective/KivoObjectiveHeaderTheme.h"

// The name strings are given apart from the member pointers, so renaming a member does not change
// the name it is registered under. For the background picture only the definition is listed, not
// the resource that fetches it.
REFLECT(KivoEventMapTheme) {
    using T = KivoEventMapTheme;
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

// The element type of the decorationRevealedResources list registered below, so it needs its own
// description.
REFLECT_STRUCT(DecorationResourcesContainer) {
    r.Field("decorationRevealedResourceDefinition",
            &DecorationResourcesContainer::decorationRevealedResourceDefinition);
}

REFLECT(KivoWeeklyEventResources) {
    using T = KivoWeeklyEventResources;
    r.Field("badgeResourceDefinition", &T::badgeResourceDefinition);
    r.Field("grayscaleBadgeResourceDefinition", &T::grayscaleBadgeResourceDefinition);
    r.Field("markerResourceDefinition", &T::markerResourceDefinition);
    r.Field("decorationRevealedResources", &T::decorationRevealedResources);
}

// Ties the parts together: the map theme and the resources registered above, and the header and
// blocker themes declared elsewhere.
REFLECT(KivoWeeklyEventDefinition) {
    using T = KivoWeeklyEventDefinition;
    r.Field("locationName", &T::locationName);
    r.Field("mapTheme", &T::mapTheme);
    r.Field("headerTheme", &T::headerTheme);
    r.Field("blockerTheme", &T::blockerTheme);
    r.Field("eventResources", &T::eventResources);
}

Shared<Sprite> KivoEventMapTheme::mapBackgroundSprite() {
    // A theme without a picture of its own leaves the map's ground as it is.
    if (!mapBackgroundResourceDefinition.IsSet()) return nullptr;
    return mapBackgroundResource.GetAsset(&mapBackgroundResourceDefinition);
}

Shared<Texture> KivoWeeklyEventResources::badgeTexture() { return badgeResource.GetAsset(&badgeResourceDefinition); }

// Does not test whether a grey badge is configured; GetBadgeTextureForStatus does that before
// calling.
Shared<Texture> KivoWeeklyEventResources::grayscaleBadgeTexture() {
    return grayscaleBadgeResource.GetAsset(&grayscaleBadgeResourceDefinition);
}

Shared<Sprite> KivoWeeklyEventResources::markerSprite() { return markerResource.GetAsset(&markerResourceDefinition); }

namespace {
// Statuses above the second badge are drawn in colour.
constexpr int LAST_GREY_STATUS = 2;
}  // namespace

Shared<Texture> KivoWeeklyEventResources::GetBadgeTextureForStatus(int status) {
    // With a grey badge configured, status 2 gives grey and status 3 gives colour. Without one,
    // every status gives colour.
    if (status > LAST_GREY_STATUS || !grayscaleBadgeTextureIsSet()) return badgeTexture();
    Shared<Texture> grey = grayscaleBadgeTexture();
    // A configured grey badge may still yield no texture; the colour badge is then shown rather
    // than nothing.
    return grey ? grey : badgeTexture();
}

// Makes the same choice as GetBadgeTextureForStatus, but for a Sprite. It uses the same two
// definitions with separate legacy resource members, since the other pair yields a Texture.
Shared<Sprite> KivoWeeklyEventResources::GetBadgeSpriteForStatus(int status) {
    if (status <= LAST_GREY_STATUS && grayscaleBadgeTextureIsSet()) {
        Shared<Sprite> grey = legacyGrayscaleBadgeResource.GetAsset(&grayscaleBadgeResourceDefinition);
        // A grey sprite that could not be obtained falls through to the colour one below.
        if (grey) return grey;
    }
    return legacyBadgeResource.GetAsset(&badgeResourceDefinition);
}

std::vector<Shared<Texture>> KivoWeeklyEventResources::GetDecorationRevealedTextures() {
    std::vector<Shared<Texture>> out;
    // Walks by reference so that GetAsset works on the resource held in the list, not on a copy.
    // Empty results are kept, so positions match the indices of GetRevealedDecorationByIndex.
    for (DecorationResourcesContainer& d : decorationRevealedResources)
        out.push_back(d.decorationRevealedResource.GetAsset(&d.decorationRevealedResourceDefinition));
    return out;
}

Shared<Texture> KivoWeeklyEventResources::GetRevealedDecorationByIndex(int argIndex) {
    // With three decorations, 0 to 2 are valid, while -1 and 3 are logged and give null. The sign
    // is tested before the cast to an unsigned size.
    if (argIndex < 0 || size_t(argIndex) >= decorationRevealedResources.size()) {
        KivoLogger::LogErrorFormat("Unable to load decoration revealed texture at index {0} - index out of range",
                                   argIndex);
        return {};
    }
    // Only the requested decoration is fetched, unlike in GetDecorationRevealedTextures, which
    // goes through them all.
    DecorationResourcesContainer& d = decorationRevealedResources[size_t(argIndex)];
    return d.decorationRevealedResource.GetAsset(&d.decorationRevealedResourceDefinition);
}

/*
 * Draws a badge level from its record in the map's configuration, in two looks: the badge with its
 * outline once the level is achieved, the lock and the locked picture before that. UpdateState
 * stores the level and the state, then UpdateVisualState looks up the record by the stored level
 * and repaints the parts. The unlock animation and the highest-level effect go to
 * KivoSagaMapNodeButtonEffects without using the record.
 */
#include "events/framework/maps/buttons/KivoEventsHubSagaMapLevelNodeButtonBadge.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "events/framework/maps/buttons/KivoSagaMapNodeButtonEffects.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapConfigData.h"

REFLECT(KivoEventsHubSagaMapLevelNodeButtonBadge) {
    using C = KivoEventsHubSagaMapLevelNodeButtonBadge;
    r.Field("markerPosition", &C::markerPosition);
    r.Field("outlineSprite", &C::outlineSprite);
    r.Field("shadowSprite", &C::shadowSprite);
    r.Field("baseSprite", &C::baseSprite);
    r.Field("lockParent", &C::lockParent);
    r.Field("lockAnimation", &C::lockAnimation);
    r.Field("lockAnimationClip", &C::lockAnimationClip);
    r.Field("lockSprites", &C::lockSprites);
    r.Field("achievedMarker", &C::achievedMarker);
    r.Field("highestUnlockLevelEffect", &C::highestUnlockLevelEffect);
    r.Field("lockedBadgeSprite", &C::lockedBadgeSprite);
}

namespace {
// These helpers skip an empty reference, so a button may leave parts out. Show switches the part's
// whole node on or off, while Paint and Tint change only the renderer.
template <class Comp>
void Show(const Ref<Comp>& part, bool shown) {
    if (part) part->node().SetActive(shown);
}
void Paint(const Ref<SpriteRenderer>& renderer, const Shared<Sprite>& sprite) {
    if (renderer) renderer->sprite = sprite;
}
void Tint(const Ref<SpriteRenderer>& renderer, const Color& color) {
    if (renderer) renderer->color = color;
}
}  // namespace

void KivoEventsHubSagaMapLevelNodeButtonBadge::UpdateState(int levelNumber, NodeState state, bool) {
    // The number must be stored before UpdateVisualState runs, because the record is found by
    // displayedLevelNumber.
    if (levelNumber != displayedLevelNumber) {
        displayedLevelNumber = levelNumber;
        UpdateLevelNumberText(levelNumber);
    }
    currentState = state;
    UpdateVisualState(state);
}

void KivoEventsHubSagaMapLevelNodeButtonBadge::UpdateVisualState(NodeState state) {
    if (!sagaMapConfigData) return;
    Shared<KivoEventsHubSagaMapBadgeNodeConfigData> look =
        sagaMapConfigData->GetBadgeNodeConfigIfAny(displayedLevelNumber);
    // Without a record the parts keep what they showed before, though currentState has already
    // changed.
    if (!look) return;
    if (state == NodeState::Achieved) {
        if (lockParent) lockParent->SetActive(false);
        Show(baseSprite, true);
        Show(outlineSprite, true);
        Paint(baseSprite, look->badgeSprite);
        Tint(baseSprite, look->badgeUnlockedColor);
        Paint(outlineSprite, look->badgeFillSprite);
    } else {
        // Each branch undoes what the other shows, because a button given another level may go
        // from achieved back to locked.
        Show(baseSprite, false);
        Show(outlineSprite, false);
        if (lockParent) lockParent->SetActive(true);
        for (const auto& lock : lockSprites) Tint(lock, look->badgeLockedColor);
        Paint(lockedBadgeSprite, look->badgeLockedSprite);
        // An unlocked level that is not won yet holds the clip at its end, and other states here
        // hold it at its start: a clip of 0.8 seconds is sampled at 0.8 or at 0.
        float open = state == NodeState::Unlocked && lockAnimationClip ? lockAnimationClip->length() : 0;
        KivoSagaMapNodeButtonEffects::SampleClip(lockAnimation, lockAnimationClip, open);
    }
    Paint(achievedMarker, look->borderSprite);
    Tint(achievedMarker, look->borderColor);
    Paint(shadowSprite, look->shadowSprite);
}

void KivoEventsHubSagaMapLevelNodeButtonBadge::PlayUnlockAnimation(float onCompleteDelay,
                                                                   OnCompleteCallback onComplete) {
    KivoSagaMapNodeButtonEffects::PlayLockOpening(*this, lockAnimation, lockAnimationClip, onCompleteDelay,
                                                  std::move(onComplete));
}

void KivoEventsHubSagaMapLevelNodeButtonBadge::ToggleHighestLevelEffect(bool show, bool hideImmediately) {
    KivoSagaMapNodeButtonEffects::ToggleHighestLevelEffect(*this, highestUnlockLevelEffect, show, hideImmediately);
}

bool KivoEventsHubSagaMapLevelNodeButtonBadge::DoesHighestLevelEffectRepeat() {
    return KivoSagaMapNodeButtonEffects::DoesEffectRepeat(highestUnlockLevelEffect);
}

Transform& KivoEventsHubSagaMapLevelNodeButtonBadge::GetMarkerPosition() {
    // A reference cannot be empty, so the button's own transform stands in when no marker is set.
    return markerPosition ? *markerPosition : transform();
}

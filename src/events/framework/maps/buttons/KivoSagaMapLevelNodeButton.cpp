/*
 * Draws a numbered map node from two inputs, its level and its state. The public update compares
 * both with what is already shown, stores them, and then calls the visual update, which tints the
 * parts from the map theme and switches them on or off. Theme and font size are looked up through
 * the map controller found from the button itself, so outside a map the template's colours and
 * size remain. The lock opening and the current-level effect are handed to the shared effect
 * helpers.
 */
#include "events/framework/maps/buttons/KivoSagaMapLevelNodeButton.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/Format.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "engine/text/TextMesh.h"
#include "events/framework/maps/buttons/KivoSagaMapNodeButtonEffects.h"
#include "events/framework/maps/config/KivoSagaMapConfigData.h"
#include "events/framework/maps/config/KivoSagaMapDefinitions.h"
#include "events/framework/maps/world/KivoSagaMapWorldSpaceController.h"
#include "weekly/events/data/KivoWeeklyEventDefinition.h"

REFLECT(KivoSagaMapLevelNodeButton) {
    using C = KivoSagaMapLevelNodeButton;
    r.Field("markerPosition", &C::markerPosition);
    r.Field("levelNumberText", &C::levelNumberText);
    r.Field("outlineSprite", &C::outlineSprite);
    r.Field("shadowSprite", &C::shadowSprite);
    r.Field("baseSprite", &C::baseSprite);
    r.Field("ringSprite", &C::ringSprite);
    r.Field("centerSprite", &C::centerSprite);
    r.Field("lockParent", &C::lockParent);
    r.Field("lockAnimation", &C::lockAnimation);
    r.Field("lockAnimationClip", &C::lockAnimationClip);
    r.Field("lockSprites", &C::lockSprites);
    r.Field("achievedMarker", &C::achievedMarker);
    r.Field("highestUnlockLevelEffect", &C::highestUnlockLevelEffect);
    r.Field("_selectedNodeScale", &C::_selectedNodeScale);
}

namespace {
template <class Comp>
void Show(const Ref<Comp>& part, bool shown) {
    // An unset part is skipped, so a template may leave parts out.
    if (part) part->node().SetActive(shown);
}
}  // namespace

void KivoSagaMapLevelNodeButton::UpdateState(int levelNumber, NodeState state, bool forceUpdateState) {
    if (levelNumber != displayedLevelNumber) {
        displayedLevelNumber = levelNumber;
        UpdateLevelNumber(levelNumber);
    }
    // Independent of the level check: going from level 7 Locked to level 8 Locked rewrites the
    // number but does not redraw. A theme that changes while the state stays the same therefore
    // needs the forced update to show.
    if (state != currentState || forceUpdateState) {
        currentState = state;
        UpdateState(state);
    }
}

Shared<KivoEventMapTheme> KivoSagaMapLevelNodeButton::MapTheme() const {
    KivoSagaMapWorldSpaceController* map = KivoSagaMapWorldSpaceController::Of(*this);
    // The config is tested before the theme is asked for; a null result tells the caller to leave
    // the colours alone.
    return map && map->sagaMapConfigData ? map->GetSagaMapTheme() : nullptr;
}

void KivoSagaMapLevelNodeButton::UpdateState(NodeState state) {
    // Without a theme the colours stay as the template has them.
    if (Shared<KivoEventMapTheme> theme = MapTheme()) {
        auto tint = [](const Ref<SpriteRenderer>& sprite, const Color& color) {
            if (sprite) sprite->color = color;
        };
        tint(baseSprite, theme->nodeBaseColor);
        tint(ringSprite, theme->nodeOuterCircleColor);
        tint(shadowSprite, theme->nodeDarkColor);
        for (const Ref<SpriteRenderer>& lock : lockSprites) tint(lock, theme->nodeDarkColor);
        // Default has no colour of its own and shares StartColor with Unlocked.
        tint(outlineSprite, state == NodeState::Locked     ? theme->nodeOutlineColor
                            : state == NodeState::Achieved ? theme->nodeOutlineFilledColor
                                                           : theme->StartColor);
    }
    if (state == NodeState::Locked) {
        if (lockParent) lockParent->SetActive(true);
        Show(ringSprite, false);
        Show(centerSprite, false);
        Show(levelNumberText, false);
        Show(achievedMarker, false);
        // Poses the lock at the start of its clip, because a button locked again after its opening
        // played would otherwise still show the open pose.
        KivoSagaMapNodeButtonEffects::SampleClip(lockAnimation, lockAnimationClip, 0);
        return;
    }
    // Unlocked, Achieved and Default get here; Default shows the centre and number with neither
    // ring nor marker.
    if (lockParent) lockParent->SetActive(false);
    Show(ringSprite, state == NodeState::Unlocked);
    Show(centerSprite, true);
    Show(levelNumberText, true);
    Show(achievedMarker, state == NodeState::Achieved);
}

void KivoSagaMapLevelNodeButton::PlayUnlockAnimation(float onCompleteDelay, OnCompleteCallback onComplete) {
    KivoSagaMapNodeButtonEffects::PlayLockOpening(*this, lockAnimation, lockAnimationClip, onCompleteDelay,
                                                  std::move(onComplete));
}

void KivoSagaMapLevelNodeButton::UpdateLevelNumber(int levelNumber) {
    if (!levelNumberText) return;
    // N0 groups the thousands and drops decimals, so level 1500 reads 1,500.
    levelNumberText->setText(Format("{0:N0}", levelNumber));
    KivoSagaMapWorldSpaceController* map = KivoSagaMapWorldSpaceController::Of(*this);
    // The size depends on the level number, so it is set together with the text; without a map or
    // its definitions the current size stays.
    if (map && map->sagaMapConfigData && map->sagaMapConfigData->sagaMapDefinitions)
        levelNumberText->setFontSize(map->sagaMapConfigData->sagaMapDefinitions->GetNodeFontSize(levelNumber));
}

void KivoSagaMapLevelNodeButton::ToggleHighestLevelEffect(bool show, bool hideImmediately) {
    KivoSagaMapNodeButtonEffects::ToggleHighestLevelEffect(*this, highestUnlockLevelEffect, show, hideImmediately);
}

bool KivoSagaMapLevelNodeButton::DoesHighestLevelEffectRepeat() const {
    return KivoSagaMapNodeButtonEffects::DoesEffectRepeat(highestUnlockLevelEffect);
}

Transform& KivoSagaMapLevelNodeButton::GetNodeButtonScaleTweenTransform() { return transform(); }

void KivoSagaMapLevelNodeButton::SetNodeButtonLocalScale(Vector3 scale) { transform().setLocalScale(scale); }

// Without a marker transform in the content, the level marker stands at the button's own origin.
Transform& KivoSagaMapLevelNodeButton::GetMarkerPosition() { return markerPosition ? *markerPosition : transform(); }

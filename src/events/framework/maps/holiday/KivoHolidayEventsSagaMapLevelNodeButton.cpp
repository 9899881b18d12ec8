/*
 * Draws the numbered nodes of a holiday map, plain and challenge. UpdateState keeps the level and
 * state and redraws only what changed; UpdateVisualState picks the colour set and passes it to
 * ApplyLook, which does the tinting and the showing for both kinds. The number's text and size are
 * handled apart from the state. Unlocking and the highest-level shimmer are handed to
 * KivoSagaMapNodeButtonEffects.
 */
#include "events/framework/maps/holiday/KivoHolidayEventsSagaMapLevelNodeButton.h"

#include <algorithm>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/Format.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "engine/text/TextMesh.h"
#include "events/framework/maps/buttons/KivoSagaMapNodeButtonEffects.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapDefinitions.h"
#include "events/framework/maps/holiday/KivoHolidayEventsSagaMapConfigData.h"

REFLECT(KivoHolidayEventsSagaMapLevelNodeButton) {
    using C = KivoHolidayEventsSagaMapLevelNodeButton;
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
}

REFLECT(KivoHolidayEventsSagaMapLevelNodeButtonChallenge) {
    r.Field("challengeLevelFrame", &KivoHolidayEventsSagaMapLevelNodeButtonChallenge::challengeLevelFrame);
}

namespace {
template <class Comp>
void Show(const Ref<Comp>& part, bool shown) {
    if (part) part->node().SetActive(shown);
}
void Tint(const Ref<SpriteRenderer>& renderer, const Color& color) {
    if (renderer) renderer->color = color;
}
}  // namespace

void KivoHolidayEventsSagaMapLevelNodeButton::UpdateState(int levelNumber, NodeState state, bool forceUpdateState) {
    // The number depends on the level alone and the look on the state alone. Going from level 7 to
    // level 8, both Unlocked, rewrites the text and skips the redraw unless it is forced.
    if (levelNumber != displayedLevelNumber) {
        displayedLevelNumber = levelNumber;
        UpdateLevelNumberText(levelNumber);
    }
    if (state != currentState || forceUpdateState) {
        currentState = state;
        UpdateVisualState(state);
    }
}

// A template because the two colour structs share field names but no base type. Its body is in
// this source file, so a call with another colour type has to be made or instantiated here to
// link.
template <class Colours>
void KivoHolidayEventsSagaMapLevelNodeButton::ApplyLook(NodeState state, const Colours& colours) {
    Tint(baseSprite, colours.nodeBaseColor);
    Tint(ringSprite, colours.nodeRingColor);
    Tint(shadowSprite, colours.nodeShadowColor);
    for (const Ref<SpriteRenderer>& lock : lockSprites) Tint(lock, colours.nodeLockColor);
    Tint(outlineSprite, state == NodeState::Locked     ? colours.nodeOutlineLockedColor
                        : state == NodeState::Achieved ? colours.nodeOutlineAchievedColor
                                                       : colours.nodeOutlineInProgressColor);
    // A locked level shows its lock and hides the ring, centre, number and mark. The return keeps
    // the lines below, which take the lock away, from running.
    if (state == NodeState::Locked) {
        if (lockParent) lockParent->SetActive(true);
        Show(ringSprite, false);
        Show(centerSprite, false);
        Show(levelNumberText, false);
        Show(achievedMarker, false);
        // Puts the clip back at its start, so a button whose lock has opened shows it closed
        // again.
        KivoSagaMapNodeButtonEffects::SampleClip(lockAnimation, lockAnimationClip, 0);
        return;
    }
    if (lockParent) lockParent->SetActive(false);
    // The ring belongs to Unlocked alone and the mark to Achieved alone, while the centre and
    // number show in both.
    Show(ringSprite, state == NodeState::Unlocked);
    Show(centerSprite, true);
    Show(levelNumberText, true);
    Show(achievedMarker, state == NodeState::Achieved);
}

void KivoHolidayEventsSagaMapLevelNodeButton::UpdateVisualState(NodeState state) {
    auto* holiday = dynamic_cast<KivoHolidayEventsSagaMapConfigData*>(sagaMapConfigData.get());
    // UpdateState has already stored the state by now. If the holiday data arrives later, the same
    // state must be sent with forceUpdateState to be drawn.
    if (!holiday) return;
    ApplyLook(state, holiday->baseNodeConfigData);
}

// The font size depends on the number, so it is set along with the text. Without definitions the
// text keeps its current size.
void KivoHolidayEventsSagaMapLevelNodeButton::UpdateLevelNumberText(int levelNumber) {
    if (!levelNumberText) return;
    levelNumberText->setText(Format("{0:N0}", levelNumber));
    if (sagaMapConfigData && sagaMapConfigData->sagaMapDefinitions)
        levelNumberText->setFontSize(sagaMapConfigData->sagaMapDefinitions->GetNodeFontSize(levelNumber));
}

// Does not set currentState itself; the unlocked look is drawn through UpdateState.
void KivoHolidayEventsSagaMapLevelNodeButton::PlayUnlockAnimation(float onCompleteDelay,
                                                                  OnCompleteCallback onComplete) {
    KivoSagaMapNodeButtonEffects::PlayLockOpening(*this, lockAnimation, lockAnimationClip, onCompleteDelay,
                                                  std::move(onComplete));
}

void KivoHolidayEventsSagaMapLevelNodeButton::ToggleHighestLevelEffect(bool show, bool hideImmediately) {
    KivoSagaMapNodeButtonEffects::ToggleHighestLevelEffect(*this, highestUnlockLevelEffect, show, hideImmediately);
}

bool KivoHolidayEventsSagaMapLevelNodeButton::DoesHighestLevelEffectRepeat() {
    return KivoSagaMapNodeButtonEffects::DoesEffectRepeat(highestUnlockLevelEffect);
}

// Falls back to the button's own transform, so callers always get a valid reference.
Transform& KivoHolidayEventsSagaMapLevelNodeButton::GetMarkerPosition() {
    return markerPosition ? *markerPosition : transform();
}

// Does not call the parent, which would paint the plain colours first.
void KivoHolidayEventsSagaMapLevelNodeButtonChallenge::UpdateVisualState(NodeState state) {
    if (auto* holiday = dynamic_cast<KivoHolidayEventsSagaMapConfigData*>(sagaMapConfigData.get()))
        ApplyLook(state, holiday->challengeNodeLevelConfigData);
    // Outside the check, so the frame shows even without holiday data.
    if (challengeLevelFrame) challengeLevelFrame->SetActive(true);
}

#include "events/framework/maps/buttons/KivoSagaMapLevelNodeButtonBadged.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "events/framework/maps/buttons/KivoSagaMapNodeButtonEffects.h"

REFLECT(KivoSagaMapLevelNodeButtonBadged) {
    r.Field("lockedBadgeSprite", &KivoSagaMapLevelNodeButtonBadged::lockedBadgeSprite);
}

namespace {
template <class Comp>
void Show(const Ref<Comp>& part, bool shown) {
    if (part) part->node().SetActive(shown);
}
}  // namespace

void KivoSagaMapLevelNodeButtonBadged::UpdateState(int levelNumber, NodeState state, bool) {
    if (levelNumber != displayedLevelNumber) {
        displayedLevelNumber = levelNumber;
        UpdateLevelNumber(levelNumber);
    }
    currentState = state;
    UpdateState(state);
}

void KivoSagaMapLevelNodeButtonBadged::UpdateState(NodeState state) {
    // TODO(weekly): nodeBadgeStatus from the weekly events manager's GetBadgeStatusForLevel (displayedLevelNumber),
    // and the badge's pictures and tints from GetBadgeColorForStatus, the event resources' GetBadgeTextureForStatus,
    // GetBadgePathFillOutlineForStatus, GetBadgeLockedImageForStatus, GetBadgeBorderSpriteForStatus,
    // GetBorderColorForStatus and GetBadgeBorderShadowForStatus; without the manager only the lock shows or hides
    if (state == NodeState::Achieved) {
        if (lockParent) lockParent->SetActive(false);
        Show(baseSprite, true);
        Show(outlineSprite, true);
        return;
    }
    Show(baseSprite, false);
    Show(outlineSprite, false);
    if (lockParent) lockParent->SetActive(true);
    float open = state == NodeState::Unlocked && lockAnimationClip ? lockAnimationClip->length() : 0;
    KivoSagaMapNodeButtonEffects::SampleClip(lockAnimation, lockAnimationClip, open);
}

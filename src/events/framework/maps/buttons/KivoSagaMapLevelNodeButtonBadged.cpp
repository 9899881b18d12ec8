/*
 * Draws a badge node from the weekly events manager: the tier of the displayed level picks the
 * pictures and colours, and the state picks between the won badge and the locked one. The level
 * number has to be stored before the visual update, which looks the tier up by it. Manager, events
 * data and event resources may each be absent, and the parts they feed then keep the look they
 * had.
 */
#include "events/framework/maps/buttons/KivoSagaMapLevelNodeButtonBadged.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "events/framework/maps/buttons/KivoSagaMapNodeButtonEffects.h"
#include "weekly/events/data/KivoWeeklyEventDefinition.h"
#include "weekly/events/data/KivoWeeklyEventsData.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

REFLECT(KivoSagaMapLevelNodeButtonBadged) {
    r.Field("lockedBadgeSprite", &KivoSagaMapLevelNodeButtonBadged::lockedBadgeSprite);
}

namespace {
template <class Comp>
void Show(const Ref<Comp>& part, bool shown) {
    if (part) part->node().SetActive(shown);
}
// A status the data has no picture for keeps the template's own.
void Paint(const Ref<SpriteRenderer>& renderer, const Shared<Sprite>& sprite) {
    if (renderer && sprite) renderer->sprite = sprite;
}
void Tint(const Ref<SpriteRenderer>& renderer, const Color& color) {
    if (renderer) renderer->color = color;
}
// The badge picture is a whole texture; a sprite is made for it only when the texture changes, at
// the scale of the sprite it replaces so the node keeps its size.
void PaintTexture(const Ref<SpriteRenderer>& renderer, const Shared<Texture>& texture) {
    if (!renderer || !texture) return;
    const Shared<Sprite>& now = renderer->sprite;
    // The same texture object means the sprite is already right, which matters because this button
    // redraws on every update.
    if (now && now->texture() == texture) return;
    // Read before the assignment below, since now refers to the very sprite being replaced. A
    // 256-pixel texture at 100 pixels per unit comes out 2.56 units wide.
    const float pixelsPerUnit = now ? now->pixelsPerUnit() : 100.0f;
    renderer->sprite = Sprite::Create(texture, Rect(0, 0, float(texture->width()), float(texture->height())),
                                      {0.5f, 0.5f}, pixelsPerUnit);
}
}  // namespace

// The force flag is ignored: the tier can change while level and state stay the same, so comparing
// those would miss it.
void KivoSagaMapLevelNodeButtonBadged::UpdateState(int levelNumber, NodeState state, bool) {
    if (levelNumber != displayedLevelNumber) {
        displayedLevelNumber = levelNumber;
        UpdateLevelNumber(levelNumber);
    }
    currentState = state;
    UpdateState(state);
}

void KivoSagaMapLevelNodeButtonBadged::UpdateState(NodeState state) {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    KivoWeeklyEventsData* data = weekly ? weekly->weeklyEventsData.get() : nullptr;
    Shared<KivoWeeklyEventDefinition> definition = weekly ? weekly->GetCurrentEventDefinition() : nullptr;
    KivoWeeklyEventResources* resources = definition ? definition->eventResources.get() : nullptr;
    // Without the manager the last known tier stays.
    if (weekly) nodeBadgeStatus = weekly->GetBadgeStatusForLevel(displayedLevelNumber);
    if (state == NodeState::Achieved) {
        if (lockParent) lockParent->SetActive(false);
        Show(baseSprite, true);
        Show(outlineSprite, true);
        if (data) {
            Tint(baseSprite, data->GetBadgeColorForStatus(nodeBadgeStatus, false));
            Paint(outlineSprite, data->GetBadgePathFillOutlineForStatus(nodeBadgeStatus));
        }
        if (resources) PaintTexture(baseSprite, resources->GetBadgeTextureForStatus(int(nodeBadgeStatus)));
    } else {
        // Every state but Achieved lands here, so the current level still shows the locked badge
        // and its lock.
        Show(baseSprite, false);
        Show(outlineSprite, false);
        if (lockParent) lockParent->SetActive(true);
        if (data) {
            for (const Ref<SpriteRenderer>& lock : lockSprites)
                Tint(lock, data->GetBadgeColorForStatus(nodeBadgeStatus, true));
            Paint(lockedBadgeSprite, data->GetBadgeLockedImageForStatus(nodeBadgeStatus));
        }
        // Unlocked poses the lock at the clip's end, so a redraw after the opening keeps it open;
        // a 1.5 second clip is sampled at 1.5. Locked and Default sample 0, the closed pose.
        float open = state == NodeState::Unlocked && lockAnimationClip ? lockAnimationClip->length() : 0;
        KivoSagaMapNodeButtonEffects::SampleClip(lockAnimation, lockAnimationClip, open);
    }
    // Border and shadow follow the tier alone, so they are painted the same for won and locked
    // badges.
    if (!data) return;
    Paint(achievedMarker, data->GetBadgeBorderSpriteForStatus(nodeBadgeStatus));
    Tint(achievedMarker, data->GetBorderColorForStatus(nodeBadgeStatus));
    Paint(shadowSprite, data->GetBadgeBorderShadowForStatus(nodeBadgeStatus));
}

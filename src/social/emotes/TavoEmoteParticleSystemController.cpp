/*
 * Shows celebration bursts at player bubbles and removes them when their time is up. A request
 * passes from the controller, which checks that it wants the effect, to the element of the
 * displayed layout, which creates the burst and queues it with its end time. The per-frame update
 * then takes finished bursts off the front of that queue and destroys them. Clearing empties the
 * same queue early, as happens on a layout change.
 */
#include "social/emotes/TavoEmoteParticleSystemController.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/TavoEmoteRequest.h"
#include "social/emotes/TavoEmoteUIManager.h"
#include "social/emotes/TavoPlayerBubble.h"
#include "ui/views/KivoUIManagerBase.h"

REFLECT(TavoEmoteParticleSystemElement) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    using E = TavoEmoteParticleSystemElement;
    r.Field("_layoutType", &E::_layoutType);
    r.Field("emoteBurstPrefab", &E::emoteBurstPrefab);
    r.Field("particleSystemRotationFocusPoint", &E::particleSystemRotationFocusPoint);
}

REFLECT(TavoEmoteParticleSystemController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &TavoEmoteParticleSystemController::layoutPrefabs);
}

void TavoEmoteParticleSystemElement::TryShowPremiumEmoteVFX(int seat, const TavoEmoteRequest& request) {
    Ref<TavoEmoteManager> manager = TavoEmoteManager::instance();
    // The effect is optional: with no manager, no emote UI, no prefab or no bubble for the seat,
    // the method returns without creating anything.
    if (!manager || !manager->emoteUIManager || !emoteBurstPrefab) return;
    TavoPlayerBubblesController* bubbles = manager->emoteUIManager->playerBubblesController.get();
    TavoPlayerBubble* bubble = bubbles ? bubbles->GetActiveLayoutBubbleOfSpecificPlayer(seat) : nullptr;
    if (!bubble) return;
    const Vector3 position = bubble->node().transform().position();

    Node* copy = Instantiate(emoteBurstPrefab, &node());
    ParticleSystem* burst = copy ? copy->GetComponent<ParticleSystem>() : nullptr;
    if (!burst) {
        // A copy without a particle system would never enter the queue, so nothing would destroy
        // it later; it has to be destroyed here.
        if (copy) Destroy(copy);
        return;
    }
    copy->transform().setPosition(position);

    // Bursts lean towards the focus point, usually the screen's centre.
    Vector3 focus{particleSystemRotationFocusPoint.x, particleSystemRotationFocusPoint.y, 0};
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance(); ui && ui->uiCamera)
        focus = ui->uiCamera->ViewportToWorldPoint({focus.x, focus.y, 0});
    // Depth is left out, so the burst turns only within the screen plane.
    Vector3 direction{focus.x - position.x, focus.y - position.y, 0};
    const float length = direction.magnitude();
    // A bubble practically on the focus point has no direction, and dividing by its length would
    // divide by zero or nearly so; the zero vector is used instead.
    direction = length > 1e-5f ? direction / length : Vector3{};
    // The prefab's up axis is turned to the direction. For a bubble at (4, 0) and a focus at (0,
    // 0) the direction is (-1, 0), a quarter turn anticlockwise; for a bubble straight below the
    // focus there is no turn.
    copy->transform().setRotation(Quaternion::FromToRotation({0, 1, 0}, direction));

    // When the emote has no sprite, the burst keeps the one from its prefab.
    if (Shared<Sprite> sprite = manager->GetEmoteSprite(request.emoteId)) burst->sprite = sprite;
    // The end time is the current time plus the duration: a burst of 2 seconds started at 10 is
    // removed in the first update at or after 12.
    activeParticleSystems.emplace_back(Ref<ParticleSystem>(burst), static_cast<float>(Time::time()) + burst->duration);
    burst->Play();
}

void TavoEmoteParticleSystemElement::DoUpdate() {
    const float now = static_cast<float>(Time::time());
    // Only the front is tested, which relies on bursts ending in the order they were added. They
    // do when durations are equal; a shorter burst behind a longer one would wait for it.
    while (!activeParticleSystems.empty() && activeParticleSystems.front().second <= now) {
        Ref<ParticleSystem> burst = activeParticleSystems.front().first;
        activeParticleSystems.pop_front();
        // The particle system may already be gone, for instance with its node, so the reference is
        // tested; its entry has been popped either way.
        if (burst) {
            burst->node().SetActive(false);
            Destroy(&burst->node());
        }
    }
}

void TavoEmoteParticleSystemElement::ClearAllParticleSystems() {
    while (!activeParticleSystems.empty()) {
        // Copied out before the pop, which destroys the queue's own entry.
        Ref<ParticleSystem> burst = activeParticleSystems.front().first;
        activeParticleSystems.pop_front();
        if (burst) {
            burst->node().SetActive(false);
            Destroy(&burst->node());
        }
    }
}

void TavoEmoteParticleSystemController::DoFirstUpdate() {
    ForEachLayout([](TavoEmoteParticleSystemElement& e) { e.DoFirstUpdate(); });
}

void TavoEmoteParticleSystemController::DoUpdate(KivoTimeVals timeVals) {
    KivoMultiLayoutUI<TavoEmoteParticleSystemElement>::DoUpdate(timeVals);
    // Goes through the layouts rather than just the displayed element, so bursts queued in another
    // layout still expire.
    ForEachLayout([](TavoEmoteParticleSystemElement& e) { e.DoUpdate(); });
}

void TavoEmoteParticleSystemController::TryShowCelebrationEmoteVFX(int seat, const TavoEmoteRequest& request) {
    // This is the only test of the flag; the element's own method would show a burst for any
    // request.
    if (!request.usesCelebrationEffect) return;
    if (TavoEmoteParticleSystemElement* element = currentlyDisplayedElement())
        element->TryShowPremiumEmoteVFX(seat, request);
}

void TavoEmoteParticleSystemController::ClearAllParticleSystems() {
    ForEachLayout([](TavoEmoteParticleSystemElement& e) { e.ClearAllParticleSystems(); });
}

void TavoEmoteParticleSystemController::UpdateLayout(const KivoLayout& currentLayout) {
    // Must come before ShowLayout: the displayed element is looked up here, and after the switch
    // the lookup could give the new layout's element, leaving the old bursts behind.
    if (TavoEmoteParticleSystemElement* element = currentlyDisplayedElement()) element->ClearAllParticleSystems();
    ShowLayout(currentLayout);
}

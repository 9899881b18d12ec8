/*
 * Runs the badge flight of an events map and makes, refreshes and walks the map's world. A caller
 * starts one flight per layout, all sharing one flights map and one pending callback, then calls
 * KivoEndEventsHubSagaMapBadgeFlightsIfNone. Whichever comes first, a finished flight or the
 * finding that none runs, takes the callback out of pending and calls it, so it is told once. The
 * world functions accept a null map, so a failed creation needs no special handling by their
 * callers.
 */
#include "events/framework/maps/screens/KivoEventsHubSagaMapEventSupport.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "events/framework/hub/badges/KivoEventHubBadgeWidget.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapConfigData.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/views/KivoBadge.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"

namespace {
using Easing = KivoTweenerBase::TweenEasing;

// The hook is named by member pointer, so the hooks object is looked up only when the sound is
// due, and nothing plays without one.
void PlayHook(KivoAudioHook KivoCoreAudioHooks::*hook) {
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&((*hooks).*hook));
}

/// Every layout plays the badge's flight; the one on screen is heard.
void PlayIfShown(const Ref<Node>& layout, KivoAudioHook KivoCoreAudioHooks::*hook) {
    if (layout && layout->activeInHierarchy()) PlayHook(hook);
}
}  // namespace

void KivoPlayEventsHubSagaMapBadgeFlight(Lifetime* owner, KivoEventsHubSagaMapScreenElements& element,
                                         const Ref<KivoEventHubBadgeWidget>& widget, const Ref<Node>& container,
                                         const Vector3& badgeSize, const KivoEventsHubSagaMapBadgeFlightTimings& config,
                                         bool completed, KivoEventsHubSagaMapBadgeFlights& flights,
                                         const std::shared_ptr<Delegate<void(bool)>>& pending) {
    // Both are delays from the common start. With 0.5 to appear, 1 to hold and 0.4 to move, the
    // flight begins at 1.5 and the fade at 1.9.
    const float flyAt = config.badgeAppearDuration + config.holdDuration;
    const float fadeAt = flyAt + config.moveToTabDuration;
    Ref<CanvasGroup> dimmer = widget->dimmerCanvasGroup;
    // The callbacks hold these references and test them on each run, because the screen may be
    // gone before the tweens end. The widget itself must be valid on entry, as it is used
    // unchecked.
    Ref<KivoEventHubBadgeWidget> widgetRef = widget;
    Ref<Node> layout(&element.node());
    // The confetti and its sound hang on the end of the dimmer's fade-in, so a widget without a
    // dimmer shows neither.
    if (dimmer) {
        dimmer->setAlpha(0);
        auto dimIn = KivoCanvasGroupAlphaTweener::GetPooledTween(0, config.dimmerAlpha, dimmer,
                                                                 config.dimmerFadeInDuration, 0, Easing::IOSEaseInOut);
        dimIn->onTweenCompleted.Add({owner, [dimmer, widgetRef, layout, alpha = config.dimmerAlpha] {
                                         if (dimmer) dimmer->setAlpha(alpha);
                                         if (widgetRef && widgetRef->badgeCompleteConfetti)
                                             widgetRef->badgeCompleteConfetti->Play();
                                         PlayIfShown(layout, &KivoCoreAudioHooks::weeklyEventFinalConfettiFlutter);
                                     }});
        dimIn->Start();
        // Started now but delayed by fadeAt, so the dimmer leaves together with the badge. Both
        // dimmer tweens run on their own, outside the sequence kept in flights.
        auto dimOut = KivoCanvasGroupAlphaTweener::GetPooledTween(
            config.dimmerAlpha, 0, dimmer, config.badgeFadeOutDuration, fadeAt, Easing::IOSEaseInOut);
        dimOut->onTweenCompleted.Add({owner, [dimmer] {
                                          if (dimmer) dimmer->setAlpha(0);
                                      }});
        dimOut->Start();
    }
    // The middle of the rewards button as laid out (the footer pins it by an edge), in the
    // container's parent space.
    Vector3 target = Vector3::zero();
    if (RectTransform* button = element.GetRewardsButtonRectTransform()) {
        // The button's centre goes from its own space to world space and then into the space of
        // the container's parent, because the flight sets a local position. Without a button the
        // target stays zero and the badge shrinks in place.
        const Vector3 middle = button->TransformPoint(Vector3(button->rect().center()));
        Transform* parent = container->transform().parent();
        target = parent ? parent->InverseTransformPoint(middle) : middle;
        target.z = 0;
    }
    const Vector3 minimumScale = Vector3::one() * config.minimumBadgeScale;
    auto fadeIn = MakeShared<KivoGenericTweener>(
        [widgetRef](float t, bool) {
            if (widgetRef) widgetRef->SetAlpha(t);
        },
        config.badgeFadeInDuration, 0, Easing::IOSEaseIn);
    // Linear, because ElasticOut already shapes the value inside the callback; another easing here
    // would bend the curve twice.
    auto popUp = MakeShared<KivoGenericTweener>(
        [widgetRef, elasticity = config.appearTweenElasticity](float t, bool) {
            if (widgetRef)
                widgetRef->transform().setLocalScale(Vector3::one() * KivoTweenerBase::ElasticOut(t, elasticity));
        },
        config.badgeAppearDuration, 0, Easing::Linear);
    popUp->onTweenBegan += KivoTweenerBase::OnTweenBeganCallback{
        owner, [completed, layout] {
            PlayIfShown(layout, completed ? &KivoCoreAudioHooks::weeklyEventCompleteBadgeAppear
                                          : &KivoCoreAudioHooks::weeklyEventMilestoneBadgeAppear);
        }};
    auto flight = MakeShared<KivoGenericTweener>(
        [container, badgeSize, minimumScale, target](float t, bool) {
            if (!container) return;
            // The flight scales the container while the pop-up scales the widget, so the two do
            // not overwrite each other.
            container->transform().setLocalScale(Vector3::Lerp(badgeSize, minimumScale, t));
            // The path starts at the local origin, so the container should rest there beforehand
            // or it will jump. With a target of (200, -400), a t of 0.5 puts it at (100, -200).
            container->transform().setLocalPosition(Vector3::Lerp(Vector3::zero(), target, std::clamp(t, 0.0f, 1.0f)));
        },
        config.moveToTabDuration, flyAt, Easing::CubeIn);
    flight->onTweenBegan += KivoTweenerBase::OnTweenBeganCallback{
        owner, [layout] { PlayIfShown(layout, &KivoCoreAudioHooks::weeklyEventBadgeMove); }};
    Ref<Button> rewardsButton(element.GetRewardsButton());
    flight->onTweenCompleted.Add({owner, [completed, rewardsButton, layout] {
                                      PlayIfShown(layout, completed
                                                              ? &KivoCoreAudioHooks::weeklyEventCompleteBadgeLand
                                                              : &KivoCoreAudioHooks::weeklyEventMilestoneBadgeLand);
                                      // Attached for a hidden layout too, unlike the sound, so the
                                      // badge is there if the screen switches to that layout.
                                      if (rewardsButton) KivoBadge::Attach(&rewardsButton->transform(), true);
                                  }});
    auto fadeOut = MakeShared<KivoGenericTweener>(
        [widgetRef](float t, bool) {
            if (widgetRef) widgetRef->SetAlpha(1 - t);
        },
        config.badgeFadeOutDuration, fadeAt, Easing::CubeIn);
    auto sequence = MakeShared<KivoTweenSequenceController>();
    // Recorded before the sequence starts, so its completion finds an entry to erase and the check
    // for no flights sees it running.
    flights[&element] = sequence;
    sequence->AddTweeners({fadeIn, popUp, flight, fadeOut});
    KivoEventsHubSagaMapScreenElements* key = &element;
    // Captures flights by reference, so the map must stay alive as long as the owner's callbacks
    // can run.
    sequence->onSequenceCompleted = {owner, [&flights, key, pending](bool, bool) {
                                         flights.erase(key);
                                         // Emptied before the call, so with two layouts the first
                                         // to finish reports true and the second finds nothing to
                                         // call. It also lets the callback store a new one in
                                         // pending. The pointer itself must not be null.
                                         Delegate<void(bool)> done = std::move(*pending);
                                         *pending = {};
                                         DelegateExtensions::InvokeNullCheck(done, true);
                                     }};
    // Hidden and shrunk before the start, so the badge is not seen at full size ahead of its
    // pop-up.
    widget->SetAlpha(0);
    widget->transform().setLocalScale(Vector3::zero());
    sequence->StartSequence();
}

void KivoEndEventsHubSagaMapBadgeFlightsIfNone(const KivoEventsHubSagaMapBadgeFlights& flights,
                                               const std::shared_ptr<Delegate<void(bool)>>& pending) {
    // A running flight will report by itself, and an emptied pending has already been answered; in
    // both cases there is nothing to do.
    if (!flights.empty() || !pending || !*pending) return;
    Delegate<void(bool)> done = std::move(*pending);
    *pending = {};
    DelegateExtensions::InvokeNullCheck(done, false);
}

KivoEventsHubSagaMapWorldSpaceController* KivoMakeEventsHubSagaMapWorld(const Shared<Template>& prefab,
                                                                        const std::string& pathName,
                                                                        Delegate<void()> onBlockerUpdated) {
    Node* made = prefab ? Instantiate(prefab, nullptr) : nullptr;
    auto* map = made ? made->GetComponent<KivoEventsHubSagaMapWorldSpaceController>() : nullptr;
    if (!map) {
        // An instance without a controller is destroyed here, as no caller gets a pointer to
        // remove it by.
        if (made) Destroy(made);
        KivoLogger::LogError("You must assign a lazy loading " + pathName + " for saga map world space controller: " +
                             std::string(prefab ? "the template has no map controller" : "the template did not load"));
        return nullptr;
    }
    map->onLevelBlockerStateUpdated.AddUnique(std::move(onBlockerUpdated));
    // Read by the screen controller's ViewWasDismissed, which then cleans the map up and lets go
    // of it.
    map->destroyOnViewDismissed = true;
    // Activated last, so the blocker callback is in place before the map wakes.
    made->SetActive(true);
    return map;
}

void KivoRefreshEventsHubSagaMap(KivoEventsHubSagaMapWorldSpaceController* map,
                                 const Shared<KivoEventsHubSagaMapConfigData>& config, int level) {
    if (!map || !config) return;
    // Configuration and level go in first because the last call lays the map out from what is then
    // current.
    map->SetSagaMapConfigData(config);
    map->UpdateSagaMapCurrentLevel(level);
    map->UpdateSagaMapWithCurrentConfig();
}

void KivoTransitionEventsHubSagaMap(KivoEventsHubSagaMapWorldSpaceController* map, Delegate<void()> onComplete) {
    if (!map) {
        // Completion is still reported, so a caller waiting for the walk carries on.
        DelegateExtensions::InvokeNullCheck(onComplete);
        return;
    }
    map->TransitionFromLastLevelToCurrentLevel(std::move(onComplete));
}

#include "events/travel/map/KivoTravelEventsSagaMapPieces.h"

#include "core/timers/KivoTimerManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"
#include "events/framework/maps/props/KivoSagaMapPropsDefinitions.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "events/travel/map/KivoTravelEventsSagaMapConfigData.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoTravelEventsSagaMapDefinitions) {
    using C = KivoTravelEventsSagaMapDefinitions;
    r.Field("_decorationGenerationSeed", &C::_decorationGenerationSeed);
    r.Field("_decorationDefinitions", &C::_decorationDefinitions);
}

REFLECT(KivoTravelEventsSagaMapBackground) {
    using C = KivoTravelEventsSagaMapBackground;
    r.Field("baseSpriteRenderer", &C::baseSpriteRenderer);
    r.Field("gradientSpriteRenderer", &C::gradientSpriteRenderer);
}

REFLECT(KivoTravelSouvenirEventsSagaMapBackground) {}

REFLECT(KivoTravelSouvenirEventsSagaMapLevelMarker) {}

REFLECT(KivoTravelEventsSagaMapBlocker) {
    using C = KivoTravelEventsSagaMapBlocker;
    r.Field("closedBlockerSprite", &C::closedBlockerSprite);
    r.Field("openBlockerSprite", &C::openBlockerSprite);
}

REFLECT(KivoTravelEventsSagaMapLevelMarker) {
    using C = KivoTravelEventsSagaMapLevelMarker;
    r.Field("scaleTime", &C::scaleTime);
    r.Field("easingIn", &C::easingIn);
    r.Field("easingOut", &C::easingOut);
    r.Field("additionalPathTime", &C::additionalPathTime);
}

// ---- background

void KivoTravelEventsSagaMapBackground::UpdateBackgroundWithConfigData(
    const Shared<KivoEventsHubSagaMapConfigData>& configData) {
    auto* travel = dynamic_cast<KivoTravelEventsSagaMapConfigData*>(configData.get());
    if (!travel) return;
    if (baseSpriteRenderer) baseSpriteRenderer->color = travel->backgroundBaseColor;
    if (gradientSpriteRenderer) gradientSpriteRenderer->color = travel->backgroundGradientColor;
}

void KivoTravelEventsSagaMapBackground::ResizeWithRect(Rect rect) {
    KivoEventsHubSagaMapBackground::ResizeWithRect(rect);
    ResizeSpriteWithRect(baseSpriteRenderer.get(), rect);
    ResizeSpriteWithRect(gradientSpriteRenderer.get(), rect);
}

void KivoTravelEventsSagaMapBackground::ResizeSpriteWithRect(SpriteRenderer* renderer, Rect rect) {
    if (!renderer || !renderer->sprite) return;
    const Sprite& sprite = *renderer->sprite;
    const float width = sprite.rect().width, height = sprite.rect().height;
    if (width <= 0 || height <= 0) return;
    renderer->transform().setLocalScale(
        {rect.width / width * sprite.pixelsPerUnit(), rect.height / height * sprite.pixelsPerUnit(), 0});
}

void KivoTravelSouvenirEventsSagaMapBackground::UpdateBackgroundWithConfigData(
    const Shared<KivoEventsHubSagaMapConfigData>& configData) {
    auto* souvenir = dynamic_cast<KivoTravelSouvenirEventsSagaMapConfigData*>(configData.get());
    if (!souvenir) return;
    if (baseSpriteRenderer) baseSpriteRenderer->color = souvenir->backgroundBaseColor;
    if (gradientSpriteRenderer) gradientSpriteRenderer->color = souvenir->backgroundGradientColor;
}

// ---- blocker

void KivoTravelEventsSagaMapBlocker::UpdateBlockerFromConfig(const Shared<KivoEventsHubSagaMapConfigData>& config) {
    auto* travel = dynamic_cast<KivoTravelEventsSagaMapConfigData*>(config.get());
    if (!travel) return;
    if (closedBlockerSprite) closedBlockerSprite->sprite = travel->blockerSprite;
    if (openBlockerSprite) openBlockerSprite->sprite = travel->blockerSprite;
}

// ---- marker

void KivoTravelEventsSagaMapLevelMarker::Init() {
    transform().setLocalScale(Vector3::zero());
    isBlocked = true;
    animationInProgress = false;
}

void KivoTravelEventsSagaMapLevelMarker::UpdateLevelMarkerTheme() {
    Ref<KivoTravelEventsManager> travel = KivoTravelEventsManager::instance();
    Shared<KivoTravelEventInstance> active = travel ? travel->activeEvent() : nullptr;
    Shared<KivoTravelEventDefinition> definition = active ? active->eventDefinition() : nullptr;
    if (definition && definition->travelEventAssets()) SetMarkerSprite(definition->travelEventAssets()->markerSprite());
}

void KivoTravelSouvenirEventsSagaMapLevelMarker::UpdateLevelMarkerTheme() {
    // TODO(events): SetMarkerSprite with the markerSprite of the travel souvenir manager's active event's assets
}

void KivoTravelEventsSagaMapLevelMarker::ScaleTo(float scale, TweenEasing easing, OnCompleteCallback onComplete) {
    KivoScaleTweener::GetPooledTween(transform().localScale(), {scale, scale, scale}, Ref<Transform>(&transform()),
                                     false, scaleTime, 0, easing, std::move(onComplete))
        ->Start();
}

void KivoTravelEventsSagaMapLevelMarker::OnSegmentUpdated(KivoEventsHubSagaMapLevelNode* markedNode, int blockerLevel) {
    if (!markedNode) {
        node().SetActive(false);
        return;
    }
    node().SetActive(true);
    if (animationInProgress) return;
    transform().SetParent(markedNode->transform().parent());
    transform().setPosition(markedNode->GetMarkerPosition().position());
    const bool onBlocker = markedNode->levelNumber() == blockerLevel;
    if (isBlocked && !onBlocker) {
        isBlocked = false;
        ScaleTo(1, easingIn, nullptr);
    } else if (!isBlocked && onBlocker) {
        isBlocked = true;
        ScaleTo(0, easingOut, nullptr);
    }
}

void KivoTravelEventsSagaMapLevelMarker::AppearAtNode(KivoEventsHubSagaMapLevelNode* nextNode, int blockerLevel,
                                                      bool animate, OnCompleteCallback onComplete) {
    OnSegmentUpdated(nextNode, blockerLevel);
    if (nextNode && nextNode->levelNumber() != blockerLevel) {
        if (animate) {
            ScaleTo(1, easingIn, std::move(onComplete));
            return;
        }
        transform().setLocalScale(Vector3::one());
    } else {
        transform().setLocalScale(Vector3::zero());
    }
    DelegateExtensions::InvokeNullCheck(onComplete);
}

void KivoTravelEventsSagaMapLevelMarker::LeaveNode(bool animate, OnCompleteCallback onComplete) {
    if (animate) {
        ScaleTo(0, easingOut, std::move(onComplete));
        return;
    }
    transform().setLocalScale(Vector3::zero());
    DelegateExtensions::InvokeNullCheck(onComplete);
}

void KivoTravelEventsSagaMapLevelMarker::MoveToNode(KivoEventsHubSagaMapLevelNode* nextNode, int blockerLevel,
                                                    const std::optional<KivoBezierPath>& animationPath,
                                                    float animationDuration, TweenEasing animationEasing,
                                                    float animationDelay, OnCompleteCallback onComplete) {
    animationInProgress = true;
    Ref<KivoEventsHubSagaMapLevelNode> next(nextNode);
    if (!animationPath || animationPath->totalCurves() == 0) {
        // No path to follow: shrink away here and grow at the next node once the move's time is up.
        LeaveNode(true, nullptr);
        auto appear = [this, next, blockerLevel, onComplete] {
            animationInProgress = false;
            AppearAtNode(next.get(), blockerLevel, true, onComplete);
        };
        if (Ref<KivoTimerManager> timers = KivoTimerManager::instance())
            timers->StartCountdownTimer(animationDuration, {this, [appear](KivoTimerBase&) { appear(); }});
        else
            appear();
        return;
    }
    const KivoBezierPath path = *animationPath;
    pathStartOffset = transform().position() - path.GetPointOnPath(0);
    const Vector3 target =
        nextNode ? nextNode->GetMarkerPosition().position() : path.GetPointOnPath(1) + pathStartOffset;
    pathOffsetDiff = (target - path.GetPointOnPath(1)) - pathStartOffset;
    auto move = MakeShared<KivoGenericTweener>(
        [self = Ref<KivoTravelEventsSagaMapLevelMarker>(this), path](float t, bool) {
            if (self)
                self->transform().setPosition(path.GetPointOnPath(t) + self->pathStartOffset +
                                              self->pathOffsetDiff * t);
        },
        additionalPathTime + animationDuration, animationDelay, animationEasing,
        KivoTweenerBase::OnTweenCompletedCallback{this, [this, next, blockerLevel, onComplete] {
                                                      animationInProgress = false;
                                                      OnSegmentUpdated(next.get(), blockerLevel);
                                                      DelegateExtensions::InvokeNullCheck(onComplete);
                                                  }});
    move->Start();
}

#include "events/framework/maps/marker/KivoHolidayEventsSagaMapLevelMarker.h"

#include "core/timers/KivoTimerManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoHolidayEventsSagaMapLevelMarker) {
    using C = KivoHolidayEventsSagaMapLevelMarker;
    r.Field("scaleTime", &C::scaleTime);
    r.Field("easingOut", &C::easingOut);
    r.Field("easingIn", &C::easingIn);
    r.Field("additionalPathTime", &C::additionalPathTime);
}

void KivoHolidayEventsSagaMapLevelMarker::Init() {
    transform().setLocalScale(Vector3::zero());
    isBlocked = true;
    animationInProgress = false;
    UpdateLevelMarkerTheme();
}

void KivoHolidayEventsSagaMapLevelMarker::UpdateLevelMarkerTheme() {
    // TODO(events): SetMarkerSprite with the markerSprite of the holiday event manager's active event's holiday assets
}

void KivoHolidayEventsSagaMapLevelMarker::ScaleTo(float scale, TweenEasing easing, OnCompleteCallback onComplete) {
    KivoScaleTweener::GetPooledTween(transform().localScale(), {scale, scale, scale}, Ref<Transform>(&transform()),
                                     false, scaleTime, 0, easing, std::move(onComplete))
        ->Start();
}

void KivoHolidayEventsSagaMapLevelMarker::OnSegmentUpdated(KivoEventsHubSagaMapLevelNode* markedNode,
                                                           int blockerLevel) {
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

void KivoHolidayEventsSagaMapLevelMarker::AppearAtNode(KivoEventsHubSagaMapLevelNode* nextNode, int blockerLevel,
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

void KivoHolidayEventsSagaMapLevelMarker::LeaveNode(bool animate, OnCompleteCallback onComplete) {
    if (animate) {
        ScaleTo(0, easingOut, std::move(onComplete));
        return;
    }
    transform().setLocalScale(Vector3::zero());
    DelegateExtensions::InvokeNullCheck(onComplete);
}

void KivoHolidayEventsSagaMapLevelMarker::MoveToNode(KivoEventsHubSagaMapLevelNode* nextNode, int blockerLevel,
                                                     const std::optional<KivoBezierPath>& animationPath,
                                                     float animationDuration, TweenEasing animationEasing,
                                                     float animationDelay, OnCompleteCallback onComplete) {
    animationInProgress = true;
    Ref<KivoEventsHubSagaMapLevelNode> next(nextNode);
    if (!animationPath || animationPath->totalCurves() == 0) {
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
    Vector3 target = nextNode ? nextNode->GetMarkerPosition().position() : path.GetPointOnPath(1) + pathStartOffset;
    pathOffsetDiff = (target - path.GetPointOnPath(1)) - pathStartOffset;
    auto move = MakeShared<KivoGenericTweener>(
        [self = Ref<KivoHolidayEventsSagaMapLevelMarker>(this), path](float t, bool) {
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

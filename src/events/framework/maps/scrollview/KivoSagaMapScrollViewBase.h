/*
 * Links a scroll view to its strip at compile time: the methods test the one shared strip
 * reference, then forward to it, and queries fall back to 0 or -1. Nothing here is virtual, so a
 * derived view that declares a method of the same name hides the one here rather than overriding
 * it. The scroller type has to declare TweenEasing and OnCurrentIndexUpdated, because signatures
 * name them; the members called inside bodies are needed only where those methods are used.
 */
#pragma once
#include <utility>

#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class KivoSagaMapBlockerTheme;

/// What both level maps' scroll views hand to their strip as it is: the marker, the blocker's timer
/// and animations, the strip's size, input and scroll listeners. Without a strip each does nothing.
template <class ScrollerType>
class KivoSagaMapScrollViewBase : public Behaviour {
  public:
    using Scroller = ScrollerType;
    using Completion = Delegate<void()>;

    // May be empty; calls made before it is set are not remembered or replayed later.
    Ref<Scroller> scroller;

    void DoUpdate(float gameDelta, float realDelta) {
        if (scroller) scroller->DoUpdate(gameDelta, realDelta);
    }
    // Without a strip onComplete is not called either, so a sequence that waits for it needs the
    // strip in place first. The same holds for the other methods here that take a completion.
    void MoveLevelMarkerToNode(int level, float duration, typename Scroller::TweenEasing easing, float delay,
                               Completion onComplete) {
        if (scroller) scroller->MoveLevelMarkerToNode(level, duration, easing, delay, std::move(onComplete));
    }
    void SetLevelMarkerToNode(int level, bool animate, Completion onComplete) {
        if (scroller) scroller->SetLevelMarkerAtNode(level, animate, std::move(onComplete));
    }
    void RemoveLevelMarker(bool animate, Completion onComplete) {
        if (scroller) scroller->RemoveLevelMarker(animate, std::move(onComplete));
    }
    void UpdateLevelBlockerTheme(const Shared<KivoSagaMapBlockerTheme>& theme) {
        if (scroller) scroller->UpdateLevelBlockerTheme(theme);
    }
    void SetUnblockTime(const DateTime& time) {
        if (scroller) scroller->SetBlockerUnblockTime(time);
    }
    void CancelUnblockTimer() {
        if (scroller) scroller->CancelUnblockTimer();
    }
    void PlayUnblockAnimation(Completion onComplete) {
        if (scroller) scroller->PlayUnblockAnimation(std::move(onComplete));
    }
    void PlayBlockAnimation(Completion onComplete) {
        if (scroller) scroller->PlayBlockAnimation(std::move(onComplete));
    }
    // Measures with no covered margins. The events hub view hides this with a version that passes
    // its own margins, so a call through this base type would use zeros instead.
    void UpdateScrollerSize() {
        if (scroller) scroller->UpdateScrollRectSize(0, 0);
    }
    void SetScrollerInteractable(bool interactable) {
        if (scroller) scroller->SetInteractable(interactable);
    }
    // The listener is held by the strip, not by this view, so it has to be added once the strip is
    // set.
    void AddScrollListener(Delegate<void(float)> listener) {
        if (scroller) scroller->onScrolling.Add(std::move(listener));
    }
    void RemoveScrollListener(const Delegate<void(float)>& listener) {
        if (scroller) scroller->onScrolling.Remove(listener);
    }
    void AddOnScrollerCurrentIndexUpdatedListener(typename Scroller::OnCurrentIndexUpdated listener) {
        if (scroller) scroller->AddOnCurrentIndexUpdatedListener(std::move(listener));
    }
    void RemoveOnScrollerCurrentIndexUpdatedListener(const typename Scroller::OnCurrentIndexUpdated& listener) {
        // Despite its name, this call in KivoSagaMapVerticalStrip removes from the same list that
        // AddOnCurrentIndexUpdatedListener adds to.
        if (scroller) scroller->RemoveOnPowerUpToggledListener(listener);
    }
    // The fallback 0 is also a real element index, so the answer alone can't tell a missing strip
    // from the first piece.
    int GetCurrentScrollerIndex() const { return scroller ? scroller->currentElementIndex() : 0; }
    int GetScrollerIndexForCurrentHighestLevel(int level) const {
        return scroller ? scroller->GetElementIndexBasedOnNodeIndex(level) : 0;
    }
    int GetBlockerLevel() const { return scroller ? scroller->blockerLevel() : -1; }
};

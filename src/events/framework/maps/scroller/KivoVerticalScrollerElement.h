#pragma once
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/scene/Behaviour.h"

/// One piece of a vertical level strip: a few consecutive level nodes that the scroller places,
/// renumbers and recycles. Its sizes come from its template; what it stands for is set as it is
/// placed.
class KivoVerticalScrollerElement : public Behaviour {
    CORVANE_OBJECT(KivoVerticalScrollerElement, Behaviour)
  public:
    using PointListener = Delegate<void(Vector2)>;
    using NodeClickedListener = Delegate<void(int)>;

    int _amountOfItemsInElement = 0;
    /// From this element's centre to the centre of the one above it, along the strip.
    float _distanceToNextElement = 0;
    float _heightFromCenterToTop = 0;
    float _heightFromCenterToBot = 0;
    int _currentIndex = 0;
    int _currentStartNodeIndex = 0;
    std::string _originalName;

    int amountOfItemsInElement() const { return _amountOfItemsInElement; }
    float distanceToNextElement() const { return _distanceToNextElement; }
    float heightFromCenterToTop() const { return _heightFromCenterToTop; }
    float heightFromCenterToBot() const { return _heightFromCenterToBot; }
    int currentIndex() const { return _currentIndex; }
    int currentStartNodeIndex() const { return _currentStartNodeIndex; }
    const std::string& originalName() const { return _originalName; }
    float totalHeight() const { return _heightFromCenterToBot + _heightFromCenterToTop; }

    /// Once, when the scroller makes the element: remembers the template it came from.
    virtual void DoFirstUpdate();
    virtual void CancelPossibleButtonClicks() = 0;
    virtual void HookIntoPointerEvents(PointListener onPointerDown, PointListener onPointerUp, PointListener onDrag,
                                       NodeClickedListener onNodeClicked) = 0;
    virtual void Refresh() = 0;
    virtual void OnCurrentIndexUpdated(int startNodeIndex, bool isInfinite) = 0;

    void UpdateCurrentIndex(int index, bool isInfinite, int startNodeIndex);
    void UpdateLocalPosition(Vector3 position);
};

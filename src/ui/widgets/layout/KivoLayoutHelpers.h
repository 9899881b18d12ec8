#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoFloatTweeners.h"

class Camera;
class RectTransform;
class Transform;
class KivoHorizontalLayoutGroupManager;

/// What a results-table cell shows.
class KivoIResultsValue {
  public:
    virtual ~KivoIResultsValue() = default;
};

/// A fixed text.
class KivoResultsStaticValue : public KivoIResultsValue {
  public:
    explicit KivoResultsStaticValue(std::string t) : text(std::move(t)) {}
    std::string text;
};

/// A number counted up to, shown through a formatter.
class KivoResultsTweenedValue : public KivoIResultsValue {
  public:
    KivoResultsTweenedValue(float target, KivoNumericLabelTweener::ValueFormatter formatter)
        : targetValue(target), valueFormatter(std::move(formatter)) {}
    float targetValue = 0;
    KivoNumericLabelTweener::ValueFormatter valueFormatter;
};

/// Pins a world object to a fixed point of the screen, at this component's depth.
class KivoAnchorWorldObjectToScreen : public Behaviour {
    CORVANE_OBJECT(KivoAnchorWorldObjectToScreen, Behaviour)
  public:
    Ref<Camera> cameraReference;
    float xPosition = 0, yPosition = 0;
    float xOffset = 0, yOffset = 0;
    Ref<Transform> objectTransform;

    void PositionElement();

  protected:
    void OnCreated() override;
    void OnEnabled() override { PositionElement(); }
};

/// A child spread by its manager.
class KivoHorizontalLayoutElement : public Behaviour {
    CORVANE_OBJECT(KivoHorizontalLayoutElement, Behaviour)
  public:
    Ref<KivoHorizontalLayoutGroupManager> layoutManager;
    void SetLayoutManager(KivoHorizontalLayoutGroupManager* manager);

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

/// Spreads its active children evenly across its width.
class KivoHorizontalLayoutGroupManager : public Behaviour {
    CORVANE_OBJECT(KivoHorizontalLayoutGroupManager, Behaviour)
  public:
    std::vector<Ref<KivoHorizontalLayoutElement>> layoutElements;
    void UpdateUI(KivoHorizontalLayoutElement* element = nullptr);

  protected:
    void OnCreated() override;
    void OnStart() override;
    void OnRectResized() override;
};

/// Makes other rectangles cover the same world rectangle as its own, at once or by a factor.
class KivoRectTransformSynchronizer : public Behaviour {
    CORVANE_OBJECT(KivoRectTransformSynchronizer, Behaviour)
  public:
    Ref<RectTransform> rectTransform;
    bool hasInitialized = false;
    bool needsUpdate = true;
    std::vector<Ref<RectTransform>> followers;
    std::map<const RectTransform*, std::pair<Vector2, Vector2>> followerOriginalSizeDeltaAndAnchoredPosition;

    void InitializeIfNeeded();
    void AddFollower(RectTransform* follower);
    void RemoveFollower(RectTransform* follower, bool restore);
    void ClearFollowers(bool restore);
    void SyncFollower(RectTransform& follower);
    void SyncFollower(RectTransform& follower, const Rect& worldRect);
    void SyncFollowerTweened(RectTransform& follower, Vector3 startLocalPosition, Vector2 startSizeDelta, float t);
    Rect WorldRect() const;

  protected:
    void OnCreated() override { InitializeIfNeeded(); }
    void OnRectResized() override { needsUpdate = true; }
    void OnUpdate() override;
};

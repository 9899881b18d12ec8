#pragma once
#include <functional>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "core/app/KivoIUpdatable.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoViewInterfaces.h"
#include "util/containers/KivoTuple.h"
#include "util/events/KivoEvent.h"

class Camera;
class Canvas;
class CanvasScaler;
class ClipPlayer;
class AnimationClip;
class Component;
class RectTransform;
class Transform;
class KivoBackgroundDimmer;
class KivoBackgroundDimmerShared;
class KivoTweenerBase;
enum class KivoHandedness;

/// A canvas and its scaler, as the manager holds them.
struct KivoCanvasPair {
    CORVANE_STRUCT(KivoCanvasPair)
  public:
    Ref<Canvas> canvas;
    Ref<CanvasScaler> scaler;
};

/// Owns the canvases, picks the layout that fits the screen and keeps the stack of views: every
/// screen and popup is shown with ShowView and closed with DismissView.
class KivoUIManagerBase : public Behaviour, public KivoIUpdatable, public KivoISaveable {
    CORVANE_OBJECT(KivoUIManagerBase, Behaviour)
  public:
    using Callback = std::function<void()>;

    static constexpr float TARGET_WIDTH = 2732;
    static constexpr float TARGET_HEIGHT = 2048;
    static constexpr float DEFAULT_DIM_ALPHA = 0.5f;
    static constexpr float FOUR_THREE_ASPECT_RATIO = 1.3333334f;
    static constexpr float SIXTEEN_NINE_ASPECT_RATIO = 1.7777778f;
    static constexpr float GAP_FROM_ANCHOR_FACTOR = 1.5f;
    static constexpr float STANDARD_DPI = 160;

    static Ref<KivoUIManagerBase> instance();
    /// The same as a plain pointer (null when none or destroyed), for what asks every frame.
    static KivoUIManagerBase* current();

    // ---- set in content
    Ref<Camera> uiCamera;
    Ref<RectTransform> uiRoot;
    KivoCanvasPair uiRootCanvas;
    Ref<Canvas> UIBackgroundCanvas;
    Ref<Canvas> overlayCanvas;
    std::vector<KivoCanvasPair> secondaryCanvases;
    int32_t defaultDragThreshold = 10;
    Ref<KivoBackgroundDimmerShared> sharedBackgroundDimmer;
    bool debugSafeArea = false;
    bool _debugIsTabletOverride = false;

    /// Fired each time a dismissal completes.
    KivoEvent<> OnViewDismissed;
    /// A screen-size change, announced one frame after it was handled.
    KivoEvent<> DelHandleScreenSizeChanged;

    // ---- layout and device
    static KivoLayout& currentLayout();
    static void setCurrentLayout(const KivoLayout& layout);
    const KivoLayout& supportedLayouts() const { return supportedLayouts_; }
    void setSupportedLayouts(const KivoLayout& layout) { supportedLayouts_ = layout; }
    bool isTablet();
    static void ResetTabletCheck();
    static bool isPortrait();
    static bool isLandscape();
    bool needsToTriggerSizeChange() const { return needsToTriggerSizeChange_; }
    void setNeedsToTriggerSizeChange(bool value) { needsToTriggerSizeChange_ = value; }
    void CheckCurrentLayout();
    static KivoLayout GetCurrentLayout(bool isTablet);
    virtual std::string GetCurrentDeviceAndOrientationString();

    static float safeAreaLeftOffset();
    static float safeAreaRightOffset();
    static float safeAreaTopOffset();
    static float safeAreaBottomOffset();

    // ---- canvases and geometry
    RectTransform* GetUiRoot() const;
    const KivoCanvasPair& GetUIRootCanvas() const { return uiRootCanvas; }
    Transform* GetOverlayCanvasRoot() const;
    virtual std::vector<KivoCanvasPair> GetAllCanvases();
    void MoveUIToOverlayCanvas(Transform& transform);
    Vector2 GetCanvasSize();
    /// Sets a scaler as the UI's own for the current orientation, for canvases outside the UI root.
    void UpdateCanvasScaler(CanvasScaler& scaler);
    virtual Vector2 GetCanvasSizeForOrientation(bool portrait);
    static float GetTargetScreenSizeFactor();
    Vector2 GetCanvasScaleFactor();
    static Vector2 GetScreenDimensionsInInches();
    Vector2 GetCanvasPosition(KivoAnchor anchor);
    Vector2 GetCanvasPosition(KivoAnchor anchor, Vector2 offset);
    Bounds CalculateViewBounds(Transform& view, Transform* relativeTo = nullptr);
    Vector2 CalculateViewSize(Transform& view, Transform* relativeTo = nullptr);

    /// Creates a view from a template under the root canvas (or the given parent) and builds its
    /// layout variants for this screen.
    template <class T>
    T* InstantiateMultiLayoutUI(const Shared<Template>& prefab, Node* parent = nullptr) {
        if (!prefab) return nullptr;
        Node* copy = Instantiate(prefab, parent ? parent : RootCanvasNode());
        T* view = copy ? copy->GetComponent<T>() : nullptr;
        if (view) view->Init(&currentLayout(), &supportedLayouts_);
        return view;
    }
    template <class T>
    T* InstantiateMultiLayoutUI(std::string_view path, Node* parent = nullptr) {
        if (path.empty()) return nullptr;
        return InstantiateMultiLayoutUI<T>(Template::Load(path), parent);
    }

    // ---- the view stack
    virtual void ShowView(KivoIPresentableUIView* view, Shared<KivoTweenerBase> tweener = {}, Callback onComplete = {},
                          bool addTweenIfMissing = true, bool playDefaultSound = true, bool forceInstantDim = false);
    bool DismissView(KivoIPresentableUIView* view, Shared<KivoTweenerBase> tweener = {}, Callback onComplete = {},
                     bool addTweenIfMissing = true, bool ignoreViewState = true, bool playDefaultSound = true);
    virtual void DismissAllViewsImmediately();
    void DismissToViewImmediately(KivoIPresentableUIView* view);
    void DismissViewImmediately(KivoIPresentableUIView* view);
    void FinishCurrOutTweener();

    bool IsViewDisplayed() const { return !displayedViews.empty(); }
    bool IsViewDisplayed(const KivoIPresentableUIView* view) const;
    bool IsViewTypeDisplayed(const TypeInfo& type) const;
    template <class T>
    bool IsShowingUI() const {
        return GetShowingUI<T>() != nullptr;
    }
    template <class T>
    T* GetShowingUI() const {
        for (const Entry& e : displayedViews)
            if (auto* v = e.template As<T>(); v && !IsDismissing(e.get())) return v;
        return nullptr;
    }
    KivoIPresentableUIView* GetTopDisplayedView() const;
    KivoIPresentableUIView* GetTopmostUI() const;
    KivoIDealPreferenceUI* GetTopmostDealPreferenceUI() const;
    bool IsViewAnimating() const;
    bool WillAnyViewBeShowing() const;
    /// The displayed views, bottom first (dismissing ones included).
    std::vector<KivoIPresentableUIView*> GetDisplayedViews() const;
    bool IsDismissing(const KivoIPresentableUIView* view) const;

    void AddPersistentView(KivoIPersistentUI* view);
    void RemovePersistentView(KivoIPersistentUI* view);

    virtual bool OnAndroidBackButtonPressed();
    virtual void HandleHandednessChanged(KivoHandedness handedness);
    void SetSharedDimmerViewActive(bool active);

    virtual bool DoesGameSupportBannerAdsForDevicePlatform() { return true; }
    void CheckIfNeedToShowBannerAd();
    virtual void CheckIfNeedToShowBannerAd(KivoIPresentableUIView* view);
    bool ShouldBannerAdBeShowing() const;

    // ---- tweeners for views
    Shared<KivoTweenerBase> CreateTweener(KivoIPresentableUIView* view, const KivoPresentationParameter& parameter,
                                          bool useCurrentValues, Callback onComplete);
    Shared<KivoTweenerBase> CreateTweener(Transform& target, const KivoPresentationParameter& parameter,
                                          bool useCurrentValues, Callback onComplete);
    Shared<KivoTweenerBase> CreateUIMovementTweener(Transform& target, KivoAnchor from, KivoAnchor to,
                                                    bool useCurrentPosition, Callback onComplete, int32_t easing,
                                                    const AnimationCurve* curve, float duration);

    /// A clip on the target's clip player (added when it has none), or on a given player.
    Shared<KivoTweenerBase> CreateEngineAnimationTweener(Transform& target, const Shared<AnimationClip>& clip,
                                                         int32_t easing, Callback onComplete);
    Shared<KivoTweenerBase> CreateEngineAnimationTweener(ClipPlayer& player, const Shared<AnimationClip>& clip,
                                                         int32_t easing, Callback onComplete);

    // ---- manager hooks
    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void LoadMyData(KivoIStorageReader&) override {}
    void SaveMyData(KivoIStorageWriter&) override {}
    /// Runs after every frame's updates.
    virtual void AfterFrame();
    /// Lays every screen out again for the current size; the game manager calls it when the window or its insets
    /// change.
    virtual void HandleScreenResize();

  protected:
    /// A displayed view and, for a scene component, a handle that goes false when it dies.
    struct Entry {
        KivoIPresentableUIView* view = nullptr;
        Ref<Component> component;
        bool isComponent = false;
        KivoIPresentableUIView* get() const { return isComponent && !component ? nullptr : view; }
        /// The view as a T, or null. The stack is asked what it shows every frame, and a view keeps
        /// its type: each cast is made once per entry.
        template <class T>
        T* As() const {
            KivoIPresentableUIView* v = get();
            if (!v) return nullptr;
            for (const auto& [type, cast] : casts)
                if (type == &typeid(T)) return static_cast<T*>(cast);
            T* made = dynamic_cast<T*>(v);
            casts.emplace_back(&typeid(T), static_cast<void*>(made));
            return made;
        }
        mutable std::vector<std::pair<const std::type_info*, void*>> casts;
    };
    static Entry MakeEntry(KivoIPresentableUIView* view);

    void OnCreated() override;
    void OnDestroyed() override;
    void OnLateUpdate() override;

    virtual void HandleUIChange();
    virtual void UpdateUICanvasScaler();
    // These two get a null view when it was destroyed before its tween ended.
    virtual void HandleShownView(KivoIPresentableUIView* view);
    virtual void HandlePushedView(KivoIPresentableUIView* view, bool forceInstantDim);
    virtual void HandlePoppedView(KivoIPresentableUIView* view);
    virtual void UpdateUIForPlayfieldChange() {}
    /// Shows or hides views below the topmost covering one and the HUD; answers whether the
    /// table stays visible.
    virtual bool CheckForUIVisibility(int startIndex);
    bool CheckForUIVisibility() { return CheckForUIVisibility(static_cast<int>(displayedViews.size()) - 1); }
    void UpdateSafeAreaEdgeOffsets();
    void UpdateDisplayedUILayout();
    /// Where a view's showing moves its target: none for a view shown by a clip or left where it stands.
    std::optional<Vector3> PresentedPosition(KivoIPresentableUIView* view, Transform& target);
    void DimBackgroundForView(KivoIPresentableUIView* view, bool forceInstant);
    void ClearDimmerForView(KivoIPresentableUIView* view);
    void HandleViewThatWillBeDismissed(KivoIPresentableUIView* view);
    Node* RootCanvasNode() const;
    /// The transform a view's tweens move.
    Transform* PresentationTransform(KivoIPresentableUIView* view);
    bool TweenerTargets(const Shared<KivoTweenerBase>& tweener, Transform* target) const;
    int IndexOf(const KivoIPresentableUIView* view) const;

    std::vector<Entry> displayedViews;
    std::vector<Entry> dismissingViews;
    std::vector<KivoIPersistentUI*> persistentViews;
    KivoLayout supportedLayouts_;
    bool _isTablet = false;
    int lastScreenWidth = 0;
    int lastScreenHeight = 0;
    int lastScreenOrientation = -1;
    Vector2 lastSafeAreaSize{-1, -1};
    /// The present tweener running now, or none; dismiss tweeners that may still run.
    Shared<KivoTweenerBase> viewTweenerIn;
    std::vector<Shared<KivoTweenerBase>> currentViewOutTweeners;
    bool viewDismissedThisFrame = false;
    bool needsToTriggerSizeChange_ = false;
};

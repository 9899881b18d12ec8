/*
 * Keeps the stack of displayed views and takes each through its showing and dismissal, with hooks,
 * dimmer, tween, sound and banner. A view stays in the stack until its way out has ended and is
 * meanwhile also listed as dismissing, which most queries pass over. One tweener at a time brings
 * a view in, while several may be taking views out. The code also turns screen size into canvas
 * units and layout, and on a change finishes running tweens before laying views out again. Hooks
 * and completions can change the stack or the tweener lists, so loops work on copies or by index.
 */
#include "ui/views/KivoUIManagerBase.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "ads/KivoAdManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/StaticReset.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/minigames/KivoMiniGameManager.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/links/KivoLinkManager.h"

REFLECT_STRUCT(KivoCanvasPair) {
    r.Field("canvas", &KivoCanvasPair::canvas);
    r.Field("scaler", &KivoCanvasPair::scaler);
}

REFLECT(KivoUIManagerBase) {
    r.OwnNode(false);
    r.Field("uiCamera", &KivoUIManagerBase::uiCamera);
    r.Field("uiRoot", &KivoUIManagerBase::uiRoot);
    r.Field("uiRootCanvas", &KivoUIManagerBase::uiRootCanvas);
    r.Field("UIBackgroundCanvas", &KivoUIManagerBase::UIBackgroundCanvas);
    r.Field("overlayCanvas", &KivoUIManagerBase::overlayCanvas);
    r.Field("secondaryCanvases", &KivoUIManagerBase::secondaryCanvases);
    r.Field("defaultDragThreshold", &KivoUIManagerBase::defaultDragThreshold);
    r.Field("sharedBackgroundDimmer", &KivoUIManagerBase::sharedBackgroundDimmer);
    r.Field("debugSafeArea", &KivoUIManagerBase::debugSafeArea);
    r.Field("_debugIsTabletOverride", &KivoUIManagerBase::_debugIsTabletOverride);
}

namespace {
// Program-wide state gathered in one struct, so that a single assignment can reset it all.
struct Statics {
    Ref<KivoUIManagerBase> instance;
    KivoLayout currentLayout;
    bool tabletChecked = false;
    float safeLeft = 0, safeRight = 0, safeTop = 0, safeBottom = 0;
};
// Both statics are created on the first call. The registered reset drops the instance, the layout
// and the offsets, and makes isTablet ask the device again.
Statics& S() {
    static Statics s;
    static const StaticReset::Registration reset([] { S() = Statics{}; });
    return s;
}

int ScreenWidth() { return Camera::screenWidth(); }
int ScreenHeight() { return Camera::screenHeight(); }

// Runs a view's own hook; what it throws is logged and the stack carries on.
template <class F>
void CallView(F&& f) {
    // Only exceptions derived from std::exception are caught; others pass through. Callers that
    // want a result set a default first, which stands when the hook throws.
    try {
        f();
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
}

// A view is an interface and need not be a component. One that is not, or a null view, gives null,
// so callers test the result.
Node* NodeOf(KivoIPresentableUIView* view) {
    auto* c = dynamic_cast<Component*>(view);
    return c ? &c->node() : nullptr;
}
}  // namespace

Ref<KivoUIManagerBase> KivoUIManagerBase::instance() { return S().instance; }
KivoUIManagerBase* KivoUIManagerBase::current() { return S().instance.get(); }

// The first manager created stays registered. A second logs an error and is not reachable through
// instance().
void KivoUIManagerBase::OnCreated() {
    if (S().instance) {
        KivoLogger::LogError("Singleton object already exists!");
        return;
    }
    S().instance = Ref<KivoUIManagerBase>(this);
}

void KivoUIManagerBase::OnDestroyed() {
    // A manager that was never registered must not clear the one that is.
    if (S().instance.get() == this) S().instance.reset();
}

// ---- layout and device

KivoLayout& KivoUIManagerBase::currentLayout() { return S().currentLayout; }
void KivoUIManagerBase::setCurrentLayout(const KivoLayout& layout) { S().currentLayout = layout; }
float KivoUIManagerBase::safeAreaLeftOffset() { return S().safeLeft; }
float KivoUIManagerBase::safeAreaRightOffset() { return S().safeRight; }
float KivoUIManagerBase::safeAreaTopOffset() { return S().safeTop; }
float KivoUIManagerBase::safeAreaBottomOffset() { return S().safeBottom; }

// The device is asked once and the answer kept until ResetTabletCheck or the static reset lowers
// the flag.
bool KivoUIManagerBase::isTablet() {
    if (!S().tabletChecked) {
        S().tabletChecked = true;
        _isTablet = KivoUtil::IsDeviceTablet();
    }
    return _isTablet;
}

// Does not recompute the layout; the new answer enters it with the next CheckCurrentLayout.
void KivoUIManagerBase::ResetTabletCheck() { S().tabletChecked = false; }
// Landscape is wider than tall, as the host has it: a square window is upright everywhere.
bool KivoUIManagerBase::isPortrait() { return ScreenWidth() <= ScreenHeight(); }
bool KivoUIManagerBase::isLandscape() { return ScreenWidth() > ScreenHeight(); }

KivoLayout KivoUIManagerBase::GetCurrentLayout(bool tablet) {
    KivoLayout layout;
    layout.device = static_cast<int32_t>(tablet ? LayoutDevices::Tablet : LayoutDevices::Phone);
    layout.orientation =
        static_cast<int32_t>(isPortrait() ? LayoutOrientations::Portrait : LayoutOrientations::Landscape);
    const float w = static_cast<float>(ScreenWidth()), h = static_cast<float>(ScreenHeight());
    // At least 1, so that a screen reported with no size does not divide by zero.
    const float shortSide = std::max(1.0f, std::min(w, h));
    const float ratio = std::max(w, h) / shortSide;
    // The tolerance takes in ratios that rounding has put just above the constant. There are two
    // outcomes, so whatever is longer counts as SixteenNine, however long it is.
    const bool fourThree = ratio < FOUR_THREE_ASPECT_RATIO || std::fabs(ratio - FOUR_THREE_ASPECT_RATIO) <= 0.001f;
    layout.aspectRatio =
        static_cast<int32_t>(fourThree ? LayoutAspectRatios::FourThree : LayoutAspectRatios::SixteenNine);
    layout.platform = static_cast<int32_t>(LayoutPlatforms::Android);
    return layout;
}

void KivoUIManagerBase::CheckCurrentLayout() { S().currentLayout = GetCurrentLayout(isTablet()); }

// Gives padLandscape, padPortrait, phoneLandscape or phonePortrait. A device value other than
// Tablet reads as phone, and an orientation other than Landscape as Portrait.
std::string KivoUIManagerBase::GetCurrentDeviceAndOrientationString() {
    const KivoLayout& l = currentLayout();
    std::string s = l.device == static_cast<int32_t>(LayoutDevices::Tablet) ? "pad" : "phone";
    s += l.orientation == static_cast<int32_t>(LayoutOrientations::Landscape) ? "Landscape" : "Portrait";
    return s;
}

// ---- canvases and geometry

RectTransform* KivoUIManagerBase::GetUiRoot() const { return uiRoot.get(); }

Transform* KivoUIManagerBase::GetOverlayCanvasRoot() const {
    return overlayCanvas ? &overlayCanvas->transform() : nullptr;
}

// Falls back from the root canvas to the UI root and then to the manager's own node, so there is a
// node to return in each case. The cast is needed because this const method hands out a node that
// can be changed.
Node* KivoUIManagerBase::RootCanvasNode() const {
    if (uiRootCanvas.canvas) return &uiRootCanvas.canvas->node();
    if (uiRoot) return &uiRoot->node();
    return const_cast<Node*>(&node());
}

// The root pair comes first even when its canvas or scaler is unset, so callers have to test the
// members.
std::vector<KivoCanvasPair> KivoUIManagerBase::GetAllCanvases() {
    std::vector<KivoCanvasPair> all{uiRootCanvas};
    all.insert(all.end(), secondaryCanvases.begin(), secondaryCanvases.end());
    return all;
}

void KivoUIManagerBase::MoveUIToOverlayCanvas(Transform& transform) {
    if (overlayCanvas) transform.node().SetParent(&overlayCanvas->node(), false);
}

// Long side over short side, so turning the device does not change it: 2000x1000 and 1000x2000
// both give 2.
float KivoUIManagerBase::GetTargetScreenSizeFactor() {
    const float w = static_cast<float>(ScreenWidth()), h = static_cast<float>(ScreenHeight());
    return std::max(w, h) / std::max(1.0f, std::min(w, h));
}

// One side of the canvas is fixed and the other follows the screen's ratio. If the reference were
// 1600 by 1200, a 2000x1000 landscape screen (factor 2) would give 2400 by 1200, keeping the short
// side, and a 1000x1000 one (factor 1) would give 1600 by 1600, keeping the long side. The choice
// must match the one in UpdateCanvasScaler, or positions worked out from this size miss the real
// canvas edges.
Vector2 KivoUIManagerBase::GetCanvasSizeForOrientation(bool portrait) {
    const float factor = GetTargetScreenSizeFactor();
    if (factor < TARGET_WIDTH / TARGET_HEIGHT)
        return portrait ? Vector2{TARGET_WIDTH / factor, TARGET_WIDTH} : Vector2{TARGET_WIDTH, TARGET_WIDTH / factor};
    return portrait ? Vector2{TARGET_HEIGHT, TARGET_HEIGHT * factor} : Vector2{TARGET_HEIGHT * factor, TARGET_HEIGHT};
}

Vector2 KivoUIManagerBase::GetCanvasSize() { return GetCanvasSizeForOrientation(isPortrait()); }

// Screen pixels per canvas unit. The canvas keeps the screen's ratio, so both parts agree:
// 2000x1000 pixels on a 2400 by 1200 canvas give 0.83 on each axis.
Vector2 KivoUIManagerBase::GetCanvasScaleFactor() {
    const Vector2 c = GetCanvasSize();
    return {static_cast<float>(ScreenWidth()) / c.x, static_cast<float>(ScreenHeight()) / c.y};
}

Vector2 KivoUIManagerBase::GetScreenDimensionsInInches() {
    const float dpi = KivoUtil::GetScreenDPI();
    // An unknown density gives a size of zero instead of a division by zero.
    if (dpi <= 0) return {0, 0};
    return {static_cast<float>(ScreenWidth()) / dpi, static_cast<float>(ScreenHeight()) / dpi};
}

Vector2 KivoUIManagerBase::GetCanvasPosition(KivoAnchor anchor) { return GetCanvasPosition(anchor, {0, 0}); }

// Positions are measured from the canvas centre, and the offset pushes outward, past the edge. On
// a canvas 1600 wide with an x offset of 100, Left gives -900 and Right gives 900. An axis with no
// anchor stays at 0, Left wins over Right, and Bottom wins over Top.
Vector2 KivoUIManagerBase::GetCanvasPosition(KivoAnchor anchor, Vector2 offset) {
    const Vector2 size = GetCanvasSize();
    float x = 0, y = 0;
    if (HasAnchor(anchor, KivoAnchor::Left))
        x = -size.x / 2 - offset.x;
    else if (HasAnchor(anchor, KivoAnchor::Right))
        x = size.x / 2 + offset.x;
    if (HasAnchor(anchor, KivoAnchor::Bottom))
        y = -size.y / 2 - offset.y;
    else if (HasAnchor(anchor, KivoAnchor::Top))
        y = size.y / 2 + offset.y;
    return {x, y};
}

// Walks the view and its descendants and encloses the corners of their rectangles, so children
// that stick out of the view widen the result. Corners are measured in the frame of relativeTo,
// else of the UI root, else in world space.
Bounds KivoUIManagerBase::CalculateViewBounds(Transform& view, Transform* relativeTo) {
    Transform* frame = relativeTo ? relativeTo : (uiRoot ? static_cast<Transform*>(uiRoot.get()) : nullptr);
    bool any = false;
    Vector3 mn{}, mx{};
    auto visit = [&](auto& self, Node& n) -> void {
        if (auto* rt = n.transformAs<RectTransform>()) {
            for (Vector3 corner : rt->GetWorldCorners()) {
                const Vector3 p = frame ? frame->InverseTransformPoint(corner) : corner;
                // The first corner sets both ends. Starting from the zero vectors would pull the
                // origin into the bounds of a view that lies away from it.
                if (!any) {
                    mn = mx = p;
                    any = true;
                } else {
                    mn = Vector3{std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
                    mx = Vector3{std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
                }
            }
        }
        // A lambda cannot name itself, so it is handed to itself as an argument in order to
        // recurse.
        n.ForEachChild([&](Node& child) { self(self, child); });
    };
    visit(visit, view.node());
    Bounds b;
    // A tree without rectangles leaves the bounds at their default.
    if (any) b.SetMinMax(mn, mx);
    return b;
}

Vector2 KivoUIManagerBase::CalculateViewSize(Transform& view, Transform* relativeTo) {
    const Bounds b = CalculateViewBounds(view, relativeTo);
    return {b.extents.x * 2, b.extents.y * 2};
}

// ---- frames

void KivoUIManagerBase::DoFirstUpdate() {
    // Width and height are recorded here, while the orientation and the safe-area size are
    // recorded by DoUpdate when it finds them changed.
    lastScreenWidth = ScreenWidth();
    lastScreenHeight = ScreenHeight();
    supportedLayouts_ = KivoLayout{};
    supportedLayouts_.device = static_cast<int32_t>(isTablet() ? LayoutDevices::Tablet : LayoutDevices::Phone);
    CheckCurrentLayout();
}

// The order matters: first the listeners hear of a resize handled earlier, then a new change is
// looked for, then the views are updated with the layout already settled.
void KivoUIManagerBase::DoUpdate(KivoTimeVals timeVals) {
    if (needsToTriggerSizeChange_) {
        DelHandleScreenSizeChanged.Trigger();
        UpdateUIForPlayfieldChange();
        needsToTriggerSizeChange_ = false;
    }
    const int w = ScreenWidth(), h = ScreenHeight();
    // Serves just to notice a turn; the layout's own orientation comes from isPortrait.
    const int orientation = w < h ? 1 : 2;
    const Rect safe = KivoUtil::GetSafeAreaRect();
    const bool safeChanged =
        std::fabs(safe.width - lastSafeAreaSize.x) > 0.0001f || std::fabs(safe.height - lastSafeAreaSize.y) > 0.0001f;
    if (w != lastScreenWidth || h != lastScreenHeight || orientation != lastScreenOrientation || safeChanged) {
        lastScreenWidth = w;
        lastScreenHeight = h;
        lastScreenOrientation = orientation;
        lastSafeAreaSize = {safe.width, safe.height};
        HandleScreenResize();
    }
    // Walked by index with the size read anew, because a view's update may show or dismiss views
    // and so invalidate iterators. Entries whose view is gone give null and are passed over.
    for (size_t i = 0; i < displayedViews.size(); ++i)
        if (KivoIPresentableUIView* v = displayedViews[i].get()) CallView([&] { v->DoUpdate(timeVals); });
}

void KivoUIManagerBase::OnLateUpdate() { AfterFrame(); }

// Several dismissals in one frame are reported to the link manager once. The flag is lowered
// before the call, so a dismissal made during it is reported with the next pass.
void KivoUIManagerBase::AfterFrame() {
    if (!viewDismissedThisFrame) return;
    viewDismissedThisFrame = false;
    if (auto links = KivoLinkManager::instance()) links->OnViewDismissed();
}

// ---- resizing

void KivoUIManagerBase::UpdateCanvasScaler(CanvasScaler& scaler) {
    const bool portrait = isPortrait();
    scaler.uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = portrait ? Vector2{TARGET_HEIGHT, TARGET_WIDTH} : Vector2{TARGET_WIDTH, TARGET_HEIGHT};
    scaler.screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // The short side spans the reference's short side; a window squarer than the reference (a desktop
    // window, never a device) spans its long side instead, so that no layout is narrower than 4:3.
    const bool squarer = GetTargetScreenSizeFactor() < TARGET_WIDTH / TARGET_HEIGHT;
    // Width (0) is matched in upright windows and height (1) in wide ones, and a squarer window
    // swaps the two. So upright and ordinary gives 0, upright and squarer gives 1, wide and
    // ordinary gives 1, wide and squarer gives 0.
    scaler.matchWidthOrHeight = portrait != squarer ? 0.0f : 1.0f;
    scaler.Apply();
}

void KivoUIManagerBase::UpdateUICanvasScaler() {
    if (uiRootCanvas.scaler) UpdateCanvasScaler(*uiRootCanvas.scaler);
    for (KivoCanvasPair& pair : secondaryCanvases)
        if (pair.scaler) UpdateCanvasScaler(*pair.scaler);
    if (uiRootCanvas.scaler) uiRootCanvas.scaler->Apply();
    if (Ref<KivoMiniGameManager> miniGames = KivoMiniGameManager::instance()) miniGames->UpdateCanvasScalers();
    // The canvases otherwise take their new size only at the end of the frame, while the views laid out
    // and the screens opened by the resize listeners below would measure the old one.
    Canvas::ForceUpdateCanvases();
}

// Turns the pixel margins around the safe area into canvas units. On a 2000x1000 screen with a
// 2400 by 1200 canvas, a safe area at x 100 with width 1800 gives 120 on the left and 120 on the
// right. The y axis runs upward, so safe.y is the bottom margin.
void KivoUIManagerBase::UpdateSafeAreaEdgeOffsets() {
    const Vector2 canvas = GetCanvasSize();
    const float sw = static_cast<float>(std::max(1, ScreenWidth())),
                sh = static_cast<float>(std::max(1, ScreenHeight()));
    const Rect safe = KivoUtil::GetSafeAreaRect();
    S().safeLeft = canvas.x * safe.x / sw;
    S().safeRight = canvas.x * (sw - (safe.width + safe.x)) / sw;
    S().safeTop = canvas.y * (sh - (safe.height + safe.y)) / sh;
    S().safeBottom = canvas.y * safe.y / sh;
}

// Running tweens were given end points for the old canvas size, so they are completed before the
// views are laid out again.
void KivoUIManagerBase::HandleUIChange() {
    if (viewTweenerIn) {
        // Its completion clears viewTweenerIn, so a second reference keeps the tweener alive until
        // Remove returns. The copy of the out tweeners serves the same end, since their
        // completions erase from the member list.
        Shared<KivoTweenerBase> in = viewTweenerIn;
        in->Remove(true, true);
    }
    const std::vector<Shared<KivoTweenerBase>> outs = currentViewOutTweeners;
    for (const Shared<KivoTweenerBase>& t : outs)
        if (t) t->Remove(true, true);
}

void KivoUIManagerBase::UpdateDisplayedUILayout() {
    for (size_t i = 0; i < displayedViews.size(); ++i) {
        KivoIPresentableUIView* view = displayedViews[i].get();
        auto* multi = dynamic_cast<KivoIMultiLayoutUI*>(view);
        if (!multi) continue;
        // Only the layout shown at the showing was moved into place: one the new size brings in would stand
        // where its template has it, off the place the showing gives (a full-screen list's title band higher).
        Transform* before = PresentationTransform(view);
        std::optional<Vector3> presented = before ? PresentedPosition(view, *before) : std::nullopt;
        // In place means within half a unit, on both axes, of where the showing would now put the
        // view. A view standing elsewhere was moved by something else and is not pulled back.
        const bool inPlace = presented && std::fabs(before->localPosition().x - presented->x) < 0.5f &&
                             std::fabs(before->localPosition().y - presented->y) < 0.5f;
        CallView([&] { multi->HandleScreenSizeChanged(currentLayout()); });
        // The hook may have dismissed this view or changed the stack, so the index and the view
        // are both checked before the view is used again.
        if (!inPlace || i >= displayedViews.size() || displayedViews[i].get() != view) continue;
        if (Transform* after = PresentationTransform(view); after && after != before)
            if (std::optional<Vector3> at = PresentedPosition(view, *after)) after->setLocalPosition(*at);
    }
    if (!displayedViews.empty()) CheckIfNeedToShowBannerAd(displayedViews.back().get());
    CheckForUIVisibility();
}

// The order is fixed by what each step reads: canvases and offsets take the new size first, old
// tweens are finished, the layout is recomputed, and then the views are given it.
void KivoUIManagerBase::HandleScreenResize() {
    UpdateUICanvasScaler();
    UpdateSafeAreaEdgeOffsets();
    HandleUIChange();
    CheckCurrentLayout();
    UpdateDisplayedUILayout();
    const float dpi = KivoUtil::GetScreenDPI();
    // The threshold grows with density so that a drag covers a similar distance on the glass. With
    // a default of 10, 480 dpi gives 20 pixels and 100 dpi gives 4. The floor of 1 below covers an
    // unknown density of 0.
    const float threshold = std::nearbyint(dpi / 240.0f * static_cast<float>(defaultDragThreshold));
    PointerDispatcher::setDragThreshold(std::max(1.0f, threshold));
    // The size-change listeners are not called here but at the start of the next DoUpdate.
    needsToTriggerSizeChange_ = true;
}

void KivoUIManagerBase::HandleHandednessChanged(KivoHandedness handedness) {
    // The full resize pass runs first, so handlers are told of the new hand once their layout is
    // up to date.
    HandleScreenResize();
    for (size_t i = 0; i < displayedViews.size(); ++i)
        if (auto* h = dynamic_cast<KivoIHandednessChangedHandler*>(displayedViews[i].get()))
            CallView([&] { h->HandleHandednessChanged(handedness); });
}

// ---- the view stack

KivoUIManagerBase::Entry KivoUIManagerBase::MakeEntry(KivoIPresentableUIView* view) {
    // The raw pointer serves as identity and can still be compared after the view is gone, while
    // the Ref follows the component's lifetime. Views that are not components have the pointer
    // alone.
    Entry e;
    e.view = view;
    if (auto* c = dynamic_cast<Component*>(view)) {
        e.component = Ref<Component>(c);
        e.isComponent = true;
    }
    return e;
}

// A null argument would match an entry whose view has been destroyed, so the callers test for null
// themselves.
int KivoUIManagerBase::IndexOf(const KivoIPresentableUIView* view) const {
    for (size_t i = 0; i < displayedViews.size(); ++i)
        if (displayedViews[i].get() == view) return static_cast<int>(i);
    return -1;
}

// Compares the stored pointer, not get(), so the entry of a destroyed view still matches its own
// address.
bool KivoUIManagerBase::IsDismissing(const KivoIPresentableUIView* view) const {
    return std::any_of(dismissingViews.begin(), dismissingViews.end(), [&](const Entry& e) { return e.view == view; });
}

// Both tests are needed, because a view on its way out remains in the stack until its tween ends.
bool KivoUIManagerBase::IsViewDisplayed(const KivoIPresentableUIView* view) const {
    return view && IndexOf(view) >= 0 && !IsDismissing(view);
}

// Matches the exact type, so a class derived from it does not count. Views being dismissed do
// count here.
bool KivoUIManagerBase::IsViewTypeDisplayed(const TypeInfo& type) const {
    for (const Entry& e : displayedViews)
        if (auto* c = dynamic_cast<Component*>(e.get()); c && &c->typeInfo() == &type) return true;
    return false;
}

// Passes over views that are being dismissed, unlike GetTopmostUI, which returns the last entry in
// whatever state it is.
KivoIPresentableUIView* KivoUIManagerBase::GetTopDisplayedView() const {
    for (auto it = displayedViews.rbegin(); it != displayedViews.rend(); ++it)
        if (KivoIPresentableUIView* v = it->get(); v && !IsDismissing(v)) return v;
    return nullptr;
}

KivoIPresentableUIView* KivoUIManagerBase::GetTopmostUI() const {
    return displayedViews.empty() ? nullptr : displayedViews.back().get();
}

KivoIDealPreferenceUI* KivoUIManagerBase::GetTopmostDealPreferenceUI() const {
    for (auto it = displayedViews.rbegin(); it != displayedViews.rend(); ++it)
        if (auto* d = dynamic_cast<KivoIDealPreferenceUI*>(it->get())) return d;
    return nullptr;
}

bool KivoUIManagerBase::IsViewAnimating() const {
    return static_cast<bool>(viewTweenerIn) || !currentViewOutTweeners.empty();
}

// The view must not be null. When its hook gives no target, or throws, the view's own node is
// used, and a view that is not a component then yields null.
Transform* KivoUIManagerBase::PresentationTransform(KivoIPresentableUIView* view) {
    Transform* target = nullptr;
    CallView([&] { target = view->GetPresentationTarget(); });
    if (!target)
        if (Node* n = NodeOf(view)) target = &n->transform();
    return target;
}

// Gives no place when the showing has no computed end point: no parameters, a clip that does the
// moving, or no direction to go to.
std::optional<Vector3> KivoUIManagerBase::PresentedPosition(KivoIPresentableUIView* view, Transform& target) {
    KivoPresentationParams* params = nullptr;
    CallView([&] { params = view->GetPresentationParams(); });
    if (!params) return std::nullopt;
    const KivoPresentationParameter& present = params->presentParameters;
    if (present.animationType == AnimationType::AnimationClip || present.toDirection == KivoAnchor::None)
        return std::nullopt;
    // As the showing's movement computes its end.
    const Vector2 size = CalculateViewSize(target);
    const Vector2 at =
        GetCanvasPosition(present.toDirection, {size.x / GAP_FROM_ANCHOR_FACTOR, size.y / GAP_FROM_ANCHOR_FACTOR});
    return Vector3{at.x, at.y, 0};
}

// A tweener acts either on a transform or on a clip player, so the player is traced to the
// transform of its node. A null target matches nothing, which keeps views without a transform from
// claiming a tweener.
bool KivoUIManagerBase::TweenerTargets(const Shared<KivoTweenerBase>& tweener, Transform* target) const {
    if (!tweener || !target) return false;
    if (auto* t = dynamic_cast<KivoITargetTweener<Transform>*>(tweener.get())) return t->target().get() == target;
    if (auto* c = dynamic_cast<KivoITargetTweener<ClipPlayer>*>(tweener.get()))
        return c->target() && &c->target()->transform() == target;
    return false;
}

bool KivoUIManagerBase::WillAnyViewBeShowing() const {
    return std::any_of(displayedViews.begin(), displayedViews.end(),
                       [&](const Entry& e) { return e.get() && !IsDismissing(e.get()); });
}

// Holds one item per stack entry, including views being dismissed and null for those destroyed.
std::vector<KivoIPresentableUIView*> KivoUIManagerBase::GetDisplayedViews() const {
    std::vector<KivoIPresentableUIView*> out;
    for (const Entry& e : displayedViews) out.push_back(e.get());
    return out;
}

// Null and repeated views are ignored. The list holds plain pointers that CheckForUIVisibility
// casts and uses, so a view must be removed from it before it is destroyed.
void KivoUIManagerBase::AddPersistentView(KivoIPersistentUI* view) {
    if (view && std::find(persistentViews.begin(), persistentViews.end(), view) == persistentViews.end())
        persistentViews.push_back(view);
}

void KivoUIManagerBase::RemovePersistentView(KivoIPersistentUI* view) { std::erase(persistentViews, view); }

void KivoUIManagerBase::ShowView(KivoIPresentableUIView* view, Shared<KivoTweenerBase> tweener, Callback onComplete,
                                 bool addTweenIfMissing, bool playDefaultSound, bool forceInstantDim) {
    // A view still being dismissed is in the stack too, so showing it again does nothing until
    // that has ended. In these cases onComplete is not called.
    if (!view || IndexOf(view) >= 0) return;
    Transform* target = PresentationTransform(view);
    bool useCurrentValues = false;
    // The view itself is not in the stack, so a tweener found here belongs to another view that
    // moves the same transform. It is ended first, so that two tweens do not pull at one target,
    // and the new one starts from the target's present position. The loop uses a copy because
    // completions erase from the list.
    for (const Shared<KivoTweenerBase>& out : std::vector<Shared<KivoTweenerBase>>(currentViewOutTweeners))
        if (TweenerTargets(out, target)) {
            out->Remove(true, true);
            useCurrentValues = true;
        }
    if (viewTweenerIn && TweenerTargets(viewTweenerIn, target)) {
        Shared<KivoTweenerBase> in = viewTweenerIn;
        in->Remove(true, true);
        useCurrentValues = true;
    }
    if (!useCurrentValues && viewTweenerIn) {
        // Another view is still coming in: its show completes first.
        Shared<KivoTweenerBase> in = viewTweenerIn;
        // Emptied before the removal, so that a show started from the ended one's callback does
        // not find the old tweener and end it a second time.
        viewTweenerIn = {};
        in->Remove(true, true);
    }
    // Runs before the entry is added, so during ViewWillBeShown the view does not yet count as
    // displayed.
    HandlePushedView(view, forceInstantDim);
    displayedViews.push_back(MakeEntry(view));
    // The stack follows one show at a time: a completion lets go only of its own tweener, not of
    // one that a callback of this push started for another view.
    auto own = std::make_shared<const KivoTweenerBase*>(nullptr);
    // A view destroyed before its tween ends is not called back: its hooks would run on a freed object.
    auto completion = [this, entry = MakeEntry(view), onComplete, own] {
        // Without a tween the stored pointer stays null and this test leaves the slot alone.
        if (*own && viewTweenerIn.get() == *own) viewTweenerIn = {};
        HandleShownView(entry.get());
        DelegateExtensions::InvokeNullCheck(onComplete);
    };
    if (!tweener && addTweenIfMissing) {
        KivoPresentationParams* params = nullptr;
        CallView([&] { params = view->GetPresentationParams(); });
        // Without parameters there is nothing to build a movement from, so the view counts as
        // shown at once.
        if (!params) {
            completion();
            return;
        }
        tweener = CreateTweener(view, params->presentParameters, useCurrentValues, {});
    }
    if (tweener) {
        if (playDefaultSound)
            if (auto hooks = KivoCoreAudioHooks::instance())
                KivoAudioHookExtensions::PlayNullCheck(&hooks->windowInSound);
        tweener->SetOnTweenCompleted(KivoTweenerBase::OnTweenCompletedCallback(this, completion));
        // A show that a hook or callback of this push started (the ended show's callback opening
        // another view) completes before this one runs, as any show that was running does.
        while (Shared<KivoTweenerBase> started = std::exchange(viewTweenerIn, {})) started->Remove(true, true);
        *own = tweener.get();
        // Stored before the start, so that a tween which completes during Start finds itself in
        // the slot and clears it.
        viewTweenerIn = tweener;
        tweener->Start();
        return;
    }
    // Also reached when CreateTweener returned nothing, for lack of a tween manager or a target,
    // so the show completes even without movement.
    completion();
}

// Undoes what the last dismissal left behind, the inactive node and the locked canvas group,
// before the view's hook runs. The banner check is given the view directly, because it is not in
// the stack yet.
void KivoUIManagerBase::HandlePushedView(KivoIPresentableUIView* view, bool forceInstantDim) {
    if (Node* n = NodeOf(view)) {
        n->SetActive(true);
        n->SetAsLastSibling();
        if (auto* group = n->GetComponent<CanvasGroup>()) group->setInteractable(true);
    }
    DimBackgroundForView(view, forceInstantDim);
    CallView([&] { view->ViewWillBeShown(); });
    CheckIfNeedToShowBannerAd(view);
}

void KivoUIManagerBase::HandleShownView(KivoIPresentableUIView* view) {
    // Done at the end of the show and not at the push, so this step does not switch off the views
    // beneath while a covering view is still moving in.
    CheckForUIVisibility();
    if (view) CallView([&] { view->ViewWasShown(); });
}

// Returns false, without calling onComplete, for a view that is null, not in the stack, already
// being dismissed, or not last while ignoreViewState is off. True means the dismissal has begun,
// not that it is over.
bool KivoUIManagerBase::DismissView(KivoIPresentableUIView* view, Shared<KivoTweenerBase> tweener, Callback onComplete,
                                    bool addTweenIfMissing, bool ignoreViewState, bool playDefaultSound) {
    // Entries of destroyed views are dropped first, since one lying last would make the view
    // beneath it fail the test for being on top.
    std::erase_if(displayedViews, [](const Entry& e) { return !e.get(); });
    std::erase_if(dismissingViews, [](const Entry& e) { return !e.get(); });
    const int index = IndexOf(view);
    if (!view || index < 0 || IsDismissing(view)) return false;
    if (!ignoreViewState && index != static_cast<int>(displayedViews.size()) - 1) return false;
    Transform* target = PresentationTransform(view);
    bool useCurrentValues = false;
    // A view caught on its way in gets one tween for the same transform, not two, and leaves from
    // the target's present position instead of the dismissal's fromDirection.
    if (viewTweenerIn && TweenerTargets(viewTweenerIn, target)) {
        Shared<KivoTweenerBase> in = viewTweenerIn;
        in->Remove(false, true);
        useCurrentValues = true;
    }
    for (const Shared<KivoTweenerBase>& out : std::vector<Shared<KivoTweenerBase>>(currentViewOutTweeners))
        if (TweenerTargets(out, target)) {
            out->Remove(false, true);
            useCurrentValues = true;
        }
    // Marked before the hooks run, so that the visibility check and GetTopDisplayedView pass it
    // over and a second dismissal from a hook is refused.
    dismissingViews.push_back(MakeEntry(view));
    HandleViewThatWillBeDismissed(view);
    CheckIfNeedToShowBannerAd(GetTopDisplayedView());
    // The stack still lets go of a view destroyed during its dismissal, without calling it back.
    auto completion = [this, view, entry = MakeEntry(view), onComplete] {
        // The entry yields null for a destroyed view, which skips its hooks, while the raw pointer
        // below is merely compared to find what to erase. Both lists are cleared before
        // onComplete, so the callback may show the same view again.
        HandlePoppedView(entry.get());
        std::erase_if(displayedViews, [&](const Entry& e) { return e.view == view; });
        std::erase_if(dismissingViews, [&](const Entry& e) { return e.view == view; });
        DelegateExtensions::InvokeNullCheck(onComplete);
        viewDismissedThisFrame = true;
        OnViewDismissed.Trigger();
    };
    if (!tweener && addTweenIfMissing) {
        KivoPresentationParams* params = nullptr;
        CallView([&] { params = view->GetPresentationParams(); });
        if (params) tweener = CreateTweener(view, params->dismissParameters, useCurrentValues, {});
    }
    if (tweener) {
        if (playDefaultSound)
            if (auto hooks = KivoCoreAudioHooks::instance())
                KivoAudioHookExtensions::PlayNullCheck(&hooks->windowOutSound);
        std::erase_if(currentViewOutTweeners,
                      [](const Shared<KivoTweenerBase>& t) { return !t || t->tweenCompleted(); });
        currentViewOutTweeners.push_back(tweener);
        // Only compared with the list's entries. Capturing the shared pointer instead would make
        // the tweener own itself through its callback.
        KivoTweenerBase* raw = tweener.get();
        tweener->SetOnTweenCompleted(KivoTweenerBase::OnTweenCompletedCallback(this, [this, raw, completion] {
            std::erase_if(currentViewOutTweeners, [&](const Shared<KivoTweenerBase>& t) { return t.get() == raw; });
            completion();
        }));
        tweener->Start();
        return true;
    }
    completion();
    return true;
}

// The view keeps its node active for the way out but stops taking input through its canvas group.
void KivoUIManagerBase::HandleViewThatWillBeDismissed(KivoIPresentableUIView* view) {
    ClearDimmerForView(view);
    CallView([&] { view->ViewWillBeDismissed(); });
    if (Node* n = NodeOf(view))
        if (auto* group = n->GetComponent<CanvasGroup>()) group->setInteractable(false);
    // From the top, not from below the view: one dismissed where it lies may still have a covering
    // view above it. The dismissing view itself is passed over either way.
    CheckForUIVisibility();
}

void KivoUIManagerBase::HandlePoppedView(KivoIPresentableUIView* view) {
    if (!view) return;
    // The node is switched off first, so ViewWasDismissed finds the view already inactive.
    if (Node* n = NodeOf(view)) n->SetActive(false);
    CallView([&] { view->ViewWasDismissed(); });
}

// Goes through a copy from the bottom up, which is why the stack-order test has to be ignored.
// With no tweener given and none to be added, each dismissal completes within the call. Views
// already on their way out are refused there and are finished by the last line.
void KivoUIManagerBase::DismissAllViewsImmediately() {
    const std::vector<Entry> copy = displayedViews;
    for (const Entry& e : copy)
        if (KivoIPresentableUIView* v = e.get()) DismissView(v, {}, {}, false, true, false);
    FinishCurrOutTweener();
}

// Dismisses from the top down and stops at the given view, which stays. With A, B, C stacked and A
// given, C goes first and then B. A view that is not in the stack stops nothing, so the whole
// stack goes.
void KivoUIManagerBase::DismissToViewImmediately(KivoIPresentableUIView* view) {
    const std::vector<Entry> copy = displayedViews;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
        KivoIPresentableUIView* v = it->get();
        if (v == view) break;
        if (v) DismissView(v, {}, {}, false, true, false);
    }
    FinishCurrOutTweener();
}

void KivoUIManagerBase::DismissViewImmediately(KivoIPresentableUIView* view) {
    // A view already on its way out would be refused, so it is left to the loop below, which ends
    // its tweener.
    if (!IsDismissing(view)) DismissView(view, {}, {}, false, true, false);
    Transform* target = view ? PresentationTransform(view) : nullptr;
    if (viewTweenerIn && TweenerTargets(viewTweenerIn, target)) {
        Shared<KivoTweenerBase> in = viewTweenerIn;
        in->Remove(true, true);
    }
    for (const Shared<KivoTweenerBase>& out : std::vector<Shared<KivoTweenerBase>>(currentViewOutTweeners))
        if (TweenerTargets(out, target)) out->Remove(true, true);
}

void KivoUIManagerBase::FinishCurrOutTweener() {
    std::erase_if(currentViewOutTweeners, [](const Shared<KivoTweenerBase>& t) { return !t || t->tweenCompleted(); });
    const std::vector<Shared<KivoTweenerBase>> outs = currentViewOutTweeners;
    // The copy is needed because completions erase from the list. The erase after each removal
    // takes out a tweener whose completion did not do so itself.
    for (const Shared<KivoTweenerBase>& t : outs) {
        t->Remove(true, true);
        std::erase(currentViewOutTweeners, t);
    }
}

// ---- visibility, dimming, banners

bool KivoUIManagerBase::CheckForUIVisibility(int startIndex) {
    bool visible = true;
    if (startIndex >= 0) {
        // Walks from the top down: a covering view stays active itself, but those beneath are
        // switched off. With A at the bottom, a covering B and C on top, C and B are active and A
        // is not. An index past the end is brought back to the last entry, and a negative one
        // skips the stack.
        for (int i = std::min(startIndex, static_cast<int>(displayedViews.size()) - 1); i >= 0; --i) {
            KivoIPresentableUIView* v = displayedViews[static_cast<size_t>(i)].get();
            // A view on its way out keeps its node as it is and covers nothing, so what lies
            // beneath can be seen while it leaves.
            if (!v || IsDismissing(v)) continue;
            if (Node* n = NodeOf(v)) n->SetActive(visible);
            if (visible)
                if (auto* cover = dynamic_cast<KivoIFullScreenCover*>(v)) {
                    bool covering = false;
                    CallView([&] { covering = cover->IsCovering(); });
                    if (covering) visible = false;
                }
        }
    }
    // Persistent views count as lying under the whole stack, so one covering view anywhere in the
    // walk hides them.
    for (KivoIPersistentUI* p : persistentViews)
        if (auto* c = dynamic_cast<Component*>(p)) c->node().SetActive(visible);
    return visible;
}

void KivoUIManagerBase::DimBackgroundForView(KivoIPresentableUIView* view, bool forceInstant) {
    auto* dimmable = dynamic_cast<KivoIDimmableView*>(view);
    KivoBackgroundDimmer* dimmer = dimmable ? dimmable->dimmer() : nullptr;
    if (!dimmer) return;
    bool special = false;
    if (auto* multi = dynamic_cast<KivoIMultiLayoutUI*>(view); multi && multi->ShouldDoSpecialFullscreenDim()) {
        dimmer->SetupSpecialFullscreenDim();
        special = true;
    }
    // A view that dims on tablets alone gets no dimmer on a phone, unless the special full-screen
    // dim overrides that.
    if (dimmable->onlyDimTablet() && !isTablet() && !special) {
        dimmer->Clear(true);
        return;
    }
    KivoBackgroundDimmer::OnBackgroundDimmerClicked onTap;
    if (dimmable->clickingDimmerDismissesView()) {
        onTap = KivoBackgroundDimmer::OnBackgroundDimmerClicked(this, [this, view, dimmable](KivoBackgroundDimmer*) {
            // A tap counts only while this view is last in the stack, so one that reaches the
            // dimmer of a covered view does not dismiss it.
            if (GetTopmostUI() == view) dimmable->ViewDismissedByClickingDimmer();
        });
    }
    auto* shared = dynamic_cast<KivoIDimmableViewShared*>(view);
    // The shared dimmer keeps track of its users, so this view is added as one. The special dim
    // was set up on the view's own dimmer and therefore has to use that one.
    if (!special && shared && sharedBackgroundDimmer) {
        sharedBackgroundDimmer->AddUser(shared, onTap, forceInstant);
    } else {
        dimmer->onClicked = onTap;
        dimmer->Dim(forceInstant);
    }
}

// Takes the same branches as DimBackgroundForView and must be changed along with it: a view added
// to the shared dimmer and cleared through its own would stay listed as a user.
void KivoUIManagerBase::ClearDimmerForView(KivoIPresentableUIView* view) {
    auto* dimmable = dynamic_cast<KivoIDimmableView*>(view);
    KivoBackgroundDimmer* dimmer = dimmable ? dimmable->dimmer() : nullptr;
    if (!dimmer) return;
    bool special = false;
    if (auto* multi = dynamic_cast<KivoIMultiLayoutUI*>(view); multi && multi->ShouldDoSpecialFullscreenDim()) {
        dimmer->SetupSpecialFullscreenDim();
        special = true;
    }
    if (dimmable->onlyDimTablet() && !isTablet() && !special) return;
    auto* shared = dynamic_cast<KivoIDimmableViewShared*>(view);
    if (!special && shared && sharedBackgroundDimmer) {
        sharedBackgroundDimmer->RemoveUser(shared);
    } else {
        dimmer->onClicked = {};
        dimmer->Clear(false);
    }
}

void KivoUIManagerBase::SetSharedDimmerViewActive(bool active) {
    if (sharedBackgroundDimmer) sharedBackgroundDimmer->node().SetActive(active);
}

void KivoUIManagerBase::CheckIfNeedToShowBannerAd() {
    // With an empty stack nothing is done. When all views are being dismissed, the top view is
    // null and the overload below takes the banner down.
    if (!displayedViews.empty()) CheckIfNeedToShowBannerAd(GetTopDisplayedView());
}

void KivoUIManagerBase::CheckIfNeedToShowBannerAd(KivoIPresentableUIView* view) {
    if (!DoesGameSupportBannerAdsForDevicePlatform()) return;
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (!ads) return;
    // A null view, or one that does not handle banners, fails the cast, and the banner is
    // dismissed.
    auto* displayer = dynamic_cast<KivoIBannerAdDisplayer*>(view);
    if (displayer && ads->AreBannerAdsEnabled() && displayer->ShouldShowBannerAd()) {
        ads->ShowBannerAd(static_cast<KivoAdManager::BannerAdPosition>(displayer->GetBannerAdPosition()), displayer);
        displayer->ShowBannerAd(nullptr);
    } else {
        ads->DismissBannerAd();
        if (displayer) displayer->HideBannerAd();
    }
}

bool KivoUIManagerBase::ShouldBannerAdBeShowing() const {
    if (displayedViews.empty()) return false;
    // Asks the last entry even while it is being dismissed, and goes by that view's wish alone,
    // not by whether ads are enabled.
    auto* d = dynamic_cast<KivoIBannerAdDisplayer*>(displayedViews.back().get());
    return d && d->ShouldShowBannerAd();
}

bool KivoUIManagerBase::OnAndroidBackButtonPressed() {
    // While a view is moving in or out the press is not passed on, and false tells the caller that
    // it was not used.
    if (displayedViews.empty() || IsViewAnimating()) return false;
    KivoIPresentableUIView* top = displayedViews.back().get();
    if (!top) return false;
    bool used = false;
    CallView([&] { used = top->HandleBackButtonPressed(); });
    return used;
}

// ---- tweeners

Shared<KivoTweenerBase> KivoUIManagerBase::CreateTweener(KivoIPresentableUIView* view,
                                                         const KivoPresentationParameter& parameter,
                                                         bool useCurrentValues, Callback onComplete) {
    Transform* target = PresentationTransform(view);
    // An empty result means there is nothing to move; ShowView and DismissView then complete at
    // once.
    if (!target) return {};
    return CreateTweener(*target, parameter, useCurrentValues, std::move(onComplete));
}

Shared<KivoTweenerBase> KivoUIManagerBase::CreateTweener(Transform& target, const KivoPresentationParameter& parameter,
                                                         bool useCurrentValues, Callback onComplete) {
    const AnimationCurve* curve = parameter.easingStyle == EasingStyle::EngineCurve ? &parameter.tweenCurve : nullptr;
    // A clip brings its own movement, so directions, curve, duration and useCurrentValues play no
    // part in this branch.
    if (parameter.animationType == AnimationType::AnimationClip) {
        return CreateEngineAnimationTweener(target, parameter.animClip, parameter.tweenEasing, std::move(onComplete));
    }
    return CreateUIMovementTweener(target, parameter.fromDirection, parameter.toDirection, useCurrentValues,
                                   std::move(onComplete), parameter.tweenEasing, curve, parameter.tweenDuration);
}

Shared<KivoTweenerBase> KivoUIManagerBase::CreateUIMovementTweener(Transform& target, KivoAnchor from, KivoAnchor to,
                                                                   bool useCurrentPosition, Callback onComplete,
                                                                   int32_t easing, const AnimationCurve* curve,
                                                                   float duration) {
    // Without a tween manager nothing would ever tick the tweener: the view moves at once.
    if (!KivoTweenManager::instance()) return {};
    const Vector2 size = CalculateViewSize(target);
    // Moves the anchor point outward by a share of the view's size. With a gap factor of 2, a view
    // 400 wide coming from the left of a canvas 2400 wide would start at -1200 - 200 = -1400.
    // PresentedPosition repeats this calculation, so the two have to stay alike.
    const Vector2 offset{size.x / GAP_FROM_ANCHOR_FACTOR, size.y / GAP_FROM_ANCHOR_FACTOR};
    // A direction of None stands for the target's present position, at the start as well as at the
    // end. useCurrentPosition affects the start alone.
    const Vector3 start = from != KivoAnchor::None && !useCurrentPosition
                              ? Vector3{GetCanvasPosition(from, offset).x, GetCanvasPosition(from, offset).y, 0}
                              : target.localPosition();
    const Vector3 end = to != KivoAnchor::None
                            ? Vector3{GetCanvasPosition(to, offset).x, GetCanvasPosition(to, offset).y, 0}
                            : target.localPosition();
    KivoTweenerBase::OnTweenCompletedCallback done;
    if (onComplete) done = KivoTweenerBase::OnTweenCompletedCallback(this, std::move(onComplete));
    // The curve is copied, because the tween may run on after the parameters it was taken from
    // have gone.
    Shared<AnimationCurve> sharedCurve = curve ? MakeShared<AnimationCurve>(*curve) : Shared<AnimationCurve>{};
    return KivoPositionTweener::GetPooledTween(start, end, Ref<Transform>(&target), false, duration, 0,
                                               static_cast<KivoTweenerBase::TweenEasing>(easing), done,
                                               KivoTweenerBase::PlayStyle::Once, sharedCurve);
}

Shared<KivoTweenerBase> KivoUIManagerBase::CreateEngineAnimationTweener(Transform& target,
                                                                        const Shared<AnimationClip>& clip,
                                                                        int32_t easing, Callback onComplete) {
    ClipPlayer* player = target.node().GetComponent<ClipPlayer>();
    // A player added here stays on the node, so the next clip on the same target finds it again.
    if (!player) player = target.node().AddComponent<ClipPlayer>();
    return CreateEngineAnimationTweener(*player, clip, easing, std::move(onComplete));
}

Shared<KivoTweenerBase> KivoUIManagerBase::CreateEngineAnimationTweener(ClipPlayer& player,
                                                                        const Shared<AnimationClip>& clip,
                                                                        int32_t easing, Callback onComplete) {
    // As with movement, an empty result without a tween manager lets the caller complete the
    // change at once.
    if (!KivoTweenManager::instance()) return {};
    KivoTweenerBase::OnTweenCompletedCallback done;
    if (onComplete) done = KivoTweenerBase::OnTweenCompletedCallback(this, std::move(onComplete));
    return KivoEngineAnimationTweener::GetPooledTween(Ref<ClipPlayer>(&player), clip, 0,
                                                      static_cast<KivoTweenerBase::TweenEasing>(easing), done,
                                                      KivoTweenerBase::PlayStyle::Once);
}

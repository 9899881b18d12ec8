/*
 * Fits interface elements to the screen: two components shift a rectangle's edges or a layout
 * group's padding by the safe area's margins, and a third scales an element to fit its parent. The
 * first two record the authored values when created, subscribe to screen size changes while
 * enabled, and put the authored values back when disabled. Each update starts from those recorded
 * values, so repeated updates do not add up. The scaler instead works its scale out anew every
 * frame.
 */
#include "ui/views/KivoSafeAreaComponents.h"

#include <cmath>

#include "core/logging/KivoLogger.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/core/KivoUtil.h"

REFLECT(KivoSafeAreaOffset) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("offsetOptions", &KivoSafeAreaOffset::offsetOptions);
    r.Field("invertOffset", &KivoSafeAreaOffset::invertOffset);
    r.Field("useOverlapMode", &KivoSafeAreaOffset::useOverlapMode);
}

REFLECT(KivoSafeAreaPadding) {
    r.OwnNode(false);
    r.Field("paddingOptions", &KivoSafeAreaPadding::paddingOptions);
    r.Field("invertPadding", &KivoSafeAreaPadding::invertPadding);
}

REFLECT(KivoAspectRatioScaler) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
}

REFLECT(KivoCanvasScaler) { r.OwnNode(false); }
REFLECT(KivoPrefabEnvironmentCanvasRotationHelper) { r.OwnNode(false); }

namespace {
struct Insets {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// The safe area's margins in canvas units.
Insets SafeInsets() {
    // On a 1000 by 2000 canvas with a safe area at (0, 60) sized 1000 by 1840, the top margin is
    // 2000 - 60 - 1840 = 100 and the bottom margin is 60.
    const Rect s = KivoUtil::GetSafeAreaInUISpace();
    Vector2 c{0, 0};
    if (auto manager = KivoUIManagerBase::instance()) c = manager->GetCanvasSize();
    return {s.x, c.x - s.x - s.width, c.y - s.y - s.height, s.y};
}
}  // namespace

// ---- offset

void KivoSafeAreaOffset::OnCreated() {
    rectTransform = Ref<RectTransform>(node().transformAs<RectTransform>());
    if (!rectTransform) return;
    // These are the base for each later update and what OnDisabled restores, so they must be read
    // before the first inset is applied.
    startOffsetMin = rectTransform->offsetMin();
    startOffsetMax = rectTransform->offsetMax();
    startAnchorMin = rectTransform->anchorMin();
    startAnchorMax = rectTransform->anchorMax();
}

void KivoSafeAreaOffset::OnEnabled() {
    if (Ref<KivoUIManager> manager = KivoUIManager::instance())
        manager->SubscribeToScreenSizeChanged({this, &KivoSafeAreaOffset::OnScreenSizeChanged});
    // The subscription reports later changes; this call applies the margins that hold now.
    UpdateSafeArea(KivoUIManagerBase::currentLayout());
}

void KivoSafeAreaOffset::OnDisabled() {
    if (Ref<KivoUIManager> manager = KivoUIManager::instance())
        manager->UnsubscribeFromScreenSizeChanged({this, &KivoSafeAreaOffset::OnScreenSizeChanged});
    if (rectTransform) {
        rectTransform->setOffsetMin(startOffsetMin);
        rectTransform->setOffsetMax(startOffsetMax);
    }
}

void KivoSafeAreaOffset::OnScreenSizeChanged(const KivoLayout& layout) { UpdateSafeArea(layout); }

Rect KivoSafeAreaOffset::GetSafeAreaRectInCanvasSpace() {
    const Rect s = KivoUtil::GetSafeAreaInUISpace();
    Vector2 c{0, 0};
    if (auto manager = KivoUIManagerBase::instance()) c = manager->GetCanvasSize();
    // Moves the origin from the canvas's corner to its centre: x = 0 on a canvas 1000 wide becomes
    // -500.
    return {s.x - c.x / 2, s.y - c.y / 2, s.width, s.height};
}

void KivoSafeAreaOffset::UpdateSafeArea(const KivoLayout&) {
    if (!rectTransform) return;
    // The previous inset must be off before the corners are measured below, or overlap mode would
    // measure an element that is already inset and take off too little.
    rectTransform->setOffsetMin({0, 0});
    rectTransform->setOffsetMax({0, 0});
    Insets in;
    if (useOverlapMode) {
        // Both rectangles in one space: canvas units from the screen's centre, y up. The canvas-space
        // rectangle of the extensions runs from the top-left of the world, and would take insets from
        // elements that lie well inside the safe area.
        Ref<KivoUIManagerBase> manager = KivoUIManagerBase::instance();
        RectTransform* root = manager ? manager->GetUiRoot() : nullptr;
        if (root) {
            const Rect safe = GetSafeAreaRectInCanvasSpace();
            // Corner 0 is the bottom left and corner 2 the top right, which is enough for the four
            // edges.
            const auto corners = rectTransform->GetWorldCorners();
            const Vector3 low = root->InverseTransformPoint(corners[0]);
            const Vector3 high = root->InverseTransformPoint(corners[2]);
            // An edge already inside the safe area gives a negative difference, which counts as no
            // inset. A left edge at -500 against a safe left of -460 gives 40; one at -400 gives
            // 0.
            in.left = std::max(0.0f, safe.x - low.x);
            in.bottom = std::max(0.0f, safe.y - low.y);
            in.top = std::max(0.0f, high.y - (safe.y + safe.height));
            in.right = std::max(0.0f, high.x - (safe.x + safe.width));
        } else {
            in = SafeInsets();
        }
    } else {
        in = SafeInsets();
    }
    // A side that is not selected gets 0, and an inverted side pushes its edge outwards by the
    // same amount.
    auto pick = [&](int32_t side, float value) {
        if (!(offsetOptions & side)) return 0.0f;
        return (invertOffset & side) ? -value : value;
    };
    const float left = pick(Left, in.left), right = pick(Right, in.right), top = pick(Top, in.top),
                bottom = pick(Bottom, in.bottom);
    rectTransform->setOffsetMin({startOffsetMin.x + left, startOffsetMin.y + bottom});
    // The upper offsets grow to the right and up, so an inset is subtracted: a start of -10 with a
    // right inset of 40 gives -50.
    rectTransform->setOffsetMax({startOffsetMax.x - right, startOffsetMax.y - top});
    rectTransform->setAnchorMin(startAnchorMin);
    rectTransform->setAnchorMax(startAnchorMax);
}

// ---- padding

void KivoSafeAreaPadding::OnCreated() {
    layoutGroup = Ref<LayoutGroup>(GetComponent<LayoutGroup>());
    if (!layoutGroup) {
        KivoLogger::LogError("No layout group attached to object " + node().name() + ", unable to adjust padding");
        return;
    }
    initialPadding = layoutGroup->padding();
}

void KivoSafeAreaPadding::OnEnabled() {
    if (Ref<KivoUIManager> manager = KivoUIManager::instance())
        manager->SubscribeToScreenSizeChanged({this, &KivoSafeAreaPadding::OnScreenSizeChanged});
    UpdateSafeArea(KivoUIManagerBase::currentLayout());
}

void KivoSafeAreaPadding::OnDisabled() {
    if (Ref<KivoUIManager> manager = KivoUIManager::instance())
        manager->UnsubscribeFromScreenSizeChanged({this, &KivoSafeAreaPadding::OnScreenSizeChanged});
    if (layoutGroup) layoutGroup->setPadding(initialPadding);
}

void KivoSafeAreaPadding::OnScreenSizeChanged(const KivoLayout& layout) { UpdateSafeArea(layout); }

void KivoSafeAreaPadding::UpdateSafeArea(const KivoLayout&) {
    if (!layoutGroup) return;
    const Insets in = SafeInsets();
    auto rounded = [&](int32_t side, float value) {
        // The padding is in whole units; nearbyint follows the current rounding mode, by default
        // halves to even, so 2.5 gives 2.
        const int v = static_cast<int>(std::nearbyint(value));
        return (invertPadding & side) ? -v : v;
    };
    RectOffset p = layoutGroup->padding();
    // Built on the recorded padding and not on the current one, so a second update does not add
    // the inset twice. Sides that are not selected keep their current value.
    if (paddingOptions & Left) p.left = rounded(Left, in.left) + initialPadding.left;
    if (paddingOptions & Right) p.right = rounded(Right, in.right) + initialPadding.right;
    if (paddingOptions & Top) p.top = rounded(Top, in.top) + initialPadding.top;
    if (paddingOptions & Bottom) p.bottom = rounded(Bottom, in.bottom) + initialPadding.bottom;
    layoutGroup->setPadding(p);
    LayoutRebuilder::MarkLayoutForRebuild(node().transformAs<RectTransform>());
}

// ---- aspect ratio

void KivoAspectRatioScaler::Measure() {
    ourTrans = Ref<RectTransform>(node().transformAs<RectTransform>());
    Node* parent = node().parent();
    parentTrans = Ref<RectTransform>(parent ? parent->transformAs<RectTransform>() : nullptr);
    if (!ourTrans) return;
    const Rect r = ourTrans->rect();
    // The floor of 1 keeps the two ratios below, and the divisions in Step, away from zero for an
    // element without a size.
    ourWidth = std::max(1.0f, std::fabs(r.width));
    ourHeight = std::max(1.0f, std::fabs(r.height));
    aspectRatio = ourWidth / ourHeight;
    invAspectRatio = ourHeight / ourWidth;
}

void KivoAspectRatioScaler::OnStart() { Measure(); }
void KivoAspectRatioScaler::OnEnabled() { Measure(); }
void KivoAspectRatioScaler::OnUpdate() { Step(); }

void KivoAspectRatioScaler::ForceRecalculate() {
    forceRecalculate = true;
    Step();
}

void KivoAspectRatioScaler::Step() {
    // Measures again while a rectangle is missing, so an element that gains a parent later is
    // picked up. Otherwise the measured size is kept until enabling or ForceRecalculate.
    if (!ourTrans || !parentTrans || aspectRatio <= 0 || forceRecalculate) Measure();
    if (!ourTrans || !parentTrans) return;
    const Rect parent = parentTrans->rect();
    // The engine keeps no change flag on transforms, and the flag this follows is never cleared
    // once set: the scale is worked out every frame.
    const float a = parent.height > 0 ? parent.width / parent.height : 0;
    float s;
    // The parent's tighter side decides. An 800 by 600 element in a 1600 by 900 parent is limited
    // by height: 900 * 1.333 / 800 = 1.5. In an 800 by 900 parent it is limited by width: 800 *
    // 0.75 / 600 = 1.
    if ((aspectRatio >= 1 && a > aspectRatio) || (aspectRatio < 1 && a >= aspectRatio))
        s = parent.height * aspectRatio / ourWidth;
    else
        s = parent.width * invAspectRatio / ourHeight;
    ourTrans->setLocalScale({s, s, 1});
    forceRecalculate = false;
}

/*
 * Runs a tooltip from placement to fade-out. Init stores the texts, source button and dimmer,
 * shifts the tooltip into its bounds and activates it; ViewWillBeShown then reorders nodes under
 * the UI root and starts the fade in. ViewWillBeDismissed fades out, and ViewWasDismissed puts the
 * moved nodes back through ResetDimmerUI. The parents saved while showing are what the reset
 * relies on, so the two must stay paired. One tweener at a time is held in alphaTweener, where
 * ClearTweens can end it.
 */
#include "ui/widgets/popups/TavoTooltipView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoUIManagerBase.h"

REFLECT(TavoTooltipView) {
    r.OwnNode(false);
    r.Field("tooltipGroup", &TavoTooltipView::tooltipGroup);
    r.Field("label", &TavoTooltipView::label);
    r.Field("rewardIcon", &TavoTooltipView::rewardIcon);
    r.Field("presentationTarget", &TavoTooltipView::presentationTarget);
    r.Field("presentationParams", &TavoTooltipView::presentationParams);
}

namespace {
// An axis-aligned rectangle in world space; z plays no part in its tests.
struct Box {
    float minX, minY, maxX, maxY;
    // A point already inside comes back unchanged, so the difference between result and input is
    // the shift needed to bring it in.
    Vector3 Closest(Vector3 p) const { return {std::clamp(p.x, minX, maxX), std::clamp(p.y, minY, maxY), p.z}; }
    bool ApproximatelyContains(Vector3 p) const {
        // The tolerance lets a corner that was just moved onto the border still count as inside
        // after float rounding.
        const float e = 1e-3f;
        return p.x >= minX - e && p.x <= maxX + e && p.y >= minY - e && p.y <= maxY + e;
    }
};

// Starts from the first corner and grows over all of them, so a rotated rectangle yields the box
// that encloses it.
Box BoxOf(const RectTransform& rt) {
    auto c = rt.GetWorldCorners();
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vector3& p : c) {
        b.minX = std::min(b.minX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxX = std::max(b.maxX, p.x);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}
bool Near0(float v) { return Mathf::Approximately(v, 0.0f); }

// A zero divisor gives 1, which keeps a flattened root from producing infinite scales.
float Ratio(float a, float b) { return Near0(b) ? 1.0f : a / b; }

// A copy anchored to its old parent's edges would take the root's size; it keeps the source's
// drawn size instead, so that it covers the source exactly.
void MatchSourceRect(Node& copy, const Node& source, const RectTransform& root) {
    auto* from = source.transformAs<RectTransform>();
    auto* to = copy.transformAs<RectTransform>();
    if (!from || !to) return;
    const Vector3 scale = from->lossyScale(), rootScale = root.lossyScale();
    const Rect size = from->rect();
    // With both anchors on one point the size delta is the size itself, whatever the size of the
    // new parent.
    to->setAnchorMin({0.5f, 0.5f});
    to->setAnchorMax({0.5f, 0.5f});
    to->setPivot(from->pivot());
    to->setSizeDelta({size.width, size.height});
    // The copy hangs under the root and inherits its scale, so that scale is divided out: a source
    // at 0.5 under a root at 0.25 needs a local scale of 2.
    to->setLocalScale({Ratio(scale.x, rootScale.x), Ratio(scale.y, rootScale.y), Ratio(scale.z, rootScale.z)});
}
}  // namespace

Transform* TavoTooltipView::GetPresentationTarget() {
    return presentationTarget ? static_cast<Transform*>(presentationTarget.get()) : &transform();
}

void TavoTooltipView::Init(RectTransform& bounds, KivoBackgroundDimmer* dimmer, Button* source, std::string_view text,
                           Shared<Sprite> icon, bool aboveEverything, bool extendUpward) {
    originalTooltipSource = source;
    _dimmer = dimmer;
    if (label) label->setText(text);
    if (rewardIcon) {
        // The icon's node is hidden when no sprite is given; the test has to precede the move
        // below, which empties the handle.
        rewardIcon->node().SetActive(static_cast<bool>(icon));
        if (icon) rewardIcon->setSprite(std::move(icon));
    }
    renderAboveEverything = aboveEverything;
    MoveTooltipInBounds(*this, bounds, extendUpward);
    node().SetActive(true);
    if (_dimmer) _dimmer->node().SetActive(true);
}

// Tests only the two ends of the anchored edge against the bounds. The tooltip is moved, never
// resized; if the edge can't fit, an error is logged and the position stays as it was.
void TavoTooltipView::MoveTooltipInBounds(TavoTooltipView& tooltip, RectTransform& bounds, bool extendUpward) {
    auto* rt = tooltip.node().transformAs<RectTransform>();
    if (!rt) return;
    Box box = BoxOf(bounds);
    auto corners = rt->GetWorldCorners();
    // The anchored edge: the bottom when it grows upward, else the top.
    float edgeY = corners[0].y;
    // Folds the corners down to the lowest y when growing upward, or the highest otherwise.
    for (const Vector3& p : corners) edgeY = extendUpward ? std::min(edgeY, p.y) : std::max(edgeY, p.y);
    Vector3 a{}, b{};
    bool found = false;
    for (const Vector3& p : corners) {
        // Keeps just the corners lying on the anchored edge; a ends up as its leftmost point and b
        // as its rightmost.
        if (!Mathf::Approximately(p.y, edgeY)) continue;
        if (!found) {
            a = b = p;
            found = true;
        }
        if (p.x < a.x) a = p;
        if (p.x > b.x) b = p;
    }
    Vector3 ca = box.Closest(a), cb = box.Closest(b);
    // Near0 stops a rounding difference from counting as sticking out.
    bool outLeft = ca.x - a.x > 0 && !Near0(ca.x - a.x);
    bool outRight = cb.x - b.x < 0 && !Near0(cb.x - b.x);
    auto widthError = [&] {
        Log::Error(Format("Not enough width to show tooltip! Bounds width: {0}, Tooltip width: {1}",
                          bounds.rect().width, rt->rect().width));
    };
    auto move = [&](Vector3 offset) { rt->setPosition(rt->position() + offset); };
    if (outLeft && outRight) {
        widthError();
    } else if (outLeft) {
        Vector3 offset = ca - a;
        // The shift that cures the left end may push the right end out. With bounds from 0 to 100,
        // an edge from -10 to 40 moves by 10 to 0..50 and fits, while one from -10 to 95 would
        // reach 105 and is reported instead.
        if (box.ApproximatelyContains(b + offset))
            move(offset);
        else
            widthError();
    } else if (outRight) {
        Vector3 offset = cb - b;
        if (box.ApproximatelyContains(a + offset))
            move(offset);
        else
            widthError();
    } else if (Mathf::Approximately(ca.y - a.y, cb.y - b.y)) {
        // Sideways the edge already fits, so what remains is a vertical shift shared by both ends:
        // an edge at y 110 under a top bound of 100 moves by -10. An edge already inside moves by
        // zero.
        move(ca - a);
    } else {
        Log::Error(
            "Could not position tooltip. Given tooltip and tooltip bounds must not both be axis aligned bounding "
            "boxes");
    }
}

// Builds the sibling order dimmer, button copy, tooltip under the root, each made last in turn, so
// changing the order of these steps changes what covers what.
void TavoTooltipView::ViewWillBeShown() {
    auto ui = KivoUIManagerBase::instance();
    if (_dimmer) {
        RectTransform* root = ui ? ui->uiRoot.get() : nullptr;
        if (renderAboveEverything && root) {
            // Both parents are recorded before any SetParent call, since afterwards they would
            // read as the root.
            originalDimmerParent = _dimmer->node().parent();
            tooltipOriginalParent = node().parent();
            _dimmer->node().SetParent(&root->node(), true);
            _dimmer->node().SetAsLastSibling();
            if (originalTooltipSource) {
                Node* copy = Instantiate(originalTooltipSource->node(), &root->node());
                MatchSourceRect(*copy, originalTooltipSource->node(), *root);
                // MatchSourceRect sets size, pivot and scale only; world position and rotation are
                // copied here, once the pivot matches.
                copy->transform().setPosition(originalTooltipSource->transform().position());
                copy->transform().setRotation(originalTooltipSource->transform().rotation());
                copy->SetAsLastSibling();
                if (auto* button = copy->GetComponent<Button>()) {
                    // The copy brings the source's click handlers along. Both lists are emptied so
                    // that a click on it dismisses the tooltip instead of running the source's
                    // action again.
                    button->onClick.RemoveAllListeners();
                    button->onClick.bindings().clear();
                    button->onClick.AddListener({this, &TavoTooltipView::ViewDismissedByClickingDimmer});
                }
                aboveDimmerCopy = copy;
            }
            node().SetParent(&root->node(), true);
            node().SetAsLastSibling();
        }
        // Applies to a dimmer that stayed under its own parent too, as long as there is a root to
        // measure.
        if (root) {
            if (auto* drt = _dimmer->node().transformAs<RectTransform>()) {
                Rect rr = root->rect();
                drt->setSizeDelta({rr.width, rr.height});
                drt->setPosition(root->position());
            }
        }
    }
    int easing = presentationParams ? presentationParams->presentParameters.tweenEasing : 0;
    float duration = presentationParams ? presentationParams->presentParameters.GetDuration() : 0.2f;
    Fade(0, 1, duration, easing);
}

void TavoTooltipView::ViewWillBeDismissed() {
    // Ends a fade in that is still running, so that two tweeners don't write the same alpha and
    // Fade doesn't drop an unfinished one.
    ClearTweens();
    int easing = presentationParams ? presentationParams->dismissParameters.tweenEasing : 0;
    float duration = presentationParams ? presentationParams->dismissParameters.GetDuration() : 0.2f;
    Fade(1, 0, duration, easing);
}

void TavoTooltipView::ViewWasDismissed() { ResetDimmerUI(); }

void TavoTooltipView::Fade(float from, float to, float duration, int easing) {
    if (!tooltipGroup) return;
    // Made for this view rather than pooled: the view ends it itself.
    alphaTweener = MakeShared<KivoCanvasGroupAlphaTweener>(from, to, tooltipGroup, duration, 0.0f,
                                                           static_cast<KivoTweenerBase::TweenEasing>(easing), nullptr,
                                                           KivoTweenerBase::PlayStyle::Once);
    alphaTweener->Start();
}

// Undoes the node moves of ViewWillBeShown. Clearing _dimmer makes a repeated call skip the
// reparenting, and the button copy is destroyed whether or not there is a dimmer.
void TavoTooltipView::ResetDimmerUI() {
    if (renderAboveEverything && _dimmer) {
        _dimmer->node().SetActive(false);
        if (originalDimmerParent) _dimmer->node().SetParent(originalDimmerParent.get(), true);
        if (tooltipOriginalParent) node().SetParent(tooltipOriginalParent.get(), true);
        _dimmer = nullptr;
    }
    if (aboveDimmerCopy) Destroy(aboveDimmerCopy.get());
    aboveDimmerCopy = nullptr;
    node().SetActive(false);
}

// Reached both from the dimmer and from the button copy's click. Without a UI manager it does
// nothing.
void TavoTooltipView::ViewDismissedByClickingDimmer() {
    if (auto ui = KivoUIManagerBase::instance()) ui->DismissView(this, {}, {}, true, true, true);
}

void TavoTooltipView::ClearTweens() {
    if (!alphaTweener) return;
    // The member is emptied before the tween ends, so a callback that gets back here finds nothing
    // to end, while the local handle keeps the tweener alive through the call.
    auto t = alphaTweener;
    alphaTweener = {};
    t->EndTween(true, true);
}

void TavoTooltipView::OnDestroyed() { ClearTweens(); }

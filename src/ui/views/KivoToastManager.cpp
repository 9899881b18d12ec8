/*
 * Queues short messages and shows them one at a time. DoUpdate drives it: with no toast up,
 * ShowToast takes the next valid entry and slides it in; once it has arrived its time is counted,
 * and DismissToast slides it out. Countdown timers end the two slides through OnToastShown and
 * OnToastDismissed, which frees the place for the next entry. Toast views may be reused, so their
 * elements remember authored positions and take back an earlier narrowing or rise before working
 * out a new one against the table's boxes.
 */
#include "ui/views/KivoToastManager.h"

#include "events/framework/hub/button/KivoEventPlayfieldButtonToastConfig.h"

#include <algorithm>
#include <cmath>

#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/loading/KivoLoadingScreenController.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutElement.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/banks/KivoHotSwappers.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoToastElement) {
    r.OwnNode(false);
    r.Field("_layoutType", &KivoToastElement::_layoutType);
    r.Field("presentationTarget", &KivoToastElement::presentationTarget);
    r.Field("presentationParams", &KivoToastElement::presentationParams);
    r.Field("clickableArea", &KivoToastElement::clickableArea);
    r.Field("toastLabel", &KivoToastElement::toastLabel);
    r.Field("toastIcon", &KivoToastElement::toastIcon);
    r.Field("portraitYPosition", &KivoToastElement::portraitYPosition);
    r.Field("landscapeYPosition", &KivoToastElement::landscapeYPosition);
}

REFLECT(KivoToastController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoToastController::layoutPrefabs);
}

REFLECT(KivoToastManager) {
    r.OwnNode(false);
    r.Field("toastPrefabs", &KivoToastManager::toastPrefabs);
}

// ---- config

KivoToastConfig::KivoToastConfig(std::string text, ToastImages icon, float showDuration, Action tapped,
                                 Action dismissed, bool underlineIfTappable, Action showing)
    : text(std::move(text)),
      icon(icon),
      showDuration(showDuration),
      tappedCB(std::move(tapped)),
      dismissedCB(std::move(dismissed)),
      showingCB(std::move(showing)),
      shouldUnderlineTextIfTappable(underlineIfTappable) {}

// Callbacks and duration do not count: two configs with the same text and icon are the same toast
// to EnqueueToast.
bool KivoToastConfig::Equals(const KivoToastConfig& other) const { return text == other.text && icon == other.icon; }

size_t KivoToastConfig::GetHashCode() const {
    // Hashes the same two fields that Equals compares, so equal configs get equal hashes.
    return (text.empty() ? 0 : std::hash<std::string>()(text)) ^ static_cast<size_t>(icon);
}

// ---- element

void KivoToastElement::SetToastText(const KivoToastConfig& config) {
    if (!toastLabel) return;
    // The underline marks a toast that can be tapped, so it needs a tap action as well as the
    // flag.
    const bool underline = config.tappedCB && config.shouldUnderlineTextIfTappable;
    toastLabel->setText(underline ? "<u>" + config.text + "</u>" : config.text);
}

void KivoToastElement::SetToastImage(const KivoToastConfig& config) {
    if (!toastIcon) return;
    Image* image = toastIcon->GetComponent<Image>();
    if (config.icon == ToastImages::None) {
        if (image) image->node().SetActive(false);
        return;
    }
    if (image) image->node().SetActive(true);
    // The swap must come before the sprite is read, since the size below is taken from the sprite
    // then on the image.
    toastIcon->SwapTo(static_cast<int>(config.icon));
    if (!image || !image->sprite()) return;
    auto* element = image->GetComponent<LayoutElement>();
    auto* parent = image->node().parent() ? image->node().parent()->transformAs<RectTransform>() : nullptr;
    if (!element) return;
    const Vector2 size{image->sprite()->rect().width, image->sprite()->rect().height};
    // The icon is no taller than its parent and keeps its proportions: a 200 by 100 sprite in a
    // parent 50 high gets height 50 and width 200 / 100 * 50 = 100.
    const float height = parent ? std::min(size.y, parent->rect().height) : size.y;
    element->setPreferredHeight(height);
    element->setPreferredWidth(size.y > 0 ? size.x / size.y * height : 0);
}

void KivoToastElement::OnTapped() {
    // A copy is run, since the action may lead to a new ConfigToast that replaces `tapped_` while
    // it is still running.
    KivoToastConfig::Action action = tapped_;
    DelegateExtensions::InvokeNullCheck(action);
}

void KivoToastElement::ConfigToast(const KivoToastConfig& config, bool sizeToSafeArea) {
    // Takes back the last showing's narrowing and rise first; set later, they would be subtracted
    // from a position they were not added to.
    Settle();
    // The last showing slid it away below the screen.
    ReturnHome();
    SetToastText(config);
    SetToastImage(config);
    if (clickableArea) {
        // The element is reused, so the listener of an earlier toast would otherwise still answer
        // taps on this one.
        clickableArea->onClick.RemoveAllListeners();
        tapped_ = config.tappedCB;
        if (config.tappedCB) clickableArea->onClick.AddListener(Event<>::Listener(this, &KivoToastElement::OnTapped));
        // A toast with nothing to do on a tap lets touches through to the table under it.
        if (Graphic* face = clickableArea->targetGraphic.get())
            face->raycastTarget = static_cast<bool>(config.tappedCB);
    }
    portraitYPosition = config.portraitYPosition;
    landscapeYPosition = config.landscapeYPosition;
    if (sizeToSafeArea) {
        if (auto* rect = node().transformAs<RectTransform>()) {
            // The safe area call sets the whole rectangle; x and width are put back after it, so
            // only the vertical placement changes.
            const float x = rect->anchoredPosition().x;
            const float width = rect->sizeDelta().x;
            KivoUtil::UpdateFullscreenRectTransformToSafeAreaSize(*rect);
            rect->setAnchoredPosition({x, rect->anchoredPosition().y});
            rect->setSizeDelta({width, rect->sizeDelta().y});
        }
        const float inset = KivoUIManagerBase::safeAreaBottomOffset();
        // A y of 0 means that the config asks for no position of its own, so it is not turned into
        // one by the inset.
        if (std::fabs(portraitYPosition) > 0.0001f) portraitYPosition -= inset;
        if (std::fabs(landscapeYPosition) > 0.0001f) landscapeYPosition -= inset;
    }
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
        // Without the timed-event bar the toast keeps its layout place, unless something stands up to it.
        const float offset = std::max(ui->GetToastVerticalOffset(), FloorHeight());
        // Only the y of the orientation now on screen is raised, since the offset and the floor
        // are measured for the current screen.
        if (Camera::screenHeight() > Camera::screenWidth())
            portraitYPosition += offset;
        else
            landscapeYPosition += offset;
    }
    UpdateToastYPosition();
}

void KivoToastElement::UpdateToastYPosition() {
    const bool portrait = KivoUIManagerBase::isPortrait();
    // A y of 0 leaves the bar where it stands.
    if (portrait && portraitYPosition != 0)
        SetYPosition(portraitYPosition);
    else if (!portrait && landscapeYPosition != 0)
        SetYPosition(landscapeYPosition);
}

// Returns how far the toast's left edge must move right to clear a box on its left, in units of
// the toast's parent, or 0 when it need not or cannot. For a toast from -300 to 300 and a box
// ending at -200, the move is -200 + 24 + 300 = 124, leaving 476 of 600. A box ending at -50 would
// need 274 and leave 326, under the 360 minimum, so the result is 0.
float KivoToastElement::ClearanceFromLeft(const RectTransform& rect, const Rect& box) {
    // Canvas units kept between the box and the toast, and the least share of its width it keeps.
    constexpr float gap = 24, minShare = 0.6f;
    const Transform* parent = rect.parent();
    if (!parent || box.width <= 0 || box.height <= 0) return 0;
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vector3& corner : rect.GetWorldCorners()) {
        const Vector3 p = parent->InverseTransformPoint(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // The two corners may swap order in the parent's space, so the rectangle is built from their
    // minima and absolute differences.
    const Vector3 a = parent->InverseTransformPoint({box.xMin(), box.yMin(), 0});
    const Vector3 b = parent->InverseTransformPoint({box.xMax(), box.yMax(), 0});
    const Rect own(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    const Rect other(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    // A box centred level with the toast or to its right is not handled by moving the left edge.
    if (!own.Overlaps(other) || other.center().x >= own.center().x) return 0;
    const float move = other.xMax() + gap - own.xMin();
    return move > 0 && own.width - move >= minShare * own.width ? move : 0;
}

// The height above the canvas's bottom that the toast must stand on because of the manager's floor
// box, or 0 when there is no such box or it lies wholly to one side of the bar.
float KivoToastElement::FloorHeight() const {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoToastManager* manager = ui ? ui->toastManager() : nullptr;
    const std::optional<Rect> box = manager ? manager->ToastFloorBox() : std::nullopt;
    const Transform* canvas = transform().parent();
    auto* bar = clickableArea ? clickableArea->node().transformAs<RectTransform>() : nullptr;
    if (!box || !canvas || !bar) return 0;
    // In the canvas's units, whose origin is its middle.
    float left = 1e9f, right = -1e9f;
    for (const Vector3& corner : bar->GetWorldCorners()) {
        const float x = canvas->InverseTransformPoint(corner).x;
        left = std::min(left, x), right = std::max(right, x);
    }
    const Vector3 a = canvas->InverseTransformPoint({box->xMin(), box->yMin(), 0});
    const Vector3 b = canvas->InverseTransformPoint({box->xMax(), box->yMax(), 0});
    if (std::max(a.x, b.x) <= left || std::min(a.x, b.x) >= right) return 0;
    // Turns a y measured from the middle into a height from the bottom: on a canvas 2000 high, a
    // box top at -700 gives 300.
    return std::max(a.y, b.y) + ui->GetCanvasSize().y / 2;
}

void KivoToastElement::KeepClearOf(const Rect& box) {
    // The plain toast's bar keeps its right end and gives up width on its left.
    Unnarrow();
    auto* bar = clickableArea ? clickableArea->node().transformAs<RectTransform>() : nullptr;
    // The arithmetic below holds only for a bar of fixed width that is placed by its middle; with
    // stretched anchors sizeDelta is not the width.
    if (!bar || bar->anchorMin().x != bar->anchorMax().x || bar->pivot().x != 0.5f) return;
    // The x and width are recorded once, at the first call, and each call starts from them, so
    // keeping clear of one box after another does not shrink the bar step by step.
    if (!layoutBar_) layoutBar_ = Vector2{bar->anchoredPosition().x, bar->sizeDelta().x};
    bar->setAnchoredPosition({layoutBar_->x, bar->anchoredPosition().y});
    bar->setSizeDelta({layoutBar_->y, bar->sizeDelta().y});
    // The floor of 0.01 avoids dividing by zero for a bar scaled down to nothing.
    const float move = ClearanceFromLeft(*bar, box) / std::max(bar->localScale().x, 0.01f);
    if (move <= 0) return;
    // Moving the middle by half of the lost width holds the right end still: at scale 1, x 0 and
    // width 600 with a move of 100 become x 50 and width 500, both ending at 300.
    bar->setAnchoredPosition({layoutBar_->x + move / 2, bar->anchoredPosition().y});
    bar->setSizeDelta({layoutBar_->y - move, bar->sizeDelta().y});
}

void KivoToastElement::PlaceAtToolbar(float offset) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Unnarrow();
    // From here on a rise is applied to the toast's root and no longer to its bar; Settle and
    // RiseClearOf both choose by this flag.
    placedWhole_ = true;
    if (!ui || !ui->toolBar) return;
    auto* rect = node().transformAs<RectTransform>();
    if (rect && rect->rect().width > 0) {
        // One factor for both axes, so the toast keeps its proportions: a toolbar 900 wide and a
        // root 600 wide give 1.5.
        const float scale = ui->toolBar->GetWidth() / rect->rect().width;
        transform().setLocalScale({scale, scale, 1});
    }
    Vector3 p = transform().localPosition();
    // The higher of the bottom bar and the floor box, turned into a y from the canvas's middle:
    // 200 on a canvas 2000 high gives -800, plus the offset.
    p.y = std::max(ui->GetBottomBarHeight(), FloorHeight()) - ui->GetCanvasSize().y / 2 + offset;
    // The position set next is absolute and replaces any earlier rise, so nothing is left for
    // Settle to take back.
    risen_ = 0;
    transform().setLocalPosition(p);
    // The whole toast already stands above the bottom bar: its bar keeps its own place in it, where a
    // mask may clip it.
    portraitYPosition = landscapeYPosition = 0;
    if (layoutBarY_) SetYPosition(*layoutBarY_);
}

// Clears a box on the left by shrinking the whole toast evenly about its middle, where KeepClearOf
// only takes width from the bar. It works from the x recorded at the first call.
void KivoToastElement::KeepRootClearOf(const Rect& box) {
    auto* rect = node().transformAs<RectTransform>();
    if (!rect || rect->pivot().x != 0.5f || rect->rect().width <= 0) return;
    Vector3 p = transform().localPosition();
    if (!layoutX_) layoutX_ = p.x;
    p.x = *layoutX_;
    transform().setLocalPosition(p);
    // A scale still as the last showing left it goes back to what it was before it narrowed.
    if (narrowed_ && transform().localScale() == narrowed_->second) transform().setLocalScale(narrowed_->first);
    narrowed_.reset();
    const float move = ClearanceFromLeft(*rect, box);
    if (move <= 0) return;
    const Vector3 scale = transform().localScale();
    // The share of the width that is kept scales both axes. A toast 600 wide that must move 120
    // keeps 0.8, and moving it by 60 leaves its right end at 300.
    const float width = rect->rect().width * scale.x, share = (width - move) / width;
    const Vector3 narrow{scale.x * share, scale.y * share, scale.z};
    transform().setLocalScale(narrow);
    transform().setLocalPosition({p.x + move / 2, p.y, p.z});
    // Holds the scale before and after. The next call restores the first only if the second is
    // still in place, so a scale set in between stands.
    narrowed_ = std::pair{scale, narrow};
}

// Returns how far `own` must rise to overlap no box, or nothing when that would take its top past
// the ceiling. With gap 8, a toast from 0 to 50 over boxes from 20 to 80 and from 90 to 120 first
// rises to 88, meets the second box, and ends at 128.
std::optional<float> KivoToastElement::RiseToClear(Rect own, const std::vector<Rect>& boxes, float ceiling, float gap) {
    float rise = 0;
    // Each step lifts it above one more box for good, so as many steps as boxes are enough.
    for (size_t step = 0; step <= boxes.size(); ++step) {
        float top = -1e9f;
        // A box that only grazes an end of the toast by less than the gap does not count.
        for (const Rect& box : boxes)
            if (box.width > 0 && box.height > 0 && box.xMax() > own.xMin() + gap && box.xMin() < own.xMax() - gap &&
                box.yMax() > own.yMin() && box.yMin() < own.yMax())
                top = std::max(top, box.yMax());
        // The starting value is unchanged when no box overlaps, so the place is free and only the
        // ceiling is left to check.
        if (top == -1e9f) return own.yMax() <= ceiling ? std::optional<float>(rise) : std::nullopt;
        // Must be worked out before `own.y` moves, as it measures from the present bottom.
        rise += top + gap - own.yMin();
        own.y = top + gap;
        if (own.yMax() > ceiling) return std::nullopt;
    }
    return std::nullopt;
}

// Takes back the narrowing and the rise, so that the toast can be measured at its unshifted place.
// The rise is subtracted from the part it was added to, the root or the bar.
void KivoToastElement::Settle() {
    Unnarrow();
    if (risen_ == 0) return;
    if (placedWhole_) {
        Vector3 p = transform().localPosition();
        transform().setLocalPosition({p.x, p.y - risen_, p.z});
    } else if (auto* bar = clickableArea ? clickableArea->node().transformAs<RectTransform>() : nullptr) {
        bar->setAnchoredPosition({bar->anchoredPosition().x, bar->anchoredPosition().y - risen_});
    }
    risen_ = 0;
}

void KivoToastElement::ReturnHome() {
    Transform* target = presentationTarget.get();
    if (!target) return;
    // The first call records the position and later calls restore it, so this must first run
    // before a slide has moved the target.
    if (!targetHome_)
        targetHome_ = target->localPosition();
    else
        target->setLocalPosition(*targetHome_);
}

namespace {
// The upright box around the four world corners, whatever order or turn they have.
Rect WorldRect(const RectTransform& rect) {
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vector3& corner : rect.GetWorldCorners()) {
        lo = {std::min(lo.x, corner.x), std::min(lo.y, corner.y)};
        hi = {std::max(hi.x, corner.x), std::max(hi.y, corner.y)};
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}
}  // namespace

void KivoToastElement::Unnarrow() {
    auto* bar = clickableArea ? clickableArea->node().transformAs<RectTransform>() : nullptr;
    if (!narrowedBar_ || !bar) return;
    // The width is restored outright, but the shift is subtracted, so a change made to x in the
    // meantime is kept.
    bar->setSizeDelta({narrowedBar_->first, bar->sizeDelta().y});
    bar->setAnchoredPosition({bar->anchoredPosition().x - narrowedBar_->second, bar->anchoredPosition().y});
    narrowedBar_.reset();
    BarResized();
}

// Places the toast afresh against the table's boxes: back to its unshifted place, measured there,
// narrowed if seats crowd it, then lifted. It can run every frame, since each run begins by
// undoing the last.
void KivoToastElement::RiseClearOf(KivoToastManager& manager) {
    // Narrowed again from where a moving part stands, the bar would keep that part's shift for good.
    if (HoldsItsPlace()) return;
    auto* bar = clickableArea ? clickableArea->node().transformAs<RectTransform>() : nullptr;
    Transform* moved = placedWhole_ ? &transform() : bar;
    const Transform* parent = moved ? moved->parent() : nullptr;
    const Transform* barParent = bar ? bar->parent() : nullptr;
    if (!bar || !parent || !barParent) return;
    // Kept from before Settle, which resets both, to tell at the end whether the toast has really
    // to move.
    const float before = risen_;
    const bool wasNarrowed = narrowedBar_.has_value();
    Settle();
    const Rect face = WorldRect(*bar);
    KivoToastManager::SeatSpan span;
    float rise = manager.RiseOffTable(face, *bar, &span);
    // Where the seats beside its place leave it no room at its width, it narrows to stand between them.
    if (!span.seated.empty()) {
        // A face 600 wide with a span of 420 keeps 0.7 of its width.
        const float share = (span.right - span.left) / face.width;
        const float width = bar->sizeDelta().x;
        // It gives up width and keeps its height, so that its text keeps a size that reads on a small screen,
        // wrapping where it must.
        bar->setSizeDelta({width - bar->rect().width * (1 - share), bar->sizeDelta().y});
        // Narrowed about its pivot, it then moves to the span's middle.
        const float shift = barParent->InverseTransformPoint({(span.left + span.right) / 2, 0, 0}).x -
                            barParent->InverseTransformPoint({WorldRect(*bar).center().x, 0, 0}).x;
        bar->setAnchoredPosition({bar->anchoredPosition().x + shift, bar->anchoredPosition().y});
        narrowedBar_ = std::pair{width, shift};
        // The narrowed bar is tested again against the seats. If it still finds no place it gets
        // its full width back and keeps the rise found for that width.
        if (std::optional<float> between = span.RiseBetween(WorldRect(*bar))) {
            rise = *between;
            BarResized();
        } else {
            Unnarrow();
        }
    }
    float local = 0;
    // The rise is a world distance; the difference of two converted points turns it into the
    // parent's units without the parent's own position.
    if (rise > 0) local = parent->InverseTransformPoint({0, rise, 0}).y - parent->InverseTransformPoint({0, 0, 0}).y;
    // A toast already standing there stays put for a slight shift.
    if (std::fabs(local - before) < 1 && narrowedBar_.has_value() == wasNarrowed) local = before;
    if (local != 0) {
        if (placedWhole_) {
            Vector3 p = transform().localPosition();
            transform().setLocalPosition({p.x, p.y + local, p.z});
        } else {
            bar->setAnchoredPosition({bar->anchoredPosition().x, bar->anchoredPosition().y + local});
        }
    }
    // Stored in the units it was added in, as Settle subtracts it unconverted.
    risen_ = local;
}

void KivoToastElement::SetYPosition(float y) {
    if (!clickableArea) return;
    // Setting the bar's y wipes out a rise held by the bar; when the whole toast was placed the
    // rise is on the root and stays.
    if (!placedWhole_) risen_ = 0;
    if (auto* rect = clickableArea->node().transformAs<RectTransform>()) {
        // Records the authored y before the first change to it; PlaceAtToolbar returns the bar to
        // it.
        if (!layoutBarY_) layoutBarY_ = rect->anchoredPosition().y;
        rect->setAnchoredPosition({rect->anchoredPosition().x, y});
    }
}

// ---- controller

void KivoToastController::ConfigToast(const KivoToastConfig& config) {
    ForEachLayout([&](KivoToastElement& e) { e.ConfigToast(config); });
}

void KivoToastController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI::HandleScreenSizeChanged(currentLayout);
    // The base call may change which layout is shown, so the element is asked for afterwards and
    // given the y of the new orientation.
    if (KivoToastElement* shown = currentlyDisplayedElement()) shown->UpdateToastYPosition();
}

KivoPresentationParams* KivoToastController::GetPresentationParams() {
    KivoToastElement* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationParams() : nullptr;
}

Transform* KivoToastController::GetPresentationTarget() {
    KivoToastElement* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationTarget() : nullptr;
}

// ---- manager

void KivoToastManager::OnCreated() {
    // Prefabs and instances are parallel lists indexed by toast type, so they must have the same
    // size.
    if (toastPrefabs.empty()) toastPrefabs.resize(TOAST_SLOTS);
    toastInstances.resize(toastPrefabs.size());
}

void KivoToastManager::OnDestroyed() {
    // The timer's callback uses this manager, so it must not fire after the manager is gone.
    if (phaseTimer_) phaseTimer_->Stop();
}

// Three frames at the current frame time, added to each slide's countdown so that the tween can
// finish first: about 0.05 seconds at 60 frames a second.
float KivoToastManager::bufferTime() const { return Time::unscaledDeltaTime() * 3; }

// Returns whether the toast was queued. A null config, goal progress during auto-complete and a
// repeat of the current toast are turned down; entries still waiting are not compared.
bool KivoToastManager::EnqueueToast(ToastType type, std::shared_ptr<KivoToastConfig> config) {
    if (!config) return false;
    if (type == ToastType::GoalProgress) {
        Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
        KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
        if (logic && logic->isAutoCompleteRunning) return false;
    }
    if (currentToastInfo_ && currentToastInfo_->config && currentToastInfo_->config->Equals(*config)) return false;
    toastQueue.push_back({type, std::move(config)});
    return true;
}

bool KivoToastManager::IsToastOfTypeInToastQueue(ToastType type) const {
    return std::any_of(toastQueue.begin(), toastQueue.end(), [&](const ToastDisplayInfo& i) { return i.type == type; });
}

void KivoToastManager::DequeueNextToast() {
    if (!toastQueue.empty()) toastQueue.pop_front();
}

void KivoToastManager::DequeueAllPendingToasts() { toastQueue.clear(); }

void KivoToastManager::DismissToastsOfType(ToastType type) {
    std::erase_if(toastQueue, [&](const ToastDisplayInfo& i) { return i.type == type; });
    // The toast on screen goes only if its config allows early dismissal and it has finished
    // sliding in; waiting ones are removed at once.
    if (currentToastInfo_ && currentToastInfo_->type == type) DismissCurrentToast(false);
}

bool KivoToastManager::CanShowToast() {
    auto manager = KivoUIManagerBase::instance();
    if (manager && manager->IsViewDisplayed()) return false;
    return !KivoLoadingScreenController::isLoadingScreenVisible();
}

bool KivoToastManager::IsToastTypePlayfieldButton(const ToastDisplayInfo& info) {
    return info.type == ToastType::EventPlayfieldButton || info.type == ToastType::SocialPlayfieldButton;
}

void KivoToastManager::HandleScreenSizeChanged() {
    if (KivoToastController* c = currentToastInstance_.get())
        c->HandleScreenSizeChanged(KivoUIManagerBase::currentLayout());
}

KivoToastController* KivoToastManager::InstanceFor(const ToastDisplayInfo& info) {
    if (info.type == ToastType::EventPlayfieldButton) {
        // The event that made the toast hands out its own view.
        auto* eventToast = dynamic_cast<const KivoEventPlayfieldButtonToastConfig*>(info.config.get());
        // A config of another class under this type gives no view, and the entry is then dropped
        // by ShowToast.
        return eventToast ? eventToast->GetToastInstance() : nullptr;
    }
    const auto slot = static_cast<size_t>(info.type);
    if (slot >= toastPrefabs.size()) return nullptr;
    if (toastInstances.size() < toastPrefabs.size()) toastInstances.resize(toastPrefabs.size());
    // An instance is made at its type's first showing and used again afterwards, which is why
    // elements undo their shifts when configured.
    if (KivoToastController* existing = toastInstances[slot].get()) return existing;
    if (!toastPrefabs[slot]) return nullptr;
    auto manager = KivoUIManagerBase::instance();
    KivoToastController* created =
        manager ? manager->InstantiateMultiLayoutUI<KivoToastController>(toastPrefabs[slot]) : nullptr;
    toastInstances[slot] = Ref<KivoToastController>(created);
    return created;
}

void KivoToastManager::ShowToast() {
    std::optional<ToastDisplayInfo> next;
    // While toasts may not be shown the queue is left as it is. Entries that have become invalid
    // are thrown away until a usable one is found.
    while (!toastQueue.empty() && CanShowToast()) {
        ToastDisplayInfo info = toastQueue.front();
        toastQueue.pop_front();
        if (!info.config || !info.config->IsStillValid()) continue;
        if (info.type == ToastType::DailyChallenge) {
            Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
            KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
            Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
            // A daily challenge toast is dropped when the current deal is not a daily one; without
            // game logic there is nothing to check against and it passes.
            if (logic && (!deal || deal->type != KivoDealBase::Type::Daily)) continue;
        }
        next = std::move(info);
        break;
    }
    if (!next) return;
    currentToastInfo_ = next;
    KivoToastController* toast = InstanceFor(*next);
    // The entry is already off the queue, so without a view it is dropped, and the next update
    // goes on to the one after it.
    if (!toast) return;
    toast->node().SetActive(true);
    toast->node().SetAsLastSibling();
    // Picks the layout for the current screen first, as the element asked for below is the
    // displayed one.
    toast->HandleScreenSizeChanged(KivoUIManagerBase::currentLayout());
    toast->ConfigToast(*next->config);
    // What the placement was made for; DoUpdate compares against these two values and places the
    // toast again when they differ.
    placedFor_ = PlacementKey();
    keptClearOf_ = ToastKeepClearBox();
    // Also with nothing to keep clear of: the toast is kept, and the last showing may have narrowed it.
    if (KivoToastElement* shown = toast->currentlyDisplayedElement()) shown->KeepClearOf(keptClearOf_.value_or(Rect{}));
    currentToastInstance_ = Ref<KivoToastController>(toast);
    // Needs both the current info and the current instance set, and does nothing without them. It
    // runs before the slide starts, while the toast still stands at its place.
    RiseOffTable();
    toastTimer = 0;
    float duration = 0;
    if (auto manager = KivoUIManagerBase::instance())
        if (KivoPresentationParams* params = toast->GetPresentationParams()) {
            // Without presentation params there is no tween and the duration stays 0, so the toast
            // counts as arrived after the buffer alone.
            currentToastTweener = manager->CreateTweener(toast, params->presentParameters, false, {});
            duration = params->presentParameters.GetDuration();
        }
    if (currentToastTweener) currentToastTweener->Start();
    isToastTweeningIn_ = true;
    toast->ViewWillBeShown();
    if (phaseTimer_) phaseTimer_->Stop();
    auto timer = MakeShared<KivoCountdownTimer>(duration + bufferTime(),
                                                KivoTimerBase::OnTimerCompleteCallback(this, [this](KivoTimerBase&) {
                                                    // An early dismissal may already have ended the
                                                    // slide in, so the flag is checked before ending it
                                                    // again.
                                                    if (isToastTweeningIn_) OnToastShown();
                                                }));
    phaseTimer_ = timer;
    timer->Start();
    // Without a timer manager the countdown never ends: the toast counts as arrived.
    if (!KivoTimerManager::instance()) OnToastShown();
    // Called through the local copy, which keeps the config alive even if the callback dismisses
    // the toast.
    DelegateExtensions::InvokeNullCheck(next->config->showingCB);
}

void KivoToastManager::OnToastShown() {
    // The timer or a forced dismissal can come before the tween's own end; the tween is then
    // removed so that it does not go on moving the toast.
    if (currentToastTweener && !currentToastTweener->tweenCompleted()) currentToastTweener->Remove(true, false);
    currentToastTweener = {};
    isToastTweeningIn_ = false;
    if (KivoToastController* c = currentToastInstance_.get()) c->ViewWasShown();
}

void KivoToastManager::DoUpdate(KivoTimeVals timeVals) {
    if (!currentToastInstance_) {
        ShowToast();
        return;
    }
    // During a slide the tween moves the toast and the phase timer ends it, so neither placement
    // nor show time is touched.
    if (isToastTweeningIn_ || isToastTweeningOut_) return;
    // A turn of the screen moves the toolbar and the seats, a frame or more after it: the toast standing
    // there follows them.
    KivoToastElement* shown = currentToastInstance_->currentlyDisplayedElement();
    std::optional<Rect> box = ToastKeepClearBox();
    auto same = [](const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    const Vector3 placement = PlacementKey();
    const bool replace = placement != placedFor_;
    // Places the toast again only when the canvas, the toolbar's width or the box to keep clear of
    // has changed. The rectangles are compared only when both exist, as the size of the change in
    // presence is tested before them.
    if (shown && (replace || box.has_value() != keptClearOf_.has_value() || (box && !same(*box, *keptClearOf_)))) {
        if (replace) shown->PlaceAboveToolbar();
        placedFor_ = placement;
        keptClearOf_ = box;
        shown->KeepClearOf(box.value_or(Rect{}));
    }
    // Cards dealt or played onto the toast's place lift it.
    RiseOffTable();
    // Counted only after arrival, so `showDuration` does not include the slides.
    toastTimer += timeVals.deltaGameTime();
    if (!currentToastInfo_ || !currentToastInfo_->config || toastTimer >= currentToastInfo_->config->showDuration)
        DismissToast();
}

void KivoToastManager::RiseOffTable() {
    // A playfield button's toast stands by its button.
    if (!currentToastInfo_ || IsToastTypePlayfieldButton(*currentToastInfo_) || !currentToastInstance_) return;
    KivoToastElement* shown = currentToastInstance_->currentlyDisplayedElement();
    if (!shown) return;
    shown->RiseClearOf(*this);
}

namespace {
// World units kept between a message and what it rises above.
constexpr float kRiseGap = 8;
}  // namespace

// Returns the world distance a message must rise, trying the strictest set of boxes first and
// dropping to smaller sets when no place is found below the ceiling; 0 if even the last set leaves
// none. `span` is filled only in the middle case, when narrowing might still clear the seats.
float KivoToastManager::RiseOffTable(const Rect& face, const Transform& on, SeatSpan* span) {
    const float ceiling = ToastCeiling(on);
    // Seats, hands and score boxes, then less where that leaves no room: cards still on their way over
    // the table leave room only by the score boxes.
    std::vector<Rect> seated = ToastKeepOffBoxes(2);
    if (std::optional<float> rise = KivoToastElement::RiseToClear(face, seated, ceiling, kRiseGap)) return *rise;
    std::optional<float> rise = KivoToastElement::RiseToClear(face, ToastKeepOffBoxes(1), ceiling, kRiseGap);
    if (!rise) return KivoToastElement::RiseToClear(face, ToastKeepOffBoxes(0), ceiling, kRiseGap).value_or(0);
    if (span && face.width > 0) {
        // Off the hands, the span between the seats beside it there, if it keeps enough of its width.
        constexpr float minShare = 0.6f;
        // The seats are looked at from the height the message would rise to, not from where it
        // stands now.
        const Rect at(face.x, face.y + *rise, face.width, face.height);
        float left = at.xMin(), right = at.xMax();
        for (const Rect& box : seated) {
            if (box.width <= 0 || box.height <= 0 || box.xMax() <= at.xMin() + kRiseGap ||
                box.xMin() >= at.xMax() - kRiseGap || box.yMax() <= at.yMin() || box.yMin() >= at.yMax())
                continue;
            // Each seat in the way trims the side it stands on. For a face from 0 to 600 and a
            // seat ending at 92, the left becomes 100 and 500 remains, above the minimum of 360.
            if (box.center().x < at.center().x)
                left = std::max(left, box.xMax() + kRiseGap);
            else
                right = std::min(right, box.xMin() - kRiseGap);
        }
        // A span as wide as the face offers nothing to gain by narrowing, and one under 0.6 of it
        // is too tight; in both cases `span` stays empty.
        if (right - left >= minShare * face.width && right - left < face.width) {
            span->left = left, span->right = right, span->ceiling = ceiling;
            span->seated = std::move(seated);
        }
    }
    return *rise;
}

std::optional<float> KivoToastManager::SeatSpan::RiseBetween(const Rect& face) const {
    // An empty list means that RiseOffTable offered no span.
    if (seated.empty()) return std::nullopt;
    return KivoToastElement::RiseToClear(face, seated, ceiling, kRiseGap);
}

void KivoToastManager::LiftOffTable(RectTransform& moved, const RectTransform& face, std::optional<float>& home) {
    // The caller keeps `home`; it is filled at the first call and each call starts from it, so
    // repeated lifts do not add up.
    if (!home) home = moved.anchoredPosition().y;
    moved.setAnchoredPosition({moved.anchoredPosition().x, *home});
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoToastManager* toasts = ui ? ui->toastManager() : nullptr;
    const Transform* parent = moved.parent();
    if (!toasts || !parent) return;
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vector3& corner : face.GetWorldCorners()) {
        lo = {std::min(lo.x, corner.x), std::min(lo.y, corner.y)};
        hi = {std::max(hi.x, corner.x), std::max(hi.y, corner.y)};
    }
    // No span is passed, so the message is lifted at its full width and never narrowed.
    const float rise = toasts->RiseOffTable(Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y), face);
    if (rise <= 0) return;
    const float local = parent->InverseTransformPoint({0, rise, 0}).y - parent->InverseTransformPoint({0, 0, 0}).y;
    moved.setAnchoredPosition({moved.anchoredPosition().x, *home + local});
}

float KivoToastManager::ToastCeiling(const Transform& toast) {
    // The top of the canvas the toast lies on, less the header over it.
    auto* rect = dynamic_cast<const RectTransform*>(&toast);
    Canvas* canvas = rect ? rect->canvas() : nullptr;
    canvas = canvas ? canvas->rootCanvas() : nullptr;
    auto* root = canvas ? canvas->node().transformAs<RectTransform>() : nullptr;
    // Without a canvas to measure, the ceiling is so high that it sets no limit.
    if (!root) return 1e9f;
    float top = -1e9f, bottom = 1e9f;
    for (const Vector3& corner : root->GetWorldCorners())
        top = std::max(top, corner.y), bottom = std::min(bottom, corner.y);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const float height = root->rect().height;
    // The header's height is in canvas units and is scaled to world units: a header of 100 on a
    // canvas 2000 high that spans 1000 in the world takes off 50.
    if (ui && ui->inGameHeader && height > 0) top -= ui->inGameHeader->GetHeight() * (top - bottom) / height;
    return top;
}

// Packs the canvas's size and the toolbar's width into one value, so that a single comparison
// shows whether the toast has to be placed again.
Vector3 KivoToastManager::PlacementKey() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return {};
    const Vector2 canvas = ui->GetCanvasSize();
    return {canvas.x, canvas.y, ui->toolBar ? ui->toolBar->GetWidth() : 0};
}

void KivoToastManager::DismissToast() {
    KivoToastController* toast = currentToastInstance_.get();
    float duration = 0;
    if (auto manager = KivoUIManagerBase::instance(); manager && toast)
        if (KivoPresentationParams* params = toast->GetPresentationParams()) {
            currentToastTweener = manager->CreateTweener(toast, params->dismissParameters, false, {});
            duration = params->dismissParameters.GetDuration();
        }
    // OnToastShown has cleared the slide in by now, so without params there is no old tween here
    // to start again.
    if (currentToastTweener) currentToastTweener->Start();
    isToastTweeningOut_ = true;
    if (phaseTimer_) phaseTimer_->Stop();
    auto timer = MakeShared<KivoCountdownTimer>(duration + bufferTime(),
                                                KivoTimerBase::OnTimerCompleteCallback(this, [this](KivoTimerBase&) {
                                                    if (isToastTweeningOut_) OnToastDismissed();
                                                }));
    phaseTimer_ = timer;
    timer->Start();
    // As for the slide in, no countdown can end without a timer manager, so the toast is put away
    // at once.
    if (!KivoTimerManager::instance()) OnToastDismissed();
}

void KivoToastManager::OnToastDismissed() {
    if (KivoToastController* toast = currentToastInstance_.get()) {
        // A playfield button's view is handed out by its event, so its shown element is switched
        // off along with the root.
        if (currentToastInfo_ && IsToastTypePlayfieldButton(*currentToastInfo_))
            if (KivoToastElement* shown = toast->currentlyDisplayedElement()) shown->node().SetActive(false);
        toast->node().SetActive(false);
    }
    // With the instance cleared, the next DoUpdate goes back to ShowToast.
    currentToastInstance_ = {};
    if (currentToastTweener && !currentToastTweener->tweenCompleted()) currentToastTweener->Remove(true, false);
    currentToastTweener = {};
    isToastTweeningOut_ = false;
    // The state is cleared before the callback runs, so the callback finds no current toast and
    // may queue the same message again. The reset is needed because an optional that was moved
    // from still holds a value.
    std::optional<ToastDisplayInfo> info = std::move(currentToastInfo_);
    currentToastInfo_.reset();
    if (info && info->config) DelegateExtensions::InvokeNullCheck(info->config->dismissedCB);
}

void KivoToastManager::DismissCurrentToast(bool forceEarlyDismissal) {
    if (!currentToastInfo_ || !currentToastInstance_ || isToastTweeningOut_) return;
    const bool early = currentToastInfo_->config && currentToastInfo_->config->canBeDismissedEarly;
    // A forced dismissal may cut off the slide in; an ordinary one needs the config's consent and
    // an arrived toast.
    if (forceEarlyDismissal || (early && !isToastTweeningIn_)) {
        // Ends the slide in first, so that its tween and flag are gone before DismissToast starts
        // the slide out.
        OnToastShown();
        DismissToast();
    }
}

#include "ui/menus/hud/KivoTimedEventToolbarController.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/app/KivoGameManagerBase.h"
#include "core/loading/KivoLoadingScreenController.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "liveops/timedevents/KivoTimedEventLibraryManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoToastManager.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "util/extensions/DelegateExtensions.h"
#include "weekly/events/ui/KivoWeeklyEventsPlayfieldButtonController.h"

REFLECT(KivoTimedEventToolbarElements) {
    r.Field("buttonPositionLeft", &KivoTimedEventToolbarElements::buttonPositionLeft);
    r.Field("buttonPositionRight", &KivoTimedEventToolbarElements::buttonPositionRight);
    r.Field("heightReference", &KivoTimedEventToolbarElements::heightReference);
    r.Field("timedEventPlayfieldButtonContainer", &KivoTimedEventToolbarElements::timedEventPlayfieldButtonContainer);
    r.Field("timedEventPlayfieldButton", &KivoTimedEventToolbarElements::timedEventPlayfieldButton);
    r.Field("offsetFromTopOfToolbar", &KivoTimedEventToolbarElements::offsetFromTopOfToolbar);
    r.Field("buttonMessageContainer", &KivoTimedEventToolbarElements::buttonMessageContainer);
    r.Field("buttonMessageText", &KivoTimedEventToolbarElements::buttonMessageText);
    r.Field("messageButton", &KivoTimedEventToolbarElements::messageButton);
    r.Field("messageMaskContainer", &KivoTimedEventToolbarElements::messageMaskContainer);
}

REFLECT(KivoTimedEventToolbarController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoTimedEventToolbarController::layoutPrefabs);
}

namespace {
bool RightHandMode() {
    auto gm = KivoGameManagerBase::instance();
    return gm && gm->IsRightHandMode();
}

// A box in world space as it stands in a transform's own units.
Rect LocalBox(const Transform& in, const Rect& world) {
    const Vector3 a = in.InverseTransformPoint({world.xMin(), world.yMin(), 0});
    const Vector3 b = in.InverseTransformPoint({world.xMax(), world.yMax(), 0});
    return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

Rect WorldBox(const RectTransform& rect) {
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vector3& corner : rect.GetWorldCorners()) {
        lo = {std::min(lo.x, corner.x), std::min(lo.y, corner.y)};
        hi = {std::max(hi.x, corner.x), std::max(hi.y, corner.y)};
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// The weekly event's button on the table where it shows; it stands by the toolbar as the events button does.
RectTransform* WeeklyButton() {
    KivoUIManager* ui = KivoUIManager::current();
    KivoWeeklyEventsPlayfieldButtonController* weekly = ui ? ui->weeklyEventsPlayfieldButton.get() : nullptr;
    KivoWeeklyEventsPlayfieldButtonElements* e = weekly ? weekly->currentlyDisplayedElement() : nullptr;
    RectTransform* root = e ? e->buttonRoot.get() : nullptr;
    return root && root->node().activeInHierarchy() ? root : nullptr;
}

// What the message keeps off, in world space: the table's pieces, a running event's widget, the events button
// or the weekly one, and the toolbar.
std::vector<Rect> KeepOffBoxes() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoToastManager* toasts = ui ? ui->toastManager() : nullptr;
    std::vector<Rect> boxes = toasts ? toasts->TablePieceBoxes() : std::vector<Rect>{};
    if (std::optional<Rect> widget = toasts ? toasts->ToastFloorBox() : std::nullopt) boxes.push_back(*widget);
    Ref<KivoEventsHubManager> hub =
        KivoEventsHubManager::IsFeatureAvailable() ? KivoEventsHubManager::instance() : Ref<KivoEventsHubManager>();
    if (KivoEventsPlayfieldButtonController* button = hub ? hub->eventsPlayfieldButton() : nullptr;
        button && button->IsButtonVisibleForCurrentLayout()) {
        bool visible = false;
        if (RectTransform* events = hub->GetPlayfieldButtonRectTransform(visible); events && visible)
            boxes.push_back(WorldBox(*events));
    }
    if (RectTransform* weekly = WeeklyButton()) boxes.push_back(WorldBox(*weekly));
    if (KivoToolbarElements* bar = ui && ui->toolBar ? ui->toolBar->currentlyDisplayedElement() : nullptr)
        if (bar->toolbarContainerRect && bar->toolbarContainerRect->node().activeInHierarchy())
            boxes.push_back(WorldBox(*bar->toolbarContainerRect));
    return boxes;
}

std::vector<Rect> TablePieces() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoToastManager* toasts = ui ? ui->toastManager() : nullptr;
    return toasts ? toasts->TablePieceBoxes() : std::vector<Rect>{};
}

float CoveredArea(const Rect& box, const std::vector<Rect>& pieces) {
    float area = 0;
    for (const Rect& piece : pieces) {
        const float w = std::min(box.xMax(), piece.xMax()) - std::max(box.xMin(), piece.xMin());
        const float h = std::min(box.yMax(), piece.yMax()) - std::max(box.yMin(), piece.yMin());
        if (w > 0 && h > 0) area += w * h;
    }
    return area;
}

bool SameBoxes(const std::vector<Rect>& a, const std::vector<Rect>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Rect& x, const Rect& y) {
        return std::fabs(x.x - y.x) < 0.5f && std::fabs(x.y - y.y) < 0.5f && std::fabs(x.width - y.width) < 0.5f &&
               std::fabs(x.height - y.height) < 0.5f;
    });
}

void EndWithoutCallback(Shared<KivoGenericTweener>& tweener) {
    if (!tweener) return;
    Shared<KivoGenericTweener> running = tweener;
    tweener = {};
    running->Remove(true, false);
}
}  // namespace

// ---- one layout

void KivoTimedEventToolbarElements::Init() {
    SetupTimedEventPlayfieldButton();
    UpdateButtonPosition(false);
}

void KivoTimedEventToolbarElements::SetupTimedEventPlayfieldButton() {
    if (hooked_) return;
    hooked_ = true;
    if (timedEventPlayfieldButton)
        timedEventPlayfieldButton->onClick.AddListener({this, &KivoTimedEventToolbarElements::OnButtonClicked});
    if (messageButton) messageButton->onClick.AddListener({this, &KivoTimedEventToolbarElements::OnButtonClicked});
}

void KivoTimedEventToolbarElements::OnButtonClicked() {
    if (Ref<KivoTimedEventLibraryManager> library = KivoTimedEventLibraryManager::instance())
        library->HandleToolbarButtonClicked();
    CleanUpAnimations();
}

void KivoTimedEventToolbarElements::UpdateButtonPosition(bool) {
    currentButtonParent = RightHandMode() ? buttonPositionLeft : buttonPositionRight;
    if (currentButtonParent && timedEventPlayfieldButtonContainer) {
        timedEventPlayfieldButtonContainer->node().SetParent(&currentButtonParent->node(), false);
        timedEventPlayfieldButtonContainer->setAnchoredPosition({0, 0});
    }
    CleanUpAnimations();
}

void KivoTimedEventToolbarElements::CleanUpAnimations() {
    animating = false;
    fittedAt_.reset();
    EndWithoutCallback(maximizeTweener);
    EndWithoutCallback(minimizeTweener);
}

void KivoTimedEventToolbarElements::CancelMaximizeTweener() { EndWithoutCallback(maximizeTweener); }

void KivoTimedEventToolbarElements::CancelMinimizeTweener() { EndWithoutCallback(minimizeTweener); }

void KivoTimedEventToolbarElements::UpdateButtonMessageText(std::string_view text) {
    if (buttonMessageText) buttonMessageText->setText(text);
}

void KivoTimedEventToolbarElements::SetObjectTransformActive(Transform* transform, bool active) {
    if (transform) transform->node().SetActive(active);
}

bool KivoTimedEventToolbarElements::shouldContinueAnimating() const {
    if (!animating) return false;
    auto ui = KivoUIManagerBase::instance();
    return !(ui && ui->WillAnyViewBeShowing());
}

void KivoTimedEventToolbarElements::DoSlideAnimation(bool maximizesToRight) {
    if (!shouldContinueAnimating() || !messageMaskContainer || !buttonMessageContainer) {
        CleanUpAnimations();
        return;
    }
    const Vector2 maskPivot = maximizesToRight ? MESSAGE_SLIDE_RIGHT_ANCHOR : MESSAGE_SLIDE_LEFT_ANCHOR;
    const Vector2 containerAnchor = maximizesToRight ? MESSAGE_SLIDE_LEFT_ANCHOR : MESSAGE_SLIDE_RIGHT_ANCHOR;
    messageMaskContainer->setPivot(maskPivot);
    buttonMessageContainer->setAnchors(containerAnchor, containerAnchor);
    const float start = 0;
    slidesRight_ = maximizesToRight;
    FitMessageToRoom();
    messageMaskContainer->setSizeDelta({start, messageMaskContainer->sizeDelta().y});

    // The tweens read the message's width as it is now: it narrows when the button moves while it is out.
    Ref<RectTransform> mask = messageMaskContainer;
    auto setWidth = [mask](float width) {
        if (mask) mask->setSizeDelta({width, mask->sizeDelta().y});
    };
    minimizeTweener = MakeShared<KivoGenericTweener>(
        KivoGenericTweener::PerformTweenFunction(
            [this, setWidth](float f, bool) { setWidth(messageWidth_ * (1 - std::clamp(f, 0.0f, 1.0f))); }),
        MESSAGE_MINIMIZE_DURATION, MESSAGE_IDLE_DURATION, MINIMIZE_EASING,
        KivoTweenerBase::OnTweenCompletedCallback{this, [this] { CleanUpAnimations(); }});
    maximizeTweener =
        MakeShared<KivoGenericTweener>(KivoGenericTweener::PerformTweenFunction([this, setWidth, start](float f, bool) {
                                           setWidth(start + std::clamp(f, 0.0f, 1.0f) * (messageWidth_ - start));
                                       }),
                                       MESSAGE_MAXIMIZE_DURATION, 0, MAXIMIZE_EASING,
                                       KivoTweenerBase::OnTweenCompletedCallback{this, [this] {
                                                                                     if (minimizeTweener)
                                                                                         minimizeTweener->Start();
                                                                                 }});
    maximizeTweener->Start();
}

void KivoTimedEventToolbarElements::FitMessageToRoom() {
    if (!messageMaskContainer || !buttonMessageContainer) return;
    const float shown = messageMaskContainer->sizeDelta().x;
    const bool standingOut = messageWidth_ > 0 && std::fabs(shown - messageWidth_) < 0.5f;
    messageWidth_ = FitMessage(slidesRight_);
    if (timedEventPlayfieldButtonContainer) fittedAt_ = timedEventPlayfieldButtonContainer->position();
    buttonMessageContainer->setAnchoredPosition(
        {slidesRight_ ? 0 : messageWidth_, buttonMessageContainer->anchoredPosition().y});
    // A message standing out takes its new width at once; a sliding one on the tween's next step.
    if (standingOut || shown > messageWidth_)
        messageMaskContainer->setSizeDelta({messageWidth_, messageMaskContainer->sizeDelta().y});
}

void KivoTimedEventToolbarElements::KeepMessageInRoom() {
    // Asked every frame while the message is out: each place is checked for life once.
    RectTransform* holder = animating ? timedEventPlayfieldButtonContainer.get() : nullptr;
    if (!holder) return;
    const Vector3 at = holder->position();
    if (!fittedAt_ || std::fabs(at.x - fittedAt_->x) >= 0.5f || std::fabs(at.y - fittedAt_->y) >= 0.5f)
        return FitMessageToRoom();
    // The button stands still: fitted again only when something the fit did not see has come to rest under the
    // part of it that shows. A card on its way across it is let pass, as a toast lets it.
    RectTransform* mask = messageMaskContainer.get();
    if (!mask || mask->sizeDelta().x < 0.5f) return;
    std::vector<Rect> now = KeepOffBoxes();
    const std::vector<Rect> before = std::exchange(seenOff_, now);
    if (SameBoxes(now, fittedOff_)) return;
    const Rect shown = WorldBox(*messageMaskContainer);
    auto among = [](const std::vector<Rect>& boxes, const Rect& box) {
        return std::any_of(boxes.begin(), boxes.end(), [&](const Rect& b) { return SameBoxes({b}, {box}); });
    };
    if (std::any_of(now.begin(), now.end(), [&](const Rect& box) {
            return box.Overlaps(shown) && among(before, box) && !among(fittedOff_, box);
        }))
        FitMessageToRoom();
}

void KivoTimedEventToolbarElements::PlaceMessage(float fixedEdge, float middle, float height, bool besideButton) {
    messageMaskContainer->setAnchoredPosition({fixedEdge, middle});
    messageMaskContainer->setSizeDelta({messageMaskContainer->sizeDelta().x, height});
    buttonMessageContainer->setSizeDelta({buttonMessageContainer->sizeDelta().x, height});
    auto* row = buttonMessageContainer->node().GetComponent<LayoutGroup>();
    if (!row || !made_) return;
    RectOffset padding{};
    padding.left = made_->padLeft, padding.right = made_->padRight;
    padding.top = made_->padTop, padding.bottom = made_->padBottom;
    // Away from the button the words need no room for its face, and the message stands in a narrow room:
    // a slim margin on both sides.
    constexpr int kSlimMargin = 24;
    if (!besideButton) padding.left = padding.right = std::min({made_->padLeft, made_->padRight, kSlimMargin});
    row->setPadding(padding);
}

bool KivoTimedEventToolbarElements::WrapMessage(float width, float height) {
    constexpr float kReadingSize = 52;
    if (auto* fitter = buttonMessageContainer->node().GetComponent<ContentSizeFitter>())
        fitter->setHorizontalFit(FitMode::Unconstrained);
    buttonMessageContainer->setSizeDelta({width, height});
    buttonMessageText->setWrap(true);
    const float least = std::min(kReadingSize, *messageFontSize_);
    buttonMessageText->setMinSize(least);
    // Auto-size fits the box, but may break a word that is wider than a line: a smaller size is tried then.
    for (float most = *messageFontSize_;;) {
        buttonMessageText->setMaxSize(most);
        buttonMessageText->setAutoSize(true);
        Canvas::UpdateAll(0, 0, false);
        const TextLayout& laid = buttonMessageText->layout();
        // A box without room is laid out unbounded: it holds nothing.
        const Rect box = buttonMessageText->rectTransform() ? buttonMessageText->rectTransform()->rect() : Rect();
        bool whole = !laid.overflows() && box.width >= 1 && box.height >= 1 &&
                     laid.renderedSize().x <= box.width + 0.5f && laid.renderedSize().y <= box.height + 0.5f;
        const std::u32string& plain = laid.plainText();
        for (const LaidLine& line : laid.lines()) {
            const auto end = static_cast<size_t>(line.endChar);
            if (end > 0 && end < plain.size() && plain[end - 1] != U' ' && plain[end] != U' ') whole = false;
        }
        if (whole) return true;
        if (laid.appliedFontSize() <= least + 0.01f) return false;
        most = std::max(least, laid.appliedFontSize() - 2);
    }
}

float KivoTimedEventToolbarElements::FitMessage(bool maximizesToRight) {
    // Canvas units kept clear of the screen's edge and of what stands beside the message.
    constexpr float kEdgeGap = 24, kGap = 16;
    auto* fitter = buttonMessageContainer->node().GetComponent<ContentSizeFitter>();
    if (!made_) {
        made_ = MadeShape{messageMaskContainer->anchoredPosition().y, messageMaskContainer->sizeDelta().y};
        if (auto* row = buttonMessageContainer->node().GetComponent<LayoutGroup>()) {
            made_->padLeft = row->padding().left, made_->padRight = row->padding().right;
            made_->padTop = row->padding().top, made_->padBottom = row->padding().bottom;
        }
    }
    // Each fit starts from the message as made: one line beside the button.
    const float from = maximizesToRight ? MESSAGE_SLIDE_LEFT_OFFSET : MESSAGE_SLIDE_RIGHT_OFFSET;
    auto asMade = [&] {
        PlaceMessage(from, made_->middle, made_->height, true);
        if (buttonMessageText) {
            if (!messageFontSize_) messageFontSize_ = buttonMessageText->fontSize();
            buttonMessageText->setWrap(false);
            buttonMessageText->setAutoSize(false);
            buttonMessageText->setFontSize(*messageFontSize_);
        }
        if (fitter) fitter->setHorizontalFit(FitMode::PreferredSize);
        // The label's size is known only once the canvases have laid it out; the fit reads no
        // geometry, which waits for the drawing.
        Canvas::UpdateAll(0, 0, false);
    };
    asMade();
    const float full = buttonMessageContainer->rect().width;
    const auto* holder =
        messageMaskContainer->parent() ? messageMaskContainer->parent()->node().transformAs<RectTransform>() : nullptr;
    Canvas* canvas = messageMaskContainer->canvas() ? messageMaskContainer->canvas()->rootCanvas() : nullptr;
    RectTransform* screen = canvas ? canvas->rectTransform() : nullptr;
    if (!holder || !screen || !buttonMessageText || !fitter) return full;

    // In the button holder's units: the screen, and what the message keeps off.
    const Rect screenBox = LocalBox(*holder, WorldBox(*screen));
    std::vector<Rect> keepOff, widget;
    fittedOff_ = KeepOffBoxes();
    for (const Rect& box : fittedOff_) keepOff.push_back(LocalBox(*holder, box));
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (std::optional<Rect> box = ui && ui->toastManager() ? ui->toastManager()->ToastFloorBox() : std::nullopt)
        widget.push_back(LocalBox(*holder, *box));
    // How far a message with that fixed edge, standing between those heights, may open: to the screen's edge
    // or short of the nearest of those boxes in its way; none when one stands on the fixed edge itself.
    auto reach = [&](float edge, float low, float high, const std::vector<Rect>& boxes = {}) -> std::optional<float> {
        float limit = maximizesToRight ? screenBox.xMax() - kEdgeGap : screenBox.xMin() + kEdgeGap;
        for (const Rect& box : boxes) {
            if (box.yMax() <= low || box.yMin() >= high) continue;
            if (maximizesToRight ? box.xMax() <= edge : box.xMin() >= edge) continue;
            if (maximizesToRight ? box.xMin() <= edge : box.xMax() >= edge) return std::nullopt;
            limit = maximizesToRight ? std::min(limit, box.xMin() - kGap) : std::max(limit, box.xMax() + kGap);
        }
        if (maximizesToRight ? limit <= edge : limit >= edge) return std::nullopt;
        return limit;
    };

    // Beside the button, on one line, or on two where the room is short.
    const float low = made_->middle - made_->height / 2, high = made_->middle + made_->height / 2;
    const std::optional<float> beside = reach(from, low, high, keepOff);
    if (beside) {
        const float room = std::fabs(*beside - from);
        if (full <= room || WrapMessage(room, made_->height)) return std::min(full, room);
    }

    // Else over the button, or under it, from the screen's edge behind it or else from the button's own outer
    // edge (where the events button stands behind it).
    const Rect button = holder->rect();
    const float outer = maximizesToRight ? button.xMin() : button.xMax();
    const float edges[] = {maximizesToRight ? screenBox.xMin() + kEdgeGap : screenBox.xMax() - kEdgeGap, outer};
    // First as a row of one or two lines over or under the button, as near it as the pieces leave room: in the
    // first gap of the row that holds the words in as many lines, from the button's side towards the middle. A seat
    // standing beside the button leaves only a narrow column by the screen's edge, where the words would stand a word
    // to a line.
    const float rowEdge = edges[0];
    const float rowEnd = maximizesToRight ? screenBox.xMax() - kEdgeGap : screenBox.xMin() + kEdgeGap;
    // The rows keep under the header.
    float ceiling = screenBox.yMax();
    if (ui && ui->inGameHeader && screen->rect().height > 0)
        ceiling -= ui->inGameHeader->GetHeight() * screenBox.height / screen->rect().height;
    float failed[2][2] = {};  // the widest gap the words did not fit, by height and side
    const float farthest = std::max(screenBox.yMax() - button.yMax(), button.yMin() - screenBox.yMin());
    for (float step = 0; step < farthest; step += kGap)
        for (const int lines : {0, 1})
            for (const bool over : {true, false}) {
                const float height = made_->height * (lines == 0 ? 1.0f : 1.75f);
                const float near = over ? button.yMax() + kGap : button.yMin() - kGap;
                const float bottom = over ? near + step : near - step - height, top = bottom + height;
                if (over ? top > ceiling - kEdgeGap : bottom < screenBox.yMin() + kEdgeGap) continue;
                // The row's pieces, as spans along it from the button's side.
                std::vector<std::pair<float, float>> spans;
                for (const Rect& box : keepOff)
                    if (box.yMax() > bottom && box.yMin() < top)
                        spans.push_back(maximizesToRight ? std::pair{box.xMin() - kGap, box.xMax() + kGap}
                                                         : std::pair{-(box.xMax() + kGap), -(box.xMin() - kGap)});
                std::sort(spans.begin(), spans.end());
                const float from = maximizesToRight ? rowEdge : -rowEdge, to = maximizesToRight ? rowEnd : -rowEnd;
                // The gap starts no further along than a button's width past the button, so that it reads as
                // the button's own.
                const float inner = maximizesToRight ? button.xMax() + button.width : -(button.xMin() - button.width);
                float start = from;
                for (size_t i = 0; i <= spans.size() && start < to && start <= inner; ++i) {
                    const float stop = i < spans.size() ? std::min(spans[i].first, to) : to;
                    const float width = stop - start, edge = maximizesToRight ? start : -start;
                    if (i < spans.size()) start = std::max(start, spans[i].second);
                    if (width <= failed[lines][over] + 0.5f) continue;
                    PlaceMessage(edge, (bottom + top) / 2, height, false);
                    if (!WrapMessage(width, height) || buttonMessageText->layout().lines().size() > size_t(lines + 1)) {
                        failed[lines][over] = width;
                        continue;
                    }
                    // As wide as its lines need, so that it reads as a bubble rather than a band.
                    const float used = buttonMessageText->renderedSize().x +
                                       static_cast<float>(std::min({made_->padLeft, made_->padRight, 24})) * 2 + kGap;
                    const float snug = std::min(width, std::max(used, made_->height));
                    if (snug < width && WrapMessage(snug, height)) return snug;
                    WrapMessage(width, height);
                    return width;
                }
            }

    // Else as high as the room over or under the button allows and no higher than its lines need.
    for (const float edge : edges)
        for (const bool over : {true, false}) {
            // Over or under the button's outer half at least: its inner half may stand against the toolbar's end.
            const float left = std::min(edge, button.center().x), right = std::max(edge, button.center().x);
            const float near = over ? button.yMax() + kGap : button.yMin() - kGap;
            float far = over ? screenBox.yMax() - kEdgeGap : screenBox.yMin() + kEdgeGap;
            for (const Rect& box : keepOff) {
                if (box.xMax() <= left || box.xMin() >= right) continue;
                if (over ? box.yMax() <= near : box.yMin() >= near) continue;
                far = over ? std::min(far, box.yMin() - kGap) : std::max(far, box.yMax() + kGap);
            }
            if (over ? far <= near : far >= near) continue;
            const float bottom = std::min(near, far), top = std::max(near, far);
            const std::optional<float> limit = reach(edge, bottom, top, keepOff);
            if (!limit) continue;
            const float width = std::fabs(*limit - edge);
            PlaceMessage(edge, (bottom + top) / 2, top - bottom, false);
            if (!WrapMessage(width, top - bottom)) continue;
            const float padding = static_cast<float>(made_->padTop + made_->padBottom);
            const float height =
                std::min(top - bottom, std::max(made_->height, buttonMessageText->renderedSize().y + padding + kGap));
            PlaceMessage(edge, over ? bottom + height / 2 : top - height / 2, height, false);
            WrapMessage(width, height);
            return width;
        }

    // Nowhere clear: beside the button, passing over the table as a toast does, short of the widget.
    asMade();
    const float room =
        std::fabs(reach(from, low, high, widget)
                      .value_or(maximizesToRight ? screenBox.xMax() - kEdgeGap : screenBox.xMin() + kEdgeGap) -
                  from);
    if (full <= room) return full;
    WrapMessage(room, made_->height);
    return room;
}

void KivoTimedEventToolbarElements::OnDestroyed() {
    CleanUpAnimations();
    KivoMultiLayoutElementBase::OnDestroyed();
}

Vector2 KivoTimedEventToolbarElements::ClearerStep(const Transform& place, const Rect& home, Vector2 beside,
                                                   Vector2 above, const std::vector<Rect>& pieces) {
    auto moved = [&](Vector2 step) {
        const Vector3 d = place.TransformVector({step.x, step.y, 0});
        return Rect(home.x + d.x, home.y + d.y, home.width, home.height);
    };
    const float besideCovers = CoveredArea(moved(beside), pieces);
    if (besideCovers <= 0) return beside;
    return CoveredArea(moved(above), pieces) < besideCovers ? above : beside;
}

// ---- controller

void KivoTimedEventToolbarController::Init() {
    ForEachLayout([](KivoTimedEventToolbarElements& e) { e.Init(); });
}

void KivoTimedEventToolbarController::DoUpdate(KivoTimeVals timeVals) {
    KivoMultiLayoutUI<KivoTimedEventToolbarElements>::DoUpdate(timeVals);
    KeepClearOfEventsButton();
    if (KivoTimedEventToolbarElements* e = currentlyDisplayedElement()) {
        // A popup over the table would cut the message's words: the message hides while one stands, its
        // seconds running on, and is back when the popup has gone.
        const bool underPopup = e->animating && !CanShowPlayfieldMessageToast();
        if (RectTransform* maskRect = e->messageMaskContainer.get())
            if (Node& mask = maskRect->node(); mask.activeSelf() == underPopup) mask.SetActive(!underPopup);
        if (!underPopup) e->KeepMessageInRoom();
    }
    if (shown || !CanShowPlayfieldMessageToast()) return;
    shown = true;
    HandlePlayfieldButtonMessageAnimation();
}

bool KivoTimedEventToolbarController::CanShowPlayfieldMessageToast() {
    KivoUIManagerBase* ui = KivoUIManagerBase::current();
    if (ui && ui->IsViewDisplayed()) return false;
    return !KivoLoadingScreenController::isLoadingScreenVisible();
}

void KivoTimedEventToolbarController::HandlePlayfieldButtonMessageAnimation() {
    KivoTimedEventToolbarElements* shownElement = currentlyDisplayedElement();
    if (!shownElement) return;
    shownElement->CleanUpAnimations();
    std::string message;
    if (Ref<KivoTimedEventLibraryManager> library = KivoTimedEventLibraryManager::instance())
        if (KivoITimedEventManagerBase* manager = library->GetActiveManager())
            message = manager->GetToolbarMessageText().value_or(std::string());
    if (message.empty()) {
        shownElement->SetPlayfieldSlideMessageAnimating(false);
        return;
    }
    shownElement->SetPlayfieldSlideMessageAnimating(true);
    shownElement->UpdateButtonMessageText(message);
    shownElement->DoSlideAnimation(RightHandMode());
}

void KivoTimedEventToolbarController::SetButtonsInteraction(bool argCanInteract) {
    ForEachLayout([&](KivoTimedEventToolbarElements& e) {
        if (e.messageButton) e.messageButton->setInteractable(argCanInteract);
        if (e.timedEventPlayfieldButton) {
            e.timedEventPlayfieldButton->setInteractable(argCanInteract);
            e.timedEventPlayfieldButton->node().SetActive(argCanInteract);
        }
    });
}

float KivoTimedEventToolbarController::GetHeight() const {
    KivoTimedEventToolbarElements* e = currentlyDisplayedElement();
    if (!e || !e->heightReference) return 0;
    // Asked every frame for the bottom bar's height: a height whose anchors meet is its size delta,
    // without the walk up the canvas that the rectangle's stretching width takes.
    const RectTransform& r = *e->heightReference;
    const float height = r.anchorMin().y == r.anchorMax().y ? r.sizeDelta().y : r.rect().height;
    return height * r.localScale().y;
}

float KivoTimedEventToolbarController::GetToolbarOffset() const {
    KivoTimedEventToolbarElements* e = currentlyDisplayedElement();
    return e ? e->offsetFromTopOfToolbar : 0;
}

void KivoTimedEventToolbarController::HandleSwitchButtonPosition(bool isPortrait) {
    if (KivoTimedEventToolbarElements* e = currentlyDisplayedElement()) e->UpdateButtonPosition(isPortrait);
}

void KivoTimedEventToolbarController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI<KivoTimedEventToolbarElements>::HandleScreenSizeChanged(currentLayout);
    const bool portrait = KivoUIManagerBase::isPortrait();
    HandleSwitchButtonPosition(portrait);
    if (!portrait) return;
    KivoTimedEventToolbarElements* e = currentlyDisplayedElement();
    if (auto* rect = e ? e->node().transformAs<RectTransform>() : nullptr)
        rect->setAnchoredPosition({rect->anchoredPosition().x, isToolbarShowing ? 0 : -toggleTravelDistance});
}

void KivoTimedEventToolbarController::TogglePlayfieldToolbar(bool argToolbarShowing, Callback onCompletion) {
    // The bar rides on the toolbar. A call during a slide that heads the same way changes nothing; one that
    // turns it back breaks into it and slides back from where the bar stands, as the toolbar does, so that
    // a toolbar that hid and came straight back does not leave the bar going all the way down and up
    // again over it. The broken slide's completion is not called.
    if (toggleAnimation) {
        if (argToolbarShowing == isToolbarShowing) return;
        Shared<KivoTweenerBase> running = std::move(toggleAnimation);
        toggleAnimation = {};
        running->Remove(false, false);
    }
    isToolbarShowing = argToolbarShowing;
    if (!KivoUIManagerBase::isPortrait()) return;
    KivoTimedEventToolbarElements* e = currentlyDisplayedElement();
    auto* rect = e ? e->node().transformAs<RectTransform>() : nullptr;
    if (!rect) return;
    const Vector2 from = rect->anchoredPosition();
    const Vector2 to{from.x, argToolbarShowing ? 0 : -toggleTravelDistance};
    toggleAnimation = KivoAnchoredPositionTweener::GetPooledTween(
        from, to, Ref<RectTransform>(rect), TOGGLE_ANIMATION_DURATION, TOGGLE_ANIMATION_DELAY,
        KivoTweenerBase::TweenEasing::IOSEaseInOut, {this, [this, onCompletion] {
                                                         toggleAnimation = {};
                                                         DelegateExtensions::InvokeNullCheck(onCompletion);
                                                     }});
    toggleAnimation->Start();
}

bool KivoTimedEventToolbarController::BlocksScreenPoint(Vector2 screenPos, Camera* uiCam) {
    KivoTimedEventToolbarElements* e = currentlyDisplayedElement();
    if (!e || !e->currentButtonParent) return false;
    // The button may stand aside from its place (see KeepClearOfEventsButton): it blocks where it is drawn.
    RectTransform* shown = e->timedEventPlayfieldButtonContainer ? e->timedEventPlayfieldButtonContainer.get()
                                                                 : e->currentButtonParent.get();
    return shown->node().activeInHierarchy() && shown->ContainsScreenPoint(screenPos, uiCam);
}

// The events button, or the weekly one, stands on the same side of the table, by the toolbar. While both
// show, this bar's button steps towards the middle, just past the other, on the row where they would meet.
void KivoTimedEventToolbarController::KeepClearOfEventsButton() {
    constexpr float kGap = 16;
    KivoTimedEventToolbarElements* e = currentlyDisplayedElement();
    // Asked every frame: both places are checked for life once here and used bare below.
    RectTransform* place = e ? e->currentButtonParent.get() : nullptr;
    RectTransform* holderRect = e ? e->timedEventPlayfieldButtonContainer.get() : nullptr;
    if (!place || !holderRect) return;
    Vector2 shift{0, 0};
    // Asked every frame: the hub is looked up once, without a handle copied for it, and its feature asked
    // of it as IsFeatureAvailable would.
    KivoEventsHubManager* hub = KivoEventsHubManager::current();
    KivoEventsPlayfieldButtonController* button =
        hub && hub->IsFeatureEnabled() ? hub->eventsPlayfieldButton() : nullptr;
    bool visible = false;
    RectTransform* events =
        button && button->IsButtonVisibleForCurrentLayout() ? hub->GetPlayfieldButtonRectTransform(visible) : nullptr;
    RectTransform* other = events && visible ? events : WeeklyButton();
    if (other) {
        // Corners: bottom-left, top-left, top-right, bottom-right; both canvases share the screen's space.
        const auto b = other->GetWorldCorners();
        const auto p = place->GetWorldCorners();
        const bool onLeft = e->currentButtonParent == e->buttonPositionLeft;
        const float overlap = onLeft ? b[2].x - p[0].x : p[2].x - b[0].x;
        if (b[0].y < p[1].y && p[0].y < b[1].y && overlap > 0) {
            const Transform& parent = *place;
            const float local = std::fabs(parent.InverseTransformVector({overlap, 0, 0}).x) + kGap;
            const Vector2 beside{onLeft ? local : -local, 0};
            const float rise = std::fabs(parent.InverseTransformVector({0, b[1].y - p[0].y, 0}).y);
            // The table's pieces cost a look at every card: they are looked at again when the two buttons
            // move, and otherwise twice a second, which is soon enough for seats laid out anew.
            const Rect home = WorldBox(*place);
            const std::vector<Rect> keys{home, WorldBox(*other)};
            if (!SameBoxes(keys, stepKeys_) || --stepLooksLeft_ <= 0) {
                stepKeys_ = keys;
                stepLooksLeft_ = 30;
                const std::vector<Rect> pieces = TablePieces();
                // Above, the gap narrows, down to a quarter, where the whole of it reaches into the table.
                aboveGap_ = kGap;
                for (const float gap : {kGap / 2, kGap / 4}) {
                    const Vector2 wide{0, rise + aboveGap_}, narrow{0, rise + gap};
                    if (KivoTimedEventToolbarElements::ClearerStep(parent, home, wide, narrow, pieces) == narrow)
                        aboveGap_ = gap;
                }
                const Vector2 above{0, rise + aboveGap_};
                stepsAbove_ = KivoTimedEventToolbarElements::ClearerStep(parent, home, beside, above, pieces) == above;
            }
            shift = stepsAbove_ ? Vector2{0, rise + aboveGap_} : beside;
        }
    }
    const Vector2 at = holderRect->anchoredPosition();
    if (std::fabs(at.x - shift.x) > 0.5f || std::fabs(at.y - shift.y) > 0.5f) holderRect->setAnchoredPosition(shift);
    // The events button's toast slides out over the spot this button stepped to: it gives way until the
    // toast has gone.
    bool toastOut = false;
    if (events && visible)
        if (KivoUIManager* ui = KivoUIManager::current(); ui && ui->toastManager())
            if (const KivoToastManager::ToastDisplayInfo* toast = ui->toastManager()->currentToastInfo())
                toastOut = toast->type == KivoToastManager::ToastType::EventPlayfieldButton;
    Node& holder = holderRect->node();
    if (holder.activeSelf() == toastOut) holder.SetActive(!toastOut);
}

void KivoTimedEventToolbarController::OnDestroyed() {
    if (toggleAnimation) {
        Shared<KivoTweenerBase> running = toggleAnimation;
        toggleAnimation = {};
        running->Remove(false, false);
    }
    KivoMultiLayoutUI<KivoTimedEventToolbarElements>::OnDestroyed();
}

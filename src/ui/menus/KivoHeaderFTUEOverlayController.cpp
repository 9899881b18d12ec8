/*
 * Highlights one header button by placing a copy of its picture over it, with an arrow and a text
 * label arranged around it. The controller passes each request to its layouts, and each layout
 * finds the button through the UI manager's in-game header, measures it in canvas space and lays
 * itself out from those numbers. A layout then listens for floating-button moves and repeats its
 * last request when one happens. Screen-size changes reach the controller only between OnEnabled
 * and OnDisabled.
 */
#include "ui/menus/KivoHeaderFTUEOverlayController.h"

#include <cmath>

#include "core/logging/KivoLogger.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "util/ui/RectTransformExtensions.h"

// The quoted names are separate from the member pointers, so renaming a member does not rename its
// entry. lastOverlay and subscribed_ are left out because they are run-time state.
REFLECT(KivoHeaderFTUEOverlayElements) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("_layoutType", &KivoHeaderFTUEOverlayElements::_layoutType);
    r.Field("backgroundButton", &KivoHeaderFTUEOverlayElements::backgroundButton);
    r.Field("presentationTarget", &KivoHeaderFTUEOverlayElements::presentationTarget);
    r.Field("presentationParams", &KivoHeaderFTUEOverlayElements::presentationParams);
    r.Field("iconContainer", &KivoHeaderFTUEOverlayElements::iconContainer);
    r.Field("icon", &KivoHeaderFTUEOverlayElements::icon);
    r.Field("arrowTransform", &KivoHeaderFTUEOverlayElements::arrowTransform);
    r.Field("ftueLabel", &KivoHeaderFTUEOverlayElements::ftueLabel);
    r.Field("leftLabelSpacer", &KivoHeaderFTUEOverlayElements::leftLabelSpacer);
    r.Field("rightLabelSpacer", &KivoHeaderFTUEOverlayElements::rightLabelSpacer);
    r.Field("labelLayoutGroup", &KivoHeaderFTUEOverlayElements::labelLayoutGroup);
    r.Field("arrowVerticalOffset", &KivoHeaderFTUEOverlayElements::arrowVerticalOffset);
    r.Field("labelLeadingOffset", &KivoHeaderFTUEOverlayElements::labelLeadingOffset);
    r.Field("labelTrailingOffset", &KivoHeaderFTUEOverlayElements::labelTrailingOffset);
    r.Field("phoneTextSize", &KivoHeaderFTUEOverlayElements::phoneTextSize);
    r.Field("tabletTextSize", &KivoHeaderFTUEOverlayElements::tabletTextSize);
}

REFLECT(KivoHeaderFTUEOverlayController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoHeaderFTUEOverlayController::layoutPrefabs);
}

namespace {
// Looks the header up on each call instead of keeping a pointer. The result is null without a UI
// manager or while inGameHeader is unset, so callers test it.
KivoHeaderController* Header() {
    auto ui = KivoUIManager::instance();
    return ui ? ui->inGameHeader.get() : nullptr;
}

// The picture that says what a button does: its own image, else the one drawn last on it (an icon
// over its face).
Image* ButtonImage(Button& button) {
    // The button's own image wins even if it has no sprite; the sprite and active tests apply to
    // children only.
    if (auto* own = button.node().GetComponent<Image>()) return own;
    Image* last = nullptr;
    button.node().ForEachChild([&last](Node& child) {
        // Each match overwrites the one before. With a face, an icon and an inactive badge as
        // children, the icon is returned; with no match the result stays null.
        if (auto* image = child.GetComponent<Image>(); image && child.activeSelf() && image->sprite()) last = image;
    });
    return last;
}
}  // namespace

// ---------------------------------------------------------------- elements

void KivoHeaderFTUEOverlayElements::SetText(std::string_view text) {
    if (ftueLabel) ftueLabel->setText(text);
}

void KivoHeaderFTUEOverlayElements::AddDismissCallback(Callback callback) {
    // Without a background button the callback is dropped, as there is nothing to press.
    if (backgroundButton) backgroundButton->onClick.AddListener(std::move(callback));
}

void KivoHeaderFTUEOverlayElements::EnableSpecificOverlay(OverlayType type) {
    // Stored before any lookup can fail, so that a later header move can repeat the request.
    lastOverlay = type;
    KivoHeaderController* header = Header();
    Button* target = nullptr;
    switch (type) {
        case OverlayType::Settings:
            target = header ? header->GetSettingsButton() : nullptr;
            break;
        case OverlayType::Leaderboard:
        case OverlayType::Calendar:
            target = header ? header->GetWinningDealButton() : nullptr;
            break;
        default:
            KivoLogger::LogErrorFormat("No FTUE overlay defined for: {0}", static_cast<int32_t>(type));
            // An unknown type hides the old highlight and returns before the subscription step, so
            // it starts no listening of its own.
            if (iconContainer) iconContainer->node().SetActive(false);
            return;
    }
    // When the button or its image is missing the layout step is skipped, but the subscription
    // below is still tried, so a later move gives another chance to find it.
    if (Image* image = target ? ButtonImage(*target) : nullptr) LayOutFor(*image);
    SubscribeToHeaderMoves();
}

void KivoHeaderFTUEOverlayElements::LayOutFor(Image& target) {
    auto* targetRect = target.node().transformAs<RectTransform>();
    auto* own = node().transformAs<RectTransform>();
    if (!targetRect || !own) return;
    // Both rectangles are taken in canvas space, so they can be subtracted even though button and
    // overlay have different parents.
    const Rect button = RectTransformExtensions::GetCanvasSpaceRect(*targetRect);
    const Rect overlay = RectTransformExtensions::GetCanvasSpaceRect(*own);
    if (iconContainer) {
        // Measured from the overlay's own top-left corner, where the container is anchored.
        iconContainer->node().SetActive(true);
        // The y distance is negated because canvas rectangles grow downwards here while anchored
        // positions grow upwards. With the overlay at (0, 0) and an 80 by 80 button at (900, 20),
        // the result is (940, -60).
        iconContainer->setAnchoredPosition(
            {button.x - overlay.x + button.width / 2, -(button.y - overlay.y + button.height / 2)});
    }
    if (icon) {
        icon->setSprite(target.sprite());
        if (auto* iconRect = icon->node().transformAs<RectTransform>())
            iconRect->setSizeDelta({button.width, button.height});
    }
    const float buttonX = button.x + button.width / 2;
    const float overlayLeft = overlay.x, overlayRight = overlay.x + overlay.width;
    // Compares the distances from the button's centre to the two overlay edges. In an overlay from
    // 0 to 1000, a centre at 940 gives 940 against 60, so it counts as right; an exact middle also
    // counts as right.
    const bool leftSide = (buttonX - overlayLeft) < (overlayRight - buttonX);
    if (arrowTransform) {
        arrowTransform->setLocalScale({leftSide ? 1.0f : -1.0f, 1, 1});
        // The arrow must be placed before it is measured below, since the spacers and the top
        // padding are worked out from its new rectangle. A button height of 80 and an offset of 12
        // give an inset of 92 from the parent's top edge.
        arrowTransform->SetInsetAndSizeFromParentEdge(RectEdge::Top, button.height + arrowVerticalOffset,
                                                      arrowTransform->rect().height);
        const Rect arrow = RectTransformExtensions::GetCanvasSpaceRect(*arrowTransform);
        const float arrowRight = arrow.x + arrow.width;
        if (leftSide) {
            if (leftLabelSpacer) {
                // This comes to the arrow's right edge, measured from the overlay's left, plus the
                // leading offset. For an overlay from 0 to 1000, an arrow ending at 150 and an
                // offset of 10, it is 1000 + 10 - 850 = 160.
                leftLabelSpacer->setMinWidth(overlay.width + labelLeadingOffset - (overlayRight - arrowRight));
                leftLabelSpacer->setFlexibleWidth(-1);
            }
            if (rightLabelSpacer) {
                rightLabelSpacer->setMinWidth(labelTrailingOffset);
                rightLabelSpacer->setFlexibleWidth(SPACER_FLEXIBLE_WIDTH);
            }
        } else {
            if (leftLabelSpacer) {
                leftLabelSpacer->setMinWidth(labelTrailingOffset);
                leftLabelSpacer->setFlexibleWidth(SPACER_FLEXIBLE_WIDTH);
            }
            if (rightLabelSpacer) {
                // On this side the fixed width is the gap from the arrow's right edge to the
                // overlay's right edge, plus the leading offset: 1000 + 10 - 900 = 110. The left
                // spacer takes the flexible role instead.
                rightLabelSpacer->setMinWidth(overlayRight + labelLeadingOffset - arrowRight);
                rightLabelSpacer->setFlexibleWidth(-1);
            }
        }
        if (labelLayoutGroup) {
            RectOffset padding = labelLayoutGroup->padding();
            // Puts the label's top padding at the arrow's bottom edge. Padding is a whole number,
            // so 180.4 becomes 180; the other three sides keep their values because the existing
            // padding is read first.
            padding.top = static_cast<int>(std::lround(arrow.y + arrow.height - overlay.y));
            labelLayoutGroup->setPadding(padding);
        }
    }
    auto ui = KivoUIManagerBase::instance();
    // Without a UI manager the phone size is used.
    if (ftueLabel) ftueLabel->setFontSize(ui && ui->isTablet() ? tabletTextSize : phoneTextSize);
}

void KivoHeaderFTUEOverlayElements::SubscribeToHeaderMoves() {
    // Repeated requests reach this method each time, and the flag keeps them down to one
    // subscription. It is set only once a header was found, so a failed try can be repeated.
    if (subscribed_) return;
    if (KivoHeaderController* header = Header()) {
        header->onFloatingButtonRepositioned.Subscribe(
            {this, &KivoHeaderFTUEOverlayElements::OnFloatingButtonRepositioned});
        subscribed_ = true;
    }
}

void KivoHeaderFTUEOverlayElements::UnsubscribeFromHeaderMoves() {
    if (!subscribed_) return;
    // Cleared even when the header is already gone, so a later request can subscribe to a new one.
    subscribed_ = false;
    if (KivoHeaderController* header = Header())
        header->onFloatingButtonRepositioned.Unsubscribe(
            {this, &KivoHeaderFTUEOverlayElements::OnFloatingButtonRepositioned});
}

void KivoHeaderFTUEOverlayElements::OnFloatingButtonRepositioned() {
    // Once: the highlight follows the moved button, then waits for the next request.
    UnsubscribeFromHeaderMoves();
    // For a known type this call subscribes again, so the next move is followed too.
    EnableSpecificOverlay(lastOverlay);
}

// The header's event holds a delegate bound to this element, so it has to be removed before the
// element goes, or a later move would call a destroyed object.
void KivoHeaderFTUEOverlayElements::OnDestroyed() { UnsubscribeFromHeaderMoves(); }

// ---------------------------------------------------------------- controller

void KivoHeaderFTUEOverlayController::SetText(std::string_view text) {
    ForEachLayout([text](KivoHeaderFTUEOverlayElements& e) { e.SetText(text); });
}

void KivoHeaderFTUEOverlayController::SetDismissCallback(Callback callback) {
    // The callback is captured by reference and copied for each layout. Moving it instead would
    // leave the layouts after the first with an empty one.
    ForEachLayout([&](KivoHeaderFTUEOverlayElements& e) { e.AddDismissCallback(callback); });
}

void KivoHeaderFTUEOverlayController::EnableSpecificOverlay(KivoHeaderFTUEOverlayElements::OverlayType type) {
    ForEachLayout([type](KivoHeaderFTUEOverlayElements& e) { e.EnableSpecificOverlay(type); });
}

// Paired with OnDisabled, which must name the same object and method for the removal to match.
void KivoHeaderFTUEOverlayController::OnEnabled() {
    if (auto ui = KivoUIManagerBase::instance())
        ui->DelHandleScreenSizeChanged.Subscribe({this, &KivoHeaderFTUEOverlayController::OnScreenSizeChanged});
}

void KivoHeaderFTUEOverlayController::OnDisabled() {
    if (auto ui = KivoUIManagerBase::instance())
        ui->DelHandleScreenSizeChanged.Unsubscribe({this, &KivoHeaderFTUEOverlayController::OnScreenSizeChanged});
}

void KivoHeaderFTUEOverlayController::OnScreenSizeChanged() {
    // The event carries no layout, so the current one is fetched from the manager.
    HandleScreenSizeChanged(KivoUIManagerBase::currentLayout());
}

// Destroys the whole node, not just this component, so a dismissed overlay cannot be shown again
// and a new one is needed.
void KivoHeaderFTUEOverlayController::ViewWasDismissed() { Destroy(&node()); }

KivoPresentationParams* KivoHeaderFTUEOverlayController::GetPresentationParams() {
    // With no layout displayed the answer is null, and the same holds for the target below. Both
    // follow the displayed layout, so they can change after a screen-size change and should be
    // asked for again.
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->presentationParams.get() : nullptr;
}

Transform* KivoHeaderFTUEOverlayController::GetPresentationTarget() {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->presentationTarget.get() : nullptr;
}

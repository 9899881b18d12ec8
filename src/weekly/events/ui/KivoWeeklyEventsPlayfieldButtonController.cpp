/*
 * Drives the weekly event button on the table, with one set of elements per layout and a
 * controller that pushes each change to all of them. Visibility requests pass through the
 * controller's SetButtonVisible, which asks the weekly manager, and a layout that is shown then
 * places itself again through UpdateLayout. Toolbar toggles slide a layout's group to its new
 * height, while handedness, cross promo tray and screen size changes lead back to the same
 * placement. DoUpdate refreshes the time left, and a press opens the weekly popup unless a card
 * group is being touched.
 */
#include "weekly/events/ui/KivoWeeklyEventsPlayfieldButtonController.h"

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/input/KivoTouchInputManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/badges/KivoEventBadgeWidget.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/events/data/KivoWeeklyEventDefinition.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/events/texts/KivoWeeklyEventsTexts.h"

// Fields without Required may be left unset, and the methods that use them check for null first.
// The current container and the running slide are not registered because they are set at run time.
REFLECT(KivoWeeklyEventsPlayfieldButtonElements) {
    using E = KivoWeeklyEventsPlayfieldButtonElements;
    r.Field("buttonRoot", &E::buttonRoot).Required();
    r.Field("groupContainer", &E::groupContainer).Required();
    r.Field("heightReference", &E::heightReference);
    r.Field("leftButtonContainer", &E::leftButtonContainer).Required();
    r.Field("rightButtonContainer", &E::rightButtonContainer).Required();
    r.Field("badgeWidget", &E::badgeWidget);
    r.Field("playfieldButton", &E::playfieldButton);
}

REFLECT(KivoWeeklyEventsPlayfieldButtonController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoWeeklyEventsPlayfieldButtonController::layoutPrefabs);
}

namespace {
// Null when there is no game manager, so both subscribing and unsubscribing have to check the
// result.
KivoUserSettings* Settings() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->baseSettings() : nullptr;
}

// A missing UI manager or toolbar counts as a hidden toolbar, which makes the target height fall
// back to the mini bottom bar.
bool ToolbarShowing() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui && ui->toolBar && ui->toolBar->IsToolbarShowing();
}
}  // namespace

// ---------------------------------------------------------------- one layout

void KivoWeeklyEventsPlayfieldButtonElements::Init() { UpdateLayout(); }

// Places the layout at once, without animation. It can be called repeatedly, since it works out
// height and container afresh from the managers. Without a weekly manager it leaves everything
// where it is.
void KivoWeeklyEventsPlayfieldButtonElements::UpdateLayout() {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    if (!weekly) return;
    // A layout that does not follow the toolbar keeps its present position. One that does also has
    // its x reset to 0.
    if (groupContainer && weekly->ShouldPlayfieldButtonMatchToolbarHeight(layoutType()))
        groupContainer->setAnchoredPosition({0, GetTargetHeightWithToolbar(ToolbarShowing())});
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // With no game manager the player is treated as not right-handed.
    const bool rightHanded = game && game->IsRightHandMode();
    RectTransform* container = weekly->ShouldShowPlayfieldButtonOnRight(layoutType(), rightHanded)
                                   ? leftButtonContainer.get()
                                   : rightButtonContainer.get();
    // Stored before the null check, so it can be null when the chosen container is not set. The
    // button then stays under its old parent.
    currentButtonContainer = Ref<RectTransform>(container);
    if (!container || !buttonRoot) return;
    buttonRoot->node().SetParent(&container->node(), false);
    // The offset is cleared after the move, so the button sits at the anchor of its new container
    // and not at an offset carried over from the old one.
    buttonRoot->setAnchoredPosition({0, 0});
}

void KivoWeeklyEventsPlayfieldButtonElements::SetOnEventButtonPressedCallback(Delegate<void()> listener) {
    if (playfieldButton) playfieldButton->onClick.AddListener(std::move(listener));
}

void KivoWeeklyEventsPlayfieldButtonElements::SetEvent(const KivoWeeklyEventDefinition& definition) {
    if (badgeWidget) badgeWidget->SetEvent(definition);
}

// The timer container is hidden by comparing the text with the localized EVENT_OVER string, so
// callers must pass the text exactly as localization returns it. The text is set in either case.
void KivoWeeklyEventsPlayfieldButtonElements::SetBadgeTimerText(const std::string& text) {
    if (!badgeWidget) return;
    badgeWidget->SetTimerText(text);
    badgeWidget->DisplayTimerContainer(text != KivoLocalization::Get(kivo_weekly_events_texts::EVENT_OVER));
}

void KivoWeeklyEventsPlayfieldButtonElements::SetButtonInteractable(bool interactable) {
    if (playfieldButton) playfieldButton->setInteractable(interactable);
}

// Placement is skipped while hidden and caught up on showing, so changes that arrived in between
// still take effect. The root is activated before it is placed.
void KivoWeeklyEventsPlayfieldButtonElements::SetButtonVisible(bool visible) {
    if (buttonRoot) buttonRoot->node().SetActive(visible);
    if (visible) UpdateLayout();
}

void KivoWeeklyEventsPlayfieldButtonElements::OnToolbarToggled(bool toolbarShowing) {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    if (weekly && weekly->ShouldPlayfieldButtonMatchToolbarHeight(layoutType())) AnimateToolbarToggled(toolbarShowing);
}

// Slides the group from where it stands now to the target height, so a toggle in the middle of a
// slide turns round smoothly. The state comes from the caller and is not read from the toolbar
// again.
void KivoWeeklyEventsPlayfieldButtonElements::AnimateToolbarToggled(bool toolbarShowing) {
    if (toggleAnimation) {
        // Stopped where it stands: no jump to its end, no completion.
        Shared<KivoTweenerBase> running = std::move(toggleAnimation);
        running->Remove(false, false);
    }
    if (!groupContainer) return;
    // The completion callback empties toggleAnimation, so a later toggle does not try to remove a
    // pooled tween that has already finished.
    toggleAnimation = KivoAnchoredPositionTweener::GetPooledTween(
        groupContainer->anchoredPosition(), {0, GetTargetHeightWithToolbar(toolbarShowing)}, groupContainer,
        TOOLBAR_SLIDE_SECONDS, 0, KivoTweenerBase::TweenEasing::IOSEaseInOut, {this, [this] { toggleAnimation = {}; }},
        KivoTweenerBase::PlayStyle::Once, {});
    if (toggleAnimation) toggleAnimation->Start();
}

// With the toolbar showing, its height for this layout less the bottom safe area offset: a height
// of 100 and an offset of 20 give 80. With it hidden, the mini bottom bar height is used as it is.
// A missing toolbar counts as height 0, so the result can be negative.
float KivoWeeklyEventsPlayfieldButtonElements::GetTargetHeightWithToolbar(bool toolbarShowing) const {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return 0;
    if (toolbarShowing)
        return (ui->toolBar ? ui->toolBar->GetHeightForLayout(layoutType()) : 0) -
               KivoUIManagerBase::safeAreaBottomOffset();
    return ui->GetMiniBottomBarHeight();
}

// The space other UI has to leave for the button. It is 0 when the button does not follow the
// toolbar, when overlap is allowed, or when there is no height reference.
float KivoWeeklyEventsPlayfieldButtonElements::GetHeightAboveToolbar() const {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    if (!weekly || !weekly->ShouldPlayfieldButtonMatchToolbarHeight(layoutType()) ||
        weekly->ShouldAllowPlayfieldButtonOverlap(layoutType()) || !heightReference)
        return 0;
    // The rect height is unscaled, so the reference's own scale is applied: a height of 120 at
    // scale 0.5 gives 60. Scales of its parents are not counted.
    return heightReference->localScale().y * heightReference->rect().height;
}

bool KivoWeeklyEventsPlayfieldButtonElements::CardOnTheWay() const {
    Ref<KivoTouchInputManager> input = KivoTouchInputManager::instance();
    return input && input->IsTouchingCardGroup();
}

void KivoWeeklyEventsPlayfieldButtonElements::OnDestroyed() {
    // A slide still running holds a callback to this object and moves its group, so it is removed
    // before the base class tears down.
    if (toggleAnimation) {
        Shared<KivoTweenerBase> running = std::move(toggleAnimation);
        running->Remove(false, false);
    }
    KivoMultiLayoutElementBase::OnDestroyed();
}

// ---------------------------------------------------------------- the button

void KivoWeeklyEventsPlayfieldButtonController::Init(const KivoLayout* currentLayout,
                                                     const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI<KivoWeeklyEventsPlayfieldButtonElements>::Init(currentLayout, supportedLayouts);
    // Each layout gets its own listener, all leading to the same handler, so a press works
    // whichever layout is displayed.
    ForEachLayout([this](KivoWeeklyEventsPlayfieldButtonElements& layout) {
        layout.Init();
        layout.SetOnEventButtonPressedCallback(
            {this, &KivoWeeklyEventsPlayfieldButtonController::OnEventButtonPressed});
    });
    if (Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance())
        UpdateEventBadge(weekly->GetCurrentOrComingSoonEventDefinition());
    if (KivoUserSettings* settings = Settings())
        settings->handedness.onValueChanged() +=
            {this, &KivoWeeklyEventsPlayfieldButtonController::OnHandednessValueChanged};
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui && ui->toolBar)
        ui->toolBar->onCrossPromoTrayToggled +=
            {this, &KivoWeeklyEventsPlayfieldButtonController::OnCrossPromoTrayToggled};
    // Also covers a missing weekly manager: the badge update above is then skipped, and this call
    // hides the button.
    SetButtonVisible(true);
    if (ui && ui->UIBackgroundCanvas) {
        // The scale is read before the move to the background canvas and written back after it, so
        // the new parent cannot leave the button with a different local scale.
        const Vector3 scale = transform().localScale();
        SetUIBackgroundCanvasParent(ui->UIBackgroundCanvas->node().transform());
        transform().setLocalScale(scale);
    }
}

// Mirrors the subscriptions made in Init with the same object and method pairs. Settings and
// toolbar are looked up again and may be gone by now, hence the checks.
void KivoWeeklyEventsPlayfieldButtonController::OnDestroyed() {
    if (KivoUserSettings* settings = Settings())
        settings->handedness.onValueChanged() -=
            {this, &KivoWeeklyEventsPlayfieldButtonController::OnHandednessValueChanged};
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui && ui->toolBar)
        ui->toolBar->onCrossPromoTrayToggled -=
            {this, &KivoWeeklyEventsPlayfieldButtonController::OnCrossPromoTrayToggled};
    KivoMultiLayoutUI<KivoWeeklyEventsPlayfieldButtonElements>::OnDestroyed();
}

void KivoWeeklyEventsPlayfieldButtonController::OnHandednessValueChanged(KivoHandedness handedness) {
    HandleHandednessChanged(handedness);
}

// The tray state itself is ignored. The toggle is just a moment to ask the manager again and place
// the layouts anew.
void KivoWeeklyEventsPlayfieldButtonController::OnCrossPromoTrayToggled(bool) { SetButtonVisible(true); }

// A null definition leaves the previous badge in place, but visibility and timer text are still
// refreshed.
void KivoWeeklyEventsPlayfieldButtonController::UpdateEventBadge(
    const Shared<KivoWeeklyEventDefinition>& eventDefinition) {
    if (eventDefinition)
        ForEachLayout([&](KivoWeeklyEventsPlayfieldButtonElements& layout) { layout.SetEvent(*eventDefinition); });
    SetButtonVisible(true);
    UpdateBadgeTimerText();
}

// Passing true is a request that the weekly manager can refuse, while false hides the button in
// any case. Passing true again is how other methods here refresh both visibility and placement.
void KivoWeeklyEventsPlayfieldButtonController::SetButtonVisible(bool isVisible) {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    const bool shown = isVisible && weekly && weekly->ShouldShowPlayfieldButton();
    ForEachLayout([shown](KivoWeeklyEventsPlayfieldButtonElements& layout) { layout.SetButtonVisible(shown); });
}

void KivoWeeklyEventsPlayfieldButtonController::SetButtonInteractable(bool interactable) {
    ForEachLayout([interactable](KivoWeeklyEventsPlayfieldButtonElements& layout) {
        layout.SetButtonInteractable(interactable);
    });
}

void KivoWeeklyEventsPlayfieldButtonController::OnToolbarToggled(bool isToolbarShowing) {
    ForEachLayout([isToolbarShowing](KivoWeeklyEventsPlayfieldButtonElements& layout) {
        layout.OnToolbarToggled(isToolbarShowing);
    });
}

// Measured on the displayed layout alone, since layouts can differ in height. It is 0 when none is
// displayed.
float KivoWeeklyEventsPlayfieldButtonController::GetHeightAboveToolbar() const {
    KivoWeeklyEventsPlayfieldButtonElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetHeightAboveToolbar() : 0;
}

void KivoWeeklyEventsPlayfieldButtonController::DoUpdate(KivoTimeVals timeVals) {
    KivoMultiLayoutUI<KivoWeeklyEventsPlayfieldButtonElements>::DoUpdate(timeVals);
    UpdateBadgeTimerText();
}

void KivoWeeklyEventsPlayfieldButtonController::UpdateBadgeTimerText() {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    if (!weekly) return;
    const std::string text = weekly->GetTimeLeftString(false, true);
    ForEachLayout([&](KivoWeeklyEventsPlayfieldButtonElements& layout) { layout.SetBadgeTimerText(text); });
}

// The value passed in is not used: UpdateLayout reads the hand mode from the game manager.
void KivoWeeklyEventsPlayfieldButtonController::HandleHandednessChanged(KivoHandedness) {
    ForEachLayout([](KivoWeeklyEventsPlayfieldButtonElements& layout) { layout.UpdateLayout(); });
}

void KivoWeeklyEventsPlayfieldButtonController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI<KivoWeeklyEventsPlayfieldButtonElements>::HandleScreenSizeChanged(currentLayout);
    // Runs after the base class has handled the new size, so the layouts that are shown take their
    // heights from the new screen.
    SetButtonVisible(true);
}

void KivoWeeklyEventsPlayfieldButtonController::SetUIBackgroundCanvasParent(Transform& parent) {
    node().SetParent(&parent.node(), false);
}

void KivoWeeklyEventsPlayfieldButtonController::OnEventButtonPressed() {
    KivoWeeklyEventsPlayfieldButtonElements* layout = currentlyDisplayedElement();
    // Checked before logging, so an ignored press neither counts as a click nor opens the popup.
    // With no displayed layout the press goes through.
    if (layout && layout->CardOnTheWay()) return;
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "ObjectiveEventButtonInGameClick");
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowWeeklyEventsPopup();
}

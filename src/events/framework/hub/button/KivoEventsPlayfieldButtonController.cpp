/*
 * Shows the current event on the table's events button, with its icon, badge number and countdown,
 * in each screen layout. The controller holds the event and passes changes to the layouts, while
 * the hub manager decides whether the button shows, where it sits and how its countdown reads.
 * Visibility is worked out again when the event, the screen size or the promo tray changes;
 * position follows handedness and the toolbar. Each frame a small key tells whether the countdown
 * text has to be made again. Listeners added in Init are taken off in OnDestroyed.
 */
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"

#include <algorithm>

#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/time/KivoDateTime.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/KivoEventsHubTexts.h"
#include "events/framework/hub/badges/KivoEventIconWidget.h"
#include "events/framework/model/KivoIEventInstance.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoEventsPlayfieldButtonElements) {
    using E = KivoEventsPlayfieldButtonElements;
    r.Field("buttonRoot", &E::buttonRoot).Required();
    r.Field("groupContainer", &E::groupContainer).Required();
    r.Field("heightReference", &E::heightReference);
    r.Field("leftButtonContainer", &E::leftButtonContainer).Required();
    r.Field("rightButtonContainer", &E::rightButtonContainer).Required();
    r.Field("iconWidget", &E::iconWidget);
    r.Field("playfieldButton", &E::playfieldButton);
}

REFLECT(KivoEventsPlayfieldButtonController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoEventsPlayfieldButtonController::layoutPrefabs);
}

namespace {
// Null while there is no game manager, which can be the case during teardown, so callers check it.
KivoUserSettings* Settings() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->baseSettings() : nullptr;
}

bool ToolbarShowing() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui && ui->toolBar && ui->toolBar->IsToolbarShowing();
}
}  // namespace

// ---------------------------------------------------------------- one layout

void KivoEventsPlayfieldButtonElements::Init() {
    UpdateLayout();
    if (iconWidget) iconWidget->SetYearTextVisible(false);
}

// Works the position out afresh from the hub, the toolbar and the handedness, so it can be called
// again whenever one of them changes. Without a hub everything stays where it is.
void KivoEventsPlayfieldButtonElements::UpdateLayout() {
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    if (!hub) return;
    if (groupContainer)
        groupContainer->setAnchoredPosition(
            hub->CalculatePlayfieldButtonGroupContainerAnchoredPosition(*this, ToolbarShowing()));
    hub->UpdatePlayfieldButtonLeftContainerAnchoredPosition(*this);
    hub->UpdatePlayfieldButtonRightContainerAnchoredPosition(*this);
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // With no game manager the player counts as left-handed here.
    const bool rightHanded = game && game->IsRightHandMode();
    // "On the right" puts the button in the left container: the toast then opens towards the right.
    RectTransform* container = hub->ShouldShowPlayfieldButtonOnRight(layoutType(), rightHanded)
                                   ? leftButtonContainer.get()
                                   : rightButtonContainer.get();
    // Recorded even when the container is null, so the field follows the latest choice and not an
    // older one.
    currentButtonContainer_ = Ref<RectTransform>(container);
    if (!container || !buttonRoot) return;
    buttonRoot->node().SetParent(&container->node(), false);
    // The position is relative to the parent, so it is zeroed after the move to sit at the new
    // container's anchor.
    buttonRoot->setAnchoredPosition({0, 0});
}

void KivoEventsPlayfieldButtonElements::SetButtonVisible(bool visible) {
    if (buttonRoot) buttonRoot->node().SetActive(visible);
    // Toolbar or handedness may have changed while the button was hidden, so showing it places it
    // again. Hiding needs no layout.
    if (visible) UpdateLayout();
}

bool KivoEventsPlayfieldButtonElements::IsButtonVisible() const {
    // Asked every frame: the root is checked for life once and used bare.
    const RectTransform* root = buttonRoot.get();
    return root && root->node().activeInHierarchy();
}

void KivoEventsPlayfieldButtonElements::SetIcon(const KivoIEventInstance& instance) {
    if (iconWidget) iconWidget->SetIcon(instance.GetPlayfieldButtonIcon());
}

void KivoEventsPlayfieldButtonElements::SetTimerText(const std::string& text) {
    if (!iconWidget) return;
    iconWidget->SetTimerText(text);
    // The hub's text is the only sign of the end that reaches this layout, so it is compared with
    // the localized "ended" text. Both must be in the same language for the countdown to hide.
    iconWidget->SetTimerTextVisible(text != KivoLocalization::Get(kivo_events_hub_texts::ENDED));
}

// Numbers below 1 remove the badge: 0 clears it, while 3 shows "3".
void KivoEventsPlayfieldButtonElements::SetBadgeNumber(int number) {
    if (!buttonRoot) return;
    if (number < 1) {
        KivoBadge::Remove(&buttonRoot->transform());
        return;
    }
    KivoBadge* badge = nullptr;
    // A badge from an earlier call hangs directly under the root. The first one found is reused,
    // so that repeated updates change its number and do not stack up badges.
    buttonRoot->node().ForEachChild([&](Node& child) {
        if (!badge) badge = child.GetComponent<KivoBadge>();
    });
    if (!badge) badge = KivoBadge::Attach(&buttonRoot->transform(), true);
    if (badge) badge->SetContent(std::to_string(number));
}

void KivoEventsPlayfieldButtonElements::SetButtonInteractable(bool interactable) {
    if (playfieldButton) playfieldButton->setInteractable(interactable);
}

void KivoEventsPlayfieldButtonElements::SetOnEventButtonPressedCallback(Delegate<void()> listener) {
    if (playfieldButton) playfieldButton->onClick.AddListener(std::move(listener));
}

void KivoEventsPlayfieldButtonElements::OnToolbarToggled(bool toolbarShowing) {
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    // A layout that does not match the toolbar's height is animated as if the toolbar were hidden,
    // even while it shows.
    AnimateToolbarToggled(toolbarShowing && hub && hub->ShouldPlayfieldButtonMatchToolbarHeight(layoutType()));
}

void KivoEventsPlayfieldButtonElements::AnimateToolbarToggled(bool toolbarShowing) {
    if (toggleAnimation_) {
        // Stopped where it stands: no jump to its end, no completion.
        Shared<KivoTweenerBase> running = std::move(toggleAnimation_);
        running->Remove(false, false);
    }
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    if (!hub || !groupContainer) return;
    // Only the height comes from the hub; the slide ends at x 0. It starts from the present
    // position, so a toggle halfway through a slide turns round from there without a jump.
    const float targetY = hub->CalculatePlayfieldButtonGroupContainerAnchoredPosition(*this, toolbarShowing).y;
    toggleAnimation_ = GetPlayfieldButtonAnchoredPositionAnimation(
        groupContainer->anchoredPosition(), {0, targetY}, TOOLBAR_SLIDE_SECONDS, 0,
        static_cast<int32_t>(KivoTweenerBase::TweenEasing::IOSEaseInOut), {});
    if (toggleAnimation_) toggleAnimation_->Start();
}

// Builds the slide without starting it or storing it; that is up to the caller. The completion
// callback clears toggleAnimation_, so a finished pooled tween is not held on to and later removed
// by mistake.
Shared<KivoTweenerBase> KivoEventsPlayfieldButtonElements::GetPlayfieldButtonAnchoredPositionAnimation(
    Vector2 from, Vector2 to, float duration, float delay, int32_t easing, const Shared<AnimationCurve>& curve) {
    if (!groupContainer) return {};
    return KivoAnchoredPositionTweener::GetPooledTween(
        from, to, groupContainer, duration, delay, static_cast<KivoTweenerBase::TweenEasing>(easing),
        {this, [this] { toggleAnimation_ = {}; }}, KivoTweenerBase::PlayStyle::Once, curve);
}

// With the toolbar showing, this is its height less the bottom safe area: 120 with an offset of 34
// gives 86. A missing toolbar counts as height 0, so the same offset gives -34. With the toolbar
// hidden, the mini bottom bar's height is used as it is.
float KivoEventsPlayfieldButtonElements::GetTargetHeightWithToolbar(bool toolbarShowing) const {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return 0;
    if (toolbarShowing)
        return (ui->toolBar ? ui->toolBar->GetHeightForLayout(layoutType()) : 0) -
               KivoUIManagerBase::safeAreaBottomOffset();
    return ui->GetMiniBottomBarHeight();
}

// Space the button takes up above the toolbar. It is 0 when the layout does not follow the
// toolbar's height or may overlap. Otherwise the reference's height is scaled by its own y scale:
// 200 at 0.5 gives 100.
float KivoEventsPlayfieldButtonElements::GetHeightAboveToolbar() const {
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    if (!hub || !hub->ShouldPlayfieldButtonMatchToolbarHeight(layoutType()) ||
        hub->ShouldAllowPlayfieldButtonOverlap(layoutType()) || !heightReference)
        return 0;
    return heightReference->localScale().y * heightReference->rect().height;
}

void KivoEventsPlayfieldButtonElements::SetGroupContainerAnchoredPosition(Vector2 position) {
    if (groupContainer) groupContainer->setAnchoredPosition(position);
}

void KivoEventsPlayfieldButtonElements::OnDestroyed() {
    // The tween moves groupContainer and its callback captures this, so it is stopped before the
    // base class tears the element down.
    if (toggleAnimation_) {
        Shared<KivoTweenerBase> running = std::move(toggleAnimation_);
        running->Remove(false, false);
    }
    KivoMultiLayoutElementBase::OnDestroyed();
}

// ---------------------------------------------------------------- the button

void KivoEventsPlayfieldButtonController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI<KivoEventsPlayfieldButtonElements>::Init(currentLayout, supportedLayouts);
    // The layouts are placed before an event is set, as SetEvent goes on to fill in their badge,
    // icon and text.
    ForEachLayout([](KivoEventsPlayfieldButtonElements& layout) { layout.Init(); });
    if (Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance()) {
        Shared<KivoIEventInstance> event = hub->GetEventToShowOnPlayfieldButton();
        eventToShow_ = event;
        if (event) SetEvent(event);
    }
    if (KivoUserSettings* settings = Settings())
        settings->handedness.onValueChanged() += {this, &KivoEventsPlayfieldButtonController::OnHandednessValueChanged};
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui && ui->toolBar)
        ui->toolBar->onCrossPromoTrayToggled += {this, &KivoEventsPlayfieldButtonController::OnCrossPromoTrayToggled};
    // SetEvent has done this already if there was an event; without one, this call settles whether
    // the layouts show.
    SetButtonVisible(true);
    if (ui && ui->UIBackgroundCanvas) {
        // The local scale is read before the move and put back after it, so that the button keeps
        // its scale under the background canvas.
        const Vector3 scale = transform().localScale();
        SetUIBackgroundCanvasParent(ui->UIBackgroundCanvas->node().transform());
        transform().setLocalScale(scale);
    }
}

void KivoEventsPlayfieldButtonController::OnDestroyed() {
    // Mirrors the subscriptions in Init. Settings and toolbar are looked up again and may be gone
    // by now, hence the checks.
    if (KivoUserSettings* settings = Settings())
        settings->handedness.onValueChanged() -= {this, &KivoEventsPlayfieldButtonController::OnHandednessValueChanged};
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui && ui->toolBar)
        ui->toolBar->onCrossPromoTrayToggled -= {this, &KivoEventsPlayfieldButtonController::OnCrossPromoTrayToggled};
    KivoMultiLayoutUI<KivoEventsPlayfieldButtonElements>::OnDestroyed();
}

void KivoEventsPlayfieldButtonController::OnHandednessValueChanged(KivoHandedness handedness) {
    HandleHandednessChanged(handedness);
}

// The tray's state is not used: passing true only asks for the button, and SetButtonVisible lets
// the hub decide.
void KivoEventsPlayfieldButtonController::OnCrossPromoTrayToggled(bool) { SetButtonVisible(true); }

void KivoEventsPlayfieldButtonController::SetEvent(const Shared<KivoIEventInstance>& instance) {
    eventToShow_ = instance;
    // Cleared before SetButtonVisible runs, as that call sets the new event's icon only while this
    // is false. If the button stays hidden, the icon waits for the first call that shows it.
    iconsSet_ = false;
    // A null event leaves the layouts' badge, icon and countdown text as they were; only
    // visibility is worked out again.
    if (instance) {
        const int badge = instance->GetPlayfieldButtonBadgeNumber();
        ForEachLayout([&](KivoEventsPlayfieldButtonElements& layout) { layout.SetBadgeNumber(badge); });
    }
    SetButtonVisible(true);
    UpdateTimerText();
}

// The argument is a wish: true shows the button only if the hub agrees, and without a hub it stays
// hidden. False always hides it.
void KivoEventsPlayfieldButtonController::SetButtonVisible(bool visible) {
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    const bool shown = visible && hub && hub->ShouldShowPlayfieldButton();
    // The icon sits inside the button: it is set once the button shows, as an event may render a
    // picture of its own for it, and the button can stay hidden for whole games.
    if (shown && !iconsSet_ && eventToShow_) {
        ForEachLayout([this](KivoEventsPlayfieldButtonElements& layout) { layout.SetIcon(*eventToShow_); });
        iconsSet_ = true;
    }
    ForEachLayout([shown](KivoEventsPlayfieldButtonElements& layout) { layout.SetButtonVisible(shown); });
}

void KivoEventsPlayfieldButtonController::DoUpdate(KivoTimeVals timeVals) {
    KivoMultiLayoutUI<KivoEventsPlayfieldButtonElements>::DoUpdate(timeVals);
    // The text counts whole seconds at the finest: it is made again only when they move on.
    if (eventToShow_ && TimerTextKeyHolds()) return;
    UpdateTimerText();
}

// Asked every frame: the clock is read once, the time left falling below zero just as the event expires.
int64_t KivoEventsPlayfieldButtonController::SecondsLeftToShow() const {
    const int64_t left = eventToShow_.get()->GetTimeRemainingInEvent().ticks();  // its callers have checked it
    // Whole seconds, rounded down: half a second left gives 0. Any negative time gives -1, because
    // plain division would turn the first moments after the end into 0 as well, and the key would
    // hold while the text should already change.
    return left < 0 ? -1 : left / TimeSpan::TicksPerSecond;
}

// The same test as comparing with a fresh key, without copying the language name every frame.
bool KivoEventsPlayfieldButtonController::TimerTextKeyHolds() const {
    // The order matters: the key must exist before it is read, and the cheap pointer test comes
    // before the clock. A change of event, second or language each makes the text stale.
    return timerTextKey_ && timerTextKey_->event == eventToShow_.get() &&
           timerTextKey_->secondsLeft == SecondsLeftToShow() &&
           timerTextKey_->language == KivoLocalization::currentLoadedLanguage();
}

KivoEventsPlayfieldButtonController::TimerTextKey KivoEventsPlayfieldButtonController::CurrentTimerTextKey() const {
    TimerTextKey key;
    if (!eventToShow_) return key;
    key.event = eventToShow_.get();
    key.secondsLeft = SecondsLeftToShow();
    key.language = KivoLocalization::currentLoadedLanguage();
    return key;
}

void KivoEventsPlayfieldButtonController::UpdateTimerText() {
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    if (!eventToShow_ || !hub) return;
    // Taken before the text is made. Should the second move on between the two, the key is the
    // older one and the next frame makes the text again; the other way round, an old text could
    // stay up for a second.
    timerTextKey_ = CurrentTimerTextKey();
    const std::string text = hub->GetTimeLeftString(eventToShow_, false, true);
    ForEachLayout([&](KivoEventsPlayfieldButtonElements& layout) { layout.SetTimerText(text); });
}

// For a changed number on the same event: the icon and countdown are left alone, unlike in
// SetEvent.
void KivoEventsPlayfieldButtonController::RefreshBadge() {
    if (!eventToShow_) return;
    const int badge = eventToShow_->GetPlayfieldButtonBadgeNumber();
    ForEachLayout([badge](KivoEventsPlayfieldButtonElements& layout) { layout.SetBadgeNumber(badge); });
}

void KivoEventsPlayfieldButtonController::SetButtonInteractable(bool interactable) {
    ForEachLayout(
        [interactable](KivoEventsPlayfieldButtonElements& layout) { layout.SetButtonInteractable(interactable); });
}

void KivoEventsPlayfieldButtonController::OnToolbarToggled(bool toolbarShowing) {
    ForEachLayout(
        [toolbarShowing](KivoEventsPlayfieldButtonElements& layout) { layout.OnToolbarToggled(toolbarShowing); });
}

// Only the layout on display counts; with none, the height is 0.
float KivoEventsPlayfieldButtonController::GetHeightAboveToolbar() const {
    KivoEventsPlayfieldButtonElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetHeightAboveToolbar() : 0;
}

void KivoEventsPlayfieldButtonController::UpdateLayout() {
    ForEachLayout([](KivoEventsPlayfieldButtonElements& layout) { layout.UpdateLayout(); });
}

// The new value is not passed on, because each layout asks the game manager for the handedness
// while it places itself.
void KivoEventsPlayfieldButtonController::HandleHandednessChanged(KivoHandedness) { UpdateLayout(); }

void KivoEventsPlayfieldButtonController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI<KivoEventsPlayfieldButtonElements>::HandleScreenSizeChanged(currentLayout);
    // Runs after the base class has dealt with the new size. Showing the button also places it
    // again, as the toolbar's height depends on the layout.
    SetButtonVisible(true);
}

void KivoEventsPlayfieldButtonController::SetEventButtonPressedCallback(Delegate<void()> listener) {
    // The listener is copied for each layout and not moved, since one delegate has to serve them
    // all.
    ForEachLayout([&](KivoEventsPlayfieldButtonElements& layout) { layout.SetOnEventButtonPressedCallback(listener); });
}

void KivoEventsPlayfieldButtonController::SetUIBackgroundCanvasParent(Transform& parent) {
    node().SetParent(&parent.node(), false);
}

bool KivoEventsPlayfieldButtonController::IsButtonVisibleForCurrentLayout() const {
    KivoEventsPlayfieldButtonElements* layout = currentlyDisplayedElement();
    return layout && layout->IsButtonVisible();
}

// Moves only the layout on display, and only until the next UpdateLayout, which takes the position
// from the hub again.
void KivoEventsPlayfieldButtonController::SetButtonContainerAnchoredPositionForCurrentLayout(Vector2 position) {
    if (KivoEventsPlayfieldButtonElements* layout = currentlyDisplayedElement())
        layout->SetGroupContainerAnchoredPosition(position);
}

/*
 * Drives the events map's screen: a set of interchangeable layouts over a separate world-space
 * map. Configure stores the map, fills the layouts, wires their buttons once and fits everything
 * to the current screen. Changes to text, buttons and badges go to every layout, while fitting,
 * presentation and the scroll mask use the displayed one. Showing and hiding swap the map's
 * cameras with the game's, and isShowing_ records whether the map is up. The map reference may be
 * empty, so the methods that use it check first.
 */
#include "events/framework/maps/screens/KivoEventsHubSagaMapScreenController.h"

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/maps/backgrounds/KivoEventsHubSagaMapBackground.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapConfigData.h"
#include "events/framework/maps/scrollview/KivoEventsHubSagaMapWorldSpaceScrollView.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT_STRUCT(KivoEventsHubSagaMapScreenThemeConfig) {
    using T = KivoEventsHubSagaMapScreenThemeConfig;
    r.Field("headerColor", &T::headerColor);
    r.Field("footerColor", &T::footerColor);
    r.Field("subHeaderColor", &T::subHeaderColor);
    r.Field("homeButtonColor", &T::homeButtonColor);
    r.Field("progressionBarColor", &T::progressionBarColor);
    r.Field("dividerColor", &T::dividerColor);
}

REFLECT(KivoEventsHubSagaMapScreenElements) {
    using E = KivoEventsHubSagaMapScreenElements;
    r.Field("sagaMapNameText", &E::sagaMapNameText);
    r.Field("headerLandscapeBottomImage", &E::headerLandscapeBottomImage);
    r.Field("rewardsButton", &E::rewardsButton);
    r.Field("rewardsButtonRect", &E::rewardsButtonRect);
    r.Field("buttonPlayChallengeBorder", &E::buttonPlayChallengeBorder);
}

REFLECT(KivoEventsHubSagaMapScreenController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoEventsHubSagaMapScreenController::layoutPrefabs);
    r.Field("scrollAreaMask", &KivoEventsHubSagaMapScreenController::scrollAreaMask);
}

// ---------------------------------------------------------------- one layout

void KivoEventsHubSagaMapScreenElements::Configure(const std::string& title,
                                                   const KivoEventsHubSagaMapScreenThemeConfig& theme,
                                                   KivoIProgressionElementsDataSource* progressionDataSource) {
    if (sagaMapNameText) sagaMapNameText->setText(title);
    ConfigureCommon(progressionDataSource);
    UpdateElementTheming(theme);
}

void KivoEventsHubSagaMapScreenElements::UpdateElementTheming(const KivoEventsHubSagaMapScreenThemeConfig& theme) {
    TintCommon(theme.headerColor, theme.footerColor, theme.subHeaderColor, theme.homeButtonColor,
               theme.progressionBarColor, theme.dividerColor);
    // Only this kind of layout has the extra header image; it takes the header's colour so that
    // the two parts match.
    if (headerLandscapeBottomImage) headerLandscapeBottomImage->setColor(theme.headerColor);
}

void KivoEventsHubSagaMapScreenElements::ConfigureButtons(Delegate<void()> play, Delegate<void()> home,
                                                          Delegate<void()> settings, Delegate<void()> goals,
                                                          Delegate<void()> rewards) {
    UsePlayButtonMaterialOfItsOwn();
    ConfigureCommonButtons(std::move(play), std::move(home), std::move(settings), std::move(goals));
    // Adds a listener to those already there, so a second call would make one click run twice. The
    // controller's buttonsConfigured flag prevents that.
    if (rewardsButton) rewardsButton->onClick.AddListener(std::move(rewards));
}

void KivoEventsHubSagaMapScreenElements::EnablePlayButton(bool enabled, bool gleaming, bool border) {
    // The base handles the enabled state and the gleam; the border exists only here and is set
    // separately, so it can also change alone.
    KivoSagaMapScreenElementsBase::EnablePlayButton(enabled, gleaming);
    EnablePlayButtonBoarder(border);
}

void KivoEventsHubSagaMapScreenElements::EnablePlayButtonBoarder(bool border) {
    if (buttonPlayChallengeBorder) buttonPlayChallengeBorder->SetActive(border);
}

// ---------------------------------------------------------------- the screen

void KivoEventsHubSagaMapScreenController::setSagaMapWorldSpaceController(
    KivoEventsHubSagaMapWorldSpaceController* controller) {
    // A null controller leaves the reference empty, which the methods below treat as having no
    // map.
    sagaMapWorldSpaceController_ = Ref<KivoEventsHubSagaMapWorldSpaceController>(controller);
}

void KivoEventsHubSagaMapScreenController::Configure(KivoEventsHubSagaMapWorldSpaceController* controller,
                                                     const std::string& title,
                                                     const KivoEventsHubSagaMapScreenThemeConfig& theme,
                                                     Delegate<void()> dismissCallback) {
    // Stored first, because the layout pass at the end of this method reads it.
    setSagaMapWorldSpaceController(controller);
    viewDismissCallback = std::move(dismissCallback);
    // Each layout is handed a pointer to this controller's own data source, so the source has to
    // stay in place while the layouts use it.
    ForEachLayout(
        [&](KivoEventsHubSagaMapScreenElements& layout) { layout.Configure(title, theme, &progressionDataSource); });
    // Configure may run again with a new title, theme or map, but the listeners must be added only
    // once.
    if (!buttonsConfigured) {
        ForEachLayout([this](KivoEventsHubSagaMapScreenElements& layout) {
            layout.ConfigureButtons({this, &KivoEventsHubSagaMapScreenController::OnPlayButtonClicked},
                                    {this, &KivoEventsHubSagaMapScreenController::OnHomeButtonClicked},
                                    {this, [this] { ShowSettings(); }}, {this, [this] { ShowGoals(); }},
                                    {this, [this] { ShowRewardsScreen(); }});
        });
        buttonsConfigured = true;
    }
    // Run by hand because the map may be new while the screen size has not changed, and nothing
    // else here would fit it.
    HandleScreenSizeChanged(KivoUIManagerBase::currentLayout());
}

void KivoEventsHubSagaMapScreenController::SetSagaMapUIButtonCallback(Delegate<void()> play, Delegate<void()> home) {
    // The buttons call OnPlayButtonClicked and OnHomeButtonClicked, which read these members at
    // click time, so callbacks can be replaced without touching the listeners.
    playButtonClickedCallback = std::move(play);
    homeButtonClickedCallback = std::move(home);
}

void KivoEventsHubSagaMapScreenController::SetPlayButtonEnabled(bool enabled, bool gleam, bool border) {
    // Hidden layouts are updated as well, so a change of orientation shows the right state at
    // once.
    ForEachLayout([=](KivoEventsHubSagaMapScreenElements& layout) { layout.EnablePlayButton(enabled, gleam, border); });
}

void KivoEventsHubSagaMapScreenController::SetPlayButtonBorder(bool border) {
    ForEachLayout([=](KivoEventsHubSagaMapScreenElements& layout) { layout.EnablePlayButtonBoarder(border); });
}

void KivoEventsHubSagaMapScreenController::UpdatePlayButtonText(const std::string& text, bool levelBlocked) {
    ForEachLayout([&](KivoEventsHubSagaMapScreenElements& layout) { layout.SetPlayButtonText(text, levelBlocked); });
}

void KivoEventsHubSagaMapScreenController::UpdateTimeLeftLabel(int secondsLeft, const std::string& text) {
    // Only the seconds are compared, which spares the labels on frames where nothing changed. A
    // new text with the same number of seconds is therefore not shown.
    if (secondsLeft == prevTimeLeftSeconds) return;
    prevTimeLeftSeconds = secondsLeft;
    ForEachLayout([&](KivoEventsHubSagaMapScreenElements& layout) { layout.SetTimeLeftString(text); });
}

void KivoEventsHubSagaMapScreenController::UpdateRewardsCollectionIconBadge() {
    // A map can be shown without the hub (a sample, a test): then there is nothing to badge.
    if (!KivoEventsHubManager::IsFeatureAvailable()) return;
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    // Only ever adds the badge; taking it off is left to RemoveRewardsCollectionIconBadge.
    if (!hub || !hub->ShouldBadgeRewardCollection()) return;
    ForEachLayout([](KivoEventsHubSagaMapScreenElements& layout) {
        if (Button* rewards = layout.GetRewardsButton()) KivoBadge::Attach(&rewards->transform(), true);
    });
}

void KivoEventsHubSagaMapScreenController::RemoveRewardsCollectionIconBadge() {
    ForEachLayout([](KivoEventsHubSagaMapScreenElements& layout) {
        if (Button* rewards = layout.GetRewardsButton()) KivoBadge::Remove(&rewards->transform());
    });
}

void KivoEventsHubSagaMapScreenController::ShowImmediately() {
    isTransitioning_ = true;
    node().SetActive(true);
}

void KivoEventsHubSagaMapScreenController::HideImmediately() {
    isTransitioning_ = true;
    node().SetActive(false);
}

void KivoEventsHubSagaMapScreenController::ShowSagaMap() {
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    // Without a map the game's cameras must stay on, or nothing would be drawn, so this leaves
    // before any switching.
    if (!map) return;
    SetCamerasActive(GetSagaCameras(), true);
    SetCamerasActive(GetGameCameras(), false);
    map->ShowSagaMapElements(true);
    // HideTemporarily and ShowTemporarily act only while this is set.
    isShowing_ = true;
    if (map->ShouldActivateRewardedVideo())
        if (Ref<KivoAdManager> ads = KivoAdManager::instance()) ads->ActivateRewardedAds();
}

void KivoEventsHubSagaMapScreenController::HideSagaMap() {
    // Comes before the map check, so input is given back even when there is no map to hide.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->EnableInput();
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    if (!map) return;
    SetCamerasActive(GetSagaCameras(), false);
    SetCamerasActive(GetGameCameras(), true);
    map->ShowSagaMapElements(false);
    // Cleared so that a later ShowTemporarily cannot bring back a map that was really hidden.
    isShowing_ = false;
}

void KivoEventsHubSagaMapScreenController::HideTemporarily() {
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    // isShowing_ is left set on purpose of the pair: the map still counts as shown, which is what
    // lets ShowTemporarily restore it.
    if (!isShowing_ || !map) return;
    SetCamerasActive(GetSagaCameras(), false);
    SetCamerasActive(GetGameCameras(), true);
    map->node().SetActive(false);
}

void KivoEventsHubSagaMapScreenController::ShowTemporarily() {
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    if (!isShowing_ || !map) return;
    SetCamerasActive(GetSagaCameras(), true);
    SetCamerasActive(GetGameCameras(), false);
    // Reverses HideTemporarily step by step: the same two camera groups and the map's own node,
    // without the rewarded-video step of ShowSagaMap.
    map->node().SetActive(true);
}

void KivoEventsHubSagaMapScreenController::UpdateScrollAreaMask() {
    // The mask follows the displayed layout, so it is fitted again on each size change and just
    // before the view is shown.
    KivoSagaMapScreenSupport::FitScrollAreaMask(scrollAreaMask.get(), currentlyDisplayedElement());
}

std::vector<Camera*> KivoEventsHubSagaMapScreenController::GetSagaCameras() const {
    std::vector<Camera*> cameras;
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    if (!map) return cameras;
    // With a map the list has three entries, in the order background, map, foreground. Any of them
    // may be null, so code that walks the list has to allow for it.
    cameras.push_back(map->background ? map->background->_backgroundCamera.get() : nullptr);
    cameras.push_back(map->sagaMapCamera.get());
    cameras.push_back(map->sagaMapForegroundCamera.get());
    return cameras;
}

std::vector<Camera*> KivoEventsHubSagaMapScreenController::GetGameCameras() const {
    return KivoSagaMapScreenSupport::GetGameCameras();
}

std::vector<Camera*> KivoEventsHubSagaMapScreenController::GetPersistentCameras() const {
    return KivoSagaMapScreenSupport::GetPersistentCameras();
}

void KivoEventsHubSagaMapScreenController::SetCamerasActive(const std::vector<Camera*>& cameras, bool active) {
    KivoSagaMapScreenSupport::SetCamerasActive(cameras, active);
}

Transform* KivoEventsHubSagaMapScreenController::GetCurrentlyDisplayedElementTransform() const {
    KivoEventsHubSagaMapScreenElements* element = currentlyDisplayedElement();
    return element ? &element->transform() : nullptr;
}

void KivoEventsHubSagaMapScreenController::OnPlayButtonClicked() {
    // Does nothing until SetSagaMapUIButtonCallback has supplied a callback.
    DelegateExtensions::InvokeNullCheck(playButtonClickedCallback);
}

void KivoEventsHubSagaMapScreenController::OnHomeButtonClicked() {
    DelegateExtensions::InvokeNullCheck(homeButtonClickedCallback);
}

void KivoEventsHubSagaMapScreenController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    // The base takes in the new layout first, since the steps after it work on the displayed
    // element.
    KivoMultiLayoutUI<KivoEventsHubSagaMapScreenElements>::HandleScreenSizeChanged(currentLayout);
    LayOutMap();
    UpdateScrollAreaMask();
    KivoSagaMapScreenSupport::ApplySafeArea(currentlyDisplayedElement());
}

void KivoEventsHubSagaMapScreenController::LayOutMap() {
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    if (!map) return;
    // The map is measured over the whole safe area, but the header rows and the footer cover its
    // ends: they are kept as margins, so that the first and last levels stop in clear view.
    if (KivoEventsHubSagaMapScreenElements* layout = currentlyDisplayedElement();
        layout && map->sagaMapWorldSpaceScrollView) {
        // Adds up the rows that exist: heights of 120 and 80 with one empty reference give 200.
        float header = 0;
        for (const Ref<RectTransform>& row : layout->headerContentRects)
            if (row) header += row->rect().height;
        // Margins are set before UpdateLayout, so the new layout can take them into account.
        map->sagaMapWorldSpaceScrollView->SetCoveredMargins(header, layout->footerBackgroundHeight);
    }
    // Runs even with no displayed layout or scroll view; only the margins are then left as they
    // were.
    map->UpdateLayout();
}

void KivoEventsHubSagaMapScreenController::ViewWillBeShown() {
    // The node is made active before anything is measured or fitted.
    ShowImmediately();
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    if (map) map->UpdateBackgroundSize();
    UpdateScrollAreaMask();
    if (map) map->BlockFrameRateLimiter(map->frameRateLimiterBlockTime);
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance()) game->PauseGameplayTimer();
    // Last, so the map's cameras come on only after the background and mask have their sizes.
    ShowSagaMap();
}

void KivoEventsHubSagaMapScreenController::ViewWasShown() {
    KivoSagaMapScreenSupport::HideTableUnderMap();
    // ToggleToolbar flips the state, so it is called only when the toolbar is showing; otherwise
    // it would open it.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance())
        if (ui->toolBar && ui->toolBar->IsToolbarShowing()) ui->ToggleToolbar();
    UpdateRewardsCollectionIconBadge();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "EventMapShown");
}

void KivoEventsHubSagaMapScreenController::ViewWillBeDismissed() {
    // The layouts hear of the dismissal while the map and its cameras are still on.
    ForEachLayout([](KivoEventsHubSagaMapScreenElements& layout) { layout.HandleViewWillBeDismissed(); });
    HideSagaMap();
}

void KivoEventsHubSagaMapScreenController::ViewWasDismissed() {
    HideImmediately();
    // Called through a copy, so the callback may replace or clear viewDismissCallback without
    // destroying the delegate that is running.
    Delegate<void()> dismissed = viewDismissCallback;
    DelegateExtensions::InvokeNullCheck(dismissed);
    Destroy(&node());
    if (KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController()) {
        map->EnableFrameRateLimiter(false);
        // A map made by KivoMakeEventsHubSagaMapWorld has this set and is cleaned up here, its
        // reference cleared. Any other map is left standing for its owner, with just the frame
        // rate limiter changed.
        if (map->destroyOnViewDismissed) {
            map->Cleanup();
            sagaMapWorldSpaceController_ = {};
        }
    }
    // Outside the map check, so the HUD returns even if the map is already gone.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowHUD(true);
}

bool KivoEventsHubSagaMapScreenController::HandleBackButtonPressed() {
    // The back button takes the same path as the home button, and the press counts as handled even
    // when no callback is set.
    OnHomeButtonClicked();
    return true;
}

KivoPresentationParams* KivoEventsHubSagaMapScreenController::GetPresentationParams() {
    KivoEventsHubSagaMapScreenElements* element = currentlyDisplayedElement();
    // Null when no layout is displayed, as with the presentation target below.
    return element ? element->GetPresentationParams() : nullptr;
}

Transform* KivoEventsHubSagaMapScreenController::GetPresentationTarget() {
    KivoEventsHubSagaMapScreenElements* element = currentlyDisplayedElement();
    return element ? element->GetPresentationTarget() : nullptr;
}

bool KivoEventsHubSagaMapScreenController::IsCovering() {
    KivoEventsHubSagaMapScreenElements* element = currentlyDisplayedElement();
    // With no layout on screen, nothing is reported as covered.
    return element && element->isCovering();
}

const RectTransform* KivoEventsHubSagaMapScreenController::OpenArea() const {
    const KivoEventsHubSagaMapScreenElements* shown = currentlyDisplayedElement();
    // Null in two cases: no layout is displayed, or the displayed one has no scroll area.
    return shown ? shown->scrollArea.get() : nullptr;
}

void KivoEventsHubSagaMapScreenController::ShowSettings() {
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    // A missing map, configuration or entry point all end up as an empty string in the event, so
    // opening the settings is logged either way.
    std::optional<std::string> entry =
        map && map->sagaMapConfigData ? map->sagaMapConfigData->GetSettingsEntryPoint() : std::nullopt;
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "SettingsEnter", "parameter_settings_entry_point",
                                   entry.value_or(std::string()));
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowSettingsMenu();
}

void KivoEventsHubSagaMapScreenController::ShowRewardsScreen() {
    // Done before the hub is checked, so a press clears the badge on every layout even if the
    // reward screen cannot open.
    RemoveRewardsCollectionIconBadge();
    if (!KivoEventsHubManager::IsFeatureAvailable()) return;
    if (Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance()) hub->ShowEventsRewardCollection(DateTime());
}

void KivoEventsHubSagaMapScreenController::ShowGoals() {
    // Goals go straight to the UI manager; unlike the settings, nothing is logged here.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->OnGoalsButtonPressed();
}

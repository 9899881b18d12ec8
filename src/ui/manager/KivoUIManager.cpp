/*
 * Builds the HUD under the UI root, updates it each frame and keeps its parts in step when the
 * screen, the layout or the events on offer change. The first update creates the toolbar, header,
 * progression bar and labels from lazily loaded templates; later updates and resizes pass through
 * the same pointers, each tested because a missing template leaves its part null. Heights reported
 * by the bars flow into one bottom bar height, which places toasts and triggers a new table layout
 * when it drifts. Covering screens switch the table off through the visibility check.
 */
#include "ui/manager/KivoUIManager.h"
#include "liveops/timedevents/KivoTimedEventLibraryManager.h"

#include "events/braintraining/KivoBrainTrainingEventsManager.h"
#include "events/braintraining/ui/KivoBrainTrainingEventPageController.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "events/framework/hub/screen/KivoEventsHubController.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "ui/menus/hud/KivoTimedEventToolbarController.h"
#include "ui/results/KivoResultsController.h"

#include <algorithm>

#include "ads/KivoAdManager.h"
#include "cardtable/input/KivoTouchInputManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "cardtable/playfield/KivoPlayfieldPositioner.h"
#include "celebrations/banners/KivoVictoryAnimation.h"
#include "celebrations/banners/KivoVictoryExperienceAnimation.h"
#include "connected/crosspromo/KivoCrossPromoManager.h"
#include "connected/crosspromo/ui/KivoCrossPromoResultScreenTray.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/cloud/KivoAppleCloudSaveManager.h"
#include "core/prompts/KivoUserSettings.h"
#include "daily/challenges/ui/victory/KivoDailyChallengeVictoryAnimation.h"
#include "engine/animation/Animator.h"
#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "engine/base/StaticReset.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/maps/holiday/KivoHolidayEventsHubSagaMapScreenController.h"
#include "events/framework/maps/screens/KivoSagaMapScreenController.h"
#include "events/framework/minigames/KivoMiniGameManager.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/souvenir/map/KivoTravelSouvenirEventsHubSagaMapScreenController.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/progression/KivoProgressionManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/menus/KivoPlayMenuHeaderManager.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/menus/hud/KivoDealNumberLabelController.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/views/KivoLoadingIndicator.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/ui/RectTransformExtensions.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/events/ui/KivoWeeklyEventsPlayfieldButtonController.h"

// ---- small parts

bool PlayfieldBannerAdsLayoutConfig::BannerAdEnabledForLayout(const KivoLayout& layout) const {
    // An orientation that does not match Portrait is treated as landscape. Phone is asked before
    // tablet, so a layout that matched both would use the phone flags, and one that matches
    // neither gets no banner. A tablet held sideways, for instance, falls past the phone test and
    // returns showBannerForTabletLandscape.
    const bool portrait = layout.IsOrientationMatch(static_cast<int32_t>(LayoutOrientations::Portrait));
    if (layout.IsDeviceMatch(static_cast<int32_t>(LayoutDevices::Phone)))
        return portrait ? showBannerForPhonePortrait : showBannerForPhoneLandscape;
    if (layout.IsDeviceMatch(static_cast<int32_t>(LayoutDevices::Tablet)))
        return portrait ? showBannerForTabletPortrait : showBannerForTabletLandscape;
    return false;
}

// Needs no layout, so it can rule banners out as a whole: it is false only when the four flags are
// all off.
bool PlayfieldBannerAdsLayoutConfig::BannerAdEnabledForAnyLayout() const {
    return showBannerForPhonePortrait || showBannerForPhoneLandscape || showBannerForTabletPortrait ||
           showBannerForTabletLandscape;
}

// Returns a reference, so the same call reads the flag and sets it. The flag is one static shared
// by all snapshots and starts out true.
bool& KivoUIRectTransformSnapshotData::applicationIsPlaying() {
    static bool playing = true;
    return playing;
}

// While the playing flag is true the stored width and height stay as they were loaded or last
// measured. With the flag off they are taken from the node's rect; a node without a RectTransform
// keeps its old numbers.
void KivoUIRectTransformSnapshotData::Recalculate() {
    if (applicationIsPlaying()) return;
    if (auto* rect = node().GetComponent<RectTransform>()) {
        _width = rect->rect().width;
        _height = rect->rect().height;
    }
}

// ---- construction and life cycle

KivoUIManager::KivoUIManager()
    : youWinLargerFontSize(250, 200),
      youWinStandardFontSize(200, 100),
      youWinSmallerFontSize(150, 100),
      quickVictoryYouWinFontSize(150, 100),
      strovaAndroidLandscapeSettingsHeaderHeight(500),
      strovaiOSLandscapeSettingsHeaderHeight(500),
      strovaAndroidPortraitSettingsHeaderHeight(400),
      strovaiOSPortraitSettingsHeaderHeight(400) {
    // Room for one genie tweener up front, so the first one added does not allocate; the vector
    // still grows if more run at once.
    activeGenieEffectTweeners.reserve(1);
}

namespace {
// The manager the base registered, held as this class beside the base's own hold: set as it registers
// and cleared as it goes. Asked many times a frame, it is a handle copied instead of the base looked up
// and its cast checked. It stands outside the function so that current() reads it without the guard of
// the reset's registration.
constinit Ref<KivoUIManager> registered;

// Writes to the handle go through this function, so the reset is registered before a manager is
// ever stored. That is what lets current() read the variable directly: until the first write it is
// simply null, which constinit guarantees even during static initialisation.
Ref<KivoUIManager>& Registered() {
    static const StaticReset::Registration reset([] { Registered().reset(); });
    return registered;
}
}  // namespace

Ref<KivoUIManager> KivoUIManager::instance() { return Registered(); }
KivoUIManager* KivoUIManager::current() { return registered.get(); }

// The base runs first because it decides which manager is the registered one. The typed handle is
// set only if the base settled on this object, so a second manager does not displace the first.
// The layout is then set to a default value before CheckCurrentLayout runs.
void KivoUIManager::OnCreated() {
    KivoUIManagerBase::OnCreated();
    if (KivoUIManagerBase::instance().get() == this) Registered() = Ref<KivoUIManager>(this);
    setCurrentLayout(KivoLayout{});
    CheckCurrentLayout();
}

// Takes back the handedness subscription made in DoFirstUpdate, which would otherwise still point
// at this object after it is gone. The handle is cleared only if it names this manager, so the end
// of a duplicate leaves the registered one in place.
void KivoUIManager::OnDestroyed() {
    if (auto gm = KivoGameManagerBase::instance())
        if (KivoUserSettings* settings = gm->baseSettings())
            settings->handedness.onValueChanged() -= {this, &KivoUIManager::OnHandednessChanged};
    KivoUIManagerBase::OnDestroyed();
    if (Registered().get() == this) Registered().reset();
}

// The pointer is borrowed from the game manager, which holds the config. Null means there is no
// game manager or it has no config; callers must have a fallback ready.
KivoFirebaseRemoteConfig* KivoUIManager::firebaseRemoteConfig() const {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    return gm && gm->firebaseRemoteConfig ? gm->firebaseRemoteConfig.get() : nullptr;
}

// The local default serves twice: as the fallback handed to the remote lookup, and as the result
// when there is no remote config at all. The answer is stored, so a value that changes remotely is
// picked up only when this is called again.
void KivoUIManager::LoadFirebaseRemoteConfigData() {
    KivoFirebaseRemoteConfig* remote = firebaseRemoteConfig();
    firebaseTapToSkipEnabled =
        remote ? remote->GetRemoteConfigValueBool(std::string(CONFIG_TAP_TO_SKIP_KEY), defaultAllowTapToSkip)
               : defaultAllowTapToSkip;
}

KivoGameLogic* KivoUIManager::gameLogic() const {
    KivoGameManagerBase* gm = KivoGameManagerBase::current();
    return gm ? gm->gameLogicBase() : nullptr;
}

void KivoUIManager::PauseGameplayTimer() {
    if (auto gm = KivoGameManagerBase::instance()) gm->PauseGameplayTimer();
}

// Takes a pointer to a member of the definitions, so a caller names which asset it wants without
// first checking that the definitions exist. Without them the result is an empty template, which
// InstantiateUnderRoot turns into a null node; the two can be chained with a single test at the
// end.
Shared<Template> KivoUIManager::LoadLazy(
    const KivoStringBackedSceneObjectAsset KivoLazyLoadingDefinitions::*path) const {
    KivoLazyLoadingDefinitions* defs = prefabDefs();
    return defs ? KivoLazyLoadingDefinitions::LoadTemplate(defs->*path) : Shared<Template>{};
}

// The parent is chosen in order: the one given, then uiRoot, then the root canvas. An empty
// template gives null and creates nothing.
Node* KivoUIManager::InstantiateUnderRoot(const Shared<Template>& prefab, Transform* parent) {
    if (!prefab) return nullptr;
    Node* under = parent ? &parent->node() : (uiRoot ? &uiRoot->node() : RootCanvasNode());
    return Instantiate(prefab, under);
}

// Take care with the flags when changing this or PopView: playSound is the fifth argument of
// ShowView but the sixth of DismissView, and swapping two neighbouring bools would still compile.
void KivoUIManager::PushView(KivoIPresentableUIView* view, bool playSound, Action onComplete) {
    ShowView(view, {}, std::move(onComplete), true, playSound, false);
}

void KivoUIManager::PopView(KivoIPresentableUIView* view, bool playSound, Action onComplete) {
    DismissView(view, {}, std::move(onComplete), true, true, playSound);
}

// The steps are independent enough that a missing definition, template or manager skips its own
// part and the rest still runs. The toolbar comes before the header because each is placed at a
// fixed sibling index, 1 and then 2, under the same parent.
void KivoUIManager::DoFirstUpdate() {
    KivoUIManagerBase::DoFirstUpdate();
    Node* root = uiRoot ? &uiRoot->node() : RootCanvasNode();

    if (KivoLazyLoadingDefinitions* defs = prefabDefs()) {
        if (Node* n = InstantiateUnderRoot(KivoLazyLoadingDefinitions::LoadTemplate(defs->defaultToolbarPath))) {
            toolBar = n->GetComponent<KivoToolbarController>();
            if (toolBar) toolBar->Init(&currentLayout(), &supportedLayouts());
            n->SetSiblingIndex(1);
            n->SetActive(true);
        }
    }
    // Remembered before anything here changes it. BringBackgroundCameraToFront overwrites the
    // depth with 1, and SendBackgroundCameraToBack can restore the scene's own value only from
    // this copy.
    if (backgroundCamera) initialBackgroundCameraDepth = backgroundCamera->depth;
    // Two conditions apply: the feature must be available and the definitions must name an asset
    // for it. A game without the label leaves the pointer null, and GetMiniBottomBarHeight then
    // reports 0.
    if (IsDealNumberLabelFeatureAvailable() && prefabDefs() && prefabDefs()->dealNumberLabelControllerPath.IsSet()) {
        dealNumberLabelController =
            Ref<KivoDealNumberLabelController>(InstantiateMultiLayoutUI<KivoDealNumberLabelController>(
                LoadLazy(&KivoLazyLoadingDefinitions::dealNumberLabelControllerPath)));
        if (dealNumberLabelController) AddPersistentView(dealNumberLabelController.get());
    }
    CreateInGameHeader();
    InitPlayMenu();
    PrecacheProgressionUI();
    if (loadingIndicator)
        loadingIndicator->setVisibilityDelegate =
            Delegate<void(bool)>(this, &KivoUIManager::SetLoadingIndicatorVisibility);
    // Paired with the removal in OnDestroyed, which has to name the same object and method to find
    // this entry.
    if (auto gm = KivoGameManagerBase::instance())
        if (KivoUserSettings* settings = gm->baseSettings())
            settings->handedness.onValueChanged() += {this, &KivoUIManager::OnHandednessChanged};
    if (_toastManager) _toastManager->DoFirstUpdate();
    if (KivoGoalsManager::IsGoalsEnabled())
        KivoGoalsManager::instance()->onNewGoalsReady.Subscribe({this, &KivoUIManager::UpdateGoalsButtonBadgeIfNeeded});
    if (KivoCrossPromoManager::instance())
        if (Shared<Template> trayHost = LoadLazy(&KivoLazyLoadingDefinitions::resultsScreenCrossPromoTrayPath))
            if (Node* n = InstantiateUnderRoot(trayHost)) {
                resultsScreenCrossPromoTray =
                    Ref<KivoCrossPromoResultScreenTray>(n->GetComponent<KivoCrossPromoResultScreenTray>());
                if (resultsScreenCrossPromoTray) resultsScreenCrossPromoTray->SetupCrossPromoTray(false, {});
            }
    if (KivoPlayMenuHeaderManager::FeatureIsSupported()) KivoPlayMenuHeaderManager::instance()->DoFirstUpdate();
    // The first banner attempt is left to the ad manager's callback, when the ad parameters are
    // ready; HandleScreenResize makes further attempts.
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        ads->RegisterOnAdParamsReadyCB({this, &KivoUIManager::TryToShowPlayfieldBannerAd});
    (void)root;
}

void KivoUIManager::OnHandednessChanged(KivoHandedness handedness) { HandleHandednessChanged(handedness); }

// Leaves inGameHeader null if the definitions or the template are missing, which is why its users
// test it. Init receives the addresses of the manager's own layouts, so they must not be replaced
// by temporaries.
void KivoUIManager::CreateInGameHeader() {
    KivoLazyLoadingDefinitions* defs = prefabDefs();
    if (!defs) return;
    Node* n = InstantiateUnderRoot(KivoLazyLoadingDefinitions::LoadTemplate(defs->defaultHeaderPath));
    if (!n) return;
    inGameHeader = n->GetComponent<KivoHeaderController>();
    if (inGameHeader) inGameHeader->Init(&currentLayout(), &supportedLayouts());
    n->SetSiblingIndex(2);
    n->SetActive(true);
}

// Can be called repeatedly: once the bar exists, or while there is no progression manager, it
// returns at once. If the template fails to load the pointer stays null and a later call tries
// again.
void KivoUIManager::PrecacheProgressionUI() {
    if (!KivoProgressionManager::instance() || progressionBarController) return;
    if (auto* bar = InstantiateMultiLayoutUI<KivoProgressionController>(GetProgressionBarPrefab()))
        progressionBarController = Ref<KivoProgressionController>(bar);
}

Shared<Template> KivoUIManager::GetProgressionBarPrefab() {
    KivoLazyLoadingDefinitions* defs = prefabDefs();
    return defs ? KivoLazyLoadingDefinitions::LoadTemplate(defs->progressionBarPath) : Shared<Template>{};
}

// The base goes first and FollowBottomBarHeight last, so the bottom bar is measured after the bars
// have had their update for this frame. The timed-event bar is updated only while its node is
// switched on, as set by UpdateTimedEventToolbarVisibility.
void KivoUIManager::DoUpdate(KivoTimeVals timeVals) {
    KivoUIManagerBase::DoUpdate(timeVals);
    if (progressionBarController && KivoProgressionManager::IsProgressionEnabled())
        progressionBarController->DoUpdate(timeVals);
    if (_toastManager) _toastManager->DoUpdate(timeVals);
    if (toolBar) toolBar->DoUpdate(timeVals);
    if (timedEventToolbar && timedEventToolbar->node().activeSelf()) timedEventToolbar->DoUpdate(timeVals);
    if (weeklyEventsPlayfieldButton) weeklyEventsPlayfieldButton->DoUpdate(timeVals);
    // The hub looked up once: whether its feature is available is the same question of it.
    if (KivoEventsHubManager* hub = KivoEventsHubManager::current(); hub && hub->IsFeatureEnabled())
        if (KivoEventsPlayfieldButtonController* button = hub->eventsPlayfieldButton()) button->DoUpdate(timeVals);
    if (KivoPlayMenuHeaderManager::FeatureIsSupported()) KivoPlayMenuHeaderManager::instance()->DoUpdate(timeVals);
    FollowBottomBarHeight();
}

// ---- input and HUD interaction

void KivoUIManager::DisableInput() { PointerDispatcher::setEnabled(false); }
void KivoUIManager::EnableInput() { PointerDispatcher::setEnabled(true); }
bool KivoUIManager::IsInputEnabled() const { return PointerDispatcher::enabled(); }

void KivoUIManager::BringBackgroundCameraToFront() {
    if (backgroundCamera) backgroundCamera->depth = 1;
}

void KivoUIManager::SendBackgroundCameraToBack() {
    if (backgroundCamera) backgroundCamera->depth = initialBackgroundCameraDepth;
}

void KivoUIManager::SetUIButtonInteraction(bool allow) { SetHUDButtonInteraction(allow); }

// The one place that reaches the buttons of every bar handled here: toolbar, header, timed events,
// weekly events and the events hub. A new bar with buttons has to be added here too, or it would
// stay clickable while the others are locked.
void KivoUIManager::SetHUDButtonInteraction(bool allow) {
    SetToolBarButtonInteraction(allow);
    SetHeaderButtonInteraction(allow);
    if (timedEventToolbar) timedEventToolbar->SetButtonsInteraction(allow);
    if (weeklyEventsPlayfieldButton) weeklyEventsPlayfieldButton->SetButtonInteractable(allow);
    if (Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance())
        if (KivoEventsPlayfieldButtonController* button = hub->eventsPlayfieldButton())
            button->SetButtonInteractable(allow);
}

void KivoUIManager::PlayGoalsButtonWiggleAnimation() {
    if (toolBar) toolBar->PlayGoalsButtonWiggleAnimation();
}

// AddUnique keeps a callback that subscribes twice from being called twice for one resize, and so
// a single Remove is enough to end it.
void KivoUIManager::SubscribeToScreenSizeChanged(const OnScreenSizeChangedCallback& callback) {
    onScreenSizeChanged.AddUnique(callback);
}

void KivoUIManager::UnsubscribeFromScreenSizeChanged(const OnScreenSizeChangedCallback& callback) {
    onScreenSizeChanged.Remove(callback);
}

// ---- heights

float KivoUIManager::GetBottomBarHeight() {
    // Asked every frame at the table: each bar and manager is checked for life once, then used bare,
    // without a handle copied for it.
    KivoToolbarController* bar = toolBar.get();
    // The sum starts from the toolbar and adds what stands above it. With a toolbar of 120, a
    // timed-event bar of 60 with an offset of 10, and a hub button reaching 30 above the toolbar,
    // the result is 220.
    float h = bar ? bar->GetHeight() : 0.0f;
    if (KivoTimedEventLibraryManager* library = KivoTimedEventLibraryManager::current())
        if (KivoTimedEventToolbarController* timed = timedEventToolbar.get(); timed && library->ShouldShowToolbar())
            h += timed->GetHeight() + timed->GetToolbarOffset();
    // The hub looked up once: whether its feature is available is the same question of it.
    KivoEventsHubManager* hub = KivoEventsHubManager::current();
    KivoEventsPlayfieldButtonController* button =
        hub && hub->IsFeatureEnabled() ? hub->eventsPlayfieldButton() : nullptr;
    // The hub button and the weekly button are alternatives: the weekly one counts only when the
    // hub has no button to show. A non-null button implies a non-null hub, so the hub is used
    // without another test.
    if (button && hub->ShouldShowPlayfieldButton()) {
        h += button->GetHeightAboveToolbar();
    } else if (KivoWeeklyEventsPlayfieldButtonController* weekly = weeklyEventsPlayfieldButton.get();
               weekly && KivoWeeklyEventsManager::IsFeatureAvailable() &&
               KivoWeeklyEventsManager::instance()->ShouldShowPlayfieldButton()) {
        h += weekly->GetHeightAboveToolbar();
    }
    return h;
}

// Zero means that no room is needed: the feature is off, the label was not made, or the current
// deal should not show it. The deal passed to that last question is null when there is no game
// logic.
float KivoUIManager::GetMiniBottomBarHeight() {
    if (!IsDealNumberLabelFeatureAvailable() || !dealNumberLabelController) return 0.0f;
    KivoGameLogic* logic = gameLogic();
    if (!ShouldShowDealNumberLabelForCurrentDeal(logic ? logic->currDealBase() : nullptr)) return 0.0f;
    return dealNumberLabelController->GetLabelHeight();
}

// Once the timed-event bar has been made, toasts sit at the bottom bar height even while that bar
// is hidden, since GetBottomBarHeight leaves a hidden one out of its sum. Without it, toasts are
// raised only for an active banner that takes up space, with an extra gap on top; otherwise the
// offset is 0.
float KivoUIManager::GetToastVerticalOffset() {
    if (timedEventToolbar) return GetBottomBarHeight();
    if (toolBar && toolBar->IsBannerAdSceneObjectActive() && toolBar->GetBannerAdSpaceHeight() > 0)
        return GetBottomBarHeight() + TOOLBAR_BANNER_AD_TOAST_OFFSET;
    return 0.0f;
}

// The timed-event bar slides by the toolbar's full height in portrait and by half of it in
// landscape: for a height of 120 that is 120 or 60. The result depends on the toolbar's present
// height, so it is worked out again before each toggle and on each resize.
float KivoUIManager::GetTimedEventToolBarToggleTravelDistance() {
    const float height = toolBar ? toolBar->GetHeight() : 0.0f;
    const bool landscape = currentLayout().orientation == static_cast<int32_t>(LayoutOrientations::Landscape);
    return height * (landscape ? 0.5f : 1.0f);
}

// Rests the bar's lower edge on the toolbar: with a toolbar of 120 and an offset of 10 the lower
// offset becomes 130. The x offset is written back unchanged. It has to run again whenever the
// toolbar's height changes.
void KivoUIManager::PositionTimedEventToolbar() {
    if (!timedEventToolbar) return;
    if (auto* rect = timedEventToolbar->node().transformAs<RectTransform>())
        rect->setOffsetMin(
            {rect->offsetMin().x, (toolBar ? toolBar->GetHeight() : 0.0f) + timedEventToolbar->GetToolbarOffset()});
}

// Moves only the cross-promo tray's opened position. The table is not touched here;
// FollowBottomBarHeight notices the new height on a later update.
void KivoUIManager::OnBottomBarHeightChanged() {
    if (toolBar) toolBar->UpdateCrossPromoTrayOpenedPosition();
}

// The table keeps the bottom bar's height free below it. A feature button or the timed-event bar that
// comes or goes after the deal laid the table out (the first deal after the tutorial's, an event that
// starts at the table) would stand over the hand: the table is laid out again, as after a resize, once
// nothing on it is dealt, held or celebrated.
void KivoUIManager::FollowBottomBarHeight() {
    // The hub is looked up only when neither bar of our own is there to follow.
    if (!timedEventToolbar && !weeklyEventsPlayfieldButton) {
        KivoEventsHubManager* hub = KivoEventsHubManager::current();
        if (!hub || !hub->eventsPlayfieldButton()) return;
    }
    // The pointers are chained, so a non-null positioner also proves that logic and playfield
    // exist; the lines below use logic on that strength. A negative laid-out height gives nothing
    // to compare with and ends the check.
    KivoGameLogic* logic = gameLogic();
    KivoPlayfield* playfield = logic ? logic->playfieldBase() : nullptr;
    KivoPlayfieldPositioner* positioner = playfield ? playfield->positioner() : nullptr;
    if (!positioner || positioner->laidOutBottomBarHeight < 0) return;
    // The table's state is cheaper to ask than the bar's height, and stands in the way as often.
    if (!logic->IsGameInProgress() || logic->gameState() == KivoGameLogic::State::Dealing ||
        logic->cardsWaitingToAnimate || logic->IsDoingWinningSequence())
        return;
    // A new layout while cards are under the finger would move the table beneath the drag, so the
    // change waits. Nothing is lost by returning: the heights are compared afresh on the next
    // update.
    if (KivoTouchInputManager* input = KivoTouchInputManager::current(); input && input->IsTouchingCardGroup()) return;
    // Differences below half a unit are ignored, so rounding does not cause a new layout. Against
    // a laid-out height of 200, a bar of 200.4 is left alone and one of 260 triggers it. For as
    // long as a larger difference remains, the call is repeated on every update that gets this
    // far.
    if (std::fabs(GetBottomBarHeight() - positioner->laidOutBottomBarHeight) < 0.5f) return;
    logic->HandleScreenSizeChanged();
}

void KivoUIManager::SetupTimedEventToolbar(const KivoStringBackedSceneObjectAsset& toolbarAsset) {
    if (!KivoTimedEventLibraryManager::instance()) return;
    // Made once; a later call only brings its visibility up to date.
    if (timedEventToolbar) {
        UpdateTimedEventToolbar(false);
        return;
    }
    auto* bar = InstantiateMultiLayoutUI<KivoTimedEventToolbarController>(
        KivoLazyLoadingDefinitions::LoadTemplate(toolbarAsset));
    if (!bar) return;
    timedEventToolbar = Ref<KivoTimedEventToolbarController>(bar);
    // Just after the play menu, below the popups.
    if (playMenu) bar->node().SetSiblingIndex(playMenu->node().siblingIndex() + 1);
    bar->Init();
    // The distance is set before any toggle, as in ToggleTimedEventToolbar, because the toggle is
    // what makes the bar travel. If the main toolbar is hidden at this moment, the new bar is
    // hidden with it rather than left standing alone.
    bar->toggleTravelDistance = GetTimedEventToolBarToggleTravelDistance();
    PositionTimedEventToolbar();
    if (toolBar && !toolBar->IsToolbarShowing()) bar->TogglePlayfieldToolbar(false);
    UpdateTimedEventToolbar(false);
    OnBottomBarHeightChanged();
}

// forceHidden can only hide: passing false does not force the bar into view but leaves the
// decision to the library's ShouldShowToolbar.
void KivoUIManager::UpdateTimedEventToolbar(bool forceHidden) {
    Ref<KivoTimedEventLibraryManager> library = KivoTimedEventLibraryManager::instance();
    if (!library || !timedEventToolbar) return;
    UpdateTimedEventToolbarVisibility(!forceHidden && library->ShouldShowToolbar());
}

// The bar's place among the persistent views and its active flag change together. Setting only one
// would leave a switched-off bar in the list that CheckForUIVisibility walks, or a visible bar
// missing from it.
void KivoUIManager::UpdateTimedEventToolbarVisibility(bool visible) {
    if (!timedEventToolbar) return;
    if (visible)
        AddPersistentView(timedEventToolbar.get());
    else
        RemovePersistentView(timedEventToolbar.get());
    timedEventToolbar->node().SetActive(visible);
}

// Follows the main toolbar instead of flipping its own state, so repeated calls cannot put the two
// out of step. No toolbar counts as hidden.
void KivoUIManager::ToggleTimedEventToolbar() {
    if (!timedEventToolbar) return;
    timedEventToolbar->toggleTravelDistance = GetTimedEventToolBarToggleTravelDistance();
    timedEventToolbar->TogglePlayfieldToolbar(toolBar && toolBar->IsToolbarShowing());
}

// ---- resize

void KivoUIManager::HandleScreenResize() {
    KivoUIManagerBase::HandleScreenResize();
    const KivoLayout& layout = currentLayout();
    if (progressionBarController && KivoProgressionManager::IsInitialized())
        progressionBarController->HandleScreenSizeChanged(layout);
    if (_toastManager) _toastManager->HandleScreenSizeChanged();
    if (playMenu) playMenu->HandleScreenSizeChanged(layout);
    if (toolBar) toolBar->HandleScreenSizeChanged(layout);
    if (inGameHeader) inGameHeader->HandleScreenSizeChanged(layout);
    if (timedEventToolbar) {
        timedEventToolbar->toggleTravelDistance = GetTimedEventToolBarToggleTravelDistance();
        timedEventToolbar->HandleScreenSizeChanged(layout);
        PositionTimedEventToolbar();
    }
    if (weeklyEventsPlayfieldButton) weeklyEventsPlayfieldButton->HandleScreenSizeChanged(layout);
    if (sagaMapController) sagaMapController->HandleScreenSizeChanged(layout);
    // For the hub and the event managers below, the availability test is what allows instance() to
    // be used without a null check. Keep the two together when adding another feature here.
    if (KivoEventsHubManager::IsFeatureAvailable()) {
        Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
        if (KivoEventsPlayfieldButtonController* button = hub->eventsPlayfieldButton())
            button->HandleScreenSizeChanged(layout);
        if (KivoEventsHubController* screen = hub->eventsHubController()) screen->HandleScreenSizeChanged(layout);
    }
    if (KivoHolidayEventsManager::IsFeatureAvailable())
        if (KivoEventsHubSagaMapScreenController* map = KivoHolidayEventsManager::instance()->sagaMapUIController())
            map->HandleScreenSizeChanged(layout);
    if (KivoTravelEventsManager::IsFeatureAvailable())
        if (KivoEventsHubSagaMapScreenController* map = KivoTravelEventsManager::instance()->sagaMapUIController())
            map->HandleScreenSizeChanged(layout);
    if (KivoTravelSouvenirEventsManager::IsFeatureAvailable())
        if (KivoEventsHubSagaMapScreenController* map =
                KivoTravelSouvenirEventsManager::instance()->sagaMapUIController.get())
            map->HandleScreenSizeChanged(layout);
    if (KivoBrainTrainingEventsManager::IsFeatureAvailable()) {
        Ref<KivoBrainTrainingEventsManager> brain = KivoBrainTrainingEventsManager::instance();
        brain->HandleScreenSizeChanged();
        if (KivoBrainTrainingEventPageController* page = brain->eventPageController.get())
            page->HandleScreenSizeChanged(layout);
    }
    if (KivoAppleCloudSaveManager::IsFeatureAvailable())
        KivoAppleCloudSaveManager::instance()->HandleScreenSizeChanged();
    UpdatePlayfieldBannerAdSpace();
    // The banner is tried again for the new layout, which may not allow one. If no banner object
    // is active after the attempt, the ad itself is dismissed, so that none stays up without a
    // space reserved for it.
    if (CurrentGameStateAllowsPlayfieldBannerAds()) {
        TryToShowPlayfieldBannerAd();
        if (!IsPlayfieldBannerAdObjectActive()) {
            if (Ref<KivoAdManager> ads = KivoAdManager::instance()) ads->DismissBannerAd();
        }
    }
    if (toolBar) toolBar->UpdateCrossPromoTrayOpenedPosition();
    if (inGameHeader) inGameHeader->ToggleHeaderIfVisible();
    if (!onScreenSizeChanged.empty()) onScreenSizeChanged(layout);
    if (dealNumberLabelController) dealNumberLabelController->HandleScreenSizeChanged(layout);
    if (!activeGenieEffectTweeners.empty()) {
        // A genie shrink in flight is abandoned, but whoever waits on it still hears of its end.
        const std::vector<Shared<KivoGenericTweener>> running = activeGenieEffectTweeners;
        for (const Shared<KivoGenericTweener>& t : running)
            if (t) t->Remove(false, true);
        activeGenieEffectTweeners.clear();
    }
}

// ---- coordinates

Vector2 KivoUIManager::UIToScreenSpace(Vector2 ui) {
    const Vector2 canvas = GetCanvasSize();
    if (canvas.x <= 0 || canvas.y <= 0) return {};
    return {ui.x / canvas.x * static_cast<float>(Camera::screenWidth()),
            ui.y / canvas.y * static_cast<float>(Camera::screenHeight())};
}

// Viewport coordinates run from 0 to 1 from a corner, while the result is measured from the canvas
// centre, hence the 0.5 taken off. On a canvas of 1000 by 2000, a viewport point (0.75, 0.5)
// becomes (250, 0). The game camera is preferred, then the main one; with neither, the result is
// zero.
Vector2 KivoUIManager::WorldToUISpace(Vector3 worldPoint) {
    auto gm = KivoGameManagerBase::instance();
    Camera* camera = gm && gm->gameCamera ? gm->gameCamera.get() : Camera::main();
    if (!camera) return {};
    const Vector3 v = camera->WorldToViewportPoint(worldPoint);
    const Vector2 canvas = GetCanvasSize();
    return {(v.x - 0.5f) * canvas.x, (v.y - 0.5f) * canvas.y};
}

bool KivoUIManager::IsPointInRectTransform(Vector2 screenPoint, RectTransform& rect) {
    return rect.ContainsScreenPoint(screenPoint, uiCamera.get());
}

Vector2 KivoUIManager::GetCrossPromoGetXImagePixelSize() {
    // The main image of the default message box, sized for this device.
    if (!messageBoxUIPrefab) return {};
    Vector2 size;
    // A real box is created just to be measured and is destroyed straight after, so this costs far
    // more than a getter. If none can be made, size stays zero and so does the result.
    if (KivoMessageBoxController* box = CreateMessageBox()) {
        size = box->GetMainImageSizeForLayout(supportedLayouts().device);
        Destroy(&box->node());
    }
    return UIToScreenSpace(size);
}

Vector2 KivoUIManager::GetCrossPromoTrayImagePixelSize() {
    if (!toolBar) return {};
    return UIToScreenSpace(toolBar->GetCrossPromoTrayImageSize(static_cast<LayoutDevices>(supportedLayouts().device)));
}

Vector2 KivoUIManager::GetCrossPromoResultsImagePixelSize() {
    // Unlike the message box above, the results screen is measured on the template's own root,
    // without making an instance. Nothing may be changed through that pointer, since later
    // instances are made from the same template.
    if (!resultsUIPrefab || resultsUIPrefab->empty()) return {};
    const auto* screen = resultsUIPrefab->root().GetComponent<KivoResultsController>();
    if (!screen) return {};
    return UIToScreenSpace(screen->GetResultsPromoImageSize(supportedLayouts().device));
}

// With no toolbar, or a toolbar displaying nothing, there is no tray to be open, so the answer is
// closed.
bool KivoUIManager::IsCrossPromoTrayClosed() {
    if (!toolBar || !toolBar->currentlyDisplayedElement()) return true;
    return !toolBar->IsCrossPromoTrayOpen();
}

// ---- playfield and visibility

void KivoUIManager::UpdateUIForPlayfieldChange() {
    KivoUIManagerBase::UpdateUIForPlayfieldChange();
    KivoGameLogic* logic = gameLogic();
    KivoPlayfield* playfield = logic ? logic->playfieldBase() : nullptr;
    if (playfield && inGameHeader) {
        // The y value changes sign before the conversion: a playfield position of (40, 60) goes in
        // as the screen point (40, -60). The pivot comes from the same playfield, so position and
        // pivot stay a matching pair.
        const Vector2 p = playfield->GetUIButtonPlayfieldPosition();
        inGameHeader->SetFloatingButtonPosition(KivoCoordinatesUtil::ScreenPointToWorldPoint({p.x, -p.y}),
                                                static_cast<PivotPreset>(playfield->GetUIButtonPlayfieldPivot()));
    }
    if (Ref<KivoMiniGameManager> miniGames = KivoMiniGameManager::instance()) miniGames->HandleScreenSizeChanged();
}

namespace {
/// While a covering screen hides what lies below it, the hidden views and the table keep their
/// animators' states, so that they come back as they were left (the results' pips and buttons, the
/// table's markers); only an animator that is switched off for good starts over.
class KeepAnimatorStates {
  public:
    // Roots that are already inactive are skipped, as this pass cannot switch them off. An
    // animator whose flag was already set is left out of kept_, so the destructor does not clear a
    // flag that someone else set; this also means an animator reached through two roots is
    // recorded once.
    void Add(Node* root) {
        if (!root || !root->activeInHierarchy()) return;
        for (Animator* a : root->GetComponentsInChildren<Animator>(false))
            if (!a->keepStateOnDisable) {
                a->keepStateOnDisable = true;
                kept_.emplace_back(a);
            }
    }
    ~KeepAnimatorStates() {
        for (Ref<Animator>& a : kept_)
            if (a) a->keepStateOnDisable = false;
    }

  private:
    // Each handle is tested before use at the end, since an animator may have been destroyed while
    // the views were being switched.
    std::vector<Ref<Animator>> kept_;
};
}  // namespace

bool KivoUIManager::CheckForUIVisibility(int startIndex) {
    KivoGameLogic* logic = gameLogic();
    KivoPlayfield* playfield = logic ? logic->playfieldBase() : nullptr;
    // Only a covering screen at or below the start switches anything off: the views under the topmost
    // one, the persistent views and the table. Their animators are walked, and those of no other view;
    // without such a screen none are. A screen tells whether it covers from its layout alone; one that
    // throws on the question is taken to cover.
    auto topCover = [&] {
        // The size is cast to int before 1 is taken off, so an empty list starts at -1 and skips
        // the loop instead of wrapping round. With four views and a startIndex of 9 the search
        // begins at 3. A view being dismissed is passed over: it is on its way out and no longer
        // hides what lies below.
        for (int i = std::min(startIndex, static_cast<int>(displayedViews.size()) - 1); i >= 0; --i) {
            KivoIPresentableUIView* v = displayedViews[static_cast<size_t>(i)].get();
            auto* cover = v && !IsDismissing(v) ? dynamic_cast<KivoIFullScreenCover*>(v) : nullptr;
            if (!cover) continue;
            try {
                if (cover->IsCovering()) return i;
            } catch (...) {
                return i;
            }
        }
        return -1;
    };
    // Declared ahead of the base call and the table switch on purpose. Its destructor runs when
    // the function returns, so the flags are still set while nodes are being disabled and are put
    // back afterwards.
    KeepAnimatorStates keep;
    if (const int cover = topCover(); cover >= 0) {
        // Views strictly below the cover are walked, not the cover itself: if view 2 covers, these
        // are views 0 and 1. The interfaces are not components, so a cast finds the node; a view
        // that is not a component is skipped.
        for (int i = 0; i < cover; ++i)
            if (auto* c = dynamic_cast<Component*>(displayedViews[static_cast<size_t>(i)].get())) keep.Add(&c->node());
        for (KivoIPersistentUI* p : persistentViews)
            if (auto* c = dynamic_cast<Component*>(p)) keep.Add(&c->node());
        if (playfield) keep.Add(&playfield->node());
    }
    const bool visible = KivoUIManagerBase::CheckForUIVisibility(startIndex);
    // The table is switched off while a covering screen is up.
    if (playfield) playfield->node().SetActive(visible);
    return visible;
}

// A running replay takes the back press for itself: it is stopped and true reports the press as
// used, so the same press does not also reach the base and act on a view.
bool KivoUIManager::OnAndroidBackButtonPressed() {
    if (KivoGameLogic* logic = gameLogic(); logic && logic->IsGameBeingReplayed()) {
        logic->StopReplay();
        return true;
    }
    return KivoUIManagerBase::OnAndroidBackButtonPressed();
}

REFLECT_STRUCT(PlayfieldBannerAdsLayoutConfig) {
    using C = PlayfieldBannerAdsLayoutConfig;
    r.Field("showBannerForPhonePortrait", &C::showBannerForPhonePortrait);
    r.Field("showBannerForPhoneLandscape", &C::showBannerForPhoneLandscape);
    r.Field("showBannerForTabletPortrait", &C::showBannerForTabletPortrait);
    r.Field("showBannerForTabletLandscape", &C::showBannerForTabletLandscape);
}

REFLECT(KivoUIRectTransformSnapshotData) {
    r.Field("_width", &KivoUIRectTransformSnapshotData::_width);
    r.Field("_height", &KivoUIRectTransformSnapshotData::_height);
    // Exposed as an operation to run on demand; it measures only while applicationIsPlaying() is
    // false.
    r.Op("Recalculate", &KivoUIRectTransformSnapshotData::Recalculate);
}

REFLECT(KivoUIManager) {
    using M = KivoUIManager;
    r.Field("backgroundCamera", &M::backgroundCamera);
    r.Field("_quickVictoryCardAnimationDelay", &M::_quickVictoryCardAnimationDelay);
    r.Field("_useQuickVictoryAnimation", &M::_useQuickVictoryAnimation);
    r.Field("resultsUIPrefab", &M::resultsUIPrefab);
    r.Field("messageBoxUIPrefab", &M::messageBoxUIPrefab);
    r.Field("loadingIndicator", &M::loadingIndicator);
    r.Field("_toastManager", &M::_toastManager);
    r.Field("playMenu", &M::playMenu);
    r.Field("headerBannerAdConfig", &M::headerBannerAdConfig);
    r.Field("toolBarBannerAdConfig", &M::toolBarBannerAdConfig);
    r.Field("defaultAllowTapToSkip", &M::defaultAllowTapToSkip);
    r.Field("tapToSkipUITimerSafeHideDelay", &M::tapToSkipUITimerSafeHideDelay);
    r.Field("_reduceHeaderIntroAnimSpeedByPercentage", &M::_reduceHeaderIntroAnimSpeedByPercentage);
    r.Field("debugShowLowMemoryWarnings", &M::debugShowLowMemoryWarnings);
    r.Field("strovaAndroidLandscapeSettingsHeaderHeight", &M::strovaAndroidLandscapeSettingsHeaderHeight);
    r.Field("strovaiOSLandscapeSettingsHeaderHeight", &M::strovaiOSLandscapeSettingsHeaderHeight);
    r.Field("strovaAndroidPortraitSettingsHeaderHeight", &M::strovaAndroidPortraitSettingsHeaderHeight);
    r.Field("strovaiOSPortraitSettingsHeaderHeight", &M::strovaiOSPortraitSettingsHeaderHeight);
    r.Field("youWinVictoryAnimation", &M::youWinVictoryAnimation);
    r.Field("quickYouWinVictoryAnimation", &M::quickYouWinVictoryAnimation);
    r.Field("experienceVictoryAnimation", &M::experienceVictoryAnimation);
    // Font-size pairs are written "largest,smallest".
    auto sizes = [](KivoIntTuple M::*field) {
        // The lambdas hold the member pointer by value because they are called after sizes has
        // returned. What the getter writes, the setter reads back unchanged: (250, 200) becomes
        // "250,200" and then (250, 200) again.
        return std::pair{[field](const M& m) { return Format("{0},{1}", (m.*field).item1, (m.*field).item2); },
                         [field](M& m, const std::string& text) {
                             // A text without a comma sets both sizes to the same number, so "300"
                             // gives (300, 300). With a comma, a half that does not parse keeps
                             // the number the field already has, and the other half is still
                             // applied.
                             const size_t comma = text.find(',');
                             const int largest = ParseInt(text.substr(0, comma)).value_or((m.*field).item1);
                             const int smallest = comma == std::string::npos
                                                      ? largest
                                                      : ParseInt(text.substr(comma + 1)).value_or((m.*field).item2);
                             m.*field = KivoIntTuple(largest, smallest);
                         }};
    };
    // The strings are the names the properties are registered under, separate from the members
    // beside them. Renaming a member leaves them as they are, and existing data that uses a name
    // depends on its string staying the same.
    for (auto [name, field] : {std::pair{"youWinLargerFontSize", &M::youWinLargerFontSize},
                               std::pair{"youWinStandardFontSize", &M::youWinStandardFontSize},
                               std::pair{"youWinSmallerFontSize", &M::youWinSmallerFontSize},
                               std::pair{"quickVictoryYouWinFontSize", &M::quickVictoryYouWinFontSize}}) {
        auto [get, set] = sizes(field);
        r.Property(name, get, set);
    }
    r.Check([](const M& m, auto& problems) {
        // The card celebration that follows a quick banner starts within its delay; past a second its hops
        // have no time left to move in.
        if (m._useQuickVictoryAnimation && m._quickVictoryCardAnimationDelay > 1)
            problems.push_back("_quickVictoryCardAnimationDelay must be at most 1 s with the quick banner");
    });
    r.Field("dailyChallengeVictoryAnimation", &M::dailyChallengeVictoryAnimation);
}

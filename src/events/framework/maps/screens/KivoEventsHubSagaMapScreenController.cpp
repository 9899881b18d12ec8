#include "events/framework/maps/screens/KivoEventsHubSagaMapScreenController.h"

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/hints/KivoHintManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/maps/backgrounds/KivoEventsHubSagaMapBackground.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapConfigData.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "util/audio/KivoAudioRequest.h"
#include "util/core/KivoUtil.h"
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
    r.Field("scrollArea", &E::scrollArea).Required();
    r.Field("progressionElement", &E::progressionElement);
    r.Field("sagaMapNameText", &E::sagaMapNameText);
    r.Field("textCountdownTimer", &E::textCountdownTimer);
    r.Field("headerBackgroundRect", &E::headerBackgroundRect);
    r.Field("footerBackgroundRect", &E::footerBackgroundRect);
    r.Field("headerContentRects", &E::headerContentRects);
    r.Field("footerContentRect", &E::footerContentRect);
    r.Field("headerImage", &E::headerImage);
    r.Field("headerLandscapeBottomImage", &E::headerLandscapeBottomImage);
    r.Field("subheaderImage", &E::subheaderImage);
    r.Field("footerImage", &E::footerImage);
    r.Field("homeButtonImage", &E::homeButtonImage);
    r.Field("progressionBarImage", &E::progressionBarImage);
    r.Field("dividerImages", &E::dividerImages);
    r.Field("settingsButton", &E::settingsButton);
    r.Field("goalsButton", &E::goalsButton);
    r.Field("rewardsButton", &E::rewardsButton);
    r.Field("rewardsButtonRect", &E::rewardsButtonRect);
    r.Field("buttonHome", &E::buttonHome);
    r.Field("buttonPlay", &E::buttonPlay);
    r.Field("buttonPlayChallengeBorder", &E::buttonPlayChallengeBorder);
    r.Field("buttonPlayAD", &E::buttonPlayAD);
}

REFLECT(KivoEventsHubSagaMapScreenController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoEventsHubSagaMapScreenController::layoutPrefabs);
    r.Field("scrollAreaMask", &KivoEventsHubSagaMapScreenController::scrollAreaMask);
}

namespace {
void Tint(const Ref<Image>& image, const Color& color) {
    if (image) image->setColor(color);
}

float RectHeight(const Ref<RectTransform>& rect) { return rect ? rect->rect().height : 0; }

void SetHeight(const Ref<RectTransform>& rect, float height) {
    if (rect) rect->SetSizeWithCurrentAnchors(RectAxis::Vertical, height);
}

void InsetSides(RectTransform& rect, float left, float right) {
    rect.setOffsetMin({left, rect.offsetMin().y});
    rect.setOffsetMax({-right, rect.offsetMax().y});
}
}  // namespace

// ---------------------------------------------------------------- one layout

void KivoEventsHubSagaMapScreenElements::Configure(const std::string& title,
                                                   const KivoEventsHubSagaMapScreenThemeConfig& theme,
                                                   KivoIProgressionElementsDataSource* progressionDataSource) {
    if (sagaMapNameText) sagaMapNameText->setText(title);
    if (progressionElement) progressionElement->Init(progressionDataSource);
    headerBackgroundHeight = RectHeight(headerBackgroundRect);
    footerBackgroundHeight = RectHeight(footerBackgroundRect);
    UpdateElementTheming(theme);
}

void KivoEventsHubSagaMapScreenElements::UpdateElementTheming(const KivoEventsHubSagaMapScreenThemeConfig& theme) {
    Tint(headerImage, theme.headerColor);
    Tint(headerLandscapeBottomImage, theme.headerColor);
    Tint(footerImage, theme.footerColor);
    Tint(subheaderImage, theme.subHeaderColor);
    Tint(homeButtonImage, theme.homeButtonColor);
    Tint(progressionBarImage, theme.progressionBarColor);
    for (const Ref<Image>& divider : dividerImages) Tint(divider, theme.dividerColor);
}

void KivoEventsHubSagaMapScreenElements::ConfigureButtons(Delegate<void()> play, Delegate<void()> home,
                                                          Delegate<void()> settings, Delegate<void()> goals,
                                                          Delegate<void()> rewards) {
    if (buttonPlay) {
        // The gleam is set per button, so the button needs a material of its own.
        if (auto* image = dynamic_cast<Image*>(buttonPlay->targetGraphic.get()); image && image->material())
            image->setMaterial(Material::Copy(*image->material()));
        buttonPlay->onClick.AddListener(std::move(play));
    }
    if (buttonHome) buttonHome->onClick.AddListener(std::move(home));
    if (settingsButton) settingsButton->onClick.AddListener(std::move(settings));
    if (goalsButton) goalsButton->onClick.AddListener(std::move(goals));
    if (rewardsButton) rewardsButton->onClick.AddListener(std::move(rewards));
}

void KivoEventsHubSagaMapScreenElements::EnablePlayButton(bool enabled, bool gleaming, bool border) {
    if (buttonPlay) buttonPlay->setInteractable(enabled);
    GleamPlayButton(enabled && gleaming);
    EnablePlayButtonBoarder(border);
}

void KivoEventsHubSagaMapScreenElements::EnablePlayButtonBoarder(bool border) {
    if (buttonPlayChallengeBorder) buttonPlayChallengeBorder->SetActive(border);
}

void KivoEventsHubSagaMapScreenElements::GleamPlayButton(bool pulse) {
    if (!buttonPlay) return;
    auto* image = dynamic_cast<Image*>(buttonPlay->targetGraphic.get());
    if (!image || !image->material()) return;
    image->material()->SetFloat("_GleamSpeed", pulse ? GLEAM_SPEED : 0.0f);
}

void KivoEventsHubSagaMapScreenElements::SetPlayButtonText(const std::string& text, bool showAdIcon) {
    if (buttonPlay && buttonPlay->label) buttonPlay->label->setText(text);
    if (buttonPlayAD) buttonPlayAD->SetActive(showAdIcon);
}

void KivoEventsHubSagaMapScreenElements::SetTimeLeftString(const std::string& text) {
    if (textCountdownTimer) textCountdownTimer->setText(text);
}

void KivoEventsHubSagaMapScreenElements::UpdateSafeAreas(float top, float bottom, float left, float right) {
    SetHeight(headerBackgroundRect, headerBackgroundHeight + top);
    float topOffset = top;
    for (const Ref<RectTransform>& row : headerContentRects) {
        if (!row) continue;
        InsetSides(*row, left, right);
        topOffset += row->rect().height;
    }
    SetHeight(footerBackgroundRect, footerBackgroundHeight + bottom);
    if (footerContentRect) InsetSides(*footerContentRect, left, right);
    if (scrollArea) {
        scrollArea->setOffsetMin({left, footerBackgroundHeight + bottom});
        scrollArea->setOffsetMax({-right, -topOffset});
    }
}

void KivoEventsHubSagaMapScreenElements::HandleViewWillBeDismissed() {
    Shared<KivoAudioRequest> request = confettiFlutterAudioRequest;
    if (!request) return;
    Ref<AudioSource> source = request->usedAudioSource();
    if (!source || !source->isPlaying()) return;
    const float from = source->volume();
    auto fade = MakeShared<KivoGenericTweener>(
        [source, from](float factor, bool) {
            if (source && source->isPlaying()) source->setVolume(from * (1 - factor));
        },
        CONFETTI_FADE_SECONDS);
    fade->Start();
}

// ---------------------------------------------------------------- the screen

void KivoEventsHubSagaMapScreenController::setSagaMapWorldSpaceController(
    KivoEventsHubSagaMapWorldSpaceController* controller) {
    sagaMapWorldSpaceController_ = Ref<KivoEventsHubSagaMapWorldSpaceController>(controller);
}

void KivoEventsHubSagaMapScreenController::Configure(KivoEventsHubSagaMapWorldSpaceController* controller,
                                                     const std::string& title,
                                                     const KivoEventsHubSagaMapScreenThemeConfig& theme,
                                                     Delegate<void()> dismissCallback) {
    setSagaMapWorldSpaceController(controller);
    viewDismissCallback = std::move(dismissCallback);
    ForEachLayout(
        [&](KivoEventsHubSagaMapScreenElements& layout) { layout.Configure(title, theme, &progressionDataSource); });
    if (!buttonsConfigured) {
        ForEachLayout([this](KivoEventsHubSagaMapScreenElements& layout) {
            layout.ConfigureButtons({this, &KivoEventsHubSagaMapScreenController::OnPlayButtonClicked},
                                    {this, &KivoEventsHubSagaMapScreenController::OnHomeButtonClicked},
                                    {this, [this] { ShowSettings(); }}, {this, [this] { ShowGoals(); }},
                                    {this, [this] { ShowRewardsScreen(); }});
        });
        buttonsConfigured = true;
    }
    HandleScreenSizeChanged(KivoUIManagerBase::currentLayout());
}

void KivoEventsHubSagaMapScreenController::SetSagaMapUIButtonCallback(Delegate<void()> play, Delegate<void()> home) {
    playButtonClickedCallback = std::move(play);
    homeButtonClickedCallback = std::move(home);
}

void KivoEventsHubSagaMapScreenController::SetPlayButtonEnabled(bool enabled, bool gleam, bool border) {
    ForEachLayout([=](KivoEventsHubSagaMapScreenElements& layout) { layout.EnablePlayButton(enabled, gleam, border); });
}

void KivoEventsHubSagaMapScreenController::SetPlayButtonBorder(bool border) {
    ForEachLayout([=](KivoEventsHubSagaMapScreenElements& layout) { layout.EnablePlayButtonBoarder(border); });
}

void KivoEventsHubSagaMapScreenController::UpdatePlayButtonText(const std::string& text, bool levelBlocked) {
    ForEachLayout([&](KivoEventsHubSagaMapScreenElements& layout) { layout.SetPlayButtonText(text, levelBlocked); });
}

void KivoEventsHubSagaMapScreenController::UpdateTimeLeftLabel(int secondsLeft, const std::string& text) {
    if (secondsLeft == prevTimeLeftSeconds) return;
    prevTimeLeftSeconds = secondsLeft;
    ForEachLayout([&](KivoEventsHubSagaMapScreenElements& layout) { layout.SetTimeLeftString(text); });
}

void KivoEventsHubSagaMapScreenController::UpdateRewardsCollectionIconBadge() {
    // A map can be shown without the hub (a sample, a test): then there is nothing to badge.
    if (!KivoEventsHubManager::IsFeatureAvailable()) return;
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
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
    if (!map) return;
    SetCamerasActive(GetSagaCameras(), true);
    SetCamerasActive(GetGameCameras(), false);
    map->ShowSagaMapElements(true);
    isShowing_ = true;
    if (map->ShouldActivateRewardedVideo())
        if (Ref<KivoAdManager> ads = KivoAdManager::instance()) ads->ActivateRewardedAds();
}

void KivoEventsHubSagaMapScreenController::HideSagaMap() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->EnableInput();
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    if (!map) return;
    SetCamerasActive(GetSagaCameras(), false);
    SetCamerasActive(GetGameCameras(), true);
    map->ShowSagaMapElements(false);
    isShowing_ = false;
}

void KivoEventsHubSagaMapScreenController::HideTemporarily() {
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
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
    map->node().SetActive(true);
}

void KivoEventsHubSagaMapScreenController::UpdateScrollAreaMask() {
    KivoEventsHubSagaMapScreenElements* element = currentlyDisplayedElement();
    if (!element) return;
    std::vector<LayoutGroup*> groups = element->node().GetComponentsInChildren<LayoutGroup>();
    for (size_t i = groups.size(); i-- > 0;)
        if (auto* rect = groups[i]->node().transformAs<RectTransform>())
            LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    if (!scrollAreaMask || !element->scrollArea) return;
    const auto corners = element->scrollArea->GetWorldCorners();
    const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    scrollAreaMask->setPosition(centre);
    const Vector2 size = element->scrollArea->rect().size();
    scrollAreaMask->SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
    scrollAreaMask->SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
}

std::vector<Camera*> KivoEventsHubSagaMapScreenController::GetSagaCameras() const {
    std::vector<Camera*> cameras;
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    if (!map) return cameras;
    cameras.push_back(map->background ? map->background->_backgroundCamera.get() : nullptr);
    cameras.push_back(map->sagaMapCamera.get());
    cameras.push_back(map->sagaMapForegroundCamera.get());
    return cameras;
}

std::vector<Camera*> KivoEventsHubSagaMapScreenController::GetGameCameras() const {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return {game ? game->gameCamera.get() : nullptr};
}

std::vector<Camera*> KivoEventsHubSagaMapScreenController::GetPersistentCameras() const {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return {ui ? ui->uiCamera.get() : nullptr, game ? game->gameCamera.get() : nullptr};
}

void KivoEventsHubSagaMapScreenController::SetCamerasActive(const std::vector<Camera*>& cameras, bool active) {
    for (Camera* camera : cameras)
        if (camera) camera->node().SetActive(active);
}

Transform* KivoEventsHubSagaMapScreenController::GetCurrentlyDisplayedElementTransform() const {
    KivoEventsHubSagaMapScreenElements* element = currentlyDisplayedElement();
    return element ? &element->transform() : nullptr;
}

void KivoEventsHubSagaMapScreenController::OnPlayButtonClicked() {
    DelegateExtensions::InvokeNullCheck(playButtonClickedCallback);
}

void KivoEventsHubSagaMapScreenController::OnHomeButtonClicked() {
    DelegateExtensions::InvokeNullCheck(homeButtonClickedCallback);
}

void KivoEventsHubSagaMapScreenController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI<KivoEventsHubSagaMapScreenElements>::HandleScreenSizeChanged(currentLayout);
    if (KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController()) map->UpdateLayout();
    UpdateScrollAreaMask();
    KivoEventsHubSagaMapScreenElements* element = currentlyDisplayedElement();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!element || !ui) return;
    const Rect safe = KivoUtil::GetSafeAreaInUISpace();
    const Vector2 canvas = ui->GetCanvasSize();
    element->UpdateSafeAreas(canvas.y - (safe.y + safe.height), safe.y, safe.x, canvas.x - (safe.x + safe.width));
}

void KivoEventsHubSagaMapScreenController::ViewWillBeShown() {
    ShowImmediately();
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    if (map) map->UpdateBackgroundSize();
    UpdateScrollAreaMask();
    if (map) map->BlockFrameRateLimiter(map->frameRateLimiterBlockTime);
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance()) game->PauseGameplayTimer();
    ShowSagaMap();
}

void KivoEventsHubSagaMapScreenController::ViewWasShown() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui) {
        if (ui->inGameHeader) ui->inGameHeader->node().SetActive(false);
        ui->ShowHUD(false);
        if (ui->toolBar && ui->toolBar->IsToolbarShowing()) ui->ToggleToolbar();
    }
    UpdateRewardsCollectionIconBadge();
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    if (KivoHintManager* hints = logic ? logic->hintManagerBase() : nullptr) hints->ClearHints();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "EventMapShown");
}

void KivoEventsHubSagaMapScreenController::ViewWillBeDismissed() {
    ForEachLayout([](KivoEventsHubSagaMapScreenElements& layout) { layout.HandleViewWillBeDismissed(); });
    HideSagaMap();
}

void KivoEventsHubSagaMapScreenController::ViewWasDismissed() {
    HideImmediately();
    Delegate<void()> dismissed = viewDismissCallback;
    DelegateExtensions::InvokeNullCheck(dismissed);
    Destroy(&node());
    if (KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController()) {
        map->EnableFrameRateLimiter(false);
        if (map->destroyOnViewDismissed) {
            map->Cleanup();
            sagaMapWorldSpaceController_ = {};
        }
    }
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowHUD(true);
}

bool KivoEventsHubSagaMapScreenController::HandleBackButtonPressed() {
    OnHomeButtonClicked();
    return true;
}

KivoPresentationParams* KivoEventsHubSagaMapScreenController::GetPresentationParams() {
    KivoEventsHubSagaMapScreenElements* element = currentlyDisplayedElement();
    return element ? element->GetPresentationParams() : nullptr;
}

Transform* KivoEventsHubSagaMapScreenController::GetPresentationTarget() {
    KivoEventsHubSagaMapScreenElements* element = currentlyDisplayedElement();
    return element ? element->GetPresentationTarget() : nullptr;
}

bool KivoEventsHubSagaMapScreenController::IsCovering() {
    KivoEventsHubSagaMapScreenElements* element = currentlyDisplayedElement();
    return element && element->isCovering();
}

void KivoEventsHubSagaMapScreenController::ShowSettings() {
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    std::optional<std::string> entry =
        map && map->sagaMapConfigData ? map->sagaMapConfigData->GetSettingsEntryPoint() : std::nullopt;
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "SettingsEnter", "parameter_settings_entry_point",
                                   entry.value_or(std::string()));
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowSettingsMenu();
}

void KivoEventsHubSagaMapScreenController::ShowRewardsScreen() {
    RemoveRewardsCollectionIconBadge();
    if (!KivoEventsHubManager::IsFeatureAvailable()) return;
    if (Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance()) hub->ShowEventsRewardCollection(DateTime());
}

void KivoEventsHubSagaMapScreenController::ShowGoals() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->OnGoalsButtonPressed();
}

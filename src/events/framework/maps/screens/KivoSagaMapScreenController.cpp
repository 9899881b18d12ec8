/*
 * Drives the full-screen level map of the weekly events: one controller keeps several layouts of
 * the same screen in step and trades the game's cameras for the map's. Configure stores the map
 * controller, themes each layout and hooks up the buttons, so it has to run before the screen is
 * shown. The show and dismiss hooks then swap cameras, lend the displayed layout's scroll area to
 * the map, and at the end destroy the screen while the map lives on. A badge win is checked here
 * against the map's level node and then played by each layout as a timed sequence that reports
 * back through a callback.
 */
#include "events/framework/maps/screens/KivoSagaMapScreenController.h"

#include <algorithm>

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "events/framework/hub/badges/KivoEventBadgeWidget.h"
#include "events/framework/maps/backgrounds/KivoSagaMapBackground.h"
#include "events/framework/maps/buttons/KivoSagaMapLevelNodeButton.h"
#include "events/framework/maps/nodes/KivoSagaMapLevelNode.h"
#include "events/framework/maps/scrollview/KivoSagaMapWorldSpaceScrollView.h"
#include "events/framework/maps/world/KivoSagaMapWorldSpaceController.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/views/KivoBadge.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"
#include "weekly/events/data/KivoWeeklyEventDefinition.h"
#include "weekly/events/data/KivoWeeklyEventsData.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

// badgeContainerImage is listed as a field, yet EnsureBadgeWidget overwrites it with the container
// of the widget it makes. The widget itself and the running sequence are runtime state and are not
// listed.
REFLECT(KivoSagaMapScreenElements) {
    using E = KivoSagaMapScreenElements;
    r.Field("locationNameText", &E::locationNameText);
    r.Field("badgeButton", &E::badgeButton);
    r.Field("badgeButtonRect", &E::badgeButtonRect);
    r.Field("badgeContainerImage", &E::badgeContainerImage);
    r.Field("badgeScale", &E::badgeScale);
}

REFLECT(KivoSagaMapScreenController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoSagaMapScreenController::layoutPrefabs);
    r.Field("scrollAreaMask", &KivoSagaMapScreenController::scrollAreaMask);
}

namespace {
using Easing = KivoTweenerBase::TweenEasing;

// Takes a pointer to member so that the lookup of the hooks object and its null check stay in one
// place. When either the hooks or the audio manager is missing the result is an empty request,
// which callers can test or ignore.
KivoAudioManager::Request PlayHook(KivoAudioHook KivoCoreAudioHooks::*hook) {
    Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance();
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    if (!hooks || !audio) return {};
    return audio->PlayAudioHook(&((*hooks).*hook));
}

/// Every layout plays the badge's celebration; the one on screen is heard.
KivoAudioManager::Request PlayIfShown(const Behaviour& layout, KivoAudioHook KivoCoreAudioHooks::*hook) {
    return layout.node().activeInHierarchy() ? PlayHook(hook) : KivoAudioManager::Request{};
}
}  // namespace

// ---------------------------------------------------------------- one layout

void KivoSagaMapScreenElements::Configure(const std::string& locationName, const KivoEventMapTheme& theme,
                                          KivoIProgressionElementsDataSource* progressionDataSource) {
    if (locationNameText) locationNameText->setText(locationName);
    ConfigureCommon(progressionDataSource);
    UpdateElementTheming(theme);
}

void KivoSagaMapScreenElements::UpdateElementTheming(const KivoEventMapTheme& theme) {
    // mapBackgroundColor fills two of the six colour slots, so changing it in the theme recolours
    // both of those parts.
    TintCommon(theme.mapBackgroundColor, theme.mapBackgroundColor, theme.subheaderColor, theme.buttonColor,
               theme.progressionColor, theme.dividerColor);
}

void KivoSagaMapScreenElements::ConfigureButtons(Delegate<void()> play, Delegate<void()> home,
                                                 Delegate<void()> settings, Delegate<void()> goals,
                                                 Delegate<void()> badges) {
    ConfigureCommonButtons(std::move(play), std::move(home), std::move(settings), std::move(goals));
    if (!badgeButton) return;
    // A click first takes the badge mark off the button, then runs the callback. The mark is put
    // there when the badge lands at the end of its flight, so it lasts from the landing to the
    // next click. The button is tested again inside the listener because it may be gone by the
    // time of the click.
    badgeButton->onClick.AddListener({this, [this, badges] {
                                          if (badgeButton) KivoBadge::Remove(&badgeButton->transform());
                                          DelegateExtensions::InvokeNullCheck(badges);
                                      }});
}

// Makes the celebration widget on first use, as a child of this layout, and keeps it for later
// plays. Returns false when the UI manager, its definitions, the template or the widget component
// is missing; the caller must then not touch earnedBadgeWidget.
bool KivoSagaMapScreenElements::EnsureBadgeWidget() {
    if (earnedBadgeWidget) {
        // The previous flight left the container at the badge button, so a second play has to put
        // it back at the start.
        if (badgeContainerImage) badgeContainerImage->transform().setLocalPosition(Vector3::zero());
        return true;
    }
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoLazyLoadingDefinitions* defs = ui ? ui->prefabDefs() : nullptr;
    Shared<Template> widgetTemplate =
        defs ? KivoLazyLoadingDefinitions::LoadTemplate(defs->weeklyEventsBadgeWidget) : nullptr;
    Node* made = widgetTemplate ? Instantiate(widgetTemplate, &node()) : nullptr;
    auto* widget = made ? made->GetComponent<KivoEventBadgeWidget>() : nullptr;
    if (!widget) {
        // The node was made but lacks the component; without this it would stay under the layout
        // and another would join it at each try.
        if (made) Destroy(made);
        KivoLogger::LogError("The weekly events badge widget could not be made for the badge celebration");
        return false;
    }
    earnedBadgeWidget = Ref<KivoEventBadgeWidget>(widget);
    badgeContainerImage = widget->containerImage;
    return true;
}

// Gives the end point of the badge's flight in the local space of the container's parent, since
// the flight sets a local position. With no button or no container it gives zero, which is also
// where the flight starts, so the badge would shrink on the spot.
Vector3 KivoSagaMapScreenElements::BadgeButtonTargetLocalPosition() const {
    if (!badgeButton || !badgeContainerImage) return Vector3::zero();
    // The badge lands in the middle of the button as laid out: the footer pins its buttons by an
    // edge, so the button's own position is not its middle.
    Vector3 at = badgeButton->transform().position();
    // The rect's centre is measured from the pivot. For a button 120 wide with its pivot on the
    // left edge, the centre is at x = 60, and TransformPoint turns that into a world position; the
    // transform's own position would be the left edge.
    if (badgeButtonRect) at = badgeButtonRect->TransformPoint(Vector3(badgeButtonRect->rect().center()));
    // Only x and y are taken from the button; its world depth is dropped before the point is
    // converted.
    at.z = 0;
    Transform* parent = badgeContainerImage->transform().parent();
    return parent ? parent->InverseTransformPoint(at) : at;
}

// Plays the whole celebration on this layout: the badge pops up, holds, flies to the badge button
// and fades, with a dimmer behind it. onCompleted gets false at once when the widget cannot be
// made or data is null, and true when the sequence completes.
void KivoSagaMapScreenElements::PlayWeeklyEventsBadgeEarnedAnimation(
    const Shared<KivoWeeklyEventDefinition>& definition, const Shared<KivoWeeklyEventsData>& data,
    KivoWeeklyEventBadgeStatus status, bool eventCompleted, const std::string& eventStartYear,
    SequenceCompleted onCompleted) {
    const Vector3 badgeSize{badgeScale, badgeScale, 1};
    if (!EnsureBadgeWidget() || !data) {
        DelegateExtensions::InvokeNullCheck(onCompleted, false);
        return;
    }
    KivoEventBadgeWidget& widget = *earnedBadgeWidget;
    widget.node().SetActive(true);
    if (badgeContainerImage) {
        badgeContainerImage->SetActive(true);
        badgeContainerImage->transform().setLocalScale(badgeSize);
    }

    // The widget wears the badge of the status reached, in the week's colours.
    const int32_t tier = static_cast<int32_t>(status);
    // A missing definition or missing resources only leaves the badge without a texture; the
    // animation still runs. Null data is what stops it, because the colours and all the timings
    // come from there.
    Shared<KivoWeeklyEventResources> resources = definition ? definition->eventResources : nullptr;
    widget.SetEvent(resources ? resources->GetBadgeTextureForStatus(tier) : nullptr, tier, eventStartYear);
    if (RawImage* badge = widget.badgeImage()) badge->setColor(data->GetBadgeColorForStatus(status, false));
    if (Image* border = widget.badgeBorderImage()) border->setColor(data->GetBorderColorForStatus(status));
    widget.ToggleGleamEffect(true);
    if (widget.badgeEarnedDimmerImage) widget.badgeEarnedDimmerImage->setEnabled(true);

    const WeeklyEventsSagaMapBadgeNodeConfig& config = data->GetSagaMapBadgeNodeConfig();
    // t1 is when the flight starts and t2 when it ends, both counted from the start of the
    // sequence. With an appear time of 0.5, a hold of 1.0 and a move of 0.5, the badge leaves at
    // 1.5, lands at 2.0, and both the badge and the dimmer begin to fade at 2.0.
    const float t1 = config.badgeAppearDuration + config.holdDuration;
    const float t2 = t1 + config.moveToTabDuration;
    const Vector3 minimumScale = Vector3::one() * config.minimumBadgeScale;
    // Worked out before the widget's scale is set to zero further down. The conversion goes
    // through the container's parent, and under a zero scale a world point has no usable local
    // position.
    const Vector3 target = BadgeButtonTargetLocalPosition();
    Ref<CanvasGroup> dimmer = widget.dimmerCanvasGroup;
    // The tween steps capture these references and test them before use, so a step that runs after
    // the widget or container is gone does nothing.
    Ref<KivoEventBadgeWidget> widgetRef = earnedBadgeWidget;
    Ref<Node> container = badgeContainerImage;

    // The dimmer runs beside the sequence: it is in when the confetti starts, and out with the badge.
    if (dimmer) {
        // The delayed fade-out does not touch the dimmer until t2, so the clear starting state has
        // to be set here.
        dimmer->setAlpha(0);
        auto dimIn = KivoCanvasGroupAlphaTweener::GetPooledTween(0, config.dimmerAlpha, dimmer,
                                                                 config.dimmerFadeInDuration, 0, Easing::IOSEaseInOut);
        // Completion writes the exact end alpha, then fires the confetti and its sound together.
        // On a layout that is not on screen the request comes back empty and
        // confettiFlutterAudioRequest keeps its old value.
        dimIn->onTweenCompleted.Add(
            {this, [this, dimmer, widgetRef, alpha = config.dimmerAlpha] {
                 if (dimmer) dimmer->setAlpha(alpha);
                 if (widgetRef && widgetRef->badgeCompleteConfetti) widgetRef->badgeCompleteConfetti->Play();
                 if (auto request = PlayIfShown(*this, &KivoCoreAudioHooks::weeklyEventFinalConfettiFlutter))
                     confettiFlutterAudioRequest = Shared<KivoAudioRequest>(request);
             }});
        dimIn->Start();
        auto dimOut = KivoCanvasGroupAlphaTweener::GetPooledTween(
            config.dimmerAlpha, 0, dimmer, config.badgeFadeOutDuration, t2, Easing::IOSEaseInOut);
        dimOut->onTweenCompleted.Add({this, [dimmer] {
                                          if (dimmer) dimmer->setAlpha(0);
                                      }});
        dimOut->Start();
    }

    // The fade-in and the pop-up both start at zero delay. They can overlap because one writes
    // only the widget's alpha and the other only its scale.
    auto fadeIn = MakeShared<KivoGenericTweener>(
        [widgetRef](float t, bool) {
            if (widgetRef) widgetRef->SetAlpha(t);
        },
        config.badgeFadeInDuration, 0, Easing::IOSEaseIn);
    // The tween itself is Linear because ElasticOut shapes the value inside the step; another
    // easing here would bend the curve twice. The scale swings past 1 before it settles there,
    // which gives the bounce.
    auto popUp = MakeShared<KivoGenericTweener>(
        [widgetRef, elasticity = config.appearTweenElasticity](float t, bool) {
            if (widgetRef)
                widgetRef->transform().setLocalScale(Vector3::one() * KivoTweenerBase::ElasticOut(t, elasticity));
        },
        config.badgeAppearDuration, 0, Easing::Linear);
    popUp->onTweenBegan += KivoTweenerBase::OnTweenBeganCallback{
        this, [this, eventCompleted] {
            PlayIfShown(*this, eventCompleted ? &KivoCoreAudioHooks::weeklyEventCompleteBadgeAppear
                                              : &KivoCoreAudioHooks::weeklyEventMilestoneBadgeAppear);
        }};
    // Moves and shrinks the container, not the widget, so it does not write the same scale as the
    // pop-up. With badgeScale 2 and a minimum scale of 0.5, the container is at 1.25 in x and y
    // and halfway to the button when t is 0.5.
    auto flight = MakeShared<KivoGenericTweener>(
        [container, badgeSize, minimumScale, target](float t, bool) {
            if (!container) return;
            container->transform().setLocalScale(Vector3::Lerp(badgeSize, minimumScale, t));
            container->transform().setLocalPosition(Vector3::Lerp(Vector3::zero(), target, std::clamp(t, 0.0f, 1.0f)));
        },
        config.moveToTabDuration, t1, Easing::CubeIn);
    flight->onTweenBegan += KivoTweenerBase::OnTweenBeganCallback{
        this, [this] { PlayIfShown(*this, &KivoCoreAudioHooks::weeklyEventBadgeMove); }};
    // The landing plays its sound and marks the button in the same step, so the mark appears as
    // the badge arrives and before it fades.
    flight->onTweenCompleted.Add({this, [this, eventCompleted] {
                                      PlayIfShown(*this, eventCompleted
                                                             ? &KivoCoreAudioHooks::weeklyEventCompleteBadgeLand
                                                             : &KivoCoreAudioHooks::weeklyEventMilestoneBadgeLand);
                                      if (badgeButton) KivoBadge::Attach(&badgeButton->transform(), true);
                                  }});
    // Starts at t2, when the flight has ended. The tween counts up from 0 to 1, so the alpha is
    // its complement: t = 0.25 gives 0.75.
    auto fadeOut = MakeShared<KivoGenericTweener>(
        [widgetRef](float t, bool) {
            if (widgetRef) widgetRef->SetAlpha(1 - t);
        },
        config.badgeFadeOutDuration, t2, Easing::CubeIn);

    // Any earlier run on this layout is cancelled before its handle is replaced, since both would
    // write the alpha and scale of the one shared widget.
    if (badgeSequence_) badgeSequence_->CancelSequence();
    auto sequence = MakeShared<KivoTweenSequenceController>();
    badgeSequence_ = sequence;
    sequence->AddTweeners({fadeIn, popUp, flight, fadeOut});
    // The handle is cleared before the callback runs, so a callback that starts another
    // celebration does not have its new sequence wiped. Both flags are ignored: true tells the
    // caller that the sequence ran, not how it ended.
    sequence->onSequenceCompleted = {this, [this, onCompleted](bool, bool) {
                                         badgeSequence_ = {};
                                         DelegateExtensions::InvokeNullCheck(onCompleted, true);
                                     }};
    // Set before the start so that the widget, already active since the top of this method, does
    // not show at full size before the first tween step.
    widget.SetAlpha(0);
    widget.transform().setLocalScale(Vector3::zero());
    sequence->StartSequence();
}

// ---------------------------------------------------------------- the screen

void KivoSagaMapScreenController::setSagaMapWorldSpaceController(KivoSagaMapWorldSpaceController* controller) {
    sagaMapWorldSpaceController_ = Ref<KivoSagaMapWorldSpaceController>(controller);
}

// Returns null without a map or without its config data, which is tested before the map is asked
// for a theme. Callers have to check the result.
Shared<KivoEventMapTheme> KivoSagaMapScreenController::Theme() const {
    KivoSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    return map && map->sagaMapConfigData ? map->GetSagaMapTheme() : nullptr;
}

void KivoSagaMapScreenController::Configure(KivoSagaMapWorldSpaceController* controller,
                                            Delegate<void()> dismissCallback) {
    // Stored before anything else because Theme() reads the map through this reference, not
    // through the parameter.
    setSagaMapWorldSpaceController(controller);
    viewDismissCallback = std::move(dismissCallback);
    if (Shared<KivoEventMapTheme> theme = Theme()) {
        // The controller needs no null check here: Theme() gives a result only when the controller
        // just stored is set.
        const std::string title = controller->GetSagaMapTitle();
        ForEachLayout(
            [&](KivoSagaMapScreenElements& layout) { layout.Configure(title, *theme, &progressionDataSource); });
        UpdateThemedElements();
    } else {
        KivoLogger::LogErrorFormatAsException(
            "Unable to configure KivoSagaMapScreenController - KivoEventMapTheme is null.");
    }
    // Configure may run again, for instance with another map. The flag keeps the listeners from
    // being added a second time, which would run the badge callback twice for one click.
    if (!buttonsConfigured) {
        ForEachLayout([this](KivoSagaMapScreenElements& layout) {
            layout.ConfigureButtons({this, &KivoSagaMapScreenController::OnPlayButtonClicked},
                                    {this, &KivoSagaMapScreenController::HomeButtonPressed},
                                    {this, &KivoSagaMapScreenController::ShowSettings},
                                    {this, &KivoSagaMapScreenController::ShowGoals},
                                    {this, &KivoSagaMapScreenController::ShowBadgesScreen});
        });
        buttonsConfigured = true;
    }
    // Runs the full layout pass now, so the scroll area, mask and safe area fit the new map
    // without waiting for a change of screen size.
    HandleScreenSizeChanged(KivoUIManagerBase::currentLayout());
}

void KivoSagaMapScreenController::SetPlayButtonEnabled(bool enabled, bool gleam) {
    ForEachLayout([=](KivoSagaMapScreenElements& layout) { layout.EnablePlayButton(enabled, gleam); });
}

void KivoSagaMapScreenController::UpdatePlayButtonText(const std::string& text, bool levelBlocked) {
    ForEachLayout([&](KivoSagaMapScreenElements& layout) { layout.SetPlayButtonText(text, levelBlocked); });
}

void KivoSagaMapScreenController::UpdateTimeLeftLabel(int secondsLeft, const std::string& text) {
    // Only the seconds are compared. After a call with 90, another call with 90 is dropped even if
    // the text differs, and 89 writes to each layout.
    if (secondsLeft == prevTimeLeftSeconds) return;
    prevTimeLeftSeconds = secondsLeft;
    ForEachLayout([&](KivoSagaMapScreenElements& layout) { layout.SetTimeLeftString(text); });
}

void KivoSagaMapScreenController::ShowImmediately() {
    isTransitioning_ = true;
    node().SetActive(true);
}

void KivoSagaMapScreenController::HideImmediately() {
    isTransitioning_ = true;
    node().SetActive(false);
}

// Without a map nothing is switched, so the game's cameras stay on and isShowing_ is left as it
// was.
void KivoSagaMapScreenController::ShowSagaMap() {
    KivoSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    if (!map) return;
    KivoSagaMapScreenSupport::SetCamerasActive(GetSagaCameras(), true);
    KivoSagaMapScreenSupport::SetCamerasActive(GetGameCameras(), false);
    // The background sprite is set before the map's elements are shown, so the map does not appear
    // with an earlier one.
    UpdateThemedElements();
    map->ShowSagaMapElements(true);
    // This flag is what lets HideTemporarily and ShowTemporarily act; it stays true through a
    // temporary hide.
    isShowing_ = true;
    if (map->ShouldActivateRewardedVideo())
        if (Ref<KivoAdManager> ads = KivoAdManager::instance()) ads->ActivateRewardedAds();
    // The first video the blocker asks for is let through even while an ad is still settling.
    if (KivoWeeklyEventsManager::IsFeatureAvailable())
        if (Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance())
            weekly->isWatchingBlockerRVFirstTime = true;
}

void KivoSagaMapScreenController::HideSagaMap() {
    // Comes before the map check so that input is given back even when there is no map to hide.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->EnableInput();
    KivoSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    if (!map) return;
    KivoSagaMapScreenSupport::SetCamerasActive(GetSagaCameras(), false);
    KivoSagaMapScreenSupport::SetCamerasActive(GetGameCameras(), true);
    map->ShowSagaMapElements(false);
    isShowing_ = false;
}

// Gives the view back to the game without ending the showing: isShowing_ is left true so that
// ShowTemporarily can undo this. The map's whole node is switched off, where HideSagaMap goes
// through ShowSagaMapElements.
void KivoSagaMapScreenController::HideTemporarily() {
    KivoSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    if (!isShowing_ || !map) return;
    KivoSagaMapScreenSupport::SetCamerasActive(GetSagaCameras(), false);
    KivoSagaMapScreenSupport::SetCamerasActive(GetGameCameras(), true);
    map->node().SetActive(false);
}

void KivoSagaMapScreenController::ShowTemporarily() {
    KivoSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    // Once HideSagaMap has run this is a no-op, so a late call cannot turn the game's cameras off
    // again.
    if (!isShowing_ || !map) return;
    KivoSagaMapScreenSupport::SetCamerasActive(GetSagaCameras(), true);
    KivoSagaMapScreenSupport::SetCamerasActive(GetGameCameras(), false);
    map->node().SetActive(true);
}

void KivoSagaMapScreenController::UpdateScrollAreaMask() {
    KivoSagaMapScreenSupport::FitScrollAreaMask(scrollAreaMask.get(), currentlyDisplayedElement());
}

// Must be repeated whenever the displayed layout changes, because each layout has its own
// scrollArea, and must come before the map measures itself. If the map, its scroll view, the
// scroller or the layout is missing, nothing changes.
void KivoSagaMapScreenController::LendScrollArea() {
    // The map outlives its screens: each screen lends the strip its own scroll area to measure.
    KivoSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    KivoSagaMapScreenElements* layout = currentlyDisplayedElement();
    if (map && map->sagaMapWorldSpaceScrollView && map->sagaMapWorldSpaceScrollView->scroller && layout)
        map->sagaMapWorldSpaceScrollView->scroller->scrollViewRectTransform = layout->scrollArea;
}

void KivoSagaMapScreenController::UpdateThemedElements() {
    KivoSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    Shared<KivoEventMapTheme> theme = Theme();
    if (map && theme) map->UpdateBackgroundSprite(theme->mapBackgroundSprite());
}

// The list is empty without a map. With one it has three entries, and any of them can be null, the
// first when the map has no background, so users of the list have to test each entry.
std::vector<Camera*> KivoSagaMapScreenController::GetSagaCameras() const {
    std::vector<Camera*> cameras;
    KivoSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    if (!map) return cameras;
    cameras.push_back(map->background ? map->background->backgroundCamera() : nullptr);
    cameras.push_back(map->sagaMapCamera.get());
    cameras.push_back(map->sagaMapForegroundCamera.get());
    return cameras;
}

std::vector<Camera*> KivoSagaMapScreenController::GetGameCameras() const {
    return KivoSagaMapScreenSupport::GetGameCameras();
}

std::vector<Camera*> KivoSagaMapScreenController::GetPersistentCameras() const {
    return KivoSagaMapScreenSupport::GetPersistentCameras();
}

void KivoSagaMapScreenController::SetSagaMapToLevel(int level, bool updateElementPositions, bool sagaMapShown) {
    if (KivoSagaMapWorldSpaceController* map = sagaMapWorldSpaceController())
        map->SetSagaMapToLevel(level, updateElementPositions, sagaMapShown);
}

void KivoSagaMapScreenController::SetSagaMapLevelMarkerToLevel(int level) {
    if (KivoSagaMapWorldSpaceController* map = sagaMapWorldSpaceController())
        map->SetSagaMapLevelMarkerToLevel(level, false);
}

// Plays only when the map's current level is at least 2 and the node of levelWon is a badge node.
// With currentLevel at 1, or an ordinary node at levelWon, onComplete gets false straight away and
// nothing is shown.
void KivoSagaMapScreenController::AttemptShowBadgeEarnedAnimation(
    int levelWon, const Shared<KivoWeeklyEventDefinition>& definition, const Shared<KivoWeeklyEventsData>& data,
    KivoWeeklyEventBadgeStatus status, bool eventCompleted, const std::string& eventStartYear,
    BadgeAnimationCompleted onComplete) {
    KivoSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    if (!map || map->currentLevel < 2) {
        DelegateExtensions::InvokeNullCheck(onComplete, false);
        return;
    }
    Ref<KivoSagaMapLevelNode> won =
        map->sagaMapWorldSpaceScrollView ? map->sagaMapWorldSpaceScrollView->GetNodeForLevel(levelWon) : nullptr;
    const bool badge = won && won->button && won->button->type() == KivoSagaMapLevelNodeButton::NodeType::Badge;
    // The test for layouts matters to the caller too: with none, the loop below would start
    // nothing and onComplete would not be called.
    if (!badge || GetInstancedLayouts().empty()) {
        DelegateExtensions::InvokeNullCheck(onComplete, false);
        return;
    }
    // Every layout plays it; the first to finish answers, once.
    auto pending = std::make_shared<BadgeAnimationCompleted>(std::move(onComplete));
    ForEachLayout([&](KivoSagaMapScreenElements& layout) {
        layout.PlayWeeklyEventsBadgeEarnedAnimation(definition, data, status, eventCompleted, eventStartYear,
                                                    {this, [pending](bool played) {
                                                         // All layouts share the one slot. It is emptied
                                                         // before the call, so a second layout that finishes
                                                         // finds an empty delegate and InvokeNullCheck skips
                                                         // it, even if the callback starts something that
                                                         // reports back here.
                                                         BadgeAnimationCompleted callback = std::move(*pending);
                                                         *pending = {};
                                                         DelegateExtensions::InvokeNullCheck(callback, played);
                                                     }});
    });
}

void KivoSagaMapScreenController::OnPlayButtonClicked() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->OnWeeklyEventSagaMapPlayButtonClicked();
}

// Also serves the back button. The sound and the analytics event come before the manager check, so
// they do not depend on it.
void KivoSagaMapScreenController::HomeButtonPressed() {
    PlayHook(&KivoCoreAudioHooks::sagaMapHomeButton);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "ObjectiveEventMapClickMenu");
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return;
    // The UI manager keeps the screen it opened; a screen opened past it is dismissed directly.
    if (ui->sagaMapController.get() == this)
        ui->DismissSagaMap();
    else
        ui->DismissView(this);
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    // With a game in progress, leaving the map returns to it. Otherwise there is nothing to go
    // back to, so the play menu is opened; a missing game manager or logic object counts as no
    // game.
    if (!logic || !logic->IsGameInProgress()) {
        ui->SetUIForAfterGame();
        ui->ShowPlayMenu();
    }
}

void KivoSagaMapScreenController::ShowSettings() {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "SettingsEnter", "parameter_settings_entry_point",
                                   std::string("objective_saga_map"));
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowSettingsMenu();
}

void KivoSagaMapScreenController::ShowGoals() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->OnGoalsButtonPressed();
}

void KivoSagaMapScreenController::ShowBadgesScreen() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowWeeklyEventsBadgeScreen();
}

void KivoSagaMapScreenController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    // The order matters: the base class handles the new layout first, because the steps below read
    // currentlyDisplayedElement(). The scroll area is lent before UpdateLayout so that the map
    // measures the current one.
    KivoMultiLayoutUI<KivoSagaMapScreenElements>::HandleScreenSizeChanged(currentLayout);
    LendScrollArea();
    if (KivoSagaMapWorldSpaceController* map = sagaMapWorldSpaceController()) map->UpdateLayout();
    UpdateScrollAreaMask();
    KivoSagaMapScreenSupport::ApplySafeArea(currentlyDisplayedElement());
}

// The screen's node is made active first, then the map is fitted to the displayed layout, and only
// then does ShowSagaMap swap the cameras, so the map is already sized when it comes into view.
void KivoSagaMapScreenController::ViewWillBeShown() {
    ShowImmediately();
    KivoSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    LendScrollArea();
    if (map) map->UpdateBackgroundSize();
    UpdateScrollAreaMask();
    if (map) map->BlockFrameRateLimiter(map->frameRateLimiterBlockTime);
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance()) game->PauseGameplayTimer();
    ShowSagaMap();
}

void KivoSagaMapScreenController::ViewWasShown() {
    // Left until the screen is fully shown, so the table is still there while the map comes in.
    KivoSagaMapScreenSupport::HideTableUnderMap();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "ObjectiveEventMapShown");
}

void KivoSagaMapScreenController::ViewWillBeDismissed() {
    // The layouts are told before the map is hidden. The cameras are swapped back here, at the
    // start of the dismissal, while the screen's own node stays active until ViewWasDismissed.
    ForEachLayout([](KivoSagaMapScreenElements& layout) { layout.HandleViewWillBeDismissed(); });
    HideSagaMap();
}

void KivoSagaMapScreenController::ViewWasDismissed() {
    HideImmediately();
    if (KivoSagaMapWorldSpaceController* map = sagaMapWorldSpaceController()) map->EnableFrameRateLimiter(false);
    // The callback is copied to a local so that it can replace or clear viewDismissCallback while
    // it runs. It is called before Destroy, so it still finds the screen in place.
    Delegate<void()> dismissed = viewDismissCallback;
    DelegateExtensions::InvokeNullCheck(dismissed);
    // A screen serves one showing and is destroyed here; the map is not. The step after this uses
    // no member of the controller, so it does not depend on the object still being there.
    Destroy(&node());
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowHUD(true);
}

bool KivoSagaMapScreenController::HandleBackButtonPressed() {
    HomeButtonPressed();
    // The press counts as handled in every case, even when HomeButtonPressed found no UI manager
    // and dismissed nothing.
    return true;
}

// Null when no layout is displayed, as with GetPresentationTarget below; callers have to allow for
// it.
KivoPresentationParams* KivoSagaMapScreenController::GetPresentationParams() {
    KivoSagaMapScreenElements* element = currentlyDisplayedElement();
    return element ? element->GetPresentationParams() : nullptr;
}

Transform* KivoSagaMapScreenController::GetPresentationTarget() {
    KivoSagaMapScreenElements* element = currentlyDisplayedElement();
    return element ? element->GetPresentationTarget() : nullptr;
}

bool KivoSagaMapScreenController::IsCovering() {
    KivoSagaMapScreenElements* element = currentlyDisplayedElement();
    // With no layout displayed the screen reports that it covers nothing.
    return element && element->isCovering();
}

// The pointer belongs to the displayed layout and changes with it, so ask again after a change of
// screen size instead of keeping it. It is null when no layout is displayed.
const RectTransform* KivoSagaMapScreenController::OpenArea() const {
    const KivoSagaMapScreenElements* shown = currentlyDisplayedElement();
    return shown ? shown->scrollArea.get() : nullptr;
}

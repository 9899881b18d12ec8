// What the player sees of the brain-training event: the page and its buttons, the invitation to
// the mini game, the page's music, the first-time overlay, the two prompts and the analytics data.
#include <utility>

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Format.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "events/braintraining/KivoBrainTrainingEventsManager.h"
#include "events/braintraining/KivoBrainTrainingEventsTexts.h"
#include "events/braintraining/ui/KivoBrainTrainingEventFtueController.h"
#include "events/braintraining/ui/KivoBrainTrainingEventPageController.h"
#include "events/braintraining/ui/KivoBrainTrainingPointsController.h"
#include "events/framework/audio/KivoEventMusic.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/minigames/KivoMiniGameBase.h"
#include "events/framework/minigames/KivoMiniGameManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/toasts/KivoPlayfieldButtonToast.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/audio/KivoMusicManager.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace texts = kivo_brain_training_events_texts;

namespace {
// Doubles as the analytics value for event name, type and shuffle, and as the prefix of both
// prompt names, for example "BrainTrainingEventFirstPrompt". Changing the text changes reported
// data and prompt names together.
constexpr const char* EVENT_NAME = "BrainTrainingEvent";

// An unavailable feature gives an empty reference, so callers need one null check to cover both a
// disabled hub and a missing instance.
Ref<KivoEventsHubManager> Hub() {
    return KivoEventsHubManager::IsFeatureAvailable() ? KivoEventsHubManager::instance() : Ref<KivoEventsHubManager>();
}

// Null means there is no game manager or it has no settings. Callers then carry on as if
// animations were not reduced and audio were on.
KivoUserSettings* Settings() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->baseSettings() : nullptr;
}

// The hook is named by pointer to member, so a caller can choose a sound before it is known
// whether the hooks object exists. Without that object the call is silent. The local shared
// pointer keeps the hooks alive while the address of the member is in use.
void PlayHook(KivoAudioHook KivoCoreAudioHooks::*hook) {
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&((*hooks).*hook));
}

// A missing event or definition yields an empty string, so the prompts can still format their
// texts.
std::string EventName(const Shared<KivoBrainTrainingEventInstance>& event) {
    Shared<KivoBrainTrainingEventDefinition> definition = event ? event->eventDefinition() : nullptr;
    return definition ? definition->GetEventName().Get() : std::string();
}

// Having no game logic at all counts as no game in progress. The second button of both prompts
// relies on this to bring up the play menu without covering a running game.
bool NoGameInProgress(KivoGameLogic* logic) { return !(logic && logic->IsGameInProgress()); }

void ShowPlayMenu() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowPlayMenu();
}

void ShowRewardCollection() {
    if (Ref<KivoEventsHubManager> hub = Hub()) hub->ShowEventsRewardCollection(KivoDateTime::Now());
}

// Page music and the first-time overlay both wait on this: one true flag is enough to hold them
// back.
bool AnyAnimation(const KivoBrainTrainingEventInstance& event) {
    return event.areCardGamePointsAnimating || event.areMiniGamePointsAnimating || event.isBadgeAnimating;
}
}  // namespace

// ---- the toast

void KivoBrainTrainingEventsManager::ShowPlayfieldButtonToast() {
    if (!ShouldShowPlayMiniGameToast()) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Shared<KivoBrainTrainingEventInstance> active = activeEvent();
    Shared<KivoBrainTrainingEventDefinition> definition = active ? active->eventDefinition() : nullptr;
    // Leaving here does not touch numDealsUntilNextToastShown, because no toast has been queued
    // and the countdown should not restart for one the player never got.
    if (!ui || !definition) return;
    // The definition's own button text is inserted into the localized toast sentence, so the
    // wording follows the event that is running.
    const std::string text =
        KivoLocalization::Get(texts::PLAY_MINI_GAME_TOAST, definition->eventPageNewMiniGameButtonText().Get());
    // The sound callback captures nothing, so it stays valid however long the toast waits in the
    // queue.
    auto config = std::make_shared<KivoEventPlayfieldButtonToastConfig>(
        this, EVENTS_TYPE_PREFIX(), text, ToastImages::None, PLAY_MINIGAME_TOAST_DURATION, Action{}, Action{},
        [] { PlayHook(&KivoCoreAudioHooks::bannerAppearingSound); });
    ui->EnqueueToast(KivoToastManager::ToastType::EventPlayfieldButton, std::move(config));
    // The countdown restarts from its full length once a toast has been queued. With a value of 5
    // between toasts, the counter goes back to 5 here.
    numDealsUntilNextToastShown = numDealsBetweenPlayMiniGameToast;
}

// Two toasts are equal when their texts match; duration and callbacks are not compared. A null or
// differently typed config fails the cast and compares as unequal.
bool KivoBrainTrainingEventsManager::ToastEquals(const KivoToastConfig* other, const KivoToastConfig& config) {
    auto* toast = dynamic_cast<const KivoEventPlayfieldButtonToastConfig*>(other);
    return toast && toast->text == config.text;
}

Shared<Template> KivoBrainTrainingEventsManager::GetToastPrefab() {
    // The missing prefab is logged but null is still returned, so callers must check the result,
    // as GetToastInstance does.
    if (!brainTrainingToastPrefab)
        KivoLogger::LogError("Unable to find toast controller prefab for " + EVENTS_TYPE_PREFIX() +
                             ", did you forget to assign it in the inspector?");
    return brainTrainingToastPrefab;
}

KivoToastController* KivoBrainTrainingEventsManager::GetToastInstance() {
    Shared<Template> prefab = GetToastPrefab();
    if (!prefab) return nullptr;
    // The toast view is built on the first request and handed out again afterwards. If no UI
    // manager exists yet, nothing is stored and a later call tries again.
    if (!brainTrainingToastInstance) {
        Ref<KivoUIManager> ui = KivoUIManager::instance();
        // With no UI root the parent is null and the view is still requested, just without a
        // parent.
        Node* parent = ui && ui->uiRoot ? &ui->uiRoot->node() : nullptr;
        if (ui)
            brainTrainingToastInstance =
                ui->InstantiateMultiLayoutUI<KivoPlayfieldButtonToastController>(prefab, parent);
    }
    return brainTrainingToastInstance.get();
}

// ---- point flights

bool KivoBrainTrainingEventsManager::IsAnimatingBrainTrainingCardPoints() const {
    return pointsController && pointsController->IsAnimatingCardPoints();
}

void KivoBrainTrainingEventsManager::AnimateCardPointAwarded(Vector2 canvasStart, bool pointAwarded,
                                                             Action onAnimationStarted) {
    // Without a points controller the call does nothing, and onAnimationStarted is not run.
    if (pointsController) pointsController->HandleCardPointAwarded(canvasStart, pointAwarded, onAnimationStarted);
}

void KivoBrainTrainingEventsManager::AnimateMemoryPointAwarded(Vector3 worldStart, Transform* parent, Image* target,
                                                               Action onComplete) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoUserSettings* settings = Settings();
    // Reduced animations skip the flight; so does the want of a points controller to fly it.
    if ((settings && settings->isReducedAnimationsEnabled) || !pointsController || !ui || !target) {
        // The completion still has to run when no flight takes place, otherwise a caller that
        // waits for the point to land would never go on.
        DelegateExtensions::InvokeNullCheck(onComplete);
        return;
    }
    // The start is given in world coordinates while the flight ends on a UI image, so it is
    // converted to UI space first.
    pointsController->HandleMiniGamePointAwarded(ui->WorldToUISpace(worldStart), parent, &target->transform(),
                                                 onComplete);
}

// ---- the page

bool KivoBrainTrainingEventsManager::IsBrainTrainingEventPageActive() const {
    // A page that is held but hidden or disabled does not count as active. This is stricter than
    // the test in ShowEventPage, which looks only at whether a page is held.
    return eventPageController && eventPageController->node().activeInHierarchy() && eventPageController->enabled();
}

KivoBrainTrainingEventPageController* KivoBrainTrainingEventsManager::ShowEventPage(std::string_view entryPoint,
                                                                                    Transform* parent, bool animate,
                                                                                    Action onShown,
                                                                                    bool showEventsHubOnDismiss) {
    // One page exists at a time. If it is already held it is returned as it is, and the arguments
    // of this call have no effect: onShown is not run and the new entry point is not logged.
    if (eventPageController) return eventPageController.get();
    Shared<KivoBrainTrainingEventInstance> active = activeEvent();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Callers open the page only while an event runs.
    if (!active || !ui) return nullptr;
    // The provider is loaded before the page is shown because the shown callback further down
    // starts the music.
    LoadMusicProviderIfAny();
    PlayHook(&KivoCoreAudioHooks::sagaMapOpen);
    KivoLazyLoadingDefinitions* paths = ui->prefabDefs();
    // The caller's parent wins, then the UI root; with neither, the page is created without a
    // parent.
    Node* under = parent ? &parent->node() : (ui->uiRoot ? &ui->uiRoot->node() : nullptr);
    KivoBrainTrainingEventPageController* page =
        paths ? ui->InstantiateMultiLayoutUI<KivoBrainTrainingEventPageController>(
                    KivoLazyLoadingDefinitions::LoadTemplate(paths->brainTrainingEventPageControllerPath), under)
              : nullptr;
    // eventPageController has not been set at this point, so a failed attempt leaves the way open
    // for another call.
    if (!page) {
        KivoLogger::LogError("The brain-training page could not be made from brainTrainingEventPageControllerPath");
        return nullptr;
    }
    // Stored before the page is shown, so that a further ShowEventPage call gets this page instead
    // of building a second one, and DismissEventPage can find it.
    eventPageController = page;
    page->ConfigureBrainTrainingEvent(active, GetMiniGame(), active->hasPendingBadgeAnimation);
    // Cleared only after the configuration has received the flag. In the reverse order the page
    // would be told there is no badge to animate; without the reset, the next opening would play
    // the same badge again.
    active->hasPendingBadgeAnimation = false;
    if (active->IsEventCompleted()) OnEventDealReset();

    // The shown callback may run after this manager is gone. It therefore holds this reference and
    // tests it instead of relying on a bare pointer.
    Ref<KivoBrainTrainingEventsManager> self(this);
    // The two flags are captured by value because the button can be pressed long after this call
    // has returned. The page closes with the same animate setting it was opened with.
    page->SetBackButtonCallback({this, [this, animate, showEventsHubOnDismiss] {
                                     DismissEventPage(animate);
                                     if (showEventsHubOnDismiss)
                                         if (Ref<KivoEventsHubManager> hub = Hub()) hub->ShowEventsHub(true, {});
                                     HandleStopMusic();
                                 }});
    // Shared by the play button and the mini-game picture, which differ in entry point and
    // analytics name. It is a local, so the callbacks below capture their own copy. If there is no
    // mini game, the analytics parameter is an empty string.
    auto enterMiniGame = [this](const char* entry, const char* eventName) {
        OnPlayMiniGameButtonPressed();
        lastKnownEntryPoint = entry;
        KivoMiniGameBase* game = GetMiniGame();
        KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, eventName, "parameter_mini_game",
                                       game ? game->GetMiniGameTypeName() : std::string());
    };
    page->SetPlayMiniGameButtonCallback({this, [this, animate, showEventsHubOnDismiss, enterMiniGame] {
                                             // The event is fetched at the moment of the press,
                                             // because it may have completed since the page was
                                             // opened. For a completed event the same button
                                             // closes the page and leads to the reward collection
                                             // instead of a new game.
                                             Shared<KivoBrainTrainingEventInstance> event = activeEvent();
                                             if (event && event->IsEventCompleted()) {
                                                 DismissEventPage(animate);
                                                 if (showEventsHubOnDismiss)
                                                     if (Ref<KivoEventsHubManager> hub = Hub())
                                                         hub->ShowEventsHub(true, {});
                                                 HandleStopMusic();
                                                 ShowRewardCollection();
                                                 return;
                                             }
                                             enterMiniGame(DealEntryPoint::PlayMiniGameButton,
                                                           "ClickedBrainTrainingEventPlayMiniGameButton");
                                         }});
    page->SetSettingsButtonCallback({this, [] {
                                         if (Ref<KivoUIManager> manager = KivoUIManager::instance())
                                             manager->ShowSettingsMenu();
                                     }});
    // The info button passes false, so reopening the overlay plays the button sound and not the
    // first-viewing sound.
    page->SetFTUEButtonCallback({this, [this] { ShowFTUEOverlay(false); }});
    page->SetRewardsButtonCallback({this, [] { ShowRewardCollection(); }});
    page->SetMiniGameImgButtonCallback({this, [this, enterMiniGame] {
                                            Shared<KivoBrainTrainingEventInstance> event = activeEvent();
                                            // The picture simply ignores presses once the event is
                                            // completed, unlike the play button, which then leads
                                            // to the rewards.
                                            if (!event || event->IsEventCompleted()) return;
                                            enterMiniGame(DealEntryPoint::MiniGameIconButton,
                                                          "ClickedBrainTrainingEventMiniGameIcon");
                                        }});
    page->SetCardGameImgButtonCallback({this, [this] {
                                            Shared<KivoBrainTrainingEventInstance> event = activeEvent();
                                            if (!event || event->IsEventCompleted()) return;
                                            // This closes the page and the hub, so the player is
                                            // back at the card game before the page music stops.
                                            // The entry point is stored in the game logic here,
                                            // whereas the mini-game buttons store it in this
                                            // manager.
                                            OnCardGameButtonPressed();
                                            HandleStopMusic();
                                            if (KivoGameLogic* logic = kivoGameLogic())
                                                logic->SetLastKnownEntryPoint(DealEntryPoint::CardIconButton);
                                            KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD,
                                                                           "ClickedBrainTrainingEventCardIcon");
                                        }});

    // The view is copied into an owned string because the shown callback may run after the
    // caller's text has gone.
    const std::string entry(entryPoint);
    ui->ShowView(
        page, {},
        [self, onShown, entry] {
            if (!self) return;
            KivoBrainTrainingEventsManager* manager = self.get();
            // The caller's callback runs first, so flags it sets are seen by the music and overlay
            // checks that follow.
            DelegateExtensions::InvokeNullCheck(onShown);
            manager->HandlePlayMusic();
            // Tested once the page is up and not before, since a running point or badge animation
            // keeps the overlay back. It then stays due for a later opening.
            if (manager->ShouldShowFTUEOverlay()) manager->ShowFTUEOverlay(true);
            // An empty entry point opens the page without an analytics event.
            if (!entry.empty())
                KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "OpenedBrainTrainingEventPage",
                                               "parameter_brain_training_event_page_entry_point", entry);
        },
        animate);
    // The page has taken them in its configuration.
    active->cardGamePendingInvalidPoints = 0;
    active->miniGamePendingInvalidPoints = 0;
    return page;
}

void KivoBrainTrainingEventsManager::DismissEventPage(bool animate) {
    // Repeated calls are harmless: once the page has been released there is nothing left to do.
    if (!eventPageController) return;
    // The next opening animates from what this one showed. An event that ended while the page
    // stayed up (its end fell in a winning sequence) has nothing to keep, but the page still closes.
    if (Shared<KivoBrainTrainingEventInstance> active = activeEvent()) {
        // If the page closes at 12 card points and the event has 15 at the next opening, 12 is the
        // starting value and 15 the one to reach.
        active->cardGameAnimationStartPoints = active->cardGamePoints;
        active->miniGameAnimationStartPoints = active->miniGamePoints;
    }
    Ref<KivoBrainTrainingEventPageController> page = eventPageController;
    Ref<KivoBrainTrainingEventsManager> self(this);
    // eventPageController stays set until this runs, so during a closing animation the manager
    // still holds the page. The comparison makes sure a late call clears the reference only if it
    // still names this page and not a newer one.
    auto release = [self, page] {
        if (page) Destroy(&page->node());
        if (self && self->eventPageController == page) self->eventPageController.reset();
    };
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // If there is no UI manager, or it declines the dismissal, the page is released directly;
    // otherwise it would stay held and block the next opening.
    if (!ui || !ui->DismissView(page.get(), {}, release, animate, true, true)) release();
}

void KivoBrainTrainingEventsManager::OnPlayMiniGameButtonPressed() {
    // The attempted mark decides which prompt can follow: it rules out the new-event prompt and is
    // required for the expired prompt.
    if (Shared<KivoBrainTrainingEventInstance> active = activeEvent()) active->MarkEventAttempted();
    PlayHook(&KivoCoreAudioHooks::brainEventPageMiniGameButton);
}

void KivoBrainTrainingEventsManager::OnCardGameButtonPressed() {
    PlayHook(&KivoCoreAudioHooks::brainEventPageCardButton);
    // Both views close without animation, the page first and then the hub it may have been opened
    // from.
    DismissEventPage(false);
    if (Ref<KivoEventsHubManager> hub = Hub()) hub->DismissEventsHub(false);
}

void KivoBrainTrainingEventsManager::HandleScreenSizeChanged() {
    if (pointsController) pointsController->HandleScreenSizeChanged();
}

void KivoBrainTrainingEventsManager::HandleEventSelectedTyped(const Shared<KivoBrainTrainingEventInstance>&) {
    // The instance passed in is not used; the page is built for the active event. Closing it leads
    // back to the hub, because the last argument is true.
    ShowEventPage(PageEntryPoint::EventHub, nullptr, false, {}, true);
    AnalyticsParams params;
    params["parameter_current_event"] = EVENT_NAME;
    params["parameter_current_event_type"] = EVENT_NAME;
    params["parameter_current_event_week"] = Format("Week {0}", GetCurrentWeekIndex());
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "ClickedEventHubPlayCurrentEvent", params);
}

void KivoBrainTrainingEventsManager::ShowEventView(std::string_view entryPoint) {
    ShowEventPage(entryPoint, nullptr, false, {}, true);
}

bool KivoBrainTrainingEventsManager::IsEventViewDisplayed() const { return IsBrainTrainingEventPageActive(); }

// ---- music

const MusicTrack* KivoBrainTrainingEventsManager::GetMusicTrack() const {
    Shared<KivoBrainTrainingEventInstance> active = activeEvent();
    if (!active) return nullptr;
    // One point on either meter is enough: 0 and 0 gives the warming-up track, 0 and 1 the
    // doing-well track. The result points to a member of this manager, so it must not outlive the
    // manager.
    return active->cardGamePoints > 0 || active->miniGamePoints > 0 ? &doingWellMusicTrack : &warmingUpMusicTrack;
}

void KivoBrainTrainingEventsManager::LoadMusicProviderIfAny() {
    if (!musicProvider) {
        KivoLogger::LogError(
            "Error: KivoBrainTrainingEventsManager: Music Provider was not assigned. Create a music provider and add "
            "within the hierarchy");
        return;
    }
    if (Ref<KivoMusicManager> music = KivoMusicManager::instance()) {
        music->LoadMusicProvider(musicProvider);
        // The next song is set up after the provider has been loaded, so that the setup works with
        // this page's provider.
        music->HandleNextSongSetup();
    }
}

void KivoBrainTrainingEventsManager::HandlePlayMusic() {
    Shared<KivoBrainTrainingEventInstance> active = activeEvent();
    if (!active) return;
    Ref<KivoMusicManager> music = KivoMusicManager::instance();
    if (!music) {
        KivoLogger::LogError(
            "Error: KivoBrainTrainingEventsManager.HandlePlayMusic(): KivoMusicManager is null and needs to be crated "
            "within the hierarchy");
        return;
    }
    KivoUserSettings* settings = Settings();
    // With audio turned off nothing is started, and music that is already playing is not stopped
    // here either.
    if (settings && !settings->isAudioEnabled) return;
    // While points or a badge are animating, playing music is stopped and none is started. This
    // method has to be called again after the animation for the music to come back.
    if (AnyAnimation(*active)) {
        if (music->isPlaying()) HandleStopMusic();
        return;
    }
    kivo_event_music::Resume(*music, [this] { SetupAdditionalLogicForNextMusicTrack(); });
}

void KivoBrainTrainingEventsManager::HandleStopMusic() {
    kivo_event_music::Stop(
        "Error: KivoBrainTrainingEventsManager.HandleStopMusic(): KivoMusicManager is null and needs to be crated "
        "within the hierarchy");
}

void KivoBrainTrainingEventsManager::HandlePauseMusic() {
    kivo_event_music::Pause(
        "Error: KivoBrainTrainingEventsManager.HandlePauseMusic(): KivoMusicManager is null and needs to be "
        "crated within the hierarchy");
}

// ---- the first-time overlay

bool KivoBrainTrainingEventsManager::ShouldShowFTUEOverlay() const {
    Shared<KivoBrainTrainingEventInstance> active = activeEvent();
    // A running animation does not use up the first viewing: hasViewedFTUEOverlay is left alone,
    // so the check can succeed later.
    return !hasViewedFTUEOverlay && active && !AnyAnimation(*active);
}

void KivoBrainTrainingEventsManager::ShowFTUEOverlay(bool firstViewing) {
    // The flag chooses the sound and nothing else; the overlay and the steps after it are the same
    // for both viewings.
    PlayHook(firstViewing ? &KivoCoreAudioHooks::brainEventPageFTUEShown
                          : &KivoCoreAudioHooks::brainEventPageInfoButtonPressed);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Without a view stack there is nothing to lay it over.
    if (!ui) return;
    KivoLazyLoadingDefinitions* paths = ui->prefabDefs();
    auto* overlay = paths ? ui->InstantiateMultiLayoutUI<KivoBrainTrainingEventFtueController>(
                                KivoLazyLoadingDefinitions::LoadTemplate(paths->brainTrainingEventFtueControllerPath))
                          : nullptr;
    if (overlay)
        ui->ShowView(overlay);
    else
        KivoLogger::LogError("The brain-training overlay could not be made from brainTrainingEventFtueControllerPath");
    HandleEventFTUEOverlayViewed();
}

// ---- prompts

bool KivoBrainTrainingEventsManager::AttemptToShowStartupPrompt() { return AttemptToShowNewEventPrompt(); }

bool KivoBrainTrainingEventsManager::AttemptToShowNewEventPrompt() {
    Shared<KivoBrainTrainingEventInstance> active = activeEvent();
    Ref<KivoEventsHubManager> hub = Hub();
    // The prompt is for an event the player has neither started, completed nor been told about.
    // False tells the caller that nothing was shown.
    if (!active || active->HasEventBeenAttempted() || active->IsEventCompleted() ||
        active->HasSeenEventStartedPopup() || !hub)
        return false;
    const std::string name = EventName(active);
    Shared<KivoBrainTrainingEventDefinition> definition = active->eventDefinition();
    // Gives "BrainTrainingEventFirstPrompt". The first button extends it to the entry point
    // "TryNow_BrainTrainingEventFirstPrompt".
    const std::string popup = Format("{0}{1}", EVENT_NAME, "FirstPrompt");
    hub->ShowEventsPrompt(KivoLocalization::Get(texts::NEW_EVENT_TITLE, name),
                          KivoLocalization::Get(texts::NEW_EVENT_BODY, name), KivoLocalization::Get(texts::PLAY_NOW),
                          KivoLocalization::Get(texts::TRY_LATER), active->GetEventPromptIcon(), true, false,
                          Shared<KivoIEventInstance>(active), popup, "PlayNow", "TryLater",
                          {this,
                           [this, popup] {
                               if (KivoGameLogic* logic = kivoGameLogic())
                                   logic->SetLastKnownEntryPoint(Format("{0}_{1}", "TryNow", popup));
                               Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
                               Ref<KivoUIManager> ui = KivoUIManager::instance();
                               // A goals deal in progress would be lost by moving on, so the
                               // player gets the forfeit popup and this press does not open the
                               // event page.
                               if (goals && goals->IsGoalsDealInProgress() && ui) {
                                   ui->ShowDealForfeitPopup({}, false);
                                   return;
                               }
                               ShowEventPage(PageEntryPoint::FirstPromptPlayNow, nullptr, false, {}, true);
                           }},
                          {this,
                           [this] {
                               if (NoGameInProgress(kivoGameLogic())) ShowPlayMenu();
                           }},
                          false, true, false, "", {}, "", "");
    // Marked as soon as the prompt has been requested, not when a button is pressed, so the same
    // event does not prompt again even if the player makes no choice.
    active->MarkEventStartedPopupSeen();
    return true;
}

bool KivoBrainTrainingEventsManager::AttemptToShowEventExpiredPrompt() {
    Shared<KivoBrainTrainingEventInstance> expired = expiredEvent();
    Ref<KivoEventsHubManager> hub = Hub();
    // The opposite condition to the new-event prompt: the player must have attempted the event.
    // Someone who never started it, or who completed it, is not told that it ended.
    if (!expired || !expired->HasEventBeenAttempted() || expired->IsEventCompleted() ||
        expired->HasSeenEventEndedPopup() || !hub)
        return false;
    const std::string name = EventName(expired);
    hub->ShowEventsPrompt(
        KivoLocalization::Get(texts::EXPIRED_TITLE, name), KivoLocalization::Get(texts::EXPIRED_BODY, name),
        KivoLocalization::Get(texts::TRY_NOW), KivoLocalization::Get(texts::NOT_NOW), expired->GetEventPromptIcon(),
        false, false, Shared<KivoIEventInstance>(expired), Format("{0}{1}", EVENT_NAME, "HasEnded"), "TryNow", "NotNow",
        {this,
         [] {
             // The first button opens the hub and not the event page, since the page is built from
             // the active event and this one has expired.
             if (Ref<KivoEventsHubManager> events = Hub()) events->ShowEventsHub(false, {});
         }},
        {this,
         [this] {
             if (NoGameInProgress(kivoGameLogic())) ShowPlayMenu();
         }},
        false, true, false, "", {}, "", "");
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->SetUIForAfterGame();
    // Set on the expired instance itself, which is what keeps this prompt from appearing twice for
    // one event.
    expired->MarkEventEndedPopupSeen();
    return true;
}

// ---- analytics

void KivoBrainTrainingEventsManager::PopulatePlayerData(AnalyticsEvent& playerData) const {
    Shared<KivoBrainTrainingEventInstance> active = activeEvent();
    // Without an active event no brain-training value is added, not even the lifetime counts at
    // the end.
    if (!active) return;
    Ref<KivoMiniGameManager> miniGames = KivoMiniGameManager::instance();
    // These tags are for play that belongs to the event: an active mini game or an event deal.
    // Other play during the event carries just the progress values below.
    if ((miniGames && miniGames->IsMiniGameActive()) || IsPlayingEventDeal()) {
        playerData.TryAdd("parameter_current_event", std::string(EVENT_NAME));
        playerData.TryAdd("parameter_current_event_type", std::string(EVENT_NAME));
        playerData.TryAdd("parameter_current_event_week", Format("Week {0}", GetCurrentWeekIndex()));
        playerData.TryAdd("parameter_shuffle", std::string(EVENT_NAME));
    }
    Shared<KivoBrainTrainingEventRewardsStatus> status = active->rewardsStatus();
    const DateTime start = active->GetEventStartTime();
    playerData.Set("parameter_brain_training_event_card_point_earned", active->GetTotalCardGamePointsEarned());
    playerData.Set("parameter_brain_training_event_mini_game_point_earned", active->GetTotalMiniGamePointsEarned());
    playerData.Set("parameter_brain_training_event_card_point_needed", active->GetTotalCardGamePointsNeeded());
    playerData.Set("parameter_brain_training_event_mini_game_point_needed", active->GetTotalMiniGamePointsNeeded());
    // A missing rewards status is reported as 0, so the parameter is present either way.
    playerData.Set("parameter_brain_training_event_badge_tier",
                   status ? int32_t(status->highestCompletedBadgeTier) : 0);
    playerData.Set("parameter_brain_training_event_start_day_of_week", int32_t(start.dayOfWeek()));
    // The cast drops part days: a span of 6.9 days is reported as 6.
    playerData.Set("parameter_brain_training_event_num_of_days",
                   int32_t((active->GetEventEndTime() - start).totalDays()));
    // Without archives the count is reported as 0, not left out.
    playerData.Set("stat_total_brain_training_events_completed",
                   archives_ ? int32_t(archives_->GetTotalNumCompletedEvents()) : 0);
    playerData.Set("stat_brain_training_badges ", GetNumRewardsEarned());
    playerData.Set("stat_total_brain_training_event_deals_completed", GetNumMiniGamesCompleted());
}

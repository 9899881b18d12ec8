/*
 * Shows and dismisses the events hub, the reward collection and the event prompt, and opens the
 * hub from a link. The hub and the collection are held in handles and reused while they exist,
 * whereas each prompt is a new view that its own callbacks keep track of. Showing a held screen
 * follows a fixed order: end a slide-out still running, create the screen if the handle is empty,
 * fill it with current data, then hand it to the UI manager. The badge on the hub's rewards button
 * is refreshed after either screen is shown.
 */
#include <algorithm>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/conversion/KivoConversionValueAnalytics.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/time/KivoDateTime.h"
#include "engine/scene/Node.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/prompt/KivoEventsPromptController.h"
#include "events/framework/hub/rewards/KivoEventsRewardCollectionController.h"
#include "events/framework/hub/rewards/KivoRewardCollectionData.h"
#include "events/framework/hub/screen/KivoEventsHubController.h"
#include "events/framework/hub/screen/KivoIEventsHubEventView.h"
#include "events/framework/model/KivoIEventRewardsStatus.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"

namespace {
// The pointer to member lets callers name a hook without fetching the shared hooks object first;
// when that object does not exist, no sound is played.
void PlaySound(KivoAudioHook KivoCoreAudioHooks::*hook) {
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&(hooks.get()->*hook));
}

// Takes the member that holds the asset path, so that the lookup of the definitions and its null
// checks live in one place. The result is an empty template when the definitions can't be reached.
Shared<Template> Lazy(const KivoStringBackedSceneObjectAsset KivoLazyLoadingDefinitions::*path) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoLazyLoadingDefinitions* definitions = ui ? ui->prefabDefs() : nullptr;
    return definitions ? KivoLazyLoadingDefinitions::LoadTemplate(definitions->*path) : Shared<Template>();
}

/// A tween of the view's own parameters; none when the view has no parameters.
Shared<KivoTweenerBase> TweenFor(KivoIPresentableUIView* view, bool present, float durationOverride) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoPresentationParams* params = view ? view->GetPresentationParams() : nullptr;
    if (!ui || !params) return {};
    // This is a copy, so overriding the duration below does not change the parameters stored with
    // the view.
    KivoPresentationParameter parameter = present ? params->presentParameters : params->dismissParameters;
    // A negative override keeps the view's own duration, while 0 replaces it. The hub passes -1
    // for its normal animation and 0 to appear or vanish at once.
    if (durationOverride >= 0) parameter.tweenDuration = durationOverride;
    return ui->CreateTweener(view, parameter, false, {});
}

/// A screen still sliding out destroys itself once it is gone, and the stack ignores a show of a
/// view it still holds: its slide is ended now, so that the show asked for makes a new screen.
void LetGoIfLeaving(KivoUIManager& ui, KivoIPresentableUIView* screen) {
    if (screen && ui.IsDismissing(screen)) ui.DismissViewImmediately(screen);
}
}  // namespace

KivoUIManager* KivoEventsHubManager::kivoUIManager() const { return KivoUIManager::instance().get(); }

// ---------------------------------------------------------------- the hub screen

KivoEventsHubController* KivoEventsHubManager::ShowEventsHub(bool showInstantly, Action onClose) {
    KivoUIManager* ui = kivoUIManager();
    if (!ui) return nullptr;
    // This has to come before the handle test below: ending the slide destroys the old screen, so
    // that the test can find the handle empty and build a new one.
    LetGoIfLeaving(*ui, eventsHubController_.get());
    if (!eventsHubController_) {
        auto* hub = ui->InstantiateMultiLayoutUI<KivoEventsHubController>(
            Lazy(&KivoLazyLoadingDefinitions::eventHubControllerPath));
        if (!hub) return nullptr;
        eventsHubController_ = Ref<KivoEventsHubController>(hub);
        // The close callback given now holds for this screen's whole life.
        hub->SetUpEventsHubButtonCallback({this, [this, onClose] { HandleEventsHubCloseButtonPressed(onClose); }},
                                          {this, &KivoEventsHubManager::HandleEventsHubRewardsButtonPressed},
                                          {this, &KivoEventsHubManager::HandleEventSelected});
    }
    KivoEventsHubController* hub = eventsHubController_.get();
    // A hub already on display is returned untouched: its cards are not rebuilt, and no sound or
    // analytics event is repeated.
    if (ui->IsViewDisplayed(hub)) return hub;
    // The cards are refilled on each new showing, because a reused hub still holds the list from
    // the last time.
    hub->ConfigureEventInstances(GetSortedListOfEventsForEventsHub());
    Shared<KivoTweenerBase> tween = TweenFor(hub, true, showInstantly ? 0.0f : -1.0f);
    PlaySound(&KivoCoreAudioHooks::eventHubOpen);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "EventHubShown");
    ui->ShowView(hub, tween, {}, true, false, false);
    UpdateRewardsCollectionIconBadge();
    return hub;
}

void KivoEventsHubManager::DismissEventsHub(bool playAnimation) {
    KivoUIManager* ui = kivoUIManager();
    KivoEventsHubController* hub = eventsHubController_.get();
    if (!ui || !hub) return;
    // A duration of 0 replaces the animated slide when `playAnimation` is false; the dismissal
    // itself takes the same route in both cases.
    ui->DismissView(hub, TweenFor(hub, false, playAnimation ? -1.0f : 0.0f), {}, true, true, false);
}

void KivoEventsHubManager::HandleEventsHubCloseButtonPressed(Action onClose) {
    DismissEventsHub(true);
    KivoUIManager* ui = kivoUIManager();
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    // With a game in progress the player simply returns to the table. Otherwise the after-game UI
    // is restored, and the play menu too unless results are showing. Missing game logic counts as
    // no game in progress.
    if (ui && !(logic && logic->IsGameInProgress())) {
        ui->SetUIForAfterGame();
        if (!ui->IsResultsUIShowing()) ui->ShowPlayMenu();
    }
    PlaySound(&KivoCoreAudioHooks::eventHubClosed);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "ClickedEventHubClose");
    // The caller's callback runs last, after the dismissal has been requested and any menu put
    // back, so it sees the UI in its new state.
    DelegateExtensions::InvokeNullCheck(onClose);
}

void KivoEventsHubManager::HandleEventsHubRewardsButtonPressed() { ShowEventsRewardCollection(KivoDateTime::Now()); }

void KivoEventsHubManager::HandleEventsHubEventsUpdated() {
    if (KivoEventsHubController* hub = eventsHubController_.get())
        hub->ConfigureEventInstances(GetSortedListOfEventsForEventsHub());
    // The table's button is updated even when no hub exists, because a change in the events can
    // change which one it should show.
    UpdatePlayfieldButton();
}

void KivoEventsHubManager::ClearAllEventsHubEventCards() {
    if (KivoEventsHubController* hub = eventsHubController_.get()) hub->ClearAllEventCards();
}

void KivoEventsHubManager::UpdateRewardsCollectionIconBadge() {
    KivoEventsHubController* hub = eventsHubController_.get();
    if (!hub) return;
    // Worked out once and applied to each layout, so that the button looks the same whichever
    // layout is displayed.
    const bool badged = ShouldBadgeRewardCollection();
    hub->ForEachLayout([badged](KivoEventsHubElements& layout) {
        KivoTMPButton* rewards = layout.GetRewardsButton();
        if (!rewards) return;
        if (badged)
            KivoBadge::Attach(&rewards->transform(), true);
        else
            KivoBadge::Remove(&rewards->transform());
    });
}

// ---------------------------------------------------------------- the reward collection

KivoEventsRewardCollectionController* KivoEventsHubManager::CreateEventsRewardCollectionController() {
    KivoUIManager* ui = kivoUIManager();
    if (!ui) return nullptr;
    return ui->InstantiateMultiLayoutUI<KivoEventsRewardCollectionController>(
        Lazy(&KivoLazyLoadingDefinitions::eventsRewardCollectionPath));
}

KivoEventsRewardCollectionController* KivoEventsHubManager::ShowEventsRewardCollection(const DateTime& yearToShow) {
    KivoUIManager* ui = kivoUIManager();
    if (!ui) return nullptr;
    // One list of records is fetched up front and given to the screen below, whether that screen
    // is new or reused.
    std::vector<Shared<KivoRewardCollectionData>> records = GetEventsRewardCollectionData();
    LetGoIfLeaving(*ui, eventsRewardCollectionController_.get());
    if (!eventsRewardCollectionController_) {
        KivoEventsRewardCollectionController* created = CreateEventsRewardCollectionController();
        if (!created) return nullptr;
        eventsRewardCollectionController_ = Ref<KivoEventsRewardCollectionController>(created);
        // Runs once for each created screen, before its first data; a reused screen skips it and
        // only gets new records and a year.
        created->Init();
    }
    KivoEventsRewardCollectionController* collection = eventsRewardCollectionController_.get();
    collection->SetRewardCollectionData(eventsRewardCollectionPrefabs, records);
    // A default-constructed date stands for "no year chosen" and falls back to the current time.
    collection->SetRewardsPageYearToShow(yearToShow == DateTime() ? KivoDateTime::Now() : yearToShow);
    ui->ShowView(collection, {}, {}, true, false, false);
    // Acts on the hub, not on the collection just shown, and does nothing if there is no hub.
    UpdateRewardsCollectionIconBadge();
    return collection;
}

void KivoEventsHubManager::DismissEventsRewardCollection() {
    KivoUIManager* ui = kivoUIManager();
    KivoEventsRewardCollectionController* collection = eventsRewardCollectionController_.get();
    if (!ui || !collection) return;
    ui->DismissView(collection, {}, {}, true, true, false);
}

void KivoEventsHubManager::ResetBadgeNewlyEarnedIndicators() {
    // Records without a status are skipped. The badge is refreshed once after the loop, when the
    // flags have been cleared, rather than for each record.
    for (const Shared<KivoRewardCollectionData>& record : GetEventsRewardCollectionData())
        if (record->rewardsStatus) record->rewardsStatus->SetNewlyEarned(false);
    UpdateRewardsCollectionIconBadge();
}

// Adds up the status values of earned rewards instead of counting records: earned rewards with
// values 3 and 1 plus an unearned one with value 2 log 4. A total of 0 is logged as well.
void KivoEventsHubManager::LogRewardEarnedAnalytics() {
    int earned = 0;
    for (const Shared<KivoRewardCollectionData>& record : GetEventsRewardCollectionData())
        if (record->rewardsStatus && record->rewardsStatus->IsRewardEarned())
            earned += record->rewardsStatus->GetCurrentRewardStatusValue();
    if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance())
        if (KivoConversionValueAnalytics* conversion = analytics->conversionAnalytics())
            conversion->LogEvent(KivoConversionEventType::EventsBadgeEarned, earned);
}

// ---------------------------------------------------------------- the prompt

KivoEventsPromptController* KivoEventsHubManager::ShowEventsPrompt(
    const std::string& titleText, const std::string& mainText, const std::string& buttonOneText,
    const std::string& buttonTwoText, const Shared<Sprite>& image, bool showTimer, bool setYearText,
    const Shared<KivoIEventInstance>& eventInstance, const std::string& popupAnalyticsName,
    const std::string& optionOneAnalyticsText, const std::string& optionTwoAnalyticsText, Action playCallback,
    Action closeCallback, bool showPlayButtonDecoration, bool playDefaultSound, bool checkBoxContainerEnabled,
    const std::string& checkBoxText, ToggleAction checkBoxToggled, const std::string& optionOneCheckBoxAnalyticsText,
    const std::string& optionTwoCheckBoxAnalyticsText) {
    KivoUIManager* ui = kivoUIManager();
    if (!ui) return nullptr;
    auto* prompt = ui->InstantiateMultiLayoutUI<KivoEventsPromptController>(
        Lazy(&KivoLazyLoadingDefinitions::eventNewEventPromptPath));
    if (!prompt) return nullptr;
    Ref<KivoEventsPromptController> promptRef(prompt);
    // Both buttons share this handler. It captures by copy because the text parameters are
    // references that may be gone by the time a button is pressed.
    auto pressed = [this, promptRef, popupAnalyticsName](const std::string& option, const std::string& checkBoxOption,
                                                         const Action& callback) {
        KivoEventsPromptController* shown = promptRef.get();
        // The tick is read while the prompt is still up, before the dismissal below. If the prompt
        // no longer exists it counts as unticked, and the analytics event and the callback still
        // go ahead.
        const bool ticked = shown && shown->IsChecked();
        KivoAnalyticsManager::FirePopupClickedEvent(popupAnalyticsName,
                                                    !checkBoxOption.empty() && ticked ? checkBoxOption : option);
        if (KivoUIManager* manager = kivoUIManager(); manager && shown)
            manager->DismissView(shown, {}, {}, true, true, true);
        // Runs after the dismissal request, and runs even if there was nothing left to dismiss.
        DelegateExtensions::InvokeNullCheck(callback);
    };
    // The first button is tied to `playCallback` and the second to `closeCallback`, each with its
    // own pair of analytics texts.
    prompt->Configure(
        titleText, mainText, buttonOneText, buttonTwoText, image, showTimer, setYearText, eventInstance,
        {this, [pressed, optionOneAnalyticsText, optionOneCheckBoxAnalyticsText,
                playCallback] { pressed(optionOneAnalyticsText, optionOneCheckBoxAnalyticsText, playCallback); }},
        {this, [pressed, optionTwoAnalyticsText, optionTwoCheckBoxAnalyticsText,
                closeCallback] { pressed(optionTwoAnalyticsText, optionTwoCheckBoxAnalyticsText, closeCallback); }},
        {this,
         [popupAnalyticsName] {
             KivoAnalyticsManager::FirePopupShownEvent(popupAnalyticsName);
             PlaySound(&KivoCoreAudioHooks::windowInSound);
         }},
        showPlayButtonDecoration, checkBoxContainerEnabled, checkBoxText, checkBoxToggled);
    ui->ShowView(prompt, {}, {}, true, playDefaultSound, false);
    return prompt;
}

// ---------------------------------------------------------------- links

LinkStatus KivoEventsHubManager::AttemptHandleLink(const PendingLink&, HandlingContext) {
    KivoUIManager* ui = kivoUIManager();
    if (!IsFeatureAvailable() || !ui) return LinkStatus::Cancel;
    if (eventsHubController_ && ui->IsViewDisplayed(eventsHubController_.get())) return LinkStatus::Cancel;
    const LinkStatus status = ui->CanDeepLinkToView();
    // The UI manager's own refusal is passed on unchanged, so its choice between waiting and
    // cancelling is kept.
    if (status != LinkStatus::Handle) return status;
    // An event view on top cancels the link, the play menu lets it through, and any other screen
    // makes it wait. With nothing on top the hub opens straight away.
    if (KivoIPresentableUIView* top = ui->GetTopmostUI()) {
        if (dynamic_cast<KivoIEventsHubEventView*>(top)) return LinkStatus::Cancel;
        if (!dynamic_cast<KivoPlayMenuController*>(top)) return LinkStatus::Wait;
    }
    // The play menu is taken down before the hub goes up. It is not lost: the hub's close button
    // brings it back when no game is in progress and no results are showing.
    ui->DismissPlayMenu();
    ShowEventsHub(false, {});
    return LinkStatus::Handle;
}

/*
 * Runs the podium competition screen from opening to closing, together with the footer and header
 * its pages use. The controller passes the shown event to its base at once or, behind curtains, in
 * a later call. On dismissal it ends the pages' work and asks each layout whether it can be shown
 * again, then either hands itself, hidden, to the manager or destroys its node. A layout switches
 * between the standings and the history page and keeps flags about its own past that decide this
 * reuse. A kept screen goes through PrepareForReuse() and is then initialised afresh.
 */
#include "dynamicevents/podium/ui/TavoPodiumCompetitionScreenController.h"

#include "cardtable/ui/TavoUIManager.h"
#include "core/timers/KivoTimerManager.h"
#include "dynamicevents/podium/TavoPodiumCompetitionEventInstance.h"
#include "dynamicevents/podium/TavoPodiumCompetitionManager.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionHistoryScreenContentView.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionScreenContentView.h"
#include "dynamicevents/ui/TavoDynamicEventScreenPagedButtonView.h"
#include "engine/scene/Node.h"
#include "engine/ui/Label.h"
#include "services/notifications/KivoSmartNotificationConfiguration.h"
#include "services/notifications/KivoSmartNotificationScheduler.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "util/localization/KivoLocalization.h"

REFLECT(TavoPodiumCompetitionScreenElement) {
    using E = TavoPodiumCompetitionScreenElement;
    r.OwnNode(false);
    r.Field("historyButton", &E::historyButton);
    r.Field("historyView", &E::historyView);
}

REFLECT(TavoPodiumCompetitionScreenController) {
    using C = TavoPodiumCompetitionScreenController;
    r.OwnNode(false);
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("_dimmer", &C::_dimmer);
}

REFLECT(TavoPodiumCompetitionScreenHeaderView) {
    using H = TavoPodiumCompetitionScreenHeaderView;
    r.Field("_layoutType", &H::_layoutType);
    r.Field("infoButton", &H::infoButton);
    r.Field("timerContainer", &H::timerContainer);
    r.Field("timerLabel", &H::timerLabel);
}

namespace {
// Null when there is no manager, so the result has to be tested before a hook is read from it.
TavoPodiumCompetitionAudioHooks* Hooks() {
    TavoPodiumCompetitionManager* manager = TavoPodiumCompetitionManager::instance();
    return manager ? manager->GetAudioHooks() : nullptr;
}
// Takes a member pointer instead of a hook, so the hook is picked out only once the hooks are
// known to exist.
void Play(KivoAudioHook TavoPodiumCompetitionAudioHooks::*hook) {
    if (TavoPodiumCompetitionAudioHooks* hooks = Hooks()) TavoPodiumCompetitionAudioHooks::PlayIfSet(hooks->*hook);
}
}  // namespace

// ---- controller

void TavoPodiumCompetitionScreenController::ViewWasShown() {
    // The base step runs either here or in ViewWasShownAfterCurtains(), which tests the same flag
    // the other way round. The flag has to keep its value between the two calls, or the step would
    // run twice or not at all.
    if (!openedWithCurtainTransition) TavoDynamicEventScreenPagedControllerBase::ViewWasShown();
    // Stands outside the curtain test, so a showing behind curtains is counted too.
    if (KivoSmartNotificationScheduler::Static_IsCapabilityEnabled())
        if (KivoSmartNotificationScheduler* scheduler = KivoSmartNotificationScheduler::instance())
            scheduler->IncrementHistoryForTag(KivoSmartNotificationTag::CaptureTheCrowns);
}

void TavoPodiumCompetitionScreenController::ViewWasShownAfterCurtains() {
    if (openedWithCurtainTransition) TavoDynamicEventScreenPagedControllerBase::ViewWasShown();
}

void TavoPodiumCompetitionScreenController::ViewWasDismissed() {
    // The manager is found through the layout on display. With no layout shown, or a manager of
    // another type, there is nobody to keep the screen and the base closes it.
    TavoPodiumCompetitionScreenElement* shown = currentlyDisplayedElement();
    auto* manager = shown ? dynamic_cast<TavoPodiumCompetitionManager*>(shown->eventManager) : nullptr;
    if (!manager) {
        TavoDynamicEventScreenPagedControllerBase::ViewWasDismissed();
        return;
    }
    // Closing ends what the pages had under way; only then is it known whether anything still runs.
    ForEachLayout([](TavoPodiumCompetitionScreenElement& e) { e.DismissKeepingLayout(); });
    if (!CanBeShownAgain()) {
        ::Destroy(&node());
        return;
    }
    // Hidden before it is handed over; PrepareForReuse() switches the node on again.
    node().SetActive(false);
    manager->KeepClosedScreen(*this);
}

// One layout that can't be reused rules out the whole screen, as does a missing template, an event
// being finished or a callback still set.
bool TavoPodiumCompetitionScreenController::CanBeShownAgain() const {
    if (isFinishingEvent || !onAnimationCompletedCallback.empty() || onDismissedCallback || !builtFrom) return false;
    for (const Ref<TavoPodiumCompetitionScreenElement>& e : instancedLayouts)
        if (!e || !e->CanBeShownAgain()) return false;
    // With no layouts the loop above passes without testing anything, so an empty list is refused
    // here.
    return !instancedLayouts.empty();
}

// Undoes the hiding, then resets the layouts, which still need initialising afterwards. The
// curtain flag goes back to false, so an opening behind curtains has to set it after this call.
void TavoPodiumCompetitionScreenController::PrepareForReuse() {
    openedWithCurtainTransition = false;
    node().SetAsLastSibling();
    node().SetActive(true);
    ShowLayout(KivoUIManagerBase::currentLayout());
    ForEachLayout([](TavoPodiumCompetitionScreenElement& e) { e.ResetForReuse(); });
}

void TavoPodiumCompetitionScreenController::DismissEventScreen() {
    // A screen that came in behind curtains leaves the same way; without a UI manager it falls
    // through to the ordinary dismissal.
    if (openedWithCurtainTransition) {
        if (Ref<TavoUIManager> ui = TavoUIManager::TavoInstance()) {
            ui->DismissViewWithCurtainsTransition(this, {});
            return;
        }
    }
    TavoDynamicEventScreenPagedControllerBase::DismissEventScreen();
}

// ---- element

bool TavoPodiumCompetitionScreenElement::isHistorySupported() const {
    return historyView && eventManager && eventManager->SupportsHistory();
}

bool TavoPodiumCompetitionScreenElement::isFinishing() const {
    return podiumController && podiumController->isFinishingEvent;
}

void TavoPodiumCompetitionScreenElement::Init(const TypeInfo& pageType, TavoIDynamicEventManager* manager,
                                              TavoIDynamicEventInstance* instance, std::string_view argEntryPoint,
                                              TavoIDynamicEventScreenPagedController* pagedController) {
    // Set ahead of the base initialisation because isFinishing() reads it and the footer depends
    // on that. A controller of another type leaves it null, and the layout then counts as not
    // finishing.
    podiumController = dynamic_cast<TavoPodiumCompetitionScreenController*>(pagedController);
    // Noted once, before the set-up below can switch the history page on or off. A later Init()
    // must not overwrite it, because ResetForReuse() restores the pages from these values.
    if (!templatePages_.taken)
        templatePages_ = {true, mainView && mainView->node().activeSelf(),
                          historyView && historyView->node().activeSelf()};
    TavoDynamicEventScreenPagedElementBase::Init(pageType, manager, instance, argEntryPoint, pagedController);
    // Opening on any page but the main one counts as having left it, so such a layout is not
    // reused.
    if (currentPageView.get() != mainView.get()) leftMainPage_ = true;
    ToggleHistoryScreenOnOffIfNeeded();
    // Opened straight on the history page, there is nowhere to go back to.
    if (isHistorySupported() && currentPageView.get() == historyView.get() && backButton)
        backButton->node().SetActive(false);
}

void TavoPodiumCompetitionScreenElement::ToggleHistoryScreenOnOffIfNeeded() {
    if (!isHistorySupported() || currentPageView.get() == historyView.get()) return;
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    if (!timers) return;
    // Laid out once while hidden, so the page is ready when first shown.
    Ref<TavoPodiumCompetitionHistoryScreenContentView> history = historyView;
    // Holds back reuse until the second timer has run; otherwise a screen closed between the two
    // could be kept with its history page still about to be switched.
    historyLayoutPending_ = true;
    timers->StartFrameTimer(1, {this, [history](KivoTimerBase&) {
                                    if (history) history->node().SetActive(true);
                                }});
    // The user may have opened the history page in the meantime; then it stays on.
    timers->StartFrameTimer(2, {this, [this, history](KivoTimerBase&) {
                                    historyLayoutPending_ = false;
                                    if (history && currentPageView.get() != history.get())
                                        history->node().SetActive(false);
                                }});
}

// leftMainPage_ stays set when the user comes back from the history page, so one visit there is
// enough to rule out reuse.
bool TavoPodiumCompetitionScreenElement::CanBeShownAgain() const {
    if (leftMainPage_ || historyLayoutPending_ || isFinishing() || !mainView || currentPageView.get() != mainView.get())
        return false;
    auto* main = dynamic_cast<TavoPodiumCompetitionScreenContentView*>(mainView.get());
    return main && main->CanBeShownAgain();
}

void TavoPodiumCompetitionScreenElement::DismissKeepingLayout() {
    if (currentPageView) currentPageView->Dismiss();
}

void TavoPodiumCompetitionScreenElement::ResetForReuse() {
    // Shown afresh, the first page is entered again (and logged as opened) as in a new screen.
    currentPageView = {};
    // PopulateContentViewsAndFooter() appends the history page at each initialisation, so without
    // this the list would hold it twice.
    allContentViews.clear();
    leftMainPage_ = false;
    if (auto* main = dynamic_cast<TavoPodiumCompetitionScreenContentView*>(mainView.get())) main->ResetForReuse();
    if (historyView) historyView->ResetForReuse();
    // The pages stand as made, so that each is set up as in a new screen before one is shown.
    if (templatePages_.taken) {
        if (mainView) mainView->node().SetActive(templatePages_.mainShown);
        if (historyView) historyView->node().SetActive(templatePages_.historyShown);
    }
}

void TavoPodiumCompetitionScreenElement::PopulateContentViewsAndFooter() {
    TavoDynamicEventScreenPagedElementBase::PopulateContentViewsAndFooter();
    if (isHistorySupported()) {
        allContentViews.emplace_back(historyView.get());
        historyView->Init(eventManager, optionalEventInstance, this);
        if (historyButton) {
            historyButton->SetCallback([this] { OnHistoryButtonPressed(); });
            // While an event is finishing, the history page is the next step and not a side trip,
            // so the button gets another label and no image.
            if (isFinishing()) historyButton->SetTextAndImage(KivoLocalization::Get(LocKey::KivoKey("NEXT")), nullptr);
        }
    } else if (historyView) {
        // A layout can carry a history page that its manager does not support; the page is then
        // hidden and left out of the page list.
        historyView->node().SetActive(false);
    }
}

void TavoPodiumCompetitionScreenElement::ConfigureFooterForMainScreen() {
    TavoDynamicEventScreenPagedElementBase::ConfigureFooterForMainScreen();
    // With history supported, a finishing event runs one way: there is no close button here and no
    // back button on the history page, so the user goes on through the history button and closes
    // there.
    if (closeButton) closeButton->node().SetActive(!isFinishing());
    if (historyButton) historyButton->node().SetActive(isHistorySupported());
}

void TavoPodiumCompetitionScreenElement::ConfigureFooterForPage(TavoDynamicEventScreenPagedContentView* page) {
    TavoDynamicEventScreenPagedElementBase::ConfigureFooterForPage(page);
    // For other pages, and for null, the base's footer stands unchanged.
    if (!page || page != historyView.get()) return;
    if (closeButton) closeButton->node().SetActive(true);
    if (backButton) backButton->node().SetActive(!isFinishing());
    if (historyButton) historyButton->node().SetActive(false);
}

void TavoPodiumCompetitionScreenElement::OnCloseButtonPressed() {
    Play(&TavoPodiumCompetitionAudioHooks::endAlternateCloseButton);
    if (podiumController) podiumController->DismissEventScreen();
}

void TavoPodiumCompetitionScreenElement::OnBackButtonPressed() {
    Play(&TavoPodiumCompetitionAudioHooks::statsBackButtonPressed);
    ShowPage(TavoDynamicEventMainScreenContentView::StaticType(), "Event_Hub");
}

void TavoPodiumCompetitionScreenElement::OnHistoryButtonPressed() {
    leftMainPage_ = true;
    // Read before ShowPage() changes the current page. The next-step sound belongs to the main
    // page of a finishing event; other presses get the history sound.
    const bool onMain = currentPageView.get() != historyView.get();
    Play(isFinishing() && onMain ? &TavoPodiumCompetitionAudioHooks::endAlternateNextButton
                                 : &TavoPodiumCompetitionAudioHooks::openHistoryPressed);
    ShowPage(TavoPodiumCompetitionHistoryScreenContentView::StaticType(), "Event_Hub");
}

void TavoPodiumCompetitionScreenElement::OnViewShown() {
    if (podiumController) podiumController->PlayAnimationCallback();
}

// ---- header

void TavoPodiumCompetitionScreenHeaderView::Init(TavoIDynamicEventManager*, TavoIDynamicEventInstance* instance,
                                                 TavoDynamicEventScreenPagedElementBase*) {
    // An instance of another type gives null; the header then hides its info button and has no
    // expiry date to count down to.
    optionalEventInstance = dynamic_cast<TavoPodiumCompetitionEventInstance*>(instance);
    if (infoButton) {
        if (optionalEventInstance) {
            // Drops the listener of an earlier Init(); otherwise they would add up and one press
            // would call OnClickEventInfoButton() several times.
            infoButton->onClick.RemoveAllListeners();
            TavoPodiumCompetitionEventInstance* podium = optionalEventInstance;
            infoButton->onClick.AddListener({this, [podium] { podium->OnClickEventInfoButton(); }});
        } else {
            infoButton->node().SetActive(false);
        }
    }
    if (timerContainer && optionalEventInstance)
        UpdateTimer();
    else if (timerLabel && timerContainer)
        timerContainer->SetActive(false);
}

void TavoPodiumCompetitionScreenHeaderView::UpdateTimer() {
    // Runs at each update, so it gives up early while the timer is hidden, whether itself or
    // through a parent.
    if (!timerContainer || !timerContainer->activeInHierarchy() || !optionalEventInstance || !timerLabel) return;
    timerTextUpdater.TryUpdateTimerWithServerTime(*timerLabel, optionalEventInstance->GetExpirationDate(), "", false);
}

void TavoPodiumCompetitionScreenHeaderView::DoUpdate() { UpdateTimer(); }

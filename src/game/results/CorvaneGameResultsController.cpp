/*
 * Drives the results screen across its layouts: data, page turns and emotes go to every layout
 * through ForEachLayout, while the trophy sequence and the rematch tweens run only in the
 * displayed one. SetDisplayContext has to come before the view is shown, because each element's
 * Init and the trophy sequence read the flag it sets. ViewWillBeShown fills the pages;
 * ViewWasShown then fetches the event banner, places the cross-promo tray and starts the winners'
 * emotes. The banner and the trophy sequence may be ready in either order, and
 * pendingEventBannerAnimations carries the request from one to the other. Dismissal undoes the
 * registrations made by Init before the node is destroyed.
 */
#include "game/results/CorvaneGameResultsController.h"

#include <algorithm>

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/end/KivoJigsawResults.h"
#include "connected/crosspromo/ui/KivoCrossPromoResultScreenTray.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionResultsBanner.h"
#include "dynamicevents/ui/TavoDynamicEventResultsBannerContent.h"
#include "dynamicevents/ui/TavoDynamicEventResultsBannerController.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "events/jigsaw/ui/KivoJigsawResultsDisplay.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/results/CorvaneResultsSupport.h"
#include "game/seats/CorvanePlayerBubble.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/ui/CorvaneUIManager.h"
#include "goals/progression/KivoProgressionManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/rematch/TavoLeaguesRematchManager.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentProgressionContentView.h"
#include "online/TavoOnlineGameManager.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {
constexpr int WINNERS_EMOTE = 1010;

CorvaneUIManager* UI() { return CorvaneUIManager::gameInstance(); }

// The bubbles of the winners' boxes on both pages.
std::vector<CorvanePlayerBubble*> WinnersBubbles(CorvaneGameResultsElements& e) {
    // Boxes or bubbles that are missing are left out, so callers can use every returned pointer
    // without a check. The choice rests on allyTeamWon, so it holds only after the element's Init.
    std::vector<CorvanePlayerBubble*> bubbles;
    for (CorvaneTeamScoreBox* box :
         e.allyTeamWon
             ? std::vector<CorvaneTeamScoreBox*>{e.pageOneAllyTeamBox.get(), e.pageTwoAllyTeamBox.get()}
             : std::vector<CorvaneTeamScoreBox*>{e.pageOneOpponentTeamBox.get(), e.pageTwoOpponentTeamBox.get()})
        if (box && box->teamEmoteBubble) bubbles.push_back(box->teamEmoteBubble.get());
    return bubbles;
}
}  // namespace

REFLECT(CorvaneGameResultsController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &CorvaneGameResultsController::layoutPrefabs);
    r.Field("bgDim", &CorvaneGameResultsController::bgDim);
}

// Settles whatever is moving before the panel is placed anew: tray first, then running animations,
// then the recentring, which reads the tray's and the banner's state for the new layout.
void CorvaneGameResultsController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI::HandleScreenSizeChanged(currentLayout);
    // Until it is pushed the banner is only a child here: nothing else tells it the screen turned.
    if (specialEventBanner) specialEventBanner->HandleScreenSizeChanged(currentLayout);
    if (node().activeInHierarchy())
        if (Ref<KivoCrossPromoResultScreenTray> tray = UI() ? UI()->resultsScreenCrossPromoTray : nullptr) {
            const bool show = ShouldCrossPromoTrayBeShown();
            // The opened position depends on the layout, so it is refreshed before the tray is
            // made visible.
            if (show) tray->UpdateTrayOpenedPosition(false);
            tray->UpdateCrossPromoTrayVisibility(show);
        }
    ForEachLayout([](CorvaneGameResultsElements& e) {
        if (CorvaneGameResultsElements::SupportsLeaguesPoints()) {
            if (e.pageTwoAllyTeamBox) e.pageTwoAllyTeamBox->SetLeaguesPointsAnimationEnd();
            if (e.pageTwoOpponentTeamBox) e.pageTwoOpponentTeamBox->SetLeaguesPointsAnimationEnd();
        }
        // More than a visual stop: in the element that is playing the rematch sequence this also
        // dismisses the results and starts the rematch game. In the others it returns at once.
        e.CancelRematchAnimation();
        // With false the screen counts as staying up, so the buttons become usable again and the
        // countdown that follows a loss keeps running.
        e.StopAllAnimations(false);
    });
    if (node().activeInHierarchy()) RecenterVerticallyInAvailableSpace();
    ForEachLayout([&currentLayout](CorvaneGameResultsElements& e) {
        if (e.specialOpponentProgressionWidget)
            e.specialOpponentProgressionWidget->HandleScreenSizeChanged(currentLayout);
    });
}

// Only the displayed layout's progress card is ticked; the cards of the other layouts stand still.
void CorvaneGameResultsController::DoUpdate(KivoTimeVals timeVals) {
    KivoMultiLayoutUI::DoUpdate(timeVals);
    if (CorvaneGameResultsElements* e = currentlyDisplayedElement())
        if (e->specialOpponentProgressionWidget) e->specialOpponentProgressionWidget->DoUpdate(timeVals);
}

// Every element is filled before the trophy plays, because Init decides allyTeamWon and
// PlayTrophyAnimation branches on it. Playing it in one element keeps the banner and the
// after-game action from being triggered once per layout.
void CorvaneGameResultsController::InitResultsInfo() {
    ForEachLayout([this](CorvaneGameResultsElements& e) { e.Init(*this); });
    if (displayedInEndGameFlow)
        if (CorvaneGameResultsElements* e = currentlyDisplayedElement()) e->PlayTrophyAnimation();
}

void CorvaneGameResultsController::ViewWillBeShown() {
    // Has to precede InitResultsInfo: page two hides its podium only if the jigsaw section is
    // already active when the page is set up.
    if (displayedInEndGameFlow) ConfigureJigsawResults();
    InitResultsInfo();
    RecenterVerticallyInAvailableSpace();
    if (CorvaneUIManager* ui = UI()) ui->SetToolbarShowing(false);
}

void CorvaneGameResultsController::ConfigureJigsawResults() {
    CorvaneGameLogic* logic = corvane_results::GameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    // The close callback tests this handle when it runs, since the view may have been destroyed by
    // then.
    Ref<CorvaneGameResultsController> self(this);
    kivo_jigsaw_results::Configure(
        {this,
         [this](const Shared<Texture>& icon, const Delegate<void()>& build, int count, bool daily) {
             // All layouts get the same puzzle data, so the section is still there after the
             // screen turns.
             ForEachLayout([&](CorvaneGameResultsElements& e) {
                 if (e.jigsawBuildPuzzleDisplay) e.jigsawBuildPuzzleDisplay->Configure(icon, build, count, daily);
             });
         },
         [] {
             if (CorvaneUIManager* ui = UI(); ui && ui->resultsScreenCrossPromoTray)
                 ui->resultsScreenCrossPromoTray->CloseCrossPromoTray(true);
         },
         // As Back does: the game's flow waits, and the board's play button or the toolbar's deals on.
         [self] {
             if (self)
                 if (CorvaneGameResultsElements* e = self->currentlyDisplayedElement()) e->CloseGameResultsScreen();
         }},
        deal && deal->type == KivoDealBase::Type::Daily);
}

// Runs once the view is in place. The banner is fetched before the tray is considered, because a
// banner rules the tray out.
void CorvaneGameResultsController::ViewWasShown() {
    if (Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance())
        specialEventBanner =
            Ref<TavoDynamicEventResultsBannerController>(events->TryGetDynamicEventResultsBanner(&node().transform()));
    if (specialEventBanner) {
        // A banner that is already leaving, or that does not support this layout, stays attached
        // but inactive.
        const bool shown = !specialEventBanner->isBeingDismissed &&
                           specialEventBanner->IsSupportedInCurrentLayout(KivoUIManagerBase::currentLayout());
        ForEachLayout([](CorvaneGameResultsElements& e) {
            if (e.specialEventBannerParent) e.specialEventBannerParent->SetActive(true);
        });
        specialEventBanner->node().SetActive(shown);
        // Room for the banner is kept before it rises: its rise ends where it stood when it began.
        RecenterVerticallyInAvailableSpace();
        if (pendingEventBannerAnimations) {
            // The flag is cleared before the push, so the banner is pushed once. No callback is
            // passed: either the trophy sequence has already gone on without the banner, or the
            // screen was opened outside the end-of-game flow and nothing is waiting.
            pendingEventBannerAnimations = false;
            if (specialEventBanner->node().activeSelf()) PushEventBanner(nullptr);
        }
    }
    if (Ref<KivoCrossPromoResultScreenTray> tray = UI() ? UI()->resultsScreenCrossPromoTray : nullptr) {
        // The tray is attached even when it will not be opened, so that a later change of screen
        // size can still bring it up.
        tray->AttachCrossPromoTray();
        // The results hide the toolbar, so the tray sits where the toolbar stood.
        if (ShouldCrossPromoTrayBeShown()) {
            tray->UpdateTrayOpenedPosition(false);
            tray->OpenCrossPromoTray(true);
        }
    }
    if (!TavoOnlineGameManager::IsPlayingAnOnlineGame()) PlayPersistentGameResultsEmote(WINNERS_EMOTE);
    // The tray may have opened since the last recentring, so the free space is measured once more.
    RecenterVerticallyInAvailableSpace();
}

void CorvaneGameResultsController::ViewWillBeDismissed() {
    // The banner is a view of its own once pushed, so it has to be sent away separately.
    DismissEventBanner();
    if (Ref<KivoCrossPromoResultScreenTray> tray = UI() ? UI()->resultsScreenCrossPromoTray : nullptr)
        tray->CloseCrossPromoTray(true);
    ClearAllPersistentGameResultsEmote(true);
    ForEachLayout([](CorvaneGameResultsElements& e) {
        // Locks the buttons for the length of the exit, so no press can start a second way out.
        e.SetNextButtonInteractable(false);
        // Passing true marks the element as leaving; an animation callback that still arrives then
        // no longer triggers the after-game action.
        e.StopAllAnimations(true);
        e.StopPlacementSound();
        // This and the next call withdraw what Init registered with longer-lived managers, before
        // ViewWasDismissed destroys the node.
        e.RemoveFrameRateLimiterBlocker();
        e.StopListeningForRewards();
    });
}

void CorvaneGameResultsController::ViewWasDismissed() {
    // If the view goes while the rematch sequence is still playing, this finishes it and starts
    // the game; otherwise it does nothing.
    ForEachLayout([](CorvaneGameResultsElements& e) { e.CancelRematchAnimation(); });
    // The view is used once: showing results again takes a new instance.
    Destroy(&node());
}

// Reports the key as handled on every path, even with no layout displayed, so the press is not
// passed on from here.
bool CorvaneGameResultsController::HandleBackButtonPressed() {
    CorvaneGameResultsElements* e = currentlyDisplayedElement();
    if (!e) return true;
    // In a league game's end-of-game flow the back key leads on like Next, so that the game's points are
    // taken; closing the view there would leave them pending for the next league game.
    if (displayedInEndGameFlow && CorvaneGameResultsElements::SupportsLeaguesPoints()) {
        // While the animations keep Next locked, the key is swallowed instead of skipping ahead.
        if (e->nextButton && e->nextButton->interactable()) e->OnNextButtonPressed();
        return true;
    }
    e->CloseGameResultsScreen();
    return true;
}

// Null while no layout is displayed; PlayTrophyAnimation reads the same parameters for its timing.
KivoPresentationParams* CorvaneGameResultsController::GetPresentationParams() {
    CorvaneGameResultsElements* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* CorvaneGameResultsController::GetPresentationTarget() {
    CorvaneGameResultsElements* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}

void CorvaneGameResultsController::SetDisplayContext(bool isDisplayingInEndGameFlow) {
    displayedInEndGameFlow = isDisplayingInEndGameFlow;
    // Each element keeps its own copy, which it reads when offering a rematch and when Next is
    // pressed.
    ForEachLayout([isDisplayingInEndGameFlow](CorvaneGameResultsElements& e) {
        e.displayedInEndGameFlow = isDisplayingInEndGameFlow;
    });
    // Outside the end-of-game flow no trophy sequence asks for the banner, so the request is left
    // here for ViewWasShown.
    if (!isDisplayingInEndGameFlow) pendingEventBannerAnimations = true;
}

void CorvaneGameResultsController::SetPodiumAnimationCompleteAction(std::function<void()> action) {
    // Stored in every layout, since whichever one is displayed will be the one to finish the
    // sequence.
    ForEachLayout([&action](CorvaneGameResultsElements& e) { e.onTrophyAnimationCompleteAction = action; });
}

void CorvaneGameResultsController::OnPageButtonDown(bool isLeftButtonPressed) {
    // Turning the page in all layouts together keeps the same page in view when the screen turns.
    ForEachLayout([isLeftButtonPressed](CorvaneGameResultsElements& e) { e.OnArrowButtonDown(isLeftButtonPressed); });
}

void CorvaneGameResultsController::OnRematchButton() {
    // The check also guards the manager pointers used below, which are followed without a test of
    // their own.
    if (!TavoLeaguesRematchManager::StaticHasRematchFeatureAvailableInApp()) return;
    // The answer may come after this view is gone, so the life token is tested before the captured
    // pointer is touched.
    TavoLeaguesManager::Instance()->rematchManager->Rematch([life = lifeToken(), this] {
        if (life->alive) PlayRematchAnimations();
    });
}

void CorvaneGameResultsController::PlayRematchAnimations() {
    CorvaneGameResultsElements* shown = currentlyDisplayedElement();
    // Every layout is locked and turned to page two, but only the shown one runs the tweens. That
    // way the rematch game is started by a single element.
    ForEachLayout([shown](CorvaneGameResultsElements& e) { e.PlayRematchAnimations(&e == shown); });
}

void CorvaneGameResultsController::DoEventBannerAnimationIfNeeded(std::function<void()> callback) {
    // The trophy sequence can end before ViewWasShown has fetched the banner. The flow is not held
    // up: the callback runs now, and the flag lets the banner be pushed later.
    if (!specialEventBanner) {
        pendingEventBannerAnimations = true;
        if (callback) callback();
        return;
    }
    // Cleared first, so ViewWasShown does not push the same banner again.
    pendingEventBannerAnimations = false;
    PushEventBanner(std::move(callback));
}

void CorvaneGameResultsController::PushEventBanner(std::function<void()> callback) {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    // With nothing to push the callback still runs, because the league points and the unlocking of
    // the buttons wait on it.
    if (!ui || !specialEventBanner) {
        if (callback) callback();
        return;
    }
    Ref<CorvaneGameResultsController> self(this);
    ui->ShowView(specialEventBanner.get(), {}, [self, callback] {
        // The banner may have been dismissed while it was sliding in, so both the view and the
        // banner are looked up again. Without content the flow goes straight on.
        TavoDynamicEventResultsBannerContent* content =
            self && self->specialEventBanner ? self->specialEventBanner->GetCurrentlyDisplayedContentForAnimations()
                                             : nullptr;
        if (!content) {
            if (callback) callback();
            return;
        }
        // The crowns fly from the user's own avatar on the second page.
        if (auto* podium = dynamic_cast<TavoPodiumCompetitionResultsBanner*>(content))
            if (CorvaneGameResultsElements* e = self->currentlyDisplayedElement(); e && e->pageTwoAllyTeamBox)
                if (e->pageTwoAllyTeamBox->leftAvatar)
                    podium->particleSource = Ref<Transform>(&e->pageTwoAllyTeamBox->leftAvatar->node().transform());
        // From here the content holds the callback and decides when the results flow continues.
        content->DoEventAnimations(callback);
    });
}

void CorvaneGameResultsController::DismissEventBanner() {
    if (!specialEventBanner) return;
    // The member is emptied before Dismiss is called, so anything that runs during the dismissal
    // already sees no banner. A second call, as when Dismiss is followed by ViewWillBeDismissed,
    // returns at once.
    Ref<TavoDynamicEventResultsBannerController> banner = std::move(specialEventBanner);
    specialEventBanner = {};
    banner->Dismiss();
}

void CorvaneGameResultsController::PlayPersistentGameResultsEmote(int emoteID) {
    ForEachLayout([emoteID](CorvaneGameResultsElements& e) {
        for (CorvanePlayerBubble* bubble : WinnersBubbles(e)) {
            // The bubble is emptied before the new emote is tried, so an earlier persistent emote
            // does not linger.
            bubble->ClearPersistentEmote(false, true);
            bubble->TryPlayEmote(corvane_results::PersistentScoreBoxEmote(emoteID));
        }
    });
}

void CorvaneGameResultsController::ClearAllPersistentGameResultsEmote(bool cancelImmediately) {
    ForEachLayout([cancelImmediately](CorvaneGameResultsElements& e) {
        // Only the winners' bubbles are cleared; the rematch sequence handles the opponents'
        // bubble itself.
        for (CorvanePlayerBubble* bubble : WinnersBubbles(e)) bubble->ClearPersistentEmote(false, cancelImmediately);
    });
}

// The tests go from general to particular: no event banner, a tray that is ready, then the shape
// of the screen. Tablets pass in either orientation, phones only in portrait and only if tall
// enough.
bool CorvaneGameResultsController::ShouldCrossPromoTrayBeShown() {
    if (specialEventBanner) return false;
    Ref<KivoCrossPromoResultScreenTray> tray = UI() ? UI()->resultsScreenCrossPromoTray : nullptr;
    if (!tray || !tray->IsResultScreenTrayReady()) return false;
    const KivoLayout& layout = KivoUIManagerBase::currentLayout();
    if (KivoLayout::IsMatch(layout.device, static_cast<int32_t>(LayoutDevices::Tablet))) return true;
    if (layout.orientation != static_cast<int32_t>(LayoutOrientations::Portrait)) return false;
    const float width = static_cast<float>(Camera::screenWidth());
    // The width test avoids a division by zero. A 1080 by 1920 screen gives 1.78 and passes the
    // cutoff of 1.732; 640 by 960 gives 1.5 and does not.
    return width > 0 && static_cast<float>(Camera::screenHeight()) / width >= GAME_RESULTS_TRAY_SMALL_PHONE_CUTOFF;
}

// Fits the panel between the progression bar above and the tray or banner below. It sets absolute
// values and adds nothing up, so it can be called as often as the surroundings change.
void CorvaneGameResultsController::RecenterVerticallyInAvailableSpace() {
    Ref<KivoProgressionController> progressionBar = UI() ? UI()->progressionBarController : nullptr;
    KivoProgressionElements* barElement = progressionBar ? progressionBar->currentElement() : nullptr;
    // A bar that is hidden or has no element for this layout takes no room.
    const float bar = KivoProgressionManager::instance() && progressionBar && progressionBar->visible() && barElement
                          ? barElement->GetHeight()
                          : 0;
    Ref<KivoCrossPromoResultScreenTray> resultsTray = UI() ? UI()->resultsScreenCrossPromoTray : nullptr;
    // The tray stands on the toolbar's offset from the screen's foot: the panel keeps clear of both.
    float tray = resultsTray && ShouldCrossPromoTrayBeShown() ? resultsTray->GetResultsTrayHeight(true) : 0;
    // A special event's banner hangs under the panel, in room kept for it as for the tray (the two never
    // show together): its layout's box, as scaled.
    if (specialEventBanner && !specialEventBanner->isBeingDismissed &&
        specialEventBanner->IsSupportedInCurrentLayout(KivoUIManagerBase::currentLayout()))
        if (Transform* target = specialEventBanner->GetPresentationTarget())
            if (auto* box = target->node().transformAs<RectTransform>())
                tray = std::max(tray, box->rect().height * box->localScale().y);
    if (auto* rect = node().transformAs<RectTransform>()) {
        Vector2 size = rect->sizeDelta();
        // With anchors stretched over the parent's height and a centred pivot, a bar of 100 and a
        // tray of 200 make the panel 300 shorter and move it up by 50. That leaves exactly 100
        // free above it and 200 below.
        size.y = -(bar + tray);
        rect->setSizeDelta(size);
        Vector2 pos = rect->anchoredPosition();
        pos.y = (tray - bar) / 2;
        rect->setAnchoredPosition(pos);
    }
}

void CorvaneGameResultsController::Dismiss(bool animate) {
    // Goes first, so the banner starts leaving together with the panel beneath it.
    DismissEventBanner();
    if (auto ui = UI()) ui->DismissView(this, {}, {}, animate, true, false);
}

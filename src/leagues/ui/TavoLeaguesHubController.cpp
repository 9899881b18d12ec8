/*
 * Runs the leagues hub: one controller over several layouts, each a TavoLeaguesHubElements with
 * its own header, leaderboard and next game footer. Changes of data go to every layout, so that a
 * rotation finds the hidden ones up to date, while per-frame updates and the end of game animation
 * go to the displayed one. Buttons report from the footer to the element and from there through
 * callbacks to the controller, which dismisses the hub or opens a popup. Closing comes in two
 * steps: animations stop when the dismissal begins, and objects, sounds and references are
 * released once it is over.
 */
#include "leagues/ui/TavoLeaguesHubController.h"

#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/manager/TavoAvatarManager.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/logging/KivoLogger.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "leagues/champions/TavoChampionsTierDefinition.h"
#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/ladder/TavoILeaguesGameLogic.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentProgressArchive.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "leagues/ui/TavoLeaguesPointsTallyBadge.h"
#include "leagues/ui/TavoLeaguesTravelAnimationBadge.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "leagues/ui/hub-views/TavoLeaguesHubLeaderboardLineItemView.h"
#include "leagues/ui/hub-views/TavoLeaguesHubLeaderboardListView.h"
#include "leagues/ui/hub-views/TavoLeaguesHubNextGameView.h"
#include "leagues/ui/hub-views/TavoLeaguesHubPlayerTierView.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "util/audio/KivoAudioManager.h"

REFLECT(TavoLeaguesHubElements) {
    using E = TavoLeaguesHubElements;
    r.Field("minimumPointsNumberLabelTravelDuration", &E::minimumPointsNumberLabelTravelDuration);
    r.Field("intendedTotalPointsNumberLabelTravelDuration", &E::intendedTotalPointsNumberLabelTravelDuration);
    r.Field("buttonClose", &E::buttonClose);
    r.Field("buttonHelp", &E::buttonHelp);
    r.Field("nextGameFooterContainer", &E::nextGameFooterContainer);
    r.Field("widgetPlacements", &E::widgetPlacements);
    r.Field("nextGameAnimationComponent", &E::nextGameAnimationComponent);
    r.Field("nextGameInAnimation", &E::nextGameInAnimation);
    r.Field("nextGameOutHoldAnimation", &E::nextGameOutHoldAnimation);
    r.Field("rulesetAnimation", &E::rulesetAnimation);
    r.Field("playerTier", &E::playerTier);
    r.Field("activeLeaguesSeasonPlayerTier", &E::activeLeaguesSeasonPlayerTier);
    r.Field("leaderboard", &E::leaderboard);
    // These names are what the template binds its buttons to, so Init adds no click handlers for
    // them; changing a string here breaks that binding.
    r.Op("HandleCloseButtonTapped", &E::HandleCloseButtonTapped);
    r.Op("HandleHelpButtonClicked", &E::HandleHelpButtonClicked);
}

REFLECT(TavoLeaguesHubController) {
    using C = TavoLeaguesHubController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("_dimmer", &C::_dimmer);
    // The two flags are registered without the leading underscore of their members, while _dimmer
    // keeps it. The string is what counts as the key.
    r.Field("onlyDimTablet", &C::_onlyDimTablet);
    r.Field("clickingDimmerDismissesView", &C::_clickingDimmerDismissesView);
}

namespace {
// Null when either the leagues manager or its UI manager is absent, so each caller tests the
// result.
TavoLeaguesUIManager* LeaguesUI() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    return leagues ? leagues->uiManager.get() : nullptr;
}
}  // namespace

namespace {
// The information popup waits while a finished league game's sequence is still to play.
void ShowInfoPopupUnlessAfterALeagueGame(TavoLeaguesManager& leagues) {
    TavoILeaguesGameLogic* leaguesLogic = leagues.GetLeaguesGameLogic();
    // All three conditions must hold. A finished deal that is not a leagues deal, or having no
    // leagues logic at all, still lets the popup through.
    const bool afterLeagueGame = leaguesLogic && leaguesLogic->IsLeaguesDeal() && leagues.IsCurrentGameCompleted();
    if (!afterLeagueGame) leagues.ShowLeaguesInfoPopupIfNeeded();
}
}  // namespace

// ---------------------------------------------------------------- elements

void TavoLeaguesHubElements::OnCreated() {
    KivoMultiLayoutElementBase::OnCreated();
    // The two sequences are made once per element and live as long as it does; cancelling stops
    // them but does not replace them.
    pointsNumberedLabelTweenerSequence = MakeShared<KivoTweenSequenceController>();
    playerRankPositionTweenerSequence = MakeShared<KivoTweenSequenceController>();
}

// Adds the footer that belongs to this layout, connects its callbacks and fills the header in use.
// The leaderboard and the footer get their content later, from Refresh.
void TavoLeaguesHubElements::Init() {
    // The template wires the close and help buttons to their handlers.
    if (TavoLeaguesUIManager* ui = LeaguesUI()) {
        if (!ui->GetLeaguesHubNextGameFooter(layoutType()))
            KivoLogger::LogError(
                "Leagues Hub: Unable to find matching next game footer prefab! Check lazy loading defs");
        // The test of nextGame keeps a second Init from adding another footer. Without a container
        // the copy goes directly under this element's node.
        if (Shared<Template> footer = ui->GetLeaguesHubNextGameFooter(layoutType()); footer && !nextGame)
            if (Node* copy = Instantiate(footer, nextGameFooterContainer ? &nextGameFooterContainer->node() : &node()))
                nextGame = Ref<TavoLeaguesHubNextGameView>(copy->GetComponent<TavoLeaguesHubNextGameView>());
        if (nextGame) {
            // The footer's callbacks capture this element, so they must not be called once it is
            // gone. A dismissal from the footer passes false and so does not count as a press of
            // the close button.
            nextGame->dismissRootViewAction = [this] { HandleCloseButtonClicked(false); };
            // Looks the callback up at the time of the press, because the controller assigns it
            // only after Init has returned; copying it here would store an empty one.
            nextGame->onSpecialOpponentOptOutButtonPressed = [this] {
                if (onSpecialOpponentOptOutClicked) onSpecialOpponentOptOutClicked();
            };
        }
    }
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // The widgets give way to the menu button; without a leagues manager they stay visible.
    if (widgetPlacements) widgetPlacements->SetActive(!(leagues && leagues->ShouldShowMenuButtonOnLeaguesHubUI()));
    if (TavoLeaguesHubPlayerTierView* header = GetActiveHeader()) header->Populate();
}

// Brings this layout in line with the current data. Scrolling comes last because the rows have to
// be populated before the user's row can be found.
void TavoLeaguesHubElements::Refresh(bool shouldScrollToPlayer, bool needsToPlayRankAnimation) {
    TavoLeaguesHubPlayerTierView* header = GetActiveHeader();
    // Shows the header in use and hides the other. If the header in use is missing, header is
    // null, nothing matches it and both are hidden.
    for (TavoLeaguesHubPlayerTierView* view : {playerTier.get(), activeLeaguesSeasonPlayerTier.get()})
        if (view) view->node().SetActive(view == header);
    if (header) header->Populate();
    if (leaderboard) leaderboard->Populate(needsToPlayRankAnimation, needsToPlayRankAnimation);
    if (nextGame) nextGame->Populate();
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (widgetPlacements) widgetPlacements->SetActive(!(leagues && leagues->ShouldShowMenuButtonOnLeaguesHubUI()));
    if (shouldScrollToPlayer) ScrollToPlayer();
}

// Asked afresh on each call, so the answer can change while the hub is open; the visible header
// follows only at the next Refresh.
bool TavoLeaguesHubElements::IsSeasonsHeaderEnabled() const {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    return leagues && leagues->areSeasonsActive();
}

TavoLeaguesHubPlayerTierView* TavoLeaguesHubElements::GetActiveHeader() const {
    // There is no falling back: with seasons active and no season header set the result is null,
    // even if playerTier exists.
    return IsSeasonsHeaderEnabled() ? activeLeaguesSeasonPlayerTier.get() : playerTier.get();
}

// The badge collection exists only on the season header, so outside seasons there is no transform
// to give.
RectTransform* TavoLeaguesHubElements::GetSeasonBadgeTransform() const {
    if (!IsSeasonsHeaderEnabled() || !activeLeaguesSeasonPlayerTier) return nullptr;
    return activeLeaguesSeasonPlayerTier->GetSeasonBadgeCollectionBadgeTransform();
}

void TavoLeaguesHubElements::ScrollToPlayer() {
    if (leaderboard) leaderboard->ScrollToPlayer(false);
}

void TavoLeaguesHubElements::AnimateScrollToPlayer() {
    if (leaderboard) leaderboard->AnimateScrollToPlayer();
}

void TavoLeaguesHubElements::SetLeaderboardListviewPlayerName(const std::string& nickname) {
    // Only changes a row that is already there; with no leaderboard or no row for the user the
    // name is dropped.
    if (auto* row = leaderboard ? leaderboard->GetLeaderboardPlayer() : nullptr) row->SetNickname(nickname);
}

void TavoLeaguesHubElements::UpdateSpecialOpponentLeaderboardLineItemState() {
    if (leaderboard) leaderboard->UpdateSpecialOpponentLeaderboardLineItemState();
}

void TavoLeaguesHubElements::OnLeaguesHubPointsAnimationFinished() {
    if (leaderboard) leaderboard->OnLeaguesHubPointsAnimationFinished();
}

void TavoLeaguesHubElements::DoUpdate(KivoTimeVals timeVals) {
    // Of the two headers only the season one is updated per frame; the plain one gets its content
    // from Populate alone.
    if (IsSeasonsHeaderEnabled() && activeLeaguesSeasonPlayerTier) activeLeaguesSeasonPlayerTier->DoUpdate(timeVals);
    if (leaderboard) leaderboard->DoUpdate(timeVals);
    if (nextGame) nextGame->DoUpdate(timeVals);
}

// Changes whether buttons react, not whether they are visible; the close button's visibility is
// set in CancelAllLeaderboardHubAnimations.
void TavoLeaguesHubElements::SetAllButtonsInteractable(bool interactable) {
    if (buttonClose) buttonClose->setInteractable(interactable);
    if (buttonHelp) buttonHelp->setInteractable(interactable);
    if (leaderboard) leaderboard->SetAllButtonsInteractable(interactable);
    if (nextGame) nextGame->SetAllButtonsInteractable(interactable);
}

// Tidies up this layout's side of closing, then passes the request to the controller. The flag is
// handed on untouched and matters only there, where it tells a press of the close button from
// other ways of leaving.
void TavoLeaguesHubElements::HandleCloseButtonClicked(bool userPressedCloseButton) {
    // The participants' pictures go; the table's seats take theirs again.
    TavoGameManager* game = TavoGameManager::tavoInstance();
    auto* avatars = game ? game->GetSubManager<TavoAvatarManager>() : nullptr;
    Ref<TavoAssetBundleAssetManager> assets = TavoAssetBundleAssetManager::instance();
    // Unloading and restoring go together: if the table's game logic, the avatar manager or the
    // asset manager is missing, neither is done.
    if (TavoGameManager::tavoGameLogic() && avatars && assets) {
        assets->UnloadAllLeaguesAvatarAssets();
        avatars->UpdateAllAvatars();
    }
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance()) {
        leagues->RefreshPointsAndRanks();
        leagues->RefreshIsPromoting();
    }
    if (onButtonCloseClicked) onButtonCloseClicked(userPressedCloseButton);
    if (nextGame && nextGame->rulesetEditViewActive) {
        if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
            if (TavoLeaguesAudioHooks* hooks = leagues->GetAudioHooks()) hooks->rulesetClose.Play();
        // This is the footer's own method, not the one of the same name in this class.
        nextGame->StartAnimationsForRulesetEditView(false, false, nullptr);
    }
}

void TavoLeaguesHubElements::HandleHelpButtonClicked() {
    TavoLeaguesUIManager* ui = LeaguesUI();
    if (!ui) return;
    // A champions tier run by weeks explains itself instead.
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // The champions manager is asked only when the user is in a champions tier. Promotion by a
    // points threshold gets the ordinary popup, like any other tier.
    if (leagues && leagues->IsInChampionsTier() && !leagues->championsManager->IsPromotingUsingPointsThreshold())
        ui->ShowChampionsLeaguesInfoPopup();
    else
        ui->ShowLeaguesInfoPopup();
}

void TavoLeaguesHubElements::HandleScreenSizeChanged(const KivoLayout& layout) {
    if (nextGame) nextGame->HandleScreenSizeChanged(layout);
}

// Plays the ruleset clip on the next game's animation component, in either direction, and reports
// through completion, which may be empty.
void TavoLeaguesHubElements::StartAnimationsForRulesetEditView(bool forwards, bool skipToEnd, Action completion) {
    // Ends a run still under way first, so that two tweens never drive the same component.
    if (rulesetAnimationTweener) rulesetAnimationTweener->EndTween(true, false);
    // With nothing to animate the completion still runs, at once, so a caller waiting for it can
    // go on.
    if (!nextGameAnimationComponent || !rulesetAnimation) {
        if (completion) completion();
        return;
    }
    Action done = std::move(completion);
    rulesetAnimationTweener =
        MakeShared<KivoEngineAnimationTweener>(nextGameAnimationComponent, rulesetAnimation, 0.0f,
                                               KivoITweener::TweenEasing::Linear, Delegate<void()>(this, [done] {
                                                   if (done) done();
                                               }));
    // The direction is given before the tween starts. With skipToEnd it is started all the same
    // and ended straight away, instead of taking a separate path.
    rulesetAnimationTweener->Play(forwards);
    rulesetAnimationTweener->Start();
    if (skipToEnd) rulesetAnimationTweener->EndTween(true, true);
}

// Puts the rows in their final state without animation: the user's label takes the given points,
// badges and the bots' movement icons go, and the rows are positioned last.
void TavoLeaguesHubElements::ForceUpdateLeaguesHub(int currentPoints) {
    if (!leaderboard) return;
    if (auto* user = leaderboard->GetLeaderboardPlayer()) {
        user->UpdatePlayerPointsNumberLabel(currentPoints);
        user->SetPointsBadgeActive(false);
    }
    for (auto* row : leaderboard->GetLeaderboardBots()) {
        row->SetMovementIconActive(false);
        row->SetPointsBadgeActive(false);
    }
    leaderboard->PositionLeaderboardParticipants();
}

// Moves the rows only; unlike ForceUpdateLeaguesHub it leaves labels, badges and icons alone.
void TavoLeaguesHubElements::ForceUpdateParticipantsNewRankPosition() {
    if (leaderboard) leaderboard->PositionLeaderboardParticipants();
}

// Cuts the running hub animations short and leaves the layout ready for use. The controller calls
// it after a change of layout, before it writes the final points into the rows.
void TavoLeaguesHubElements::CancelAllLeaderboardHubAnimations() {
    // The real-time waits go on: the ended fade-out may just have started the promotion's.
    CancelAllSequences();
    CancelAllTweeners();
    if (leaderboard) leaderboard->CancelAnimationsOnEachLineView();
    if (nextGame) nextGame->SetIsWaiting(false);
    // The close button stays hidden while the ruleset editor is open, so it cannot simply be
    // switched on here.
    if (buttonClose) buttonClose->node().SetActive(!(nextGame && nextGame->rulesetEditViewActive));
    // Buttons end up usable whatever state the interrupted animation had left them in.
    SetAllButtonsInteractable(true);
}

void TavoLeaguesHubElements::CancelAllSequences() {
    // The flags here differ from those in OnViewWillBeDismissed, which passes false as the second
    // argument too; the two groups of calls are not interchangeable.
    if (pointsNumberedLabelTweenerSequence) pointsNumberedLabelTweenerSequence->CancelSequence(false, true);
    if (pointsDisappearGenericTweener) pointsDisappearGenericTweener->EndTween(false, true);
    if (playerRankPositionTweenerSequence) playerRankPositionTweenerSequence->CancelSequence(false, true);
}

void TavoLeaguesHubElements::CancelAllTweeners() {
    if (pointsBadgeAnimationTweener) pointsBadgeAnimationTweener->EndTween(true, false);
    if (nextGameAnimationTweener) nextGameAnimationTweener->EndTween(true, false);
    if (scrollAboveFooter) scrollAboveFooter->EndTween(true, true);
    // The wait that stands in for a missing badge clip ends like the clip would.
    if (pointsBadgeFallbackWait_) pointsBadgeFallbackWait_->EndTween(true, false);
    // The footer keeps a delay and an emote of its own, which the tweeners above do not cover.
    if (nextGame) nextGame->CancelBloopDelayTweenAndSpecialOpponentEmote();
}

void TavoLeaguesHubElements::OnViewWillBeShown() {
    if (nextGame) nextGame->OnViewWillBeShown();
    if (leaderboard) leaderboard->OnViewWillBeShown();
}

// Stops everything that moves while the rows still exist; destroying is left to OnViewDismissed.
void TavoLeaguesHubElements::OnViewWillBeDismissed() {
    if (leaguesPointsTallyBadge) leaguesPointsTallyBadge->CancelTransitionAnimation();
    CancelAllTweeners();
    // The sequence would otherwise go on against rows that are about to be destroyed.
    if (pointsNumberedLabelTweenerSequence) pointsNumberedLabelTweenerSequence->CancelSequence(false, false);
    if (playerRankPositionTweenerSequence) playerRankPositionTweenerSequence->CancelSequence(false, false);
    if (pointsDisappearGenericTweener) pointsDisappearGenericTweener->EndTween(false, false);
    // CancelAllLeaderboardHubAnimations leaves the waits running, but a closing hub has to end
    // them as well.
    StopEndOfGameTimers();
}

void TavoLeaguesHubElements::OnViewDismissed() {
    if (nextGame) nextGame->OnViewDismissed();
    if (leaderboard) leaderboard->OnViewDismissed();
    // The tally badge is destroyed on its own account, and the reference is cleared so that a
    // second call finds nothing to destroy.
    if (leaguesPointsTallyBadge) Destroy(&leaguesPointsTallyBadge->node());
    leaguesPointsTallyBadge = nullptr;
}

// ---------------------------------------------------------------- controller

void TavoLeaguesHubController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    // The element's Init comes before its callbacks are assigned, which works because the footer's
    // handlers read them only when pressed.
    ForEachLayout([this](TavoLeaguesHubElements& element) {
        element.Init();
        element.onButtonCloseClicked = [this](bool pressed) { HandleCloseButtonClicked(pressed); };
        element.onSpecialOpponentOptOutClicked = [this] { HandleSpecialOpponentOptOutButtonClicked(); };
    });
    // The hub starts inactive. Until it is shown, HandleScreenSizeChanged therefore switches
    // layouts but stops short of updating the rows.
    node().SetActive(false);
}

void TavoLeaguesHubController::RefreshHub(bool shouldScrollToPlayer, bool needsToPlayRankAnimation) {
    // Hidden layouts are refreshed too, so that turning the device does not bring up old rows.
    ForEachLayout([&](TavoLeaguesHubElements& e) { e.Refresh(shouldScrollToPlayer, needsToPlayRankAnimation); });
}

void TavoLeaguesHubController::HandleEndGameLeaguesHubAnimation() {
    // Only the displayed layout plays the sequence; its end is reported to all of them by the
    // method below.
    if (TavoLeaguesHubElements* e = currentlyDisplayedElement()) e->HandleEndGameLeaguesHubAnimation();
}

void TavoLeaguesHubController::OnLeaguesHubPointsAnimationFinished() {
    ForEachLayout([](TavoLeaguesHubElements& e) { e.OnLeaguesHubPointsAnimationFinished(); });
}

void TavoLeaguesHubController::UpdatePlayersNicknameInHubs(const std::string& nickname) {
    ForEachLayout([&](TavoLeaguesHubElements& e) { e.SetLeaderboardListviewPlayerName(nickname); });
}

void TavoLeaguesHubController::UpdateSpecialOpponentLeaderboardLineItemState() {
    ForEachLayout([](TavoLeaguesHubElements& e) { e.UpdateSpecialOpponentLeaderboardLineItemState(); });
}

void TavoLeaguesHubController::ForceUpdateParticipantsNewRankPosition() {
    if (TavoLeaguesHubElements* e = currentlyDisplayedElement()) e->ForceUpdateParticipantsNewRankPosition();
}

// Dismisses the hub however it was closed, but tells the leagues manager only about a real press
// of the close button; the back button and the footer pass false.
void TavoLeaguesHubController::HandleCloseButtonClicked(bool userPressedCloseButton) {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this, {}, {}, true, true, true);
    if (userPressedCloseButton)
        if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
            leagues->OnLeaguesHubClosedThroughCancelButton();
}

// Asks the user first. On a yes the archive records the opt-out, the opponent is taken off the
// next match, and the footer of the displayed layout animates in.
void TavoLeaguesHubController::HandleSpecialOpponentOptOutButtonClicked() {
    TavoSpecialOpponentManager* manager = TavoSpecialOpponentManager::Current();
    Shared<TavoSpecialOpponentProgressArchive> archive =
        manager ? manager->GetActiveSpecialOpponentProgressArchive() : nullptr;
    // The archive is also null when there is no manager, so this one test covers the use of
    // manager below.
    if (!archive) return;
    Ref<TavoLeaguesHubController> self(this);
    manager->ShowSpecialOpponentOptOutPopup(
        archive,
        [self, archive] {
            archive->ProcessOptOutOfSpecialOpponentMatch();
            // Fetched again rather than captured, since the answer may come long after the popup
            // was opened.
            if (TavoSpecialOpponentManager* current = TavoSpecialOpponentManager::Current())
                current->AttemptToRemoveSpecialOpponentFromNextLeaguesMatch();
            // The hub may have closed while the popup was up; the opt-out itself is done by then
            // and does not depend on it.
            if (self)
                if (TavoLeaguesHubElements* e = self->currentlyDisplayedElement()) e->AnimateNextGameIn();
        },
        nullptr);
}

void TavoLeaguesHubController::DoUpdate(KivoTimeVals timeVals) {
    KivoMultiLayoutUI::DoUpdate(timeVals);
    // Hidden layouts get no per-frame updates.
    if (TavoLeaguesHubElements* e = currentlyDisplayedElement()) e->DoUpdate(timeVals);
}

void TavoLeaguesHubController::HandleScreenSizeChanged(const KivoLayout& layout) {
    TavoLeaguesHubElements* shown = currentlyDisplayedElement();
    // A resize that keeps both orientation and device class needs no other layout, so running
    // animations are left alone. Going from portrait to landscape fails the first test and
    // continues.
    if (shown && shown->layoutType().IsOrientationMatch(layout.orientation) &&
        shown->layoutType().IsDeviceMatch(layout.device))
        return;
    // Taken before the base class switches layouts; afterwards currentlyDisplayedElement may
    // return the new one and the old footer would be out of reach.
    Ref<TavoLeaguesHubNextGameView> oldFooter = shown ? shown->nextGame : nullptr;
    KivoMultiLayoutUI::HandleScreenSizeChanged(layout);
    if (TavoLeaguesHubElements* now = currentlyDisplayedElement()) {
        now->HandleScreenSizeChanged(layout);
        // The new layout must not carry on with animations, as its rows are set to their final
        // state below.
        now->CancelAllLeaderboardHubAnimations();
        // An open ruleset editor stays open across the turn, on the same ruleset.
        if (TavoLeaguesHubNextGameView* footer = now->nextGame.get();
            footer && footer->rulesetEditView && oldFooter && oldFooter.get() != footer)
            footer->SyncFromOldLayout(*oldFooter);
    }
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!TavoLeaguesManager::IsLeaguesEnabled() || !leagues || !node().activeInHierarchy()) return;
    // Without data for the user the label is set to 0 points.
    const int points = leagues->humanPlayerParticipantData ? leagues->humanPlayerParticipantData->currentPoints : 0;
    ForEachLayout([points](TavoLeaguesHubElements& e) { e.ForceUpdateLeaguesHub(points); });
    ShowInfoPopupUnlessAfterALeagueGame(*leagues);
    // No scrolling and no rank animation: a rotation should not look like a new result.
    if (TavoLeaguesHubElements* now = currentlyDisplayedElement()) now->Refresh(false, false);
}

void TavoLeaguesHubController::ViewWillBeShown() {
    // Every layout opens on the user's row, so a rotation while the hub is up shows the same place.
    // Hidden layouts stand where the shown one will stand, in case the device turns meanwhile.
    auto ui = KivoUIManagerBase::instance();
    TavoLeaguesHubElements* shown = currentlyDisplayedElement();
    ForEachLayout([&](TavoLeaguesHubElements& e) {
        e.OnViewWillBeShown();
        // Each hidden layout is put at the end of its opening tween by sampling it at 1, without
        // playing it. One that lacks a target or parameters is left where it is.
        if (&e != shown && ui) {
            Transform* target = e.GetPresentationTarget();
            KivoPresentationParams* params = e.GetPresentationParams();
            if (target && params)
                if (Shared<KivoTweenerBase> tween =
                        ui->CreateTweener(*target, params->presentParameters, false, nullptr))
                    tween->SampleTween(1, false);
        }
        // Done for the displayed layout as well, after OnViewWillBeShown has prepared the
        // leaderboard.
        e.ScrollToPlayer();
    });
    // A promotion may follow the hub's counting; its fanfare should not wait on the disk.
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
        if (KivoAudioHook* hook = leagues->GetAudio(TavoLeaguesAudioType::NewTierPopupSound)) hook->Preload();
}

void TavoLeaguesHubController::ViewWasShown() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues) return;
    // The popup check comes before the manager hears that the hub is up, and the manager is told
    // whether or not the popup was held back.
    ShowInfoPopupUnlessAfterALeagueGame(*leagues);
    leagues->OnLeaguesHubUIShown();
}

void TavoLeaguesHubController::ViewWillBeDismissed() {
    ForEachLayout([](TavoLeaguesHubElements& e) { e.OnViewWillBeDismissed(); });
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance(); leagues && leagues->seasonsManager)
        if (Ref<TavoLeaguesTravelAnimationLeaguesBadge> flying = leagues->seasonsManager->leaguesAnimatedLeaguesBadge) {
            flying->CancelTransitionAnimation();
            Destroy(&flying->node());
            leagues->seasonsManager->leaguesAnimatedLeaguesBadge = nullptr;
        }
}

void TavoLeaguesHubController::ViewWasDismissed() {
    ForEachLayout([](TavoLeaguesHubElements& e) { e.OnViewDismissed(); });
    // The fanfare kept ready for a promotion goes with the hub; a last note still sounding is cut first.
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
        if (KivoAudioHook* hook = leagues->GetAudio(TavoLeaguesAudioType::NewTierPopupSound)) {
            if (Ref<KivoAudioManager> audio = KivoAudioManager::instance())
                audio->StopRequestsForAudioHook(hook, false);
            hook->UnloadClip();
        }
    // The UI manager lets go of the hub before its node is destroyed at the end of this method.
    if (TavoLeaguesUIManager* ui = LeaguesUI()) ui->ClearHubReferences();
    // Closed on a finished game, the hub leaves an empty table: Play is the way on, so it glows.
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
        if (KivoGameLogic* logic = leagues->GetGameLogic(); logic && logic->ShouldGlowPlayButton())
            if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->StartPlayButtonGlow();
    // A dismissed hub is not kept for reuse, so this has to stay the last step.
    Destroy(&node());
}

bool TavoLeaguesHubController::HandleBackButtonPressed() {
    // Passes false, so leaving by the back button is not reported as a press of the close button.
    // The press counts as handled in every case.
    HandleCloseButtonClicked(false);
    return true;
}

// This and GetPresentationTarget answer for the displayed layout, so the result changes with a
// rotation and is null when no layout is displayed.
KivoPresentationParams* TavoLeaguesHubController::GetPresentationParams() {
    TavoLeaguesHubElements* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* TavoLeaguesHubController::GetPresentationTarget() {
    TavoLeaguesHubElements* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}

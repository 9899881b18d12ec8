/*
 * Builds and steers the screen views of a card table: seats, score boxes, turn timer, banners,
 * decision windows and results. DoFirstUpdate makes the standing views from prefab paths, DoUpdate
 * keeps banners and hints from overlapping, and HandleScreenResize passes the current layout on to
 * the views. Decision views are made on demand with the game logic's callbacks, and a non-null
 * controller member marks a question that is still open. The dealer token sequence links a round's
 * opening to the deal, since its landing is what lets the logic continue. When all views are swept
 * away at once, the ones the game waits for are remembered and shown again once no other view is
 * displayed.
 */
#include "game/ui/CorvaneUIManager.h"

#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/cards/KivoCardStackBackground.h"
#include "cardtable/playfield/KivoPlayfieldPositioner.h"
#include "celebrations/banners/KivoQuickVictoryAnimationSequence.h"
#include "celebrations/banners/KivoVictoryAnimation.h"
#include "celebrations/banners/KivoVictoryAnimationSequence.h"
#include "celebrations/banners/KivoVictoryExperienceAnimation.h"
#include "celebrations/banners/KivoVictoryExperienceAnimationSequence.h"
#include "connected/crosspromo/ui/KivoCrossPromoResultScreenTray.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/timers/KivoTimerBase.h"
#include "daily/challenges/ui/screen/KivoDailyChallengesController.h"
#include "engine/animation/Animator.h"
#include "engine/base/StaticReset.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSheet.h"
#include "engine/ui/controls/Button.h"
#include "game/app/CorvaneGameManager.h"
#include "game/app/CorvaneLazyLoadingDefinitions.h"
#include "game/hints/CorvaneHintManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/results/CorvaneGameResultsController.h"
#include "game/results/CorvaneRoundResultsController.h"
#include "game/rules/cards/CorvaneCard.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/seats/CorvanePlayerBubble.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/table/CorvanePlayfield.h"
#include "game/table/CorvanePlayfieldParameters.h"
#include "game/table/CorvanePlayfieldPositioner.h"
#include "game/ui/CorvaneAltDiscardController.h"
#include "game/ui/CorvaneBiddingAnimationParameters.h"
#include "game/ui/CorvaneBiddingController.h"
#include "game/ui/CorvaneBiddingPipController.h"
#include "game/ui/CorvaneGoingAloneController.h"
#include "game/ui/CorvaneUISupport.h"
#include "game/ui/TurnTimerUIController.h"
#include "goals/boosts/TavoBoostManager.h"
#include "goals/boosts/TavoBoostWidgetTrackers.h"
#include "goals/daily/KivoGoalsManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/KivoListViewController.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/menus/hud/KivoHintsBannerController.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/progression/KivoProgressionElements.h"
#include "ui/tweens/KivoColorTweener.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/toasts/KivoPlayfieldButtonToast.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/ghosts/KivoMultiplayerBarController.h"
#include "weekly/ghosts/KivoMultiplayerGhostMatchReplayer.h"

REFLECT(CorvaneUIManager) {
    using M = CorvaneUIManager;
    r.Field("wrenPrefabDefs", &M::wrenPrefabDefs);
    r.Field("uiCorvaneRoot", &M::uiCorvaneRoot);
    r.Field("backgroundUIGroup", &M::backgroundUIGroup);
    r.Field("roundStartPhoneAnimator", &M::roundStartPhoneAnimator);
    r.Field("roundStartPhoneLandscapeAnimator", &M::roundStartPhoneLandscapeAnimator);
    r.Field("roundStartTabAnimator", &M::roundStartTabAnimator);
    r.Field("dealerStartPhoneAnimator", &M::dealerStartPhoneAnimator);
    r.Field("dealerStartTabAnimator", &M::dealerStartTabAnimator);
    r.Field("trumpDeclarePhoneAnimator", &M::trumpDeclarePhoneAnimator);
    r.Field("trumpDeclarePhoneLandscapeAnimator", &M::trumpDeclarePhoneLandscapeAnimator);
    r.Field("trumpDeclareTabAnimator", &M::trumpDeclareTabAnimator);
    r.Field("animatorBiddingOverlay", &M::animatorBiddingOverlay);
    r.Field("roundStartPhoneRoundNumberText", &M::roundStartPhoneRoundNumberText);
    r.Field("roundStartTabRoundNumberText", &M::roundStartTabRoundNumberText);
    r.Field("trumpDeclareTextPhone", &M::trumpDeclareTextPhone);
    r.Field("trumpDeclareTextPhoneLandscape", &M::trumpDeclareTextPhoneLandscape);
    r.Field("trumpDeclareTextTab", &M::trumpDeclareTextTab);
    r.Field("hintBanner", &M::hintBanner);
    r.Field("corvaneCardSlamTextAnimation", &M::corvaneCardSlamTextAnimation);
    r.Field("corvaneRoundLastPlaceAnimation", &M::corvaneRoundLastPlaceAnimation);
    r.Field("corvaneRoundLastPlaceExperienceAnimation", &M::corvaneRoundLastPlaceExperienceAnimation);
    r.Field("corvaneBrokenAnimation", &M::corvaneBrokenAnimation);
    r.Field("hintLabelParent", &M::hintLabelParent);
    r.Field("hintTextSpriteAsset", &M::hintTextSpriteAsset);
    r.Field("corvanePlayButtonSprite", &M::corvanePlayButtonSprite);
    r.Field("biddingAnimationParameters", &M::biddingAnimationParameters);
    r.Field("useExtendedHintBannerWidth", &M::useExtendedHintBannerWidth);
    r.Field("orderUp_Spades", &M::orderUp_Spades);
    r.Field("orderUp_Diamonds", &M::orderUp_Diamonds);
    r.Field("orderUp_Clubs", &M::orderUp_Clubs);
    r.Field("orderUp_Hearts", &M::orderUp_Hearts);
    // Registered beside the fields because the round-start banner's clip calls it;
    // HandleUIForNewRound calls it directly just when there is no such banner.
    r.Op("ShowDealerToken", &M::ShowDealerToken);
}

// Trigger names are hashed once at start-up, so that setting a trigger later passes an int and not
// a string.
const int CorvaneUIManager::Intro = Animator::StringToHash("Intro");
const int CorvaneUIManager::Hide = Animator::StringToHash("Hide");
const int CorvaneUIManager::Highlight = Animator::StringToHash("Highlight");
const int CorvaneUIManager::Move = Animator::StringToHash("Move");

namespace {
constexpr auto TRUMP_DECLARE = LocKey::GameKey("TRUMP_DECLARE");

// The manager that gameInstance() hands out. It is set in OnCreated and emptied in OnDestroyed, or
// by the static reset, so callers have to expect null before and after a manager's life.
Ref<CorvaneUIManager> gGameInstance;
// The comma expression registers the reset as a side effect of initialising the bool. OnCreated
// names the constant in a void cast, which counts as a use and changes nothing.
const bool kResets = (StaticReset::Register([] { gGameInstance = {}; }), true);

/// Shows an animator's banner again: a live one replays its intro, a switched-off one wakes up.
void IntroOrActivate(Animator* animator) {
    if (!animator) return;
    // The test takes in the parents too: a node that is on under a switched-off parent goes to the
    // second branch, and no trigger is set on it.
    if (animator->node().activeInHierarchy())
        animator->SetTrigger(CorvaneUIManager::Intro);
    else
        animator->node().SetActive(true);
}

// Declared ahead because DoUpdate needs it, while its definition stands with the other banner
// placement helpers further down, in the same unnamed namespace.
bool InShownTopBar(KivoHintsBannerController& banner, KivoHeaderController* header);
}  // namespace

CorvaneUIManager* CorvaneUIManager::gameInstance() { return gGameInstance.get(); }

CorvaneUIManager::CorvaneUIManager() = default;

void CorvaneUIManager::OnCreated() {
    (void)kResets;
    TavoUIManager::OnCreated();
    // The newest manager takes over without asking whether another one still holds the place;
    // OnDestroyed allows for that by comparing before it clears.
    gGameInstance = Ref<CorvaneUIManager>(this);
    // The toast element gets a function and not a seat, so the seat is looked up at the moment of
    // use and follows a change of layout. It captures nothing and answers null while seat displays
    // are missing.
    KivoEventPlayfieldButtonToastElement::userSeat = []() -> RectTransform* {
        CorvanePlayerHUDController* huds = CorvanePlayerHUDController::gameInstance();
        CorvanePlayerHUD* user = huds ? huds->GetActiveHUDByIndex(0) : nullptr;
        return user ? user->node().transformAs<RectTransform>() : nullptr;
    };
}

void CorvaneUIManager::OnDestroyed() {
    // The delayed steps capture this manager, so they are stopped before it goes.
    for (auto& wait : waits_) StopRoutine(wait);
    waits_.clear();
    // Just the current holder clears the shared references. If manager A is created, then B, and A
    // is destroyed last, the comparison fails for A and B's instance and seat lookup stay in
    // place.
    if (gGameInstance.get() == this) {
        gGameInstance = {};
        KivoEventPlayfieldButtonToastElement::userSeat = {};
    }
    TavoUIManager::OnDestroyed();
}

// Null is an ordinary answer, when no game logic stands; the callers here test for it and do
// without the logic's part.
CorvaneGameLogic* CorvaneUIManager::gameLogic() const { return corvane_ui::GameLogic(); }

// Suits count from 1, so 0 falls to the default case and yields an empty handle, as does 5 or a
// negative value. Callers have to be ready for no sprite.
Shared<Sprite> CorvaneUIManager::GetOrderUpSprite(int suit) const {
    switch (suit) {
        case 1:
            return orderUp_Spades;
        case 2:
            return orderUp_Diamonds;
        case 3:
            return orderUp_Clubs;
        case 4:
            return orderUp_Hearts;
        default:
            return {};
    }
}

KivoLazyLoadingDefinitions* CorvaneUIManager::prefabDefs() const { return wrenPrefabDefs.get(); }

// Takes a pointer to member, so one helper serves each prefab field of the definitions. Without
// definitions the path is empty, which DoFirstUpdate takes as a sign to leave that view out.
std::string CorvaneUIManager::ViewPath(KivoStringBackedSceneObjectAsset CorvaneLazyLoadingDefinitions::*path) const {
    if (!wrenPrefabDefs) return {};
    return KivoStringBackedAsset::ResourcesPathOf(((*wrenPrefabDefs).*path).assetPath());
}

// ---- life cycle

void CorvaneUIManager::DoFirstUpdate() {
    // The steps below depend on their order: views are made first, then registered as persistent
    // and initialised, and HandleScreenResize comes after them so that it finds the views made
    // here.
    TavoUIManager::DoFirstUpdate();
    // The game's inline icons and suits, named by texts such as <sprite="TMP-Corvane_Icons" name=...>.
    for (const char* sheet : {"TMP-Corvane_Icons", "FontSuits2Color", "FontSuitsGold"})
        if (auto found = SpriteSheet::FromFolder(std::string("art/cards/sprites/") + sheet, sheet);
            found && !found->sprites().empty())
            SpriteSheet::Register(found);
    // Text that names no sheet, such as the suit symbols of the hints, takes the plain suits.
    if (auto suits = SpriteSheet::FromFolder("art/cards/sprites/Default", std::string(SpriteSheet::kDefaultName));
        suits && !suits->sprites().empty())
        SpriteSheet::Register(suits);
    // Common parent of the seat, score, bubble, timer and pip views. Sharing it is what lets their
    // sibling order decide which draws over which; without a background group a null parent is
    // passed on.
    Node* group = backgroundUIGroup ? &backgroundUIGroup->node() : nullptr;
    if (std::string path = ViewPath(&CorvaneLazyLoadingDefinitions::corvaneTeamScoreBoxController); !path.empty())
        teamScoreBoxController =
            Ref<CorvaneTeamScoreBoxController>(InstantiateMultiLayoutUI<CorvaneTeamScoreBoxController>(path, group));
    if (std::string path = ViewPath(&CorvaneLazyLoadingDefinitions::corvanePlayerHUDController); !path.empty()) {
        playerHUDs = Ref<CorvanePlayerHUDController>(InstantiateMultiLayoutUI<CorvanePlayerHUDController>(path, group));
        if (playerHUDs) playerHUDs->node().SetActive(true);
    }
    // Made with the other seat views; the emote UI manager takes them as its bubbles.
    if (std::string path = ViewPath(&CorvaneLazyLoadingDefinitions::corvanePlayerBubblesController); !path.empty())
        playerBubblesController =
            Ref<CorvanePlayerBubblesController>(InstantiateMultiLayoutUI<CorvanePlayerBubblesController>(path, group));
    if (std::string path = ViewPath(&CorvaneLazyLoadingDefinitions::turnTimerControllerPath); !path.empty()) {
        turnTimerUIController =
            Ref<TurnTimerUIController>(InstantiateMultiLayoutUI<TurnTimerUIController>(path, group));
        if (turnTimerUIController) turnTimerUIController->node().SetActive(true);
    }
    // With pips switched off at this point no controller is made, and UpdateBidPipVisibility then
    // does nothing until InitializeBidPips is called.
    if (CorvaneBiddingPipController::PipsEnabled()) InitializeBidPips();
    // This popup is made up front, kept hidden and used again for each round, unlike the game
    // results, which ShowResultsMenu makes when they are needed.
    if (std::string path = ViewPath(&CorvaneLazyLoadingDefinitions::roundResultsCorvanePopupPath); !path.empty()) {
        Node* parent = uiCorvaneRoot ? &uiCorvaneRoot->node() : nullptr;
        corvaneRoundResultsControllerV2 =
            Ref<CorvaneRoundResultsController>(InstantiateMultiLayoutUI<CorvaneRoundResultsController>(path, parent));
        if (corvaneRoundResultsControllerV2) corvaneRoundResultsControllerV2->node().SetActive(false);
    }
    if (std::string path = ViewPath(&CorvaneLazyLoadingDefinitions::playfieldBoostWidgetPath);
        !path.empty() && backgroundUIGroup)
        if (Node* anchor = Instantiate(Template::Load(path), &backgroundUIGroup->node())) {
            playfieldBoostWidget = Ref<TavoBoostWidgetUIAnchor>(anchor->GetComponent<TavoBoostWidgetUIAnchor>());
            anchor->SetActive(true);
        }
    // The hints share the seats' group, so that the emote menu can stand above them; a lesson
    // still reads over the seat views made just now.
    if (hintBanner)
        if (Node* hints = hintBanner->node().parent(); hints && group && hints->parent() == group)
            hints->SetAsLastSibling();
    if (toolBar) AddPersistentView(toolBar.get());
    if (inGameHeader) {
        AddPersistentView(inGameHeader.get());
        inGameHeader->SetSettingsButtonCallback({this, &TavoUIManager::OnSettingButtonPressed});
    }
    if (playerHUDs) AddPersistentView(playerHUDs.get());
    if (teamScoreBoxController) AddPersistentView(teamScoreBoxController.get());
    if (hintBanner) {
        hintBanner->Init(&currentLayout(), &supportedLayouts());
        // Set on the label of each layout and not just the one shown, because a turn of the screen
        // brings up a different label object.
        if (hintTextSpriteAsset)
            hintBanner->ForEachLayout([this](KivoHintsBannerElements& e) {
                if (e.hintLabel) e.hintLabel->setSpriteSheet(hintTextSpriteAsset);
            });
        hintBanner->node().SetActive(false);
    }
    HideTitleGenderTabs();
    if (youWinVictoryAnimation) youWinVictoryAnimation->Init(&currentLayout(), &supportedLayouts());
    if (quickYouWinVictoryAnimation) quickYouWinVictoryAnimation->Init(&currentLayout(), &supportedLayouts());
    if (experienceVictoryAnimation) experienceVictoryAnimation->Init(&currentLayout(), &supportedLayouts());
    if (corvaneCardSlamTextAnimation) corvaneCardSlamTextAnimation->Init(&currentLayout(), &supportedLayouts());
    if (corvaneRoundLastPlaceAnimation) corvaneRoundLastPlaceAnimation->Init(&currentLayout(), &supportedLayouts());
    if (corvaneRoundLastPlaceExperienceAnimation)
        corvaneRoundLastPlaceExperienceAnimation->Init(&currentLayout(), &supportedLayouts());
    if (corvaneBrokenAnimation) corvaneBrokenAnimation->Init(&currentLayout(), &supportedLayouts());
    // Run once by hand, so the new views take the current layout without waiting for the first
    // real resize.
    HandleScreenResize();
    // Applies the stored handedness now, since HandleHandednessChanged reports later changes and
    // would leave the toolbar in its default arrangement until then.
    if (Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance(); manager && toolBar)
        if (KivoUserSettings* settings = manager->baseSettings())
            toolBar->HandleHandednessChanged(settings->handedness.value());
    // This is a setting of the whole input system and not of this manager: from here on other
    // screens get single touches too.
    Input::setMultiTouchEnabled(false);
    // The hint button starts out disabled; whoever has a hint to offer must enable it.
    if (toolBar) toolBar->SetInteractionWithToolbarButton(KivoToolbarButtons::Hint, false);
}

void CorvaneUIManager::DoUpdate(KivoTimeVals timeVals) {
    TavoUIManager::DoUpdate(timeVals);
    // The banner in the top bar makes room for the experience header while it stands there.
    if (hintBanner && progressionBarController && progressionBarController->visible() != hintBannerBesideExperience &&
        hintBanner->node().activeInHierarchy())
        PositionHintBanner();
    // A turn of the screen swaps the bar for the other layout's: a banner meant for the bar follows it there
    // once the new bar stands, instead of staying on the table or in the bar that was put away.
    else if (hintBanner && hintBannerInTopBar && hintBanner->node().activeSelf() &&
             !InShownTopBar(*hintBanner, inGameHeader.get()))
        PositionHintBanner();
    // Both hiding steps judge by the banner's parent, which PositionHintBanner may just have
    // changed, so they come after it.
    HideHintUnderTopBarBanner();
    HideGhostMatchBarUnderTopBarText();
    // The bar is made again of the kind the profile asks for once its switch is read: the new one hides them too.
    if (progressionBarController.get() != genderTabsHiddenOn_.get()) HideTitleGenderTabs();
    if (playerBubblesController) playerBubblesController->DoUpdate(timeVals);
    // The dismiss methods here leave this flag alone. It clears itself on the first frame on which
    // the results are no longer displayed, and ShowResultsMenu sets it again.
    if (isShowingGameResultsController) {
        if (gameResultsController && IsViewDisplayed(gameResultsController.get()))
            gameResultsController->DoUpdate(timeVals);
        else
            isShowingGameResultsController = false;
    }
}

// Remembers which bar was treated, null included, so DoUpdate's comparison leads back here just
// when the bar object has been exchanged for another.
void CorvaneUIManager::HideTitleGenderTabs() {
    // The titles list offers no gender tabs here; the level-up popup asks when a title needs it.
    genderTabsHiddenOn_ = progressionBarController;
    if (progressionBarController) progressionBarController->SetGenderSelectionAvailable(false);
}

// Answers for the moment banner and for the trump banner of the current layout; the trump
// animators of other layouts are not looked at.
bool CorvaneUIManager::TopBarBannerShown() {
    if (corvaneCardSlamTextAnimation && corvaneCardSlamTextAnimation->node().activeInHierarchy()) return true;
    Animator* declare = GetTrumpDeclareAnimator();
    if (!declare || !declare->node().activeInHierarchy()) return false;
    // An active node is not proof enough, because the banner may have faded out and stayed
    // switched on. The alpha with the parents' groups counted in decides, and 0.01 or less counts
    // as gone.
    return CanvasGroup::EffectiveAlpha(&declare->node()) > 0.01f;
}

// Switches the inner banner element of each layout and leaves the controller's own node as it is.
// Code that asks whether a lesson is up by that node's active state therefore still gets a yes
// while the lesson is covered.
void CorvaneUIManager::HideHintUnderTopBarBanner() {
    if (!hintBanner) return;
    // The trump and moment banners stand in the top bar: a lesson there gives way while one is up, rather
    // than showing its text's ends around it, and comes back as it was once the banner has gone.
    const bool inBar = hintBannerTableParent && hintBanner->node().transform().parent() != hintBannerTableParent.get();
    // Also true when the lesson stands on the table, so elements hidden in the bar come back if
    // the banner moves out meanwhile. Before the first placement in the bar hintBannerTableParent
    // is null, inBar is false and the lesson shows.
    const bool show = !(inBar && TopBarBannerShown());
    hintBanner->ForEachLayout([show](KivoHintsBannerElements& e) {
        if (e.hintBanner && e.hintBanner->node().activeSelf() != show) e.hintBanner->node().SetActive(show);
    });
}

void CorvaneUIManager::HideGhostMatchBarUnderTopBarText() {
    CorvaneGameLogic* logic = gameLogic();
    // Just this kind of replayer carries a score bar; for any other kind the cast gives null and
    // the method ends without touching anything.
    auto* race =
        logic ? dynamic_cast<KivoMultiplayerBarGhostMatchReplayer*>(logic->multiplayerReplayer.get()) : nullptr;
    KivoMultiplayerBarController* bar = race ? race->multiplayerBar : nullptr;
    if (!bar) return;
    // The text tells the user what to do now, so it keeps the band; the score comes back once it has gone.
    const bool textInBar = hintBanner && hintBannerTableParent && hintBanner->node().activeInHierarchy() &&
                           hintBanner->node().transform().parent() != hintBannerTableParent.get();
    // The active state is compared before it is set, as this runs each frame. A lesson hidden by a
    // trump banner still counts as text in the bar, so the score does not flash up for the time of
    // the banner.
    bar->ForEachLayout([show = !textInBar](KivoMultiplayerBarElements& e) {
        if (e.barContainer && e.barContainer->node().activeSelf() != show) e.barContainer->node().SetActive(show);
    });
}

void CorvaneUIManager::HandleScreenResize() {
    TavoUIManager::HandleScreenResize();
    // Read after the base class has handled the resize, so the views below receive the layout that
    // holds from now on.
    const KivoLayout& layout = currentLayout();
    if (Ref<TavoBoostManager> boosts = TavoBoostManager::instance(); boosts && boosts->isActiveAndEnabled())
        boosts->HandleScreenSizeChanged(layout);
    if (gameResultsController) gameResultsController->HandleScreenSizeChanged(layout);
    if (playerHUDs) playerHUDs->HandleScreenSizeChanged(layout);
    if (hintBanner) hintBanner->HandleScreenSizeChanged(layout);
    if (corvaneRoundResultsControllerV2) corvaneRoundResultsControllerV2->HandleScreenSizeChanged(layout);
    if (corvaneRoundResultsController) corvaneRoundResultsController->HandleScreenSizeChanged(layout);
    if (turnTimerUIController) turnTimerUIController->HandleScreenSizeChanged(layout);
    // The decision controllers are null unless their question is open, so a turn of the screen in
    // the middle of a bid reaches the window the user is looking at.
    if (biddingController) biddingController->HandleScreenSizeChanged(layout);
    if (goingAloneController) goingAloneController->HandleScreenSizeChanged(layout);
    if (altDiscardController) altDiscardController->HandleScreenSizeChanged(layout);
    if (youWinVictoryAnimation) youWinVictoryAnimation->HandleScreenSizeChanged(layout);
    if (quickYouWinVictoryAnimation) quickYouWinVictoryAnimation->HandleScreenSizeChanged(layout);
    if (experienceVictoryAnimation) experienceVictoryAnimation->HandleScreenSizeChanged(layout);
    if (corvaneRoundLastPlaceAnimation) corvaneRoundLastPlaceAnimation->HandleScreenSizeChanged(layout);
    if (corvaneRoundLastPlaceExperienceAnimation)
        corvaneRoundLastPlaceExperienceAnimation->HandleScreenSizeChanged(layout);
    if (corvaneBrokenAnimation) corvaneBrokenAnimation->HandleScreenSizeChanged(layout);
    // Menus kept between showings take the new layout now, so that they open in it.
    if (settingsMenu) settingsMenu->HandleScreenSizeChanged(layout);
    if (statisticsMenu) statisticsMenu->HandleScreenSizeChanged(layout);
    if (dailyChallengesMenu) dailyChallengesMenu->HandleScreenSizeChanged(layout);
    if (TavoLeaguesManager::IsLeaguesEnabled())
        if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance(); leagues && leagues->uiManager)
            leagues->uiManager->HandleScreenResize(layout);
}

void CorvaneUIManager::HandleHandednessChanged(KivoHandedness handedness) {
    TavoUIManager::HandleHandednessChanged(handedness);
    if (toolBar) toolBar->HandleHandednessChanged(handedness);
}

void CorvaneUIManager::HandleShownView(KivoIPresentableUIView* view) { TavoUIManager::HandleShownView(view); }

void CorvaneUIManager::HandlePushedView(KivoIPresentableUIView* view, bool forceInstantDim) {
    TavoUIManager::HandlePushedView(view, forceInstantDim);
    // A view coming up over the table ends a running broken animation. The logic is asked to do
    // it, since this class holds just the banner and not the sequence that plays on it.
    if (CorvaneGameLogic* logic = gameLogic()) logic->CancelCorvaneBrokenAnimation();
}

void CorvaneUIManager::UpdateUIForPlayfieldChange() {
    TavoUIManager::UpdateUIForPlayfieldChange();
    // The hint's height and width derive from the playfield's parameters and camera, so a changed
    // playfield makes the old position stale.
    PositionHintBanner();
}

// ---- round start and banners

Animator* CorvaneUIManager::RoundStartAnimator() {
    // A tablet uses one banner for both orientations, so the orientation matters on phones alone.
    // The result may be null, in which case HandleUIForNewRound skips the banner and brings in the
    // dealer token itself.
    if (isTablet()) return roundStartTabAnimator.get();
    return isLandscape() ? roundStartPhoneLandscapeAnimator.get() : roundStartPhoneAnimator.get();
}

Animator* CorvaneUIManager::DealerStartAnimator() {
    return isTablet() ? dealerStartTabAnimator.get() : dealerStartPhoneAnimator.get();
}

void CorvaneUIManager::HandleUIForNewRound() {
    // The dealer token's waits of an earlier round must not continue this one's deal.
    StopDealerToken();
    // StopDealerToken leaves this flag set, to shut out late calls from an old banner's clip. It
    // has to be cleared after that call; the other way round this round's token would be refused
    // and the deal would not continue.
    dealerTokenShown_ = false;
    CorvaneGameLogic* logic = gameLogic();
    // Falls back to 0 without logic or state, which the branch on the round index below treats
    // like a first round.
    const int roundIndex = logic && logic->playerLogicState ? logic->playerLogicState->currentRoundIndex : 0;
    if (CorvaneTeamScoreBoxController* boxes = teamScoreBoxController.get()) {
        boxes->PlayResetAnimationForAllScoreBoxes();
        boxes->SetVisibilityForAllScoreBoxes(true);
        boxes->UpdateAllTeamScoreBoxes(false, false);
        boxes->SetAllyScoreBoxState(CorvaneScoreBoxState::Dealing);
        boxes->SetOpponentScoreBoxState(CorvaneScoreBoxState::Dealing);
        // Round 1 brings the score boxes in with their show animation; from round 2 on they are on
        // the table already and play their intro.
        if (roundIndex > 1)
            boxes->PlayIntroAnimationForAllScoreBoxes();
        else
            boxes->PlayShowAnimationForAllScoreBoxes();
    }
    if (logic && logic->hintManager) logic->hintManager->ClearBowerHints();
    if (playerHUDs) {
        playerHUDs->StopOnlineRoundWaitingForPlayer();
        playerHUDs->SetVisibilityForAllHUDs(true, false);
    }
    // Visibility and reset go together here, so pips of the last round are not seen in the new
    // one.
    UpdateBidPipVisibility(true, true);
    const std::string number = std::to_string(roundIndex);
    // Each label is filled, whatever the layout, so a turn of the screen while the banner is up
    // still shows the right number.
    if (roundStartPhoneRoundNumberText) roundStartPhoneRoundNumberText->setText(number);
    if (roundStartTabRoundNumberText) roundStartTabRoundNumberText->setText(number);
    corvane_ui::PlaySound(&CorvaneAudioHooks::roundBeginPopup);
    Animator* roundStart = RoundStartAnimator();
    IntroOrActivate(roundStart);
    if (playerHUDs) playerHUDs->TriggerFadeOutVsAnim();
    // The token's landing sets this back to true. It must be cleared before the direct call below,
    // because on the first leagues tutorial deal ShowDealerToken sets it to true within that very
    // call.
    if (logic) logic->IntroAnimationFinished = false;
    // The round-start banner's clip brings the dealer token in; without the banner it comes at once.
    if (!roundStart) ShowDealerToken();
}

// Chosen anew on each call by the current layout, so an answer must not be kept across a turn of
// the screen.
Animator* CorvaneUIManager::GetTrumpDeclareAnimator() {
    if (isTablet()) return trumpDeclareTabAnimator.get();
    return isLandscape() ? trumpDeclarePhoneLandscapeAnimator.get() : trumpDeclarePhoneAnimator.get();
}

void CorvaneUIManager::SetTrumpDeclareText(int suit) {
    // The trump banner comes in where a moment's banner stands: the moment gives way to it.
    if (corvaneCardSlamTextAnimationSequence) {
        // The local keeps the sequence alive through its own cancel, while the member is already
        // empty for whatever the cancel calls back into. StartCorvaneMomentTextAnimationSequence
        // clears it in the same way.
        Shared<KivoVictoryAnimationSequence> running = std::move(corvaneCardSlamTextAnimationSequence);
        corvaneCardSlamTextAnimationSequence = nullptr;
        running->CancelSequence(false, true);
    }
    const std::string text = KivoLocalization::Get(TRUMP_DECLARE, CorvaneCard::GetSuitString(suit));
    // All three labels get the text, so the banner of another layout is right as well if the
    // screen turns while the trump is announced.
    for (const Ref<Label>& label : {trumpDeclareTextPhone, trumpDeclareTextPhoneLandscape, trumpDeclareTextTab})
        if (label) label->setText(text);
}

void CorvaneUIManager::StartCorvaneMomentTextAnimationSequence(const std::string& header) {
    // An empty header leaves a banner that is up untouched. With a text the running banner is
    // cancelled first, even if there turns out to be no animation to show the new one on.
    if (header.empty()) return;
    if (corvaneCardSlamTextAnimationSequence) {
        Shared<KivoVictoryAnimationSequence> running = std::move(corvaneCardSlamTextAnimationSequence);
        corvaneCardSlamTextAnimationSequence = nullptr;
        running->CancelSequence(false, true);
    }
    if (!corvaneCardSlamTextAnimation) return;
    // Both banners stand in the top bar: a trump banner still up gives way to the moment.
    if (Animator* declare = GetTrumpDeclareAnimator(); declare && declare->node().activeSelf())
        declare->node().SetActive(false);
    // Stored before it is started, so that SetTrumpDeclareText or the next moment can find it and
    // cancel it.
    corvaneCardSlamTextAnimationSequence = MakeShared<KivoVictoryAnimationSequence>(
        corvaneCardSlamTextAnimation, header, std::string(), false, youWinLargerFontSize, youWinSmallerFontSize);
    corvaneCardSlamTextAnimationSequence->StartSequence({});
}

bool CorvaneUIManager::CheckForUIVisibility(int startIndex) {
    // The base class decides whether the table shows; the answer is then carried over to the
    // pieces it does not manage and returned unchanged.
    const bool visible = TavoUIManager::CheckForUIVisibility(startIndex);
    // Its own switching off and on keeps the animator's state for when the table comes back.
    if (animatorBiddingOverlay) animatorBiddingOverlay->node().SetActive(visible);
    // The seats' bubbles and bid pips are no persistent views, yet they belong to the table: a screen that
    // lets the table's world through (the week's map) must not show the bids over it.
    if (playerBubblesController) playerBubblesController->node().SetActive(visible);
    if (playerBidPipsController) playerBidPipsController->node().SetActive(visible);
    return visible;
}

void CorvaneUIManager::TriggerBiddingOverlay(bool argShow) {
    // A bool parameter stays set until it is changed, unlike a trigger, so calling this twice with
    // the same value does no harm and each true needs a matching false.
    if (animatorBiddingOverlay) animatorBiddingOverlay->SetBool("BiddingOverlayDisplay", argShow);
}

Task CorvaneUIManager::WaitToExecuteAction(float delay, std::function<void()> action) {
    // Waits in game time. The action is taken by value, so it lives in the coroutine's own frame
    // and is still there after the wait, when the caller has long returned.
    co_await Seconds(delay, TimeBase::Game);
    if (action) action();
}

void CorvaneUIManager::ShowDealerToken() {
    // Shows the dealer coin, moves it to the dealer's seat and then continues the deal. The two
    // waits below start together, so their delays count from the same moment: with a fade delay of
    // 0.5 and a move delay of 0.8, the move starts 0.3 seconds after the Move trigger. Missing
    // logic returns before the flag is exchanged, so the round's one showing is not used up.
    CorvaneGameLogic* logic = gameLogic();
    // Once a round: every round-start banner's clip may call this.
    if (!logic || std::exchange(dealerTokenShown_, true)) return;
    CorvaneModelRound* round = corvane_ui::CurrentRound();
    // Without a round the dealer is -1, and an index outside 0 to 3 finds no seat display. The
    // sequence still runs in that case, because the deal waits for its end.
    const int dealer = round ? round->GetDealerIndex() : -1;
    CorvanePlayerHUDElement* huds = playerHUDs ? playerHUDs->currentlyDisplayedElement() : nullptr;
    CorvanePlayerHUD* display = huds && dealer >= 0 && dealer < 4 ? huds->GetHUD(dealer) : nullptr;
    // A tracked reference for the callbacks: they run later, when the display may have been
    // destroyed, and a raw pointer would not show that.
    Ref<CorvanePlayerHUD> displayRef(display);
    // The first leagues tutorial deal has no coin animation: the dealer is badged, the intro
    // counts as finished and the deal goes on within this call.
    if (logic->IsLeaguesTutorialDeal(1)) {
        logic->IntroAnimationFinished = true;
        if (display && display->avatarDealerContainer) display->avatarDealerContainer->SetActive(true);
        logic->ContinueDeal();
        return;
    }
    Animator* token = DealerStartAnimator();
    const CorvaneBiddingAnimationParameters* params = biddingAnimationParameters.get();
    // Without parameters the delays and the duration are 0 and the easing is linear; the steps
    // stay the same, so the deal is still reached.
    const float fadeDelay = params ? params->dealerTokenFadeDelay : 0;
    const float moveDelay = params ? params->dealerTokenMoveDelay : 0;
    const float moveDuration = params ? params->dealerTokenMoveDuration : 0;
    const auto easing = params ? params->dealerTokenMoveEasing : KivoTweenerBase::TweenEasing::Linear;
    Vector3 start = token ? token->transform().localPosition() : Vector3::zero();
    // The token rises from below the table, by how tall the screen is for its width.
    CorvanePlayfield* playfield = logic->playfield();
    CorvanePlayfieldPositionerBase* positioner = playfield ? playfield->CorvanePositioner() : nullptr;
    if (positioner && positioner->playfieldParameters())
        start = {0, positioner->playfieldParameters()->dealerChipStartingY().GetValue(positioner->cameraRect), 0};
    // Read before the coin is moved to its start below. With no seat display it thus travels back
    // to the place where it stood, and not to its starting point under the table.
    Vector3 target = token ? token->transform().position() : Vector3::zero();
    if (display) {
        target = display->transform().position();
        // The seat's depth is dropped, so the coin ends at depth 0 whatever depth the seat view
        // has.
        target.z = 0;
    }
    // Placed before the intro plays, so the coin is not seen for a frame where the last round left
    // it.
    if (token) token->transform().setLocalPosition(start);
    corvane_ui::PlaySound(&CorvaneAudioHooks::dealerButtonAppear);
    IntroOrActivate(token);
    Ref<Animator> tokenRef(token);
    // waits_ keeps finished routines as well; the list is emptied when StopDealerToken or
    // OnDestroyed runs, and both stop whatever is still waiting.
    waits_.push_back(StartRoutine(WaitToExecuteAction(fadeDelay, [tokenRef] {
        if (tokenRef) tokenRef->SetTrigger(Move);
    })));
    waits_.push_back(
        StartRoutine(WaitToExecuteAction(moveDelay, [this, tokenRef, target, moveDuration, easing, dealer, displayRef] {
            corvane_ui::PlaySound(&CorvaneAudioHooks::dealerButtonMove);
            // Shared by both ways to arrive, the tween's end and the missing coin. It captures by
            // value, since it runs after this scope has ended, and looks the logic up again
            // instead of trusting the earlier pointer.
            auto landed = [this, dealer, displayRef] {
                corvane_ui::PlaySound(&CorvaneAudioHooks::dealerButtonLand);
                CorvaneGameLogic* logic = gameLogic();
                if (!logic) return;
                logic->IntroAnimationFinished = true;
                if (playerHUDs && dealer >= 0) playerHUDs->SetPlayerAvatarDealerState(dealer, true);
                // A turn of the screen on the way swaps the seat displays: the coin that pulses is the one shown.
                CorvanePlayerHUD* shown = playerHUDs && dealer >= 0 ? playerHUDs->GetActiveHUDByIndex(dealer) : nullptr;
                if (CorvanePlayerHUD* display = shown ? shown : displayRef.get())
                    display->PlayDealerHighlightAnimation();
                // Leaves the badge a second to be seen before the cards come. The wait goes into
                // waits_ as well, so a new round begun within that second cancels it and the old
                // landing cannot continue the new deal.
                waits_.push_back(StartRoutine(WaitToExecuteAction(1.0f, [this] {
                    if (CorvaneGameLogic* l = gameLogic()) l->ContinueDeal();
                })));
            };
            // The coin may be absent for this layout or destroyed during the wait. Landing at once
            // keeps the round going, as nothing else here would call ContinueDeal.
            if (!tokenRef) {
                landed();
                return;
            }
            // The start position is read now and not when the wait began, because the clip may
            // have moved the coin since.
            auto tween = MakeShared<KivoPositionTweener>(
                tokenRef->transform().position(), target, Ref<Transform>(&tokenRef->transform()), true, moveDuration,
                0.0f, easing, KivoTweenerBase::OnTweenCompletedCallback{this, landed});
            // Kept so that StopDealerToken can remove the tween while the coin is still on its
            // way.
            dealerTokenTween_ = tween;
            tween->Start();
        })));
}

void CorvaneUIManager::StopDealerToken() {
    // The routines go before the tween, since the second of them is what would start a tween.
    for (auto& wait : waits_) StopRoutine(wait);
    waits_.clear();
    // Its landing would badge that deal's dealer and continue whichever deal is at the table by then.
    if (Shared<KivoTweenerBase> tween = std::exchange(dealerTokenTween_, nullptr)) tween->Remove(false, false);
    // Switching both coins off also resets the next showing: IntroOrActivate finds the node
    // inactive and wakes it, where a live one would get its intro trigger.
    for (const Ref<Animator>& token : {dealerStartPhoneAnimator, dealerStartTabAnimator})
        if (token) token->node().SetActive(false);
    // Set although nothing was shown, so a banner clip that fires late finds the round's showing
    // used up. HandleUIForNewRound clears it for the next round.
    dealerTokenShown_ = true;
}

// ---- decision views

void CorvaneUIManager::ShowBiddingPhaseView(IntCallback onBidChosen, int currBidIndex) {
    // Bid and discard questions use the same member, so while either is open a request for the
    // other is ignored too, and its callback is not kept.
    if (biddingController) return;
    const int suggested = corvane_ui::SuggestedBid().first;
    auto* view = InstantiateMultiLayoutUI<CorvaneBiddingController>(
        ViewPath(&CorvaneLazyLoadingDefinitions::corvaneBiddingWindowController));
    if (!view) return;
    biddingController = Ref<CorvaneBiddingController>(view);
    // Holds the whole question with its callback and arguments, so DismissAllViewsImmediately can
    // take a copy and have the same window opened again later.
    askBidding_ = [this, onBidChosen, currBidIndex] { ShowBiddingPhaseView(onBidChosen, currBidIndex); };
    biddingAsksDiscard_ = false;
    view->SetData(suggested, currBidIndex, false);
    // The choice is reported first and the reference dropped afterwards. While onBidChosen runs
    // the window therefore still counts as open: DismissBiddingPhaseView can close it from there,
    // but a new question asked from inside the callback would be refused by the guard at the top.
    view->SetOnBidButtonClicked([this, onBidChosen](int value) {
        DelegateExtensions::InvokeNullCheck(onBidChosen, value);
        biddingController = {};
    });
    ShowView(
        view, {},
        [this] {
            // Round and logic are looked up when this runs and not captured, as the round may have
            // changed by then. With 0 to 3 bids made the trump card gets its treatment; from a
            // count of 4 on it does not.
            CorvaneModelRound* round = corvane_ui::CurrentRound();
            CorvaneGameLogic* logic = gameLogic();
            if (round && logic && round->GetCurrentNumberOfBids() <= 3) logic->ApplyTrumpCardTreatment(true);
        },
        true, false, false);
    CorvaneGameLogic* logic = gameLogic();
    if (logic && logic->IsLeaguesTutorialDeal(2) && logic->hintManager) logic->hintManager->ShowCorvaneFTUEOrderUp();
    // Done last, when the window is already set up, so the undo button is judged by the new state.
    UpdateToolbarUndoButtonInteractionForCurrentGameState();
}

void CorvaneUIManager::ShowDiscardPhaseView(BoolCallback onChoiceMade) {
    if (biddingController) return;
    auto* view = InstantiateMultiLayoutUI<CorvaneBiddingController>(
        ViewPath(&CorvaneLazyLoadingDefinitions::corvaneBiddingWindowController));
    if (!view) return;
    biddingController = Ref<CorvaneBiddingController>(view);
    askBidding_ = [this, onChoiceMade] { ShowDiscardPhaseView(onChoiceMade); };
    // Tells a later CheckSweptDecision to expect the discard phase, because the window and its
    // controller are the same as for a bid.
    biddingAsksDiscard_ = true;
    view->SetData(0, 0, true);
    view->SetOnBidButtonClicked([this, onChoiceMade](int value) {
        // Turns the bid window's number into a yes or no: button value 0 reports true, any other
        // value false.
        DelegateExtensions::InvokeNullCheck(onChoiceMade, value == 0);
        biddingController = {};
    });
    ShowView(view, {}, {}, true, false, false);
    UpdateToolbarUndoButtonInteractionForCurrentGameState();
}

// Offers the choice to play alone, with one callback for each answer. A swept offer is later
// checked against the bid phase, so it has to be asked while the round still waits for input of
// that type.
void CorvaneUIManager::ShowGoingAloneView(std::function<void()> onGoingAloneChosen,
                                          std::function<void()> onNoThanksChosen) {
    if (goingAloneController) return;
    auto* view = InstantiateMultiLayoutUI<CorvaneGoingAloneController>(
        ViewPath(&CorvaneLazyLoadingDefinitions::corvaneGoingAloneWindowController));
    if (!view) return;
    goingAloneController = Ref<CorvaneGoingAloneController>(view);
    // Both callbacks are captured by value, so the offer can be opened again after the caller's
    // own copies are gone.
    askGoingAlone_ = [this, onGoingAloneChosen, onNoThanksChosen] {
        ShowGoingAloneView(onGoingAloneChosen, onNoThanksChosen);
    };
    // As with a bid, the answer is reported before the reference is dropped, so
    // DismissGoingAloneView still finds the window if the callback calls it.
    view->SetOnGoAloneButtonClicked([this, onGoingAloneChosen] {
        DelegateExtensions::InvokeNullCheck(onGoingAloneChosen);
        goingAloneController = {};
    });
    view->SetOnNoThanksButtonClicked([this, onNoThanksChosen] {
        DelegateExtensions::InvokeNullCheck(onNoThanksChosen);
        goingAloneController = {};
    });
    ShowView(view, {}, {}, true, false, false);
    // A lesson text still up from the bid moves clear of the offer.
    if (hintBanner && hintBanner->node().activeSelf()) PositionHintBanner();
}

void CorvaneUIManager::ShowAltDiscardView(std::function<void()> onDiscardCB) {
    CorvaneGameLogic* logic = gameLogic();
    if (logic && logic->hintManager) logic->hintManager->ClearHints(true, true, false, true);
    // Unlike the bid and going-alone windows, a controller still held here is shown again and not
    // refused. Its button then gets the newest callback, which replaces the earlier one.
    if (!altDiscardController) {
        auto* view = InstantiateMultiLayoutUI<CorvaneAltDiscardController>(
            ViewPath(&CorvaneLazyLoadingDefinitions::corvaneAltDiscardControllerPath));
        if (!view) return;
        altDiscardController = Ref<CorvaneAltDiscardController>(view);
    }
    altDiscardController->SetOnDiscardButtonClicked(std::move(onDiscardCB));
    ShowView(altDiscardController.get(), {}, {}, true, true, false);
    UpdateToolbarUndoButtonInteractionForCurrentGameState();
}

void CorvaneUIManager::DismissAltDiscardView() {
    // The member is emptied before the view is told to close, so code that runs during the closing
    // finds no open question, and a second call does nothing.
    if (auto view = std::exchange(altDiscardController, {})) view->Dismiss();
}

void CorvaneUIManager::DismissBiddingPhaseView() {
    // Closes the window without giving an answer: the bid callback is not run from here, so the
    // caller must see to the round itself.
    if (auto view = std::exchange(biddingController, {})) DismissView(view.get(), {}, {}, true, true, true);
}

void CorvaneUIManager::DismissGoingAloneView() {
    if (auto view = std::exchange(goingAloneController, {})) DismissView(view.get(), {}, {}, true, true, true);
}

bool CorvaneUIManager::IsBiddingPhaseViewShowingOnTop() const { return IsShowingUI<CorvaneBiddingController>(); }

bool CorvaneUIManager::IsGoingAloneViewShowingOnTop() const { return IsShowingUI<CorvaneGoingAloneController>(); }

bool CorvaneUIManager::IsNonDismissingViewDisplayed() const {
    // True if at least one displayed view is not on its way out. With three views up and two of
    // them closing, 3 > 2 gives true; with none displayed, 0 > 0 gives false.
    int dismissing = 0;
    const auto views = GetDisplayedViews();
    for (KivoIPresentableUIView* view : views)
        if (IsDismissing(view)) ++dismissing;
    return static_cast<int>(views.size()) > dismissing;
}

// ---- bid pips

void CorvaneUIManager::InitializeBidPips() {
    // Calling this again does nothing once the controller stands, so it can also be used to make
    // the pips when the option is switched on later.
    if (playerBidPipsController) return;
    std::string path = ViewPath(&CorvaneLazyLoadingDefinitions::corvaneBiddingPipController);
    if (path.empty()) return;
    Node* group = backgroundUIGroup ? &backgroundUIGroup->node() : nullptr;
    playerBidPipsController =
        Ref<CorvaneBiddingPipController>(InstantiateMultiLayoutUI<CorvaneBiddingPipController>(path, group));
}

void CorvaneUIManager::UpdateBidPipVisibility(bool show, bool reset) {
    if (!playerBidPipsController) return;
    // The option is asked on each call, so pips switched off in the middle of a game disappear at
    // the next update even if the caller wants them shown.
    const bool visible = show && CorvaneBiddingPipController::PipsEnabled();
    playerBidPipsController->UpdateAllPipContainersVisibility(visible);
    // The reset runs for hidden pips as well, so nothing of an earlier round is left in them when
    // they are shown again.
    if (reset) playerBidPipsController->ResetPipsForNewRound();
}

// ---- results

bool CorvaneUIManager::ShowRoundResults(bool animate, std::function<void()> onDismissCallback) {
    // Returns true if the results are up and will run the callback when they are dismissed. False
    // means that the callback was not kept, as with a round index of 0 or no results view, and the
    // caller has to go on by itself.
    CorvaneGameLogic* logic = gameLogic();
    const int roundIndex = logic && logic->playerLogicState ? logic->playerLogicState->currentRoundIndex : 0;
    CorvaneRoundResultsController* results = corvaneRoundResultsControllerV2.get();
    if (roundIndex > 0 && results) {
        ShowView(results, {}, {}, false, true, false);
        // With animate the scores play out; without it the screen is set up as one already seen,
        // which is the way back into results that were showing before.
        if (animate)
            results->PerformRoundResultsAnimation();
        else
            results->ResumeRoundResultsScreen();
        if (inGameHeader) inGameHeader->SetDealTypeButtonInteraction(false);
    }
    // This runs even if the method ends in false: coming back without animation, the seats, score
    // boxes and pips are hidden at once.
    if (!animate) {
        if (teamScoreBoxController) teamScoreBoxController->SetVisibilityForAllScoreBoxes(false);
        if (playerHUDs) playerHUDs->SetVisibilityForAllHUDs(false, false);
        UpdateBidPipVisibility(false, false);
    }
    if (!results || roundIndex <= 0) return false;
    results->SetDismissCallback(std::move(onDismissCallback));
    return true;
}

bool CorvaneUIManager::ShowResultsMenu(bool isEndGameFlow, bool isShownAtLaunch) {
    // Results already on top count as success, so a second request makes no second popup. False is
    // returned just when the popup could not be made, and by then the progression display has
    // already been switched on.
    if (IsShowingUI<CorvaneGameResultsController>()) return true;
    ShowProgressionUI(true);
    if (Ref<KivoGoalsManager> goals = KivoGoalsManager::instance()) goals->isSkippingGoalAwardSequence = false;
    std::string path = ViewPath(&CorvaneLazyLoadingDefinitions::gameResultsPopupPath);
    auto* results = path.empty() ? nullptr : InstantiateMultiLayoutUI<CorvaneGameResultsController>(path);
    if (!results) return false;
    gameResultsController = Ref<CorvaneGameResultsController>(results);
    results->SetDisplayContext(isEndGameFlow);
    // The prompts that follow a game wait for the podium animation and belong to a game that has
    // just ended. At launch, and when swept results are shown again, no such action is set.
    if (isEndGameFlow && !isShownAtLaunch)
        results->SetPodiumAnimationCompleteAction([this] {
            if (CorvaneGameLogic* logic = gameLogic()) logic->AttemptShowAfterGamePrompts();
        });
    isShowingGameResultsController = true;
    ShowView(results);
    // Has to come after ShowView, or the new results view would lie over the progression bar.
    if (progressionBarController) progressionBarController->BringToFront();
    if (resultsScreenCrossPromoTray)
        resultsScreenCrossPromoTray->SetupCrossPromoTray(false, {});
    else
        KivoLogger::LogError("The Cross Promo Tray is null");
    return true;
}

void CorvaneUIManager::DismissRoundResults(bool animate, std::function<void()> completion) {
    CorvaneRoundResultsController* results = corvaneRoundResultsControllerV2.get();
    // Results that are not up are closed already: what waits for their closing goes on now.
    if (!results || !IsViewDisplayed(results)) {
        // The completion is run here instead of being dropped, because callers hang the next step
        // of the game on it.
        DelegateExtensions::InvokeNullCheck(completion);
        return;
    }
    // The tween's function does nothing; it serves as a one-second pause handed to DismissView.
    // Without animation the pointer stays null and there is no pause.
    Shared<KivoTweenerBase> delay;
    if (animate)
        delay = MakeShared<KivoGenericTweener>(KivoGenericTweener::PerformTweenFunction([](float, bool) {}), 1.0f);
    DismissView(results, delay, std::move(completion), false, true, true);
}

// Picks what to close by the state of the game. An unfinished or forfeited game, or missing logic,
// has round results to close; a finished one has either the last round's results still on top or
// the game results. The callback goes with the round results and is not run in the branch that
// closes the game results.
void CorvaneUIManager::DismissResultsMenu(bool animate, std::function<void()> dismissRoundResultCallback) {
    CorvaneGameLogic* logic = gameLogic();
    const bool forfeited = logic && logic->playerLogicState && logic->playerLogicState->isCurrentGameInForfeitedState;
    if (forfeited || !logic || !logic->IsGameCompleted()) {
        DismissRoundResults(animate, std::move(dismissRoundResultCallback));
        // After a forfeit the deal type button stays locked; otherwise this undoes the lock that
        // ShowRoundResults put on it.
        if (inGameHeader) inGameHeader->SetDealTypeButtonInteraction(!forfeited);
    } else if (corvaneRoundResultsControllerV2 && GetTopDisplayedView() == corvaneRoundResultsControllerV2.get()) {
        DismissRoundResults(animate, std::move(dismissRoundResultCallback));
    } else if (gameResultsController) {
        gameResultsController->Dismiss(animate);
    }
    if (resultsScreenCrossPromoTray) resultsScreenCrossPromoTray->DetachCrossPromoTray();
    // From here on the table's controls come back whichever branch was taken, also when there was
    // nothing to close.
    SetWidgetInteraction(true);
    if (toolBar)
        for (KivoToolbarButtons b : {KivoToolbarButtons::Settings, KivoToolbarButtons::MoreGames,
                                     KivoToolbarButtons::Play, KivoToolbarButtons::Goals})
            toolBar->SetInteractionWithToolbarButton(b, true);
    SetToolbarShowing(true);
    ShowHUD(true);
}

// Clears the screen at once, but first notes which swept views the game cannot go on without, and
// afterwards arranges for them to return. More than one of them can be owed at the same time.
void CorvaneUIManager::DismissAllViewsImmediately() {
    // Whoever clears the screen (an event that ends) knows nothing of the round: without their Next,
    // nothing would deal again.
    Ref<CorvaneRoundResultsController> results = corvaneRoundResultsControllerV2;
    const bool waiting = results && results->IsWaitingForNext();
    // A finished game's results are its only way on: the toolbar stays away while they are up.
    const bool gameResults = gameResultsController && IsViewDisplayed(gameResultsController.get()) &&
                             !IsDismissing(gameResultsController.get());
    // So is the first start's how-to-play: its close deals the first game.
    CorvaneGameLogic* logic = gameLogic();
    // The help counts as owed while the first tutorial deal is still to come and the tutorial view
    // is up, unless sweptFirstRunHelpStaysAway_ says that it should not return.
    const bool firstRunHelp =
        !sweptFirstRunHelpStaysAway_ && logic && logic->nextTutorialDealIndex == 0 && IsTutorialViewShowing();
    // The user's bid, going alone or discard: the round waits for the answer.
    std::function<void()> decision;
    bool discard = false;
    // At most one decision is taken, in this order. The controller must also be displayed: a
    // member that is still set for a window already gone does not count as an open question.
    if (biddingController && IsViewDisplayed(biddingController.get())) {
        decision = askBidding_;
        discard = biddingAsksDiscard_;
    } else if (goingAloneController && IsViewDisplayed(goingAloneController.get())) {
        decision = askGoingAlone_;
    } else if (altDiscardController && IsViewDisplayed(altDiscardController.get())) {
        decision = [this] { ShowAltDiscardView(nullptr); };
        discard = true;
    }
    // The popups before a relaxed game: their answers deal it.
    const bool newGamePopup = logic && logic->IsNewGamePopupShowing();
    // Everything above is read before this call, because once the views are gone the tests for
    // what is displayed would come out false and nothing would be remembered.
    TavoUIManager::DismissAllViewsImmediately();
    // The round results wait for a clear table by themselves; the cases after this one go through
    // the flags and the shared wait of this class.
    if (waiting) results->GoOnOnceTableIsClear();
    if (gameResults) ShowGameResultsOnceTableIsClear();
    if (firstRunHelp) ShowFirstRunHelpOnceTableIsClear();
    if (decision && logic && logic->model) {
        sweptDecision_ = std::move(decision);
        // The round is remembered as well, so CheckSweptDecision can tell the deal that asked from
        // another one dealt in the meantime.
        sweptDecisionRound_ = logic->model->currentRound();
        sweptDecisionIsDiscard_ = discard;
        WaitForClearTable();
    }
    if (newGamePopup) {
        // The logic is told first, since CheckSweptNewGamePopup later asks it whether the popup is
        // still due. A true newGamePopup implies that the logic exists.
        logic->OnNewGamePopupSwept();
        newGamePopupSwept_ = true;
        WaitForClearTable();
    }
}

void CorvaneUIManager::ShowGameResultsOnceTableIsClear() {
    // The flag says just that results are owed; whether and when they are shown is decided by
    // CheckSweptGameResults.
    gameResultsSwept_ = true;
    WaitForClearTable();
}

void CorvaneUIManager::ShowFirstRunHelpOnceTableIsClear() {
    firstRunHelpSwept_ = true;
    WaitForClearTable();
}

void CorvaneUIManager::WaitForClearTable() {
    // One subscription serves however many views are owed, so a second call adds no second handler
    // that would need its own removal.
    if (!waitingForClearTable_) {
        waitingForClearTable_ = true;
        OnViewDismissed.Subscribe({this, &CorvaneUIManager::CheckSweptViewsOnNextFrame});
    }
    // A check is planned at once as well: if nothing came up in place of the swept views, no
    // dismissal would follow to start one.
    CheckSweptViewsOnNextFrame();
}

void CorvaneUIManager::CheckSweptViewsOnNextFrame() {
    // Requests made before the planned check has run fold into one: three views closing together
    // lead to a single check.
    if (!waitingForClearTable_ || sweptCheckPending_) return;
    // Never from inside a closing: the view stack is still settling.
    sweptCheckPending_ = true;
    // The timer can outlive the manager; the tracked reference turns empty in that case and the
    // callback ends before it touches any member.
    Ref<CorvaneUIManager> self(this);
    auto timer = MakeShared<KivoCountdownTimer>(
        0.0f, KivoTimerBase::OnTimerCompleteCallback{this, [self](KivoTimerBase&) {
                                                         if (!self) return;
                                                         // Cleared before the check runs, so a view that
                                                         // closes during the check can plan the next one.
                                                         self->sweptCheckPending_ = false;
                                                         self->CheckSweptViews();
                                                     }});
    timer->Start();
}

void CorvaneUIManager::CheckSweptViews() {
    // The order is a priority. Each check shows its view just while no view is displayed, so what
    // an earlier one has put up holds back the later ones, and they stay owed until it closes.
    // Once nothing is owed the waiting ends.
    CheckSweptGameResults();
    CheckSweptFirstRunHelp();
    CheckSweptDecision();
    CheckSweptNewGamePopup();
    if (!gameResultsSwept_ && !firstRunHelpSwept_ && !sweptDecision_ && !newGamePopupSwept_) StopWaitingForClearTable();
}

void CorvaneUIManager::CheckSweptGameResults() {
    if (!gameResultsSwept_) return;
    CorvaneGameLogic* logic = gameLogic();
    // State comes from the logic, so a non-null state also proves the logic non-null in the tests
    // that follow.
    const CorvaneGameLogicState* state = logic ? logic->logicState() : nullptr;
    // Shown again, or overtaken by a game dealt meanwhile.
    if (!state || state->isCurrentGameInForfeitedState || !logic->HasGameBeenWon() || state->gameInProgress ||
        logic->gameState() == KivoGameLogic::State::Dealing || IsGameResultsShowing()) {
        gameResultsSwept_ = false;
        return;
    }
    // The screen that took their place (the ended event's prompt) goes first.
    if (IsViewDisplayed()) return;
    // Cleared before the results are shown, so that a check set off by the showing does not bring
    // them up twice.
    gameResultsSwept_ = false;
    // Passed as not part of the end-game flow and as shown at launch, so the podium action with
    // its prompts is not attached a second time.
    ShowResultsMenu(false, true);
}

void CorvaneUIManager::CheckSweptFirstRunHelp() {
    if (!firstRunHelpSwept_) return;
    CorvaneGameLogic* logic = gameLogic();
    // The same two-stage pattern as for the game results: the first test drops the claim for good
    // when it is out of date, while a view still on screen just postpones it to the next
    // dismissal.
    const CorvaneGameLogicState* state = logic ? logic->logicState() : nullptr;
    // Passed meanwhile, shown again, or overtaken by a game dealt meanwhile.
    if (!state || logic->nextTutorialDealIndex != 0 || logic->waitingForHowToPlayToShow || state->gameInProgress ||
        logic->gameState() == KivoGameLogic::State::Dealing || IsTutorialViewShowing()) {
        firstRunHelpSwept_ = false;
        return;
    }
    if (IsViewDisplayed()) return;
    // The claim is settled before the logic is asked to open the help, so that the opening cannot
    // lead back to a second one.
    firstRunHelpSwept_ = false;
    logic->ShowFTUEHowToPlayTutorialView();
}

void CorvaneUIManager::CheckSweptDecision() {
    if (!sweptDecision_) return;
    CorvaneGameLogic* logic = gameLogic();
    // The question stands if a round is at the table, it is the one that was swept, a human's turn
    // is on, and the round waits for the same kind of input. For example, a swept bid is dropped
    // if the round has since moved on to its discard phase.
    CorvaneModelRound* round = logic ? logic->round() : nullptr;
    // Answered meanwhile (an undo, a bot's turn after a restart), asked again, or overtaken by another deal.
    const bool stillAsked = round && logic->model && logic->model->currentRound() == sweptDecisionRound_ &&
                            logic->IsHumanPlayer(round->currentTurnPlayerIndex) &&
                            (sweptDecisionIsDiscard_ ? round->IsWaitingForInputOfType<CorvaneModelPhaseDiscard>()
                                                     : round->IsWaitingForInputOfType<CorvaneModelPhaseBid>());
    // Each controller must be displayed and not just held, so a leftover reference does not pass
    // for a question that was asked again.
    const bool askedAgain = (biddingController && IsViewDisplayed(biddingController.get())) ||
                            (goingAloneController && IsViewDisplayed(goingAloneController.get())) ||
                            (altDiscardController && IsViewDisplayed(altDiscardController.get()));
    if (!stillAsked || askedAgain) {
        sweptDecision_ = nullptr;
        sweptDecisionRound_ = nullptr;
        return;
    }
    // Asked under the screen that took its place, it would take that screen's back key.
    if (IsViewDisplayed()) return;
    // Moved into a local before it is called: the function may sweep or ask again and so write to
    // sweptDecision_, which would otherwise destroy the function while it runs.
    std::function<void()> ask = std::exchange(sweptDecision_, nullptr);
    sweptDecisionRound_ = nullptr;
    ask();
}

void CorvaneUIManager::CheckSweptNewGamePopup() {
    if (!newGamePopupSwept_) return;
    CorvaneGameLogic* logic = gameLogic();
    // Whether the popup is still due is for the logic to say; if not, the claim is dropped and no
    // game is dealt from here.
    if (!logic || !logic->IsSweptNewGamePopupStillDue()) {
        newGamePopupSwept_ = false;
        return;
    }
    if (IsViewDisplayed()) return;
    newGamePopupSwept_ = false;
    // The invitation swept unanswered is due again; past the chain, the game is dealt.
    logic->DealNewGame();
}

// Gives up everything that is owed and ends the subscription. A check already planned still runs,
// but it finds nothing owed, comes back here and leaves at the test below.
void CorvaneUIManager::StopWaitingForClearTable() {
    gameResultsSwept_ = false;
    firstRunHelpSwept_ = false;
    newGamePopupSwept_ = false;
    sweptDecision_ = nullptr;
    sweptDecisionRound_ = nullptr;
    if (!waitingForClearTable_) return;
    waitingForClearTable_ = false;
    // Owner and method must be the same pair as in WaitForClearTable, since that pair is what
    // identifies the handler to remove.
    OnViewDismissed.Unsubscribe({this, &CorvaneUIManager::CheckSweptViewsOnNextFrame});
}

// Either controller counts. DoFirstUpdate makes just the V2 one, but the resize, the avatars and
// this test treat both alike, so a change to one of those places has to cover both members.
bool CorvaneUIManager::IsRoundResultsShowing() {
    return (corvaneRoundResultsControllerV2 && IsViewDisplayed(corvaneRoundResultsControllerV2.get())) ||
           (corvaneRoundResultsController && IsViewDisplayed(corvaneRoundResultsController.get()));
}

bool CorvaneUIManager::IsGameResultsShowing() { return IsShowingUI<CorvaneGameResultsController>(); }

void CorvaneUIManager::UpdateRoundResultsAvatars() {
    if (corvaneRoundResultsControllerV2) corvaneRoundResultsControllerV2->UpdateAvatars();
    if (corvaneRoundResultsController) corvaneRoundResultsController->UpdateAvatars();
}

// The quick banner is for a completed game: a round won in a game that goes on gets the full
// banner even when the option is on.
bool CorvaneUIManager::ShouldUseQuickVictoryAnimation() {
    CorvaneGameLogic* logic = gameLogic();
    return useQuickVictoryAnimation() && logic && logic->IsGameCompleted();
}

// Tries the quick sequence first and falls through to the full one if none could be made. The
// collection name and delay reach the quick sequence alone. The full sequence takes the banner the
// logic names, or the standard winning banner when it names none.
Shared<KivoIWinningSequence> CorvaneUIManager::CreateVictorySequence(const std::string& headerText,
                                                                     const std::string& subheaderText,
                                                                     bool gotNewRecord,
                                                                     const std::string& animationCollectionName,
                                                                     float animationCollectionDelay) {
    if (ShouldUseQuickVictoryAnimation())
        if (Shared<KivoQuickVictoryAnimationSequence> quick = CreateQuickVictorySequence(
                headerText, subheaderText, gotNewRecord, animationCollectionName, animationCollectionDelay))
            return quick;
    CorvaneGameLogic* logic = gameLogic();
    Ref<KivoVictoryAnimation> banner = logic ? logic->GetCorvaneVictoryAnimation() : Ref<KivoVictoryAnimation>{};
    if (!banner) banner = youWinVictoryAnimation;
    return MakeShared<KivoVictoryAnimationSequence>(banner, headerText, subheaderText, gotNewRecord,
                                                    youWinLargerFontSize, youWinSmallerFontSize);
}

Shared<KivoVictoryExperienceAnimationSequence> CorvaneUIManager::CreateExperienceVictorySequence(
    uint32_t experienceEarned, int32_t clipType, bool shouldHideProgressionUIAtEnd,
    const KivoGameWonExpResult* result) {
    Ref<KivoVictoryExperienceAnimation> banner = experienceVictoryAnimation;
    CorvaneGameLogic* logic = gameLogic();
    // The user's side lost the round or the game: the last-place banner stands in for the winners'.
    if (corvaneRoundLastPlaceExperienceAnimation && logic && logic->ShouldShowLastPlaceAnimation())
        banner = corvaneRoundLastPlaceExperienceAnimation;
    // The result is copied into shared ownership because the sequence plays on after the caller's
    // object may be gone; a null result is passed on as null.
    return MakeShared<KivoVictoryExperienceAnimationSequence>(
        banner, progressionBarController, experienceEarned,
        static_cast<KivoVictoryExperienceAnimation::ClipType>(clipType), shouldHideProgressionUIAtEnd,
        youWinStandardFontSize, result ? MakeShared<KivoGameWonExpResult>(*result) : nullptr);
}

// ---- hint banner and positions

namespace {
CorvanePlayfieldPositionerBase* TablePositioner(CorvaneGameLogic* logic) {
    CorvanePlayfield* playfield = logic ? logic->playfield() : nullptr;
    return playfield ? playfield->CorvanePositioner() : nullptr;
}

// Seat 0 is the user's. The display comes from the layout now shown, so the answer changes with a
// turn of the screen and is null before the seats are made.
RectTransform* UserSeat(CorvaneUIManager& ui) {
    CorvanePlayerHUDElement* shown = ui.playerHUDs ? ui.playerHUDs->currentlyDisplayedElement() : nullptr;
    CorvanePlayerHUD* hud = shown ? shown->GetHUD(0) : nullptr;
    return hud ? hud->node().transformAs<RectTransform>() : nullptr;
}

// The user's seat display's local height, raised by a share of its own height.
float AboveUserSeat(CorvaneUIManager& ui,
                    const KivoAspectRatioLerpedValue& (CorvanePlayfieldParameters::*ratio)() const) {
    // Returns 0 if the positioner, its parameters or the seat is missing, so 0 does not by itself
    // mean a real height.
    CorvanePlayfieldPositionerBase* positioner = TablePositioner(ui.gameLogic());
    if (!positioner || !positioner->playfieldParameters()) return 0;
    RectTransform* rect = UserSeat(ui);
    if (!rect) return 0;
    // The pointer to member selects which offset ratio applies, so the hint and the broken banner
    // share this calculation; its value is taken for the camera's current shape.
    const float share = ((*positioner->playfieldParameters()).*ratio)().GetValue(positioner->cameraRect);
    // A seat at y = -400 with a height of 200 and a share of 0.75 gives -400 + 150 = -250.
    return rect->localPosition().y + rect->rect().height * share;
}

// A control's box in `space`'s local coordinates.
Rect BoxIn(const RectTransform& box, const Transform& space) {
    // The extremes start out inverted, so the first corner replaces both. Each corner is converted
    // by itself, so a scaled box comes out right and a turned one gets its upright bounding box.
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vector3& corner : box.GetWorldCorners()) {
        const Vector3 p = space.InverseTransformPoint(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

// Whether the banner stands in the bar now shown; true while no bar stands, as there is nowhere better.
bool InShownTopBar(KivoHintsBannerController& banner, KivoHeaderController* header) {
    KivoHeaderElements* bar = header ? header->currentlyDisplayedElement() : nullptr;
    if (!bar || !bar->bannerBG || !bar->bannerBG->node().activeInHierarchy()) return true;
    // Each layout has its own band, so after a turn of the screen the banner can still hang in the
    // old one. False makes DoUpdate place it again.
    return banner.node().transform().parent() == &bar->bannerBG->node().transform();
}

// Places the banner in the top bar's band, between its left and right buttons, at the buttons' height
// and scaled to them; the band's children draw with it, so whatever covers the bar covers the banner.
// While the experience header stands in the bar's middle the banner takes the room beside it, or,
// with too little room there, lies wholly under it until it leaves. False when the bar is not there.
bool PlaceInTopBar(KivoHintsBannerController& banner, KivoHeaderController* header, Ref<Transform>& tableParent,
                   KivoProgressionController* experience) {
    KivoHeaderElements* bar = header ? header->currentlyDisplayedElement() : nullptr;
    Transform& node = banner.node().transform();
    // These early exits come before the banner is moved, so a bar that is not ready leaves it
    // where it is.
    if (!bar || !bar->bannerBG || !bar->buttonSettings || !bar->buttonDealType || !node.parent()) return false;
    Transform& band = bar->bannerBG->node().transform();
    auto* right = bar->buttonSettings->node().transformAs<RectTransform>();
    auto* left = bar->buttonDealType->node().transformAs<RectTransform>();
    const float height = banner.GetHeight();
    if (!right || !left || height <= 0 || !bar->bannerBG->node().activeInHierarchy()) return false;
    if (node.parent() != &band) {
        // Recorded on the first move alone. On later moves the banner may come from another
        // layout's band, and keeping that as the way back would strand it in a bar.
        if (!tableParent) tableParent = Ref<Transform>(node.parent());
        node.SetParent(&band, false);
    }
    Rect r = BoxIn(*right, band), l = BoxIn(*left, band);
    // The boxes are sorted by position and not by which button they belong to, so the calculation
    // also holds for a bar whose buttons are mirrored.
    if (r.x < l.x) std::swap(r, l);
    // Measures follow the button: a box 100 high with its lower edge at -50 gives a margin of 20
    // and a centre height of 0.
    const float margin = 0.2f * r.height, y = r.y + 0.5f * r.height;
    // The banner is shrunk to the button's height but not enlarged: 200 high beside a button of
    // 100 it gets scale 0.5, and at 80 high it stays at 1.
    const float scale = std::min(1.0f, r.height / height);
    float from = l.x + l.width, to = r.x;
    KivoProgressionElements* shown = experience && experience->visible() ? experience->currentElement() : nullptr;
    if (shown && shown->presentationTarget && shown->presentationTarget->node().activeInHierarchy()) {
        const Rect e = BoxIn(*shown->presentationTarget, band);
        // A header that does not reach into the space between the buttons takes no room away and
        // is ignored.
        if (e.xMax() > from && e.x < to) {
            // Room for a short lesson on one line: a few times the bar's height.
            const float least = 3 * r.height + 2 * margin;
            // With a button height of 100 the least room is 340. Between 100 and 1000, a header
            // from 500 to 800 leaves 400 on the left, so the banner ends at 500. A header from 400
            // to 800 leaves 300 and 200, too little on either side, so the range becomes 380 to
            // 820. Once the margins are taken off below, that is exactly the header's own width,
            // centred under it.
            if (e.x - from >= least)
                to = e.x;
            else if (to - e.xMax() >= least)
                from = e.xMax();
            else
                from = std::max(from, e.x) - margin, to = std::min(to, e.xMax()) + margin;
        }
    }
    const float x = 0.5f * (from + to), gap = to - from - 2 * margin;
    // The banner may already hang in the band at this point; false makes PositionHintBanner take
    // it back to the table.
    if (gap <= 0) return false;
    node.setLocalPosition({x, y, node.localPosition().z});
    node.setLocalScale({scale, scale, 1});
    // The width is set before scaling, so it is divided by the scale: a gap of 400 at scale 0.5
    // needs a width of 800 to fill it.
    banner.SetWidth(gap / scale);
    return true;
}
}  // namespace

// Tries the top bar first and falls back to the table above the user's seat. It can be called at
// any time: without a positioner or banner it changes nothing, not even the flag that DoUpdate
// compares.
void CorvaneUIManager::PositionHintBanner() {
    CorvanePlayfieldPositionerBase* positioner = TablePositioner(gameLogic());
    if (!positioner || !hintBanner) return;
    const bool inTopBar = hintBannerInTopBar || (hintBannerInTopBarWhen && hintBannerInTopBarWhen());
    // Noted before either placement, so DoUpdate sees the change as handled even when the method
    // returns early from the top bar.
    hintBannerBesideExperience = progressionBarController && progressionBarController->visible();
    if (inTopBar &&
        PlaceInTopBar(*hintBanner, inGameHeader.get(), hintBannerTableParent, progressionBarController.get()))
        return;
    // Coming back from the bar, the local position is cleared because it was measured in the
    // band's coordinates; x in particular would otherwise keep the offset between the buttons.
    if (hintBannerTableParent && hintBanner->node().transform().parent() != hintBannerTableParent.get()) {
        hintBanner->node().transform().SetParent(hintBannerTableParent.get(), false);
        hintBanner->node().transform().setLocalPosition({0, 0, 0});
    }
    // Takes back the shrinking that PlaceInTopBar may have applied.
    hintBanner->node().transform().setLocalScale({1, 1, 1});
    // An override that answers 0 counts as having no opinion, and the seat-based height is used
    // instead; a height of exactly 0 therefore cannot be asked for this way.
    float y = hintBannerYPositionOverride ? hintBannerYPositionOverride() : 0;
    if (y == 0) y = GetHintBannerYPosition();
    Vector3 at = hintBanner->node().transform().localPosition();
    hintBanner->node().transform().setLocalPosition({at.x, y, at.z});
    // Without a toolbar or parameters the height is already set and the width stays as it was.
    if (!toolBar || !positioner->playfieldParameters()) return;
    const CorvanePlayfieldParameters& pp = *positioner->playfieldParameters();
    const auto& ratio =
        useExtendedHintBannerWidth ? pp.hintBannerWidthRatioExtended() : pp.hintBannerWidthRatioDefault();
    // The toolbar's width is the measure: 1000 wide with a ratio of 0.8 gives a banner of 800.
    hintBanner->SetWidth(toolBar->GetWidth() * ratio.GetValue(positioner->cameraRect));
}

float CorvaneUIManager::GetHintBannerYPosition() {
    return AboveUserSeat(*this, &CorvanePlayfieldParameters::hintBannerVertOffsetRatio);
}

float CorvaneUIManager::GetUserSeatTop() {
    RectTransform* rect = UserSeat(*this);
    // The local position marks the pivot, so the part of the height above it is added. At y = -300
    // with a height of 200, a pivot of 0.5 gives -200 and a pivot of 1 gives -300. Without a seat
    // the answer is 0.
    return rect ? rect->localPosition().y + (1 - rect->pivot().y) * rect->rect().height : 0;
}

float CorvaneUIManager::GetCorvaneBrokenYPosition() {
    return AboveUserSeat(*this, &CorvanePlayfieldParameters::corvaneBrokenAnimVertOffsetRatio);
}

// Input runs from -1 to 1 around the centre of the screen, not from 0 to 1 from a corner, and the
// result is in canvas units. On a canvas of 1920 by 1080, (0.5, -1) becomes (480, -540). The
// screen size serves just as a test for a screen that has no extent.
Vector2 CorvaneUIManager::ViewportToWorldPoint(Vector2 viewportPoint) {
    const float w = static_cast<float>(Camera::screenWidth());
    const float h = static_cast<float>(Camera::screenHeight());
    if (w <= 0 || h <= 0) return Vector2(0, 0);
    // Half the canvas, which a window squarer than the reference widens along its long side.
    const Vector2 half = GetCanvasSize() * 0.5f;
    return Vector2(viewportPoint.x * half.x, viewportPoint.y * half.y);
}

Vector2 CorvaneUIManager::ConvertFromPlayfieldToUISpace(KivoPlayfieldPositioner* positioner, Vector3 v) {
    // An empty camera rectangle would mean a division by zero below, so the centre is returned
    // instead.
    if (!positioner || positioner->cameraRect.width == 0 || positioner->cameraRect.height == 0) return Vector2(0, 0);
    // Dividing by half the camera's size turns a table position into the -1 to 1 range. With a
    // camera 10 wide and 20 high, (2.5, -5) becomes (0.5, -0.5), and on a canvas of 1000 by 2000
    // that ends at (250, -500).
    return ViewportToWorldPoint(
        Vector2(v.x / (positioner->cameraRect.width * 0.5f), v.y / (positioner->cameraRect.height * 0.5f)));
}

// ---- table fades

void CorvaneUIManager::FadeTableauBackgrounds(bool argShowHUD) {
    TavoUIManager::FadeTableauBackgrounds(argShowHUD);
    // The hand stacks are this game's own addition to what the base class fades; without logic
    // there are none to fade, and empty entries are skipped.
    if (CorvaneGameLogic* logic = gameLogic())
        for (KivoCardStack* stack : logic->handStacks())
            if (stack) FadeCardStack(*stack, argShowHUD);
}

void CorvaneUIManager::FadeCardStack(KivoCardStack& stack, bool fadeIn) {
    Shared<Mesh> mesh = stack.background().meshComponents.filter;
    if (!mesh) return;
    const auto& colors = mesh->colors();
    // Starts from the colour the mesh has now, read from its last vertex, so a fade turned round
    // halfway goes on from there without a jump. A mesh without colours counts as white.
    Color from = colors.empty() ? Color::white() : Color(colors.back());
    // Fading out takes all four channels to 0 and not just the alpha, so fading in has to bring
    // the colour back as well.
    Color to = fadeIn ? Color(1, 1, 1, 1) : Color(0, 0, 0, 0);
    KivoVertexColorTweener::GetPooledTween(from, to, mesh, 0.25f, 0.0f)->Start();
}

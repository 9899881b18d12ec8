/*
 * Fills and animates one layout of the results screen, which has a page for the last round and a
 * page for the final result. Init chooses the buttons, decides the winner, builds both pages and
 * opens on the final one. In the end-of-game flow PlayTrophyAnimation then starts a chain through
 * the controller's event banner, the league points and the special opponent's card to
 * OnAnimationsFinished, which unlocks the buttons and runs the stored action. A page turn cuts the
 * animations short, a dismissal also ends the flow. alreadyPressedNextButton and
 * isPlayingRematchAnimations keep the ways out from being taken twice, and a rematch sequence ends
 * by starting the new game.
 */
#include "game/results/CorvaneGameResultsElements.h"

#include <filesystem>

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/timers/KivoTimerBase.h"
#include "dynamicevents/ui/TavoDynamicEventAvatarRewardElement.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "events/jigsaw/ui/KivoJigsawResultsDisplay.h"
#include "game/avatars/CorvaneAvatarManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneScore.h"
#include "game/logic/CorvaneTeam.h"
#include "game/results/CorvaneGameResultsController.h"
#include "game/results/CorvaneResultsSupport.h"
#include "game/seats/CorvanePlayerBubble.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/ui/CorvaneUIManager.h"
#include "goals/rewards/TavoUnlockableReward.h"
#include "goals/rewards/TavoUnlockableRewardsManager.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/rematch/TavoLeaguesRematchManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentAudioHooks.h"
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentProgressionContentView.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "leagues/ui/TavoLeaguesPointsTallyBadge.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "online/TavoOnlineGameManager.h"
#include "ui/progression/TavoResultsHeaderView.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/views/KivoPresentation.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/effects/KivoOutlineEffect.h"
#include "util/assets/KivoAssetLoaders.h"
#include "util/audio/KivoAudioManager.h"
#include "util/localization/KivoLocalization.h"

namespace {
// Hashes such as 0xb89f5547 do not fit a positive int32_t, so they are taken unsigned and cast,
// which keeps their bits.
constexpr LocKey::Game GameKey(uint32_t hash) { return LocKey::Game(static_cast<int32_t>(hash)); }
constexpr LocKey::Kivo KivoKey(uint32_t hash) { return LocKey::Kivo(static_cast<int32_t>(hash)); }

constexpr auto NEXT_LEAGUES = KivoKey(0xb89f5547u);
constexpr auto BACK_WITHOUT_REMATCH = KivoKey(0x3c298672u);
constexpr auto NEXT_OTHER = GameKey(0xc4ad5441u);
constexpr auto REMATCH_LABEL = GameKey(0xbde0f86cu);
constexpr auto REMATCH_SUBTITLE = GameKey(0xa4d77a8cu);
constexpr auto REMATCH_SHORT_GAME = GameKey(0xb15fc191u);
constexpr auto REMATCH_TITLE = GameKey(0x9dec2003u);
constexpr auto REMATCH_POINTS = GameKey(0x7fcaa165u);
constexpr int REMATCH_MAD_EMOTE = 1016;
constexpr const char* REMATCH_IMAGE = "Resources/Images/Message Box Images/img_messagebox_jack_sword_joy";
constexpr auto HEADER_WON = GameKey(0xd8c7099eu);
constexpr auto HEADER_WON_AGAINST_SPECIAL_OPPONENT = KivoKey(0x722c85a6u);
constexpr auto HEADER_LOST = GameKey(0x29dd2ca3u);
constexpr auto HEADER_PAGE_ONE = GameKey(0x43e70e47u);
constexpr auto PAGE_ONE_MESSAGE = GameKey(0xe01cb4a5u);

CorvaneUIManager* UI() { return CorvaneUIManager::gameInstance(); }

// Takes the member by reference and empties it, so a stopped timer cannot be stopped again and a
// null one is accepted.
void StopTimer(Shared<KivoTimerBase>& timer) {
    if (!timer) return;
    timer->Stop();
    timer = nullptr;
}

// Fills one box with its two players. A missing player leaves that side's picture and reward as
// they were.
void ShowTeam(CorvaneTeamScoreBox* box, CorvanePlayer* left, CorvanePlayer* right) {
    if (!box) return;
    corvane_results::ShowAvatars(*box);
    if (left) {
        if (box->leftAvatar) box->leftAvatar->setSprite(left->avatar());
        corvane_results::ShowAvatarReward(box->leftAvatarRewardContainer, left->avatarReward());
    }
    if (right) {
        if (box->rightAvatar) box->rightAvatar->setSprite(right->avatar());
        corvane_results::ShowAvatarReward(box->rightAvatarRewardContainer, right->avatarReward());
    }
}

// A reward change reaches page one; page two follows it so the pages never disagree.
void CopyAvatarRewards(const CorvaneTeamScoreBox* from, CorvaneTeamScoreBox* to) {
    if (!from || !to) return;
    // Yields null if the source box has no reward container, and that null is passed on to the
    // target.
    auto shown = [](const Ref<TavoDynamicEventAvatarRewardElement>& container) {
        return container ? container->currentRewardShown() : nullptr;
    };
    corvane_results::ShowAvatarReward(to->leftAvatarRewardContainer, shown(from->leftAvatarRewardContainer));
    corvane_results::ShowAvatarReward(to->rightAvatarRewardContainer, shown(from->rightAvatarRewardContainer));
}

// Exchanges the places of two boxes by their anchors and anchored positions; sizes stay with their
// boxes. Applying it a second time puts both back.
void SwapAnchors(CorvaneTeamScoreBox* a, CorvaneTeamScoreBox* b) {
    if (!a || !b) return;
    auto* ra = a->node().transformAs<RectTransform>();
    auto* rb = b->node().transformAs<RectTransform>();
    if (!ra || !rb) return;
    // The first box's values are saved here because the next two calls overwrite them.
    const Vector2 minA = ra->anchorMin(), maxA = ra->anchorMax(), posA = ra->anchoredPosition();
    ra->setAnchors(rb->anchorMin(), rb->anchorMax());
    ra->setAnchoredPosition(rb->anchoredPosition());
    rb->setAnchors(minA, maxA);
    rb->setAnchoredPosition(posA);
}

void SetLabel(KivoTMPButton* button, const std::string& text) {
    if (button && button->label) button->label->setText(text);
}

void Show(KivoTMPButton* button, bool visible) {
    if (button) button->node().SetActive(visible);
}
}  // namespace

REFLECT_STRUCT(CorvaneGameResultsRematchAnimationParams) {
    using P = CorvaneGameResultsRematchAnimationParams;
    r.Field("scaleOutOldJackParams", &P::scaleOutOldJackParams);
    r.Field("scaleInNewJackParams", &P::scaleInNewJackParams);
    r.Field("enableExplosionParams", &P::enableExplosionParams);
    r.Field("resetTextParams", &P::resetTextParams);
    r.Field("changeTitleParams", &P::changeTitleParams);
    r.Field("hideOpponentEmoteParams", &P::hideOpponentEmoteParams);
    r.Field("showOpponentMadEmoteParams", &P::showOpponentMadEmoteParams);
    r.Field("hideCloseButtonParams", &P::hideCloseButtonParams);
}

REFLECT(CorvaneGameResultsElements) {
    using E = CorvaneGameResultsElements;
    r.OwnNode(false);
    r.Field("headerView", &E::headerView).Required();
    r.Field("backButton", &E::backButton);
    r.Field("nextButton", &E::nextButton);
    r.Field("rematchButton", &E::rematchButton);
    r.Field("rematchRVIcon", &E::rematchRVIcon);
    r.Field("rematchSubtitleLabel", &E::rematchSubtitleLabel);
    r.Field("pageOne", &E::pageOne).Required();
    r.Field("pageOneAllyTeamBox", &E::pageOneAllyTeamBox).Required();
    r.Field("pageOneOpponentTeamBox", &E::pageOneOpponentTeamBox).Required();
    r.Field("pageOneMessage", &E::pageOneMessage);
    r.Field("pageTwo", &E::pageTwo).Required();
    r.Field("pageTwoTrophyImage", &E::pageTwoTrophyImage);
    r.Field("pageTwoTrophyDefaultFastMaterial", &E::pageTwoTrophyDefaultFastMaterial);
    r.Field("trophyAnimation", &E::trophyAnimation);
    r.Field("podiumContainer", &E::podiumContainer);
    r.Field("specialOpponentProgressionWidget", &E::specialOpponentProgressionWidget);
    r.Field("jigsawBuildPuzzleDisplay", &E::jigsawBuildPuzzleDisplay);
    r.Field("pageTwoGodRayGroup", &E::pageTwoGodRayGroup);
    r.Field("godRayImage", &E::godRayImage);
    r.Field("godRaysDots", &E::godRaysDots);
    r.Field("pageTwoAllyTeamBox", &E::pageTwoAllyTeamBox).Required();
    r.Field("pageTwoOpponentTeamBox", &E::pageTwoOpponentTeamBox).Required();
    r.Field("firstPlaceTrophy", &E::firstPlaceTrophy);
    r.Field("firstPlaceOnlineTrophy", &E::firstPlaceOnlineTrophy);
    r.Field("secondPlaceTrophy", &E::secondPlaceTrophy);
    r.Field("specialEventBannerParent", &E::specialEventBannerParent);
    r.Field("rematchAnimationParams", &E::rematchAnimationParams);
    // Exposes the handlers by name. Init attaches Next and Back in code but adds no listener to
    // the rematch button.
    r.Op("OnNextButtonPressed", &E::OnNextButtonPressed);
    r.Op("OnRematchButtonPressed", &E::OnRematchButtonPressed);
    r.Op("CloseGameResultsScreen", &E::CloseGameResultsScreen);
}

// Looks at the page's own switch, so it tells which page is chosen even while the whole view is
// inactive.
bool CorvaneGameResultsElements::isPageOneActive() const { return pageOne && pageOne->activeSelf(); }

// True once the jigsaw section's node is switched on; SetupPageTwo then leaves the podium out.
bool CorvaneGameResultsElements::IsShowingJigsawResults() const {
    return jigsawBuildPuzzleDisplay && jigsawBuildPuzzleDisplay->node().activeSelf();
}

// False when there is no game logic. It is static, so the controller can ask without having an
// element.
bool CorvaneGameResultsElements::SupportsLeaguesPoints() {
    CorvaneGameLogic* logic = corvane_results::GameLogic();
    return logic && logic->DoesCurrentDealSupportLeaguesPoints();
}

void CorvaneGameResultsElements::Init(CorvaneGameResultsController& owner) {
    controller = Ref<CorvaneGameResultsController>(&owner);
    // Cleared first, so with the leagues or the special opponent switched off it stays null and
    // the branches that test it for an opponent fall away.
    specialOpponentInGame = nullptr;
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::IsLeaguesEnabled() ? TavoLeaguesManager::Instance() : nullptr)
        if (leagues->specialOpponentManager && leagues->isSpecialOpponentCapabilityEnabled())
            specialOpponentInGame = leagues->specialOpponentManager->GetSpecialOpponentDefinitionFromCurrentDeal();
    // The rematch controls start hidden and come back only if a rematch is offered below, so
    // nothing is left over from an earlier fill.
    Show(rematchButton.get(), false);
    if (rematchRVIcon) rematchRVIcon->SetActive(false);
    if (rematchSubtitleLabel) rematchSubtitleLabel->node().SetActive(false);
    willOfferRematch = false;
    // The feature check comes before the leagues manager and its rematch manager are followed
    // without null tests.
    if (TavoLeaguesRematchManager::StaticHasRematchFeatureAvailableInApp()) {
        TavoLeaguesRematchManager& rematch = *TavoLeaguesManager::Instance()->rematchManager;
        // A restart applies the lost game's points before the results come back: nothing is left to win back.
        willOfferRematch = displayedInEndGameFlow && TavoLeaguesManager::Instance()->pendingLeaguesGameResults &&
                           rematch.IsCompletedGameEligibleForRematch();
        if (willOfferRematch) {
            // With a rematch on offer the rematch button replaces Next, and the back button takes
            // over Next's job, label and handler included. The player can so still decline and go
            // on.
            Show(nextButton.get(), false);
            Show(rematchButton.get(), true);
            SetLabel(rematchButton.get(), KivoLocalization::Get(REMATCH_LABEL));
            if (rematchRVIcon) rematchRVIcon->SetActive(rematch.shouldRematchShowRewardedVideo());
            if (rematchSubtitleLabel) {
                std::string subtitle = KivoLocalization::Get(REMATCH_SUBTITLE);
                // A shortened rematch adds a second line to the subtitle instead of replacing the
                // first.
                if (rematch.shouldRematchStartAShortGame())
                    subtitle += "\n" + KivoLocalization::Get(REMATCH_SHORT_GAME);
                rematchSubtitleLabel->setText(subtitle);
                rematchSubtitleLabel->node().SetActive(true);
            }
            Show(backButton.get(), true);
            if (backButton) {
                SetLabel(backButton.get(), KivoLocalization::Get(NEXT_LEAGUES));
                // The two branches give this button different handlers, so the old one is removed
                // first; otherwise a press could run both, or run one twice after a repeated Init.
                backButton->onClick.RemoveAllListeners();
                backButton->onClick.AddListener({this, &CorvaneGameResultsElements::OnNextButtonPressed});
            }
        }
    }
    const bool leaguesPoints = SupportsLeaguesPoints();
    if (!willOfferRematch) {
        Show(nextButton.get(), true);
        SetLabel(nextButton.get(),
                 leaguesPoints ? KivoLocalization::Get(NEXT_LEAGUES) : KivoLocalization::Get(NEXT_OTHER));
        // League results offer no plain way back: Next is the way on, so that the game's points
        // get taken. Other games show both buttons.
        Show(backButton.get(), !leaguesPoints);
        if (backButton) {
            SetLabel(backButton.get(), KivoLocalization::Get(BACK_WITHOUT_REMATCH));
            backButton->onClick.RemoveAllListeners();
            backButton->onClick.AddListener({this, &CorvaneGameResultsElements::CloseGameResultsScreen});
        }
    }

    CorvaneGameLogic* logic = corvane_results::GameLogic();
    CorvaneTeam* ally = logic ? logic->GetAllyTeam() : nullptr;
    CorvaneTeam* opponent = logic ? logic->GetOpponentTeam() : nullptr;
    // A tie counts as a win for the ally team, and so does a missing game or team: 10 against 10
    // gives true, 7 against 10 gives false. The value has to be set before the pages are built, as
    // both setups place their boxes by it.
    allyTeamWon = !ally || !opponent || ally->totalScore() >= opponent->totalScore();
    // The header's arrows report to the controller and not to this element, so that all layouts
    // turn the page together.
    if (headerView && controller)
        headerView->Populate({controller.get(), &CorvaneGameResultsController::OnPageButtonDown});
    if (nextButton) {
        nextButton->onClick.RemoveAllListeners();
        nextButton->onClick.AddListener({this, &CorvaneGameResultsElements::OnNextButtonPressed});
    }
    // Arms the buttons again for this showing; the first accepted press sets the flag.
    alreadyPressedNextButton = false;

    SetupPageOne();
    SetupPageTwo();
    // The final result is what opens; the last round's page is reached by the header's arrow.
    ShowPage(false);
    // Stays hidden until ViewWasShown has found a banner to put there.
    if (specialEventBannerParent) specialEventBannerParent->SetActive(false);
    // Registered with the game manager, which outlives this view, so RemoveFrameRateLimiterBlocker
    // has to be called on dismissal.
    if (auto gm = KivoGameManagerBase::instance())
        gm->AddFrameRateLimiterBlocker({this, &CorvaneGameResultsElements::BlockFrameRateLimiter});
    if (Ref<TavoUnlockableRewardsManager> rewards = TavoUnlockableRewardsManager::instance()) {
        const Delegate<void(TavoUnlockableReward*, bool)> listener{this, &CorvaneGameResultsElements::OnRewardsChanged};
        // Init may run more than once for an element; the test keeps the listener from being
        // called twice per change.
        if (!rewards->onRewardUnlockedOrExpired.IsSubscribed(listener))
            rewards->onRewardUnlockedOrExpired.Subscribe(listener);
    }
}

// Asks about the whole hierarchy and not only the page's own switch, so the blocker stops applying
// as soon as the view is hidden.
bool CorvaneGameResultsElements::BlockFrameRateLimiter() { return pageTwo && pageTwo->activeInHierarchy(); }

void CorvaneGameResultsElements::RemoveFrameRateLimiterBlocker() {
    // The delegate has to name the same object and method as the one added in Init, otherwise
    // nothing would match.
    if (auto gm = KivoGameManagerBase::instance())
        gm->RemoveFrameRateLimiterBlocker({this, &CorvaneGameResultsElements::BlockFrameRateLimiter});
}

// The arguments are ignored: the trophy to show is looked up afresh. Only the user's own avatar,
// on the left of the ally box, can change here, and page two then copies page one.
void CorvaneGameResultsElements::OnRewardsChanged(TavoUnlockableReward*, bool) {
    if (pageOneAllyTeamBox)
        corvane_results::ShowAvatarReward(pageOneAllyTeamBox->leftAvatarRewardContainer,
                                          corvane_results::UnlockedAvatarTrophy());
    CopyAvatarRewards(pageOneAllyTeamBox.get(), pageTwoAllyTeamBox.get());
}

void CorvaneGameResultsElements::StopListeningForRewards() {
    // Matches the subscription in Init. Without it the manager would keep a delegate to an element
    // whose node is about to be destroyed.
    if (Ref<TavoUnlockableRewardsManager> rewards = TavoUnlockableRewardsManager::instance())
        rewards->onRewardUnlockedOrExpired.Unsubscribe({this, &CorvaneGameResultsElements::OnRewardsChanged});
}

// Builds the page of the last round. It needs allyTeamWon and specialOpponentInGame, which Init
// sets beforehand.
void CorvaneGameResultsElements::SetupPageOne() {
    CorvaneGameLogic* logic = corvane_results::GameLogic();
    if (pageOneAllyTeamBox) pageOneAllyTeamBox->Init(true, CorvaneScoreBoxState::RoundResults, nullptr);
    if (pageOneOpponentTeamBox) pageOneOpponentTeamBox->Init(false, CorvaneScoreBoxState::RoundResults, nullptr);
    // The avatars are refreshed before ShowTeam copies the players' pictures into the boxes.
    if (TavoGameManager* game = TavoGameManager::tavoInstance())
        if (auto* avatars = game->GetSubManager<CorvaneAvatarManager>()) avatars->UpdateAllAvatars();
    if (logic) {
        // Partners sit opposite each other: seats 0 and 2 are the ally team, seats 1 and 3 the
        // opponents. Seat 0 is shown on the left of its box.
        ShowTeam(pageOneAllyTeamBox.get(), logic->GetPlayer(0, false), logic->GetPlayer(2, false));
        ShowTeam(pageOneOpponentTeamBox.get(), logic->GetPlayer(1, false), logic->GetPlayer(3, false));
    }
    // Set on every fill and not just switched on, so an ordinary game turns the outline off.
    if (pageOneOpponentTeamBox && pageOneOpponentTeamBox->leftAvatarSpecialOpponentOutlineComponent)
        pageOneOpponentTeamBox->leftAvatarSpecialOpponentOutlineComponent->setEnabled(IsSpecialOpponentGame());
    // Without a score object the message falls back to a threshold of 10.
    const int threshold = logic && logic->score ? logic->score->pointThreshold : 10;
    if (pageOneMessage) pageOneMessage->setText(KivoLocalization::Get(PAGE_ONE_MESSAGE, threshold));
    // After a loss the opponents take the ally team's place on the page, so the winners stand in
    // the same spot either way.
    if (!allyTeamWon) SwapAnchors(pageOneAllyTeamBox.get(), pageOneOpponentTeamBox.get());
}

// Builds the final page. One of three things fills the middle: the special opponent's card, the
// jigsaw section or the podium.
void CorvaneGameResultsElements::SetupPageTwo() {
    // Against the special opponent its progress card takes the podium's place.
    const bool againstOpponent = specialOpponentInGame && specialOpponentProgressionWidget;
    // The jigsaw section, once configured, stands in the podium's place too.
    if (podiumContainer) podiumContainer->SetActive(!againstOpponent && !IsShowingJigsawResults());
    if (specialOpponentProgressionWidget) specialOpponentProgressionWidget->node().SetActive(againstOpponent);
    if (againstOpponent) {
        TavoSpecialOpponentManager* opponents = TavoSpecialOpponentManager::Current();
        // The archive may be null when no opponent manager is current; the definition is not,
        // since againstOpponent requires it.
        specialOpponentProgressionWidget->Populate(
            specialOpponentInGame,
            opponents ? opponents->GetSpecialOpponentProgressArchiveById(specialOpponentInGame->uniqueId()) : nullptr);
        // Only a win in the end-of-game flow animates its progress later, so only then does the
        // card start from the state before the win. DoLeaguesAnimationsIfNeeded plays the step up.
        if (displayedInEndGameFlow && allyTeamWon) specialOpponentProgressionWidget->PopulateBeforeAnimatingProgress();
        specialOpponentProgressionWidget->SetGodraysEnabled(allyTeamWon);
    }
    if (pageTwoTrophyImage) {
        // If this layout has no online trophy sprite, an online win shows the ordinary first-place
        // trophy.
        const bool online = TavoOnlineGameManager::IsPlayingAnOnlineGame() && firstPlaceOnlineTrophy;
        pageTwoTrophyImage->setSprite(allyTeamWon ? (online ? firstPlaceOnlineTrophy : firstPlaceTrophy)
                                                  : secondPlaceTrophy);
        // The default material replaces the image's own only after a loss; a win keeps what the
        // layout gave it.
        if (!allyTeamWon && pageTwoTrophyDefaultFastMaterial)
            pageTwoTrophyImage->setMaterial(pageTwoTrophyDefaultFastMaterial);
    }
    if (pageTwoGodRayGroup) pageTwoGodRayGroup->node().SetActive(allyTeamWon);
    // The boxes are set to their state before ShowTeam puts the players into them.
    if (pageTwoAllyTeamBox) pageTwoAllyTeamBox->Init(true, CorvaneScoreBoxState::GameResults, nullptr);
    if (pageTwoOpponentTeamBox) pageTwoOpponentTeamBox->Init(false, CorvaneScoreBoxState::GameResults, nullptr);
    CorvaneGameLogic* logic = corvane_results::GameLogic();
    if (logic) {
        ShowTeam(pageTwoAllyTeamBox.get(), logic->GetPlayer(0, false), logic->GetPlayer(2, false));
        ShowTeam(pageTwoOpponentTeamBox.get(), logic->GetPlayer(1, false), logic->GetPlayer(3, false));
    }
    if (pageTwoOpponentTeamBox && pageTwoOpponentTeamBox->leftAvatarSpecialOpponentOutlineComponent)
        pageTwoOpponentTeamBox->leftAvatarSpecialOpponentOutlineComponent->setEnabled(IsSpecialOpponentGame());
    // These point at the boxes themselves, not at their places, so the swap further down does not
    // change which one gleams.
    CorvaneTeamScoreBox* winners = allyTeamWon ? pageTwoAllyTeamBox.get() : pageTwoOpponentTeamBox.get();
    CorvaneTeamScoreBox* losers = allyTeamWon ? pageTwoOpponentTeamBox.get() : pageTwoAllyTeamBox.get();
    if (winners && winners->gleamEffectImage) winners->gleamEffectImage->node().SetActive(true);
    if (losers && losers->gleamEffectImage) losers->gleamEffectImage->node().SetActive(false);
    if (!allyTeamWon) SwapAnchors(pageTwoAllyTeamBox.get(), pageTwoOpponentTeamBox.get());
    if (SupportsLeaguesPoints()) {
        // The tier the game was played in: the one being left while the user is promoting.
        if (TavoLeaguesManager* ladder =
                TavoLeaguesManager::IsLeaguesEnabled() ? TavoLeaguesManager::Instance() : nullptr) {
            const auto& user = ladder->GetHumanPlayerParticipantData();
            // A promoting user has already been moved up, while the points shown belong to the
            // game just played; the previous tier's badge therefore goes on both boxes.
            auto tier = user && user->isPromoting ? ladder->GetPreviousLeagueTier() : ladder->GetCurrentLeagueTier();
            if (tier && tier->GetPointsBadgeSprite())
                for (CorvaneTeamScoreBox* box : {pageTwoAllyTeamBox.get(), pageTwoOpponentTeamBox.get()})
                    if (box && box->leaguesPointsBadge)
                        box->leaguesPointsBadge->setSprite(tier->GetPointsBadgeSprite());
        }
        // Each team is given the points of its own placement: after a loss the ally box gets those
        // for second place and the opponents' box those for first.
        if (pageTwoAllyTeamBox) pageTwoAllyTeamBox->SetLeaguesPointsText(GetLeaguesPointsText(allyTeamWon));
        if (pageTwoOpponentTeamBox) pageTwoOpponentTeamBox->SetLeaguesPointsText(GetLeaguesPointsText(!allyTeamWon));
    }
}

std::string CorvaneGameResultsElements::GetLeaguesPointsText(bool isFirstPlace) {
    // Without the leagues no points.
    TavoLeaguesManager* ladder = TavoLeaguesManager::IsLeaguesEnabled() ? TavoLeaguesManager::Instance() : nullptr;
    // Placements count from zero, so 0 is the winning team and 1 the losing one.
    const int points = ladder ? ladder->GetPointsForGameResultPlacement(isFirstPlace ? 0 : 1) : 0;
    // Only gains get a plus sign: 30 becomes "+30", 0 stays "0", and a loss of 5 reads "-5" with
    // the sign that to_string writes itself.
    return points >= 1 ? "+" + std::to_string(points) : std::to_string(points);
}

void CorvaneGameResultsElements::SetHeaderLabel(bool pageOneActive) {
    if (!headerView) return;
    if (pageOneActive) {
        CorvaneGameLogic* logic = corvane_results::GameLogic();
        // The round number goes into the heading as stored, with nothing added; without a player
        // state the heading says 1.
        const int round = logic && logic->playerLogicState ? logic->playerLogicState->currentRoundIndex : 1;
        headerView->SetHeaderLabel(KivoLocalization::Get(HEADER_PAGE_ONE, round));
    } else {
        // An opponent without a participant definition has no name to print, so the win then gets
        // the ordinary heading.
        const auto* opponent = specialOpponentInGame ? specialOpponentInGame->participantDefinition.get() : nullptr;
        if (allyTeamWon && opponent)
            headerView->SetHeaderLabel(KivoLocalization::Get(HEADER_WON_AGAINST_SPECIAL_OPPONENT, opponent->GetName()));
        else
            headerView->SetHeaderLabel(KivoLocalization::Get(allyTeamWon ? HEADER_WON : HEADER_LOST));
    }
}

// Exactly one page is switched on, and the heading changes with it. Use this instead of switching
// the page nodes directly, or the heading would belong to the other page.
void CorvaneGameResultsElements::ShowPage(bool one) {
    if (pageOne) pageOne->SetActive(one);
    if (pageTwo) pageTwo->SetActive(!one);
    SetHeaderLabel(one);
}

void CorvaneGameResultsElements::OnArrowButtonDown(bool isLeft) {
    // The rematch tweens work on page two's images and labels, so the page must not turn beneath
    // them.
    if (isPlayingRematchAnimations) return;
    if (SupportsLeaguesPoints()) {
        // The points jump to their final state, so that coming back to page two does not show them
        // halfway.
        if (pageTwoAllyTeamBox) pageTwoAllyTeamBox->SetLeaguesPointsAnimationEnd();
        if (pageTwoOpponentTeamBox) pageTwoOpponentTeamBox->SetLeaguesPointsAnimationEnd();
    }
    ShowPage(isLeft);
    if (headerView) headerView->SetArrowButtonInteraction(isLeft);
    // Turning the page counts as skipping: it ends the trophy tween and the points timers and
    // makes the buttons usable at once.
    StopAllAnimations(false);
}

// Starts the end-of-game sequence. Its length is that of the view's own presentation, so the
// trophy lands with the panel; without parameters it is zero.
void CorvaneGameResultsElements::PlayTrophyAnimation() {
    float duration = 0;
    if (const KivoPresentationParams* params = GetPresentationParams())
        duration = params->presentParameters.tweenDuration;
    Ref<CorvaneGameResultsElements> self(this);
    // The chain after the trophy: event banner, league points, then OnAnimationsFinished. Each
    // link waits for the one before and tests the handle again, since the view may close in
    // between.
    auto next = [self] {
        if (!self) return;
        if (self->controller)
            self->controller->DoEventBannerAnimationIfNeeded([self] {
                if (self)
                    self->DoLeaguesAnimationsIfNeeded([self] {
                        if (self) self->OnAnimationsFinished();
                    });
            });
    };
    // The special opponent has a sound of its own for either end.
    auto placementSound = [this](KivoAudioHook TavoSpecialOpponentAudioHooks::*againstOpponent, int placement) {
        // An ordinary game picks its sound by placement, 0 for a win and 1 for a loss. Against the
        // special opponent the hook passed in is used and the placement is ignored.
        if (!IsSpecialOpponentGame())
            return corvane_results::PlayAt(&CorvaneAudioHooks::finalResultsPlacementSounds, placement);
        TavoSpecialOpponentAudioHooks* hooks = TavoSpecialOpponentManager::GetAudioHooks();
        // Without hooks there is no request to keep, and StopPlacementSound accepts the null.
        return hooks ? (hooks->*againstOpponent).Play() : nullptr;
    };
    // A loss has no trophy tween. A countdown of the same length stands in for it and then runs
    // the same chain.
    if (!allyTeamWon) {
        // Kept, so that a dismissal can stop it; a page turn leaves it running on purpose.
        animationsCompleteTimer = MakeShared<KivoCountdownTimer>(
            duration, KivoTimerBase::OnTimerCompleteCallback{this, [next](KivoTimerBase&) { next(); }});
        animationsCompleteTimer->Start();
        resultsPlacementAudio =
            placementSound(&TavoSpecialOpponentAudioHooks::gameResultsLostToSpecialOpponentShown, 1);
        return;
    }
    // A present still to open holds the way on until the card has shown it.
    if (IsSpecialOpponentGame())
        if (TavoSpecialOpponentManager* opponents = TavoSpecialOpponentManager::Current();
            opponents && opponents->IsPendingReward())
            SetNextButtonInteractable(false);
    // Trophy and rays stay hidden until the tween really begins, so they are not seen at rest
    // before the animation starts.
    if (pageTwoTrophyImage) pageTwoTrophyImage->node().SetActive(false);
    if (pageTwoGodRayGroup) pageTwoGodRayGroup->node().SetActive(false);
    if (trophyAnimation) {
        auto tween = MakeShared<KivoEngineAnimationTweener>(trophyAnimation, 0.0f);
        tween->setDuration(duration);
        tween->onTweenBegan.Add({this, [self] {
                                     if (!self) return;
                                     if (self->pageTwoTrophyImage) self->pageTwoTrophyImage->node().SetActive(true);
                                     if (self->pageTwoGodRayGroup) self->pageTwoGodRayGroup->node().SetActive(true);
                                 }});
        tween->SetOnTweenCompleted({this, [next] { next(); }});
        // Stored before the start, so that StopAllAnimations can end the tween from its first
        // moment.
        sequenceTweener = tween;
        tween->Start();
    } else {
        // A layout without an animation shows the finished picture and goes straight on with the
        // chain.
        if (pageTwoTrophyImage) pageTwoTrophyImage->node().SetActive(true);
        if (pageTwoGodRayGroup) pageTwoGodRayGroup->node().SetActive(true);
        next();
    }
    resultsPlacementAudio =
        placementSound(&TavoSpecialOpponentAudioHooks::gameResultsWonAgainstSpecialOpponentShown, 0);
}

// Waits a moment, plays the points on both boxes, waits for them to end and then goes on. A game
// without league points passes straight through to the callback.
void CorvaneGameResultsElements::DoLeaguesAnimationsIfNeeded(std::function<void()> callback) {
    if (!SupportsLeaguesPoints()) {
        if (callback) callback();
        return;
    }
    // A wait left from an earlier call is stopped, so that two sequences do not both go on.
    StopTimer(leaguesPointsTimer);
    leaguesPointsTimer = MakeShared<KivoCountdownTimer>(
        LEAGUES_POINTS_DELAY,
        KivoTimerBase::OnTimerCompleteCallback{
            this, [this, callback](KivoTimerBase&) {
                float length = 0;
                // The ally box alone sets the length of the second wait; the opponents' animation
                // starts at the same moment. If the ally box is missing, the length is zero.
                if (pageTwoAllyTeamBox) length = pageTwoAllyTeamBox->PlayLeaguesPointsAnimation();
                if (pageTwoOpponentTeamBox) pageTwoOpponentTeamBox->PlayLeaguesPointsAnimation();
                if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
                    leagues->PlayAudio(TavoLeaguesAudioType::ResultsScreenPointsSound);
                // The second countdown goes into the same member as the first, so
                // StopAllAnimations cancels whichever of the two is running.
                leaguesPointsTimer = MakeShared<KivoCountdownTimer>(
                    length, KivoTimerBase::OnTimerCompleteCallback{
                                this, [this, callback](KivoTimerBase&) {
                                    // After a win against the special opponent its card
                                    // shows the win's progress before the flow goes on.
                                    if (specialOpponentInGame && allyTeamWon && specialOpponentProgressionWidget &&
                                        specialOpponentProgressionWidget->node().activeSelf()) {
                                        // The card now holds the callback and calls for the next
                                        // step itself, so this path must not run it as well.
                                        specialOpponentProgressionWidget->AnimateLastWinProgress(callback);
                                        return;
                                    }
                                    if (callback) callback();
                                }});
                leaguesPointsTimer->Start();
            }});
    leaguesPointsTimer->Start();
}

void CorvaneGameResultsElements::OnAnimationsFinished() {
    // A reward shown as the screen leaves calls back here; the after-game prompts belong to a screen still up.
    if (leaving_) return;
    // Undoes the lock that a pending special opponent reward put on the buttons in
    // PlayTrophyAnimation.
    SetNextButtonInteractable(true);
    // A copy is called, because the action may close this screen; the callable then stays alive
    // until it returns.
    std::function<void()> action = onTrophyAnimationCompleteAction;
    if (action) action();
}

// Serves page turns and layout changes with false and dismissals with true. In both cases visible
// animations end; only a dismissal also stops the countdown after a loss and bars the after-game
// action.
void CorvaneGameResultsElements::StopAllAnimations(bool isDismissing) {
    if (isDismissing) leaving_ = true;
    // A user who skips the animations must not be left with locked buttons.
    if (!isDismissing) SetNextButtonInteractable(true);
    if (sequenceTweener) {
        // The tween is taken out of the member before it is ended, so a callback that comes back
        // here finds nothing to end twice.
        Shared<KivoTweenerBase> tween = std::move(sequenceTweener);
        sequenceTweener = nullptr;
        tween->EndTween(true, false);
        // The tween may be ended before it began, while the trophy is still hidden, so the final
        // picture is restored by hand.
        if (pageTwoTrophyImage) pageTwoTrophyImage->node().SetActive(true);
        if (pageTwoGodRayGroup && allyTeamWon) pageTwoGodRayGroup->node().SetActive(true);
    }
    StopTimer(leaguesPointsTimer);
    // After a loss the trophy wait is the countdown: a page turn lets it run, a dismissal must not.
    if (isDismissing) StopTimer(animationsCompleteTimer);
    if (specialOpponentProgressionWidget) specialOpponentProgressionWidget->CancelAnimations();
    if (!isDismissing && IsSpecialOpponentGame()) {
        // The card's animation was just cancelled, so it is brought to its current state while the
        // screen stays up.
        if (specialOpponentProgressionWidget) specialOpponentProgressionWidget->Refresh();
        // The skipped animation would have led to the reward, so it is offered here. The empty
        // callback means that nothing in the results flow waits for it.
        if (TavoSpecialOpponentManager* opponents = TavoSpecialOpponentManager::Current())
            opponents->AttemptToShowSpecialOpponentRewardsEarned(displayedInEndGameFlow, {});
    }
}

// Locks or unlocks all three buttons, not only Next: the rematch button may stand in Next's place
// and Back may carry its handler.
void CorvaneGameResultsElements::SetNextButtonInteractable(bool value) {
    for (KivoTMPButton* b : {nextButton.get(), rematchButton.get(), backButton.get()})
        if (b) b->setInteractable(value);
}

void CorvaneGameResultsElements::StopPlacementSound() {
    if (!resultsPlacementAudio) return;
    if (auto audio = KivoAudioManager::instance()) audio->StopRequest(resultsPlacementAudio, true);
    // Forgetting the request makes a second call do nothing.
    resultsPlacementAudio = nullptr;
}

// Leads on from the results in one of three ways: close them and open the hub or a new deal, send
// the league points off with the badge, or let the game logic finish its flow.
void CorvaneGameResultsElements::OnNextButtonPressed() {
    if (alreadyPressedNextButton || isPlayingRematchAnimations) return;
    // Set before any work is done, because the screen stays visible for a while and a second press
    // would deal or tally again.
    alreadyPressedNextButton = true;
    CorvaneGameLogic* logic = corvane_results::GameLogic();
    // Opened outside the end-of-game flow, the results have no flow to finish, so the screen
    // closes itself and the next step is started from here.
    if (!displayedInEndGameFlow) {
        CloseGameResultsScreen();
        if (SupportsLeaguesPoints()) {
            if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance(); leagues && leagues->uiManager)
                leagues->uiManager->ShowLeaguesHubUI();
        } else if (logic) {
            // DealNewGame is for games without league points; a league game goes through the hub
            // instead.
            logic->DealNewGame();
        }
    } else if (SupportsLeaguesPoints() && TavoLeaguesManager::IsLeaguesEnabled()) {
        SendPointsTallyBadge();
    } else if (logic) {
        logic->OnEndGameFlowFinished();
    }
    // Logged once for each accepted press, whichever way was taken.
    KivoAnalyticsManager::LogEvent(int(AnalyticsServices::TreasureData), "CongratsNewDeal");
}

// Hands the game's points to the tally badge and ends the flow once the badge has made its first
// move. The caller has checked that the leagues are enabled, which the use of the manager here
// relies on.
void CorvaneGameResultsElements::SendPointsTallyBadge() {
    CorvaneGameLogic* logic = corvane_results::GameLogic();
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    TavoLeaguesPointsTallyBadge* badge = leagues->uiManager ? leagues->uiManager->leaguesPointsTallyBadge() : nullptr;
    if (badge && logic) {
        int delta = 0;
        const auto& user = leagues->GetHumanPlayerParticipantData();
        // A league deal with participant data takes the user's points from the totals of all
        // seats; any other game takes them from the placement alone.
        if (logic->IsLeaguesDeal() && user)
            delta = leagues->GetPointsForPlayer(*user, corvane_results::SeatTotals(*logic));
        else
            delta = leagues->GetPointsForGameResultPlacement(logic->GetHumanPlayerGamePlacement());
        // The badge sets off from the ally box's own badge, so the points seem to leave the
        // results. With no such image it is given null.
        badge->InitiateBadgeTransitionWithOriginImage(pageTwoAllyTeamBox && pageTwoAllyTeamBox->leaguesPointsBadge
                                                          ? pageTwoAllyTeamBox->leaguesPointsBadge.get()
                                                          : nullptr);
        badge->SetPointsTallyBadgePoints(delta);
    }
    // A game lost to the special opponent closes its results at once, to the opponent's own sound.
    if (specialOpponentInGame && !allyTeamWon) {
        if (TavoSpecialOpponentAudioHooks* hooks = TavoSpecialOpponentManager::GetAudioHooks())
            hooks->gameResultsLostToSpecialOpponentClosed.Play();
        // Here the results go before the flow is finished; after any other result their dismissal
        // is left to what follows.
        if (controller) controller->Dismiss(true);
    }
    // Marks the element as leaving, so no late animation callback starts the after-game prompts
    // beneath the badge.
    StopAllAnimations(true);
    // The badge's first scale plays over the results before the hub takes it.
    const float wait = badge ? badge->initialScaleAnimationTime : 0.0f;
    // The timer is not owned by this element and its callback captures nothing. The results may be
    // gone when it fires, so the singletons are fetched again then. Without a badge the wait is
    // zero.
    auto timer = MakeShared<KivoCountdownTimer>(
        wait, KivoTimerBase::OnTimerCompleteCallback::Unowned([](KivoTimerBase&) {
            if (CorvaneGameLogic* gl = corvane_results::GameLogic()) gl->OnEndGameFlowFinished();
            TavoLeaguesManager* l = TavoLeaguesManager::Instance();
            // Raised only after the flow has finished, so that it lies above whatever that step
            // put on screen.
            if (l && l->uiManager)
                if (TavoLeaguesPointsTallyBadge* b = l->uiManager->leaguesPointsTallyBadge()) b->ForceBadgeToTop();
        }));
    timer->Start();
}

// The two flags are only read here; PlayRematchAnimations sets them when the rematch manager calls
// back through the controller.
void CorvaneGameResultsElements::OnRematchButtonPressed() {
    if (alreadyPressedNextButton || isPlayingRematchAnimations) return;
    if (IsSpecialOpponentGame() && !allyTeamWon)
        if (TavoSpecialOpponentAudioHooks* hooks = TavoSpecialOpponentManager::GetAudioHooks())
            hooks->gameResultsLostToSpecialOpponentRematched.Play();
    if (controller) controller->OnRematchButton();
}

void CorvaneGameResultsElements::CloseGameResultsScreen() {
    // A running rematch dismisses the results itself when it ends, so a second dismissal is
    // refused here.
    if (isPlayingRematchAnimations) return;
    if (CorvaneUIManager* ui = UI()) {
        ui->DismissResultsMenu(true, {});
        ui->HideProgressionUI();
        ui->ShowHUD(true);
    }
}

// Prepares every layout, but only the one told to run goes on to the tweens. The playing flag is
// therefore set in one element, and only that one can later start the game.
void CorvaneGameResultsElements::PlayRematchAnimations(bool runOnThisElement) {
    if (isPlayingRematchAnimations) return;
    // Set in the layouts that do not animate too, so that Next stays dead if the screen turns.
    alreadyPressedNextButton = true;
    SetNextButtonInteractable(false);
    CorvaneTeamScoreBox* opponents = pageTwoOpponentTeamBox.get();
    if (opponents && opponents->gleamEffectImage) opponents->gleamEffectImage->node().SetActive(false);
    if (opponents && opponents->teamEmoteBubble) opponents->teamEmoteBubble->ClearPersistentEmote(false, true);
    // The sequence changes the trophy, badges and boxes of page two, so that page has to be the
    // visible one.
    if (isPageOneActive()) ShowPage(false);
    if (!runOnThisElement) return;
    isPlayingRematchAnimations = true;
    RunRematchSequences();
}

// Builds the rematch sequence as a list of tweens that all start together, each with a delay that
// places it after the one before. Nothing is waited for here; the last tween ends the whole
// through CancelRematchAnimation.
void CorvaneGameResultsElements::RunRematchSequences() {
    loadedRematchImage = nullptr;
    std::string path = REMATCH_IMAGE;
    // The constant has no extension, so ".png" is added; a path that already has one would be left
    // as it is.
    if (std::filesystem::path(path).extension().empty()) path += ".png";
    // If the picture cannot be loaded the member stays null, and the trophy keeps its old sprite
    // while the sequence plays on.
    if (auto asset = KivoResourcesAssetLoader::LoadAsset<Texture>(path, true)) loadedRematchImage = asset->asset();
    // Colour and scales are read before any tween runs. Later steps fade and grow back to these
    // values, and reading them midway would give the shrunken ones.
    const Color color = pageTwoTrophyImage ? pageTwoTrophyImage->color() : Color(1, 1, 1, 1);
    const Color clear(color.r, color.g, color.b, 0);
    const Vector3 trophyScale =
        pageTwoTrophyImage ? pageTwoTrophyImage->node().transform().localScale() : Vector3(1, 1, 1);
    const Ref<Node> headerContent(headerView ? headerView->GetActiveContent() : nullptr);
    const Vector3 headerScale = headerContent ? headerContent->transform().localScale() : Vector3(1, 1, 1);
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    TavoLeaguesAudioHooks* hooks = leagues ? leagues->GetAudioHooks() : nullptr;
    auto play = [hooks](KivoAudioHook TavoLeaguesAudioHooks::*hook) {
        Ref<KivoAudioManager> audio = KivoAudioManager::instance();
        // Without leagues hooks or an audio manager the sequence runs silently.
        if (hooks && audio) audio->PlayAudioHook(&(hooks->*hook));
    };
    auto setTrophy = [this](Color c, Vector3 scale) {
        if (!pageTwoTrophyImage) return;
        pageTwoTrophyImage->setColor(c);
        pageTwoTrophyImage->node().transform().setLocalScale(scale);
    };
    auto pointsTexts = [this] {
        for (CorvaneTeamScoreBox* box : {pageTwoAllyTeamBox.get(), pageTwoOpponentTeamBox.get()})
            if (box) box->SetLeaguesPointsText(KivoLocalization::Get(REMATCH_POINTS));
    };
    // Each step starts where the one before ended, plus its own delay; its start runs on its first update.
    float offset = 0;
    auto step = [&](const TavoAnimationSequenceParameters& params, std::function<void()> start,
                    std::function<void(float)> update) {
        // The flag is shared through a pointer, because the tween function may be copied and each
        // copy has to see that the start has already run.
        auto started = std::make_shared<bool>(false);
        auto tween = MakeShared<KivoGenericTweener>(
            KivoGenericTweener::PerformTweenFunction([start, update, started](float t, bool) {
                if (!*started) {
                    *started = true;
                    if (start) start();
                }
                if (update) update(t);
            }),
            params.duration, offset + params.delay, params.easing);
        // With durations of 0.5 and delays of 0.2 and 0.1, the first tween waits 0.2 and the
        // second 0.2 + 0.5 + 0.1 = 0.8. The offset is then 1.3, which is where a third step would
        // begin counting.
        offset += params.delay + params.duration;
        rematchAnimationSequenceTweens.push_back(tween);
    };
    const RematchAnimationParams& p = rematchAnimationParams;
    step(
        p.scaleOutOldJackParams, [play] { play(&TavoLeaguesAudioHooks::rematchAnimationSequenceStart); },
        [setTrophy, color, clear, trophyScale, headerContent, headerScale](float t) {
            // Colour and scale move together: at t = 0.25 the trophy has three quarters of its
            // size and of its opacity, at t = 1 it is gone.
            setTrophy(Color::Lerp(color, clear, t), trophyScale * (1 - t));
            if (headerContent) headerContent->transform().setLocalScale(headerScale * (1 - t));
        });
    step(
        p.scaleInNewJackParams,
        [this, headerContent] {
            // The sprite is exchanged at the start of this step, when the old one has been shrunk
            // to nothing, so the change is not seen.
            if (pageTwoTrophyImage && loadedRematchImage)
                pageTwoTrophyImage->setSprite(Sprite::Create(
                    loadedRematchImage,
                    Rect(0, 0, float(loadedRematchImage->width()), float(loadedRematchImage->height()))));
            // The step before shrank this content to zero. It is put back to full size so that the
            // default label, which is scaled on its own below, is not held at zero by it.
            if (headerContent) headerContent->transform().setLocalScale(Vector3(1, 1, 1));
            if (Label* title = headerView ? headerView->ForceActivateDefaultHeaderLabel() : nullptr)
                title->setText(KivoLocalization::Get(REMATCH_TITLE));
        },
        [this, setTrophy, color, clear, trophyScale, headerScale](float t) {
            if (headerView && headerView->headerLabel)
                headerView->headerLabel->node().transform().setLocalScale(headerScale * t);
            // The same curve gives the trophy its colour and the rays their opacity, so they
            // appear together.
            const Color ramp = Color::Lerp(clear, color, t);
            setTrophy(ramp, trophyScale * t);
            // Page two switches the rays off after a loss, so they have to be turned on before
            // they can fade in.
            if (pageTwoGodRayGroup) pageTwoGodRayGroup->node().SetActive(true);
            if (godRayImage)
                godRayImage->setColor(
                    Color(godRayImage->color().r, godRayImage->color().g, godRayImage->color().b, ramp.a));
            if (godRaysDots)
                godRaysDots->setColor(
                    Color(godRaysDots->color().r, godRaysDots->color().g, godRaysDots->color().b, ramp.a));
        });
    step(
        p.enableExplosionParams,
        [this, play, pointsTexts] {
            for (CorvaneTeamScoreBox* box : {pageTwoAllyTeamBox.get(), pageTwoOpponentTeamBox.get()})
                if (box && box->explosionAnimator) {
                    // The node is activated before the clip is asked to play on it.
                    box->explosionAnimator->node().SetActive(true);
                    box->explosionAnimator->Play("anim_rematch_explosion");
                }
            play(&TavoLeaguesAudioHooks::rematchExplosion);
            pointsTexts();
        },
        nullptr);
    // Writes the points texts again in a step of its own, so its timing can be set apart from the
    // explosion's.
    step(p.resetTextParams, pointsTexts, nullptr);
    step(
        p.changeTitleParams,
        [this] {
            if (headerView && headerView->headerLabel)
                headerView->headerLabel->setText(KivoLocalization::Get(REMATCH_TITLE));
        },
        nullptr);
    // The bubble is looked up when a step runs and not when the list is built, so a box that has
    // gone by then yields null.
    auto opponentsBubble = [this]() -> CorvanePlayerBubble* {
        return pageTwoOpponentTeamBox ? pageTwoOpponentTeamBox->teamEmoteBubble.get() : nullptr;
    };
    step(
        p.hideOpponentEmoteParams,
        [opponentsBubble] {
            // The old emote leaves in a step before the new one, so the two do not share the
            // bubble.
            if (CorvanePlayerBubble* bubble = opponentsBubble()) bubble->ClearPersistentEmote(true, false);
        },
        nullptr);
    step(
        p.showOpponentMadEmoteParams,
        [opponentsBubble] {
            if (CorvanePlayerBubble* bubble = opponentsBubble())
                bubble->TryPlayEmote(corvane_results::PersistentScoreBoxEmote(REMATCH_MAD_EMOTE));
        },
        nullptr);
    // This step plays a sound and changes nothing on screen; the buttons were already locked in
    // PlayRematchAnimations. Its delay and duration still count towards the end.
    step(
        p.hideCloseButtonParams, [play] { play(&TavoLeaguesAudioHooks::rematchNextButtonFadeAway); }, nullptr);
    // The last tween only waits for the others, then the rematch game starts.
    auto end = MakeShared<KivoGenericTweener>(
        offset, KivoTweenerBase::OnTweenCompletedCallback{this, [this] { CancelRematchAnimation(); }});
    // Kept in the list like the other tweens, so an early cancel ends it too.
    rematchAnimationSequenceTweens.push_back(end);
    // Runs over a copy: a tween that completes at once could lead into CancelRematchAnimation,
    // which moves the member list away during the loop.
    for (const auto& tween : std::vector<Shared<KivoGenericTweener>>(rematchAnimationSequenceTweens)) tween->Start();
}

// The one exit of the sequence, both when it has played out and when a screen turn or a dismissal
// cuts it short. Either way the rematch has been granted, so the results go and the game starts.
void CorvaneGameResultsElements::CancelRematchAnimation() {
    if (!isPlayingRematchAnimations) return;
    // Cleared before the tweens are ended, because the last tween's completion calls this method
    // again; that second call then returns at the test above.
    isPlayingRematchAnimations = false;
    // The list is moved out first, so nothing that runs while the tweens are ended can touch the
    // one being walked.
    std::vector<Shared<KivoGenericTweener>> tweens = std::move(rematchAnimationSequenceTweens);
    rematchAnimationSequenceTweens.clear();
    for (auto& tween : tweens)
        if (tween) tween->EndTween(true, false);
    loadedRematchImage = nullptr;
    if (auto ui = KivoUIManager::instance()) ui->HideProgressionUI();
    if (CorvaneUIManager* ui = UI()) ui->DismissResultsMenu(true, {});
    // Comes last, after the progression bar and the results have been told to leave.
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance()) leagues->StartGame();
}

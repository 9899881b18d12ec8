/*
 * Fills a score popup from the two teams and places the higher-scoring team's box first. Init
 * prepares each layout and subscribes it to reward changes, then ConfigureScoreInfo pushes the
 * message, team data and close action into the layouts. The close button, the back button and the
 * dimmer all lead to Dismiss, which hands the view to KivoUIManager. The teardown hangs on the
 * view callbacks: ViewWillBeDismissed drops the reward subscriptions, and ViewWasDismissed
 * destroys the node, so one instance serves one showing.
 */
#include "game/results/CorvaneMidGameScoreController.h"

#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/results/CorvaneResultsSupport.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "goals/rewards/TavoUnlockableReward.h"
#include "goals/rewards/TavoUnlockableRewardsManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/progression/TavoResultsHeaderView.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/effects/KivoOutlineEffect.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr auto SCORING_MESSAGE = LocKey::Game(static_cast<int32_t>(0xe23e5744u));
constexpr auto SCORE_TITLE = LocKey::Game(static_cast<int32_t>(0xad7b929bu));

// The user's partner shows no trophy here, whatever the seat holds.
void ShowPlayers(CorvaneTeamScoreBox* box, CorvaneTeam* team, bool rightShowsReward) {
    if (!box || !team) return;
    corvane_results::ShowAvatars(*box);
    const std::vector<CorvanePlayer*> players = corvane_results::Players(team);
    // A team with fewer than two players leaves the remaining avatar slots with the sprite and
    // reward they already have.
    if (!players.empty()) {
        if (box->leftAvatar) box->leftAvatar->setSprite(players[0]->avatar());
        corvane_results::ShowAvatarReward(box->leftAvatarRewardContainer, players[0]->avatarReward());
    }
    if (players.size() >= 2) {
        if (box->rightAvatar) box->rightAvatar->setSprite(players[1]->avatar());
        // Passing null is not the same as skipping the call: the container still receives it, so a
        // trophy displayed earlier is replaced by nothing.
        corvane_results::ShowAvatarReward(box->rightAvatarRewardContainer,
                                          rightShowsReward ? players[1]->avatarReward() : nullptr);
    }
}

/// The popup stands over the table's boxes: its pips show the tricks the table's box shows, its
/// saved count standing in between rounds, as the table's box does.
void ShowTricks(CorvaneTeamScoreBox* box, const CorvaneTeam* team) {
    if (!box || !team || box->pips.empty()) return;
    const int tricks = team->combinedTricksTaken();
    // A live count of zero falls back to the saved one: 0 live and 3 saved shows 3, while 2 live
    // shows 2 whatever was saved.
    box->SetPipsFromTricksTaken(tricks ? tricks : team->lastSerializedLastRoundTricksTaken);
}

// Copies the marker's anchored position and nothing else, so the box keeps its own parent, anchors
// and size. The two boxes can therefore swap places without any change to the hierarchy.
void TakePosition(CorvaneTeamScoreBox* box, const Ref<RectTransform>& position) {
    if (!box || !position) return;
    if (auto* rect = box->node().transformAs<RectTransform>()) rect->setAnchoredPosition(position->anchoredPosition());
}
}  // namespace

REFLECT(CorvaneMidGameScoreElement) {
    using E = CorvaneMidGameScoreElement;
    r.OwnNode(false);
    r.Field("headerView", &E::headerView).Required();
    r.Field("closeButton", &E::closeButton);
    r.Field("scoringMessage", &E::scoringMessage);
    r.Field("allyTeam", &E::allyTeam).Required();
    r.Field("opponentTeam", &E::opponentTeam).Required();
    r.Field("scoreBoxPositions", &E::scoreBoxPositions);
    // SetTeamData uses entries 0 and 1, so a shorter list is reported here; at run time it just
    // leaves the boxes where they stand.
    r.Check([](const E& e, auto& problems) {
        if (e.scoreBoxPositions.size() < 2) problems.push_back("the score popup needs two score box positions");
    });
}

REFLECT(CorvaneMidGameScoreController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &CorvaneMidGameScoreController::layoutPrefabs);
    r.Field("bgDim", &CorvaneMidGameScoreController::bgDim);
    r.Op("Dismiss", &CorvaneMidGameScoreController::Dismiss);
}

// ---------------------------------------------------------------- element

void CorvaneMidGameScoreElement::Init() {
    if (allyTeam) allyTeam->Init(true, CorvaneScoreBoxState::MidGameScore, nullptr);
    if (opponentTeam) opponentTeam->Init(false, CorvaneScoreBoxState::MidGameScore, nullptr);
    // The subscription is identified by this element and this method. StopListeningForRewards
    // passes the same pair again, so the two places have to change together.
    if (Ref<TavoUnlockableRewardsManager> rewards = TavoUnlockableRewardsManager::instance())
        rewards->onRewardUnlockedOrExpired.Subscribe({this, &CorvaneMidGameScoreElement::OnPlayerRewardsChanged});
}

// Runs for each layout from ViewWillBeDismissed, ahead of the node's destruction, so that the
// rewards manager no longer calls into an element that is going away.
void CorvaneMidGameScoreElement::StopListeningForRewards() {
    if (Ref<TavoUnlockableRewardsManager> rewards = TavoUnlockableRewardsManager::instance())
        rewards->onRewardUnlockedOrExpired.Unsubscribe({this, &CorvaneMidGameScoreElement::OnPlayerRewardsChanged});
}

// Both arguments are ignored and the current trophy is read again, so an unlock and an expiry take
// the same path; after an expiry the lookup may give null, which empties the container. The left
// ally slot is the one to refresh because ShowPlayers puts the team's first player there and gives
// the right one no trophy.
void CorvaneMidGameScoreElement::OnPlayerRewardsChanged(TavoUnlockableReward*, bool) {
    if (allyTeam)
        corvane_results::ShowAvatarReward(allyTeam->leftAvatarRewardContainer, corvane_results::UnlockedAvatarTrophy());
}

void CorvaneMidGameScoreElement::SetScoringMessage(const std::string& text) {
    if (scoringMessage) scoringMessage->setText(text);
}

void CorvaneMidGameScoreElement::SetButtonCloseCallback(std::function<void()> action) {
    // An empty action is turned away here, because calling an empty std::function on a click would
    // throw.
    if (closeButton && action) closeButton->onClick.AddListener({this, [action] { action(); }});
}

void CorvaneMidGameScoreElement::SetTeamData(CorvaneTeam* allyTeamData, CorvaneTeam* opponentTeamData, bool hideScore) {
    if (headerView) {
        headerView->Populate({});
        headerView->SetHeaderLabel(KivoLocalization::Get(SCORE_TITLE));
        // One page: the header's page arrows have nothing to turn.
        if (headerView->leftArrowButton) headerView->leftArrowButton->node().SetActive(false);
    }
    ShowPlayers(allyTeam.get(), allyTeamData, false);
    ShowPlayers(opponentTeam.get(), opponentTeamData, true);
    ShowTricks(allyTeam.get(), allyTeamData);
    ShowTricks(opponentTeam.get(), opponentTeamData);
    if (opponentTeam && opponentTeam->leftAvatarSpecialOpponentOutlineComponent) {
        TavoLeaguesManager* leagues = TavoLeaguesManager::IsLeaguesEnabled() ? TavoLeaguesManager::Instance() : nullptr;
        // Evaluated from left to right, so the special opponent manager is asked about the current
        // deal after the leagues manager is known to exist and the capability is on.
        const bool againstIt = leagues && leagues->isSpecialOpponentCapabilityEnabled() &&
                               leagues->specialOpponentManager->IsCurrentDealSpecialOpponentGame();
        // Written for both outcomes, so an outline left enabled in the layout is switched off for
        // an ordinary opponent.
        opponentTeam->leftAvatarSpecialOpponentOutlineComponent->setEnabled(againstIt);
    }
    // With totals 6 and 6 this is true and the allies take position 0; with 5 and 6 it is false
    // and the opponents take it. A hidden score or a missing team also gives false, which puts the
    // opponents in position 0 without comparing anything.
    const bool leading =
        !hideScore && allyTeamData && opponentTeamData && allyTeamData->totalScore() >= opponentTeamData->totalScore();
    // Checked this late on purpose of order: avatars, pips and outline are already filled in, so a
    // layout lacking positions loses just the reordering.
    if (scoreBoxPositions.size() < 2) return;
    TakePosition(allyTeam.get(), scoreBoxPositions[leading ? 0 : 1]);
    TakePosition(opponentTeam.get(), scoreBoxPositions[leading ? 1 : 0]);
}

// ---------------------------------------------------------------- controller

void CorvaneMidGameScoreController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    ForEachLayout([](CorvaneMidGameScoreElement& element) { element.Init(); });
}

// Fills all layouts rather than the displayed one, so that a change of layout shows the same data.
// Round 1 is passed on as hideScore: in that round the totals do not decide the order of the
// boxes, and from round 2 on they do.
void CorvaneMidGameScoreController::ConfigureScoreInfo(int roundNumber, int pointsToEndGame, CorvaneTeam* allyTeam,
                                                       CorvaneTeam* opponentTeam) {
    ForEachLayout([&](CorvaneMidGameScoreElement& element) {
        element.SetScoringMessage(KivoLocalization::Get(SCORING_MESSAGE, pointsToEndGame));
        element.SetTeamData(allyTeam, opponentTeam, roundNumber == 1);
        // The action is stored in the button and runs at some later click, so it holds a Ref and
        // tests it then instead of relying on a raw pointer to the controller.
        element.SetButtonCloseCallback([self = Ref<CorvaneMidGameScoreController>(this)] {
            if (self) self->Dismiss();
        });
    });
}

// Only makes the request; nothing is torn down here. Unsubscribing and destroying wait for the two
// dismissal callbacks below.
void CorvaneMidGameScoreController::Dismiss() {
    if (auto ui = KivoUIManager::instance()) ui->DismissView(this);
}

void CorvaneMidGameScoreController::ViewWillBeDismissed() {
    ForEachLayout([](CorvaneMidGameScoreElement& element) { element.StopListeningForRewards(); });
}

// The node goes away with the view, so showing the popup again takes a new instance that has been
// through Init and ConfigureScoreInfo.
void CorvaneMidGameScoreController::ViewWasDismissed() { Destroy(&node()); }

// Returns true even if there was no UI manager to carry out the dismissal.
bool CorvaneMidGameScoreController::HandleBackButtonPressed() {
    Dismiss();
    return true;
}

// Null when no layout is displayed, so a caller has to be ready for that; GetPresentationTarget
// follows the same rule.
KivoPresentationParams* CorvaneMidGameScoreController::GetPresentationParams() {
    CorvaneMidGameScoreElement* element = currentlyDisplayedElement();
    return element ? element->GetPresentationParams() : nullptr;
}

Transform* CorvaneMidGameScoreController::GetPresentationTarget() {
    CorvaneMidGameScoreElement* element = currentlyDisplayedElement();
    return element ? element->GetPresentationTarget() : nullptr;
}

// The hub's end-of-game sequence: the tally badge flies to the user's row, the points count, the
// row's badge lands, the row climbs or drops past the others, the markers fade, the follow-ups
// (promotion, after-game checks) take their turn and the footer comes back ready.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/timers/KivoTimerBase.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "leagues/champions/TavoChampionsTierDefinition.h"
#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "leagues/ui/TavoLeaguesHubController.h"
#include "leagues/ui/TavoLeaguesPointsTallyBadge.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "leagues/ui/hub-views/TavoLeaguesHubLeaderboardLineItemView.h"
#include "leagues/ui/hub-views/TavoLeaguesHubLeaderboardListView.h"
#include "leagues/ui/hub-views/TavoLeaguesHubNextGameView.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {
using Conditions = TavoLeaguesManager::AnimationConditionList;
using Condition = TavoLeaguesManager::LeaguesAnimationConditions;

// The static empty pointer gives the reference something lasting to bind to when there is no
// manager, so callers need to test just the record.
const Shared<TavoLeaguesParticipantData>& UserRecord() {
    static const Shared<TavoLeaguesParticipantData> none;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    return leagues ? leagues->humanPlayerParticipantData : none;
}
}  // namespace

// Sets up the whole sequence and starts its first parts; the rest is chained through completion
// handlers. The tally badge comes first because the later delays read its timings through
// GetTallyBadgeTransitionTime. The fade tweener is built here but started by the rank step, and
// its completion opens the follow-ups.
void TavoLeaguesHubElements::HandleEndGameLeaguesHubAnimation() {
    if (!TavoLeaguesManager::IsLeaguesEnabled()) return;
    followUpsStarted_ = false;
    SetupLeaguesPointsTallyBadgeTransitionAnimation();
    UpdateLineItemViews(true);
    PlayNextGameOutHoldAnimation();
    SetupNextGameAnimation();
    SetupPointsDisappearGenericTweener();
    const Shared<TavoLeaguesParticipantData>& user = UserRecord();
    // Without a record both values are 0, which the label setup treats as no change.
    const int previousPoints = user ? user->previousPoints : 0;
    const int currentPoints = user ? user->currentPoints : 0;
    SetupPlayersPointsNumberLabelAnimation(previousPoints, currentPoints);
    PlayPlayersPointsNumberLabelAnimation();
    // A move from rank 5 to 2 counts, and so does a drop; a promotion shows the movement icon even
    // if the rank number is the same.
    const bool moved = user && user->previousRankInTier != user->currentRankInTier;
    SetupPointsBadgeImageAnimation(moved || (user && user->isPromoting));
    PlayPointsBadgeImageAnimation();
    // When the rank is unchanged and there is no promotion, the hub is asked to settle the rows at
    // once; otherwise that is left to the steps after the badge lands.
    if (moved || HasPlayerPromoted()) return;
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
        if (leagues->uiManager)
            if (TavoLeaguesHubController* hub = leagues->uiManager->leaguesHubController())
                hub->ForceUpdateParticipantsNewRankPosition();
}

float TavoLeaguesHubElements::GetTallyBadgeTransitionTime() const {
    if (!leaguesPointsTallyBadge) return 0;
    const auto& b = *leaguesPointsTallyBadge;
    return b.beforeTransitionDelayTime + std::max(b.transitionTravelAnimationTime, b.transitionScaleAnimationTime);
}

void TavoLeaguesHubElements::SetupLeaguesPointsTallyBadgeTransitionAnimation() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    TavoLeaguesPointsTallyBadge* badge =
        leagues && leagues->uiManager ? leagues->uiManager->leaguesPointsTallyBadge() : nullptr;
    leaguesPointsTallyBadge = Ref<TavoLeaguesPointsTallyBadge>(badge);
    if (tallyBadgeTimer_) tallyBadgeTimer_->Stop();
    tallyBadgeTimer_ = nullptr;
    if (!badge) return;
    tallyBadgeTimer_ = MakeShared<KivoCountdownTimer>(
        badge->beforeTransitionDelayTime, KivoTimerBase::OnTimerCompleteCallback(this, [this](KivoTimerBase&) {
            // The badge is tested and the row looked up when the wait ends, because either may
            // have changed since setup.
            if (!leaguesPointsTallyBadge) return;
            TavoLeaguesHubLeaderboardLineItemView* row = leaderboard ? leaderboard->GetLeaderboardPlayer() : nullptr;
            leaguesPointsTallyBadge->SetBadgeToTravelToDestination(row ? row->GetPointsBadgeImage() : nullptr);
        }));
    tallyBadgeTimer_->Start();
}

// The user's row is refreshed in both modes; the bots' rows need the flag and a current deal that
// is a leagues game.
void TavoLeaguesHubElements::UpdateLineItemViews(bool includeBotAnimations) {
    if (!leaderboard) return;
    if (auto* row = leaderboard->GetLeaderboardPlayer()) {
        row->UpdateMovementIcon();
        row->UpdatePointsReceivedLabel();
    }
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!includeBotAnimations || !leagues || !leagues->IsCurrentDealLeaguesGame()) return;
    for (auto* row : leaderboard->GetLeaderboardBots()) {
        row->UpdateMovementIcon();
        row->UpdatePointsReceivedLabel();
    }
}

void TavoLeaguesHubElements::PlayNextGameOutHoldAnimation() {
    // The waiting flag and the hidden close button last until the content-in handlers below undo
    // them.
    if (nextGame) nextGame->SetIsWaiting(true);
    if (buttonClose) buttonClose->node().SetActive(false);
    if (nextGameAnimationComponent && nextGameOutHoldAnimation) {
        nextGameAnimationComponent->clip = nextGameOutHoldAnimation;
        nextGameAnimationComponent->Play();
    }
    if (nextGame) nextGame->PlayOutHoldAnimation();
}

// Prepares the footer's entrance without starting it: StartContentInAnimation does that later. A
// running entrance and the previous tweener are ended first, so an old run does not overlap the
// new one. Buttons stay off until OnNextGameContentInCompleted turns them on.
void TavoLeaguesHubElements::SetupNextGameAnimation() {
    if (nextGame && nextGame->contentInAnimationTweener) nextGame->CancelContentInAnimation();
    if (nextGameAnimationTweener) nextGameAnimationTweener->EndTween(true, false);
    nextGameAnimationTweener = nullptr;
    if (nextGameAnimationComponent && nextGameInAnimation)
        nextGameAnimationTweener =
            MakeShared<KivoEngineAnimationTweener>(nextGameAnimationComponent, nextGameInAnimation);
    SetAllButtonsInteractable(false);
    if (!nextGame) return;
    nextGame->SetupContentInAnimation(NEXT_GAME_OPEN_DELAY_ANIM,
                                      {this, &TavoLeaguesHubElements::OnNextGameContentInCompleted});
    nextGame->AddContentInAnimationOnBegan({this, &TavoLeaguesHubElements::OnNextGameContentInBegan});
}

void TavoLeaguesHubElements::OnNextGameContentInBegan() {
    if (nextGame) nextGame->SetIsWaiting(false);
    if (nextGameAnimationTweener) nextGameAnimationTweener->Start();
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
        leagues->PlayAudio(TavoLeaguesAudioType::OpponentsReadySound);
}

void TavoLeaguesHubElements::OnNextGameContentInCompleted() {
    // The footer itself attempts the daily-challenger toast before this handler runs.
    if (leaderboard && leaderboard->isPlayerCoveredByFooterPopUp()) {
        // A scroll still held from before is ended first, so two scrolls do not pull at the list,
        // and the new one is tested before it starts.
        if (scrollAboveFooter) scrollAboveFooter->EndTween(false, false);
        scrollAboveFooter = leaderboard->ScrollLeaderboardToTopOfFooter();
        if (scrollAboveFooter) scrollAboveFooter->Start();
    }
    if (buttonClose) buttonClose->node().SetActive(!(nextGame && nextGame->rulesetEditViewActive));
    SetAllButtonsInteractable(true);
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance()) leagues->OnLeaguesHubPointsAnimationFinished();
}

// Builds the fade without starting it. The progress f becomes an alpha of 1 - f, so at 0.25 the
// markers are at 0.75 and at 1 they are gone.
void TavoLeaguesHubElements::SetupPointsDisappearGenericTweener() {
    if (pointsDisappearGenericTweener) pointsDisappearGenericTweener->EndTween(false, true);
    pointsDisappearGenericTweener = MakeShared<KivoGenericTweener>(
        [this](float f, bool) {
            if (!leaderboard) return;
            const float alpha = 1 - f;
            for (auto* row : leaderboard->GetLeaderboardBots()) {
                row->SetMovementIconAlpha(alpha);
                row->SetPointsBadgeAlpha(alpha);
                row->SetPointsReceivedLabelAlpha(alpha);
            }
            // The user's row fades its badge and points label but not its movement icon, unlike
            // the bots' rows.
            if (auto* row = leaderboard->GetLeaderboardPlayer()) {
                row->SetPointsBadgeAlpha(alpha);
                row->SetPointsReceivedLabelAlpha(alpha);
            }
        },
        POINTS_DISAPPEAR_DURATION, POINTS_DISAPPEAR_DELAY_ANIM);
    pointsDisappearGenericTweener->onTweenCompleted +=
        {this, &TavoLeaguesHubElements::OnPointsDisappearGenericTweenerCompleted};
}

// Splits the intended total over the points gained or lost and halves each share, as a step goes
// out and back. A change of 4 gives one eighth of the total. The result is then kept between the
// minimum and the full step duration, with the upper limit winning. Equal points return early,
// which also avoids dividing by zero.
float TavoLeaguesHubElements::CalculatePointsTravelYDurationFromPoints(int previousPoints, int currentPoints) const {
    if (previousPoints == currentPoints) return POINTS_NUMBER_LABEL_Y_TRAVEL_DURATION;
    const float each = intendedTotalPointsNumberLabelTravelDuration /
                       static_cast<float>(std::abs(currentPoints - previousPoints)) * 0.5f;
    return std::min(std::max(each, minimumPointsNumberLabelTravelDuration), POINTS_NUMBER_LABEL_Y_TRAVEL_DURATION);
}

// Queues one hop of the label for each point. From 10 to 7 there are 3 steps with direction -1,
// and the label reads 9, 8 and 7 as they begin.
void TavoLeaguesHubElements::SetupPlayersPointsNumberLabelAnimation(int previousPoints, int currentPoints) {
    if (!pointsNumberedLabelTweenerSequence)
        pointsNumberedLabelTweenerSequence = MakeShared<KivoTweenSequenceController>();
    // The sequence object is reused, so the old run and its handler are cleared before new
    // tweeners are added.
    pointsNumberedLabelTweenerSequence->CancelSequence(false, true);
    pointsNumberedLabelTweenerSequence->onSequenceCompleted = {};
    TavoLeaguesHubLeaderboardLineItemView* row = leaderboard ? leaderboard->GetLeaderboardPlayer() : nullptr;
    if (!row) return;
    row->UpdatePlayerPointsNumberLabel(previousPoints);
    RectTransform* label = row->GetPointsReceivedLabelRect();
    const float yDuration = CalculatePointsTravelYDurationFromPoints(previousPoints, currentPoints);
    if (label && previousPoints != currentPoints) {
        // Taken once, so the hops share one resting place and do not drift upwards.
        const Vector2 rest = label->anchoredPosition();
        const float t = GetTallyBadgeTransitionTime();
        const int steps = std::abs(currentPoints - previousPoints);
        const int direction = currentPoints > previousPoints ? 1 : -1;
        for (int i = 0; i < steps; ++i) {
            auto rise = MakeShared<KivoAnchoredPositionTweener>();
            // Hop i starts i delays after the tally badge has finished its transition; the
            // ping-pong style brings the label back to rest.
            rise->Init(rest, {rest.x, rest.y + POINTS_NUMBER_LABEL_Y_TRAVEL_DISTANCE}, Ref<RectTransform>(label),
                       yDuration, t + CalculatePointsTravelYDelayFromDuration(yDuration) * static_cast<float>(i),
                       KivoITweener::TweenEasing::Linear, nullptr, KivoITweener::PlayStyle::PingPongOnce);
            Ref<TavoLeaguesHubLeaderboardLineItemView> target(row);
            rise->onTweenBegan += {this, [this, target, previousPoints, currentPoints, direction, i] {
                                       if (target)
                                           target->UpdatePlayerPointsNumberLabel(previousPoints + direction * (i + 1));
                                       PlayPlayerPointsReceivedSound(previousPoints, currentPoints, i);
                                   }};
            pointsNumberedLabelTweenerSequence->AddTweener(rise);
        }
    }
    pointsNumberedLabelTweenerSequence->onSequenceCompleted = {this, [](bool, bool) {}};
}

void TavoLeaguesHubElements::PlayPlayersPointsNumberLabelAnimation() {
    if (pointsNumberedLabelTweenerSequence) pointsNumberedLabelTweenerSequence->StartSequence();
}

// The step number selects the sound by index, so successive points can sound different; the sign
// of the change selects the set.
void TavoLeaguesHubElements::PlayPlayerPointsReceivedSound(int previousPoints, int currentPoints, int step) {
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
        leagues->PlayAudioIndex(previousPoints < currentPoints ? TavoLeaguesAudioType::GainPointsSounds
                                                               : TavoLeaguesAudioType::LosePointsSounds,
                                step, false);
}

// Prepares the landing of the row's badge and hides badge and movement icon until then. The delay
// is the tally badge's transition plus the longer of its end scale and end pause: 1.5 with 0.3 and
// 0.4 gives 1.9. Without a tally badge the delay is 0.
void TavoLeaguesHubElements::SetupPointsBadgeImageAnimation(bool hasMoved) {
    if (pointsBadgeAnimationTweener) pointsBadgeAnimationTweener->EndTween(true, false);
    pointsBadgeAnimationTweener = nullptr;
    TavoLeaguesHubLeaderboardLineItemView* row = leaderboard ? leaderboard->GetLeaderboardPlayer() : nullptr;
    if (!row) return;
    // The clip is set before the player is read further down, because the choice between tweener
    // and plain wait depends on it.
    row->SetPointsBadgeAnimationClip();
    row->SetPointsBadgeActive(false);
    row->SetMovementIconActive(false);
    float delay = GetTallyBadgeTransitionTime();
    if (leaguesPointsTallyBadge)
        delay += std::max(leaguesPointsTallyBadge->endScaleAnimationTime, leaguesPointsTallyBadge->endDelayTime);
    Ref<TavoLeaguesHubLeaderboardLineItemView> target(row);
    auto began = [target, hasMoved] {
        if (!target) return;
        target->SetPointsBadgeActive(true);
        target->SetMovementIconActive(hasMoved);
    };
    if (ClipPlayer* player = row->GetPointsBadgeAnimation(); player && player->clip) {
        pointsBadgeAnimationTweener =
            MakeShared<KivoEngineAnimationTweener>(Ref<ClipPlayer>(player), player->clip, delay);
        pointsBadgeAnimationTweener->onTweenBegan += {this, began};
        // The rank move always follows; it settles a promoting row itself, so the sequence never stalls.
        pointsBadgeAnimationTweener->onTweenCompleted +=
            {this, &TavoLeaguesHubElements::OnPointsBadgeImageAnimationComplete};
        return;
    }
    // A template without the land clip: the same steps on a plain wait.
    auto wait = MakeShared<KivoGenericTweener>(delay);
    wait->onTweenBegan += {this, began};
    wait->onTweenCompleted += {this, [this, began] {
                                   // Sets the same states as at the start, so the badge is shown
                                   // by the time the rank step runs.
                                   began();
                                   OnPointsBadgeImageAnimationComplete();
                               }};
    pointsBadgeFallbackWait_ = wait;
}

void TavoLeaguesHubElements::PlayPointsBadgeImageAnimation() {
    // The setup clears the tweener first, so a template without the clip reaches the plain wait
    // here.
    if (pointsBadgeAnimationTweener)
        pointsBadgeAnimationTweener->Start();
    else if (pointsBadgeFallbackWait_)
        pointsBadgeFallbackWait_->Start();
}

bool TavoLeaguesHubElements::HasPlayerPromoted() const {
    TavoLeaguesHubLeaderboardLineItemView* row = leaderboard ? leaderboard->GetLeaderboardPlayer() : nullptr;
    return row && row->HasPromoted();
}

// Moves the user's row and the rows it passed from their old heights to their new ones. The user
// travels for the whole span d while the bots move one after another within it.
void TavoLeaguesHubElements::AnimateParticipantsNewRankPositions() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    TavoLeaguesHubLeaderboardLineItemView* user = leaderboard ? leaderboard->GetLeaderboardPlayer() : nullptr;
    if (!leagues || !user) return;
    const int rNew = user->GetRank();
    const int rOld = user->GetPreviousRank();
    const float yOld = leaderboard->GetLeaderboardParticipantHeight(*user, false, false, 0);
    const float yNew = leaderboard->GetLeaderboardParticipantHeight(*user, true, false, 0);
    // With no move to show, the fade still has to be started here, since its completion opens the
    // follow-ups. A promoting row is just placed.
    if (rNew == rOld || user->HasPromoted()) {
        if (pointsDisappearGenericTweener) pointsDisappearGenericTweener->Start();
        leaderboard->PositionLeaderboardParticipants();
        return;
    }
    if (!playerRankPositionTweenerSequence)
        playerRankPositionTweenerSequence = MakeShared<KivoTweenSequenceController>();
    playerRankPositionTweenerSequence->CancelSequence(false, false);
    // The time grows with the distance: from rank 5 to 2 it lasts three single overtakes.
    const float d = static_cast<float>(std::abs(rOld - rNew)) * OUTRANK_PARTICIPANT_ANIM_DURATION;
    Ref<TavoLeaguesHubLeaderboardListView> list = leaderboard;
    if (auto scroll = leaderboard->GetScrollToPlayerTweenIfAny(d, 0,
                                                               {this,
                                                                [list] {
                                                                    if (list) list->CancelScrollTween();
                                                                }},
                                                               nullptr))
        playerRankPositionTweenerSequence->AddTweener(scroll);
    playerRankPositionTweenerSequence->AddTweener(
        user->GetParticipantRankTransitionTweener(yOld, yNew, d, 0, KivoITweener::TweenEasing::IOSEaseInOut));
    user->node().SetAsLastSibling();

    std::vector<TavoLeaguesHubLeaderboardLineItemView*> passed;
    const int low = std::min(rNew, rOld), high = std::max(rNew, rOld);
    // GetRank is the new rank, so for a user going from 5 to 2 the bots now on 3, 4 and 5 are the
    // ones passed.
    for (auto* row : leaderboard->GetLeaderboardBots())
        if (row->GetRank() >= low && row->GetRank() <= high) passed.push_back(row);
    const bool movedUp = rOld > rNew;
    // Rows are ordered as the user meets them: 5, 4, 3 on the way up, and lowest rank number first
    // on the way down.
    std::sort(passed.begin(), passed.end(), [movedUp](auto* a, auto* b) {
        return movedUp ? a->GetRank() > b->GetRank() : a->GetRank() < b->GetRank();
    });
    const float n = static_cast<float>(passed.size());
    // Starts are spread evenly over d, so three rows begin at 0, d/3 and 2d/3. With no rows passed
    // the loop is skipped and nothing is divided by n.
    for (size_t k = 0; k < passed.size(); ++k) {
        auto* row = passed[k];
        const float from = leaderboard->GetBotPositionBeforeAnimation(*row);
        const float to = leaderboard->GetLeaderboardParticipantHeight(*row, true, false, 0);
        auto tween =
            row->GetParticipantRankTransitionTweener(from, to, OUTRANK_PARTICIPANT_ANIM_DURATION,
                                                     d / n * static_cast<float>(k), KivoITweener::TweenEasing::Linear);
        const bool playerMovingUp = from > to;
        const int index = static_cast<int>(k);
        tween->onTweenBegan +=
            {this, [this, index, playerMovingUp] { PlayPlayerPassBotsSound(index, playerMovingUp); }};
        playerRankPositionTweenerSequence->AddTweener(tween);
    }
    // Crossing into a weekly champions tier's promoting places is celebrated.
    if (leagues->IsInChampionsTier() && !leagues->championsManager->IsPromotingUsingPointsThreshold())
        if (Shared<TavoChampionsTierDefinition> tier = leagues->championsManager->GetCurrentChampionTier();
            tier && rNew <= tier->numPromotingParticipants && tier->numPromotingParticipants < rOld)
            playerRankPositionTweenerSequence->AddTweener(user->DoCelebrationAnimation(d));
    // A cancelled run must not go on to the fade, so the completion step is left out then.
    playerRankPositionTweenerSequence->onSequenceCompleted = {this, [this](bool cancelled, bool) {
                                                                  if (!cancelled)
                                                                      OnAnimateParticipantsNewRankPositionCompleted();
                                                              }};
    playerRankPositionTweenerSequence->StartSequence();
}

void TavoLeaguesHubElements::OnAnimateParticipantsNewRankPositionCompleted() {
    // Only the user and the rows it passed were moved; the game's other seats changed rank on their own.
    if (leaderboard) leaderboard->PositionLeaderboardParticipants();
    if (leaderboard) leaderboard->AnimateScrollToPlayer();
    // The fade waits until the rows have settled; when it ends, the follow-ups begin.
    if (pointsDisappearGenericTweener) pointsDisappearGenericTweener->Start();
}

void TavoLeaguesHubElements::PlayPlayerPassBotsSound(int botsPassed, bool playerMovingUp) {
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
        leagues->PlayAudioIndex(
            playerMovingUp ? TavoLeaguesAudioType::PlayerPassSounds : TavoLeaguesAudioType::LossPlayerPassSounds,
            botsPassed, true);
}

void TavoLeaguesHubElements::OnPointsDisappearGenericTweenerCompleted() {
    // The flag lets the follow-ups start once per game, however often the fade completes.
    if (followUpsStarted_) return;
    followUpsStarted_ = true;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues) return;
    // The footer's entrance is handed to the manager as a continuation, so it starts when the
    // manager calls it and not straight away.
    auto continuation = [this] {
        if (nextGame) nextGame->StartContentInAnimation();
    };
    const Shared<TavoLeaguesParticipantData>& user = UserRecord();
    // A champions tier run by weeks promotes when its week ends, not after a game.
    const bool promotesByWeek = leagues->IsInChampionsTier() && leagues->championsManager &&
                                !leagues->championsManager->IsPromotingUsingPointsThreshold();
    if (user && user->ShouldPromote() && !promotesByWeek) {
        if (promotionFlowTimer_) promotionFlowTimer_->Stop();
        // Promotion goes through three stages: a delay, the promotion popup, then the manager's
        // after-game conditions with the footer entrance as the last step.
        promotionFlowTimer_ = MakeShared<KivoCountdownTimer>(
            PROMOTED_FLOW_DELAY, KivoTimerBase::OnTimerCompleteCallback(this, [continuation](KivoTimerBase&) {
                TavoLeaguesManager* m = TavoLeaguesManager::Instance();
                if (!m) return;
                m->UpdateLeaguesPromotionDataAndDisplayPopup([continuation] {
                    if (TavoLeaguesManager* again = TavoLeaguesManager::Instance())
                        again->OnLeaguesHubWaitingForPlayersAnimationFinished(
                            continuation, {Condition::DidPromote, Condition::EndGameFlow});
                });
            }));
        promotionFlowTimer_->Start();
        return;
    }
    Conditions conditions{Condition::EndGameFlow};
    // The list is replaced, not extended, so the top-three condition stands before EndGameFlow.
    if (user && user->IsTopThreeOfMaxLeagueTier()) conditions = {Condition::IsTopMaxThree, Condition::EndGameFlow};
    leagues->OnLeaguesHubWaitingForPlayersAnimationFinished(continuation, conditions);
}

// Replays the footer's entrance alone, without the points and rank steps: hold pose first, then
// setup, then the start, since the setup is what prepares the animation to start.
void TavoLeaguesHubElements::AnimateNextGameIn() {
    if (nextGame) nextGame->StartAnimationsForRulesetEditView(false, true, nullptr);
    PlayNextGameOutHoldAnimation();
    SetupNextGameAnimation();
    if (nextGame) nextGame->StartContentInAnimation();
}

// Ends the three waits held here and clears their pointers. The other tweeners and the two
// sequences are not touched.
void TavoLeaguesHubElements::StopEndOfGameTimers() {
    if (tallyBadgeTimer_) tallyBadgeTimer_->Stop();
    if (promotionFlowTimer_) promotionFlowTimer_->Stop();
    tallyBadgeTimer_ = nullptr;
    promotionFlowTimer_ = nullptr;
    if (pointsBadgeFallbackWait_) pointsBadgeFallbackWait_->EndTween(false, false);
    pointsBadgeFallbackWait_ = nullptr;
}

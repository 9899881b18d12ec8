/*
 * Shows how a finished round was scored, either as a timed reveal or at once in its final state,
 * and then carries the user on to the next round. The controller waits for a stable layout and has
 * that element schedule pips, score, medal and finish on one tween sequence; completion brings up
 * the options. Skipping or a screen size change cancels the sequence and rebuilds the end state
 * through ResumeRoundResultsScreen. Next and the wait after a sweep meet in GoOn, where
 * didPressNextButton stops a second advance. The panel is reused, so closing and showing both
 * reset leftovers.
 */
#include "game/results/CorvaneRoundResultsController.h"

#include <algorithm>

#include "connected/crosspromo/ui/KivoCrossPromoResultScreenTray.h"
#include "core/timers/KivoTimerBase.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "dynamicevents/ui/TavoDynamicEventResultsBannerController.h"
#include "engine/base/Format.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvaneTeam.h"
#include "game/results/CorvaneResultsSupport.h"
#include "game/results/CorvaneRoundResultsAnimationParameters.h"
#include "game/results/CorvaneTeamScoreResultContainer.h"
#include "game/rules/model/CorvaneModelConsts.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelTeam.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/stats/CorvaneStatistics.h"
#include "game/ui/CorvaneTooltipView.h"
#include "game/ui/CorvaneUIManager.h"
#include "online/TavoOnlineGameManager.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/menus/hud/KivoHintsBannerController.h"
#include "ui/tweens/KivoColorTweener.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace {
// Hashes are written as unsigned hex but the key takes a signed 32-bit value; one with its top bit
// set, such as 0xc4eebc6e, becomes the negative number with the same bits.
constexpr LocKey::Game Key(uint32_t hash) { return LocKey::Game(static_cast<int32_t>(hash)); }

constexpr auto NEXT_LABEL = Key(0xc4eebc6eu);
constexpr auto NEXT_LABEL_GAME_OVER = Key(0x75cd93f4u);
constexpr auto WIN_CONDITION_FIRST_TUTORIAL = Key(0xb506692fu);
constexpr auto WIN_CONDITION_ALLY_WON_GAME = Key(0xe73ef16bu);
constexpr auto WIN_CONDITION_OPPONENTS_WON_GAME = Key(0x10e48697u);
constexpr auto WIN_CONDITION = Key(0xb614fa8bu);
constexpr auto RECAP_GAME_COMPLETED = Key(0x22945531u);
constexpr auto RECAP_ONE_POINT_FROM_WINNING = Key(0x9e2d5f78u);
constexpr auto RECAP_ALLY_DEFENDED = Key(0xc5b7261eu);
constexpr auto RECAP_OPPONENTS_DEFENDED = Key(0x4a0d2925u);
constexpr auto RECAP_LONER_MARCHED = Key(0x8dab7d11u);
constexpr auto RECAP_ALLY_MARCHED = Key(0x16003857u);
constexpr auto RECAP_ALLY_MADE = Key(0x6939e5c0u);
constexpr auto RECAP_OPPONENTS_MARCHED = Key(0x3527c1bbu);
constexpr auto RECAP_OPPONENTS_MADE = Key(0xbc9288b8u);

// None maps to key 0, which the caller does not look up: it rules None out before asking for a
// name.
LocKey::Game CelebrationKey(CorvaneRoundResultsElement::CelebrationType type) {
    using T = CorvaneRoundResultsElement::CelebrationType;
    switch (type) {
        case T::Winner:
            return Key(0x44b56feeu);
        case T::GoingAlone:
            return Key(0xd3a8945cu);
        case T::Marched:
            return Key(0xbed8c12eu);
        case T::Corvaned:
            return Key(0x28596be1u);
        case T::InTheBarn:
            return Key(0xb53e985du);
        case T::None:
            break;
    }
    return Key(0);
}

// Length of one leg, so fading to red and back takes a full second.
constexpr float FLASH_DURATION = 0.5f;
constexpr float OUTRO_RESET_DELAY = 0.1f;

std::string TeamLabel(TeamType type, bool ally) { return CorvaneGameLogic::FormatTeamTypeToTMPLabel(type, ally); }

// Any missing link in the chain from team to model to score gives 0, which cannot be mistaken for
// the total of 9 that the callers test for.
int ModelTotalScore(CorvaneTeam* team) {
    Shared<CorvaneModelTeam> model = team ? team->teamModel() : nullptr;
    Shared<CorvaneModelTeamScore> score = model ? model->teamScore() : nullptr;
    return score ? score->totalScore : 0;
}

bool IsGameWon(CorvaneGameLogic* logic) {
    CorvaneModelGame* model = logic ? logic->GetModel() : nullptr;
    return model && model->HasGameBeenWon();
}

CorvaneUIManager* UI() { return CorvaneUIManager::gameInstance(); }
}  // namespace

// Only the two team containers are required, since the whole screen is built around them; the
// other widgets are tested for null where they are used.
REFLECT(CorvaneRoundResultsElement) {
    using E = CorvaneRoundResultsElement;
    r.OwnNode(false);
    r.Field("animator", &E::animator);
    r.Field("celebrationAnimator", &E::celebrationAnimator);
    r.Field("nextButton", &E::nextButton);
    r.Field("skipButton", &E::skipButton);
    r.Field("hintBanner", &E::hintBanner);
    r.Field("canvasGroup", &E::canvasGroup);
    r.Field("allyTeamScoreResult", &E::allyTeamScoreResult).Required();
    r.Field("opponentTeamScoreResult", &E::opponentTeamScoreResult).Required();
    r.Field("winConditionDescription", &E::winConditionDescription);
    r.Field("scoreRecapDescription", &E::scoreRecapDescription);
    r.Field("scoreRecapBackground", &E::scoreRecapBackground);
    r.Field("celebrationText", &E::celebrationText);
    r.Field("celebrationTextEcho", &E::celebrationTextEcho);
    r.Field("celebrationMedal", &E::celebrationMedal);
    r.Field("onlineReadyTimerText", &E::onlineReadyTimerText);
    r.Field("originalTurnTimerTextColor", &E::originalTurnTimerTextColor);
    r.Op("OnSkipButtonPressed", &E::OnSkipButtonPressed);
    r.Op("PlayOptionsAnimation", &E::PlayOptionsAnimation);
}

REFLECT(CorvaneRoundResultsController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &CorvaneRoundResultsController::layoutPrefabs);
    r.Op("OnNextButton", &CorvaneRoundResultsController::OnNextButton);
}

// ---------------------------------------------------------------- element

CorvaneRoundResultsElement::CorvaneRoundResultsElement() : tweenSequence(MakeShared<KivoTweenSequenceController>()) {}

// Call once per layout: it adds click listeners. The owner is stored before the listeners are
// added, and is read again at click time.
void CorvaneRoundResultsElement::Init(CorvaneRoundResultsController& owner, const KivoLayout* currentLayout,
                                      const KivoLayout* supportedLayouts) {
    controller_ = Ref<CorvaneRoundResultsController>(&owner);
    if (hintBanner) hintBanner->Init(currentLayout, supportedLayouts);
    SetNextButtonLabel(false);
    if (skipButton) skipButton->onClick.AddListener({this, &CorvaneRoundResultsElement::OnSkipButtonPressed});
    if (nextButton)
        nextButton->onClick.AddListener({this, [this] {
                                             // Goes through the controller instead of acting here,
                                             // so the guard against a second press is shared by
                                             // all layouts.
                                             if (controller_) controller_->OnNextButton();
                                         }});
}

void CorvaneRoundResultsElement::SetNextButtonLabel(bool gameOver) {
    if (nextButton && nextButton->label)
        nextButton->label->setText(KivoLocalization::Get(gameOver ? NEXT_LABEL_GAME_OVER : NEXT_LABEL));
}

void CorvaneRoundResultsElement::SetAlpha(float alpha) {
    if (canvasGroup) canvasGroup->setAlpha(alpha);
}

void CorvaneRoundResultsElement::SetSkipButtonVisible(bool visible) {
    if (skipButton) skipButton->node().SetActive(visible);
}

void CorvaneRoundResultsElement::PlayOptionsAnimation() {
    if (animator) animator->SetBool(ANIM_OPTIONS, true);
}

void CorvaneRoundResultsElement::PlayOutroAnimation() {
    if (animator) animator->SetBool(ANIM_OUTRO, true);
}

void CorvaneRoundResultsElement::ResetAnimators() {
    if (animator) animator->ResetState();
    if (celebrationAnimator) celebrationAnimator->ResetState();
}

// Used both by the delayed reset after an outro and by ViewWillBeShown when that reset is still
// due. Stopping the pending timer first means the early reset is not followed by a late one, which
// would empty pips filled in between.
void CorvaneRoundResultsElement::ResetContainers() {
    if (Shared<KivoCountdownTimer> pending = std::move(pendingContainerReset)) pending->Stop();
    pendingContainerReset = nullptr;
    if (allyTeamScoreResult) allyTeamScoreResult->ResetAnimatorParameters();
    if (opponentTeamScoreResult) opponentTeamScoreResult->ResetAnimatorParameters();
}

void CorvaneRoundResultsElement::ClearHints() {
    if (!hintBanner) return;
    hintBanner->CancelHintUI();
    hintBanner->node().SetActive(false);
}

// Leaves the cancelled controller in place; PerformRoundResultsTweenSequence swaps in a fresh one
// before it schedules anything.
void CorvaneRoundResultsElement::CancelSequence() {
    if (tweenSequence) tweenSequence->CancelSequence(false, false);
}

// Turns a callback into a tweener that does nothing except complete after the given time. Times
// are measured from the start of the sequence and not from the previous step, which is why callers
// pass running sums. An empty step is allowed and merely occupies the time.
void CorvaneRoundResultsElement::ScheduleStep(float at, std::function<void()> step) {
    auto tweener = MakeShared<KivoGenericTweener>(at, KivoTweenerBase::OnTweenCompletedCallback{this, [step] {
                                                                                                    if (step) step();
                                                                                                }});
    tweenSequence->AddTweener(tweener);
}

// The request is registered with the sequence, which then knows about the sound as well as the
// steps. A sound that could not be played gives no request and is not added.
void CorvaneRoundResultsElement::PlaySequenceSound(KivoAudioHook CorvaneAudioHooks::*hook, float delay) {
    if (auto request = corvane_results::Play(hook, delay)) tweenSequence->AddAudioRequest(request, true);
}

void CorvaneRoundResultsElement::PlaySequenceSoundAt(std::vector<KivoAudioHook> CorvaneAudioHooks::*list, int index,
                                                     float delay) {
    if (auto request = corvane_results::PlayAt(list, index, delay)) tweenSequence->AddAudioRequest(request, true);
}

// The checks run in order of priority and the first match decides. A won game beats everything,
// and a lone hand settles the matter before the ordinary cases: if the makers went alone and lost,
// the result is None and not Corvaned for the defenders. Likewise defenders who reach 9 get
// Corvaned, since InTheBarn is tested last.
CorvaneRoundResultsElement::Celebration CorvaneRoundResultsElement::GetCelebrationType(CorvaneTeam* ally,
                                                                                       CorvaneTeam* opponent,
                                                                                       CorvaneTeam* winner,
                                                                                       bool gameWon) {
    if (gameWon) return {winner, CelebrationType::Winner};
    Shared<CorvaneModelTeam> allyModel = ally ? ally->teamModel() : nullptr;
    Shared<CorvaneModelTeam> opponentModel = opponent ? opponent->teamModel() : nullptr;
    const bool allyAlone = allyModel && allyModel->goingAlone();
    const bool opponentAlone = opponentModel && opponentModel->goingAlone();
    if (allyAlone || opponentAlone) {
        // Should both teams be flagged as going alone, the allies are taken as the loners.
        CorvaneTeam* loners = allyAlone ? ally : opponent;
        if (winner == loners) return {loners, CelebrationType::GoingAlone};
        return {nullptr, CelebrationType::None};
    }
    Shared<CorvaneModelTeam> winnerModel = winner ? winner->teamModel() : nullptr;
    if (winnerModel && winnerModel->teamType() == TeamType::Maker &&
        winnerModel->GetRoundResult() == RoundResult::WonAndTookAllTricks)
        return {winner, CelebrationType::Marched};
    if (winnerModel && winnerModel->teamType() == TeamType::Defender) return {winner, CelebrationType::Corvaned};
    // The total is read after the round was scored. Nine is one point short of winning, the same
    // test GetRecapDescription uses for its recap.
    if (ModelTotalScore(winner) == 9) return {winner, CelebrationType::InTheBarn};
    return {nullptr, CelebrationType::None};
}

// The first sound belongs to the medal's appearance and the second to its landing;
// PlayCelebrationStep gives them separate delays. A lone win shares the sounds of Corvaned, and
// None yields two null pointers, which play nothing.
std::pair<KivoAudioHook CorvaneAudioHooks::*, KivoAudioHook CorvaneAudioHooks::*>
CorvaneRoundResultsElement::GetCelebrationAudio(CelebrationType type) {
    using H = CorvaneAudioHooks;
    switch (type) {
        case CelebrationType::Winner:
            return {&H::winnerMedalAppear, &H::winnerMedalLand};
        case CelebrationType::Marched:
            return {&H::marchedMedalAppear, &H::marchedMedalLand};
        case CelebrationType::InTheBarn:
            return {&H::inTheBarnMedalAppear, &H::inTheBarnMedalLand};
        case CelebrationType::GoingAlone:
        case CelebrationType::Corvaned:
            return {&H::corvanedMedalAppear, &H::corvanedMedalLand};
        case CelebrationType::None:
            break;
    }
    return {nullptr, nullptr};
}

// Sets the medal's art and text ahead of time, so they are ready when the animator is triggered
// later. With no celebration the old art and text stay, as nothing triggers the animation that
// shows them, but the audio pair is still overwritten so no sound carries over from an earlier
// round. The caller stores the returned value in celebration_.
CorvaneRoundResultsElement::Celebration CorvaneRoundResultsElement::PrepareRoundResultsCelebrationAnimation(
    CorvaneTeam* ally, CorvaneTeam* opponent, CorvaneTeam* winner, bool gameWon) {
    Celebration celebration = GetCelebrationType(ally, opponent, winner, gameWon);
    if (celebration.first && celebration.second != CelebrationType::None) {
        if (celebrationMedal) {
            // The new art is requested with the rect and pivot of the sprite now in place, so it
            // sits the same way; without a sprite the pivot defaults to the centre.
            const Shared<Sprite>& current = celebrationMedal->sprite();
            const Rect rect = current ? current->rect() : Rect{};
            const Vector2 pivot = current ? current->pivot() : Vector2{0.5f, 0.5f};
            // The medal keeps the art it has when the type's art is missing.
            if (auto medal = CorvaneModelConsts::GetRoundResultsCelebrationMedal(static_cast<int>(celebration.second),
                                                                                 rect, pivot))
                celebrationMedal->setSprite(medal);
        }
        const std::string name = KivoLocalization::Get(CelebrationKey(celebration.second));
        // A name without a translation gives empty text instead of a lone exclamation mark.
        const std::string text = name.empty() ? std::string() : Format("{0}!", name);
        if (celebrationText) celebrationText->setText(text);
        if (celebrationTextEcho) celebrationTextEcho->setText(text);
    }
    celebrationAudio_ = GetCelebrationAudio(celebration.second);
    return celebration;
}

// The tutorial text takes precedence over the end-of-game text, and isAllyWon matters only when
// the game has ended outside that tutorial deal.
void CorvaneRoundResultsElement::SetWinConditionDescription(bool isFTUE, bool isAllyWon, bool isEndGame) {
    if (!winConditionDescription) return;
    LocKey::Game key = WIN_CONDITION;
    if (isFTUE)
        key = WIN_CONDITION_FIRST_TUTORIAL;
    else if (isEndGame)
        key = isAllyWon ? WIN_CONDITION_ALLY_WON_GAME : WIN_CONDITION_OPPONENTS_WON_GAME;
    winConditionDescription->setText(KivoLocalization::Get(key));
}

// Works down from the most important message, and the first that applies is returned. For example,
// makers with 3 tricks and a total of 9 get the one-point-from-winning text, while the same 3
// tricks with a total of 6 reach the last line and are described by their tricks.
std::string CorvaneRoundResultsElement::GetRecapDescription(int tricksTaken, int roundScore, bool goingAlone,
                                                            TeamType teamType, CorvaneTeam* teamWon, bool allyTeamWon,
                                                            bool gameCompleted) {
    (void)roundScore;
    CorvaneGameLogic* logic = corvane_results::GameLogic();
    // The empty string is a signal to SetRecap, which then hides both the label and its
    // background.
    if (logic && (logic->IsLeaguesTutorialDeal(1) || logic->IsLeaguesTutorialDeal(2))) return {};
    if (gameCompleted) return KivoLocalization::Get(RECAP_GAME_COMPLETED, TeamLabel(teamType, allyTeamWon));
    if (ModelTotalScore(teamWon) == 9)
        return KivoLocalization::Get(RECAP_ONE_POINT_FROM_WINNING, TeamLabel(teamType, allyTeamWon));
    if (teamType == TeamType::Defender)
        return KivoLocalization::Get(allyTeamWon ? RECAP_ALLY_DEFENDED : RECAP_OPPONENTS_DEFENDED,
                                     TeamLabel(TeamType::Defender, allyTeamWon), tricksTaken);
    const std::string makers = TeamLabel(TeamType::Maker, allyTeamWon);
    // Five tricks means that the makers took them all; defenders with five have already returned
    // above with their own text.
    if (tricksTaken == 5) {
        if (goingAlone) return KivoLocalization::Get(RECAP_LONER_MARCHED, makers);
        return KivoLocalization::Get(allyTeamWon ? RECAP_ALLY_MARCHED : RECAP_OPPONENTS_MARCHED, makers);
    }
    return KivoLocalization::Get(allyTeamWon ? RECAP_ALLY_MADE : RECAP_OPPONENTS_MADE, makers, tricksTaken);
}

void CorvaneRoundResultsElement::SetRecap(const std::string& text) {
    // The tutorial deals have no recap: no empty panel stands in for it.
    if (scoreRecapDescription) {
        scoreRecapDescription->setText(text);
        scoreRecapDescription->node().SetActive(!text.empty());
    }
    if (scoreRecapBackground) scoreRecapBackground->node().SetActive(!text.empty());
}

// Computes the whole timeline up front, schedules each step at its absolute time and starts the
// sequence last. It expects the round's points to be in the team totals already. The steps run
// long after this method returns, so they capture values and Refs and not references to its
// locals.
void CorvaneRoundResultsElement::PerformRoundResultsTweenSequence(
    const CorvaneRoundResultsAnimationParameters& animParams, std::function<void(bool, bool)> onCompleted) {
    CancelSequence();
    CorvaneGameLogic* logic = corvane_results::GameLogic();
    if (!logic || !allyTeamScoreResult || !opponentTeamScoreResult) return;
    CorvaneTeam* ally = logic->GetAllyTeam();
    CorvaneTeam* opponent = logic->GetOpponentTeam();
    if (!ally || !opponent) return;
    const bool gameCompleted = IsGameWon(logic);
    // Two notions of winning are used: wonRound() chooses the winner, its container and the
    // starting scores, while the trick comparison in allyWon chooses the sounds and the win
    // condition text.
    const bool allyWonRound = ally->wonRound();
    CorvaneTeam* winner = allyWonRound ? ally : opponent;
    const TeamType winnerType = winner->teamType();
    CorvaneTeamScoreResultContainer& winnerBox = allyWonRound ? *allyTeamScoreResult : *opponentTeamScoreResult;

    celebration_ = PrepareRoundResultsCelebrationAnimation(ally, opponent, winner, gameCompleted);

    const int a = ally->combinedTricksTaken();
    const int o = opponent->combinedTricksTaken();
    // Pips below this index are filled on both sides: with 3 tricks against 2 the first two pips
    // are shared and the third belongs to the winner alone.
    const int minTricks = std::min(a, o);
    const bool allyWon = a > o;

    // The total already contains this round's points, so they are taken off the winner and counted
    // back up during the reveal: a total of 7 with 2 from this round starts at 5. The losing team
    // starts at its full total.
    const int allyStart = ally->totalScore() - (allyWonRound ? ally->roundScore() : 0);
    const int opponentStart = opponent->totalScore() - (allyWonRound ? 0 : opponent->roundScore());
    allyTeamScoreResult->Init(ally->teamType(), a, allyStart, corvane_results::Players(ally));
    opponentTeamScoreResult->Init(opponent->teamType(), o, opponentStart, corvane_results::Players(opponent));

    SetWinConditionDescription(logic->IsLeaguesTutorialDeal(1), allyWon, gameCompleted);
    SetRecap(GetRecapDescription(winner->combinedTricksTaken(), winner->roundScore(), winner->goingAlone(), winnerType,
                                 winner, allyWonRound, gameCompleted));

    // A new controller for each run, so steps and sounds added for an earlier reveal cannot mix
    // with these.
    tweenSequence = MakeShared<KivoTweenSequenceController>();
    PlaySequenceSound(&CorvaneAudioHooks::roundResultsWindowAppear);
    const float S = animParams.sequenceStartDelay();
    // A step without action that holds the sequence for the opening delay, after which T counts
    // from zero.
    ScheduleStep(S, nullptr);

    // Steps test this Ref when they run, as the container may be gone by then.
    Ref<CorvaneTeamScoreResultContainer> box(&winnerBox);
    float T = 0;
    const int N = std::max(allyTeamScoreResult->pipsToFill(), opponentTeamScoreResult->pipsToFill());
    // T grows as the pips are walked. With the default timings, three pips and points on the third
    // alone, the pips land at 1.0, 1.5 and 2.0 seconds; the rack-up follows at 2.25, its sound at
    // 2.30, the power-up and the score increment at 2.50, and the next phase begins at 3.0.
    for (int i = 0; i < N; ++i) {
        T += animParams.delayBetweenPipFillAnimation();
        // The fourth pip waits longer, which sets the tricks beyond the third apart from those
        // that decide the round.
        if (i == 3) T += animParams.delayAdditionalAfterThirdFillAnimation();
        const int p = winnerBox.GetPipPointValue(i);
        ScheduleStep(S + T, [this, i, p, minTricks, allyWon] { PlayPipStep(i, p, minTricks, allyWon); });
        // A pip without points gets its fill step and nothing more, so it adds no time beyond the
        // delay between pips.
        if (p > 0) {
            T += animParams.delayBetweenPipFillAndRackupAnimation();
            ScheduleStep(S + T, [this, box, i, p] {
                if (box) PlayRackUpStep(*box, i, p);
            });
            const bool allyWins = winner == ally;
            ScheduleStep(S + T + animParams.delayBetweenPipFillAndPowerUpSFX(), [this, i, winnerType, allyWins] {
                // The power-up sound exists for the allies alone; the opponents' power-up is shown
                // silently.
                if (allyWins) PlayPowerUpSound(i, winnerType);
            });
            ScheduleStep(S + T + animParams.delayBetweenPipFillAndPowerUpAnimation(), [box, i, winnerType] {
                if (!box) return;
                // Index 4 is the fifth pip and gives level 2. Index 2 is the third pip, which
                // gives level 1 to makers but level 2 to defenders.
                if (i == 4)
                    box->PlayPowerUpAnimation(2);
                else if (i == 2)
                    box->PlayPowerUpAnimation(winnerType == TeamType::Defender ? 2 : 1);
            });
            T += animParams.delayBetweenRackupAndScoreIncrementAnimation();
            ScheduleStep(S + T, [this, box, i, p, allyWon] {
                if (box) PlayScoreIncrementStep(*box, i, p, allyWon);
            });
        }
        // One pause after the last pip, so the final score can be read before the medal or the
        // finish.
        if (i == N - 1) T += animParams.delayBetweenLastPipFillAndFinishIncrementAnimation();
    }

    if (!logic->IsTutorialDeal()) {
        // The step keeps a pointer to the parameters, so they must outlive the sequence.
        // AnimationParameters() returns either the game logic's asset or a static default, not a
        // temporary.
        const CorvaneRoundResultsAnimationParameters* params = &animParams;
        ScheduleStep(S + T,
                     [this, params, allyWon, gameCompleted] { PlayCelebrationStep(*params, allyWon, gameCompleted); });
        // T moves on after the step has been scheduled: the medal starts at the old time and the
        // finish waits for its duration, 4.05 seconds for the allies or 0.5 for the opponents by
        // default. Tutorial deals skip this, so their finish follows directly.
        if (celebration_.first == ally && celebration_.second != CelebrationType::None)
            T += animParams.playerCelebrationMedalDuration();
        else if (celebration_.first == opponent && celebration_.second != CelebrationType::None)
            T += animParams.opponentCelebrationMedalDuration();
    }

    ScheduleStep(S + T, [box] {
        if (box) box->PlayScoreFinishAnimation();
    });
    SetNextButtonLabel(gameCompleted);
    if (gameCompleted)
        ScheduleStep(S + T + animParams.delayBetweenPipFillFinishAndWinnerAnimation(), [box] {
            if (box) box->PlayWinnerAnimation();
        });

    // The handlers are in place before the start, so that even a sequence that ends at once finds
    // them. The callback is kept in a member because completion comes after this method has
    // returned.
    onCompleted_ = std::move(onCompleted);
    tweenSequence->onSequenceCleanup = {this, &CorvaneRoundResultsElement::CleanupRoundResultsSequence};
    tweenSequence->onSequenceCompleted = {this, [this](bool isCanceled, bool isUndo) {
                                              DelegateExtensions::InvokeNullCheck(onCompleted_, isCanceled, isUndo);
                                          }};
    tweenSequence->StartSequence();
}

// Sound and animation are chosen separately. A pip that both teams fill gets the shared sound, a
// scoring pip the flash, and any other the move sound. With 4 tricks against 1, index 0 is shared,
// index 1 takes move sound 1 and index 3 takes move sound 2.
void CorvaneRoundResultsElement::PlayPipStep(int index, int points, int minTricks, bool allyWon) {
    using H = CorvaneAudioHooks;
    if (index < minTricks) {
        PlaySequenceSound(&H::roundResultsSharedPips);
    } else if (points > 0) {
        if (allyWon)
            PlaySequenceSoundAt(&H::roundResultsAllyPipScoreFlash, index == 4 ? 1 : 0);
        else
            PlaySequenceSound(&H::roundResultsOpponentPipScoreFlash);
    } else {
        static constexpr int MOVE_SOUND[] = {0, 1, 0, 2, 2};
        // The bounds check keeps an index outside the five-entry table from reading past it; such
        // a pip uses sound 0.
        const int k = index >= 0 && index < 5 ? MOVE_SOUND[index] : 0;
        PlaySequenceSoundAt(allyWon ? &H::roundResultsAllyPipMove : &H::roundResultsOpponentPipMove, k);
    }
    // Each side stops at its own number of pips, since the loop that schedules these steps runs to
    // the larger of the two.
    if (allyTeamScoreResult && index < allyTeamScoreResult->pipsToFill())
        allyTeamScoreResult->PlayFillPipAnimation(index);
    if (opponentTeamScoreResult && index < opponentTeamScoreResult->pipsToFill())
        opponentTeamScoreResult->PlayFillPipAnimation(index);
}

// Shows the points about to be added before PlayScoreIncrementStep adds them. The goal animation
// depends on the pip, the fifth or the third, and not on the number of points.
void CorvaneRoundResultsElement::PlayRackUpStep(CorvaneTeamScoreResultContainer& container, int index, int points) {
    PlaySequenceSound(&CorvaneAudioHooks::roundResultsScoreRackup);
    container.SetRackUpText(points);
    if (index == 4)
        container.PlayGoalMet2Animation();
    else if (index == 2)
        container.PlayGoalMetAnimation();
}

// Mirrors the levels of the power-up animation: defenders reach level two at the third pip
// already, makers at the fifth.
void CorvaneRoundResultsElement::PlayPowerUpSound(int index, TeamType winnerType) {
    using H = CorvaneAudioHooks;
    if (index == 4)
        PlaySequenceSound(&H::roundResultsAllyPowerUpLevelTwo);
    else if (index == 2)
        PlaySequenceSound(winnerType == TeamType::Defender ? &H::roundResultsAllyPowerUpLevelTwo
                                                           : &H::roundResultsAllyPowerUpLevelOne);
}

// The sound depends on both pip and points, for instance 2 points at the third pip or 3 at the
// fifth. A combination not listed is silent, yet the score below is still incremented, because the
// displayed total must come out right in any case.
void CorvaneRoundResultsElement::PlayScoreIncrementStep(CorvaneTeamScoreResultContainer& container, int index,
                                                        int points, bool allyWon) {
    using H = CorvaneAudioHooks;
    if (allyWon) {
        if (index == 2 && (points == 1 || points == 2))
            PlaySequenceSoundAt(&H::roundResultsAllyFirstScoreIncrease, points == 2 ? 1 : 0);
        else if (index == 4 && (points == 1 || points == 3))
            PlaySequenceSoundAt(&H::roundResultsAllySecondScoreIncrease, points == 3 ? 1 : 0);
    } else {
        if (index == 2 && (points == 1 || points == 2))
            PlaySequenceSound(&H::roundResultsOpponentFirstScoreIncrease);
        else if (index == 4 && (points == 1 || points == 3))
            PlaySequenceSoundAt(&H::roundResultsOpponentSecondScoreIncrease, points == 3 ? 1 : 0);
    }
    container.IncrementScoreText(points);
}

// Teams are looked up again when the step runs and compared with the one stored in celebration_,
// which picks the player or the opponent animation. A team that no longer matches triggers
// neither.
void CorvaneRoundResultsElement::PlayCelebrationStep(const CorvaneRoundResultsAnimationParameters& params, bool allyWon,
                                                     bool gameWon) {
    if (celebration_.second == CelebrationType::None) return;
    CorvaneGameLogic* logic = corvane_results::GameLogic();
    CorvaneTeam* ally = logic ? logic->GetAllyTeam() : nullptr;
    CorvaneTeam* opponent = logic ? logic->GetOpponentTeam() : nullptr;
    if (celebrationAnimator) {
        if (celebration_.first && celebration_.first == ally)
            celebrationAnimator->SetTrigger(ANIM_CELEBRATION_PLAYER);
        else if (celebration_.first && celebration_.first == opponent)
            celebrationAnimator->SetTrigger(ANIM_CELEBRATION_OPPONENT);
    }
    if (allyWon) {
        // All three sounds are requested now with their own delays, so they are timed from the
        // start of the medal animation and have to be retuned along with it.
        if (celebrationAudio_.first)
            PlaySequenceSound(celebrationAudio_.first, params.playerCelebrationMedalAppearSFXDelay());
        PlaySequenceSound(&CorvaneAudioHooks::celebratoryMedalMove, params.playerCelebrationMedalMoveSFXDelay());
        if (celebrationAudio_.second)
            PlaySequenceSound(celebrationAudio_.second, params.playerCelebrationMedalLandSFXDelay());
    } else if (gameWon) {
        PlaySequenceSound(&CorvaneAudioHooks::roundResultsOpponentWinnerTextAppear);
    }
}

// The alpha is restored before the check for the UI manager, because the controller hides the
// element while it waits to start and the results must become visible either way. The table's
// HUDs, bid pips and score boxes are then hidden, since they would stand behind the results.
void CorvaneRoundResultsElement::CleanupRoundResultsSequence(bool isCanceled, bool isUndo) {
    (void)isCanceled;
    (void)isUndo;
    SetAlpha(1);
    CorvaneUIManager* ui = UI();
    if (!ui) return;
    if (ui->playerHUDs) {
        ui->playerHUDs->CancelAllCurrentAnimations(isUndo);
        ui->playerHUDs->SetVisibilityForAllHUDs(false, false);
    }
    ui->UpdateBidPipVisibility(false, false);
    if (ui->teamScoreBoxController) ui->teamScoreBoxController->SetVisibilityForAllScoreBoxes(false);
}

// Builds the end state directly, with no timed steps, for a skip or a changed screen. It must
// arrive at the same picture as PerformRoundResultsTweenSequence, so a change to pips, power-up
// levels, texts or the winner there needs its match here.
void CorvaneRoundResultsElement::ResumeRoundResultsScreen() {
    SetSkipButtonVisible(false);
    CorvaneGameLogic* logic = corvane_results::GameLogic();
    if (!logic || !allyTeamScoreResult || !opponentTeamScoreResult) return;
    CorvaneTeam* ally = logic->GetAllyTeam();
    CorvaneTeam* opponent = logic->GetOpponentTeam();
    if (!ally || !opponent) return;
    // Zero tricks on both sides cannot be the result of a played round, so it is taken to mean
    // that the live counts are gone and the saved ones apply: live 0 and 0 with saved 3 and 2
    // shows 3 against 2.
    const bool restored = ally->combinedTricksTaken() == 0 && opponent->combinedTricksTaken() == 0;
    struct Round {
        int tricks;
        int score;
        TeamType type;
    };
    // Tricks, score and team type come from one source together, so that saved tricks are not
    // paired with the live team type of another round.
    auto read = [restored](CorvaneTeam* team) {
        if (restored)
            return Round{team->lastSerializedLastRoundTricksTaken, team->lastSerializedLastRoundScore,
                         static_cast<TeamType>(team->lastSerializedLastRoundTeamType)};
        return Round{team->combinedTricksTaken(), team->roundScore(), team->teamType()};
    };
    const Round allyRound = read(ally);
    const Round opponentRound = read(opponent);
    const bool allyWon = allyRound.tricks > opponentRound.tricks;
    CorvaneTeam* winner = allyWon ? ally : opponent;
    const Round& won = allyWon ? allyRound : opponentRound;
    CorvaneTeamScoreResultContainer& winnerBox =
        winner->isHumanTeam() ? *allyTeamScoreResult : *opponentTeamScoreResult;
    const bool gameWon = IsGameWon(logic);

    if (!logic->IsTutorialDeal()) {
        celebration_ = PrepareRoundResultsCelebrationAnimation(ally, opponent, winner, gameWon);
        // Uses the skip triggers instead of the regular ones, and plays none of the celebration
        // sounds.
        if (celebrationAnimator && celebration_.first && celebration_.second != CelebrationType::None)
            celebrationAnimator->SetTrigger(celebration_.first == ally ? ANIM_CELEBRATION_SKIP_PLAYER
                                                                       : ANIM_CELEBRATION_SKIP_OPPONENT);
    }

    // The full totals go in, without the subtraction made for the reveal, because no increment
    // steps follow here.
    allyTeamScoreResult->Init(allyRound.type, allyRound.tricks, ally->totalScore(), corvane_results::Players(ally));
    opponentTeamScoreResult->Init(opponentRound.type, opponentRound.tricks, opponent->totalScore(),
                                  corvane_results::Players(opponent));

    SetWinConditionDescription(logic->IsLeaguesTutorialDeal(1), allyWon, gameWon);
    SetRecap(GetRecapDescription(won.tricks, won.score, winner->goingAlone(), won.type, winner, winner->isHumanTeam(),
                                 gameWon));

    // The winner's count is at least as large as the other team's, so one loop covers both; with 4
    // against 1 the loser's pips stop after i = 0.
    const int count = won.tricks;
    for (int i = 0; i < count; ++i) {
        if (i < allyRound.tricks) allyTeamScoreResult->PlayFillPipAnimation(i);
        if (i < opponentRound.tricks) opponentTeamScoreResult->PlayFillPipAnimation(i);
    }
    // The level is derived from the final count and agrees with the reveal: five tricks give 2,
    // and three or four give 1 to makers and 2 to defenders.
    if (count == 5)
        winnerBox.PlayPowerUpAnimation(2);
    else if (count == 3 || count == 4)
        winnerBox.PlayPowerUpAnimation(won.type == TeamType::Maker ? 1 : 2);

    SetNextButtonLabel(gameWon);
    if (gameWon) winnerBox.PlayWinnerAnimation();
    PlayOptionsAnimation();
}

// The cancellation comes first, so that no step still scheduled adds points or plays a sound on
// top of the finished picture.
void CorvaneRoundResultsElement::OnSkipButtonPressed() {
    CancelSequence();
    if (animator) animator->SetTrigger(ANIM_RESULTS_SKIP);
    ResumeRoundResultsScreen();
}

// Updates the text on every call, while the flag decides whether the label flashes. Each call with
// little time left ends the running flash and begins a new one from the first leg.
void CorvaneRoundResultsElement::SetOnlineReadyTimerText(const std::string& text, bool isAlmostOutOfTime) {
    if (!onlineReadyTimerText) return;
    onlineReadyTimerText->setText(text);
    auto endFlash = [this] {
        if (!lowOnTimeFlashingAnimation) return;
        // The member is emptied before the tween is ended. The completion callback restarts
        // whatever the member holds, so ending the flash while it was still stored could set it
        // going again.
        Shared<KivoGenericTweener> flash = std::move(lowOnTimeFlashingAnimation);
        lowOnTimeFlashingAnimation = nullptr;
        flash->EndTween(false, false);
    };
    if (!isAlmostOutOfTime) {
        endFlash();
        return;
    }
    animatedColor = Color{1, 0, 0, 1};
    onlineReadyTimerText->setColor(animatedColor);
    endFlash();
    // The flash keeps its own Ref to the label and tests it on each update, as the label may
    // disappear while the tween runs.
    Ref<Label> label = onlineReadyTimerText;
    // Shared by the two callbacks below: one flips the direction, the other reads it. Captured as
    // a plain bool, each would have its own copy and the colour would run the same way on every
    // leg.
    auto forward = std::make_shared<bool>(true);
    auto flash = MakeShared<KivoGenericTweener>(
        [this, label, forward](float factor, bool) {
            if (!label) return;
            const float t = std::clamp(factor, 0.0f, 1.0f);
            // The first leg goes from the normal colour to red and the next one back; a factor of
            // 0.5 is halfway in both directions.
            const Color from = *forward ? originalTurnTimerTextColor : animatedColor;
            const Color to = *forward ? animatedColor : originalTurnTimerTextColor;
            label->setColor(Color::Lerp(from, to, t));
        },
        FLASH_DURATION, 0.0f, KivoTweenerBase::TweenEasing::Linear);
    // Each leg ends by starting the other way, until someone ends the flash.
    flash->SetOnTweenCompleted({this, [this, forward] {
                                    *forward = !*forward;
                                    if (lowOnTimeFlashingAnimation) lowOnTimeFlashingAnimation->Start();
                                }});
    // Stored before the start, because the completion callback restarts the flash through this
    // member and does nothing when it is empty.
    lowOnTimeFlashingAnimation = flash;
    flash->Start();
}

// ---------------------------------------------------------------- controller

const CorvaneRoundResultsAnimationParameters& CorvaneRoundResultsController::AnimationParameters() {
    // Static because a reference is returned: it has to stay valid for the steps that use the
    // timings after this call.
    static const CorvaneRoundResultsAnimationParameters defaults;
    CorvaneGameLogic* logic = corvane_results::GameLogic();
    return logic && logic->roundResultsAnimationParameters ? *logic->roundResultsAnimationParameters : defaults;
}

// The elements need the controller for their Next button, so it passes itself along with the
// layouts.
void CorvaneRoundResultsController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    ForEachLayout([this, currentLayout, supportedLayouts](CorvaneRoundResultsElement& element) {
        element.Init(*this, currentLayout, supportedLayouts);
    });
}

// A running reveal belongs to the layout that was displayed before, so it is cancelled and all
// layouts are brought to the end state instead of starting over. A hidden panel stops after the
// cancellation, leaving tray and results untouched.
void CorvaneRoundResultsController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI::HandleScreenSizeChanged(currentLayout);
    if (specialEventBanner) specialEventBanner->HandleScreenSizeChanged(currentLayout);
    CancelCurrentTweenSequence();
    if (!node().activeInHierarchy()) return;
    if (Ref<KivoCrossPromoResultScreenTray> tray = UI() ? UI()->resultsScreenCrossPromoTray : nullptr) {
        const bool show = ShouldCrossPromoTrayBeShown();
        // The opened position is worked out for the new size before the tray is made visible.
        if (show) tray->UpdateTrayOpenedPosition(false);
        tray->UpdateCrossPromoTrayVisibility(show);
    }
    ResumeRoundResultsScreen();
}

// Prepares the reused panel for another round. Clearing didPressNextButton is essential: left set
// from the last round, it would make OnNextButton ignore every press.
void CorvaneRoundResultsController::ViewWillBeShown() {
    didPressNextButton = false;
    if (CorvaneUIManager* ui = UI()) {
        ui->SetToolBarButtonInteraction(KivoToolbarButtons::Hint, false);
        ui->UpdateToolbarUndoButtonInteractionForCurrentGameState();
    }
    // A banner held back by the last dismissal is taken out of the member and offered to the event
    // manager for reuse. Without that manager nobody would take it over, so its node is destroyed.
    Ref<TavoDynamicEventResultsBannerController> kept = std::move(keptEventBanner_);
    keptEventBanner_ = {};
    if (Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance())
        specialEventBanner = Ref<TavoDynamicEventResultsBannerController>(
            events->TryGetDynamicEventResultsBanner(&node().transform(), kept.get()));
    else if (kept)
        Destroy(&kept->node());
    if (CorvaneUIManager* ui = UI()) {
        ui->SetToolBarButtonInteraction(KivoToolbarButtons::MoreGames, false);
        ui->SetToolbarShowing(false);
    }
    // A hidden variant's animators never ran the last outro nor were reset by the view's closing: one that a
    // turn brings in would fade out again, and with it the only way on.
    ForEachLayout([](CorvaneRoundResultsElement& element) { element.ResetAnimators(); });
    // Shown again before the last closing's reset ran (an online table reloaded at a round's end), the
    // containers rest now: the late reset would empty the pips this showing fills.
    ForEachLayout([](CorvaneRoundResultsElement& element) {
        if (element.pendingContainerReset) element.ResetContainers();
    });
    if (CorvaneRoundResultsElement* element = currentlyDisplayedElement()) element->SetAlpha(1);
    // A round within the game carries no jigsaw section: the pieces it brought have had their popup, and
    // are forgotten here as the section forgets them, so that a later round never shows them again.
    if (CorvaneGameLogic* logic = corvane_results::GameLogic(); logic && !logic->IsGameCompleted())
        if (Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance())
            jigsaw->ClearPendingAwardedPiece();
}

void CorvaneRoundResultsController::ViewWasShown() {
    CorvaneGameLogic* logic = corvane_results::GameLogic();
    CorvaneModelRound* round = logic ? logic->round() : nullptr;
    if (!round) return;
    // The skip button is offered once at least one game was completed before this round began; in
    // a first game the count is seen in full.
    const bool finishedAGameBefore = round->gamesCompletedAtRoundStart > 0;
    ForEachLayout(
        [finishedAGameBefore](CorvaneRoundResultsElement& e) { e.SetSkipButtonVisible(finishedAGameBefore); });
}

// The sequence is cancelled before the outro, so that no step plays on a panel that is fading out.
// The banner leaves specialEventBanner in any case, and is kept for the next showing if
// DismissToKeep says so.
void CorvaneRoundResultsController::ViewWillBeDismissed() {
    if (Ref<TavoDynamicEventResultsBannerController> banner = std::move(specialEventBanner)) {
        specialEventBanner = {};
        if (banner->DismissToKeep()) keptEventBanner_ = banner;
    }
    CancelCurrentTweenSequence();
    ForEachLayout([](CorvaneRoundResultsElement& element) {
        element.PlayOutroAnimation();
        // The timer can fire after the element has gone, so the callback holds a Ref and checks
        // it.
        Ref<CorvaneRoundResultsElement> ref(&element);
        // The panel is reused: its containers must be back to rest before it shows again.
        auto timer = MakeShared<KivoCountdownTimer>(
            OUTRO_RESET_DELAY, KivoTimerBase::OnTimerCompleteCallback{&element, [ref](KivoTimerBase&) {
                                                                          if (ref) ref->ResetContainers();
                                                                      }});
        // Recorded on the element so that ViewWillBeShown can tell that a reset is still due and
        // carry it out early.
        element.pendingContainerReset = timer;
        timer->Start();
    });
}

// Puts the presentation target back to the origin, since an offset left from this closing would
// carry over to the next showing.
void CorvaneRoundResultsController::ViewWasDismissed() {
    ForEachLayout([](CorvaneRoundResultsElement& element) {
        element.ClearHints();
        if (auto* rect = dynamic_cast<RectTransform*>(element.GetPresentationTarget()))
            rect->setAnchoredPosition(Vector2{0, 0});
    });
}

KivoPresentationParams* CorvaneRoundResultsController::GetPresentationParams() {
    CorvaneRoundResultsElement* element = currentlyDisplayedElement();
    return element ? element->GetPresentationParams() : nullptr;
}

Transform* CorvaneRoundResultsController::GetPresentationTarget() {
    CorvaneRoundResultsElement* element = currentlyDisplayedElement();
    return element ? element->GetPresentationTarget() : nullptr;
}

// Stops a wait that is still running before starting another, so two calls in a row lead to one
// reveal.
void CorvaneRoundResultsController::PerformRoundResultsAnimation() {
    StopRoutine(waitRoutine_);
    node().SetActive(true);
    waitRoutine_ = StartRoutine(WaitToPerformRoundResultsTweenSequence());
}

// Waits until the same layout is displayed on two successive frames, since a reveal started on one
// about to be replaced would be lost. If A is displayed first it is hidden for a frame; if B has
// taken over by then, A gets its alpha back and B is hidden and waited for in turn. If no layout
// is displayed, nothing is played.
Task CorvaneRoundResultsController::WaitToPerformRoundResultsTweenSequence() {
    node().SetActive(true);
    Ref<CorvaneRoundResultsElement> tracked;
    while (currentlyDisplayedElement() != tracked.get()) {
        if (tracked) tracked->SetAlpha(1);
        tracked = Ref<CorvaneRoundResultsElement>(currentlyDisplayedElement());
        if (tracked) tracked->SetAlpha(0);
        co_await NextFrame();
    }
    if (!tracked) co_return;
    tracked->PerformRoundResultsTweenSequence(AnimationParameters(), [this](bool isCanceled, bool isUndo) {
        OnRoundResultsAnimationCompleted(isCanceled, isUndo);
    });
}

// Applies to hidden layouts too, so one that a later rotation brings in already shows the result.
void CorvaneRoundResultsController::ResumeRoundResultsScreen() {
    ForEachLayout([](CorvaneRoundResultsElement& element) { element.ResumeRoundResultsScreen(); });
}

void CorvaneRoundResultsController::CancelCurrentTweenSequence() {
    ForEachLayout([](CorvaneRoundResultsElement& element) { element.CancelSequence(); });
}

void CorvaneRoundResultsController::OnRoundResultsAnimationCompleted(bool isCanceled, bool isUndo) {
    (void)isCanceled;
    (void)isUndo;
    // The count ends once for the screen, whichever layouts show the options: the call to action is heard once.
    corvane_results::Play(&CorvaneAudioHooks::roundResultsCTAButton);
    ForEachLayout([](CorvaneRoundResultsElement& element) {
        // Once the count is over there is nothing left to skip.
        element.SetSkipButtonVisible(false);
        element.PlayOptionsAnimation();
        element.SetAlpha(1);
    });
    if (CorvaneUIManager* ui = UI())
        if (ui->teamScoreBoxController) ui->teamScoreBoxController->SetVisibilityForAllScoreBoxes(false);
    TryToShowAppRater();
}

// Asks for a rating only at a good moment: enough rounds played, no online game waiting for the
// user, and more tricks for the allies than for the opponents in this round.
void CorvaneRoundResultsController::TryToShowAppRater() {
    CorvaneGameLogic* logic = corvane_results::GameLogic();
    auto* statistics = logic ? dynamic_cast<CorvaneStatistics*>(logic->statisticsBase()) : nullptr;
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    // The condition lets the request through from the fifth completed round on.
    if (!statistics || !gm || statistics->GetTotalNumCorvaneRoundsCompleted() <= 4) return;
    // Between an online game's rounds the room deals on by its own clock: a rater left up would cover
    // the next round while the user's turns run out.
    if (TavoOnlineGameManager::IsPlayingAnOnlineGame() && !IsGameWon(logic)) return;
    CorvaneTeam* ally = logic->GetAllyTeam();
    CorvaneTeam* opponent = logic->GetOpponentTeam();
    if (!ally || !opponent || ally->combinedTricksTaken() <= opponent->combinedTricksTaken()) return;
    gm->canShowAppRaterAfterGameWon = true;
    gm->AttemptToShowAppRater();
}

// Repeated presses end here, before the sound and before GoOn. The flag itself is set in GoOn,
// because the sweep wait also gets there without a press.
void CorvaneRoundResultsController::OnNextButton() {
    if (didPressNextButton) return;
    CorvaneTooltipView::DismissTooltip();
    corvane_results::Play(&CorvaneAudioHooks::roundResultsButtonNext);
    GoOn();
}

// The common way out for Next and for the wait after a sweep. Any wait is ended first, so the
// dismissal below cannot trigger another check.
void CorvaneRoundResultsController::GoOn() {
    StopWaitingAfterSweep();
    // Set first: neither the closing nor a callback that opens the next round may go on twice.
    didPressNextButton = true;
    if (CorvaneUIManager* ui = UI()) ui->DismissResultsMenu(true, {});
    // Called through a copy, because the callback may open the next round and replace
    // onDismissCallback; without the copy, the function could be destroyed while it runs.
    std::function<void()> callback = onDismissCallback;
    DelegateExtensions::InvokeNullCheck(callback);
}

// True while the user's answer is still outstanding: the view is up, not already closing, and has
// a callback to go on with.
bool CorvaneRoundResultsController::IsWaitingForNext() const {
    CorvaneUIManager* ui = UI();
    return !didPressNextButton && onDismissCallback && ui && ui->IsViewDisplayed(this) && !ui->IsDismissing(this);
}

// For results that were removed without an answer: remembers the round and goes on once no view
// covers the table. Each dismissed view leads to a new check until the wait ends.
void CorvaneRoundResultsController::GoOnOnceTableIsClear() {
    CorvaneGameLogic* logic = corvane_results::GameLogic();
    const CorvaneGameLogicState* state = logic ? logic->logicState() : nullptr;
    CorvaneUIManager* ui = UI();
    if (!state || !ui) return;
    // Swept again after being shown again: one wait, for the round as it stands now.
    StopWaitingAfterSweep();
    sweptRoundIndex_ = state->currentRoundIndex;
    ui->OnViewDismissed.Subscribe({this, &CorvaneRoundResultsController::CheckSweptRoundOnNextFrame});
    // Also checked right away, because the table may be clear already and then no further
    // dismissal would come to start the check.
    CheckSweptRoundOnNextFrame();
}

void CorvaneRoundResultsController::CheckSweptRoundOnNextFrame() {
    // Several dismissals within one frame share a single check. Without an active wait nothing is
    // scheduled.
    if (sweptRoundIndex_ < 0 || sweepCheckPending_) return;
    // Never from inside a closing: the check may deal, and the view stack is still settling.
    sweepCheckPending_ = true;
    Ref<CorvaneRoundResultsController> self(this);
    // A timer of zero length moves the check out of the call that is now running. It holds a Ref,
    // since the controller could be gone when it fires.
    auto timer = MakeShared<KivoCountdownTimer>(
        0.0f, KivoTimerBase::OnTimerCompleteCallback{this, [self](KivoTimerBase&) {
                                                         if (!self) return;
                                                         // Cleared before the check, so that a view closing
                                                         // as a result of it can schedule the next one.
                                                         self->sweepCheckPending_ = false;
                                                         self->CheckSweptRound();
                                                     }});
    timer->Start();
}

// Ends in one of three ways: the wait is dropped because it no longer applies, it is left standing
// because a view is still up, or the round goes on.
void CorvaneRoundResultsController::CheckSweptRound() {
    if (sweptRoundIndex_ < 0) return;
    CorvaneUIManager* ui = UI();
    CorvaneGameLogic* logic = corvane_results::GameLogic();
    const CorvaneGameLogicState* state = logic ? logic->logicState() : nullptr;
    // Shown again, answered, or overtaken by a deal begun meanwhile (a new game, a restored one).
    if (!ui || !state || didPressNextButton || !onDismissCallback || ui->IsViewDisplayed(this) ||
        state->roundInProgress || state->currentRoundIndex != sweptRoundIndex_ ||
        logic->gameState() == KivoGameLogic::State::Dealing) {
        StopWaitingAfterSweep();
        return;
    }
    // A screen over the table (the ended event's prompt, a board opened in the results' place) may
    // lead on by itself; the round goes on only once the user is back at the table.
    if (ui->IsViewDisplayed()) return;
    GoOn();
}

// An index of -1 means that no wait is active, which makes repeated calls harmless and keeps
// subscribing and unsubscribing in pairs. The index is cleared even without a UI manager, so a
// check already scheduled finds nothing to do.
void CorvaneRoundResultsController::StopWaitingAfterSweep() {
    if (sweptRoundIndex_ < 0) return;
    sweptRoundIndex_ = -1;
    if (CorvaneUIManager* ui = UI())
        ui->OnViewDismissed.Unsubscribe({this, &CorvaneRoundResultsController::CheckSweptRoundOnNextFrame});
}

void CorvaneRoundResultsController::UpdateAvatars() {
    // The layouts have nothing of their own to refresh.
    if (specialEventBanner) specialEventBanner->UpdateAvatars();
}

// The tray gives way to an event banner and to online play. After that, tablets qualify in either
// orientation, while other devices must be in portrait and tall enough for their width.
bool CorvaneRoundResultsController::ShouldCrossPromoTrayBeShown() {
    if (specialEventBanner || TavoOnlineGameManager::IsPlayingAnOnlineGame()) return false;
    Ref<KivoCrossPromoResultScreenTray> tray = UI() ? UI()->resultsScreenCrossPromoTray : nullptr;
    if (!tray || !tray->IsResultScreenTrayReady()) return false;
    const KivoLayout& layout = KivoUIManagerBase::currentLayout();
    if (KivoLayout::IsMatch(layout.device, static_cast<int32_t>(LayoutDevices::Tablet))) return true;
    if (layout.orientation != static_cast<int32_t>(LayoutOrientations::Portrait)) return false;
    const float width = static_cast<float>(Camera::screenWidth());
    // Compares height with width: 2400 by 1080 gives about 2.22. A width of zero fails before the
    // division.
    return width > 0 && static_cast<float>(Camera::screenHeight()) / width >= ROUND_RESULTS_TRAY_SMALL_PHONE_CUTOFF;
}

// Goes to all layouts, so text and flash are already right when the displayed one changes.
void CorvaneRoundResultsController::SetOnlineReadyTimerText(const std::string& text, bool isAlmostOutOfTime) {
    ForEachLayout([&text, isAlmostOutOfTime](CorvaneRoundResultsElement& e) {
        e.SetOnlineReadyTimerText(text, isAlmostOutOfTime);
    });
}

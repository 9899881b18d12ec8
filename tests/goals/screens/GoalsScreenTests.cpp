// The daily-goals screen from its real templates: rows, the bonus strip, the award sequence and
// its end states, the flip of yesterday's rows, the countdown, the fail-safe and the tutorial.
#include "GoalsScreenFixture.h"

namespace {

TEST_F(GoalsScreenTest, RowsShowProgressRewardAndTheirLookForEveryKindOfGoal) {
    ASSERT_TRUE(OpenScreen(false));
    struct Case {
        const char* name;
        int progress;
        int xp;
        bool onlyText;
        bool extra;
        const char* progressText;
        float fill;
        const char* reward;
    };
    const Case cases[] = {
        {"3 of 5", 3, 100, false, false, "3/5", 0.6f, "100"},
        {"past its maximum", 7, 100, false, false, "7/5", 1.0f, "100"},
        {"progression text only", 3, 100, true, false, "3", 0.6f, "100"},
        {"thousands separator", 0, 1500, false, false, "0/5", 0.0f, "1,500"},
        {"extra goal pays its bonus too", 2, 100, false, true, "2/5", 0.4f, "150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shared<KivoGoal> goal = KivoGoalLibrary::CreateRuntimeGoalFromTemplate(
            DataAsset::Load<KivoGoal>("data/goals/library/FinishFiveRounds"));
        ASSERT_TRUE(goal);
        auto* stat = goal->GetGoalStatOfType<KivoGoalStatInt>();
        ASSERT_TRUE(stat);
        stat->SetProgressCurrentValue(c.progress);
        stat->onlyShowProgressionText = c.onlyText;
        goal->setXpAwarded(c.xp);
        goal->setExtraXpBonus(50);
        goal->setIsExtraGoal(c.extra);
        KivoGoalView* row = Row(1);
        row->LoadModelImmediate(goal);
        EXPECT_EQ(row->textProgress->text(), c.progressText);
        EXPECT_FLOAT_EQ(row->sliderProgress->FillAmount(), c.fill);
        EXPECT_EQ(row->textRewardQty->text(), c.reward);
        EXPECT_EQ(row->textRewardComplete->text(), c.reward);
        EXPECT_EQ(row->extraIcons[0]->node().activeSelf(), c.extra);
        EXPECT_TRUE(row->parentIncomplete->activeSelf());
        EXPECT_FALSE(row->parentComplete->node().activeSelf());
    }
    // A goal already seen as awarded shows its complete look at once.
    KivoGoal* first = goals->GetActiveGoalAtIndex(0);
    first->setCurrentGoalState(State::AwardedAndSeen);
    Row(0)->ReloadViewFromModel();
    EXPECT_FALSE(Row(0)->parentIncomplete->activeSelf());
    EXPECT_TRUE(Row(0)->parentComplete->node().activeSelf());
    EXPECT_FLOAT_EQ(Row(0)->parentComplete->alpha(), 1);
}

// The count and the reward are laid from opposite ends of the row; in the short rows of the sideways
// layouts they stand side by side, so the count must end short of the coin.
TEST_F(GoalsScreenTest, TheProgressCountKeepsClearOfTheRewardsCoinAtEveryRowSize) {
    for (const Vector2 size : {Vector2{1720, 400}, Vector2{2760, 270}, Vector2{2360, 260}}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        Node* copy = Instantiate(Template::Load("goals/screens/GoalRow"), root);
        auto* row = copy ? copy->GetComponent<KivoGoalView>() : nullptr;
        ASSERT_TRUE(row);
        copy->transformAs<RectTransform>()->setSizeDelta(size);
        Canvas::ForceUpdateCanvases();
        const float countRight = row->textProgress->node().transformAs<RectTransform>()->GetWorldCorners()[2].x;
        const float coinLeft = dynamic_cast<RectTransform&>(*row->coinIconTransform()).GetWorldCorners()[0].x;
        EXPECT_GE(coinLeft - countRight, 24)
            << "the count ends at " << countRight << ", the coin starts at " << coinLeft;
        Destroy(copy);
    }
}

TEST_F(GoalsScreenTest, RowAnimationsLeaveTheirEndStatesWhenCutShort) {
    ASSERT_TRUE(OpenScreen(false));
    KivoGoalView* row = Row(0);
    int completions = 0;
    row->AnimateGoalCompletion(KivoGoalView::Action::Unowned([&] { ++completions; }));
    Tick(0.4f);
    row->CancelAnimateGoalCompletion(false);
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(row->parentComplete->alpha(), 1);
    EXPECT_FALSE(row->parentIncomplete->activeSelf());
    EXPECT_EQ(row->parentCheckmarkScale->localScale(), Vector3(1, 1, 1));
    Tick(1);
    EXPECT_EQ(completions, 0);

    // Played through, the completion runs once, after 0.65 s.
    row->SetViewChecked(false);
    row->AnimateGoalCompletion(KivoGoalView::Action::Unowned([&] { ++completions; }));
    Tick(0.6f);
    EXPECT_EQ(completions, 0);
    Tick(0.1f);
    EXPECT_EQ(completions, 1);

    // Dimming twice the same way starts nothing new; enabling fades the sheet out and hides it.
    row->SetViewEnabled(false, true);
    EXPECT_FALSE(tweens->GetTweenersForTarget(row->disableOverlay).empty());
    Tick(0.5f);
    EXPECT_FLOAT_EQ(row->disableOverlay->alpha(), 1);
    row->SetViewEnabled(false, true);
    EXPECT_TRUE(tweens->GetTweenersForTarget(row->disableOverlay).empty());
    row->SetViewEnabled(true, true);
    Tick(0.5f);
    EXPECT_FALSE(row->disableOverlay->node().activeSelf());
}

TEST_F(GoalsScreenTest, TheBonusBurstRunsOnItsStaggerAndCellsChangeOnlyWhenTheyMust) {
    goals->OnGoalsTutorialWasShown();
    ASSERT_TRUE(OpenScreen(false));
    KivoGoalsElements* e = Shown();
    // A cell already in the wanted state starts nothing.
    e->SetGoalChecked(0, false, true);
    EXPECT_TRUE(tweens->GetTweenersForTarget(e->goalCompleteParents[0]).empty());
    e->SetGoalChecked(0, true, true);
    EXPECT_FALSE(tweens->GetTweenersForTarget(e->goalCompleteParents[0]).empty());
    Tick(1.2f);
    EXPECT_TRUE(e->goalCompleteParents[0]->node().activeSelf());
    EXPECT_FALSE(e->goalIncompleteParents[0]->activeSelf());

    int finished = 0;
    e->AnimateBonusAchieved(KivoGoalsElements::Action::Unowned([&] { ++finished; }));
    ASSERT_EQ(e->bonusCheckmarkScaleUpTweeners.size(), 3u);
    const float checks[] = {0.083f, 0.243f, 0.403f};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(e->bonusCheckmarkScaleUpTweeners[size_t(k)]->delay(), checks[k], 1e-4f) << k;
    // Radial and star glow per cell, then the bonus display's pair.
    ASSERT_EQ(e->bonusGlowScaleTweeners.size(), 8u);
    const float glows[] = {0, 0, 0.16f, 0.16f, 0.32f, 0.32f, 0.916f, 0.916f};
    for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(e->bonusGlowScaleTweeners[i]->delay(), glows[i], 1e-4f) << i;
    EXPECT_NEAR(e->bonusGlowScaleTweeners[7]->duration(), 0.66f, 1e-4f);
    // The display cross-fades from 0.66 s and is done at 1.743 s.
    Tick(1.70f);
    EXPECT_EQ(finished, 0);
    Tick(0.1f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(e->bonusCompleteParent->node().activeSelf());
    EXPECT_FALSE(e->bonusIncompleteParent->activeSelf());
    // Cut short, every glow ends hidden and the display stays achieved.
    e->AnimateBonusAchieved(nullptr);
    Tick(0.2f);
    e->CancelAnimateBonusAchieved(false);
    EXPECT_FALSE(e->goalCompleteRadialGlows[0]->node().activeSelf());
    EXPECT_FALSE(e->bonusCompleteStarGlow->node().activeSelf());
    EXPECT_TRUE(e->bonusCompleteParent->node().activeSelf());
}

TEST_F(GoalsScreenTest, TurningTheDeviceDuringTheAwardCutsTheStepAndGoesOnInTheNewLayout) {
    goals->OnGoalsTutorialWasShown();
    Award(0);
    Award(1);
    Node* copy = Instantiate(Template::Load("goals/screens/GoalsScreen"), root);
    screen = copy->GetComponent<KivoGoalsController>();
    const KivoLayout portrait(1, 1, -1, -1), landscape(1, 2, -1, -1), phones(1, -1, -1, -1);
    screen->Init(&portrait, &phones);
    ASSERT_EQ(screen->GetInstancedLayouts().size(), 2u);
    screen->SetShouldAwardGoalsIfNeeded(true);
    screen->ViewWillBeShown();
    screen->ViewWasShown();
    Tick(0.3f);
    ASSERT_TRUE(screen->awardSequenceRunning);
    KivoGoalsElements* before = Shown();
    screen->HandleScreenSizeChanged(landscape);
    EXPECT_NE(Shown(), before);
    Tick(4);
    EXPECT_TRUE(screen->goalAwardSequenceDone);
    EXPECT_TRUE(goals->goalsProgressionDeltas.empty());
    // Both layouts end in the same state.
    for (const auto& layout : screen->GetInstancedLayouts()) {
        EXPECT_TRUE(layout->goalCompleteParents[0]->node().activeSelf());
        EXPECT_TRUE(layout->goalCompleteParents[1]->node().activeSelf());
        EXPECT_TRUE(layout->GetGoalViewAtIndex(1)->parentComplete->node().activeSelf());
    }
}

TEST_F(GoalsScreenTest, AFlipWhileTheAwardIsSkippedNeitherTweensNorCallsBack) {
    ASSERT_TRUE(OpenScreen(false));
    Tick(7);
    KivoGoalView* row = Row(2);
    row->SetButtonsInteractable(true);
    goals->isSkippingGoalAwardSequence = true;
    int flipped = 0;
    row->AnimateModelToNew(nullptr, KivoGoalView::Action::Unowned([&] { ++flipped; }));
    Tick(1);
    EXPECT_EQ(flipped, 0);
    EXPECT_FALSE(row->introTweener);
    EXPECT_FALSE(row->buttonSkip->interactable());

    goals->isSkippingGoalAwardSequence = false;
    row->AnimateModelToNew(nullptr, KivoGoalView::Action::Unowned([&] { ++flipped; }));
    EXPECT_FALSE(row->buttonSkip->interactable());
    Tick(0.4f);
    EXPECT_EQ(flipped, 1);
    EXPECT_EQ(row->flipRootTransform->localScale(), Vector3(1, 1, 1));
}

TEST_F(GoalsScreenTest, OpeningWithoutAwardsScrollsOrShowsTheTutorialAndFreesTheButtons) {
    // The first opening waits on the tutorial, which needs the UI manager: the fail-safe frees the
    // buttons after 6 s of game time.
    ASSERT_TRUE(OpenScreen(false));
    EXPECT_FALSE(DoneInteractable());
    Tick(5.9f);
    EXPECT_FALSE(DoneInteractable());
    Tick(0.2f);
    EXPECT_TRUE(DoneInteractable());
    Destroy(&screen->node());
    Tick(0.1f);

    // Once the tutorial has been seen, one scroll step runs and the buttons come back at once.
    goals->OnGoalsTutorialWasShown();
    ASSERT_TRUE(OpenScreen(false));
    EXPECT_TRUE(DoneInteractable());
    // The back key is consumed either way.
    Shown()->SetAllButtonsInteractable(false);
    EXPECT_TRUE(screen->HandleBackButtonPressed());
}

TEST_F(GoalsScreenTest, TwoAwardsWithoutTheThirdTickBothOffAndPayNoBonus) {
    goals->OnGoalsTutorialWasShown();
    Award(0);
    Award(1);
    ASSERT_TRUE(OpenScreen(true));
    EXPECT_FALSE(screen->goalAwardSequenceDone);
    EXPECT_FALSE(Row(2)->IsViewEnabled());
    // Experience flies only with a progression bar; without one each step consumes its delta.
    Tick(3);
    EXPECT_TRUE(goals->goalsProgressionDeltas.empty());
    EXPECT_EQ(goals->GetActiveGoalAtIndex(0)->currentGoalState(), State::AwardedAndSeen);
    EXPECT_EQ(goals->GetActiveGoalAtIndex(1)->currentGoalState(), State::AwardedAndSeen);
    EXPECT_EQ(goals->GetActiveGoalAtIndex(2)->currentGoalState(), State::InProgress);
    EXPECT_TRUE(Shown()->goalCompleteParents[0]->node().activeSelf());
    EXPECT_TRUE(Shown()->goalCompleteParents[1]->node().activeSelf());
    EXPECT_FALSE(Shown()->goalCompleteParents[2]->node().activeSelf());
    EXPECT_FALSE(Shown()->bonusCompleteParent->node().activeSelf());
    Tick(1);
    EXPECT_TRUE(screen->goalAwardSequenceDone);
    EXPECT_FALSE(screen->awardSequenceRunning);
    EXPECT_TRUE(DoneInteractable());
    for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(Row(slot)->IsViewEnabled()) << slot;
    // Skip buttons hidden for the award stay hidden.
    EXPECT_FALSE(Row(2)->buttonSkip->node().activeSelf());
}

TEST_F(GoalsScreenTest, ClosingBeforeTheAwardEndsLeavesNoDeltaForTheNextOne) {
    goals->OnGoalsTutorialWasShown();
    Award(0);
    Award(1);
    ASSERT_TRUE(OpenScreen(true));
    Tick(0.2f);
    ASSERT_FALSE(goals->goalsProgressionDeltas.empty());
    screen->ViewWillBeDismissed();
    EXPECT_TRUE(goals->goalsProgressionDeltas.empty());
    EXPECT_FALSE(progression->DequeueProgressionDeltaQueue());
    EXPECT_EQ(goals->GetActiveGoalAtIndex(1)->currentGoalState(), State::AwardedAndSeen);
}

TEST_F(GoalsScreenTest, TheThirdAwardEarnsTheBonusAndItsDelta) {
    goals->OnGoalsTutorialWasShown();
    goals->GetActiveGoalAtIndex(0)->setCurrentGoalState(State::AwardedAndSeen);
    goals->GetActiveGoalAtIndex(1)->setCurrentGoalState(State::AwardedAndSeen);
    Award(2);
    goals->goalsProgressionDeltas.push_back(progression->AddExpToPlayer(300, true, true));
    ASSERT_TRUE(OpenScreen(true));
    Tick(6);
    EXPECT_TRUE(goals->goalsProgressionDeltas.empty());
    EXPECT_TRUE(Shown()->bonusCompleteParent->node().activeSelf());
    EXPECT_FALSE(Shown()->bonusIncompleteParent->activeSelf());
    const Color text = Shown()->textCountdownTimer->color(), gold = Shown()->bonusCompleteTimerTextAndProgressBarColor;
    EXPECT_NEAR(text.r, gold.r, 1e-4f);
    EXPECT_NEAR(text.g, gold.g, 1e-4f);
    EXPECT_NEAR(text.b, gold.b, 1e-4f);
    EXPECT_TRUE(screen->goalAwardSequenceDone);
}

TEST_F(GoalsScreenTest, AwardsInBothSetsAnnounceTheLevelReachedOnceAndNoDeltaMeansNoLevelUp) {
    goals->OnGoalsTutorialWasShown();
    // Yesterday's set and today's each hold one award; together they cross level 2.
    goals->oldGoals = {
        KivoGoalLibrary::CreateRuntimeGoalFromTemplate(DataAsset::Load<KivoGoal>("data/goals/library/FinishOneRound")),
        nullptr, nullptr};
    goals->oldGoals[0]->setCurrentGoalState(State::Awarded);
    goals->goalsProgressionDeltas.push_back(progression->AddExpToPlayer(60, true, true));
    Award(0);
    ASSERT_GE(profile->GetPlayerProgressionLevel(), 2u);
    ASSERT_TRUE(OpenScreen(true));
    int levelUps = 0;
    for (const auto& s : screen->GetWinningSequenceQueue()->GetWinningSequences())
        levelUps += bool(s.As<KivoLevelUpSequence>());
    // The running start step is not in the waiting list; the later sequence holds the only one.
    EXPECT_EQ(levelUps, 1);
    Tick(8);
    EXPECT_FALSE(goals->hasOldGoals());
    EXPECT_TRUE(goals->goalsProgressionDeltas.empty());
    Destroy(&screen->node());
    Tick(0.1f);

    // An award loaded from storage has no pending delta: it is ticked off with no flight and no level-up.
    goals->GetActiveGoalAtIndex(1)->setCurrentGoalState(State::Awarded);
    ASSERT_TRUE(OpenScreen(true));
    levelUps = 0;
    for (const auto& s : screen->GetWinningSequenceQueue()->GetWinningSequences())
        levelUps += bool(s.As<KivoLevelUpSequence>());
    EXPECT_EQ(levelUps, 0);
    Tick(4);
    EXPECT_EQ(goals->GetActiveGoalAtIndex(1)->currentGoalState(), State::AwardedAndSeen);
    EXPECT_TRUE(screen->goalAwardSequenceDone);
}

TEST_F(GoalsScreenTest, YesterdaysRowsTurnOverToTodaysOneAfterAnother) {
    goals->OnGoalsTutorialWasShown();
    // After midnight the manager keeps yesterday's set for the screen.
    std::vector<Shared<KivoGoal>> yesterday;
    for (const char* name : {"FinishTwoRounds", "FinishThreeRounds", "FinishTenRounds"})
        yesterday.push_back(KivoGoalLibrary::CreateRuntimeGoalFromTemplate(
            DataAsset::Load<KivoGoal>(std::string("data/goals/library/") + name)));
    goals->oldGoals = yesterday;
    ASSERT_TRUE(OpenScreen(false));
    EXPECT_EQ(Row(0)->model(), yesterday[0].get());
    // The set is let go at once; the rows turn 0.5 s apart, each after its scroll.
    EXPECT_FALSE(goals->hasOldGoals());
    EXPECT_FALSE(DoneInteractable());
    Tick(0.3f);
    EXPECT_EQ(Row(0)->model(), goals->GetActiveGoalAtIndex(0));
    EXPECT_EQ(Row(2)->model(), yesterday[2].get());
    Tick(1.5f);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(Row(slot)->model(), goals->GetActiveGoalAtIndex(slot)) << slot;
    EXPECT_TRUE(DoneInteractable());
}

TEST_F(GoalsScreenTest, CountdownReadsHoursMinutesAndSecondsAndIsRewrittenOnlyWhenTheSecondChanges) {
    goals->OnGoalsTutorialWasShown();
    ASSERT_TRUE(OpenScreen(false));
    // 22:57:55 local to midnight is 3,725 s.
    Tick(1.0f / 60);
    EXPECT_EQ(Shown()->textCountdownTimer->text(), "New goals in 01:02:05");
    // The whole second is truncated, so the next frame already reads one second less; the text is
    // then left alone until the second changes again.
    Tick(1.0f / 60);
    EXPECT_EQ(Shown()->textCountdownTimer->text(), "New goals in 01:02:04");
    Shown()->textCountdownTimer->setText("marker");
    Tick(0.5f);
    EXPECT_EQ(Shown()->textCountdownTimer->text(), "marker");
    Tick(0.6f);
    EXPECT_EQ(Shown()->textCountdownTimer->text(), "New goals in 01:02:03");
}

TEST_F(GoalsScreenTest, SkippingReplacesTheGoalAndFlipsItsRowUnlessTheListScrolls) {
    goals->OnGoalsTutorialWasShown();
    goals->setHasEverSkippedGoal(true);
    ASSERT_TRUE(OpenScreen(false));
    Tick(0.5f);
    const std::string before = goals->GetActiveGoalAtIndex(2)->name();
    screen->HandleSkipButtonClicked(2);
    EXPECT_NE(goals->GetActiveGoalAtIndex(2)->name(), before);
    Tick(1);
    // The row turned over to the new goal; it re-reads it while the UI manager holds the screen.
    EXPECT_EQ(Row(2)->model(), goals->GetActiveGoalAtIndex(2));
    EXPECT_EQ(Row(2)->flipRootTransform->localScale(), Vector3(1, 1, 1));
    EXPECT_TRUE(Row(2)->buttonSkip->interactable());

    // A skip pressed while a list scrolls is ignored.
    Shown()->ScrollToGoalAtIndex(0, true, nullptr, true);
    const std::string during = goals->GetActiveGoalAtIndex(1)->name();
    screen->SkipGoal(1);
    EXPECT_EQ(goals->GetActiveGoalAtIndex(1)->name(), during);
}

TEST_F(GoalsScreenTest, TheTutorialMarksItselfSeenAndStopsCleanlyMidCycle) {
    Node* copy = Instantiate(Template::Load("goals/tutorials/GoalsTutorial"), root);
    auto* tutorial = copy->GetComponent<KivoGoalsTutorialController>();
    ASSERT_TRUE(tutorial);
    const KivoLayout portrait(1, 1, -1, -1), phones(1, -1, -1, -1);
    tutorial->Init(&portrait, &phones);
    tutorial->SetGoalDescText("Finish a round");
    KivoGoalsTutorialElements* shown = tutorial->currentGoalsTutorialElement();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->goalView->isMuted());
    EXPECT_EQ(shown->goalView->textDescription->text(), "Finish a round");
    EXPECT_FALSE(goals->hasEverShownGoalsTutorial());
    tutorial->ViewWasShown();
    EXPECT_TRUE(goals->hasEverShownGoalsTutorial());

    // Checked and completing, then unchecked and flipping, then again.
    Tick(0.7f);
    EXPECT_TRUE(shown->goalCompleteParents[0]->node().activeSelf());
    EXPECT_TRUE(shown->goalView->parentComplete->node().activeSelf());
    Tick(2.0f);
    EXPECT_FALSE(shown->goalCompleteParents[0]->node().activeSelf());
    Tick(1.2f);
    EXPECT_TRUE(shown->goalCompleteParents[0]->node().activeSelf());

    tutorial->StopTutorialAnimation();
    EXPECT_FALSE(shown->restartDelayTimer);
    EXPECT_FALSE(shown->resetDelayTimer);
    EXPECT_FALSE(shown->completeFadeTweener);
    EXPECT_FALSE(shown->goalCompleteParents[0]->node().activeSelf());
    EXPECT_FALSE(shown->goalView->parentComplete->node().activeSelf());
    Tick(5);
    EXPECT_FALSE(shown->goalCompleteParents[0]->node().activeSelf());
}

TEST_F(GoalsScreenTest, TheAchievementsTutorialMarksItselfSeenWhenShown) {
    Node* copy = Instantiate(Template::Load("goals/tutorials/AchievementsTutorial"), root);
    auto* tutorial = copy ? copy->GetComponent<KivoAchievementsTutorialController>() : nullptr;
    ASSERT_TRUE(tutorial);
    const KivoLayout portrait(1, 1, -1, -1), phones(1, -1, -1, -1);
    tutorial->Init(&portrait, &phones);
    EXPECT_EQ(tutorial->GetPageCount(), 2);
    EXPECT_FALSE(goals->hasEverShownGoalsAchievementsTutorial());
    tutorial->ViewWasShown();
    EXPECT_TRUE(goals->hasEverShownGoalsAchievementsTutorial());
    EXPECT_FALSE(goals->hasEverShownGoalsTutorial());
}
}  // namespace

// The daily-goals screen from its real templates over a goals manager with the shipped library: a
// level table of three levels, the clock at a fixed time, and the screen opened at will.
#pragma once
#include <gtest/gtest.h>
#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "celebrations/banners/KivoLevelUpSequence.h"
#include "core/player/KivoPlayerProfile.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/model/KivoGoalStatInt.h"
#include "goals/progression/KivoProgressionManager.h"
#include "goals/screens/KivoGoalView.h"
#include "goals/screens/KivoGoalsController.h"
#include "goals/screens/KivoGoalsElements.h"
#include "goals/screens/KivoGoalsTutorialController.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/layout/KivoHorizontalFill.h"

using State = KivoGoal::GoalState;

// SetUp builds the managers and an empty canvas; a test then calls Award for the slots it wants
// won, OpenScreen, and Tick to let time pass. No UI manager exists here, so the fixture itself
// makes the calls that show the screen and keep it running.
class GoalsScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(540, 960);
        // startTime is read here, so a derived fixture has to change it in its constructor; a
        // change in a test body comes too late for the goals loaded below.
        clock = std::make_shared<ManualClock>(startTime);
        Clock::Set(clock);
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        progression = Node::Create("Progression")->AddComponent<KivoProgressionManager>();
        auto levels = DataAsset::Create<KivoProgressionLevelData>();
        // Each entry is the experience added on top of the level before, and index 0 is a filler
        // so that the index is the level: 0 + 100 + 900 makes the 1000 that level 3 starts from.
        levels->levelData.clear();
        // Level 1 from 0, level 2 from 100, level 3 from 1000 experience.
        for (uint32_t t : {0u, 0u, 100u, 900u}) levels->levelData.push_back({t});
        progression->levelData = levels;
        progression->titles = DataAsset::Create<KivoProgressionTitleData>();
        profile = MakeShared<KivoPlayerProfile>();
        profile->ResetProgression();
        progression->SetProgressionProfile(profile);

        Node* goalsNode = Node::Create("Goals");
        goals = goalsNode->AddComponent<KivoGoalsManager>();
        goals->_goalLibrary = DataAsset::Load<KivoGoalLibrary>("data/goals/GoalLibrary");
        // A fatal assert leaves SetUp at once and the test body is not run, so the next line does
        // not dereference a library that failed to load.
        ASSERT_TRUE(goals->_goalLibrary);
        goals->starterGoals = std::make_unique<KivoStarterGoalsController>(goals->_goalLibrary->starterGoals);
        KivoDictionaryStorage empty;
        goals->LoadMyData(empty);
        goals->DoUpdate({0.1f, 0.1f});
        goals->DoUpdate({0.1f, 0.1f});
        // Slots 0 to 2 must be filled from here on, because Award uses the goal it looks up
        // without a null check.
        ASSERT_EQ(goals->GetActiveGoals().size(), 3u);

        root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
    }
    void TearDown() override {
        // This only drops the global hold on the clock; the fixture's own pointer keeps the
        // ManualClock alive until the test object is destroyed.
        Clock::Set(nullptr);
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }

    // Returns null when the template gives no copy or the copy has no controller, so tests assert
    // on the result. The award flag is set before the two view calls so that it is already in
    // place when the screen is shown.
    KivoGoalsController* OpenScreen(bool award) {
        Node* copy = Instantiate(Template::Load("goals/screens/GoalsScreen"), root);
        screen = copy ? copy->GetComponent<KivoGoalsController>() : nullptr;
        if (!screen) return nullptr;
        const KivoLayout portrait(1, 1, -1, -1), phones(1, -1, -1, -1);
        screen->Init(&portrait, &phones);
        screen->SetShouldAwardGoalsIfNeeded(award);
        screen->ViewWillBeShown();
        screen->ViewWasShown();
        return screen;
    }
    void Tick(float seconds, float step = 1.0f / 60) {
        // The margin stops rounding in t from adding a frame: Tick(step, step) runs once, as step
        // < step - 0.0001 is false, and Tick(0.5f) runs 30 frames of 1/60. The ManualClock does
        // not move here, so a test about the time of day advances it itself.
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            const KivoTimeVals vals(step, step);
            timers->DoUpdate(vals);
            tweens->DoUpdate(vals);
            if (screen) screen->DoUpdate(vals);
        }
    }
    // Dereferences screen, as do Row and DoneInteractable through it, so OpenScreen must have
    // succeeded first.
    KivoGoalsElements* Shown() const { return screen->currentlyDisplayedElement(); }
    KivoGoalView* Row(int slot) const { return Shown()->GetGoalViewAtIndex(slot); }
    bool DoneInteractable() const { return Shown()->GetDoneButtonInteractable(); }
    /// Awards the slot as a won round would: the state and one pending delta.
    void Award(int slot) {
        KivoGoal* goal = goals->GetActiveGoalAtIndex(slot);
        goal->setCurrentGoalState(State::Awarded);
        goals->goalsProgressionDeltas.push_back(progression->AddExpToPlayer(uint32_t(goal->xpAwarded()), true, true));
    }

    /// Where the clock stands as the goals first load.
    DateTime startTime = DateTime(2026, 3, 10, 22, 57, 55, DateTimeKind::Utc);
    std::shared_ptr<ManualClock> clock;
    KivoTweenManager* tweens = nullptr;
    KivoTimerManager* timers = nullptr;
    KivoProgressionManager* progression = nullptr;
    Shared<KivoPlayerProfile> profile;
    KivoGoalsManager* goals = nullptr;
    Node* root = nullptr;
    // Null until OpenScreen sets it; Tick then leaves the screen out and runs only the timers and
    // tweens.
    KivoGoalsController* screen = nullptr;
};

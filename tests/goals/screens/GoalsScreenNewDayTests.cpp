// The goals screen when the day turns while its award plays: the award finishes on the goals it
// began with, and today's new goals start fresh.
#include <gtest/gtest.h>

#include "support/Testing.h"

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
#include "engine/ui/RectTransform.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/progression/KivoProgressionManager.h"
#include "goals/screens/KivoGoalsController.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {
using State = KivoGoal::GoalState;

class GoalsScreenNewDayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(540, 960);
        clock = std::make_shared<ManualClock>(DateTime(2026, 3, 10, 23, 59, 59, DateTimeKind::Utc));
        Clock::Set(clock);
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        progression = Node::Create("Progression")->AddComponent<KivoProgressionManager>();
        progression->levelData = DataAsset::Create<KivoProgressionLevelData>();
        progression->titles = DataAsset::Create<KivoProgressionTitleData>();
        profile = MakeShared<KivoPlayerProfile>();
        profile->ResetProgression();
        progression->SetProgressionProfile(profile);
        goals = Node::Create("Goals")->AddComponent<KivoGoalsManager>();
        goals->_goalLibrary = DataAsset::Load<KivoGoalLibrary>("data/goals/GoalLibrary");
        ASSERT_TRUE(goals->_goalLibrary);
        goals->starterGoals = std::make_unique<KivoStarterGoalsController>(goals->_goalLibrary->starterGoals);
        KivoDictionaryStorage empty;
        goals->LoadMyData(empty);
        goals->DoUpdate({0.1f, 0.1f});
        goals->DoUpdate({0.1f, 0.1f});
        ASSERT_EQ(goals->GetActiveGoals().size(), 3u);
        goals->OnGoalsTutorialWasShown();
        root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
    }
    void TearDown() override {
        Clock::Set(nullptr);
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
    void OpenAwardingScreen() {
        Node* copy = Instantiate(Template::Load("goals/screens/GoalsScreen"), root);
        screen = copy ? copy->GetComponent<KivoGoalsController>() : nullptr;
        ASSERT_TRUE(screen);
        const KivoLayout portrait(1, 1, -1, -1), phones(1, -1, -1, -1);
        screen->Init(&portrait, &phones);
        screen->SetShouldAwardGoalsIfNeeded(true);
        screen->ViewWillBeShown();
        screen->ViewWasShown();
    }
    void Award(int slot) {
        KivoGoal* goal = goals->GetActiveGoalAtIndex(slot);
        goal->setCurrentGoalState(State::Awarded);
        goals->goalsProgressionDeltas.push_back(progression->AddExpToPlayer(uint32_t(goal->xpAwarded()), true, true));
    }
    void Tick(float seconds, float step = 1.0f / 60) {
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            const KivoTimeVals vals(step, step);
            clock->AdvanceSeconds(step);
            timers->DoUpdate(vals);
            tweens->DoUpdate(vals);
            goals->DoUpdate(vals);
            if (screen) screen->DoUpdate(vals);
        }
    }

    std::shared_ptr<ManualClock> clock;
    KivoTweenManager* tweens = nullptr;
    KivoTimerManager* timers = nullptr;
    KivoProgressionManager* progression = nullptr;
    Shared<KivoPlayerProfile> profile;
    KivoGoalsManager* goals = nullptr;
    Node* root = nullptr;
    KivoGoalsController* screen = nullptr;
};

TEST_F(GoalsScreenNewDayTest, GoalsThatArriveDuringTheAwardAreNotTakenForTheAwardedOnes) {
    Award(0);
    Award(1);
    const Shared<KivoGoal> first = goals->currentGoals[0], second = goals->currentGoals[1];
    OpenAwardingScreen();
    // Midnight: yesterday's set moves aside and three new goals arrive while the award still plays.
    Tick(1.2f);
    ASSERT_FALSE(screen->goalAwardSequenceDone);
    ASSERT_NE(goals->currentGoals[0], first);
    Tick(8);
    EXPECT_TRUE(screen->goalAwardSequenceDone);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(goals->GetActiveGoalAtIndex(slot)->currentGoalState(), State::InProgress) << slot;
    EXPECT_EQ(first->currentGoalState(), State::AwardedAndSeen);
    EXPECT_EQ(second->currentGoalState(), State::AwardedAndSeen);
}
}  // namespace

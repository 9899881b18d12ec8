// The goals screen when the day turns while its award plays: the award finishes on the goals it
// began with, and today's new goals start fresh.
#include "GoalsScreenFixture.h"

namespace {
class GoalsScreenNewDayTest : public GoalsScreenTest {
  protected:
    GoalsScreenNewDayTest() { startTime = DateTime(2026, 3, 10, 23, 59, 59, DateTimeKind::Utc); }
    /// The clock and the goals' own refresh run on with the screen.
    void Run(float seconds) {
        const float step = 1.0f / 60;
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            clock->AdvanceSeconds(step);
            Tick(step, step);
            goals->DoUpdate({step, step});
        }
    }
};

TEST_F(GoalsScreenNewDayTest, GoalsThatArriveDuringTheAwardAreNotTakenForTheAwardedOnes) {
    goals->OnGoalsTutorialWasShown();
    Award(0);
    Award(1);
    const Shared<KivoGoal> first = goals->currentGoals[0], second = goals->currentGoals[1];
    ASSERT_TRUE(OpenScreen(true));
    // Midnight: yesterday's set moves aside and three new goals arrive while the award still plays.
    Run(1.2f);
    ASSERT_FALSE(screen->goalAwardSequenceDone);
    ASSERT_NE(goals->currentGoals[0], first);
    Run(12);
    EXPECT_TRUE(screen->goalAwardSequenceDone);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(goals->GetActiveGoalAtIndex(slot)->currentGoalState(), State::InProgress) << slot;
    EXPECT_EQ(first->currentGoalState(), State::AwardedAndSeen);
    EXPECT_EQ(second->currentGoalState(), State::AwardedAndSeen);
}
}  // namespace

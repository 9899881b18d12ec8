// The standings page's opening animations on the shipped screen: their completion comes once, whether
// they end by themselves or the screen is closed under them, and a screen closed while its
// participants hop goes quiet at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ShippedScreenFixture.h"
#include "core/app/KivoGameManagerBase.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionStandView.h"
#include "engine/animation/Animator.h"
#include "engine/scene/DataAsset.h"
#include "support/ui/RecordingAudio.h"
#include "util/audio/KivoCoreAudioHooks.h"

using namespace podium_test;

namespace {

/// Counts the frame-rate blockers the screen adds and removes.
class BlockerCountingGame : public KivoGameManagerBase {
    CORVANE_OBJECT(BlockerCountingGame, KivoGameManagerBase)
  public:
    int added = 0, removed = 0;
    KivoGameLogic* gameLogicBase() const override { return nullptr; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
    void AddFrameRateLimiterBlocker(const KivoFrameRateLimiter::Blocker&) override { ++added; }
    void RemoveFrameRateLimiterBlocker(const KivoFrameRateLimiter::Blocker&) override { ++removed; }
};

}  // namespace

REFLECT(BlockerCountingGame) {}

namespace {

class PodiumScreenAnimationTest : public ShippedPodiumScreenTest {
  protected:
    void SetUp() override {
        ShippedPodiumScreenTest::SetUp();
        game = Node::Create("Game")->AddComponent<BlockerCountingGame>();
        audio = Node::Create("Audio")->AddComponent<RecordingAudio>();
        // The shipped race's sounds.
        auto shipped =
            DataAsset::Load<TavoPodiumCompetitionScheduleDefinition>("data/dynamicevents/podium/CrownRaceSchedule");
        ASSERT_TRUE(shipped && shipped->eventDefinition);
        definition->podiumCompetitionAudioHooks = shipped->eventDefinition->podiumCompetitionAudioHooks;
        ASSERT_FALSE(Hooks().screenHopStart.empty());
        ASSERT_FALSE(Hooks().screenHopLand.empty());
    }
    TavoPodiumCompetitionAudioHooks& Hooks() { return definition->podiumCompetitionAudioHooks; }
    /// The hops' sounds played since the `from`th sound.
    int HopSoundsSince(size_t from) {
        int n = 0;
        for (size_t i = from; i < audio->played.size(); ++i) {
            const KivoAudioHook* hook = audio->played[i];
            auto in = [hook](const std::vector<KivoAudioHook>& list) {
                return std::any_of(list.begin(), list.end(), [hook](const KivoAudioHook& h) { return &h == hook; });
            };
            if (in(Hooks().screenHopStart) || in(Hooks().screenHopLand) || hook == &Hooks().screenScoresCap) ++n;
        }
        return n;
    }
    Screen* OpenCounting(int& completions) {
        manager->ShowEventScreen(
            definition, event.get(), "Test", {}, [&completions] { ++completions; }, true);
        return dynamic_cast<Screen*>(manager->GetActiveEventScreenController());
    }

    BlockerCountingGame* game = nullptr;
    RecordingAudio* audio = nullptr;
};

}  // namespace

TEST_F(PodiumScreenAnimationTest, OpeningAnimationsThatEndedAreNotCompletedAgainWhenTheScreenCloses) {
    event->AwardPointsForMetObjective(150);  // past the last computer participant: one hop
    int completions = 0;
    Screen* screen = OpenCounting(completions);
    ASSERT_TRUE(screen);
    for (int i = 0; i < 100 && game->removed == 0; ++i) Tick(0.1f);
    ASSERT_EQ(game->removed, 1) << "the hop ended";
    EXPECT_EQ(game->added, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_GT(HopSoundsSince(0), 0) << "it hopped";
    Close(*screen);
    EXPECT_EQ(game->removed, 1) << "the blocker is removed once";
    EXPECT_EQ(completions, 1);
}

TEST_F(PodiumScreenAnimationTest, AScreenClosedWhileItsParticipantsHopGoesQuietAndCompletesOnce) {
    event->AwardPointsForMetObjective(1250);  // from the foot of the column to third place
    int completions = 0;
    Ref<Screen> screen(OpenCounting(completions));
    ASSERT_TRUE(screen);
    Tick(0.6f);
    ASSERT_GT(HopSoundsSince(0), 0) << "the climb is under way";
    ASSERT_EQ(game->removed, 0);
    const size_t before = audio->played.size();
    Close(*screen);
    Tick(10);
    EXPECT_EQ(HopSoundsSince(before), 0) << "no hop goes on once the screen closes";
    EXPECT_EQ(game->removed, 1);
    EXPECT_EQ(completions, 1);
}

// The user climbing two places: in the first hop the user lands on the 14th stand and goes on from it,
// while the 15th is left for good. Each stand's animation is told whether this is its own last hop,
// and the hop ends as soon as the stand the user goes on from has rebounded.
TEST_F(PodiumScreenAnimationTest, InAClimbTheStandTheUserGoesOnFromRebounds) {
    event->AwardPointsForMetObjective(250);  // past the last two computer participants
    int completions = 0;
    Screen* screen = OpenCounting(completions);
    ASSERT_TRUE(screen);
    for (int i = 0; i < 100 && HopSoundsSince(0) == 0; ++i) Tick(0.05f);
    ASSERT_GT(HopSoundsSince(0), 0) << "the climb began";
    Standings& column = Column(*screen);
    ASSERT_GE(column.activePodiums.size(), 15u);
    auto lastHop = [&](size_t stand) {
        const auto& animation = column.activePodiums[stand]->animationController;
        return animation->animator->animator->GetBool(animation->participantHop_IsLastHopParamName);
    };
    EXPECT_FALSE(lastHop(13)) << "the 14th stand hops again";
    EXPECT_TRUE(lastHop(14)) << "the 15th stand's hop is its last";
    for (int i = 0; i < 200 && completions == 0; ++i) Tick(0.1f);
    EXPECT_EQ(completions, 1);
    const auto& thirteenth = column.activePodiums[12]->participantView->GetData();
    EXPECT_TRUE(thirteenth && thirteenth->IsHuman()) << "the user ends on the 13th stand";
}

// The standings page's opening animations on the shipped screen: their completion comes once, whether
// they end by themselves or the screen is closed under them, and a screen closed while its
// participants hop goes quiet at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ShippedScreenFixture.h"
#include "core/app/KivoGameManagerBase.h"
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

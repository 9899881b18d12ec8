/*
 * Tests the level-map blocker in two layers: the rules that choose which level is blocked, and the
 * scene objects that show its countdown and play its animations. The rule tests build definitions
 * directly, without a scene, and compare the chosen levels, the blocked state and the saved
 * record. The object tests share a fixture that installs a manual clock and steps timers and
 * tweens by hand, so time passes only as far as a test moves it. A blocker there must be
 * configured before it is attached to a level node or animated.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/text/TextMesh.h"
#include "events/framework/maps/blockers/KivoEventsHubSagaMapBlocker.h"
#include "events/framework/maps/blockers/KivoSagaMapBlocker.h"
#include "events/framework/maps/blockers/KivoSagaMapBlockerDefinition.h"
#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"
#include "events/framework/maps/nodes/KivoSagaMapLevelNode.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {
using Mode = BlockerExclusionMode;
using State = KivoSagaMapBlockerDefinition::BlockerState;

// The rules as an event manager would hold them, with rewarded videos available.
class RewardedBlockers : public KivoSagaMapBlockerDefinition {
  public:
    using KivoSagaMapBlockerDefinition::KivoSagaMapBlockerDefinition;
    // Rests on the distance alone, so a distance of 0 or -1 still switches blockers off.
    bool IsBlockerEnabled() override { return blockerLevelsDistance > 0; }
};

TEST(BlockerRulesTest, TargetLevelsFollowTheSeriesAndTheExcludedRanges) {
    struct Case {
        const char* name;
        std::vector<BlockerExcludeRange> ranges;
        Mode mode;
        int highest, target;
    };
    // With a distance of 5 the series runs 6, 11, 16, and the target is the first entry above the
    // highest level. Both ends of a range are excluded. NextLevel moves 6 to 13, just past 5-12,
    // while SkipPosition walks the series from 6 to 11 to 16. Ranges are applied once, in list
    // order: {5,12} then {13,14} gives 13 and then 15, but in the reverse order {13,14} has been
    // tested against 6 before the move to 13, so 13 stays.
    const Case cases[] = {
        {"first step", {}, Mode::SkipPosition, 1, 6},
        {"end of first step", {}, Mode::SkipPosition, 5, 6},
        {"second step", {}, Mode::SkipPosition, 6, 11},
        {"end of second step", {}, Mode::SkipPosition, 10, 11},
        {"next level past the range", {{5, 12}}, Mode::NextLevel, 1, 13},
        {"next position past the range", {{5, 12}}, Mode::SkipPosition, 1, 16},
        {"a later range moves it again", {{5, 12}, {13, 14}}, Mode::NextLevel, 1, 15},
        {"a range already passed does not", {{13, 14}, {5, 12}}, Mode::NextLevel, 1, 13},
    };
    for (const Case& c : cases) {
        RewardedBlockers rules(5, c.mode, c.ranges);
        EXPECT_EQ(rules.GetBlockerTargetLevel(c.highest), c.target) << c.name;
    }
}

TEST(BlockerRulesTest, FiniteListNeverHoldsTheLastLevel) {
    EXPECT_EQ(RewardedBlockers(5, Mode::SkipPosition, {}).GetBlockerLevelsForFiniteSagaMap(30),
              (std::vector<int>{6, 11, 16, 21, 26}));
    // The candidate 26 is the last level of this map, so the list stops at 21.
    EXPECT_EQ(RewardedBlockers(5, Mode::SkipPosition, {}).GetBlockerLevelsForFiniteSagaMap(26),
              (std::vector<int>{6, 11, 16, 21}));
    // The series continues from the moved level, so 13 is followed by 18, 23 and 28, not by a
    // return to 16.
    EXPECT_EQ(RewardedBlockers(5, Mode::NextLevel, {{5, 12}}).GetBlockerLevelsForFiniteSagaMap(30),
              (std::vector<int>{13, 18, 23, 28}));
    // The list skips one position out of the range, where the live target (16) skips past it.
    EXPECT_EQ(RewardedBlockers(5, Mode::SkipPosition, {{5, 12}}).GetBlockerLevelsForFiniteSagaMap(30),
              (std::vector<int>{11, 16, 21, 26}));
    // A distance of 0 gives no step to advance by, so the result is an empty list.
    EXPECT_TRUE(RewardedBlockers(0, Mode::SkipPosition, {}).GetBlockerLevelsForFiniteSagaMap(30).empty());
}

TEST(BlockerRulesTest, TheBlockerStaysWhileItsCountdownRunsAndStandsNoFurtherThanTheLastLevel) {
    RewardedBlockers rules(5, Mode::SkipPosition, {});
    rules.SetBlockerLevel(6);
    // While the countdown is in progress the stored level 6 is returned as it is. The same highest
    // level of 6 would otherwise give 11, as it does below once the state is Completed.
    rules.SetBlockerState(State::InProgress);
    EXPECT_EQ(rules.GetNextBlockerLevel(6, 30), 6);
    EXPECT_TRUE(rules.IsLevelBlocked(6));
    EXPECT_FALSE(rules.IsLevelBlocked(5));
    rules.SetBlockerState(State::Completed);
    EXPECT_FALSE(rules.IsLevelBlocked(6));
    EXPECT_EQ(rules.GetNextBlockerLevel(6, 30), 11);

    rules.SetBlockerState(State::NotStarted);
    EXPECT_EQ(rules.GetNextBlockerLevel(6, 10), -1);  // target 11 lies past a 10-level map
    EXPECT_EQ(rules.GetNextBlockerLevel(6, 11), 11);  // the last level itself may hold it
    // A negative distance means no blocker, reported as level -1.
    RewardedBlockers none(-1, Mode::SkipPosition, {});
    EXPECT_EQ(none.GetNextBlockerLevel(6, 30), -1);
    // Without an ad manager there are no rewarded videos, so no blockers at all.
    KivoSagaMapBlockerDefinition plain(5, Mode::SkipPosition, {});
    EXPECT_FALSE(plain.IsBlockerEnabled());
    EXPECT_EQ(plain.GetNextBlockerLevel(6, 30), -1);
}

TEST(BlockerRulesTest, RecordSavesAndLoadsItsRangesAsText) {
    KivoSagaMapBlockerDefinition saved(4, Mode::NextLevel, {{10, 15}, {30, 32}});
    saved.SetBlockerState(State::InProgress);
    saved.SetBlockerUnblockTime(DateTime(2026, 3, 1, 8, 30, 0, DateTimeKind::Utc));
    saved.SetBlockerLevel(9);
    // Each range is written as "start,end;" with a semicolon after the last one too, so the reader
    // has to accept an empty piece at the end of the text.
    KivoDictionaryStorage store;
    saved.SaveMyData(store);
    EXPECT_EQ(store.GetString("BlockerExclusionLevels", ""), "10,15;30,32;");

    KivoSagaMapBlockerDefinition loaded;
    loaded.LoadMyData(store);
    EXPECT_EQ(loaded.blockerLevelsDistance, 4);
    EXPECT_EQ(loaded.blockerExclusionMode, Mode::NextLevel);
    EXPECT_EQ(loaded.excludedBlockerLevels, saved.excludedBlockerLevels);
    EXPECT_EQ(loaded.blockerTimerState(), State::InProgress);
    EXPECT_EQ(loaded.blockerUnblockTime(), saved.blockerUnblockTime());
    EXPECT_EQ(loaded.blockerLevel(), -1);  // recomputed by the event, never saved

    // Loading from a store without the keys must give defaults, not fail: distance -1, no ranges
    // and the minimum date.
    KivoDictionaryStorage empty;
    KivoSagaMapBlockerDefinition fresh;
    fresh.LoadMyData(empty);
    EXPECT_EQ(fresh.blockerLevelsDistance, -1);
    EXPECT_TRUE(fresh.excludedBlockerLevels.empty());
    EXPECT_EQ(fresh.blockerUnblockTime(), DateTime::MinValue);

    using Ranges = std::vector<BlockerExcludeRange>;
    auto read = [](std::string_view text) {
        return KivoSagaMapBlockerDefinition::FormatBlockerExclusionRangesFromString(text, ',', ';');
    };
    // A piece without a pair separator is dropped and the ranges around it are kept.
    EXPECT_EQ(read("10,15;x;30,32;"), (Ranges{{10, 15}, {30, 32}}));
    // A number that cannot be read counts as 0, and its range is kept.
    EXPECT_EQ(read("a,15"), (Ranges{{0, 15}}));
    EXPECT_TRUE(read("").empty());
}

// The blocker objects, on a manual clock.
class BlockerObjectTest : public ::testing::Test, public Lifetime {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Time::Reset();
        clock = std::make_shared<ManualClock>(DateTime(2026, 5, 4, 10, 0, 0, DateTimeKind::Utc));
        Clock::Set(clock);
        Node* managers = Node::Create("managers");
        timers = managers->AddComponent<KivoTimerManager>();
        tweens = managers->AddComponent<KivoTweenManager>();
    }
    // The scene is torn down before the statics are reset, so components go while the static state
    // they may use is still in place.
    void TearDown() override {
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
    // Moves engine time, timers and tweens by the same step. The manual clock is not moved, so the
    // countdown's date arithmetic stands still however many frames run.
    void Frame(float dt) {
        now += dt;
        Time::BeginFrame(dt, now);
        KivoTimeVals vals(dt, dt);
        timers->DoUpdate(vals);
        tweens->DoUpdate(vals);
    }
    template <class B>
    B* MakeBlocker() {
        Node* root = Node::Create("Blocker");
        // A scale other than 1 lets the growth test tell a return to the blocker's own scale from
        // a return to the default.
        root->transform().setLocalScale({2, 2, 2});
        auto* blocker = root->AddComponent<B>();
        Node* container = Node::Create("Timer", root);
        blocker->timerObjectContainer = container;
        blocker->timerText = Node::Create("Text", container)->AddComponent<TextMesh>();
        return blocker;
    }

    std::shared_ptr<ManualClock> clock;
    Ref<KivoTimerManager> timers;
    Ref<KivoTweenManager> tweens;
    float now = 0;
};

TEST_F(BlockerObjectTest, CountdownShowsHoursMinutesAndSecondsAndRaisesZeroEveryFrameAtTheEnd) {
    auto* blocker = MakeBlocker<KivoEventsHubSagaMapBlocker>();
    int zeros = 0;
    blocker->ConfigureBlocker({this, [&] { ++zeros; }});
    // Configuring leaves both the blocker and its countdown hidden. Attaching a level node shows
    // the blocker and moves it to that node's position.
    EXPECT_FALSE(blocker->node().activeSelf());
    EXPECT_FALSE(blocker->timerObjectContainer->activeSelf());
    Node* level = Node::Create("Level");
    level->transform().setPosition({3, 7, 0});
    blocker->SetBlockedNode(level->AddComponent<KivoEventsHubSagaMapLevelNode>());
    EXPECT_TRUE(blocker->node().activeSelf());
    EXPECT_EQ(blocker->transform().position(), Vector3(3, 7, 0));

    const DateTime start = clock->UtcNow();
    struct Case {
        double seconds;
        const char* text;
    };
    // The fraction in 3725.4 is dropped, leaving 1 h 2 min 5 s. Hours are not carried over into
    // days, so 360000 seconds reads as 100 hours.
    for (Case c :
         {Case{3725.4, "01:02:05"}, Case{43200, "12:00:00"}, Case{36000, "10:00:00"}, Case{360000, "100:00:00"}}) {
        // The unblock time is handed over in local form while the clock reads UTC. Subtracting
        // without converting would shift the text by the machine's zone offset.
        blocker->SetUnblockTime(
            DateTime::SpecifyKind(start + TimeSpan::FromSeconds(c.seconds), DateTimeKind::Utc).ToLocalTime());
        blocker->UpdateTimer();
        EXPECT_EQ(blocker->timerText->text(), c.text);
    }
    EXPECT_EQ(zeros, 0);
    // A time five seconds past is shown as zero, not as a negative count, and two updates raise
    // the callback twice, so a listener has to cope with repeats.
    blocker->SetUnblockTime(DateTime::SpecifyKind(start - TimeSpan::FromSeconds(5), DateTimeKind::Utc).ToLocalTime());
    blocker->UpdateTimer();
    blocker->UpdateTimer();
    EXPECT_EQ(blocker->timerText->text(), "00:00:00");
    EXPECT_EQ(zeros, 2);
    // A hidden countdown neither counts nor raises.
    blocker->CancelUnblockTimer();
    blocker->UpdateTimer();
    EXPECT_EQ(zeros, 2);

    blocker->SetBlockedNode(static_cast<KivoEventsHubSagaMapLevelNode*>(nullptr));
    EXPECT_FALSE(blocker->node().activeSelf());
}

TEST_F(BlockerObjectTest, BlockGrowsBackToItsScaleAndBreakEndsWholeAgain) {
    auto* blocker = MakeBlocker<KivoSagaMapBlocker>();
    blocker->ConfigureBlocker({});
    blocker->node().SetActive(true);
    bool grown = false;
    blocker->PlayBlockAnimation({this, [&] { grown = true; }});
    // The scale drops to zero within the call itself, before a frame has run, so the blocker never
    // flashes at full size.
    EXPECT_EQ(blocker->transform().localScale(), Vector3::zero());
    for (int i = 0; i < 30 && !grown; ++i) Frame(1.0f / 60);
    EXPECT_TRUE(grown);
    EXPECT_TRUE(blocker->transform().localScale().Approximately({2, 2, 2}, 1e-4f));

    // A break clip that drops the barrier; once broken, the barrier stands whole again.
    Node* barrier = Node::Create("Barrier", &blocker->node());
    blocker->blockerAnimation = blocker->node().AddComponent<ClipPlayer>();
    auto clip = MakeShared<AnimationClip>();
    // The track finds its target by the child's name under the node that holds the player, and
    // lowers it by 3 over half a second.
    clip->AddTrack("Barrier", "Transform", "localPosition.y", AnimationCurve::Linear(0, 0, 0.5f, -3));
    blocker->blockerDisappearAnimationClip = clip;
    blocker->SetUnblockTime(clock->UtcNow());
    bool broken = false;
    // Starts at a value that is neither the clip's end (-3) nor the rest position (0), so a
    // callback that never ran cannot pass.
    float barrierAtCallback = 1;
    blocker->PlayUnblockAnimation({this, [&] {
                                       broken = true;
                                       barrierAtCallback = barrier->transform().localPosition().y;
                                   }});
    EXPECT_FALSE(blocker->timerObjectContainer->activeSelf());
    // Sixty frames give the half-second clip twice the time it needs; the loop ends early on the
    // callback.
    for (int i = 0; i < 60 && !broken; ++i) Frame(1.0f / 60);
    EXPECT_TRUE(broken);
    EXPECT_NEAR(barrierAtCallback, -3, 1e-4f);  // the weekly blocker calls back before it is reset
    EXPECT_NEAR(barrier->transform().localPosition().y, 0, 1e-4f);

    // Without a clip the callback comes at once.
    blocker->blockerDisappearAnimationClip = nullptr;
    // This local hides the fixture's running time of the same name. No frame is stepped before the
    // check, so the callback must come from inside the call.
    bool now = false;
    blocker->PlayUnblockAnimation({this, [&] { now = true; }});
    EXPECT_TRUE(now);
}
}  // namespace

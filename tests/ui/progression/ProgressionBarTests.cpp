// The progression bar's award: particle counts and spawning, the count-up across levels, the
// level-up clip holding the end, bursts that never arrive, cancelling and the completion callback.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/timers/KivoTimerManager.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/progression/KivoProgressionElements.h"
#include "ui/progression/KivoProgressionParticles.h"
#include "ui/progression/ProgressionBarFixture.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {
using namespace progression_testing;

// Holds a bar built in code together with the timer and tween managers it relies on, and steps
// them by hand so that a test decides how much time passes. The raw pointers belong to the scene
// and are valid from SetUp until TearDown resets it.
class ProgressionBarTest : public ::testing::Test {
  public:
    void SetUp() override {
        // Static state goes first, so that the managers and the bar made below start fresh.
        StaticReset::RunAll();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        Node* canvas = UINode("Canvas", nullptr);
        origin = UINode("origin", canvas);
        origin->transformAs<RectTransform>()->setAnchoredPosition({0, -800});

        // From the model's start of 80 on level 3, 20 points reach level 4, 150 more reach level 5
        // and another 200 reach level 6. The expected values in the award tests follow from these
        // numbers.
        model.thresholds = {{4, 100}, {5, 150}, {6, 200}};
        BuiltBar built = BuildBar(canvas, model);
        bar = built.bar;
        element = built.element;
        particles = built.particles;
        element->node().SetActive(true);
    }
    void TearDown() override { SceneManager::instance().Reset(); }

    /// One frame: the bar on game time, then the clips, as the engine orders them.
    void Frame(float dt) {
        bar->DoUpdate({dt, dt});
        // Null unless the test called AddLevelUpClip. The clip steps after the bar, so the bar
        // notices that it has stopped on a later frame.
        if (levelUpClip) levelUpClip->Step(dt);
        tweens->DoUpdate({dt, dt});
        timers->DoUpdate({dt, dt});
    }
    int RunUntilDone(float dt = 1.0f / 60, int maxFrames = 2000) {
        int frames = 0;
        // The frame limit, about 33 seconds at the default step, turns an award that never ends
        // into a failed check instead of a hang.
        while (element->isAnimating() && frames < maxFrames) {
            Frame(dt);
            ++frames;
        }
        return frames;
    }
    std::vector<Ref<Transform>> Origins() { return {Ref<Transform>(&origin->transform())}; }
    KivoProgressionController::Action Count(int& n) {
        // Captures the counter by reference, so the counter must outlive any award or list that
        // still holds the callback.
        return KivoProgressionController::Action::Unowned([&n] { ++n; });
    }
    // Adds a clip to the element that stretches its own node from 1 to 1.2 across; the empty track
    // path means the node the player sits on. Call it before the award starts, so the level-up
    // finds the clip.
    void AddLevelUpClip(float length, AnimationWrapMode wrap) {
        Node* anim = UINode("levelUp", &element->node());
        levelUpClip = anim->AddComponent<ClipPlayer>();
        auto clip = MakeShared<AnimationClip>();
        clip->setLength(length);
        clip->wrapMode = wrap;
        clip->AddTrack("", "Transform", "localScale.x", AnimationCurve::Linear(0, 1, length, 1.2f));
        // The clip is set both as the player's default and under a name, so it can be played
        // either way.
        levelUpClip->clip = clip;
        levelUpClip->AddClip(clip, "levelUp");
        element->levelUpAnim = Ref<ClipPlayer>(levelUpClip);
    }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    KivoProgressionController* bar = nullptr;
    KivoProgressionElements* element = nullptr;
    KivoProgressionParticles* particles = nullptr;
    ClipPlayer* levelUpClip = nullptr;
    Node* origin = nullptr;
    FakeModel model;
};
}  // namespace

TEST_F(ProgressionBarTest, ParticleCountFollowsTheAwardWithinItsLimits) {
    struct Case {
        int min, max;
        uint32_t xp;
        float perParticle;
        int expected;
    };
    const Case cases[] = {
        {5, 20, 100, 10, 10},   // one per ten
        {1, 20, 25, 10, 2},     // 2.5 rounds to even
        {1, 20, 35, 10, 4},     // 3.5 rounds to even
        {5, 20, 1, 10, 5},      // the minimum wins
        {30, 20, 100, 10, 30},  // a minimum above the maximum still wins
        {1, 20, 5000, 10, 20},  // capped
        {1, 12, 100, 0, 12},    // no rate: the maximum
    };
    // The count is the award divided by the rate, rounded, then held to the maximum and last
    // raised to the minimum. That order is why a minimum of 30 beats a maximum of 20.
    for (const Case& c : cases) {
        particles->setMinParticlesCount(c.min);
        particles->maxParticlesCount = c.max;
        particles->experiencePointsPerParticle = c.perParticle;
        EXPECT_EQ(particles->ParticleCountFor(c.xp), c.expected) << c.xp << " at " << c.perParticle;
    }
    // The setter lifts 0 to 1, so a burst has at least one particle to arrive.
    particles->setMinParticlesCount(0);
    EXPECT_EQ(particles->minParticlesCount(), 1);
}

TEST_F(ProgressionBarTest, ParticlesSpawnEvenlyAndALongFrameSpawnsEveryOneDue) {
    particles->setMinParticlesCount(1);
    particles->particleLifetime = 5;            // nothing arrives during this test
    // Fifty points at 10 per particle make five, and five particles have four gaps in the
    // one-second spawn duration, hence 0.25.
    particles->StartUp(Origins(), 50, {}, {});  // five particles, one every 0.25 s
    EXPECT_FLOAT_EQ(particles->timeForEachParticleSpawn, 0.25f);
    // The first particle leaves at time 0, so even a tiny step brings it out.
    particles->ParticleUpdate({0.01f, 0.01f});
    EXPECT_EQ(particles->activeParticles.size(), 1u);
    // The clock now stands at 0.61, past the moments 0, 0.25 and 0.5 but short of 0.75: three
    // particles, two of them from this one frame.
    particles->ParticleUpdate({0.6f, 0.6f});  // spawn moments 0.25 and 0.5 passed
    ASSERT_EQ(particles->activeParticles.size(), 3u);
    // Each is as old as the time since its spawn moment, so the later ones trail the first.
    auto it = particles->activeParticles.begin();
    EXPECT_NEAR((*it)->ageSeconds, 0.61f, 1e-4);
    EXPECT_NEAR((*++it)->ageSeconds, 0.61f - 0.25f, 1e-4);
    EXPECT_NEAR((*++it)->ageSeconds, 0.61f - 0.5f, 1e-4);

    // A single particle leaves only once the spawn duration has passed.
    particles->Shutdown(true);
    // One point rounds to no particles at 10 per particle, and the minimum of 1 makes it one.
    particles->StartUp(Origins(), 1, {}, {});
    particles->ParticleUpdate({0.9f, 0.9f});
    EXPECT_TRUE(particles->activeParticles.empty());
    particles->ParticleUpdate({0.2f, 0.2f});
    EXPECT_EQ(particles->activeParticles.size(), 1u);
}

// The award of 250 splits into 20 to finish level 3, 150 to finish level 4 and 80 left within
// level 5.
TEST_F(ProgressionBarTest, AwardCountsUpLevelByLevelAndCompletesOnceAfterTheStripeFades) {
    int completed = 0;
    bar->StartProgressionAnimation(Origins(), 250, Count(completed));
    ASSERT_EQ(element->currentAnimationState, KivoProgressionElements::AnimState::Start);
    // First cycle: 80 -> 100 over 20/250 of the spawn time.
    EXPECT_EQ(element->cycleXpAward, 20u);
    // A cycle takes the share of the one-second spawn time that its points have in the whole
    // award, so the count keeps pace with the coins.
    EXPECT_NEAR(element->cycleDuration, 20.0f / 250, 1e-5);

    std::vector<uint32_t> levels;
    for (int i = 0; i < 2000 && element->isAnimating(); ++i) {
        Frame(1.0f / 60);
        // Notes a level when it differs from the last one, so the list shows the order of levels
        // and would reveal a skipped or repeated one.
        if (levels.empty() || levels.back() != element->cycleLevel) levels.push_back(element->cycleLevel);
        // While the bar is in its ending state the callback must still be waiting.
        if (element->currentAnimationState == KivoProgressionElements::AnimState::Ending) EXPECT_EQ(completed, 0);
    }
    EXPECT_EQ(levels, (std::vector<uint32_t>{3, 4, 5}));
    // The last cycle counts the 80 left against level 6's requirement.
    EXPECT_EQ(element->cycleXpStart + element->cycleXpAward, 80u);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(particles->isAlive());
}

// Without a progression model the bar answers for itself: level 1, 40 of 100, and 100 a level.
TEST_F(ProgressionBarTest, WithoutAModelTheBarShowsItsPlaceholdersAndStillCountsAnAward) {
    // Initialising again with the bar itself replaces the model as the source of the figures.
    element->Init(bar);
    EXPECT_EQ(bar->GetCurrentLevel(), 1u);
    EXPECT_EQ(bar->GetXpSinceLevel(), 40u);
    EXPECT_EQ(bar->GetXpToNextLevel(), 100u);
    EXPECT_EQ(bar->GetXpForLevel(7), 100u);

    int completed = 0;
    bar->StartProgressionAnimation(Origins(), 250, Count(completed));
    // From 40 of 100 the first cycle takes 60 of the 250, the second 100, and the last 90 stay
    // within level 3.
    EXPECT_EQ(element->cycleXpAward, 60u);
    EXPECT_NEAR(element->cycleDuration, 60.0f / 250, 1e-5);
    RunUntilDone();
    EXPECT_EQ(element->cycleLevel, 3u);
    EXPECT_EQ(element->cycleXpStart + element->cycleXpAward, 90u);
    EXPECT_EQ(completed, 1);
}

TEST_F(ProgressionBarTest, TheTitlesPopupFlagCallsOnOpeningAndForgetsTheScrollOnClosing) {
    int opened = 0;
    bar->SetOnTitleListShown(Count(opened));
    bar->SetTitlesScrollPercent(0.4f);
    bar->SetTitlePopupVisible(true);
    // The second opening changes nothing, so the callback must not run again.
    bar->SetTitlePopupVisible(true);
    EXPECT_EQ(opened, 1);
    EXPECT_FLOAT_EQ(bar->GetTitlesScrollPercent(), 0.4f);
    bar->SetTitlePopupVisible(false);
    EXPECT_FALSE(bar->IsTitlePopupVisible());
    EXPECT_FLOAT_EQ(bar->GetTitlesScrollPercent(), -1);
    EXPECT_EQ(opened, 1);
}

// 80 plus 20 meets level 4's threshold exactly. The bar must move on to level 4 with 0 points,
// neither resting on a full bar nor levelling up twice.
TEST_F(ProgressionBarTest, AnAwardEndingOnAThresholdLevelsUpOnceAndRestsAtZero) {
    int completed = 0;
    bar->StartProgressionAnimation(Origins(), 20, Count(completed));
    RunUntilDone();
    EXPECT_EQ(element->cycleLevel, 4u);
    EXPECT_EQ(element->cycleXpStart + element->cycleXpAward, 0u);
    EXPECT_EQ(completed, 1);
}

TEST_F(ProgressionBarTest, TheLevelUpClipHoldsTheEndUntilItStops) {
    // Wrap mode Once lets the clip stop by itself; the award waits for that stop.
    AddLevelUpClip(1.5f, AnimationWrapMode::Once);
    int completed = 0;
    bar->StartProgressionAnimation(Origins(), 20, Count(completed));
    float elapsed = 0;
    bool sawHold = false;
    while (element->isAnimating() && elapsed < 10) {
        Frame(1.0f / 60);
        elapsed += 1.0f / 60;
        // The hold is the time when the points are given out, the new level is shown and the clip
        // still plays. The award state must last through it, or the bar would fade under its own
        // level-up.
        if (element->remainingXpToAward == 0 && element->cycleLevel == 4 && levelUpClip->isPlaying())
            sawHold = sawHold || element->currentAnimationState == KivoProgressionElements::AnimState::Award;
    }
    EXPECT_TRUE(sawHold);
    EXPECT_EQ(completed, 1);
    EXPECT_GT(elapsed, 1.5f);  // not before the clip ended
    EXPECT_FALSE(levelUpClip->node().activeSelf());
}

TEST_F(ProgressionBarTest, ABurstThatNeverArrivesStillCompletesTheAward) {
    struct Case {
        const char* what;
        std::function<void(ProgressionBarTest&)> spoil;
    };
    const Case cases[] = {
        {"origin destroyed", [](ProgressionBarTest& t) { DestroyImmediate(t.origin); }},
        {"no destination", [](ProgressionBarTest& t) { t.particles->destinationTransform = {}; }},
        {"curve short of 1",
         [](ProgressionBarTest& t) { t.particles->particlePositionCurve = AnimationCurve::Linear(0, 0, 1, 0.5f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new scene, because the one before it left its burst spoiled. GoogleTest
        // itself calls SetUp and TearDown just once around the whole test.
        TearDown();
        SetUp();
        int completed = 0;
        bar->StartProgressionAnimation(Origins(), 50, Count(completed));
        // Spoiled after the start, so the award is already counting on a burst that will not
        // arrive.
        c.spoil(*this);
        RunUntilDone();
        EXPECT_FALSE(element->isAnimating());
        EXPECT_EQ(completed, 1);
        // The bar takes the next award.
        if (origin && origin->activeSelf() && particles->destinationTransform) {
            int again = 0;
            bar->StartProgressionAnimation(Origins(), 10, Count(again));
            EXPECT_TRUE(element->isAnimating());
        }
    }
}

TEST_F(ProgressionBarTest, ASecondAwardWhileOneRunsIsIgnoredAndCancelCallsBackOnlyWhenAsked) {
    int first = 0, second = 0;
    bar->StartProgressionAnimation(Origins(), 50, Count(first));
    bar->StartProgressionAnimation(Origins(), 50, Count(second));
    // An empty list of origins is turned away in the same manner while an award runs, without
    // calling back.
    bar->StartProgressionAnimation(std::vector<Ref<Transform>>{}, 50, Count(second));
    Frame(0.1f);
    bar->CancelAnimation(false);
    EXPECT_FALSE(element->isAnimating());
    EXPECT_FALSE(particles->isAlive());
    // One more frame shows that the cancelled award leaves no late callback behind.
    Frame(0.1f);
    EXPECT_EQ(first + second, 0);

    bar->StartProgressionAnimation(Origins(), 50, Count(first));
    bar->CancelAnimation(true);
    // The second cancel finds nothing running, so the count stays at 1.
    bar->CancelAnimation(true);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

// Landed coins only shrink out of sight while the burst flies, so that the canvas is not rebuilt
// for each; the burst's end switches them all off.
TEST_F(ProgressionBarTest, LandedCoinsStayOnUnseenUntilTheBurstEnds) {
    // Coins leave at 0, 0.25, 0.5, 0.75 and 1 second. With a life of 0.3 the first has landed by
    // 0.6, when the loop below stops, while others have yet to leave.
    particles->particleLifetime = 0.3f;
    particles->StartUp(Origins(), 50, {}, {});  // five coins over a second
    auto coins = [&] { return particles->node().children(); };
    for (int i = 0; i < 6 && particles->isAlive(); ++i) particles->ParticleUpdate({0.1f, 0.1f});
    ASSERT_TRUE(particles->isAlive());
    size_t landed = 0, on = 0;
    for (Node* c : coins()) {
        if (!c->activeSelf()) continue;
        ++on;
        const bool flying = std::any_of(particles->activeParticles.begin(), particles->activeParticles.end(),
                                        [&](auto& p) { return &p->transform->node() == c; });
        // A landed coin is still switched on but has left the active particles and shrunk to
        // nothing.
        if (!flying && c->transform().localScale() == Vector3{0, 0, 0}) ++landed;
    }
    EXPECT_EQ(on, 5u) << "the coins the burst takes are on from its start";
    EXPECT_GE(landed, 1u);
    // Four more seconds at most; the last coin is due at about 1.3.
    for (int i = 0; i < 40 && particles->isAlive(); ++i) particles->ParticleUpdate({0.1f, 0.1f});
    ASSERT_FALSE(particles->isAlive());
    for (Node* c : coins()) EXPECT_FALSE(c->activeSelf());
}

// The slides: a show while shown only updates the taps and answers at once; a hide while hidden
// answers never; the hide's end puts the bar away and closes its titles, unless it was shown again.
TEST_F(ProgressionBarTest, TheBarSlidesInAndOutAndAnswersEachRequestOnce) {
    // At rest the target sits at -50, the top offset downwards; hidden, it sits 400 higher, at
    // 350. The positions checked below come from these two values.
    element->topOffset = 50;
    element->showHideYOffset = 400;
    int shown = 0, hidden = 0;
    auto onShown = [&] { return KivoProgressionController::TweenCompleted::Unowned([&] { ++shown; }); };
    auto onHidden = [&] { return KivoProgressionController::TweenCompleted::Unowned([&] { ++hidden; }); };
    // Runs of 0.3 seconds outlast the 0.2-second slide set by the fixture.
    auto run = [&](float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) Frame(1.0f / 60);
    };
    const KivoLayout any{};

    bar->ShowProgressionUI(any, true, onShown());
    EXPECT_TRUE(bar->visible());
    EXPECT_TRUE(element->node().activeSelf());
    EXPECT_EQ(shown, 0) << "the callback waits for the slide";
    run(0.3f);
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(element->presentationTarget->anchoredPosition().y, -50);
    EXPECT_FLOAT_EQ(element->showHideCanvasGroup->alpha(), 1);

    // With no frame run in between, the second answer proves that a show while shown skips the
    // slide.
    bar->ShowProgressionUI(any, false, onShown());
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(bar->isInteractable);
    EXPECT_FALSE(element->showHideCanvasGroup->interactable());

    // Set on the field directly, so that the closing seen later must come from the end of the
    // hide.
    bar->titlePopupVisible = true;
    bar->HideProgressionUI(onHidden());
    // The flag changes with the request, ahead of the slide, while the node stays active until the
    // slide ends.
    EXPECT_FALSE(bar->visible());
    EXPECT_TRUE(element->node().activeSelf()) << "put away only when the slide ends";
    run(0.3f);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(element->node().activeSelf());
    EXPECT_FALSE(bar->IsTitlePopupVisible());
    EXPECT_FLOAT_EQ(element->presentationTarget->anchoredPosition().y, 350);
    bar->HideProgressionUI(onHidden());
    run(0.3f);
    EXPECT_EQ(hidden, 1);

    // Shown again halfway through a hide: the hide's end leaves it up, at rest.
    bar->ShowProgressionUI(any, true, onShown());
    run(0.3f);
    bar->HideProgressionUI(onHidden());
    run(0.05f);
    bar->ShowProgressionUI(any, true, onShown());
    run(0.3f);
    // The overtaken hide still answers, which makes two, and the show that overtook it makes the
    // fourth.
    EXPECT_EQ(hidden, 2);
    EXPECT_EQ(shown, 4);
    EXPECT_TRUE(bar->visible());
    EXPECT_TRUE(element->node().activeSelf());
    EXPECT_FLOAT_EQ(element->presentationTarget->anchoredPosition().y, -50);
    EXPECT_FLOAT_EQ(element->showHideCanvasGroup->alpha(), 1);
}

/*
 * Checks when a play's completion runs: at once if nothing can play, when a newer play displaces
 * it, after a timeout, or when the animator's state exits. Most cases do without a controller and
 * use custom callbacks to hold a completion pending, with frames stepped by hand. The last test
 * builds a real two-state controller and follows the reports from its state scripts back to the
 * component.
 */
#include "TweenTestSupport.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "ui/tweens/KivoAnimatorComponent.h"

namespace {

/// Exposes the frame hook so a test can run frames by hand.
class FramedAnimatorComponent : public KivoAnimatorComponent {
    CORVANE_OBJECT(FramedAnimatorComponent, KivoAnimatorComponent)
  public:
    // Advances the frame delta and the real-time clock by the same amount before the update, so a
    // timeout measured on either one sees the time pass.
    void Frame(float seconds) {
        Time::BeginFrame(seconds, Time::realtimeSinceStartup() + seconds);
        OnUpdate();
    }
};

}  // namespace

REFLECT(FramedAnimatorComponent) {}

namespace {

class AnimatorComponentTest : public TweenTest {
  protected:
    void SetUp() override {
        TweenTest::SetUp();
        Node* node = Node::Create("banner");
        node->AddComponent<Animator>();  // no controller: nothing can play
        component = node->AddComponent<FramedAnimatorComponent>();
        // The timeout test steps frames of 1 and 1.5 s; a lower ceiling on the delta would cut
        // them short.
        Time::setMaximumDeltaTime(5);
    }
    // Builds a completion that appends text to the log, so the log shows which completions ran and
    // in what order. The pointer is captured as it is, so text must outlive the completion; string
    // literals do.
    KivoAnimatorComponent::Completion Note(const char* text) {
        return {this, [this, text] { log.push_back(text); }};
    }
    FramedAnimatorComponent* component = nullptr;
    std::vector<std::string> log;
};

// The component finds the Animator on its own node, but with no controller there is no exit to
// wait for. Both completions therefore run inside the play calls, with no frame in between.
TEST_F(AnimatorComponentTest, WithoutAWorkingAnimatorPlaysCompleteAtOnce) {
    EXPECT_TRUE(component->animator);
    component->PlayWithExit("Show", Note("shown"));
    component->PlayWithBoolParameters("Hide", {{"fast", true}}, Note("hidden"));
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "hidden"}));
    EXPECT_FALSE(component->hasPendingCompletion());
}

// The second play flushes "first" and then holds "second". Passing true to CancelAnimations
// discards the held completion, so the log doesn't grow.
TEST_F(AnimatorComponentTest, ANewPlayRunsThePendingCompletionAndCancelCanDropIt) {
    // Custom callbacks register no exit, so the completion stays pending.
    component->PlayWithCustomCallbacks("Idle", nullptr, {}, Note("first"));
    EXPECT_TRUE(component->hasPendingCompletion());
    component->PlayWithCustomCallbacks("Idle", nullptr, {}, Note("second"));
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    component->CancelAnimations(true);
    EXPECT_FALSE(component->hasPendingCompletion());
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

TEST_F(AnimatorComponentTest, APendingCompletionIsForcedAfterTheTimeout) {
    component->PlayWithCustomCallbacks("Idle", nullptr, {}, Note("forced"));
    auto* framed = component;
    // Nine seconds pass quietly and the next frame brings the total to 10.5 s, so the limit is
    // pinned between those two, not to an exact value.
    for (int i = 0; i < 9; ++i) framed->Frame(1.0f);
    EXPECT_TRUE(log.empty());
    ExpectErrors expected("Animator Error: caught timeout on object banner");
    framed->Frame(1.5f);
    EXPECT_EQ(log, std::vector<std::string>{"forced"});
}

// A handle with no component has nothing to wait on, so the two plays that end by themselves
// complete at once. The custom play leaves its ending to its callbacks, so its completion is not
// run.
TEST_F(AnimatorComponentTest, AnAnimationHandleWithoutComponentCompletesOnlyTheExitPlays) {
    KivoAnimatorAnimation handle;
    handle.PlayWithExit("Show", Note("exit"));
    handle.PlayWithBoolParameters("Show", {}, Note("params"));
    handle.PlayWithCustomCallbacks("Show", nullptr, {}, Note("custom"));
    EXPECT_EQ(log, (std::vector<std::string>{"exit", "params"}));
    EXPECT_EQ(handle.GetFloatParameter("speed"), 0.0f);
}

TEST_F(TweenTest, StateScriptsReportTheStatesLifeToTheComponent) {
    Node* node = Node::Create("banner");
    auto idle = MakeShared<AnimationClip>();
    idle->setName("idle");
    idle->wrapMode = AnimationWrapMode::Loop;
    idle->setLength(1);
    auto show = MakeShared<AnimationClip>();
    show->setName("show");
    show->setLength(1);
    auto controller = MakeShared<AnimatorController>();
    AnimatorLayer layer;
    layer.name = "Base";
    AnimatorState sIdle{"Idle", idle};
    sIdle.behaviours = {"KivoAnimatorBehavior"};
    AnimatorState sShow{"Show", show};
    sShow.behaviours = {"KivoAnimatorBehavior"};
    // Show leaves for Idle when its one-second clip has played through; that exit is what ends the
    // play below.
    sShow.transitions = {AnimatorTransition{"Idle", true, 1.0f}};
    layer.states = {sIdle, sShow};
    controller->layers = {layer};
    auto* animator = node->AddComponent<Animator>();
    animator->setController(controller);
    auto* component = node->AddComponent<FramedAnimatorComponent>();
    // A zero-length frame does the hooking without moving time, and must come before the play
    // whose callbacks depend on it.
    component->Frame(0);  // hooks the state scripts

    std::vector<std::string> log;
    component->PlayWithCustomCallbacks(
        "Show",
        [&] {
            component->AddCallback("Show", KivoAnimatorComponent::Callback::Update,
                                   {component, [&](float t) { log.push_back("update " + std::to_string(t)); }});
            // CancelAnimations without an argument runs the pending completion, which is how
            // "done" gets logged on exit.
            component->AddCallback("Show", KivoAnimatorComponent::Callback::Exit,
                                   {component, [&](float) { component->CancelAnimations(); }});
        },
        {}, {component, [&] { log.push_back("done"); }});
    animator->Step(0.5f);
    EXPECT_FALSE(log.empty());
    // std::to_string prints six decimals, so just the leading "update 0.5" is compared.
    EXPECT_EQ(log.back().substr(0, 10), "update 0.5");
    // 0.5 + 0.6 = 1.1 s passes the end of the clip, so Show exits within this step.
    animator->Step(0.6f);
    EXPECT_EQ(log.back(), "done");
    EXPECT_FALSE(component->hasPendingCompletion());
}

}  // namespace

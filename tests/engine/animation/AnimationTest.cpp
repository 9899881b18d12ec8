/*
 * Drives the animation engine from its smallest values up to whole state machines: curves and
 * gradients, then clips sampled or fired directly, then ClipPlayer and Animator stepped by hand,
 * then clips and controllers loaded from content. Tests build a two-node tree whose probe
 * components take track values and log event calls, so a result is read from a probe, a transform
 * or a log. Time advances through explicit Step calls, which makes the expected numbers exact.
 * Node tree, content roots and state log are process-wide, so the fixtures set them up and clear
 * them around a test.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/animation/Gradient.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "support/Testing.h"

namespace {
/// A component with fields for tracks and operations for events.
class AnimProbe : public Behaviour {
    CORVANE_OBJECT(AnimProbe, Behaviour)
  public:
    // Tracks and events reach these members by the names registered in REFLECT below. The integer
    // shows how a fractional curve value is stored.
    float alpha = 0;
    int count = 0;
    bool flag = false;
    // Calls in the order they arrived. Tests compare the whole list, so a missing, doubled or
    // misplaced event shows.
    std::vector<std::string> calls;
    void Mark(int v) { calls.push_back("mark" + std::to_string(v)); }
    // Logs tenths as a whole number to keep float formatting out of the comparison: 0.5 becomes
    // "value5".
    void Value(float v) { calls.push_back("value" + std::to_string(static_cast<int>(v * 10))); }
    void Name(std::string s) { calls.push_back("name:" + s); }
    // Logs before destroying its own node, so the component is not touched after Destroy.
    void Kill() {
        calls.push_back("kill");
        Destroy(&node());
    }
};

// Global because controllers name behaviours by class name and the tests hold no pointer to an
// instance. AnimatorFixture::SetUp clears it, as entries would otherwise leak into the next test.
std::vector<std::string> gStateLog;

class RecordingBehaviour : public StateBehaviour {
    CORVANE_OBJECT(RecordingBehaviour, StateBehaviour)
  public:
    // Finds the name by trying each candidate with IsName. A state that is not in this list reads
    // as "?", so a state added to AnimatorFixture has to be added here too.
    static std::string NameOf(const AnimatorStateInfo& s) {
        for (const char* n : {"Idle", "Intro", "Hide", "Pulse"})
            if (s.IsName(n)) return n;
        return "?";
    }
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override {
        gStateLog.push_back("enter " + NameOf(s));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override { gStateLog.push_back("exit " + NameOf(s)); }
};
}  // namespace

// The strings here are the ones AddTrack and AddEvent use, so renaming one means changing the
// clips that refer to it.
REFLECT(AnimProbe) {
    r.Field("alpha", &AnimProbe::alpha);
    r.Field("count", &AnimProbe::count);
    r.Field("flag", &AnimProbe::flag);
    r.Op("Mark", &AnimProbe::Mark);
    r.Op("Value", &AnimProbe::Value);
    r.Op("Name", &AnimProbe::Name);
    r.Op("Kill", &AnimProbe::Kill);
}
REFLECT(RecordingBehaviour) {}

namespace {
/// Destroys the animated node when its state is entered.
class DestroyingBehaviour : public StateBehaviour {
    CORVANE_OBJECT(DestroyingBehaviour, StateBehaviour)
  public:
    // Destroys the node from inside Step, while the animator is still running the state's
    // callbacks.
    void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { Destroy(&a.node()); }
};
}  // namespace
REFLECT(DestroyingBehaviour) {}

namespace {
/// Plays Pulse as its state is left, as a completion that starts the next animation would.
class ReplayingBehaviour : public StateBehaviour {
    CORVANE_OBJECT(ReplayingBehaviour, StateBehaviour)
  public:
    // Calls back into the animator while it is in the middle of leaving a state, so two changes of
    // state compete.
    void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override { a.Play("Pulse"); }
};
}  // namespace
REFLECT(ReplayingBehaviour) {}

// ---- curves ----

TEST(AnimationCurve, EvaluatesSegmentsAndWrapModes) {
    AnimationCurve loop = AnimationCurve::Linear(0, 0, 1, 10);
    loop.postWrapMode = AnimationWrapMode::Loop;
    AnimationCurve pingPong = AnimationCurve::Linear(0, 0, 1, 10);
    pingPong.postWrapMode = AnimationWrapMode::PingPong;
    // Keys are time, value, in tangent, out tangent. An infinite tangent on either side of the
    // segment turns it into a step: 0 is held up to time 1, where the value jumps to 1.
    AnimationCurve step({{0, 0, 0, Mathf::Infinity}, {1, 1, Mathf::Infinity, 0}});
    // Ease with flat tangents is 3t² - 2t³, so 0.25 gives 0.1875 - 0.03125 = 0.15625. At 1.25 a
    // loop wraps to 0.25 and yields 2.5, while ping-pong runs back to 0.75 and yields 7.5. One key
    // gives its value at any time, no keys give 0, and keys passed out of order are evaluated as
    // if sorted.
    struct Case {
        const char* what;
        AnimationCurve curve;
        float time, expected;
    } cases[] = {
        {"linear middle", AnimationCurve::Linear(0, 0, 1, 10), 0.5f, 5},
        {"clamped before", AnimationCurve::Linear(0, 0, 1, 10), -1, 0},
        {"clamped after", AnimationCurve::Linear(0, 0, 1, 10), 2, 10},
        {"ease quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"ease middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"step holds", step, 0.99f, 0},
        {"step lands", step, 1, 1},
        {"loop", loop, 1.25f, 2.5f},
        {"ping-pong", pingPong, 1.25f, 7.5f},
        {"single key", AnimationCurve({{3, 7, 0, 0}}), -5, 7},
        {"empty", AnimationCurve(), 1, 0},
        {"unsorted keys", AnimationCurve({{1, 10, 10, 10}, {0, 0, 10, 10}}), 0.5f, 5},
    };
    // The case name is streamed into the message because a failing row could not be told apart
    // otherwise.
    for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurve, TextFormRoundTripsAndRejectsJunk) {
    // Two units of time climb four of value, so time 1 reads 2.
    AnimationCurve c = AnimationCurve::Parse("linear 0,0; 2,4");
    EXPECT_FLOAT_EQ(c.Evaluate(1), 2);
    AnimationCurve back = AnimationCurve::Parse(c.ToString());
    EXPECT_EQ(back, c);
    // "constant" holds the left key's value until the next key, so half way still reads 0.
    EXPECT_FLOAT_EQ(AnimationCurve::Parse("constant 0,0;1,1").Evaluate(0.5f), 0);
    // The second key has a time but no value; the next line has a value that is not a number. Both
    // throw instead of yielding a partial curve.
    EXPECT_THROW(AnimationCurve::Parse("0,0;1"), FormatException);
    EXPECT_THROW(AnimationCurve::Parse("0,zero"), FormatException);
    EXPECT_EQ(c.AddKey(2, 9), -1) << "a second key at the same time is refused";
}

TEST(Gradient, InterpolatesColourAndAlphaApart) {
    // The eight-digit form ends in alpha, so the first key is red with alpha 0. The six-digit form
    // leaves alpha at 1. Half way, red and blue are each 0.5 and alpha is 0.5, with the colour not
    // scaled by the alpha.
    Gradient g = Gradient::Parse("0:#FF000000 1:#0000FF");
    Color mid = g.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-4f);
    EXPECT_NEAR(mid.b, 0.5f, 1e-4f);
    EXPECT_NEAR(mid.a, 0.5f, 1e-4f);
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::white());
    EXPECT_THROW(Gradient::Parse("0:#GG0000"), FormatException);
}

// ---- clips ----

class ClipFixture : public ::testing::Test {
  protected:
    // Both nodes carry a probe so a test can tell where something landed: tracks here address
    // "Panel" by path, while events go to the node the clip runs on.
    void SetUp() override {
        root = Node::Create("Root");
        panel = Node::Create("Panel", root);
        probe = panel->AddComponent<AnimProbe>();
        rootProbe = root->AddComponent<AnimProbe>();
    }
    // The scene manager is a single shared instance, so nodes left in it would be seen by the next
    // test.
    void TearDown() override { SceneManager::instance().Reset(); }

    // Without tracks, events or setLength the clip has nothing that gives it a length, so callers
    // add these before playing it.
    static Shared<AnimationClip> MakeClip(const std::string& name, AnimationWrapMode mode = AnimationWrapMode::Once) {
        auto clip = MakeShared<AnimationClip>();
        clip->setName(name);
        clip->wrapMode = mode;
        return clip;
    }

    // Plain pointers into the scene, which do not keep the nodes alive. Tests that destroy the
    // root read it before EndOfFrame and not after.
    Node* root = nullptr;
    Node* panel = nullptr;
    AnimProbe* probe = nullptr;
    AnimProbe* rootProbe = nullptr;
};

TEST_F(ClipFixture, SamplingWritesFieldsPartsAndActiveEvenOnInactiveTrees) {
    auto clip = MakeClip("show");
    clip->AddTrack("Panel", "AnimProbe", "alpha", AnimationCurve::Linear(0, 0, 1, 1));
    // At 0.74 the curve gives 7.4, which the integer field stores as 7.
    clip->AddTrack("Panel", "AnimProbe", "count", AnimationCurve::Linear(0, 0, 1, 10));
    clip->AddTrack("Panel", "Transform", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 100));
    // Steps from 0 to 1 at time 0.5, so the panel is on at 0.74 and off at 0.2.
    clip->AddTrack("Panel", "Node", "active", AnimationCurve::Parse("constant 0,0;0.5,1"));
    // No node has this path. The track is passed over and the others still apply.
    clip->AddTrack("Missing", "AnimProbe", "alpha", AnimationCurve::Linear(0, 0, 1, 1));
    // Switched off before sampling, to show that a pose is written whether or not the tree is
    // active.
    root->SetActive(false);

    clip->SampleAnimation(*root, 0.74f);
    EXPECT_NEAR(probe->alpha, 0.74f, 1e-5f);
    EXPECT_EQ(probe->count, 7);
    EXPECT_NEAR(panel->transform().localPosition().x, 74, 1e-3f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(root->activeSelf()) << "the root stays as it was";

    clip->SampleAnimation(*root, 0.2f);
    EXPECT_FALSE(panel->activeSelf());
    // No length was set; it comes from the last key, at time 1.
    EXPECT_FLOAT_EQ(clip->length(), 1);
}

TEST_F(ClipFixture, EventsRunInTimeOrderAcrossLoops) {
    auto clip = MakeClip("loop", AnimationWrapMode::Loop);
    // Event fields are time, operation, string, float, integer. They are added out of order on
    // purpose, and the clip has to sort them.
    clip->AddEvent({1.0f, "Mark", "", 0, 3});
    clip->AddEvent({0.2f, "Mark", "", 0, 1});
    clip->AddEvent({0.5f, "Mark", "", 0, 2});
    // Covers the times after 0.9 up to 2.3. The last event makes the clip 1 long, so the events
    // fall at 1.0, 1.2, 1.5, 2.0 and 2.2: marks 3, 1, 2, 3, 1.
    clip->FireEvents(*root, 0.9f, 2.3f, false);
    EXPECT_EQ(rootProbe->calls, (std::vector<std::string>{"mark3", "mark1", "mark2", "mark3", "mark1"}));

    auto pingPong = MakeClip("pingpong", AnimationWrapMode::PingPong);
    pingPong->AddEvent({0.2f, "Mark", "", 0, 1});
    pingPong->AddEvent({0.8f, "Mark", "", 0, 2});
    // Needed because the last event is at 0.8, and the turning point of the ping-pong has to be at
    // 1.
    pingPong->setLength(1);
    rootProbe->calls.clear();
    // Going up passes 0.8. Coming back, 0.8 is met at time 1.2 and 0.2 at time 1.8, which gives
    // marks 2, 2, 1.
    pingPong->FireEvents(*root, 0.5f, 1.9f, false);
    EXPECT_EQ(rootProbe->calls, (std::vector<std::string>{"mark2", "mark2", "mark1"})) << "back down the second pass";

    auto once = MakeClip("once");
    once->AddEvent({0, "Name", "start", 0, 0});
    once->AddEvent({0.5f, "Value", "", 0.5f, 0});
    rootProbe->calls.clear();
    // The start of a range is left out by default, so that an event on the boundary between two
    // successive steps does not run twice.
    once->FireEvents(*root, 0, 0.4f, false);
    EXPECT_TRUE(rootProbe->calls.empty()) << "an event at the start needs includeStart";
    once->FireEvents(*root, 0, 1, true);
    EXPECT_EQ(rootProbe->calls, (std::vector<std::string>{"name:start", "value5"}));
    EXPECT_TRUE(probe->calls.empty()) << "events go to the root's components only";
}

TEST_F(ClipFixture, EventsPlayClipsByOverloadAndSetTheRootActive) {
    auto* player = root->AddComponent<ClipPlayer>();
    // This is the default clip, the one Play() without a name starts. It is also added to the list
    // below so it can be found by name.
    player->clip = MakeClip("idle", AnimationWrapMode::Loop);
    player->clip->setLength(1);
    auto shine = MakeClip("shine");
    shine->setLength(1);
    player->AddClip(player->clip);
    player->AddClip(shine);

    auto cue = MakeClip("cue");
    // The string parameter picks the overload: with "shine" the event calls Play(name), with an
    // empty string it calls Play().
    cue->AddEvent({0.1f, "Play", "shine", 0, 0});
    cue->FireEvents(*root, 0, 0.2f, false);
    EXPECT_TRUE(player->IsPlaying("shine")) << "a named event calls Play(name)";
    EXPECT_FALSE(player->IsPlaying("idle"));

    auto back = MakeClip("back");
    back->AddEvent({0.1f, "Play", "", 0, 0});
    back->FireEvents(*root, 0, 0.2f, false);
    EXPECT_TRUE(player->IsPlaying("idle")) << "an event without a parameter calls Play()";
    EXPECT_FALSE(player->IsPlaying("shine"));

    auto hide = MakeClip("hide");
    // The integer parameter is turned into the flag: 0 switches the root off, 1 switches it on.
    hide->AddEvent({0.1f, "SetActive", "", 0, 0});
    hide->AddEvent({0.3f, "SetActive", "", 0, 1});
    hide->FireEvents(*root, 0, 0.2f, false);
    EXPECT_FALSE(root->activeSelf());
    // The root is inactive by now, and the event has to reach it all the same to switch it back
    // on.
    hide->FireEvents(*root, 0.2f, 0.4f, false);
    EXPECT_TRUE(root->activeSelf());
}

TEST_F(ClipFixture, AnEventThatDestroysTheTreeStopsTheRest) {
    auto clip = MakeClip("kill");
    clip->AddEvent({0.1f, "Kill", "", 0, 0});
    clip->AddEvent({0.2f, "Mark", "", 0, 1});
    auto* player = root->AddComponent<ClipPlayer>();
    player->AddClip(clip);
    ASSERT_TRUE(player->Play("kill"));
    // One step spans both events. The first destroys the node that owns the player, so Step must
    // stop there and not go on with the clip or with itself.
    player->Step(0.5f);
    // The node counts as dead right after the step, while the pointer can still be read; hence the
    // check comes before EndOfFrame.
    EXPECT_FALSE(root->isAlive());
    SceneManager::instance().EndOfFrame();
}

TEST_F(ClipFixture, PlayerEndsOnceQueuesAndCrossFades) {
    auto fadeIn = MakeClip("in");
    fadeIn->AddTrack("Panel", "AnimProbe", "alpha", AnimationCurve::Linear(0, 0, 1, 1));
    auto hold = MakeClip("zero", AnimationWrapMode::Loop);
    // Constant takes start, end, value, so this clip keeps alpha at 0 and any other value must
    // come from "in".
    hold->AddTrack("Panel", "AnimProbe", "alpha", AnimationCurve::Constant(0, 1, 0));
    auto* player = root->AddComponent<ClipPlayer>();
    player->AddClip(fadeIn);
    player->AddClip(hold);
    std::vector<std::string> ended;
    // The callback holds a reference to the local list, so the player must not report an ending
    // after the test body returns.
    player->onClipEnded.Add(
        Delegate<void(const std::string&)>::Unowned([&](const std::string& n) { ended.push_back(n); }));

    ASSERT_TRUE(player->Play("in"));
    ASSERT_TRUE(player->PlayQueued("zero"));
    player->Step(0.5f);
    EXPECT_NEAR(probe->alpha, 0.5f, 1e-5f);
    EXPECT_NEAR(player->state("in")->normalizedTime(), 0.5f, 1e-5f);
    // The clock reaches 1.1, past the length of 1. The pose is clamped to 1 and the queued clip
    // starts, but it does not write its own 0 until the next step.
    player->Step(0.6f);
    EXPECT_FLOAT_EQ(probe->alpha, 1) << "a clip that ends holds its last pose";
    EXPECT_EQ(ended, std::vector<std::string>{"in"});
    EXPECT_FALSE(player->IsPlaying("in"));
    EXPECT_TRUE(player->IsPlaying("zero")) << "the queued clip follows";
    player->Step(0.1f);
    EXPECT_FLOAT_EQ(probe->alpha, 0);

    ASSERT_TRUE(player->CrossFade("in", 0.4f));
    player->Step(0.2f);
    // Half way: "zero" weighs 0.5 at 0, "in" weighs 0.5 at 0.2.
    EXPECT_NEAR(probe->alpha, 0.1f, 1e-5f);
    // The fade of 0.4 is over, so "in" stands alone at its own time of 0.4 and alpha is 0.4
    // unblended.
    player->Step(0.2f);
    EXPECT_FALSE(player->IsPlaying("zero"));
    EXPECT_NEAR(probe->alpha, 0.4f, 1e-5f);
    // Neither the fading out of "zero" nor the restart of "in" counts as an ending.
    EXPECT_EQ(ended, std::vector<std::string>{"in"});
    EXPECT_FALSE(player->Play("nothing"));
}

// ---- animator ----

class AnimatorFixture : public ClipFixture {
  protected:
    // Idle goes to Intro on the trigger, and Intro goes back to Idle once it has played through.
    // Hidden leads from any state to Hide by a fade. Pulse is not the target of a transition, so
    // tests enter it with Play.
    void SetUp() override {
        ClipFixture::SetUp();
        gStateLog.clear();
        auto idle = MakeClip("idle", AnimationWrapMode::Loop);
        idle->AddTrack("Panel", "AnimProbe", "alpha", AnimationCurve::Constant(0, 1, 0.25f));
        auto intro = MakeClip("intro");
        intro->AddTrack("Panel", "AnimProbe", "alpha", AnimationCurve::Linear(0, 0, 1, 1));
        intro->AddTrack("Panel", "AnimProbe", "count", AnimationCurve::Constant(0, 1, 5));
        auto pulse = MakeClip("pulse", AnimationWrapMode::Loop);

        controller = MakeShared<AnimatorController>();
        controller->parameters = {{"Go", AnimatorParameterType::Trigger},
                                  {"Hidden", AnimatorParameterType::Bool},
                                  {"Speed", AnimatorParameterType::Float, 1}};
        AnimatorLayer layer;
        layer.name = "Base";
        AnimatorState sIdle{"Idle", idle};
        sIdle.behaviours = {"RecordingBehaviour"};
        AnimatorTransition go{"Intro"};
        go.conditions = {{ConditionMode::If, "Go"}};
        sIdle.transitions = {go};
        AnimatorState sIntro{"Intro", intro};
        sIntro.behaviours = {"RecordingBehaviour"};
        // Transition fields are target, whether an exit time applies, the exit time as a share of
        // the clip, and the fade duration.
        AnimatorTransition back{"Idle", true, 1.0f};
        sIntro.transitions = {back};
        // Has no clip, so while it runs the animated fields stand at their defaults.
        AnimatorState sHide{"Hide"};
        sHide.behaviours = {"RecordingBehaviour"};
        AnimatorState sPulse{"Pulse", pulse};
        AnimatorTransition half{"Hide", true, 0.5f};
        half.conditions = {{ConditionMode::If, "Hidden"}};
        sPulse.transitions = {half};
        // Order matters: the first state is the one the layer starts in, and tests reach Intro as
        // states[1].
        layer.states = {sIdle, sIntro, sHide, sPulse};
        // The exit time given here has no effect because the flag before it is false; 0.5 is the
        // duration of the fade.
        AnimatorTransition hide{"Hide", false, 1, 0.5f};
        hide.conditions = {{ConditionMode::If, "Hidden"}};
        layer.anyStateTransitions = {hide};
        controller->layers = {layer};
        // A misspelt state, parameter or behaviour name fails here, before it can show up as an
        // odd result in a test.
        ASSERT_TRUE(controller->AllProblems().empty());

        animator = root->AddComponent<Animator>();
        animator->setController(controller);
    }
    std::string Current() { return RecordingBehaviour::NameOf(animator->GetCurrentStateInfo(0)); }

    Shared<AnimatorController> controller;
    Animator* animator = nullptr;
};

// Also proves that the hash can be computed at compile time. States are compared by this hash, so
// two names sharing one would be mixed up.
static_assert(Animator::StringToHash("Intro") != Animator::StringToHash("Hide"));

TEST_F(AnimatorFixture, TriggersAreConsumedAndExitTimeLeadsBack) {
    EXPECT_TRUE(animator->isInitialized());
    animator->Step(0.1f);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_FLOAT_EQ(probe->alpha, 0.25f);

    animator->SetTrigger("Go");
    // The step that takes the trigger enters Intro at time 0 and spends none of its 0.1 there. The
    // next step of 0.5 therefore gives alpha 0.5, and the following ones reach 0.95 and 1.05.
    animator->Step(0.1f);
    EXPECT_EQ(Current(), "Intro");
    animator->Step(0.5f);
    EXPECT_NEAR(probe->alpha, 0.5f, 1e-5f);
    EXPECT_EQ(probe->count, 5);
    animator->Step(0.45f);
    EXPECT_EQ(Current(), "Intro") << "exit time 1 not reached at 0.95";
    animator->Step(0.1f);
    EXPECT_EQ(Current(), "Idle");
    // Intro wrote 5 and Idle has no track for this field.
    EXPECT_EQ(probe->count, 0) << "fields the new state leaves alone go back to their defaults";
    animator->Step(0.1f);
    EXPECT_EQ(Current(), "Idle") << "the trigger was used up";
    EXPECT_EQ(gStateLog,
              (std::vector<std::string>{"enter Idle", "exit Idle", "enter Intro", "exit Intro", "enter Idle"}));
}

TEST_F(AnimatorFixture, FadesBlendAndLoopingExitTimesFireEachLoop) {
    animator->Step(0.1f);
    animator->SetBool("Hidden", true);
    animator->Step(0.1f);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextStateInfo(0).IsName("Hide"));
    // In a fade the new state is entered at its start and the old one is left at its end, so "exit
    // Idle" comes last here. A transition without a fade logs the exit first.
    EXPECT_EQ(gStateLog.back(), "enter Hide");
    animator->Step(0.25f);
    // Half way from Idle (0.25) to Hide, which leaves alpha at its default 0.
    EXPECT_NEAR(probe->alpha, 0.125f, 1e-5f);
    // Brings the fade to 0.55, past its duration of 0.5.
    animator->Step(0.3f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Hide");
    EXPECT_EQ(gStateLog.back(), "exit Idle");

    animator->SetBool("Hidden", false);
    animator->Play("Pulse");
    animator->Step(0.4f);
    animator->SetBool("Hidden", true);
    animator->Step(0.05f);
    EXPECT_EQ(Current(), "Pulse") << "waits for the half of a loop";
    animator->Step(0.1f);
    EXPECT_TRUE(animator->IsInTransition(0));
}

TEST_F(AnimatorFixture, DeactivatingResetsStateAndParameters) {
    animator->Step(0.1f);
    animator->SetTrigger("Go");
    animator->Step(0.1f);
    animator->SetFloat("Speed", 3);
    ASSERT_EQ(Current(), "Intro");
    root->SetActive(false);
    root->SetActive(true);
    // Checked before another Step: switching the node back on is enough to return to the first
    // state and the default parameters.
    EXPECT_EQ(Current(), "Idle");
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1);
    animator->Step(0.1f);
    EXPECT_EQ(Current(), "Idle") << "the trigger did not survive";

    animator->keepStateOnDisable = true;
    // Arguments are state, layer and normalized time. Half way through is a position that a
    // restart could not produce by chance.
    animator->Play("Intro", 0, 0.5f);
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(Current(), "Intro");
    EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-5f);
}

TEST_F(AnimatorFixture, ABehaviourThatDestroysTheNodeStopsTheStep) {
    // Behaviours run in list order. The destroying one comes first, so the recorder after it must
    // not be called and "enter Intro" stays out of the log.
    controller->layers[0].states[1].behaviours = {"DestroyingBehaviour", "RecordingBehaviour"};
    // The controller is set again after its states were edited, so the animator builds on the new
    // ones. The log still holds a single "enter Idle", so setting a controller does not log an
    // entry by itself.
    animator->setController(controller);
    animator->Step(0.1f);
    animator->SetTrigger("Go");
    animator->Step(0.1f);
    EXPECT_FALSE(root->isAlive());
    EXPECT_EQ(gStateLog, (std::vector<std::string>{"enter Idle", "exit Idle"}));
    // The dead animator has not been through EndOfFrame yet, and a system update in that gap must
    // cope with it.
    AnimationSystem::Update(0.1f, 0.1f);
    SceneManager::instance().EndOfFrame();
}

TEST_F(AnimatorFixture, AStatePlayedAsTheOldOneIsLeftWinsOverTheTransitionOrThePlay) {
    // Put on Intro, so that leaving Intro starts Pulse whatever the reason for leaving.
    controller->layers[0].states[1].behaviours = {"ReplayingBehaviour", "RecordingBehaviour"};
    animator->setController(controller);
    animator->Step(0.1f);
    animator->SetTrigger("Go");
    animator->Step(0.1f);
    ASSERT_EQ(Current(), "Intro");
    animator->Step(1.0f);
    EXPECT_EQ(Current(), "Pulse") << "the exit time's way back to Idle gave way";
    // Pulse has no recorder, so the exit stays the last entry. Had Idle been entered even briefly,
    // "enter Idle" would follow it.
    EXPECT_EQ(gStateLog.back(), "exit Intro");

    // Playing Hide leaves Intro, whose exit plays Pulse from within that call. The inner Play
    // wins, and no step is needed for it to show.
    animator->Play("Intro");
    animator->Play("Hide");
    EXPECT_EQ(Current(), "Pulse") << "Hide was played over by the exit of Intro";
}

TEST_F(AnimatorFixture, LayersBlendByWeightAndSpeedsFollowParameters) {
    auto full = MakeClip("full", AnimationWrapMode::Loop);
    full->AddTrack("Panel", "AnimProbe", "alpha", AnimationCurve::Constant(0, 1, 1));
    AnimatorLayer top;
    top.name = "Top";
    top.defaultWeight = 0.5f;
    // Has the same name as a state of the base layer; each layer looks up its own list.
    top.states = {AnimatorState{"Pulse", full}};
    controller->layers.push_back(top);
    controller->layers[0].states[1].speedParameter = "Speed";
    animator->setController(controller);
    ASSERT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(animator->GetLayerIndex("Top"), 1);

    animator->Step(0.1f);
    // Idle gives 0.25; the top layer pulls half way to 1.
    EXPECT_NEAR(probe->alpha, 0.625f, 1e-5f);
    // At weight 0 the layer adds nothing and the base value of 0.25 comes through.
    animator->SetLayerWeight(1, 0);
    animator->Step(0.1f);
    EXPECT_NEAR(probe->alpha, 0.25f, 1e-5f);

    animator->SetFloat("Speed", 2);
    animator->Play("Intro");
    // The parameter multiplies the clock: 0.25 at speed 2 moves the state to 0.5.
    animator->Step(0.25f);
    EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-5f) << "twice as fast";
    EXPECT_NEAR(probe->alpha, 0.5f, 1e-5f);
}

TEST_F(AnimatorFixture, ProblemsNameMissingStatesAndParameters) {
    controller->layers[0].states[0].transitions[0].to = "Nowhere";
    controller->layers[0].anyStateTransitions[0].conditions[0].parameter = "Nope";
    controller->layers[0].states[1].behaviours.push_back("NoSuchBehaviour");
    // The check collects every problem instead of stopping at the first, and the transition's
    // problem is listed ahead of the other two.
    auto problems = controller->AllProblems();
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("Nowhere"), std::string::npos);
}

// ---- content ----

class ClipContentFixture : public ClipFixture {
  protected:
    // The roots are set before Reload so that the reload picks up the test content.
    void SetUp() override {
        Resources::SetRoots({SourcePath("tests/engine/animation/content").string()});
        ContentLoader::instance().Reload();
        ClipFixture::SetUp();
    }
    // The nodes go first, then the usual roots are put back and reloaded, as later tests in the
    // same process share them.
    void TearDown() override {
        ClipFixture::TearDown();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
};

TEST_F(ClipContentFixture, ClipsAndControllersLoadFromContent) {
    auto clip = DataAsset::Load<AnimationClip>("anim/Blink");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->wrapMode, AnimationWrapMode::Loop);
    ASSERT_EQ(clip->tracks.size(), 1u);
    EXPECT_FLOAT_EQ(clip->length(), 1);
    // The clip loops with length 1, so 1.25 is sampled at 0.25.
    clip->SampleAnimation(*root, 1.25f);
    EXPECT_NEAR(probe->alpha, 0.5f, 1e-5f);

    auto door = DataAsset::Load<AnimatorController>("anim/Door");
    ASSERT_TRUE(door);
    ASSERT_EQ(door->layers.size(), 1u);
    // Compares pointers: the controller refers to the very clip loaded above, not to a second
    // copy.
    EXPECT_EQ(door->layers[0].states[1].clip, clip) << "the clip is shared by path";
    auto* animator = root->AddComponent<Animator>();
    animator->setController(door);
    animator->Step(0.1f);
    animator->SetTrigger("Open");
    animator->Step(0.1f);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Blink"));
    // A step of no length leaves the clock at the start, where the event lies. It must not make
    // that event run again.
    animator->Step(0);
    animator->Step(0.4f);
    EXPECT_EQ(rootProbe->calls, std::vector<std::string>{"mark0"}) << "an event at the start runs once";
    // Takes the clock from 0.4 to 0.5, the range in which the second event falls.
    animator->Step(0.1f);
    EXPECT_EQ(rootProbe->calls, (std::vector<std::string>{"mark0", "mark7"}));
}

TEST_F(ClipContentFixture, ABrokenControllerNamesFileAndLine) {
    // Announced before the load that raises the error. The load itself returns null and does not
    // throw.
    ExpectError("Broken.xml:3: Transition from 'Idle' leads to missing state 'Nowhere'");
    EXPECT_FALSE(DataAsset::Load<AnimatorController>("anim/Broken"));
}

// An animator whose next steps would change nothing lets the app sleep: one that has played out,
// or holds a pose, rests; one still moving, waiting on an exit time, or just told something, not.
TEST_F(ClipFixture, AnAnimatorRestsOnceItsStepsWouldChangeNothing) {
    auto intro = MakeClip("intro");
    intro->AddTrack("Panel", "AnimProbe", "alpha", AnimationCurve::Linear(0, 0, 1, 1));
    auto held = MakeClip("held", AnimationWrapMode::Loop);
    held->AddTrack("Panel", "AnimProbe", "alpha", AnimationCurve::Constant(0, 1, 0.5f));
    auto pulse = MakeClip("pulse", AnimationWrapMode::Loop);
    pulse->AddTrack("Panel", "AnimProbe", "alpha", AnimationCurve::Linear(0, 0, 1, 1));
    auto controller = MakeShared<AnimatorController>();
    controller->parameters = {{"Go", AnimatorParameterType::Trigger}};
    AnimatorLayer layer;
    layer.name = "Base";
    // Intro and Later share one clip, so what sets them apart is the pending transition of Later.
    AnimatorState sIntro{"Intro", intro}, sHeld{"Held", held}, sPulse{"Pulse", pulse}, sLater{"Later", intro};
    AnimatorTransition go{"Pulse"};
    go.conditions = {{ConditionMode::If, "Go"}};
    sHeld.transitions = {go};
    sLater.transitions = {AnimatorTransition{"Held", true, 1.5f}};  // waits past the clip's end
    layer.states = {sIntro, sHeld, sPulse, sLater};
    controller->layers = {layer};
    ASSERT_TRUE(controller->AllProblems().empty());
    auto* animator = root->AddComponent<Animator>();
    animator->setController(controller);

    EXPECT_FALSE(animator->isAtRest()) << "not stepped yet";
    animator->Step(0.5f);
    EXPECT_FALSE(animator->isAtRest()) << "half way through its clip";
    animator->Step(0.6f);
    EXPECT_TRUE(animator->isAtRest()) << "played out";
    // The system reports rest when its animators do, and this is the one in the scene.
    EXPECT_TRUE(AnimationSystem::atRest());

    animator->Play("Held");
    EXPECT_FALSE(animator->isAtRest()) << "told to play";
    animator->Step(0.1f);
    EXPECT_TRUE(animator->isAtRest()) << "a loop that holds one pose";
    animator->SetTrigger("Go");
    EXPECT_FALSE(animator->isAtRest()) << "a parameter set since the step";
    animator->Step(0.1f);
    EXPECT_FALSE(animator->isAtRest()) << "in its transition";
    animator->Step(0.1f);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).shortNameHash, Animator::StringToHash("Pulse"));
    animator->Step(0.1f);
    EXPECT_FALSE(animator->isAtRest()) << "a moving loop";
    EXPECT_FALSE(AnimationSystem::atRest());

    animator->Play("Later");
    // At 1.2 the clip has played out and its pose stands still, but the exit time of 1.5 still
    // lies ahead, so resting now would miss it.
    animator->Step(1.2f);
    EXPECT_FALSE(animator->isAtRest()) << "its exit time is still to come";
    // Reaches 1.6 and takes the transition; the short step after it lets Held settle into its
    // pose.
    animator->Step(0.4f);
    animator->Step(0.01f);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).shortNameHash, Animator::StringToHash("Held"));
    EXPECT_TRUE(animator->isAtRest());
    animator->speed = 0;
    animator->Play("Pulse");
    // Play alone ends the rest, so one step is needed before the animator can find that nothing
    // moves at speed 0.
    animator->Step(0.1f);
    EXPECT_TRUE(animator->isAtRest()) << "stopped by its speed";
}

// Triggers are tried only between fades: one set while a fade runs is taken once it ends, even
// when the state it ends in has played out and rests.
TEST_F(ClipFixture, ATriggerSetDuringAFadeIsTakenOnceTheFadeEnds) {
    // Lasts 0.2, less than the fade of 0.25, so Idle has already played out when the fade into it
    // ends.
    auto still = MakeClip("still");
    still->AddTrack("Panel", "AnimProbe", "alpha", AnimationCurve::Constant(0, 0.2f, 0));
    auto lit = MakeClip("lit", AnimationWrapMode::Loop);
    // Starts at 0.5 while the other clip stays at 0, so an alpha of at least 0.5 shows that Lit is
    // in charge.
    lit->AddTrack("Panel", "AnimProbe", "alpha", AnimationCurve::Linear(0, 0.5f, 1, 1));
    auto controller = MakeShared<AnimatorController>();
    controller->parameters = {{"Go", AnimatorParameterType::Trigger}};
    AnimatorLayer layer;
    layer.name = "Base";
    AnimatorTransition go{"Lit"};
    go.conditions = {{ConditionMode::If, "Go"}};
    layer.anyStateTransitions = {go};
    layer.states = {AnimatorState{"Idle", still}, AnimatorState{"Lit", lit}};
    controller->layers = {layer};
    ASSERT_TRUE(controller->AllProblems().empty());
    auto* animator = root->AddComponent<Animator>();
    animator->setController(controller);
    auto state = [&] { return animator->GetCurrentStateInfo(0).shortNameHash; };

    // Sets the trigger at the start of the fade, in the middle and just before its end.
    for (float setAfter : {0.0f, 0.1f, 0.24f}) {
        SCOPED_TRACE(setAfter);
        animator->Play("Lit");
        animator->Step(0.1f);
        animator->CrossFade("Idle", 0.25f);
        animator->Step(setAfter);
        animator->SetTrigger("Go");
        // Adds 0.6 of time in small steps, enough to finish the fade from any of the three points
        // and then take the trigger.
        for (int i = 0; i < 30; ++i) animator->Step(0.02f);
        EXPECT_EQ(state(), Animator::StringToHash("Lit"));
        EXPECT_GE(probe->alpha, 0.5f);
    }
}

// A binding reads a transform's fields straight from it, and reads what the registry reads.
TEST_F(ClipFixture, ABindingReadsTransformFieldsAsTheRegistryDoes) {
    auto clip = MakeClip("turn");
    const char* fields[] = {"localEulerAngles.z", "localEulerAngles.x", "localPosition.y", "localScale.x",
                            "localRotation.w"};
    for (const char* f : fields) clip->AddTrack("Panel", "Transform", f, AnimationCurve::Constant(0, 1, 0));
    AnimationBinding binding(*root);
    // The ids come back in the order the tracks were added, so ids[i] belongs to fields[i].
    const std::vector<int> ids = binding.TracksOf(*clip);
    Transform& t = panel->transform();
    // The last rotation is repeated to cover setting a value that is already there.
    for (Vector3 euler : {Vector3(0, 0, 30), Vector3(10, 20, 30), Vector3(0, 0, 200), Vector3(0, 0, 200)}) {
        t.setLocalEulerAngles(euler);
        t.setLocalPosition({euler.z, euler.x, 0});
        t.setLocalScale({euler.y + 1, 1, 1});
        // The expected value is read through FieldBinding and not taken from euler, so the test
        // holds whatever form an angle is read back in.
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(binding.Read(ids[i]), FieldBinding::Bind(t, fields[i]).GetFloat()) << fields[i] << " " << euler.z;
    }
}

// A resting animator skips writing a pose its properties still hold; anything that moved one since,
// or a clock that must still run, keeps the step exact.
TEST_F(ClipFixture, ARestingAnimatorStillHoldsItsPoseAndClock) {
    auto intro = MakeClip("intro");
    intro->AddTrack("Panel", "AnimProbe", "alpha", AnimationCurve::Linear(0, 0, 1, 1));
    intro->AddTrack("Panel", "Transform", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 100));
    intro->AddTrack("Panel", "Transform", "localScale.y", AnimationCurve::Linear(0, 1, 1, 2));
    // An empty path addresses the root itself.
    intro->AddTrack("", "Transform", "localRotation.z", AnimationCurve::Linear(0, 0, 1, 0.5f));
    auto controller = MakeShared<AnimatorController>();
    controller->parameters = {{"Rate", AnimatorParameterType::Float}};
    // The rate multiplies the state's clock, so 1 gives normal speed.
    controller->parameters[0].defaultFloat = 1;
    AnimatorLayer layer;
    layer.name = "Base";
    AnimatorState sIntro{"Intro", intro};
    sIntro.speedParameter = "Rate";
    layer.states = {sIntro};
    controller->layers = {layer};
    ASSERT_TRUE(controller->AllProblems().empty());
    auto* animator = root->AddComponent<Animator>();
    animator->setController(controller);

    animator->Step(1.2f);
    animator->Step(0.1f);
    ASSERT_TRUE(animator->isAtRest());
    EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 1.3f, 1e-5f);
    // The pose stays clamped at the end of the clip, while normalized time goes on from 1.3 to
    // 1.5.
    animator->Step(0.2f);
    EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 1.5f, 1e-5f) << "the clock runs at rest";

    // Alpha is a plain component field, while the position, scale and rotation below belong to
    // transforms. Each is disturbed on its own, so a change missed in one kind cannot be hidden by
    // another.
    probe->alpha = 0.25f;
    animator->Step(0.1f);
    EXPECT_FLOAT_EQ(probe->alpha, 1) << "a value written from outside is put back";
    Transform& t = panel->transform();
    t.setLocalPosition({7, 0, 0});
    animator->Step(0.1f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 100);
    t.setLocalScale({1, 5, 1});
    animator->Step(0.1f);
    EXPECT_FLOAT_EQ(t.localScale().y, 2);
    root->transform().setLocalRotation(Quaternion::identity());
    animator->Step(0.1f);
    EXPECT_FLOAT_EQ(root->transform().localRotation().z, 0.5f);
    animator->Step(0.1f);
    ASSERT_TRUE(animator->isAtRest());
    EXPECT_FLOAT_EQ(probe->alpha, 1);

    // Run backwards by its speed, a resting animator moves again though nothing was set.
    animator->speed = -1;
    // The steps so far add up to 2.0. Going back 1.1 lands at 0.9, inside the clip, so alpha must
    // leave its held value of 1.
    animator->Step(1.1f);
    EXPECT_NEAR(probe->alpha, 0.9f, 1e-5f);
    // Restored so that the negative rate below is the one thing turning the clock back; two
    // negative factors would cancel out.
    animator->speed = 1;

    // Played backwards from its end, the clip moves again though nothing was set since.
    controller->parameters[0].defaultFloat = -1;
    // Parameters are filled from the controller's defaults again, which is how the new rate
    // reaches the animator without setting the controller anew.
    animator->ResetState();
    animator->Play("Intro", 0, 1);
    // Poses the very end of the clip without moving the clock. The next step runs back from 1 to
    // 0.5, which a check that takes a finished clip for a resting one would skip.
    animator->Step(0);
    animator->Step(0.5f);
    EXPECT_NEAR(probe->alpha, 0.5f, 1e-5f);
}

// Objective goals and their header: the progress texts, the solution filter, the choice of
// display, the timings of the intro and completion, a layout change mid-completion and the
// objective-achieved step.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/Testing.h"

#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/CorvaneUIManager.h"
#include "goals/model/KivoGoalStatInt.h"
#include "goals/objective/KivoObjectiveAchievedSequence.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "goals/objective/KivoObjectiveHeaderAnimations.h"
#include "goals/objective/KivoObjectiveHeaderDisplay.h"
#include "goals/objective/KivoObjectiveHeaderElements.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoLayout.h"
#include "util/localization/KivoLocalization.h"

namespace {

using HeaderType = KivoObjectiveHeaderElements::ObjectiveHeaderType;

// Builds objective headers, either from hand-wired nodes or from shipped templates, and checks
// what they show and when their animations start, end and call back. UINode gives a hand-made node
// the RectTransform that layout and animation work on. An Objective carries a display asset, and
// the header elements look for the display holding that same asset. No frame loop runs: Tick
// advances the timer and tween managers in small steps, so a test can stop at a chosen moment of
// an intro or completion. The managers must exist before any sequence is started.
Node* UINode(const char* name, Node* parent) { return Node::Create(name, parent, &RectTransform::StaticType()); }

class ObjectiveHeaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        // The roots cover both the source content and the built content, and must be set before
        // Reload, which reads from them.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        // Done by hand because no frame loop is there to give the manager its first update.
        tweens->DoFirstUpdate();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        root = UINode("UI", nullptr);
        root->AddComponent<Canvas>();
    }
    void TearDown() override {
        // Nodes are not destroyed one by one here; resetting the scene manager clears them
        // together, before the statics are reset.
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
    // Advances by whole steps until the time is covered. The small slack keeps rounding from
    // adding a step: 0.5 s at 1/60 is 30 steps, even if the sum ends just under 0.5. A time that
    // is no multiple of the step runs over by less than one step.
    void Tick(float seconds, float step = 1.0f / 60) {
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            timers->DoUpdate({step, step});
            tweens->DoUpdate({step, step});
        }
    }

    /// An objective counted by one integer stat against a target.
    static Shared<KivoObjectiveGoal> Objective(int target, int progress, Shared<KivoObjectiveHeaderDisplayBaseSO> so) {
        auto goal = DataAsset::Create<KivoObjectiveGoal>();
        // This text takes the target as its number, so a target of 4 reads "Finish 4 rounds" in
        // the template tests.
        goal->displayFormatString = LocString(LocKey::GameKey("GOAL_FINISH_ROUNDS"));
        auto stat = DataAsset::Create<KivoGoalStatInt>();
        stat->setTarget(target);
        stat->SetProgressCurrentValue(progress);
        stat->_isProgressive = true;
        goal->stats.push_back(stat);
        // The display asset decides which display will show this objective. It may be null, which
        // one test uses to provoke the error.
        goal->objectiveHeaderDisplaySO = std::move(so);
        return goal;
    }

    /// A display of that kind under `parent`, with a description and a progress label.
    template <class D>
    D* Display(Node* parent, const Shared<KivoObjectiveHeaderDisplayBaseSO>& so) {
        Node* n = UINode("display", parent);
        auto* d = n->AddComponent<D>();
        // The header compares this asset with the objective's own to find a match.
        d->objectiveHeaderDisplaySO = so;
        Node* text = UINode("text", n);
        auto* description = text->AddComponent<KivoObjectiveHeaderDescription>();
        description->descriptionCentered = Ref<Label>(UINode("label", text)->AddComponent<Label>());
        d->objectiveDescription = Ref<KivoObjectiveHeaderDescription>(description);
        // Only stat displays and types derived from them have a progress label. The check is made
        // at compile time, so D may also be a display without that member.
        if constexpr (std::is_base_of_v<KivoObjectiveHeaderDisplayStat, D>)
            d->objectiveProgressLabel = Ref<Label>(UINode("progress", n)->AddComponent<Label>());
        return d;
    }

    /// A header layout's objective part: container, bars, gleam, banner and two normal displays.
    KivoObjectiveHeaderElements* Elements(const Shared<KivoObjectiveHeaderDisplayBaseSO>& so) {
        Node* n = UINode("objective", root);
        // The node stays inactive while it is wired, so the component does not start up with
        // containers and displays still unset. Switching it on at the end lets it find everything
        // in place.
        n->SetActive(false);
        auto* e = n->AddComponent<KivoObjectiveHeaderElements>();
        Node* container = UINode("container", n);
        e->objectiveContainer = Ref<RectTransform>(container->transformAs<RectTransform>());
        e->objectiveHeaderBarContainer = Ref<RectTransform>(UINode("bar", container)->transformAs<RectTransform>());
        e->objectiveGleamContainer = Ref<RectTransform>(UINode("gleam", container)->transformAs<RectTransform>());
        e->objectiveCompleteContainer = Ref<RectTransform>(UINode("done", container)->transformAs<RectTransform>());
        Node* displays = UINode("displays", container);
        e->objectiveHeadersContainer = Ref<Node>(displays);
        // Both displays get the same asset, so a test can tell that the first match is taken. They
        // are not added to objectiveHeaders here; the component collects them from the headers
        // container.
        first = Display<KivoObjectiveHeaderDisplayStat>(displays, so);
        second = Display<KivoObjectiveHeaderDisplayStat>(displays, so);
        // A new asset with default timings, which are the ones the intro test checks.
        e->objectiveHeaderAnimations = DataAsset::Create<KivoObjectiveHeaderAnimations>();
        n->SetActive(true);
        return e;
    }

    // The scene owns these nodes and components, so the pointers are good until TearDown.
    KivoTweenManager* tweens = nullptr;
    KivoTimerManager* timers = nullptr;
    Node* root = nullptr;
    // Set by Elements only; they stay null in tests that instantiate a template.
    KivoObjectiveHeaderDisplayStat* first = nullptr;
    KivoObjectiveHeaderDisplayStat* second = nullptr;
};

TEST_F(ObjectiveHeaderTest, StatAndTimeDisplaysWriteProgressCountsAndTimeLeft) {
    auto statSO = DataAsset::Create<KivoObjectiveHeaderDisplayStatSO>();
    auto timeSO = DataAsset::Create<KivoObjectiveHeaderDisplayTimeSO>();
    Label* label = UINode("label", root)->AddComponent<Label>();
    // A target of 0 means no maximum, so only the count is written. Time left is target minus
    // progress, 120 - 45 = 75, and stops at 0 when the time has run out: 120 - 130 shows as 0, not
    // as -10.
    struct Case {
        const char* name;
        KivoObjectiveHeaderDisplayStatSO* so;
        int target, progress;
        std::string expected;
    };
    const Case cases[] = {
        {"three of five", statSO.get(), 5, 3, "3/5"},
        {"no maximum", statSO.get(), 0, 3, "3"},
        {"time run out", timeSO.get(), 120, 130, KivoLocalization::ToTimeString(0)},
        {"time left", timeSO.get(), 120, 45, KivoLocalization::ToTimeString(75)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto goal = Objective(c.target, c.progress, statSO);
        // The case's asset is called directly, so it does not matter that the goal itself carries
        // the stat asset in the time cases too.
        c.so->UpdateObjectiveProgressDisplay(label, *goal);
        EXPECT_EQ(label->text(), c.expected);
    }
}

TEST_F(ObjectiveHeaderTest, SolutionsDropUndoneMovesAndABrokenOneIsLoggedAsNone) {
    auto goal = Objective(1, 0, nullptr);
    goal->_goalID = 77;
    // Four entries of which two remain. The third has the same stacks as the second but another
    // "u" value, and takes the second out with it. What is left are the moves from stacks 1 and 5.
    const std::string metadata =
        R"([{"f":1,"o":2,"c":1,"t":0,"u":102,"s":"1.00"},{"f":3,"o":4,"c":1,"t":0,"u":102,"s":"2.00"},)"
        R"({"f":3,"o":4,"c":1,"t":0,"u":116,"s":"3.00"},{"f":5,"o":6,"c":2,"t":0,"u":102,"s":"4.00"}])";
    auto moves = goal->ParseSolutionFromMetadata(metadata, 12);
    ASSERT_TRUE(moves);
    ASSERT_EQ(moves->size(), 2u);
    EXPECT_EQ((*moves)[0].fromStackIdx, 1);
    EXPECT_EQ((*moves)[1].fromStackIdx, 5);

    // The expected error is announced before the call that logs it. The message names the seed
    // when there is one; with -1, as in the second call, it names only the objective.
    ExpectError("for seed 12 and objective ID 77");
    EXPECT_FALSE(goal->ParseSolutionFromMetadata("not moves", 12));
    // This input is cut short after its opening brace; it too is logged and gives no moves rather
    // than throwing.
    ExpectError("for objective ID 77. Reason");
    EXPECT_FALSE(goal->ParseSolutionFromMetadata("{", -1));
}

TEST_F(ObjectiveHeaderTest, TheFirstMatchingDisplayShowsTheObjectiveAndAMissingOneShowsNothing) {
    auto so = DataAsset::Create<KivoObjectiveHeaderDisplayStatSO>();
    KivoObjectiveHeaderElements* e = Elements(so);
    ASSERT_EQ(e->objectiveHeaders.size(), 2u);
    // Before any objective is configured, the displays are hidden.
    EXPECT_FALSE(first->node().activeSelf());
    auto goal = Objective(5, 3, so);
    e->ConfigureObjectiveDisplay(*goal, HeaderType::Normal, false);
    e->UpdateObjectiveProgressDisplay(*goal);
    // Both displays would match, so this shows that the search stops at the first.
    EXPECT_EQ(e->activeObjectiveHeader(), first);
    EXPECT_TRUE(first->node().activeSelf());
    EXPECT_FALSE(second->node().activeSelf());
    EXPECT_EQ(first->objectiveProgressLabel->text(), "3/5");
    EXPECT_EQ(e->GetActiveHeaderProgressDisplayTransform(),
              first->objectiveProgressLabel->node().transformAs<RectTransform>());

    // A met objective's step hides the container when it is done; the next objective shows again.
    e->SetObjectiveContainerVisibility(false);
    e->ConfigureObjectiveDisplay(*goal, HeaderType::Normal, false);
    EXPECT_TRUE(e->objectiveContainer->node().activeSelf());

    // Another display asset: logged, and nothing stays shown.
    auto other = Objective(5, 3, DataAsset::Create<KivoObjectiveHeaderDisplayStatSO>());
    ExpectError("not found for");
    e->ConfigureObjectiveDisplay(*other, HeaderType::Normal, false);
    EXPECT_FALSE(e->activeObjectiveHeader());
    EXPECT_FALSE(first->node().activeSelf());
    EXPECT_FALSE(e->GetActiveHeaderProgressDisplayTransform());

    // No display asset at all is a content error.
    auto bare = Objective(5, 3, nullptr);
    ExpectError("requires an ObjectiveHeaderDisplayBaseSo");
    // Unlike a display that is not found, a missing asset is not just logged: the call throws, so
    // the caller gets no half-configured header.
    EXPECT_THROW(e->SetObjectiveHeaderType(*bare, HeaderType::Normal), std::exception);

    // Outside a holiday challenge the bars need no extra spacing.
    float overlap = -1;
    EXPECT_EQ(e->GetObjectiveHeaderTopSpacing(overlap), 0);
    EXPECT_EQ(overlap, 0);
    EXPECT_EQ(e->GetObjectiveHeaderBannerSpacerHeight(), 0);
}

TEST_F(ObjectiveHeaderTest, TheHeaderTemplateShowsEachKindOfObjectiveOnItsOwnDisplay) {
    // Loads the real template, so the references checked here are those in the content, not ones
    // wired by this test.
    Node* copy = Instantiate(Template::Load("goals/objective/ObjectiveHeader"), root);
    // If the template could not be instantiated, e is null and the assert below ends the test
    // before it is used.
    auto* e = copy ? copy->GetComponent<KivoObjectiveHeaderElements>() : nullptr;
    ASSERT_TRUE(e);
    ASSERT_EQ(e->objectiveHeaders.size(), 3u);
    // All three run on one header, so each round also has to hide the display of the round before.
    for (const char* name : {"DisplayDescription", "DisplayStat", "DisplayTime"}) {
        SCOPED_TRACE(name);
        auto so = DataAsset::Load<KivoObjectiveHeaderDisplayBaseSO>(std::string("data/goals/objective/") + name);
        ASSERT_TRUE(so);
        auto goal = Objective(4, 1, so);
        e->ConfigureObjectiveDisplay(*goal, HeaderType::Normal, false);
        e->UpdateObjectiveProgressDisplay(*goal);
        auto* shown = dynamic_cast<KivoObjectiveHeaderDisplayBase*>(e->activeObjectiveHeader());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->GetHeaderDisplaySO(), so.get());
        EXPECT_EQ(shown->objectiveDescription->descriptionCentered->text(), "Finish 4 rounds");
        // Counts the displays that are switched on; a second one would mean an earlier objective
        // is still showing.
        int visible = 0;
        for (const auto& d : e->objectiveHeaders) visible += d->node().activeSelf();
        EXPECT_EQ(visible, 1);
    }
}

TEST_F(ObjectiveHeaderTest, TheShippedHeaderShowsAChallengeOnItsOwnBarAndFlashesItsTitle) {
    Node* copy = Instantiate(Template::Load("goals/objective/ObjectiveHeader"), root);
    auto* e = copy ? copy->GetComponent<KivoObjectiveHeaderElements>() : nullptr;
    ASSERT_TRUE(e);
    // These references are used further down, so a missing one must stop the test; the particle
    // checks after them only record a failure.
    ASSERT_TRUE(e->objectiveChallengeHeaderBarContainer);
    ASSERT_TRUE(e->challengeLevelHeaderText);
    EXPECT_TRUE(e->challengeLevelFireParticles);
    EXPECT_TRUE(e->achievedObjectiveParticles);
    EXPECT_TRUE(e->achievedObjectiveChallengeParticles);
    // A display that is not found is logged as an error, which fails the test.
    for (const char* name : {"DisplayDescription", "DisplayStat", "DisplayTime"}) {
        SCOPED_TRACE(name);
        auto so = DataAsset::Load<KivoObjectiveHeaderDisplayBaseSO>(std::string("data/goals/objective/") + name);
        auto goal = Objective(4, 1, so);
        e->ConfigureObjectiveDisplay(*goal, HeaderType::Challenge, false);
        auto* shown = dynamic_cast<KivoObjectiveHeaderDisplayBase*>(e->activeObjectiveHeader());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->GetHeaderDisplaySO(), so.get());
        // The display has to be in the challenge list and also sit under the challenge bar. The
        // first check covers the references, the second the node tree.
        EXPECT_TRUE(std::any_of(e->objectiveChallengeHeaders.begin(), e->objectiveChallengeHeaders.end(),
                                [&](const auto& d) { return d.get() == shown; }));
        EXPECT_TRUE(shown->node().IsChildOf(e->objectiveChallengeHeaderBarContainer->node()));
        EXPECT_EQ(shown->objectiveDescription->descriptionCentered->text(), "Finish 4 rounds");
    }

    // The title is hidden at rest, stands fully shown once the bar is in the middle, and is gone
    // again before the bar rises into the header.
    Label* title = e->challengeLevelHeaderText.get();
    EXPECT_FALSE(title->node().activeSelf());
    // A reduction of 1 plays the intro at full length, which the two times below depend on.
    auto intro = e->animations()->GetIntroTweenSequenceController(nullptr, 1, HeaderType::Challenge);
    intro->StartSequence();
    // In the default timings the bar reaches the middle at 1.55 s and starts to rise at 2.5 s. At
    // 1.7 s it is resting there, and the next 0.8 s end just as the rise begins.
    Tick(1.7f);
    EXPECT_TRUE(title->node().activeSelf());
    EXPECT_NEAR(title->color().a, 1, 1e-3f);
    EXPECT_EQ(title->text(), "Challenge level");
    Tick(0.8f);
    EXPECT_FALSE(title->node().activeSelf());
}

TEST_F(ObjectiveHeaderTest, TheShippedHeaderHasADimmerBehindItsBands) {
    Node* copy = Instantiate(Template::Load("ui/menus/Header"), root);
    auto* header = copy ? copy->GetComponent<KivoHeaderController>() : nullptr;
    ASSERT_TRUE(header);
    KivoBackgroundDimmer* dimmer = header->dimmer();
    ASSERT_TRUE(dimmer);
    ASSERT_TRUE(dimmer->target);
    // The dimmer has to be part of this copy; a reference that led outside it would pass the null
    // checks above.
    EXPECT_TRUE(dimmer->node().IsChildOf(*copy));
}

TEST_F(ObjectiveHeaderTest, TheIntroRunsOnItsTimingsAndAReductionShortensOnlyFlightRiseAndFades) {
    auto so = DataAsset::Create<KivoObjectiveHeaderDisplayStatSO>();
    KivoObjectiveHeaderAnimations* a = Elements(so)->animations();
    ASSERT_TRUE(a);
    struct Timing {
        float delay, duration;
    };
    // Reads the timings from a sequence that is built but never started, so no Tick is needed.
    // Each call builds a new sequence for the given reduction.
    auto timings = [&](float reduction) {
        auto sequence = a->GetIntroTweenSequenceController(nullptr, reduction, HeaderType::Normal);
        std::vector<Timing> out;
        for (const auto& t : sequence->activeTweeners()) out.push_back({t->delay(), t->duration()});
        return out;
    };
    // Fly-in, first gleam, rise, undim, second gleam, swell.
    auto full = timings(1);
    ASSERT_EQ(full.size(), 6u);
    // The list follows the order in which the tweens are added, not their start: the undim at 4.0
    // s stands before the second gleam at 3.6 s. The fly-in ends at 0.05 + 1.5 = 1.55 s, the rise
    // at 2.5 + 1.0 = 3.5 s, and the swell starts when the second gleam ends, at 3.6 + 0.5 = 4.1 s.
    const Timing expected[] = {{0.05f, 1.5f}, {1.65f, 0.5f}, {2.5f, 1.0f}, {4.0f, 0}, {3.6f, 0.5f}, {4.1f, 0}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(full[i].delay, expected[i].delay, 1e-5f) << i;
        EXPECT_NEAR(full[i].duration, expected[i].duration, 1e-5f) << i;
    }
    // A reduction multiplies: the fly-in goes from 1.5 to 0.75 s and the rise starts at 1.25
    // instead of 2.5 s. The gleam keeps its 0.5 s.
    auto half = timings(0.5f);
    EXPECT_NEAR(half[0].delay, 0.025f, 1e-5f);
    EXPECT_NEAR(half[0].duration, 0.75f, 1e-5f);
    EXPECT_NEAR(half[1].duration, 0.5f, 1e-5f);
    EXPECT_NEAR(half[2].delay, 1.25f, 1e-5f);
    EXPECT_NEAR(half[2].duration, 0.5f, 1e-5f);
    // Neither 0 nor anything above 1 is accepted as a reduction. Each is logged and the full
    // timings are used, so the fly-in takes 1.5 s again.
    for (float bad : {0.0f, 1.5f}) {
        ExpectError("out of bounds value");
        auto t = timings(bad);
        EXPECT_NEAR(t[0].duration, 1.5f, 1e-5f);
    }
}

TEST_F(ObjectiveHeaderTest, TheObjectiveFliesToTheMiddleOfTheScreenAndDropsBackThere) {
    // The header's canvas is an overlay in screen pixels; the UI camera stands apart from it.
    Camera::SetScreenSize(540, 960);
    auto* ui = UINode("manager", nullptr)->AddComponent<CorvaneUIManager>();
    auto* camera = Node::Create("UICamera")->AddComponent<Camera>();
    // This camera looks at the origin, so a centre worked out through it would be near 0, 0. The
    // overlay canvas puts it at 270, 480, and the checks can tell the two apart.
    camera->orthographic = true;
    camera->orthographicSize = 480;
    camera->transform().setPosition({0, 0, -100});
    ui->uiCamera = Ref<Camera>(camera);
    auto so = DataAsset::Create<KivoObjectiveHeaderDisplayStatSO>();
    KivoObjectiveHeaderElements* e = Elements(so);
    // No frame has run yet, so the layout is forced before any position is read.
    Canvas::ForceUpdateCanvases();
    const Vector3 centre = e->animations()->GetScreenToWorldCenterPosition();
    EXPECT_NEAR(centre.x, 270, 0.5f);
    EXPECT_NEAR(centre.y, 480, 0.5f);

    // Mid-intro, after the fly-in and before the rise, the bar's centre is the screen's.
    e->PlayObjectiveIntroAnimation(nullptr, 1);
    // At 2.0 s the bar is at rest between the end of the fly-in at 1.55 s and the start of the
    // rise at 2.5 s.
    Tick(2.0f);
    EXPECT_NEAR(e->objectiveContainer->position().x, 270, 1);
    EXPECT_NEAR(e->objectiveContainer->position().y, 480, 1);
    // Ends the intro early and puts the container back, so the completion below starts from the
    // header and not from the middle.
    e->CleanUpObjectiveAnimationSequence(false, false);

    // The completion's drop ends there too.
    e->PlayObjectiveCompleteAnimation(nullptr, nullptr);
    // By 1.8 s the drop is over, but the completion is still playing and holds the container in
    // place.
    Tick(1.8f);
    EXPECT_NEAR(e->objectiveContainer->position().x, 270, 1);
    EXPECT_NEAR(e->objectiveContainer->position().y, 480, 1);
}

TEST_F(ObjectiveHeaderTest, ATapOnTheDimmerPlaysTheRestFourTimesFaster) {
    auto so = DataAsset::Create<KivoObjectiveHeaderDisplayStatSO>();
    KivoObjectiveHeaderElements* e = Elements(so);
    e->PlayObjectiveIntroAnimation(nullptr, 1);
    // The control run: without a tap the intro is still playing after 1.2 s, so the same wait
    // below can only be enough because of the tap.
    Tick(1.2f);
    EXPECT_TRUE(e->IsTweenSequencePlaying());
    e->CleanUpObjectiveAnimationSequence(false, false);
    EXPECT_FALSE(e->IsTweenSequencePlaying());

    // The intro's last motion ends at 4.1 s: a quarter of that once the first tap is in.
    e->PlayObjectiveIntroAnimation(nullptr, 1);
    e->OnDimmerClicked(nullptr);
    // 4.1 s at four times the speed is about 1.03 s, so 1.2 s covers the whole intro.
    Tick(1.2f);
    EXPECT_FALSE(e->IsTweenSequencePlaying());
    // Cleaned up, the container is back where it stands in the header.
    EXPECT_EQ(e->objectiveContainer->anchoredPosition(), Vector2(0, 0));
}

TEST_F(ObjectiveHeaderTest, ALayoutChangeMidCompletionEndsItWithItsCallbackOnce) {
    auto so = DataAsset::Create<KivoObjectiveHeaderDisplayStatSO>();
    KivoObjectiveHeaderElements* e = Elements(so);
    // Counts callbacks across all three completions in this test, so it should read 1, 2 and 3 in
    // turn.
    int finished = 0;
    e->PlayObjectiveCompleteAnimation(nullptr, [&] { ++finished; });
    Tick(0.5f);
    EXPECT_TRUE(e->IsTweenSequencePlaying());
    EXPECT_EQ(finished, 0);
    const KivoLayout landscape(1, 2, -1, -1);
    // The callback runs inside this call, with no Tick in between, so whoever waits for the
    // completion is not left hanging when the layout changes.
    e->HandleScreenSizeChanged(&landscape);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(e->IsTweenSequencePlaying());
    // Longer than a whole completion, so a callback still pending from the cut sequence would show
    // up here.
    Tick(5);
    EXPECT_EQ(finished, 1);

    // Played through, it ends on its own after drop, gleam and the pause at the end.
    e->PlayObjectiveCompleteAnimation(nullptr, [&] { ++finished; });
    // Places the end between 3.1 and 3.2 s: no callback yet at the first check, one more after
    // another 0.1 s.
    Tick(3.1f);
    EXPECT_EQ(finished, 1);
    Tick(0.1f);
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(e->objectiveCompleteContainer->node().activeSelf());

    // A new intro cuts a completion still playing: its callback runs then, once, and the intro
    // plays alone, untouched by the cut completion's clean-up.
    e->PlayObjectiveCompleteAnimation(nullptr, [&] { ++finished; });
    Tick(0.5f);
    e->PlayObjectiveIntroAnimation(nullptr, 1);
    EXPECT_EQ(finished, 3);
    // Left alone, the cut completion would have ended about 2.7 s into the intro, so 3.0 s goes
    // past that point. It also falls within the rise, from 2.5 to 3.5 s, which is why the
    // container is away from its resting place.
    Tick(3.0f);
    EXPECT_EQ(finished, 3);
    EXPECT_TRUE(e->IsTweenSequencePlaying());
    EXPECT_NE(e->objectiveContainer->anchoredPosition(), Vector2(0, 0));
}

TEST_F(ObjectiveHeaderTest, TheAchievedStepWaitsForItsDelayAndCannotBeSkipped) {
    auto step = MakeShared<KivoObjectiveAchievedSequence>(2.0f);
    EXPECT_FALSE(step->canBeSkipped());
    EXPECT_FALSE(step->canBeAutoSkipped());
    int done = 0;
    // Unowned ties the callback to no owner that could switch it off. It captures done by
    // reference, so done must outlive the step.
    step->StartSequence(KivoIWinningSequence::Action::Unowned([&] { ++done; }));
    Tick(1.9f);
    EXPECT_EQ(done, 0);
    // Cancelling is ignored even with both flags set: the step neither stops nor skips the rest of
    // its delay. It completes between 1.9 and 2.1 s, as the 2 s delay asks.
    step->CancelSequence(true, true);
    Tick(0.2f);
    // Without a header there is nothing to play: it completes as soon as the delay is over.
    EXPECT_EQ(done, 1);

    // Without a delay, and with no header either, the step completes inside StartSequence, so done
    // is 2 with no Tick.
    auto now = MakeShared<KivoObjectiveAchievedSequence>();
    now->StartSequence(KivoIWinningSequence::Action::Unowned([&] { ++done; }));
    EXPECT_EQ(done, 2);
}

}  // namespace

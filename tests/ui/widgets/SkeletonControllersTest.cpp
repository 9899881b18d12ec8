/*
 * A small skeleton is parsed from text, shown by a graphic and driven through its controller.
 * Playing an animation yields a track entry, which carries the completion callback and the named
 * events. Time moves when a test calls Step on the graphic, so what happens at a given moment can
 * be checked exactly. The last test drives the skeleton's alpha through a tweener instead.
 */
#include "WidgetTestKit.h"
#include "engine/scene/Resources.h"
#include "ui/widgets/skeleton/TavoSkeletonControllers.h"

namespace {
// Both animations last 1 s, up to their last key. Only "close" fires the event, at 0.4 s, and the
// default mix of 0.3 s is what the blending checks expect.
constexpr const char* kCurtain = R"(<Skeleton defaultMix="0.3">
  <Bone name="root"/>
  <Slot name="cloth" bone="root" attachment="cloth"/>
  <Skin name="default"><Region slot="cloth" name="cloth" width="10" height="10"/></Skin>
  <Event name="shut"/>
  <Animation name="close"><EventKey time="0.4" name="shut"/><Rotate bone="root"><Key time="0"/><Key time="1" value="10"/></Rotate></Animation>
  <Animation name="open"><Rotate bone="root"><Key time="0"/><Key time="1" value="-10"/></Rotate></Animation>
</Skeleton>)";

class SkeletonControllersTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The path given here must match skeletonPath below, as that is how the asset finds its
        // data.
        Resources::Add("test/curtain", SkeletonData::Parse(kCurtain, "curtain.skeleton"));
        asset = DataAsset::Create<TavoSkeletonDataAsset>();
        asset->skeletonPath = "test/curtain";
        RectTransform* rt = Rt("Curtain");
        graphic = rt->node().AddComponent<TavoSkeletonGraphic>();
        graphic->AssignSkeleton(asset, "");
        // Added after the graphic, on the same node, so that the controller can find it there
        // without being given it.
        controller = rt->node().AddComponent<TavoSkeletonGraphicController>();
    }
    Shared<TavoSkeletonDataAsset> asset;
    TavoSkeletonGraphic* graphic = nullptr;
    TavoSkeletonGraphicController* controller = nullptr;
    std::vector<bool> completions;
    // The flag passed on is true when the animation was interrupted and false when it ran to its
    // end. The delegate refers to the fixture, so it must not be called after the test.
    TavoSkeletonTrackEntry::OnTrackEntryCompleted Record() {
        return TavoSkeletonTrackEntry::OnTrackEntryCompleted::Unowned([this](bool i) { completions.push_back(i); });
    }
};

TEST_F(SkeletonControllersTest, ControllerFindsItsSkeletonAndAnswersQueries) {
    EXPECT_EQ(controller->skeletonComponent.get(), graphic);
    EXPECT_EQ(graphic->skeleton()->skin()->name, "default");
    EXPECT_TRUE(controller->HasAnimationWithName("open"));
    EXPECT_FALSE(controller->HasAnimationWithName("Open"));
    EXPECT_EQ(controller->GetAllAnimationNames(), (std::vector<std::string>{"close", "open"}));
    EXPECT_FALSE(controller->PlayAnimationImmediately("missing", 0, false, false));
    auto e = controller->PlayAnimationImmediately("close", 1, false, false);
    ASSERT_TRUE(e);
    // Tracks are told apart by index: the animation plays on track 1, so the query for track 0
    // says no.
    EXPECT_TRUE(controller->IsTrackPlayingAnimation("close", 1));
    EXPECT_FALSE(controller->IsTrackPlayingAnimation("close", 0));
    EXPECT_TRUE(controller->IsAnyTrackPlayingAnimation("close"));
    EXPECT_NEAR(e->trackEntry->mixDuration, 0.3f, 1e-6f);  // the runtime's mix kept without no-blend
    // The last argument switches blending off, which sets the mix to 0 in place of the skeleton's
    // 0.3.
    EXPECT_EQ(controller->PlayAnimationImmediately("open", 1, false, true)->trackEntry->mixDuration, 0);
}

TEST_F(SkeletonControllersTest, CompletionIsReportedOnceAsInterruptedOrNot) {
    auto first = controller->PlayAnimationImmediately("close", 0, false, false);
    first->SetOnCompletedCallback(Record());
    graphic->Step(0.5f);
    // "close" is at 0.5 s of its 1 s when another animation takes its track, so its callback
    // receives true.
    controller->PlayAnimationImmediately("open", 0, false, false);
    EXPECT_EQ(completions, std::vector<bool>{true});

    completions.clear();
    auto second = controller->GetTrackWithIndex(0);
    // A second wrapper around the entry already playing is enough to hear of its completion; it
    // need not be the object that PlayAnimationImmediately returned.
    auto wrapped = std::make_shared<TavoSkeletonTrackEntry>(second);
    wrapped->SetOnCompletedCallback(Record());
    // Stepping 1.1 s runs past the end of the 1 s animation, so this counts as finished and not as
    // interrupted.
    graphic->Step(1.1f);
    EXPECT_EQ(completions, std::vector<bool>{false});
    controller->StopAllAnimations();  // the later dispose runs nothing
    EXPECT_EQ(completions, std::vector<bool>{false});
}

TEST_F(SkeletonControllersTest, ACallbackThatPlaysOnTheSameTrackIsNotRunAgain) {
    auto e = controller->PlayAnimationImmediately("close", 0, false, false);
    int calls = 0;
    e->SetOnCompletedCallback(TavoSkeletonTrackEntry::OnTrackEntryCompleted::Unowned([&](bool) {
        ++calls;
        controller->PlayAnimationImmediately("open", 0, false, false);
    }));
    // Replacing "close" interrupts it and runs the callback, which starts "open" on the same track
    // while the replacement is still going on. The entry must count as reported by then, or the
    // inner call would run the callback again without end.
    controller->PlayAnimationImmediately("open", 0, false, false);
    EXPECT_EQ(calls, 1);
}

TEST_F(SkeletonControllersTest, NamedEventsReachTheirListeners) {
    auto e = controller->PlayAnimationImmediately("close", 0, false, false);
    KivoEvent<>& shut = e->GetEventForTrigger("shut");
    // Asking twice for a name gives the same event object, so listeners added through either
    // reference are heard.
    EXPECT_EQ(&shut, &e->GetEventForTrigger("shut"));
    int heard = 0;
    struct Owner : Lifetime {
    } owner;
    shut.Subscribe({&owner, [&] { ++heard; }});
    graphic->Step(0.3f);
    EXPECT_EQ(heard, 0);
    // The two steps add up to 0.5 s, which passes the key at 0.4 s; the first, at 0.3 s, stopped
    // short of it.
    graphic->Step(0.2f);
    EXPECT_EQ(heard, 1);
}

TEST_F(SkeletonControllersTest, AlphaTweenerWritesTheClampedFactor) {
    TavoSkeletonAlphaTweener t(controller, 1, 0, 1, 0, KivoTweenerBase::TweenEasing::Linear, nullptr,
                               KivoTweenerBase::PlayStyle::Once, nullptr, KivoTweenerBase::NO_RUNTIME_LIMIT);
    // Going linearly from 1 to 0, a quarter of the way gives 0.75. A factor of 1.5 is held at 1,
    // so alpha stops at 0 and does not turn negative.
    t.SampleTween(0.25f, false);
    EXPECT_NEAR(graphic->skeleton()->color.a, 0.75f, 1e-6f);
    t.SampleTween(1.5f, false);
    EXPECT_NEAR(graphic->skeleton()->color.a, 0, 1e-6f);
}
}  // namespace

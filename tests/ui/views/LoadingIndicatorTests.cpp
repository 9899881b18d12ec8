// The loading indicator's count of operations, its delayed spinner, cancelling, and the
// background double's fade.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <string>
#include <vector>

#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoLoadingIndicator.h"

namespace {
// Drives a loading indicator built by hand from bare nodes, with time moved only by explicit ticks
// of a timer manager. Starting an operation blocks input at once and returns an id, while the
// spinner is asked for only after a delay; stopping the last operation unblocks input and asks for
// the spinner to go. Those visibility requests are recorded in `shows` in the order they come. The
// later tests cover the background double's fade, which runs on the tween manager instead, and the
// shipped templates.
class LoadingIndicatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        Node* n = Node::Create("Loading", nullptr, &RectTransform::StaticType());
        // The node stays inactive until its references and delegate are set, so the indicator is
        // not activated half wired.
        n->SetActive(false);
        Node* blocker = Node::Create("blocker", n, &RectTransform::StaticType());
        Node* visuals = Node::Create("visuals", n, &RectTransform::StaticType());
        Node* cancel = Node::Create("cancel", n, &RectTransform::StaticType());
        cancel->AddComponent<Button>();
        indicator = n->AddComponent<KivoLoadingIndicator>();
        indicator->inputBlocker = Ref<Node>(blocker);
        indicator->visuals = Ref<Node>(visuals);
        indicator->cancelButton = Ref<Button>(cancel->GetComponent<Button>());
        indicator->setVisibilityDelegate =
            Delegate<void(bool)>::Unowned([this](bool shown) { shows.push_back(shown); });
        n->SetActive(true);
    }
    void TearDown() override { SceneManager::instance().Reset(); }
    void Tick(float seconds) { timers->DoUpdate({seconds, seconds}); }
    bool Blocked() const { return indicator->inputBlocker->activeSelf(); }

    KivoTimerManager* timers = nullptr;
    KivoLoadingIndicator* indicator = nullptr;
    std::vector<bool> shows;
};

// Makes a callback that adds one to `n` each time it runs. It keeps a reference, so `n` must
// outlive the operation it is given to.
KivoLoadingIndicator::OnLoadingCancelled Count(int& n) {
    return KivoLoadingIndicator::OnLoadingCancelled::Unowned([&n] { ++n; });
}
}  // namespace

TEST_F(LoadingIndicatorTest, ShortWaitBlocksTouchesButNeverShowsTheSpinner) {
    EXPECT_FALSE(Blocked());
    int called = 0;
    const uint32_t id = indicator->StartLoading(Count(called), 0.5f);
    EXPECT_EQ(id, 1u);
    EXPECT_TRUE(Blocked());
    // Only 0.2 of the 0.5 seconds have passed, so the spinner's delay is still running when the
    // operation stops.
    Tick(0.2f);
    indicator->StopLoading(id);
    EXPECT_FALSE(Blocked());
    // The callback runs on an ordinary stop too, not only when the user cancels.
    EXPECT_EQ(called, 1);
    // This brings the total to 1.2 seconds, well past the delay; a timer left behind by the stop
    // would add a true to `shows`.
    Tick(1.0f);
    EXPECT_EQ(shows, (std::vector<bool>{false}));  // only the final pop request
}

TEST_F(LoadingIndicatorTest, AdPlacementShowsOnTheNextTick) {
    // The last argument overrides the 5 second delay: a tick of 0.01 seconds is enough to show the
    // spinner.
    indicator->StartLoading({}, 5.0f, true, true);
    Tick(0.01f);
    EXPECT_EQ(shows, (std::vector<bool>{true}));
}

TEST_F(LoadingIndicatorTest, StaleOrForeignIdsDoNotLowerTheCount) {
    const uint32_t a = indicator->StartLoading();
    // With two operations running, a repeated stop of the first that lowered the count would bring
    // it to 0 and unblock input while the second still runs.
    const uint32_t b = indicator->StartLoading();
    indicator->StopLoading(a);
    indicator->StopLoading(a);   // already stopped
    indicator->StopLoading(99);  // never issued
    indicator->StopLoading(0);
    EXPECT_EQ(indicator->loadingOperationCount(), 1);
    EXPECT_TRUE(Blocked());
    indicator->StopLoading(b);
    EXPECT_EQ(indicator->loadingOperationCount(), 0);
    EXPECT_FALSE(Blocked());
}

TEST_F(LoadingIndicatorTest, NotCancellableOperationHidesCancelUntilItStops) {
    // The third argument makes this operation not cancellable, and one such operation hides the
    // button for all that run beside it.
    const uint32_t locked = indicator->StartLoading({}, 0.5f, false);
    const uint32_t open = indicator->StartLoading();
    EXPECT_FALSE(indicator->cancelButton->node().activeSelf());
    EXPECT_TRUE(indicator->HandleBackButtonPressed());  // consumed, does nothing
    EXPECT_EQ(indicator->loadingOperationCount(), 2);
    indicator->StopLoading(open);  // a cancelled-then-stopped id of another flow cannot free it
    EXPECT_FALSE(indicator->cancelable());
    indicator->StopLoading(locked);
    EXPECT_TRUE(indicator->cancelable());
    EXPECT_TRUE(indicator->cancelButton->node().activeSelf());
}

TEST_F(LoadingIndicatorTest, CancelRunsEveryCallbackOnceEvenWhenOneThrowsOrStartsAnother) {
    int a = 0, c = 0;
    const uint32_t first = indicator->StartLoading(Count(a));
    indicator->StartLoading(
        KivoLoadingIndicator::OnLoadingCancelled::Unowned([] { throw std::runtime_error("boom"); }));
    // Stays 0 unless the third callback runs, which shows that the throw in the second did not end
    // the round.
    uint32_t restarted = 0;
    indicator->StartLoading(
        KivoLoadingIndicator::OnLoadingCancelled::Unowned([&] { restarted = indicator->StartLoading(Count(c)); }));
    // The exception is expected as a reported error; it must not escape from the click below.
    ExpectError("boom");
    indicator->cancelButton->onClick.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_NE(restarted, 0u);
    EXPECT_EQ(indicator->loadingOperationCount(), 1);  // only the one started from a callback
    EXPECT_TRUE(Blocked());
    indicator->StopLoading(first);  // spent by the cancel
    EXPECT_EQ(indicator->loadingOperationCount(), 1);
    indicator->StopLoading(restarted);
    // The restarted operation's callback runs on this stop, and the single call shows that the
    // cancel did not run it as well.
    EXPECT_EQ(c, 1);
    EXPECT_FALSE(Blocked());
}

TEST_F(LoadingIndicatorTest, BackgroundDoubleFadesAndShowsOpaqueAgain) {
    // The fade advances only when this manager is updated, so the test decides how much of it has
    // passed.
    auto* tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
    tweens->DoFirstUpdate();
    Node* n = Node::Create("Background", nullptr, &RectTransform::StaticType());
    auto* group = n->AddComponent<CanvasGroup>();
    auto* dummy = n->AddComponent<KivoLoadingScreenBackgroundDummy>();
    dummy->canvasGroup = Ref<CanvasGroup>(group);
    dummy->Show();
    bool done = false;
    dummy->Dismiss(false, [&] { done = true; });
    // The fade is unfinished after 0.5 seconds and finished by 0.7, so its end is bracketed
    // without relying on the exact frame.
    for (int i = 0; i < 5; ++i) tweens->DoUpdate({0.1f, 0.1f});
    EXPECT_FALSE(done);
    for (int i = 0; i < 2; ++i) tweens->DoUpdate({0.1f, 0.1f});
    EXPECT_TRUE(done);
    EXPECT_FALSE(dummy->isVisible());
    EXPECT_FALSE(n->activeSelf());
    // The fade lowered the group's alpha, so showing again has to restore it or the background
    // would come back invisible.
    dummy->Show();
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    bool now = false;
    // An immediate dismissal calls back before it returns; no tween update comes in between.
    dummy->Dismiss(true, [&] { now = true; });
    EXPECT_TRUE(now);
}

// The shipped indicator and dimmer templates load, and the dimmer darkens and clears.
TEST(ViewTemplatesTest, IndicatorAndDimmersFromContent) {
    StaticReset::RunAll();
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
    canvas->AddComponent<Canvas>();
    auto* indicator = Instantiate<KivoLoadingIndicator>(Template::Load("ui/views/LoadingIndicator"), canvas);
    ASSERT_NE(indicator, nullptr);
    EXPECT_FALSE(indicator->visuals->activeSelf());
    EXPECT_FALSE(indicator->inputBlocker->activeSelf());
    auto* dimmer = Instantiate<KivoBackgroundDimmer>(Template::Load("ui/views/BackgroundDimmer"), canvas);
    ASSERT_NE(dimmer, nullptr);
    // There is no tween manager in this test, so the immediate form is used and the colour can be
    // read straight away.
    dimmer->Dim(true);
    EXPECT_TRUE(dimmer->isVisible());
    EXPECT_FLOAT_EQ(dimmer->target->color().a, 0.75f);
    int taps = 0;
    dimmer->onClicked =
        KivoBackgroundDimmer::OnBackgroundDimmerClicked::Unowned([&](KivoBackgroundDimmer*) { ++taps; });
    dimmer->OnEventTriggerClicked();
    EXPECT_EQ(taps, 1);
    dimmer->Clear(true);
    EXPECT_FALSE(dimmer->isVisible());
    EXPECT_NE(Instantiate<KivoBackgroundDimmerShared>(Template::Load("ui/views/SharedBackgroundDimmer"), canvas),
              nullptr);
    // This test has no fixture, so it clears the scene and puts the content roots back itself.
    SceneManager::instance().Reset();
    Resources::SetRoots({"content", "build/content"});
    ContentLoader::instance().Reload();
}

TEST_F(LoadingIndicatorTest, AVisibilityCallbackWhoseOwnerIsGoneIsSkipped) {
    struct Owner : Lifetime {
        std::vector<bool> heard;
        void Heard(bool v) { heard.push_back(v); }
    };
    auto owner = std::make_unique<Owner>();
    // Bound to an owner, unlike the Unowned delegates above, so the delegate can tell when its
    // target has been destroyed.
    indicator->setVisibilityDelegate = Delegate<void(bool)>(owner.get(), &Owner::Heard);
    const uint32_t id = indicator->StartLoading({}, 0.1f);
    Tick(0.2f);
    EXPECT_EQ(owner->heard, (std::vector<bool>{true}));
    // The owner goes while the operation still runs and the indicator still holds the delegate.
    owner.reset();
    indicator->StopLoading(id);  // the pop request goes nowhere
    EXPECT_FALSE(Blocked());
}

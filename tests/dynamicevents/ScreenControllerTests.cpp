/*
 * Shows paged event screens and the start popup on a test view stack and checks what they report
 * back. The controllers pass page changes on to their instanced layouts, and small recording pages
 * count openings and cancelled animations. Layouts are wired by hand, then the controller is
 * initialised, and only then is it shown. Callbacks write into a list, so the tests can check both
 * the order in which they ran and that none ran twice.
 */
#include <gtest/gtest.h>

#include "TestEventType.h"
#include "dynamicevents/ui/TavoDynamicEventScreenControllerBase.h"
#include "dynamicevents/ui/TavoDynamicEventScreenPagedContentView.h"
#include "dynamicevents/ui/TavoDynamicEventStartControllerBase.h"
#include "engine/base/Clock.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "support/ViewStackFixture.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

/// A page that records what the element asks of it.
class TestMainPage : public TavoDynamicEventMainScreenContentView {
    CORVANE_OBJECT(TestMainPage, TavoDynamicEventMainScreenContentView)
  public:
    int cancels = 0, opens = 0;
    std::function<void()> pendingAnimations;
    void LogEventPageOpened(TavoIDynamicEventInstance*, std::string_view) override { ++opens; }
    // Holds the completion callback instead of running it, which leaves the page in mid-animation
    // until the test decides that it ends.
    void DoEventAnimations(std::function<void()> onComplete) override { pendingAnimations = std::move(onComplete); }
    void CancelAnimations() override { ++cancels; }
};
REFLECT(TestMainPage) {}

class TestHistoryPage : public TavoDynamicEventScreenPagedContentView {
    CORVANE_OBJECT(TestHistoryPage, TavoDynamicEventScreenPagedContentView)
  public:
    int cancels = 0, opens = 0;
    void LogEventPageOpened(TavoIDynamicEventInstance*, std::string_view) override { ++opens; }
    // Unlike the main page, this one finishes its animations at once. The check allows for a
    // caller that passes no callback.
    void DoEventAnimations(std::function<void()> onComplete) override {
        if (onComplete) onComplete();
    }
    void CancelAnimations() override { ++cancels; }
};
REFLECT(TestHistoryPage) {}

/// Never added to any screen.
class TestMissingPage : public TestHistoryPage {
    CORVANE_OBJECT(TestMissingPage, TestHistoryPage)
};
REFLECT(TestMissingPage) {}

// Adds a history page to the pages the base element provides. Closing is merely counted and the
// element's back handler does nothing, so neither dismisses the screen from here.
class TestPagedElement : public TavoDynamicEventScreenPagedElementBase {
    CORVANE_OBJECT(TestPagedElement, TavoDynamicEventScreenPagedElementBase)
  public:
    Ref<TestHistoryPage> historyView;
    int closes = 0;
    // The base runs first and the history page is appended to its list, so the page can then be
    // found by type. An element without a history view keeps just the base's pages.
    void PopulateContentViewsAndFooter() override {
        TavoDynamicEventScreenPagedElementBase::PopulateContentViewsAndFooter();
        if (!historyView) return;
        allContentViews.emplace_back(historyView.get());
        historyView->Init(eventManager, optionalEventInstance, this);
    }
    void OnCloseButtonPressed() override { ++closes; }
    void OnBackButtonPressed() override {}
    // The element knows its controller through an interface, while PlayAnimationCallback belongs
    // to the core class, hence the dynamic_cast. A controller that is not built on the core is
    // left alone.
    void OnViewShown() override {
        if (auto* core = dynamic_cast<TavoDynamicEventScreenControllerCore*>(
                static_cast<TavoIDynamicEventScreenController*>(TavoDynamicEventScreenElementBase::controller)))
            core->PlayAnimationCallback();
    }
};
REFLECT(TestPagedElement) {}

class TestPagedController : public TavoDynamicEventScreenPagedControllerBase<TestPagedElement> {
    CORVANE_OBJECT(TestPagedController, Behaviour)
};
REFLECT(TestPagedController) {}

// Adds nothing to the base; it gives the start controller template a concrete element type.
class TestStartElement : public TavoDynamicEventStartElementBase {
    CORVANE_OBJECT(TestStartElement, TavoDynamicEventStartElementBase)
};
REFLECT(TestStartElement) {}

class TestStartController : public TavoDynamicEventStartControllerBase<TestStartElement> {
    CORVANE_OBJECT(TestStartController, Behaviour)
};
REFLECT(TestStartController) {}

namespace {

// Plain pointers for the tests to look through. They do not keep the components alive.
struct Layout {
    TestPagedElement* element;
    TestMainPage* main;
    TestHistoryPage* history;
};

// Builds one layout below the controller's node and wires its pages by hand. Call it before Init,
// which opens a page on each instanced layout and needs the views in place by then.
Layout AddLayout(TestPagedController& controller) {
    Node* node = Node::Create("Layout", &controller.node());
    auto* element = node->AddComponent<TestPagedElement>();
    auto* main = Node::Create("Main", node)->AddComponent<TestMainPage>();
    auto* history = Node::Create("History", node)->AddComponent<TestHistoryPage>();
    element->mainView = Ref<TavoDynamicEventMainScreenContentView>(main);
    element->historyView = Ref<TestHistoryPage>(history);
    controller.instancedLayouts.emplace_back(element);
    return {element, main, history};
}

class ScreenControllerTest : public ViewStackFixture {
  protected:
    // 04:30 UTC is 10:00 local on 6 March 2024. The clock has to be set before StartNewEvent,
    // because the event's start and its end a day later are read from it.
    void SetUp() override {
        ViewStackFixture::SetUp();
        Clock::Set(
            std::make_shared<ManualClock>(DateTime(2024, 3, 6, 4, 30, 0, DateTimeKind::Utc), TimeSpan::FromHours(5.5)));
        instance.StartNewEvent(Clock::current().Now(), Clock::current().Now().AddDays(1), Clock::current().Now());
    }
    void TearDown() override {
        Clock::Set(nullptr);
        ViewStackFixture::TearDown();
    }
    // The declaration order matters: the manager is built from the schedule, and the instance from
    // the manager's address, the definition and the schedule. Destruction runs the other way, so
    // the instance goes before the manager it points to.
    Shared<TestDynamicSchedule> schedule = MakeShared<TestDynamicSchedule>();
    TestDynamicManager manager{schedule};
    Shared<TestDynamicDefinition> definition = TestDynamicDefinition::Make("weekly");
    TestDynamicInstance instance{&manager, definition, schedule};
};

// Both layouts follow each page change, so a hidden one is already on the right page if it is
// displayed later. Counting openings on the displayed layout alone keeps one visit from being
// logged once per layout.
TEST_F(ScreenControllerTest, PagesSwitchOnEveryLayoutButOnlyTheShownOneReportsTheOpening) {
    auto* controller =
        Node::Create("Screen", nullptr, &RectTransform::StaticType())->AddComponent<TestPagedController>();
    Layout shown = AddLayout(*controller), hidden = AddLayout(*controller);
    controller->setCurrentlyDisplayedElement(shown.element);

    // The type argument chooses the opening page, here the history page in place of the main one.
    controller->Init<TestHistoryPage>(&manager, &instance, "Menu", {}, false);
    EXPECT_EQ(shown.history->opens, 1);
    EXPECT_EQ(hidden.history->opens, 0) << "a layout that is not displayed switches silently";
    EXPECT_TRUE(shown.history->node().activeSelf());
    EXPECT_FALSE(shown.main->node().activeSelf());
    EXPECT_EQ(hidden.element->currentPageView.get(), hidden.history);

    // Asking for the page already shown changes nothing: no second opening is logged and its
    // animations are not cancelled.
    controller->ShowPage<TestHistoryPage>("Again");
    EXPECT_EQ(shown.history->opens, 1) << "the page already shown is not opened again";
    EXPECT_EQ(shown.history->cancels, 0);

    controller->ShowPage<TavoDynamicEventMainScreenContentView>("Back");
    EXPECT_EQ(shown.history->cancels, 1) << "the page left cancels its animations";
    EXPECT_EQ(shown.main->opens, 1);
    EXPECT_TRUE(shown.main->node().activeSelf());

    {
        // The missing page derives from the history page, but a history page does not satisfy a
        // request for the derived type. The error is expected inside this block alone.
        ExpectErrors error("TavoDynamicEventScreenElement.ShowPage: page is null");
        controller->ShowPage<TestMissingPage>("Nowhere");
    }
    EXPECT_EQ(shown.element->currentPageView.get(), shown.main) << "an unknown page leaves the current one";
    EXPECT_EQ(controller->GetCurrentlyDisplayedElement(), shown.element);
}

// Added callbacks run in the order they were added, and the callback given to Init comes last.
// Leaving the screen while animations are still going has to flush them too, or whatever waits on
// them would hang.
TEST_F(ScreenControllerTest, AnimationCallbacksRunOnceAndBeforeTheScreenIsDone) {
    auto* controller =
        Node::Create("Screen", nullptr, &RectTransform::StaticType())->AddComponent<TestPagedController>();
    Layout shown = AddLayout(*controller);
    controller->setCurrentlyDisplayedElement(shown.element);
    std::vector<std::string> order;
    // Without a type argument the main page opens, which is the page that holds back its animation
    // callback.
    controller->Init(
        &manager, &instance, "Menu", [&] { order.push_back("done"); }, false);
    EXPECT_TRUE(controller->isFirstHubOpen);
    controller->AddAnimationCallback([&] { order.push_back("first"); });
    controller->AddAnimationCallback([&] { order.push_back("second"); });

    ui->ShowView(controller);
    Tick(1);
    ASSERT_TRUE(shown.main->pendingAnimations) << "the main page's animations start once the screen shows";
    EXPECT_TRUE(order.empty());

    // The main page's animations have not ended here, so it is the dismissal that runs the two
    // waiting callbacks, followed by "done".
    EXPECT_TRUE(controller->HandleBackButtonPressed());
    Tick(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "done"}));
    shown.main->pendingAnimations();  // animations that end after the dismissal add nothing
    // The queue was emptied by the dismissal, so playing it again leaves the list at three
    // entries.
    controller->PlayAnimationCallback();
    EXPECT_EQ(order.size(), 3u);

    // A fresh controller on the same event instance already finds the first opening used up, so
    // that fact is kept outside the controller.
    auto* again = Node::Create("Screen", nullptr, &RectTransform::StaticType())->AddComponent<TestPagedController>();
    AddLayout(*again);
    again->Init(&manager, &instance, "Menu", {}, false);
    EXPECT_FALSE(again->isFirstHubOpen) << "only the occurrence's first screen counts as the first open";
}

// The popup has two answers, go and later. The let's go button gives the first; the later button,
// the back key and a click on the dimmed background all give the second.
TEST_F(ScreenControllerTest, StartPopupAnswersEachWayOfClosingOnce) {
    // The popup's callbacks hold a reference to the list passed in, so that list has to outlive
    // the popup.
    auto make = [&](std::vector<std::string>& calls) {
        Node* node = Node::Create("Start", nullptr, &RectTransform::StaticType());
        auto* popup = node->AddComponent<TestStartController>();
        Node* layout = Node::Create("Layout", node);
        auto* element = layout->AddComponent<TestStartElement>();
        element->tryLaterButton = Ref<KivoTMPButton>(Node::Create("Later", layout)->AddComponent<KivoTMPButton>());
        element->letsGoButton = Ref<KivoTMPButton>(Node::Create("Go", layout)->AddComponent<KivoTMPButton>());
        popup->bgDim = Ref<KivoBackgroundDimmer>(Node::Create("Dim", node)->AddComponent<KivoBackgroundDimmer>());
        popup->instancedLayouts.emplace_back(element);
        popup->setCurrentlyDisplayedElement(element);
        popup->Populate(
            &instance, [&] { calls.push_back("go"); }, true, [&] { calls.push_back("later"); });
        ui->ShowView(popup);
        Tick(1);
        return std::pair{popup, element};
    };
    struct Case {
        const char* how;
        // Most rows act on the popup or its element directly; the back key goes through the view
        // stack instead, as it would on a device.
        std::function<void(TestStartController&, TestStartElement&)> close;
        std::vector<std::string> expected;
    } cases[] = {
        {"let's go", [](auto&, auto& e) { e.letsGoButton->onClick.Invoke(); }, {"go"}},
        {"try later", [](auto&, auto& e) { e.tryLaterButton->onClick.Invoke(); }, {"later"}},
        {"back key", [&](auto&, auto&) { EXPECT_TRUE(ui->OnAndroidBackButtonPressed()); }, {"later"}},
        {"dim", [](auto& p, auto&) { p.bgDim->onClicked.Invoke(p.bgDim.get()); }, {"later"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> calls;
        auto [popup, element] = make(calls);
        // This reference does not keep the popup alive; it turns false once the popup is
        // destroyed. It is taken before closing, while the raw pointer is still valid.
        Ref<TestStartController> alive(popup);
        c.close(*popup, *element);
        Tick(1);
        // Comparing the whole list catches a second answer as well as a wrong one.
        EXPECT_EQ(calls, c.expected) << c.how;
        EXPECT_FALSE(alive) << c.how << ": the popup is gone";
        // The stack has to be empty again, since the next case shows its own popup on it.
        EXPECT_FALSE(ui->IsViewDisplayed()) << c.how;
    }
}

}  // namespace

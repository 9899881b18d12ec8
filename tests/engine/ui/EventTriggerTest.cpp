/*
 * Feeds mouse input to an EventTrigger and checks which callbacks run, in what order and with
 * which positions. The fixture puts the trigger on an image that covers a parent of the same size,
 * and the parent carries a DragCounter, so drag events the trigger has no entry for show up in the
 * parent's counts. Entries made through Log append the name of their kind to one shared list,
 * which the tests compare with the expected sequence.
 */
#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"

namespace {
/// Drags of whatever lies above a trigger: stands for a scroll view.
class DragCounter : public Behaviour, public BeginDragHandler, public DragHandler, public EndDragHandler {
    CORVANE_OBJECT(DragCounter, Behaviour)
  public:
    int begun = 0, dragged = 0, ended = 0;
    void OnBeginDrag(PointerEvent&) override { ++begun; }
    void OnDrag(PointerEvent&) override { ++dragged; }
    void OnEndDrag(PointerEvent&) override { ++ended; }
};
}  // namespace
REFLECT(DragCounter) {}

namespace {
class EventTriggerTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        area = Rt("Area", nullptr, {400, 300});
        counter = area->node().AddComponent<DragCounter>();
        RectTransform* inner = Rt("Inner", &area->node(), {400, 300});
        // The image gives the pointer something to hit. The area has no graphic of its own here,
        // so its counter hears only what is passed up from this node.
        inner->node().AddComponent<Image>();
        trigger = inner->node().AddComponent<EventTrigger>();
        Frame();
    }
    // The callback captures the fixture without an owner, so it must not run once the fixture is
    // gone.
    void Log(EventTrigger::Kind kind) {
        trigger->Add(kind, EventTrigger::Callback::Unowned(
                               [this, kind](PointerEvent&) { seen.push_back(std::string(EnumName(kind))); }));
    }
    // Runs a frame after feeding the input, as Release and MoveTo do, so each step of a gesture is
    // handled in its own frame.
    void Press(Vector2 p) {
        Input::FeedMouseButton(0, true, p);
        Frame();
    }
    void Release(Vector2 p) {
        Input::FeedMouseButton(0, false, p);
        Frame();
    }
    void MoveTo(Vector2 p) {
        Input::FeedMouseMove(p);
        Frame();
    }

    RectTransform* area = nullptr;
    DragCounter* counter = nullptr;
    EventTrigger* trigger = nullptr;
    // Grows across gestures within a test, so clear it before checking a second one. Each test
    // starts with an empty list because gtest builds a new fixture for it.
    std::vector<std::string> seen;
};

TEST_F(EventTriggerTest, TapAndDragReachTheirEntriesInOrder) {
    for (auto kind : {EventTrigger::Kind::PointerDown, EventTrigger::Kind::PointerUp, EventTrigger::Kind::PointerClick,
                      EventTrigger::Kind::BeginDrag, EventTrigger::Kind::Drag, EventTrigger::Kind::EndDrag})
        Log(kind);
    Tap({400, 300});
    EXPECT_EQ(seen, (std::vector<std::string>{"PointerDown", "PointerUp", "PointerClick"}));

    seen.clear();
    Press({400, 300});
    // This first move yields both BeginDrag and a Drag; the second adds one more Drag.
    MoveTo({460, 300});
    MoveTo({480, 300});
    Release({480, 300});
    // A drag takes the pointer: no click, the drag ends after the up.
    EXPECT_EQ(seen, (std::vector<std::string>{"PointerDown", "BeginDrag", "Drag", "Drag", "PointerUp", "EndDrag"}));
    // The trigger has entries for the drag kinds, so nothing reaches the parent.
    EXPECT_EQ(counter->begun, 0);
}

TEST_F(EventTriggerTest, KindsWithoutEntriesGoOnToTheParent) {
    Log(EventTrigger::Kind::PointerClick);
    Press({400, 300});
    MoveTo({460, 300});
    Release({460, 300});
    EXPECT_EQ(counter->begun, 1);
    EXPECT_GE(counter->dragged, 1);
    EXPECT_EQ(counter->ended, 1);
    EXPECT_TRUE(seen.empty());

    // A tap under a parent button clicks the trigger and leaves the button alone.
    int buttonClicks = 0;
    // The area becomes clickable only now, after the drag checks.
    area->node().AddComponent<Image>();
    auto* button = area->node().AddComponent<Button>();
    button->onClick.AddListener(Delegate<void()>::Unowned([&] { ++buttonClicks; }));
    Tap({400, 300});
    EXPECT_EQ(seen, (std::vector<std::string>{"PointerClick"}));
    EXPECT_EQ(buttonClicks, 0);
    // Cleared, the click goes on to the button.
    trigger->Clear(EventTrigger::Kind::PointerClick);
    Tap({400, 300});
    EXPECT_EQ(buttonClicks, 1);
}

TEST_F(EventTriggerTest, EntriesChangedByACallbackTakeEffectFromTheNextEvent) {
    int clicks = 0;
    trigger->Add(EventTrigger::Kind::PointerClick, EventTrigger::Callback::Unowned([&](PointerEvent&) {
                     ++clicks;
                     // Removes the very entry that is running. The clear must come before the add,
                     // or the new PointerDown entry would go too.
                     trigger->Clear();
                     trigger->Add(EventTrigger::Kind::PointerDown,
                                  EventTrigger::Callback::Unowned([&](PointerEvent&) { clicks += 10; }));
                 }));
    Tap({400, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(trigger->Count(EventTrigger::Kind::PointerClick), 0u);
    EXPECT_EQ(trigger->Count(EventTrigger::Kind::PointerDown), 1u);
    Tap({400, 300});
    // The first tap gave 1; the second adds 10 on its press and has no click entry left: 1 + 10 =
    // 11.
    EXPECT_EQ(clicks, 11);
}

TEST_F(EventTriggerTest, PositionEntriesAreToldWhereThePointerIs) {
    std::vector<Vector2> downs, drags;
    trigger->Add(EventTrigger::Kind::PointerDown,
                 EventTrigger::PositionCallback::Unowned([&](Vector2 p) { downs.push_back(p); }));
    trigger->Add(EventTrigger::Kind::Drag,
                 EventTrigger::PositionCallback::Unowned([&](Vector2 p) { drags.push_back(p); }));
    Press({390, 310});
    MoveTo({450, 310});
    Release({450, 310});
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], Vector2(390, 310));
    // One move gives one Drag, told the pointer's current place and not where the press began;
    // releasing at the same point adds none.
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0], Vector2(450, 310));
}

TEST_F(EventTriggerTest, AnOwnerThatDiesTakesItsEntryWithIt) {
    // A separate node, so destroying it leaves the trigger alive and only the entry can be what
    // went away.
    Node* owner = Node::Create("Owner");
    int downs = 0;
    trigger->Add(EventTrigger::Kind::PointerDown, EventTrigger::Callback(owner, [&](PointerEvent&) { ++downs; }));
    Tap({400, 300});
    EXPECT_EQ(downs, 1);
    Destroy(owner);
    Frame();
    Tap({400, 300});
    EXPECT_EQ(downs, 1);
}
}  // namespace

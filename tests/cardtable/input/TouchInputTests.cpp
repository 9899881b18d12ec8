/*
 * Feeds touch samples in screen pixels to the touch input manager and checks which taps, drags,
 * drops and selections come out. The test subclass opens the sample method, answers the manager's
 * questions from public fields and counts its callbacks. The fixture builds a camera, stacks and
 * cards with meshes and colliders, so touches have real objects to hit. A sample with true starts
 * or continues a touch and one with false ends it, so tests call Down, send more true samples to
 * move the finger, then call Up. Short tests of the card group, the intersection order and the
 * undo delay follow.
 */
#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/input/KivoHoldUndoBehavior.h"
#include "cardtable/input/KivoTouchCardGroup.h"
#include "cardtable/input/KivoTouchInputManager.h"
#include "engine/base/StaticReset.h"
#include "engine/input/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {

using Rank = KivoCard::Rank;
using Suit = KivoCard::Suit;

/// A stack whose hit rect is a card-sized area round its place, empty or not.
class TestStack : public KivoCardStack {
    CORVANE_OBJECT(TestStack, KivoCardStack)
  public:
    // Centred on the stack: one at (90, 0) covers x from 40 to 140 and y from -75 to 75.
    Rect GetHitRect() override {
        const Vector3 p = transform().position();
        return Rect{p.x - 50, p.y - 75, 100, 150};
    }
};

class TestInput : public KivoTouchInputManager {
    CORVANE_OBJECT(TestInput, KivoTouchInputManager)
  public:
    using KivoTouchInputManager::ProcessTouchSample;
    // Stacks come in the order they were added, which matters where the first one that accepts a
    // tapped group wins.
    std::vector<Ref<KivoCardStack>> AllStacks() override { return stacks; }
    Camera* GetGameCamera() override { return camera.get(); }
    bool CanCardsBeTouchedRightNow() override { return touchable; }
    void BringCardGroupToFront(KivoTouchCardGroup&) override { ++broughtToFront; }
    bool IsCardDraggingEnabled() override { return dragging; }
    KivoTapToMoveOption GetCurrTapToMoveOption() override { return option; }
    void OnTouchStarted(Vector3) override { ++started; }
    void OnTouchEnded(Vector3) override { ++ended; }
    void OnTouchEndedWhenTouchIsInvalid() override { ++invalidEnds; }
    void OnTouchEndedOnPlayfield(Vector3) override { ++playfieldEnds; }
    void OnCardsTapped(Vector3 world, KivoTouchCardGroup& group) override {
        ++taps;
        // Read before the base call, which may move the group's cards.
        lastTapCount = group.count();
        KivoTouchInputManager::OnCardsTapped(world, group);
    }
    // Only counts and gives the preset answer; accepting a double tap moves no card here.
    bool OnDoubleTapToFoundation(KivoCard*) override {
        ++doubleTaps;
        return acceptDoubleTaps;
    }
    std::vector<Ref<KivoCardStack>> stacks;
    Ref<Camera> camera;
    // By default cards can be touched and dragged, and double taps are turned down.
    bool touchable = true, dragging = true, acceptDoubleTaps = false;
    KivoTapToMoveOption option = KivoTapToMoveOption::Auto;
    int started = 0, ended = 0, invalidEnds = 0, playfieldEnds = 0, taps = 0, lastTapCount = 0, doubleTaps = 0,
        broughtToFront = 0;
};

REFLECT(TestStack) {}
REFLECT(TestInput) {}

// Screen 1080 x 1920 and a camera of half that height: world = screen - (540, 960).
class TouchInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Camera::SetScreenSize(1080, 1920);
        Node::Create("tweens")->AddComponent<KivoTweenManager>();
        Node* cameraNode = Node::Create("Camera");
        camera = cameraNode->AddComponent<Camera>();
        camera->orthographic = true;
        // Half of the 1920 pixels in height, so one world unit is one pixel and distances in the
        // tests can be read as pixels.
        camera->orthographicSize = 960;
        cameraNode->transform().setLocalPosition({0, 0, -10});
        input = Node::Create("Input")->AddComponent<TestInput>();
        input->camera = camera;
    }
    void TearDown() override { StaticReset::RunAll(); }

    // Creates a stack and registers it with the input. Its index is the list size before the
    // append, so the first stack gets 0.
    TestStack* AddStack(Vector2 at, KivoCardStack::StackType type = KivoCardStack::StackType::TABLEAU) {
        auto* stack = Node::Create("Stack")->AddComponent<TestStack>();
        stack->type = type;
        stack->stackIndex = int(input->stacks.size());
        stack->transform().setLocalPosition({at.x, at.y, 0});
        input->stacks.emplace_back(stack);
        return stack;
    }
    // Builds a card that can be hit and drawn, and puts it on the stack. yOffset counts from the
    // stack's position, not from the previous card, so callers who fan cards pass growing values
    // such as 40, 80, 120.
    KivoCard* AddCard(KivoCardStack* stack, Rank rank, float yOffset = 0) {
        Node* n = Node::Create("card");
        auto* card = n->AddComponent<KivoCard>();
        card->Init(rank, Suit::Spades);
        auto mesh = Mesh::Create();
        // The second four corners repeat the first four in reverse order, giving a front and a
        // back face of the same size.
        std::vector<Vector3> quad = {{-50, -75, 0}, {-50, 75, 0}, {50, 75, 0},  {50, -75, 0},
                                     {50, -75, 0},  {50, 75, 0},  {-50, 75, 0}, {-50, -75, 0}};
        mesh->setVertices(quad);
        KivoMeshComponents mc(*n);
        mc.filter = mesh;
        mc.renderer->mesh = mesh;
        auto* collider = n->AddComponent<BoxCollider2D>();
        // Same size as the quad above, so what can be touched matches the mesh.
        collider->size = {100, 150};
        mc.collider = collider;
        card->SetCardGeometry(mc);
        const Vector3 p = stack->transform().position();
        // Each further card lies 0.1 nearer to the camera at z -10: the first at -0.1, the second
        // at -0.2. The count must be read before the card is added below.
        n->transform().setLocalPosition({p.x, p.y + yOffset, -0.1f * float(stack->count() + 1)});
        stack->AddAlways(card);
        return card;
    }
    // Screen point of a world point.
    static Vector2 S(float x, float y) { return {x + 540, y + 960}; }
    void Down(Vector2 p) { input->ProcessTouchSample(true, p); }
    void Up(Vector2 p) { input->ProcessTouchSample(false, p); }
    // Presses and releases at the same point, with no sample in between.
    void Tap(Vector2 p) {
        Down(p);
        Up(p);
    }

    Camera* camera = nullptr;
    TestInput* input = nullptr;
};

TEST_F(TouchInputTest, ATapMovesTheGroupToTheFirstStackThatTakesIt) {
    auto* a = AddStack({-200, 0});
    auto* b = AddStack({200, 0});
    KivoCard* card = AddCard(a, Rank::Ace);
    Down(S(-200, 0));
    EXPECT_TRUE(input->IsTouchingCard(card));
    input->ProcessTouchSample(true, S(-190, 5));  // about 11 px: still a tap
    Up(S(-190, 5));
    EXPECT_EQ(input->taps, 1);
    // Stack a is first in the list but is the card's own stack, so the move goes to b.
    EXPECT_EQ(card->myStack.get(), b);
    EXPECT_EQ(input->broughtToFront, 1);
    EXPECT_EQ(input->started, 1);
    EXPECT_EQ(input->ended, 1);
    EXPECT_FALSE(input->IsTouchingCardGroup());
}

TEST_F(TouchInputTest, ATapCountsOnlyWhenItEndsOnTheStartCard) {
    auto* a = AddStack({-200, 0});
    AddStack({200, 0});
    auto* c = AddStack({0, 400});
    KivoCard* card = AddCard(a, Rank::Ace);
    AddCard(c, Rank::Two);
    input->dragging = false;  // so moving the finger far does not drag
    Down(S(-200, 0));
    Up(S(0, 400));  // lifted over another card, without a frame in between
    EXPECT_EQ(input->taps, 0);
    Down(S(-200, 0));
    Up(S(300, -600));  // over nothing
    EXPECT_EQ(input->taps, 0);
    EXPECT_EQ(card->myStack.get(), a);
    // Both releases are reported as ended touches, although neither counts as a tap.
    EXPECT_EQ(input->ended, 2);
}

TEST_F(TouchInputTest, GroupsTakeTheCardsAboveOrTheWasteTopOnly) {
    auto* tableau = AddStack({-200, 0});
    auto* waste = AddStack({200, 0}, KivoCardStack::StackType::WASTE);
    KivoCard* low = AddCard(tableau, Rank::Ace, 40);
    AddCard(tableau, Rank::Two, 80);
    AddCard(tableau, Rank::Three, 120);
    AddCard(waste, Rank::Four);
    KivoCard* wasteTop = AddCard(waste, Rank::Five);

    // Cards are 150 high, so the three cover y from -35 to 115, 5 to 155 and 45 to 195; at -20
    // only the first is under the finger.
    Down(S(-200, -20));  // only the lowest card lies here
    ASSERT_TRUE(input->touchingCardGroup);
    // The group is the touched card plus the two lying on it.
    EXPECT_EQ(input->touchingCardGroup->count(), 3);
    EXPECT_EQ(input->touchingCardGroup->GetBottomCard(), low);
    // Far from any card, so this ends the touch without a tap.
    Up(S(300, 700));

    Down(S(200, 0));
    ASSERT_TRUE(input->touchingCardGroup);
    // The waste holds two cards, but only its top one is picked up.
    EXPECT_EQ(input->touchingCardGroup->count(), 1);
    EXPECT_EQ(input->touchingCardGroup->GetTopCard(), wasteTop);
    Up(S(300, 700));
}

TEST_F(TouchInputTest, ADropGoesToTheLargestOverlapThatAcceptsIt) {
    auto* source = AddStack({-300, -500});
    auto* left = AddStack({0, 0});
    auto* right = AddStack({90, 0});
    KivoCard* card = AddCard(source, Rank::Ace);
    Down(S(-300, -500));
    input->ProcessTouchSample(true, S(-300, -480));  // 20 px: not yet a drag
    EXPECT_FALSE(input->IsDraggingCardGroup());
    // The jump is far past the threshold, so this one sample both begins the drag and moves the
    // card.
    input->ProcessTouchSample(true, S(60, 0));
    EXPECT_TRUE(input->IsDraggingCardGroup());
    // The card keeps the offset it had on the frame before the drag began.
    EXPECT_NEAR(card->transform().localPosition().x, 60, 1e-3);
    // On the frame before, the finger was at y -480 and the card at -500, an offset of -20. With
    // the finger now at (60, 0) the card is at (60, -20).
    EXPECT_NEAR(card->transform().localPosition().y, -20, 1e-3);
    // Puts the card at (70, 0), covering x from 20 to 120. It shares 80 units of width with the
    // right stack and 30 with the left, at full height, so 12000 against 4500.
    input->ProcessTouchSample(true, S(70, 20));  // overlaps right more than left
    Up(S(70, 20));
    EXPECT_EQ(card->myStack.get(), right);
    (void)left;

    // Released over nothing it goes back to its source.
    Down(S(70, 0));
    input->ProcessTouchSample(true, S(400, 600));
    Up(S(400, 600));
    // The source is now the right stack, where the first drop left the card, not the stack it
    // began on.
    EXPECT_EQ(card->myStack.get(), right);
}

TEST_F(TouchInputTest, WithoutDraggingTheDoubledThresholdDropsTheTouch) {
    auto* a = AddStack({-200, 0});
    AddStack({200, 0});
    KivoCard* card = AddCard(a, Rank::Ace);
    input->dragging = false;
    Down(S(-200, 0));
    input->ProcessTouchSample(true, S(-170, 0));  // 30 px: past the drag threshold, not the doubled one
    EXPECT_TRUE(input->IsTouchingCardGroup());
    input->ProcessTouchSample(true, S(-150, 0));  // 50 px
    EXPECT_FALSE(input->IsTouchingCardGroup());
    Up(S(-150, 0));
    // The group was dropped in mid-touch, so the release is reported only as an invalid end,
    // neither as a normal end nor as a tap.
    EXPECT_EQ(input->invalidEnds, 1);
    EXPECT_EQ(input->ended, 0);
    EXPECT_EQ(input->taps, 0);
    EXPECT_EQ(card->myStack.get(), a);
}

TEST_F(TouchInputTest, CardsThatMayNotBeTouchedSeeNothing) {
    auto* a = AddStack({-200, 0});
    AddCard(a, Rank::Ace);
    input->touchable = false;
    Tap(S(-200, 0));
    // The start of the touch is still reported; only the card lookup is shut off, so no group
    // forms.
    EXPECT_EQ(input->started, 1);
    EXPECT_EQ(input->taps, 0);
    EXPECT_FALSE(input->IsTouchingCardGroup());
}

TEST_F(TouchInputTest, AScreenResizeDuringADragPutsTheCardsBack) {
    auto* a = AddStack({-200, 0});
    KivoCard* card = AddCard(a, Rank::Ace);
    Down(S(-200, 0));
    input->ProcessTouchSample(true, S(100, 100));
    ASSERT_TRUE(input->IsDraggingCardGroup());
    input->HandleScreenSizeChanged();
    EXPECT_FALSE(input->IsTouchingCardGroup());
    // The card is back at once, with no tween update in between.
    EXPECT_FLOAT_EQ(card->transform().localPosition().x, -200);
    EXPECT_FLOAT_EQ(card->transform().localPosition().y, 0);
    Up(S(100, 100));
    // Unlike a touch dropped for moving too far, this release still counts as a normal end and as
    // one on the playfield.
    EXPECT_EQ(input->playfieldEnds, 1);
    EXPECT_EQ(input->ended, 1);
}

TEST_F(TouchInputTest, DoubleTapsAreAskedForOnlyWithoutAutoTapToMove) {
    auto* a = AddStack({-200, 0});
    AddCard(a, Rank::Ace);
    // There is only one stack so far, so the tap cannot move the card and the second tap finds it
    // in the same place.
    Tap(S(-200, 0));
    Tap(S(-200, 0));
    EXPECT_EQ(input->doubleTaps, 0);  // Auto: two ordinary taps

    auto* b = AddStack({200, 400});
    KivoCard* card = AddCard(b, Rank::Two);
    input->option = KivoTapToMoveOption::Off;
    input->acceptDoubleTaps = true;
    // The two taps above are already counted, so the check below compares against this value.
    const int taps = input->taps;
    Tap(S(200, 400));
    EXPECT_EQ(input->doubleTaps, 0);  // the first tap remembers the card
    Tap(S(200, 400));
    EXPECT_EQ(input->doubleTaps, 1);
    // With the option off neither tap reaches OnCardsTapped: the first only remembers the card,
    // the second goes to the double tap handler.
    EXPECT_EQ(input->taps, taps);
    EXPECT_EQ(card->myStack.get(), b);
}

TEST_F(TouchInputTest, TapToMoveSelectsThenMoves) {
    auto* a = AddStack({-200, 0});
    auto* b = AddStack({200, 0});
    KivoCard* card = AddCard(a, Rank::Ace);
    KivoCard* other = AddCard(b, Rank::Two);
    input->option = KivoTapToMoveOption::On;
    Tap(S(-200, 0));
    ASSERT_TRUE(input->selectedCardGroup);
    EXPECT_TRUE(card->selected());
    Tap(S(-200, 0));  // the same cards again: deselected
    EXPECT_FALSE(input->selectedCardGroup);
    EXPECT_FALSE(card->selected());
    Tap(S(-200, 0));
    // The selected ace goes to the stack of the tapped card, and the selection ends with the move.
    Tap(S(200, 0));  // a card of another stack: the selection moves there
    EXPECT_EQ(card->myStack.get(), b);
    EXPECT_FALSE(card->selected());
    EXPECT_EQ(other->myStack.get(), b);
}

TEST(TouchCardGroup, Basics) {
    StaticReset::RunAll();
    KivoTouchCardGroup empty;
    // An empty group answers with null pointers and a zero rect, so callers need no count check
    // before asking.
    EXPECT_EQ(empty.sourceStack(), nullptr);
    EXPECT_EQ(empty.GetTopCard(), nullptr);
    EXPECT_EQ(empty[0], nullptr);
    EXPECT_EQ(empty.GetHitRect(), Rect{});
    auto* card = Node::Create("c")->AddComponent<KivoCard>();
    KivoTouchCardGroup one(card);
    // Indexes just outside the range on both sides, -1 and 1 for a single card, give null.
    EXPECT_EQ(one[-1], nullptr);
    EXPECT_EQ(one[1], nullptr);
    EXPECT_EQ(one[0], card);
    one.SetDragPositions({10, 20, 5});
    // There are more offsets than cards: the first is added to (10, 20, 5), giving (11, 21, 6),
    // and the second is ignored.
    one.OffsetDragPositions({{1, 1, 1}, {9, 9, 9}});
    EXPECT_EQ(one.dragPositions[0], (Vector3{11, 21, 6}));
    card->transform().setLocalPosition({0, 0, 3});
    one.MoveDraggedCards({100, 100, 0});
    // The position is the finger minus the drag offset: 100 - 11 = 89 and 100 - 21 = 79. The
    // card's own z of 3 is kept, so its depth does not change while dragging.
    EXPECT_EQ(card->transform().localPosition(), (Vector3{89, 79, 3}));
    // Plain tests have no fixture to clean up after them, so this one resets the shared state
    // itself.
    StaticReset::RunAll();
}

TEST(StackIntersection, LargerFirstAndNearlyEqualAreasTie) {
    using I = KivoTouchInputManager::KivoCardStackIntersection;
    // The larger area compares as less, so an ascending sort puts the best drop target first.
    EXPECT_TRUE((I{nullptr, 5} <=> I{nullptr, 3}) < 0);
    // The two floats really differ, by about 0.0001, so the tie comes from a tolerance in the
    // comparison and not from rounding.
    EXPECT_TRUE((I{nullptr, 1000} <=> I{nullptr, 1000.0001f}) == 0);
}

TEST(HoldUndoBehavior, CurveGivesTheRepeatDelay) {
    KivoHoldUndoBehavior behavior;
    EXPECT_FLOAT_EQ(behavior.timeInSecUntilNextUndoClick, 0.2f);
    // Two keys with flat tangents: 0.5 s at time 0, falling to 0.1 s at time 2.
    behavior.delayUntilNextTrigger = AnimationCurve({{0, 0.5f, 0, 0}, {2, 0.1f, 0, 0}});
    EXPECT_FLOAT_EQ(behavior.GetTimeUntilNextTrigger(0), 0.5f);
    // Past the last key the curve holds its end value, so a long hold never goes below 0.1 s.
    EXPECT_FLOAT_EQ(behavior.GetTimeUntilNextTrigger(5), 0.1f);
    // The longer the hold, the shorter the wait for the next undo.
    EXPECT_LT(behavior.GetTimeUntilNextTrigger(1.5f), behavior.GetTimeUntilNextTrigger(0.5f));
}

}  // namespace

/*
 * Checks a single card and the stacks and tokens that hold or follow it: texts, flips, colours,
 * copying, hit areas, order and visibility. Cards come from MakeCard, with or without a hand-made
 * quad whose corner order many expected numbers rest on. Time stands still unless a test moves it,
 * through Tick for tweens or AdvanceColorWipe for the colour wipe, so a moment in the middle of an
 * animation can be checked exactly. Static state is reset before and after each test.
 */
#include <cmath>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/cards/KivoCardToken.h"
#include "engine/base/StaticReset.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoVector3Tweener.h"

using Suit = KivoCard::Suit;
using Rank = KivoCard::Rank;
using Side = KivoCard::Side;

namespace {

/// Shows only its top two cards.
class TopTwoStack : public KivoCardStack {
    CORVANE_OBJECT(TopTwoStack, KivoCardStack)
  public:
    int MaxCardShadowStackCount() const override { return 2; }
    // Counts the cards really taken in, so a refused add can be told from an accepted one.
    void HandleCardAdded(KivoCard*) override { ++added; }
    int added = 0;
};

// Gives all cards the same side index, so the positions in the splay depend on the index and the
// offset alone.
class FanStack : public KivoSplayedCardStack {
    CORVANE_OBJECT(FanStack, KivoSplayedCardStack)
  public:
    int GetSideForCardIndex(int) override { return 0; }
};

}  // namespace

// These two stand at global scope, so the unnamed namespace is closed before them and opened again
// after. Its names can still be used here.
REFLECT(TopTwoStack) {}
REFLECT(FanStack) {}

namespace {

class CardTest : public ::testing::Test, public Lifetime {
  protected:
    void SetUp() override {
        // The reset comes first, so that the tween manager made next starts from fresh statics and
        // is not swept away by it.
        StaticReset::RunAll();
        tweens = Node::Create("tweens")->AddComponent<KivoTweenManager>();
    }
    void TearDown() override { StaticReset::RunAll(); }
    // Moves the tweens on by dt seconds, giving the same step for both time values. Nothing else
    // here advances them.
    void Tick(float dt) { tweens->DoUpdate(KivoTimeVals(dt, dt)); }
    // Without a mesh the card has rank and suit but no geometry, which is enough for text and
    // order and also tries the paths that must cope with a bare card.
    KivoCard* MakeCard(Rank r, Suit s, bool withMesh = true) {
        Node* n = Node::Create("card");
        auto* c = n->AddComponent<KivoCard>();
        c->Init(r, s);
        if (withMesh) {
            // The double-sided card quad: 8 vertices, the front's lower left first.
            auto mesh = Mesh::Create();
            // The front goes lower left, upper left, upper right, lower right. The back starts at
            // x 0.5, which is the left edge when seen from behind. The quad is 1 wide and 1.5 high
            // around its node.
            std::vector<Vector3> v = {{-0.5f, -0.75f, 0}, {-0.5f, 0.75f, 0}, {0.5f, 0.75f, 0},  {0.5f, -0.75f, 0},
                                      {0.5f, -0.75f, 0},  {0.5f, 0.75f, 0},  {-0.5f, 0.75f, 0}, {-0.5f, -0.75f, 0}};
            mesh->setVertices(v);
            KivoMeshComponents mc(*n);
            mc.filter = mesh;
            // Filter and renderer share one mesh, so colours or corners changed through the filter
            // are those the renderer has.
            mc.renderer->mesh = mesh;
            c->SetCardGeometry(mc);
        }
        return c;
    }
    static Vector3 Euler(KivoCard* c) { return c->transform().localEulerAngles(); }
    Ref<KivoTweenManager> tweens;
};

TEST_F(CardTest, ValueTextsAndOrder) {
    auto* tenHearts = MakeCard(Rank::Ten, Suit::Hearts, false);
    auto* aceSpades = MakeCard(Rank::Ace, Suit::Spades, false);
    auto* noSuit = MakeCard(Rank::Queen, Suit::None, false);
    EXPECT_EQ(tenHearts->ToSimpleString(), "10H");
    EXPECT_EQ(aceSpades->ToSimpleString(), "AS");
    EXPECT_EQ(noSuit->ToSimpleString(), "Q");
    EXPECT_EQ(tenHearts->ToString(), "[KivoCard: rank=Ten, suit=Hearts]");
    EXPECT_EQ(tenHearts->node().tag(), "Card");

    auto* twoDiamonds = MakeCard(Rank::Two, Suit::Diamonds, false);
    auto* kingSpades = MakeCard(Rank::King, Suit::Spades, false);
    EXPECT_EQ(twoDiamonds->CompareTo(*kingSpades), 3);
    EXPECT_EQ(tenHearts->suitColor(), KivoCard::SuitColor::Red);
    EXPECT_EQ(noSuit->suitColor(), KivoCard::SuitColor::None);
    // Asked by suit, a missing suit counts as black, whereas the card itself above answers None.
    // Callers of the two get different results.
    EXPECT_EQ(KivoCard::GetStandardColorForSuit(Suit::None), KivoCard::SuitColor::Black);

    EXPECT_EQ(KivoCard::FormatCardToTMPLabel(Suit::Hearts, Rank::Queen),
              "<color=#FF0016>Q<sprite name=\"Hearts\" color=#FF0016></color>");
    // The last argument turns the colour off, which drops both the surrounding tag and the
    // sprite's own colour.
    EXPECT_EQ(KivoCard::FormatCardToTMPLabel(Suit::Clubs, Rank::Ten, false), "10<sprite name=\"Clubs\">");
    EXPECT_EQ(KivoCard::FormatSuitToTMPLabel(Suit::Spades), "<sprite name=\"Spades\" color=#050606>");
    EXPECT_EQ(KivoCard::FormatSuitToGoldTMPLabel(Suit::Diamonds), "<sprite=\"FontSuitsGold\" name=\"Diamonds\">");
    EXPECT_EQ(KivoCard::GetCardSuitSymbol(Suit::Clubs), "\u2663");
    EXPECT_EQ(KivoCard::GetCardRankCardText(Rank::Total), "");
    EXPECT_EQ(KivoCard::GetLocKeyForCardRank(Rank::None), 0u);
    EXPECT_NE(KivoCard::GetLocKeyForCardSuit(Suit::Hearts), 0u);
}

TEST_F(CardTest, RotationZIsWrapped) {
    auto* c = MakeCard(Rank::Ace, Suit::Clubs, false);
    // Angles are brought into 0 up to but not including 360: -30 + 360 = 330, 725 - 720 = 5, and
    // 360 itself becomes 0.
    for (auto [in, out] : {std::pair{-30.0f, 330.0f}, {725.0f, 5.0f}, {360.0f, 0.0f}, {12.5f, 12.5f}}) {
        c->SetNormalRotationZ(in);
        EXPECT_FLOAT_EQ(c->normalRotationZ(), out) << in;
    }
}

TEST_F(CardTest, FlipWithoutAnimationTurnsAtOnce) {
    auto* c = MakeCard(Rank::Ace, Suit::Clubs);
    c->SetNormalRotationZ(20);
    // Without animation there is no tween to hand back, and the turn is done when the call
    // returns.
    EXPECT_EQ(c->FlipToSide(Side::Back), nullptr);
    EXPECT_EQ(c->sideShown(), Side::Back);
    // The back is a half turn about y. The card's 20 degrees then have to be applied the other way
    // round, 360 - 20 = 340, for it to lean as wanted when turned over.
    Quaternion expected = Quaternion::Euler(Vector3(0, 180, 340));
    Quaternion got = c->transform().localRotation();
    // A quaternion and its negative are the same rotation, so a dot product of 1 or -1 is a match.
    // Comparing the components would fail on the sign.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(expected, got)), 1.0f, 1e-4f);
}

TEST_F(CardTest, AnimatedFlipNarrowsTurnsAndWidens) {
    auto* c = MakeCard(Rank::Ace, Suit::Clubs);
    c->UpdateNormalScale(2);
    auto second = c->FlipToSide(Side::Back, true, 0, 0.2f);
    ASSERT_TRUE(second);
    // The call gives back the tween already running for that side instead of starting a new one.
    EXPECT_TRUE(c->IsAnimatingFlip());
    // The same side again with animation changes nothing.
    EXPECT_EQ(c->FlipToSide(Side::Back, true), second);
    Tick(0);  // the manager takes new tweens in on its next update
    // Half of the 0.2 seconds, the moment the card is at its narrowest: 2 * 0.1 = 0.2.
    Tick(0.1f);
    EXPECT_NEAR(c->transform().localScale().x, 0.2f, 1e-4f);  // a tenth of the resting width
    Tick(0.1f);
    // A little more than the full time, so that the end does not hang on how 0.1 + 0.1 rounds.
    Tick(0.01f);
    EXPECT_FALSE(c->IsAnimatingFlip());
    EXPECT_NEAR(c->transform().localScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(Quaternion::Dot(Quaternion::Euler(Vector3(0, 180, 0)), c->transform().localRotation())), 1.0f,
                1e-4f);
}

TEST_F(CardTest, InterruptedFlipEndsTheFirst) {
    auto* c = MakeCard(Rank::Ace, Suit::Clubs);
    c->FlipToSide(Side::Back, true, 0, 0.2f);
    Tick(0);
    Tick(0.05f);
    // The first flip is 0.05 seconds in, so the card is already narrowed when the new one takes
    // over.
    c->FlipToSide(Side::Front, true, 0, 0.2f);
    Tick(0);
    EXPECT_EQ(c->sideShown(), Side::Front);
    // Five steps make 0.25 seconds, past the 0.2 of the second flip. The width must be back at 1
    // and not at what the broken-off flip had left.
    for (int i = 0; i < 5; ++i) Tick(0.05f);
    EXPECT_FALSE(c->IsAnimatingFlip());
    EXPECT_NEAR(c->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(Quaternion::Dot(Quaternion::Euler(Vector3(0, 0, 0)), c->transform().localRotation())), 1.0f,
                1e-4f);
}

TEST_F(CardTest, ThirdFlipEndsTheSecond) {
    // The first flip's tweens are swept up a frame after the second flip starts: that sweep must
    // not forget the second flip, or a third one leaves it running beside its own.
    auto* c = MakeCard(Rank::Ace, Suit::Clubs);
    c->FlipToSide(Side::Back, true, 0, 0.2f);
    Tick(0);
    Tick(0.05f);
    c->FlipToSide(Side::Front, true, 0, 0.2f);
    Tick(0);
    Tick(0.02f);
    // The second flip has run 0.02 seconds here. The steps below add 0.1 + 0.085, which puts the
    // second at 0.205, past its 0.2, but the third at 0.185. The last 0.05 takes the third to
    // 0.235.
    c->FlipToSide(Side::Back, true, 0, 0.2f);
    Tick(0);
    Tick(0.1f);
    Tick(0.085f);  // the second flip would be over by now, the third not
    EXPECT_TRUE(c->IsAnimatingFlip());
    Tick(0.05f);
    EXPECT_FALSE(c->IsAnimatingFlip());
    EXPECT_NEAR(c->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(Quaternion::Dot(Quaternion::Euler(Vector3(0, 180, 0)), c->transform().localRotation())), 1.0f,
                1e-4f);
}

TEST_F(CardTest, CopyCardMakesALookAlike) {
    auto* source = MakeCard(Rank::Queen, Suit::Hearts);
    std::vector<Vector3> normals(4, Vector3(0, 0, -1));
    // Growing the vector keeps the first four normals, for the front, and adds four that point the
    // other way, for the back.
    normals.resize(8, Vector3(0, 0, 1));
    source->cardComponents.filter->setNormals(normals);
    std::vector<Vector2> uvs(8, Vector2(0.25f, 0.5f));
    source->cardComponents.filter->setUV(0, uvs);
    auto shared = Material::Create(Shader::Find("Unlit/Texture")),
         other = Material::Create(Shader::Find("Unlit/Texture"));
    source->cardComponents.renderer->sharedMaterials = {shared, other, shared};
    source->UpdateNormalScale(1.5f);
    // The local scale differs from the normal scale of 1.5 in x, so the copy must carry both and
    // not work out one from the other.
    source->transform().setLocalScale({0.5f, 1.5f, 1});
    source->FlipToSide(Side::Back);

    auto* target = MakeCard(Rank::Two, Suit::Clubs);
    // All corners fall on one point, so matching vertices afterwards can only come from the copy.
    target->cardComponents.filter->setVertices(std::vector<Vector3>(8, Vector3()));
    KivoCard::CopyCard(*source, *target, true);
    EXPECT_TRUE(target->Equals(Rank::Queen, Suit::Hearts));
    EXPECT_FLOAT_EQ(target->normalScale, 1.5f);
    EXPECT_FLOAT_EQ(target->transform().localScale().x, 0.5f);
    EXPECT_EQ(target->sideShown(), Side::Back);
    const Mesh& mesh = *target->cardComponents.filter;
    EXPECT_EQ(mesh.vertices(), source->cardComponents.filter->vertices());
    EXPECT_EQ(mesh.uv(0), uvs);
    EXPECT_EQ(mesh.normals(), normals);
    // The quad is 1 wide and the normal scale 1.5. The local x scale of 0.5 plays no part in the
    // hit area.
    EXPECT_FLOAT_EQ(target->GetHitRect().width, 1.5f);  // the new corners, not the old cached ones
    // A material listed twice maps to one copy; the source's own are left alone.
    const auto& copies = target->cardComponents.renderer->sharedMaterials;
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0], copies[2]);
    EXPECT_NE(copies[0], copies[1]);
    EXPECT_NE(copies[0], shared);
    EXPECT_NE(copies[1], other);
}

TEST_F(CardTest, SelectionAndPerSideColours) {
    auto* c = MakeCard(Rank::Ace, Suit::Clubs);
    c->SetSelected(true);
    EXPECT_FLOAT_EQ(c->GetLeftVertexColor().r, 0.41f);
    c->SetVertexColorPerSide(Color(1, 0, 0, 1), Color(0, 0, 1, 1));
    // The card is already selected, so its colours are not painted again and the red just set
    // survives.
    c->SetSelected(true);  // unchanged: no repaint
    EXPECT_FLOAT_EQ(c->GetLeftVertexColor().r, 1.0f);
    const auto& colors = c->cardComponents.filter->colors();
    ASSERT_EQ(colors.size(), 8u);
    // Corners 4 and 5 lie at x 0.5, but seen from behind they are the left edge. The left colour
    // therefore stays on the viewer's left on both sides.
    for (int i : {0, 1, 4, 5}) EXPECT_EQ(colors[size_t(i)].r, 255) << i;
    for (int i : {2, 3, 6, 7}) EXPECT_EQ(colors[size_t(i)].b, 255) << i;
    c->SetSelected(false);
    // The blue on the right had no green in it, so a green of 1 shows that deselecting painted
    // over it.
    EXPECT_FLOAT_EQ(c->GetRightVertexColor().g, 1.0f);

    auto* bare = MakeCard(Rank::Two, Suit::Clubs, false);
    bare->SetVertexColor(Color(0, 0, 0, 1));  // no mesh: nothing happens
    Rect r = bare->GetHitRect();
    EXPECT_EQ(r.width, 0);
}

TEST_F(CardTest, ColourWipeSweepsLeftThenRight) {
    auto* c = MakeCard(Rank::Ace, Suit::Clubs);
    const Color start(0, 0, 0, 1), end(1, 1, 1, 1);
    // The wipe lasts 1 second after a delay of 0.5. The left edge changes in the first half of
    // that second and the right edge in the second half.
    c->StartHorizColorWipeAnimation(start, end, 1.0f, 0.5f);
    c->AdvanceColorWipe(0.25f);
    EXPECT_FLOAT_EQ(c->GetLeftVertexColor().r, 0);  // still in the delay
    c->AdvanceColorWipe(0.5f);                      // elapsed 0.25 of 1
    // A quarter of a second is half of the left edge's share: 0.25 / 0.5 = 0.5.
    EXPECT_NEAR(c->GetLeftVertexColor().r, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(c->GetRightVertexColor().r, 0);
    c->AdvanceColorWipe(0.5f);  // elapsed 0.75
    EXPECT_FLOAT_EQ(c->GetLeftVertexColor().r, 1);
    // The right edge started at 0.5, so it is at (0.75 - 0.5) / 0.5 = 0.5.
    EXPECT_NEAR(c->GetRightVertexColor().r, 0.5f, 1e-4f);
    c->AdvanceColorWipe(0.3f);
    EXPECT_FALSE(c->IsColorWipeActive());
    EXPECT_FLOAT_EQ(c->GetRightVertexColor().r, 1);
}

TEST_F(CardTest, HitRectIsScaledAroundTheCard) {
    auto* c = MakeCard(Rank::Ace, Suit::Clubs);
    c->transform().setLocalPosition({10, 20, 0});
    c->UpdateNormalScale(2);
    // Scaled by 2 the quad is 2 by 3. It stays centred on the position, so its lower left is at 10
    // - 1 = 9 and 20 - 1.5 = 18.5.
    Rect r = c->GetHitRect();
    EXPECT_FLOAT_EQ(r.width, 2);
    EXPECT_FLOAT_EQ(r.height, 3);
    EXPECT_FLOAT_EQ(r.x, 9);
    EXPECT_FLOAT_EQ(r.y, 18.5f);
}

TEST_F(CardTest, StackAddRemoveAndVisibility) {
    Node* n = Node::Create("stack");
    auto* stack = n->AddComponent<TopTwoStack>();
    auto* other = Node::Create("other")->AddComponent<KivoCardStack>();
    std::vector<KivoCard*> cards;
    for (int i = 0; i < 5; ++i) cards.push_back(MakeCard(Rank(i + 1), Suit::Spades));
    for (auto* c : cards) EXPECT_TRUE(stack->AddAlways(c));
    EXPECT_FALSE(stack->AddAlways(cards[0]));  // twice
    EXPECT_FALSE(stack->AddAlways(nullptr));
    EXPECT_EQ(stack->count(), 5);
    EXPECT_EQ(stack->added, 5);
    EXPECT_EQ(cards[2]->myStack.get(), stack);
    // Index 4 is the top, so the two cards shown are 3 and 4.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(cards[size_t(i)]->GetVisibility(), i >= 3) << i;

    EXPECT_EQ(stack->GetCardFromTop(0), cards[4]);
    // An index past either end gives null instead of failing: here 5 with five cards, and below
    // -1.
    EXPECT_EQ(stack->GetCardFromTop(5), nullptr);
    EXPECT_EQ(stack->Item(-1), nullptr);

    auto* stranger = MakeCard(Rank::King, Suit::Hearts);
    other->AddAlways(stranger);
    // A stack refuses to remove a card it does not hold, and must not clear that card's link to
    // its real owner.
    EXPECT_FALSE(stack->RemoveAlways(stranger));
    EXPECT_EQ(stranger->myStack.get(), other);

    EXPECT_TRUE(stack->RemoveIfValid(cards[4]));
    EXPECT_EQ(cards[4]->myStack.get(), nullptr);
    // Four cards are left, so the two on show are now 2 and 3.
    EXPECT_TRUE(cards[2]->GetVisibility());  // the new second from the top shows
    EXPECT_FALSE(cards[1]->GetVisibility());

    stack->RemoveAllCards();
    EXPECT_TRUE(stack->IsEmpty());
    EXPECT_EQ(stack->GetHitRect().width, 0);
}

TEST_F(CardTest, TransferAllReversesTheOrder) {
    auto* from = Node::Create("from")->AddComponent<KivoCardStack>();
    auto* to = Node::Create("to")->AddComponent<KivoCardStack>();
    auto *a = MakeCard(Rank::Ace, Suit::Clubs), *b = MakeCard(Rank::Two, Suit::Clubs),
         *c = MakeCard(Rank::Three, Suit::Clubs);
    for (auto* x : {a, b, c}) from->AddAlways(x);
    // Cards go over from the top one at a time, so the old top lands at the bottom: a, b, c
    // becomes c, b, a.
    KivoCardStack::TransferAllCardsAlways(*from, *to);
    EXPECT_TRUE(from->IsEmpty());
    ASSERT_EQ(to->count(), 3);
    EXPECT_EQ(to->Item(0), c);
    EXPECT_EQ(to->Item(2), a);
    EXPECT_EQ(a->myStack.get(), to);
    EXPECT_EQ(KivoCardStack::TransferTopCardAlways(*from, *to), nullptr);
}

TEST_F(CardTest, SplayedPositions) {
    auto* fan = Node::Create("fan")->AddComponent<FanStack>();
    fan->cardXOffset = 0.5f;
    for (int i = 0; i < 3; ++i) fan->AddAlways(MakeCard(Rank(i + 1), Suit::Hearts));
    // With three cards the last one sits at the origin and the others step back from it: x is
    // (index - 2) * 0.5, so index 0 is at -1. Each index comes 0.1 nearer in z. An index of -1
    // gives the origin.
    struct {
        int index;
        Vector3 at;
    } cases[] = {{0, {-1, 0, 0}}, {1, {-0.5f, 0, -0.1f}}, {2, {0, 0, -0.2f}}, {-1, {0, 0, 0}}};
    for (auto& c : cases) {
        Vector3 p = fan->GetPositionForCardIndex(c.index);
        EXPECT_NEAR(p.x, c.at.x, 1e-5f) << c.index;
        EXPECT_NEAR(p.z, c.at.z, 1e-5f) << c.index;
    }
}

TEST_F(CardTest, ShakeOfTheBottomCardUsesItsOwnDepth) {
    auto* stack = Node::Create("pile")->AddComponent<KivoCardStack>();
    auto* bottom = MakeCard(Rank::Ace, Suit::Clubs);
    // Adding the card leaves it at this depth, so the shake has to start from 3 and not from the
    // stack's position. It lifts the card by 0.1, to 2.9.
    bottom->transform().setLocalPosition({0, 0, 3});
    stack->AddAlways(bottom);
    bottom->DoInvalidMoveShake(true);
    EXPECT_NEAR(bottom->transform().localPosition().z, 2.9f, 1e-5f);
    // Half a second in small steps lets the shake run out.
    for (int i = 0; i < 10; ++i) Tick(0.05f);
    // Back to the stack's resting depth for its index.
    EXPECT_NEAR(bottom->transform().localPosition().z, stack->GetPositionForCard(bottom).z, 1e-5f);
}

TEST_F(CardTest, TokenFollowsTheCardsVisibility) {
    auto* card = MakeCard(Rank::Ace, Suit::Clubs);
    int heard = 0;
    // Set before the token is attached, so attaching has to keep this handler and not replace it.
    card->onVisibilityChanged = [&heard](bool) { ++heard; };
    auto* token = Node::Create("token")->AddComponent<KivoCardToken>();
    token->Attach(*card, Side::Front);
    EXPECT_EQ(token->node().parent(), &card->node());
    card->SetVisibility(false);
    EXPECT_FALSE(token->node().activeSelf());
    EXPECT_EQ(heard, 1);  // the earlier handler still runs
    card->SetVisibility(true);
    EXPECT_TRUE(token->node().activeSelf());
    // Once detached the token no longer listens: the card is hidden next and the token stays
    // active, while the card's own handler counts its third call.
    token->Detach();
    card->SetVisibility(false);
    EXPECT_TRUE(token->node().activeSelf());
    EXPECT_EQ(heard, 3);
}

// Two tokens on one card: whichever goes first, the other and the card's own handler still hear.
TEST_F(CardTest, TokenLeavingACardLeavesTheOtherTokensHandlers) {
    for (int goesFirst : {0, 1}) {
        SCOPED_TRACE(goesFirst);
        auto* card = MakeCard(Rank::Ace, Suit::Clubs);
        int heard = 0;
        card->onVisibilityChanged = [&heard](bool) { ++heard; };
        KivoCardToken* tokens[2];
        // The loop variable is a reference to the pointer, so the new token is stored in the
        // array.
        for (auto*& token : tokens) {
            token = Node::Create("token")->AddComponent<KivoCardToken>();
            token->Attach(*card);
        }
        // Picks the other of the two: 1 - 0 = 1 and 1 - 1 = 0.
        KivoCardToken* stays = tokens[1 - goesFirst];
        // Destroyed without a Detach beforehand, so its handler has to go with it and leave the
        // rest in place.
        DestroyImmediate(&tokens[goesFirst]->node());
        card->SetVisibility(false);
        EXPECT_FALSE(stays->node().activeSelf());
        EXPECT_EQ(heard, 1);
        stays->Detach();
        card->SetVisibility(true);
        // The token was detached while hidden, so the card's return does not wake it. The card's
        // own handler still hears this second change.
        EXPECT_FALSE(stays->node().activeSelf());
        EXPECT_EQ(heard, 2);
    }
}

}  // namespace

/*
 * Checks how a card playfield turns a screen size into a camera rect, card sizes and card
 * positions, and how it reads layouts and swaps backgrounds. A test playfield owns a test
 * positioner and counts the calls it gets in place of building stacks. The fixture wires these to
 * a camera and a deck under one root node. UpdatePlayfield has to run before the camera rect or
 * anything measured from it is read. The first tests need no scene: they check the value
 * interpolated by aspect ratio and the layouts reader directly.
 */
#include "cardtable/cards/KivoBackground.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/playfield/KivoAspectRatioLerpedValue.h"
#include "cardtable/playfield/KivoLayoutsReader.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "cardtable/playfield/KivoPlayfieldPositioner.h"
#include "engine/base/StaticReset.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "support/Testing.h"
#include "support/ui/TestUIManager.h"

namespace {

// Clears first because a default-constructed value already holds one entry of zeros, which would
// otherwise take part in the interpolation. Lerped({}) therefore gives a value with no entries at
// all.
KivoAspectRatioLerpedValue Lerped(std::vector<std::pair<float, float>> entries) {
    KivoAspectRatioLerpedValue v;
    v.entries.clear();
    for (auto [ratio, value] : entries) v.entries.push_back(KivoAspectRatioValue{ratio, value});
    return v;
}

// The entries are handed over with the larger ratio first, so the lookup has to put them in order
// itself. 1.665 lies halfway between 1.33 and 2, which gives 15, halfway between 10 and 20. Ratios
// outside the range take the nearest end.
TEST(AspectRatioValue, InterpolatesBetweenSortedEntries) {
    auto v = Lerped({{2.0f, 20}, {1.33f, 10}});
    EXPECT_FLOAT_EQ(v.GetValue(1.2f), 10);
    EXPECT_FLOAT_EQ(v.GetValue(1.665f), 15);
    EXPECT_FLOAT_EQ(v.GetValue(2.5f), 20);
    EXPECT_FLOAT_EQ(v.GetValue(Rect{0, 0, 1080, 540}), 20);  // longer side over shorter: 2
    EXPECT_FLOAT_EQ(v.GetValue(Rect{0, 0, 0, 540}), 10);     // a zero side reads as ratio 0

    // Two entries of one ratio leave no distance to interpolate over. The later entry wins, both
    // at that ratio and beyond it.
    auto same = Lerped({{1.5f, 1}, {1.5f, 2}});
    EXPECT_FLOAT_EQ(same.GetValue(1.5f), 2);
    EXPECT_FLOAT_EQ(same.GetValue(3.0f), 2);
    EXPECT_FLOAT_EQ(KivoAspectRatioLerpedValue{}.GetValue(7.0f), 0);  // one entry of zeros

    // An empty list is reported with this error and still answers 0.
    ExpectErrors none("KivoAspectRatioLerpedValue - Attempted to get a value without any entries");
    EXPECT_FLOAT_EQ(Lerped({}).GetValue(1.5f), 0);
}

TEST(LayoutsReader, ReadsLayoutsAnywhereAndStopsAtABadOne) {
    KivoLayoutsReader reader;
    // Layout a lies one level deeper than b and c, and all of them are found. Three layouts with
    // two different ids leave a count of 2.
    reader.LoadLayoutsFromText(R"(<root><group>
        <layout name="a" id="1" normalWeight="3">
          <tableau cards="OO" x="1.5" y="-2" rotation="45" blockedBy="2,,x,4" CardsCount="3"/>
          <tableau cards="XO" x="bad" y="0"/>
          <other/>
        </layout></group>
        <layout name="b" id="2"/>
        <layout name="c" id="1"/>
      </root>)");
    EXPECT_EQ(reader.NumLayouts(), 2);
    auto a = reader.GetLayout(1);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "c");  // a later layout of the same id replaces the earlier
    // Here the layout is itself the root element. It takes the place of c under id 1, so the
    // layout is fetched again before it is checked.
    reader.LoadLayoutsFromText(R"(<layout name="a" id="1" normalWeight="3">
          <tableau cards="OO" x="1.5" y="-2" rotation="45" blockedBy="2,,x,4" CardsCount="3"/>
          <tableau cards="XO" x="bad" y="0"/></layout>)");
    a = reader.GetLayout(1);
    ASSERT_EQ(a->cards.size(), 2u);
    EXPECT_TRUE(a->cards[0].showingFront);
    EXPECT_FALSE(a->cards[1].showingFront);
    EXPECT_EQ(a->cards[0].position, (Vector2{1.5f, -2}));
    // A position that is not a number reads as 0 and the card is kept, unlike a bad CardsCount
    // further down.
    EXPECT_EQ(a->cards[1].position.x, 0);
    // Four pieces between the commas give three entries: of the empty piece and the x, one is
    // dropped and the other becomes -1.
    EXPECT_EQ(a->cards[0].blockedByList, (std::vector<int>{2, -1, 4}));
    EXPECT_EQ(a->cards[0].stackCount, 3);
    EXPECT_EQ(a->weight(), 3);
    // An override of 0 is a real weight, while -1 removes the override and brings back the
    // normalWeight of 3.
    a->SetOverrideWeight(0);
    EXPECT_EQ(a->weight(), 0);
    a->SetOverrideWeight(-1);
    EXPECT_EQ(a->weight(), 3);
    // Id 99 belongs to no layout and is passed over. The new weight shows through the layout
    // already held, so no second GetLayout is needed.
    reader.SetLayoutOverrideWeights({{1, 7}, {99, 1}});
    EXPECT_EQ(a->weight(), 7);

    ExpectErrors bad("CardsCount");
    // Reading ends at the layout with the bad count. Layout 5, read before it, stays; layout 6 is
    // dropped whole, and layout 7 after it is not reached.
    reader.LoadLayoutsFromText(R"(<r><layout name="ok" id="5"/><layout name="x" id="6">
        <tableau cards="OO" x="0" y="0" CardsCount="many"/></layout><layout name="late" id="7"/></r>)");
    EXPECT_TRUE(reader.GetLayout(5));
    EXPECT_FALSE(reader.GetLayout(6));
    EXPECT_FALSE(reader.GetLayout(7));
}

// The smallest positioner that can be updated: it works out the card size from the camera rect and
// counts layout passes instead of moving stacks.
class TestPositioner : public KivoPlayfieldPositioner {
  public:
    using KivoPlayfieldPositioner::KivoPlayfieldPositioner;
    // Reads cameraRect and writes cardScale and cardRect, so the camera rect has to be set before
    // this runs.
    void InitializeLayout() override { CalculateCardRectAndScalerForPlayfield(cameraRect, cardScale, cardRect); }
    void LayoutCardStacks() override { ++layouts; }
    // Ties the card width to the rect's width alone, so a wider camera gives wider cards. The
    // expected sizes below repeat the 7.3.
    float CalculateCardWidth(const Rect& r) override { return r.width / 7.3f; }
    int layouts = 0;
};

// Records which layout it is asked to build and leaves out placing and dealing cards, so tests can
// count builds without real stacks.
class TestPlayfield : public KivoLayoutPlayfield {
    CORVANE_OBJECT(TestPlayfield, KivoLayoutPlayfield)
  public:
    KivoPlayfieldPositioner* positioner() const override { return positioner_.get(); }
    void setPositioner(std::unique_ptr<KivoPlayfieldPositioner> p) override { positioner_ = std::move(p); }
    void PositionAllCards() override {}
    void AddDealCardsToStacks() override {}
    // An override hides the base's other overloads of the same name; the using-declaration after
    // it makes them callable again.
    void CreateStacksBasedOnLayout(const KivoLayoutsReader::Layout* layout) override {
        ++built;
        lastLayout = layout;
    }
    using KivoLayoutPlayfield::CreateStacksBasedOnLayout;
    // The playfield owns the positioner and positioner() lends it out, so a borrowed pointer ends
    // with the next setPositioner.
    std::unique_ptr<KivoPlayfieldPositioner> positioner_;
    int built = 0;
    // Null both before the first build and after a build without a layout. Read it together with
    // built to tell the two apart.
    const KivoLayoutsReader::Layout* lastLayout = nullptr;
};

REFLECT(TestPlayfield) {}

class PlayfieldTest : public ::testing::Test {
  protected:
    // Statics are reset first so that nothing from an earlier test is picked up. The screen of
    // 1080 by 1920 is the base of the numbers expected in the tests.
    void SetUp() override {
        StaticReset::RunAll();
        Camera::SetScreenSize(1080, 1920);
        Node* root = Node::Create("Playfield");
        playfield = root->AddComponent<TestPlayfield>();
        camera = Node::Create("Camera", root)->AddComponent<Camera>();
        camera->orthographic = true;
        playfield->_gameCamera = camera;
        playfield->_deck = Node::Create("Deck", root)->AddComponent<KivoDeck>();
        playfield->setPositioner(std::make_unique<TestPositioner>(playfield));
    }
    void TearDown() override { StaticReset::RunAll(); }
    TestPlayfield* playfield = nullptr;
    Camera* camera = nullptr;
};

TEST_F(PlayfieldTest, UpdateFitsTheCameraToTheScreen) {
    EXPECT_TRUE(playfield->UpdatePlayfield());
    // The orthographic size is half the visible height: 1920 / 2 = 960. One world unit is then one
    // pixel, and the rect runs from -960 to 960 around the origin.
    EXPECT_FLOAT_EQ(camera->orthographicSize, 960);
    EXPECT_EQ(playfield->GetCameraRect(), (Rect{-540, -960, 1080, 1920}));
    EXPECT_TRUE(playfield->IsPortrait());
    EXPECT_EQ(static_cast<TestPositioner*>(playfield->positioner())->layouts, 1);
    // Without UI the playfield rect is the camera rect; cards deal from below the screen.
    EXPECT_EQ(playfield->GetPlayfieldRect(), playfield->GetCameraRect());
    EXPECT_FLOAT_EQ(playfield->GetWorldYToolbarTogglePosition(), 0);

    auto* p = playfield->positioner();
    EXPECT_FALSE(p->IsScreenMoreSquare());
    EXPECT_FLOAT_EQ(p->GetCameraScaleFactor(), 1080.0f / 2048.0f);
    // Turned to landscape, the shorter side is still 1080 and the factor stays 1080 / 2048. The
    // bottom edge moves down by 200 times that, about 105.5, from -540 to about -645.5.
    p->cameraRect = Rect{-960, -540, 1920, 1080};
    EXPECT_NEAR(p->ModifyPlayfieldRectForQuickWinningAnimation(p->cameraRect).y, -540 - 200 * 1080.0f / 2048.0f, 1e-3);

    // Without a positioner the update reports failure, and the button getters answer with fixed
    // values instead of reaching through the null pointer.
    playfield->setPositioner(nullptr);
    EXPECT_FALSE(playfield->UpdatePlayfield());
    EXPECT_EQ(playfield->GetUIButtonPlayfieldPivot(), 2);
    EXPECT_EQ(playfield->GetUIButtonPlayfieldPosition(), (Vector2{0, 0}));
}

// A width of 640 rounds 10.4 down to 10, while 650 rounds it up to 11. Up means towards positive
// infinity, so -2.5 becomes -2. The z value of a vector is left alone.
TEST_F(PlayfieldTest, CardSizesRoundDownOnSmallScreensAndUpOtherwise) {
    struct Case {
        int w, h;
        float coord, aligned;
    } cases[] = {{640, 1136, 10.4f, 10}, {650, 1136, 10.4f, 11}, {1080, 1920, -2.5f, -2}};
    for (auto& c : cases) {
        Camera::SetScreenSize(c.w, c.h);
        EXPECT_FLOAT_EQ(KivoPlayfieldPositioner::GetPixelAlignedCoord(c.coord), c.aligned) << c.w;
        EXPECT_EQ(KivoPlayfieldPositioner::GetPixelAlignedVector({c.coord, c.coord, 0.5f}),
                  (Vector3{c.aligned, c.aligned, 0.5f}));
    }
    Camera::SetScreenSize(640, 1136);
    float scale = 0;
    Rect card;
    playfield->positioner()->CalculateCardRectAndScalerForPlayfield(Rect{0, 0, 640, 1136}, scale, card);
    // 640 / 7.3 is about 87.7, and divided by 1.3333334 about 65.8, which rounds down to a scale
    // of 65. The card is then 130 high and centred on x.
    EXPECT_FLOAT_EQ(scale, std::floor(640 / 7.3f / 1.3333334f));
    EXPECT_FLOAT_EQ(card.height, 2 * scale);
    EXPECT_FLOAT_EQ(card.x, -card.width / 2);
}

TEST_F(PlayfieldTest, CardPixelSizeForBothOrientations) {
    playfield->UpdatePlayfield();
    // Asking for a size also leaves the camera rect fitted to the orientation asked for, which is
    // why the rect's width is checked after each call.
    const Vector2 portrait = playfield->GetCardSizePixelsForOrientation(KivoPlayfield::Orientation::Portrait);
    EXPECT_EQ(playfield->GetCameraRect().width, 1080);
    const Vector2 landscape = playfield->GetCardSizePixelsForOrientation(KivoPlayfield::Orientation::Landscape);
    EXPECT_EQ(playfield->GetCameraRect().width, 1920);
    EXPECT_GT(landscape.x, portrait.x);  // the card width follows the camera width here
    EXPECT_GT(portrait.x, 0);
}

TEST_F(PlayfieldTest, LayoutsAndStackLookups) {
    playfield->DoFirstUpdate();
    EXPECT_EQ(playfield->currLayoutId(), -1);
    // With no layouts read, any id is accepted and the build gets a null layout. Asking for the
    // current id again builds nothing.
    playfield->ChangeLayout(2);
    EXPECT_EQ(playfield->built, 1);
    EXPECT_EQ(playfield->lastLayout, nullptr);  // no layouts read: the game builds its own
    playfield->ChangeLayout(2);
    EXPECT_EQ(playfield->built, 1);

    playfield->layoutReader->LoadLayoutsFromText(R"(<layout name="a" id="1"/>)");
    {
        ExpectErrors missing("ERROR : layout requested does not exist, id = 3");
        // Once the reader holds layouts, an unknown id is an error and the table is left as it
        // was.
        playfield->ChangeLayout(3);
        EXPECT_EQ(playfield->built, 1);
    }
    playfield->ChangeLayout(1);
    ASSERT_NE(playfield->lastLayout, nullptr);
    EXPECT_EQ(playfield->lastLayout->name, "a");

    // The stack is empty, so its top card is null. Indexes on either side of the list give null
    // too.
    auto* stack = Node::Create("Stack", &playfield->node())->AddComponent<KivoCardStack>();
    playfield->setAllStacks({stack});
    EXPECT_EQ(playfield->GetCardStackAtIndex(0), stack);
    EXPECT_EQ(playfield->GetCardStackAtIndex(1), nullptr);
    EXPECT_EQ(playfield->GetCardStackAtIndex(-1), nullptr);
    EXPECT_EQ(playfield->GetTopCardOnStack(0), nullptr);
}

TEST_F(PlayfieldTest, DeckIsBuiltAndPreparedForADeal) {
    using Suit = KivoCard::Suit;
    std::vector<KivoCard::Rank> ranks(KivoCard::allRanks.begin(), KivoCard::allRanks.end());
    playfield->InitializeDeck(nullptr, std::make_shared<const std::vector<Suit>>(std::vector<Suit>{Suit::Clubs}),
                              ranks);
    // One suit times the thirteen ranks.
    EXPECT_EQ(playfield->deck()->myCards.size(), 13u);

    // The update has to come first: it sets the camera rect, and the cards wait face down below
    // that rect's bottom edge at -960.
    playfield->UpdatePlayfield();
    playfield->PrepareCardsForDeal();
    KivoCard* card = playfield->deck()->myCards[0].get();
    EXPECT_EQ(card->sideShown(), KivoCard::Side::Back);
    EXPECT_FLOAT_EQ(card->transform().localPosition().x, 0);
    EXPECT_LT(card->transform().localPosition().y, -960);
}

TEST_F(PlayfieldTest, ABackgroundChangeFadesTheOldOneOutWithItsTextureMapping) {
    auto* ui = Node::Create("UI", nullptr, &RectTransform::StaticType())->AddComponent<TestUIManager>();
    // Registered without the folder and the extension, since the path
    // Resources/materials/BackgroundFade.mat set further down is looked up in that short form.
    Resources::Add<Material>("materials/BackgroundFade", Material::Create(Shader::Find("Unlit/Color")));
    Node* bgNode = Node::Create("Background", &playfield->node());
    auto* renderer = bgNode->AddComponent<MeshRenderer>();
    auto table = Material::Create(Shader::Find("Unlit/Color"));
    // Values unlike the defaults of a fresh material, so that the checks on the fade material can
    // only pass if the mapping was copied.
    table->setMainTextureOffset({0.25f, 0.5f});
    table->setMainTextureScale({2, 3});
    renderer->sharedMaterials = {table};
    playfield->_background = bgNode->AddComponent<KivoBackground>();
    playfield->UpdatePlayfield();

    // Without a fade material the background simply changes.
    playfield->TransitionBackground(nullptr, nullptr, 1);
    EXPECT_FALSE(playfield->fadeBackground);

    // The path is written the way the definitions write every asset of the resources folder.
    ui->defs->backgroundFadeMaterialPath.setAssetPath("Resources/materials/BackgroundFade.mat");
    playfield->TransitionBackground(nullptr, nullptr, 1);
    ASSERT_TRUE(playfield->fadeBackground);
    // The old component stays on its node and becomes the fading one, while background() now
    // answers with a new component.
    EXPECT_EQ(playfield->fadeBackground.get(), bgNode->GetComponent<KivoBackground>());
    EXPECT_NE(playfield->background(), playfield->fadeBackground.get());
    EXPECT_EQ(bgNode->name(), "Background (Old)");
    const Shared<Material>& faded = renderer->sharedMaterial();
    ASSERT_TRUE(faded);
    EXPECT_NE(faded.get(), table.get());
    EXPECT_EQ(faded->mainTextureOffset(), (Vector2{0.25f, 0.5f}));
    EXPECT_EQ(faded->mainTextureScale(), (Vector2{2, 3}));
    // The new picture is cropped on a quad of its own, not on the one fading out.
    KivoBackground* fresh = playfield->background();
    ASSERT_TRUE(fresh->meshRenderer);
    EXPECT_NE(fresh->meshRenderer.get(), renderer);
    EXPECT_NE(fresh->meshRenderer->mesh.get(), renderer->mesh.get());
    // The renderer holds the mesh itself, so the filter refers to that same mesh.
    EXPECT_EQ(fresh->meshFilter.get(), fresh->meshRenderer->mesh.get());
}

}  // namespace

/*
 * Builds card figures, both hard-coded and read from model text, plays them over a test deck and
 * checks their geometry, timing and clean-up. A figure comes either through an asset or straight
 * from a text, is initialized, and is then started and advanced in fixed frame steps. While it
 * plays, its cards move to a layer of their own in front of a separate perspective camera;
 * afterwards layer, drawing order, shader and node count must be as before. The fixture holds one
 * celebration at a time, so a model reference is good only until the next one is built.
 */
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../bounce/CelebrationFamilyFixture.h"
#include "celebrations/cards/KivoWinningAnimations.h"
#include "celebrations/models/KivoWinningAnimationModel3D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace {

using Model = KivoWinningAnimationModel3D;
using Begin = Model::BeginType;
using Performance = Model::PerformanceType;
using End = Model::EndType;

constexpr const char* RIG = "Resources/celebrations/models/CameraRig.xml";
// The layer that the name Card3D, given to the models below, has to resolve to.
constexpr int CARD_LAYER = 8;

// Three cards on two heights and depths, and a ten of hearts scaled unevenly.
constexpr const char* SMALL_MODEL =
    "1s 0 0 0 0 0 0 1 1 1\n"
    "  10h 1 2 3 0 0 0 1 2 3\r\n"
    "13c -20 5 -10 1.5707963 0 0 1 1 1\r";

// Compares by component, so a failure shows which axis is off, and prints the whole vector beside
// it. Callers widen the tolerance for angles.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual.ToString();
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual.ToString();
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual.ToString();
}

class ModelCelebrationTest : public CelebrationFamilyTest {
  protected:
    Shared<Asset> MakeAsset(Asset::AnimType type, HardCoded kind, std::string textAsset = "") {
        auto asset = DataAsset::Create<Asset>();
        asset->animType = type;
        asset->hardCodedAnimType = kind;
        asset->cardLayerName = "Card3D";
        asset->prefabToInstantiate._assetPath = RIG;
        asset->textAsset = std::move(textAsset);
        return asset;
    }
    // Takes the route through the asset: the asset creates the celebration and the test then
    // initializes it. The reference returned points at the object held by built.
    Model& BuildModel(const Asset& asset) {
        built = asset.GetWinningAnimation(deck, PLAYFIELD, SCREEN, CARD);
        built->Initialize({}, deck, PLAYFIELD, SCREEN, CARD);
        auto* model = dynamic_cast<Model*>(built.get());
        EXPECT_TRUE(model);
        return *model;
    }
    Model& BuildFigure(HardCoded kind) { return BuildModel(*MakeAsset(Asset::AnimType::HARD_CODED, kind)); }
    // Bypasses the asset and hands the model text to the constructor, so a test can choose each
    // line of the figure.
    Model& BuildText(const char* text) {
        KivoStringBackedSceneObjectAsset rig;
        rig._assetPath = RIG;
        built = MakeShared<Model>(deck, PLAYFIELD, SCREEN, CARD, text, rig, nullptr, "Card3D");
        built->Initialize({}, deck, PLAYFIELD, SCREEN, CARD);
        return static_cast<Model&>(*built);
    }
    // Reads the first card only and gives null if it has no renderer or material. PlayThrough
    // compares the value from before the run with the one after it.
    Shared<Shader> CardShader() {
        const auto& renderer = deck->myCards.front()->cardComponents.renderer;
        return renderer && renderer->sharedMaterial() ? renderer->sharedMaterial()->shader() : nullptr;
    }
    /// Runs to the end, checking the figure on its own layer and camera midway.
    void PlayThrough(Model& model, float fps) {
        // Child count and shader are taken before Start, since they are the measure of what the
        // celebration must put back.
        size_t tableChildren = deck->node().parent()->transform().childCount();
        Shared<Shader> shader = CardShader();
        // Table cards overlap by drawing order; in the figure they sort by distance alone.
        for (size_t i = 0; i < deck->myCards.size(); ++i)
            if (auto& r = deck->myCards[i]->cardComponents.renderer) r->sortingOrder = static_cast<int>(i) + 1;
        Start(model);
        // One frame has to pass before the camera and layers are checked; it is added back to the
        // running time further down.
        Frame(model, 1.0f / fps);
        ASSERT_TRUE(model.cameraRootObject);
        Camera* camera = model.cameraRootObject->GetComponentInChildren<Camera>(true);
        ASSERT_TRUE(camera);
        EXPECT_FALSE(camera->orthographic);
        // The camera stands back along -z at the distance where its view is exactly SCREEN.height
        // tall at the origin. The factor turns a full angle in degrees into half of it in radians:
        // with a field of view of 90 degrees the tangent is 1 and the distance half the screen
        // height.
        EXPECT_NEAR(camera->transform().localPosition().z, -model.cameraDistance, 1e-3f);
        EXPECT_NEAR(model.cameraDistance, SCREEN.height / (2 * std::tan(camera->fieldOfView * 0.00872665f)), 0.01f);
        for (const auto& d : model.cardDestinations) {
            // A destination may have no card; there is nothing to check for it.
            if (!d.card) continue;
            EXPECT_EQ(d.card->node().layer(), CARD_LAYER);
            if (d.card->cardComponents.renderer) EXPECT_EQ(d.card->cardComponents.renderer->sortingOrder, 0);
        }
        float ran = RunToEnd(model, fps) + 1.0f / fps;
        EXPECT_NEAR(ran, model.GetDuration(), 2.0f / fps);
        // Ten frames beyond the end show that completion is not reported again and that the camera
        // stays gone.
        for (int i = 0; i < 10; ++i) Frame(model, 1.0f / fps);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(model.cameraRootObject);
        EXPECT_EQ(deck->node().parent()->transform().childCount(), tableChildren);
        EXPECT_EQ(CardShader(), shader);
        // Walks the whole deck, not just the figure's cards, because a figure may leave some out:
        // Saturn uses 51. The orders set above start at 1, so a card left at the figure's 0 is
        // noticed.
        for (size_t i = 0; i < deck->myCards.size(); ++i) {
            const Ref<KivoCard>& card = deck->myCards[i];
            EXPECT_EQ(card->node().layer(), 0) << card->ToString();
            if (card->cardComponents.renderer)
                EXPECT_EQ(card->cardComponents.renderer->sortingOrder, static_cast<int>(i) + 1) << card->ToString();
        }
        ExpectTableRestored();
    }
    // Keeps the current celebration alive while the test uses the plain reference to it; building
    // another replaces it.
    Shared<KivoWinningAnimationBase> built;
};

}  // namespace

TEST_F(ModelCelebrationTest, EveryFigureKindPlaysOnItsOwnCameraAndLeavesTheTableAsItFoundIt) {
    for (HardCoded kind :
         {HardCoded::HOUSE_OF_CARDS, HardCoded::OUTSIDE_CYLINDER, HardCoded::INSIDE_CYLINDER, HardCoded::SATURN})
        for (float fps : {24.0f, 60.0f}) {
            SCOPED_TRACE(std::string(EnumName(kind)) + " " + std::to_string(fps));
            PlayThrough(BuildFigure(kind), fps);
        }
    // For a MODEL_3D asset the figure comes from the named text, so the hard-coded kind passed
    // here does not decide the shape.
    auto tower = MakeAsset(Asset::AnimType::MODEL_3D, HardCoded::PATH_Z, "celebrations/models/Tower");
    Model& model = BuildModel(*tower);
    EXPECT_TRUE(model.isDataDrivenModel);
    EXPECT_EQ(model.cardDestinations.size(), 24u);
    PlayThrough(model, 60);
}

// Support reads which celebration played last: a figure adds nothing to its name and kind.
TEST_F(ModelCelebrationTest, TheLastPlayedDescriptionOfAFigureIsItsNameAndKind) {
    auto saturn = MakeAsset(Asset::AnimType::HARD_CODED, HardCoded::SATURN);
    saturn->setName("Saturn");
    auto list = DataAsset::Create<KivoWinningAnimationsList>();
    // With a single entry in the list the random choice can only be Saturn, which makes the
    // description predictable.
    list->winningAnimationObjects = {saturn};
    KivoWinningAnimations catalogue;
    catalogue.Initialize(list);
    ASSERT_TRUE(catalogue.CreateRandomAnimation({}, deck, PLAYFIELD, SCREEN, CARD));
    EXPECT_EQ(KivoWinningAnimations::lastAnimationPlayedDescription(), "Saturn(HARD_CODED)");
}

TEST_F(ModelCelebrationTest, EveryBeginPerformanceAndEndOfAModelEndsOnceAtItsDuration) {
    // Sixteen runs instead of 64: the end type is derived from the other two, so each begin and
    // each performance still meets all four ends. For example b = 2 and p = 3 give end 5 % 4 = 1.
    // The casts rely on the enum values being 0 to 3.
    for (int b = 0; b < 4; ++b)
        for (int p = 0; p < 4; ++p) {
            SCOPED_TRACE(std::to_string(b) + "/" + std::to_string(p));
            Model& model = BuildText(SMALL_MODEL);
            model.beginType = Begin(b);
            model.performanceType = Performance(p);
            model.endType = End((b + p) % 4);
            PlayThrough(model, 60);
        }
}

TEST_F(ModelCelebrationTest, ASkipOrImmediateCancelAtAnyMomentEndsOnceWithTheTableRestored) {
    for (bool immediate : {false, true})
        for (float at : {0.05f, 1.0f, 4.0f, 7.2f}) {
            SCOPED_TRACE(std::to_string(immediate) + " at " + std::to_string(at));
            Model& model = BuildFigure(HardCoded::SATURN);
            Start(model);
            RunFor(model, at, 60);
            // Passing true as the first argument asks for completion to be reported. A cancel that
            // is not immediate gets 90 frames, or 1.5 s, to finish.
            model.CancelSequence(true, immediate);
            for (int i = 0; i < 90; ++i) Frame(model, 1.0f / 60);
            EXPECT_EQ(completions, 1);
            EXPECT_FALSE(model.cameraRootObject);
            ExpectTableRestored();
        }
}

TEST_F(ModelCelebrationTest, WithoutACameraRigTheCelebrationLogsAndEndsAtOnce) {
    auto asset = MakeAsset(Asset::AnimType::HARD_CODED, HardCoded::OUTSIDE_CYLINDER);
    asset->prefabToInstantiate._assetPath = "Resources/celebrations/models/NoSuchRig.xml";
    // Each expected error is announced before the call that logs it: the missing template comes up
    // while building, the missing rig at Start.
    ExpectError("Missing Template");
    Model& model = BuildModel(*asset);
    ExpectError("no camera rig");
    Start(model);
    // Completion has been reported by the time Start returns; no frame is run.
    EXPECT_EQ(completions, 1);
    ExpectTableRestored();
}

TEST_F(ModelCelebrationTest, AModelIsScaledToTheCurrentCardHeightAtEveryInitialize) {
    Model& model = BuildText(SMALL_MODEL);
    ASSERT_EQ(model.cardDestinations.size(), 3u);
    EXPECT_EQ(model.cardDestinations[1].card, Card(Rank(10), Suit::Hearts));
    // The file gives 1 2 3, and its second and third numbers change places. The position keeps its
    // size; the scale is also multiplied by a factor that depends on card height.
    ExpectNear(model.cardDestinations[1].position, {1, 3, 2});
    ExpectNear(model.cardDestinations[1].scale, Vector3(1, 3, 2) * 0.64f);
    // The new factor must apply to the scale in the file, not to the one already fitted: for the
    // first card 1 becomes 0.5, whereas scaling the earlier 0.64 again would give 0.32. The count
    // of 3 shows that the destinations are replaced, not added to.
    model.Initialize({}, deck, PLAYFIELD, SCREEN, {0, 0, 86, 128});
    ExpectNear(model.cardDestinations[0].scale, {0.5f, 0.5f, 0.5f});
    EXPECT_EQ(model.cardDestinations.size(), 3u);
}

TEST_F(ModelCelebrationTest, AFlyInIsShortenedToTheTimeLimitAndSpinsFaster) {
    Model& model = BuildText(SMALL_MODEL);
    model.beginType = Begin::FLYIN;
    model.performanceType = Performance::SPIN;
    // The durations are changed between Initialize and Start. With a limit of 5 s the performance
    // keeps its 1 s and the fly-in gives way, from 9 s to 3 s.
    model.beginDuration = 9, model.performanceDuration = 1;
    model.setTimeLimit(5);
    Start(model);
    EXPECT_FLOAT_EQ(model.beginDuration, 3);
    EXPECT_FLOAT_EQ(model.beginSpinSpeed, 15);
    // At 3.5 s the fly-in of 3 s is over and the 1 s performance is under way.
    RunFor(model, 3.5f, 60);
    // The spin after a fly-in stays at the fly-in speed.
    EXPECT_FLOAT_EQ(model.performanceSpinSpeed, 15);
    EXPECT_FLOAT_EQ(model.currentSpinSpeed, 15);
    RunToEnd(model, 60);
    EXPECT_EQ(completions, 1);
}

TEST_F(ModelCelebrationTest, AFlatFigureAndAShortPerformanceKeepEveryDelayAndHopFinite) {
    // Every card on one height and depth: the ranges are empty.
    for (Begin begin : {Begin::BUILDUP, Begin::POPINTOEXISTENCE})
        for (Performance performance : {Performance::WAVE, Performance::FASTSPINBOUNCE}) {
            // Both cards share one height and depth, so a share of the range worked out as (value
            // - min) / (max - min) would be 0 / 0, which is NaN in floating point and would spread
            // into delays and positions.
            Model& flat = BuildText("1s 0 0 0 0 0 0 1 1 1\n2s 10 0 0 0 0 0 1 1 1\n");
            flat.beginType = begin, flat.performanceType = performance;
            flat.setTimeLimit(3.3f);
            Start(flat);
            RunToEnd(flat, 60);
            EXPECT_EQ(completions, 1);
            for (const Ref<KivoCard>& card : deck->myCards) {
                Vector3 p = card->transform().position();
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << card->ToString();
            }
            ExpectTableRestored();
        }
}

TEST_F(ModelCelebrationTest, TheHouseOfCardsStandsInFiveRowsOfTriangles) {
    Model& house = BuildFigure(HardCoded::HOUSE_OF_CARDS);
    // A card height of 100 gives the expected positions below round factors.
    house.Initialize({}, deck, PLAYFIELD, SCREEN, {0, 0, 67, 100});
    const auto& d = house.cardDestinations;
    // Five rows of 5, 4, 3, 2 and 1 triangles make 15, at three cards each.
    ASSERT_EQ(d.size(), 45u);
    EXPECT_EQ(d[0].name, "Row0Col0Bottom");
    EXPECT_EQ(d[1].name, "Row0Col0Left");
    EXPECT_EQ(d[2].name, "Row0Col0Right");
    // Cards are handed out from the apex down, while destinations are listed from the bottom row
    // up. The ten triangles above the bottom row use cards 0 to 29, so the first one below starts
    // at 30. Within a triangle the order of dealing is left, right, bottom, but the bottom card is
    // listed first.
    EXPECT_EQ(d[0].card, house.cards[32]);
    EXPECT_EQ(d[1].card, house.cards[30]);
    EXPECT_EQ(d[2].card, house.cards[31]);
    // The list runs from the King of Spades; the apex takes the three highest Spades.
    EXPECT_EQ(house.cards[0], Card(Rank(13), Suit::Spades));
    // The height of an equilateral triangle with side 100, about 86.6. The bottom row then lies at
    // -144.3 and the apex, four rows higher, at 202.1.
    float h = 100 * std::sqrt(3.0f) / 2;
    ExpectNear(d[0].position, {-200, -5 * h / 3, 0});
    ExpectNear(d[42].position, {0, 4 * h - 5 * h / 3, 0});
    EXPECT_EQ(d[43].card, Card(Rank(13), Suit::Spades));
    EXPECT_FLOAT_EQ(house.beginDuration + house.performanceDuration, 7.5f);
    Start(house);
    RunFor(house, 4, 60);
    EXPECT_FLOAT_EQ(house.currentSpinSpeed, 45);
    // A tilt of -22.5 degrees reads back as 337.5.
    ExpectNear(house.nodeHierarchy->transform().localEulerAngles(), {360 - 22.5f, 0, 0}, 0.01f);
}

TEST_F(ModelCelebrationTest, CylindersAndSaturnPlaceEveryCardOnTheirSurface) {
    Model& outside = BuildFigure(HardCoded::OUTSIDE_CYLINDER);
    // Thirteen cards with 5 percent of a width between them make up the circumference; dividing by
    // two pi gives the radius. Four such rings hold the 52 cards.
    float radius = 13 * 1.05f * CARD.width / (2 * 3.14159265f);
    ASSERT_EQ(outside.cardDestinations.size(), 52u);
    ExpectNear(outside.cardDestinations[0].position, {0, 150, -radius});
    ExpectNear(outside.cardDestinations[13].position, {0, 50, -radius});
    EXPECT_EQ(outside.cardDestinations[13].name, "Row2Col0");
    for (const auto& d : outside.cardDestinations)
        EXPECT_NEAR(std::hypot(d.position.x, d.position.z), radius, 1e-3f) << d.name;
    // The positions are copied because building the inside cylinder replaces the model that
    // outside refers to.
    std::vector<Vector3> positions;
    for (const auto& d : outside.cardDestinations) positions.push_back(d.position);

    Model& inside = BuildFigure(HardCoded::INSIDE_CYLINDER);
    ASSERT_EQ(inside.cardDestinations.size(), 52u);
    for (size_t i = 0; i < 52; ++i) {
        ExpectNear(inside.cardDestinations[i].position, positions[i]);
        // A card shows its face against its forward: turned round, it faces the axis.
        Vector3 forward = inside.cardDestinations[i].rotation * Vector3::forward();
        Vector3 outwards = Vector3(positions[i].x, 0, positions[i].z) / radius;
        EXPECT_NEAR(Vector3::Dot(forward, outwards), 1, 1e-3f) << i;
    }

    Model& saturn = BuildFigure(HardCoded::SATURN);
    const auto& s = saturn.cardDestinations;
    // The ring starts at index 39, after the cards of the globe, which leaves 12 of the 51 for it.
    ASSERT_EQ(s.size(), 51u);
    ExpectNear(s[0].position, {0, -2 * CARD.width, 0});
    EXPECT_EQ(s[39].name, "Ring_Card0");
    ExpectNear(s[39].position, {3 * CARD.width, 0, 0});
    saturn.Initialize({}, deck, PLAYFIELD, SCREEN, CARD);
    EXPECT_EQ(saturn.cardDestinations.size(), 51u);
}

TEST_F(ModelCelebrationTest, TheWaveHopsEveryCardFiveUnitsAboveItsPlaceAndNoFurther) {
    // Binary mode passes the file's line endings through unchanged.
    std::ifstream in(SourcePath("content/celebrations/models/Tower.txt"), std::ios::binary);
    std::ostringstream tower;
    tower << in.rdbuf();
    std::string text = tower.str();
    Model& model = BuildText(text.c_str());
    model.beginType = Begin::BUILDUP;
    model.performanceType = Performance::WAVE;
    Start(model);
    for (int i = 0; i < 240; ++i) {
        Frame(model, 1.0f / 60);
        // The build-up is skipped, since cards still on their way are not yet at their nodes.
        if (model.elapsedTime < model.beginDuration) continue;
        for (const auto& d : model.cardDestinations) {
            // Every card has landed on its node.
            ASSERT_LT(d.card->transform().localPosition().magnitude(), 1e-3f) << d.name << " frame " << i;
            ASSERT_TRUE(d.destination);
            // The hop moves the destination node and the card rides on it as a child, so the
            // height is measured on the node while the card's own local position stays near zero.
            Vector3 offset = d.destination->localPosition() - d.position;
            ASSERT_NEAR(offset.x, 0, 1e-3f) << d.name << " frame " << i;
            ASSERT_NEAR(offset.z, 0, 1e-3f) << d.name << " frame " << i;
            ASSERT_TRUE(offset.y > -1e-3f && offset.y < 5 + 1e-3f) << d.name << " frame " << i << " " << offset.y;
        }
    }
}

/*
 * Drives rigged-model celebrations through whole runs with a simulated clock and checks when they
 * end, what they leave on the table and what they log. The helpers build a model either directly
 * from a template path and a clip of chosen length, or through an asset as the pair does. A test
 * then calls Initialize, Start and a number of frames, in that order, because the controller it
 * inspects is taken from the model after Start. The remaining tests call the controller directly
 * for card faces and camera fitting, with no celebration running.
 */
#include "../bounce/CelebrationFamilyFixture.h"
#include "celebrations/rigged/KivoWinningAnimationRigged3DModel.h"
#include "celebrations/rigged/KivoWinningAnimationRigged3DModelController.h"
#include "engine/animation/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"

namespace {

using Model = KivoWinningAnimationRigged3DModel;
using Pair = KivoWinningAnimationMultipleRigged3DModels;
using Controller = KivoWinningAnimationRigged3DModelController;
constexpr const char* BLOOM = "Resources/celebrations/rigged/Bloom.xml";
constexpr const char* SERPENT = "Resources/celebrations/rigged/Serpent.xml";

// Only the length of the clip matters to these tests, so it carries no motion of its own.
Shared<AnimationClip> ClipOf(float seconds) {
    auto clip = DataAsset::Create<AnimationClip>();
    clip->setLength(seconds);
    return clip;
}

KivoStringBackedSceneObjectAsset At(const char* path) {
    KivoStringBackedSceneObjectAsset asset;
    asset._assetPath = path;
    return asset;
}

class RiggedTest : public CelebrationFamilyTest {
  protected:
    // Initialize gets the same rects as the constructor, so the model is ready for Start. A
    // loopFor of 0 leaves the duration to the clip, while a positive value replaces it.
    Shared<Model> BuildModel(const char* path, float clipSeconds, float loopFor = 0) {
        auto model = MakeShared<Model>(deck, PLAYFIELD, SCREEN, CARD, At(path), ClipOf(clipSeconds), loopFor, 0);
        model->Initialize({}, deck, PLAYFIELD, SCREEN, CARD);
        return model;
    }
    // Wraps a path and a clip in an asset of the single-model type, the form in which the pair's
    // asset takes its left and right halves.
    Shared<Asset> ModelAsset(const char* path, float clipSeconds) {
        auto asset = DataAsset::Create<Asset>();
        asset->animType = Asset::AnimType::RIGGED_3D_MODEL;
        asset->prefabToInstantiate._assetPath = path;
        asset->animationToPlay = ClipOf(clipSeconds);
        return asset;
    }
    // Counts the children of the deck's parent, the deck included. Tests compare the count before
    // and after a run, so a model node left behind shows up as a difference.
    size_t TableChildren() const { return deck->node().parent()->transform().childCount(); }
};

}  // namespace

TEST_F(RiggedTest, TheCardFaceCodeOfAUVGivesItsCornerAndFace) {
    // A code is round(20u) + 20 * round(20v), with halves going to the even number. Dividing it by
    // four gives the face, and the remainder picks the corner: 0 is upper left, 1 upper right, 2
    // lower left. So (0.1, 0.1) is 2 + 40 = 42, which is face 10 with remainder 2.
    struct Case {
        Vector2 uv;
        Vector3 decoded;  // corner u, corner v, face
    } cases[] = {
        {{0.1f, 0.1f}, {0, 0, 10}},    // code 42: face 10, lower left
        {{0.05f, 0}, {1, 1, 0}},       // code 1: the back, upper right
        {{0.375f, 0}, {0, 1, 2}},      // 7.5 rounds to 8: custom face 2, upper left
        {{0.125f, 0.05f}, {0, 0, 5}},  // 2.5 rounds to 2, plus 20: code 22
        {{40, 40}, {0, 1, 256}},       // far outside: at most code 1024
        {{-0.2f, 0}, {0, 1, 1}},       // the code is taken whole: |-4|
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.uv.x) + "," + std::to_string(c.uv.y));
        EXPECT_EQ(Controller::DecodeCardFaceUV(c.uv), c.decoded);
    }
}

TEST_F(RiggedTest, DurationIsTheLoopTimeOrTheClipUpToNineSeconds) {
    // The nine-second cap applies to the clip alone: a 12 s clip is cut to 9, but a loop time of
    // 20 s stands as given.
    EXPECT_FLOAT_EQ(BuildModel(SERPENT, 12)->GetDuration(), 9);
    EXPECT_FLOAT_EQ(BuildModel(SERPENT, 4)->GetDuration(), 4);
    EXPECT_FLOAT_EQ(BuildModel(SERPENT, 4, 20)->GetDuration(), 20);
    // The cancel lasts the template's outro, read before the start.
    EXPECT_FLOAT_EQ(BuildModel(SERPENT, 4)->GetCancelDuration(), 0.5f);
}

TEST_F(RiggedTest, FacesGetTheirCardsInOrderOrCustomOrAtRandom) {
    // Template::Load takes the name without the "Resources/" prefix and the extension, unlike the
    // asset paths above.
    Shared<Template> serpent = Template::Load("celebrations/rigged/Serpent");
    ASSERT_TRUE(serpent);
    Node* copy = Instantiate(*serpent);
    auto* controller = copy->GetComponent<Controller>();
    ASSERT_TRUE(controller && controller->meshRenderer);
    // Kept from before InitializeCardModel, because that call puts another mesh into sharedMesh.
    Shared<Mesh> templateMesh = controller->meshRenderer->sharedMesh;
    // A custom card may be half specified: the rank is fixed to a queen, and the missing suit has
    // to be filled in with a real one.
    controller->customCard1Suit = Suit::None;
    controller->customCard1Rank = Rank::Queen;
    controller->InitializeCardModel();
    // The instance rewrites a copy of its own.
    EXPECT_NE(controller->meshRenderer->sharedMesh, templateMesh);
    // The array is indexed by face number, so its size is the highest face plus one. Faces 10 to
    // 22 hold the thirteen spades from ace to king, and face 1 holds the first custom card.
    ASSERT_EQ(controller->cardFaceArray.size(), 23u) << "the highest face is 22, the king of spades";
    EXPECT_EQ(controller->cardFaceArray[10].item1, Suit::Spades);
    EXPECT_EQ(controller->cardFaceArray[10].item2, Rank::Ace);
    EXPECT_EQ(controller->cardFaceArray[22].item2, Rank::King);
    EXPECT_EQ(controller->cardFaceArray[1].item2, Rank::Queen);
    EXPECT_NE(controller->cardFaceArray[1].item1, Suit::None);
    EXPECT_EQ(controller->processedUVInfo.size(), static_cast<size_t>(templateMesh->vertexCount()));

    // A mesh whose every code is below 4 has only backs.
    auto backs = Mesh::Create();
    std::vector<Vector3> positions(4);
    // With v at 0 these give codes 0, 1, 2 and 3. Divided by four they are all face 0, the back,
    // so no card has to be assigned.
    std::vector<Vector2> uvs{{0, 0}, {0.05f, 0}, {0.1f, 0}, {0.15f, 0}};
    backs->setVertices(positions);
    backs->setUV(0, uvs);
    controller->meshRenderer->sharedMesh = backs;
    // A second call on the same controller has to drop the 23 entries of the first one, or the
    // array would not be empty.
    controller->InitializeCardModel();
    EXPECT_TRUE(controller->cardFaceArray.empty());
    Destroy(copy);
}

TEST_F(RiggedTest, FittingToThePlayfieldShiftsTheLensAndShortensTheFocalLength) {
    Node* node = Node::Create("Rig");
    auto* camera = Node::Create("Camera", node)->AddComponent<Camera>();
    camera->focalLength = 40;
    auto* controller = node->AddComponent<Controller>();
    controller->animationCamera = camera;
    controller->originalFocalLength = 40;
    // The second rect is half the first in both directions, so the focal length goes from 40 to
    // 20. The centres lie (5, 2.5) apart, which is half of the second rect's size on each axis and
    // matches the lens shift of 0.5.
    controller->PositionAndScaleToFitRects({0, 0, 20, 10}, {0, 0, 10, 5});
    EXPECT_EQ(camera->lensShift, Vector2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(camera->focalLength, 20);
}

TEST_F(RiggedTest, AModelRisesPlaysSlidesOutAndLeavesNothingBehind) {
    size_t before = TableChildren();
    // The loop time of 2 s overrides the 6 s clip. With an outro of 0.5 s the slide starts at 1.5
    // s, so the checks at 1.0 s and 1.75 s fall before it and in the middle of it.
    Shared<Model> model = BuildModel(SERPENT, 6, 2);
    Start(*model);
    ASSERT_TRUE(model->controller);
    Transform* parent = model->controller->parentTransform.get();
    ASSERT_TRUE(parent);
    EXPECT_EQ(TableChildren(), before + 1);
    RunFor(*model, 1.0f, 60);
    EXPECT_EQ(parent->localScale(), Vector3(1, 1, 1)) << "the intro has risen";
    EXPECT_FLOAT_EQ(parent->position().x, 0);
    RunFor(*model, 0.75f, 60);
    EXPECT_GT(parent->position().x, 0) << "the outro slides along x";
    EXPECT_NEAR(RunToEnd(*model, 60) + 1.75f, 2, 0.05f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(model->controller);
    // The controller reference is already empty at completion, but the node count is compared a
    // few frames later, which leaves time for a deferred removal.
    for (int i = 0; i < 3; ++i) Frame(*model, 1.0f / 60);
    EXPECT_EQ(TableChildren(), before);
    EXPECT_FLOAT_EQ(model->GetCancelDuration(), 0);
}

TEST_F(RiggedTest, AnImmediateCancelEndsAtOnceWithoutItsCallbackAndALateOneWaitsForItsOutro) {
    Shared<Model> skipped = BuildModel(SERPENT, 6);
    Start(*skipped);
    RunFor(*skipped, 1, 60);
    // The first argument asks for the completion callback and the second for an end without an
    // outro. Here the controller is gone as soon as the call returns.
    skipped->CancelSequence(false, true);
    EXPECT_FALSE(skipped->controller);
    EXPECT_EQ(completions, 0);

    Shared<Model> cut = BuildModel(SERPENT, 6);
    Start(*cut);
    // The outro of a 6 s clip starts at 5.5 s, so at 5.6 s it is under way. The cancel must let it
    // finish at 6 s rather than begin another 0.5 s from here.
    RunFor(*cut, 5.6f, 60);  // its own outro is running
    cut->CancelSequence(true, false);
    EXPECT_TRUE(cut->controller);
    EXPECT_NEAR(RunToEnd(*cut, 60) + 5.6f, 6, 0.05f);
    EXPECT_EQ(completions, 1);
}

TEST_F(RiggedTest, BrokenModelsLogAndEndWithTheirCallback) {
    struct Case {
        const char* path;
        bool clip;
        const char* says;
        // Seconds from Start to completion. 0 means that the callback comes from within Start
        // itself.
        float endsAfter;
    } cases[] = {
        {"Resources/celebrations/rigged/NoSuchModel.xml", true, "no model template", 0},
        // The model stands without cards or motion until the safety timer: its 3 s and one more.
        {"Resources/celebrations/trails/TrailCamera.xml", true, "expected controller component", 4},
        {SERPENT, false, "no clip or clip player", 0},
    };
    size_t before = TableChildren();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ExpectErrors expected({c.says});
        // The first case logs a second message, from the template loader. Comparing the pointers
        // is enough, since both come from the same table entry.
        if (c.path == cases[0].path) ExpectError("Missing Template");
        auto model = MakeShared<Model>(deck, PLAYFIELD, SCREEN, CARD, At(c.path), c.clip ? ClipOf(3) : nullptr, 3, 0);
        model->Initialize({}, deck, PLAYFIELD, SCREEN, CARD);
        Start(*model);
        EXPECT_FALSE(model->controller);
        // RunToEnd is skipped when Start has already completed the model, so the time taken counts
        // as 0.
        float took = completions > 0 ? 0 : RunToEnd(*model, 60);
        EXPECT_NEAR(took, c.endsAfter, 0.05f);
        EXPECT_EQ(completions, 1);
        Frame(*model, 1.0f / 60);
        EXPECT_EQ(TableChildren(), before);
    }
}

TEST_F(RiggedTest, APairSharesTheFirstCameraAndEndsWithTheShorterModel) {
    // The pair is built through GetWinningAnimation rather than its constructor, so the asset's
    // type, its two halves and the sensor size are covered as well.
    auto asset = DataAsset::Create<Asset>();
    asset->animType = Asset::AnimType::MULTIPLE_RIGGED_3D_MODELS;
    asset->leftWinningAnimationObject = ModelAsset(BLOOM, 6);
    asset->rightWinningAnimationObject = ModelAsset(SERPENT, 9);
    asset->cameraSensorSize = 1.8f;
    auto built = asset->GetWinningAnimation(deck, PLAYFIELD, SCREEN, CARD).As<Pair>();
    ASSERT_TRUE(built);
    built->Initialize({}, deck, PLAYFIELD, SCREEN, CARD);
    EXPECT_FLOAT_EQ(built->GetDuration(), 6);
    Start(*built);
    ASSERT_EQ(built->winningAnimationRigged3DModels.size(), 2u);
    Controller* left = built->winningAnimationRigged3DModels[0]->controller.get();
    Controller* right = built->winningAnimationRigged3DModels[1]->controller.get();
    ASSERT_TRUE(left && right && left->animationCamera && right->animationCamera);
    Camera& camera = *left->animationCamera;
    EXPECT_FLOAT_EQ(camera.sensorSize.x, 36 * 1.8f);
    // Both models bring a camera of their own. The right one is switched off, so the left one
    // films the two models together.
    EXPECT_FALSE(right->animationCamera->enabled());
    // Camera at z -10 with focal length 50: each model moves a quarter of the widened view aside.
    float b = camera.sensorSize.x * -camera.transform().position().z / camera.focalLength * 0.25f;
    EXPECT_NEAR(b, 3.24f, 1e-4f);
    EXPECT_NEAR(left->rigged3DModelTransform->position().x, -b, 1e-4f);
    EXPECT_NEAR(right->rigged3DModelTransform->position().x, b, 1e-4f);

    // The shorter model sets the end at 6 s. On its own the 9 s model would not slide before 8.5
    // s, so movement at 5.6 s shows that the pair started its outro early.
    RunFor(*built, 5.6f, 60);
    EXPECT_GT(right->parentTransform->position().x, 0) << "the longer model is sliding out with the shorter";
    EXPECT_NEAR(RunToEnd(*built, 60) + 5.6f, 6, 0.05f);
    EXPECT_EQ(completions, 1);
}

#include <gtest/gtest.h>

#include <clocale>

#include "RenderTestHost.h"
#include "engine/base/Exception.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "support/Testing.h"

namespace {

// Two vertices on bone 0, one on bone 1, one shared half and half.
constexpr const char* TWO_BONES = R"(# a strip over two bones
v 0 0 0 0 0
w 0 1
v 1 0 0 0.5 0
w 0 1
v 2 0 0 1 0
w 1 1
v 1 1 0 0.5 1
w 0 0.5 1 0.5
f 0 3 1
f 1 3 2
)";

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

class SkinnedMeshTest : public RenderTest {};

TEST_F(SkinnedMeshTest, MeshTextReadsVerticesBonesAndTrianglesWithAPointInAnyLocale) {
    // A decimal-comma locale must not change what a model means.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string keep = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    Shared<Mesh> mesh = Mesh::ParseText(TWO_BONES, "strip.mesh");
    std::setlocale(LC_NUMERIC, keep.c_str());

    ASSERT_EQ(mesh->vertexCount(), 4);
    EXPECT_EQ(mesh->uv(0)[1], Vector2(0.5f, 0));
    ASSERT_EQ(mesh->boneWeights().size(), 4u);
    EXPECT_EQ(mesh->boneWeights()[2].boneIndex[0], 1);
    EXPECT_FLOAT_EQ(mesh->boneWeights()[3].weight[1], 0.5f);
    EXPECT_EQ(mesh->GetIndices(), (std::vector<uint32_t>{0, 3, 1, 1, 3, 2}));
}

TEST_F(SkinnedMeshTest, MalformedMeshTextNamesTheLine) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"v 0 0 0 0 0\nq 1\n", "strip.mesh:2: unknown record"},
        {"v 0 0 0 0 0\nf 0 0 1\n", "strip.mesh:2: a triangle names a vertex"},
        {"v 0 0,5 0 0 0\n", "strip.mesh:1: '0,5' is not a number"},
        {"w 0 1\n", "strip.mesh:1: bone weights before any vertex"},
        {"# nothing\n", "a mesh needs vertices"},
    };
    for (const Case& c : cases) {
        try {
            Mesh::ParseText(c.text, "strip.mesh");
            ADD_FAILURE() << c.text;
        } catch (const ContentException& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST_F(SkinnedMeshTest, VerticesFollowTheirBonesFromTheRestPose) {
    Node* root = Node::Create("Model");
    root->transform().setPosition({10, 0, 0});
    Node* bone0 = Node::Create("Bone0", root);
    Node* bone1 = Node::Create("Bone1", bone0);
    bone1->transform().setLocalPosition({1, 0, 0});
    Node* skin = Node::Create("Skin", root);
    auto* renderer = skin->AddComponent<SkinnedMeshRenderer>();
    renderer->sharedMesh = Mesh::ParseText(TWO_BONES, "strip.mesh");
    renderer->bones = {&bone0->transform(), &bone1->transform()};
    renderer->CaptureBindposes();

    renderer->Skin();
    ExpectNear(renderer->mesh->vertices()[2], {12, 0, 0});

    // The second bone turns a quarter about its own origin: its vertex swings up, the shared one halfway.
    bone1->transform().setLocalRotation(Quaternion::AngleAxis(90, {0, 0, 1}));
    renderer->Skin();
    const std::vector<Vector3>& v = renderer->mesh->vertices();
    ExpectNear(v[0], {10, 0, 0});
    ExpectNear(v[2], {11, 1, 0});
    ExpectNear(v[3], {10.5f, 0.5f, 0});

    // An edit of the shared mesh's pictures reaches the drawn copy; the shared mesh keeps its rest pose.
    std::vector<Vector2> uv(4, Vector2(0.25f, 0.75f));
    renderer->sharedMesh->setUV(0, uv);
    renderer->Skin();
    EXPECT_EQ(renderer->mesh->uv(0)[3], Vector2(0.25f, 0.75f));
    ExpectNear(renderer->sharedMesh->vertices()[2], {2, 0, 0});
}

TEST_F(SkinnedMeshTest, APhysicalCameraFitsItsSensorAndShiftsItsPicture) {
    Node* node = Node::Create("Lens");
    node->transform().setPosition({0, 0, -10});
    auto* camera = node->AddComponent<Camera>();
    camera->targetTexture = RenderTarget::Create(100, 200);  // narrower than the sensor: its width governs
    camera->usePhysicalProperties = true;
    camera->focalLength = 50;
    camera->sensorSize = {36, 24};

    // At 10 units the whole 36 mm width spans 36 / 50 x 10 = 7.2 units.
    EXPECT_NEAR(camera->WorldToViewportPoint({3.6f, 0, 0}).x, 1, 1e-4f);
    EXPECT_NEAR(camera->WorldToViewportPoint({0, 7.2f, 0}).y, 1, 1e-4f);

    // A shift of half a view moves what stands on the axis a quarter of the picture left and down.
    camera->lensShift = {0.5f, 0.5f};
    Vector3 axis = camera->WorldToViewportPoint({0, 0, 0});
    EXPECT_NEAR(axis.x, 0.25f, 1e-4f);
    EXPECT_NEAR(axis.y, 0.25f, 1e-4f);
    Vector4 clip = camera->viewProjectionMatrix() * Vector4(0, 0, 0, 1);
    EXPECT_NEAR(clip.x / clip.w, -0.5f, 1e-4f);
    ExpectNear(camera->ViewportToWorldPoint({0.25f, 0.25f, 10}), {0, 0, 0});
}

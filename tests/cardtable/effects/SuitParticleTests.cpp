/*
 * Tests the suit burst and the suit cloud through their numbers, without rendering a picture. The
 * burst cases share a fixture that wires a glow mesh and a particle system to the component, then
 * advance it with hand-made time steps and read back strength, vertex colour and particle count.
 * Emit starts the glow, and DoUpdate first grows it past full and then lets it decay. The cloud
 * case emits once and sorts the active child nodes into icons and glows by their scale.
 */
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "cardtable/effects/KivoSuitParticleCloud.h"
#include "cardtable/effects/KivoSuitParticleSystem.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace {

class SuitBurstTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Node* root = Node::Create("burst");
        // The root stays inactive while the parts are added and wired, and is activated once the
        // component has its glow and particles, so that it does not start with empty fields.
        root->SetActive(false);
        burst = root->AddComponent<KivoSuitParticleSystem>();
        Node* glowNode = Node::Create("glow", root);
        glow = glowNode->AddComponent<MeshRenderer>();
        sharedQuad = Mesh::Quad();
        glow->mesh = sharedQuad;
        particles = Node::Create("symbols", root)->AddComponent<ParticleSystem>();
        // With playing, looping and emission of its own turned off, the system holds only the
        // particles that Emit asks for, so the counts are exact.
        particles->playOnEnable = false;
        particles->looping = false;
        particles->emissionEnabled = false;
        particles->startLifetime = ParticleRange(1);
        burst->bgGlowMesh = glow;
        burst->suitParticles = particles;
        burst->bgFinalGlowColor = Color{1, 0.5f, 0, 1};
        // Both rates are per second and are added to the strength, which is why the decay is
        // negative. A step of 0.1 s adds 0.4 or takes away 0.2.
        burst->bgGrowVal = 4;
        burst->bgDecayVal = -2;
        root->SetActive(true);
        SceneManager::instance().Update();  // runs the start
    }
    void TearDown() override { SceneManager::instance().Reset(); }

    // Reads the first vertex as a sample of the whole glow; a mesh without colours gives a default
    // colour.
    Color GlowColor() const { return glow->mesh->colors().empty() ? Color{} : Color(glow->mesh->colors()[0]); }

    KivoSuitParticleSystem* burst = nullptr;
    MeshRenderer* glow = nullptr;
    ParticleSystem* particles = nullptr;
    Shared<Mesh> sharedQuad;
};

TEST_F(SuitBurstTest, StartTakesItsOwnGlowMeshAndClears) {
    // The glow is coloured through mesh vertices, so it needs a copy of its own: colouring the
    // shared quad would change every other user of it.
    EXPECT_NE(glow->mesh.get(), sharedQuad.get());
    EXPECT_EQ(glow->mesh->vertexCount(), sharedQuad->vertexCount());
    // The starting colour is the final one with alpha 0, so the glow fades in without a change of
    // hue.
    EXPECT_EQ(burst->bgStartColor, (Color{1, 0.5f, 0, 0}));
    EXPECT_FLOAT_EQ(GlowColor().a, 0.0f);
    EXPECT_FALSE(burst->BlockFrameRateLimiter());
}

TEST_F(SuitBurstTest, GlowGrowsPastFullThenDecaysToNothing) {
    burst->Emit(5);
    EXPECT_TRUE(burst->isBgGrowing);
    EXPECT_EQ(particles->particleCount(), 5);
    EXPECT_TRUE(burst->BlockFrameRateLimiter());

    // The strength goes 0.4, 0.8, 1.2. Growth ends only after full is passed, so the second step
    // is still growing.
    burst->DoUpdate({0.1f, 0.1f});
    EXPECT_NEAR(burst->bgPercent, 0.4f, 1e-5f);
    EXPECT_NEAR(GlowColor().a, 0.4f, 0.01f);
    burst->DoUpdate({0.1f, 0.1f});
    EXPECT_TRUE(burst->isBgGrowing);
    burst->DoUpdate({0.1f, 0.1f});  // 1.2: past full, so the growth stops
    EXPECT_GT(burst->bgPercent, 1.0f);
    EXPECT_FALSE(burst->isBgGrowing);
    EXPECT_NEAR(GlowColor().a, 1.0f, 0.01f);  // the colour is clamped to full

    burst->DoUpdate({0.1f, 0.1f});
    EXPECT_NEAR(burst->bgPercent, 1.0f, 1e-5f);
    // Decay goes from 1.0 down by 0.2 a step, and the sixth step makes sure zero is reached
    // despite float rounding. The final value may lie a little below zero, so only an upper bound
    // is checked.
    for (int i = 0; i < 6; ++i) burst->DoUpdate({0.1f, 0.1f});
    EXPECT_LE(burst->bgPercent, 0.0f);
    float rested = burst->bgPercent;
    burst->DoUpdate({0.1f, 0.1f});
    EXPECT_EQ(burst->bgPercent, rested);  // a spent glow stays where it ended

    // A negative strength starts again from 0.
    burst->Emit(1);
    EXPECT_EQ(burst->bgPercent, 0.0f);
}

TEST_F(SuitBurstTest, ScaleChangesOnlyBeyondATenth) {
    glow->transform().setPosition({3, 4, 9});
    // 1.09 differs from the present scale of 1 by less than 0.1 and is ignored, while 1.5 is
    // applied and remembered. The second argument becomes the world depth of the glow.
    burst->SetScale(1.09f, -7);
    EXPECT_EQ(burst->transform().localScale(), (Vector3{1, 1, 1}));
    burst->SetScale(1.5f, -7);
    EXPECT_EQ(burst->transform().localScale(), (Vector3{1.5f, 1.5f, 1.5f}));
    Vector3 p = glow->transform().position();
    EXPECT_NEAR(p.z, -7, 1e-4f);
    EXPECT_FLOAT_EQ(burst->lastScale, 1.5f);
}

TEST_F(SuitBurstTest, RandomEmitStaysInsideTheInclusiveRange) {
    burst->particleEmitCountMin = 2;
    burst->particleEmitCountMax = 3;
    bool sawMin = false, sawMax = false;
    // Sixty draws make it practically certain that both ends of the range turn up, if they are
    // about equally likely. Clearing before each one makes the count that of a single emission.
    for (int i = 0; i < 60; ++i) {
        particles->Clear();
        burst->Emit();
        int n = particles->particleCount();
        ASSERT_TRUE(n == 2 || n == 3) << n;
        sawMin |= n == 2;
        sawMax |= n == 3;
    }
    EXPECT_TRUE(sawMin && sawMax);
}

TEST_F(SuitBurstTest, SuitColoursTheParticles) {
    struct Case {
        KivoCard::Suit suit;
        Color color;
    } cases[] = {{KivoCard::Suit::Hearts, KivoSuitParticleSystem::RED_FADE_COLOR},
                 {KivoCard::Suit::Diamonds, KivoSuitParticleSystem::RED_FADE_COLOR},
                 {KivoCard::Suit::Spades, KivoSuitParticleSystem::BLACK_FADE_COLOR},
                 {KivoCard::Suit::Clubs, KivoSuitParticleSystem::BLACK_FADE_COLOR}};
    // Both red suits must give one colour and both black suits the other; the suit name is printed
    // to tell which row failed.
    for (const Case& c : cases) {
        burst->SetParticleColor(c.suit);
        EXPECT_EQ(particles->startColor.min, c.color) << EnumName(c.suit);
    }
}

TEST(SuitCloudTest, UnitScaleSendsThreeIconsFromTopAndBottomAndFiveFromTheSides) {
    Node* root = Node::Create("cloud");
    auto* cloud = root->AddComponent<KivoSuitParticleCloud>();
    cloud->EmitSuitParticleCloud(KivoCard::Suit::Hearts, {100, 140}, 1, 1);
    int icons = 0, glows = 0;
    for (Node* child : root->children()) {
        // Inactive children are not part of the visible cloud and would spoil the count.
        if (!child->activeSelf()) continue;
        // An icon is recognised by an even width and height, a depth scale of 1 and a size of at
        // most 0.24 of the card height, here 33.6. Any other active child counts as glow.
        Vector3 s = child->transform().localScale();
        (s.z == 1 && s.x == s.y && s.x <= 140 * 0.24f) ? ++icons : ++glows;
    }
    EXPECT_EQ(icons, 3 + 5 + 3 + 5);
    EXPECT_EQ(glows, 1);
    EXPECT_EQ(KivoSuitParticleCloud::AdjustRatio(3, 1, 2), 5);
    EXPECT_EQ(KivoSuitParticleCloud::GetColorForSuit(KivoCard::Suit::Clubs), KivoSuitParticleCloud::BLACK_GLOW_COLOR);
    // This test has no fixture to tear down, so it clears the scene itself to keep its nodes from
    // the next one.
    SceneManager::instance().Reset();
}

}  // namespace

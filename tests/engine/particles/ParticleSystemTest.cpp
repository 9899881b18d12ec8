/*
 * Checks the particle simulation by stepping it by hand at a fixed frame time and comparing
 * counts, positions, sizes and colours with values worked out beforehand. Most tests take a system
 * built on an inactive node, change its settings, and only then switch the node on, which starts
 * it unless playOnEnable is off. Seeds make the random parts repeatable. Later tests turn the live
 * particles into quads or a canvas mesh and check their geometry. The scene is reset after each
 * test, which ends the systems made in it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticles.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
// One step of simulated time. No real clock is involved, so the results do not depend on the
// machine's speed.
constexpr float kFrame = 1.0f / 60.0f;

class ParticleFixture : public ::testing::Test {
  protected:
    void TearDown() override { SceneManager::instance().Reset(); }

    /// A system configured on an inactive node, then switched on (which plays it).
    ParticleSystem* MakeSystem(uint32_t seed, Node* parent = nullptr) {
        Node* n = Node::Create("Sparks", parent);
        // Switched off before the component is added, so that the system cannot start playing with
        // default settings. The caller may still change them until it switches the node on.
        n->SetActive(false);
        auto* ps = n->AddComponent<ParticleSystem>();
        ps->randomSeed = seed;
        ps->duration = 1;
        ps->looping = false;
        ps->startLifetime = ParticleRange(5);
        ps->startSpeed = ParticleRange(1, 4);
        ps->startSize = ParticleRange(0.5f, 1.5f);
        ps->rateOverTime = 10;
        ps->bursts = {ParticleBurst{}};
        ps->bursts[0].time = 0.5f;
        ps->bursts[0].count = ParticleRange(5);
        return ps;
    }
    // Rounds to the nearest number of steps, so 1 second gives 60. Cutting the fraction off could
    // lose a step when the division comes out just under a whole number.
    static void Run(ParticleSystem& ps, float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) ps.Step(kFrame);
    }
};
}  // namespace

TEST_F(ParticleFixture, SameSeedGivesTheSameParticles) {
    ParticleSystem* a = MakeSystem(7);
    ParticleSystem* b = MakeSystem(7);
    ParticleSystem* c = MakeSystem(8);
    for (auto* ps : {a, b, c}) ps->node().SetActive(true);
    for (auto* ps : {a, b, c}) Run(*ps, 1.0f);
    // Ten a second for one second, plus the burst.
    EXPECT_EQ(a->particleCount(), 15);
    ASSERT_EQ(b->particleCount(), a->particleCount());
    EXPECT_EQ(c->particleCount(), a->particleCount()) << "the count does not depend on the seed";
    // Single sizes could match by chance, so the test only asks that the two seeds differ
    // somewhere among the particles.
    bool sameAsC = true;
    for (int i = 0; i < a->particleCount(); ++i) {
        EXPECT_EQ(a->particles()[static_cast<size_t>(i)].position, b->particles()[static_cast<size_t>(i)].position);
        EXPECT_EQ(a->particles()[static_cast<size_t>(i)].startSize, b->particles()[static_cast<size_t>(i)].startSize);
        sameAsC = sameAsC &&
                  a->particles()[static_cast<size_t>(i)].startSize == c->particles()[static_cast<size_t>(i)].startSize;
    }
    EXPECT_FALSE(sameAsC);

    // Playing again from a stop starts the same sequence over.
    a->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    // After a stop that clears, playing must start the random sequence from its beginning, so this
    // run again matches b, which has not been stepped since.
    a->Play();
    Run(*a, 1.0f);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    EXPECT_EQ(a->particles().front().position, b->particles().front().position);
}

// Automatic seeds must follow from the shared seed, so that a run can be repeated, yet take no
// number from the shared stream, which other code draws from.
TEST_F(ParticleFixture, AutoSeedsComeFromTheEffectsStreamNotTheSharedOne) {
    auto startsOf = [&](uint64_t sharedSeed) {
        Random::SetShared(sharedSeed);
        std::vector<float> sizes;
        for (int k = 0; k < 3; ++k) {
            ParticleSystem* ps = MakeSystem(7);
            // From here on the 7 given to MakeSystem must not matter. If it did, the three systems
            // would give equal sizes.
            ps->useAutoRandomSeed = true;
            ps->node().SetActive(true);
            // No time is stepped, so each system holds just these 4 particles, and three systems
            // give 12 sizes.
            ps->Emit(4);
            for (const Particle& p : ps->particles()) sizes.push_back(p.startSize);
        }
        // The deals and the computer players draw after the effects as if they had not played.
        EXPECT_EQ(Random::shared().NextUInt(), Random(sharedSeed).NextUInt()) << "seed " << sharedSeed;
        return sizes;
    };
    const std::vector<float> first = startsOf(5);
    ASSERT_EQ(first.size(), 12u);
    EXPECT_NE(std::vector<float>(first.begin(), first.begin() + 4),
              std::vector<float>(first.begin() + 4, first.begin() + 8))
        << "each play takes a seed of its own";
    EXPECT_NE(startsOf(6), first);
    EXPECT_EQ(startsOf(5), first) << "the effects start over from the shared seed";
}

TEST_F(ParticleFixture, LimitsLifetimesAndStopping) {
    ParticleSystem* ps = MakeSystem(1);
    // The settings ask for 15 particles in the first second, 10 from the rate and 5 from the
    // burst, so the cap of 12 is reached.
    ps->maxParticles = 12;
    ps->node().SetActive(true);
    Run(*ps, 1.0f);
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_FALSE(ps->isEmitting()) << "a system that does not loop stops emitting after its duration";
    EXPECT_TRUE(ps->IsAlive());
    // Each particle lives for 5 seconds and none is born after the first, so 6 seconds in they are
    // gone. Only then does the system count as stopped.
    Run(*ps, 5.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->isStopped());

    ParticleSystem* looping = MakeSystem(1);
    looping->looping = true;
    // Much shorter than the run, so particles die and are replaced many times before the system is
    // stopped. The half second after the stop is twice this lifetime, enough for the last ones to
    // end.
    looping->startLifetime = ParticleRange(0.25f);
    looping->node().SetActive(true);
    Run(*looping, 3.0f);
    EXPECT_TRUE(looping->isEmitting());
    int live = looping->particleCount();
    EXPECT_GT(live, 0);
    looping->Stop();
    EXPECT_EQ(looping->particleCount(), live) << "stopping lets the live particles fly";
    Run(*looping, 0.5f);
    EXPECT_FALSE(looping->IsAlive());
}

TEST_F(ParticleFixture, ChildrenFollowTheParentAndGravityPulls) {
    ParticleSystem* parent = MakeSystem(3);
    ParticleSystem* child = MakeSystem(4, &parent->node());
    child->node().SetActive(true);  // stays inactive in the hierarchy until the parent is on
    // With both switched to manual, turning the parent on starts neither. What follows shows that
    // Play and Stop on the parent reach the child.
    parent->playOnEnable = false;
    child->playOnEnable = false;
    parent->node().SetActive(true);
    EXPECT_FALSE(parent->IsAlive());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    parent->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(parent->IsAlive(true));

    child->gravityModifier = 1;
    child->startSpeed = ParticleRange(0);
    child->shape = ParticleShape::None;
    // The child is stopped, so its rate and burst add nothing, and this stays the only particle.
    child->Emit(1);
    Run(*child, 1.0f);
    ASSERT_EQ(child->particleCount(), 1);
    EXPECT_NEAR(child->particles()[0].velocity.y, -9.81f, 1e-3f);
    // The exact fall after 1 second is 9.81 / 2, about 4.9 units. The looser bound leaves room for
    // the error of moving in 60 steps.
    EXPECT_LT(child->particles()[0].position.y, -4.5f);
}

TEST_F(ParticleFixture, OverLifetimeModulesAndSimulate) {
    ParticleSystem* ps = MakeSystem(5);
    ps->startColor = ParticleSystem::ParseColorRange("#FF0000");
    ps->colorOverLifetimeEnabled = true;
    ps->colorOverLifetime = Gradient::Parse("0:#FFFFFF 1:#FFFFFF00");
    ps->sizeOverLifetimeEnabled = true;
    // Size falls from full to nothing over the lifetime, as the gradient's alpha does. Halfway
    // through, a particle of start size 2 has size 1 and alpha 0.5.
    ps->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
    ps->startSize = ParticleRange(2);
    ps->startLifetime = ParticleRange(2);
    ps->playOnEnable = false;
    ps->node().SetActive(true);
    ps->Simulate(1.0f);
    ASSERT_GT(ps->particleCount(), 0);
    const Particle& first = ps->particles().front();
    EXPECT_NEAR(ps->CurrentSize(first), 2 * (1 - first.normalizedAge()), 1e-4f);
    Color c = ps->CurrentColor(first);
    // The gradient's white is multiplied by the red start colour, so green stays 0. Had it
    // replaced the start colour, green would be 1.
    EXPECT_FLOAT_EQ(c.g, 0);
    EXPECT_NEAR(c.a, 1 - first.normalizedAge(), 1e-4f);

    std::vector<ParticleQuad> quads;
    ps->BuildQuads(quads);
    EXPECT_EQ(quads.size(), static_cast<size_t>(ps->particleCount()));

    EXPECT_EQ(ParticleSystem::RangeText(ParticleSystem::ParseRange("1.5,3")), "1.5,3");
    // Text that is not a number is refused with an exception instead of being read as 0.
    EXPECT_THROW(ParticleSystem::ParseRange("a,b"), FormatException);
}

TEST_F(ParticleFixture, OnACanvasParticlesBecomeQuadsInTheRectangle) {
    Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
    canvas->AddComponent<Canvas>();
    Node* n = Node::Create("Confetti", canvas, &RectTransform::StaticType());
    auto* ps = n->AddComponent<ParticleSystem>();
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    ps->shape = ParticleShape::None;
    ps->startSpeed = ParticleRange(0);
    ps->startSize = ParticleRange(10);
    ps->uiScale = 2;
    auto* ui = n->AddComponent<UIParticles>();
    ps->Emit(3);
    const UIMesh& mesh = ui->mesh();
    // Three particles at 4 vertices each. The 18 indices are two triangles for each square.
    ASSERT_EQ(mesh.vertices.size(), 12u);
    EXPECT_EQ(mesh.indices.size(), 18u);
    // A square of 10 units at scale 2 around the node's origin.
    EXPECT_EQ(mesh.vertices[0].position, Vector3(-10, -10, 0));
    // Vertices 0 and 2 are opposite corners: 10 units times scale 2 is 20 across, so 10 each way
    // from the centre.
    EXPECT_EQ(mesh.vertices[2].position, Vector3(10, 10, 0));
    // Particles drawn over a button must not take its clicks.
    EXPECT_FALSE(ui->raycastTarget);
}

namespace {
// What one scaling mode should give, with start size and speed both 1, so that the expected
// numbers are the scale factors themselves.
struct ScalingCase {
    ParticleScalingMode mode;
    float size;      // drawn size of a particle of start size 1
    float distance;  // from the emitter after 1 s at speed 1 along +y
};

// Hierarchy multiplies both scales, 2 * 3 = 6. Local takes the node's own 3, and Shape applies
// neither to size or speed, leaving 1.
TEST_F(ParticleFixture, ScalingModeChoosesWhichScaleTheParticlesTake) {
    // Parent scale 2, own scale 3.
    const ScalingCase cases[] = {
        {ParticleScalingMode::Hierarchy, 6, 6},
        {ParticleScalingMode::Local, 3, 3},
        {ParticleScalingMode::Shape, 1, 1},
    };
    for (const auto& c : cases) {
        Node* parent = Node::Create("Parent");
        parent->transform().setLocalScale({2, 2, 2});
        ParticleSystem* ps = MakeSystem(7, parent);
        ps->transform().setLocalScale({3, 3, 3});
        ps->scalingMode = c.mode;
        ps->shape = ParticleShape::None;
        ps->startSpeed = ParticleRange(1);
        ps->startSize = ParticleRange(1);
        ps->bursts.clear();
        // Rate and bursts are off, so the one emitted particle is the only quad.
        ps->rateOverTime = 0;
        ps->node().SetActive(true);
        ps->Emit(1);
        Run(*ps, 1);
        std::vector<ParticleQuad> quads;
        ps->BuildQuads(quads);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_NEAR(quads[0].size, c.size, 1e-4f) << EnumName(c.mode);
        // Parent and node both stand at the origin, so the height of the quad is its distance from
        // the emitter.
        EXPECT_NEAR(quads[0].center.y, c.distance, 1e-3f) << EnumName(c.mode);
        // A world-space system takes the same scale on what it emits.
        ps->Clear();
        ps->simulationSpace = ParticleSpace::World;
        ps->Emit(1);
        Run(*ps, 1);
        ps->BuildQuads(quads);
        EXPECT_NEAR(quads[0].center.y, c.distance, 1e-3f) << EnumName(c.mode);
        // Each case builds its own parent and system, so the scene is emptied before the next one.
        SceneManager::instance().Reset();
    }
}
}  // namespace

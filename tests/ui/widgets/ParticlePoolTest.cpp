/*
 * A queue hands out copies of an effect and gets them back, either through Release or by itself
 * once the particles have died. The fixture builds a short effect as the source, and the tests
 * follow the pool's count, the active state of the copies, their parent and their scale.
 */
#include "WidgetTestKit.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/DataAsset.h"
#include "ui/widgets/popups/KivoEngineParticles.h"

namespace {
// An effect of one system that plays a single short burst.
class ParticlePoolTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Node* effect = Node::Create("Sparkle");
        auto* system = Node::Create("System", effect)->AddComponent<ParticleSystem>();
        system->looping = false;
        system->duration = 0.1f;
        system->startLifetime = ParticleRange{0.2f};
        system->rateOverTime = 0;
        system->bursts = {ParticleBurst{}};
        system->playOnEnable = true;
        auto* particles = effect->AddComponent<KivoEngineParticles>();
        particles->managedParticleSystems = {Ref<ParticleSystem>(system)};
        // The source stays inactive, and Fetch is expected to return a different object that is
        // active.
        effect->SetActive(false);
        queue = DataAsset::Create<KivoEngineParticleQueue>();
        queue->sourceParticles = Ref<KivoEngineParticles>(particles);
        // The queue is a data asset and not a component on a node, so the fixture enables it by
        // hand, after its source is set.
        queue->OnEnable();
    }
    Shared<KivoEngineParticleQueue> queue;
};

TEST_F(ParticlePoolTest, AFetchedEffectComesBackByItselfWhenItsParticlesDie) {
    KivoEngineParticles* first = queue->Fetch();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first, queue->sourceParticles.get());
    EXPECT_TRUE(first->node().activeSelf());
    first->managedParticleSystems[0]->Play();
    // The system lasts 0.1 s and its particles live 0.2 s, so the return is due after roughly 0.3
    // s, well inside the 60 frames allowed.
    for (int i = 0; i < 60 && queue->particlePool.Count() == 0; ++i) Frame();
    EXPECT_EQ(queue->particlePool.Count(), 1);
    EXPECT_FALSE(first->node().activeSelf());
    EXPECT_EQ(queue->Fetch(), first);  // reused, not made again
    EXPECT_TRUE(first->node().activeSelf());
}

TEST_F(ParticlePoolTest, PrewarmingFillsThePoolUpToTheCount) {
    queue->Release(queue->Fetch());
    ASSERT_EQ(queue->particlePool.Count(), 1);
    RectTransform* parent = Rt("Effects");
    // The count is a target and not an amount to add: one copy is pooled already, so two more are
    // made. All three end up under the new parent, including the one pooled earlier.
    queue->InitializeCacheAndPrewarm(3, &parent->transform());
    EXPECT_EQ(queue->particlePool.Count(), 3);
    int under = 0;
    parent->node().ForEachChild([&](Node& c) { under += c.GetComponent<KivoEngineParticles>() != nullptr; });
    EXPECT_EQ(under, 3);
}

TEST_F(ParticlePoolTest, ScalingThereAndBackRestoresEverySystem) {
    KivoEngineParticles* p = queue->Fetch();
    Transform& t = p->managedParticleSystems[0]->transform();
    Vector3 start = t.localScale();
    p->SetScale(2);
    EXPECT_FLOAT_EQ(t.localScale().x, start.x * 2);
    // The factor applies to the starting scale, not the current one. Were it to compound, 2 and
    // then 1 would leave the system at twice its size.
    p->SetScale(1);
    EXPECT_FLOAT_EQ(t.localScale().x, start.x);
    EXPECT_EQ(p->managedParticleSystems[0]->scalingMode, ParticleScalingMode::Local);
}
}  // namespace

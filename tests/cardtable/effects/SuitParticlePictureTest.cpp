// Draws the shipped burst and cloud on felt and keeps the picture (build/pictures/suit_particles.png).
#include <gtest/gtest.h>

#include <filesystem>

#include "cardtable/effects/KivoSuitParticleCloud.h"
#include "cardtable/effects/KivoSuitParticleSystem.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTestHost.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {
constexpr int kWidth = 480, kHeight = 320;

// Points the resource, shader and content lookups at the source tree, so the real assets are drawn
// wherever the test is started from. The relative roots are put back afterwards for the tests that
// follow.
class SuitParticlePicture : public RenderTest {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        Shader::SetSearchFolders({SourcePath("content/shaders").string()});
        // The reload has to come after the new roots are set, as it reads the content from them.
        ContentLoader::instance().Reload();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
};

TEST_F(SuitParticlePicture, BurstAndCloudDrawOverTheFelt) {
    Node* cam = Node::Create("Camera");
    cam->transform().setPosition({0, 0, -100});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographic = true;
    // The orthographic size is half the view height, so 160 makes one world unit equal one pixel
    // of the 320-pixel target. Positions and sizes below can then be read as pixels.
    camera->orthographicSize = kHeight / 2.0f;
    camera->backgroundColor = Color(0.09f, 0.36f, 0.22f, 1);
    camera->targetTexture = RenderTarget::Create(kWidth, kHeight, 24);
    auto* tweens = Node::Create("tweens")->AddComponent<KivoTweenManager>();

    Shared<Template> burstAsset = Template::Load("cardtable/effects/SuitParticleBurst");
    Shared<Template> cloudAsset = Template::Load("cardtable/effects/SuitParticleCloud");
    ASSERT_TRUE(burstAsset && cloudAsset);

    Node* burstNode = Instantiate(burstAsset);
    // The burst sits left of the centre and the cloud right of it, at about pixel columns 130 and
    // 360, because the count below examines each half for one effect.
    burstNode->transform().setPosition({-110, 0, 0});
    auto* burst = burstNode->GetComponent<KivoSuitParticleSystem>();
    Node* cloudNode = Instantiate(cloudAsset);
    cloudNode->transform().setPosition({120, 0, 0});
    auto* cloud = cloudNode->GetComponent<KivoSuitParticleCloud>();
    ASSERT_TRUE(burst && cloud);
    // Lets the new components start before they are told to emit.
    SceneManager::instance().Update();

    burst->SetScale(170, 0);  // the table's pixels per card-mesh unit on a phone
    burst->SetParticleColor(KivoCard::Suit::Hearts);
    burst->Emit(12);
    cloud->EmitSuitParticleCloud(KivoCard::Suit::Spades, {90, 130}, 1, 1);
    // Twelve steps of 1/60 s make 0.2 s. Time is advanced by hand for the burst's glow, its
    // particles and the tweens, so the picture does not depend on the speed of the machine.
    for (int i = 0; i < 12; ++i) {
        burst->DoUpdate({1 / 60.0f, 1 / 60.0f});
        burst->suitParticles->Step(1 / 60.0f);
        tweens->DoUpdate({1 / 60.0f, 1 / 60.0f});
    }
    camera->Render();
    Shared<Texture> picture = camera->targetTexture->ToTexture();

    // Something warmer than the felt lies around the burst, and dark icons around the cloud.
    int glowing = 0, dark = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The felt has a red of about 23, a green of 92 and a blue of 56 out of 255. A red
            // above 120 must therefore come from the burst, and a pixel below all three dark
            // limits is darker than the felt.
            Color32 c = picture->GetPixel32(x, y);
            if (x < kWidth / 2 && c.r > 120) ++glowing;
            if (x > kWidth / 2 && c.r < 15 && c.g < 40 && c.b < 30) ++dark;
        }
    // Each half has about 76,800 pixels, so these limits ask only that the effects are clearly
    // there, not for an exact image.
    EXPECT_GT(glowing, 500);
    EXPECT_GT(dark, 100);
    // EXPECT lets the test go on after a failed count, so the picture is still saved for a look at
    // what went wrong.
    std::filesystem::create_directories(SourcePath("build/pictures"));
    picture->SavePNG(SourcePath("build/pictures/suit_particles.png").string());
}
}  // namespace

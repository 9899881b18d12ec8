// The customise preview's loading: card pictures repeat their names in order, a background shown
// again is not read again, and clean-up empties the preview's own materials.
#include <gtest/gtest.h>

#include "support/SharedHost.h"
#include "support/Testing.h"

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "engine/base/StaticReset.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "ui/customise/KivoCustomizePreview.h"

namespace {
// Counts how often its picture is read, and lets a test decide through reload whether it asks to
// be read again. The built-in white texture keeps files out of it.
class CountingBackground : public KivoBackgroundDefinition {
  public:
    int loads = 0;
    bool reload = false;
    bool ShouldReloadBackground() const override { return reload; }
    Shared<Texture> LoadDefaultAsset() override {
        ++loads;
        return Texture::White();
    }
};

// Offers two names for five card images, so that the names have to repeat, and records the names
// in the order they are loaded.
class NamedFace : public KivoCardFaceDefinition {
  public:
    std::vector<std::string> names{"a", "b"};
    std::vector<std::string> asked;
    // The requested number is ignored: the list stays at two names, and filling the remaining
    // cards is left to the code under test.
    std::vector<std::string> GetCustomizationUIAssetNames(int) const override { return names; }
    Shared<Texture> LoadAsset(const std::string& name) override {
        asked.push_back(name);
        return Texture::White();
    }
};

// Supplies a texture for the card back, so that the material has something to lose when the
// clean-up runs.
class NamedBack : public KivoCardBackDefinition {
  public:
    Shared<Texture> LoadDefaultAsset() override { return Texture::White(); }
};

// Builds the preview's elements by hand instead of from the template, with just the parts these
// tests touch: a background image, five card images and a material for the back.
class CustomizePreviewTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        StaticReset::RunAll();
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        Node* root = Node::Create("Preview", nullptr, &RectTransform::StaticType());
        Node* bg = Node::Create("Background", root, &RectTransform::StaticType());
        element = root->AddComponent<KivoCustomizePreviewElements>();
        element->backgroundImage = Ref<RawImage>(bg->AddComponent<RawImage>());
        // Five is odd and more than the two names of NamedFace, so the repetition has to stop in
        // the middle of a round.
        for (int i = 0; i < 5; ++i) {
            Node* card = Node::Create("Card", root, &RectTransform::StaticType());
            element->cardFaceImages.emplace_back(card->AddComponent<RawImage>());
        }
        element->cardBackMaterial = Material::Create(Shader::Find("UI/Default"));
        ASSERT_TRUE(element->cardBackMaterial);
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
    }
    // Owned by its node, so it is valid only until TearDown resets the scene.
    KivoCustomizePreviewElements* element = nullptr;
};

// A plain TEST, because these names and numbers need neither a context nor a scene. Pinning None
// to 8 makes a value inserted before it show up here.
TEST(CustomizePreviewNames, SurfaceTypeNames) {
    using P = KivoCustomizePreviewController::PreviewType;
    EXPECT_STREQ(KivoCustomizePreviewController::PreviewTypeName(P::CardBack), "CardBack");
    EXPECT_STREQ(KivoCustomizePreviewController::PreviewTypeName(P::DarkModeTheme), "DarkModeTheme");
    EXPECT_EQ(static_cast<int>(P::None), 8);
}

TEST_F(CustomizePreviewTest, CardPicturesRepeatTheirNamesInOrder) {
    auto face = MakeShared<NamedFace>();
    element->LoadPreviewForChoices({}, face, {}, {});
    // Card i takes name i modulo 2, so cards 0 to 4 ask for a, b, a, b, a. The empty background
    // and back are accepted beside the face.
    EXPECT_EQ(face->asked, (std::vector<std::string>{"a", "b", "a", "b", "a"}));
    // One asset is held for each card, although there are only two different names.
    EXPECT_EQ(element->cardAssets.size(), 5u);
}

// The result of UpdateBackground tells whether the picture was read. The first call reads it, the
// second keeps what is held, and the third reads again because the background asks for it, which
// makes two loads.
TEST_F(CustomizePreviewTest, HeldBackgroundIsReadOnlyWhenAsked) {
    auto bg = MakeShared<CountingBackground>();
    element->bgPreview = bg;
    EXPECT_TRUE(element->UpdateBackground());
    EXPECT_FALSE(element->UpdateBackground());
    EXPECT_EQ(bg->loads, 1);
    bg->reload = true;
    EXPECT_TRUE(element->UpdateBackground());
    EXPECT_EQ(bg->loads, 2);
}

TEST_F(CustomizePreviewTest, CleanupEmptiesTheOwnMaterialAndTheImages) {
    element->LoadPreviewForChoices(MakeShared<CountingBackground>(), MakeShared<NamedFace>(), MakeShared<NamedBack>(),
                                   {});
    // Both textures must be there before the clean-up, or finding them gone afterwards would prove
    // nothing.
    ASSERT_TRUE(element->cardBackMaterial->mainTexture());
    ASSERT_TRUE(element->backgroundImage->texture());
    element->CleanupResources();
    // The material itself outlives the clean-up and only loses its texture, so it can still be
    // dereferenced here.
    EXPECT_FALSE(element->cardBackMaterial->mainTexture());
    EXPECT_FALSE(element->backgroundImage->texture());
    EXPECT_TRUE(element->cardAssets.empty());
    EXPECT_FALSE(element->bgPreview);
}
}  // namespace

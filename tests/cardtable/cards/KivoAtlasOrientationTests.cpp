#include <filesystem>

#include "cardtable/cards/KivoCardLoaderLogic.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "engine/render/Texture.h"
#include "support/CardCatalogueFixture.h"
#include "util/core/KivoUtil.h"

namespace {

namespace fs = std::filesystem;

class AtlasOrientationTest : public CardCatalogueFixture {};

// Card sizes that pick other picture folders per orientation: one atlas per orientation, the
// current one built last and kept, and a turn of the screen reads the other from its file.
TEST_F(AtlasOrientationTest, EachOrientationHasItsOwnAtlas) {
    auto face = options->GetCardFaceForIdOrDefault(9);
    KivoCardAtlasLoaderLogic logic(Vector2(67, 100), Vector2(188, 280), material, nullptr, 1.17f);
    ASSERT_FALSE(KivoCardAtlasLoaderLogic::AreLandscapeAndPortraitUsingSameAtlas(back.get(), face.get()));
    int configured = 0, changed = 0;
    logic.onCardAtlasChanged += Delegate<void()>::Unowned([&changed] { ++changed; });
    auto count = [&](bool ok) { configured += ok; };
    const std::string v = KivoUtil::versionFull();

    logic.LoadForLayout(2, face.get(), back.get(), shadow.get(), nullptr, count);
    EXPECT_EQ(configured, 1);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(fs::exists(temp / "CardAtlasPortrait.dat"));
    EXPECT_TRUE(fs::exists(temp / "CardAtlasLandscape.dat"));
    EXPECT_FALSE(fs::exists(temp / "CardAtlas.dat"));
    EXPECT_EQ(logic.cardAtlas.GetValidationString(), v + "-9-0-0-188x280");
    ASSERT_TRUE(logic.cardAtlas.atlasTexture);
    const int landscapeWidth = logic.cardAtlas.atlasTexture->width();

    // The screen turns: the portrait atlas comes from its file, and back.
    logic.LoadForLayout(1, face.get(), back.get(), shadow.get(), nullptr, count);
    EXPECT_EQ(configured, 2);
    EXPECT_EQ(logic.cardAtlas.GetValidationString(), v + "-9-0-0-67x100");
    ASSERT_TRUE(logic.cardAtlas.atlasTexture);
    EXPECT_LT(logic.cardAtlas.atlasTexture->width() * logic.cardAtlas.atlasTexture->height(),
              landscapeWidth * landscapeWidth);
    EXPECT_EQ(logic.cardDefaultMaterial->mainTexture(), logic.cardAtlas.atlasTexture);
    logic.LoadForLayout(2, face.get(), back.get(), shadow.get(), nullptr, count);
    EXPECT_EQ(configured, 3);
    EXPECT_EQ(logic.cardAtlas.GetValidationString(), v + "-9-0-0-188x280");
    EXPECT_EQ(logic.cardAtlas.atlasTexture->width(), landscapeWidth);
    // The same again does nothing.
    logic.LoadForLayout(2, face.get(), back.get(), shadow.get(), nullptr, count);
    EXPECT_EQ(configured, 3);
    EXPECT_EQ(changed, 3);

    // Another face in portrait: both rebuilt, the portrait one kept.
    auto four = options->GetCardFaceForIdOrDefault(10);
    logic.LoadForLayout(1, face.get(), back.get(), shadow.get(), nullptr, count);
    logic.Configure(four.get(), back.get(), shadow.get(), nullptr, count);
    EXPECT_EQ(logic.cardAtlas.GetValidationString(), v + "-10-0-0-67x100");
    EXPECT_TRUE(logic.DoestAtlasFileExist(2, four.get(), back.get(), shadow.get()));
}

}  // namespace

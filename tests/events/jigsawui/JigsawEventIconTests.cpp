// The event icon is the masked window of the puzzle picture, whether the picture waits to be
// decoded or already holds its pixels, and drawing it leaves the picture as it was.
#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Resources.h"
#include "events/jigsaw/KivoJigsawPuzzleAssets.h"
#include "support/SharedHost.h"
#include "support/Testing.h"

namespace {
class JigsawEventIconTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
};

// The icon as the shader draws it straight from the whole picture.
std::vector<Color32> DrawnFromWholePicture(Material& icon, const Shared<Texture>& picture, const Rect& uv) {
    auto material = Material::Copy(icon);
    material->SetTexture(KivoJigsawPuzzleAssets::shaderMaskFillProperty, picture);
    material->SetVector(KivoJigsawPuzzleAssets::shaderMaskUVProperty, Vector4(uv.x, uv.y, uv.width, uv.height));
    const int size = KivoJigsawPuzzleAssets::EVENT_ICON_RESOLUTION;
    auto target = RenderTarget::Create(size, size);
    target->Clear(false, true, Color::clear());
    RenderTarget::Blit(Texture::Black(), target, material.get());
    return target->ReadPixels32();
}
}  // namespace

TEST_F(JigsawEventIconTest, TheIconMatchesTheOneDrawnFromTheWholePicture) {
    Shared<Material> shape = Resources::Load<Material>("events/jigsaw/EventIcon");
    ASSERT_TRUE(shape);
    // Without the icon's shape, whose edges hide the window's: every texel read shows.
    Shared<Material> icon = Material::Copy(*shape);
    icon->SetTexture("_MaskTex", Texture::White());
    auto assets = DataAsset::Create<KivoJigsawPuzzleAssets>();
    assets->eventIconMaterial = icon;
    const int w = 1024, h = 512;  // of a power of two, as the puzzle pictures are
    std::vector<Color32> px(size_t(w) * size_t(h));
    Random random(7);
    for (auto& p : px)
        p = Color32(uint8_t(random.Range(0, 256)), uint8_t(random.Range(0, 256)), uint8_t(random.Range(0, 256)), 255);
    const std::vector<uint8_t> png = Texture::FromPixels(w, h, px)->EncodeToPNG();
    const Rect windows[] = {{0.25f, 0.25f, 0.5f, 0.5f},  {0.0f, 0.1f, 0.7f, 0.9f}, {0.31f, 0.17f, 0.23f, 0.41f},
                            {0.6f, 0.55f, 0.125f, 0.3f}, {0.0f, 0.0f, 1.0f, 1.0f}, {-0.1f, 0.2f, 0.5f, 0.5f},
                            {0.25f, 0.25f, 0.25f, 0.5f}};
    for (bool decoded : {false, true})
        for (const Rect& uv : windows) {
            SCOPED_TRACE(std::to_string(uv.x) + "," + std::to_string(uv.y) + (decoded ? " decoded" : " encoded"));
            Shared<Texture> picture = decoded ? Texture::FromPixels(w, h, px) : Texture::DecodeOnDemand(png);
            ASSERT_TRUE(picture);
            const auto expected = DrawnFromWholePicture(*icon, picture, uv);
            Shared<Texture> made = assets->RenderEventIcon(picture, uv);
            ASSERT_TRUE(made);
            EXPECT_EQ(made->GetPixels32(), expected);
            EXPECT_EQ(picture->GetPixels32(), px) << "the picture was changed";
        }
}

// A puzzle picture as the game bakes it (opaque rows of three channels), and the window its icon shows.
TEST_F(JigsawEventIconTest, APuzzlePicturesIconMatchesTheOneDrawnFromTheWholePicture) {
    Shared<Material> icon = Resources::Load<Material>("events/jigsaw/EventIcon");
    ASSERT_TRUE(icon);
    auto assets = DataAsset::Create<KivoJigsawPuzzleAssets>();
    assets->eventIconMaterial = icon;
    const auto file = SourcePath("build/content/AssetBundles/Android/jigsaw_event/puzzle_00.png").string();
    const Rect uv{0.25f, 0.25f, 0.5f, 0.5f};
    Shared<Texture> picture = Texture::LoadOnDemand(file);
    ASSERT_TRUE(picture);
    const auto expected = DrawnFromWholePicture(*icon, Texture::LoadOnDemand(file), uv);
    Shared<Texture> made = assets->RenderEventIcon(picture, uv);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetPixels32(), expected);
}

// The weeks' puzzles show a few pictures between them: one icon stands for every puzzle that shows
// the same window of the same picture with the same material, and is drawn anew once none keeps it.
TEST_F(JigsawEventIconTest, PuzzlesShowingOneWindowOfAPictureShareItsIcon) {
    Shared<Material> shape = Resources::Load<Material>("events/jigsaw/EventIcon");
    ASSERT_TRUE(shape);
    const int side = 64;
    auto pictureOf = [](uint64_t seed) {
        std::vector<Color32> px(size_t(side) * size_t(side));
        Random random(seed);
        for (auto& p : px) p = Color32(uint8_t(random.Range(0, 256)), uint8_t(random.Range(0, 128)), 40, 255);
        return Texture::FromPixels(side, side, px);
    };
    const Shared<Texture> picture = pictureOf(3), other = pictureOf(4);
    const Rect window{0.25f, 0.25f, 0.5f, 0.5f}, elsewhere{0.0f, 0.5f, 0.5f, 0.5f};
    auto puzzle = [&](const Shared<Texture>& shown, const Rect& uv, const Shared<Material>& material) {
        auto assets = DataAsset::Create<KivoJigsawPuzzleAssets>();
        assets->puzzleImageResourceDefinition = KivoAssetBundleTextureResourceDefinition("jigsaw_event", "shown");
        assets->puzzleImageResource.asset = shown;
        assets->iconUVRect = uv;
        assets->eventIconMaterial = material;
        return assets;
    };
    auto first = puzzle(picture, window, shape);
    Shared<Sprite> icon = first->eventIcon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(puzzle(picture, window, shape)->eventIcon(), icon);
    EXPECT_EQ(first->eventIcon(), icon);
    struct Apart {
        const char* why;
        Shared<Texture> shown;
        Rect uv;
        Shared<Material> material;
    };
    for (const Apart& apart :
         {Apart{"another window", picture, elsewhere, shape}, Apart{"another picture", other, window, shape},
          Apart{"another material", picture, window, Material::Copy(*shape)}}) {
        SCOPED_TRACE(apart.why);
        const Shared<Sprite> own = puzzle(apart.shown, apart.uv, apart.material)->eventIcon();
        ASSERT_TRUE(own);
        EXPECT_NE(own, icon);
        EXPECT_EQ(own->texture()->GetPixels32(), DrawnFromWholePicture(*apart.material, apart.shown, apart.uv));
    }
    const auto expected = icon->texture()->GetPixels32();
    EXPECT_EQ(expected, DrawnFromWholePicture(*shape, picture, window));
    first.reset();
    WeakShared<Sprite> gone(icon);
    icon = nullptr;
    ASSERT_TRUE(gone.expired());
    const Shared<Sprite> again = puzzle(picture, window, shape)->eventIcon();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->texture()->GetPixels32(), expected);
}

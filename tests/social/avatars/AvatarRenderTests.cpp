// The avatar manager's built avatars: drawn once per change and seat, the same from parts on the GPU
// or not yet, a transparent stand-in for a missing base, tinted hair, hats, and the hat operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>

#include "support/Testing.h"

#include "cardtable/manager/TavoAvatarManager.h"
#include "engine/base/StaticReset.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTestHost.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"
#include "social/avatars/TavoOnlineAvatarData.h"
#include "social/avatars/TavoOnlineAvatarRenderer.h"

namespace {

// Counts the base pictures asked for. An avatar has one base, so a count that stands still means
// nothing was drawn. It is a global and outlives each test's fixture, hence the reset in SetUp.
int loads = 0;

// Sixteen equal texels make a 4x4 picture, so whichever texel a test looks at has the part's
// colour.
Shared<Texture> Solid(Color32 c) {
    std::vector<Color32> pixels(16, c);
    return Texture::FromPixels(4, 4, pixels);
}

// Parts whose pictures are made on the spot, one colour each.
class SolidBase : public TavoAvatarBase {
    CORVANE_OBJECT(SolidBase, TavoAvatarBase)
  public:
    // Makes a new texture on each call and counts it; the other solid parts are not counted.
    Shared<Texture> GetAvatarAsset() override {
        ++loads;
        return Solid({255, 255, 255, 255});
    }
};
REFLECT(SolidBase) {}

class SolidHair : public TavoAvatarHairstyle {
    CORVANE_OBJECT(SolidHair, TavoAvatarHairstyle)
  public:
    // White, so that the hair's tint comes out as the tint's own colour: white under red gives
    // (255,0,0).
    Shared<Texture> GetAvatarAsset() override { return Solid({255, 255, 255, 255}); }
};
REFLECT(SolidHair) {}

class SolidHat : public TavoAvatarHat {
    CORVANE_OBJECT(SolidHat, TavoAvatarHat)
  public:
    Shared<Texture> GetAvatarAsset() override { return Solid({0, 0, 255, 255}); }
};
REFLECT(SolidHat) {}

// Parts of each kind that show whatever picture the test gives them.
template <class Kind>
class Pictured : public Kind {
  public:
    // Read anew on each request, so a test can swap or edit the picture after the part has been
    // put into a catalogue or a renderer.
    Shared<Texture> picture;
    Shared<Texture> GetAvatarAsset() override { return picture; }
};

// The object macro names the engine's part class as the parent and passes over the Pictured
// template between them, which has no registration of its own. The three classes below do the
// same.
class PictureBase : public Pictured<TavoAvatarBase> {
    CORVANE_OBJECT(PictureBase, TavoAvatarBase)
};
REFLECT(PictureBase) {}

class PictureHair : public Pictured<TavoAvatarHairstyle> {
    CORVANE_OBJECT(PictureHair, TavoAvatarHairstyle)
};
REFLECT(PictureHair) {}

class PictureOverlay : public Pictured<TavoAvatarOverlay> {
    CORVANE_OBJECT(PictureOverlay, TavoAvatarOverlay)
};
REFLECT(PictureOverlay) {}

class PictureHat : public Pictured<TavoAvatarHat> {
    CORVANE_OBJECT(PictureHat, TavoAvatarHat)
};
REFLECT(PictureHat) {}

// The smallest manager that can draw online avatars: the catalogue comes from the test, and the
// rest of the interface does nothing or returns empty values. The drawing and hat methods under
// test are the inherited ones.
class Avatars : public TavoAvatarManager, public TavoIAvatarManagerOnline {
  public:
    Shared<TavoOnlineAvatarDefinitions> catalogue;
    // Every record passed to SetUsersOnlineAvatarData, in order. The shared pointers themselves
    // are kept, so a test can tell a changed copy from the original object.
    std::vector<Shared<TavoOnlineAvatarData>> handedOver;
    void ShowAvatarSelectorView() override {}
    std::string GetUsersCurrentName() const override { return DEFAULT_NAME; }
    void SetUsersCurrentName(const std::string&) override {}
    int GetUsersCurrAvatarId() const override { return 0; }
    std::vector<Shared<Sprite>> GetAllPlayerAvatars() override { return {}; }
    Shared<Sprite> GetAvatarForUniqueBotId(int) override { return {}; }
    void UpdateAllAvatars() override {}
    void SaveMyData(KivoIStorageWriter&) override {}
    void LoadMyData(KivoIStorageReader&) override {}
    std::vector<Shared<KivoAvatarDefinition>> GetOfflineAvatarDefinitions() override { return {}; }
    Shared<KivoAvatarDefinition> GetOfflineAvatarDefinition() override { return {}; }
    void SetUsersCurrAvatarId(int) override {}
    TavoOnlineAvatarDefinitions* GetOnlineAvatarDefinitions() override { return catalogue.get(); }
    void ShowOnlineAvatarSelectorView(std::function<void()>, std::function<void()>, TavoOnlineAvatarSelectorController*,
                                      bool) override {}
    // Only takes note of the record. It does not make it the user's current one, so a test that
    // wants to go on with it must assign usersOnlineAvatarData itself.
    void SetUsersOnlineAvatarData(const Shared<TavoOnlineAvatarData>& data) override { handedOver.push_back(data); }
};

// Makes a definition of the given kind with the id that records refer to. The name follows from
// the id, so the hat with id 5 is called "part 5".
template <class T>
Shared<T> Part(int id) {
    auto d = DataAsset::Create<T>();
    d->_uniqueId = id;
    d->name = "part " + std::to_string(id);
    return d;
}

// Gives each test a fresh manager, a catalogue with one part of each kind and a record that wears
// all of them but the hat. Tests may change the record freely, since the next test gets its own
// fixture.
class AvatarRenderTest : public RenderTest {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        loads = 0;
        auto c = DataAsset::Create<TavoOnlineAvatarDefinitions>();
        c->bases = {Part<SolidBase>(1)};
        c->hairstyles = {Part<SolidHair>(2)};
        auto red = Part<TavoAvatarHairColor>(3);
        red->color = Color(1, 0, 0, 1);
        c->hairColors = {red};
        // A plain overlay without a picture: it gives the record a valid overlay id and leaves the
        // hair below visible.
        c->overlays = {Part<TavoAvatarOverlay>(4)};
        c->hats = {Part<SolidHat>(5)};
        avatars.catalogue = c;
        record.baseId = 1;
        record.hairstyleId = 2;
        record.hairColorId = 3;
        record.overlayId = 4;
    }
    // Texel (2,2) lies inside a 4x4 picture. The solid parts cover every texel, so it shows the
    // topmost part worn: red hair, or the blue hat over it.
    Color32 CentreOf(const Shared<Sprite>& sprite) { return sprite->texture()->GetPixel32(2, 2); }

    Avatars avatars;
    TavoOnlineAvatarData record;
};

TEST_F(AvatarRenderTest, ASeatIsDrawnOnceUntilItsPartsChange) {
    auto first = avatars.RenderOnlineAvatarForData(record, 1, false);
    ASSERT_TRUE(first);
    // Compares the sprite objects, not their texels: an unchanged seat must give back the very
    // same sprite.
    EXPECT_EQ(avatars.RenderOnlineAvatarForData(record, 1, false), first);
    EXPECT_EQ(loads, 1) << "the same parts are not drawn again";
    auto other = avatars.RenderOnlineAvatarForData(record, 2, false);
    EXPECT_NE(other, first);
    EXPECT_EQ(CentreOf(first), Color32(255, 0, 0, 255)) << "the hair takes its colour";
    record.hatId = 5;
    auto withHat = avatars.RenderOnlineAvatarForData(record, 1, false);
    EXPECT_NE(withHat, first);
    EXPECT_EQ(CentreOf(withHat), Color32(0, 0, 255, 255));
    // Only the id is set back here. The hat's definition may still be held from the draw before,
    // so this checks that -1 wins over it.
    record.hatId = -1;
    EXPECT_EQ(CentreOf(avatars.RenderOnlineAvatarForData(record, 1, false)), Color32(255, 0, 0, 255))
        << "no hat, though one was cached";
}

// A layer with transparent texels leaves what lies below them as it was, wherever its covered
// texels sit, and one of another size is stretched over the whole picture.
TEST_F(AvatarRenderTest, AHatCoversOnlyItsOwnTexels) {
    // The clear texels have a strong yellow under alpha 0, so a blend that let their colour
    // through would change the red hair visibly.
    const Color32 red(255, 0, 0, 255), blue(0, 0, 255, 255), clear(255, 255, 0, 0);
    std::vector<Color32> partial(16, clear);
    // Indices are y * 4 + x, so these are texels 5, 6 and 14: two neighbours inside a row and a
    // lone one in the top row. The expected picture turns blue at just those three.
    partial[1 * 4 + 1] = blue;
    partial[1 * 4 + 2] = blue;
    partial[3 * 4 + 2] = blue;
    // One hat picture with the sixteen texels the finished avatar must have, row by row.
    struct Case {
        const char* what;
        Shared<Texture> picture;
        std::vector<Color32> expected;
    };
    std::vector<Color32> partialExpected(16, red);
    for (int i : {5, 6, 14}) partialExpected[size_t(i)] = blue;
    const Case cases[] = {
        {"a few texels", Texture::FromPixels(4, 4, partial), partialExpected},
        {"none", Texture::FromPixels(4, 4, std::vector<Color32>(16, clear)), std::vector<Color32>(16, red)},
        {"another size", Texture::FromPixels(8, 8, std::vector<Color32>(64, blue)), std::vector<Color32>(16, blue)},
    };
    int seat = 10;
    for (const Case& c : cases) {
        // Each case has a hat id and a seat of its own, 60 with seat 10, then 61 and 62, so no
        // case can be answered with a sprite drawn for an earlier one.
        auto hat = Part<PictureHat>(50 + seat);
        hat->picture = c.picture;
        avatars.catalogue->hats = {hat};
        // The catalogue keeps a sorted list of its hats, which has to be rebuilt after the hats
        // are replaced, or the new id might be looked up among the old ones.
        avatars.catalogue->ClearAndRefreshCachedSortedHats();
        record.hatId = 50 + seat;
        // Drops the definition the record may hold from the previous case, so that the new id is
        // looked up.
        record.setHatDefinition(nullptr);
        auto sprite = avatars.RenderOnlineAvatarForData(record, seat++, false);
        ASSERT_TRUE(sprite) << c.what;
        // The 8x8 hat must not enlarge the avatar: its size stays that of the 4x4 base.
        ASSERT_EQ(sprite->texture()->width(), 4) << c.what;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(sprite->texture()->GetPixel32(x, y), c.expected[size_t(y * 4 + x)])
                    << c.what << " at " << x << "," << y;
        // Drawing may need another filter for a while, but the texture belongs to the part and
        // must come back as it was.
        EXPECT_EQ(c.picture->filterMode(), FilterMode::Bilinear) << c.what << ": the picture keeps its filter";
    }
}

// Parts read from image files and not drawn yet draw as the same pictures already on the GPU do,
// alone or in a batch that shares them, wherever their covered texels lie.
TEST_F(AvatarRenderTest, PartsNotOnTheGpuYetDrawTheSamePixels) {
    constexpr int kSide = 16;
    // Texels of their own colours and alphas, so that any texel out of place shows.
    auto picture = [](auto covers) {
        // Uncovered texels are clear but not black, so their colour would show if it leaked into
        // the result.
        std::vector<Color32> texels(kSide * kSide, Color32(40, 80, 120, 0));
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (covers(x, y))
                    texels[size_t(y * kSide + x)] = Color32(uint8_t(x * 16 + 5), uint8_t(y * 16 + 9),
                                                            uint8_t((x * 7 + y * 3) * 5), uint8_t(x % 2 ? 255 : 130));
        return Texture::FromPixels(kSide, kSide, texels)->EncodeToPNG();
    };
    const std::vector<uint8_t> base = picture([](int, int) { return true; });
    // A block away from the corner, whole rows, and a block at the top edge.
    const std::vector<uint8_t> hair = picture([](int x, int y) { return x >= 9 && x <= 13 && y >= 2 && y <= 4; });
    const std::vector<uint8_t> overlay = picture([](int, int y) { return y >= 10 && y <= 12; });
    const std::vector<uint8_t> hat = picture([](int x, int y) { return x >= 1 && x <= 6 && y >= 13; });

    auto c = DataAsset::Create<TavoOnlineAvatarDefinitions>();
    auto b = Part<PictureBase>(1);
    auto hs = Part<PictureHair>(2);
    auto red = Part<TavoAvatarHairColor>(3);
    red->color = Color(1, 0.5f, 0.25f, 1);
    auto o = Part<PictureOverlay>(4);
    auto ht = Part<PictureHat>(5);
    c->bases = {b};
    c->hairstyles = {hs};
    c->hairColors = {red};
    c->overlays = {o};
    c->hats = {ht};
    avatars.catalogue = c;
    record.hatId = 5;
    // Gives all four parts new textures made from the same bytes. With onGpu they are bound at
    // once, which puts them on the GPU before the draw; otherwise the draw meets them still
    // undecoded. A new load is needed before each such check, as a draw may leave its textures
    // decoded.
    auto load = [&](bool onGpu) {
        for (auto [texture, bytes] : {std::pair{&b->picture, &base}, std::pair{&hs->picture, &hair},
                                      std::pair{&o->picture, &overlay}, std::pair{&ht->picture, &hat}}) {
            *texture = Texture::DecodeOnDemand(*bytes);
            ASSERT_TRUE(*texture);
            if (onGpu) (*texture)->Bind();
        }
    };
    int seat = 20;
    // Takes a new seat for each call, so the manager cannot answer with a sprite it already has.
    // If nothing is drawn the result is empty and the comparison with the expected texels fails.
    auto render = [&] {
        auto sprite = avatars.RenderOnlineAvatarForData(record, seat++, false);
        return sprite ? sprite->texture()->GetPixels32() : std::vector<Color32>();
    };
    // The pictures already on the GPU set the standard that all later draws are held to.
    load(true);
    const std::vector<Color32> expected = render();
    ASSERT_EQ(expected.size(), size_t(kSide * kSide));
    ASSERT_NE(expected[size_t(3 * kSide + 10)], expected[size_t(3 * kSide + 2)]) << "the hair is drawn";

    load(false);
    EXPECT_EQ(render(), expected) << "alone";
    load(false);
    {
        // Both draws share the textures loaded just before: the first meets them undecoded, the
        // second finds whatever the batch kept of them. The scope ends the batch before the last
        // check.
        const TavoOnlineAvatarRenderer::LayerBatch batch;
        EXPECT_EQ(render(), expected) << "first of a batch";
        EXPECT_EQ(render(), expected) << "second of a batch";
    }
    EXPECT_EQ(render(), expected) << "after the batch";
}

// Avatars drawn together on one base start from that base drawn once, and each comes out as it
// does alone; a base whose picture changes meanwhile is drawn anew.
TEST_F(AvatarRenderTest, AvatarsOfABatchOnOneBaseDrawAsEachDoesAlone) {
    constexpr int kSide = 16;
    // The shade shifts the red channel, so two parts that cover the same texel differ there: at x
    // = 0 the first base has red 5 and the second 20. The largest value, 15 * 15 + 20 = 245, still
    // fits in a byte.
    auto picture = [](int shade, auto covers) {
        std::vector<Color32> texels(kSide * kSide, Color32(40, 80, 120, 0));
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (covers(x, y))
                    texels[size_t(y * kSide + x)] = Color32(uint8_t(x * 15 + shade), uint8_t(y * 16 + 9),
                                                            uint8_t((x * 7 + y * 3) * 5), uint8_t(x % 2 ? 255 : 130));
        return Texture::FromPixels(kSide, kSide, texels);
    };
    auto c = DataAsset::Create<TavoOnlineAvatarDefinitions>();
    auto first = Part<PictureBase>(1), second = Part<PictureBase>(2);
    first->picture = picture(5, [](int x, int y) { return x + y > 3; });
    second->picture = picture(20, [](int, int) { return true; });
    auto shortHair = Part<PictureHair>(3), longHair = Part<PictureHair>(4);
    shortHair->picture = picture(11, [](int x, int y) { return y >= 12 && x >= 3; });
    longHair->picture = picture(2, [](int x, int y) { return y >= 6 && (x < 4 || x > 11); });
    auto colour = Part<TavoAvatarHairColor>(5);
    colour->color = Color(0.25f, 0.5f, 1, 1);
    c->bases = {first, second};
    c->hairstyles = {shortHair, longHair};
    c->hairColors = {colour};
    c->overlays = {Part<TavoAvatarOverlay>(6)};
    avatars.catalogue = c;
    record.hairColorId = 5;
    record.overlayId = 6;
    int seat = 30;
    // Draws one base and hair on a new seat. The one record serves all looks, so the definitions
    // it may hold are cleared after the ids change; otherwise a look could come out with the parts
    // of the one before.
    auto render = [&](int base, int hair) {
        record.baseId = base;
        record.hairstyleId = hair;
        record.setBaseDefinition(nullptr);
        record.setHairstyleDefinition(nullptr);
        auto sprite = avatars.RenderOnlineAvatarForData(record, seat++, false);
        return sprite ? sprite->texture()->GetPixels32() : std::vector<Color32>();
    };
    // The first look comes back at the end, after another hair on its base and after the other
    // base. It would differ if an avatar had been drawn into the shared base, or if the second
    // base had taken its place.
    const std::pair<int, int> looks[] = {{1, 3}, {1, 4}, {2, 3}, {1, 3}};
    std::vector<std::vector<Color32>> alone;
    for (auto [base, hair] : looks) alone.push_back(render(base, hair));
    ASSERT_EQ(alone[0].size(), size_t(kSide * kSide));
    // Looks that differ in hair or in base must differ in their texels too, or the comparisons
    // inside the batch would prove nothing.
    ASSERT_NE(alone[0], alone[1]);
    ASSERT_NE(alone[0], alone[2]);
    std::vector<Color32> changed;
    {
        const TavoOnlineAvatarRenderer::LayerBatch batch;
        for (size_t i = 0; i < std::size(looks); ++i)
            EXPECT_EQ(render(looks[i].first, looks[i].second), alone[i]) << "look " << i;
        std::vector<Color32> texels = first->picture->GetPixels32();
        // 255 - r never equals r, since 255 is odd, so the red of every texel changes, while the
        // alphas and with them the covered shape stay the same.
        for (Color32& t : texels) t.r = uint8_t(255 - t.r);
        // The change is made inside the same texture object while the batch is open, so a batch
        // that knew its bases by the object alone would go on using the old picture.
        first->picture->SetPixels32(texels);
        changed = render(1, 4);
        EXPECT_NE(changed, alone[1]) << "the changed base shows";
        // Each call draws on a seat of its own, so these are two real draws from the changed base.
        EXPECT_EQ(render(1, 3), render(1, 3)) << "and is kept in turn";
    }
    // Outside the batch nothing is shared, which confirms that the changed picture was drawn
    // correctly inside it.
    EXPECT_EQ(render(1, 4), changed) << "alone";
}

// Blended on the CPU, an avatar has the texels the GPU draws for it: parts of every alpha over every
// kind of texel below, parts covering blocks of the picture or nothing, drawn alone or in a batch that
// starts them from their base blended once. Hair in a colour may come out one step off a value of
// the GPU's, whose products round their own way; a see-through colour is left to the GPU.
TEST_F(AvatarRenderTest, BlendedAvatarsHaveTheTexelsTheGpuDraws) {
    constexpr int kSide = 64;
    // A fixed seed, so a failing texel can be met again on the next run.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after a few steps, so the lowest eight are
        // dropped before the callers take remainders or bytes.
        return seed >> 8;
    };
    // Alphas of every value, with the clear and the opaque ones that parts are mostly made of.
    auto picture = [&](auto covers) {
        std::vector<Color32> texels(kSide * kSide, Color32(40, 80, 120, 0));
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                if (!covers(x, y)) continue;
                const uint32_t r = next();
                // About a quarter of the covered texels are clear, a quarter opaque, and the rest
                // take any alpha, 0 and 255 included.
                const uint8_t alpha = r % 4 == 0 ? 0 : r % 4 == 1 ? 255 : uint8_t(next());
                texels[size_t(y * kSide + x)] = Color32(uint8_t(next()), uint8_t(next()), uint8_t(next()), alpha);
            }
        return Texture::FromPixels(kSide, kSide, texels);
    };
    auto base = Part<PictureBase>(1);
    // A disc of radius 30 in a picture of side 64: the corners stay clear, so hair, overlay and
    // hat also fall on texels with no base below them.
    base->picture = picture([](int x, int y) { return (x - 32) * (x - 32) + (y - 32) * (y - 32) < 900; });
    auto hair = Part<PictureHair>(2);
    hair->picture = picture([](int x, int y) { return y >= 30 && x >= 10 && x < 50; });
    auto overlay = Part<PictureOverlay>(3);
    overlay->picture = picture([](int, int y) { return y < 20; });
    auto hat = Part<PictureHat>(4);
    hat->picture = picture([](int x, int y) { return y >= 44 && x >= 5; });
    // A hat that is present but covers nothing, which is not the same as having no hat: its
    // picture still goes through the blend.
    auto bare = Part<PictureHat>(5);
    bare->picture = picture([](int, int) { return false; });
    // A hair colour and the largest difference allowed in a channel of any texel. Without a colour
    // and in white no difference is allowed; the coloured ones may be one step off. The
    // see-through one must be exact, because both of its pictures are drawn by the GPU.
    struct Hair {
        const char* what;
        std::optional<Color> colour;
        int steps;
    };
    const Hair hairs[] = {{"no colour", std::nullopt, 0},
                          {"white", Color(1, 1, 1, 1), 0},
                          {"blue", Color(0.2f, 0.35f, 0.9f, 1), 1},
                          {"orange", Color(1, 0.5f, 0.25f, 1), 1},
                          {"brown", Color(0.545f, 0.271f, 0.075f, 1), 1},
                          {"see-through", Color(0.98f, 0.86f, 0.52f, 0.5f), 0}};
    for (bool batched : {false, true}) {
        // Empty for the first pass. In the second the batch stays open across all the hair
        // colours, which share one base, and closes at the end of the pass.
        std::optional<TavoOnlineAvatarRenderer::LayerBatch> batch;
        if (batched) batch.emplace();
        for (size_t i = 0; i < std::size(hairs); ++i) {
            const std::string what = std::string(batched ? "batched, " : "alone, ") + hairs[i].what;
            TavoOnlineAvatarRenderer r;
            r.SetBase(base);
            r.SetHairstyle(hair);
            Shared<TavoAvatarHairColor> colour;
            if (hairs[i].colour) {
                colour = Part<TavoAvatarHairColor>(10 + int(i));
                colour->color = *hairs[i].colour;
            }
            r.SetHairColor(colour);
            // The index varies the other layers: looks 1, 3 and 5 wear the overlay, and looks 2
            // and 5 wear the bare hat in place of the real one, so look 2 shows its hair with
            // nothing over it.
            r.SetOverlay(i % 2 ? overlay : nullptr);
            r.SetHat(i % 3 == 2 ? bare : hat);
            // The renderer draws into a render target here, which gives the GPU's version of the
            // avatar. RenderAvatarTexture below gives the one to be checked from the very same
            // parts.
            Shared<RenderTarget> target = r.RenderAvatarIfNeeded(true);
            ASSERT_TRUE(target) << what;
            const std::vector<Color32> drawn = target->ToTexture()->GetPixels32();
            // Handed back only after its texels have been copied out, as a temporary target may be
            // used again for something else.
            RenderTarget::ReleaseTemporary(target);
            const Shared<Texture> blended = r.RenderAvatarTexture();
            ASSERT_TRUE(blended) << what;
            ASSERT_EQ(blended->width(), kSide) << what;
            const std::vector<Color32> texels = blended->GetPixels32();
            int off = 0;
            for (size_t t = 0; t < texels.size(); ++t) {
                const Color32 a = texels[t], b = drawn[t];
                // The largest difference among the four channels. The bytes widen to int before
                // the subtraction, so a negative difference is not wrapped.
                const int steps =
                    std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
                // The count goes up only for texels beyond the limit, and only the first three are
                // reported one by one; the check after the loop still sees the full number.
                if (steps > hairs[i].steps && off++ < 3)
                    ADD_FAILURE() << what << " at " << t % kSide << "," << t / kSide << ": " << steps << " steps off";
            }
            EXPECT_EQ(off, 0) << what;
        }
    }
}

// The blend texel by texel, as the sprite shader's 8-bit steps give it: the grey clear, then each
// layer over it, its colour channels through its tint's table.
int Product(int a, int b) {
    const int t = a * b;
    return (t + (t >> 8) + 0x80) >> 8;
}

// Puts the layers over each other from first to last, so the base has to come first. Null pictures
// are skipped; the others must be w by h, since one index runs through both the picture and the
// result. The tint's alpha is not used, so this fits opaque tints only.
std::vector<Color32> BlendedTexelByTexel(int w, int h, const std::vector<std::pair<Shared<Texture>, Color>>& layers) {
    // The grey has alpha 0 but still takes part: a half-clear texel drawn straight onto it mixes
    // with 128. A start from black would give other bytes.
    std::vector<Color32> out(size_t(w) * size_t(h), Color32(128, 128, 128, 0));
    for (const auto& [picture, tint] : layers) {
        if (!picture) continue;
        std::array<uint8_t, 256> table[3];
        const float channels[3] = {tint.r, tint.g, tint.b};
        for (int c = 0; c < 3; ++c) {
            // The tint as a 16-bit factor. It is clamped first because converting a negative float
            // to an unsigned type is undefined.
            const uint32_t factor = uint32_t(std::clamp(channels[c], 0.0f, 1.0f) * 65535.0f);
            for (uint32_t v = 0; v < 256; ++v)
                table[c][v] = uint8_t((((v * 257 * factor) >> 16) * 255 + 32767) / 65535);
        }
        const std::vector<Color32> texels = picture->GetPixels32();
        for (size_t i = 0; i < out.size(); ++i) {
            const Color32 s = texels[i];
            const Color32 t(table[0][s.r], table[1][s.g], table[2][s.b], s.a);
            Color32& d = out[i];
            const int inverse = 255 - t.a;
            // One colour channel of the layer over what is below. Value 200 with alpha 130 over
            // the grey 128 gives 102 + 63 = 165. With alpha 255 the result is the layer's value,
            // and with alpha 0 it is the one below.
            auto over = [&](uint8_t sc, uint8_t dc) {
                return uint8_t(std::min(255, Product(sc, t.a) + Product(dc, inverse)));
            };
            // Alpha takes the layer's own value whole, not multiplied by itself: 130 over a clear
            // texel stays 130, where the colour formula would give 66.
            d = {over(t.r, d.r), over(t.g, d.g), over(t.b, d.b), uint8_t(std::min(255, t.a + Product(d.a, inverse)))};
        }
    }
    return out;
}

// Blended on the CPU an avatar keeps the bytes of the blend texel by texel, for layers of every kind:
// tinted or not, covering the whole picture, a block cut at its edges, a lone texel or nothing, made of
// runs of clear, opaque and see-through texels, on pictures whose rows end between wide steps.
TEST_F(AvatarRenderTest, BlendedAvatarsKeepTheBytesOfTheBlendTexelByTexel) {
    uint32_t seed = 777;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    // Fills the picture with runs of one kind: 0 clear, 1 opaque, 2 strictly between, 3 any alpha.
    // Texels outside the covered shape are clear whatever their run is.
    auto picture = [&](int w, int h, auto covers) {
        std::vector<Color32> texels(size_t(w) * size_t(h));
        int run = 0, kind = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The counter is tested before it goes down, so a drawn value n gives n + 1
                // texels, 1 to 40 in all. It is kept across rows, so runs cross row ends and start
                // at varying columns.
                if (run-- <= 0) run = int(next() % 40), kind = int(next() % 4);
                const uint8_t alpha = !covers(x, y) || kind == 0 ? 0
                                      : kind == 1                ? 255
                                      : kind == 2                ? uint8_t(1 + next() % 254)
                                                                 : uint8_t(next());
                // Clear texels keep colours of their own, which must not show.
                texels[size_t(y * w + x)] = Color32(uint8_t(next()), uint8_t(next()), uint8_t(next()), alpha);
            }
        return Texture::FromPixels(w, h, texels);
    };
    struct Size {
        int w, h;
    };
    // The odd widths leave a remainder at the end of a row for any even step. 64 leaves none for
    // steps of a power of two up to its own size, and the last two sizes are narrower than a step
    // of eight.
    for (const Size size : {Size{37, 23}, Size{53, 9}, Size{64, 64}, Size{1, 5}, Size{6, 3}}) {
        const int w = size.w, h = size.h;
        auto base = Part<PictureBase>(1);
        // A disc whose squared radius is a third of the area. At 37x23 that is 283, a radius of
        // nearly 17, so the upper and lower edges cut it, while at 1x5 only the middle texel is
        // left.
        base->picture = picture(
            w, h, [&](int x, int y) { return (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < w * h / 3; });
        auto whole = Part<PictureBase>(2);
        whole->picture = picture(w, h, [](int, int) { return true; });
        auto hair = Part<PictureHair>(3);
        // At 1x5 the hair's limit, 1 * 2 / 3, comes to 0, so the hair covers nothing there; the
        // overlay, from x > 0, covers nothing either.
        hair->picture = picture(w, h, [&](int x, int y) { return x < w * 2 / 3 && y >= h / 3; });
        auto overlay = Part<PictureOverlay>(4);
        overlay->picture = picture(w, h, [&](int x, int) { return x > w / 3; });
        auto hat = Part<PictureHat>(5);
        // The last texel of the first row, the place that is easily missed when a row's remainder
        // is handled apart from its wide steps.
        hat->picture = picture(w, h, [&](int x, int y) { return x == w - 1 && y == 0; });
        auto bare = Part<PictureHat>(6);
        bare->picture = picture(w, h, [](int, int) { return false; });
        // One choice of parts over the shared hair. A null overlay or hat means the avatar goes
        // without it, unlike the bare hat, which is worn but clear.
        struct Look {
            const char* what;
            Shared<PictureBase> base;
            std::optional<Color> colour;
            Shared<PictureOverlay> overlay;
            Shared<PictureHat> hat;
        };
        // The two bases take turns, so in the batched pass a base returns after the other has been
        // used in between.
        const Look looks[] = {{"no colour", base, std::nullopt, overlay, hat},
                              {"white", whole, Color(1, 1, 1, 1), nullptr, bare},
                              {"blue", base, Color(0.2f, 0.35f, 0.9f, 1), overlay, nullptr},
                              {"orange", whole, Color(1, 0.5f, 0.25f, 1), overlay, hat},
                              {"brown", base, Color(0.545f, 0.271f, 0.075f, 1), nullptr, hat}};
        for (bool batched : {false, true}) {
            std::optional<TavoOnlineAvatarRenderer::LayerBatch> batch;
            if (batched) batch.emplace();
            for (const Look& look : looks) {
                const std::string what =
                    std::to_string(w) + "x" + std::to_string(h) + (batched ? ", batched, " : ", alone, ") + look.what;
                TavoOnlineAvatarRenderer r;
                r.SetBase(look.base);
                r.SetHairstyle(hair);
                Shared<TavoAvatarHairColor> colour;
                if (look.colour) {
                    colour = Part<TavoAvatarHairColor>(10);
                    colour->color = *look.colour;
                }
                r.SetHairColor(colour);
                r.SetOverlay(look.overlay);
                r.SetHat(look.hat);
                const Shared<Texture> blended = r.RenderAvatarTexture();
                ASSERT_TRUE(blended) << what;
                const std::vector<Color32> expected =
                    BlendedTexelByTexel(w, h,
                                        {{look.base->picture, Color(1, 1, 1, 1)},
                                         {hair->picture, look.colour.value_or(Color(0, 0, 0, 1))},
                                         {look.overlay ? look.overlay->picture : nullptr, Color(1, 1, 1, 1)},
                                         {look.hat ? look.hat->picture : nullptr, Color(1, 1, 1, 1)}});
                const std::vector<Color32> texels = blended->GetPixels32();
                // Stops here if the sizes differ, since the loop below uses one index for both
                // pictures.
                ASSERT_EQ(texels.size(), expected.size()) << what;
                int off = 0;
                for (size_t t = 0; t < texels.size(); ++t)
                    if (!(texels[t] == expected[t]) && off++ < 3)
                        ADD_FAILURE() << what << " at " << t % size_t(w) << "," << t / size_t(w);
                EXPECT_EQ(off, 0) << what;
            }
        }
    }
}

// Avatars blended together, each part's picture read once for all, come out as each does alone:
// on two bases, hair of one picture in different colours, pictures not decoded yet or decoded, a
// part that cannot be read leaving only the avatars that show it to the GPU. One the GPU must draw
// anyway, or without a base, is left out.
TEST_F(AvatarRenderTest, AvatarsBlendedTogetherComeOutAsEachAlone) {
    constexpr int kSide = 24;
    uint32_t seed = 4242;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    // The side is a parameter because one hat has to be larger than the base. About a third of the
    // covered texels are opaque and the rest take any alpha.
    auto picture = [&](int side, auto covers) {
        std::vector<Color32> texels(size_t(side) * size_t(side), Color32(40, 80, 120, 0));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (covers(x, y)) {
                    const uint32_t r = next();
                    const uint8_t alpha = r % 3 == 0 ? 255 : uint8_t(next());
                    texels[size_t(y * side + x)] = Color32(uint8_t(next()), uint8_t(next()), uint8_t(next()), alpha);
                }
        return Texture::FromPixels(side, side, texels);
    };
    // A picture kept as its file until read, as the parts' pictures are loaded.
    auto onDemand = [](const Shared<Texture>& t) { return Texture::DecodeOnDemand(t->EncodeToPNG()); };
    auto round = picture(kSide, [](int x, int y) { return (x - 12) * (x - 12) + (y - 12) * (y - 12) < 100; });
    auto square = picture(kSide, [](int x, int y) { return x > 2 && y > 4; });
    auto hair = onDemand(picture(kSide, [](int x, int y) { return y >= 14 && x >= 4 && x < 20; }));
    auto otherHair = picture(kSide, [](int x, int y) { return y >= 10 && (x < 6 || x > 17); });
    auto overlay = onDemand(picture(kSide, [](int, int y) { return y < 7; }));
    auto hat = picture(kSide, [](int x, int y) { return y >= 18 && x >= 3; });
    auto large = picture(kSide * 2, [](int, int) { return true; });
    auto unreadable = picture(kSide, [](int x, int) { return x < 9; });
    // After this the texture's texels can no longer be read back, so a blend on the CPU has
    // nothing to work from and the look that wears it must be left out.
    unreadable->Apply(false, true);
    // Sets the picture on a newly made part and returns it with its type unchanged, so it can be
    // passed straight to the renderer's setter.
    auto part = [](auto made, const Shared<Texture>& texture) {
        made->picture = texture;
        return made;
    };
    auto colour = [](Color c) {
        auto d = Part<TavoAvatarHairColor>(9);
        d->color = c;
        return d;
    };
    // The pictures one avatar wears, a null one meaning that the part is absent, and whether the
    // joint blend has to produce it.
    struct Look {
        const char* what;
        Shared<Texture> base, hair;
        std::optional<Color> colour;
        Shared<Texture> overlay, hat;
        bool blended;
    };
    const Color blue(0.2f, 0.35f, 0.9f, 1), brown(0.545f, 0.271f, 0.075f, 1);
    // Looks that must be left out stand between ones that must succeed, so one failure would show
    // if it spoiled its neighbours. The first look shares its base, hair and overlay with the one
    // whose hat cannot be read.
    const Look looks[] = {
        {"round, blue hair, hat", round, hair, blue, overlay, hat, true},
        {"round, brown hair", round, hair, brown, nullptr, nullptr, true},
        {"square, no colour", square, hair, std::nullopt, overlay, hat, true},
        {"round, other hair", round, otherHair, blue, overlay, nullptr, true},
        {"a hat that cannot be read", round, hair, blue, nullptr, unreadable, false},
        {"a see-through colour", square, hair, Color(1, 1, 1, 0.5f), nullptr, nullptr, false},
        {"a hat of another size", round, otherHair, brown, nullptr, large, false},
        {"no base", nullptr, hair, blue, overlay, hat, false},
        {"square, other hair, hat", square, otherHair, brown, nullptr, hat, true},
    };
    // The renderers are owned through pointers so that they stay where they are when the list
    // grows; the raw pointers beside them are used after all have been added.
    std::vector<std::unique_ptr<TavoOnlineAvatarRenderer>> renderers;
    std::vector<TavoOnlineAvatarRenderer*> pointers;
    for (const Look& look : looks) {
        auto& r = *renderers.emplace_back(std::make_unique<TavoOnlineAvatarRenderer>());
        // Every look makes its own part objects with the same ids, while the textures are shared.
        // Round and square are both base 1, so pictures matched by id would be mixed up.
        r.SetBase(look.base ? part(Part<PictureBase>(1), look.base) : nullptr);
        r.SetHairstyle(part(Part<PictureHair>(2), look.hair));
        r.SetHairColor(look.colour ? colour(*look.colour) : nullptr);
        r.SetOverlay(look.overlay ? part(Part<PictureOverlay>(3), look.overlay) : nullptr);
        r.SetHat(look.hat ? part(Part<PictureHat>(4), look.hat) : nullptr);
        pointers.push_back(&r);
    }
    // A null entry in third place: it must give an empty result and must not shift the results
    // behind it.
    pointers.insert(pointers.begin() + 2, nullptr);
    const std::vector<Shared<Texture>> together = TavoOnlineAvatarRenderer::BlendAvatarsOnCpu(pointers);
    ASSERT_EQ(together.size(), pointers.size());
    EXPECT_FALSE(together[2]) << "no renderer";
    // i runs through the looks and at through the results, which have the null entry at 2. Looks 0
    // and 1 match results 0 and 1; look 2 skips to result 3, and from there on at stays one ahead.
    for (size_t i = 0, at = 0; i < std::size(looks); ++i, ++at) {
        if (at == 2) ++at;
        const Look& look = looks[i];
        if (!look.blended) {
            EXPECT_FALSE(together[at]) << look.what << ": left to the GPU";
            continue;
        }
        ASSERT_TRUE(together[at]) << look.what;
        // Drawn alone only after the joint blend, by the same renderer with the same parts, so the
        // two can differ only through the sharing.
        const Shared<Texture> alone = renderers[i]->RenderAvatarTexture();
        ASSERT_TRUE(alone) << look.what;
        ASSERT_EQ(together[at]->width(), kSide) << look.what;
        EXPECT_EQ(together[at]->GetPixels32(), alone->GetPixels32()) << look.what;
    }
}

// Seats drawn together ahead are given as drawn by the call for each, until their parts change; a
// record that cannot be drawn so, and an index given twice, are left to that call.
TEST_F(AvatarRenderTest, SeatsDrawnTogetherAreGivenUntilTheirPartsChange) {
    // The copies are taken before record is first drawn, so they differ from it only in the ids
    // changed here.
    TavoOnlineAvatarData other = record;
    other.hatId = 5;
    TavoOnlineAvatarData broken = record;
    broken.baseId = 99;
    TavoOnlineAvatarData again = record;
    again.hairColorId = -1;
    // Six entries, of which three can be drawn: seats -1, -2 and the first -5. Base 99 is in no
    // catalogue, one record is null, and the second entry for -5 comes too late.
    const std::pair<TavoOnlineAvatarData*, int> seats[] = {{&record, -1}, {&other, -2},  {&broken, -3},
                                                           {nullptr, -4}, {&record, -5}, {&again, -5}};
    avatars.RenderOnlineAvatarsForData(seats);
    // The three drawn seats ask for their bases separately, although all three wear the same one.
    EXPECT_EQ(loads, 3) << "each seat drawn reads its base";
    const Shared<Sprite> first = avatars.onlineAvatars[-1].sprite;
    ASSERT_TRUE(first);
    EXPECT_EQ(avatars.RenderOnlineAvatarForData(record, -1, true), first);
    EXPECT_EQ(avatars.RenderOnlineAvatarForData(other, -2, true), avatars.onlineAvatars[-2].sprite);
    EXPECT_EQ(loads, 3) << "nothing drawn again";
    EXPECT_EQ(CentreOf(first), Color32(255, 0, 0, 255));
    EXPECT_EQ(CentreOf(avatars.onlineAvatars[-2].sprite), Color32(0, 0, 255, 255));
    EXPECT_FALSE(avatars.onlineAvatars[-3].sprite) << "no base: left";
    EXPECT_EQ(avatars.RenderOnlineAvatarForData(broken, -3, true)->texture()->width(), 1);
    EXPECT_EQ(CentreOf(avatars.onlineAvatars[-5].sprite), Color32(255, 0, 0, 255)) << "the first record of -5";
    // Seat -5 holds the red-haired avatar of the first entry. The second has no hair colour, so
    // its parts do not match and the call draws it anew, with black hair.
    EXPECT_EQ(CentreOf(avatars.RenderOnlineAvatarForData(again, -5, true)), Color32(0, 0, 0, 255))
        << "the second is drawn when asked";

    record.hatId = 5;
    const Shared<Sprite> withHat = avatars.RenderOnlineAvatarForData(record, -1, true);
    EXPECT_NE(withHat, first) << "a changed record is drawn anew";
    EXPECT_EQ(CentreOf(withHat), Color32(0, 0, 255, 255));
    record.hatId = -1;
    const std::pair<TavoOnlineAvatarData*, int> changed[] = {{&record, -1}, {&other, -2}};
    // Fetched before the joint call, to check that the seat still holds the same sprite object
    // afterwards.
    const Shared<Sprite> second = avatars.onlineAvatars[-2].sprite;
    avatars.RenderOnlineAvatarsForData(changed);
    EXPECT_EQ(CentreOf(avatars.onlineAvatars[-1].sprite), Color32(255, 0, 0, 255)) << "and so together";
    EXPECT_EQ(avatars.onlineAvatars[-2].sprite, second) << "an unchanged seat is kept";
}

TEST_F(AvatarRenderTest, AMissingBaseGivesNothingOrATransparentStandIn) {
    auto kept = avatars.RenderOnlineAvatarForData(record, 0, false);
    TavoOnlineAvatarData broken = record;
    // The copy was made after record had been drawn and may hold the base found then. Without this
    // the avatar could still be drawn from that base in spite of the unknown id.
    broken.setBaseDefinition(nullptr);
    broken.baseId = 99;
    // With false as the last argument a missing base gives no sprite at all, and the seat's
    // earlier picture is neither replaced nor cleared.
    EXPECT_EQ(avatars.RenderOnlineAvatarForData(broken, 0, false), nullptr);
    EXPECT_EQ(avatars.onlineAvatars[0].sprite, kept) << "the seat keeps its picture";
    auto empty = avatars.RenderOnlineAvatarForData(broken, 3, true);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->texture()->width(), 1);
    EXPECT_EQ(empty->texture()->GetPixel32(0, 0).a, 0);
    EXPECT_NE(avatars.RenderOnlineAvatarForData(broken, 3, true), empty) << "each later call draws again";
}

TEST_F(AvatarRenderTest, HatsAreNamedAndEquippedOnAChangedCopy) {
    EXPECT_EQ(avatars.GetAvatarHatNameFromHatID(-1), "None");
    EXPECT_EQ(avatars.GetAvatarHatNameFromHatID(5), "part 5");
    EXPECT_EQ(avatars.GetCurrentlyEquippedAvatarHat(), "") << "no user record";
    AnalyticsEvent data;
    avatars.PopulatePlayerData(&data);
    EXPECT_EQ(std::get<std::string>(data.Get("parameter_avatar_hat")), "");

    // A shared copy of the fixture's record, which wears no hat; the checks below compare against
    // this object.
    auto mine = MakeShared<TavoOnlineAvatarData>(record);
    avatars.usersOnlineAvatarData = mine;
    avatars.EquippedAvatarWithRewardedHat(77);
    ASSERT_EQ(avatars.handedOver.size(), 1u);
    EXPECT_EQ(avatars.handedOver[0]->hatId, -1) << "an unknown hat changes nothing but is still handed over";
    // The override only collects what it is given, so the test puts the starting record back
    // before the second reward.
    avatars.usersOnlineAvatarData = mine;
    avatars.EquippedAvatarWithRewardedHat(5);
    EXPECT_NE(avatars.handedOver[1], mine) << "a copy, so the receiver sees the change";
    EXPECT_EQ(avatars.handedOver[1]->hatId, 5);
    // The original must keep its -1: a change made in place would leave the receiver comparing the
    // record with itself.
    EXPECT_EQ(mine->hatId, -1);
    avatars.usersOnlineAvatarData = avatars.handedOver[1];
    EXPECT_FALSE(avatars.CheckForEquippedRewardHat());
    // The flag is set on the catalogue's own hat 5, which the user now wears, so the same record
    // gives a different answer without being changed.
    avatars.catalogue->hats[0]->_isUnlockableReward = true;
    EXPECT_TRUE(avatars.CheckForEquippedRewardHat());
    // The catalogue's only hat is now a reward, so there is no other to change to and the user
    // ends up without one.
    avatars.ReplaceRewardHatWithNonRewardHat();
    EXPECT_EQ(avatars.usersOnlineAvatarData->hatId, -1);
}

}  // namespace

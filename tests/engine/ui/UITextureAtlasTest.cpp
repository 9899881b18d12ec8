// A picture shared into the glyph atlas lands whole, with its edge pixels repeated around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/UITextureAtlas.h"
#include "support/Testing.h"

TEST(UITextureAtlasTest, APictureIsCopiedWithItsEdgesRepeatedAroundIt) {
    UITextureAtlas::Reset();
    // Three by two, every pixel its own colour.
    auto picture = Texture::Create(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture->SetPixel(x, y, Color32(uint8_t(40 * x + 10), uint8_t(100 * y + 20), 7, 255));
    Rect uv;
    ASSERT_TRUE(UITextureAtlas::Find(picture, uv));
    const Texture& page = *GlyphAtlas::instance().texture();
    const int x0 = int(std::lround(uv.x * float(page.width()))), y0 = int(std::lround(uv.y * float(page.height())));
    constexpr int p = UITextureAtlas::kPadding;
    for (int y = -p; y < 2 + p; ++y)
        for (int x = -p; x < 3 + p; ++x) {
            const int sx = std::clamp(x, 0, 2), sy = std::clamp(y, 0, 1);
            EXPECT_EQ(page.GetPixel32(x0 + x, y0 + y), picture->GetPixel32(sx, sy)) << "at " << x << "," << y;
        }
    UITextureAtlas::Reset();
}

TEST(UITextureAtlasTest, APictureDrawnSmallIsCopiedReducedAndWholeOnceDrawnLarger) {
    struct Case {
        float magnification;
        int width, height, level;
    };
    for (const Case& c : {Case{Mathf::Infinity, 120, 120, 0}, Case{1, 120, 120, 0}, Case{0.6f, 120, 120, 0},
                          Case{0.5f, 120, 120, 1}, Case{0.25f, 120, 120, 2}, Case{0.05f, 120, 120, 2},
                          Case{0.25f, 122, 120, 1}, Case{0.25f, 121, 120, 0}, Case{0.1f, 1, 1, 0}})
        EXPECT_EQ(UITextureAtlas::LevelFor(c.magnification, c.width, c.height), c.level)
            << c.magnification << " " << c.width << "x" << c.height;

    UITextureAtlas::Reset();
    // Half of it opaque red, half clear black: a plain average would darken the reduced pixel.
    auto picture = Texture::Create(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) picture->SetPixel(x, y, x < 2 ? Color32(255, 0, 0, 255) : Color32(0, 0, 0, 0));
    const Texture& page = *GlyphAtlas::instance().texture();
    auto corner = [&](const Rect& uv) {
        return Vector2Int(int(std::lround(uv.x * float(page.width()))), int(std::lround(uv.y * float(page.height()))));
    };
    Rect uv;
    float growth = 0;
    ASSERT_TRUE(UITextureAtlas::Find(picture, uv, 0.25f, &growth));
    EXPECT_NEAR(uv.width * float(page.width()), 1, 1e-3) << "a quarter of its side";
    EXPECT_FLOAT_EQ(growth, 1) << "its copy shows one window pixel for each of its own";
    EXPECT_EQ(page.GetPixel32(corner(uv).x, corner(uv).y), Color32(255, 0, 0, 128));

    // Drawn at its size, the coarse copy no longer does: it is copied whole.
    ASSERT_TRUE(UITextureAtlas::Find(picture, uv, 1, &growth));
    EXPECT_NEAR(uv.width * float(page.width()), 4, 1e-3);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(page.GetPixel32(corner(uv).x + x, corner(uv).y + 1), picture->GetPixel32(x, 1));
    // And it stays whole when drawn small again.
    ASSERT_TRUE(UITextureAtlas::Find(picture, uv, 0.25f, &growth));
    EXPECT_NEAR(uv.width * float(page.width()), 4, 1e-3);
    EXPECT_FLOAT_EQ(growth, 4);
    UITextureAtlas::Reset();
}

TEST(UITextureAtlasTest, ACoarseCopyKeepsItsRoomUntilTheNextFrameWhenAFinerOneReplacesIt) {
    UITextureAtlas::Reset();
    // A small graphic finds the picture first, a larger one of the same frame needs it whole,
    // and a third picture of that frame must not land where the small graphic still reads.
    auto picture = Texture::Create(8, 8), other = Texture::Create(2, 2);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) picture->SetPixel(x, y, Color32(255, 0, 0, 255));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) other->SetPixel(x, y, Color32(0, 255, 0, 255));
    UITextureAtlas::BeginFrame();
    const Texture& page = *GlyphAtlas::instance().texture();
    Rect coarse, fine, uv;
    ASSERT_TRUE(UITextureAtlas::Find(picture, coarse, 0.25f));
    const int cx = int(std::lround(coarse.x * float(page.width())));
    const int cy = int(std::lround(coarse.y * float(page.height())));
    ASSERT_TRUE(UITextureAtlas::Find(picture, fine, 1));
    EXPECT_GT(fine.width, coarse.width) << "copied whole";
    ASSERT_TRUE(UITextureAtlas::Find(other, uv, 1));
    EXPECT_EQ(page.GetPixel32(cx, cy), Color32(255, 0, 0, 255)) << "the coarse copy is still read this frame";
    EXPECT_TRUE(UITextureAtlas::BeginFrame()) << "every canvas is built anew from the finer copy";
    EXPECT_FALSE(UITextureAtlas::BeginFrame());
    UITextureAtlas::Reset();
}

TEST(UITextureAtlasTest, SmallPicturesTakeAShelfOfTheirOwnBesideTallOnes) {
    GlyphAtlas::Reset();
    auto& glyphs = GlyphAtlas::instance();
    ASSERT_EQ(glyphs.width(), 1024);
    int x = 0, y = 0;
    ASSERT_TRUE(glyphs.PlaceImage(500, 240, x, y));
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(glyphs.PlaceImage(30, 30, x, y)) << i;
    ASSERT_TRUE(glyphs.PlaceImage(500, 240, x, y));
    EXPECT_EQ(y, 1) << "the second tall one joins the first";
    // One row of tall pictures and one of small ones, not two tall rows.
    EXPECT_LE(glyphs.imageRows(), 1 + 241 + 31);
    GlyphAtlas::Reset();
}

TEST(UITextureAtlasTest, APictureTallerThanEveryShelfStandsAcrossTheShelvesEndsWhenNoNewShelfFits) {
    GlyphAtlas::Reset();
    auto& glyphs = GlyphAtlas::instance();
    ASSERT_EQ(glyphs.width(), 1024);
    int x = 0, y = 0;
    // Shelves of five heights fill the pictures' rows (768 of 1024) but not their width.
    for (int h : {250, 150, 100, 60, 190}) ASSERT_TRUE(glyphs.PlaceImage(500, h, x, y)) << h;
    ASSERT_EQ(glyphs.imageRows(), 756);
    ASSERT_FALSE(glyphs.PlaceImage(100, 300, x, y)) << "no new shelf fits";
    glyphs.LetPicturesStand();
    ASSERT_TRUE(glyphs.PlaceImage(100, 300, x, y)) << "the shelves' ends are free";
    EXPECT_EQ(x, 1024 - 101);
    EXPECT_EQ(y, 1);
    // The shelves it crosses end where it stands; another stands above it, over shelves' ends.
    ASSERT_TRUE(glyphs.PlaceImage(500, 250, x, y));
    EXPECT_EQ(x, 1024 - 501);
    EXPECT_EQ(y, 1 + 301);
    ASSERT_TRUE(glyphs.PlaceImage(300, 250, x, y));
    EXPECT_EQ(x, 502);
    EXPECT_EQ(y, 1);
    ASSERT_TRUE(glyphs.PlaceImage(500, 190, x, y)) << "a shelf beside neither keeps its whole width";
    EXPECT_EQ(x, 502);
    EXPECT_EQ(y, 565);
    // Given back, its columns go back to the shelves.
    glyphs.ReleaseImage(1024 - 101, 1, 100);
    ASSERT_TRUE(glyphs.PlaceImage(200, 250, x, y));
    EXPECT_EQ(x, 803);
    EXPECT_EQ(y, 1);
    GlyphAtlas::Reset();
}

TEST(UITextureAtlasTest, PicturesPlacedAndGivenBackAtRandomNeverOverlapNorReachTheGlyphs) {
    GlyphAtlas::Reset();
    auto& glyphs = GlyphAtlas::instance();
    glyphs.LetPicturesStand();
    struct Block {
        int x, y, w, h;
    };
    std::vector<Block> live;
    uint32_t seed = 12345;
    auto next = [&](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % uint32_t(n));
    };
    for (int step = 0; step < 4000; ++step) {
        if (!live.empty() && next(3) == 0) {
            const size_t i = size_t(next(int(live.size())));
            glyphs.ReleaseImage(live[i].x, live[i].y, live[i].w);
            live.erase(live.begin() + std::ptrdiff_t(i));
        } else {
            // Mostly short pictures, now and then a tall one.
            Block b{0, 0, 8 + next(200), next(8) == 0 ? 150 + next(250) : 8 + next(120)};
            if (!glyphs.PlaceImage(b.w, b.h, b.x, b.y)) continue;
            ASSERT_GE(b.x, 1);
            ASSERT_GE(b.y, 1);
            ASSERT_LE(b.x + b.w + 1, glyphs.width()) << step;
            ASSERT_LE(b.y + b.h + 1, glyphs.imageRows()) << step;
            for (const Block& o : live)
                ASSERT_FALSE(b.x < o.x + o.w + 1 && o.x < b.x + b.w + 1 && b.y < o.y + o.h + 1 && o.y < b.y + b.h + 1)
                    << "step " << step << ": " << b.w << "x" << b.h << " at " << b.x << "," << b.y << " on " << o.w
                    << "x" << o.h << " at " << o.x << "," << o.y;
            live.push_back(b);
        }
        ASSERT_LE(glyphs.imageRows(), glyphs.height() - glyphs.glyphRows()) << step;
    }
    GlyphAtlas::Reset();
}

TEST(UITextureAtlasTest, RoomGivenBackIsTakenAgainAndEmptyShelvesGiveTheirRowsBack) {
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
    GlyphAtlas& atlas = GlyphAtlas::instance();
    struct Spot {
        int x = 0, y = 0;
    };
    auto place = [&](int w, int h) {
        Spot s;
        EXPECT_TRUE(atlas.PlaceImage(w, h, s.x, s.y));
        return s;
    };
    const Spot a = place(100, 50), b = place(100, 50), c = place(100, 50);
    ASSERT_EQ(b.y, a.y);
    ASSERT_EQ(c.x, b.x + 101);
    atlas.ReleaseImage(b.x, b.y, 100);
    EXPECT_EQ(atlas.releasedImageArea(), 101 * 50);
    const Spot d = place(90, 45);
    EXPECT_EQ(d.x, b.x) << "a picture of the shelf's height takes the room given back";
    EXPECT_EQ(d.y, b.y);
    // Room that touches the shelf's end goes back to it, and a gap beside it joins it.
    atlas.ReleaseImage(c.x, c.y, 100);
    atlas.ReleaseImage(d.x, d.y, 90);
    EXPECT_EQ(atlas.releasedImageArea(), 0);
    const Spot e = place(150, 50);
    EXPECT_EQ(e.x, b.x);
    // Once the last shelf is empty, its rows go to pictures of any height.
    atlas.ReleaseImage(a.x, a.y, 100);
    atlas.ReleaseImage(e.x, e.y, 150);
    EXPECT_EQ(atlas.imageRows(), 0);
    const Spot tall = place(100, 120);
    EXPECT_EQ(tall.y, a.y);
    GlyphAtlas::Reset();
}

TEST(UITextureAtlasTest, PicturesInViewStayWhereTheyAreWhenOthersGiveTheirRoomBack) {
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
    while (GlyphAtlas::instance().Grow()) {
    }
    auto big = [] { return Texture::Create(400, 400); };
    std::vector<Shared<Texture>> shown;
    Rect uv;
    for (int i = 0; i < 64; ++i) {
        auto t = big();
        if (!UITextureAtlas::Find(t, uv)) break;
        shown.push_back(t);
    }
    ASSERT_GT(shown.size(), 3u);
    auto late = big();
    ASSERT_FALSE(UITextureAtlas::Find(late, uv));
    // Two stay in view; the atlas's copy of the first is marked, so that a copy made again shows.
    shown.resize(2);
    Rect kept[2];
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(UITextureAtlas::Find(shown[i], kept[i]));
    Texture& page = *GlyphAtlas::instance().texture();
    const int markX = int(std::lround(kept[0].x * float(page.width())));
    const int markY = int(std::lround(kept[0].y * float(page.height())));
    const Color32 mark(9, 8, 7, 6);
    page.WritePixels32(markX, markY, 1, 1, std::vector<Color32>{mark});
    const uint64_t generation = UITextureAtlas::generation();
    bool gaveBack = false;
    for (int frame = 0; frame < 200 && !gaveBack; ++frame) {
        gaveBack = UITextureAtlas::BeginFrame();
        for (auto& t : shown) UITextureAtlas::Find(t, uv);
        if (!gaveBack) UITextureAtlas::Find(late, uv);
    }
    ASSERT_TRUE(gaveBack);
    EXPECT_GT(UITextureAtlas::generation(), generation);
    EXPECT_TRUE(UITextureAtlas::Find(late, uv)) << "the newcomer takes room given back";
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(UITextureAtlas::Find(shown[i], uv));
        EXPECT_EQ(uv.x, kept[i].x);
        EXPECT_EQ(uv.y, kept[i].y);
    }
    EXPECT_EQ(page.GetPixel32(markX, markY), mark) << "a picture that stayed is not copied again";
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
}

TEST(UITextureAtlasTest, PicturesThatCannotAllFitAreNotPackedAnewFrameAfterFrame) {
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
    while (GlyphAtlas::instance().Grow()) {
    }
    auto filled = [](int w, int h, Color32 c) {
        auto t = Texture::Create(w, h);
        t->SetPixels32(std::vector<Color32>(size_t(w) * size_t(h), c));
        return t;
    };
    // More large pictures than the atlas holds (it holds ten of the first kind), all in view
    // every frame, while small ones come and go beside them and leave gaps a large one cannot use.
    std::vector<Shared<Texture>> steady;
    for (int i = 0; i < 14; ++i)
        steady.push_back(filled(i < 10 ? 400 : 480, i < 10 ? 400 : 320, Color32(uint8_t(10 + 15 * i), 90, 30, 255)));
    std::vector<std::pair<int, Shared<Texture>>> passing;  // born at frame
    Texture& page = *GlyphAtlas::instance().texture();
    const Color32 mark(1, 2, 3, 4);
    auto pixel = [&](const Rect& uv, int dx, int dy) {
        return Vector2Int(int(std::lround(uv.x * float(page.width()))) + dx,
                          int(std::lround(uv.y * float(page.height()))) + dy);
    };
    int copies = 0, shared = 0;
    auto showAll = [&](int frame) {
        shared = 0;
        for (auto& t : steady) {
            Rect uv;
            // Not shared: it is drawn from its own texture, which is right as it stands.
            if (!UITextureAtlas::Find(t, uv)) continue;
            ++shared;
            const Vector2Int middle = pixel(uv, 200, 200), corner = pixel(uv, 0, 0);
            ASSERT_EQ(page.GetPixel32(middle.x, middle.y), t->GetPixel32(0, 0)) << "frame " << frame;
            // A corner without the mark was copied in (again) since the last frame.
            if (page.GetPixel32(corner.x, corner.y) != mark) {
                ++copies;
                page.WritePixels32(corner.x, corner.y, 1, 1, std::vector<Color32>{mark});
            }
        }
        for (auto& [born, t] : passing) {
            Rect uv;
            if (!UITextureAtlas::Find(t, uv)) continue;
            const Vector2Int middle = pixel(uv, 10, 10);
            ASSERT_EQ(page.GetPixel32(middle.x, middle.y), t->GetPixel32(0, 0)) << "frame " << frame;
        }
    };
    for (int frame = 0; frame < 1500; ++frame) {
        UITextureAtlas::BeginFrame();
        if (frame % 10 == 0) passing.emplace_back(frame, filled(20, 20, Color32(200, uint8_t(frame % 256), 9, 255)));
        std::erase_if(passing, [&](const auto& p) { return p.first + 25 < frame; });
        showAll(frame);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_GE(shared, 8) << "frame " << frame;
    }
    // Copied once, and once more at most when packed anew a single time.
    EXPECT_LE(copies, 2 * int(steady.size()));

    // Every other picture of the first kind goes: the gaps are too narrow for the others, but
    // there is room enough once they are packed anew.
    passing.clear();
    for (int i = 0; i < 10; i += 2) steady[size_t(i)] = nullptr;
    std::erase(steady, nullptr);
    for (int frame = 1500; frame < 1700; ++frame) {
        UITextureAtlas::BeginFrame();
        showAll(frame);
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_EQ(shared, int(steady.size())) << "all are shared again";
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
}

TEST(UITextureAtlasTest, APictureThatFindsNoRoomEvenWhenRoomIsGivenBackLeavesThePicturesOutOfViewInPlace) {
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
    while (GlyphAtlas::instance().Grow()) {
    }
    Texture& page = *GlyphAtlas::instance().texture();
    // Shelves of small pictures fill the atlas: one shelf's worth is shown now and then (as a
    // screen that comes and goes), the rest always. A large one shown in between fits neither
    // in the room those give back nor anywhere else.
    std::vector<Shared<Texture>> all;
    std::vector<Rect> places;
    for (int i = 0; i < 200; ++i) {
        auto t = Texture::Create(200, 200);
        t->SetPixels32(std::vector<Color32>(200 * 200, Color32(uint8_t(i), uint8_t(255 - i), 40, 255)));
        Rect uv;
        if (!UITextureAtlas::Find(t, uv)) break;
        all.push_back(t), places.push_back(uv);
    }
    std::vector<float> rows;
    for (const Rect& uv : places)
        if (std::find(rows.begin(), rows.end(), uv.y) == rows.end()) rows.push_back(uv.y);
    ASSERT_GE(rows.size(), 3u);
    std::vector<Shared<Texture>> steady, now;
    for (size_t i = 0; i < all.size(); ++i) (places[i].y == rows[1] ? now : steady).push_back(all[i]);
    all.clear();
    auto large = Texture::Create(400, 400);
    const Color32 mark(1, 2, 3, 4);
    int copies = 0;
    auto show = [&](std::vector<Shared<Texture>>& pictures, bool count) {
        for (auto& t : pictures) {
            Rect uv;
            ASSERT_TRUE(UITextureAtlas::Find(t, uv));
            const int x = int(std::lround(uv.x * float(page.width()))),
                      y = int(std::lround(uv.y * float(page.height())));
            ASSERT_EQ(page.GetPixel32(x + 100, y + 100), t->GetPixel32(0, 0));
            if (page.GetPixel32(x, y) != mark) {
                copies += count;
                page.WritePixels32(x, y, 1, 1, std::vector<Color32>{mark});
            }
        }
    };
    show(now, false);
    show(steady, false);
    for (int round = 0; round < 6; ++round) {
        for (int frame = 0; frame < 5; ++frame) {
            UITextureAtlas::BeginFrame();
            show(steady, false);
            show(now, true);
            ASSERT_FALSE(HasFatalFailure());
        }
        for (int frame = 0; frame < 150; ++frame) {
            UITextureAtlas::BeginFrame();
            show(steady, false);
            ASSERT_FALSE(HasFatalFailure());
            Rect uv;
            EXPECT_FALSE(UITextureAtlas::Find(large, uv)) << "it is drawn from its own texture";
        }
    }
    // Given back (and so copied again) once; not at every showing of the large one.
    EXPECT_LE(copies, int(now.size()));
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
}

TEST(UITextureAtlasTest, PicturesThatGaveTheirRoomBackAreNotReadAgainWhenShownAgain) {
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
    while (GlyphAtlas::instance().Grow()) {
    }
    auto filled = [](Color32 c) {
        auto t = Texture::Create(400, 400);
        t->SetPixels32(std::vector<Color32>(400 * 400, c));
        return t;
    };
    // The table's pictures fill the atlas, with a screen's few that come and go among them.
    std::vector<Shared<Texture>> steady, screen;
    Rect uv;
    for (int i = 0; i < 64; ++i) {
        auto t = filled(Color32(uint8_t(20 + 3 * i), 60, 90, 255));
        if (!UITextureAtlas::Find(t, uv)) break;
        (i % 4 == 1 && screen.size() < 3 ? screen : steady).push_back(t);
    }
    ASSERT_EQ(screen.size(), 3u);
    ASSERT_GT(steady.size(), 3u);
    const Texture& page = *GlyphAtlas::instance().texture();
    auto show = [&](std::vector<Shared<Texture>>& pictures) {
        bool all = true;
        for (auto& t : pictures) {
            if (!UITextureAtlas::Find(t, uv)) {
                all = false;
                continue;
            }
            const int x = int(std::lround(uv.x * float(page.width()))),
                      y = int(std::lround(uv.y * float(page.height())));
            EXPECT_EQ(page.GetPixel32(x + 200, y + 200), t->GetPixel32(0, 0));
        }
        return all;
    };
    // The screen goes while another picture wants room, then comes back and is shown until all of
    // it is in the atlas again.
    auto cycle = [&] {
        auto passing = filled(Color32(0, 250, 250, 255));
        bool back = false;
        for (int frame = 0; frame < 200 && !back; ++frame) {
            back = UITextureAtlas::BeginFrame();
            show(steady);
            UITextureAtlas::Find(passing, uv);
        }
        EXPECT_TRUE(back);
        UITextureAtlas::Find(passing, uv);
        passing = nullptr;
        bool all = false;
        for (int frame = 0; frame < 200 && !all; ++frame) {
            UITextureAtlas::BeginFrame();
            EXPECT_TRUE(show(steady));
            all = show(screen);
        }
        EXPECT_TRUE(all);
    };
    size_t kept = 0;
    auto keptBytes = [] {
        size_t bytes = 0;
        for (const auto& p : UITextureAtlas::Placements()) bytes += p.keptBytes;
        return bytes;
    };
    // Their blocks are kept as they give their room back: not even the first return reads them.
    const uint64_t first = UITextureAtlas::pictureReads();
    cycle();
    ASSERT_FALSE(HasFailure());
    EXPECT_LE(UITextureAtlas::pictureReads(), first + 1);
    kept = keptBytes();
    EXPECT_GT(kept, 0u);
    EXPECT_LE(kept, size_t(6) << 20);
    const uint64_t reads = UITextureAtlas::pictureReads();
    cycle();
    // Read again, the screen's three would count three (the passing picture may count one).
    EXPECT_LE(UITextureAtlas::pictureReads(), reads + 1) << "copied back from what it kept";

    // A picture changed while out of view is read again, and shows as it is now.
    screen[0]->SetPixels32(std::vector<Color32>(400 * 400, Color32(1, 2, 3, 255)));
    const uint64_t before = UITextureAtlas::pictureReads();
    cycle();
    EXPECT_GT(UITextureAtlas::pictureReads(), before);
    // Gone, it holds nothing.
    screen.clear();
    cycle();
    EXPECT_LT(keptBytes(), kept);
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
}

TEST(UITextureAtlasTest, PicturesInViewAreCopiedOverFromThePageWhenTheAtlasGrows) {
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
    auto patterned = [](int seed) {
        auto t = Texture::Create(400, 400);
        std::vector<Color32> px(400 * 400);
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x)
                px[size_t(y) * 400 + size_t(x)] = Color32(uint8_t(x + seed), uint8_t(y * 3), uint8_t(x ^ y), 255);
        t->SetPixels32(px);
        return t;
    };
    // Two fill the first atlas's rows for pictures; a third finds no room.
    std::vector<Shared<Texture>> shown;
    Rect uv;
    for (int i = 0; i < 8; ++i) {
        auto t = patterned(i * 40);
        if (!UITextureAtlas::Find(t, uv)) break;
        shown.push_back(t);
    }
    ASSERT_EQ(shown.size(), 2u);
    auto late = patterned(200);
    ASSERT_FALSE(UITextureAtlas::Find(late, uv));
    const int side = GlyphAtlas::instance().width();
    // It cannot stand across the shelves' ends either: the atlas grows once it has looked again,
    // in a frame that builds every canvas anew.
    ASSERT_TRUE(UITextureAtlas::BeginFrame());
    for (auto& t : shown) ASSERT_TRUE(UITextureAtlas::Find(t, uv));
    ASSERT_FALSE(UITextureAtlas::Find(late, uv));
    ASSERT_EQ(GlyphAtlas::instance().width(), side);
    const uint64_t reads = UITextureAtlas::pictureReads();
    ASSERT_TRUE(UITextureAtlas::BeginFrame());
    ASSERT_GT(GlyphAtlas::instance().width(), side) << "grown, every placement given up";
    // Found again only many frames later, as a canvas that is not drawn is built anew late.
    for (int frame = 0; frame < 1000; ++frame) UITextureAtlas::BeginFrame();
    // Changed since it was last copied: its copy over is stale.
    shown[1]->SetPixels32(patterned(99)->GetPixels32());
    const Texture& page = *GlyphAtlas::instance().texture();
    constexpr int p = UITextureAtlas::kPadding;
    for (auto& t : shown) {
        ASSERT_TRUE(UITextureAtlas::Find(t, uv));
        const int x = int(std::lround(uv.x * float(page.width()))), y = int(std::lround(uv.y * float(page.height())));
        EXPECT_EQ(page.ReadPixels32(x, y, 400, 400), t->GetPixels32());
        // The edges repeated around it came over with it.
        EXPECT_EQ(page.GetPixel32(x - p, y - p), t->GetPixel32(0, 0));
        EXPECT_EQ(page.GetPixel32(x + 399 + p, y + 399 + p), t->GetPixel32(399, 399));
    }
    EXPECT_EQ(UITextureAtlas::pictureReads(), reads + 1) << "only the changed one is read again";
    EXPECT_TRUE(UITextureAtlas::Find(late, uv));
    EXPECT_EQ(UITextureAtlas::pictureReads(), reads + 2);
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
}

TEST(UITextureAtlasTest, APictureThatCanStandAcrossTheShelvesEndsIsPackedWithoutGrowingTheAtlas) {
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
    auto patterned = [](int w, int h, int seed) {
        auto t = Texture::Create(w, h);
        std::vector<Color32> px(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[size_t(y) * size_t(w) + size_t(x)] = Color32(uint8_t(x + seed), uint8_t(y * 3), uint8_t(x ^ y), 255);
        t->SetPixels32(px);
        return t;
    };
    // Shelves of five heights take the pictures' rows; all are in view, so none can give room back.
    std::vector<Shared<Texture>> shown;
    Rect uv;
    for (int h : {250, 150, 100, 60, 180}) {
        shown.push_back(patterned(400, h, h));
        ASSERT_TRUE(UITextureAtlas::Find(shown.back(), uv)) << h;
    }
    auto tall = patterned(100, 300, 7);
    ASSERT_FALSE(UITextureAtlas::Find(tall, uv));
    ASSERT_TRUE(UITextureAtlas::BeginFrame()) << "found again";
    ASSERT_TRUE(UITextureAtlas::Find(tall, uv));
    const Texture& page = *GlyphAtlas::instance().texture();
    const int x = int(std::lround(uv.x * float(page.width()))), y = int(std::lround(uv.y * float(page.height())));
    EXPECT_EQ(page.ReadPixels32(x, y, 100, 300), tall->GetPixels32());
    UITextureAtlas::BeginFrame();
    EXPECT_EQ(GlyphAtlas::instance().width(), 1024) << "not grown";
    for (auto& t : shown) EXPECT_TRUE(UITextureAtlas::Find(t, uv));
    EXPECT_TRUE(UITextureAtlas::Find(tall, uv));
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
}

TEST(UITextureAtlasTest, AFileReadAgainAsANewTextureIsCopiedFromItsKeptBlock) {
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
    auto drawn = Texture::Create(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) drawn->SetPixel(x, y, Color32(uint8_t(30 * x), uint8_t(30 * y), 99, 255));
    const std::vector<uint8_t> png = drawn->EncodeToPNG();
    const std::string file = (std::filesystem::temp_directory_path() / "corvane-atlas-kept.png").string();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));

    EXPECT_EQ(drawn->contentKey(), 0u) << "made at run time";
    ASSERT_NE(Texture::LoadOnDemand(file)->contentKey(), 0u);
    EXPECT_EQ(Texture::LoadOnDemand(file)->contentKey(), Texture::Decode(png)->contentKey());
    // Decoded before its key is asked for, its file's bytes let go, it keeps its file's key.
    auto decoded = Texture::LoadOnDemand(file);
    EXPECT_EQ(decoded->GetPixel32(3, 5), drawn->GetPixel32(3, 5));
    EXPECT_EQ(decoded->contentKey(), Texture::Decode(png)->contentKey());
    drawn->SetPixel(4, 4, Color32(0, 0, 0, 255));
    EXPECT_NE(Texture::Decode(drawn->EncodeToPNG())->contentKey(), Texture::Decode(png)->contentKey());
    drawn->SetPixel(4, 4, Color32(120, 120, 99, 255));

    Rect uv;
    const Texture& page = *GlyphAtlas::instance().texture();
    auto check = [&] {
        const int x = int(std::lround(uv.x * float(page.width()))), y = int(std::lround(uv.y * float(page.height())));
        for (int p : {0, 3, 4, 7}) EXPECT_EQ(page.GetPixel32(x + p, y + 7 - p), drawn->GetPixel32(p, 7 - p));
    };
    // Its bundle closed, the picture is read as a new texture each time its screen opens: after
    // the second reading its block is kept, so the file is not decoded again.
    uint64_t reads = UITextureAtlas::pictureReads();
    for (int opening = 0; opening < 4; ++opening) {
        auto t = Texture::LoadOnDemand(file);
        ASSERT_TRUE(UITextureAtlas::Find(t, uv));
        check();
        UITextureAtlas::BeginFrame();
    }
    EXPECT_EQ(UITextureAtlas::pictureReads(), reads + 2);

    // Drawn at half its size it is copied at that size, from a reading of its own.
    reads = UITextureAtlas::pictureReads();
    ASSERT_TRUE(UITextureAtlas::Find(Texture::LoadOnDemand(file), uv, 0.5f));
    EXPECT_EQ(UITextureAtlas::pictureReads(), reads + 1);

    // Changed after it was read, it is another picture: read and shown as it is now.
    auto changed = Texture::LoadOnDemand(file);
    changed->SetPixel(0, 0, Color32(1, 2, 3, 255));
    EXPECT_EQ(changed->contentKey(), 0u);
    reads = UITextureAtlas::pictureReads();
    ASSERT_TRUE(UITextureAtlas::Find(changed, uv));
    EXPECT_EQ(UITextureAtlas::pictureReads(), reads + 1);
    const int x = int(std::lround(uv.x * float(page.width()))), y = int(std::lround(uv.y * float(page.height())));
    EXPECT_EQ(page.GetPixel32(x, y), Color32(1, 2, 3, 255));
    std::filesystem::remove(file);
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
}

TEST(UITextureAtlasTest, ScreensOfARoundThatOutgrowTheKeptBudgetKeepWhatFitsRoundAfterRound) {
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
    while (GlyphAtlas::instance().Grow()) {
    }
    // Fourteen pictures of 400 by 400 (each block over 0.6 MB) come back as new textures in turn
    // each round, more than the kept blocks' budget holds.
    auto fileOf = [](int i) {
        auto t = Texture::Create(400, 400);
        t->SetPixels32(std::vector<Color32>(400 * 400, Color32(uint8_t(10 + 20 * i), 40, 200, 255)));
        const std::vector<uint8_t> png = t->EncodeToPNG();
        const std::string file =
            (std::filesystem::temp_directory_path() / ("corvane-atlas-round-" + std::to_string(i) + ".png")).string();
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        return file;
    };
    std::vector<std::string> files;
    for (int i = 0; i < 14; ++i) files.push_back(fileOf(i));
    const Texture& page = *GlyphAtlas::instance().texture();
    auto round = [&](const std::vector<std::string>& screens) {
        const uint64_t reads = UITextureAtlas::pictureReads();
        for (const std::string& screen : screens) {
            auto t = Texture::LoadOnDemand(screen);
            Rect uv;
            bool found = false;
            // The room of the screens gone comes back within a few frames.
            for (int frame = 0; frame < 200 && !(found = UITextureAtlas::Find(t, uv)); ++frame)
                UITextureAtlas::BeginFrame();
            EXPECT_TRUE(found) << screen;
            const int x = int(std::lround(uv.x * float(page.width()))),
                      y = int(std::lround(uv.y * float(page.height())));
            EXPECT_EQ(page.GetPixel32(x + 200, y + 200), t->GetPixel32(0, 0)) << screen;
            t = nullptr;
            UITextureAtlas::BeginFrame();
        }
        return UITextureAtlas::pictureReads() - reads;
    };
    EXPECT_EQ(round(files), 14u);
    EXPECT_EQ(round(files), 14u) << "each read a second time, by another texture, before it is kept";
    // Dropping the oldest block for each new one would read all fourteen every round.
    for (int i = 0; i < 3; ++i) EXPECT_LE(round(files), 6u);

    // Once the round's screens change for good, the blocks of the old ones go after a while.
    std::vector<std::string> others;
    for (int i = 14; i < 23; ++i) others.push_back(fileOf(i));
    for (int frame = 0; frame < 40000; ++frame) UITextureAtlas::BeginFrame();
    round(others);
    round(others);
    EXPECT_EQ(round(others), 0u);
    for (const auto& f : files) std::filesystem::remove(f);
    for (const auto& f : others) std::filesystem::remove(f);
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
}

// The pictures the desktop's text plug-in draws for names: whatever a name holds, it stays one line
// within the width the screen gives it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/StaticReset.h"
#include "platform/DesktopTextRenderer.h"

namespace {

// Names are drawn through DesktopTextRenderer::Draw and the bitmaps are judged by measuring them,
// not by comparing with stored pictures. Heights are held against a short reference name, pixel
// arrays against each other, and colours are counted pixel by pixel. InkColumns gives the reach of
// the ink, which can be less than the bitmap's width. Each test runs StaticReset::RunAll before
// its first draw, and those that need a system font skip when its file is absent.
int InkColumns(const DesktopTextRenderer::Bitmap& b) {
    int last = -1;
    for (int row = 0; row < b.height; ++row)
        for (int col = 0; col < b.width; ++col)
            if (b.argb[static_cast<size_t>(row * b.width + col)] != 0) last = std::max(last, col);
    // A picture without ink leaves last at -1 and gives 0; ink as far as column 9 gives 10.
    return last + 1;
}

TEST(DesktopTextRendererNamesTest, ANameIsOneLineCutToTheWidth) {
    StaticReset::RunAll();
    constexpr float SIZE = 45, WIDTH = 500;
    constexpr uint32_t BLACK = 0xFF000000u;
    const DesktopTextRenderer::Bitmap oneLine = DesktopTextRenderer::Draw("Ada", SIZE, WIDTH, BLACK);
    // If nothing were drawn, every height could be 0 and the comparisons below would pass on empty
    // pictures.
    ASSERT_GT(oneLine.height, 0);
    struct Case {
        const char* what;
        std::string name;
    };
    // The long word has no space to break at, while the many words have plenty. In the last case
    // \xC3 opens a two-byte sequence that \x28 cannot continue, and \xFF and \xFE occur nowhere in
    // UTF-8.
    const Case cases[] = {
        {"a long word", std::string(400, 'W')},
        {"many words", "word word word word word word word word word word word word word word word word"},
        {"a line break", "two\nlines"},
        {"bytes that are not UTF-8", "bad \xC3\x28 \xFF\xFE " + std::string(60, 'x')},
    };
    for (const Case& c : cases) {
        const DesktopTextRenderer::Bitmap b = DesktopTextRenderer::Draw(c.name, SIZE, WIDTH, BLACK);
        EXPECT_EQ(b.height, oneLine.height) << c.what << ": one line";
        // One pixel over is allowed, so the widest picture that passes is 501.
        EXPECT_LE(b.width, static_cast<int>(WIDTH) + 1) << c.what;
        EXPECT_GT(InkColumns(b), 0) << c.what << ": something is drawn";
    }
    // A name that fits is drawn whole, at its own width.
    const DesktopTextRenderer::Bitmap fits = DesktopTextRenderer::Draw("Grace Hopper", SIZE, WIDTH, BLACK);
    // A width of 0 sets no limit here, so equal widths show that the limit of 500 neither cut nor
    // padded the name.
    const DesktopTextRenderer::Bitmap unbounded = DesktopTextRenderer::Draw("Grace Hopper", SIZE, 0, BLACK);
    EXPECT_EQ(fits.width, unbounded.width);
    EXPECT_LT(fits.width, static_cast<int>(WIDTH));
}

// Chinese and Korean names draw their letters from the system's fonts for them, where every letter
// drew as the same missing-glyph box.
TEST(DesktopTextRendererNamesTest, ChineseAndKoreanNamesDrawTheirLetters) {
    // Both fonts are needed: one missing file skips the whole test.
    for (const char* file : {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                             "/usr/share/fonts/truetype/nanum/NanumGothic.ttf"})
        if (!std::filesystem::exists(file)) GTEST_SKIP() << "no " << file;
    StaticReset::RunAll();
    constexpr float SIZE = 45, WIDTH = 500;
    constexpr uint32_t BLACK = 0xFF000000u;
    const int lineHeight = DesktopTextRenderer::Draw("Ada", SIZE, WIDTH, BLACK).height;
    for (const auto& letters : {std::vector<std::string>{"\u738b", "\u5c0f", "\u660e"},
                                std::vector<std::string>{"\uae40", "\ubbfc", "\uc900"}}) {
        const std::string name = letters[0] + letters[1] + letters[2];
        const DesktopTextRenderer::Bitmap b = DesktopTextRenderer::Draw(name, SIZE, WIDTH, BLACK);
        EXPECT_EQ(b.height, lineHeight) << name;
        // 45 * 2.5 is 112.5, cut to 112, so the ink must reach at least 113 columns. Three letters
        // about as wide as the size take some 135, two only 90.
        EXPECT_GT(InkColumns(b), static_cast<int>(SIZE * 2.5f)) << name;
        std::vector<std::vector<int32_t>> pictures;
        for (const std::string& letter : letters)
            pictures.push_back(DesktopTextRenderer::Draw(letter, SIZE, WIDTH, BLACK).argb);
        // Letters without a glyph would all give the same box, and so equal arrays.
        EXPECT_TRUE(pictures[0] != pictures[1]) << name << ": the same picture for two letters";
        EXPECT_TRUE(pictures[1] != pictures[2]) << name << ": the same picture for two letters";
    }
}

// An emoji in a name keeps its colours in the picture, beside letters drawn in the colour asked for.
TEST(DesktopTextRendererNamesTest, EmojiInANameKeepTheirColours) {
    if (!std::filesystem::exists("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf")) GTEST_SKIP() << "no emoji font";
    StaticReset::RunAll();
    constexpr uint32_t BLACK = 0xFF000000u;
    const DesktopTextRenderer::Bitmap b = DesktopTextRenderer::Draw("Ada \U0001F44D", 45, 500, BLACK);
    int black = 0, yellow = 0;
    for (int32_t px : b.argb) {
        // Unsigned before the shift: opaque black is negative as int32_t, and its alpha could come
        // down as -1 instead of 255.
        const auto p = static_cast<uint32_t>(px);
        const uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
        if (a > 200 && (p & 0xFFFFFFu) == 0) ++black;
        // The alpha bound leaves out faint edge pixels. 0xFFFFCC22 counts as yellow (255, 204,
        // 34); black text cannot, as its red is 0.
        if (a > 200 && r > 200 && g > 120 && bl < 100) ++yellow;
    }
    EXPECT_GT(black, 50);
    EXPECT_GT(yellow, 50);
}

}  // namespace

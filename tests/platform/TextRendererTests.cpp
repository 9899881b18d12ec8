// The pictures the desktop's text plug-in draws for names: whatever a name holds, it stays one line
// within the width the screen gives it.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/StaticReset.h"
#include "platform/DesktopTextRenderer.h"

namespace {

int InkColumns(const DesktopTextRenderer::Bitmap& b) {
    int last = -1;
    for (int row = 0; row < b.height; ++row)
        for (int col = 0; col < b.width; ++col)
            if (b.argb[static_cast<size_t>(row * b.width + col)] != 0) last = std::max(last, col);
    return last + 1;
}

TEST(DesktopTextRendererNamesTest, ANameIsOneLineCutToTheWidth) {
    StaticReset::RunAll();
    constexpr float SIZE = 45, WIDTH = 500;
    constexpr uint32_t BLACK = 0xFF000000u;
    const DesktopTextRenderer::Bitmap oneLine = DesktopTextRenderer::Draw("Ada", SIZE, WIDTH, BLACK);
    ASSERT_GT(oneLine.height, 0);
    struct Case {
        const char* what;
        std::string name;
    };
    const Case cases[] = {
        {"a long word", std::string(400, 'W')},
        {"many words", "word word word word word word word word word word word word word word word word"},
        {"a line break", "two\nlines"},
        {"bytes that are not UTF-8", "bad \xC3\x28 \xFF\xFE " + std::string(60, 'x')},
    };
    for (const Case& c : cases) {
        const DesktopTextRenderer::Bitmap b = DesktopTextRenderer::Draw(c.name, SIZE, WIDTH, BLACK);
        EXPECT_EQ(b.height, oneLine.height) << c.what << ": one line";
        EXPECT_LE(b.width, static_cast<int>(WIDTH) + 1) << c.what;
        EXPECT_GT(InkColumns(b), 0) << c.what << ": something is drawn";
    }
    // A name that fits is drawn whole, at its own width.
    const DesktopTextRenderer::Bitmap fits = DesktopTextRenderer::Draw("Grace Hopper", SIZE, WIDTH, BLACK);
    const DesktopTextRenderer::Bitmap unbounded = DesktopTextRenderer::Draw("Grace Hopper", SIZE, 0, BLACK);
    EXPECT_EQ(fits.width, unbounded.width);
    EXPECT_LT(fits.width, static_cast<int>(WIDTH));
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

namespace {
TextSettings Settings(float size = 40) {
    TextSettings s;
    s.font = Font::Get("Inter");
    s.fontSize = size;
    return s;
}

TEST(Font, FamiliesStylesAndFallbacks) {
    auto inter = Font::Get("Inter");
    EXPECT_EQ(inter, Font::Get("Inter"));  // opened once
    EXPECT_TRUE(inter->Face(FontStyle::Bold)->isBold());
    auto quick = Font::Get("Quicksand Bold");
    // No italic file: the regular face stands in and the layout slants it.
    EXPECT_EQ(quick->Face(FontStyle::Italic), quick->Face(FontStyle::Regular));
    // A suit symbol that Inter lacks comes from DejaVu Sans.
    const FontFace* face = inter->FaceFor(U'\u2663', FontStyle::Regular).get();
    EXPECT_TRUE(face->HasGlyph(U'\u2663'));
    EXPECT_NE(face->path().find("DejaVu"), std::string::npos);
    EXPECT_THROW(Font::Get("No Such Family"), KeyNotFoundException);
    // Content names fonts by path, through small descriptor files.
    EXPECT_EQ(Resources::Load<Font>("fonts/Quicksand-Bold"), quick);
}

const std::string kFonts = "/usr/share/fonts/truetype/";
const std::string kDroid = kFonts + "droid/DroidSansFallbackFull.ttf", kNanum = kFonts + "nanum/NanumGothic.ttf",
                  kNanumBold = kFonts + "nanum/NanumGothicBold.ttf";

// The system's CJK and Hangul fonts, searched after every other, as installed or as on a system without them.
void SystemFallbacks(bool present) {
    const std::string missing = present ? "" : "/nonexistent/";
    Font::Register("Droid Sans Fallback", missing + kDroid);
    Font::Register("NanumGothic", missing + kNanum, missing + kNanumBold);
}

TEST(Font, GlobalFallbacksServeEveryFamilyAfterItsOwn) {
    SystemFallbacks(false);  // they carry the suits too
    auto quick = Font::Get("Quicksand Bold");
    auto symbols = Font::Get("DejaVu Sans");
    auto own = quick->fallbacks;
    quick->fallbacks.clear();
    const Shared<FontFace>& primary = quick->Face(FontStyle::Regular);
    ASSERT_FALSE(primary->HasGlyph(U'\u2663'));
    EXPECT_EQ(quick->FaceFor(U'\u2663', FontStyle::Regular), primary);
    Font::AddGlobalFallback(symbols);
    Font::AddGlobalFallback(symbols);  // once only
    EXPECT_EQ(Font::globalFallbacks().size(), 1u);
    EXPECT_EQ(quick->FaceFor(U'\u2663', FontStyle::Regular), symbols->Face(FontStyle::Regular));
    Font::RemoveGlobalFallback(symbols);
    EXPECT_EQ(quick->FaceFor(U'\u2663', FontStyle::Regular), primary);
    quick->fallbacks = own;
    SystemFallbacks(true);
}

// Names from servers in scripts the game's fonts lack take their letters from the system's CJK and
// Hangul fonts, opened only for them: text the game's fonts can draw lays out exactly as without them.
TEST(Font, LettersNoGameFontHasComeFromTheSystemFallbacksAlone) {
    if (!std::filesystem::exists(kDroid) || !std::filesystem::exists(kNanumBold))
        GTEST_SKIP() << "no " << kDroid << " or " << kNanumBold;
    struct Laid {
        std::vector<uint32_t> glyphs;
        std::vector<std::string> faces;
        float width = 0;
    };
    auto lay = [](const std::string& text, const char* family, bool bold = false) {
        TextSettings s;
        s.font = Font::Get(family);
        s.fontSize = 40;
        TextLayout l;
        l.Layout(bold ? "<b>" + text + "</b>" : text, s, {0, 0});
        Laid laid;
        for (const LaidGlyph& g : l.glyphs()) {
            laid.glyphs.push_back(g.glyph);
            laid.faces.push_back(g.face->path());
        }
        laid.width = l.renderedSize().x;
        return laid;
    };
    const std::vector<std::string> latin = {"Corvane \u2663 \u2665 Leaderboard #12: 9,870", "Z\u00e9ro na\u00efve"};
    struct Name {
        std::string text, face, boldFace;
    };
    const std::vector<Name> names = {{"\u738b\u5c0f\u660e", kDroid, kDroid},
                                     {"\uae40\ubbfc\uc900", kNanum, kNanumBold},
                                     {"\uac00\uc740", kNanum, kNanumBold}};  // the one syllable the CJK font has
    const char* families[] = {"Inter", "Quicksand Bold", "Roboto Slab"};

    // Without the files (a system that lacks them): no error, the letters keep the missing glyph.
    SystemFallbacks(false);
    std::vector<Laid> without;
    for (const char* family : families)
        for (const std::string& text : latin) without.push_back(lay(text, family));
    for (const Name& name : names)
        for (uint32_t glyph : lay(name.text, "Inter").glyphs) EXPECT_EQ(glyph, 0u) << name.text;

    SystemFallbacks(true);
    size_t k = 0;
    for (const char* family : families)
        for (const std::string& text : latin) {
            Laid with = lay(text, family);
            EXPECT_EQ(with.glyphs, without[k].glyphs) << family << ": " << text;
            EXPECT_EQ(with.faces, without[k].faces) << family << ": " << text;
            EXPECT_EQ(with.width, without[k].width) << family << ": " << text;
            ++k;
        }
    for (const char* family : families)
        for (const Name& name : names)
            for (bool bold : {false, true}) {
                Laid laid = lay(name.text, family, bold);
                const size_t letters = name.text.size() / 3;
                ASSERT_EQ(laid.glyphs.size(), letters) << family << ": " << name.text;
                for (size_t i = 0; i < letters; ++i) {
                    EXPECT_NE(laid.glyphs[i], 0u) << family << ": " << name.text << " letter " << i;
                    EXPECT_EQ(laid.faces[i], bold ? name.boldFace : name.face) << family << ": " << name.text;
                }
                // Each letter about an em wide, not the narrow missing-glyph box.
                EXPECT_GT(laid.width, 40 * 0.8f * letters) << family << ": " << name.text;
            }
}

TEST(TextLayout, WrapsAtSpacesAndBreaksLongWords) {
    TextLayout l;
    l.Layout("one two three four", Settings(), {0, 0});
    ASSERT_EQ(l.lines().size(), 1u);
    float full = l.renderedSize().x;

    l.Layout("one two three four", Settings(), {full * 0.6f, 0});
    ASSERT_EQ(l.lines().size(), 2u);
    EXPECT_LE(l.renderedSize().x, full * 0.6f + 0.01f);
    // The second line starts at a word, not a space.
    EXPECT_EQ(l.plainText()[l.lines()[1].firstChar], U't');

    l.Layout("abcdefghijklmnop", Settings(), {60, 0});
    EXPECT_GT(l.lines().size(), 2u);
    for (auto& line : l.lines()) EXPECT_LE(line.right - line.left, 60.01f);

    // A line ends after a hyphen or a slash, but not inside a number; a path ends it at a folder
    // before a hyphen in a name, and a slash in an earlier word takes no part.
    struct Case {
        const char* text;
        const char* head;  // what fits on the first line
        const char* secondLine;
    } cases[] = {
        {"data-rights/corvane-data-local-1769860809-1.json", "data-rights/corvane-data-local-1769860809-1.js",
         "corvane-data-local-1769860809-1.json"},
        {"folder/another-word", "folder/anoth", "another-word"},
        {"a/b well-known", "a/b well-kn", "known"},
        {"dates 2027-01-02", "dates 2027-0", "2027-01-02"},
        {"take 3/4", "take 3/", "3/4"},
    };
    for (const Case& c : cases) {
        l.Layout(c.head, Settings(), {0, 0});
        float width = l.renderedSize().x;
        l.Layout(c.text, Settings(), {width, 0});
        ASSERT_GE(l.lines().size(), 2u) << c.text;
        std::u32string text = l.plainText();
        std::u32string second = text.substr(l.lines()[1].firstChar);
        std::string ascii(second.begin(), second.end());
        EXPECT_EQ(ascii, c.secondLine) << c.text;
    }

    l.Layout("a\n\nb", Settings(), {0, 0});
    EXPECT_EQ(l.lines().size(), 3u);
    EXPECT_GT(l.lines()[0].baseline, l.lines()[2].baseline);
}

TEST(TextLayout, AutoSizeFindsTheLargestSizeThatFits) {
    TextSettings s = Settings();
    s.autoSize = true;
    s.minSize = 10;
    s.maxSize = 100;
    TextLayout l;
    l.Layout("Fits nicely", s, {400, 60});
    EXPECT_FALSE(l.overflows());
    EXPECT_GT(l.appliedFontSize(), 10);
    EXPECT_LT(l.appliedFontSize(), 100);
    EXPECT_LE(l.renderedSize().y, 60.01f);
    // A little larger would not fit.
    TextSettings bigger = s;
    bigger.autoSize = false;
    bigger.fontSize = l.appliedFontSize() + 1;
    TextLayout check;
    check.Layout("Fits nicely", bigger, {400, 60});
    EXPECT_TRUE(check.overflows());

    // Text that never fits stops at the minimum and says so.
    l.Layout("far too much text for such a tiny box", s, {20, 5});
    EXPECT_EQ(l.appliedFontSize(), 10);
    EXPECT_TRUE(l.overflows());
}

TEST(TextLayout, EllipsisCutsTheLastLineThatFits) {
    TextSettings s = Settings();
    s.overflow = TextOverflow::Ellipsis;
    TextLayout l;
    l.Layout("a rather long sentence that cannot fit", s, {150, 0});
    float oneLine = l.lines()[0].top - l.lines()[0].bottom;
    l.Layout("a rather long sentence that cannot fit", s, {150, oneLine * 1.5f});
    ASSERT_EQ(l.lines().size(), 1u);
    EXPECT_LE(l.lines()[0].right, 150.01f);
    EXPECT_LT(l.visibleCharacters(), l.plainText().size());
    // The ellipsis glyph carries no character of the text.
    EXPECT_EQ(l.glyphs().back().charIndex, -1);
}

TEST(TextLayout, AlignmentAndPreferredSize) {
    TextSettings s = Settings();
    Vector2 pref = TextLayout::PreferredSize("Hello", s);
    EXPECT_GT(pref.x, 0);
    EXPECT_GT(pref.y, 30);
    TextLayout l;
    s.align = TextAlign::Right;
    l.Layout("Hello", s, {500, 0});
    EXPECT_NEAR(l.lines()[0].right, 500, 0.01f);
    s.align = TextAlign::Center;
    l.Layout("Hello", s, {500, 0});
    EXPECT_NEAR(l.lines()[0].left + l.lines()[0].right, 500, 0.01f);
    // Line spacing moves the second line and the wrapped height grows with it.
    float h1 = TextLayout::PreferredHeight("a b", s, 1);
    s.lineSpacing = 2;
    float h2 = TextLayout::PreferredHeight("a b", s, 1);
    EXPECT_NEAR(h2, h1 * 1.5f, 0.01f);  // two lines: the pitch between them doubles
}

TEST(TextLayout, LinksHitTestAndRichSizes) {
    TextLayout l;
    l.Layout("Read the <link=terms>terms</link> now", Settings(), {0, 0});
    ASSERT_EQ(l.linkBoxes().size(), 1u);
    const LaidBox& box = l.linkBoxes()[0];
    EXPECT_EQ(l.LinkAt((box.min + box.max) * 0.5f), "terms");
    EXPECT_EQ(l.LinkAt({1, box.min.y + 1}), "");

    l.Layout("a<size=80>B</size>", Settings(40), {0, 0});
    ASSERT_EQ(l.glyphs().size(), 2u);
    EXPECT_EQ(l.glyphs()[0].size, 40);
    EXPECT_EQ(l.glyphs()[1].size, 80);
}

TEST(TextLayout, CaretPositionsRunAlongTheText) {
    TextLayout l;
    l.Layout("abc", Settings(), {0, 0});
    float x0 = l.CaretPosition(0).x, x1 = l.CaretPosition(1).x, x3 = l.CaretPosition(3).x;
    EXPECT_LT(x0, x1);
    EXPECT_LT(x1, x3);
    EXPECT_EQ(l.CaretIndexAt({x3 + 50, -10}), 3);
    EXPECT_EQ(l.CaretIndexAt({-50, -10}), 0);
}

// The pen of the first glyph of each character, by its index in the text.
std::map<int, float> PenOfChar(const TextLayout& l) {
    std::map<int, float> x;
    for (const LaidGlyph& g : l.glyphs())
        if (!x.count(g.charIndex)) x[g.charIndex] = g.pen.x;
    return x;
}

TEST(TextLayout, RightToLeftRunsReadFromTheRightAmongLeftToRightText) {
    const std::string shalom = "\u05E9\u05DC\u05D5\u05DD";  // four Hebrew letters
    struct Case {
        const char* what;
        std::string text;
        int rtlFirst, rtlLast;  // character indices of the Hebrew word
    };
    const Case cases[] = {
        {"alone", shalom, 0, 3},
        {"between Latin words", "abc " + shalom + " def", 4, 7},
        {"before a number", shalom + " 123", 0, 3},
        {"Arabic, its letters joined", "\u0645\u0631\u062D\u0628\u0627", 0, 4},
    };
    for (const Case& c : cases) {
        TextLayout l;
        l.Layout(c.text, Settings(), {0, 0});
        std::map<int, float> x = PenOfChar(l);
        for (int i = c.rtlFirst; i < c.rtlLast; ++i) EXPECT_GT(x[i], x[i + 1]) << c.what << ": letter " << i;
        // The caret before the word stands at its right.
        EXPECT_GT(l.CaretPosition(c.rtlFirst).x, x[c.rtlFirst]) << c.what;
    }
    TextLayout alone;
    alone.Layout(shalom, Settings(), {0, 0});
    EXPECT_LT(alone.CaretPosition(4).x, alone.CaretPosition(0).x) << "the caret after it stands at its left";
    EXPECT_EQ(alone.CaretIndexAt({-50, -10}), 4);
    TextLayout mixed;
    mixed.Layout("abc " + shalom + " def", Settings(), {0, 0});
    std::map<int, float> x = PenOfChar(mixed);
    EXPECT_LT(x[0], x[1]);
    EXPECT_LT(x[2], x[7]) << "the Hebrew word follows the first Latin one";
    EXPECT_LT(x[4], x[9]) << "and comes before the second";
    EXPECT_LT(x[9], x[10]);
    TextLayout number;
    number.Layout(shalom + " 123", Settings(), {0, 0});
    x = PenOfChar(number);
    EXPECT_LT(x[5], x[6]) << "digits keep their order";
    EXPECT_LT(x[7], x[3]) << "a right-to-left line puts the number on the left";
}

TEST(TextLayout, AnEllipsisFollowsTheWordItCuts) {
    // A right-to-left line whose left-to-right word runs past the box: the dots end that word.
    TextSettings s = Settings();
    s.wrap = false;
    s.overflow = TextOverflow::Ellipsis;
    TextLayout l;
    l.Layout("\u05E9\u05DC\u05D5\u05DD " + std::string(40, 'W') + " !", s, {400, 0});
    float lastW = -1, dots = -1;
    for (const LaidGlyph& g : l.glyphs()) {
        if (g.charIndex >= 5 && g.charIndex < 45) lastW = std::max(lastW, g.pen.x);
        if (g.charIndex < 0) dots = g.pen.x;
    }
    ASSERT_GE(lastW, 0);
    EXPECT_GT(dots, lastW);
    EXPECT_LT(lastW, PenOfChar(l)[3]) << "the Hebrew word stays on the right";
}

TEST(GlyphAtlas, AFullAtlasGrowsToItsLargestSideBeforeItIsCleared) {
    GlyphAtlas::Reset();
    auto face = Font::Get("Inter")->Face(FontStyle::Regular);
    auto& atlas = GlyphAtlas::instance();
    EXPECT_EQ(atlas.width(), GlyphAtlas::kFirstSide);
    const uint32_t g = face->GlyphIndex(U'M');
    std::vector<int> grown;  // each step up, then the largest side once more for the clear
    for (int side = GlyphAtlas::kFirstSide + GlyphAtlas::kGrowth; side < GlyphAtlas::kLargestSide;
         side += GlyphAtlas::kGrowth)
        grown.push_back(side);
    grown.insert(grown.end(), {GlyphAtlas::kLargestSide, GlyphAtlas::kLargestSide});
    std::vector<int> sides;  // the side at each change of generation
    uint64_t generation = atlas.generation();
    for (int size = 300; size < 1000 && sides.size() < grown.size(); ++size) {
        const bool placed = !atlas.Get(*face, g, size).empty;
        if (atlas.generation() == generation) continue;
        generation = atlas.generation();
        sides.push_back(atlas.width());
        EXPECT_TRUE(placed) << "the glyph that found no room has it after the change";
    }
    // Grown a step at a time, then cleared at the largest side.
    EXPECT_EQ(sides, grown);
    EXPECT_EQ(atlas.texture()->width(), GlyphAtlas::kLargestSide);
    GlyphAtlas::Reset();
}

TEST(GlyphAtlas, GlyphsAreRasterisedOncePerPixelSize) {
    GlyphAtlas::Reset();
    auto face = Font::Get("Inter")->Face(FontStyle::Regular);
    auto& atlas = GlyphAtlas::instance();
    uint32_t g = face->GlyphIndex(U'A');
    const AtlasGlyph small = atlas.Get(*face, g, 20);
    const AtlasGlyph big = atlas.Get(*face, g, 80);
    uint64_t v = atlas.version();
    atlas.Get(*face, g, 20);
    EXPECT_EQ(atlas.version(), v);
    EXPECT_FALSE(small.empty);
    EXPECT_GT(big.size.y, small.size.y * 3);
    const AtlasGlyph outlined = atlas.Get(*face, g, 20, 3);
    EXPECT_GT(outlined.size.x, small.size.x + 4);
    EXPECT_TRUE(atlas.Get(*face, face->GlyphIndex(U' '), 20).empty);
}
const std::string kEmoji = kFonts + "noto/NotoColorEmoji.ttf";

// Emoji that players type (names, messages) come as colour pictures from the emoji face: a
// sequence with a skin tone, joiners or a style selector as one picture, a flag as one, while the
// card suits and the text around the emoji keep the game's own faces.
TEST(Font, EmojiComeInColourAndTheirSequencesAsOnePicture) {
    if (!std::filesystem::exists(kEmoji)) GTEST_SKIP() << "no " << kEmoji;
    auto lay = [](const std::string& text) {
        TextLayout l;
        l.Layout(text, Settings(), {0, 0});
        return l.glyphs();
    };
    struct Case {
        std::string text;
        size_t pictures;  // glyphs of the colour face
    };
    const std::vector<Case> cases = {
        {"\U0001F44D", 1},                                  // thumbs up
        {"\U0001F44D\U0001F3FD", 1},                        // with a skin tone
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", 1},  // a family of three, joined
        {"\U0001F3C3\u200D\u2640\uFE0F", 1},                // a woman running: a sign that text faces have too
        {"\U0001F1EB\U0001F1F7", 1},                        // a flag
        {"\u2764\uFE0F", 1},                                // a text-style heart asked as a picture
        {"Nice \U0001F44D play \U0001F600!", 2},
    };
    for (const Case& c : cases) {
        size_t pictures = 0;
        for (const LaidGlyph& g : lay(c.text)) {
            EXPECT_NE(g.glyph, 0u) << c.text;
            if (g.face->isColor()) ++pictures;
        }
        EXPECT_EQ(pictures, c.pictures) << c.text;
    }
    // The suits and a plain heart stay text; the words around an emoji keep the label's face.
    for (const LaidGlyph& g : lay("\u2660\u2663\u2665\u2666 \u2764")) EXPECT_FALSE(g.face->isColor());
    const auto words = lay("Nice \U0001F44D play");
    ASSERT_EQ(words.size(), 9u);  // spaces lay no glyph
    for (size_t i = 0; i < words.size(); ++i)
        if (i != 4) EXPECT_EQ(words[i].face, Font::Get("Inter")->Face(FontStyle::Regular).get()) << i;
    // About an em wide, like the letters.
    TextLayout one;
    one.Layout("\U0001F44D", Settings(), {0, 0});
    EXPECT_GT(one.renderedSize().x, 40 * 0.9f);
    EXPECT_LT(one.renderedSize().x, 40 * 1.5f);
}

// A colour picture is scaled into the atlas in its own colours at the size asked; the outline
// passes draw nothing of it, and the missing-glyph box of a character no font has is never drawn.
TEST(GlyphAtlas, EmojiAreColourPicturesAndMissingGlyphsDrawNothing) {
    if (!std::filesystem::exists(kEmoji)) GTEST_SKIP() << "no " << kEmoji;
    GlyphAtlas::Reset();
    auto& atlas = GlyphAtlas::instance();
    const FontFace* emoji = Font::EmojiFace(U'\U0001F44D');
    ASSERT_NE(emoji, nullptr);
    ASSERT_TRUE(emoji->isColor());
    const AtlasGlyph thumb = atlas.Get(*emoji, emoji->GlyphIndex(U'\U0001F44D'), 40);
    ASSERT_FALSE(thumb.empty);
    EXPECT_TRUE(thumb.color);
    EXPECT_NEAR(thumb.size.y, 40 * 1.17f, 3);  // the picture is a little taller than an em
    const AtlasGlyph big = atlas.Get(*emoji, emoji->GlyphIndex(U'\U0001F44D'), 80);
    EXPECT_NEAR(big.size.y, thumb.size.y * 2, 2);
    // The thumb's yellow: red and green well above blue somewhere in the block.
    const int w = atlas.width(), h = atlas.height();
    const int x0 = static_cast<int>(std::lround(thumb.uvMin.x * w)),
              y0 = static_cast<int>(std::lround(thumb.uvMin.y * h));
    const int bw = static_cast<int>(thumb.size.x), bh = static_cast<int>(thumb.size.y);
    int yellow = 0;
    for (const Color32& p : atlas.texture()->ReadPixels32(x0, y0, bw, bh))
        if (p.a > 200 && p.r > 200 && p.g > 120 && p.b < 100) ++yellow;
    EXPECT_GT(yellow, bw * bh / 10);
    EXPECT_TRUE(atlas.Get(*emoji, emoji->GlyphIndex(U'\U0001F44D'), 40, 3).empty);

    TextLayout l;
    l.Layout("A\U0010FFFD", Settings(), {0, 0});
    ASSERT_EQ(l.glyphs().size(), 2u);
    EXPECT_EQ(l.glyphs()[1].glyph, 0u);
    EXPECT_FALSE(atlas.Get(*l.glyphs()[0].face, l.glyphs()[0].glyph, 40).empty);
    EXPECT_TRUE(atlas.Get(*l.glyphs()[1].face, 0, 40).empty);
    GlyphAtlas::Reset();
}
}  // namespace

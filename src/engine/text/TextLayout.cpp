/*
 * Turns styled text into positioned glyphs, sprites, underlines, link boxes and carets, in units
 * with y growing upward from the first line's top at 0. Each Layout call ends in Run, which shapes
 * the text into one item per character, breaks the items into lines, stacks, truncates and aligns
 * them, then walks every line from left to right to fill the result members. Shaping keeps items
 * in reading order with a direction level each; they are reordered only when a line is placed. The
 * queries at the end read those members, so their answers belong to the latest layout. A separate
 * locked table holds the named text effects.
 */
#include "engine/text/TextLayout.h"

#include <hb.h>

#include <mutex>

#include "engine/text/Font.h"
#include "engine/text/FontFaceData.h"

// ---------------------------------------------------------------------------------------------
// Effects

namespace {
// One table for the whole process, built with its five presets the first time it is asked for. The
// mutex guards the map for lookups and registrations, so code that touches `presets` after
// construction has to hold it.
struct PresetTable {
    std::mutex mutex;
    std::unordered_map<std::string, TextEffect> presets;
    PresetTable() {
        presets["None"] = TextEffect{};
        TextEffect outline;
        outline.outlineWidth = 6;
        outline.outlineColor = Color(0.09f, 0.14f, 0.23f, 1);
        presets["Outline"] = outline;
        TextEffect shadow;
        shadow.shadowOffset = {0, -6};
        shadow.shadowColor = Color(0.04f, 0.1f, 0.08f, 0.45f);
        presets["Shadow"] = shadow;
        // Starts as a copy of the outline preset, so it keeps that width and colour and only adds
        // a shadow. It is taken by value, so a later change to the registered "Outline" does not
        // reach it.
        TextEffect both = outline;
        both.shadowOffset = {0, -8};
        both.shadowColor = Color(0.04f, 0.1f, 0.08f, 0.5f);
        presets["OutlineShadow"] = both;
        TextEffect soft;
        soft.shadowOffset = {0, -6};
        soft.shadowColor = Color(0.04f, 0.1f, 0.08f, 0.3f);
        soft.shadowSoftness = 6;
        presets["SoftShadow"] = soft;
    }
    static PresetTable& instance() {
        static PresetTable t;
        return t;
    }
};
}  // namespace

// Returns a reference into the table, not a copy. Nothing here erases entries and an unordered_map
// keeps its elements in place when it grows, so the reference outlasts later registrations;
// registering the same name again changes what it shows. An unknown name throws.
const TextEffect& TextEffect::Preset(std::string_view name) {
    auto& t = PresetTable::instance();
    std::lock_guard lock(t.mutex);
    auto it = t.presets.find(std::string(name));
    if (it == t.presets.end()) throw KeyNotFoundException("Unknown text effect preset: " + std::string(name));
    return it->second;
}

// Adds the name or overwrites what it held, the built-in presets included.
void TextEffect::RegisterPreset(const std::string& name, const TextEffect& effect) {
    auto& t = PresetTable::instance();
    std::lock_guard lock(t.mutex);
    t.presets[name] = effect;
}

// ---------------------------------------------------------------------------------------------
// Shaping into items: one item per character, carrying the glyphs of the cluster it starts.

namespace {

// `x` already contains the advances of the glyphs before it in the same item, so placing a glyph
// needs the item's pen and nothing from its neighbours.
struct ShapedGlyph {
    const FontFace* face;
    uint32_t glyph;
    float x, y;  // offset from the item's pen, units
};

// The glyphs are the range [glyphFirst, glyphFirst + glyphCount) of Shaper::glyphs. A character
// swallowed by a ligature has no glyphs and no advance of its own but still has an item, so that
// carets and character indices stay one to one with the text.
struct Item {
    char32_t c = 0;
    int charIndex = 0;
    float advance = 0;
    float size = 0;
    Color color;
    int link = -1;
    bool underline = false, synthBold = false, synthItalic = false;
    uint32_t glyphFirst = 0, glyphCount = 0;
    int sprite = -1;    // index into the sprite names
    uint8_t level = 0;  // bidirectional embedding level: odd runs right to left
    // The no-break space U+00A0 is absent on purpose of the tests that use this: it counts as ink,
    // so a line does not end at it and its width is not dropped as trailing.
    bool isSpace() const { return c == ' ' || c == '\t' || c == 0x3000; }
    bool isBreak() const { return c == '\n'; }
};

// The highest byte is red and the lowest alpha: 0xFF8000FF gives red 1, green 128/255 or about
// 0.5, blue 0, alpha 1.
Color FromRgba(uint32_t v) {
    return {((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f};
}

// Kana, ideographs, Hangul syllables, compatibility ideographs and the full-width forms. Line
// breaking allows a break on both sides of such a character without a space.
bool IsCjk(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// ---- right-to-left text: the bidirectional algorithm without explicit embeddings, which are
// taken as neutral characters; enough for names and sentences that mix scripts.

enum class Bidi : uint8_t { L, R, AL, EN, AN, NSM, N, B };

// Sorts a character by code ranges. The order of the tests matters: marks and digits inside a
// right-to-left block are picked out before the block's general answer, and the right-to-left
// planes are handled before the wide ranges that count as left to right.
Bidi BidiOf(char32_t c) {
    if (c == '\n') return Bidi::B;
    if (c >= '0' && c <= '9') return Bidi::EN;
    // Setting bit 0x20 folds capitals onto small letters, so 'A' (0x41) is tested as 'a' (0x61).
    // The rest of ASCII, apart from the digits handled above, is neutral.
    if (c < 0x80) return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') ? Bidi::L : Bidi::N;
    if (c == 0x200E) return Bidi::L;
    if (c == 0x200F) return Bidi::R;
    if ((c >= 0x300 && c <= 0x36F) || (c >= 0x483 && c <= 0x489) || (c >= 0x1AB0 && c <= 0x1AFF) ||
        (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) ||
        (c >= 0xFE20 && c <= 0xFE2F))
        return Bidi::NSM;
    if (c >= 0x590 && c <= 0x5FF) {
        if ((c >= 0x591 && c <= 0x5BD) || c == 0x5BF || c == 0x5C1 || c == 0x5C2 || c == 0x5C4 || c == 0x5C5 ||
            c == 0x5C7)
            return Bidi::NSM;
        return Bidi::R;
    }
    if (c >= 0x600 && c <= 0x6FF) {
        if ((c >= 0x600 && c <= 0x605) || (c >= 0x660 && c <= 0x669) || c == 0x66B || c == 0x66C) return Bidi::AN;
        // These digits of the Arabic block start as European numbers; BidiLevels still turns them
        // into Arabic ones when the last strong letter before them is Arabic.
        if (c >= 0x6F0 && c <= 0x6F9) return Bidi::EN;
        if ((c >= 0x610 && c <= 0x61A) || (c >= 0x64B && c <= 0x65F) || c == 0x670 || (c >= 0x6D6 && c <= 0x6DC) ||
            (c >= 0x6DF && c <= 0x6E4) || c == 0x6E7 || c == 0x6E8 || (c >= 0x6EA && c <= 0x6ED))
            return Bidi::NSM;
        return Bidi::AL;
    }
    if ((c >= 0x700 && c <= 0x74F) || (c >= 0x750 && c <= 0x77F) || (c >= 0x780 && c <= 0x7BF) ||
        (c >= 0x860 && c <= 0x8FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE))
        return Bidi::AL;
    if ((c >= 0x7C0 && c <= 0x85F) || (c >= 0xFB1D && c <= 0xFB4F) || (c >= 0x10800 && c <= 0x10FFF) ||
        (c >= 0x1E800 && c <= 0x1EFFF))
        return c == 0xFB1E ? Bidi::NSM : Bidi::R;
    // Letters of the other scripts read left to right; punctuation, symbols, spaces and pictures
    // take their side from their neighbours.
    if (c < 0x2000)
        return (c >= 0xC0 && c != 0xD7 && c != 0xF7) || c == 0xAA || c == 0xB5 || c == 0xBA ? Bidi::L : Bidi::N;
    // The gap from 0x1F000 to 0x1FFFF keeps emoji out, so they fall through to neutral and follow
    // the text around them.
    if ((c >= 0x2C00 && c <= 0x2DFF) || (c >= 0x3040 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A) || (c >= 0xFF66 && c <= 0xFFDC) ||
        (c >= 0x10000 && c < 0x1F000) || (c >= 0x20000 && c <= 0x3FFFF))
        return Bidi::L;
    return Bidi::N;
}

// Whether a character may make a run right to left: the scripts written that way, their numbers
// and the right-to-left mark. Most text has none, and skips the rest.
bool MayBeRightToLeft(char32_t c) {
    // Has to cover every range that BidiOf reports as R, AL or AN. Shape computes no levels unless
    // some character passes this test, so a script added there alone would be laid out left to
    // right.
    return c >= 0x590 && (c <= 0x8FF || c == 0x200F || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE) ||
                          (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF));
}

// The level of every character, paragraph by paragraph (each ends at a line break), in logical
// order; empty when the text has nothing right to left (every level 0).
std::vector<uint8_t> BidiLevels(const std::u32string& text) {
    // The result has one entry per character, line breaks included, since Shape hands the levels
    // out by position.
    std::vector<uint8_t> levels(text.size(), 0);
    std::vector<Bidi> types(text.size());
    for (size_t i = 0; i < text.size(); ++i) types[i] = BidiOf(text[i]);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && types[end] != Bidi::B) ++end;
        // The paragraph's own side: that of its first strong character.
        uint8_t base = 0;
        // Digits, spaces and punctuation do not decide: "12 abc" goes by the 'a'. A paragraph
        // without any strong character is left to right.
        for (size_t i = start; i < end; ++i)
            if (types[i] == Bidi::L || types[i] == Bidi::R || types[i] == Bidi::AL) {
                base = types[i] == Bidi::L ? 0 : 1;
                break;
            }
        // Stands in for the missing neighbour at both ends of the paragraph, and is what a leading
        // mark or number sees before it.
        const Bidi sos = base ? Bidi::R : Bidi::L;
        // Marks take the type of what they sit on; numbers after Arabic letters are Arabic
        // numbers, after Latin letters plain letters; Arabic letters are right to left.
        Bidi prev = sos, strong = sos;
        for (size_t i = start; i < end; ++i) {
            Bidi& t = types[i];
            // The mark is resolved before the number rule below, so a mark on a digit is first a
            // number itself and then changes with it. `prev` holds the resolved type, which lets
            // several marks in a row inherit the same one.
            if (t == Bidi::NSM) t = prev;
            if (t == Bidi::EN && strong == Bidi::AL) t = Bidi::AN;
            if (t == Bidi::L || t == Bidi::R || t == Bidi::AL) strong = t;
            prev = t;
        }
        // A second pass, because the first has to tell Arabic letters from other right-to-left
        // ones: digits after Hebrew stay European numbers, digits after Arabic do not. Folding AL
        // into R any earlier would lose that difference.
        strong = sos;
        for (size_t i = start; i < end; ++i) {
            Bidi& t = types[i];
            if (t == Bidi::AL) t = Bidi::R;
            if (t == Bidi::L || t == Bidi::R) strong = t;
            // Makes a number part of the left-to-right text before it. In "abc 12" inside a
            // right-to-left paragraph the digits become L, so the space lies between two L's and
            // the whole phrase keeps one level.
            if (t == Bidi::EN && strong == Bidi::L) t = Bidi::L;
        }
        // Neutrals between two of one side take it (numbers count as right to left there);
        // others take the paragraph's.
        auto side = [](Bidi t) { return t == Bidi::L ? Bidi::L : Bidi::R; };
        for (size_t i = start; i < end;) {
            if (types[i] != Bidi::N) {
                ++i;
                continue;
            }
            // Neutrals are settled as a whole stretch [i, j), since they depend on the first
            // non-neutral type on either side. A space between two Hebrew words becomes R; one
            // between a Hebrew and a Latin word takes the paragraph's side.
            size_t j = i;
            while (j < end && types[j] == Bidi::N) ++j;
            Bidi before = i > start ? side(types[i - 1]) : sos;
            Bidi after = j < end ? side(types[j]) : sos;
            Bidi take = before == after ? before : sos;
            for (size_t k = i; k < j; ++k) types[k] = take;
            i = j;
        }
        // In a left-to-right paragraph, two Latin letters, a space, two Hebrew letters, a space
        // and "12" get the levels 0 0 0 1 1 1 2 2. In a right-to-left one R is 1 and everything
        // else is 2, so Latin words and numbers still read forward there.
        for (size_t i = start; i < end; ++i) {
            const Bidi t = types[i];
            if (base == 0)
                levels[i] = t == Bidi::R ? 1 : (t == Bidi::EN || t == Bidi::AN) ? 2 : 0;
            else
                levels[i] = t == Bidi::R ? 1 : 2;
        }
        // The line break carries the paragraph's own level, which VisualOrder reads back from the
        // item that ends the line.
        if (end < text.size()) levels[end] = base;
        start = end + 1;
    }
    return levels;
}

// Collects the items and glyphs of one text at one base size. It keeps references to the settings
// and font and pointers to the sprite runs inside the RichText, so all of these must outlive it,
// as they do within Run.
struct Shaper {
    const TextSettings& settings;
    const Font& font;
    float baseSize;
    std::vector<Item> items;
    std::vector<ShapedGlyph> glyphs;
    std::vector<const RichRun*> spriteRuns;

    // An absolute size is scaled by baseSize / fontSize, so auto-sizing shrinks it along with the
    // rest: size 20 in a label of 40 becomes 15 when 30 is tried. The result is never below 1
    // unit.
    float SizeOf(const RichStyle& s) const {
        return std::max(1.0f, s.size ? *s.size * (baseSize / settings.fontSize) : baseSize * s.sizeScale);
    }

    // Shapes text[begin, end) with one face and adds the glyphs to the items from `itemBase` on,
    // which must exist already. The range must not be empty, because clusters are clamped to end -
    // 1.
    void ShapeSegment(const std::u32string& text, size_t begin, size_t end, const FontFace& face,
                      const RichStyle& style, size_t itemBase, float size, bool rightToLeft) {
        hb_buffer_t* buf = hb_buffer_create();
        // The whole run is passed with the segment as a window into it, so HarfBuzz sees the
        // characters around it as context. Clusters therefore count from the start of the run,
        // which is why `begin` is subtracted below.
        hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                            static_cast<unsigned>(begin), static_cast<int>(end - begin));
        // Supplies the script and language from the text; the direction it guesses is replaced
        // right after by the one from the levels.
        hb_buffer_guess_segment_properties(buf);
        // A right-to-left run is shaped as one (Arabic letters join) and comes out in visual
        // order, as the lines lay its characters; lines are broken in logical order.
        hb_buffer_set_direction(buf, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_shape(face.data().hb, buf, nullptr, 0);
        unsigned n = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
        // Brings HarfBuzz positions to units. With 1000 units per em and size 32, an advance of
        // 32000 gives 32000 * 32 / 64000 = 16.
        float scale = size / (static_cast<float>(face.unitsPerEm()) * 64.0f);
        float spacing = settings.characterSpacing * size;
        for (unsigned i = 0; i < n; ++i) {
            size_t cl = std::clamp<size_t>(info[i].cluster, begin, end - 1);
            // A glyph belongs to the character its cluster starts at. For a ligature of two
            // letters the first item gets the glyph and its full advance and the second stays at
            // zero; a letter with a separate mark gets both glyphs.
            Item& item = items[itemBase + (cl - begin)];
            // Only the first glyph sets the start. The range works because the glyphs of one
            // cluster come out next to each other, in right-to-left runs too.
            if (item.glyphCount == 0) item.glyphFirst = static_cast<uint32_t>(glyphs.size());
            glyphs.push_back(
                {&face, info[i].codepoint, item.advance + pos[i].x_offset * scale, pos[i].y_offset * scale});
            ++item.glyphCount;
            item.advance += pos[i].x_advance * scale;
        }
        // Spacing is added once per item that has glyphs, after all advances are summed. Adding it
        // in the loop above would push the glyphs of one cluster apart, and giving it to ligature
        // remainders would count it twice.
        for (size_t k = begin; k < end; ++k) {
            Item& item = items[itemBase + (k - begin)];
            if (item.glyphCount > 0 && spacing != 0) item.advance += spacing;
        }
        (void)style;
        hb_buffer_destroy(buf);
    }

    // A character asked for in the emoji style (U+FE0F after it) takes the emoji face where it has one.
    const FontFace* faceAt(const std::u32string& s, size_t k, FontStyle fs) const {
        if (k + 1 < s.size() && s[k + 1] == 0xFE0F)
            if (const FontFace* emoji = Font::EmojiFace(s[k])) return emoji;
        return font.FaceFor(s[k], fs).get();
    }

    // Whether character `k` goes on in the segment of `face`. An emoji's skin tone, joiners, style
    // selector, keycap and tags stay with it, and so does what a joiner joins, so that the face's
    // ligatures make one picture of a sequence; spaces stay out of an emoji's segment.
    bool Joins(const std::u32string& s, size_t k, const FontFace* face, FontStyle fs) const {
        const char32_t c = s[k];
        // In an ordinary face a space stays in the segment without a face lookup, so words are
        // shaped together with the spaces between them; other characters must resolve to the same
        // face.
        if (!face->isColor()) return c == ' ' || faceAt(s, k, fs) == face;
        if (c == 0x200D || c == 0xFE0F || c == 0x20E3 || (c >= 0x1F3FB && c <= 0x1F3FF) ||
            (c >= 0xE0020 && c <= 0xE007F))
            return true;
        // Comes before the face lookup because a sign such as U+2642 may resolve to the text font
        // by itself, which would split the joined sequence. Without a glyph in this face it is
        // left to the lookup.
        if (k > 0 && s[k - 1] == 0x200D && face->HasGlyph(c)) return true;
        return faceAt(s, k, fs) == face;
    }

    // Appends one item per character and one per sprite, in reading order. `charIndex` runs on
    // across the runs and must match the positions in PlainText, since Run sizes and indexes its
    // caret arrays by that text.
    void Shape(const RichText& text) {
        // The levels come from the whole text, sprites standing as neutral characters.
        bool anyRtl = false;
        for (auto& run : text.runs)
            for (char32_t c : run.text) anyRtl = anyRtl || MayBeRightToLeft(c);
        std::vector<uint8_t> levels;
        if (anyRtl) {
            std::u32string plain;
            // A sprite adds exactly one character here and takes exactly one level below. If the
            // two ever differed, every level after the sprite would land on the wrong item.
            for (auto& run : text.runs) plain += run.sprite.empty() ? run.text : std::u32string(1, U'\uFFFC');
            levels = BidiLevels(plain);
        }
        size_t levelAt = 0;
        // Hands out the levels in order, one call per item; with no right-to-left text the vector
        // is empty and each item gets 0.
        auto nextLevel = [&]() -> uint8_t { return levelAt < levels.size() ? levels[levelAt++] : 0; };
        int charIndex = 0;
        for (auto& run : text.runs) {
            float size = SizeOf(run.style);
            Color color = run.style.color ? FromRgba(*run.style.color) : settings.color;
            if (!run.sprite.empty()) {
                Item item;
                item.c = U'\uFFFC';
                item.charIndex = charIndex++;
                item.size = size;
                item.color = color;
                item.link = run.style.link;
                item.underline = run.style.underline;
                item.sprite = static_cast<int>(spriteRuns.size());
                item.level = nextLevel();
                spriteRuns.push_back(&run);
                // Without a callback, or when it gives no positive aspect, the sprite is square.
                // With ascender 0.9, descender 0.3, size 20 and aspect 2 it is 24 high and 48
                // wide, plus the character spacing that Run takes off again when it places the
                // picture.
                float aspect = settings.spriteAspect ? settings.spriteAspect(run.spriteSheet, run.sprite) : 0.0f;
                const FontMetrics& m = font.metrics();
                float h = (m.ascender + m.descender) * size;
                item.advance = (aspect > 0 ? aspect : 1.0f) * h + settings.characterSpacing * size;
                items.push_back(item);
                continue;
            }
            FontStyle fs = static_cast<FontStyle>((run.style.bold ? 1 : 0) | (run.style.italic ? 2 : 0));
            size_t base = items.size();
            for (char32_t c : run.text) {
                Item item;
                item.c = c;
                item.charIndex = charIndex++;
                item.size = size;
                item.color = color;
                item.link = run.style.link;
                item.underline = run.style.underline;
                item.level = nextLevel();
                items.push_back(item);
            }
            auto rtl = [&](size_t k) { return (items[base + k].level & 1) != 0; };
            // Split into segments of one face and one direction (fallbacks per character); line breaks and tabs
            // are not shaped.
            const std::u32string& s = run.text;
            size_t i = 0;
            while (i < s.size()) {
                // These keep their items but get no glyphs and no advance, and they end the
                // segment before them.
                if (s[i] == '\n' || s[i] == '\r') {
                    ++i;
                    continue;
                }
                if (s[i] == '\t') {
                    // A tab is a fixed gap as wide as the text size, 20 units at size 20, and not
                    // a jump to a column.
                    items[base + i].advance = 4 * 0.25f * size;
                    ++i;
                    continue;
                }
                // The first character picks the face, and the segment grows for as long as the
                // following characters stay in it and keep the direction.
                const FontFace* face = faceAt(s, i, fs);
                size_t j = i + 1;
                while (j < s.size() && s[j] != '\n' && s[j] != '\r' && s[j] != '\t' && rtl(j) == rtl(i) &&
                       Joins(s, j, face, fs))
                    ++j;
                bool wantBold = run.style.bold, wantItalic = run.style.italic;
                for (size_t k = i; k < j; ++k) {
                    // Decided per segment, because a fallback face may lack the bold or italic cut
                    // that the run's main face has. Only then is the style left to be imitated
                    // when drawing.
                    items[base + k].synthBold = wantBold && !face->isBold();
                    items[base + k].synthItalic = wantItalic && !face->isItalic();
                }
                // Each segment is shaped by itself, so kerning and ligatures do not reach across a
                // change of face, direction or run.
                ShapeSegment(s, i, j, *face, run.style, base + i, size, rtl(i));
                i = j;
            }
        }
    }
};

// Items [first, end) of a line in visual order (`order` holds them in logical order): trailing
// spaces go back to the paragraph's level, then from the highest level down to the lowest odd
// one every stretch at or above it is turned round.
void VisualOrder(const std::vector<Item>& items, size_t first, size_t end, std::vector<size_t>& order) {
    // A working copy: it is changed for trailing spaces and then reversed in step with `order`,
    // while the items keep their levels.
    std::vector<uint8_t> levels;
    levels.reserve(end - first);
    for (size_t k = first; k < end; ++k) levels.push_back(items[k].level);
    // The paragraph's level: that of its line break, else the lowest even level on the line.
    uint8_t base = 0;
    if (end > first && items[end - 1].isBreak())
        base = items[end - 1].level;
    else {
        base = 255;
        for (uint8_t v : levels) base = std::min<uint8_t>(base, v & 1 ? static_cast<uint8_t>(v - 1) : v);
        // A line of right-to-left text alone: its paragraph may be either; level 1 reads the same.
        if (base == 255) base = 0;
    }
    for (size_t k = levels.size(); k-- > 0;) {
        if (!items[first + k].isSpace() && !items[first + k].isBreak()) break;
        levels[k] = base;
    }
    uint8_t highest = 0, lowestOdd = 255;
    for (uint8_t v : levels) {
        highest = std::max(highest, v);
        if (v & 1) lowestOdd = std::min(lowestOdd, v);
    }
    // Without an odd level nothing reads right to left, so the logical order already is the visual
    // one.
    if (lowestOdd == 255) return;
    // For the levels 0 0 0 1 1 1 2 2, level 2 swaps the last two, giving 0 1 2 3 4 5 7 6; level 1
    // then turns the last five, giving 0 1 2 6 7 5 4 3. The digits, turned twice, read forward and
    // stand left of the Hebrew.
    for (int level = highest; level >= lowestOdd; --level) {
        for (size_t i = 0; i < levels.size();) {
            if (levels[i] < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < levels.size() && levels[j] >= level) ++j;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                         order.begin() + static_cast<std::ptrdiff_t>(j));
            // The levels must move together with the order, because the next lower level looks for
            // its stretches in the positions left by this one.
            std::reverse(levels.begin() + static_cast<std::ptrdiff_t>(i),
                         levels.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
}

// Refers to items by index, so inserting into the item list means shifting the lines behind it. A
// line ended by a line break includes that break item; ascent, descent and gap stay 0 until
// metricsFor fills them.
struct Line {
    size_t first = 0, end = 0;  // items [first, end)
    float width = 0;            // without trailing spaces
    float ascent = 0, descent = 0, gap = 0;
    bool hardBreak = false;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

void TextLayout::Layout(std::string_view text, const TextSettings& settings, Vector2 boxSize) {
    Layout(RichText::Parse(text, settings.richText), settings, boxSize);
}

// With auto-sizing it tries the largest size first and searches only if that overflows. The
// minimum and maximum may be given in either order.
void TextLayout::Layout(const RichText& text, const TextSettings& settings, Vector2 boxSize) {
    if (!settings.autoSize) {
        Run(text, settings, boxSize, settings.fontSize);
        return;
    }
    float lo = std::min(settings.minSize, settings.maxSize), hi = std::max(settings.minSize, settings.maxSize);
    Run(text, settings, boxSize, hi);
    if (!overflows_) return;
    // The largest size that fits, to a quarter unit.
    float best = lo;
    // Halves the range until it is at most a quarter unit: from 10 to 40 that takes seven trials,
    // each a complete layout. If no trial fits, `best` stays at the smallest size and the text is
    // laid out there even though it overflows.
    while (hi - lo > 0.25f) {
        float mid = (lo + hi) * 0.5f;
        Run(text, settings, boxSize, mid);
        if (overflows_)
            hi = mid;
        else {
            best = mid;
            lo = mid;
        }
    }
    // Needed because the members still hold the last trial, which may be one that was too large.
    Run(text, settings, boxSize, best);
}

// Lays the text out from scratch at one base size. Everything left by an earlier run is cleared
// first, since auto-sizing calls this repeatedly on the same object.
void TextLayout::Run(const RichText& text, const TextSettings& settings, Vector2 box, float size) {
    glyphs_.clear();
    sprites_.clear();
    lines_.clear();
    underlines_.clear();
    linkBoxes_.clear();
    links_ = text.links;
    caretX_.clear();
    caretLine_.clear();
    plain_ = text.PlainText();
    appliedSize_ = size;
    overflows_ = false;

    // Holds a share of the font for the whole run, because the shaper keeps only a plain reference
    // to it.
    Shared<Font> fontRef = settings.font ? settings.font : Font::Default();
    const Font& font = *fontRef;
    Shaper shaper{settings, font, size, {}, {}, {}};
    shaper.Shape(text);
    auto& items = shaper.items;
    const FontMetrics& fm = font.metrics();

    // Break into lines.
    bool wrap = settings.wrap && box.x > 0;
    std::vector<Line> lines;
    // The largest item on the line sets its height, always by the main font's metrics, so a
    // fallback face does not change the line spacing. A line without items uses the base size.
    auto metricsFor = [&](Line& line) {
        float maxSize = 0;
        for (size_t k = line.first; k < line.end; ++k) maxSize = std::max(maxSize, items[k].size);
        if (maxSize == 0) maxSize = size;
        line.ascent = fm.ascender * maxSize;
        line.descent = fm.descender * maxSize;
        line.gap = fm.lineGap * maxSize;
    };
    // Spaces are held back until ink follows them: with advances 10, 5 (space), 10, 5 (space) the
    // width is 25. Alignment and overflow therefore ignore spaces at the end of a line.
    auto widthOf = [&](size_t first, size_t end) {
        float w = 0, trailing = 0;
        for (size_t k = first; k < end; ++k) {
            if (items[k].isBreak()) continue;
            if (items[k].isSpace())
                trailing += items[k].advance;
            else {
                w += trailing + items[k].advance;
                trailing = 0;
            }
        }
        return w;
    };
    {
        size_t start = 0;
        float x = 0;
        size_t lastBreak = SIZE_MAX;  // items before this index may end the line
        // The last slash break since the last space: a path ends its lines at its folders
        // before the hyphens inside their names.
        size_t lastSlashBreak = SIZE_MAX;
        // Runs one step past the items to close the last line. An empty text thus gets one line
        // without items, and a text that ends in a line break gets an empty line after it, where
        // the caret can stand.
        for (size_t k = 0; k <= items.size(); ++k) {
            if (k == items.size()) {
                lines.push_back({start, k, widthOf(start, k), 0, 0, 0, false});
                break;
            }
            Item& it = items[k];
            if (it.isBreak()) {
                lines.push_back({start, k + 1, widthOf(start, k), 0, 0, 0, true});
                start = k + 1;
                x = 0;
                lastBreak = lastSlashBreak = SIZE_MAX;
                continue;
            }
            // A space never starts a new line; it may hang over the edge. Requiring k > start
            // leaves at least one item on each line, so a box narrower than a single character
            // still makes progress. The 0.01 keeps text that just fits from wrapping.
            if (wrap && !it.isSpace() && x + it.advance > box.x + 0.01f && k > start) {
                // A slash break wins over a later one: when "src/my-file" overflows at the 'l',
                // the breaks are 4 after the slash and 7 after the hyphen, and the line ends as
                // "src/". With no break at all the word is split before the item that does not
                // fit.
                size_t cut = (lastSlashBreak != SIZE_MAX && lastSlashBreak > start) ? lastSlashBreak
                             : (lastBreak != SIZE_MAX && lastBreak > start)         ? lastBreak
                                                                                    : k;
                lines.push_back({start, cut, widthOf(start, cut), 0, 0, 0, false});
                start = cut;
                // Leading spaces of a wrapped line are swallowed.
                while (start < k && items[start].isSpace()) ++start;
                x = 0;
                // What stood between the cut and item k has moved to the new line, so its width is
                // summed anew before k is added.
                for (size_t q = start; q < k; ++q) x += items[q].advance;
                lastBreak = lastSlashBreak = SIZE_MAX;
            }
            x += it.advance;
            // A hyphen or slash before a digit joins a number ("-1", "3/4", a date or a code) and
            // holds; otherwise a line may end after it, so a path breaks at its folders too.
            char32_t next = k + 1 < items.size() ? items[k + 1].c : 0;
            // A slash before another slash holds too, so "a//b" can end a line only after the
            // second one.
            bool joinsNext = (next >= '0' && next <= '9') || next == '/';
            bool endsAfter = (it.c == '-' || it.c == '/') && !joinsNext;
            if (it.isSpace() || endsAfter || it.c == 0x2014 || IsCjk(it.c)) lastBreak = k + 1;
            // Once a space has passed, the older slash must not win any more, or a line of
            // ordinary words would be cut back to a path far behind.
            if (it.isSpace()) lastSlashBreak = SIZE_MAX;
            if (endsAfter && it.c == '/') lastSlashBreak = k + 1;
            // Allows a break before a CJK character, for instance where a Latin word runs straight
            // into one.
            if (k + 1 < items.size() && IsCjk(items[k + 1].c)) lastBreak = k + 1;
        }
    }
    for (auto& l : lines) metricsFor(l);

    // Vertical placement.
    std::vector<float> baselines(lines.size());
    // With ascent 16, descent 4, gap 2 and line spacing 1 the baselines are -16 and -38, and the
    // height to the second line is 38 + 4 = 42. The spacing factor scales the whole step between
    // lines; the gap below the last line does not count.
    float y = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == 0)
            y = -lines[0].ascent;
        else
            y -= (lines[i - 1].descent + lines[i - 1].gap + lines[i].ascent) * settings.lineSpacing;
        baselines[i] = y;
    }
    auto heightTo = [&](size_t lastLine) { return -baselines[lastLine] + lines[lastLine].descent; };

    float maxWidth = 0;
    for (auto& l : lines) maxWidth = std::max(maxWidth, l.width);
    float totalHeight = lines.empty() ? 0 : heightTo(lines.size() - 1);
    // A box side of 0 or less sets no limit in that direction.
    bool tooTall = box.y > 0 && totalHeight > box.y + 0.01f;
    bool tooWide = box.x > 0 && maxWidth > box.x + 0.01f;
    // Taken before anything is cut, and not updated afterwards, so it stays true for truncated
    // text. The search for a fitting size relies on that in every overflow mode.
    overflows_ = tooTall || tooWide;

    // Truncation: keep the lines that fit (at least one), and with an ellipsis cut the last.
    size_t keep = lines.size();
    bool cut = false;
    if (settings.overflow != TextOverflow::Overflow && overflows_) {
        if (tooTall) {
            // With line heights adding up to 20, 42 and 64 and a box 45 high, two lines stay and
            // `cut` is set. The first line stays even when it is too tall itself.
            keep = 1;
            while (keep < lines.size() && heightTo(keep) <= box.y + 0.01f) ++keep;
            cut = keep < lines.size();
        }
        lines.resize(keep);
        baselines.resize(keep);
        if (settings.overflow == TextOverflow::Ellipsis && box.x > 0) {
            // Every kept line is checked, because without wrapping each one can be too wide and
            // get its own dots; the last also gets them when lines below it were dropped.
            for (size_t li = 0; li < lines.size(); ++li) {
                bool last = li + 1 == lines.size();
                Line& l = lines[li];
                if (!(l.width > box.x + 0.01f) && !(last && cut)) continue;
                // The ellipsis in the line's last style, from the primary font.
                size_t ref = l.end > l.first ? l.end - 1 : l.first;
                float esize = ref < items.size() ? items[ref].size : size;
                const FontFace& face = *font.FaceFor(U'\u2026', FontStyle::Regular);
                hb_buffer_t* buf = hb_buffer_create();
                uint32_t e = 0x2026;
                hb_buffer_add_utf32(buf, &e, 1, 0, 1);
                hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
                hb_buffer_guess_segment_properties(buf);
                hb_shape(face.data().hb, buf, nullptr, 0);
                unsigned n = 0;
                hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
                hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
                float scale = esize / (face.unitsPerEm() * 64.0f);
                Item ell;
                ell.c = U'\u2026';
                ell.size = esize;
                ell.color = ref < items.size() ? items[ref].color : settings.color;
                // The dots' glyphs join the shaper's list, so the placing loop below draws this
                // item like any other.
                ell.glyphFirst = static_cast<uint32_t>(shaper.glyphs.size());
                for (unsigned g = 0; g < n; ++g) {
                    shaper.glyphs.push_back({&face, info[g].codepoint, ell.advance, 0});
                    ell.advance += pos[g].x_advance * scale;
                    ++ell.glyphCount;
                }
                hb_buffer_destroy(buf);
                // The longest start of the line that ends in a character and leaves room for the
                // dots, its widths summed once: a line of thousands of characters is cut at once.
                size_t end = l.first;
                {
                    float w = 0, trailing = 0;
                    for (size_t k = l.first; k < l.end; ++k) {
                        const Item& cand = items[k];
                        if (cand.isBreak()) continue;
                        if (cand.isSpace()) {
                            trailing += cand.advance;
                            continue;
                        }
                        w += trailing + cand.advance;
                        trailing = 0;
                        // `end` moves only on a character that is not a space, so no gap is left
                        // before the dots. In a box of 50, with dots 12 wide and characters of 10,
                        // three characters fit (42) and four do not (52). If none fits, the line
                        // is the dots alone.
                        if (w + ell.advance <= box.x + 0.01f) end = k + 1;
                    }
                }
                // It stands for the text cut, so it goes the way of the character before the cut.
                ell.level = end > l.first ? items[end - 1].level : ref < items.size() ? items[ref].level : 0;
                ell.charIndex = -1;  // not part of the text: no caret, always shown
                ell.link = -1;
                items.insert(items.begin() + static_cast<std::ptrdiff_t>(end), ell);
                // The items that were cut stay in the list behind the dots, but no line covers
                // them any more, so they are not placed.
                l.end = end + 1;
                l.width = widthOf(l.first, l.end);
                // Lines after this one shift by the insertion.
                for (size_t lj = li + 1; lj < lines.size(); ++lj) {
                    ++lines[lj].first;
                    ++lines[lj].end;
                }
            }
        }
        // Measured again because lines were dropped or shortened; these values become the rendered
        // size and the basis for alignment.
        maxWidth = 0;
        for (auto& l : lines) maxWidth = std::max(maxWidth, l.width);
        totalHeight = lines.empty() ? 0 : heightTo(lines.size() - 1);
    }

    // Horizontal and vertical alignment.
    float alignWidth = box.x > 0 ? box.x : maxWidth;
    // The shift is downward, hence negative: text 40 high in a box of 100 moves by -30 for the
    // middle and -60 for the bottom. Without a box height the text stays at the top.
    float yShift = 0;
    if (box.y > 0) {
        if (settings.verticalAlign == TextVerticalAlign::Middle)
            yShift = -(box.y - totalHeight) * 0.5f;
        else if (settings.verticalAlign == TextVerticalAlign::Bottom)
            yShift = -(box.y - totalHeight);
    }

    // One caret more than there are characters, for the position after the last. `placed` tells a
    // caret that was really set from one still at its initial 0.
    caretX_.assign(plain_.size() + 1, 0.0f);
    caretLine_.assign(plain_.size() + 1, 0);
    std::vector<bool> placed(caretX_.size(), false);
    visibleChars_ = 0;
    int lastCharSeen = -1;
    for (size_t li = 0; li < lines.size(); ++li) {
        Line& l = lines[li];
        float x = 0;
        float extraPerSpace = 0;
        switch (settings.align) {
            case TextAlign::Left:
                break;
            case TextAlign::Center:
                x = (alignWidth - l.width) * 0.5f;
                break;
            case TextAlign::Right:
                x = alignWidth - l.width;
                break;
            case TextAlign::Justified: {
                // The last line of a paragraph keeps its natural spacing and stands at the left.
                bool lastOfParagraph = l.hardBreak || li + 1 == lines.size();
                if (!lastOfParagraph && box.x > 0) {
                    int spaces = 0;
                    size_t lastInk = l.first;
                    for (size_t k = l.first; k < l.end; ++k)
                        if (!items[k].isSpace() && !items[k].isBreak()) lastInk = k;
                    for (size_t k = l.first; k < lastInk; ++k)
                        if (items[k].isSpace()) ++spaces;
                    if (spaces > 0) extraPerSpace = (alignWidth - l.width) / spaces;
                }
                break;
            }
        }
        float baseline = baselines[li] + yShift;
        LaidLine out;
        out.baseline = baseline;
        out.top = baseline + l.ascent;
        out.bottom = baseline - l.descent;
        out.left = x;
        out.right = x + l.width;
        out.firstChar = l.first < items.size() ? items[l.first].charIndex : static_cast<int>(plain_.size());
        int lineIndex = static_cast<int>(lines_.size());

        // Runs of underline and link, merged per line.
        auto extendBox = [](std::vector<LaidBox>& boxes, bool& open, float x0, float x1, float y0, float y1, Color c,
                            int link) {
            // Grows the last box when it is still open, belongs to the same link and touches the
            // new span; otherwise a new box begins. A word is thus one box rather than one per
            // character. The open flags start false on each line, so no box spans two lines.
            if (open && !boxes.empty() && boxes.back().link == link && boxes.back().max.x >= x0 - 0.01f) {
                boxes.back().max.x = std::max(boxes.back().max.x, x1);
                boxes.back().min.y = std::min(boxes.back().min.y, y0);
                boxes.back().max.y = std::max(boxes.back().max.y, y1);
                return;
            }
            boxes.push_back({{x0, y0}, {x1, y1}, c, link});
            open = true;
        };
        bool underlineOpen = false, linkOpen = false;
        int prevLink = -1;
        // The line's characters from left to right: runs right to left are turned round.
        bool mixed = false;
        // Lines wholly at level 0 skip the reordering and use their item indices directly.
        for (size_t k = l.first; k < l.end && !mixed; ++k) mixed = items[k].level != 0;
        std::vector<size_t> order;
        if (mixed) {
            order.reserve(l.end - l.first);
            for (size_t k = l.first; k < l.end; ++k) order.push_back(k);
            VisualOrder(items, l.first, l.end, order);
        }
        auto at = [&](size_t p) { return mixed ? order[p] : l.first + p; };
        const size_t count = l.end - l.first;
        // Where the caret after the line's last character stands.
        float endCaret = -1;
        for (size_t p = 0; p < count; ++p) {
            const size_t k = at(p);
            Item& it = items[k];
            // A line break draws nothing and takes no width, but it has a caret, which stands
            // where the line's text ends.
            if (it.isBreak()) {
                if (it.charIndex >= 0 && static_cast<size_t>(it.charIndex) < caretX_.size()) {
                    caretX_[it.charIndex] = x;
                    placed[static_cast<size_t>(it.charIndex)] = true;
                    caretLine_[it.charIndex] = lineIndex;
                }
                continue;
            }
            // Before a right-to-left character the caret stands at its right.
            const bool backward = (it.level & 1) != 0;
            if (it.charIndex >= 0 && static_cast<size_t>(it.charIndex) < caretX_.size() &&
                (mixed || it.charIndex > lastCharSeen)) {
                caretX_[it.charIndex] = backward ? x + it.advance : x;
                placed[static_cast<size_t>(it.charIndex)] = true;
                caretLine_[it.charIndex] = lineIndex;
                lastCharSeen = std::max(lastCharSeen, it.charIndex);
            }
            // The last item in reading order may be anywhere on a mixed line, so the caret after
            // it is noted in passing: at its left side if it reads right to left, else at its
            // right.
            if (mixed && k + 1 == l.end) endCaret = backward ? x : x + it.advance;
            float x0 = x;
            for (uint32_t g = 0; g < it.glyphCount; ++g) {
                const ShapedGlyph& sg = shaper.glyphs[it.glyphFirst + g];
                LaidGlyph lg;
                lg.face = sg.face;
                lg.glyph = sg.glyph;
                lg.size = it.size;
                lg.pen = {x + sg.x, baseline + sg.y};
                lg.color = it.color;
                lg.synthBold = it.synthBold;
                lg.synthItalic = it.synthItalic;
                lg.link = it.link;
                lg.line = lineIndex;
                lg.charIndex = it.charIndex;
                // Spaces only move the pen; their glyphs are not handed on for drawing.
                if (!it.isSpace()) glyphs_.push_back(lg);
            }
            if (it.sprite >= 0) {
                LaidSprite sp;
                const RichRun& run = *shaper.spriteRuns[static_cast<size_t>(it.sprite)];
                sp.name = run.sprite;
                sp.sheet = run.spriteSheet;
                float h = (fm.ascender + fm.descender) * it.size;
                // Takes off the spacing that Shape added, so the picture keeps its aspect. It
                // reaches from the descender below the baseline to the ascender above it, and is
                // white, not text-coloured, unless it has its own tint.
                float w = it.advance - settings.characterSpacing * it.size;
                sp.min = {x, baseline - fm.descender * it.size};
                sp.max = {x + w, baseline - fm.descender * it.size + h};
                sp.color = run.spriteColor ? FromRgba(*run.spriteColor) : Color::white();
                sp.link = it.link;
                sp.charIndex = it.charIndex;
                sprites_.push_back(sp);
            }
            x += it.advance;
            // Added before the boxes below are extended, so underlines and link boxes run on
            // through a widened space.
            if (it.isSpace()) x += extraPerSpace;
            if (!it.isSpace() || (p + 1 < count && !items[at(p + 1)].isSpace())) {
                if (it.underline) {
                    // The bar is centred on the font's underline position and at least 1 unit
                    // thick: size 10 with a thickness of 0.05 would give only 0.5.
                    float up = fm.underlinePosition * it.size, th = std::max(1.0f, fm.underlineThickness * it.size);
                    extendBox(underlines_, underlineOpen, x0, x, baseline + up - th * 0.5f, baseline + up + th * 0.5f,
                              it.color, -1);
                } else {
                    underlineOpen = false;
                }
            }
            if (it.link >= 0) {
                if (it.link != prevLink) linkOpen = false;
                // Uses the height of the whole line, not of the character, so small text in a tall
                // line can be hit as easily as the rest.
                extendBox(linkBoxes_, linkOpen, x0, x, baseline - l.descent, baseline + l.ascent, it.color, it.link);
            } else {
                linkOpen = false;
            }
            prevLink = it.link;
            // One past the highest character index placed on any line so far. The dots, with index
            // -1, and line breaks do not raise it.
            if (it.charIndex >= 0) visibleChars_ = std::max(visibleChars_, static_cast<size_t>(it.charIndex) + 1);
        }
        out.right = out.left + l.width;
        // The slack was spread over the spaces, so a justified line ends at the full width and not
        // at its natural one.
        if (settings.align == TextAlign::Justified && extraPerSpace > 0) out.right = out.left + alignWidth;
        out.endChar = out.firstChar;
        // Goes through the items in reading order and skips the dots, so the end is one past the
        // last real character, a line break included.
        for (size_t k = l.first; k < l.end; ++k)
            if (items[k].charIndex >= 0) out.endChar = items[k].charIndex + 1;
        // The caret after the last character of this line.
        if (static_cast<size_t>(out.endChar) < caretX_.size() && (li + 1 == lines.size() || l.hardBreak) &&
            out.endChar > lastCharSeen) {
            // After a line break this is provisional: the next line overwrites it when it places
            // its first character. A wrapped line sets none, since the caret after it is the one
            // before the next line's first character.
            caretX_[out.endChar] = endCaret >= 0 ? endCaret : x;
            placed[static_cast<size_t>(out.endChar)] = true;
            caretLine_[out.endChar] = lineIndex;
        }
        lines_.push_back(out);
    }
    if (lines.empty()) {
        LaidLine out;
        out.baseline = -fm.ascender * size + yShift;
        out.top = out.baseline + fm.ascender * size;
        out.bottom = out.baseline - fm.descender * size;
        float x = settings.align == TextAlign::Center  ? alignWidth * 0.5f
                  : settings.align == TextAlign::Right ? alignWidth
                                                       : 0.0f;
        out.left = out.right = x;
        lines_.push_back(out);
        caretX_.assign(1, x);
        caretLine_.assign(1, 0);
    }
    // Characters the truncation cut keep their caret at the end of the text.
    if (!lines_.empty()) {
        for (size_t i = static_cast<size_t>(std::max(lastCharSeen + 1, 0)); i < caretX_.size(); ++i) {
            if (!placed[i] && i > 0 && i >= static_cast<size_t>(lines_.back().endChar)) {
                caretX_[i] = lines_.back().right;
                caretLine_[i] = static_cast<int>(lines_.size()) - 1;
            }
        }
    }
    renderedSize_ = {maxWidth, lines.empty() ? (fm.ascender + fm.descender) * size : totalHeight};
}

// Measures on a temporary layout without truncation or box, so only the text's own line breaks
// split it. With auto-sizing on, the answer is for the largest size allowed.
Vector2 TextLayout::PreferredSize(std::string_view text, const TextSettings& settings) {
    TextLayout l;
    TextSettings s = settings;
    s.autoSize = false;
    s.overflow = TextOverflow::Overflow;
    if (settings.autoSize) s.fontSize = settings.maxSize;
    l.Layout(text, s, {0, 0});
    return l.renderedSize();
}

// As PreferredSize, but a positive width lets the text wrap when the settings ask for it, and the
// height is left free.
float TextLayout::PreferredHeight(std::string_view text, const TextSettings& settings, float width) {
    TextLayout l;
    TextSettings s = settings;
    s.autoSize = false;
    s.overflow = TextOverflow::Overflow;
    if (settings.autoSize) s.fontSize = settings.maxSize;
    l.Layout(text, s, {width, 0});
    return l.renderedSize().y;
}

// The point is in the layout's own coordinates, y upward and the text's top at or below 0
// depending on alignment. Edges count as inside, the first matching box wins, and an empty string
// means no link.
std::string TextLayout::LinkAt(Vector2 point) const {
    for (auto& b : linkBoxes_)
        if (b.link >= 0 && point.x >= b.min.x && point.x <= b.max.x && point.y >= b.min.y && point.y <= b.max.y &&
            static_cast<size_t>(b.link) < links_.size())
            return links_[static_cast<size_t>(b.link)];
    for (auto& s : sprites_)
        if (s.link >= 0 && point.x >= s.min.x && point.x <= s.max.x && point.y >= s.min.y && point.y <= s.max.y &&
            static_cast<size_t>(s.link) < links_.size())
            return links_[static_cast<size_t>(s.link)];
    return {};
}

int TextLayout::CaretIndexAt(Vector2 point) const {
    if (lines_.empty()) return 0;
    // Lines run from top to bottom, so the first whose bottom is at or below the point is taken. A
    // point above the text falls to the first line, and one below it keeps this default, the last.
    int line = static_cast<int>(lines_.size()) - 1;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (point.y >= lines_[i].bottom) {
            line = static_cast<int>(i);
            break;
        }
    int best = 0;
    float bestDist = Mathf::Infinity;
    for (size_t i = 0; i < caretX_.size(); ++i) {
        // Compares only carets of the chosen line, so a click past its end gives that line's
        // nearest caret and not a closer one from another line. On a tie the lower index stays.
        if (caretLine_[i] != line) continue;
        float d = std::fabs(caretX_[i] - point.x);
        if (d < bestDist) {
            bestDist = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Gives the lower end of the caret, at the bottom of its line, with the line's full height through
// `height` if that is not null. An index outside the text is clamped to the first or last caret.
Vector2 TextLayout::CaretPosition(int charIndex, float* height) const {
    if (caretX_.empty() || lines_.empty()) {
        if (height) *height = 0;
        return {0, 0};
    }
    size_t i = static_cast<size_t>(std::clamp(charIndex, 0, static_cast<int>(caretX_.size()) - 1));
    const LaidLine& l = lines_[static_cast<size_t>(std::clamp(caretLine_[i], 0, static_cast<int>(lines_.size()) - 1))];
    if (height) *height = l.top - l.bottom;
    return {caretX_[i], l.bottom};
}

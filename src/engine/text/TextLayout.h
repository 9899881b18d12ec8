#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/text/RichText.h"

class Font;
class FontFace;

enum class TextAlign : uint8_t { Left, Center, Right, Justified };
enum class TextVerticalAlign : uint8_t { Top, Middle, Bottom };
/// What happens to text that does not fit its rectangle (after auto-size, if on).
enum class TextOverflow : uint8_t { Overflow, Ellipsis, Truncate };

/// An outline and a drop shadow drawn beneath the text; presets are registered by name.
struct TextEffect {
    float outlineWidth = 0;  // units
    Color outlineColor{0, 0, 0, 1};
    Vector2 shadowOffset{0, 0};  // units, y up
    Color shadowColor{0, 0, 0, 0.5f};
    float shadowSoftness = 0;  // units of blur: the shadow uses a wider outline at low alpha
    bool hasOutline() const { return outlineWidth > 0 && outlineColor.a > 0; }
    bool hasShadow() const { return shadowColor.a > 0 && (shadowOffset.x != 0 || shadowOffset.y != 0); }

    /// "None", "Outline", "Shadow", "OutlineShadow", "SoftShadow" and any registered since.
    /// Unknown names throw KeyNotFoundException.
    static const TextEffect& Preset(std::string_view name);
    static void RegisterPreset(const std::string& name, const TextEffect& effect);
};

/// Everything that shapes a block of text, apart from the text and the box.
struct TextSettings {
    Shared<Font> font;  // null: Font::Default()
    float fontSize = 68;
    bool richText = true;
    bool wrap = true;
    bool autoSize = false;  // shrink (or grow) between minSize and maxSize to fit the box
    float minSize = 52;
    float maxSize = 110;
    float lineSpacing = 1.0f;       // multiple of the font's line height
    float characterSpacing = 0.0f;  // extra advance in ems
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    TextOverflow overflow = TextOverflow::Overflow;
    Color color{1, 1, 1, 1};
    /// Width / height of an inline sprite (sheet, name), or 0 when unknown (it then takes a square).
    std::function<float(std::string_view, std::string_view)> spriteAspect;
};

/// A glyph placed in layout space: origin at the box's top-left corner, x right, y up (lines
/// have negative y). `pen` is the glyph origin on the baseline.
struct LaidGlyph {
    const FontFace* face = nullptr;
    uint32_t glyph = 0;
    float size = 0;  // units per em
    Vector2 pen{0, 0};
    Color color{1, 1, 1, 1};
    bool synthBold = false;
    bool synthItalic = false;
    int link = -1;
    int line = 0;
    int charIndex = 0;  // index into the plain text
};

struct LaidSprite {
    std::string name;
    std::string sheet;  // empty: the label's own
    Vector2 min{0, 0}, max{0, 0};
    Color color{1, 1, 1, 1};
    int link = -1;
    int charIndex = 0;
};

struct LaidLine {
    float baseline = 0;  // y, negative downward
    float top = 0, bottom = 0;
    float left = 0, right = 0;
    int firstChar = 0, endChar = 0;  // plain-text indices [first, end)
};

/// A rectangle in layout space (underlines, link boxes).
struct LaidBox {
    Vector2 min{0, 0}, max{0, 0};
    Color color{1, 1, 1, 1};
    int link = -1;
};

/// Shapes (HarfBuzz, with fallback fonts per character), wraps, aligns and auto-sizes text. The
/// result is in units, independent of the pixel scale it will be drawn at.
class TextLayout {
  public:
    /// Lays `text` out in a box of `boxSize` units (x: wrap width, y: height for vertical
    /// alignment, auto-size and overflow). A box size of 0 or less on an axis means unbounded.
    void Layout(std::string_view text, const TextSettings& settings, Vector2 boxSize);
    void Layout(const RichText& text, const TextSettings& settings, Vector2 boxSize);

    /// Width and height of the text without a wrap width (the widest line).
    static Vector2 PreferredSize(std::string_view text, const TextSettings& settings);
    /// Height of the text wrapped at `width`.
    static float PreferredHeight(std::string_view text, const TextSettings& settings, float width);

    const std::vector<LaidGlyph>& glyphs() const { return glyphs_; }
    const std::vector<LaidSprite>& sprites() const { return sprites_; }
    const std::vector<LaidLine>& lines() const { return lines_; }
    const std::vector<LaidBox>& underlines() const { return underlines_; }
    const std::vector<LaidBox>& linkBoxes() const { return linkBoxes_; }
    const std::vector<std::string>& links() const { return links_; }
    const std::u32string& plainText() const { return plain_; }

    /// Size of the laid-out text (widest line, top of first line to bottom of last).
    Vector2 renderedSize() const { return renderedSize_; }
    /// The font size used: settings.fontSize, or the one auto-size chose.
    float appliedFontSize() const { return appliedSize_; }
    /// True when the text is taller or wider than the box after auto-size.
    bool overflows() const { return overflows_; }
    /// Characters shown after truncation or ellipsis.
    size_t visibleCharacters() const { return visibleChars_; }

    /// The id of the link under `point` (layout space), or empty.
    std::string LinkAt(Vector2 point) const;
    /// Plain-text index of the caret position nearest to `point`, and the caret's place for an index.
    int CaretIndexAt(Vector2 point) const;
    Vector2 CaretPosition(int charIndex, float* height = nullptr) const;

  private:
    void Run(const RichText& text, const TextSettings& settings, Vector2 box, float size);

    std::vector<LaidGlyph> glyphs_;
    std::vector<LaidSprite> sprites_;
    std::vector<LaidLine> lines_;
    std::vector<LaidBox> underlines_;
    std::vector<LaidBox> linkBoxes_;
    std::vector<std::string> links_;
    std::vector<float> caretX_;  // per plain-text index, the x of the caret before it
    std::vector<int> caretLine_;
    std::u32string plain_;
    Vector2 renderedSize_{0, 0};
    float appliedSize_ = 0;
    bool overflows_ = false;
    size_t visibleChars_ = 0;
};

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Shared.h"

struct FontFaceData;

/// Vertical metrics of a face in ems (multiply by the font size for units).
struct FontMetrics {
    float ascender = 0.8f;   // above the baseline, positive
    float descender = 0.2f;  // below the baseline, positive
    float lineGap = 0.0f;
    float lineHeight() const { return ascender + descender + lineGap; }
    float underlinePosition = -0.1f;  // below the baseline: negative
    float underlineThickness = 0.05f;
};

/// One face file (FreeType face and HarfBuzz font). Shared by every label that uses it; glyphs are
/// rasterised on demand into the glyph atlas at the pixel size a canvas asks for.
class FontFace {
  public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// Opens a face file; throws FileNotFoundException or ContentException.
    static Shared<FontFace> Open(const std::string& path);

    const std::string& path() const { return path_; }
    /// Stable small number for atlas keys.
    uint32_t id() const { return id_; }
    bool isBold() const { return bold_; }
    bool isItalic() const { return italic_; }
    /// A face of colour pictures at fixed sizes (emoji) rather than outlines: its glyphs are drawn
    /// in their own colours, scaled from the nearest size, whatever colour the text has.
    bool isColor() const { return color_; }
    const FontMetrics& metrics() const { return metrics_; }
    uint32_t unitsPerEm() const { return unitsPerEm_; }
    bool HasGlyph(char32_t c) const;
    uint32_t GlyphIndex(char32_t c) const;

    FontFaceData& data() const { return *data_; }

  private:
    FontFace() = default;
    std::string path_;
    uint32_t id_ = 0;
    bool bold_ = false, italic_ = false, color_ = false;
    uint32_t unitsPerEm_ = 1000;
    FontMetrics metrics_;
    std::unique_ptr<FontFaceData> data_;
};

enum class FontStyle : uint8_t { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

/// A family by name ("Quicksand Bold", "Inter", "Roboto Slab", "DejaVu Sans") with its styles and
/// a fallback chain that is searched for characters its own faces lack. A style the family has
/// no file for is synthesised (emboldened or slanted) from the regular face.
class Font {
  public:
    /// A registered family, or one opened from a file path; throws KeyNotFoundException when
    /// neither is known. Families are opened once and kept.
    static Shared<Font> Get(std::string_view nameOrPath);
    /// The family used when a label names none: Inter.
    static Shared<Font> Default();
    /// Registers or replaces a family (regular face required, others may be empty).
    static void Register(const std::string& name, const std::string& regular, const std::string& bold = {},
                         const std::string& italic = {}, const std::string& boldItalic = {});

    const std::string& name() const { return name_; }
    /// The face for a style: the family's own file if any, else the regular one (the caller
    /// synthesises what `isBold()`/`isItalic()` of the answer lacks).
    const Shared<FontFace>& Face(FontStyle style) const;
    /// The first face of this family, its fallbacks, the global fallbacks or the system's CJK and
    /// Hangul fonts (where installed) that has the character, in the wanted style where possible;
    /// the primary face when none has it. A character of the emoji style comes from the emoji face
    /// first.
    const Shared<FontFace>& FaceFor(char32_t c, FontStyle style) const;
    /// The system's colour emoji face when it is installed and has `c`, else null; opened when first asked.
    static const FontFace* EmojiFace(char32_t c);
    /// Characters shown as pictures unless asked otherwise: those of the emoji blocks above the
    /// basic plane and the few below it that default to the emoji style.
    static bool IsEmojiStyle(char32_t c);
    /// Metrics of the regular face: they set line heights, whatever fallbacks a line uses.
    const FontMetrics& metrics() const { return Face(FontStyle::Regular)->metrics(); }

    std::vector<Shared<Font>> fallbacks;

    /// Families searched, after a family's own fallbacks, for characters no face of it has: the
    /// fonts of a language the app switched to, for every label at once. Labels take a change
    /// when they next lay out. Main thread only.
    static const std::vector<Shared<Font>>& globalFallbacks();
    /// Adds a family once (again: nothing); null is ignored.
    static void AddGlobalFallback(const Shared<Font>& font);
    static void RemoveGlobalFallback(const Shared<Font>& font);
    static void ClearGlobalFallbacks();

  private:
    std::string name_;
    Shared<FontFace> faces_[4];
    friend struct FontRegistry;
};

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Style of one run of text after the rich-text tags that open and close around it.
struct RichStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<uint32_t> color;  // 0xRRGGBBAA; none keeps the label's colour
    float sizeScale = 1.0f;         // relative to the label's size
    std::optional<float> size;      // absolute size in units, wins over sizeScale
    int link = -1;                  // index into RichText::links, -1 outside links
    bool operator==(const RichStyle&) const = default;
};

/// A run of plain text in one style, or one inline sprite (then `text` is empty).
struct RichRun {
    std::u32string text;
    RichStyle style;
    std::string sprite;                   // name of an inline sprite
    std::string spriteSheet;              // the sheet it is taken from; empty for the label's own
    std::optional<uint32_t> spriteColor;  // RGBA tint of the sprite
};

/// Text split into styled runs. Tags: <b>, <i>, <u>, <color=#RGB|#RRGGBB|#RRGGBBAA|name>,
/// <size=N|N%>, <sprite=name>, <sprite name=name> or <sprite="sheet" name=name> (with color=),
/// <link=id>, each with its </tag>. Names
/// are matched in any letter case, quotes around values are optional, an unclosed tag lasts
/// to the end, and a stray closing tag or anything that is not a known tag stays as text.
struct RichText {
    std::vector<RichRun> runs;
    std::vector<std::string> links;  // link ids by index

    /// Parses `utf8`; with `richText` false the whole text is one plain run. Invalid UTF-8
    /// bytes become U+FFFD.
    static RichText Parse(std::string_view utf8, bool richText = true);
    /// The text without tags (sprites as U+FFFC).
    std::u32string PlainText() const;
    /// Number of characters shown (a sprite counts one).
    size_t CharacterCount() const;
};

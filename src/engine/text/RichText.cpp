/*
 * Turns marked-up UTF-8 into runs of evenly styled text with sprite runs between them, and derives
 * plain text and character counts from those runs. Parse decodes to code points, cuts out each
 * <...> and hands its inside to ParseTag, which sorts it by kind and collects its value. An
 * accepted tag changes a counter or a stack, and the current style is then rebuilt from all of
 * them; text gathered under the old style is flushed as a run first. A tag refused at either step
 * stays in the text as typed.
 */
#include "engine/text/RichText.h"

#include "engine/base/Math.h"
#include "engine/base/Utf8.h"

namespace {

enum class TagKind { None, Bold, Italic, Underline, Color, Size, Sprite, Link };

struct Tag {
    TagKind kind = TagKind::None;
    bool closing = false;
    std::u32string value;  // after '=' or name=, unquoted
    // Sprites: <sprite="sheet" name="x" color=#F00>, <sprite name=x>, <sprite=x>.
    std::u32string spriteSheet;
    std::u32string spriteColor;
};

// Folds ASCII letters only; other code points pass unchanged.
char32_t Lower(char32_t c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// Only `a` is folded, so `b` must be given in lower case and in ASCII.
bool EqualsNoCase(std::u32string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != static_cast<char32_t>(b[i])) return false;
    return true;
}

std::u32string_view Trim(std::u32string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Strips quotes only when both ends carry the same one: 'red' in matching quotes loses them, while
// a lone opening quote stays part of the value.
std::u32string_view Unquote(std::u32string_view s) {
    s = Trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return s;
}

/// The next value of an attribute list: quoted (up to the same quote) or up to white space.
std::u32string_view TakeValue(std::u32string_view& s) {
    // `s` is moved past the value taken, so that the caller can go on with the next attribute.
    s = Trim(s);
    std::u32string_view v;
    if (!s.empty() && (s.front() == '"' || s.front() == '\'')) {
        size_t end = s.find(s.front(), 1);
        // An unclosed quote runs to the end. `end` is then the size, and the min below keeps
        // substr from starting past the end, which would throw.
        if (end == std::u32string_view::npos) end = s.size();
        v = s.substr(1, end - 1);
        s = s.substr(std::min(s.size(), end + 1));
    } else {
        size_t end = 0;
        while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
        v = s.substr(0, end);
        s = s.substr(end);
    }
    return v;
}

/// `rest` of a sprite tag: an optional "=sheet" (or "=name" when no name follows), then
/// name=, index=, color= and tint= attributes. False on anything else.
bool ParseSpriteAttributes(std::u32string_view rest, Tag& tag) {
    // What the value after "=" means depends on whether a name follows, so it is held back until
    // all attributes are read.
    std::u32string first;
    bool hasFirst = false;
    if (!rest.empty() && rest.front() == '=') {
        rest.remove_prefix(1);
        first = std::u32string(TakeValue(rest));
        hasFirst = true;
    }
    for (rest = Trim(rest); !rest.empty(); rest = Trim(rest)) {
        size_t eq = rest.find('=');
        if (eq == std::u32string_view::npos) return false;
        std::u32string_view attr = Trim(rest.substr(0, eq));
        rest = rest.substr(eq + 1);
        std::u32string value(TakeValue(rest));
        // The three spellings share one field, and the last given wins. A tint is accepted but its
        // value is dropped; any other attribute refuses the whole tag.
        if (EqualsNoCase(attr, "name") || EqualsNoCase(attr, "id") || EqualsNoCase(attr, "index"))
            tag.value = value;
        else if (EqualsNoCase(attr, "color"))
            tag.spriteColor = value;
        else if (!EqualsNoCase(attr, "tint"))
            return false;
    }
    // <sprite="icons" name="coin"> gives sheet "icons" and value "coin"; <sprite=coin> has no
    // name, so "coin" itself becomes the value.
    if (hasFirst && tag.value.empty())
        tag.value = first;
    else if (hasFirst)
        tag.spriteSheet = first;
    return true;
}

/// Parses the inside of <...>; TagKind::None when it is not a tag we know.
Tag ParseTag(std::u32string_view body) {
    Tag tag;
    body = Trim(body);
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body = Trim(body.substr(1));
    }
    // The name ends at "=" or a blank, so that both "color=red" and "sprite name=x" split
    // correctly.
    size_t nameEnd = 0;
    while (nameEnd < body.size() && body[nameEnd] != '=' && body[nameEnd] != ' ' && body[nameEnd] != '\t') ++nameEnd;
    std::u32string_view name = body.substr(0, nameEnd);
    std::u32string_view rest = Trim(body.substr(nameEnd));
    if (EqualsNoCase(name, "b"))
        tag.kind = TagKind::Bold;
    else if (EqualsNoCase(name, "i"))
        tag.kind = TagKind::Italic;
    else if (EqualsNoCase(name, "u"))
        tag.kind = TagKind::Underline;
    else if (EqualsNoCase(name, "color"))
        tag.kind = TagKind::Color;
    else if (EqualsNoCase(name, "size"))
        tag.kind = TagKind::Size;
    else if (EqualsNoCase(name, "sprite"))
        tag.kind = TagKind::Sprite;
    else if (EqualsNoCase(name, "link"))
        tag.kind = TagKind::Link;
    else
        return {};
    // Closing tags leave here, before the check for a missing value, which would otherwise refuse
    // </color> and </size>. Anything after the name, as in </color=red>, makes it no tag.
    if (tag.closing) {
        if (!rest.empty()) return {};
        return tag;
    }
    if (tag.kind == TagKind::Sprite && !tag.closing) {
        if (!ParseSpriteAttributes(rest, tag)) return {};
    } else if (!rest.empty()) {
        if (rest.front() == '=') {
            tag.value = std::u32string(Unquote(rest.substr(1)));
        } else {
            // <sprite name=x>: an attribute
            size_t eq = rest.find('=');
            // Tags other than sprites reach this too: <color name=red> reads the same as
            // <color=red>.
            if (eq == std::u32string_view::npos) return {};
            std::u32string_view attr = Trim(rest.substr(0, eq));
            if (!EqualsNoCase(attr, "name") && !EqualsNoCase(attr, "id")) return {};
            tag.value = std::u32string(Unquote(rest.substr(eq + 1)));
        }
    }
    // A link may go without a value; it then records an empty target.
    bool needsValue = tag.kind == TagKind::Color || tag.kind == TagKind::Size || tag.kind == TagKind::Sprite;
    if (needsValue && tag.value.empty()) return {};
    return tag;
}

// Colours are packed as 0xRRGGBBAA. Names match exactly, so the caller lowers them first. The
// optional is needed because "clear" is 0, a valid colour.
std::optional<uint32_t> NamedColor(std::string_view n) {
    static const std::pair<const char*, uint32_t> kNames[] = {
        {"white", 0xFFFFFFFF}, {"black", 0x000000FF},  {"red", 0xFF0000FF},    {"green", 0x00FF00FF},
        {"blue", 0x0000FFFF},  {"yellow", 0xFFFF00FF}, {"orange", 0xFFA500FF}, {"purple", 0xA020F0FF},
        {"grey", 0x808080FF},  {"gray", 0x808080FF},   {"clear", 0x00000000},
    };
    for (auto& [name, v] : kNames)
        if (n == name) return v;
    return std::nullopt;
}

std::optional<uint32_t> ParseColor(const std::u32string& value) {
    std::string s = Utf8::ToLower(Utf8::Encode(value));
    if (auto named = NamedColor(s)) return named;
    if (s.empty() || s[0] != '#') return std::nullopt;
    auto c = Color::FromHex(s);
    if (!c) return std::nullopt;
    Color32 c32(*c);
    // Same byte order as the named colours: r 255, g 128, b 0, a 255 packs to 0xFF8000FF.
    return (uint32_t(c32.r) << 24) | (uint32_t(c32.g) << 16) | (uint32_t(c32.b) << 8) | c32.a;
}

/// "40", "40px", "120%", "+10", "-10" relative to the current size (scale 1 = the label's).
bool ParseSize(const std::u32string& value, RichStyle& style) {
    std::string s = Utf8::Encode(value);
    if (s.empty()) return false;
    // The percent sign is looked at first, so "+50%" means 50%. A signed number without it needs
    // an absolute size from an enclosing tag; with none, the tag is refused.
    bool percent = false, relative = s[0] == '+' || s[0] == '-';
    if (s.back() == '%') {
        percent = true;
        s.pop_back();
    } else if (s.size() > 2 && s.ends_with("px")) {
        s.resize(s.size() - 2);
    }
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // Refuses text with no number or with anything left after it, such as "40abc", and also "inf"
    // and "nan", which strtof accepts.
    if (end == s.c_str() || *end != 0 || !std::isfinite(v)) return false;
    if (percent) {
        if (v <= 0) return false;
        // Percentages compound through nesting: 120% and then 50% inside it give 1.2 * 0.5 = 0.6.
        style.sizeScale *= v / 100.0f;
        if (style.size) style.size = *style.size * v / 100.0f;
    } else if (relative) {
        // relative in units: applied to an absolute size when there is one, else kept as a scale of 1
        if (style.size)
            style.size = std::max(1.0f, *style.size + v);
        else
            return false;
    } else {
        if (v <= 0) return false;
        style.size = v;
    }
    return true;
}

}  // namespace

RichText RichText::Parse(std::string_view utf8, bool richText) {
    RichText out;
    std::u32string text = Utf8::Decode(utf8);
    if (!richText) {
        // Without markup the text is one run in the default style, "<" included; empty text gives
        // no runs.
        if (!text.empty()) out.runs.push_back({std::move(text), {}, {}});
        return out;
    }
    // A stack per tag kind, so that </b> closes the last <b> even when others interleave.
    std::vector<RichStyle> colorStack, sizeStack, linkStack;
    // Counters rather than flags, so that in <b><b>x</b>y</b> the y is still bold.
    int bold = 0, italic = 0, underline = 0;
    RichStyle current;
    std::u32string pending;

    // Joins text to the last run when the style is the same and that run is no sprite, so
    // "a<b></b>b" ends as the single run "ab".
    auto flush = [&] {
        if (pending.empty()) return;
        if (!out.runs.empty() && out.runs.back().sprite.empty() && out.runs.back().style == current)
            out.runs.back().text += pending;
        else
            out.runs.push_back({pending, current, {}});
        pending.clear();
    };
    // Rebuilds the style from the counters and stack tops. Pending text is flushed before
    // `current` changes, since it belongs to the old style.
    auto restyle = [&] {
        RichStyle s;
        s.bold = bold > 0;
        s.italic = italic > 0;
        s.underline = underline > 0;
        if (!colorStack.empty()) s.color = colorStack.back().color;
        if (!sizeStack.empty()) {
            s.size = sizeStack.back().size;
            s.sizeScale = sizeStack.back().sizeScale;
        }
        if (!linkStack.empty()) s.link = linkStack.back().link;
        if (!(s == current)) {
            flush();
            current = s;
        }
    };

    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c != '<') {
            pending += c;
            continue;
        }
        size_t close = text.find('>', i + 1);
        size_t nextOpen = text.find('<', i + 1);
        // A "<" with no ">" after it, or with another "<" before that ">", is plain text. In "a <
        // b <i>c</i>" the first one is kept and <i> still works.
        if (close == std::u32string::npos || (nextOpen != std::u32string::npos && nextOpen < close)) {
            pending += c;
            continue;
        }
        Tag tag = ParseTag(std::u32string_view(text).substr(i + 1, close - i - 1));
        if (tag.kind == TagKind::None) {
            // Only the "<" is added here; the loop then takes the rest of the unknown tag
            // character by character, so it shows as typed.
            pending += c;
            continue;
        }
        bool handled = true;
        switch (tag.kind) {
            case TagKind::Bold:
                // The comma makes the result true whatever the count drops to; with nothing open
                // the count stays at 0 and the tag is left as text.
                if (tag.closing)
                    handled = bold > 0 && (--bold, true);
                else
                    ++bold;
                break;
            case TagKind::Italic:
                if (tag.closing)
                    handled = italic > 0 && (--italic, true);
                else
                    ++italic;
                break;
            case TagKind::Underline:
                if (tag.closing)
                    handled = underline > 0 && (--underline, true);
                else
                    ++underline;
                break;
            case TagKind::Color:
                if (tag.closing) {
                    handled = !colorStack.empty();
                    if (handled) colorStack.pop_back();
                } else if (auto col = ParseColor(tag.value)) {
                    RichStyle s;
                    // Only the colour of this entry is ever read, so the other fields may stay at
                    // their defaults.
                    s.color = col;
                    colorStack.push_back(s);
                } else {
                    handled = false;
                }
                break;
            case TagKind::Size:
                if (tag.closing) {
                    handled = !sizeStack.empty();
                    if (handled) sizeStack.pop_back();
                } else {
                    // Starts from a copy of the enclosing size, so that <size=40><size=+10> gives
                    // 50, and a refused value leaves the stack as it was.
                    RichStyle s = sizeStack.empty() ? RichStyle{} : sizeStack.back();
                    handled = ParseSize(tag.value, s);
                    if (handled) sizeStack.push_back(s);
                }
                break;
            case TagKind::Link:
                if (tag.closing) {
                    handled = !linkStack.empty();
                    if (handled) linkStack.pop_back();
                } else {
                    RichStyle s;
                    // Taken before the push below, so it is the index of this link's own entry,
                    // the first being 0.
                    s.link = static_cast<int>(out.links.size());
                    out.links.push_back(Utf8::Encode(tag.value));
                    linkStack.push_back(s);
                }
                break;
            case TagKind::Sprite:
                if (tag.closing) {
                    // </sprite> closes nothing: sprites are single tags
                } else {
                    restyle();
                    // Text gathered so far must become a run before the sprite is added, or it
                    // would end up behind it.
                    flush();
                    // The sprite takes the style around it. ParseTag refuses sprites without a
                    // value, so the name is not empty, which is what marks a run as a sprite.
                    RichRun run{{}, current, Utf8::Encode(tag.value)};
                    run.spriteSheet = Utf8::Encode(tag.spriteSheet);
                    // An unreadable colour leaves the sprite without one instead of refusing the
                    // tag.
                    if (!tag.spriteColor.empty()) run.spriteColor = ParseColor(tag.spriteColor);
                    out.runs.push_back(std::move(run));
                }
                break;
            case TagKind::None:
                break;
        }
        if (!handled) {
            pending += c;
            continue;
        }
        restyle();
        // Lands on the ">", and the loop's own step moves past it.
        i = close;
    }
    // Text after the last tag has no later style change to flush it.
    flush();
    return out;
}

// Each sprite becomes one U+FFFC, the object replacement character, so positions in this string
// match CharacterCount.
std::u32string RichText::PlainText() const {
    std::u32string s;
    for (auto& r : runs) {
        if (!r.sprite.empty())
            s += U'\uFFFC';
        else
            s += r.text;
    }
    return s;
}

// Counts code points, not UTF-8 bytes, and equals PlainText().size() without building the string.
size_t RichText::CharacterCount() const {
    size_t n = 0;
    for (auto& r : runs) n += r.sprite.empty() ? r.text.size() : 1;
    return n;
}

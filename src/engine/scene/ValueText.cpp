/*
 * Converts text from content into typed values and typed values back into text, switching on the
 * kind of a ValueType in both directions. ParseValue writes into a value that the caller has
 * already constructed; text it can't read gives false and a message in `error`. Number text goes
 * through quick readers for plain digits first, and whatever those decline goes to the general
 * parsers. List elements come back through the same two entry points, with ';' between elements,
 * so ',' stays free for the parts of a vector or colour. Colour tokens, object references and the
 * choice whether assets are loaded come from the optional context. Nothing is kept here between
 * calls.
 */
#include "engine/scene/ValueText.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <type_traits>

#include "engine/base/EnumNames.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "engine/base/StringUtil.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TypeInfo.h"

namespace {
using Str::Join;
using Str::Trim;

// The pieces of a text between separators, seen in place: a list of copies cost more than reading
// the numbers in them. Answers how many pieces there are, and fills `parts` with the first `room`.
size_t SplitInPlace(std::string_view text, char separator, std::string_view* parts, size_t room) {
    // Empty text counts as one empty piece, and a trailing separator adds another: "1,2," has
    // three. Callers compare the count with what they expect, so an extra piece is refused rather
    // than dropped.
    size_t n = 0;
    for (size_t start = 0;;) {
        size_t at = text.find(separator, start);
        // Pieces beyond `room` are counted but not stored, so a caller that needs just the count
        // may pass null and 0.
        if (n < room) parts[n] = text.substr(start, at == std::string_view::npos ? at : at - start);
        ++n;
        if (at == std::string_view::npos) return n;
        start = at + 1;
    }
}

// Content writes its numbers as plain decimals ("-12.5"), which are read as they stand; the
// rewriting of the text into a copy for every culture's forms is left to the others. The same
// value either way.
std::optional<float> ReadFloat(std::string_view s) {
    // Answers the index of the first character from `i` on that is not a digit. An unchanged index
    // means there were no digits, which is how "-" and "1." are told from plain decimals.
    auto digits = [&s](size_t i) {
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i;
    };
    const size_t start = s.starts_with('-') ? 1 : 0;
    size_t end = digits(start);
    bool plain = end > start;
    // For "-12.5" the digits start at 1 and stop at 3, the fraction starts at 4 and the scan ends
    // at 5, the size of the text, so it is plain. "1e3", ".5" and "+2" are not, and go to
    // ParseFloat.
    if (plain && end < s.size() && s[end] == '.') {
        const size_t fraction = end + 1;
        end = digits(fraction);
        plain = end > fraction;
    }
    if (plain && end == s.size()) {
        float v = 0;
        auto [at, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // A plain decimal too large for a float fails here and is left to ParseFloat, which then
        // decides the outcome.
        if (ec == std::errc() && at == s.data() + s.size()) return v;
    }
    return ParseFloat(s);
}

// `count` may be at most 4, the room in `parts`. Parts are written as they are read, so a bad
// third number leaves the first two already changed in `out`.
bool ParseFloats(std::string_view text, float* out, int count, std::string& error) {
    std::string_view parts[4];
    const size_t found = SplitInPlace(text, ',', parts, 4);
    if (found == 1 && count > 1) {
        // One number sets every part ("scale=2").
        auto v = ReadFloat(Trim(parts[0]));
        if (!v) {
            error = "\"" + std::string(text) + "\" is not a number";
            return false;
        }
        for (int i = 0; i < count; ++i) out[i] = *v;
        return true;
    }
    // `found` counts every piece, also those past the fourth, so "1,2,3,4,5" is refused for a
    // Vector4 instead of losing its last number.
    if (found != static_cast<size_t>(count)) {
        error = "\"" + std::string(text) + "\" needs " + std::to_string(count) + " numbers separated by commas";
        return false;
    }
    for (int i = 0; i < count; ++i) {
        auto v = ReadFloat(Trim(parts[i]));
        if (!v) {
            error = "\"" + std::string(Trim(parts[i])) + "\" is not a number";
            return false;
        }
        out[i] = *v;
    }
    return true;
}

// The form is chosen by what the text contains: a leading '#' means hex, a comma means numbers,
// and the rest is a name. `out` is written only once the whole colour has been read, so a failure
// leaves it as it was.
bool ParseColor(std::string_view text, Color& out, std::string& error, const ValueTextContext* ctx) {
    text = Trim(text);
    if (text.starts_with('#')) {
        if (auto c = Color::FromHex(text)) {
            out = *c;
            return true;
        }
        error = "\"" + std::string(text) + "\" is not a colour (#RRGGBB or #RRGGBBAA)";
        return false;
    }
    if (text.find(',') != std::string_view::npos) {
        // Alpha starts at 1, so three numbers give an opaque colour: "1,0,0" becomes 1, 0, 0, 1.
        float v[4] = {0, 0, 0, 1};
        std::string_view parts[4];
        const size_t found = SplitInPlace(text, ',', parts, 4);
        if (found != 3 && found != 4) {
            error = "\"" + std::string(text) + "\" needs 3 or 4 numbers";
            return false;
        }
        for (size_t i = 0; i < found; ++i) {
            auto f = ReadFloat(Trim(parts[i]));
            if (!f) {
                error = "\"" + std::string(text) + "\" is not a colour";
                return false;
            }
            v[i] = *f;
        }
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    // A token, optionally with an alpha percentage: "ink/50".
    std::string_view name = text;
    std::optional<float> alpha;
    if (size_t slash = text.find('/'); slash != std::string_view::npos) {
        name = Trim(text.substr(0, slash));
        auto pct = ReadFloat(Trim(text.substr(slash + 1)));
        if (!pct || *pct < 0 || *pct > 100) {
            error = "\"" + std::string(text) + "\": the alpha after '/' is a percentage from 0 to 100";
            return false;
        }
        alpha = *pct / 100.0f;
    }
    // The built-in names are matched before the context is asked, so they work without one and a
    // token of the same name can't replace them.
    if (name == "white" || name == "black" || name == "clear") {
        out = name == "white" ? Color::white() : name == "black" ? Color::black() : Color::clear();
    } else {
        std::optional<Color> c = ctx && ctx->colorToken ? ctx->colorToken(name) : std::nullopt;
        if (!c) {
            error = "unknown colour \"" + std::string(name) + "\"";
            return false;
        }
        out = *c;
    }
    // The percentage scales the alpha that the colour already has: a token with alpha 0.8 written
    // with "/50" ends at 0.4.
    if (alpha) out.a *= *alpha;
    return true;
}

// A whole number written as plain digits, after a minus for a signed type ("-12"), as nearly every
// one in content is: read where it stands, without the trimming and the culture's forms of the
// full reading, which give it the same value. False, writing nothing, for every other text.
template <class T>
bool PlainInteger(std::string_view text, T& out) {
    size_t i = 0;
    bool negative = false;
    if constexpr (std::is_signed_v<T>) {
        negative = !text.empty() && text[0] == '-';
        i = negative ? 1 : 0;
    }
    // Eighteen digits never overflow the sum; longer numbers take the full reading.
    if (i == text.size() || text.size() - i > 18) return false;
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        magnitude = magnitude * 10 + uint64_t(c - '0');
    }
    if (negative) {
        // The negative side reaches one further than the positive: for int8_t the limit is 127 +
        // 1, so "-128" is taken and "-129" is not. The comparison is made on the unsigned
        // magnitude, before any narrowing.
        if (magnitude > uint64_t(std::numeric_limits<T>::max()) + 1) return false;
        out = static_cast<T>(-static_cast<int64_t>(magnitude));
        return true;
    }
    if (magnitude > uint64_t(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(magnitude);
    return true;
}

template <class T>
bool ParseIntegerAs(std::string_view text, void* out, std::string& error) {
    // Text that the quick reading declines may still be valid, such as " 12 " with its spaces, so
    // no error is set yet.
    if (PlainInteger<T>(text, *static_cast<T*>(out))) return true;
    text = Trim(text);
    if constexpr (std::is_signed_v<T>) {
        auto v = ParseLong(text);
        // The 64-bit result is checked against T before the cast, which would otherwise wrap:
        // "300" for an int8_t is an error, not 44.
        if (!v || *v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            *v > static_cast<int64_t>(std::numeric_limits<T>::max())) {
            error = "\"" + std::string(text) + "\" is not a whole number in range";
            return false;
        }
        *static_cast<T*>(out) = static_cast<T>(*v);
    } else {
        auto v = ParseULong(text);
        if (!v || *v > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
            error = "\"" + std::string(text) + "\" is not a whole number in range";
            return false;
        }
        *static_cast<T*>(out) = static_cast<T>(*v);
    }
    return true;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }
}  // namespace

// Multi-part values and lists may be partly written when this answers false, so a caller that
// needs the old value on failure should parse into a temporary one.
bool ParseValue(const ValueType& type, std::string_view text, void* out, std::string& error,
                const ValueTextContext* ctx) {
    switch (type.kind) {
        case FieldKind::Bool: {
            auto v = ParseBool(Trim(text));
            if (!v) {
                error = Quoted(text) + " is not true or false";
                return false;
            }
            *static_cast<bool*>(out) = *v;
            return true;
        }
        case FieldKind::Int8:
            return ParseIntegerAs<int8_t>(text, out, error);
        case FieldKind::UInt8:
            return ParseIntegerAs<uint8_t>(text, out, error);
        case FieldKind::Int16:
            return ParseIntegerAs<int16_t>(text, out, error);
        case FieldKind::UInt16:
            return ParseIntegerAs<uint16_t>(text, out, error);
        case FieldKind::Int32:
            return ParseIntegerAs<int32_t>(text, out, error);
        case FieldKind::UInt32:
            return ParseIntegerAs<uint32_t>(text, out, error);
        case FieldKind::Int64:
            return ParseIntegerAs<int64_t>(text, out, error);
        case FieldKind::UInt64:
            return ParseIntegerAs<uint64_t>(text, out, error);
        case FieldKind::Float: {
            auto v = ReadFloat(Trim(text));
            if (!v) {
                error = Quoted(text) + " is not a number";
                return false;
            }
            *static_cast<float*>(out) = *v;
            return true;
        }
        case FieldKind::Double: {
            auto v = ParseDouble(Trim(text));
            if (!v) {
                error = Quoted(text) + " is not a number";
                return false;
            }
            *static_cast<double*>(out) = *v;
            return true;
        }
        case FieldKind::String:
            // The text is taken exactly as it stands, spaces included, unlike the other kinds.
            // Assigning needs a live std::string at `out`, not raw memory.
            static_cast<std::string*>(out)->assign(text);
            return true;
        case FieldKind::Enum: {
            const EnumNameTable* names = type.enumNames();
            auto v = names->Parse(Trim(text), false);
            if (!v) {
                // The message lists every accepted name, so whoever wrote the content can see the
                // choices.
                std::vector<std::string> all;
                for (auto& e : names->entries()) all.emplace_back(e.name);
                error = Quoted(text) + " is not one of " + Join(", ", all);
                return false;
            }
            // The type's own function stores the number, since the C++ type of the enum is not
            // known here.
            type.fromInt(out, *v);
            return true;
        }
        case FieldKind::Vector2:
            return ParseFloats(text, &static_cast<Vector2*>(out)->x, 2, error);
        case FieldKind::Vector3:
            return ParseFloats(text, &static_cast<Vector3*>(out)->x, 3, error);
        case FieldKind::Vector4:
            return ParseFloats(text, &static_cast<Vector4*>(out)->x, 4, error);
        case FieldKind::Vector2Int: {
            float v[2];
            if (!ParseFloats(text, v, 2, error)) return false;
            // Fractions are refused rather than rounded: "2.5,1" is an error, while "3" sets both
            // parts to 3.
            if (v[0] != std::floor(v[0]) || v[1] != std::floor(v[1])) {
                error = Quoted(text) + " needs whole numbers";
                return false;
            }
            *static_cast<Vector2Int*>(out) = {Mathf::RoundToInt(v[0]), Mathf::RoundToInt(v[1])};
            return true;
        }
        case FieldKind::Quaternion: {
            // Written as Euler degrees "x,y,z" (or one angle about z, the common 2D case).
            float e[3] = {0, 0, 0};
            // The single number is handled here because ParseFloats would copy it to all three
            // axes. "90" must become 0, 0, 90.
            if (text.find(',') == std::string_view::npos) {
                auto z = ReadFloat(Trim(text));
                if (!z) {
                    error = Quoted(text) + " is not an angle";
                    return false;
                }
                e[2] = *z;
            } else if (!ParseFloats(text, e, 3, error)) {
                return false;
            }
            *static_cast<Quaternion*>(out) = Quaternion::Euler(e[0], e[1], e[2]);
            return true;
        }
        case FieldKind::Color:
            return ParseColor(text, *static_cast<Color*>(out), error, ctx);
        case FieldKind::Rect: {
            float v[4];
            // Four parts are demanded before ParseFloats is called, as its rule for a single
            // number would turn "5" into the rectangle 5, 5, 5, 5.
            if (std::count(text.begin(), text.end(), ',') != 3) {
                error = Quoted(text) + " needs x,y,width,height";
                return false;
            }
            if (!ParseFloats(text, v, 4, error)) return false;
            *static_cast<Rect*>(out) = {v[0], v[1], v[2], v[3]};
            return true;
        }
        case FieldKind::ObjectRef: {
            std::string_view t = Trim(text);
            // Clearing a reference needs no lookup, so it comes before the context check and works
            // without a context. "none" is also what FormatValue writes for null.
            if (t.empty() || t == "none") return type.setRef(out, nullptr);
            if (!ctx || !ctx->resolveRef) {
                error = "a reference " + Quoted(t) + " cannot be resolved here";
                return false;
            }
            Object* obj = ctx->resolveRef(t, error);
            // No message is set here: the resolver was handed `error` and is the one that knows
            // why it found nothing.
            if (!obj) return false;
            if (!type.setRef(out, obj)) {
                error = Quoted(t) + " is a " + obj->typeInfo().name() + ", not a " + type.target().name();
                return false;
            }
            return true;
        }
        case FieldKind::Asset: {
            std::string_view t = Trim(text);
            if (t.empty() || t == "none") return type.setAsset(out, nullptr, *type.asset());
            // With loading turned off the path is accepted unread and `out` keeps its value, so
            // true does not mean that the asset exists. Empty text and "none" have been dealt with
            // above and still clear the field.
            if (ctx && !ctx->loadAssets) return true;
            const AssetType& at = *type.asset();
            if (!Resources::HasLoader(at)) {
                error = "nothing can load a " + at.name;
                return false;
            }
            // The load answers one loaded already from the cache and looks for the file only
            // otherwise: a look first would search the roots again for every reference in markup.
            Resources::Loaded l;
            try {
                l = Resources::LoadErased(t, at, Resources::Failure::Throw);
            } catch (const FileNotFoundException&) {
                error = "missing " + at.name + " " + Quoted(t);
                return false;
            } catch (const std::exception& e) {
                error = e.what();
                return false;
            }
            // A load can also come back without an asset and without throwing, so the result is
            // checked as well.
            if (!l.asset) {
                error = "the " + at.name + " " + Quoted(t) + " did not load";
                return false;
            }
            // The type reported by the load is passed on, not the one asked for, so that the
            // setter can refuse an asset of another type.
            if (!type.setAsset(out, l.asset, *l.type)) {
                error = Quoted(t) + " is not a " + at.name;
                return false;
            }
            return true;
        }
        case FieldKind::List: {
            const ValueType& e = *type.element();
            // These elements have no text form of their own. Refusing nested lists also keeps the
            // recursion below to one level, since both levels would need the same ';'.
            if (e.kind == FieldKind::List || e.kind == FieldKind::Struct || e.kind == FieldKind::Event) {
                error = "a list of " + std::string(e.name) + " is written as child elements";
                return false;
            }
            std::string_view t = Trim(text);
            // Blank text has to be caught first, because splitting it would count one empty piece.
            // It empties the list instead.
            const size_t count = t.empty() ? 0 : SplitInPlace(t, ';', nullptr, 0);
            // The list gets its final size before the loop, as listAt needs the element to exist.
            // If an element then fails, the list keeps this size and the elements already read.
            type.listResize(out, count);
            size_t start = 0;
            for (size_t i = 0; i < count; ++i) {
                size_t at = t.find(';', start);
                std::string_view raw = t.substr(start, at == std::string_view::npos ? at : at - start);
                // After the last piece `at` is npos and this wraps to 0, which does no harm
                // because the loop ends by `count`.
                start = at + 1;
                // String elements keep their inner spaces: "a; b" gives "a" and " b". Only the
                // outer ends of the whole list were trimmed.
                std::string_view part = e.kind == FieldKind::String ? raw : Trim(raw);
                if (!ParseValue(e, part, type.listAt(out, i), error, ctx)) return false;
            }
            return true;
        }
        case FieldKind::Struct:
            error = "a " + type.structType().name() + " is written as a child element";
            return false;
        case FieldKind::Event:
            error = "events are bound with \"#node.Operation\"";
            return false;
    }
    return false;
}

// Writes the forms that ParseValue reads, except for a struct, which gives just its type's name,
// and an event, which gives empty text.
std::string FormatValue(const ValueType& type, const void* v) {
    switch (type.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(v) ? "true" : "false";
        case FieldKind::Float:
            return Format("{0}", *static_cast<const float*>(v));
        case FieldKind::Double:
            return Format("{0}", *static_cast<const double*>(v));
        case FieldKind::String:
            return *static_cast<const std::string*>(v);
        case FieldKind::Enum:
            return EnumNameOrNumber(type.enumNames(), type.toInt(v));
        case FieldKind::Vector2: {
            auto& x = *static_cast<const Vector2*>(v);
            return Format("{0},{1}", x.x, x.y);
        }
        case FieldKind::Vector2Int: {
            auto& x = *static_cast<const Vector2Int*>(v);
            return Format("{0},{1}", x.x, x.y);
        }
        case FieldKind::Vector3: {
            auto& x = *static_cast<const Vector3*>(v);
            return Format("{0},{1},{2}", x.x, x.y, x.z);
        }
        case FieldKind::Vector4: {
            auto& x = *static_cast<const Vector4*>(v);
            return Format("{0},{1},{2},{3}", x.x, x.y, x.z, x.w);
        }
        case FieldKind::Quaternion: {
            // Written as Euler angles to match the parser. One rotation has several sets of
            // angles, so the numbers may differ from those in the content.
            auto e = static_cast<const Quaternion*>(v)->eulerAngles();
            return Format("{0},{1},{2}", e.x, e.y, e.z);
        }
        case FieldKind::Color:
            // The value holds only its parts, so a colour that was written as a token comes out as
            // hex and not under its name.
            return static_cast<const Color*>(v)->ToHex();
        case FieldKind::Rect: {
            auto& r = *static_cast<const Rect*>(v);
            return Format("{0},{1},{2},{3}", r.x, r.y, r.width, r.height);
        }
        case FieldKind::ObjectRef: {
            Object* o = type.getRef(v);
            if (!o) return "none";
            if (auto* n = dynamic_cast<Node*>(o)) return n->path();
            // A component is written as the path of its node, so two components on one node give
            // the same text.
            if (auto* c = dynamic_cast<Component*>(o)) return c->node().path();
            return o->name();
        }
        case FieldKind::Asset: {
            auto a = type.getAsset(v);
            if (!a) return "none";
            return Resources::PathOf(a.get());
        }
        case FieldKind::List: {
            const ValueType& e = *type.element();
            std::string out;
            size_t n = type.listSize(v);
            for (size_t i = 0; i < n; ++i) {
                if (i) out += ';';
                // listAt takes a non-const pointer because the parser writes through it; here the
                // element is only read.
                out += FormatValue(e, type.listAt(const_cast<void*>(v), i));
            }
            return out;
        }
        case FieldKind::Struct:
            return type.structType().name();
        case FieldKind::Event:
            return {};
        default:
            // The integer kinds arrive here and share the type's own conversion to a number. A
            // type without one gives empty text.
            return type.toInt ? std::to_string(type.toInt(v)) : std::string{};
    }
}

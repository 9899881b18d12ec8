/*
 * Implements a JSON value tree: reading it from text or MessagePack, writing it back, and looking
 * up or changing its parts. Both readers feed nlohmann's parser events to one Builder, so the
 * nesting limit and the rule for repeated keys hold for either format. Dump writes text straight
 * from the tree, while ToMsgPack first copies it into an nlohmann document. Const lookups answer a
 * missing or mismatched part with a fallback or a shared empty value; Push, MemberForWrite and the
 * non-const array() and object() turn null into the container they need and throw for other types.
 */
#include "engine/base/Json.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/base/Exception.h"
#include "engine/base/Utf8.h"

using Ordered = nlohmann::ordered_json;

namespace {
// Builds the tree straight from the parser's events, with no intermediate document.
class Builder : public nlohmann::json_sax<Ordered> {
  public:
    JsonValue root;
    std::string error;

    bool null() override { return Put(JsonValue()); }
    bool boolean(bool v) override { return Put(JsonValue(v)); }
    bool number_integer(number_integer_t v) override { return Put(JsonValue(static_cast<long long>(v))); }
    // The parser reports non-negative integers here. Those that fit go in as signed, so 5 and -5
    // have the same type and UInt is left for values above the int64_t maximum.
    bool number_unsigned(number_unsigned_t v) override {
        if (v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return Put(JsonValue(static_cast<long long>(v)));
        return Put(JsonValue(static_cast<unsigned long long>(v)));
    }
    bool number_float(number_float_t v, const string_t&) override { return Put(JsonValue(v)); }
    bool string(string_t& v) override { return Put(JsonValue(std::move(v))); }
    // Raised for MessagePack only, as JSON text has no binary form. The raw bytes become a string
    // and any extension subtype is dropped.
    bool binary(binary_t& v) override { return Put(JsonValue(std::string(v.begin(), v.end()))); }
    bool start_object(std::size_t) override { return Open(JsonValue::MakeObject()); }
    // The key waits here until its value arrives. One field is enough at any depth, because Slot
    // uses it to place a nested object before that object's own keys come in.
    bool key(string_t& k) override {
        key_ = std::move(k);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(JsonValue::MakeArray()); }
    bool end_array() override { return Close(); }
    // Returning false stops the parser and makes sax_parse return false; the message stays in
    // error for the caller.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        error = ex.what();
        return false;
    }

  private:
    struct Frame {
        // Points into the tree itself. It stays valid while the frame is open, since new values go
        // only to the innermost container and a parent's list cannot grow until its child closes.
        JsonValue* container;
        std::unordered_map<std::string, size_t> index;  // members by key, for large objects
    };

    // A repeated key keeps its first place and takes the last value, as readers expect.
    JsonValue* Slot(JsonValue v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        Frame& f = stack_.back();
        if (f.container->isArray()) return &f.container->Push(std::move(v));
        auto& members = f.container->object();
        // Small objects are scanned, which avoids building a map for each of them.
        if (members.size() < 16) {
            for (auto& m : members)
                if (m.first == key_) return &(m.second = std::move(v));
        } else {
            // The index is built once, on reaching 16 members, and extended with each later one.
            // For the 17th key it first takes positions 0 to 15, then records the new key at 16,
            // the position the append below gives it.
            if (f.index.empty())
                for (size_t i = 0; i < members.size(); ++i) f.index.emplace(members[i].first, i);
            if (auto it = f.index.find(key_); it != f.index.end()) return &(members[it->second].second = std::move(v));
            f.index.emplace(key_, members.size());
        }
        members.emplace_back(std::move(key_), std::move(v));
        return &members.back().second;
    }
    bool Put(JsonValue v) {
        Slot(std::move(v));
        return true;
    }
    // Values nest at most this deep: the tree is freed and written recursively, and text from the
    // network must not be able to exhaust the stack.
    static constexpr size_t MaxDepth = 512;
    bool Open(JsonValue v) {
        // Checked before the value is placed: 512 open containers are accepted and the 513th fails
        // the parse. No parse_error event follows a false result from here, so the message is set
        // by hand.
        if (stack_.size() >= MaxDepth) {
            error = "values nested more than " + std::to_string(MaxDepth) + " deep";
            return false;
        }
        stack_.push_back({Slot(std::move(v)), {}});
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    std::vector<Frame> stack_;
    std::string key_;
};

// Where the run from `i` that needs no escape ends: a control byte, a quote, a backslash or a
// byte of a multibyte character. Eight bytes are tested at once; of the bytes flagged in a word,
// the lowest is always a true one, as a borrow only runs up from a byte that is flagged itself.
size_t PlainRunEnd(std::string_view s, size_t i) {
    const char* p = s.data();
    const size_t n = s.size();
    // Only in little-endian order is the first byte in memory also the lowest in the word, which
    // the bit count below depends on. Other machines use the byte loop alone.
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t ones = 0x0101010101010101ull, highs = ones * 0x80;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            const uint64_t quote = w ^ (ones * '"'), backslash = w ^ (ones * '\\');
            // Each term raises the top bit of a byte that must stop the run. The word itself does
            // so for bytes from 0x80, subtracting 0x20 for control bytes, and the two XORed words
            // for a quote or backslash, whose byte has become 0: 0 - 1 gives 0xFF, while the
            // complement of 0 keeps the top bit.
            const uint64_t flags =
                (w | ((w - ones * 0x20) & ~w) | ((quote - ones) & ~quote) | ((backslash - ones) & ~backslash)) & highs;
            // A flag in the third byte is bit 23, and 23 >> 3 gives offset 2.
            if (flags) return i + static_cast<size_t>(std::countr_zero(flags) >> 3);
        }
    }
    // Handles the last bytes, fewer than eight, or the whole text on a big-endian machine.
    for (; i < n; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        if (b < 0x20 || b >= 0x80 || b == '"' || b == '\\') break;
    }
    return i;
}

void WriteString(std::string& out, std::string_view s) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    // Each pass copies a plain run or handles one byte or character that ended it; every branch
    // advances i, so the loop ends.
    for (size_t i = 0; i < s.size();) {
        // Most of a text needs no escape: a run of it goes in at once rather than a byte at a time.
        const size_t run = PlainRunEnd(s, i);
        if (run > i) {
            out.append(s.data() + i, run - i);
            i = run;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    if (c < 0x20) {
                        out += "\\u00";
                        out += hex[c >> 4];
                        out += hex[c & 15];
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        // Valid UTF-8 passes through; a broken sequence becomes U+FFFD.
        size_t start = i;
        // Next moves i past what it read, so start to i spans the sequence to copy.
        char32_t cp = Utf8::Next(s, i);
        if (cp == 0xFFFD && !(i - start == 3 && s.substr(start, 3) == "\xEF\xBF\xBD"))
            out += "\xEF\xBF\xBD";
        else
            out.append(s.substr(start, i - start));
    }
    out += '"';
}

void WriteNumber(std::string& out, double d) {
    // JSON has no form for NaN or the infinities, so they are written as null and read back as
    // null, not as a number.
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buf[32];
    // Without a precision, to_chars gives the shortest text that reads back to the same double,
    // which fits in the 32 bytes. 3.0 comes out as "3" and gets ".0" below; 1e22 comes out as
    // "1e+22" and is left alone.
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
    out += text;
    // Whole doubles keep a fraction so that they read back as doubles.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void Newline(std::string& out, int indent, int depth) {
    out += '\n';
    out.append(static_cast<size_t>(indent * depth), ' ');
}

// Appends v to out and recurses into children. A negative indent gives one compact line; zero or
// more puts each element on its own line, indented by indent times depth. With indent 2, {"a":[1]}
// puts "a" after two spaces and 1 after four, and each closing bracket returns to its container's
// own depth.
void Write(std::string& out, const JsonValue& v, int indent, int depth) {
    char buf[32];
    switch (v.type()) {
        case JsonValue::Type::Null:
            out += "null";
            break;
        case JsonValue::Type::Bool:
            out += v.AsBool() ? "true" : "false";
            break;
        case JsonValue::Type::Int: {
            auto r = std::to_chars(buf, buf + sizeof buf, v.AsLong());
            out.append(buf, r.ptr);
            break;
        }
        case JsonValue::Type::UInt: {
            auto r = std::to_chars(buf, buf + sizeof buf, v.AsULong());
            out.append(buf, r.ptr);
            break;
        }
        case JsonValue::Type::Double:
            WriteNumber(out, v.AsDouble());
            break;
        case JsonValue::Type::String:
            WriteString(out, v.StringView());
            break;
        case JsonValue::Type::Array: {
            const auto& a = v.array();
            // Empty containers stay on one line even when indenting.
            if (a.empty()) {
                out += "[]";
                break;
            }
            out += '[';
            for (size_t i = 0; i < a.size(); ++i) {
                if (i) out += ',';
                if (indent >= 0) Newline(out, indent, depth + 1);
                Write(out, a[i], indent, depth + 1);
            }
            if (indent >= 0) Newline(out, indent, depth);
            out += ']';
            break;
        }
        case JsonValue::Type::Object: {
            const auto& o = v.object();
            if (o.empty()) {
                out += "{}";
                break;
            }
            out += '{';
            for (size_t i = 0; i < o.size(); ++i) {
                if (i) out += ',';
                if (indent >= 0) Newline(out, indent, depth + 1);
                WriteString(out, o[i].first);
                out += indent >= 0 ? ": " : ":";
                Write(out, o[i].second, indent, depth + 1);
            }
            if (indent >= 0) Newline(out, indent, depth);
            out += '}';
            break;
        }
    }
}

// Copies a tree into nlohmann's ordered type, recursively, so that its MessagePack writer can be
// used. The ordered type keeps members in their present order.
Ordered ToOrdered(const JsonValue& v) {
    switch (v.type()) {
        case JsonValue::Type::Null:
            return nullptr;
        case JsonValue::Type::Bool:
            return v.AsBool();
        case JsonValue::Type::Int:
            return v.AsLong();
        case JsonValue::Type::UInt:
            return v.AsULong();
        case JsonValue::Type::Double:
            return v.AsDouble();
        case JsonValue::Type::String:
            return v.AsString();
        case JsonValue::Type::Array: {
            Ordered out = Ordered::array();
            for (const auto& e : v.array()) out.push_back(ToOrdered(e));
            return out;
        }
        case JsonValue::Type::Object: {
            Ordered out = Ordered::object();
            for (const auto& [k, e] : v.object()) out.emplace(k, ToOrdered(e));
            return out;
        }
    }
    return nullptr;
}

// One shared empty array lets the const array() return a reference for a value of another type, so
// callers can loop over it without a type check.
const JsonValue::Array& EmptyArray() {
    static const JsonValue::Array a;
    return a;
}
const JsonValue::Object& EmptyObject() {
    static const JsonValue::Object o;
    return o;
}
}  // namespace

// The shared null behind FindOrNull and operator[]. Since a missing part is itself a JsonValue,
// lookups can be chained and the absence shows up as a fallback at the end.
const JsonValue& JsonValue::NullValue() {
    static const JsonValue null;
    return null;
}

std::optional<JsonValue> JsonValue::TryParse(std::string_view text, std::string* error) {
    Builder builder;
    bool ok = false;
    try {
        // The text must hold exactly one value; anything but whitespace after it is an error.
        // Builder's own refusals come back as false, and exceptions thrown on the way are caught,
        // so both end in the same failure branch.
        ok = Ordered::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        builder.error = e.what();
    }
    if (!ok) {
        // error is written only on failure; after a success it keeps its earlier content.
        if (error) *error = builder.error.empty() ? "invalid JSON" : builder.error;
        return std::nullopt;
    }
    return std::move(builder.root);
}

JsonValue JsonValue::Parse(std::string_view text) {
    std::string error;
    auto v = TryParse(text, &error);
    if (!v) throw FormatException("Invalid JSON: " + error);
    return std::move(*v);
}

std::string JsonValue::Dump(int indent) const {
    std::string out;
    Write(out, *this, indent, 0);
    return out;
}

std::string JsonValue::ToMsgPack() const {
    std::string out;
    Ordered::to_msgpack(ToOrdered(*this), nlohmann::detail::output_adapter<char>(out));
    return out;
}

// Works as TryParse does, with only the input format changed.
std::optional<JsonValue> JsonValue::TryParseMsgPack(std::string_view bytes, std::string* error) {
    Builder builder;
    bool ok = false;
    try {
        ok = Ordered::sax_parse(bytes.begin(), bytes.end(), &builder, nlohmann::detail::input_format_t::msgpack);
    } catch (const std::exception& e) {
        builder.error = e.what();
    }
    if (!ok) {
        if (error) *error = builder.error.empty() ? "invalid MessagePack" : builder.error;
        return std::nullopt;
    }
    return std::move(builder.root);
}

JsonValue JsonValue::ParseMsgPack(std::string_view bytes) {
    std::string error;
    auto v = TryParseMsgPack(bytes, &error);
    if (!v) throw FormatException("Invalid MessagePack: " + error);
    return std::move(*v);
}

// Converts nothing: the number 1 and the string "true" both give the fallback.
bool JsonValue::AsBool(bool fallback) const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    return fallback;
}

int64_t JsonValue::AsLong(int64_t fallback) const {
    switch (type()) {
        case Type::Int:
            return std::get<int64_t>(v_);
        case Type::UInt: {
            uint64_t u = std::get<uint64_t>(v_);
            // A UInt above the int64_t maximum has no signed equal, so it gives the fallback
            // rather than wrapping to a negative number.
            return u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? static_cast<int64_t>(u) : fallback;
        }
        case Type::Double: {
            double d = std::get<double>(v_);
            // Only whole numbers in range convert: 3.0 gives 3 and 3.5 the fallback. NaN fails the
            // first test and the infinities the range. The upper bound is exclusive because it is
            // 2^63, one more than int64_t can hold, and casting it would be undefined.
            if (std::floor(d) == d && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)
                return static_cast<int64_t>(d);
            return fallback;
        }
        default:
            return fallback;
    }
}

int JsonValue::AsInt(int fallback) const {
    if (!isNumber()) return fallback;
    // The int64_t minimum marks a failed conversion. It lies below the range of int, so the range
    // check turns it into the caller's fallback: 2.5 or 3000000000 gives the fallback, 2.0 gives
    // 2.
    int64_t v = AsLong(std::numeric_limits<int64_t>::min());
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(v);
}

uint64_t JsonValue::AsULong(uint64_t fallback) const {
    switch (type()) {
        case Type::UInt:
            return std::get<uint64_t>(v_);
        case Type::Int: {
            int64_t i = std::get<int64_t>(v_);
            return i >= 0 ? static_cast<uint64_t>(i) : fallback;
        }
        case Type::Double: {
            double d = std::get<double>(v_);
            // As in AsLong, the upper bound, here 2^64, is excluded because the cast could not
            // represent it.
            if (std::floor(d) == d && d >= 0 && d < 1.8446744073709552e19) return static_cast<uint64_t>(d);
            return fallback;
        }
        default:
            return fallback;
    }
}

// Integers of more than 53 significant bits may be rounded to the nearest double.
double JsonValue::AsDouble(double fallback) const {
    switch (type()) {
        case Type::Int:
            return static_cast<double>(std::get<int64_t>(v_));
        case Type::UInt:
            return static_cast<double>(std::get<uint64_t>(v_));
        case Type::Double:
            return std::get<double>(v_);
        default:
            return fallback;
    }
}

std::string JsonValue::AsString(std::string_view fallback) const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    return std::string(fallback);
}

// The view points into this value and must not outlive it or a change to it. A value of another
// type gives the same empty view as an empty string, so check the type where that matters.
std::string_view JsonValue::StringView() const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    return {};
}

// Counts elements or members; a string gives 0, whatever its length.
size_t JsonValue::size() const {
    if (auto* a = std::get_if<Array>(&v_)) return a->size();
    if (auto* o = std::get_if<Object>(&v_)) return o->size();
    return 0;
}

const JsonValue& JsonValue::operator[](size_t index) const {
    if (auto* a = std::get_if<Array>(&v_))
        if (index < a->size()) return (*a)[index];
    return NullValue();
}

// Returns the stored element, which Builder goes on to fill when it is a container.
JsonValue& JsonValue::Push(JsonValue v) {
    if (isNull()) v_ = Array{};
    auto* a = std::get_if<Array>(&v_);
    if (!a) throw InvalidOperationException("Cannot add an element to a JSON value that is not an array.");
    a->push_back(std::move(v));
    return a->back();
}

const JsonValue::Array& JsonValue::array() const {
    if (auto* a = std::get_if<Array>(&v_)) return *a;
    return EmptyArray();
}

// Calling this on a null value changes it into an empty array, even if the caller only reads. The
// const overload leaves it null and also accepts other types.
JsonValue::Array& JsonValue::array() {
    if (isNull()) v_ = Array{};
    auto* a = std::get_if<Array>(&v_);
    if (!a) throw InvalidOperationException("The JSON value is not an array.");
    return *a;
}

// Searches from the front, so the cost grows with the number of members.
const JsonValue* JsonValue::Find(std::string_view key) const {
    if (auto* o = std::get_if<Object>(&v_))
        for (auto& m : *o)
            if (m.first == key) return &m.second;
    return nullptr;
}

JsonValue* JsonValue::Find(std::string_view key) {
    // The cast to const selects the other overload; without it this would call itself. Removing
    // const from the result is allowed because this object is not const.
    return const_cast<JsonValue*>(static_cast<const JsonValue*>(this)->Find(key));
}

const JsonValue& JsonValue::FindOrNull(std::string_view key) const {
    auto* v = Find(key);
    return v ? *v : NullValue();
}

JsonValue& JsonValue::MemberForWrite(std::string_view key) {
    if (isNull()) v_ = Object{};
    auto* o = std::get_if<Object>(&v_);
    if (!o) throw InvalidOperationException("Cannot index a JSON value that is not an object by a key.");
    for (auto& m : *o)
        if (m.first == key) return m.second;
    // A new key goes to the end with a null value, so members keep the order in which they were
    // added.
    o->emplace_back(std::string(key), JsonValue());
    return o->back().second;
}

// v is taken by value, so an argument copied from this same object is complete before a new member
// is added.
JsonValue& JsonValue::Set(std::string_view key, JsonValue v) { return MemberForWrite(key) = std::move(v); }

bool JsonValue::Remove(std::string_view key) {
    auto* o = std::get_if<Object>(&v_);
    if (!o) return false;
    for (auto it = o->begin(); it != o->end(); ++it)
        if (it->first == key) {
            // Erasing invalidates the iterator, so the loop must be left here. The remaining
            // members keep their order.
            o->erase(it);
            return true;
        }
    return false;
}

const JsonValue::Object& JsonValue::object() const {
    if (auto* o = std::get_if<Object>(&v_)) return *o;
    return EmptyObject();
}

JsonValue::Object& JsonValue::object() {
    if (isNull()) v_ = Object{};
    auto* o = std::get_if<Object>(&v_);
    if (!o) throw InvalidOperationException("The JSON value is not an object.");
    return *o;
}

std::vector<std::string> JsonValue::Keys() const {
    std::vector<std::string> out;
    // This method is const, so object() gives the shared empty object for other types and the list
    // is empty rather than an exception thrown.
    for (auto& m : object()) out.push_back(m.first);
    return out;
}

bool JsonValue::operator==(const JsonValue& o) const {
    if (isNumber() && o.isNumber() && type() != o.type()) {
        // The two sides use different fallbacks so that a failed conversion on both cannot pass
        // for equality, and both readings must agree. Int 5 and UInt 5 match twice; Int -1 against
        // UInt 1 gives 1 == 1 unsigned, through the fallback, but -1 == 1 signed, so they differ.
        if (isInteger() && o.isInteger()) return AsULong(1) == o.AsULong(0) && AsLong(1) == o.AsLong(0);
        return AsDouble() == o.AsDouble();
    }
    // Here types must match, and members are compared in order: {"a":1,"b":2} differs from
    // {"b":2,"a":1}. Nested values come back through this operator, so a 1 and a 1.0 inside two
    // arrays still compare equal.
    return v_ == o.v_;
}

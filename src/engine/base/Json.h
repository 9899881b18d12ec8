#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

/// A JSON value as a plain tree. Objects keep their members in insertion order. The parser and
/// writer sit behind this header; reading never throws past Parse, and typed getters answer a
/// default for a missing member or another type.
class JsonValue {
  public:
    enum class Type { Null, Bool, Int, UInt, Double, String, Array, Object };
    using Array = std::vector<JsonValue>;
    using Member = std::pair<std::string, JsonValue>;
    using Object = std::vector<Member>;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool v) : v_(v) {}
    JsonValue(int v) : v_(static_cast<int64_t>(v)) {}
    JsonValue(long v) : v_(static_cast<int64_t>(v)) {}
    JsonValue(long long v) : v_(static_cast<int64_t>(v)) {}
    JsonValue(unsigned v) : v_(static_cast<int64_t>(v)) {}
    JsonValue(unsigned long v) : v_(static_cast<uint64_t>(v)) {}
    JsonValue(unsigned long long v) : v_(static_cast<uint64_t>(v)) {}
    JsonValue(float v) : v_(static_cast<double>(v)) {}
    JsonValue(double v) : v_(v) {}
    JsonValue(const char* v) : v_(std::string(v)) {}
    JsonValue(std::string_view v) : v_(std::string(v)) {}
    JsonValue(std::string v) : v_(std::move(v)) {}
    JsonValue(Array v) : v_(std::move(v)) {}
    JsonValue(Object v) : v_(std::move(v)) {}

    static JsonValue MakeObject() { return JsonValue(Object{}); }
    static JsonValue MakeArray() { return JsonValue(Array{}); }

    /// None for text that is not one JSON value or nests deeper than 512; `error` then says why.
    static std::optional<JsonValue> TryParse(std::string_view text, std::string* error = nullptr);
    /// FormatException for text that is not JSON.
    static JsonValue Parse(std::string_view text);
    /// Compact, or indented by `indent` spaces. Non-finite numbers are written as null.
    std::string Dump(int indent = -1) const;

    /// MessagePack bytes of this value. Integers take their shortest form and read back as
    /// 64-bit; doubles keep their value exactly.
    std::string ToMsgPack() const;
    /// None for bytes that are not exactly one MessagePack value, have a map key that is not a
    /// string or nest deeper than 512; `error` then says why. Binary and extension values read
    /// as strings of their bytes.
    static std::optional<JsonValue> TryParseMsgPack(std::string_view bytes, std::string* error = nullptr);
    /// FormatException for bytes that are not MessagePack.
    static JsonValue ParseMsgPack(std::string_view bytes);

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isNumber() const { return type() == Type::Int || type() == Type::UInt || type() == Type::Double; }
    bool isInteger() const { return type() == Type::Int || type() == Type::UInt; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }

    // This value as a type; the fallback for another type. Numbers convert among themselves (a
    // double to an integer only when whole and in range).
    bool AsBool(bool fallback = false) const;
    int64_t AsLong(int64_t fallback = 0) const;
    int AsInt(int fallback = 0) const;
    uint64_t AsULong(uint64_t fallback = 0) const;
    double AsDouble(double fallback = 0) const;
    float AsFloat(float fallback = 0) const { return static_cast<float>(AsDouble(fallback)); }
    std::string AsString(std::string_view fallback = {}) const;
    /// The string without a copy; empty for another type.
    std::string_view StringView() const;

    // Arrays and objects.
    /// Elements or members; 0 for scalars.
    size_t size() const;
    bool empty() const { return size() == 0; }
    /// The element, or a shared null value when out of range or not an array.
    const JsonValue& operator[](size_t index) const;
    const JsonValue& At(size_t index) const { return (*this)[index]; }
    /// Appends (turning null into an array first); InvalidOperationException for other types.
    JsonValue& Push(JsonValue v);
    const Array& array() const;
    Array& array();

    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    /// The member, or null.
    const JsonValue* Find(std::string_view key) const;
    JsonValue* Find(std::string_view key);
    /// The member, or a shared null value.
    const JsonValue& operator[](std::string_view key) const { return FindOrNull(key); }
    /// The member, added as null when absent (null turns into an object first);
    /// InvalidOperationException for other types.
    // A template so that v[0] on a non-const value still picks the element overload.
    template <class S>
        requires std::is_convertible_v<const S&, std::string_view> && (!std::is_integral_v<S>)
    JsonValue& operator[](const S& key) {
        return MemberForWrite(std::string_view(key));
    }
    /// Sets or replaces a member in place.
    JsonValue& Set(std::string_view key, JsonValue v);
    bool Remove(std::string_view key);
    const Object& object() const;
    Object& object();
    std::vector<std::string> Keys() const;

    // Typed member reads with defaults.
    bool GetBool(std::string_view key, bool fallback = false) const { return (*this)[key].AsBool(fallback); }
    int GetInt(std::string_view key, int fallback = 0) const { return (*this)[key].AsInt(fallback); }
    int64_t GetLong(std::string_view key, int64_t fallback = 0) const { return (*this)[key].AsLong(fallback); }
    double GetDouble(std::string_view key, double fallback = 0) const { return (*this)[key].AsDouble(fallback); }
    float GetFloat(std::string_view key, float fallback = 0) const { return (*this)[key].AsFloat(fallback); }
    std::string GetString(std::string_view key, std::string_view fallback = {}) const {
        return (*this)[key].AsString(fallback);
    }

    bool operator==(const JsonValue& o) const;

    static const JsonValue& NullValue();

  private:
    const JsonValue& FindOrNull(std::string_view key) const;
    JsonValue& MemberForWrite(std::string_view key);

    std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, Array, Object> v_;
};

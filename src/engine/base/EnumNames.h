#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Names of enumerators, declared once after the enum at namespace scope:
//     enum class Suit { None, Spades, Diamonds, Clubs, Hearts };
//     ENUM_NAMES(Suit, None, Spades, Diamonds, Clubs, Hearts)
// Works for plain and scoped enums, with explicit values, and for enums nested in a class
// (ENUM_NAMES(Outer::Kind, ...) in the class's namespace). At most 256 enumerators.

struct EnumNameEntry {
    int64_t value;
    std::string_view name;
};

/// The enumerators of one enum in declaration order. Non-template, so that lookups compile once.
class EnumNameTable {
  public:
    explicit EnumNameTable(std::vector<EnumNameEntry> entries) : entries_(std::move(entries)) {}
    const std::vector<EnumNameEntry>& entries() const { return entries_; }
    /// The first name declared for the value, or null.
    const std::string_view* Find(int64_t value) const;
    std::optional<int64_t> Parse(std::string_view text, bool ignoreCase) const;

  private:
    std::vector<EnumNameEntry> entries_;
};

#define CORVANE_ENUM_PARENS ()
#define CORVANE_ENUM_EXPAND(...) \
    CORVANE_ENUM_EXPAND4(CORVANE_ENUM_EXPAND4(CORVANE_ENUM_EXPAND4(CORVANE_ENUM_EXPAND4(__VA_ARGS__))))
#define CORVANE_ENUM_EXPAND4(...) \
    CORVANE_ENUM_EXPAND3(CORVANE_ENUM_EXPAND3(CORVANE_ENUM_EXPAND3(CORVANE_ENUM_EXPAND3(__VA_ARGS__))))
#define CORVANE_ENUM_EXPAND3(...) \
    CORVANE_ENUM_EXPAND2(CORVANE_ENUM_EXPAND2(CORVANE_ENUM_EXPAND2(CORVANE_ENUM_EXPAND2(__VA_ARGS__))))
#define CORVANE_ENUM_EXPAND2(...) \
    CORVANE_ENUM_EXPAND1(CORVANE_ENUM_EXPAND1(CORVANE_ENUM_EXPAND1(CORVANE_ENUM_EXPAND1(__VA_ARGS__))))
#define CORVANE_ENUM_EXPAND1(...) __VA_ARGS__
#define CORVANE_ENUM_FOR_EACH(T, ...) __VA_OPT__(CORVANE_ENUM_EXPAND(CORVANE_ENUM_HELPER(T, __VA_ARGS__)))
#define CORVANE_ENUM_HELPER(T, a1, ...) \
    {static_cast<int64_t>(T::a1), #a1}, __VA_OPT__(CORVANE_ENUM_AGAIN CORVANE_ENUM_PARENS(T, __VA_ARGS__))
#define CORVANE_ENUM_AGAIN() CORVANE_ENUM_HELPER

#define ENUM_NAMES(Type, ...)                                                           \
    [[maybe_unused]] inline const ::EnumNameTable& CorvaneEnumNames(Type*) {            \
        static const ::EnumNameTable table{{CORVANE_ENUM_FOR_EACH(Type, __VA_ARGS__)}}; \
        return table;                                                                   \
    }

/// An enum that has ENUM_NAMES.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E* p) {
    { CorvaneEnumNames(p) } -> std::same_as<const EnumNameTable&>;
};

template <NamedEnum E>
const EnumNameTable& EnumNamesOf() {
    return CorvaneEnumNames(static_cast<E*>(nullptr));
}

std::string EnumNameOrNumber(const EnumNameTable* table, int64_t value);

/// The enumerator's name; a value with no name prints as its number.
template <class E>
    requires std::is_enum_v<E>
std::string EnumName(E value) {
    const EnumNameTable* table = nullptr;
    if constexpr (NamedEnum<E>) table = &EnumNamesOf<E>();
    return EnumNameOrNumber(table, static_cast<int64_t>(value));
}

/// The enumerator of that exact name, or a decimal number; none otherwise.
template <NamedEnum E>
std::optional<E> EnumParse(std::string_view text) {
    if (auto v = EnumNamesOf<E>().Parse(text, false)) return static_cast<E>(*v);
    return std::nullopt;
}
/// As EnumParse, names compared ignoring ASCII letter case.
template <NamedEnum E>
std::optional<E> EnumParseIgnoreCase(std::string_view text) {
    if (auto v = EnumNamesOf<E>().Parse(text, true)) return static_cast<E>(*v);
    return std::nullopt;
}

/// Every declared enumerator in declaration order.
template <NamedEnum E>
std::vector<E> EnumValues() {
    std::vector<E> out;
    for (auto& e : EnumNamesOf<E>().entries()) out.push_back(static_cast<E>(e.value));
    return out;
}

/// Whether the value is one of the declared enumerators.
template <NamedEnum E>
bool EnumIsDefined(E value) {
    return EnumNamesOf<E>().Find(static_cast<int64_t>(value)) != nullptr;
}

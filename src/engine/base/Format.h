#pragma once
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/Culture.h"
#include "engine/base/DateTime.h"
#include "engine/base/EnumNames.h"
#include "engine/base/TimeSpan.h"

// Composite formatting: Format("{0:N0} of {1,-4}", a, b). An item is {index[,alignment][:format]};
// "{{" and "}}" are literal braces. Numbers take the standard formats C, D, E, F, G, N, P, R, X and
// custom patterns ("0.00", "#,##0", "00", "0.#;(0.#)", "0%"); bools print True/False; enums their
// enumerator's name (or the number, and with D always the number); DateTime and TimeSpan their
// own patterns. Invariant unless a Culture is given. A bad format string or a missing argument
// throws FormatException.

/// One argument of Format, type-erased so that the formatter compiles once.
struct FormatArg {
    enum class Kind { Null, Bool, Int, UInt, Float, Double, Char, String, Enum, DateTime, TimeSpan, Custom };
    Kind kind = Kind::Null;
    union {
        bool b;
        int64_t i;
        uint64_t u;
        double d;  // Float holds the float widened exactly
        char32_t c;
    };
    uint8_t bits = 64;             // Int, UInt, Enum: width of the original type, for X
    std::string_view s;            // String; Enum: its name, empty when unnamed
    DateTime dateTime;             // DateTime
    TimeSpan timeSpan;             // TimeSpan
    const void* object = nullptr;  // Custom
    std::string (*custom)(const void*, std::string_view format, const Culture&) = nullptr;

    FormatArg() : i(0) {}
};

namespace format_detail {
template <class T>
concept HasToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept HasFormatToString = requires(const T& v, std::string_view f, const Culture& c) {
    { v.ToString(f, c) } -> std::convertible_to<std::string>;
};
template <class T>
std::string CallToString(const void* p, std::string_view f, const Culture& c) {
    if constexpr (HasFormatToString<T>)
        return static_cast<const T*>(p)->ToString(f, c);
    else
        return static_cast<const T*>(p)->ToString();
}
}  // namespace format_detail

/// How a type becomes a FormatArg. The argument must outlive the Format call (it always does).
template <class T>
FormatArg MakeFormatArg(const T& v) {
    using U = std::remove_cvref_t<T>;
    FormatArg a;
    if constexpr (std::is_same_v<U, bool>) {
        a.kind = FormatArg::Kind::Bool, a.b = v;
    } else if constexpr (std::is_same_v<U, char>) {
        a.kind = FormatArg::Kind::Char, a.c = static_cast<unsigned char>(v);
    } else if constexpr (std::is_same_v<U, char32_t>) {
        a.kind = FormatArg::Kind::Char, a.c = v;
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
        a.kind = FormatArg::Kind::Int, a.i = v, a.bits = sizeof(U) * 8;
    } else if constexpr (std::is_integral_v<U>) {
        a.kind = FormatArg::Kind::UInt, a.u = v, a.bits = sizeof(U) * 8;
    } else if constexpr (std::is_same_v<U, float>) {
        a.kind = FormatArg::Kind::Float, a.d = v;
    } else if constexpr (std::is_floating_point_v<U>) {
        a.kind = FormatArg::Kind::Double, a.d = static_cast<double>(v);
    } else if constexpr (std::is_enum_v<U>) {
        a.kind = FormatArg::Kind::Enum, a.i = static_cast<int64_t>(v), a.bits = sizeof(U) * 8;
        if constexpr (NamedEnum<U>) {
            if (auto* name = EnumNamesOf<U>().Find(a.i)) a.s = *name;
        }
    } else if constexpr (std::is_same_v<U, std::nullptr_t>) {
        a.kind = FormatArg::Kind::Null;
    } else if constexpr (std::is_same_v<std::decay_t<U>, const char*> || std::is_same_v<std::decay_t<U>, char*>) {
        a.kind = FormatArg::Kind::String, a.s = v ? std::string_view(v) : std::string_view();
    } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
        a.kind = FormatArg::Kind::String, a.s = std::string_view(v);
    } else if constexpr (std::is_same_v<U, DateTime>) {
        a.kind = FormatArg::Kind::DateTime, a.dateTime = v;
    } else if constexpr (std::is_same_v<U, TimeSpan>) {
        a.kind = FormatArg::Kind::TimeSpan, a.timeSpan = v;
    } else if constexpr (format_detail::HasToString<U> || format_detail::HasFormatToString<U>) {
        a.kind = FormatArg::Kind::Custom, a.object = &v, a.custom = &format_detail::CallToString<U>;
    } else {
        static_assert(sizeof(U) == 0, "Format: no way to print this type (give it a ToString())");
    }
    return a;
}
template <class T>
FormatArg MakeFormatArg(const std::optional<T>& v) {
    return v ? MakeFormatArg(*v) : FormatArg{};
}

std::string FormatArgs(const Culture& culture, std::string_view format, std::span<const FormatArg> args);
/// One value with one format ("N2", "0.00", "yyyy-MM-dd", ...), as an item {0:format} prints it.
std::string FormatValue(const Culture& culture, const FormatArg& arg, std::string_view format);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    const FormatArg list[sizeof...(A) + 1] = {MakeFormatArg(args)..., FormatArg{}};
    return FormatArgs(Culture::Invariant(), format, std::span<const FormatArg>(list, sizeof...(A)));
}
template <class... A>
std::string Format(const Culture& culture, std::string_view format, const A&... args) {
    const FormatArg list[sizeof...(A) + 1] = {MakeFormatArg(args)..., FormatArg{}};
    return FormatArgs(culture, format, std::span<const FormatArg>(list, sizeof...(A)));
}

// Single values. Floats print in the general form with 7 significant digits (1.234568E+07,
// 0.3333333) and doubles with 15, as saved texts expect; the R forms give the shortest text that
// reads back to the same value.
std::string ToString(int v);
std::string ToString(long v);
std::string ToString(long long v);
std::string ToString(unsigned v);
std::string ToString(unsigned long v);
std::string ToString(unsigned long long v);
std::string ToString(bool v);
std::string ToString(float v, const Culture& culture = Culture::Invariant());
std::string ToString(double v, const Culture& culture = Culture::Invariant());
std::string ToStringRoundTrip(float v);
std::string ToStringRoundTrip(double v);
/// A number, date or span with a standard or custom format, e.g. ToString(0.5, "P0") == "50 %".
template <class T>
std::string ToString(const T& v, std::string_view format, const Culture& culture = Culture::Invariant()) {
    return FormatValue(culture, MakeFormatArg(v), format);
}
template <class E>
    requires std::is_enum_v<E>
std::string ToString(E v) {
    return EnumName(v);
}

#pragma once
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/base/EnumNames.h"
#include "engine/base/Format.h"

namespace kivo_tuple_detail {
template <class T>
bool ItemEquals(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        // A number that is not a number still equals itself, as dictionary keys need.
        return a == b || (a != a && b != b);
    } else {
        return a == b;
    }
}
template <class T>
size_t ItemHash(const T& v) {
    if constexpr (std::is_enum_v<T>) {
        return static_cast<size_t>(static_cast<int64_t>(v));
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<size_t>(static_cast<int64_t>(v));
    } else if constexpr (std::is_same_v<T, float>) {
        if (v != v) return static_cast<size_t>(0x7FC00000u);
        float f = v == 0.0f ? 0.0f : v;  // 0 and -0 hash alike
        return static_cast<size_t>(std::bit_cast<uint32_t>(f));
    } else if constexpr (std::is_same_v<T, double>) {
        if (v != v) return static_cast<size_t>(0x7FF8000000000000ull);
        double d = v == 0.0 ? 0.0 : v;
        return static_cast<size_t>(std::bit_cast<uint64_t>(d));
    } else {
        return std::hash<T>()(v);
    }
}
template <class T>
std::string ItemText(const T& v) {
    if constexpr (std::is_enum_v<T>) {
        return EnumName(v);
    } else if constexpr (requires { v.ToString(); }) {
        return v.ToString();
    } else {
        return Format("{0}", v);
    }
}
}  // namespace kivo_tuple_detail

/// A pair of two writable items, compared, hashed and printed by its items. A value; "no tuple"
/// is a null pointer or an empty optional, which no tuple equals.
template <class T1, class T2>
class KivoTuple {
  public:
    T1 item1{};
    T2 item2{};

    KivoTuple() = default;
    KivoTuple(T1 argItem1, T2 argItem2) : item1(std::move(argItem1)), item2(std::move(argItem2)) {}
    virtual ~KivoTuple() = default;
    KivoTuple(const KivoTuple&) = default;
    KivoTuple& operator=(const KivoTuple&) = default;

    bool Equals(const KivoTuple& other) const {
        return kivo_tuple_detail::ItemEquals(item1, other.item1) && kivo_tuple_detail::ItemEquals(item2, other.item2);
    }
    bool Equals(const KivoTuple* other) const { return other && Equals(*other); }

    size_t GetHashCode() const { return kivo_tuple_detail::ItemHash(item1) ^ kivo_tuple_detail::ItemHash(item2); }
    /// "[<a, b>" (no closing square bracket, as stored texts have it).
    std::string ToString() const {
        return "[<" + kivo_tuple_detail::ItemText(item1) + ", " + kivo_tuple_detail::ItemText(item2) + ">";
    }

    bool operator==(const KivoTuple& o) const { return Equals(o); }

    /// Absent on either side: never equal.
    static bool Equal(const KivoTuple* a, const KivoTuple* b) { return a && b && a->Equals(*b); }
    static bool NotEqual(const KivoTuple* a, const KivoTuple* b) { return !Equal(a, b); }
};

template <class T1, class T2>
struct std::hash<KivoTuple<T1, T2>> {
    size_t operator()(const KivoTuple<T1, T2>& t) const noexcept { return t.GetHashCode(); }
};

/*
 * Looks up enumerator names and values in a table built by ENUM_NAMES, by linear search in
 * declaration order. The templates in the header convert to and from int64_t and call this shared
 * code.
 */
#include "engine/base/EnumNames.h"

#include <charconv>

namespace {
// Only A to Z are folded; other bytes, UTF-8 ones included, must match exactly.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
}  // namespace

// The pointer leads into the table's own entries and lives as long as they do.
const std::string_view* EnumNameTable::Find(int64_t value) const {
    for (auto& e : entries_)
        if (e.value == value) return &e.name;
    return nullptr;
}

std::optional<int64_t> EnumNameTable::Parse(std::string_view text, bool ignoreCase) const {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // Exact matches go first, so names differing only in case stay distinct even when case is
    // ignored.
    for (auto& e : entries_)
        if (e.name == text) return e.value;
    if (ignoreCase) {
        for (auto& e : entries_)
            if (EqualsIgnoreAsciiCase(e.name, text)) return e.value;
    }
    // A number names the value directly, as saved enums sometimes are.
    if (!text.empty() && (text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) {
        int64_t v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // The whole text must be used and fit an int64_t: "12" gives 12, "12x" nothing. The number
        // need not belong to a declared enumerator.
        if (ec == std::errc() && end == text.data() + text.size()) return v;
    }
    return std::nullopt;
}

std::string EnumNameOrNumber(const EnumNameTable* table, int64_t value) {
    if (table) {
        if (auto* name = table->Find(value)) return std::string(*name);
    }
    return std::to_string(value);
}

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/storage/KivoPlayerPrefs.h"

namespace {

constexpr std::string_view kEntrySeparator = " ; ";
constexpr std::string_view kFieldSeparator = " : ";

struct Tag {
    static constexpr std::string_view String = "System.String";
    static constexpr std::string_view Int32 = "System.Int32";
    static constexpr std::string_view UInt32 = "System.UInt32";
    static constexpr std::string_view Boolean = "System.Boolean";
    static constexpr std::string_view Single = "System.Single";
    static constexpr std::string_view Int64 = "System.Int64";
    static constexpr std::string_view UInt64 = "System.UInt64";
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Keys and tags of a damaged text can be anything: a report shows only their start.
std::string Bounded(std::string_view text) {
    constexpr size_t kMax = 64;
    std::string out(text.substr(0, kMax));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    if (text.size() > kMax) out += "...";
    return out;
}

[[noreturn]] void Unreadable(std::string_view tag, std::string_view text) {
    throw FormatException(Format("The value '{0}' cannot be read as {1}", Bounded(text), tag));
}

template <class T>
T ReadInteger(std::string_view tag, std::string_view text) {
    std::string_view s = Trim(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    T value{};
    bool negativeZero = false;
    if constexpr (std::is_unsigned_v<T>) {
        // "-0" is the one negative text an unsigned reading accepts.
        if (s.size() >= 2 && s.front() == '-' && s.find_first_not_of('0', 1) == std::string_view::npos) {
            negativeZero = true;
        }
    }
    if (negativeZero) return 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec == std::errc::result_out_of_range) {
        if (ec == std::errc::result_out_of_range)
            throw OverflowException(Format("'{0}' is out of range for {1}", Bounded(s), tag));
        Unreadable(tag, text);
    }
    if (ec != std::errc() || end != s.data() + s.size()) Unreadable(tag, text);
    return value;
}

float ReadFloat(std::string_view text) {
    std::string_view s = Trim(text);
    // The texts FloatText gives a value that is not finite: a store that held one reads back as it
    // was, rather than costing the whole save its place as the newest readable copy.
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<float>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    bool negative = false;
    std::string_view body = s;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body.front())) || body.front() == '.')) {
        Unreadable(Tag::Single, text);
    }
    float value = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Too small rounds to zero; too large is an overflow, as the platform's reader has it.
        double d = 0;
        std::from_chars(body.data(), body.data() + body.size(), d, std::chars_format::general);
        if (std::fabs(d) < 1.0)
            value = 0.0f;
        else
            throw OverflowException(Format("'{0}' is out of range for {1}", Bounded(s), Tag::Single));
    } else if (ec != std::errc() || end != body.data() + body.size()) {
        Unreadable(Tag::Single, text);
    }
    return negative ? -value : value;
}

bool ReadBool(std::string_view text) {
    std::string_view s = Trim(text);
    auto equalsNoCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
        return true;
    };
    if (equalsNoCase(s, "true")) return true;
    if (equalsNoCase(s, "false")) return false;
    Unreadable(Tag::Boolean, text);
}

// The invariant general form with 7 significant digits, whatever the process locale.
std::string FloatText(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f < 0 ? "-Infinity" : "Infinity";
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::general, 7);
    (void)ec;
    std::string s(buf, end);
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

template <class T>
void AppendInteger(std::string& out, T v) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    out.append(buf, end);
}

// The text of a value that is not a string, added to `out`: a save writes hundreds of them, and
// the text is made where it goes rather than in a string of its own.
void AppendScalarText(std::string& out, const KivoStorageValue& value) {
    std::visit(
        [&out](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                throw InvalidOperationException("An empty entry has no text");
            } else if constexpr (std::is_same_v<V, bool>) {
                out += v ? "True" : "False";
            } else if constexpr (std::is_same_v<V, float>) {
                out += FloatText(v);
            } else if constexpr (std::is_same_v<V, std::string>) {
                out += v;
            } else {
                AppendInteger(out, v);
            }
        },
        value);
}

// The keys of the entries of the last text, by where they stood, to find an entry that moved:
// open addressing in one array, as a save looks for up to thousands of them.
class KeyPositions {
  public:
    template <class KeyAt>
    void Build(size_t count, KeyAt keyAt) {
        size_t capacity = 16;
        while (capacity < count * 2) capacity *= 2;
        mask_ = capacity - 1;
        slots_.assign(capacity, Slot{});
        for (size_t m = 0; m < count; ++m) {
            const std::string_view key = keyAt(m);
            for (size_t at = Hash(key) & mask_;; at = (at + 1) & mask_) {
                Slot& slot = slots_[at];
                if (slot.index == kEmpty) {
                    slot = {key, m};
                    break;
                }
                if (slot.key == key) break;  // the first keeps its place
            }
        }
    }
    bool built() const { return !slots_.empty(); }
    /// The index given with the key, if any.
    std::optional<size_t> Find(std::string_view key) const {
        for (size_t at = Hash(key) & mask_;; at = (at + 1) & mask_) {
            const Slot& slot = slots_[at];
            if (slot.index == kEmpty) return std::nullopt;
            if (slot.key == key) return slot.index;
        }
    }

  private:
    static constexpr size_t kEmpty = std::numeric_limits<size_t>::max();
    struct Slot {
        std::string_view key;
        size_t index = kEmpty;
    };
    static size_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }
    std::vector<Slot> slots_;
    size_t mask_ = 0;
};

// The first backslash or store separator at or after `from`, else the length. A save escapes
// every key and text value of the store, so this looks at sixteen characters at a time.
size_t NextToEscape(std::string_view text, size_t from) {
    const char* p = text.data();
    const size_t n = text.size();
    size_t i = from;
#if defined(__SSE2__)
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i entries = _mm_set1_epi8(KivoPlayerPrefs::PARAMETERS_SEPERATOR);
    const __m128i fields = _mm_set1_epi8(KivoPlayerPrefs::KEY_VALUE_SEPERATOR);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, backslash), _mm_cmpeq_epi8(v, entries)),
                                          _mm_cmpeq_epi8(v, fields));
        if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits)))
            return i + static_cast<size_t>(std::countr_zero(mask));
    }
#endif
    for (; i < n; ++i)
        if (p[i] == '\\' || p[i] == KivoPlayerPrefs::PARAMETERS_SEPERATOR ||
            p[i] == KivoPlayerPrefs::KEY_VALUE_SEPERATOR)
            return i;
    return n;
}

void AppendEscaped(std::string& out, std::string_view text, std::string_view seperators) {
    // Runs without a backslash or separator are copied whole: most keys and values have none.
    const bool storeSeperators = seperators == KivoPlayerPrefs::SEPERATORS;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t hit = pos;
        if (storeSeperators)
            hit = NextToEscape(text, pos);
        else
            while (hit < text.size() && text[hit] != '\\' && seperators.find(text[hit]) == std::string_view::npos)
                ++hit;
        out.append(text, pos, hit - pos);
        if (hit == text.size()) break;
        out += '\\';
        out += text[hit];
        pos = hit + 1;
    }
}

// Left-to-right, non-overlapping replacement of every `from` by `to`.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    if (s.find(from) == std::string::npos) return;
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    for (size_t hit; (hit = s.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        out.append(s, pos, hit - pos);
        out += to;
    }
    out.append(s, pos);
    s.swap(out);
}

}  // namespace

std::string KivoPlayerPrefs::EscapeNonSeperators(std::string_view text, std::string_view seperators) {
    std::string out;
    out.reserve(text.size() + 8);
    AppendEscaped(out, text, seperators);
    return out;
}

std::string KivoPlayerPrefs::DeEscapeNonSeperators(std::string_view text, std::string_view seperators) {
    std::string s(text);
    if (s.find('\\') == std::string::npos) return s;
    for (char c : seperators) {
        const char escaped[2] = {'\\', c};
        ReplaceAll(s, std::string_view(escaped, 2), std::string_view(&c, 1));
    }
    ReplaceAll(s, "\\\\", "\\");
    return s;
}

void KivoPlayerPrefs::SafeSplit(std::string_view text, std::string_view seperator, std::vector<std::string_view>& list,
                                bool removeEmptyEntries) {
    if (text.empty()) return;
    size_t pos = 0;
    if (!seperator.empty()) {
        for (size_t hit; (hit = text.find(seperator, pos)) != std::string_view::npos; pos = hit + seperator.size()) {
            if (hit > pos || !removeEmptyEntries) list.push_back(text.substr(pos, hit - pos));
        }
    }
    if (pos < text.size()) list.push_back(text.substr(pos));
}

std::string_view KivoPlayerPrefs::TypeTag(const KivoStorageValue& value) {
    switch (value.index()) {
        case 1:
            return Tag::Boolean;
        case 2:
            return Tag::Single;
        case 3:
            return Tag::Int32;
        case 4:
            return Tag::UInt32;
        case 5:
            return Tag::Int64;
        case 6:
            return Tag::UInt64;
        case 7:
            return Tag::String;
        default:
            return {};
    }
}

std::string KivoPlayerPrefs::ValueText(const KivoStorageValue& value) {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    std::string text;
    AppendScalarText(text, value);
    return text;
}

std::optional<KivoStorageValue> KivoPlayerPrefs::GetTypeValue(std::string_view type, std::string_view value) {
    if (type == Tag::String) return KivoStorageValue(std::string(value));
    if (type == Tag::Int32) return KivoStorageValue(ReadInteger<int32_t>(type, value));
    if (type == Tag::UInt32) return KivoStorageValue(ReadInteger<uint32_t>(type, value));
    if (type == Tag::Boolean) return KivoStorageValue(ReadBool(value));
    if (type == Tag::Single) return KivoStorageValue(ReadFloat(value));
    if (type == Tag::Int64) return KivoStorageValue(ReadInteger<int64_t>(type, value));
    if (type == Tag::UInt64) return KivoStorageValue(ReadInteger<uint64_t>(type, value));
    KivoLogger::LogError("Unsupported type: " + Bounded(type));
    return std::nullopt;
}

std::string KivoPlayerPrefs::Serialize() const { return SerializedText(); }

const std::string& KivoPlayerPrefs::SerializedText() const {
    Settle();
    // The entries whose text is the same as in the last text come first, each copied from it, a
    // run of them at a time: in the order they stood in it up to the first that is not copied,
    // then as LayOutBehind has them. The others follow in the store's order: an entry that
    // changes at every save settles at the end, behind all that the cipher keeps.
    // An entry knows where it stood and whether its value changed since; one that is new to the
    // store may still stand in the last text, which a store written anew or loaded again gives.
    using Entry = Map::Entry;
    constexpr size_t kNotCopied = std::numeric_limits<size_t>::max();
    const size_t lastCount = lastEnds_.size();
    Room& room = room_;
    std::vector<Entry*>& entries = room.entries;
    entries.clear();
    entries.reserve(dictionary_.size());
    // For each position of the last text, the store's index of the entry copied from there, and
    // whether an entry of the store stood there at all.
    std::vector<size_t>& copiedAs = room.copiedAs;
    copiedAs.assign(lastCount, kNotCopied);
    std::vector<bool>& held = room.held;
    held.assign(lastCount, false);
    size_t unchanged = 0;
    dictionary_.ForEachEntry([&](Entry& e) {
        if (e.lastPosition != Map::kNowhere) {
            held[e.lastPosition] = true;
            if (!e.changed) {
                copiedAs[e.lastPosition] = entries.size();
                ++unchanged;
            }
        }
        entries.push_back(&e);
    });
    if (unchanged == entries.size() && unchanged == lastCount) return lastText_;
    auto startOf = [this](size_t position) {
        return position == 0 ? size_t{0} : lastEnds_[position - 1] + kEntrySeparator.size();
    };
    // An entry whose value changed is compared with its text where it stood (a value set and set
    // back, or a float whose text did not change, is copied all the same). An entry new to the
    // store is looked for by key among the positions no entry of the store holds, first just
    // behind the one found there last, as they mostly come in the same order.
    std::vector<size_t>& movable = room.movable;
    movable.clear();
    for (size_t position = 0; position < lastCount; ++position)
        if (!held[position]) movable.push_back(position);
    const std::string_view lastText = lastText_;
    KeyPositions byKey;  // made at the first entry not found in order
    auto findMovable = [&, next = size_t{0}](std::string_view keyAndSeparator) mutable {
        if (next < movable.size() && lastText.substr(startOf(movable[next])).starts_with(keyAndSeparator))
            return movable[next++];
        if (!byKey.built()) {
            byKey.Build(movable.size(), [&](size_t m) {
                const size_t from = startOf(movable[m]);
                return lastText.substr(from, lastText.find(kFieldSeparator, from) - from);
            });
        }
        const std::optional<size_t> m =
            byKey.Find(keyAndSeparator.substr(0, keyAndSeparator.size() - kFieldSeparator.size()));
        if (!m) return kNotCopied;
        next = *m + 1;
        return movable[*m];
    };
    // The texts of the entries written anew, one after another, and where each ends.
    std::string& fresh = room.fresh;
    fresh.clear();
    // Room for them at the length the last text's entries had on average, so that it is taken once.
    const size_t perEntry = lastCount == 0 ? 48 : lastText_.size() / lastCount + 8;
    fresh.reserve((entries.size() - unchanged) * perEntry);
    std::vector<std::pair<size_t, size_t>>& freshEnds = room.freshEnds;
    freshEnds.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = *entries[i];
        if (e.lastPosition != Map::kNowhere && !e.changed) continue;
        const auto& [key, value] = e.item;
        if (std::holds_alternative<std::monostate>(value)) {
            throw InvalidOperationException(Format("The entry '{0}' holds no value and cannot be saved", key));
        }
        const size_t begin = fresh.size();
        AppendEscaped(fresh, key, SEPERATORS);
        const size_t keyEnd = fresh.size();
        fresh += kFieldSeparator;
        if (auto* s = std::get_if<std::string>(&value))
            AppendEscaped(fresh, *s, SEPERATORS);
        else
            AppendScalarText(fresh, value);  // numbers and bools hold no separator
        fresh += kFieldSeparator;
        fresh += TypeTag(value);
        const std::string_view text = std::string_view(fresh).substr(begin);
        size_t at = e.lastPosition;
        if (at == Map::kNowhere && !movable.empty())
            at = findMovable(text.substr(0, keyEnd - begin + kFieldSeparator.size()));
        if (at != kNotCopied && lastText.substr(startOf(at), lastEnds_[at] - startOf(at)) == text) {
            copiedAs[at] = i;
            fresh.resize(begin);
            continue;
        }
        freshEnds.emplace_back(i, fresh.size());
    }

    // Up to the first position not copied the text stays as it was, and the cipher and the digest
    // go on from there. All behind it is enciphered and digested anew in whatever order it
    // stands, so the entries copied from there on are laid out again for the saves to come.
    std::vector<size_t>& order = room.order;
    order.clear();
    size_t firstGap = 0;
    while (firstGap < lastCount && copiedAs[firstGap] != kNotCopied) order.push_back(firstGap++);
    if (firstGap < lastCount) LayOutBehind(firstGap);
    const size_t serial = ++textSerial_;

    std::string& out = room.text;
    out.clear();
    // The copied runs lie apart in the last text, so they take no more room than it.
    out.reserve(lastText_.size() + fresh.size() + kEntrySeparator.size() * (freshEnds.size() + 1));
    std::vector<size_t>& ends = room.ends;
    ends.clear();
    ends.reserve(entries.size());
    std::vector<size_t>& changedIn = room.changedIn;
    changedIn.clear();
    changedIn.reserve(entries.size());
    for (size_t k = 0; k < order.size();) {
        const size_t first = order[k];
        size_t last = first;
        for (++k; k < order.size() && order[k] == last + 1; ++k) ++last;
        // No entry's text is empty: an empty text is one before its first entry.
        if (!out.empty()) out += kEntrySeparator;
        const size_t at = out.size(), from = startOf(first);
        out.append(lastText, from, lastEnds_[last] - from);
        for (size_t position = first; position <= last; ++position) {
            Entry& e = *entries[copiedAs[position]];
            e.lastPosition = ends.size();
            e.changed = false;
            ends.push_back(at + lastEnds_[position] - from);
            changedIn.push_back(lastChanged_[position]);
        }
    }
    size_t begin = 0;
    for (const auto& [i, end] : freshEnds) {
        if (!out.empty()) out += kEntrySeparator;
        out.append(fresh, begin, end - begin);
        begin = end;
        Entry& e = *entries[i];
        e.lastPosition = ends.size();
        e.changed = false;
        ends.push_back(out.size());
        // The entries of a first text changed in no save yet.
        changedIn.push_back(lastCount == 0 ? 0 : serial);
    }
    // The last text and its ends become the room the next one is made in.
    lastText_.swap(out);
    lastEnds_.swap(ends);
    lastChanged_.swap(changedIn);
    return lastText_;
}

void KivoPlayerPrefs::LayOutBehind(size_t firstGap) const {
    // Which entry changes next is not known, and each costs all the text behind it. The entries
    // that changed at least once go last, the one that changed longest ago first. Of the others,
    // those beside an entry that changed (in the store's order: the same writer's counters and
    // flags) and with short texts come last; long texts (records, lists, settings) beside none
    // come first.
    constexpr size_t kNear = 16, kLong = 8;
    Room& room = room_;
    const std::vector<Map::Entry*>& entries = room.entries;
    const std::vector<size_t>& copiedAs = room.copiedAs;
    constexpr size_t kNotCopied = std::numeric_limits<size_t>::max();
    // How far each entry of the store lies from one that changed, up to kNear.
    std::vector<size_t>& near = room.near;
    near.assign(entries.size(), 0);
    for (size_t position = 0; position < copiedAs.size(); ++position)
        if (copiedAs[position] != kNotCopied && lastChanged_[position] == 0) near[copiedAs[position]] = kNear;
    for (size_t i = 1; i < near.size(); ++i) near[i] = std::min(near[i], near[i - 1] + 1);
    for (size_t i = near.size(); i-- > 1;) near[i - 1] = std::min(near[i - 1], near[i] + 1);
    // Where each entry copied from behind the gap stood, by its place in the store: the order is
    // the store's among equals, and taking the entries in it needs no sort for that.
    std::vector<size_t>& positionOf = room.positionOf;
    positionOf.assign(entries.size(), kNotCopied);
    for (size_t position = firstGap; position < copiedAs.size(); ++position)
        if (copiedAs[position] != kNotCopied) positionOf[copiedAs[position]] = position;
    // The never-changed ones go by how cold they are, a count of each degree placing them (their
    // degree kept in `near`); the others are sorted by when they changed.
    std::array<size_t, kNear + kLong + 2> from{};
    std::vector<std::pair<size_t, size_t>>& changed = room.changed;
    changed.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t position = positionOf[i];
        if (position == kNotCopied) continue;
        if (lastChanged_[position] != 0) {
            changed.emplace_back(lastChanged_[position], position);
            continue;
        }
        const Map::Entry& e = *entries[i];
        const size_t start = position == 0 ? 0 : lastEnds_[position - 1] + kEntrySeparator.size();
        const size_t around = e.item.first.size() + 2 * kFieldSeparator.size() + TypeTag(e.item.second).size();
        const size_t length = lastEnds_[position] - start;
        // The coldest first: degree 0 stands for the coldest.
        near[i] = kNear + kLong - (near[i] + std::min(length > around ? length - around : 0, kLong));
        ++from[near[i] + 1];
    }
    std::vector<size_t>& order = room.order;
    const size_t coldFrom = order.size();
    from[0] = coldFrom;
    for (size_t degree = 1; degree < from.size(); ++degree) from[degree] += from[degree - 1];
    order.resize(from.back());
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t position = positionOf[i];
        if (position != kNotCopied && lastChanged_[position] == 0) order[from[near[i]]++] = position;
    }
    std::stable_sort(changed.begin(), changed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [when, position] : changed) order.push_back(position);
}

void KivoPlayerPrefs::ContinueFrom(Deciphered loaded, std::string_view enciphered) {
    Settle();
    // The next save finds each entry in the text by its key and copies it only where its own text
    // is the same, so an entry that a hand or another version wrote otherwise is written anew. The
    // text's order is what earlier runs learned: the entries that change stand at its end.
    dictionary_.ForEachEntry([](Map::Entry& e) { e.lastPosition = Map::kNowhere; });
    lastText_.assign(loaded.text);
    lastEnds_.clear();
    if (!lastText_.empty()) {
        size_t from = 0;
        for (size_t hit; (hit = lastText_.find(kEntrySeparator, from)) != std::string::npos;
             from = hit + kEntrySeparator.size())
            lastEnds_.push_back(hit);
        lastEnds_.push_back(lastText_.size());
    }
    // Which of its entries changed, and when, is not written down, but their order says it: each
    // counts as changed in the turn of its place, so that behind a change they keep that order.
    lastChanged_.resize(lastEnds_.size());
    for (size_t position = 0; position < lastChanged_.size(); ++position) lastChanged_[position] = position + 1;
    textSerial_ = std::max(textSerial_, lastChanged_.size());
    ContinueCipherFrom(std::move(loaded), enciphered);
}

void KivoPlayerPrefs::Deserialize(std::string_view text) {
    Settle();
    entriesSkipped = 0;
    std::vector<std::string_view> entries;
    SafeSplit(text, kEntrySeparator, entries, true);
    dictionary_.Reserve(dictionary_.size() + entries.size());
    std::vector<std::string_view> parts;
    parts.reserve(4);
    std::string lastKey;
    // An entry that cannot be read costs that entry alone; the reports name the cause and where
    // it lies, never the entry's text.
    auto skip = [&](std::string_view cause, size_t index) {
        ++entriesSkipped;
        LogFailure("DeserializeFail",
                   Format("PlayerPrefs::Deserialize() {0} | Index: {1} | LastKey: {2}", cause, index, Bounded(lastKey)),
                   nullptr);
    };
    for (size_t index = 0; index < entries.size(); ++index) {
        parts.clear();
        SafeSplit(entries[index], kFieldSeparator, parts, false);
        if (parts.size() != 3) {
            skip(Format("parameterContent has {0} elements | String: ({1} characters)", parts.size(),
                        entries[index].size()),
                 index);
            continue;
        }
        std::string key = DeEscapeNonSeperators(parts[0], SEPERATORS);
        if (dictionary_.Contains(key)) {
            // The first is kept: nothing tells which of two copies of a key is the damaged one,
            // and the first is the one a reader of the text meets.
            skip(Format("the key '{0}' is repeated; its first entry is kept", Bounded(key)), index);
            continue;
        }
        std::optional<KivoStorageValue> value;
        try {
            if (parts[1].find('\\') == std::string_view::npos)
                value = GetTypeValue(parts[2], parts[1]);
            else
                value = GetTypeValue(parts[2], DeEscapeNonSeperators(parts[1], SEPERATORS));
        } catch (const SystemException&) {
            skip(Format("the value of '{0}' ({1} characters) does not read as {2}", Bounded(key), parts[1].size(),
                        Bounded(parts[2])),
                 index);
            continue;
        }
        if (!value) ++entriesSkipped;
        dictionary_.Add(key, value ? std::move(*value) : KivoStorageValue());
        lastKey = std::move(key);
    }
}

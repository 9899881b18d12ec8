/*
 * Wraps the PCRE2 library for UTF-8 text, with offsets and lengths counted in bytes. TryCreate
 * compiles a pattern once into a Code object that owns the library handles, and the throwing
 * constructor is built on it. Match runs one search and copies the results out of the library's
 * buffers. Matches repeats it along the text, and both Replace and Split are built on that list,
 * copying the text between matches as it stands.
 */
#include "engine/base/Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "engine/base/Exception.h"

// Owns both handles and frees them when the last shared pointer to it goes. The null checks let it
// be destroyed while only partly filled.
struct Regex::Code {
    pcre2_code* code = nullptr;
    pcre2_match_context* context = nullptr;
    uint32_t groups = 0;
    std::vector<std::pair<std::string, size_t>> names;
    ~Code() {
        if (context) pcre2_match_context_free(context);
        if (code) pcre2_code_free(code);
    }
};

namespace {
// Bounds on work per match, so that a pattern from configuration cannot hang the game.
constexpr uint32_t MatchLimit = 5'000'000;
constexpr uint32_t DepthLimit = 10'000;

// The base flags treat pattern and text as UTF-8 and give classes such as \w their Unicode
// meaning. PCRE2_MATCH_INVALID_UTF lets a search go on around malformed bytes in the text instead
// of ending in an error.
uint32_t Flags(RegexOptions o) {
    uint32_t f = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    auto has = [&](RegexOptions x) { return (static_cast<unsigned>(o) & static_cast<unsigned>(x)) != 0; };
    if (has(RegexOptions::IgnoreCase)) f |= PCRE2_CASELESS;
    if (has(RegexOptions::Multiline)) f |= PCRE2_MULTILINE;
    if (has(RegexOptions::Singleline)) f |= PCRE2_DOTALL;
    if (has(RegexOptions::ExplicitCapture)) f |= PCRE2_NO_AUTO_CAPTURE;
    if (has(RegexOptions::IgnorePatternWhitespace)) f |= PCRE2_EXTENDED;
    return f;
}

// Stands in for a group that does not exist, so the lookups can return a reference in every case.
// Being static, it outlives any match, unlike references into a match's own groups.
const RegexMatch::Group& EmptyGroup() {
    static const RegexMatch::Group g;
    return g;
}

// Steps over UTF-8 continuation bytes (10xxxxxx), so from the start of a two-byte character at 0
// it returns 2. At the end of the text it returns one past the end, which is what stops the loop
// in Matches.
size_t NextCharEnd(std::string_view text, size_t pos) {
    if (pos >= text.size()) return pos + 1;
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    return pos;
}
}  // namespace

const RegexMatch::Group& RegexMatch::group(size_t number) const {
    return number < groups.size() ? groups[number] : EmptyGroup();
}

const RegexMatch::Group& RegexMatch::group(std::string_view name) const {
    for (auto& [n, i] : names)
        if (n == name) return group(i);
    return EmptyGroup();
}

std::optional<Regex> Regex::TryCreate(std::string_view pattern, RegexOptions options, std::string* error) {
    int code = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), Flags(options),
                                         &code, &offset, nullptr);
    if (!compiled) {
        if (error) {
            PCRE2_UCHAR buffer[256];
            pcre2_get_error_message(code, buffer, sizeof buffer);
            *error = "at " + std::to_string(offset) + ": " + reinterpret_cast<const char*>(buffer);
        }
        return std::nullopt;
    }
    auto c = std::make_shared<Code>();
    c->code = compiled;
    pcre2_jit_compile(compiled, PCRE2_JIT_COMPLETE);  // optional speed-up; plain matching still works without it
    c->context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(c->context, MatchLimit);
    pcre2_set_depth_limit(c->context, DepthLimit);
    pcre2_pattern_info(compiled, PCRE2_INFO_CAPTURECOUNT, &c->groups);
    uint32_t nameCount = 0, entrySize = 0;
    PCRE2_SPTR table = nullptr;
    pcre2_pattern_info(compiled, PCRE2_INFO_NAMECOUNT, &nameCount);
    pcre2_pattern_info(compiled, PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
    pcre2_pattern_info(compiled, PCRE2_INFO_NAMETABLE, &table);
    // Each entry of PCRE2's name table holds the group number in two bytes, high byte first, and
    // then the zero-terminated name. Bytes 0, 3, 'i', 'd', 0 name group 3 "id". The strings are
    // copied, so a match can carry the names without pointing into the compiled pattern.
    for (uint32_t i = 0; i < nameCount; ++i) {
        PCRE2_SPTR entry = table + i * entrySize;
        size_t number = (static_cast<size_t>(entry[0]) << 8) | entry[1];
        c->names.emplace_back(reinterpret_cast<const char*>(entry + 2), number);
    }
    Regex r;
    r.code_ = std::move(c);
    r.pattern_ = std::string(pattern);
    return r;
}

Regex::Regex(std::string_view pattern, RegexOptions options) {
    std::string error;
    auto r = TryCreate(pattern, options, &error);
    if (!r) throw ArgumentException("Invalid pattern '" + std::string(pattern) + "' " + error);
    *this = std::move(*r);
}

// The whole text is passed along with start, not a cut piece, so lookbehinds and anchors still see
// what comes before and the indexes count from the beginning of text. No match, a library error
// and a reached limit all come back alike, as success == false.
RegexMatch Regex::Match(std::string_view text, size_t start) const {
    RegexMatch m;
    if (start > text.size()) return m;
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code_->code, nullptr);
    int rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0, data,
                         code_->context);
    if (rc > 0) {
        PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
        m.success = true;
        m.groups.resize(code_->groups + 1);
        // rc is one more than the highest group that took part, and groups below it can still be
        // unset. For (a)|(b), the text "a" gives rc 2, leaving group 2 out of reach, while "b"
        // gives rc 3 with group 1 unset. Both stay in the list as unsuccessful, so groups.size()
        // always tells how many the pattern has.
        for (uint32_t i = 0; i <= code_->groups; ++i) {
            auto& g = m.groups[i];
            if (static_cast<int>(i) < rc && ov[2 * i] != PCRE2_UNSET) {
                g.success = true;
                g.index = ov[2 * i];
                g.length = ov[2 * i + 1] - ov[2 * i];
                g.value = std::string(text.substr(g.index, g.length));
            }
        }
        m.index = m.groups[0].index;
        m.length = m.groups[0].length;
        m.value = m.groups[0].value;
        m.names = code_->names;
    }
    pcre2_match_data_free(data);
    return m;
}

bool Regex::IsMatch(std::string_view text) const { return Match(text).success; }

std::vector<RegexMatch> Regex::Matches(std::string_view text) const {
    std::vector<RegexMatch> out;
    size_t pos = 0;
    // The test is <= so that an empty match at the very end is found: x* on "ab" matches at 0, 1
    // and 2, after which pos becomes 3.
    while (pos <= text.size()) {
        RegexMatch m = Match(text, pos);
        if (!m.success) break;
        size_t end = m.index + m.length;
        // An empty match moves on by one character so that the scan always advances.
        pos = m.length == 0 ? NextCharEnd(text, end) : end;
        out.push_back(std::move(m));
    }
    return out;
}

std::string Regex::Replace(std::string_view text,
                           const std::function<std::string(const RegexMatch&)>& evaluator) const {
    std::string out;
    size_t last = 0;
    // All matches are found before the evaluator first runs, and its output goes straight to the
    // result, so replaced text is not searched again.
    for (auto& m : Matches(text)) {
        out.append(text.substr(last, m.index - last));
        out += evaluator(m);
        last = m.index + m.length;
    }
    out.append(text.substr(last));
    return out;
}

std::string Regex::Replace(std::string_view text, std::string_view replacement) const {
    return Replace(text, [&](const RegexMatch& m) {
        std::string out;
        for (size_t i = 0; i < replacement.size(); ++i) {
            char c = replacement[i];
            if (c != '$' || i + 1 >= replacement.size()) {
                out += c;
                continue;
            }
            char n = replacement[i + 1];
            if (n == '$') {
                out += '$';
                ++i;
            } else if (n >= '0' && n <= '9') {
                // The longest run of digits that names a group.
                size_t j = i + 1, best = 0, bestEnd = 0, number = 0;
                // Reads at most three digits and remembers the last number that names a group.
                // With one capture group, "$12" yields group 1 followed by a literal 2. bestEnd
                // rather than best marks success, because group 0, the whole match, is valid.
                while (j < replacement.size() && replacement[j] >= '0' && replacement[j] <= '9' && j - i < 4) {
                    number = number * 10 + static_cast<size_t>(replacement[j] - '0');
                    ++j;
                    if (number < m.groups.size()) best = number, bestEnd = j;
                }
                if (bestEnd) {
                    out += m.group(best).value;
                    // The loop's ++i then moves to the first character after the digits used.
                    i = bestEnd - 1;
                } else {
                    out += c;
                }
            } else if (n == '{') {
                size_t close = replacement.find('}', i + 2);
                if (close == std::string_view::npos) {
                    out += c;
                    continue;
                }
                std::string_view name = replacement.substr(i + 2, close - i - 2);
                bool numeric = !name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos;
                const RegexMatch::Group* g = nullptr;
                if (numeric) {
                    size_t k = std::stoul(std::string(name));
                    if (k < m.groups.size()) g = &m.group(k);
                } else {
                    for (auto& [nm, idx] : m.names)
                        if (nm == name) g = &m.group(idx);
                }
                // A known group that took no part in the match adds nothing, as its value is
                // empty. An unknown one leaves the reference in the output: only '$' is added
                // here, and the later rounds copy the rest.
                if (g) {
                    out += g->value;
                    i = close;
                } else {
                    out += c;
                }
            } else {
                out += c;
            }
        }
        return out;
    });
}

std::vector<std::string> Regex::Split(std::string_view text) const {
    std::vector<std::string> out;
    size_t last = 0;
    for (auto& m : Matches(text)) {
        out.emplace_back(text.substr(last, m.index - last));
        // Captured groups go between the pieces: splitting "a1b" on (\d) gives "a", "1", "b".
        // Groups that did not take part are left out.
        for (size_t g = 1; g < m.groups.size(); ++g)
            if (m.groups[g].success) out.push_back(m.groups[g].value);
        last = m.index + m.length;
    }
    // The tail is added even when empty, so text without a match comes back as a single piece.
    out.emplace_back(text.substr(last));
    return out;
}

std::string Regex::Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
            case '*':
            case '+':
            case '?':
            case '|':
            case '{':
            case '}':
            case '[':
            case ']':
            case '(':
            case ')':
            case '^':
            case '$':
            case '.':
            // '#' and white space matter under IgnorePatternWhitespace, where unescaped they would
            // start a comment or be skipped.
            case '#':
            case ' ':
                out += '\\';
                out += c;
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

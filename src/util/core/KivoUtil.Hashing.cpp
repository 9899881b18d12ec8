/*
 * Computes MD5 digests of text and files, signs request parameters for the server, and escapes or
 * fills in text for URLs and mail. A signature is built by sorting the keys, joining the
 * URL-encoded values, adding the salt and hashing the result. Both sides must build the same text
 * byte for byte, so key order, value spelling and encoding all matter. The hashing functions
 * report failure as an empty string.
 */
#include <algorithm>
#include <fstream>

#include "core/logging/KivoLogger.h"
#include "engine/base/Digest.h"
#include "engine/base/Format.h"
#include "engine/base/Regex.h"
#include "engine/base/StringUtil.h"
#include "engine/base/Url.h"
#include "engine/base/Utf8.h"
#include "services/net/KivoNetworkingManager.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"

namespace {

std::string UrlEncode(std::string_view text) { return KivoNetworkingManager::UrlEncode(text); }

std::string ValueText(const KivoUtil::RequestValue& value) {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    if (auto* i = std::get_if<int64_t>(&value)) return Format("{0}", *i);
    // The capitalised spelling goes into the signed text, so changing it changes every signature
    // that contains a bool.
    if (auto* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
    return {};
}

// The signature's key order: the current culture's order, which for the keys in use (ASCII
// words) is an alphabetical order that ignores case first and puts lower case first on ties.
bool KeyLess(const std::string& a, const std::string& b) {
    int c = Str::CompareIgnoreCase(a, b);
    if (c != 0) return c < 0;
    // The keys differ at most in case here. Lower case letters have the higher ASCII codes ('a' is
    // 97, 'A' is 65), so the larger character sorts first.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) return a[i] > b[i];
    return a.size() < b.size();
}

}  // namespace

std::string KivoUtil::CalcMD5(std::string_view text) {
    try {
        std::string ascii;
        ascii.reserve(text.size());
        // Utf8::Next moves pos forward, which is why the loop has no step of its own.
        for (size_t pos = 0; pos < text.size();) {
            char32_t c = Utf8::Next(text, pos);
            // Each character outside ASCII becomes one question mark, however many bytes it takes:
            // "né" is hashed as "n?". Different texts can therefore share a digest.
            ascii += c <= 127 ? static_cast<char>(c) : '?';
        }
        return Md5Hex(ascii);
    } catch (const std::exception& e) {
        KivoLogger::LogError(std::string("KivoUtil.CalcMD5 : Threw exception : ") + e.what());
        return {};
    }
}

// Reads in blocks, so a large file is never held in memory whole. An empty path, a file that won't
// open and a read error all give an empty string, while an empty file still gives a digest.
std::string KivoUtil::CalcMD5FromFile(const std::string& path) {
    if (path.empty()) return {};
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return {};
        DigestHasher hasher(DigestAlgorithm::Md5);
        char buffer[16384];
        while (in) {
            in.read(buffer, sizeof buffer);
            // The last block is usually short and sets the stream's fail state, so the count read
            // decides what is hashed, not the state.
            if (in.gcount() > 0) hasher.Update(std::string_view(buffer, static_cast<size_t>(in.gcount())));
        }
        // Reaching the end sets only the eof and fail bits; bad means a real read error, and a
        // digest of half a file must not be returned.
        if (in.bad()) return {};
        return hasher.FinishHex();
    } catch (const std::exception&) {
        return {};
    }
}

// For the values b=2 and a=1, the form with keys hashes "a=1&b=2" plus the salt, and the form
// without keys hashes "12" plus the salt. A null value is left out of both, but only the form with
// keys logs it.
std::string KivoUtil::CalcServerSignatureFromDictionary(const RequestParameters& parameters, bool includeEncodedValues,
                                                        std::string_view salt) {
    std::vector<std::string> keys = parameters.Keys();
    std::stable_sort(keys.begin(), keys.end(), KeyLess);
    std::string text;
    for (size_t i = 0; i < keys.size(); ++i) {
        const RequestValue& value = parameters.Get(keys[i]);
        bool missing = std::holds_alternative<std::monostate>(value);
        if (includeEncodedValues) {
            if (missing) {
                KivoLogger::LogErrorFormat(
                    "The following dictionary value for the Server Signature is null and cannot be encoded: {0}",
                    keys[i]);
                continue;
            }
            if (i > 0) text += '&';
            text += keys[i];
            text += '=';
            text += UrlEncode(ValueText(value));
        } else if (!missing) {
            text += UrlEncode(ValueText(value));
        }
    }
    text += salt;
    return CalcMD5(text);
}

// Returns nullopt when the pattern can't be compiled, nothing matches, or the first group took no
// part in the match.
std::optional<std::string> KivoUtil::GetUrlParamByName(std::string_view name, std::string_view url) {
    std::string pattern = Str::Replace(URL_PARAM_REGEX_FORMAT, "{0}", name);
    auto regex = Regex::TryCreate(pattern, RegexOptions::IgnoreCase);
    if (!regex) return std::nullopt;
    RegexMatch match = regex->Match(url);
    if (!match || !match.group(1).success) return std::nullopt;
    return match.group(1).value;
}

std::string KivoUtil::EscapeLongDataString(std::string_view text) {
    constexpr size_t PIECE = 2000;
    std::string out;
    size_t length = Utf8::Length(text);
    // Escapes at most 2000 characters at a time and joins the results: a text of 4500 is cut at 0,
    // 2000 and 4000. Positions come from the Utf8 helpers rather than from byte offsets.
    for (size_t start = 0; start < length; start += PIECE)
        out += Url::EscapeDataString(Utf8::Substring(text, start, PIECE));
    return out;
}

std::string KivoUtil::EscapeStringForEmail(std::string_view text) {
    // Form escaping writes a space as '+' and a real plus as %2B, so each '+' left at this point
    // stands for a space.
    return Str::Replace(Url::EscapeForm(text), "+", "%20");
}

void KivoUtil::ReplaceStringBuilderDataParameters(std::string& builder) {
    // The values are functions so that a lookup, which may call into Java or analytics, runs only
    // when its placeholder occurs in the text.
    const std::pair<std::string_view, std::function<std::string()>> placeholders[] = {
        {"[appVersion]", [] { return versionFull(); }},
        {"[appLanguage]", [] { return KivoLocalization::currentLoadedLanguage(); }},
        {"[deviceRegion]", [] { return GetCountryCode(false); }},
        {"[deviceOsVersion]", [] { return GetDeviceOSVersion(); }},
        {"[treasureDataId]", [] { return GetTreasureId(); }},
        {"[deviceId]", [] { return GetDeviceId(); }},
        {"[deviceModel]", [] { return GetDeviceModel(); }},
    };
    for (const auto& [placeholder, value] : placeholders)
        if (builder.find(placeholder) != std::string::npos)
            builder = Str::Replace(builder, placeholder, UrlEncode(value()));
}

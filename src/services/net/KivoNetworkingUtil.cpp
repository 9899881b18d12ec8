#include "services/net/KivoNetworkingUtil.h"

#include <vector>

#include "engine/base/StringUtil.h"
#include "engine/base/Url.h"

namespace {

// The query's own separators and "," (lists in one value) stay readable; everything else that is
// not unreserved is escaped so that a value can never add or break pairs.
std::string EscapeKeepingCommas(std::string_view text) { return Str::Replace(Url::EscapeDataString(text), "%2C", ","); }

}  // namespace

std::string KivoNetworkingUtil::SetQueryParameter(std::string_view url, std::string_view name, std::string_view value) {
    size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0) return std::string(url);
    std::string scheme = Str::ToLowerInvariant(url.substr(0, schemeEnd));
    std::string_view rest = url.substr(schemeEnd + 3);

    std::string_view fragment;
    if (size_t hash = rest.find('#'); hash != std::string_view::npos) {
        fragment = rest.substr(hash);
        rest = rest.substr(0, hash);
    }
    std::string_view query;
    bool hasQuery = false;
    if (size_t q = rest.find('?'); q != std::string_view::npos) {
        query = rest.substr(q + 1);
        rest = rest.substr(0, q);
        hasQuery = true;
    }
    (void)hasQuery;
    size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    std::string path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    if (authority.empty()) return std::string(url);

    std::string host(authority), port;
    if (size_t colon = authority.rfind(':');
        colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        host = std::string(authority.substr(0, colon));
        port = std::string(authority.substr(colon + 1));
    }
    host = Str::ToLowerInvariant(host);
    if ((scheme == "http" && port == "80") || (scheme == "https" && port == "443")) port.clear();

    std::vector<std::string> pairs;
    bool replaced = false;
    std::string newPair = EscapeKeepingCommas(name) + "=" + EscapeKeepingCommas(value);
    for (auto& pair : Str::Split(query, '&')) {
        if (pair.empty()) continue;
        std::string rawName = pair.substr(0, pair.find('='));
        auto decoded = Url::Unescape(rawName, true);
        if (decoded && *decoded == name) {
            if (!replaced) pairs.push_back(newPair);
            replaced = true;
            continue;
        }
        pairs.push_back(pair);
    }
    if (!replaced) pairs.push_back(newPair);

    std::string out = scheme + "://" + host;
    if (!port.empty()) out += ":" + port;
    out += path;
    out += "?" + Str::Join("&", pairs);
    out += fragment;
    return out;
}

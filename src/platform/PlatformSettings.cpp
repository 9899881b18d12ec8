/*
 * Builds the settings from a shipped JSON file and a user's overlay, and holds the one set in
 * force. Load reads both files and hands their texts to FromText, which parses, validates, merges
 * and validates again, so the shipped text must pass alone and the result must pass once more.
 * Unusable files and members end in a SettingsException. Loading does not change what current()
 * returns: the result has to go through SetCurrent, and until then current() is a default object
 * with an empty root and an empty cipher key.
 */
#include "platform/PlatformSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Format.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Files.h"

namespace {

PlatformSettings& Current() {
    static PlatformSettings settings;
    // Registers once, on the first call. The hook assigns into the same static object, so
    // references handed out by current() stay valid and read defaults after a reset.
    static const bool resets = (StaticReset::Register([] { Current() = PlatformSettings(); }), true);
    (void)resets;
    return settings;
}

/// Objects merge member by member; anything else in the overlay replaces.
void Overlay(JsonValue& base, const JsonValue& over) {
    if (!base.isObject() || !over.isObject()) {
        base = over;
        return;
    }
    for (const auto& [key, value] : over.object()) {
        JsonValue* existing = base.Find(key);
        // Only two objects under one key are descended into: {"services":{"a":"1","b":"2"}} with
        // {"services":{"b":"3"}} laid over it keeps a as "1" and makes b "3". An array is replaced
        // whole, not joined.
        if (existing && existing->isObject() && value.isObject()) {
            Overlay(*existing, value);
        } else {
            base.Set(key, value);
        }
    }
}

JsonValue ParseObject(std::string_view text, std::string_view name) {
    std::string error;
    auto parsed = JsonValue::TryParse(text, &error);
    if (!parsed) throw SettingsException(Format("settings {0}: not JSON: {1}", name, error));
    if (!parsed->isObject()) throw SettingsException(Format("settings {0}: the top level must be an object", name));
    return std::move(*parsed);
}

// Far above any real settings file.
constexpr size_t kMaxSettingsBytes = 1u << 20;

// Only a regular file is read, and only so far: a device or a pipe named as the settings would
// otherwise be read for ever, or block the start where no signal can end it.
std::string ReadFile(const std::string& path) {
    // O_NONBLOCK lets the open of a pipe return without a writer, so the check for a regular file
    // is reached.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw SettingsException(Format("settings {0}: cannot be read: {1}", path, std::strerror(errno)));
    struct stat st {};
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the path is renamed meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw SettingsException(Format("settings {0}: not a regular file", path));
    }
    std::string text;
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Kept before close, which may set errno itself and so change the reason given.
            int err = errno;
            ::close(fd);
            throw SettingsException(Format("settings {0}: cannot be read: {1}", path, std::strerror(err)));
        }
        if (n == 0) break;
        text.append(buf, size_t(n));
        // Tested after each append, so the text goes at most one buffer past the limit; a file of
        // exactly 1048576 bytes still passes.
        if (text.size() > kMaxSettingsBytes) {
            ::close(fd);
            throw SettingsException(Format("settings {0}: larger than {1} bytes", path, kMaxSettingsBytes));
        }
    }
    ::close(fd);
    return text;
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

enum class Kind { Text, Boolean, Object, TextArray, Value, AdParam };

// Every member of the settings with the kind it must have; `*` stands for any member of an
// object. Members not named here are left alone.
struct MemberKind {
    std::string_view path;
    Kind kind;
};
// Validate splits a path at its first dot into a section and one member, so deeper paths do not
// work here. A section needs an entry of its own, because its members' entries pass over a section
// that is no object. Being listed does not make a member required.
constexpr MemberKind kMembers[] = {
    {"salts", Kind::Object},
    {"salts.*", Kind::Text},
    {"services", Kind::Object},
    {"services.*", Kind::Text},
    {"social", Kind::Object},
    {"social.pageUrl", Kind::Text},
    {"support", Kind::Object},
    {"support.email", Kind::Text},
    {"support.apiKey", Kind::Text},
    {"leagues", Kind::Object},
    {"leagues.championsTiers", Kind::Boolean},
    {"playerProfile", Kind::Object},
    {"playerProfile.reportCard", Kind::Boolean},
    {"remoteConfig", Kind::Object},
    {"remoteConfig.*", Kind::Value},
    {"adParams", Kind::Object},
    {"adParams.*", Kind::AdParam},
    {"identity", Kind::Object},
    {"identity.*", Kind::Text},
    {"dataRights", Kind::Object},
    {"dataRights.resultsPage", Kind::Text},
    {"analytics", Kind::Object},
    {"analytics.eventDataApiKey", Kind::Text},
    {"analytics.attributionDevKey", Kind::Text},
    {"ads", Kind::Object},
    {"ads.placeholderInterstitials", Kind::Boolean},
    {"ads.placeholderBanners", Kind::Boolean},
    {"crossPromo", Kind::Object},
    {"crossPromo.tokenHosts", Kind::TextArray},
    {"gameServices", Kind::Object},
    {"gameServices.enabled", Kind::Boolean},
};

// An empty array counts as an array of texts, since no item fails the test. Null matches no kind,
// so an overlay cannot clear a listed member by setting it to null.
bool HasKind(const JsonValue& v, Kind kind) {
    auto textArray = [](const JsonValue& a) {
        if (!a.isArray()) return false;
        for (const JsonValue& item : a.array())
            if (!item.isString()) return false;
        return true;
    };
    switch (kind) {
        case Kind::Text:
            return v.isString();
        case Kind::Boolean:
            return v.isBool();
        case Kind::Object:
            return v.isObject();
        case Kind::TextArray:
            return textArray(v);
        case Kind::Value:
            return !v.isNull();
        case Kind::AdParam:
            return v.isString() || v.isNumber() || v.isBool() || textArray(v);
    }
    return false;
}

std::string_view KindName(Kind kind) {
    switch (kind) {
        case Kind::Text:
            return "a text";
        case Kind::Boolean:
            return "true or false";
        case Kind::Object:
            return "an object";
        case Kind::TextArray:
            return "an array of texts";
        case Kind::Value:
            return "a value";
        case Kind::AdParam:
            return "a text, a number, true or false or an array of texts";
    }
    return "";
}

}  // namespace

const PlatformSettings& PlatformSettings::current() { return Current(); }

// Assigns into the object that current() refers to, so references taken earlier see the new
// settings.
void PlatformSettings::SetCurrent(PlatformSettings settings) { Current() = std::move(settings); }

// Empty when neither variable gives a base, which Load takes as having no user file.
std::string PlatformSettings::DefaultUserFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    // A relative path is not a base directory (the XDG rules say to ignore it).
    if (config && *config == '/') {
        base = config;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return (base / "corvane" / FILE_NAME).string();
}

PlatformSettings PlatformSettings::Load(const std::string& shippedFile, const std::string& overlayFile) {
    std::string shipped = ReadFile(shippedFile);
    std::string overlayPath = overlayFile.empty() ? DefaultUserFile() : overlayFile;
    std::string overlay;
    std::error_code ec;
    // A named file must be there; the user's default file only when it is.
    if (!overlayFile.empty() || (!overlayPath.empty() && std::filesystem::exists(overlayPath, ec))) {
        overlay = ReadFile(overlayPath);
        // FromText takes an empty overlay for none at all, so an empty file is refused here or it
        // would be passed over silently.
        if (IsBlank(overlay)) throw SettingsException(Format("settings {0}: the file is empty", overlayPath));
    }
    return FromText(shipped, overlay, shippedFile, overlayPath);
}

PlatformSettings PlatformSettings::FromText(std::string_view shipped, std::string_view overlay,
                                            std::string_view shippedName, std::string_view overlayName) {
    PlatformSettings s;
    s.root_ = ParseObject(shipped, shippedName);
    // Done before the merge so that an error names the shipped file, and an overlay cannot make up
    // for a cipher key missing there.
    s.Validate(shippedName);
    if (!overlay.empty()) {
        JsonValue over = ParseObject(overlay, overlayName);
        Overlay(s.root_, over);
        // The merge can replace any member, the cipher key included. The shipped text has already
        // passed, so a failure now comes from the overlay.
        s.Validate(overlayName);
    }
    // Taken after the merge, so an overlay's key wins.
    s.saveCipherKey_ = s.root_.GetString("saveCipherKey");
    return s;
}

void PlatformSettings::Validate(std::string_view name) const {
    const JsonValue& key = root_["saveCipherKey"];
    if (!key.isString())
        throw SettingsException(
            Format("settings {0}: saveCipherKey must be a text of {1} ASCII characters", name, CIPHER_KEY_LENGTH));
    std::string_view text = key.StringView();
    bool ascii = true;
    // Accepts space through '~'. The cast keeps the comparison the same whether char is signed or
    // not; bytes of a non-ASCII UTF-8 letter are refused.
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f;
    // The value itself never goes into a message.
    if (text.size() != CIPHER_KEY_LENGTH || !ascii)
        throw SettingsException(Format("settings {0}: saveCipherKey must be {1} printable ASCII characters, not {2}",
                                       name, CIPHER_KEY_LENGTH,
                                       ascii ? Format("{0}", text.size()) : std::string("other characters")));
    for (const MemberKind& m : kMembers) {
        size_t dot = m.path.find('.');
        // Without a dot, substr(0, npos) is the whole path, so this lookup serves both "salts" and
        // "salts.*". A missing section is allowed.
        const JsonValue* section = root_.Find(std::string(m.path.substr(0, dot)));
        if (!section) continue;
        if (dot == std::string_view::npos) {
            if (!HasKind(*section, m.kind))
                throw SettingsException(Format("settings {0}: {1} must be {2}", name, m.path, KindName(m.kind)));
            continue;
        }
        if (!section->isObject()) continue;  // reported by the section's own entry
        std::string_view member = m.path.substr(dot + 1);
        for (const auto& [key, value] : section->object()) {
            // For "support.email" only that key is tested, for "salts.*" each member is, and the
            // message names the actual key rather than the star.
            if (member != "*" && key != member) continue;
            if (!HasKind(value, m.kind))
                throw SettingsException(
                    Format("settings {0}: {1}.{2} must be {3}", name, m.path.substr(0, dot), key, KindName(m.kind)));
        }
    }
}

std::string PlatformSettings::salt(std::string_view name) const { return root_["salts"].GetString(name); }

std::string PlatformSettings::service(std::string_view name) const { return root_["services"].GetString(name); }

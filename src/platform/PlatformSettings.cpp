#include "platform/PlatformSettings.h"

#include <cstdlib>
#include <filesystem>

#include "engine/base/Format.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Files.h"

namespace {

PlatformSettings& Current() {
    static PlatformSettings settings;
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

std::string ReadFile(const std::string& path) {
    auto text = Files::ReadAbsolute(path);
    if (!text) throw SettingsException(Format("settings {0}: cannot be read", path));
    return std::move(*text);
}

}  // namespace

const PlatformSettings& PlatformSettings::current() { return Current(); }

void PlatformSettings::SetCurrent(PlatformSettings settings) { Current() = std::move(settings); }

std::string PlatformSettings::DefaultUserFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (config && *config) {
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
    std::string overlayPath = overlayFile;
    std::string overlay;
    if (overlayPath.empty()) {
        overlayPath = DefaultUserFile();
        std::error_code ec;
        if (!overlayPath.empty() && std::filesystem::is_regular_file(overlayPath, ec)) overlay = ReadFile(overlayPath);
    } else {
        overlay = ReadFile(overlayPath);
    }
    return FromText(shipped, overlay, shippedFile, overlayPath);
}

PlatformSettings PlatformSettings::FromText(std::string_view shipped, std::string_view overlay,
                                            std::string_view shippedName, std::string_view overlayName) {
    PlatformSettings s;
    s.root_ = ParseObject(shipped, shippedName);
    s.Validate(shippedName);
    if (!overlay.empty()) {
        JsonValue over = ParseObject(overlay, overlayName);
        Overlay(s.root_, over);
        s.Validate(overlayName);
    }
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
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f;
    // The value itself never goes into a message.
    if (text.size() != CIPHER_KEY_LENGTH || !ascii)
        throw SettingsException(Format("settings {0}: saveCipherKey must be {1} printable ASCII characters, not {2}",
                                       name, CIPHER_KEY_LENGTH,
                                       ascii ? Format("{0}", text.size()) : std::string("other characters")));
    for (const char* section : {"salts", "services", "remoteConfig", "adParams"}) {
        const JsonValue& v = root_[section];
        if (!v.isNull() && !v.isObject())
            throw SettingsException(Format("settings {0}: {1} must be an object", name, section));
    }
    for (const char* section : {"salts", "services"}) {
        for (const auto& [member, value] : root_[section].isObject() ? root_[section].object() : JsonValue::Object{})
            if (!value.isString())
                throw SettingsException(Format("settings {0}: {1}.{2} must be a text", name, section, member));
    }
}

std::string PlatformSettings::salt(std::string_view name) const { return root_["salts"].GetString(name); }

std::string PlatformSettings::service(std::string_view name) const { return root_["services"].GetString(name); }

#pragma once
#include <string>
#include <string_view>

#include "engine/base/Exception.h"
#include "engine/base/Json.h"

/// A settings file that cannot be used: the message names the file and the reason in one line.
CORVANE_EXCEPTION(SettingsException, Exception)

/// The app's configuration and secrets: the shipped `settings.json` with a user's file laid over
/// it (objects merge member by member, anything else replaces). Secrets are read from here only
/// and never logged.
class PlatformSettings {
  public:
    static constexpr std::string_view FILE_NAME = "settings.json";
    static constexpr size_t CIPHER_KEY_LENGTH = 8;

    /// The settings in force; the shipped defaults are not read until `Load`.
    static const PlatformSettings& current();
    static void SetCurrent(PlatformSettings settings);

    /// `$XDG_CONFIG_HOME/corvane/settings.json`, else `~/.config/corvane/settings.json`.
    static std::string DefaultUserFile();

    /// Reads `shippedFile` and lays `overlayFile` over it. An empty overlay means the default
    /// user file, used only when it exists; a named overlay must exist. Throws SettingsException.
    static PlatformSettings Load(const std::string& shippedFile, const std::string& overlayFile);
    /// The same from texts (tests); `overlayName` names the overlay in messages.
    static PlatformSettings FromText(std::string_view shipped, std::string_view overlay = {},
                                     std::string_view shippedName = "settings.json",
                                     std::string_view overlayName = "settings overlay");

    /// Eight ASCII characters: the key and the IV of the save cipher.
    const std::string& saveCipherKey() const { return saveCipherKey_; }
    /// A salt by name (`salts.NAME`); empty when none is set.
    std::string salt(std::string_view name) const;
    /// A service's address (`services.NAME`); empty when none is set.
    std::string service(std::string_view name) const;
    const JsonValue& remoteConfig() const { return root_["remoteConfig"]; }
    const JsonValue& adParams() const { return root_["adParams"]; }
    const JsonValue& root() const { return root_; }

  private:
    void Validate(std::string_view name) const;
    JsonValue root_ = JsonValue::MakeObject();
    std::string saveCipherKey_;
};

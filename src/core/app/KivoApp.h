#pragma once
#include <string>
#include <string_view>

/// How the app was asked to start.
struct KivoAppOptions {
    /// A settings file laid over the shipped one; empty for the user's default file, when it exists.
    std::string settingsFile;
    /// The link the app was opened with (empty for none).
    std::string launchUrl;
};

/// Starting the app on a host that is up and has its content roots and data folder: the settings
/// and their secrets, the device's plug-ins, the launch link, and the first scene. The loading
/// scene loads the main scene, whose game manager then drives everything else.
class KivoApp {
  public:
    static constexpr std::string_view LOADING_SCENE = "scenes/Loading";
    static constexpr std::string_view MAIN_SCENE = "scenes/Main";

    /// Empty on success, else one line that says what stopped the start (a settings file that
    /// cannot be used, a first scene that cannot be loaded). Nothing in the data folder is touched
    /// before the settings have been read.
    static std::string Start(const KivoAppOptions& options);
    /// Reads the settings and hands their secrets on, without loading a scene (the driver and
    /// tests that build their own scene). Throws SettingsException.
    static void ApplySettings(const std::string& settingsFile);
};

/*
 * Brings the app up in a fixed order: the settings and the save cipher key, then the plug-ins and
 * the launch link, then the first scene. Start turns a SettingsException into its returned
 * message, while ApplySettings lets it through to a direct caller.
 */
#include "core/app/KivoApp.h"

#include "core/storage/KivoPlayerPrefs.h"
#include "engine/base/Format.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "platform/DesktopDevice.h"
#include "platform/DesktopPlugins.h"
#include "platform/PlatformSettings.h"

void KivoApp::ApplySettings(const std::string& settingsFile) {
    auto shipped = Resources::FindFileWithExtension("settings", ".json");
    if (!shipped) throw SettingsException("settings: the shipped settings.json is missing from the content folder");
    PlatformSettings::SetCurrent(PlatformSettings::Load(*shipped, settingsFile));
    // Reads the settings made current one line above, so the two calls cannot be swapped.
    KivoPlayerPrefs::SetCipherKey(PlatformSettings::current().saveCipherKey());
}

std::string KivoApp::Start(const KivoAppOptions& options) {
    try {
        ApplySettings(options.settingsFile);
    } catch (const SettingsException& e) {
        return e.message();
    }
    DesktopPlugins::Install();
    DesktopDevice::SetLaunchUrl(options.launchUrl);
    bool hasLoadingScene = Resources::FindFileWithExtension(LOADING_SCENE, ".xml").has_value();
    std::string_view first = hasLoadingScene ? LOADING_SCENE : MAIN_SCENE;
    if (!SceneManager::instance().LoadScene(first)) return Format("the first scene ({0}) could not be loaded", first);
    return {};
}

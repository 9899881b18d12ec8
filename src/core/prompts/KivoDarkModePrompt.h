#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "core/app/KivoISaveable.h"

/// Suggests dark mode once, to a player who starts the app at night.
class KivoDarkModePrompt : public KivoISaveable {
  public:
    static constexpr const char* DARK_MODE_SHOWN_KEY = "DarkModeShown";
    static constexpr const char* DARK_MODE_SETTINGS_ID = "DarkMode";
    /// A game with tall message boxes sets a tall picture.
    std::string messageBoxIconPath = "Message Box Images/img_messagebox_dark_mode";

    bool hasShownDarkModePrompt = false;

    bool AttemptToShowDarkModeMessageBox(bool darkModeAvailable, bool existingUser);
    void ShowDarkModeMessageBox(std::function<void()> onDismissed);
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    /// Hours 20 to 5 of the device clock.
    static bool IsNight();
};

/// Suggests turning dark mode off again, once, to a player who took it and starts in the daytime.
class KivoDisableDarkModePrompt : public KivoISaveable {
  public:
    static constexpr const char* DISABLE_DARK_MODE_SHOWN_KEY = "DisableDarkModeShown";

    bool hasShownDisableDarkModePrompt = false;

    bool AttemptShowDisableDarkModeMessageBox(bool darkModeAvailable, bool enablePromptShown, bool darkModeOn);
    void ShowDisableDarkModeMessageBox(std::function<void()> onDismissed);
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};

#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Delegate.h"

/// What the app believes about the phone it runs on, answered from the desktop: an Android
/// device at API level 34, the user's country from the locale, a files directory that is the
/// data folder. Also the links the app is opened with and the outside programs it may start.
class DesktopDevice {
  public:
    static constexpr std::string_view PLATFORM_NAME = "Android";
    static constexpr int SDK_LEVEL = 34;
    static constexpr std::string_view OS_RELEASE = "14";
    static constexpr std::string_view PACKAGE_NAME = "app.corvane.desktop";
    static constexpr std::string_view LINK_SCHEME = "corvane://";

    /// A bare two-letter country code ("US") from LC_ALL, LC_MESSAGES or LANG; "US" when none.
    static std::string CountryCode();
    /// The locale's language code ("en"), "en" when none.
    static std::string LanguageCode();
    /// The data folder the host opened; empty before that.
    static std::string FilesDirectory();
    /// The files folder of an Android install of the app. Nothing lives there on a desktop: it
    /// is only ever a place to look, and a file found there is not ours.
    static std::string AndroidFilesDirectory();

    /// The app's version ("1.2.3") and its version code (1.2.3 gives 10203), as the package says.
    static std::string VersionName();
    static int VersionCode();

    /// The link the app was started with (empty for none).
    static const std::string& launchUrl();
    static void SetLaunchUrl(std::string url);
    /// A link that opens the running app; listeners hear it on the main thread.
    static void OpenDeepLink(std::string url);
    static Multicast<void(const std::string&)>& onDeepLinkActivated();

    /// The "data" text of the intent that opened the app (a tapped notification); empty for none.
    static const std::string& launchNotificationData();
    static void SetLaunchNotificationData(std::string data);

    /// Opens a web page, a mail form or a shipped page with `xdg-open`: one argument, no shell.
    /// Only http, https, mailto and file links inside `allowedFolder` (when given) are opened;
    /// false for anything else or when no opener exists.
    /// The shipped pages of the content (its `pages` folder) are always allowed.
    static bool OpenUrl(std::string_view url, std::string_view allowedFolder = {});
    /// Hears each link that was allowed but found no program to open it, so that the app can say
    /// so and show where the page is; the game sets it, tests and tools leave it unset.
    static Multicast<void(const std::string&)>& onOpenFailed();
    /// A mail link with only its address and the fields a mail may be started with (to, cc, bcc,
    /// subject, body): a link from a page must not make the mail program attach a file.
    static std::string SafeMailLink(std::string_view link);
    /// The file:// address of a shipped page (`page` relative to the content's `pages` folder, never
    /// out of it); empty when no content folder holds it. A desktop has no app store: its store and
    /// social links lead to these.
    static std::string ShippedPageUrl(std::string_view page);
    /// Shows a desktop notification through `notify-send` where it exists.
    static bool ShowNotification(std::string_view title, std::string_view body);

    /// Whether a program is on the PATH.
    static bool HasProgram(std::string_view program);
    /// Runs a program with its arguments as they are (no shell), waits for it and collects its
    /// standard output; answers its exit status, or -1 when it could not be started. Blocks: for
    /// worker threads.
    static int RunForOutput(const std::vector<std::string>& argv, std::string& output);

    /// Between runs of the app in one process.
    static void Reset();
};

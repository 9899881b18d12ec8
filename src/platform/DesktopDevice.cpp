/*
 * Answers on a desktop what a phone would tell the app: country, language, version, files folder,
 * launch data and deep links. Locale facts come from environment variables, while links and
 * notifications are handed to desktop programs started without a shell. Launch data and the two
 * event lists live in one DeviceState, which Reset empties. OpenUrl filters a link before anything
 * is started, and raises onOpenFailed only for a permitted link whose opener did not start.
 */
#include "platform/DesktopDevice.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/base/Format.h"
#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "engine/host/Application.h"
#include "engine/host/Files.h"
#include "engine/net/MainThread.h"
#include "engine/scene/Resources.h"

extern char** environ;

namespace {

struct DeviceState {
    std::string launchUrl;
    std::string notificationData;
    Multicast<void(const std::string&)> onDeepLink;
    Multicast<void(const std::string&)> onOpenFailed;
};

DeviceState& State() {
    static DeviceState state;
    // Runs once, on the first use of the state, so the reset is registered a single time however
    // often State() is called.
    static const bool resets = (StaticReset::Register([] { DesktopDevice::Reset(); }), true);
    (void)resets;
    return state;
}

/// "en_GB.UTF-8" or "de_DE@euro": the part after the first underscore, up to "." or "@".
std::string LocaleName() {
    // The first variable that names a real locale wins and is returned whole; the callers cut it
    // up. With LC_ALL=C and LANG=en_GB.UTF-8 the result is "en_GB.UTF-8".
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v && std::string_view(v) != "C" && std::string_view(v) != "POSIX") return v;
    }
    return {};
}

bool IsAlpha2(std::string_view s) {
    // isalpha is undefined for negative values, which a plain char can have, hence the casts.
    return s.size() == 2 && std::isalpha(static_cast<unsigned char>(s[0])) &&
           std::isalpha(static_cast<unsigned char>(s[1]));
}

bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    for (const std::string& dir : Str::Split(path, ':')) {
        // An empty entry would turn into a path from the root directory, so it is skipped.
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
    }
    return false;
}

/// Starts a program with its arguments as they are (no shell) and reaps it in the background.
bool Spawn(const std::vector<std::string>& argv) {
    // True means only that the program was started; its exit status is not looked at.
    if (argv.empty() || !OnPath(argv[0].c_str())) return false;
    std::vector<char*> args;
    // The pointers borrow the strings of argv, which must outlive the spawn call. The list has to
    // end in a null pointer.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // An exited child stays a zombie until someone waits for it. The wait has its own thread so
    // that the caller is not held up.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace

std::string DesktopDevice::CountryCode() {
    std::string locale = LocaleName();
    size_t underscore = locale.find('_');
    if (underscore != std::string::npos) {
        std::string country = locale.substr(underscore + 1, 2);
        // "es_419" yields "41", which is not two letters and so gives no country.
        if (IsAlpha2(country)) return Str::ToUpperInvariant(country);
    }
    // As a device reports it: no country in the locale is no country, which the consent rules treat as the EU.
    return {};
}

std::string DesktopDevice::LanguageCode() {
    std::string locale = LocaleName();
    // Cuts at the first "_", "." or "@", or keeps it all if there is none: "de_DE@euro" gives
    // "de". "C.UTF-8" leaves one letter, too short for a language, and falls back to "en".
    std::string language = locale.substr(0, std::min(locale.find_first_of("_.@"), locale.size()));
    if (language.size() >= 2 && language.size() <= 3) return Str::ToLowerInvariant(language);
    return "en";
}

std::string DesktopDevice::FilesDirectory() {
    Files* files = Files::current();
    return files ? files->root() : std::string();
}

std::string DesktopDevice::AndroidFilesDirectory() { return Format("/data/user/0/{0}/files/", PACKAGE_NAME); }

std::string DesktopDevice::VersionName() { return Application::version(); }

int DesktopDevice::VersionCode() {
    int code = 0;
    std::vector<std::string> parts = Str::Split(Application::version(), '.');
    for (size_t i = 0; i < 3; ++i) {
        int part = i < parts.size() ? std::atoi(parts[i].c_str()) : 0;
        // Two decimal digits for each of three parts: "1.4.2" gives 10402, and "2.10" gives 21000
        // as the absent part is 0. The clamp keeps a large part from spilling into the one before
        // it, so "1.150.3" gives 19903.
        code = code * 100 + std::clamp(part, 0, 99);
    }
    return code;
}

const std::string& DesktopDevice::launchUrl() { return State().launchUrl; }

void DesktopDevice::SetLaunchUrl(std::string url) { State().launchUrl = std::move(url); }

void DesktopDevice::OpenDeepLink(std::string url) {
    // Listeners run from the main thread's queue, not inside this call. The state is looked up at
    // that time, so listeners removed by Reset are not called.
    MainThread::Post([url = std::move(url)] { State().onDeepLink(url); });
}

Multicast<void(const std::string&)>& DesktopDevice::onDeepLinkActivated() { return State().onDeepLink; }

const std::string& DesktopDevice::launchNotificationData() { return State().notificationData; }

void DesktopDevice::SetLaunchNotificationData(std::string data) { State().notificationData = std::move(data); }

namespace {
// Whether the file link names a file inside the folder.
bool FileLinkInside(const std::string& link, const std::string& folderPath) {
    std::error_code ec;
    auto file = std::filesystem::weakly_canonical(link.substr(7), ec);
    auto folder = std::filesystem::weakly_canonical(folderPath, ec);
    auto rel = file.lexically_relative(folder);
    return !ec && !rel.empty() && *rel.begin() != ".." && std::filesystem::is_regular_file(file, ec);
}
}  // namespace

std::string DesktopDevice::ShippedPageUrl(std::string_view page) {
    const std::filesystem::path rel{std::string(page)};
    // Joining an absolute path to a root would discard the root, so such a page is turned down.
    if (page.empty() || rel.is_absolute()) return {};
    for (const auto& part : rel)
        if (part == "..") return {};
    // The first root that has the page wins; an empty result means none has it.
    for (const std::string& root : Resources::roots()) {
        std::error_code ec;
        const auto file = std::filesystem::absolute(std::filesystem::path(root) / "pages" / rel, ec);
        if (!ec && std::filesystem::is_regular_file(file, ec)) return "file://" + file.string();
    }
    return {};
}

bool DesktopDevice::OpenUrl(std::string_view url, std::string_view allowedFolder) {
    std::string link(url);
    bool allowed = Str::StartsWithIgnoreCase(link, "https://") || Str::StartsWithIgnoreCase(link, "http://") ||
                   Str::StartsWithIgnoreCase(link, "mailto:");
    if (!allowed && Str::StartsWith(link, "file://")) {
        // The caller's folder is tried first, then the "pages" folder under each resource root,
        // the same place ShippedPageUrl looks in.
        if (!allowedFolder.empty()) allowed = FileLinkInside(link, std::string(allowedFolder));
        for (const std::string& root : Resources::roots())
            if (!allowed) allowed = FileLinkInside(link, (std::filesystem::path(root) / "pages").string());
    }
    // A leading "-" would read as an option of the opener.
    if (!allowed || link.find_first_of("\n\r") != std::string::npos) return false;
    if (Str::StartsWithIgnoreCase(link, "mailto:")) link = SafeMailLink(link);
    if (Spawn({"xdg-open", link})) return true;
    onOpenFailed().Invoke(link);
    return false;
}

Multicast<void(const std::string&)>& DesktopDevice::onOpenFailed() { return State().onOpenFailed; }

// Keeps the address and the five known fields. "mailto:x?subject=Hi&attach=f&body=Yo" becomes
// "mailto:x?subject=Hi&body=Yo". Names are compared in lower case, but a kept field is copied as
// written.
std::string DesktopDevice::SafeMailLink(std::string_view link) {
    size_t query = link.find('?');
    if (query == std::string_view::npos) return std::string(link);
    std::string out(link.substr(0, query));
    char separator = '?';
    std::string_view rest = link.substr(query + 1);
    while (!rest.empty()) {
        size_t amp = rest.find('&');
        std::string_view field = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        std::string name = Str::ToLowerInvariant(std::string(field.substr(0, field.find('='))));
        if (name != "to" && name != "cc" && name != "bcc" && name != "subject" && name != "body") continue;
        // The separator is written only with a kept field, so a link that loses all its fields
        // ends without a "?".
        out += separator;
        out += field;
        separator = '&';
    }
    return out;
}

bool DesktopDevice::ShowNotification(std::string_view title, std::string_view body) {
    // The "--" ends the options, so a title that begins with "-" is still taken as text.
    return Spawn({"notify-send", "--app-name=Corvane", "--", std::string(title), std::string(body)});
}

bool DesktopDevice::HasProgram(std::string_view program) { return OnPath(std::string(program).c_str()); }

// Blocks until the program closes its output and exits. Its standard output is appended to what
// the string already holds. The result is its exit code, or -1 if it could not be started or did
// not exit normally.
int DesktopDevice::RunForOutput(const std::vector<std::string>& argv, std::string& output) {
    if (argv.empty() || !OnPath(argv[0].c_str())) return -1;
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end; after that it needs neither
    // original descriptor.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // The parent's write end is closed by now; while it stayed open, the read loop below would
    // never see the end of the output.
    if (spawned != 0) {
        ::close(fds[0]);
        return -1;
    }
    char buffer[512];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) output.append(buffer, size_t(n));
    ::close(fds[0]);
    int status = 0;
    // Waits only after reading to the end: a child blocked on a full pipe would never exit.
    if (::waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Listeners go as well as data, so whoever wants events after a reset has to add themselves again.
void DesktopDevice::Reset() {
    auto& s = State();
    s.launchUrl.clear();
    s.notificationData.clear();
    s.onDeepLink.RemoveAll();
    s.onOpenFailed.RemoveAll();
}

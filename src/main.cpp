// The game's executable: reads the command line, opens the window and runs the app until it quits.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/app/KivoApp.h"
#include "engine/base/Exception.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Files.h"
#include "engine/host/Host.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "platform/LaunchOptions.h"
#include "platform/PlatformSettings.h"
#include "ui/customise/KivoPhotoDropBox.h"
#include "ui/views/KivoLinkUnavailableBox.h"

#ifndef CORVANE_VERSION
// Must stay a string literal: it is joined to "Corvane " by literal concatenation where the
// version flag is set.
#define CORVANE_VERSION "0.1.0"
#endif

namespace {

// Filled by the command line parser. `width` and `height` carry the same default as `window`,
// because the validator that sets them runs only when the option is given.
struct GameOptions {
    std::string dataDir;
    std::string settingsFile;
    std::string window = "540x960";
    bool tablet = false;
    std::string link;
    std::string contentDir;
    std::string bakedDir;
    int width = 540, height = 960;
};

}  // namespace

// Returns 0 after a normal run, 1 when the settings, display, app or file access fail, and 2 for a
// bad command line. Failures are printed to stderr with the program's name in front.
int main(int argc, char** argv) {
    GameOptions o;
    CLI::App cli{"Corvane: a partnership card game for four.", "corvane"};
    cli.set_version_flag("--version", "Corvane " CORVANE_VERSION);
    cli.add_option("--data-dir", o.dataDir, "Folder for saves and preferences (default: $XDG_DATA_HOME/corvane)");
    cli.add_option("--settings", o.settingsFile, "A settings file laid over the shipped one")->check(CLI::ExistingFile);
    // The validator also does the parsing: it writes the sides into `o`, and a non-empty string
    // returned from it is the error text CLI11 reports.
    cli.add_option("--window", o.window, "Window size in pixels, WxH")
        ->check(CLI::Validator(
            [&o](std::string& v) {
                return LaunchOptions::ParseWindowSize(v, o.width, o.height)
                           ? std::string()
                           : "expected WxH with sides from 240 to 8192, not " + v;
            },
            "WxH"));
    cli.add_flag("--tablet", o.tablet, "Behave as a tablet in place of a phone");
    cli.add_option("--content", o.contentDir, "The content folder (default: found beside the executable)");
    cli.add_option("--baked", o.bakedDir, "The baked art and sounds (default: found beside the executable)");
    cli.add_option("link", o.link, "A launch link, corvane://...")
        ->check(CLI::Validator(
            [](std::string& v) {
                // Searching backwards from position 0 can match only at the start, so this is a
                // prefix test.
                return v.rfind("corvane://", 0) == 0 ? std::string() : "a launch link starts with corvane://, not " + v;
            },
            "LINK"));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // Help and version requests arrive here as exceptions. `CLI::Success` derives from
        // `CLI::ParseError`, so this handler has to come first or they would be printed as errors.
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // One clear line, not a page of help.
        std::fprintf(stderr, "corvane: %s (see corvane --help)\n", e.what());
        return 2;
    }
    o.contentDir = LaunchOptions::FindFolder(o.contentDir, argv[0], "content", "scenes", "share/corvane/content");
    o.bakedDir = LaunchOptions::FindFolder(o.bakedDir, argv[0], "build/content", "art", "share/corvane/baked");
    if (o.dataDir.empty()) o.dataDir = Files::DefaultRoot();

    // The settings are read and checked first: one that stops the start leaves the data folder
    // untouched, not even created.
    Resources::SetRoots({o.contentDir, o.bakedDir});
    try {
        KivoApp::ApplySettings(o.settingsFile);
    } catch (const SettingsException& e) {
        std::fprintf(stderr, "corvane: %s\n", e.message().c_str());
        return 1;
    }
    int status = 0;
    try {
        // Made after the settings are accepted and before the host starts, and owned by this
        // block; the rest of the program reaches it through the current pointer set next.
        Files files(o.dataDir);
        Files::SetCurrent(&files);
        Host host;
        HostOptions ho;
        ho.width = o.width;
        ho.height = o.height;
        ho.tablet = o.tablet;
        if (!host.Start(ho)) {
            std::fprintf(stderr, "corvane: no OpenGL ES 3 display could be opened\n");
            status = 1;
        } else {
            Resources::SetRoots({o.contentDir, o.bakedDir});
            // An empty string means the app started; otherwise it is the reason to print.
            std::string failure = KivoApp::Start({o.settingsFile, o.link});
            if (failure.empty()) {
                // A player without a browser or mail program is told where the page is.
                KivoLinkUnavailableBox::Install();
                // A photo pick without a file chooser says so and waits for a dropped photo.
                KivoPhotoDropBox::Install();
                // Blocks until the player quits, so the lines below are the shutdown.
                EngineLoop::instance().Run();
            } else {
                std::fprintf(stderr, "corvane: %s\n", failure.c_str());
                status = 1;
            }
            // Scenes go before the host, so their objects are torn down while the display is still
            // up. This also runs when the app failed to start.
            SceneManager::instance().Reset();
            host.Shutdown();
        }
        // Clears the pointer to the local `files` before that object is destroyed.
        Files::SetCurrent(nullptr);
    } catch (const IOException& e) {
        std::fprintf(stderr, "corvane: %s\n", e.what());
        status = 1;
    }
    return status;
}

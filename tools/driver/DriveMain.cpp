// corvane-drive: the app headless on a virtual clock, driven by a script of commands.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <unistd.h>

#include "Driver.h"
#include "core/app/KivoApp.h"
#include "dormant/Dormant.h"
#include "engine/host/Files.h"
#include "engine/host/PreferenceStore.h"
#include "engine/scene/Resources.h"
#include "platform/LaunchOptions.h"
#include "platform/PlatformSettings.h"
#include "services/datarights/KivoUserDataRightsFlags.h"

int main(int argc, char** argv) {
    DriveOptions o;
    std::string window = "540x960", script;
    bool askConsent = false;
    CLI::App cli{"Runs Corvane headless on a virtual clock, one command a line, one JSON answer a line.",
                 "corvane-drive"};
    cli.add_option("--data-dir", o.dataDir, "Folder for saves and preferences (default: a fresh temporary one)");
    cli.add_option("--settings", o.settingsFile, "A settings file laid over the shipped one")->check(CLI::ExistingFile);
    cli.add_option("--window", window, "Screen size in pixels, WxH")
        ->check(CLI::Validator(
            [&o](std::string& v) {
                return LaunchOptions::ParseWindowSize(v, o.width, o.height)
                           ? std::string()
                           : "expected WxH with sides from 240 to 8192, not " + v;
            },
            "WxH"));
    cli.add_flag("--tablet", o.tablet, "Behave as a tablet in place of a phone");
    cli.add_option("--seed", o.seed, "Seed of every random choice");
    cli.add_option("--date", o.date, "UTC start of the virtual clock, 2026-01-31T12:00:00");
    cli.add_option("--utc-offset", o.utcOffsetHours, "The device's zone in hours ahead of UTC, -14 to 14 (default 0)");
    cli.add_option("--time-zone", o.timeZone,
                   "The device's zone by name, America/New_York, its summer time included (over --utc-offset)");
    cli.add_option("--content", o.contentDir, "The content folder");
    cli.add_option("--baked", o.bakedDir, "The baked art and sounds");
    cli.add_flag("--ask-consent", askConsent,
                 "Ask for consent at launch as a first run does (by default a consent given earlier is recorded)");
    std::string dormant;
    cli.add_option("--dormant", dormant,
                   "Lay the features the game switches off over the main scene: all, or a comma list of "
                   "daily,events,holiday,brain,travel,souvenir,garden,jigsaw,community,sponsorship,sponsoredads,"
                   "weekly,leaderboards,puzzles,dynamic,online,winningdeals,ghosts");
    cli.add_flag("--frame-times", o.timeFrames, "Time each frame's CPU for stats (frameMsMedian, frameMsP99)");
    cli.add_flag("-v,--verbose", o.verbose, "Echo each command to stderr");
    cli.add_option("script", script, "A file of commands (default: standard input)")->check(CLI::ExistingFile);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "corvane-drive: %s (see corvane-drive --help)\n", e.what());
        return 2;
    }
    if (!dormant.empty()) {
        std::string error;
        if (!Dormant::Parse(dormant, o.dormant, error)) {
            std::fprintf(stderr, "corvane-drive: %s\n", error.c_str());
            return 2;
        }
    }
    // Software GL draws on the driver's own thread unless told otherwise: its frames are small, so
    // handing their tiles to a pool of drawing threads costs more in wake-ups than it shares, and
    // drivers often run many at once. The pixels are the same.
    ::setenv("LP_NUM_THREADS", "0", 0);
    o.contentDir = LaunchOptions::FindFolder(o.contentDir, argv[0], "content", "scenes");
    o.bakedDir = LaunchOptions::FindFolder(o.bakedDir, argv[0], "build/content", "art");
    // The settings are read and checked first, as the game's own start does: one that stops the
    // start leaves the data folder untouched, not even created.
    Resources::SetRoots({o.contentDir, o.bakedDir});
    try {
        KivoApp::ApplySettings(o.settingsFile);
    } catch (const SettingsException& e) {
        std::fprintf(stderr, "corvane-drive: %s\n", e.message().c_str());
        return 2;
    }
    std::string tempData;
    if (o.dataDir.empty()) {
        // A fresh folder each run, so that scripts never share a save.
        auto base = std::filesystem::temp_directory_path() / "corvane-drive-XXXXXX";
        std::string pattern = base.string();
        if (!::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "corvane-drive: cannot make a temporary data folder\n");
            return 2;
        }
        o.dataDir = tempData = pattern;
    }
    if (!askConsent) {
        // Scripts start in the game, as for a user who accepted on an earlier launch.
        try {
            Files files(o.dataDir);
            PreferenceStore store(&files);
            KivoUserDataRightsFlags::RecordEarlierConsent(store);
            if (!store.Save()) throw std::runtime_error("the preferences could not be written");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "corvane-drive: cannot record the consent in %s: %s\n", o.dataDir.c_str(), e.what());
            return 2;
        }
    }
    int status;
    {
        Driver driver(o);
        std::string error;
        if (!driver.Start(error)) {
            std::fprintf(stderr, "corvane-drive: %s\n", error.c_str());
            status = 2;
        } else if (script.empty()) {
            status = driver.RunDescriptor(STDIN_FILENO, std::cout);
        } else {
            std::ifstream in(script);
            status = driver.Run(in, std::cout);
        }
    }
    if (!tempData.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempData, ec);
    }
    return status;
}

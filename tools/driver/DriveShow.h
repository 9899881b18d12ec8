#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

/// The screens and popups the driver can open by name, for pictures of each one (`show NAME`)
/// and for the tour, which lists them (`screens`) and takes each at every screen size.
///
/// A feature adds its screens in a tools/driver/Show<Feature>.cpp, one registration a screen:
///
///     CORVANE_DRIVE_SHOW(streakHub, "daily", R"({"some_gate": true})", "", [](DriveShowContext& c) {
///         ...open the view through the real managers; c.Fail("why") when it cannot...
///     });
///
/// `gates` is a JSON object laid over the settings' remoteConfig when the tour starts the app for
/// that screen (empty: none; "_settle" there is the tour's wait before the picture, for what
/// does not stay up); `script` holds driver commands, one a line, that the tour runs before
/// `show` (e.g. "play 1" to reach the results). `show` lets a game's opening at the table run
/// out before the opener, so that a popup stands over the table as a user in play sees it;
/// "_opening": true in the gates opens a screen that belongs to the opening at once.
struct DriveShowContext {
    /// The optional second argument of `show`: a variant of the screen (a tab, a state).
    std::string variant;
    /// Extra fields for the answer.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    std::string error;
    /// Runs that many frames of the app, for openers that wait on a step of the game.
    std::function<void(int)> frames;
    /// Answers what the app asks for as `play` does, by one real tap at most (a bid, a card, the
    /// next button between rounds); false when nothing was tapped. For openers that play on to a
    /// moment of the game.
    std::function<bool()> playStep;

    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }
};

namespace DriveShow {
using Opener = std::function<bool(DriveShowContext&)>;

struct Entry {
    std::string name;
    std::string area;
    std::string gates;
    std::string script;
    Opener open;
    /// The variants the tour takes besides the plain screen ("" is always taken).
    std::vector<std::string> variants;
};

/// Adds a screen; a second entry of the same name is refused (false), so names stay unique.
bool Add(Entry entry);
const std::vector<Entry>& All();
const Entry* Find(const std::string& name);
}  // namespace DriveShow

#define CORVANE_DRIVE_SHOW_CAT2(a, b) a##b
#define CORVANE_DRIVE_SHOW_CAT(a, b) CORVANE_DRIVE_SHOW_CAT2(a, b)
/// Registers a screen at start-up; NAME is written bare (streakHub), AREA is the feature.
#define CORVANE_DRIVE_SHOW(NAME, AREA, GATES, SCRIPT, ...)                         \
    static const bool CORVANE_DRIVE_SHOW_CAT(kDriveShow_, NAME) [[maybe_unused]] = \
        DriveShow::Add({#NAME, AREA, GATES, SCRIPT, __VA_ARGS__, {}})
/// The same with variants the tour takes too: {"tab1", "tab2"}.
#define CORVANE_DRIVE_SHOW_VARIANTS(NAME, AREA, GATES, SCRIPT, VARIANTS, ...)      \
    static const bool CORVANE_DRIVE_SHOW_CAT(kDriveShow_, NAME) [[maybe_unused]] = \
        DriveShow::Add({#NAME, AREA, GATES, SCRIPT, __VA_ARGS__, std::vector<std::string> VARIANTS})

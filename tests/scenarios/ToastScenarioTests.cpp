// Toasts over a new user's table: the first daily goals are announced, a deal number shows when asked
// for, and play goes on under them; a goal's toast standing as the screen turns stays on screen above the
// toolbar and clear of the user's seat.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "ScenarioFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;
using scenario::DriveSession;

namespace {

class ToastScenario : public scenario::ScenarioFolder {
  protected:
    ToastScenario() : ScenarioFolder("toasts") {}
};

/// Whether the text comes on screen within the given virtual seconds.
bool ShowsWithin(DriveSession& drive, const std::string& text, float seconds) {
    for (float t = 0; t <= seconds; t += 0.25f) {
        if (scenario::HasText(drive("ui"), text)) return true;
        drive("wait 0.25");
    }
    return false;
}

/// Shows each toast over a phone's table with the given features laid and checks its bar stands clear of
/// the feature buttons named.
void ToastsStandClearOf(const fs::path& dir, const char* dormant, const std::vector<const char*>& below) {
    DriveSession drive(dir, {"--window", "540x960", "--dormant", dormant});
    ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
    ASSERT_TRUE(drive("pages")["ok"].get<bool>());
    const std::pair<const char*, const char*> toasts[] = {{"newGoalsToast", "New daily goals are ready"},
                                                          {"tourneyToast", "A new Daily Tournament is ready!"},
                                                          {"dealNumberToast", "Deal #1234"},
                                                          {"goalProgressToast", "Daily goal complete!"}};
    for (auto [screen, text] : toasts) {
        SCOPED_TRACE(screen);
        const json shown = drive(std::string("show ") + screen);
        ASSERT_TRUE(shown["ok"].get<bool>()) << shown;
        ASSERT_TRUE(drive("wait 0.3")["ok"].get<bool>());
        const json ui = drive("ui");
        json words, bar;
        for (const json& item : ui["texts"])
            if (item["text"] == text) words = item["rect"];
        ASSERT_FALSE(words.is_null()) << "the toast's words are out of sight: " << ui["texts"];
        // The toast's bar: the button drawn last under the middle of its words.
        const float x = words[0].get<float>() + words[2].get<float>() / 2;
        const float y = words[1].get<float>() + words[3].get<float>() / 2;
        for (const json& item : ui["buttons"]) {
            const json r = item["rect"];
            if (x >= r[0].get<float>() && x <= r[0].get<float>() + r[2].get<float>() && y >= r[1].get<float>() &&
                y <= r[1].get<float>() + r[3].get<float>())
                bar = r;
        }
        ASSERT_FALSE(bar.is_null()) << ui["buttons"];
        const json features = drive("table")["places"]["features"];
        for (const char* under : below) {
            const json button = features[under];
            ASSERT_FALSE(button.is_null()) << under;
            const bool apart = bar[0].get<int>() >= button[0].get<int>() + button[2].get<int>() ||
                               button[0].get<int>() >= bar[0].get<int>() + bar[2].get<int>() ||
                               bar[1].get<int>() + bar[3].get<int>() <= button[1].get<int>();
            EXPECT_TRUE(apart) << bar << " over the " << under << " " << button;
        }
    }
    EXPECT_TRUE(drive("errors")["errors"].empty());
}

}  // namespace

TEST_F(ToastScenario, ANewUsersGoalsAndADealNumberShowOverTheTableAndPlayGoesOnUnderThem) {
    DriveSession drive(dir);
    ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
    ASSERT_TRUE(drive("pages")["ok"].get<bool>());
    EXPECT_TRUE(ShowsWithin(drive, "New daily goals are ready", 3));
    ASSERT_TRUE(drive("show dealNumberToast")["ok"].get<bool>());
    EXPECT_TRUE(ShowsWithin(drive, "Deal #1234", 8));
    const json played = drive("play 1");
    EXPECT_TRUE(played["ok"].get<bool>()) << played;
    EXPECT_FALSE(played["rounds"].empty());
    EXPECT_TRUE(drive("errors")["errors"].empty());
}

TEST_F(ToastScenario, AGoalsToastStandingAsTheScreenTurnsStaysAboveTheToolbarAndClearOfTheSeat) {
    DriveSession drive(dir, {"--window", "540x960"});
    ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
    ASSERT_TRUE(drive("pages")["ok"].get<bool>());
    ASSERT_TRUE(drive("wait 8")["ok"].get<bool>());
    ASSERT_TRUE(drive("show goalProgressToast")["ok"].get<bool>());
    for (const char* turn : {"resize 960 540", "resize 540 960", "resize 960 540"}) {
        SCOPED_TRACE(turn);
        ASSERT_TRUE(drive(turn)["ok"].get<bool>());
        ASSERT_TRUE(drive("wait 0.5")["ok"].get<bool>());
        const json ui = drive("ui");
        json toast, toolbar;
        for (const json& item : ui["texts"]) {
            if (item["text"] == "Daily goal complete!") toast = item["rect"];
            if (item["text"] == "Play") toolbar = item["rect"];
        }
        ASSERT_FALSE(toast.is_null()) << "the toast went out of sight: " << ui["texts"];
        ASSERT_FALSE(toolbar.is_null()) << ui["texts"];
        EXPECT_LE(toast[1].get<int>() + toast[3].get<int>(), toolbar[1].get<int>());
        const json seat = drive("table")["places"]["seats"][0];
        ASSERT_FALSE(seat.is_null());
        const bool apart = toast[0].get<int>() >= seat[0].get<int>() + seat[2].get<int>() ||
                           toast[1].get<int>() >= seat[1].get<int>() + seat[3].get<int>() ||
                           toast[1].get<int>() + toast[3].get<int>() <= seat[1].get<int>();
        EXPECT_TRUE(apart) << toast << " over the seat " << seat;
    }
    EXPECT_TRUE(drive("errors")["errors"].empty());
}

// With a running event's widget laid, with the timed-event bar or without it, every toast stands clear of
// their buttons on a phone and keeps its words in sight.
TEST_F(ToastScenario, ToastsKeepTheirWordsInSightClearOfTheTimedEventBarAndTheEventWidget) {
    struct Case {
        const char* dormant;
        std::vector<const char*> below;
    };
    for (const Case& laid : {Case{"community,dynamic", {"community", "widget"}}, Case{"dynamic", {"widget"}}}) {
        SCOPED_TRACE(laid.dormant);
        fs::remove_all(dir);
        ToastsStandClearOf(dir, laid.dormant, laid.below);
    }
}

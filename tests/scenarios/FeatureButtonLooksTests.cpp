// The table's feature buttons as a user sees them through the driver: the events button, the weekly button
// and the timed-event bar's button stand clear of the seats, the hands, the turned-up card and the score
// boxes, on the side the hand setting gives them (right-handed on the left), in windows of every shape the
// game is pictured in, and the events button still does once the toolbar has slid away.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "ScenarioFolder.h"
#include "ScreenArea.h"

namespace fs = std::filesystem;
using nlohmann::json;
using scenario::Area;
using scenario::AreaOf;
using scenario::DriveSession;
using scenario::Show;

namespace {

const std::vector<std::vector<std::string>> kWindows{{"--window", "540x960"},
                                                     {"--window", "960x540"},
                                                     {"--window", "720x720"},
                                                     {"--window", "360x640"},
                                                     {"--window", "1280x720"},
                                                     {"--window", "768x1024", "--tablet"},
                                                     {"--window", "1024x768", "--tablet"}};

class FeatureButtonLooks : public scenario::ScenarioFolder {
  protected:
    FeatureButtonLooks() : ScenarioFolder("feature-looks") {}

    static std::vector<std::string> With(std::vector<std::string> window, const std::string& dormant) {
        window.insert(window.end(), {"--dormant", dormant});
        return window;
    }

    /// A fresh data folder whose user plays left-handed: the events opener sets the hand, and the save keeps it.
    void LeftHanded(const std::vector<std::string>& window) {
        fs::remove_all(dir);
        DriveSession drive(dir, With(window, "events"));
        ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
        ASSERT_TRUE(drive("pages")["ok"].get<bool>());
        const json shown = drive("show eventsTable leftHanded");
        ASSERT_TRUE(shown["ok"].get<bool>()) << shown;
    }

    void ExpectClearInEitherHand(const std::string& dormant, const std::string& feature,
                                 const std::vector<std::string>& steps);

    /// The button `feature` of the table's report stands on the hand's side and clear of everything a
    /// player needs to see.
    static void ExpectClear(DriveSession& drive, const std::string& feature, bool leftHanded, int width) {
        const json table = drive("table");
        ASSERT_TRUE(table["ok"].get<bool>()) << table;
        const json& places = table["places"];
        ASSERT_TRUE(places["features"][feature].is_array()) << places["features"];
        const Area button = AreaOf(places["features"][feature]);
        if (leftHanded)
            EXPECT_GT(button.left, width / 2) << feature << " " << Show(button) << " is not on the right";
        else
            EXPECT_LT(button.right, width / 2) << feature << " " << Show(button) << " is not on the left";
        std::vector<std::pair<std::string, Area>> others;
        for (size_t seat = 0; seat < places["seats"].size(); ++seat)
            if (!places["seats"][seat].is_null())
                others.push_back({"seat " + std::to_string(seat), AreaOf(places["seats"][seat])});
        for (size_t i = 0; i < places["held"].size(); ++i)
            if (!places["held"][i].is_null())
                others.push_back({"the hand of seat " + std::to_string(i + 1), AreaOf(places["held"][i])});
        for (size_t i = 0; i < places["boxes"].size(); ++i)
            if (!places["boxes"][i].is_null())
                others.push_back({i == 0 ? "the Us box" : "the Them box", AreaOf(places["boxes"][i])});
        for (const json& c : places["hand"])
            others.push_back({"the hand's " + c["card"].get<std::string>(), AreaOf(c["rect"])});
        if (!places["kitty"].is_null()) others.push_back({"the turned-up card", AreaOf(places["kitty"])});
        ASSERT_FALSE(places["hand"].empty()) << table["phase"];
        for (const auto& [what, area] : others)
            EXPECT_FALSE(button.Meets(area))
                << feature << " " << Show(button) << " over " << what << " " << Show(area) << " in " << table["phase"];
    }
};

TEST_F(FeatureButtonLooks, TheEventsButtonStandsClearOfTheTableInEitherHandAndWithoutTheToolbar) {
    for (const std::vector<std::string>& window : kWindows)
        for (const std::string variant : {"", "leftHanded", "toolbarHidden"}) {
            SCOPED_TRACE(window[1] + (window.size() > 2 ? " tablet " : " ") + variant);
            fs::remove_all(dir);
            DriveSession drive(dir, With(window, "events"));
            ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
            ASSERT_TRUE(drive("pages")["ok"].get<bool>());
            const json shown = drive("show eventsTable " + variant);
            ASSERT_TRUE(shown["ok"].get<bool>()) << shown;
            ASSERT_TRUE(drive("wait 1")["ok"].get<bool>());
            ExpectClear(drive, "events", variant == "leftHanded", std::stoi(window[1]));
        }
}

// The table stands higher for the events button, and higher still with the timed-event bar's button beside it;
// the partnership's box then steps down off the right trick spot, towards the right seat. The seat's display
// stays off both score boxes, with its Makers/Defenders tag and figures.
TEST_F(FeatureButtonLooks, TheRightSeatStandsClearOfTheScoreBoxesWithTheEventsButtonUp) {
    struct Case {
        std::string dormant;
        std::vector<std::string> steps;
    };
    const std::vector<Case> cases{{"events", {"show eventsTable", "wait 1"}},
                                  {"events,community", {"show eventsTable", "show communityBar", "wait 8"}}};
    std::vector<std::vector<std::string>> windows = kWindows;
    windows.push_back({"--window", "1536x2048", "--tablet"});
    windows.push_back({"--window", "2048x1536", "--tablet"});
    for (const Case& c : cases)
        for (const std::vector<std::string>& window : windows) {
            SCOPED_TRACE(window[1] + (window.size() > 2 ? " tablet " : " ") + c.dormant);
            fs::remove_all(dir);
            DriveSession drive(dir, With(window, c.dormant));
            ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
            ASSERT_TRUE(drive("pages")["ok"].get<bool>());
            for (const std::string& step : c.steps) {
                const json answer = drive(step);
                ASSERT_TRUE(answer["ok"].get<bool>()) << step << " " << answer;
            }
            const json table = drive("table");
            ASSERT_TRUE(table["ok"].get<bool>()) << table;
            const json& places = table["places"];
            ASSERT_TRUE(places["features"]["events"].is_array()) << places["features"];
            ASSERT_TRUE(places["seats"][3].is_array()) << places["seats"];
            const Area seat = AreaOf(places["seats"][3]);
            for (size_t i = 0; i < 2; ++i) {
                ASSERT_TRUE(places["boxes"][i].is_array()) << places["boxes"];
                const Area box = AreaOf(places["boxes"][i]);
                EXPECT_FALSE(seat.Meets(box)) << "the right seat " << Show(seat) << " over the "
                                              << (i == 0 ? "Us" : "Them") << " box " << Show(box);
            }
        }
}

/// In every window and either hand: the feature switched on, `steps` to bring its button up over a table that
/// then stands still, and the button clear of it.
void FeatureButtonLooks::ExpectClearInEitherHand(const std::string& dormant, const std::string& feature,
                                                 const std::vector<std::string>& steps) {
    for (const std::vector<std::string>& window : kWindows)
        for (const bool leftHanded : {false, true}) {
            SCOPED_TRACE(window[1] + (window.size() > 2 ? " tablet" : "") + (leftHanded ? " left-handed" : ""));
            fs::remove_all(dir);
            if (leftHanded) ASSERT_NO_FATAL_FAILURE(LeftHanded(window));
            DriveSession drive(dir, With(window, dormant));
            ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
            drive("pages");
            for (const std::string& step : steps) {
                const json answer = drive(step);
                ASSERT_TRUE(answer["ok"].get<bool>()) << step << " " << answer;
            }
            ExpectClear(drive, feature, leftHanded, std::stoi(window[1]));
        }
}

// The weekly button comes after the tutorial's round, with the week's own deal on the table.
TEST_F(FeatureButtonLooks, TheWeeklyButtonStandsClearOfTheTableInEitherHand) {
    ExpectClearInEitherHand("weekly", "weekly", {"play 1", "show weeklyButton deal", "wait 3"});
}

// The bar raises the table by its height; its button must not land on the score box that stays beside the
// toolbar on a phone on its side, nor on a side hand on a tablet. The round it came over is dealt and bid
// before the table stands still.
TEST_F(FeatureButtonLooks, TheTimedEventBarsButtonStandsClearOfTheTableInEitherHand) {
    ExpectClearInEitherHand("community", "community", {"show communityBar", "wait 8"});
}

}  // namespace

// The events button and the bar's button stand on the same side, by the toolbar: while both show, neither
// covers the other, and the bar's button, stepped aside, still keeps off the table.
TEST_F(FeatureButtonLooks, TheEventsButtonAndTheTimedEventBarsButtonStandApartInEitherHand) {
    for (const std::vector<std::string>& window : kWindows)
        for (const bool leftHanded : {false, true}) {
            SCOPED_TRACE(window[1] + (window.size() > 2 ? " tablet" : "") + (leftHanded ? " left-handed" : ""));
            fs::remove_all(dir);
            DriveSession drive(dir, With(window, "events,community"));
            ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
            ASSERT_TRUE(drive("pages")["ok"].get<bool>());
            for (const std::string& step : {std::string("show eventsTable") + (leftHanded ? " leftHanded" : ""),
                                            std::string("show communityBar"), std::string("wait 8")}) {
                const json answer = drive(step);
                ASSERT_TRUE(answer["ok"].get<bool>()) << step << " " << answer;
            }
            const json features = drive("table")["places"]["features"];
            ASSERT_TRUE(features["events"].is_array() && features["community"].is_array()) << features;
            EXPECT_FALSE(AreaOf(features["events"]).Meets(AreaOf(features["community"]))) << features;
            ExpectClear(drive, "community", leftHanded, std::stoi(window[1]));
        }
}

// The weekly button stands there too where the events hub does not run: the bar's button steps aside for it
// in the same way.
TEST_F(FeatureButtonLooks, TheWeeklyButtonAndTheTimedEventBarsButtonStandApartInEitherHand) {
    for (const std::vector<std::string>& window : kWindows)
        for (const bool leftHanded : {false, true}) {
            SCOPED_TRACE(window[1] + (window.size() > 2 ? " tablet" : "") + (leftHanded ? " left-handed" : ""));
            fs::remove_all(dir);
            if (leftHanded) ASSERT_NO_FATAL_FAILURE(LeftHanded(window));
            DriveSession drive(dir, With(window, "weekly,community"));
            ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
            drive("pages");
            for (const std::string& step : {"play 6", "show weeklyButton", "show communityBar", "wait 8"}) {
                const json answer = drive(step);
                ASSERT_TRUE(answer["ok"].get<bool>()) << step << " " << answer;
            }
            const json features = drive("table")["places"]["features"];
            ASSERT_TRUE(features["weekly"].is_array() && features["community"].is_array()) << features;
            EXPECT_FALSE(AreaOf(features["weekly"]).Meets(AreaOf(features["community"]))) << features;
            ExpectClear(drive, "community", leftHanded, std::stoi(window[1]));
        }
}

// A running dynamic event's widget keeps to the edge across from the events button, which changes sides with
// the hand: neither covers the other.
TEST_F(FeatureButtonLooks, TheEventsButtonAndADynamicEventsWidgetStandOnOppositeEdgesInEitherHand) {
    for (const std::vector<std::string>& window : {kWindows[0], kWindows[1], kWindows[6]})
        for (const bool leftHanded : {false, true}) {
            SCOPED_TRACE(window[1] + (window.size() > 2 ? " tablet" : "") + (leftHanded ? " left-handed" : ""));
            fs::remove_all(dir);
            DriveSession drive(dir, With(window, "events,dynamic"));
            for (const std::string& step :
                 {std::string("wait 1"), std::string("network on"), std::string("wait 4"), std::string("pages"),
                  std::string("show eventsTable") + (leftHanded ? " leftHanded" : "")}) {
                const json answer = drive(step);
                ASSERT_TRUE(answer["ok"].get<bool>()) << step << " " << answer;
            }
            const json features = drive("table")["places"]["features"];
            ASSERT_TRUE(features["events"].is_array() && features["widget"].is_array()) << features;
            const Area events = AreaOf(features["events"]), widget = AreaOf(features["widget"]);
            EXPECT_FALSE(events.Meets(widget)) << features;
            const int half = std::stoi(window[1]) / 2;
            EXPECT_TRUE(leftHanded ? widget.right < half : widget.left > half) << Show(widget);
        }
}

// The bar's message slides out from its button, stepped aside by the events button, towards a running
// event's widget at the other edge: it stops short of the widget and the screen's edge, its words wrapped and
// never under reading size.
TEST_F(FeatureButtonLooks, TheTimedEventBarsMessageFitsBetweenItsButtonAndTheWidgetInEitherHand) {
    for (const std::vector<std::string>& window : {kWindows[0], kWindows[1], kWindows[6]})
        for (const bool leftHanded : {false, true}) {
            SCOPED_TRACE(window[1] + (window.size() > 2 ? " tablet" : "") + (leftHanded ? " left-handed" : ""));
            fs::remove_all(dir);
            DriveSession drive(dir, With(window, "events,community,dynamic"));
            for (const std::string& step :
                 {std::string("wait 1"), std::string("network on"), std::string("wait 4"), std::string("pages"),
                  std::string("show eventsTable") + (leftHanded ? " leftHanded" : ""), std::string("show communityBar"),
                  std::string("wait 0.8")}) {
                const json answer = drive(step);
                ASSERT_TRUE(answer["ok"].get<bool>()) << step << " " << answer;
            }
            const json ui = drive("ui");
            const json features = drive("table")["places"]["features"];
            ASSERT_TRUE(features["widget"].is_array()) << features;
            const Area widget = AreaOf(features["widget"]);
            const std::string message = "A new tier is unlocked for Night Owls!";
            json words, pill;
            for (const json& item : ui["texts"])
                if (item["text"] == message) words = item;
            for (const json& item : ui["buttons"])
                if (item["text"] == message) pill = item;
            ASSERT_FALSE(words.is_null() || pill.is_null()) << "the message is not out: " << ui["buttons"];
            EXPECT_GE(words["size"].get<double>(), 52) << words;
            const int width = std::stoi(window[1]);
            for (const json& shown : {words, pill}) {
                const Area area = AreaOf(shown["rect"]);
                EXPECT_FALSE(area.Meets(widget)) << Show(area) << " over the widget " << Show(widget);
                EXPECT_TRUE(area.left >= 0 && area.right <= width) << Show(area);
            }
        }
}

// The events button's toast slides out across the spot the bar's button stepped to: the bar's button gives
// way while the toast is out and comes back once it has gone.
TEST_F(FeatureButtonLooks, TheTimedEventBarsButtonGivesWayToTheEventsButtonsToast) {
    for (const std::vector<std::string>& window : {kWindows[0], kWindows[1], kWindows[5]}) {
        SCOPED_TRACE(window[1] + (window.size() > 2 ? " tablet" : ""));
        fs::remove_all(dir);
        std::vector<std::string> args = With(window, "events,jigsaw,community");
        args.insert(args.end(), {"--date", "2024-03-13T12:00:00"});
        DriveSession drive(dir, args);
        ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
        ASSERT_TRUE(drive("pages")["ok"].get<bool>());
        for (const std::string step : {"show communityBar", "wait 8"}) {
            const json answer = drive(step);
            ASSERT_TRUE(answer["ok"].get<bool>()) << step << " " << answer;
        }
        ASSERT_TRUE(drive("table")["places"]["features"]["community"].is_array());
        const json toast = drive("show jigsawToast");
        ASSERT_TRUE(toast["ok"].get<bool>()) << toast;
        const json during = drive("table")["places"]["features"];
        ASSERT_TRUE(during["events"].is_array()) << during;
        EXPECT_TRUE(during["community"].is_null()) << during;
        ASSERT_TRUE(drive("wait 6")["ok"].get<bool>());
        EXPECT_TRUE(drive("table")["places"]["features"]["community"].is_array());
    }
}

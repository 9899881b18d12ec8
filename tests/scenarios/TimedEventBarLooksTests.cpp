// The timed-event bar's message as a user sees it through the driver: out for a few seconds after its button
// comes, it stands whole on screen, read at reading size or more, and covers no seat, card, score box or button
// of the table, in windows of every shape the table is pictured in, with the event alone and with every feature
// laid, and in either hand.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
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

const std::string kMessage = "A new tier is unlocked for Night Owls!";

class TimedEventBarLooks : public scenario::ScenarioFolder {
  protected:
    TimedEventBarLooks() : ScenarioFolder("bar-looks") {}

    /// Past the first start's pages, the steps taken, then the bar's message out whole.
    static void MessageOut(DriveSession& drive, const std::vector<std::string>& steps) {
        for (const std::string& step : steps) {
            const json answer = drive(step);
            ASSERT_TRUE(answer["ok"].get<bool>()) << step << " " << answer;
        }
    }

    /// The message stands inside the window, its words inside it at reading size, clear of everything else
    /// on the table and of every other button.
    static void ExpectClear(DriveSession& drive, const std::string& window, const std::string& expected = kMessage) {
        int width = 0, height = 0;
        ASSERT_EQ(std::sscanf(window.c_str(), "%dx%d", &width, &height), 2);
        const json ui = drive("ui");
        const json places = drive("table")["places"];
        json words, pill;
        for (const json& item : ui["texts"])
            if (item["text"] == expected) words = item;
        for (const json& item : ui["buttons"])
            if (item["text"] == expected) pill = item;
        ASSERT_FALSE(words.is_null() || pill.is_null()) << "the message is not out: " << ui["buttons"];
        const Area message = AreaOf(pill["rect"]), text = AreaOf(words["rect"]);
        EXPECT_GE(words["size"].get<double>(), 52) << words;
        EXPECT_TRUE(message.left >= 0 && message.top >= 0 && message.right <= width && message.bottom <= height)
            << Show(message);
        EXPECT_TRUE(text.left >= message.left && text.right <= message.right && text.top >= message.top &&
                    text.bottom <= message.bottom)
            << "words " << Show(text) << " clipped by " << Show(message);

        std::vector<std::pair<std::string, Area>> things;
        for (size_t seat = 0; seat < places["seats"].size(); ++seat)
            if (!places["seats"][seat].is_null())
                things.push_back({"seat " + std::to_string(seat), AreaOf(places["seats"][seat])});
        for (const json& c : places["hand"])
            things.push_back({"the hand's " + c["card"].get<std::string>(), AreaOf(c["rect"])});
        for (size_t i = 0; i < places["held"].size(); ++i)
            if (!places["held"][i].is_null())
                things.push_back({"the held hand of seat " + std::to_string(i + 1), AreaOf(places["held"][i])});
        for (size_t i = 0; i < places["boxes"].size(); ++i)
            if (!places["boxes"][i].is_null())
                things.push_back({i == 0 ? "the Us box" : "the Them box", AreaOf(places["boxes"][i])});
        if (!places["kitty"].is_null()) things.push_back({"the kitty", AreaOf(places["kitty"])});
        for (const json& spot : places["tricks"])
            for (const json& c : spot["cards"])
                things.push_back({"the trick's " + c["card"].get<std::string>(), AreaOf(c["rect"])});
        // The message slides out from under its own button; every other button stays in view.
        ASSERT_TRUE(places["features"]["community"].is_array()) << places["features"];
        const json own = places["features"]["community"];
        for (const json& b : ui["buttons"])
            if (b["text"] != expected && b["rect"] != own)
                things.push_back({"the button " + b["node"].get<std::string>(), AreaOf(b["rect"])});
        for (const auto& [name, area] : things)
            EXPECT_FALSE(message.Meets(area))
                << "the message " << Show(message) << " over " << name << " " << Show(area);
    }
};

}  // namespace

// On a phone on its side the table has no free row for the message beside its button in the corner: it stands
// over the button, between the side hand and the box, or under it, where the box stands at the top. Upright
// and on a tablet it keeps its row beside the button.
TEST_F(TimedEventBarLooks, TheMessageCoversNothingOnTheTableInEveryWindow) {
    const std::vector<std::vector<std::string>> windows{{"--window", "960x540"},
                                                        {"--window", "1280x720"},
                                                        {"--window", "960x600"},
                                                        {"--window", "800x600"},
                                                        {"--window", "540x960"},
                                                        {"--window", "720x720"},
                                                        {"--window", "1024x768", "--tablet"},
                                                        {"--window", "768x1024", "--tablet"}};
    for (const std::vector<std::string>& window : windows)
        for (const char* laid : {"community", "all"}) {
            SCOPED_TRACE(window[1] + (window.size() > 2 ? " tablet " : " ") + laid);
            fs::remove_all(dir);
            std::vector<std::string> options = window;
            options.insert(options.end(), {"--dormant", laid});
            DriveSession drive(dir, options);
            ASSERT_NO_FATAL_FAILURE(MessageOut(drive, {"wait 5", "pages", "wait 6", "show communityBar", "wait 1"}));
            ExpectClear(drive, window[1]);
        }
}

// Left-handed, the bar's button stands on the right, stepped aside by the events button, and the message opens
// towards the left.
TEST_F(TimedEventBarLooks, TheMessageCoversNothingOnTheTableLeftHanded) {
    for (const char* window : {"960x540", "800x600", "540x960"}) {
        SCOPED_TRACE(window);
        fs::remove_all(dir);
        DriveSession drive(dir, {"--window", window, "--dormant", "events,community"});
        ASSERT_NO_FATAL_FAILURE(
            MessageOut(drive, {"wait 5", "pages", "show eventsTable leftHanded", "show communityBar", "wait 1"}));
        ExpectClear(drive, window);
    }
}

// At a first start the message comes out over the empty table, under the pages: closed soon, the seats come
// while it is still out, and it keeps off them.
TEST_F(TimedEventBarLooks, TheMessageOutAtAFirstStartKeepsOffTheSeatsThatComeUnderIt) {
    for (const char* window : {"960x540", "540x960"}) {
        SCOPED_TRACE(window);
        fs::remove_all(dir);
        DriveSession drive(dir, {"--window", window, "--dormant", "all"});
        ASSERT_NO_FATAL_FAILURE(MessageOut(drive, {"wait 0.5", "pages", "wait 3.2"}));
        ExpectClear(drive, window, "A community event is on: pick a side!");
    }
}

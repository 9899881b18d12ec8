// A ghost match laid by the switch, seen at the table: on every shape of screen its score bar must leave the
// seats, the cards and the controls in view, a reminder in the top bar must not be drawn over it, and the
// count before the match must not stand over the user's cards.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;

namespace {

bool Overlap(const json& a, const json& b) {
    if (!a.is_array() || !b.is_array() || a.size() != 4 || b.size() != 4) return false;
    const double ax = a[0], ay = a[1], aw = a[2], ah = a[3], bx = b[0], by = b[1], bw = b[2], bh = b[3];
    if (aw <= 0 || ah <= 0 || bw <= 0 || bh <= 0) return false;
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

struct Shape {
    const char* name;
    std::vector<std::string> options;
};

const std::vector<Shape> kShapes = {
    {"an upright phone", {"--window", "540x960"}},
    {"the smallest phone", {"--window", "360x640"}},
    {"a phone on its side", {"--window", "960x540"}},
    {"a tablet", {"--window", "1024x768", "--tablet"}},
};

std::vector<std::string> Options(const Shape& shape) {
    std::vector<std::string> options = {"--dormant", "ghosts"};
    options.insert(options.end(), shape.options.begin(), shape.options.end());
    return options;
}

// The rectangle of the shown text that is `wanted`, or starts with it, or null.
json TextBox(const json& ui, const std::string& wanted, bool start = false) {
    for (const json& text : ui["texts"]) {
        const std::string shown = text.value("text", std::string());
        if (shown == wanted || (start && shown.rfind(wanted, 0) == 0)) return text["rect"];
    }
    return nullptr;
}

TEST(DormantGhostScenario, TheScoreBarCoversNoSeatCardOrControl) {
    for (const Shape& shape : kShapes) {
        TempFolder data;
        DriveSession drive(data.path(), Options(shape));
        for (const char* command : {"wait 5", "pages"}) drive(command);
        json shown = drive("show ghostMatch bar");
        ASSERT_TRUE(shown["ok"]) << shape.name << ": " << shown.dump();
        const json bar = shown["bar"];
        ASSERT_TRUE(bar.is_array()) << shape.name << ": the bar is not shown";
        // The match's deal lands first.
        drive("wait 6");

        json places = drive("table")["places"];
        json buttons = drive("ui")["buttons"];
        // The top of the far seat's cards lies under the header's band, which hides it anyway.
        double headerBottom = 0;
        for (const json& button : buttons)
            if (button["node"] == "settings")
                headerBottom = button["rect"][1].get<double>() + button["rect"][3].get<double>();
        auto belowHeader = [headerBottom](json rect) {
            if (!rect.is_array() || rect.size() != 4) return rect;
            const double top = rect[1], bottom = rect[1].get<double>() + rect[3].get<double>();
            rect[1] = std::max(top, headerBottom), rect[3] = std::max(0.0, bottom - std::max(top, headerBottom));
            return rect;
        };
        std::vector<std::pair<std::string, json>> covered;
        for (size_t s = 0; s < places["seats"].size(); ++s)
            covered.emplace_back("seat " + std::to_string(s), places["seats"][s]);
        for (const json& card : places["hand"])
            covered.emplace_back("card " + card["card"].get<std::string>(), card["rect"]);
        for (size_t s = 0; s < places["held"].size(); ++s)
            covered.emplace_back("held cards of seat " + std::to_string(s + 1), belowHeader(places["held"][s]));
        covered.emplace_back("kitty", places["kitty"]);
        for (size_t b = 0; b < places["boxes"].size(); ++b)
            covered.emplace_back("score box " + std::to_string(b), places["boxes"][b]);
        for (const json& button : buttons)
            covered.emplace_back("button " + button.value("node", std::string()), button["rect"]);
        for (const auto& [what, rect] : covered)
            EXPECT_FALSE(Overlap(bar, rect))
                << shape.name << ": the bar " << bar << " covers the " << what << " " << rect;
        EXPECT_EQ(drive("errors")["errors"], json::array()) << shape.name;
    }
}

TEST(DormantGhostScenario, TheScoreBarGivesWayToAReminderInTheTopBarAndComesBack) {
    const std::string reminder = "Follow suit:";
    for (const Shape& shape : kShapes) {
        TempFolder data;
        DriveSession drive(data.path(), Options(shape));
        for (const char* command : {"wait 5", "pages"}) drive(command);
        json shown = drive("show ghostMatch toast");
        ASSERT_TRUE(shown["ok"]) << shape.name << ": " << shown.dump();
        json ui = drive("ui");
        const json toast = TextBox(ui, reminder, true);
        ASSERT_TRUE(toast.is_array()) << shape.name << ": the reminder is not shown";
        EXPECT_FALSE(Overlap(shown["bar"], toast))
            << shape.name << ": the bar " << shown["bar"] << " stands under the reminder " << toast;
        // The user's score is a text of the bar: hidden with it.
        EXPECT_TRUE(TextBox(ui, "9").is_null()) << shape.name << ": the bar's score shows under the reminder";

        drive("wait 6");
        ui = drive("ui");
        EXPECT_TRUE(TextBox(ui, reminder, true).is_null()) << shape.name << ": the reminder stayed";
        const json score = TextBox(ui, "9");
        ASSERT_TRUE(score.is_array()) << shape.name << ": the bar did not come back";
        EXPECT_LT(score[1].get<double>(), 70) << shape.name << ": the bar came back away from the top bar";
        EXPECT_EQ(drive("errors")["errors"], json::array()) << shape.name;
    }
}

// The count pops up while the match's deal is still on its way: each number, once settled, stands off where
// the user's cards come to rest, not only off those already landed.
TEST(DormantGhostScenario, TheCountStandsOffTheUsersCardsAsTheDealLaysThem) {
    for (const Shape& shape : kShapes) {
        TempFolder data;
        DriveSession drive(data.path(), Options(shape));
        for (const char* command : {"wait 5", "pages"}) drive(command);
        json shown = drive("show ghostMatch");
        ASSERT_TRUE(shown["ok"]) << shape.name << ": " << shown.dump();
        // Each number as it last stood, settled from its pop: the disc it is written on fills its box.
        std::map<std::string, json> counts;
        for (int frame = 0; frame < 40; ++frame, drive("wait 0.1")) {
            const json ui = drive("ui");
            for (const json& text : ui["texts"])
                if (text["node"] == "digits") counts[text["text"].get<std::string>()] = text["rect"];
        }
        ASSERT_FALSE(counts.empty()) << shape.name << ": no count was seen";
        drive("wait 4");
        const json hand = drive("table")["places"]["hand"];
        ASSERT_FALSE(hand.empty()) << shape.name;
        for (const auto& [number, rect] : counts)
            for (const json& card : hand)
                EXPECT_FALSE(Overlap(rect, card["rect"]))
                    << shape.name << ": the count's " << number << " " << rect << " stands over the card "
                    << card["card"] << " " << card["rect"];
        EXPECT_EQ(drive("errors")["errors"], json::array()) << shape.name;
    }
}

// A round played out while a match runs ends through the match, not the game's own sequences: it is scored
// once, where the save after it asked for the same win again until the stack ran out and the game crashed.
TEST(DormantGhostScenario, ARoundPlayedOutDuringTheMatchIsScoredOnce) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "ghosts"});
    for (const char* command : {"wait 5", "pages"}) drive(command);
    ASSERT_TRUE(drive("show ghostMatch")["ok"]);
    drive("wait 5");
    const json played = drive("play 1");
    ASSERT_TRUE(played["ok"]) << played;
    ASSERT_EQ(played["rounds"].size(), 1u);
    drive("wait 2");
    const json table = drive("table");
    ASSERT_TRUE(table["ok"]) << "the driver has gone";
    EXPECT_EQ(table["score"], played["rounds"][0]["score"]);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

}  // namespace

namespace {

// Asking for ghost matches with only the ghosts laid, as a game that offers them alone would: the
// nickname asked for first is saved (its service addresses come with the winning deals, which the ghosts
// bring along), its player id is fetched, and the day's batch comes. The nickname used to be refused
// for want of those addresses, and then the id, for want of a player-id service, ended in the offline
// message.
TEST(DormantGhostScenario, AGhostMatchRequestGetsTheNicknameTheIdAndTheBatch) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "ghosts", "--seed", "2"});
    for (const char* command : {"wait 5", "pages", "ghosts request", "wait 3", "tap fieldFrame", "type Zoë"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    ASSERT_TRUE(drive("tap ok")["ok"]);
    drive("wait 5");
    const json ghosts = drive("ghosts");
    EXPECT_TRUE(ghosts["prerequisitesMet"]) << ghosts.dump();
    ASSERT_TRUE(ghosts["batch"].is_object()) << drive("ui")["texts"].dump();
    EXPECT_FALSE(ghosts["batch"]["matches"].empty());
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

}  // namespace

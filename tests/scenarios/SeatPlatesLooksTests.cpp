// The seats' plates as a user sees them through the driver: on a screen on its side the left and right plates
// stand beside their seats' held cards, in a trick and under each of the user's decision popups, on a tablet of
// every shape and on a phone; and the user's own bid bubble meets no plate or score box.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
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

class SeatPlates : public scenario::ScenarioFolder {
  protected:
    SeatPlates() : ScenarioFolder("seat-plates") {}

    /// The table's places with the screen shown over it, past the first start's pages.
    json PlacesOver(const std::vector<std::string>& options, const std::string& screen) {
        fs::remove_all(dir);
        DriveSession drive(dir, options);
        EXPECT_TRUE(drive("wait 5")["ok"].get<bool>());
        EXPECT_TRUE(drive("pages")["ok"].get<bool>());
        const json shown = drive("show " + screen);
        EXPECT_TRUE(shown["ok"].get<bool>()) << shown;
        EXPECT_TRUE(drive("wait 1")["ok"].get<bool>());
        return drive("table")["places"];
    }
};

std::string NameOf(const std::vector<std::string>& options, const std::string& screen) {
    return options[1] + (options.size() > 2 ? " tablet " : " ") + screen;
}

// Sideways the side hands lie along the window's edges with their seats' plates beside them, towards the table:
// a plate stands on none of the held cards, nor, under a popup, on the user's hand or the toolbar. The 4:3 and
// squarer tablets leave the least room between the held cards and the side trick spots; a popup covers the
// right seat's place, which then stands elsewhere, and sends the bubbles of the seats that have bid aside.
TEST_F(SeatPlates, OnItsSideTheSidePlatesStandBesideTheHeldCards) {
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> screens;
    };
    const std::vector<std::string> popups{"tableBidding", "tableGoingAlone", "tableDiscard"};
    const std::vector<Case> cases{
        {{"--window", "1024x768", "--tablet"}, {"tableTrick", "tableBidding", "tableGoingAlone", "tableDiscard"}},
        {{"--window", "1280x1024", "--tablet"}, {"tableTrick", "tableDiscard"}},
        {{"--window", "1440x960", "--tablet"}, {"tableTrick", "tableGoingAlone"}},
        {{"--window", "1280x800", "--tablet"}, {"tableTrick", "tableBidding"}},
        {{"--window", "1024x768", "--tablet", "--dormant", "all"}, {"tableTrick", "tableBidding"}},
        {{"--window", "960x540"}, {"tableTrick", "tableBidding"}},
    };
    for (const Case& c : cases)
        for (const std::string& screen : c.screens) {
            SCOPED_TRACE(NameOf(c.options, screen) + (c.options.size() > 3 ? " laid" : ""));
            const json places = PlacesOver(c.options, screen);
            ASSERT_EQ(places["seats"].size(), 4u) << places;
            ASSERT_EQ(places["held"].size(), 3u) << places;
            std::vector<std::pair<std::string, Area>> clear;
            for (size_t i = 0; i < places["held"].size(); ++i)
                if (!places["held"][i].is_null())
                    clear.push_back({"the held cards of seat " + std::to_string(i + 1), AreaOf(places["held"][i])});
            ASSERT_EQ(clear.size(), 3u) << places["held"];
            for (const json& card : places["hand"])
                clear.push_back({"the hand's " + card["card"].get<std::string>(), AreaOf(card["rect"])});
            if (!places["toolbar"].is_null()) clear.push_back({"the toolbar", AreaOf(places["toolbar"])});
            if (std::find(popups.begin(), popups.end(), screen) != popups.end()) {
                ASSERT_FALSE(places["popup"].is_null()) << places;
                clear.push_back({"the popup", AreaOf(places["popup"])});
            }
            for (int seat : {1, 3}) {
                ASSERT_FALSE(places["seats"][seat].is_null()) << places["seats"];
                const Area plate = AreaOf(places["seats"][seat]);
                for (const auto& [name, area] : clear)
                    EXPECT_FALSE(plate.Meets(area))
                        << "seat " << seat << "'s plate " << Show(plate) << " over " << name << " " << Show(area);
            }
            // A bid bubble that the popup sends aside keeps off the user's cards and the toolbar too.
            for (size_t seat = 1; seat < places["bubbles"].size(); ++seat) {
                if (places["bubbles"][seat].is_null()) continue;
                const Area bubble = AreaOf(places["bubbles"][seat]);
                for (size_t i = 3; i < clear.size(); ++i)
                    EXPECT_FALSE(bubble.Meets(clear[i].second))
                        << "seat " << seat << "'s bubble " << Show(bubble) << " over " << clear[i].first << " "
                        << Show(clear[i].second);
            }
        }
}

// The user's bid stands in a bubble by the user's plate; on a tablet on its side the left seat's plate stands
// near it, and in none of the shapes does the bubble meet a plate or a score box.
TEST_F(SeatPlates, TheUsersBidBubbleMeetsNoPlate) {
    const std::vector<std::vector<std::string>> windows{{"--window", "1024x768", "--tablet"},
                                                        {"--window", "1280x1024", "--tablet"},
                                                        {"--window", "1440x960", "--tablet"},
                                                        {"--window", "1280x800", "--tablet"},
                                                        {"--window", "768x1024", "--tablet"},
                                                        {"--window", "540x960"},
                                                        {"--window", "960x540"}};
    for (const std::vector<std::string>& window : windows) {
        SCOPED_TRACE(NameOf(window, "tableBubbles"));
        const json places = PlacesOver(window, "tableBubbles");
        ASSERT_FALSE(places["bubbles"].empty() || places["bubbles"][0].is_null()) << places["bubbles"];
        const Area bubble = AreaOf(places["bubbles"][0]);
        std::vector<std::pair<std::string, Area>> clear;
        for (size_t seat = 0; seat < places["seats"].size(); ++seat)
            if (!places["seats"][seat].is_null())
                clear.push_back({"seat " + std::to_string(seat) + "'s plate", AreaOf(places["seats"][seat])});
        for (size_t i = 0; i < places["boxes"].size(); ++i)
            if (!places["boxes"][i].is_null())
                clear.push_back({i == 0 ? "the Us box" : "the Them box", AreaOf(places["boxes"][i])});
        ASSERT_GE(clear.size(), 6u) << places;
        for (const auto& [name, area] : clear)
            EXPECT_FALSE(bubble.Meets(area))
                << "the user's bubble " << Show(bubble) << " over " << name << " " << Show(area);
    }
}

}  // namespace

// The table at the sizes where it crowds first: a tablet on its side keeps the plain table with every
// feature laid, the timed-event bar's button standing in the corner beside the hand; a running event's widget
// stands clear of the side hands in the squarer windows on their side and of the hand upright; and the user's decision
// popups keep their words readable and cover no seat, box or card of the hand in a 4:3 window on its side, and leave
// the kitty readable in a 3:4 one held upright, with every feature laid too, covering no seat or box there and in a
// square one; on its side the hand stands above the toolbar, and on a 4:3 tablet the user's seat beside it; upright,
// the rim keeps its sides and top when the features' buttons lift the table's bottom.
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

using Named = std::vector<std::pair<std::string, Area>>;

class TableLooksSizes : public scenario::ScenarioFolder {
  protected:
    TableLooksSizes() : ScenarioFolder("table-sizes") {}

    /// The table's places with the screen shown over it, past the first start's pages, in a fresh data folder.
    json PlacesOver(const std::vector<std::string>& options, const std::string& screen, json* ui = nullptr) {
        fs::remove_all(dir);
        DriveSession drive(dir, options);
        for (const char* command : {"wait 5", "pages"}) EXPECT_TRUE(drive(command)["ok"].get<bool>()) << command;
        const json shown = drive("show " + screen);
        EXPECT_TRUE(shown["ok"].get<bool>()) << shown;
        EXPECT_TRUE(drive("wait 1")["ok"].get<bool>());
        if (ui) *ui = drive("ui");
        return drive("table")["places"];
    }
};

/// The user's hand card by card, the seats' plates and the other seats' held cards.
Named SeatsAndHands(const json& places) {
    Named things;
    for (const json& c : places["hand"])
        things.push_back({"the hand's " + c["card"].get<std::string>(), AreaOf(c["rect"])});
    for (size_t seat = 0; seat < places["seats"].size(); ++seat)
        if (!places["seats"][seat].is_null())
            things.push_back({"seat " + std::to_string(seat), AreaOf(places["seats"][seat])});
    for (size_t i = 0; i < places["held"].size(); ++i)
        if (!places["held"][i].is_null())
            things.push_back({"the held hand of seat " + std::to_string(i + 1), AreaOf(places["held"][i])});
    return things;
}

// With every feature laid a tablet on its side keeps the plain table: the timed-event bar's button stands in
// the corner beside the hand and below the left seat, as the running event's widget does on the right, and no
// seat, card of the hand, held hand or score box stands anywhere else than without the features; no feature's
// button meets one of them.
TEST_F(TableLooksSizes, WithEveryFeatureLaidATabletKeepsThePlainTable) {
    for (const char* window : {"1024x768", "1280x800"})
        for (const char* screen : {"tableBidding", "tableTrick"}) {
            SCOPED_TRACE(std::string(window) + " " + screen);
            const json plain = PlacesOver({"--window", window, "--tablet"}, screen);
            const json laid = PlacesOver({"--window", window, "--tablet", "--dormant", "all"}, screen);
            EXPECT_EQ(laid["seats"], plain["seats"]);
            EXPECT_EQ(laid["hand"], plain["hand"]);
            EXPECT_EQ(laid["held"], plain["held"]);
            EXPECT_EQ(laid["boxes"], plain["boxes"]);
            ASSERT_FALSE(laid["features"]["community"].is_null()) << laid["features"];
            for (const char* feature : {"events", "weekly", "community", "widget"}) {
                if (laid["features"][feature].is_null()) continue;
                const Area button = AreaOf(laid["features"][feature]);
                for (const auto& [name, area] : SeatsAndHands(laid))
                    EXPECT_FALSE(button.Meets(area))
                        << feature << " " << Show(button) << " over " << name << " " << Show(area);
            }
        }
}

// A running event's widget stands by the toolbar's end; in the squarer windows on their side the side hands
// reach down to it, and end above it instead; upright the hand's last card reached it, and the hand stands
// above it instead. Nothing else of the table meets it either.
TEST_F(TableLooksSizes, ARunningEventsWidgetStandsClearOfTheSideHands) {
    const std::vector<std::vector<std::string>> windows{{"--window", "800x600"},
                                                        {"--window", "720x540"},
                                                        {"--window", "1024x768"},
                                                        {"--window", "960x540"},
                                                        {"--window", "1024x768", "--tablet"},
                                                        {"--window", "540x960"},
                                                        {"--window", "768x1024", "--tablet"}};
    for (std::vector<std::string> window : windows) {
        SCOPED_TRACE(window[1] + (window.size() > 2 ? " tablet" : ""));
        window.insert(window.end(), {"--dormant", "dynamic"});
        const json places = PlacesOver(window, "tableTrick");
        ASSERT_FALSE(places["features"]["widget"].is_null()) << places["features"];
        const Area widget = AreaOf(places["features"]["widget"]);
        Named things = SeatsAndHands(places);
        for (size_t i = 0; i < places["boxes"].size(); ++i)
            if (!places["boxes"][i].is_null())
                things.push_back({i == 0 ? "the Us box" : "the Them box", AreaOf(places["boxes"][i])});
        for (const auto& [name, area] : things)
            EXPECT_FALSE(widget.Meets(area)) << "the widget " << Show(widget) << " over " << name << " " << Show(area);
    }
}

/// The words drawn inside the popup, each with its size as drawn.
std::vector<std::pair<Area, int>> WordsIn(const json& ui, const Area& popup) {
    std::vector<std::pair<Area, int>> words;
    for (const json& t : ui["texts"]) {
        const Area area = AreaOf(t["rect"]);
        if (!t["text"].get<std::string>().empty() && t.contains("size") && area.left >= popup.left &&
            area.right <= popup.right && area.top >= popup.top && area.bottom <= popup.bottom)
            words.push_back({area, t["size"].get<int>()});
    }
    return words;
}

constexpr int kReadingSize = 52;

// In a 4:3 window on its side the decision popups do not fit between the side seats at full size: they stand
// below the partner's plate and above the hand, between the side seats, drawn no smaller than their words are
// read at, and cover no seat, score box or card of the hand, plain and laid.
TEST_F(TableLooksSizes, InAFourByThreeWindowOnItsSideTheDecisionPopupsAreReadAndCoverNothing) {
    for (const char* window : {"720x540", "800x600"})
        for (bool laidAll : {false, true})
            for (const char* screen : {"tableBidding", "tableGoingAlone", "tableDiscard"}) {
                SCOPED_TRACE(std::string(window) + (laidAll ? " laid " : " ") + screen);
                std::vector<std::string> options{"--window", window};
                if (laidAll) options.insert(options.end(), {"--dormant", "all"});
                json ui;
                const json places = PlacesOver(options, screen, &ui);
                ASSERT_FALSE(places["popup"].is_null()) << places;
                const Area popup = AreaOf(places["popup"]);
                const auto words = WordsIn(ui, popup);
                ASSERT_GE(words.size(), 3u) << ui["texts"];
                for (const auto& [area, size] : words) EXPECT_GE(size, kReadingSize) << Show(area);
                Named clear;
                for (const json& card : places["hand"])
                    clear.push_back({"the hand's " + card["card"].get<std::string>(), AreaOf(card["rect"])});
                for (size_t seat = 0; seat < places["seats"].size(); ++seat)
                    if (!places["seats"][seat].is_null())
                        clear.push_back({"seat " + std::to_string(seat), AreaOf(places["seats"][seat])});
                for (size_t i = 0; i < places["boxes"].size(); ++i)
                    if (!places["boxes"][i].is_null())
                        clear.push_back({i == 0 ? "the Us box" : "the Them box", AreaOf(places["boxes"][i])});
                for (const auto& [name, area] : clear)
                    EXPECT_FALSE(popup.Meets(area))
                        << "the popup " << Show(popup) << " over " << name << " " << Show(area);
            }
}

// On its side the playfield ends at the toolbar's top: the user's hand of five stands above the toolbar, its cards'
// feet uncovered, on a phone's layout in a 4:3 window and a 16:9 one during a trick and while the user bids or is
// offered to go alone, plain and laid; so does the dealer's closed-up fan of six, whose outer cards turn lowest,
// under the discard popup. A 4:3 tablet's hand may sink below the table's foot, its fan of five still above the
// toolbar on the user's first turn and during a trick.
TEST_F(TableLooksSizes, OnItsSideTheHandStandsAboveTheToolbar) {
    const std::vector<const char*> phoneScreens{"tableTrick", "tableBidding", "tableGoingAlone", "tableDiscard"};
    const std::vector<const char*> tabletScreens{"tableBubbles", "tableTrick"};
    const std::vector<std::pair<std::vector<std::string>, std::vector<const char*>>> cases{
        {{"--window", "800x600"}, phoneScreens},
        {{"--window", "720x540"}, phoneScreens},
        {{"--window", "960x540"}, phoneScreens},
        {{"--window", "1024x768", "--tablet"}, tabletScreens},
        {{"--window", "1152x864", "--tablet"}, tabletScreens}};
    for (const auto& [window, screens] : cases)
        for (bool laidAll : {false, true})
            for (const char* screen : screens) {
                SCOPED_TRACE(window[1] + (window.size() > 2 ? " tablet" : "") + (laidAll ? " laid " : " ") + screen);
                std::vector<std::string> options = window;
                if (laidAll) options.insert(options.end(), {"--dormant", "all"});
                const json places = PlacesOver(options, screen);
                ASSERT_FALSE(places["toolbar"].is_null()) << places;
                ASSERT_FALSE(places["hand"].empty()) << places;
                const Area toolbar = AreaOf(places["toolbar"]);
                for (const json& card : places["hand"])
                    EXPECT_FALSE(toolbar.Meets(AreaOf(card["rect"])))
                        << "the hand's " << card["card"].get<std::string>() << " " << Show(AreaOf(card["rect"]))
                        << " under the toolbar " << Show(toolbar);
            }
}

// A phone's layout in a 4:3 window, started there or turned into one during a game, has both score boxes
// whole below the top bar: their insets, shares of the card height, took them up under its buttons.
TEST_F(TableLooksSizes, InAFourByThreeWindowThePhonesScoreBoxesStandBelowTheTopBar) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"800x600", ""}, {"872x654", ""}, {"540x960", "resize 1024 768"}};
    for (const auto& [window, resize] : cases) {
        SCOPED_TRACE(window + " " + resize);
        fs::remove_all(dir);
        DriveSession drive(dir, {"--window", window});
        for (const std::string& command : {std::string("wait 5"), std::string("pages"), std::string("wait 8")})
            EXPECT_TRUE(drive(command)["ok"].get<bool>()) << command;
        if (!resize.empty()) EXPECT_TRUE(drive(resize)["ok"].get<bool>());
        EXPECT_TRUE(drive("wait 2")["ok"].get<bool>());
        const json ui = drive("ui");
        int barButtonsBottom = 0;
        for (const json& button : ui["buttons"])
            if (button["node"] == "dealType" || button["node"] == "settings")
                barButtonsBottom = std::max(barButtonsBottom, AreaOf(button["rect"]).bottom);
        ASSERT_GT(barButtonsBottom, 0) << ui["buttons"];
        const json places = drive("table")["places"];
        ASSERT_EQ(places["boxes"].size(), 2u) << places;
        for (const json& box : places["boxes"])
            EXPECT_GE(AreaOf(box).top, barButtonsBottom) << Show(AreaOf(box)) << " under the top bar";
    }
}

// On a 4:3 tablet on its side the user's seat stands beside the hand of five, level with it: none of its cards
// reaches the seat, while the user bids or is offered to go alone.
TEST_F(TableLooksSizes, OnAFourByThreeTabletTheUsersSeatStandsClearOfTheHand) {
    for (const char* window : {"1024x768", "1152x864"})
        for (const char* screen : {"tableBidding", "tableGoingAlone"}) {
            SCOPED_TRACE(std::string(window) + " " + screen);
            const json places = PlacesOver({"--window", window, "--tablet"}, screen);
            ASSERT_FALSE(places["seats"][0].is_null()) << places;
            ASSERT_FALSE(places["hand"].empty()) << places;
            const Area seat = AreaOf(places["seats"][0]);
            for (const json& card : places["hand"])
                EXPECT_FALSE(seat.Meets(AreaOf(card["rect"])))
                    << "the user's seat " << Show(seat) << " over the hand's " << card["card"].get<std::string>() << " "
                    << Show(AreaOf(card["rect"]));
        }
}

// In a 3:4 window held upright, and on a tablet held upright, there is no room for the bid and going-alone
// popups below the kitty: they stand above the part of its cards that is read, a quarter of their height,
// drawn no smaller than their words are read at, clear of every seat, both boxes and the hand. With every feature laid
// the bar on the toolbar raises the table's middle under the partner's plate: the bid popup stands beside that plate,
// below the box there.
TEST_F(TableLooksSizes, UprightInAThreeByFourWindowTheDecisionPopupsLeaveTheKittyReadable) {
    struct Case {
        std::vector<std::string> options;
        const char* screen;
    };
    std::vector<Case> cases;
    for (const std::vector<std::string>& window :
         std::vector<std::vector<std::string>>{{"--window", "600x800"}, {"--window", "768x1024", "--tablet"}})
        for (const char* screen : {"tableBidding", "tableGoingAlone"}) cases.push_back({window, screen});
    cases.push_back({{"--window", "600x800", "--dormant", "all"}, "tableBidding"});
    for (const auto& [window, screen] : cases) {
        SCOPED_TRACE(window[1] + (window.size() > 2 ? " " + window.back() + " " : std::string(" ")) + screen);
        json ui;
        const json places = PlacesOver(window, screen, &ui);
        ASSERT_FALSE(places["popup"].is_null()) << places;
        ASSERT_FALSE(places["kitty"].is_null()) << places;
        const Area popup = AreaOf(places["popup"]), kitty = AreaOf(places["kitty"]);
        if (popup.Meets(kitty))
            EXPECT_GE(kitty.bottom - popup.bottom, (kitty.bottom - kitty.top) / 4)
                << "the popup " << Show(popup) << " over the kitty " << Show(kitty);
        const auto words = WordsIn(ui, popup);
        ASSERT_GE(words.size(), 3u) << ui["texts"];
        for (const auto& [area, size] : words) EXPECT_GE(size, kReadingSize) << Show(area);
        Named clear;
        for (const json& card : places["hand"])
            clear.push_back({"the hand's " + card["card"].get<std::string>(), AreaOf(card["rect"])});
        for (size_t seat = 0; seat < places["seats"].size(); ++seat)
            clear.push_back({"seat " + std::to_string(seat), AreaOf(places["seats"][seat])});
        for (size_t i = 0; i < places["boxes"].size(); ++i)
            clear.push_back({i == 0 ? "the Us box" : "the Them box", AreaOf(places["boxes"][i])});
        for (const auto& [name, area] : clear)
            EXPECT_FALSE(popup.Meets(area)) << "the popup " << Show(popup) << " over " << name << " " << Show(area);
    }
}

// Held upright in a 3:4 window the partner's plate leaves little room above the user's seat and the Us box, less
// still with every feature laid, and in a square one the seats stand close beside it: the discard popup, and the
// going-alone offer with every feature laid, stand clear of every seat, both boxes and the hand, drawn no smaller
// than their words are read at.
TEST_F(TableLooksSizes, UprightInTheSquarerWindowsTheDecisionPopupsCoverNoSeatOrBox) {
    struct Case {
        const char* window;
        bool laidAll;
        const char* screen;
    };
    for (const auto& [window, laidAll, screen] :
         {Case{"600x800", false, "tableDiscard"}, Case{"600x800", true, "tableDiscard"},
          Case{"600x800", true, "tableGoingAlone"}, Case{"720x720", false, "tableDiscard"},
          Case{"720x720", true, "tableDiscard"}}) {
        SCOPED_TRACE(std::string(window) + (laidAll ? " laid " : " ") + screen);
        std::vector<std::string> options{"--window", window};
        if (laidAll) options.insert(options.end(), {"--dormant", "all"});
        json ui;
        const json places = PlacesOver(options, screen, &ui);
        ASSERT_FALSE(places["popup"].is_null()) << places;
        const Area popup = AreaOf(places["popup"]);
        const auto words = WordsIn(ui, popup);
        ASSERT_GE(words.size(), 3u) << ui["texts"];
        for (const auto& [area, size] : words) EXPECT_GE(size, kReadingSize) << Show(area);
        Named clear = SeatsAndHands(places);
        for (size_t i = 0; i < places["boxes"].size(); ++i)
            if (!places["boxes"][i].is_null())
                clear.push_back({i == 0 ? "the Us box" : "the Them box", AreaOf(places["boxes"][i])});
        for (const auto& [name, area] : clear)
            EXPECT_FALSE(popup.Meets(area)) << "the popup " << Show(popup) << " over " << name << " " << Show(area);
    }
}

// The buttons of the laid features standing on the toolbar lift the table's bottom; the rim follows the table
// there, but keeps the sides and the top it has on the plain table, its gold line inside the window, instead of
// widening with the lift until its sides stand beyond the window's edges.
TEST_F(TableLooksSizes, UprightWithTheFeaturesButtonsOnTheToolbarTheRimKeepsItsSidesAndTop) {
    for (std::vector<std::string> window : {std::vector<std::string>{"--window", "540x960"},
                                            std::vector<std::string>{"--window", "768x1024", "--tablet"}}) {
        SCOPED_TRACE(window[1]);
        // A day when the event, the weekly and the timed-event buttons all stand under the hand.
        window.insert(window.end(), {"--date", "2027-01-01T22:45:00"});
        const json plain = PlacesOver(window, "tableTrick");
        window.insert(window.end(), {"--dormant", "all"});
        const json laid = PlacesOver(window, "tableTrick");
        ASSERT_FALSE(plain["rim"].is_null()) << plain;
        ASSERT_FALSE(laid["rim"].is_null()) << laid;
        const Area was = AreaOf(plain["rim"]), is = AreaOf(laid["rim"]);
        auto handBottom = [](const json& places) {
            int bottom = 0;
            for (const json& c : places["hand"]) bottom = std::max(bottom, AreaOf(c["rect"]).bottom);
            return bottom;
        };
        ASSERT_LT(handBottom(laid), handBottom(plain) - 20) << "no bar lifts the laid table";
        EXPECT_NEAR(is.left, was.left, 1) << Show(is) << " against " << Show(was);
        EXPECT_NEAR(is.right, was.right, 1) << Show(is) << " against " << Show(was);
        EXPECT_NEAR(is.top, was.top, 1) << Show(is) << " against " << Show(was);
    }
}

}  // namespace

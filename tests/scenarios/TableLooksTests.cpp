// The table as a user sees it through the driver: a lesson text still up from the bid stands below the
// going-alone offer that follows it (in the top bar, above it, where the table has no room), and a lesson
// during a trick stands clear of the trick, the hand and the seats, on a phone and on a tablet, and again
// after each turn of the screen; on a tablet, in squarer wide windows and in square and 3:4 upright ones the
// table's popups stand clear of the seats and score boxes, and in every wide window the score boxes of the
// toolbar's buttons; the user's decision popups cover neither the hand nor a plate nor a score box, plain and
// laid, and on a tablet held sideways their buttons are a touch target; in windows of every shape the trick
// spots, the hands, the seats and the score boxes stand clear of each other, and no text there is drawn
// under the least size; the experience bar's streak tracker stands clear of the header's buttons and the
// seats; a lesson in the top bar gives way to the trump and bower banners there; a timed event's bar on the
// toolbar leaves them all clear of it and of each other; on a tablet on its side the partner's plate stands clear
// of its held cards and of the score boxes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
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

class TableLooks : public scenario::ScenarioFolder {
  protected:
    TableLooks() : ScenarioFolder("table-looks") {}

    /// Past the first start's pages, with the screen shown over the table.
    static void ShowOverTable(DriveSession& drive, const std::string& screen) {
        ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
        ASSERT_TRUE(drive("pages")["ok"].get<bool>());
        const json shown = drive("show " + screen);
        ASSERT_TRUE(shown["ok"].get<bool>()) << shown;
    }

    /// A session at the dealer's discard, after `start`. Whether the first deals reach one for the user
    /// turns on how the computer players bid, which the seed picks and anything else that draws on its
    /// numbers moves: seeds are tried in turn, a fresh folder each.
    std::unique_ptr<DriveSession> AtTheDiscard(const std::vector<std::string>& options,
                                               const std::vector<std::string>& start) {
        for (int seed = 1; seed <= 8; ++seed) {
            fs::remove_all(dir);
            std::vector<std::string> seeded = options;
            seeded.insert(seeded.end(), {"--seed", std::to_string(seed)});
            auto drive = std::make_unique<DriveSession>(dir, seeded);
            for (const std::string& command : start) {
                const json answer = (*drive)(command);
                if (!answer["ok"].get<bool>()) {
                    ADD_FAILURE() << command << ": " << answer;
                    return nullptr;
                }
            }
            if ((*drive)("show tableDiscard")["ok"].get<bool>()) return drive;
        }
        ADD_FAILURE() << "no seed reached the dealer's discard";
        return nullptr;
    }
};

struct Device {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> turns;
};

// A phone and a tablet, each turned on its side and back.
const std::vector<Device> kTurnedDevices{
    {"phone", {"--window", "540x960"}, {"resize 960 540", "resize 540 960"}},
    {"tablet", {"--window", "1024x768", "--tablet"}, {"resize 768 1024", "resize 1024 768"}},
};

/// A second to settle, then each turn of the screen followed by another.
std::vector<std::string> StepsOf(const Device& device) {
    std::vector<std::string> steps{"wait 1"};
    for (const std::string& turn : device.turns) {
        steps.push_back(turn);
        steps.push_back("wait 1");
    }
    return steps;
}

struct Box {
    int top = 0, bottom = 0;
};

Box BoxOf(const json& rect) {
    const int y = rect[1].get<int>(), h = rect[3].get<int>();
    return {y, y + h};
}

TEST_F(TableLooks, ALessonTextStaysBelowTheGoingAloneOfferAsTheScreenTurns) {
    struct Case {
        Device device;
        bool aboveUpright, aboveOnItsSide;  // the lesson stands in the top bar, above the offer
    };
    const std::vector<Case> cases{
        // On its side a phone's offer stands between the partner's held cards and the hand, with no room below;
        // upright it stands between the side hands' feet and the user's seat and box, with none below either.
        {kTurnedDevices[0], true, true},
        // A tablet's popups stand close over the hand.
        {kTurnedDevices[1], true, true},
        // A squarer window held upright, whose cards are smaller: on its side its partner's row and offer stand
        // lower, as a phone's, and upright the offer stands between the side hands' feet and the seats, as on a phone.
        {{"squarer phone", {"--window", "600x960"}, {"resize 960 600", "resize 600 960"}}, true, true},
    };
    for (const Case& c : cases) {
        const Device& device = c.device;
        SCOPED_TRACE(device.name);
        fs::remove_all(dir);
        DriveSession drive(dir, device.options);
        ASSERT_NO_FATAL_FAILURE(ShowOverTable(drive, "tableGoingAlone lesson"));
        const std::vector<std::string> steps = StepsOf(device);
        int width = 0, height = 0;
        ASSERT_EQ(std::sscanf(device.options[1].c_str(), "%dx%d", &width, &height), 2);
        for (const std::string& step : steps) {
            ASSERT_TRUE(drive(step)["ok"].get<bool>()) << step;
            std::sscanf(step.c_str(), "resize %d %d", &width, &height);
            if (step.rfind("wait", 0) != 0) continue;
            SCOPED_TRACE("after " + step);
            const json ui = drive("ui");
            // The lesson of the first bid names the upcard's suit; the offer is its header and buttons.
            const json* lesson = nullptr;
            int offerTop = 1 << 20, offerBottom = -1;
            auto offer = [&](const json& rect) {
                offerTop = std::min(offerTop, BoxOf(rect).top);
                offerBottom = std::max(offerBottom, BoxOf(rect).bottom);
            };
            for (const json& t : ui["texts"]) {
                const std::string text = t["text"].get<std::string>();
                if (text.find("upcard's suit") != std::string::npos) lesson = &t;
                if (text == "Play this hand alone?") offer(t["rect"]);
            }
            for (const json& b : ui["buttons"])
                if (b["text"] == "No thanks" || b["text"] == "Go alone") offer(b["rect"]);
            ASSERT_NE(lesson, nullptr) << ui["texts"];
            ASSERT_GT(offerBottom, 0) << ui["buttons"];
            if (height > width ? c.aboveUpright : c.aboveOnItsSide)
                EXPECT_LE(BoxOf((*lesson)["rect"]).bottom, offerTop) << (*lesson)["rect"];
            else
                EXPECT_GE(BoxOf((*lesson)["rect"]).top, offerBottom) << (*lesson)["rect"];
        }
    }
}

TEST_F(TableLooks, ALessonDuringATrickClearsTheTrickSpotsTheHandAndTheSeats) {
    for (const Device& device : kTurnedDevices) {
        SCOPED_TRACE(device.name);
        fs::remove_all(dir);
        DriveSession drive(dir, device.options);
        ASSERT_NO_FATAL_FAILURE(ShowOverTable(drive, "tableTrick"));
        const std::vector<std::string> steps = StepsOf(device);
        for (const std::string& step : steps) {
            ASSERT_TRUE(drive(step)["ok"].get<bool>()) << step;
            if (step.rfind("wait", 0) != 0) continue;
            SCOPED_TRACE("after " + step);
            const json ui = drive("ui");
            const json* lesson = nullptr;
            for (const json& t : ui["texts"])
                if (t["text"].get<std::string>().find("led when you can") != std::string::npos) lesson = &t;
            ASSERT_NE(lesson, nullptr) << ui["texts"];
            const Area text = AreaOf((*lesson)["rect"]);
            const json places = drive("table")["places"];
            // Every seat's spot, played or not, as large as a card played into the trick.
            int cardWidth = 0, cardHeight = 0;
            for (const json& trick : places["tricks"])
                for (const json& c : trick["cards"]) {
                    cardWidth = c["rect"][2].get<int>();
                    cardHeight = c["rect"][3].get<int>();
                }
            ASSERT_GT(cardWidth, 0) << places["tricks"];
            ASSERT_EQ(places["tricks"].size(), 4u);
            for (const json& trick : places["tricks"]) {
                const int x = trick["middle"][0].get<int>(), y = trick["middle"][1].get<int>();
                const Area spot{x - cardWidth / 2, y - cardHeight / 2, x + cardWidth / 2, y + cardHeight / 2};
                EXPECT_FALSE(text.Meets(spot)) << Show(text) << " over the trick spot " << Show(spot);
            }
            ASSERT_FALSE(places["hand"].empty());
            for (const json& c : places["hand"])
                EXPECT_FALSE(text.Meets(AreaOf(c["rect"]))) << Show(text) << " over the hand's " << c["card"];
            ASSERT_EQ(places["seats"].size(), 4u);
            for (const json& seat : places["seats"])
                if (!seat.is_null()) EXPECT_FALSE(text.Meets(AreaOf(seat))) << Show(text) << " over a seat";
        }
    }
}

TEST_F(TableLooks, TheTablesPopupsStandClearOfTheSeatsAndTheScoreBoxes) {
    struct Popup {
        const char* show;
        std::string header;  // the end of its header
        std::vector<std::string> buttons;
    };
    const std::vector<Popup> popups{
        {"tableBidding", "trump?", {"Order it up", "Pass"}},
        {"tableGoingAlone", "Play this hand alone?", {"No thanks", "Go alone"}},
        {"tableDiscard", "Choose a card to discard", {"Discard", "Cancel"}},
    };
    // A tablet either way, the squarer desktop windows that take the phone's layout on its side, and a square
    // and a 3:4 upright window, which share one layout: the square one leaves the popups less height under the
    // partner's seat, the 3:4 one less width between the user's seat and the score box.
    const std::vector<std::vector<std::string>> windows{{"--window", "1024x768", "--tablet"},
                                                        {"--window", "768x1024", "--tablet"},
                                                        {"--window", "960x600"},
                                                        {"--window", "960x640"},
                                                        {"--window", "720x720"},
                                                        {"--window", "600x800"}};
    for (const std::vector<std::string>& window : windows)
        for (const Popup& popup : popups) {
            SCOPED_TRACE(window[1] + " " + popup.show);
            fs::remove_all(dir);
            DriveSession drive(dir, window);
            ASSERT_NO_FATAL_FAILURE(ShowOverTable(drive, popup.show));
            ASSERT_TRUE(drive("wait 1")["ok"].get<bool>());
            const json ui = drive("ui");
            std::vector<Area> parts, boxes;
            auto isPart = [&](const std::string& text) {
                return text.ends_with(popup.header) ||
                       std::find(popup.buttons.begin(), popup.buttons.end(), text) != popup.buttons.end();
            };
            for (const json* list : {&ui["texts"], &ui["buttons"]})
                for (const json& item : *list) {
                    const std::string text = item["text"].get<std::string>();
                    if (isPart(text)) parts.push_back(AreaOf(item["rect"]));
                    if (text == "Us" || text == "Them" || text == "Makers" || text == "Defenders")
                        boxes.push_back(AreaOf(item["rect"]));
                }
            ASSERT_GE(parts.size(), popup.buttons.size() + 1) << ui["texts"];
            ASSERT_FALSE(boxes.empty()) << ui["texts"];
            const json table = drive("table");
            for (const json& seat : table["places"]["seats"])
                if (!seat.is_null()) boxes.push_back(AreaOf(seat));
            for (const Area& part : parts)
                for (const Area& box : boxes) EXPECT_FALSE(part.Meets(box)) << Show(part) << " over " << Show(box);
        }
}

// The user's decision popups cover neither the hand nor a seat's plate nor a score box, plain and with every
// switched-off feature laid (whose bar on the toolbar lifts the user's seat on a phone); on a tablet held
// sideways the table makes room for the popup at a size whose buttons are a touch target, and the hand stands
// above the toolbar under each popup.
TEST_F(TableLooks, TheDecisionPopupsLeaveTheHandThePlatesAndTheBoxesClear) {
    constexpr float kTouchTarget = 200;  // canvas units
    struct Case {
        std::vector<std::string> options;
        float unitsPerPixel = 0;  // a tablet's canvas, whose buttons must be a touch target; 0 elsewhere
    };
    const float tabletSideways = 2048.0f / 768;
    const std::vector<Case> cases{
        {{"--window", "1024x768", "--tablet"}, tabletSideways},
        {{"--window", "1024x768", "--tablet", "--dormant", "all"}, tabletSideways},
        {{"--window", "768x1024", "--tablet"}},
        {{"--window", "540x960"}},
        {{"--window", "540x960", "--dormant", "all"}},
        {{"--window", "960x540", "--dormant", "all"}},
    };
    for (const Case& c : cases)
        for (const char* screen : {"tableBidding", "tableGoingAlone", "tableDiscard"}) {
            SCOPED_TRACE(c.options[1] + (c.options.size() > 3 ? " laid " : " ") + screen);
            fs::remove_all(dir);
            DriveSession drive(dir, c.options);
            ASSERT_NO_FATAL_FAILURE(ShowOverTable(drive, screen));
            ASSERT_TRUE(drive("wait 1")["ok"].get<bool>());
            const json places = drive("table")["places"];
            ASSERT_FALSE(places["popup"].is_null()) << places;
            const Area popup = AreaOf(places["popup"]);
            std::vector<std::pair<std::string, Area>> clear;
            for (const json& card : places["hand"])
                clear.push_back({"the hand's " + card["card"].get<std::string>(), AreaOf(card["rect"])});
            ASSERT_FALSE(clear.empty());
            for (size_t seat = 0; seat < places["seats"].size(); ++seat)
                if (!places["seats"][seat].is_null())
                    clear.push_back({"seat " + std::to_string(seat), AreaOf(places["seats"][seat])});
            for (size_t i = 0; i < places["boxes"].size(); ++i)
                if (!places["boxes"][i].is_null())
                    clear.push_back({i == 0 ? "the Us box" : "the Them box", AreaOf(places["boxes"][i])});
            for (const auto& [name, area] : clear)
                EXPECT_FALSE(popup.Meets(area)) << "the popup " << Show(popup) << " over " << name << " " << Show(area);
            if (c.unitsPerPixel == 0) continue;
            // Each popup is short enough for the hand under it, the dealer's six cards too, to stand whole
            // above the toolbar.
            const Area toolbar = AreaOf(places["toolbar"]);
            for (const json& card : places["hand"])
                EXPECT_LE(AreaOf(card["rect"]).bottom, toolbar.top)
                    << "the hand's " << card["card"] << " " << card["rect"] << " under the toolbar " << Show(toolbar);
            const json ui = drive("ui");
            int answers = 0;
            for (const json& b : ui["buttons"]) {
                const Area button = AreaOf(b["rect"]);
                if (!popup.Meets(button)) continue;
                ++answers;
                EXPECT_GE((button.bottom - button.top) * c.unitsPerPixel, kTouchTarget - 2) << b;
            }
            EXPECT_GE(answers, 2) << ui["buttons"];
        }
}

// With every feature laid, a phone on its side keeps the plain table: the timed-event bar's button stands in
// the corner above the partnership's box as a running event's widget does above the opponents', and takes
// no height from the table, so the seats and the hand stand where they stand without it; the side hands may
// end higher, above the button, and no feature's button meets a seat, a card of the hand or a held hand.
TEST_F(TableLooks, WithEveryFeatureLaidAPhoneOnItsSideKeepsThePlainTable) {
    for (const char* window : {"960x540", "800x600"})
        for (const char* screen : {"tableBidding", "tableTrick"}) {
            SCOPED_TRACE(std::string(window) + " " + screen);
            json plain, laid;
            for (json* places : {&plain, &laid}) {
                fs::remove_all(dir);
                std::vector<std::string> options{"--window", window};
                if (places == &laid) options.insert(options.end(), {"--dormant", "all"});
                DriveSession drive(dir, options);
                ASSERT_NO_FATAL_FAILURE(ShowOverTable(drive, screen));
                ASSERT_TRUE(drive("wait 1")["ok"].get<bool>());
                *places = drive("table")["places"];
            }
            EXPECT_EQ(laid["seats"], plain["seats"]);
            EXPECT_EQ(laid["hand"], plain["hand"]);
            std::vector<std::pair<std::string, Area>> things;
            for (const json& c : laid["hand"])
                things.push_back({"the hand's " + c["card"].get<std::string>(), AreaOf(c["rect"])});
            for (size_t seat = 0; seat < laid["seats"].size(); ++seat)
                if (!laid["seats"][seat].is_null())
                    things.push_back({"seat " + std::to_string(seat), AreaOf(laid["seats"][seat])});
            for (size_t i = 0; i < laid["held"].size(); ++i)
                if (!laid["held"][i].is_null())
                    things.push_back({"the held hand of seat " + std::to_string(i + 1), AreaOf(laid["held"][i])});
            ASSERT_FALSE(laid["features"]["community"].is_null()) << laid["features"];
            for (const char* feature : {"events", "weekly", "community"}) {
                if (laid["features"][feature].is_null()) continue;
                const Area button = AreaOf(laid["features"][feature]);
                for (const auto& [name, area] : things)
                    EXPECT_FALSE(button.Meets(area))
                        << feature << " " << Show(button) << " over " << name << " " << Show(area);
            }
        }
}

// Upright, the bid and going-alone popups leave the kitty's cards readable, a quarter of their height or more
// in view below the popup (a tall phone's popup, which would hide them, stands below them), and still stand
// clear of the user's seat, the partnership's box and the hand, plain and laid. A usual phone's popup stands
// between the side hands' feet and the user's seat and box instead, over the kitty if need be: the bid popup
// shows the up-card itself.
TEST_F(TableLooks, UprightTheDecisionPopupsLeaveTheKittyReadable) {
    for (const char* window : {"540x960", "1080x2340"})
        for (bool laidAll : {false, true})
            for (const char* screen : {"tableBidding", "tableGoingAlone"}) {
                SCOPED_TRACE(std::string(window) + (laidAll ? " laid " : " ") + screen);
                fs::remove_all(dir);
                std::vector<std::string> options{"--window", window};
                if (laidAll) options.insert(options.end(), {"--dormant", "all"});
                DriveSession drive(dir, options);
                ASSERT_NO_FATAL_FAILURE(ShowOverTable(drive, screen));
                ASSERT_TRUE(drive("wait 1")["ok"].get<bool>());
                const json places = drive("table")["places"];
                ASSERT_FALSE(places["popup"].is_null()) << places;
                ASSERT_FALSE(places["kitty"].is_null()) << places;
                const Area popup = AreaOf(places["popup"]), kitty = AreaOf(places["kitty"]);
                if (popup.Meets(kitty) && std::string(window) != "540x960")
                    EXPECT_GE(kitty.bottom - popup.bottom, (kitty.bottom - kitty.top) / 4)
                        << "the popup " << Show(popup) << " over the kitty " << Show(kitty);
                std::vector<std::pair<std::string, Area>> clear{{"the user's seat", AreaOf(places["seats"][0])},
                                                                {"the Us box", AreaOf(places["boxes"][0])}};
                for (const json& card : places["hand"])
                    clear.push_back({"the hand's " + card["card"].get<std::string>(), AreaOf(card["rect"])});
                for (const auto& [name, area] : clear)
                    EXPECT_FALSE(popup.Meets(area))
                        << "the popup " << Show(popup) << " over " << name << " " << Show(area);
            }
}

// Sideways the user's seat stands beside the hand's left end: the dealer's six cards close up to end short of
// it, on a phone and a tablet, plain and with every feature laid.
TEST_F(TableLooks, TheDealersSixCardsStandClearOfTheUsersSeat) {
    for (const std::vector<std::string>& window :
         std::vector<std::vector<std::string>>{{"--window", "960x540"},
                                               {"--window", "720x540"},
                                               {"--window", "800x600", "--dormant", "all"},
                                               {"--window", "1024x768", "--tablet"},
                                               {"--window", "1024x768", "--tablet", "--dormant", "all"}}) {
        SCOPED_TRACE(window[1] + (window.size() > 2 ? " " + window.back() : ""));
        fs::remove_all(dir);
        DriveSession drive(dir, window);
        ASSERT_NO_FATAL_FAILURE(ShowOverTable(drive, "tableDiscard"));
        ASSERT_TRUE(drive("wait 1")["ok"].get<bool>());
        const json places = drive("table")["places"];
        ASSERT_EQ(places["hand"].size(), 6u) << places["hand"];
        ASSERT_FALSE(places["seats"][0].is_null()) << places;
        const Area seat = AreaOf(places["seats"][0]);
        for (const json& card : places["hand"])
            EXPECT_FALSE(AreaOf(card["rect"]).Meets(seat))
                << "the hand's " << card["card"] << " " << card["rect"] << " over the user's seat " << Show(seat);
    }
}

// Upright with every feature laid, a bar on the toolbar brings the user's seat and the partnership's box down
// near the hand; at the dealer's discard every card but the trumps stands raised (the first game's lesson
// raises only one, a dealt round online all of them), and the six cards stay clear of the seat and the box.
TEST_F(TableLooks, TheDealersRaisedCardsStandClearOfTheUsersSeatAndBoxUpright) {
    struct Case {
        std::vector<std::string> window;
        bool online;
    };
    for (const Case& c : std::vector<Case>{{{"--window", "768x1024", "--tablet"}, true},
                                           {{"--window", "768x1024", "--tablet"}, false},
                                           {{"--window", "540x960"}, true},
                                           {{"--window", "600x800"}, true}}) {
        SCOPED_TRACE(c.window[1] + (c.online ? " online" : ""));
        std::vector<std::string> options = c.window;
        options.insert(options.end(), {"--dormant", "all"});
        // Online, the user deals the first round.
        std::vector<std::string> start{"wait 5", "pages"};
        if (c.online) start.push_back("online start");
        const std::unique_ptr<DriveSession> session = AtTheDiscard(options, start);
        ASSERT_TRUE(session);
        DriveSession& drive = *session;
        ASSERT_TRUE(drive("wait 1")["ok"].get<bool>());
        const json places = drive("table")["places"];
        ASSERT_EQ(places["hand"].size(), 6u) << places["hand"];
        std::vector<std::pair<std::string, Area>> clear;
        if (!places["seats"][0].is_null()) clear.push_back({"the user's seat", AreaOf(places["seats"][0])});
        if (!places["boxes"][0].is_null()) clear.push_back({"the Us box", AreaOf(places["boxes"][0])});
        ASSERT_EQ(clear.size(), 2u) << places;
        for (const json& card : places["hand"])
            for (const auto& [name, area] : clear)
                EXPECT_FALSE(AreaOf(card["rect"]).Meets(area))
                    << "the hand's " << card["card"] << " " << card["rect"] << " over " << name << " " << Show(area);
    }
}

// In an online game the user's turn time stands by the user's trick spot; the discard panel covers that spot
// on a screen on its side, and the time then stands where it is seen: clear of the hand (lowered beneath the
// panel on a tablet), the panel, the seats and their held cards, the boxes, every button and the toolbar. With every
// feature laid the hand lies too low on a phone on its side for the time below it, and it stands below the panel; in a
// 4:3 window and on a tablet, where the room below the panel is the hand's, it stands above the panel, beside the
// partner's plate. Upright, where the panel hides the spot and the hand reaches the toolbar, it stands by the
// panel too.
TEST_F(TableLooks, TheTurnTimeStandsInViewWhileTheUserDiscardsOnline) {
    for (const std::vector<std::string>& window :
         std::vector<std::vector<std::string>>{{"--window", "1024x768", "--tablet", "--dormant", "online"},
                                               {"--window", "960x540", "--dormant", "online"},
                                               {"--window", "960x540", "--dormant", "all"},
                                               {"--window", "1024x768", "--tablet", "--dormant", "all"},
                                               {"--window", "800x600", "--dormant", "all"},
                                               {"--window", "720x540", "--dormant", "all"},
                                               {"--window", "600x800", "--dormant", "online"}}) {
        SCOPED_TRACE(window[1] + (window[2] == "--tablet" ? " tablet " : " ") + window.back());
        const std::unique_ptr<DriveSession> session =
            AtTheDiscard(window, {"wait 5", "pages", "wait 1", "online start"});
        ASSERT_TRUE(session);
        DriveSession& drive = *session;
        ASSERT_TRUE(drive("wait 3")["ok"].get<bool>());
        const json ui = drive("ui");
        const json* time = nullptr;
        for (const json& t : ui["texts"]) {
            const std::string text = t["text"].get<std::string>();
            if (text.size() == 4 && text[1] == ':' && std::isdigit(text[0]) && std::isdigit(text[3])) time = &t;
        }
        ASSERT_NE(time, nullptr) << ui["texts"];
        const Area label = AreaOf((*time)["rect"]);
        const json places = drive("table")["places"];
        ASSERT_FALSE(places["popup"].is_null()) << places;
        ASSERT_FALSE(places["toolbar"].is_null()) << places;
        std::vector<std::pair<std::string, Area>> clear{{"the panel", AreaOf(places["popup"])},
                                                        {"the toolbar", AreaOf(places["toolbar"])}};
        for (const json& card : places["hand"])
            clear.push_back({"the hand's " + card["card"].get<std::string>(), AreaOf(card["rect"])});
        for (const json& seat : places["seats"])
            if (!seat.is_null()) clear.push_back({"a seat", AreaOf(seat)});
        for (const json& held : places["held"])
            if (!held.is_null()) clear.push_back({"a seat's held cards", AreaOf(held)});
        for (const json& box : places["boxes"])
            if (!box.is_null()) clear.push_back({"a score box", AreaOf(box)});
        for (const json& b : ui["buttons"])
            clear.push_back({"the button " + b["text"].get<std::string>(), AreaOf(b["rect"])});
        for (const auto& [name, area] : clear)
            EXPECT_FALSE(label.Meets(area)) << "the turn time " << Show(label) << " over " << name << " " << Show(area);
    }
}

// In an online game a seat's turn time stands by that seat's trick spot, which lies beside its plate and,
// upright, its held cards, and among the cards already played to the trick: the time moves off every played
// card, plate, held card, box, the hand and the toolbar, in 4:3 windows, on a tablet either way up and on an
// upright phone. Each seat's turn is looked at until it has come with a card on the table, each once the last
// card played has landed.
TEST_F(TableLooks, TheTurnTimeAtASeatsSpotStandsClearOfThePlatesAndThePlayedCardsOnline) {
    for (const std::vector<std::string>& window :
         std::vector<std::vector<std::string>>{{"--window", "1024x768", "--tablet"},
                                               {"--window", "800x600"},
                                               {"--window", "720x540"},
                                               {"--window", "600x800"},
                                               {"--window", "768x1024", "--tablet"}}) {
        SCOPED_TRACE(window[1] + (window.size() > 2 ? " tablet" : ""));
        fs::remove_all(dir);
        std::vector<std::string> options = window;
        options.insert(options.end(), {"--seed", "1", "--dormant", "online"});
        DriveSession drive(dir, options);
        for (const char* command : {"wait 5", "pages", "wait 1", "online start", "wait 30"})
            ASSERT_TRUE(drive(command)["ok"].get<bool>()) << command;
        // The turn and the cards in the trick, with the time's text, or nothing while no time shows.
        auto look = [&]() -> std::optional<std::tuple<int, size_t, json, json>> {
            json table = drive("table");
            if (table["phase"] != "TrickTaking") return std::nullopt;
            json ui = drive("ui");
            for (const json& t : ui["texts"]) {
                const std::string text = t["text"].get<std::string>();
                if (text.size() != 4 || text[1] != ':' || !std::isdigit(text[0]) || !std::isdigit(text[3])) continue;
                size_t played = 0;
                for (const json& spot : table["places"]["tricks"]) played += spot["cards"].size();
                return std::tuple{table["turn"].get<int>(), played, std::move(table), t};
            }
            return std::nullopt;
        };
        std::set<std::pair<int, size_t>> seen;
        std::vector<bool> withCards(4, false);
        auto done = [&] { return std::all_of(withCards.begin(), withCards.end(), [](bool b) { return b; }); };
        for (int step = 0; step < 120 && !done(); ++step) {
            ASSERT_TRUE(drive("wait 0.5")["ok"].get<bool>());
            const auto first = look();
            if (!first || seen.count({std::get<0>(*first), std::get<1>(*first)})) continue;
            ASSERT_TRUE(drive("wait 0.5")["ok"].get<bool>());
            const auto now = look();
            if (!now || std::get<0>(*now) != std::get<0>(*first) || std::get<1>(*now) != std::get<1>(*first)) continue;
            const auto& [turn, played, table, time] = *now;
            if (turn < 0 || turn > 3) continue;
            seen.insert({turn, played});
            if (played > 0) withCards[static_cast<size_t>(turn)] = true;
            SCOPED_TRACE("seat " + std::to_string(turn) + "'s turn, " + std::to_string(played) + " cards played");
            const Area label = AreaOf(time["rect"]);
            const json& places = table["places"];
            std::vector<std::pair<std::string, Area>> clear;
            if (!places["toolbar"].is_null()) clear.push_back({"the toolbar", AreaOf(places["toolbar"])});
            for (const json& card : places["hand"])
                clear.push_back({"the hand's " + card["card"].get<std::string>(), AreaOf(card["rect"])});
            for (size_t seat = 0; seat < places["tricks"].size(); ++seat)
                for (const json& card : places["tricks"][seat]["cards"])
                    clear.push_back({"seat " + std::to_string(seat) + "'s played " + card["card"].get<std::string>(),
                                     AreaOf(card["rect"])});
            for (size_t seat = 0; seat < places["seats"].size(); ++seat)
                if (!places["seats"][seat].is_null())
                    clear.push_back({"seat " + std::to_string(seat), AreaOf(places["seats"][seat])});
            for (size_t seat = 0; seat < places["held"].size(); ++seat)
                if (!places["held"][seat].is_null())
                    clear.push_back(
                        {"seat " + std::to_string(seat + 1) + "'s held cards", AreaOf(places["held"][seat])});
            for (const json& box : places["boxes"])
                if (!box.is_null()) clear.push_back({"a score box", AreaOf(box)});
            for (const auto& [name, area] : clear)
                EXPECT_FALSE(label.Meets(area))
                    << "the turn time " << Show(label) << " over " << name << " " << Show(area);
        }
        EXPECT_TRUE(done()) << "not every seat's turn came with its time and a card on the table";
    }
}

// The other seats' bids stand in bubbles by their seats; while the user bids, none is hidden under the panel,
// and on a tablet squeezed by a bar on the toolbar none rises into a score box. None meets a seat (its own
// too), a box or another bubble either.
TEST_F(TableLooks, TheSeatsBubblesStandClearOfTheBidPanelAndTheScoreBoxes) {
    struct Case {
        std::vector<std::string> options;
        bool bar;            // the bubbles over a squeezed table in a trick, not beside the panel
        bool alone = false;  // beside the going-alone offer rather than the bid panel
    };
    std::vector<Case> cases;
    for (const std::vector<std::string>& window :
         std::vector<std::vector<std::string>>{{"--window", "540x960"},
                                               {"--window", "960x540"},
                                               {"--window", "1024x768", "--tablet"},
                                               {"--window", "768x1024", "--tablet"},
                                               {"--window", "960x600"},
                                               {"--window", "720x720"},
                                               {"--window", "600x800"}})
        cases.push_back({window, false});
    for (const char* size : {"1024x768", "768x1024"})
        cases.push_back({{"--window", size, "--tablet", "--dormant", "community"}, true});
    for (const std::vector<std::string>& window :
         std::vector<std::vector<std::string>>{{"--window", "540x960"}, {"--window", "1024x768", "--tablet"}})
        cases.push_back({window, false, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options[1] + (c.bar ? " with a bar" : "") + (c.alone ? " going alone" : ""));
        fs::remove_all(dir);
        DriveSession drive(dir, c.options);
        std::vector<std::pair<std::string, Area>> things;
        if (c.bar) {
            ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
            ASSERT_TRUE(drive("pages")["ok"].get<bool>());
            ASSERT_TRUE(drive("wait 6")["ok"].get<bool>());
            for (const char* screen : {"show communityBar", "show tableBubbles"}) {
                const json shown = drive(screen);
                ASSERT_TRUE(shown["ok"].get<bool>()) << shown;
            }
        } else {
            ASSERT_NO_FATAL_FAILURE(ShowOverTable(drive, c.alone ? "tableGoingAlone" : "tableBidding passed"));
            ASSERT_TRUE(drive("wait 1")["ok"].get<bool>());
            // The panel, by the box around its header and buttons.
            const json ui = drive("ui");
            std::vector<Area> parts;
            for (const json& t : ui["texts"])
                if (c.alone ? t["text"] == "Play this hand alone?" : t["text"].get<std::string>().ends_with("trump?"))
                    parts.push_back(AreaOf(t["rect"]));
            for (const json& b : ui["buttons"])
                if (c.alone ? b["text"] == "No thanks" || b["text"] == "Go alone"
                            : b["text"] == "Order it up" || b["text"] == "Pass")
                    parts.push_back(AreaOf(b["rect"]));
            ASSERT_EQ(parts.size(), 3u) << ui;
            Area panel = parts[0];
            for (const Area& a : parts)
                panel = {std::min(panel.left, a.left), std::min(panel.top, a.top), std::max(panel.right, a.right),
                         std::max(panel.bottom, a.bottom)};
            things.push_back({c.alone ? "the going-alone offer" : "the bid panel", panel});
        }
        const json places = drive("table")["places"];
        for (size_t i = 0; i < places["boxes"].size(); ++i)
            if (!places["boxes"][i].is_null())
                things.push_back({i == 0 ? "the Us box" : "the Them box", AreaOf(places["boxes"][i])});
        for (size_t seat = 0; seat < places["seats"].size(); ++seat)
            if (!places["seats"][seat].is_null())
                things.push_back({"seat " + std::to_string(seat), AreaOf(places["seats"][seat])});
        if (!places["kitty"].is_null() && !c.bar) things.push_back({"the kitty", AreaOf(places["kitty"])});
        size_t shown = 0;
        for (size_t seat = 1; seat < places["bubbles"].size(); ++seat) {
            if (places["bubbles"][seat].is_null()) continue;
            ++shown;
            const Area bubble = AreaOf(places["bubbles"][seat]);
            // Its own seat's plate included: a bubble stands beside it, not over its foot.
            for (const auto& [name, area] : things)
                EXPECT_FALSE(bubble.Meets(area))
                    << "seat " << seat << "'s bubble " << Show(bubble) << " over " << name << " " << Show(area);
            things.push_back({"seat " + std::to_string(seat) + "'s bubble", bubble});
        }
        // Beside the offer only the seats that have bid so far show their word; over the trick, the deal's
        // bids: the left seat's pass and the partner's pick-up, the dealer after it never having spoken.
        if (c.alone)
            EXPECT_GE(shown, 1u) << places["bubbles"];
        else
            EXPECT_EQ(shown, c.bar ? 2u : 3u) << places["bubbles"];
    }
}

// The trump and bower banners stand in the top bar, where the lesson may stand too: while one is up the lesson
// gives way instead of showing around it, and it is back once the banner has gone.
TEST_F(TableLooks, ALessonInTheTopBarGivesWayToTheTrumpAndBowerBanners) {
    const std::vector<std::vector<std::string>> windows{{"--window", "540x960"}, {"--window", "1024x768", "--tablet"}};
    for (const std::vector<std::string>& window : windows)
        for (const std::string variant : {"", " trump"}) {
            SCOPED_TRACE(window[1] + " tableMoment" + variant);
            fs::remove_all(dir);
            DriveSession drive(dir, window);
            ASSERT_NO_FATAL_FAILURE(ShowOverTable(drive, "tableMoment" + variant));
            auto find = [](const json& ui, const std::string& part) {
                std::vector<Area> found;
                for (const json& t : ui["texts"])
                    if (t["text"].get<std::string>().find(part) != std::string::npos)
                        found.push_back(AreaOf(t["rect"]));
                return found;
            };
            ASSERT_TRUE(drive("wait 0.5")["ok"].get<bool>());
            json ui = drive("ui");
            // The lesson was up when the banner came in; it hides rather than showing around the banner.
            ASSERT_FALSE(find(ui, variant.empty() ? "bower!" : "are trump").empty()) << ui["texts"];
            EXPECT_TRUE(find(ui, "Follow").empty()) << ui["texts"];
            ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
            ui = drive("ui");
            EXPECT_FALSE(find(ui, "Follow").empty()) << ui["texts"];
        }
}

// On a phone's layout on its side the score boxes share the bottom row with the toolbar; a squarer window
// leaves less room beside it, and the boxes must still keep off its buttons.
TEST_F(TableLooks, TheScoreBoxesStandClearOfTheToolbarInEveryWideWindow) {
    // Each window as the game starts, and one widened to 16:9 and then made squarer while the game runs.
    const std::vector<std::pair<std::string, std::vector<std::string>>> windows{
        {"960x540", {}},
        {"1920x1200", {}},
        {"960x600", {}},
        {"960x640", {}},
        {"960x540", {"resize 960 640", "resize 960 540", "resize 960 600"}}};
    for (const auto& [window, resizes] : windows) {
        SCOPED_TRACE(window + " then " + std::to_string(resizes.size()) + " resizes");
        fs::remove_all(dir);
        DriveSession drive(dir, {"--window", window});
        ASSERT_NO_FATAL_FAILURE(ShowOverTable(drive, "tableTrick"));
        for (const std::string& resize : resizes) ASSERT_TRUE(drive(resize)["ok"].get<bool>());
        ASSERT_TRUE(drive("wait 1")["ok"].get<bool>());
        const json ui = drive("ui");
        std::vector<Area> boxes, tools;
        for (const json* list : {&ui["texts"], &ui["buttons"]})
            for (const json& item : *list) {
                const std::string text = item["text"].get<std::string>();
                if (text == "Us" || text == "Them" || text == "Makers" || text == "Defenders")
                    boxes.push_back(AreaOf(item["rect"]));
                if (text == "More" || text == "Help" || text == "Play" || text == "Hint" || text == "Leagues")
                    tools.push_back(AreaOf(item["rect"]));
            }
        ASSERT_EQ(boxes.size(), 4u) << ui["texts"];
        ASSERT_FALSE(tools.empty()) << ui["texts"];
        for (const Area& box : boxes)
            for (const Area& tool : tools) EXPECT_FALSE(box.Meets(tool)) << Show(box) << " over " << Show(tool);
    }
}

// Every trick spot, played or not, is whole and uncovered in windows of every shape the game allows: no
// score box, seat, held hand, toolbar button or other trick spot lies over it, and nothing stands over the
// user's hand or the score boxes.
TEST_F(TableLooks, TheTrickSpotsTheHandAndTheScoreBoxesStandClearOfEachOtherInEveryWindow) {
    const std::vector<std::vector<std::string>> windows{{"--window", "540x960"},
                                                        {"--window", "360x640"},
                                                        {"--window", "960x540"},
                                                        {"--window", "720x720"},
                                                        {"--window", "1280x720"},
                                                        {"--window", "1920x1080"},
                                                        {"--window", "1440x900"},
                                                        {"--window", "600x800"},
                                                        {"--window", "800x600"},
                                                        {"--window", "1000x760"},
                                                        {"--window", "640x960"},
                                                        {"--window", "700x760"},
                                                        {"--window", "1024x768", "--tablet"},
                                                        {"--window", "768x1024", "--tablet"}};
    for (const std::vector<std::string>& window : windows) {
        SCOPED_TRACE(window[1] + (window.size() > 2 ? " tablet" : ""));
        fs::remove_all(dir);
        DriveSession drive(dir, window);
        ASSERT_NO_FATAL_FAILURE(ShowOverTable(drive, "tableTrick"));
        ASSERT_TRUE(drive("wait 1")["ok"].get<bool>());
        const json places = drive("table")["places"];
        const json ui = drive("ui");
        const std::string size = window[1];
        const int width = std::stoi(size), height = std::stoi(size.substr(size.find('x') + 1));
        int cardWidth = 0, cardHeight = 0;
        for (const json& trick : places["tricks"])
            for (const json& c : trick["cards"]) {
                cardWidth = c["rect"][2].get<int>();
                cardHeight = c["rect"][3].get<int>();
            }
        ASSERT_GT(cardWidth, 0) << places["tricks"];
        ASSERT_EQ(places["tricks"].size(), 4u);
        std::vector<std::pair<std::string, Area>> spots, others;
        for (size_t seat = 0; seat < places["tricks"].size(); ++seat) {
            const json& middle = places["tricks"][seat]["middle"];
            const int x = middle[0].get<int>(), y = middle[1].get<int>();
            spots.push_back({"trick spot " + std::to_string(seat),
                             {x - cardWidth / 2, y - cardHeight / 2, x + cardWidth / 2, y + cardHeight / 2}});
        }
        for (size_t i = 0; i < places["boxes"].size(); ++i)
            if (!places["boxes"][i].is_null())
                others.push_back({i == 0 ? "the Us box" : "the Them box", AreaOf(places["boxes"][i])});
        ASSERT_EQ(others.size(), 2u) << places["boxes"];
        for (size_t seat = 0; seat < places["seats"].size(); ++seat)
            if (!places["seats"][seat].is_null())
                others.push_back({"seat " + std::to_string(seat), AreaOf(places["seats"][seat])});
        for (size_t i = 0; i < places["held"].size(); ++i)
            if (!places["held"][i].is_null())
                others.push_back({"the hand of seat " + std::to_string(i + 1), AreaOf(places["held"][i])});
        for (const json& b : ui["buttons"])
            others.push_back({"the button " + b["node"].get<std::string>(), AreaOf(b["rect"])});
        std::vector<std::pair<std::string, Area>> hand;
        for (const json& c : places["hand"])
            hand.push_back({"the hand's " + c["card"].get<std::string>(), AreaOf(c["rect"])});
        ASSERT_FALSE(hand.empty());
        for (size_t i = 0; i < spots.size(); ++i) {
            const auto& [name, spot] = spots[i];
            EXPECT_TRUE(spot.left >= 0 && spot.top >= 0 && spot.right <= width && spot.bottom <= height)
                << name << " " << Show(spot) << " leaves the window";
            for (size_t j = i + 1; j < spots.size(); ++j)
                EXPECT_FALSE(spot.Meets(spots[j].second)) << name << " " << Show(spot) << " meets " << spots[j].first;
            for (const auto& [what, area] : others)
                EXPECT_FALSE(spot.Meets(area)) << what << " " << Show(area) << " over " << name << " " << Show(spot);
            for (const auto& [what, area] : hand)
                EXPECT_FALSE(spot.Meets(area)) << name << " " << Show(spot) << " over " << what << " " << Show(area);
        }
        // The score boxes and the seats keep off the hand, the toolbar and each other.
        for (size_t i = 0; i < others.size(); ++i) {
            const auto& [name, area] = others[i];
            if (name.rfind("the button", 0) == 0 || name.rfind("the hand", 0) == 0) continue;
            EXPECT_TRUE(area.left >= 0 && area.right <= width && area.bottom <= height)
                << name << " " << Show(area) << " leaves the window";
            for (const auto& [what, card] : hand)
                EXPECT_FALSE(area.Meets(card)) << name << " " << Show(area) << " over " << what << " " << Show(card);
            for (size_t j = 0; j < others.size(); ++j) {
                if (j == i || (others[j].first.rfind("seat", 0) == 0 && name.rfind("seat", 0) == 0)) continue;
                if (others[j].first.rfind("the hand", 0) == 0 && name.rfind("seat", 0) == 0) continue;
                EXPECT_FALSE(area.Meets(others[j].second))
                    << name << " " << Show(area) << " meets " << others[j].first << " " << Show(others[j].second);
            }
        }
    }
}

// On a tablet on its side the partner's plate stands beside its held cards and the partnership's box, meeting
// neither, plain and with the features' buttons and bar laid, in the squarer and the wider windows.
TEST_F(TableLooks, OnATabletOnItsSideThePartnersPlateClearsItsHeldCardsAndTheBoxes) {
    const std::vector<std::vector<std::string>> windows{{"--window", "1024x768", "--tablet"},
                                                        {"--window", "1024x768", "--tablet", "--dormant", "all"},
                                                        {"--window", "1280x800", "--tablet"},
                                                        {"--window", "1280x800", "--tablet", "--dormant", "all"},
                                                        {"--window", "1366x768", "--tablet", "--dormant", "all"}};
    for (const std::vector<std::string>& window : windows) {
        SCOPED_TRACE(window[1] + (window.size() > 3 ? " laid" : ""));
        fs::remove_all(dir);
        DriveSession drive(dir, window);
        ASSERT_NO_FATAL_FAILURE(ShowOverTable(drive, "tableTrick"));
        ASSERT_TRUE(drive("wait 1")["ok"].get<bool>());
        const json places = drive("table")["places"];
        ASSERT_FALSE(places["seats"][2].is_null() || places["held"][1].is_null()) << places;
        const Area plate = AreaOf(places["seats"][2]);
        const std::vector<std::pair<std::string, Area>> others{{"its held cards", AreaOf(places["held"][1])},
                                                               {"the Us box", AreaOf(places["boxes"][0])},
                                                               {"the Them box", AreaOf(places["boxes"][1])}};
        for (const auto& [what, area] : others)
            EXPECT_FALSE(plate.Meets(area))
                << "the partner's plate " << Show(plate) << " meets " << what << " " << Show(area);
        // Closed up, the held cards still spread wider than one card (two thirds of its height).
        const Area held = AreaOf(places["held"][1]);
        EXPECT_GT((held.right - held.left) * 3, (held.bottom - held.top) * 2) << Show(held);
    }
}

// With every switched-off feature laid, a bar on the toolbar squeezes an upright table: the cards shrink with
// it, and no trick spot meets a score box, the user's hand, the other seats' held cards or another spot.
TEST_F(TableLooks, OnASqueezedUprightTableTheTrickSpotsStandClear) {
    for (const char* size : {"540x960", "360x640"}) {
        SCOPED_TRACE(size);
        fs::remove_all(dir);
        DriveSession drive(dir, {"--window", size, "--dormant", "all"});
        ASSERT_NO_FATAL_FAILURE(ShowOverTable(drive, "tableTrick"));
        ASSERT_TRUE(drive("wait 1")["ok"].get<bool>());
        const json places = drive("table")["places"];
        ASSERT_FALSE(places["features"]["community"].is_null()) << places["features"];
        int cardWidth = 0, cardHeight = 0;
        for (const json& trick : places["tricks"])
            for (const json& c : trick["cards"]) {
                cardWidth = c["rect"][2].get<int>();
                cardHeight = c["rect"][3].get<int>();
            }
        ASSERT_GT(cardWidth, 0) << places["tricks"];
        std::vector<std::pair<std::string, Area>> spots, others;
        for (size_t seat = 0; seat < places["tricks"].size(); ++seat) {
            const json& middle = places["tricks"][seat]["middle"];
            const int x = middle[0].get<int>(), y = middle[1].get<int>();
            spots.push_back({"trick spot " + std::to_string(seat),
                             {x - cardWidth / 2, y - cardHeight / 2, x + cardWidth / 2, y + cardHeight / 2}});
        }
        for (size_t i = 0; i < places["boxes"].size(); ++i)
            others.push_back({i == 0 ? "the Us box" : "the Them box", AreaOf(places["boxes"][i])});
        for (const json& c : places["hand"])
            others.push_back({"the hand's " + c["card"].get<std::string>(), AreaOf(c["rect"])});
        for (size_t seat = 0; seat < places["held"].size(); ++seat)
            if (!places["held"][seat].is_null())
                others.push_back({"seat " + std::to_string(seat + 1) + "'s held cards", AreaOf(places["held"][seat])});
        for (size_t i = 0; i < spots.size(); ++i) {
            for (size_t j = i + 1; j < spots.size(); ++j)
                EXPECT_FALSE(spots[i].second.Meets(spots[j].second)) << spots[i].first << " meets " << spots[j].first;
            for (const auto& [what, area] : others)
                EXPECT_FALSE(spots[i].second.Meets(area))
                    << what << " " << Show(area) << " over " << spots[i].first << " " << Show(spots[i].second);
        }
    }
}

// A timed event's bar standing on the toolbar takes height from the table: on a phone either way, in wide,
// squarer and square windows and on a tablet on its side, the seats, the user's hand, the held hands and the
// score boxes still stand clear of each other and of the bar's message. On a phone or a tablet on its side the
// bar is its button alone, in the corner, and the table keeps its height; the message sliding out for a few
// seconds clears the bottom row there too.
TEST_F(TableLooks, ABarOnTheToolbarLeavesTheSeatsAndTheHandsClearInEveryWindow) {
    const std::vector<std::vector<std::string>> windows{{"--window", "960x540"},   {"--window", "1280x720"},
                                                        {"--window", "1920x1080"}, {"--window", "1024x768", "--tablet"},
                                                        {"--window", "540x960"},   {"--window", "720x720"},
                                                        {"--window", "600x800"},   {"--window", "960x600"},
                                                        {"--window", "800x600"}};
    for (std::vector<std::string> window : windows) {
        SCOPED_TRACE(window[1] + (window.size() > 2 ? " tablet" : ""));
        int width = 0, height = 0;
        ASSERT_EQ(std::sscanf(window[1].c_str(), "%dx%d", &width, &height), 2);
        const bool cornerButton = width > height;
        fs::remove_all(dir);
        window.insert(window.end(), {"--dormant", "community"});
        DriveSession drive(dir, window);
        ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
        ASSERT_TRUE(drive("pages")["ok"].get<bool>());
        ASSERT_TRUE(drive("wait 6")["ok"].get<bool>());
        const json shown = drive("show communityBar");
        ASSERT_TRUE(shown["ok"].get<bool>()) << shown;
        ASSERT_TRUE(drive("wait 1")["ok"].get<bool>());
        const json places = drive("table")["places"];
        const json ui = drive("ui");
        std::vector<std::pair<std::string, Area>> bar, things;
        for (const json& b : ui["buttons"])
            if (b["text"].get<std::string>().find("A new tier") != std::string::npos)
                bar.push_back({"the bar's message", AreaOf(b["rect"])});
        ASSERT_FALSE(bar.empty()) << ui["buttons"];
        for (const json& c : places["hand"])
            things.push_back({"the hand's " + c["card"].get<std::string>(), AreaOf(c["rect"])});
        ASSERT_FALSE(things.empty());
        for (size_t seat = 0; seat < places["seats"].size(); ++seat)
            if (!places["seats"][seat].is_null())
                things.push_back({"seat " + std::to_string(seat), AreaOf(places["seats"][seat])});
        for (size_t i = 0; i < places["boxes"].size(); ++i)
            if (!places["boxes"][i].is_null())
                things.push_back({i == 0 ? "the Us box" : "the Them box", AreaOf(places["boxes"][i])});
        for (size_t i = 0; i < places["held"].size(); ++i)
            if (!places["held"][i].is_null())
                things.push_back({"the held hand of seat " + std::to_string(i + 1), AreaOf(places["held"][i])});
        for (size_t i = 0; i < things.size(); ++i) {
            const auto& [name, area] = things[i];
            const bool bottomRow = name == "seat 0" || name.rfind("the hand's", 0) == 0;
            for (const auto& [what, message] : bar)
                EXPECT_FALSE(area.Meets(message))
                    << name << " " << Show(area) << " under " << what << " " << Show(message);
            for (size_t j = i + 1; j < things.size(); ++j) {
                // The hand's cards overlap each other in their fan; where the table keeps its height, the bottom
                // row stands as in the plain table.
                const bool alsoBottomRow = things[j].first == "seat 0" || things[j].first.rfind("the hand's", 0) == 0;
                if (cornerButton && bottomRow && alsoBottomRow) continue;
                if (name.rfind("the hand's", 0) == 0 && things[j].first.rfind("the hand's", 0) == 0) continue;
                // The other seats' displays stand on the edges of the held cards beside them.
                const bool otherSeat = name.rfind("seat", 0) == 0 && name != "seat 0";
                if (otherSeat && things[j].first.rfind("the held hand", 0) == 0) continue;
                EXPECT_FALSE(area.Meets(things[j].second))
                    << name << " " << Show(area) << " meets " << things[j].first << " " << Show(things[j].second);
            }
        }
    }
}

// In a square window the events' buttons on the toolbar raise the table's bottom row, the user's seat, the
// partnership's box and the hand, up to the side seats, which keep to the table's middle: the plates and the boxes
// still stand apart, the seats beside a hand that does not reach under them stepping down level with it. Plain and
// left-handed.
TEST_F(TableLooks, InASquareWindowTheEventsButtonsLeaveThePlatesAndTheBoxesApart) {
    for (const std::string variant : {"", " leftHanded"}) {
        SCOPED_TRACE("eventsTable" + variant);
        fs::remove_all(dir);
        DriveSession drive(dir, {"--window", "720x720", "--dormant", "all"});
        ASSERT_NO_FATAL_FAILURE(ShowOverTable(drive, "eventsTable" + variant));
        ASSERT_TRUE(drive("wait 2")["ok"].get<bool>());
        const json places = drive("table")["places"];
        std::vector<std::pair<std::string, Area>> things;
        for (size_t seat = 0; seat < places["seats"].size(); ++seat)
            if (!places["seats"][seat].is_null())
                things.push_back({"seat " + std::to_string(seat), AreaOf(places["seats"][seat])});
        ASSERT_EQ(things.size(), 4u) << places["seats"];
        for (size_t i = 0; i < places["boxes"].size(); ++i)
            if (!places["boxes"][i].is_null())
                things.push_back({i == 0 ? "the Us box" : "the Them box", AreaOf(places["boxes"][i])});
        for (const json& c : places["hand"])
            things.push_back({"the hand's " + c["card"].get<std::string>(), AreaOf(c["rect"])});
        for (size_t i = 0; i < things.size(); ++i)
            for (size_t j = i + 1; j < things.size(); ++j) {
                // The hand's cards overlap each other in their fan.
                if (things[i].first.rfind("the hand's", 0) == 0 && things[j].first.rfind("the hand's", 0) == 0)
                    continue;
                EXPECT_FALSE(things[i].second.Meets(things[j].second))
                    << things[i].first << " " << Show(things[i].second) << " meets " << things[j].first << " "
                    << Show(things[j].second);
            }
    }
}

// Every text of the table, of its toolbar and header and of the round's results is drawn at 52 units of
// the canvas or more, whatever scales lie above it, in each window the game is pictured in.
TEST_F(TableLooks, NoTextOfTheTableOrTheRoundsResultsIsDrawnUnderTheLeastSize) {
    constexpr int kLeastSize = 52;
    const std::vector<std::vector<std::string>> windows{{"--window", "540x960"},
                                                        {"--window", "360x640"},
                                                        {"--window", "960x540"},
                                                        {"--window", "720x720"},
                                                        {"--window", "1024x768", "--tablet"}};
    for (const std::vector<std::string>& window : windows)
        for (const char* screen : {"tableTrick", "roundResults"}) {
            SCOPED_TRACE(window[1] + " " + screen);
            fs::remove_all(dir);
            DriveSession drive(dir, window);
            ASSERT_NO_FATAL_FAILURE(ShowOverTable(drive, screen));
            ASSERT_TRUE(drive("wait 1")["ok"].get<bool>());
            const json ui = drive("ui");
            ASSERT_FALSE(ui["texts"].empty());
            for (const json& t : ui["texts"])
                if (!t["text"].get<std::string>().empty() && t.contains("size"))
                    EXPECT_GE(t["size"].get<int>(), kLeastSize) << t["node"] << " " << t["text"];
        }
}

// The streak tracker that comes with the experience bar stands clear of the header's two buttons and of the
// seats, on a phone and on a tablet, held either way.
TEST_F(TableLooks, TheExperienceBarsStreakTrackerStandsClearOfTheHeaderButtonsAndTheSeats) {
    for (const std::vector<std::string>& options : {std::vector<std::string>{"--window", "540x960"},
                                                    {"--window", "960x540"},
                                                    {"--window", "1024x768", "--tablet"},
                                                    {"--window", "768x1024", "--tablet"}}) {
        SCOPED_TRACE(options[1]);
        fs::remove_all(dir);
        DriveSession drive(dir, options);
        ASSERT_NO_FATAL_FAILURE(ShowOverTable(drive, "progressionWithProfile"));
        ASSERT_TRUE(drive("wait 2")["ok"].get<bool>());
        const json ui = drive("ui");
        const json* count = nullptr;
        for (const json& t : ui["texts"])
            if (t["node"] == "numNotEarned") count = &t;
        ASSERT_NE(count, nullptr) << ui["texts"];
        // The tracker is the button round its count.
        const Area text = AreaOf((*count)["rect"]);
        Area tracker = text;
        std::vector<Area> others;
        for (const json& b : ui["buttons"]) {
            const Area area = AreaOf(b["rect"]);
            if (b["node"] == "settings" || b["node"] == "dealType") others.push_back(area);
            if (b["node"] == "button" && area.left <= text.left && text.right <= area.right) tracker = area;
        }
        ASSERT_EQ(others.size(), 2u) << ui["buttons"];
        const json table = drive("table");
        for (const json& seat : table["places"]["seats"])
            if (!seat.is_null()) others.push_back(AreaOf(seat));
        for (const Area& other : others) EXPECT_FALSE(tracker.Meets(other)) << Show(tracker) << " over " << Show(other);
    }
}

}  // namespace

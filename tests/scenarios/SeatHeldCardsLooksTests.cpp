// The seats' plates and the held cards as a user sees them through the driver: upright on a phone the side
// seats' plates stand below their held cards rather than on them, and in every shape the tour pictures no
// plate meets another seat's held cards either; the partner's held cards show below the top bar; sideways, and upright
// on a phone, the decision panels stand off them; and sideways no bid bubble, one sent beside the right seat's plate by
// the bidding popup on a tablet included, stands on the held cards; and no row of trick pips lies on a plate, held
// cards or a score box.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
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

class SeatHeldCards : public scenario::ScenarioFolder {
  protected:
    SeatHeldCards() : ScenarioFolder("seat-held") {}

    /// The table's places and the buttons with the screen shown over it, past the first start's pages.
    /// `before`: steps run ahead of the screen, past the pages.
    std::pair<json, json> Over(const std::vector<std::string>& options, const std::string& screen,
                               const std::vector<std::string>& before = {}) {
        fs::remove_all(dir);
        DriveSession drive(dir, options);
        EXPECT_TRUE(drive("wait 5")["ok"].get<bool>());
        EXPECT_TRUE(drive("pages")["ok"].get<bool>());
        for (const std::string& step : before) EXPECT_TRUE(drive(step)["ok"].get<bool>()) << step;
        const json shown = drive("show " + screen);
        EXPECT_TRUE(shown["ok"].get<bool>()) << shown;
        EXPECT_TRUE(drive("wait 2")["ok"].get<bool>());
        const json places = drive("table")["places"];
        const json ui = drive("ui");
        texts = ui["texts"];
        return {places, ui["buttons"]};
    }

    /// The texts on screen at the last `Over`.
    json texts;
};

std::string NameOf(const std::vector<std::string>& options) {
    std::string name = options[1];
    for (size_t i = 2; i < options.size(); ++i) name += " " + options[i];
    return name;
}

// A window, the steps ahead of the screen and the screen over the table.
using UprightCase = std::tuple<std::vector<std::string>, std::vector<std::string>, std::string>;

// Upright on a phone: each of `screens` plain, laid and on a smaller phone; and the weekly event's deal at its first
// bid, whose button's bar on the toolbar squeezes the table most, laid with every feature that runs beside it.
std::vector<UprightCase> UprightCases(const std::vector<std::string>& screens) {
    const std::vector<std::vector<std::string>> windows{{"--window", "540x960"},
                                                        {"--window", "540x960", "--dormant", "all"},
                                                        {"--window", "360x640", "--dormant", "all"}};
    std::vector<UprightCase> out;
    for (const std::vector<std::string>& window : windows)
        for (const std::string& screen : screens) out.push_back({window, {}, screen});
    const std::string weekly =
        "daily,community,sponsorship,sponsoredads,leaderboards,dynamic,puzzles,weekly,"
        "winningdeals,ghosts,online";
    for (const std::string size : {"540x960", "360x640"})
        out.push_back({{"--window", size, "--dormant", weekly}, {"play 6", "wait 1"}, "weeklyButton deal"});
    return out;
}

// Plain and with every switched-off feature laid, whose bar on the toolbar brings the user's seat up under the
// left seat's plate; the taller and the shorter phones keep the rule too, and so do the squarer windows a user may
// size the window to, upright and on their side, where the held cards, both score boxes and the toolbar also stay
// whole inside the window and the boxes off the plates and the held cards.
TEST_F(SeatHeldCards, NoPlateStandsOnTheHeldCards) {
    const std::vector<std::vector<std::string>> windows{{"--window", "540x960"},
                                                        {"--window", "540x960", "--dormant", "all"},
                                                        {"--window", "360x640"},
                                                        {"--window", "444x960", "--dormant", "all"},
                                                        {"--window", "960x540", "--dormant", "all"},
                                                        {"--window", "1024x768", "--tablet", "--dormant", "all"},
                                                        {"--window", "800x800"},
                                                        {"--window", "600x600"},
                                                        {"--window", "600x800"},
                                                        {"--window", "768x1024"},
                                                        {"--window", "768x1024", "--tablet"},
                                                        {"--window", "800x600"},
                                                        {"--window", "720x690"},
                                                        {"--window", "900x840"},
                                                        {"--window", "840x600"},
                                                        {"--window", "690x630"}};
    for (const std::vector<std::string>& window : windows) {
        SCOPED_TRACE(NameOf(window));
        const int width = std::stoi(window[1]), height = std::stoi(window[1].substr(window[1].find('x') + 1));
        const json places = Over(window, "tableTrick").first;
        ASSERT_EQ(places["seats"].size(), 4u) << places;
        ASSERT_EQ(places["held"].size(), 3u) << places;
        std::vector<std::pair<std::string, Area>> held;
        for (size_t i = 0; i < places["held"].size(); ++i)
            if (!places["held"][i].is_null())
                held.push_back({"the held cards of seat " + std::to_string(i + 1), AreaOf(places["held"][i])});
        ASSERT_EQ(held.size(), 3u) << places["held"];
        for (const auto& [name, area] : held)
            EXPECT_TRUE(area.left >= 0 && area.top >= 0 && area.right <= width && area.bottom <= height)
                << name << " " << Show(area);
        for (size_t seat = 0; seat < places["seats"].size(); ++seat) {
            ASSERT_FALSE(places["seats"][seat].is_null()) << places["seats"];
            const Area plate = AreaOf(places["seats"][seat]);
            EXPECT_TRUE(plate.left >= 0 && plate.top >= 0 && plate.right <= width && plate.bottom <= height)
                << "seat " << seat << " " << Show(plate);
            for (const auto& [name, area] : held)
                EXPECT_FALSE(plate.Meets(area))
                    << "seat " << seat << "'s plate " << Show(plate) << " over " << name << " " << Show(area);
        }
        ASSERT_EQ(places["boxes"].size(), 2u) << places;
        ASSERT_FALSE(places["toolbar"].is_null()) << places;
        std::vector<std::pair<std::string, Area>> furniture{{"the toolbar", AreaOf(places["toolbar"])}};
        for (size_t i = 0; i < places["boxes"].size(); ++i) {
            ASSERT_FALSE(places["boxes"][i].is_null()) << places["boxes"];
            furniture.push_back({"score box " + std::to_string(i), AreaOf(places["boxes"][i])});
        }
        for (const auto& [what, at] : furniture) {
            EXPECT_TRUE(at.left >= 0 && at.top >= 0 && at.right <= width && at.bottom <= height)
                << what << " " << Show(at);
            if (what == "the toolbar") continue;
            std::vector<std::pair<std::string, Area>> others = held;
            for (size_t seat = 0; seat < places["seats"].size(); ++seat)
                others.push_back({"seat " + std::to_string(seat) + "'s plate", AreaOf(places["seats"][seat])});
            for (const auto& [name, area] : others)
                EXPECT_FALSE(at.Meets(area)) << what << " " << Show(at) << " over " << name << " " << Show(area);
        }
    }
}

// A seat's row of trick pips, as long as five taken tricks make it, lies on no plate, held cards or score box: the
// seats step about to clear the hands and the boxes and leave the rows' places by their plates covered, upright
// on a phone the top seat's row on the left seat's held cards and on a tablet the right seat's on its own. The
// bottom buttons of the laid features move the table.
TEST_F(SeatHeldCards, NoTrickPipRowStandsOnAPlateTheHeldCardsOrABox) {
    const std::vector<std::vector<std::string>> windows{{"--window", "540x960"},
                                                        {"--window", "540x960", "--dormant", "all"},
                                                        {"--window", "960x540"},
                                                        {"--window", "768x1024", "--tablet"},
                                                        {"--window", "768x1024", "--tablet", "--dormant", "all"},
                                                        {"--window", "1024x768", "--tablet"},
                                                        {"--window", "1536x2048", "--tablet"},
                                                        {"--window", "2048x1536", "--tablet", "--dormant", "all"}};
    for (const std::vector<std::string>& window : windows) {
        SCOPED_TRACE(NameOf(window));
        const json places = Over(window, "tableTrick").first;
        ASSERT_EQ(places["pips"].size(), 4u) << places;
        std::vector<std::pair<std::string, Area>> others;
        for (size_t i = 0; i < places["seats"].size(); ++i)
            if (!places["seats"][i].is_null())
                others.push_back({"seat " + std::to_string(i) + "'s plate", AreaOf(places["seats"][i])});
        for (size_t i = 0; i < places["held"].size(); ++i)
            if (!places["held"][i].is_null())
                others.push_back({"the held cards of seat " + std::to_string(i + 1), AreaOf(places["held"][i])});
        for (size_t i = 0; i < places["boxes"].size(); ++i)
            if (!places["boxes"][i].is_null()) others.push_back({"a score box", AreaOf(places["boxes"][i])});
        ASSERT_EQ(others.size(), 9u) << places;
        for (size_t seat = 0; seat < 4; ++seat) {
            ASSERT_FALSE(places["pips"][seat].is_null()) << places["pips"];
            // The row's box has a margin round its pips; a pixel of it may touch.
            Area row = AreaOf(places["pips"][seat]);
            row = {row.left + 1, row.top + 1, row.right - 1, row.bottom - 1};
            for (const auto& [name, area] : others)
                EXPECT_FALSE(row.Meets(area))
                    << "seat " << seat << "'s pips " << Show(row) << " over " << name << " " << Show(area);
        }
    }
}

// The table is laid out again as the celebration collection goes, while its plates are still hidden under it: the
// rows of trick pips come back to where they stood before, the top seat's off the left seat's held cards.
TEST_F(SeatHeldCards, ACelebrationsPreviewLeavesTheTrickPipsWhereTheyStood) {
    fs::remove_all(dir);
    DriveSession drive(dir, {"--window", "540x960"});
    for (const std::string step : {"wait 5", "pages", "show tableTrick"})
        ASSERT_TRUE(drive(step)["ok"].get<bool>()) << step;
    const json before = drive("table")["places"]["pips"];
    for (const std::string step : {"show celebrationCollection preview", "wait 6", "back", "wait 2"})
        ASSERT_TRUE(drive(step)["ok"].get<bool>()) << step;
    EXPECT_EQ(drive("table")["places"]["pips"], before);
}

// The partner's held cards lie along the top, under the top bar's edge, above the trick: upright at least half
// of their height shows below the bar's buttons; sideways and on a tablet the whole row does, in each size the
// tour pictures, plain and laid, and in the narrower and wider phones and the squarer and wider tablet windows.
TEST_F(SeatHeldCards, ThePartnersHeldCardsShowBelowTheTopBar) {
    const std::vector<std::vector<std::string>> windows{{"--window", "540x960"},
                                                        {"--window", "960x540"},
                                                        {"--window", "960x540", "--dormant", "all"},
                                                        {"--window", "864x540", "--dormant", "all"},
                                                        {"--window", "1170x540", "--dormant", "all"},
                                                        {"--window", "1024x768", "--tablet"},
                                                        {"--window", "1024x768", "--tablet", "--dormant", "all"},
                                                        {"--window", "1200x800", "--tablet", "--dormant", "all"},
                                                        {"--window", "1280x800", "--tablet", "--dormant", "all"},
                                                        {"--window", "1366x768", "--tablet", "--dormant", "all"},
                                                        {"--window", "1280x1024", "--tablet", "--dormant", "all"}};
    for (const std::vector<std::string>& window : windows) {
        SCOPED_TRACE(NameOf(window));
        const bool upright = window[1] == "540x960";
        const auto [places, buttons] = Over(window, "tableTrick");
        ASSERT_FALSE(places["held"][1].is_null()) << places["held"];
        const Area held = AreaOf(places["held"][1]);
        int bar = 0;
        for (const json& b : buttons)
            if (b["node"] == "settings") bar = AreaOf(b["rect"]).bottom;
        ASSERT_GT(bar, 0) << buttons;
        if (upright)
            EXPECT_GE(2 * (held.bottom - bar), held.bottom - held.top)
                << Show(held) << " below a bar ending at " << bar;
        else
            EXPECT_GE(held.top, bar) << Show(held) << " below a bar ending at " << bar;
    }
}

// Sideways the bid, going-alone and discard panels stand between the partner's held cards and the hand, over
// neither, nor over a plate or a score box; on a wide tablet between the side plates, level with each other.
TEST_F(SeatHeldCards, SidewaysTheDecisionPanelsStayOffThePartnersHeldCards) {
    const std::vector<std::vector<std::string>> windows{{"--window", "960x540"},
                                                        {"--window", "960x540", "--dormant", "all"},
                                                        {"--window", "864x540", "--dormant", "all"},
                                                        {"--window", "1170x540", "--dormant", "all"},
                                                        {"--window", "1024x768", "--tablet", "--dormant", "all"},
                                                        {"--window", "1200x800", "--tablet", "--dormant", "all"},
                                                        {"--window", "1280x800", "--tablet", "--dormant", "all"},
                                                        {"--window", "1366x768", "--tablet", "--dormant", "all"}};
    for (const std::vector<std::string>& window : windows)
        for (const std::string screen : {"tableBidding", "tableGoingAlone", "tableDiscard"}) {
            SCOPED_TRACE(NameOf(window) + " " + screen);
            const json places = Over(window, screen).first;
            ASSERT_FALSE(places["popup"].is_null()) << places;
            ASSERT_FALSE(places["held"][1].is_null()) << places["held"];
            const Area panel = AreaOf(places["popup"]);
            std::vector<std::pair<std::string, Area>> others{{"the partner's held cards", AreaOf(places["held"][1])}};
            for (size_t seat = 0; seat < places["seats"].size(); ++seat)
                if (!places["seats"][seat].is_null())
                    others.push_back({"seat " + std::to_string(seat) + "'s plate", AreaOf(places["seats"][seat])});
            for (size_t i = 0; i < places["boxes"].size(); ++i)
                others.push_back({"score box " + std::to_string(i), AreaOf(places["boxes"][i])});
            for (const auto& [name, area] : others)
                EXPECT_FALSE(panel.Meets(area)) << "the panel " << Show(panel) << " over " << name << " " << Show(area);
            // On a wide tablet the panel stands between the side plates, the right one beside its held cards.
            if (window[1] == "1366x768") {
                ASSERT_EQ(places["seats"].size(), 4u) << places;
                EXPECT_EQ(AreaOf(places["seats"][3]).top, AreaOf(places["seats"][1]).top)
                    << "the right seat's plate " << Show(AreaOf(places["seats"][3])) << " beside the left one's "
                    << Show(AreaOf(places["seats"][1]));
            }
        }
}

// Under the bidding popup the bubble of a seat that passed goes beside its plate: no bubble meets a seat's held
// cards. Sideways on a phone the partner's bubbles keep off its row of held cards too.
TEST_F(SeatHeldCards, SidewaysTheBidBubblesStayOffTheHeldCards) {
    // A window, the screen over the table and the seat whose bubble it shows.
    const std::vector<std::tuple<std::vector<std::string>, std::string, size_t>> cases{
        {{"--window", "1024x768", "--tablet"}, "tableBidding passed", 3},
        {{"--window", "1024x768", "--tablet", "--dormant", "all"}, "tableBidding passed", 3},
        {{"--window", "960x540", "--dormant", "all"}, "tableBidding passed", 3},
        {{"--window", "960x540", "--dormant", "all"}, "tableBubbles", 2}};
    for (const auto& [window, screen, speaker] : cases) {
        SCOPED_TRACE(NameOf(window) + " " + screen);
        const json places = Over(window, screen).first;
        ASSERT_FALSE(places["bubbles"][speaker].is_null()) << places["bubbles"];
        for (size_t seat = 1; seat < places["bubbles"].size(); ++seat) {
            if (places["bubbles"][seat].is_null()) continue;
            const Area bubble = AreaOf(places["bubbles"][seat]);
            for (size_t i = 0; i < places["held"].size(); ++i)
                EXPECT_FALSE(bubble.Meets(AreaOf(places["held"][i])))
                    << "seat " << seat << "'s bubble " << Show(bubble) << " over the held cards of seat " << i + 1
                    << " " << Show(AreaOf(places["held"][i]));
        }
    }
}

// Sideways every bubble stands wholly below the top bar and the hints banner in it, off the held cards, the score
// boxes and every plate, and plainly by its own seat: another seat's plate stands well further off than its own
// plate or held cards. There the left seat's plate stands just below the partner's, whose row of held cards sends
// its bubble aside. On a phone and on tablets of several shapes, with the bids of a deal and with the bidding panel
// up.
TEST_F(SeatHeldCards, SidewaysEachBubbleStandsByItsOwnSeat) {
    const std::vector<std::vector<std::string>> windows{{"--window", "960x540", "--dormant", "all"},
                                                        {"--window", "864x540", "--dormant", "all"},
                                                        {"--window", "1170x540", "--dormant", "all"},
                                                        {"--window", "1024x768", "--tablet", "--dormant", "all"},
                                                        {"--window", "1200x800", "--tablet", "--dormant", "all"},
                                                        {"--window", "1280x800", "--tablet", "--dormant", "all"},
                                                        {"--window", "1366x768", "--tablet", "--dormant", "all"}};
    // The gap between two areas that do not meet.
    auto apart = [](const Area& a, const Area& b) {
        const double x = std::max({0, a.left - b.right, b.left - a.right});
        const double y = std::max({0, a.top - b.bottom, b.top - a.bottom});
        return std::sqrt(x * x + y * y);
    };
    for (const std::vector<std::string>& window : windows)
        for (const std::string screen : {"tableBubbles", "tableBidding passed"}) {
            SCOPED_TRACE(NameOf(window) + ", " + screen);
            const auto [places, buttons] = Over(window, screen);
            int bar = 0;
            for (const json& b : buttons)
                if (b["node"] == "settings") bar = AreaOf(b["rect"]).bottom;
            ASSERT_GT(bar, 0) << buttons;
            ASSERT_EQ(places["seats"].size(), 4u) << places;
            std::vector<std::pair<std::string, Area>> others;
            for (size_t i = 0; i < places["held"].size(); ++i)
                if (!places["held"][i].is_null())
                    others.push_back({"seat " + std::to_string(i + 1) + "'s held cards", AreaOf(places["held"][i])});
            for (size_t i = 0; i < places["boxes"].size(); ++i)
                others.push_back({"score box " + std::to_string(i), AreaOf(places["boxes"][i])});
            int shown = 0;
            for (size_t seat = 1; seat < places["bubbles"].size(); ++seat) {
                if (places["bubbles"][seat].is_null()) continue;
                ++shown;
                const Area bubble = AreaOf(places["bubbles"][seat]);
                EXPECT_GE(bubble.top, bar)
                    << "seat " << seat << "'s bubble " << Show(bubble) << " under a bar ending at " << bar;
                for (const auto& [name, area] : others)
                    EXPECT_FALSE(bubble.Meets(area))
                        << "seat " << seat << "'s bubble " << Show(bubble) << " over " << name << " " << Show(area);
                // Its own seat is its plate and its held cards: the partner's may stand past the end of its row.
                const Area own = AreaOf(places["seats"][seat]);
                double near = apart(bubble, own);
                if (!places["held"][seat - 1].is_null())
                    near = std::min(near, apart(bubble, AreaOf(places["held"][seat - 1])));
                for (size_t other = 0; other < places["seats"].size(); ++other) {
                    if (other == seat) continue;
                    const Area plate = AreaOf(places["seats"][other]);
                    const double far = apart(bubble, plate);
                    EXPECT_TRUE(!bubble.Meets(plate) && far >= 2 * near && far >= near + 8)
                        << "seat " << seat << "'s bubble " << Show(bubble) << ", " << near << " px from its plate "
                        << Show(own) << ", " << far << " px from seat " << other << "'s " << Show(plate);
                }
            }
            EXPECT_GE(shown, 2) << places["bubbles"];
            // The user's bubble can stand close beside the left seat's plate: a bubble of that seat in a column with
            // it would make the two read as that seat's.
            if (places["bubbles"][0].is_null()) continue;
            const Area user = AreaOf(places["bubbles"][0]);
            for (size_t seat = 1; seat < places["bubbles"].size(); ++seat) {
                if (places["bubbles"][seat].is_null() || apart(user, AreaOf(places["seats"][seat])) >= 40) continue;
                const Area bubble = AreaOf(places["bubbles"][seat]);
                EXPECT_TRUE(bubble.right <= user.left || user.right <= bubble.left)
                    << "seat " << seat << "'s bubble " << Show(bubble) << " in a column with the user's " << Show(user)
                    << " beside seat " << seat << "'s plate " << Show(AreaOf(places["seats"][seat]));
            }
        }
}

// Upright, a bar on the toolbar brings the partnership's box and the hand up to the right seat's plate below its
// held cards: the plate rises onto them rather than over the box's figures.
TEST_F(SeatHeldCards, NoPlateStandsOnAScoreBoxUnderABar) {
    const std::vector<std::string> window{"--window", "540x960", "--dormant", "all"};
    for (const std::string screen : {"eventsTable", "tableTrick"}) {
        SCOPED_TRACE(screen);
        const json places = Over(window, screen).first;
        ASSERT_EQ(places["seats"].size(), 4u) << places;
        ASSERT_FALSE(places["boxes"].empty()) << places;
        std::vector<std::pair<std::string, Area>> others;
        for (size_t i = 0; i < places["boxes"].size(); ++i)
            others.push_back({"score box " + std::to_string(i), AreaOf(places["boxes"][i])});
        for (const json& card : places["hand"]) others.push_back({"the hand's card", AreaOf(card["rect"])});
        for (size_t seat = 1; seat < places["seats"].size(); ++seat) {
            std::vector<std::pair<std::string, Area>> own{{"plate", AreaOf(places["seats"][seat])}};
            if (places["bubbles"].is_array() && !places["bubbles"][seat].is_null())
                own.push_back({"bubble", AreaOf(places["bubbles"][seat])});
            for (const auto& [what, at] : own)
                for (const auto& [name, area] : others)
                    EXPECT_FALSE(at.Meets(area))
                        << "seat " << seat << "'s " << what << " " << Show(at) << " over " << name << " " << Show(area);
        }
    }
}

// Upright on a phone the side hands lie inside the window, between the top seat's plate and their own plates,
// and each seat's bubble stands beside its plate: the short bids above the side plates, the top seat's long line
// narrowed beside its plate; none lies on held cards, a plate or a score box, nor stands against another seat's plate,
// where it would read as that seat's: with the weekly event's bar the left seat's bid has room only beside its
// plate, just above the user's. Plain, laid and on a smaller phone.
TEST_F(SeatHeldCards, UprightOnAPhoneTheBubblesKeepOffTheHeldCardsAndPlates) {
    for (const UprightCase& c : UprightCases({"tableBidding passed", "tableBubbles", "tableGoingAlone"})) {
        const auto& [window, before, screen] = c;
        SCOPED_TRACE(NameOf(window) + ", " + screen);
        const int width = std::stoi(window[1]);
        const json places = Over(window, screen, before).first;
        ASSERT_EQ(places["seats"].size(), 4u) << places;
        ASSERT_EQ(places["held"].size(), 3u) << places;
        std::vector<std::pair<std::string, Area>> others;
        for (size_t i = 0; i < places["held"].size(); ++i) {
            ASSERT_FALSE(places["held"][i].is_null()) << places["held"];
            const Area held = AreaOf(places["held"][i]);
            EXPECT_TRUE(held.left >= 0 && held.right <= width) << "held cards of seat " << i + 1 << Show(held);
            others.push_back({"the held cards of seat " + std::to_string(i + 1), held});
        }
        for (size_t i = 0; i < places["seats"].size(); ++i)
            others.push_back({"the plate of seat " + std::to_string(i), AreaOf(places["seats"][i])});
        for (size_t i = 0; i < places["boxes"].size(); ++i)
            others.push_back({"score box " + std::to_string(i), AreaOf(places["boxes"][i])});
        // Plain, the bid's lesson stands across the table just below the side plates.
        for (const json& t : texts)
            if (t["text"].get<std::string>().find("upcard's suit") != std::string::npos)
                others.push_back({"the lesson", AreaOf(t["rect"])});
        int shown = 0;
        for (size_t seat = 1; seat < places["bubbles"].size(); ++seat) {
            if (places["bubbles"][seat].is_null()) continue;
            ++shown;
            const Area bubble = AreaOf(places["bubbles"][seat]);
            for (const auto& [name, area] : others)
                EXPECT_FALSE(bubble.Meets(area))
                    << "seat " << seat << "'s bubble " << Show(bubble) << " over " << name << " " << Show(area);
            for (size_t other = 0; other < places["seats"].size(); ++other) {
                if (other == seat) continue;
                const Area plate = AreaOf(places["seats"][other]);
                const double x = std::max({0, bubble.left - plate.right, plate.left - bubble.right});
                const double y = std::max({0, bubble.top - plate.bottom, plate.top - bubble.bottom});
                EXPECT_GE(std::max(x, y), 4) << "seat " << seat << "'s bubble " << Show(bubble) << " against seat "
                                             << other << "'s plate " << Show(plate);
            }
        }
        EXPECT_GT(shown, 0) << places["bubbles"];
    }
}

// Upright on a phone a bar on the toolbar closes the side hands up between the plates, but never onto one card:
// each held card keeps an edge of a few pixels, so a player can count them, and the hand still ends above its
// plate.
TEST_F(SeatHeldCards, UprightOnAPhoneEachSideHeldCardShowsAnEdge) {
    const std::vector<std::vector<std::string>> windows{{"--window", "540x960", "--dormant", "all"},
                                                        {"--window", "360x640", "--dormant", "all"}};
    for (const std::vector<std::string>& window : windows) {
        SCOPED_TRACE(NameOf(window));
        const json places = Over(window, "eventsTable").first;
        ASSERT_EQ(places["held"].size(), 3u) << places;
        ASSERT_EQ(places["seats"].size(), 4u) << places;
        for (const json& trick : places["tricks"]) ASSERT_TRUE(trick["cards"].empty()) << places["tricks"];
        // Before the first card is played every seat holds as many as the user; an upright card of the user's
        // gives the cards' shape.
        const json& hand = places["hand"];
        ASSERT_GE(hand.size(), 2u) << hand;
        double shape = 1;
        for (const json& card : hand)
            shape = std::min(shape, card["rect"][2].get<double>() / card["rect"][3].get<double>());
        for (size_t i : {0u, 2u}) {
            ASSERT_FALSE(places["held"][i].is_null()) << places["held"];
            const Area held = AreaOf(places["held"][i]);
            const double card = (held.right - held.left) * shape;
            EXPECT_GE(held.bottom - held.top - card, 3.0 * double(hand.size() - 1))
                << "seat " << i + 1 << "'s held cards " << Show(held) << ", a card " << card << " across";
            const Area plate = AreaOf(places["seats"][i + 1]);
            EXPECT_FALSE(held.Meets(plate))
                << "seat " << i + 1 << "'s held cards " << Show(held) << " over its plate " << Show(plate);
        }
    }
}

// Upright on a phone the bid, going-alone and discard panels stand between the side hands' feet and the user's seat
// and box, over no held card, plate, score box or card of the hand; the kitty's cards may lie under them, the bid
// panel showing the up-card itself. With a bar on the toolbar (the weekly event's button) the room is lower and the
// panel smaller. Plain, laid and on a smaller phone.
TEST_F(SeatHeldCards, UprightOnAPhoneTheDecisionPanelsCoverNoCardsPlatesOrBoxes) {
    for (const UprightCase& c : UprightCases({"tableBidding", "tableGoingAlone", "tableDiscard"})) {
        const auto& [window, before, screen] = c;
        SCOPED_TRACE(NameOf(window) + ", " + screen);
        const json places = Over(window, screen, before).first;
        ASSERT_FALSE(places["popup"].is_null()) << places;
        ASSERT_EQ(places["held"].size(), 3u) << places;
        const Area panel = AreaOf(places["popup"]);
        std::vector<std::pair<std::string, Area>> others;
        for (size_t i = 0; i < places["held"].size(); ++i)
            if (!places["held"][i].is_null())
                others.push_back({"the held cards of seat " + std::to_string(i + 1), AreaOf(places["held"][i])});
        for (size_t i = 0; i < places["seats"].size(); ++i)
            if (!places["seats"][i].is_null())
                others.push_back({"the plate of seat " + std::to_string(i), AreaOf(places["seats"][i])});
        for (size_t i = 0; i < places["boxes"].size(); ++i)
            others.push_back({"score box " + std::to_string(i), AreaOf(places["boxes"][i])});
        for (const json& card : places["hand"]) others.push_back({"a card of the hand", AreaOf(card["rect"])});
        for (const auto& [name, area] : others)
            EXPECT_FALSE(panel.Meets(area)) << "the panel " << Show(panel) << " over " << name << " " << Show(area);
    }
}

}  // namespace

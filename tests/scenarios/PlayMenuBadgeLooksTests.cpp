// A badge on a play menu entry keeps its size beside the entry's words on every screen shape: a tablet's
// menu is laid in the same units as a phone's, so a badge drawn smaller there leaves its number unread.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "DriveSession.h"
#include "ScreenArea.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;

namespace {
const json* TextOf(const json& ui, const std::string& text) {
    for (const json& t : ui["texts"])
        if (t["text"] == text) return &t;
    return nullptr;
}
}  // namespace

TEST(PlayMenuBadgeLooks, TheTournamentsBadgeIsAsLargeBesideItsWordsOnEveryShape) {
    for (const auto& shape : scenario::EveryScreenShape()) {
        SCOPED_TRACE(scenario::ShapeName(shape));
        TempFolder data;
        std::vector<std::string> options{"--dormant", "dynamic"};
        options.insert(options.end(), shape.begin(), shape.end());
        DriveSession drive(data.path() / "data", options);
        for (const char* command : {"wait 5", "pages", "show tourneyPlayMenu", "wait 1"})
            ASSERT_TRUE(drive(command)["ok"]) << command;
        const json ui = drive("ui");
        const json* caption = TextOf(ui, "Daily tournament");
        const json* number = TextOf(ui, "1");
        ASSERT_TRUE(caption && number) << ui["texts"];
        EXPECT_NEAR(number->at("size").get<double>() / caption->at("size").get<double>(), 56.0 / 84, 0.01)
            << *number << " beside " << *caption;
        // The badge stands at the end of the words, not over them.
        const scenario::Area words = scenario::AreaOf(caption->at("rect"));
        const scenario::Area badge = scenario::AreaOf(number->at("rect"));
        EXPECT_GE(badge.left, words.left + (words.right - words.left) / 2) << scenario::Show(badge);
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
}

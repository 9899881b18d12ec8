// The first bid a new user makes, in the second deal of the first game: the lesson over the table offers
// only the choices its bid panel lets the user press.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "scenarios/DriveSession.h"
#include "scenarios/ScenarioFolder.h"

using nlohmann::json;
using scenario::DriveSession;

namespace {

class FirstBidLesson : public scenario::ScenarioFolder {
  protected:
    FirstBidLesson() : ScenarioFolder("first-bid-lesson") {}
};

TEST_F(FirstBidLesson, OffersOnlyWhatThePanelLetsTheUserPress) {
    DriveSession drive(dir);
    for (const char* command : {"wait 5", "pages", "show tableBidding", "wait 1"})
        ASSERT_TRUE(drive(command)["ok"].get<bool>()) << command;
    const json ui = drive("ui");
    std::string lesson;
    for (const json& t : ui["texts"]) {
        const std::string text = t["text"].get<std::string>();
        if (text.find("upcard's suit") != std::string::npos) lesson = text;
    }
    ASSERT_FALSE(lesson.empty()) << ui["texts"];
    bool orderUp = false, pass = false;
    for (const json& b : ui["buttons"]) {
        if (b["text"] == "Order it up") orderUp = b["interactable"].get<bool>();
        if (b["text"] == "Pass") pass = b["interactable"].get<bool>();
    }
    // This deal teaches ordering up: passing is not offered.
    EXPECT_TRUE(orderUp);
    EXPECT_FALSE(pass);
    EXPECT_EQ(lesson.find("pass"), std::string::npos) << lesson;
    EXPECT_NE(lesson.find("Order it up"), std::string::npos) << lesson;
}

}  // namespace

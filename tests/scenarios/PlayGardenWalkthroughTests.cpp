// The driver's play gets through the garden's first-time walkthrough as a user does: once the
// week's invitation has opened the garden, the walkthrough dims everything but one cell and turns
// the header's buttons off, so play taps that cell and then goes back to the table.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "DriveSession.h"
#include "ScenarioFolder.h"

using nlohmann::json;
using scenario::DriveSession;
using scenario::HasView;

namespace {

class PlayGardenWalkthrough : public scenario::ScenarioFolder {
  protected:
    PlayGardenWalkthrough() : ScenarioFolder("play-garden") {}
};

}  // namespace

TEST_F(PlayGardenWalkthrough, TapsThePointedCellAndPlaysOn) {
    DriveSession drive(dir, {"--dormant", "events,garden", "--date", "2025-06-10T10:00:01"});
    for (const char* command : {"wait 5", "pages", "wait 6", "restart", "wait 3"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    // The week's invitation comes up over the table at the next start; play's Play opens the garden.
    ASSERT_TRUE(HasView(drive("ui"), "KivoEventsPromptController"));
    const json played = drive("play 1");
    ASSERT_TRUE(played["ok"].get<bool>()) << played << drive("ui")["buttons"];
    const json garden = drive("garden");
    EXPECT_EQ(garden["cansUsed"], 1) << "the pointed cell was watered";
    EXPECT_FALSE(garden["screen"]) << "play went back to the table";
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

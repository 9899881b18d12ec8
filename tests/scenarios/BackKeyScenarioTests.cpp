// The back key over screens whose stories run on after the key has closed them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "DriveSession.h"
#include "ScenarioFolder.h"

using nlohmann::json;
using scenario::DriveSession;
using scenario::HasView;

namespace {

class BackKeyScenario : public scenario::ScenarioFolder {
  protected:
    BackKeyScenario() : ScenarioFolder("back-key") {}
};

TEST_F(BackKeyScenario, BackDuringTheTournamentHubsWinnerBannerClosesTheHubAndPlayGoesOn) {
    // The hub opens on a won match: its banner is still playing when the key closes the hub, at once
    // or a moment later.
    for (const char* before : {"wait 0.1", "wait 1"}) {
        SCOPED_TRACE(before);
        std::filesystem::remove_all(dir);
        DriveSession drive(dir, {"--dormant", "dynamic"});
        for (const char* step : {"wait 5", "pages", "wait 3", "show tourneyBanner", before})
            ASSERT_TRUE(drive(step)["ok"].get<bool>()) << step;
        ASSERT_TRUE(HasView(drive("ui"), "TavoTimedTourneyScreenController"));
        for (const char* step : {"back", "wait 5"}) ASSERT_TRUE(drive(step)["ok"].get<bool>()) << step;
        const json ui = drive("ui");
        ASSERT_TRUE(ui["ok"].get<bool>()) << ui;
        EXPECT_FALSE(HasView(ui, "TavoTimedTourneyScreenController"));
        EXPECT_FALSE(HasView(ui, "TavoTimedTourneyBannerView"));
        EXPECT_TRUE(HasView(ui, "KivoToolbarController"));
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
}

}  // namespace

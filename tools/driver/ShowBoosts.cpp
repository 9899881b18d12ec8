// A running boost where it shows: for `show` and the tour.
#include "DriveShow.h"
#include "DriveTable.h"
#include "goals/boosts/TavoBoostManager.h"
#include "goals/boosts/TavoXPBoostHandler.h"

namespace {
// A first start opens how to play; the game deals once it is closed.
constexpr const char* kClosePages = "wait 5\npages";
constexpr int kFramesPerSecond = 60;
constexpr int kTapEvery = 12;

bool UsersTurnInATrick() {
    nlohmann::ordered_json t;
    std::string error;
    return DriveTable::Read(t, error) && t["phase"] == "TrickTaking" && t["turn"] == 0;
}
}  // namespace

// An hour of double experience, as the special opponent's track pays it: the table shows the boost
// with its time left while the user plays.
CORVANE_DRIVE_SHOW(tableBoost, "table", "", kClosePages, [](DriveShowContext& c) {
    if (!TavoBoostManager::instance()) return c.Fail("the app has no boost manager");
    TavoXPBoostHandler::Activate();
    for (int frame = 0; frame < 120 * kFramesPerSecond; ++frame) {
        if (UsersTurnInATrick()) return TavoXPBoostHandler::IsActive() || c.Fail("the boost did not start");
        if (frame % kTapEvery == kTapEvery - 1) c.playStep();
        c.frames(1);
    }
    return c.Fail("the game did not reach the user's turn in a trick");
});

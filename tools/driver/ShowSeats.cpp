// The seats' speech bubbles over the table, for `show` and the tour.
#include "DriveShow.h"
#include "DriveTable.h"
#include "game/seats/CorvanePlayerBubble.h"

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

// Every seat says something at once, as bids come in: the bubbles beside the four seat displays.
CORVANE_DRIVE_SHOW(tableBubbles, "table", "", kClosePages, [](DriveShowContext& c) {
    for (int frame = 0; frame < 120 * kFramesPerSecond && !UsersTurnInATrick(); ++frame) {
        if (frame % kTapEvery == kTapEvery - 1) c.playStep();
        c.frames(1);
    }
    if (!UsersTurnInATrick()) return c.Fail("the game did not reach the user's turn in a trick");
    CorvaneEmoteManager* emotes = CorvaneEmoteManager::gameInstance();
    if (!emotes) return c.Fail("the app has no emote manager");
    for (int seat = 0; seat < 4; ++seat)
        emotes->MakeBidBubbleTextRequest(seat, seat % 2 ? "Pass" : "Hearts", seat % 2 == 0, 0);
    c.frames(kFramesPerSecond / 2);
    return true;
});

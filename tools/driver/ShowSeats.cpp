// The seats' speech bubbles over the table, for `show` and the tour.
#include "DriveShow.h"
#include "DriveTable.h"
#include "core/app/KivoGameManagerBase.h"
#include "game/logic/CorvaneGameLogic.h"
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

// The bids of the deal on the table beside the seat displays, as the game puts them back when a
// bidding is resumed: the passes and the bid that made trump, no seat naming a suit another named.
CORVANE_DRIVE_SHOW(tableBubbles, "table", "", kClosePages, [](DriveShowContext& c) {
    for (int frame = 0; frame < 120 * kFramesPerSecond && !UsersTurnInATrick(); ++frame) {
        if (frame % kTapEvery == kTapEvery - 1) c.playStep();
        c.frames(1);
    }
    if (!UsersTurnInATrick()) return c.Fail("the game did not reach the user's turn in a trick");
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    auto* logic = game ? game->GetGameLogic<CorvaneGameLogic>() : nullptr;
    if (!logic || !CorvaneEmoteManager::gameInstance()) return c.Fail("the app has no game logic or emote manager");
    logic->ShowResumedBidBubbles();
    c.frames(kFramesPerSecond / 2);
    return true;
});

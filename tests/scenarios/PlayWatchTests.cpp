// The driver's play gives up on a table that gets nowhere, whether it stands still or moves in a
// circle, and never on one that scores its rounds.
#include <gtest/gtest.h>

#include <string>

#include "PlayWatch.h"

namespace {

constexpr int kSecond = 60;  // frames

struct Table {
    const char* name;
    int changeEvery;  // frames between changes at the table; 0: nothing ever changes
    int scoreEvery;   // frames between rounds scored; 0: none is
    const char* stall;
    int stallsAt;  // the frame at which play gives up
};

// Frames a table until the watch gives up or `limit` frames pass; answers the frame and why.
std::pair<int, std::string> Watch(const Table& t, int limit) {
    PlayWatch watch;
    int scored = 0;
    for (int frame = 1; frame <= limit; ++frame) {
        const bool changed = t.changeEvery && frame % t.changeEvery == 0;
        if (t.scoreEvery && frame % t.scoreEvery == 0) ++scored;
        if (auto why = watch.Frame(changed, scored); !why.empty()) return {frame, std::string(why)};
    }
    return {0, ""};
}

TEST(PlayWatch, StopsATableThatGetsNowhereAndNeverOneThatScores) {
    const Table tables[] = {
        // Every seat passes every bid: a pass each fifth of a second, dealt again after four, so
        // something always moves and only the rounds show that nothing is won.
        {"bidding round and round", kSecond / 5, 0, "no round scored at the table for 5 minutes",
         PlayWatch::kRoundlessFrames + 1},
        {"standing still", 0, 0, "no progress at the table for 60 seconds", PlayWatch::kStillFrames + 1},
        {"playing its rounds", kSecond / 5, 40 * kSecond, "", 0},
        // A slow round (a long think, a results screen) still scores within the five minutes.
        {"scoring slowly", 50 * kSecond, 290 * kSecond, "", 0},
    };
    for (const Table& t : tables) {
        auto [frame, why] = Watch(t, 30 * 60 * kSecond);
        EXPECT_EQ(why, t.stall) << t.name;
        EXPECT_EQ(frame, t.stallsAt) << t.name;
    }
}

}  // namespace

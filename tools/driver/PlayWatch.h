#pragma once
#include <string_view>

/// When the driver's play gives up on a table, judged one frame at a time from what the table did:
/// nothing changed for a minute, or the table kept moving for five minutes without scoring a round
/// (every seat passing every deal, dealt again and again). A round takes well under a minute.
class PlayWatch {
  public:
    static constexpr int kStillFrames = 60 * 60;
    static constexpr int kRoundlessFrames = 300 * 60;

    /// One frame: whether anything at the table changed since the last, and the rounds scored so
    /// far. Answers why play stalls, or nothing while it goes on.
    std::string_view Frame(bool progress, int scored) {
        if (progress)
            still_ = 0;
        else if (++still_ > kStillFrames)
            return "no progress at the table for 60 seconds";
        if (scored != scored_) {
            scored_ = scored;
            sinceRound_ = 0;
        } else if (++sinceRound_ > kRoundlessFrames) {
            return "no round scored at the table for 5 minutes";
        }
        return {};
    }

  private:
    int still_ = 0, sinceRound_ = 0, scored_ = 0;
};

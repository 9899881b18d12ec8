// One run with the clock set years ahead, then runs at the right date on the same data folder: what
// the streak and the reminders keep for later must not wait for the date that run saw.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "ScenarioFolder.h"

using nlohmann::json;

namespace {

class ClockAhead : public scenario::ScenarioFolder {
  protected:
    ClockAhead() : ScenarioFolder("clock-ahead", {"data"}) {}

    /// One start on the kept data folder at `date`; the answers of the script.
    std::vector<json> Drive(const std::string& script, const std::string& date) {
        std::ofstream(dir / "script.txt") << script;
        return scenario::RunScript(dir / "script.txt",
                                   "--seed 3 --date " + date + " --data-dir '" + (dir / "data").string() + "'");
    }
    /// The last answer to `cmd`, checked to have succeeded.
    static json Last(const std::vector<json>& answers, const std::string& cmd) {
        for (auto it = answers.rbegin(); it != answers.rend(); ++it)
            if ((*it)["cmd"] == cmd) {
                EXPECT_TRUE((*it)["ok"].get<bool>()) << *it;
                return *it;
            }
        ADD_FAILURE() << "no answer to " << cmd;
        return json::object();
    }
};

}  // namespace

TEST_F(ClockAhead, AStreakWonUnderAClockSetAheadStillTakesAFreezeForTheDayMissedSince) {
    // Nine days won up to 5 March.
    auto first = Drive("wait 5\npages\nshow streakHub\nwait 2\nstreak\n", "2026-03-05T12:00:00");
    ASSERT_EQ(Last(first, "streak")["current"], 9);
    // A run in 2100 wins there and is left with a freeze in hand.
    auto ahead = Drive("wait 3\nshow streakHub opening\nwait 2\nstreak\n", "2100-01-01T12:00:00");
    ASSERT_EQ(Last(ahead, "streak")["freezes"], 1);

    // Back in 2026, 6 March went by without a win: the freeze bridges it and the run of nine holds.
    auto back = Drive("wait 3\nstreak\nerrors\n", "2026-03-07T12:00:00");
    const json streak = Last(back, "streak");
    EXPECT_EQ(streak["current"], 9) << streak;
    EXPECT_EQ(streak["freezes"], 0) << streak;
    EXPECT_NE(std::find(streak["frozenDays"].begin(), streak["frozenDays"].end(), 20260306), streak["frozenDays"].end())
        << streak;
    EXPECT_EQ(Last(back, "errors")["errors"], json::array());
}

TEST_F(ClockAhead, RemindersScheduledUnderAClockSetAheadAreScheduledAgainForToday) {
    std::ofstream(dir / "data" / "notifications.json") << R"({"permission": 1})";
    Drive("wait 5\npages\nshow streakHub\nwait 2\n", "2100-01-01T12:00:00");
    auto fireTimes = [this] {
        std::ifstream in(dir / "data" / "notifications.json");
        const json schedule = json::parse(in);
        std::vector<int64_t> times;
        for (const json& n : schedule["scheduled"]) times.push_back(n["fireMs"].get<int64_t>());
        return times;
    };
    // 2099-12-31 in milliseconds since 1970.
    constexpr int64_t kLate2099 = 4102358400000;
    ASSERT_FALSE(fireTimes().empty());
    for (int64_t fire : fireTimes()) ASSERT_GT(fire, kLate2099);

    auto back = Drive("wait 3\nerrors\n", "2026-03-07T12:00:00");
    EXPECT_EQ(Last(back, "errors")["errors"], json::array());
    // Every reminder falls within the months after 7 March 2026; none waits for 2100.
    constexpr int64_t kStartOf2027 = 1798761600000;
    ASSERT_FALSE(fireTimes().empty());
    for (int64_t fire : fireTimes()) EXPECT_LT(fire, kStartOf2027);
}

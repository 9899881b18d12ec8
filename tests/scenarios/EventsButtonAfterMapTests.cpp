// The travel and souvenir maps hide the table's events button while they show. Closed by their home
// button, or by their week's end, they must give it back: it is the way into the events hub.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;

namespace {

std::vector<std::string> Laid(const char* date) {
    return {"--window", "540x960", "--dormant", "events,travel,souvenir", "--seed", "1", "--date", date};
}

TEST(EventsButtonAfterMap, TheButtonComesBackWhenATravelOrSouvenirMapCloses) {
    TempFolder data;
    {
        // Installed over a week before, so that the button is past a new player's first days without it.
        DriveSession first(data.path(), Laid("2026-12-26T15:00:00"));
        ASSERT_TRUE(first("wait 5")["ok"].get<bool>());
        ASSERT_TRUE(first("pages")["ok"].get<bool>());
    }
    // A Wednesday of a travel and souvenir week, which ends on Friday at midnight.
    DriveSession drive(data.path(), Laid("2027-01-06T12:00:00"));
    auto run = [&](const std::string& command) {
        json answer = drive(command);
        EXPECT_TRUE(answer["ok"].get<bool>()) << command << ": " << answer;
        return answer;
    };
    auto button = [&] { return run("table")["places"]["features"]["events"]; };
    run("wait 5");
    // A start-up prompt (a new seasonal theme) may stand over the table first.
    if (scenario::HasText(run("ui"), "Close")) {
        run("tap \"Close\"");
        run("wait 2");
    }
    ASSERT_FALSE(button().is_null()) << run("ui")["texts"];
    for (const char* map : {"travel map", "souvenir map"}) {
        SCOPED_TRACE(map);
        for (const char* command : {map, "wait 6"}) run(command);
        EXPECT_TRUE(button().is_null()) << "the button stands over the map";
        // Home opens the events hub; its close leads back to the table.
        for (const char* command : {"tap home", "wait 4", "tap close", "wait 4"}) run(command);
        EXPECT_FALSE(button().is_null());
    }
    // The travel week ends while its map is open: the map goes, the button comes back.
    for (const char* command : {"travel map", "wait 4", "clock 130200", "wait 5"}) run(command);
    EXPECT_FALSE(button().is_null());
}

}  // namespace

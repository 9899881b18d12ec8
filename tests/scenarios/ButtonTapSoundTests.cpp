// A tapped button sounds once: its own tap, or the sound its press plays in its place; and nothing
// while the player has sounds off.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "ScenarioFolder.h"

using nlohmann::json;
using scenario::DriveSession;

namespace {

class ButtonTapSound : public scenario::ScenarioFolder {
  protected:
    ButtonTapSound() : ScenarioFolder("button-tap-sound") {}
};

using Clips = std::vector<std::string>;

// The clips started since the last look.
Clips Started(DriveSession& drive) { return drive("voices")["started"].get<Clips>(); }

// The clips a tap at the middle of the rectangle set off.
Clips TapAt(DriveSession& drive, const json& rect) {
    const float x = rect[0].get<float>() + rect[2].get<float>() / 2,
                y = rect[1].get<float>() + rect[3].get<float>() / 2;
    Started(drive);
    const json tapped = drive("tap " + std::to_string(x) + "," + std::to_string(y));
    EXPECT_TRUE(tapped["ok"].get<bool>()) << tapped;
    return Started(drive);
}

json ButtonRect(DriveSession& drive, const std::string& node) {
    const json ui = drive("ui");
    for (const json& b : ui["buttons"])
        if (b["node"] == node && b["interactable"].get<bool>()) return b["rect"];
    return nullptr;
}

// The settings' Done button taps; once the Sounds switch is off no tap is heard, the switch's own nor
// the next button's, and a window that sounds as it opens opens quietly.
TEST_F(ButtonTapSound, AButtonTapsAndIsSilentWithSoundsOff) {
    DriveSession drive(dir / "data");
    drive("wait 5");
    drive("pages");
    drive("wait 2");
    ASSERT_TRUE(drive("show settings")["ok"].get<bool>());
    drive("wait 1");
    const json done = ButtonRect(drive, "done");
    ASSERT_FALSE(done.is_null());
    const Clips heard = TapAt(drive, done);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "tap"), 1) << json(heard);
    drive("wait 2");

    ASSERT_TRUE(drive("show settings")["ok"].get<bool>());
    drive("wait 1");
    json sounds;
    const json ui = drive("ui");
    for (const json& b : ui["buttons"])
        if (b["node"] == "checkBox" && sounds.is_null()) sounds = b["rect"];  // the first switch: Sounds
    ASSERT_FALSE(sounds.is_null()) << ui["buttons"];
    EXPECT_EQ(TapAt(drive, sounds), Clips{});
    ASSERT_FALSE(drive("voices")["soundOn"].get<bool>());
    EXPECT_EQ(TapAt(drive, ButtonRect(drive, "done")), Clips{});
    // Nor a window's own opening sound.
    drive("wait 2");
    ASSERT_TRUE(drive("show nicknameDialog")["ok"].get<bool>());
    drive("wait 1");
    EXPECT_EQ(Started(drive), Clips{});
}

// Every button of these screens, each pressed on a fresh showing, starts at most one of the kit's
// press sounds: a press whose handler plays a tap, a toggle or a flip of its own makes no tap besides.
TEST_F(ButtonTapSound, APressSoundsOnceAcrossTheScreens) {
    struct Screen {
        const char* name;
        std::vector<std::string> args;
        std::vector<const char*> before = {"wait 5", "pages"};
    };
    const Screen screens[] = {
        {"help", {}},
        {"settings", {}},
        {"goalsTabs", {}},
        {"genderPicker", {}},
        {"nickname", {}},
        {"onlineAvatarSelector", {}},
        {"communityHub", {"--dormant", "community"}},
        {"tourneyHub", {"--dormant", "dynamic"}},
        {"podiumScreen", {"--dormant", "dynamic"}, {"wait 1", "network on", "wait 2"}},
    };
    const auto isKit = [](const std::string& clip) { return clip == "tap" || clip == "toggle" || clip == "flip"; };
    int pressed = 0;
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        DriveSession drive(dir / screen.name, screen.args);
        for (const char* line : screen.before) drive(line);
        const auto show = [&] {
            const json shown = drive(std::string("show ") + screen.name);
            drive("wait 1");
            return shown["ok"].get<bool>();
        };
        ASSERT_TRUE(show());
        const json buttons = drive("ui")["buttons"];
        for (size_t i = 0; i < buttons.size(); ++i) {
            const json& b = buttons[i];
            if (!b["interactable"].get<bool>()) continue;
            if (i > 0) ASSERT_TRUE(show());
            const Clips heard = TapAt(drive, b["rect"]);
            ++pressed;
            EXPECT_LE(std::count_if(heard.begin(), heard.end(), isKit), 1) << b["node"] << " " << json(heard);
            drive("wait 1");
        }
    }
    EXPECT_GT(pressed, 40);
}

// Buttons whose press opens or changes something without a sound of its own tap: an event card's
// picture, the trophy room button, a tournament announcement's check box, a results screen's Continue
// and the role badge of a round's score, each as a player taps it; a message box's check box and the
// jigsaw's auto-place switch click, their words taking the tap as well as the box or the track.
TEST_F(ButtonTapSound, ButtonsThatOpenQuietlyTap) {
    struct Case {
        const char* screen;
        std::vector<std::string> args;
        std::vector<const char*> before;
        const char* node;
        const char* settle = "wait 1";
        const char* clip = "tap";
    };
    const Case cases[] = {
        {"eventsHub", {"--dormant", "events"}, {"wait 5", "pages"}, "frame"},
        {"dailyCalendar", {"--dormant", "daily"}, {"wait 5", "pages", "wait 6"}, "trophyRoom"},
        {"tourneyAnnouncement", {"--dormant", "dynamic"}, {"wait 5", "pages"}, "box"},
        {"gameResults", {}, {"wait 5", "pages"}, "next"},
        {"onlineRoundResults",
         {"--dormant", "online"},
         {"wait 5", "pages", "wait 1", "online start"},
         "roleButton",
         "wait 0.2"},
        {"themeOffer", {}, {"wait 5", "pages"}, "checkBox", "wait 1", "toggle"},
        {"jigsawBoard",
         {"--dormant", "jigsaw", "--date", "2024-03-13T12:00:00"},
         {"wait 1"},
         "autoPlace",
         "wait 4",
         "toggle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        DriveSession drive(dir / c.screen, c.args);
        for (const char* line : c.before) drive(line);
        ASSERT_TRUE(drive(std::string("show ") + c.screen)["ok"].get<bool>());
        drive(c.settle);
        const json rect = ButtonRect(drive, c.node);
        ASSERT_FALSE(rect.is_null()) << c.node;
        const Clips heard = TapAt(drive, rect);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), c.clip), 1) << c.node << " " << json(heard);
    }
}

}  // namespace

#pragma once
#include <string>
#include <vector>

#include "core/env/KivoPlatformStrings.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "util/localization/LocString.h"

class Sprite;

/// Online play's settings as the editor makes them: the play menu's button icons, the free-ticket
/// schedule, the service addresses per platform and the first-time explanation.
class TavoOnlineConfiguration : public DataAsset {
    CORVANE_OBJECT(TavoOnlineConfiguration, DataAsset)
  public:
    static constexpr const char* MESSAGE_BOX_PATH = "Message Box Images/";
    static constexpr const char* ONLINE_FTUE_MESSAGE_BOX_ICON_PATH = "Message Box Images/img_messagebox_multiplayer";
    static constexpr const char* ONLINE_FREE_GAME_MESSAGE_BOX_ICON_PATH =
        "Message Box Images/img_messagebox_multiplayer";
    static constexpr const char* ONLINE_TRY_AGAIN_MESSAGE_BOX_ICON_PATH =
        "Message Box Images/Img_Popup_Icon_MessageBox_Wifi_Blue";
    static constexpr const char* ONLINE_RECONNECT_MESSAGE_BOX_ICON_PATH =
        "Message Box Images/Img_Popup_Icon_MessageBox_Wifi_Blue";
    static constexpr const char* ONLINE_SESSION_ENDED_MESSAGE_BOX_ICON_PATH =
        "Message Box Images/Img_Popup_Icon_MessageBox_Cry_";

    Shared<Sprite> playMenuWatchAdSprite;
    Shared<Sprite> playMenuFreePlaySprite;
    bool freeTicketDispenseAllowed = false;
    /// Hour of the day on the server clock, 0 to 23.
    int freeTicketDispenseHour = 0;
    int freeTicketDispenseDays = 1;
    std::vector<KivoEnvironmentStrings> multiroomService_GetConnectionEndpoint;
    std::vector<KivoEnvironmentStrings> matchmakingService_BaseURL;
    LocString onlineFtuePopupTitle;
    LocString onlineFtuePopupMainText;

    /// The running platform's value of a per-platform list; else the last entry's; empty for none.
    static std::string PlatformValue(const std::vector<KivoEnvironmentStrings>& values);
    /// The dispense hour held to 0 to 23.
    int dispenseHour() const;
};

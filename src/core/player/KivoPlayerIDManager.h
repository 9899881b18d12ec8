#pragma once
#include <string>
#include <string_view>

#include "core/app/KivoSingletonManagerBehaviour.h"

class KivoPlatformStrings;

/// Obtains the numeric player id for the user's nickname from the player-id service and keeps it
/// in the save store.
class KivoPlayerIDManager : public KivoSingletonManagerBehaviour<KivoPlayerIDManager> {
    CORVANE_OBJECT(KivoPlayerIDManager, KivoSingletonManagerBehaviour<KivoPlayerIDManager>)
  public:
    static constexpr std::string_view PLAYER_ID_KEY = "Kivo_PLAYER_ID";
    static constexpr std::string_view PLAYER_ID_SET_KEY = "Kivo_PLAYER_ID_SET";

    Shared<KivoPlatformStrings> baseURL;
    Shared<KivoPlatformStrings> playerIDRequestURL;
    /// Signs the request; a secret from the settings, never logged.
    std::string hashSalt;

    bool playerIDSet = false;
    int32_t playerID = 0;

    bool HasValidPlayerID() const { return playerIDSet; }
    int32_t GetPlayerID() const { return playerID; }
    /// The callback hears whether an id is set once the answer was handled.
    void GetPlayerIDForUsername(std::string_view userName, Delegate<void(bool)> onCompleted = nullptr);
    /// Takes in an answer: only a completed one with status 200 whose body is a 32-bit number
    /// (and does not mention an error) sets the id; anything else clears it.
    void HandlePlayerIDResponse(bool completed, long statusCode, std::string_view content);

    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
};

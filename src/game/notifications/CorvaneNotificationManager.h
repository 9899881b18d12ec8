/*
 * Adapts the shared notification code to this game by answering its questions about channel names,
 * descriptions and support, and by supplying a manager that installs those answers as its service.
 */
#pragma once
#include "services/notifications/KivoAndroidNotificationService.h"
#include "services/notifications/TavoNotificationManager.h"

/// The game's channels: only the come-back reminders have one of their own.
class CorvaneAndroidNotificationService : public TavoAndroidNotificationService {
  public:
    // The qualified call goes straight to the Kivo base version and bypasses any override in the
    // Tavo class between them.
    void CancelAllLocalNotifications() override { KivoAndroidNotificationService::CancelAllLocalNotifications(); }
    std::string ComeBackChannelName() override { return "Corvane Notifications"; }
    std::string ComeBackChannelDescription() override { return "Notifications for Corvane"; }
    bool ComeBackNotificationSupported() override { return true; }
    std::string GoalsChannelName() override { return "Corvane Goals"; }
    std::string GoalsChannelDescription() override { return "Goals reminder"; }
    // The support answer is separate from the channel's name and description, which are still
    // given for a kind that is turned off.
    bool GoalsNotificationSupported() override { return false; }
    std::string PuzzlePieceChannelName() override { return "Corvane Puzzle Pieces"; }
    std::string PuzzlePieceChannelDescription() override { return "Puzzle Piece reminder"; }
    bool PuzzlePieceNotificationSupported() override { return false; }
    std::string SpecialEventsChannelName() override { return "Corvane Events"; }
    bool SpecialEventsNotificationSupported() override { return false; }
    std::string SeasonsChannelName() override { return "Corvane Seasons"; }
    bool SeasonsNotificationSupported() override { return false; }
};

/// The scene's notification manager: it installs the game's notification service.
class CorvaneNotificationManager : public TavoNotificationManager {
    CORVANE_OBJECT(CorvaneNotificationManager, TavoNotificationManager)
  public:
    // Null when there is no manager or when the current one is of another type, so callers must
    // check the result.
    static CorvaneNotificationManager* gameInstance();
    std::string DefaultIconName() override { return {}; }

  protected:
    void OnCreated() override;
};

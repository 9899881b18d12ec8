// After the player has deleted their data, the game keeps running until it is closed: nothing in
// that time may put a reminder back on the device.
#include <gtest/gtest.h>

#include <memory>

#include "support/Testing.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Files.h"
#include "engine/net/MainThread.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "game/notifications/CorvaneNotificationManager.h"
#include "platform/DesktopNotifications.h"
#include "platform/DesktopPlugins.h"
#include "services/notifications/KivoINotificationProvider.h"

namespace {

// Offers the same reminder at each call, one day ahead of the current clock, so a refresh that
// still asked it for reminders would have something to schedule.
struct OneReminder : Lifetime, KivoINotificationProvider {
    std::vector<KivoNotification> GetLocalNotificationsToSchedule() override {
        return {KivoNotification(int32_t(KivoNotificationManager::KivoRequestCodes::DailyStreak_Badge), -1,
                                 KivoNotificationManager::NOTIFICATION_CHANNEL_ID_DAILY_STREAK, "Corvane",
                                 "Keep your streak", KivoDateTime::Now().AddDays(1), "icon", "", std::nullopt)};
    }
};

// The smallest concrete game manager. It has neither game logic nor settings, so deleting the data
// has to work with both pointers null.
class ForgettingGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(ForgettingGameManager, KivoGameManagerBase)
  public:
    KivoGameLogic* gameLogicBase() const override { return nullptr; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};

class NotificationAfterDeletionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Static state is reset first so nothing from an earlier test survives. The clock and the
        // files are in place before the plugins are installed and the notification state is
        // loaded.
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>();
        Clock::Set(clock);
        clock->SetUtcNow(DateTime(2026, 5, 1, 8, 0, 0));
        files = std::make_unique<Files>(temp.path().string());
        Files::SetCurrent(files.get());
        MainThread::SetMainThread();
        DesktopPlugins::Install();
        JsonValue state = DesktopNotifications::Load();
        // Only the permission is changed in the loaded state before it is stored back; the other
        // fields stay as they were.
        state.Set("permission", int(NotificationPermissionStatus::Allowed));
        DesktopNotifications::Store(state);
    }
    void TearDown() override {
        // The scene goes first, while the clock and files its components may use are still set;
        // the pointer to the files is cleared before the object itself is freed.
        SceneManager::instance().Reset();
        MainThread::Clear();
        Files::SetCurrent(nullptr);
        Clock::Set(nullptr);
        StaticReset::RunAll();
    }
    // Counts what is in the stored state, not what the manager believes it has scheduled.
    static size_t Scheduled() { return DesktopNotifications::Load()["scheduled"].size(); }

    // Declared before files, so the folder is removed only after the object working in it is gone.
    TempFolder temp;
    std::unique_ptr<Files> files;
    std::shared_ptr<ManualClock> clock;
};

}  // namespace

REFLECT(ForgettingGameManager) {}

TEST_F(NotificationAfterDeletionTest, NoRefreshPutsARemindersBackOnceTheDataIsDeleted) {
    auto* manager = Node::Create("Notifications")->AddComponent<CorvaneNotificationManager>();
    manager->adParamsReady = true;
    OneReminder provider;
    manager->RegisterNotificationProvider(&provider);
    auto* game = Node::Create("GameManager")->AddComponent<ForgettingGameManager>();
    manager->RefreshLocalNotifications();
    // Without this baseline the zeros below would prove nothing, as a manager that never schedules
    // would pass too.
    ASSERT_EQ(Scheduled(), 1u) << "a live game schedules its reminders";

    game->DeleteGameData(false);
    // The deletion itself must take away the reminder already scheduled, before another refresh
    // runs.
    ASSERT_EQ(Scheduled(), 0u);
    // The app coming back to the front, or a feature whose reminders changed, refreshes.
    manager->OnAppResume();
    // The provider is still registered and still has a reminder to offer, so the empty result
    // comes from the deletion and not from a lack of reminders.
    EXPECT_TRUE(manager->RefreshLocalNotifications().empty());
    EXPECT_EQ(Scheduled(), 0u) << "a deleted player is not called back";
}

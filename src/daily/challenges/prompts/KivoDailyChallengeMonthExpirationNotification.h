#pragma once
#include <cstdint>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/base/Ref.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoDailyChallengesManager;

/// Near a month's end, tells a player who has completed a few daily challenges and holds no gold
/// trophy for the previous month that its challenges are about to expire, and offers to play its
/// latest open one. Once a run, and ten days apart. It shows a message box; it is never on the view
/// stack itself, so its view hooks do nothing.
class KivoDailyChallengeMonthExpirationNotification : public KivoIPresentableUIView, public KivoISaveable {
  public:
    static constexpr int32_t MINIMUM_COMPLETED_CHALLENGES_FOR_WARNING = 5;
    static constexpr int32_t MIN_DAYS_BETWEEN_SHOWINGS = 10;
    static constexpr int32_t DAYS_BEFORE_MONTH_END = 7;
    static constexpr const char* LAST_DAY_SHOWN_KEY = "DAILY_CHALLENGE_EXPIRATION_NOTIFICATION_LAST_SHOWN";

    Ref<KivoDailyChallengesManager> dailyChallengesManager;
    DateTime lastDayShown = DateTime::MinValue;

    KivoDailyChallengeMonthExpirationNotification();

    bool hasShown() const { return hasShown_; }
    /// At the server's time.
    bool AttemptToShow();
    bool AttemptToShow(const DateTime& now);
    bool ShouldShow(const DateTime& now) const;
    /// Shows the notice whatever the rules say, and remembers the showing.
    void Show();
    void OnPlayPressed();

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override {}
    bool HandleBackButtonPressed() override { return false; }
    KivoPresentationParams* GetPresentationParams() override { return nullptr; }
    Transform* GetPresentationTarget() override { return nullptr; }
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}

  private:
    bool hasShown_ = false;
};

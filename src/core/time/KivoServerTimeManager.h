#pragma once
#include <string_view>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "core/time/KivoITimeProvider.h"
#include "engine/base/DateTime.h"

class KivoPlatformStrings;

/// The time service's clock, carried forward between fetches on the monotonic real-time counter,
/// so that features can read a time the device clock cannot change. A fetched time is trusted
/// until the app goes to the background. With no time ever received, the device clock answers.
class KivoServerTimeManager : public KivoSingletonManagerBehaviour<KivoServerTimeManager>, public KivoITimeProvider {
    CORVANE_OBJECT(KivoServerTimeManager, KivoSingletonManagerBehaviour<KivoServerTimeManager>)
  public:
    using TimeRequestCompleted = Delegate<void(const DateTime&, bool)>;

    Shared<KivoPlatformStrings> baseURL;
    Shared<KivoPlatformStrings> getTimeURL;

    DateTime currentTime() const override;
    /// The same moment in UTC, for measuring time to a moment: a local time in the hour a clock goes
    /// back names two moments.
    DateTime currentTimeUtc() const;
    bool hasEverReceivedServerTime() const;
    bool IsServerTimeAvailableAndTrusted() const { return lastRequestSucceeded_ && lastRequestTrusted_; }
    bool HasEnoughTimePassedSinceLastServerTimeRequest(int minutes) const;
    void FetchLatestTime(TimeRequestCompleted onCompleted = nullptr);
    void FetchLatestTimeIfNeeded();
    void PerformTimeDependentAction(TimeRequestCompleted action);
    void OnResume();

    bool lastRequestSucceeded() const { return lastRequestSucceeded_; }
    /// Sets trust along with it.
    void setLastRequestSucceeded(bool value) { lastRequestSucceeded_ = lastRequestTrusted_ = value; }
    bool lastRequestTrusted() const { return lastRequestTrusted_; }
    void setLastRequestTrusted(bool value) { lastRequestTrusted_ = value; }
    const DateTime& serverTime() const { return serverTime_; }
    float lastServerRequestTime() const { return lastServerRequestTime_; }
    bool areThereActiveRequestForServerTime() const { return areThereActiveRequestForServerTime_; }
    float lastKnownServerTimeRequestTimeThisSession() const { return lastKnownServerTimeRequestTimeThisSession_; }

    /// Takes in a response: only a completed one whose body holds "<string>seconds</string>"
    /// (Unix time) counts.
    void HandleTimeResponse(bool completed, std::string_view content);

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void LoadMyData(KivoIStorageReader&) override {}
    void SaveMyData(KivoIStorageWriter&) override {}

  protected:
    void OnCreated() override;

  private:
    DateTime serverTime_;
    // The same moment in UTC: the clock runs on from it, so that a change of the device's offset
    // (summer time, another zone) after the fetch moves the local answer with it.
    DateTime serverTimeUtc_;
    float lastServerRequestTime_ = 0.0f;
    bool lastRequestSucceeded_ = false;
    bool lastRequestTrusted_ = false;
    bool areThereActiveRequestForServerTime_ = false;
    float lastKnownServerTimeRequestTimeThisSession_ = 0.0f;
};

#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"
#include "goals/boosts/TavoActiveBoost.h"

class KivoLayout;
class TavoBoostDefinition;
class TavoBoostWidgetTrackerPlayMenu;
class TavoIBoostWidgetTracker;

/// Keeps the running timed boosts on the device clock: grants and extends them, ends them when they
/// run out, saves their expiries, takes back what a clock set back would add, and drives the widget
/// trackers that show them. Trackers are held while subscribed; each unsubscribes before it goes.
class TavoBoostManager : public KivoSingletonManagerBehaviour<TavoBoostManager> {
    CORVANE_OBJECT(TavoBoostManager, KivoSingletonManagerBehaviour<TavoBoostManager>)
  public:
    static constexpr const char* PLAY_MENU_WIDGET_TRACKER_KEY = "PLAY_MENU";
    static constexpr const char* BOOST_KEY_ALL = "ALL";
    static constexpr const char* ACTIVE_BOOST_SAVE_KEY = "ACTIVE_BOOST_{0}";
    static constexpr const char* LAST_DEVICE_TIME_KEY = "LAST_DEVICE_TIME";

    std::vector<Shared<TavoBoostDefinition>> boostDefinitions;
    std::vector<TavoActiveBoost> activeBoosts;
    std::vector<TavoIBoostWidgetTracker*> activeWidgetTrackers;
    DateTime registeredDateTimeBeforeBackground = DateTime::MinValue;

    ~TavoBoostManager() override;

    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    /// Grants a boost or extends the running one by a whole duration. `overrideExpirationTime` at
    /// its minimum value means none; a past one is dropped.
    void ActivateBoost(std::string_view boostTypeKey, const DateTime& overrideExpirationTime);
    void DeactivateBoost(std::string_view boostTypeKey);
    bool IsBoostActive(std::string_view boostTypeKey) const;
    /// The running boost of that type; valid until boosts are granted or end.
    TavoActiveBoost* TryGetBoostForKey(std::string_view boostTypeKey);
    Shared<TavoBoostDefinition> TryGetDefinitionForKey(std::string_view boostTypeKey) const;

    void SubscribeTracker(TavoIBoostWidgetTracker* tracker);
    void UnsubscribeTracker(TavoIBoostWidgetTracker* tracker);
    TavoIBoostWidgetTracker* TryGetTrackerForKey(std::string_view locationKey) const;
    TavoBoostWidgetTrackerPlayMenu* GetPlayMenuTracker() const;
    /// Every tracker showing that boost ("ALL": every tracker); a failing action is logged alone.
    void ForAllTrackersWithGivenBoost(std::string_view boostKey,
                                      const std::function<void(TavoIBoostWidgetTracker&)>& action);
    void HandleScreenSizeChanged(const KivoLayout& layout);
    /// Moves every running boost's end earlier by however far the clock went back since `lastRecorded`.
    void HandlePotentialTimeRewind(const DateTime& lastRecorded);
    /// Going to the background records the time; coming back takes off any rewind since.
    void OnPause(bool paused) override;

  protected:
    void OnCreated() override;

  private:
    void DeactivateBoostAt(size_t index);
    void SubscribePlayMenuWidgetIfNeeded();
    void FollowDeviceOffset();
    /// Moves every running boost's end earlier by a rewind greater than zero.
    void TakeOffRewind(TimeSpan rewind);
    std::unique_ptr<TavoBoostWidgetTrackerPlayMenu> playMenuTracker_;
    /// The device time of the last frame, to catch the clock set back while the app runs.
    DateTime lastFrameDeviceTime_ = DateTime::MinValue;
    /// The device's offset from UTC when last looked at; unknown (false) until the first frame after a load.
    TimeSpan deviceOffset_;
    bool deviceOffsetKnown_ = false;
    bool paused_ = false;
};

#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "liveops/timedevents/KivoTimedEventManagerBase.h"

/// Collects the timed-event managers under its scene object, keeps at most one event active
/// across them, forwards the game's hooks to the manager whose event is active, and drives the
/// timed-event bar above the toolbar. Whoever places it in a scene drives its four hooks.
class KivoTimedEventLibraryManager : public KivoSingletonManagerBehaviour<KivoTimedEventLibraryManager> {
    CORVANE_OBJECT(KivoTimedEventLibraryManager, KivoSingletonManagerBehaviour<KivoTimedEventLibraryManager>)
  public:
    static constexpr int32_t DAYS_LEFT_TEXT = static_cast<int32_t>(0xBFFC69C5u);
    static constexpr double SECONDS_PER_DAY = 86400;

    bool haveDebugOptionsAtTopOfList = false;
    /// In scene order; built at load. Each is a component, held weakly.
    std::vector<Ref<Behaviour>> eventManagers;

    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    void UpdateActiveEventStatusIfNeeded();
    bool HasActiveEvent() const;
    KivoITimedEventData* GetActiveEvent() const;
    KivoITimedEventManagerBase* GetActiveManager() const;
    template <class T>
    T* GetManager() const {
        for (KivoITimedEventManagerBase* manager : Managers())
            if (auto* typed = dynamic_cast<T*>(manager)) return typed;
        return nullptr;
    }

    bool ShouldShowToolbar() const;
    void HandleToolbarButtonClicked();
    void OnGameWon();
    bool ShowStartupPrompts();
    bool ShowPromptForDeal();
    bool ShowAfterGamePrompts();
    bool WillOverrideUpcomingResultsScreenWindowInAudio();
    void ConfigureResultsScreen(KivoGameWonResult* result, KivoResultsController* resultsScreen);
    /// Every manager's columns, not only the active one's.
    void PopulatePlayerData(AnalyticsEvent& playerData);

    /// The prefix, then hours, minutes and seconds within a day, else the days left rounded up.
    static void SetTimeLeftText(std::string_view prefixText, std::string& builder, double approxSecondsLeft);

    /// The registered managers that still live, in list order.
    std::vector<KivoITimedEventManagerBase*> Managers() const;

  private:
    /// The cast of each entry of `eventManagers`, beside a weak hold on the entry it was made of.
    struct ManagerCast {
        Ref<Behaviour> owner;
        KivoITimedEventManagerBase* manager = nullptr;
    };
    mutable std::vector<ManagerCast> casts_;
    /// `casts_`, brought up to date with `eventManagers`.
    const std::vector<ManagerCast>& Casts() const;
    /// The storage of the managers each frame's update walks.
    std::vector<KivoITimedEventManagerBase*> updating_;

    void HandleAdParamsReady();
    bool AttemptToDeactivateEvent();
    bool AttemptToActivateEvent();
    template <class F>
    void RunActionOnAllEventManagers(F&& action) {
        std::vector<KivoITimedEventManagerBase*> managers = Managers();
        for (KivoITimedEventManagerBase* manager : managers) action(*manager);
    }
};

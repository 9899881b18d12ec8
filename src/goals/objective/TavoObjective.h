#pragma once
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Shared.h"
#include "goals/model/KivoGoalBase.h"

class TavoObjectiveResultRule;

/// A repeatable objective: each time its progress stat reaches the required count it counts a
/// success, starts over and hands out points worked out by its result rule. It never leaves its
/// state, so it can be met again and again.
class TavoObjective : public KivoGoalBase {
    CORVANE_OBJECT(TavoObjective, KivoGoalBase)
  public:
    static constexpr const char* TIMES_MET_KEY = "NUMBER_OF_TIMES_MET_OBJECTIVE";

    int numberOfRequiredPerObjective = 1;
    Shared<TavoObjectiveResultRule> resultRule;
    /// Raised with the points of each success.
    Multicast<void(int)> awardPointsForMetObjective;
    int numberOfTimesMetObjective = 0;
    Shared<KivoGoalStatBase> progressStat;

    /// Picks the progress stat and sets its target; drops every points listener. False without a
    /// stat that can carry progress.
    bool Initialize();
    void AddAwardPointsListener(const Delegate<void(int)>& listener) { awardPointsForMetObjective.Add(listener); }
    void RemoveAwardPointsListener(const Delegate<void(int)>& listener) { awardPointsForMetObjective.Remove(listener); }
    std::string ToString() const;

    // ---- in slot order
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    int GetProgressCurValue(bool alwaysReturnCurValue) override;
    int GetProgressMaxValue() override;
    bool HasActiveProgress() override { return GetProgressCurValue(true) > 0; }
    bool ShouldEvaluateGoalForState() override { return true; }
    void SetGoalStateAchieved() override;
    virtual void OnLeaguesGameSuspended();
    virtual void OnLeaguesGameResumed();
};

#pragma once
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/scene/DataAsset.h"
#include "goals/model/KivoGoalStatBase.h"
#include "util/events/KivoEvent.h"
#include "util/localization/LocString.h"

class KivoGameLogic;

/// The shared base of goal-like things: feeds game events to its stats in order and turns the
/// case where every stat is met into an achieved goal. Content assets are templates; play uses
/// runtime copies made by the goal library.
class KivoGoalBase : public DataAsset, public KivoISaveable {
    CORVANE_OBJECT(KivoGoalBase, DataAsset)
  public:
    static constexpr const char* STAT_KEY_PREFIX = "STAT{0}.";

    std::vector<Shared<KivoGoalStatBase>> stats;
    int _goalID = 0;
    bool _onlyEvaluatePostMovePerformed = false;
    bool _onlyEvaluateOnGameOver = false;
    LocString displayFormatString;
    bool runtimeInstance = false;
    KivoEvent<KivoGoalBase*> onGoalStateChanged;

    ~KivoGoalBase() override;

    int goalID() const { return _goalID; }
    bool onlyEvaluatePostMovePerformed() const { return _onlyEvaluatePostMovePerformed; }
    bool onlyEvaluateOnGameOver() const { return _onlyEvaluateOnGameOver; }
    bool RuntimeInstance() const { return runtimeInstance; }
    void setRuntimeInstance(bool value) { runtimeInstance = value; }
    bool isProgressive() const;

    // ---- in slot order
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    virtual int GetProgressCurValue(bool alwaysReturnCurValue) = 0;
    virtual int GetProgressMaxValue() = 0;
    virtual bool HasActiveProgress() = 0;
    virtual void GetInspectorStringParameters(std::vector<std::string>& parameters);
    virtual std::string GetGoalDisplayDescription(bool getDescriptionForAnalytics);
    virtual void DetermineDynamicStatContent();
    virtual bool IsGoalValidForSettings() { return true; }
    /// Drops every listener of the state event; the owner calls it when it lets the goal go.
    virtual void OnDestroy();
    virtual bool ShouldEvaluateGoalForState() = 0;
    virtual void SetGoalStateAchieved() = 0;
    virtual void ResetGoalStats();

    void ProcessCurrentGameState(KivoGameLogic* gameLogic, bool notTriggeredByMove);
    void ProcessGameWon(KivoGameLogic* gameLogic);
    void ProcessGameLost(KivoGameLogic* gameLogic, bool isReplayingSameDeal);
    void ProcessGameDealt();
    std::string GetDisplayFormatForExporting() const;
    bool AreAllAdditionalRequirementsMet();

  protected:
    /// False, with the engine warning, on a template: storage never touches one.
    bool CheckRuntimeForStorage(const char* operation) const;
    void SaveStats(KivoIStorageWriter& writer);
    void LoadStats(KivoIStorageReader& reader);
};

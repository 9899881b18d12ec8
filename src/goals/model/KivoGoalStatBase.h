/*
 * Declares the questions and events that a goal condition responds to, with neutral defaults so
 * that a stat overrides just what it needs. Win, loss and general evaluation all end in
 * IsAchieved, which is false here. The progress accessors with the longer names forward to
 * progressCurVal, progressMaxVal and setProgressCurVal, so overriding the short ones changes both
 * sets. Whether a stat counts toward goal progress or is saved follows from a few flags that
 * content can set.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "cardtable/deals/KivoMoveData.h"
#include "core/app/KivoISaveable.h"
#include "engine/base/Ref.h"
#include "engine/scene/DataAsset.h"

class KivoGameLogic;
class KivoCard;
struct KivoDealDescription;

/// One measurable condition of a goal. Assets in content are templates; a goal in play holds its
/// own runtime copies. The base answers the defaults every member starts from.
class KivoGoalStatBase : public DataAsset, public KivoISaveable {
    CORVANE_OBJECT(KivoGoalStatBase, DataAsset)
  public:
    enum class StatValueSelection { Primary = 0, Secondary = 1, Both = 2 };

    bool _isProgressive = false;
    bool useStatProgress = false;
    StatValueSelection statValueToUse = StatValueSelection::Both;
    bool saveGoalStatData = false;
    // Backs the default progress accessors only. KivoGoalStatInt overrides progressCurVal and
    // SetProgressCurrentValue to work on its own counters, so this field plays no part in its
    // total.
    int _progressCurVal = 0;
    // Not among the reflected fields, so it is set in code rather than by content.
    bool runtimeInstance = false;

    bool isProgressive() const { return _isProgressive; }
    bool RuntimeInstance() const { return runtimeInstance; }
    void setRuntimeInstance(bool value) { runtimeInstance = value; }

    // ---- in slot order
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    virtual int progressMaxVal() const { return 0; }
    virtual void setProgressCurVal(int value) { _progressCurVal = value; }
    virtual int progressCurVal() const { return _progressCurVal; }
    virtual bool requiresPostMoveEvaluation() const { return false; }
    // Follows requiresPostMoveEvaluation, so a stat that overrides that one to true is held back
    // here without a second override.
    virtual bool canEvaluateAtAnyPoint() const { return !requiresPostMoveEvaluation(); }
    virtual void ResetGoalStatProgress() {}
    virtual bool Evaluate(KivoGameLogic* gameLogic);
    virtual void EvaluateGameDealt() {}
    virtual bool EvaluateGameWin(KivoGameLogic* gameLogic) { return Evaluate(gameLogic); }
    // A stat that treats a replay of the same deal differently from a real loss overrides this
    // form; the default ignores the flag.
    virtual bool EvaluateGameLoss(KivoGameLogic* gameLogic, bool isReplayingSameDeal);
    virtual bool EvaluateGameLoss(KivoGameLogic* gameLogic) { return Evaluate(gameLogic); }
    virtual bool IsAchieved() { return false; }
    virtual bool CanBeAchievedThisDeal(KivoGameLogic*) { return true; }
    // By default, a stat that rules itself out for the deal also makes its cards ineligible.
    virtual bool IsCardEligibleForQuickPlay(KivoGameLogic* gameLogic, KivoCard*) {
        return CanBeAchievedThisDeal(gameLogic);
    }
    /// True when this stat takes over the tap on that group of cards.
    virtual bool AttemptOverrideTapToMoveLogic(KivoGameLogic*, const std::vector<Ref<KivoCard>>&) { return false; }
    /// The moves that serve this stat's objective, or none when it has no opinion.
    virtual std::optional<std::vector<KivoMoveData>> GetUsefulObjectiveMoves(KivoGameLogic*,
                                                                             const std::vector<KivoMoveData>&) {
        return std::nullopt;
    }
    virtual bool IsFailed() { return false; }
    virtual std::string GetBackingLogicalOpName() const { return "LogicalOp"; }
    virtual void DetermineDynamicGoalInfo() {}
    virtual void UseAchievementGoalInfo() {}
    virtual void UpdateGoalMaxProgress(int) {}
    virtual void IncrementGoalProgressByValue(int) {}
    virtual void GameOver() {}
    virtual void GetStringEditorDisplayParameters(std::vector<std::string>& parameters) {
        parameters.push_back(GetBackingLogicalOpName());
    }
    virtual void GetDescriptionFormatParams(std::vector<std::string>&) {}
    virtual void GetDescriptionFormatParamsForAnalytics(std::vector<std::string>& parameters) {
        GetDescriptionFormatParams(parameters);
    }
    virtual std::string GetGameDealList() { return {}; }
    /// Clears the description and answers false unless the stat needs a deal of its own.
    virtual bool GetRequiredDealDescription(KivoDealDescription& description);
    virtual int GetGoalStatCurrentProgress() { return progressCurVal(); }
    virtual int GetGoalStatMaxProgress() { return progressMaxVal(); }
    virtual void SetProgressCurrentValue(int value) { setProgressCurVal(value); }
    virtual bool RequirementsForAllowingGoalMet() { return true; }
    virtual void DebugFulfillRequirementsForAllowingGoalMet() {}
    virtual void SuspendGoalProgressIfNeeded() {}
    virtual void ResumeSuspendedGoalProgressIfNeeded() {}
    // Each longer form drops arguments and calls the next shorter one, so (5, 2, "x", 9) arrives
    // here as (5). Override the longest form whose extra values matter. Overriding one overload
    // hides the others in the subclass unless a using declaration brings them back.
    virtual void ImportStatValueFromDealObjective(int) {}
    virtual void ImportStatValueFromDealObjective(int value, int, const std::string&) {
        ImportStatValueFromDealObjective(value);
    }
    virtual void ImportStatValueFromDealObjective(int value, int secondaryValue, const std::string& stringValue, int) {
        ImportStatValueFromDealObjective(value, secondaryValue, stringValue);
    }
    virtual bool OnCardRevealed(KivoGameLogic*, KivoCard*) { return false; }

    bool ShouldUseForGoalProgress() const { return isProgressive() || useStatProgress; }
    // A progressive stat is saved whatever saveGoalStatData says, because its total builds up over
    // several games. useStatProgress alone doesn't cause saving.
    bool HasSaveData() const { return saveGoalStatData || isProgressive(); }
    StatValueSelection GetStatValueSelection() const { return statValueToUse; }
};
ENUM_NAMES(KivoGoalStatBase::StatValueSelection, Primary, Secondary, Both)

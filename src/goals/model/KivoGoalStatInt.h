/*
 * Measures a stat as its locked-in value plus its best pending value, and compares that sum with
 * the target held in the operator. The target is also the reported maximum, so changing it through
 * content, a deal objective or UpdateGoalMaxProgress moves both.
 */
#pragma once
#include "goals/model/KivoGoalStatBase.h"
#include "util/containers/KivoLogicOperator.h"

/// An integer stat measured against an operator. Its progress is the value locked in from
/// finished games plus the best value of the game in play.
class KivoGoalStatInt : public KivoGoalStatBase {
    CORVANE_OBJECT(KivoGoalStatInt, KivoGoalStatBase)
  public:
    static constexpr const char* STORED_VALUE_KEY = "StoredValue";
    static constexpr const char* PENDING_MAX_KEY = "PendingMax";

    KivoLogicOperatorInt backingLogicalOp;
    bool useWrittenOutNumber = false;
    bool onlyShowProgressionText = false;
    // When set, pendingMaxValue follows the latest report, even downwards, instead of holding the
    // game's best.
    bool _ignoreMaxValue = false;
    int storedValue = 0;
    int pendingMaxValue = 0;
    int pendingValue = 0;

    bool ignoreMaxValue() const { return _ignoreMaxValue; }
    // The operator as content writes it: `logicOp` and `target`.
    LogicalOperators logicOp() const { return backingLogicalOp.logicOp; }
    void setLogicOp(LogicalOperators op) { backingLogicalOp.logicOp = op; }
    int target() const { return backingLogicalOp.storedRhs; }
    void setTarget(int value) { backingLogicalOp.storedRhs = value; }

    void SetPendingValue(int value);
    int GetTotalTrackedValues() const { return storedValue + pendingMaxValue; }
    void ResetPendingProgress();
    void LockInMaxValueIntoStored();

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    int progressMaxVal() const override { return backingLogicalOp.storedRhs; }
    int progressCurVal() const override { return GetTotalTrackedValues(); }
    void ResetGoalStatProgress() override;
    // A new deal drops just the pending part; storedValue from earlier games stays.
    void EvaluateGameDealt() override { ResetPendingProgress(); }
    bool IsAchieved() override { return backingLogicalOp.Evaluate(GetTotalTrackedValues()); }
    void UpdateGoalMaxProgress(int value) override { backingLogicalOp.storedRhs = value; }
    void IncrementGoalProgressByValue(int value) override { storedValue += value; }
    void GameOver() override;
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;
    int GetGoalStatCurrentProgress() override { return GetTotalTrackedValues(); }
    int GetGoalStatMaxProgress() override { return backingLogicalOp.storedRhs; }
    // Replaces the locked-in part alone, so a game in play still adds its pendingMaxValue: setting
    // 7 with 2 pending reads as 9.
    void SetProgressCurrentValue(int value) override { storedValue = value; }
    // Suspending counts as the end of a game: a progressive stat banks its pending part, any other
    // loses its progress.
    void SuspendGoalProgressIfNeeded() override { GameOver(); }
    void ResumeSuspendedGoalProgressIfNeeded() override;
    // An imported value is the goal's target, not progress. The using line below keeps the longer
    // overloads callable, which this override would otherwise hide.
    void ImportStatValueFromDealObjective(int value) override { backingLogicalOp.storedRhs = value; }
    using KivoGoalStatBase::ImportStatValueFromDealObjective;
};

/*
 * Runs an objective that can be met repeatedly on top of one of its goal stats. Initialize picks
 * that stat and gives it the required count; each success then raises the counter, resets the stat
 * and sends points to the listeners. The counter is saved with the goal, while the target is set
 * again from the field on load.
 */
#include "goals/objective/TavoObjective.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/Reflect.h"
#include "goals/objective/TavoObjectiveResultRule.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(TavoObjective) {
    using O = TavoObjective;
    r.Field("numberOfRequiredPerObjective", &O::numberOfRequiredPerObjective);
    r.Field("resultRule", &O::resultRule);
    r.Field("numberOfTimesMetObjective", &O::numberOfTimesMetObjective);
}

// The first stat that may carry progress wins, so the order of the stats matters. Listeners have
// to be added after this call, because it removes them all.
bool TavoObjective::Initialize() {
    for (const auto& s : stats) {
        if (s && s->ShouldUseForGoalProgress()) {
            progressStat = s;
            break;
        }
    }
    if (!progressStat) return false;
    progressStat->UpdateGoalMaxProgress(numberOfRequiredPerObjective);
    awardPointsForMetObjective.RemoveAll();
    return true;
}

void TavoObjective::SetGoalStateAchieved() {
    ++numberOfTimesMetObjective;
    // The whole tracked value starts over, the round's pending part too.
    if (progressStat) progressStat->ResetGoalStatProgress();
    // A success without a result rule is worth one point. Listeners run last, so they already see
    // the raised counter and the reset stat.
    const int points = resultRule ? resultRule->CalculatePointsForObjectiveResult() : 1;
    DelegateExtensions::InvokeNullCheck(awardPointsForMetObjective, points);
}

// The argument makes no difference here; without a progress stat the value is 0.
int TavoObjective::GetProgressCurValue(bool) { return progressStat ? progressStat->GetGoalStatCurrentProgress() : 0; }

int TavoObjective::GetProgressMaxValue() { return progressStat ? progressStat->GetGoalStatMaxProgress() : 0; }

void TavoObjective::OnLeaguesGameSuspended() {
    for (const auto& s : stats)
        if (s) s->SuspendGoalProgressIfNeeded();
}

void TavoObjective::OnLeaguesGameResumed() {
    for (const auto& s : stats)
        if (s) s->ResumeSuspendedGoalProgressIfNeeded();
}

void TavoObjective::SaveMyData(KivoIStorageWriter& writer) {
    // Only runtime instances are saved or loaded, which keeps a player's counter out of the shared
    // asset.
    if (!runtimeInstance) {
        Log::Warning(Format("SaveMyData was called on an objective asset ({0}), not on a runtime instance.", name()));
        return;
    }
    writer.SetInt(TIMES_MET_KEY, numberOfTimesMetObjective);
    KivoGoalBase::SaveMyData(writer);
}

void TavoObjective::LoadMyData(KivoIStorageReader& reader) {
    if (!runtimeInstance) {
        Log::Warning(Format("LoadMyData was called on an objective asset ({0}), not on a runtime instance.", name()));
        return;
    }
    numberOfTimesMetObjective = reader.GetInt(TIMES_MET_KEY, 0);
    // Sets the target before the base class loads its part.
    if (progressStat) progressStat->UpdateGoalMaxProgress(numberOfRequiredPerObjective);
    KivoGoalBase::LoadMyData(reader);
}

std::string TavoObjective::ToString() const {
    return Format("TavoObjective Name: {0} RuntimeInstance: {1}", name(), runtimeInstance);
}

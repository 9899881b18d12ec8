/*
 * Drives a goal from its stats: game events enter through the Process methods, go to the stats in
 * list order, and the goal is marked achieved through SetGoalStateAchieved once no stat objects.
 * Each of these methods asks ShouldEvaluateGoalForState first, so the derived class decides when a
 * goal listens. Storage passes the runtime check and then gives each stat its own key prefix.
 * Empty stat slots are skipped throughout.
 */
#include "goals/model/KivoGoalBase.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"

REFLECT(KivoGoalBase) {
    r.Field("stats", &KivoGoalBase::stats);
    r.Field("goalID", &KivoGoalBase::_goalID);
    r.Field("onlyEvaluatePostMovePerformed", &KivoGoalBase::_onlyEvaluatePostMovePerformed);
    r.Field("onlyEvaluateOnGameOver", &KivoGoalBase::_onlyEvaluateOnGameOver);
    r.Field("displayFormatString", &KivoGoalBase::displayFormatString);
}

KivoGoalBase::~KivoGoalBase() = default;

// One progressive stat is enough to make the whole goal progressive.
bool KivoGoalBase::isProgressive() const {
    for (const auto& s : stats)
        if (s && s->isProgressive()) return true;
    return false;
}

bool KivoGoalBase::CheckRuntimeForStorage(const char* operation) const {
    if (runtimeInstance) return true;
    if (std::string_view(operation) == "LoadMyData")
        Log::Warning(Format(
            "LoadMyData was called on a Goal asset ({0}) and not on a runtime instance. This is not allowed.", name()));
    else
        Log::Warning(Format(
            "SaveMyData was called on a Goal asset ({0}) and not on a runtime instance. This is not allowed.", name()));
    return false;
}

// The prefix comes from the list position: the third stat saves under "STAT2." even when the
// second has nothing to save. Reordering a template's stats therefore hands saved data to a
// different stat.
void KivoGoalBase::SaveStats(KivoIStorageWriter& writer) {
    for (size_t i = 0; i < stats.size(); ++i)
        if (stats[i] && stats[i]->HasSaveData()) writer.SaveMyDataWithPrefix(*stats[i], Format(STAT_KEY_PREFIX, i));
}

void KivoGoalBase::LoadStats(KivoIStorageReader& reader) {
    for (size_t i = 0; i < stats.size(); ++i)
        if (stats[i] && stats[i]->HasSaveData()) reader.LoadMyDataWithPrefix(*stats[i], Format(STAT_KEY_PREFIX, i));
}

void KivoGoalBase::SaveMyData(KivoIStorageWriter& writer) {
    if (CheckRuntimeForStorage("SaveMyData")) SaveStats(writer);
}

void KivoGoalBase::LoadMyData(KivoIStorageReader& reader) {
    if (CheckRuntimeForStorage("LoadMyData")) LoadStats(reader);
}

void KivoGoalBase::GetInspectorStringParameters(std::vector<std::string>& parameters) {
    for (const auto& s : stats)
        if (s) s->GetStringEditorDisplayParameters(parameters);
}

// The stats' parameters are joined into one list, so a stat's argument numbers depend on those
// before it: if the first stat adds two, the second starts at argument 2. If formatting throws,
// the text is returned without arguments.
std::string KivoGoalBase::GetGoalDisplayDescription(bool getDescriptionForAnalytics) {
    std::vector<std::string> parameters;
    for (const auto& s : stats) {
        if (!s) continue;
        if (getDescriptionForAnalytics)
            s->GetDescriptionFormatParamsForAnalytics(parameters);
        else
            s->GetDescriptionFormatParams(parameters);
    }
    KivoFormatArgs args(parameters.begin(), parameters.end());
    try {
        return displayFormatString.Get(args);
    } catch (const std::exception& e) {
        Log::Exception(e, "KivoGoalBase.GetGoalDisplayDescription");
        return displayFormatString.Get();
    }
}

void KivoGoalBase::DetermineDynamicStatContent() {
    for (const auto& s : stats)
        if (s) s->DetermineDynamicGoalInfo();
}

void KivoGoalBase::OnDestroy() { onGoalStateChanged.ClearAll(); }

void KivoGoalBase::ResetGoalStats() {
    for (const auto& s : stats)
        if (s) s->ResetGoalStatProgress();
}

// The stats form a chain: the first one not achieved ends the call, and those after it are not
// evaluated this time.
void KivoGoalBase::ProcessCurrentGameState(KivoGameLogic* gameLogic, bool notTriggeredByMove) {
    if (_onlyEvaluateOnGameOver || !ShouldEvaluateGoalForState()) return;
    for (const auto& s : stats) {
        if (!s) continue;
        // Without a move, a stat that fits neither exception is not evaluated again, but its
        // earlier result still counts in the check below.
        if (!notTriggeredByMove || s->requiresPostMoveEvaluation() || s->canEvaluateAtAnyPoint())
            s->Evaluate(gameLogic);
        if (!s->IsAchieved()) return;
    }
    SetGoalStateAchieved();
}

// Goals marked _onlyEvaluateOnGameOver are still evaluated here and on a loss. The first stat that
// answers false ends the questions, so later stats do not see the win.
void KivoGoalBase::ProcessGameWon(KivoGameLogic* gameLogic) {
    if (!ShouldEvaluateGoalForState()) return;
    bool all = true;
    for (const auto& s : stats) {
        if (s && !s->EvaluateGameWin(gameLogic)) {
            all = false;
            break;
        }
    }
    if (all) SetGoalStateAchieved();
    // Runs for every stat, including those not asked above, and only after the goal's state has
    // been settled.
    for (const auto& s : stats)
        if (s) s->GameOver();
}

// A loss can achieve a goal too, when every stat accepts it.
void KivoGoalBase::ProcessGameLost(KivoGameLogic* gameLogic, bool isReplayingSameDeal) {
    if (!ShouldEvaluateGoalForState()) return;
    bool all = true;
    // Every stat sees the loss, also after one has answered false.
    for (const auto& s : stats)
        if (s && !s->EvaluateGameLoss(gameLogic, isReplayingSameDeal)) all = false;
    if (all) SetGoalStateAchieved();
    for (const auto& s : stats)
        if (s) s->GameOver();
}

// Only informs the stats; a deal does not achieve the goal by itself.
void KivoGoalBase::ProcessGameDealt() {
    if (!ShouldEvaluateGoalForState()) return;
    for (const auto& s : stats)
        if (s) s->EvaluateGameDealt();
}

// Removes every comma from the English text: "Win 1,000 points, fast" becomes "Win 1000 points
// fast".
std::string KivoGoalBase::GetDisplayFormatForExporting() const {
    std::string text = displayFormatString.GetEnglish();
    std::erase(text, ',');
    return text;
}

// A single stat that refuses keeps the goal out of the library's qualifying rolls.
bool KivoGoalBase::AreAllAdditionalRequirementsMet() {
    for (const auto& s : stats)
        if (s && !s->RequirementsForAllowingGoalMet()) return false;
    return true;
}

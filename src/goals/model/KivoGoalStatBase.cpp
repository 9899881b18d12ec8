/*
 * Supplies the fallback behaviour of a goal stat: evaluation asks IsAchieved, a loss drops its
 * replay flag and goes on to the one-argument form, and no special deal is requested. Saving and
 * loading only log a warning here, so a stat that has data to keep must bring its own pair.
 */
#include "goals/model/KivoGoalStatBase.h"

#include "cardtable/deals/KivoDealDescription.h"
#include "engine/base/Log.h"

REFLECT(KivoGoalStatBase) {
    r.Field("isProgressive", &KivoGoalStatBase::_isProgressive);
    r.Field("useStatProgress", &KivoGoalStatBase::useStatProgress);
    r.Field("statValueToUse", &KivoGoalStatBase::statValueToUse);
    r.Field("saveGoalStatData", &KivoGoalStatBase::saveGoalStatData);
    r.Field("progressCurVal", &KivoGoalStatBase::_progressCurVal);
}

void KivoGoalStatBase::SaveMyData(KivoIStorageWriter&) {
    Log::Warning(
        "KivoStatBase.SaveMyData() - empty base class implementation called. The stat should override the "
        "KivoISaveable interface and not call the base class");
}

void KivoGoalStatBase::LoadMyData(KivoIStorageReader&) {
    Log::Warning(
        "KivoStatBase.LoadMyData() - empty base class implementation called. The stat should override the "
        "KivoISaveable interface and not call the base class");
}

bool KivoGoalStatBase::Evaluate(KivoGameLogic*) { return IsAchieved(); }

bool KivoGoalStatBase::EvaluateGameLoss(KivoGameLogic* gameLogic, bool) { return EvaluateGameLoss(gameLogic); }

// The description is reset before answering, so a reused one doesn't carry over an earlier stat's
// request.
bool KivoGoalStatBase::GetRequiredDealDescription(KivoDealDescription& description) {
    description = KivoDealDescription{};
    return false;
}

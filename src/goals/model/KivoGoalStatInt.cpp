/*
 * Keeps a running integer in two parts: pending values for the game in play and a stored value
 * from finished games. Subclasses report through SetPendingValue, and GameOver either folds the
 * best pending value into the stored one or wipes everything. Because a non-progressive stat is
 * wiped there, its result has to be read before GameOver.
 */
#include "goals/model/KivoGoalStatInt.h"

#include <algorithm>

#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoGoalStatInt) {
    r.Property("logicOp", &KivoGoalStatInt::logicOp, &KivoGoalStatInt::setLogicOp);
    r.Property("target", &KivoGoalStatInt::target, &KivoGoalStatInt::setTarget);
    r.Field("useWrittenOutNumber", &KivoGoalStatInt::useWrittenOutNumber);
    r.Field("onlyShowProgressionText", &KivoGoalStatInt::onlyShowProgressionText);
    r.Field("ignoreMaxValue", &KivoGoalStatInt::_ignoreMaxValue);
    r.Field("storedValue", &KivoGoalStatInt::storedValue);
    r.Field("pendingMaxValue", &KivoGoalStatInt::pendingMaxValue);
    r.Field("pendingValue", &KivoGoalStatInt::pendingValue);
}

// With reports of 3, 5 and 0, pendingMaxValue ends at 5, or at 0 when _ignoreMaxValue is set.
void KivoGoalStatInt::SetPendingValue(int value) {
    pendingValue = value;
    pendingMaxValue = _ignoreMaxValue ? value : std::max(pendingMaxValue, value);
}

void KivoGoalStatInt::ResetPendingProgress() { pendingValue = pendingMaxValue = 0; }

void KivoGoalStatInt::LockInMaxValueIntoStored() {
    storedValue += pendingMaxValue;
    pendingValue = pendingMaxValue = 0;
}

void KivoGoalStatInt::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(STORED_VALUE_KEY, storedValue);
    // pendingValue is left out because the total uses just pendingMaxValue.
    writer.SetInt(PENDING_MAX_KEY, pendingMaxValue);
}

void KivoGoalStatInt::LoadMyData(KivoIStorageReader& reader) {
    storedValue = reader.GetInt(STORED_VALUE_KEY, 0);
    pendingMaxValue = reader.GetInt(PENDING_MAX_KEY, 0);
}

void KivoGoalStatInt::ResetGoalStatProgress() { storedValue = pendingValue = pendingMaxValue = 0; }

void KivoGoalStatInt::GameOver() {
    if (isProgressive())
        LockInMaxValueIntoStored();
    else
        ResetGoalStatProgress();
}

void KivoGoalStatInt::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    int value = backingLogicalOp.storedRhs;
    if (useWrittenOutNumber)
        parameters.push_back(KivoLocalization::GetWrittenOutFormForInt(value, true, false));
    else
        parameters.push_back(Format(KivoLocalization::cultureOrInvariant(), "{0:N0}", value));
}

void KivoGoalStatInt::ResumeSuspendedGoalProgressIfNeeded() {
    if (!isProgressive()) {
        ResetGoalStatProgress();
        return;
    }
    pendingValue = pendingMaxValue = 0;
    int remembered = storedValue;
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    Evaluate(manager ? manager->gameLogicBase() : nullptr);
    // Suspending moved the pending part into storedValue, so what Evaluate reports again is taken
    // off to avoid counting it twice: 10 stored and 4 pending become 14, then 14 - 4 = 10 with 4
    // pending. The floor keeps a report larger than the stored value from making it negative.
    storedValue = std::max(0, remembered - pendingMaxValue);
}

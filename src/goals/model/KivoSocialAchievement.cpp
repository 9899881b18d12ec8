/*
 * Measures a platform achievement through one of its goal's stats. Initialize must run first:
 * until it has picked the stat, progress reads 0 of 0 and nothing can be achieved through
 * counting. Later checks fold the stat's count into the achieved flag, which then stays set until
 * a reset or a load replaces it.
 */
#include "goals/model/KivoSocialAchievement.h"

#include "connected/gameservices/KivoSocialAchievementManager.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"

REFLECT(KivoSocialAchievement) {}

bool KivoSocialAchievement::Initialize() {
    progressStat = nullptr;
    for (const auto& s : stats) {
        if (s && s->ShouldUseForGoalProgress()) {
            progressStat = s;
            break;
        }
    }
    if (!progressStat) return false;
    // Without the platform achievements there is no service to report to, so the achievement is not kept.
    Ref<KivoSocialAchievementManager> manager = KivoSocialManager::achievementInstance();
    if (!manager) return false;
    achievementDefinition = {manager->GetFormattediOSID(Format("{0}", goalID())), GetProgressMaxValue(), false};
    return !achievementDefinition.achievementID.empty();
}

// Once achieved, this reports the full maximum even if the stat's own count is lower, as after
// SetGoalStateAchieved.
int KivoSocialAchievement::GetProgressCurValue(bool) {
    if (isAchieved) return GetProgressMaxValue();
    return progressStat ? progressStat->GetGoalStatCurrentProgress() : 0;
}

int KivoSocialAchievement::GetProgressMaxValue() { return progressStat ? progressStat->GetGoalStatMaxProgress() : 0; }

bool KivoSocialAchievement::HasActiveProgress() { return GetProgressCurValue(false) >= 1 || isAchieved; }

void KivoSocialAchievement::FoldAchieved() {
    if (progressStat && progressStat->GetGoalStatCurrentProgress() >= progressStat->GetGoalStatMaxProgress())
        isAchieved = true;
}

// Asking also updates the flag: a stat at 9 of 10 gives true, while at 10 of 10 the flag is set
// and the answer is false. An achievement flagged earlier gives false whatever its count.
bool KivoSocialAchievement::ShouldEvaluateGoalForState() {
    bool before = isAchieved;
    FoldAchieved();
    return progressStat && progressStat->GetGoalStatCurrentProgress() < progressStat->GetGoalStatMaxProgress() &&
           !before;
}

bool KivoSocialAchievement::CheckAchievedStatus() {
    FoldAchieved();
    return isAchieved;
}

void KivoSocialAchievement::CatchUpToExternalProgress(int difference) {
    if (progressStat) progressStat->IncrementGoalProgressByValue(difference);
    FoldAchieved();
}

void KivoSocialAchievement::ResetAchievementProgress() {
    isAchieved = false;
    if (progressStat) progressStat->SetProgressCurrentValue(0);
}

void KivoSocialAchievement::SaveMyData(KivoIStorageWriter& writer) {
    if (!CheckRuntimeForStorage("SaveMyData")) return;
    // The flag is stored beside the stats because it can be set while the count is still below the
    // target.
    SaveStats(writer);
    writer.SetBool(IS_ACHIEVED_KEY, isAchieved);
}

void KivoSocialAchievement::LoadMyData(KivoIStorageReader& reader) {
    if (!CheckRuntimeForStorage("LoadMyData")) return;
    LoadStats(reader);
    isAchieved = reader.GetBool(IS_ACHIEVED_KEY, false);
}

#include "connected/gameservices/KivoSocialAchievementManager.h"

#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "goals/model/KivoGoalLibrary.h"

REFLECT(KivoSocialAchievementManager) {
    r.Field("socialAchievements", &KivoSocialAchievementManager::socialAchievements);
}

namespace {
KivoGameLogic* CurrentLogic() {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    return gm ? gm->gameLogicBase() : nullptr;
}
}  // namespace

void KivoSocialAchievementManager::LoadMyData(KivoIStorageReader& reader) {
    KivoSocialManager::LoadMyData(reader);
    runtimeAchievements.clear();
    for (const auto& goalTemplate : socialAchievements) {
        if (!goalTemplate) continue;
        Shared<KivoSocialAchievement> achievement =
            KivoGoalLibrary::CreateRuntimeGoalFromTemplateBase(goalTemplate).As<KivoSocialAchievement>();
        if (!achievement) continue;
        reader.LoadMyDataWithPrefix(*achievement, Format(ACHIEVEMENT_PREFIX_FORMAT, achievement->goalID()));
        if (achievement->Initialize()) runtimeAchievements.push_back(achievement);
    }
}

void KivoSocialAchievementManager::SaveMyData(KivoIStorageWriter& writer) {
    KivoSocialManager::SaveMyData(writer);
    for (const auto& achievement : runtimeAchievements)
        writer.SaveMyDataWithPrefix(*achievement, Format(ACHIEVEMENT_PREFIX_FORMAT, achievement->goalID()));
}

bool KivoSocialAchievementManager::ShouldProcessCurrentGameState() const {
    KivoGameLogic* logic = CurrentLogic();
    return logic && logic->IsGameInProgress() && !logic->IsGameBeingReplayed();
}

void KivoSocialAchievementManager::EvaluateAchievements() {
    if (ShouldProcessCurrentGameState())
        for (const auto& a : runtimeAchievements) a->ProcessCurrentGameState(CurrentLogic(), true);
    UpdateProgressForAllSocialAchievements();
}

void KivoSocialAchievementManager::MoveRecorded() {
    if (ShouldProcessCurrentGameState())
        for (const auto& a : runtimeAchievements)
            if (!a->onlyEvaluatePostMovePerformed()) a->ProcessCurrentGameState(CurrentLogic(), false);
    UpdateProgressForAllSocialAchievements();
}

void KivoSocialAchievementManager::MovePerformed() {
    if (ShouldProcessCurrentGameState())
        for (const auto& a : runtimeAchievements)
            if (a->onlyEvaluatePostMovePerformed()) a->ProcessCurrentGameState(CurrentLogic(), false);
    UpdateProgressForAllSocialAchievements();
}

void KivoSocialAchievementManager::GameDealt() {
    for (const auto& a : runtimeAchievements) a->ProcessGameDealt();
    UpdateProgressForAllSocialAchievements();
}

void KivoSocialAchievementManager::GameWon() { ProcessGameWonOnAllAchievements(CurrentLogic()); }

void KivoSocialAchievementManager::ProcessGameWonOnAllAchievements(KivoGameLogic* gameLogic) {
    for (const auto& a : runtimeAchievements) a->ProcessGameWon(gameLogic);
    UpdateProgressForAllSocialAchievements();
}

void KivoSocialAchievementManager::GameLost(bool isReplayingSameDeal) {
    for (const auto& a : runtimeAchievements) a->ProcessGameLost(CurrentLogic(), isReplayingSameDeal);
    UpdateProgressForAllSocialAchievements();
}

void KivoSocialAchievementManager::UpdateProgressForAllSocialAchievements() {
    for (const auto& a : runtimeAchievements)
        SetAchievementProgress(a->achievementDefinition.achievementID, a->GetProgressCurValue(false),
                               a->GetProgressMaxValue());
}

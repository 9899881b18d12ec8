/*
 * Awards experience when a round or game is won and fits out the progression bar. The award starts
 * from an amount in the level data, chosen by whether the game is completed, grows if an XP boost
 * is running, and is then credited to the player. Separately, each update compares the UI
 * manager's current bar with the last one handled, so that a replaced bar is fitted out too.
 */
#include "game/app/CorvaneProgressionManager.h"

#include "core/logging/KivoLogger.h"
#include "engine/scene/Reflect.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "goals/boosts/TavoBoostWidgetTrackers.h"
#include "goals/boosts/TavoXPBoostHandler.h"
#include "goals/progression/KivoGameWonExpResult.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/progression/KivoProgressionElements.h"
#include "ui/progression/KivoProgressionParticles.h"

REFLECT(CorvaneProgressionLevelData) {
    using C = CorvaneProgressionLevelData;
    r.Field("expEarnedOnRoundWon", &C::expEarnedOnRoundWon);
    r.Field("expEarnedOnShortGameWon", &C::expEarnedOnShortGameWon);
    r.Field("expEarnedOnLongGameWon", &C::expEarnedOnLongGameWon);
}

REFLECT(CorvaneProgressionManager) {
    using C = CorvaneProgressionManager;
    r.Field("corvaneLevelData", &C::corvaneLevelData);
    r.Field("minProgressionParticlesCount", &C::minProgressionParticlesCount);
}

namespace {
/// Where the progression bar shows a running boost.
constexpr const char* XP_BAR_BOOST_LOCATION = "XP_BAR";
// Null when the running manager isn't the game's or the scene has no table, so callers test it
// before use.
CorvaneGameLogic* Logic() {
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    return gm ? gm->gameLogic.get() : nullptr;
}
}  // namespace

uint32_t CorvaneProgressionLevelData::GetExpEarnedOnGameWon() {
    CorvaneGameLogic* logic = Logic();
    CorvaneModelGame* model = logic ? logic->GetModel() : nullptr;
    if (!model || !model->rules()) {
        KivoLogger::Log("CorvaneProgressionLevelData: model data isn't defined.");
        return expEarnedOnShortGameWon;
    }
    if (model->rules()->scoreRequirement == 10) expEarnedOnGameWon = expEarnedOnLongGameWon;
    return expEarnedOnGameWon;
}

// Prefers the game's own field and otherwise tries the inherited one. The cast yields null when
// the inherited data is of another type, so callers must allow for null.
CorvaneProgressionLevelData* CorvaneProgressionManager::LevelData() const {
    if (corvaneLevelData) return corvaneLevelData.get();
    return dynamic_cast<CorvaneProgressionLevelData*>(levelData.get());
}

void CorvaneProgressionManager::DoFirstUpdate() {
    KivoProgressionManager::DoFirstUpdate();
    DressProgressionBar();
}

void CorvaneProgressionManager::DoUpdate(KivoTimeVals timeVals) {
    KivoProgressionManager::DoUpdate(timeVals);
    // The UI manager makes its bar again when the profile screen is switched on after start-up.
    DressProgressionBar();
}

void CorvaneProgressionManager::DressProgressionBar() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoProgressionController* bar = ui ? ui->progressionBarController.get() : nullptr;
    // Runs on every update, so the usual case, a bar already handled, has to leave early here.
    // Without this test each update would set the anchors up again.
    if (!bar || bar == dressedBar_.get()) return;
    // Remembered before the layouts are visited, so the bar counts as handled even if a layout has
    // no particles or no coin icon.
    dressedBar_ = Ref<KivoProgressionController>(bar);
    bar->ForEachLayout([this](KivoProgressionElements& layout) {
        if (layout.experienceParticles) layout.experienceParticles->setMinParticlesCount(minProgressionParticlesCount);
        if (RectTransform* coin = layout.GetCoinIconTransform())
            if (auto* anchor = coin->node().AddComponent<TavoBoostWidgetUIAnchor>())
                anchor->SetTracker(XP_BAR_BOOST_LOCATION, coin);
    });
}

// The deal and the daily challenge results don't affect the amount, which is why both parameters
// are unnamed.
Shared<KivoGameWonExpResult> CorvaneProgressionManager::AddExpForGameWon(const Shared<KivoDealBase>&,
                                                                         const KivoDailyChallengeResults*) {
    CorvaneProgressionLevelData* data = LevelData();
    CorvaneGameLogic* logic = Logic();
    uint32_t base = 0;
    // The game amount replaces the round amount and isn't added to it: with the default values,
    // completing a game played to 10 gives 200, not 220, and a round won earlier gives 20. Without
    // level data the base stays 0.
    if (data) base = logic && logic->IsGameCompleted() ? data->GetExpEarnedOnGameWon() : data->GetExpEarnedOnRoundWon();
    auto result = MakeShared<KivoGameWonExpResult>(base);
    // The bonus is as large as the total before it, so a boost doubles the award: a round worth 20
    // becomes 40.
    if (TavoXPBoostHandler::IsActive())
        result->AddBonus(KivoGameWonExpResult::BonusType::XpBoost, result->GetTotalExpApplied());
    // The total is read again here, after the bonus, so that the player is credited with the
    // boosted amount.
    AddExpToPlayer(result->GetTotalExpApplied(), true, true);
    return result;
}

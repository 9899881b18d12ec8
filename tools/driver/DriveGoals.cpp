/*
 * Reports the daily goals as JSON and can switch on the lifetime achievements in a running app.
 * Read calls OpenAchievements when asked to, then fetches the goals manager afresh and writes its
 * goals and counters. OpenAchievements may replace that manager with a subclass that offers
 * achievements, carrying its saved data, library and bonus across, so a pointer to the manager
 * taken before the call must not be used after it.
 */
#include "DriveGoals.h"

#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Culture.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"
#include "game/goals/CorvaneAchievementsManager.h"
#include "goals/achievements/TavoAchievement.h"
#include "goals/achievements/TavoAchievementsLibrary.h"
#include "goals/daily/TavoGoalsManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "util/links/KivoLinkManager.h"

namespace {
constexpr const char* ACHIEVEMENTS_LIBRARY = "data/goals/achievements/AchievementsLibrary";
constexpr const char* TABS_SCREEN = "Resources/goals/screens/toggle/GoalsTabsScreen.xml";

/// The card-game goals manager of a game that offers lifetime achievements.
class DriveAchievingGoalsManager : public TavoGoalsManager {
    CORVANE_OBJECT(DriveAchievingGoalsManager, TavoGoalsManager)
  public:
    bool AreLifetimeAchievementsAvailable() override { return true; }
};

nlohmann::ordered_json Goals(const std::vector<Shared<KivoGoal>>& slots) {
    auto out = nlohmann::ordered_json::array();
    for (const auto& g : slots) {
        // An empty slot is written as null and not skipped, so a goal's index in the array stays
        // its slot number.
        if (!g) {
            out.push_back(nullptr);
            continue;
        }
        nlohmann::ordered_json row;
        row["name"] = g->name();
        row["id"] = g->goalID();
        row["difficulty"] = std::string(EnumName(g->difficulty));
        row["state"] = std::string(EnumName(g->currentGoalState()));
        row["progress"] = g->GetProgressCurValue(false);
        row["max"] = g->GetProgressMaxValue();
        row["text"] = g->GetGoalDisplayDescription(false);
        row["starter"] = g->isStarterGoal();
        row["eased"] = g->isEased;
        out.push_back(std::move(row));
    }
    return out;
}

nlohmann::ordered_json Achievements(TavoAchievementsManager& manager) {
    auto out = nlohmann::ordered_json::array();
    for (const auto& a : manager.GetActiveAchievements()) {
        // Unlike the goal slots, null achievements are dropped, so positions in this array carry
        // no meaning.
        if (!a) continue;
        nlohmann::ordered_json row;
        row["name"] = a->name();
        row["id"] = a->goalID();
        row["state"] = std::string(EnumName(a->currentAchievementState()));
        row["progress"] = a->GetProgressCurValue(true);
        row["max"] = a->GetProgressMaxValue();
        row["claimed"] = a->timesClaimed;
        row["xp"] = a->xpAwardedForClaimLevel();
        row["text"] = a->GetGoalDisplayDescription(false);
        out.push_back(std::move(row));
    }
    return out;
}
}  // namespace

REFLECT(DriveAchievingGoalsManager) {}

bool DriveGoals::OpenAchievements(std::string& error) {
    // Makes repeated calls harmless: once achievements are enabled, nothing below runs again.
    if (TavoAchievementsManager::IsAchievementsEnabled()) return true;
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    if (!goals) {
        error = "the app has no daily goals";
        return false;
    }
    Shared<TavoAchievementsLibrary> library = DataAsset::Load<TavoAchievementsLibrary>(ACHIEVEMENTS_LIBRARY);
    if (!library) {
        error = "the achievements library does not load";
        return false;
    }
    Ref<TavoAchievementsManager> achievements = TavoAchievementsManager::instance();
    if (!achievements) {
        // The new manager gets a node of its own beside the goals manager's node, under the same
        // parent, so replacing the goals component leaves it alone.
        Node* holder = Node::Create("AchievementsManager", goals->node().parent());
        achievements = Ref<TavoAchievementsManager>(holder->AddComponent<CorvaneAchievementsManager>());
    }
    achievements->_achievementsLibrary = library;
    // The replacement is skipped when a TavoGoalsManager is already running and offers
    // achievements.
    if (!TavoGoalsManager::tavoInstance() || !goals->AreLifetimeAchievementsAvailable()) {
        KivoDictionaryStorage saved;
        // Everything the successor needs is taken out before the old component is destroyed: its
        // saved data, its node, its goal library and its bonus. After DestroyImmediate, goals must
        // not be read.
        goals->SaveMyData(saved);
        Node& node = goals->node();
        auto goalLibrary = goals->_goalLibrary;
        const int bonus = goals->_bonusExperience;
        // The successor registers the same reminder link; it takes the old one's place, which counts
        // as registered at start-up.
        KivoLinkManager::UnregisterLinkHandler(KivoGoalsManager::NOTIFICATION_FLAG);
        DestroyImmediate(goals.get());
        Ref<KivoLinkManager> links = KivoLinkManager::instance();
        // The flag is lowered only while AddComponent runs and then gets its earlier value back,
        // not simply true, so an app that has not had its first update yet still counts as such.
        const bool started = links && links->hasFirstUpdateFinished;
        if (links) links->hasFirstUpdateFinished = false;
        auto* card = node.AddComponent<DriveAchievingGoalsManager>();
        if (links) links->hasFirstUpdateFinished = started;
        // The library and bonus are set before LoadMyData, so the goals are restored with their
        // definitions already in place.
        card->_goalLibrary = goalLibrary;
        card->_bonusExperience = bonus;
        card->LoadMyData(saved);
    }
    // Runs after the library is assigned and a goals manager offering achievements is in place;
    // the check that follows decides whether it worked, and the goals screen is switched only if
    // it did.
    achievements->DoFirstUpdate();
    if (!TavoAchievementsManager::IsAchievementsEnabled()) {
        error = "the achievements did not turn on";
        return false;
    }
    // From now on the goals screen is the card-game layer's, with its tabs.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance())
        if (KivoLazyLoadingDefinitions* defs = ui->prefabDefs()) defs->goalsMainMenuPath.setAssetPath(TABS_SCREEN);
    return true;
}

bool DriveGoals::Read(const std::string& option, nlohmann::ordered_json& out, std::string& error) {
    // Opening comes first, so a failure there returns its own reason before anything is written to
    // the JSON.
    if (option == "achievements" && !OpenAchievements(error)) return false;
    if (!option.empty() && option != "achievements") {
        error = "goals takes no option but \"achievements\"";
        return false;
    }
    // Fetched only now, because OpenAchievements may have just destroyed the earlier instance.
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    if (!goals) {
        error = "the app has no daily goals";
        return false;
    }
    out["enabled"] = KivoGoalsManager::IsGoalsEnabled();
    // The invariant culture keeps the date's format the same whatever language the app runs in.
    out["refresh"] = goals->nextGoalRefreshTime().ToString("yyyy-MM-ddTHH:mm:ss", Culture::Invariant());
    out["current"] = Goals(goals->currentGoals);
    out["old"] = Goals(goals->oldGoals);
    out["won"] = goals->numTotalGoalsWon();
    out["bonuses"] = goals->numTimesBonusEarned;
    out["xp"] = goals->totalXPEarnedFromGoals;
    out["skipped"] = goals->numTotalGoalsSkipped();
    // Depends on whether achievements are enabled and not on the option, so a plain read includes
    // them too once they are on.
    if (TavoAchievementsManager::IsAchievementsEnabled()) {
        Ref<TavoAchievementsManager> achievements = TavoAchievementsManager::instance();
        out["achievements"] = Achievements(*achievements);
        out["unclaimed"] = achievements->GetNumberOfUnclaimedAchievements();
    }
    return true;
}

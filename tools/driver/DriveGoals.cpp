#include "DriveGoals.h"

#include "engine/base/Culture.h"
#include "goals/daily/KivoGoalsManager.h"

namespace {
nlohmann::ordered_json Goals(const std::vector<Shared<KivoGoal>>& slots) {
    auto out = nlohmann::ordered_json::array();
    for (const auto& g : slots) {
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
}  // namespace

bool DriveGoals::Read(nlohmann::ordered_json& out, std::string& error) {
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    if (!goals) {
        error = "the app has no daily goals";
        return false;
    }
    out["enabled"] = KivoGoalsManager::IsGoalsEnabled();
    out["refresh"] = goals->nextGoalRefreshTime().ToString("yyyy-MM-ddTHH:mm:ss", Culture::Invariant());
    out["current"] = Goals(goals->currentGoals);
    out["old"] = Goals(goals->oldGoals);
    out["won"] = goals->numTotalGoalsWon();
    out["bonuses"] = goals->numTimesBonusEarned;
    out["xp"] = goals->totalXPEarnedFromGoals;
    out["skipped"] = goals->numTotalGoalsSkipped();
    return true;
}

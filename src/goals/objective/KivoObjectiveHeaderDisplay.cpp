/*
 * Turns an objective goal into the texts of its header. A display component owns the labels and
 * hands them, with the goal, to its data asset, which builds the string; displays can thus differ
 * in wording by asset alone. Description and progress take separate paths, so progress can be
 * refreshed without formatting the description again.
 */
#include "goals/objective/KivoObjectiveHeaderDisplay.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "goals/model/KivoGoal.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr auto PROGRESS_FORMAT = LocKey::KivoKey("GOALS_PROGRESS_FORMAT");

// Passes null through, so a display without the label reports no transform.
RectTransform* RectOf(const Component* c) { return c ? c->node().transformAs<RectTransform>() : nullptr; }
}  // namespace

REFLECT(KivoObjectiveHeaderDescription) {
    r.RequireTransform<RectTransform>();
    r.Field("descriptionCentered", &KivoObjectiveHeaderDescription::descriptionCentered);
}

REFLECT(KivoObjectiveHeaderDisplayBaseSO) {}
REFLECT(KivoObjectiveHeaderDisplayStatSO) {}
REFLECT(KivoObjectiveHeaderDisplayTimeSO) {}

REFLECT(KivoObjectiveHeaderDisplayBase) {
    r.RequireTransform<RectTransform>();
    r.Field("objectiveDescription", &KivoObjectiveHeaderDisplayBase::objectiveDescription);
    r.Field("objectiveHeaderDisplaySO", &KivoObjectiveHeaderDisplayBase::objectiveHeaderDisplaySO).Required();
}
REFLECT(KivoObjectiveHeaderDisplayDescription) {}
REFLECT(KivoObjectiveHeaderDisplayStat) {
    r.Field("objectiveProgressLabel", &KivoObjectiveHeaderDisplayStat::objectiveProgressLabel);
}
REFLECT(KivoObjectiveHeaderDisplayTime) {}

void KivoObjectiveHeaderDescription::SetText(const std::string& text) {
    if (!descriptionCentered) return;
    descriptionCentered->node().SetActive(true);
    descriptionCentered->setText(text);
}

// ---- data assets

void KivoObjectiveHeaderDisplayBaseSO::SetText(KivoObjectiveHeaderDescription* description, KivoGoal& goal) {
    if (description) description->SetText(GetGoalDisplayDescription(goal));
}

std::string KivoObjectiveHeaderDisplayBaseSO::GetGoalDisplayDescription(KivoGoal& goal) {
    std::vector<std::string> parameters;
    // Parameters are gathered in the order of the stats, which fixes the placeholder each one
    // fills. A null stat adds nothing, so the values of later stats move up.
    for (const auto& stat : goal.stats)
        if (stat) stat->GetDescriptionFormatParams(parameters);
    KivoFormatArgs args(parameters.begin(), parameters.end());
    try {
        return goal.locDisplayFormatString().Get(args);
    } catch (const std::exception& e) {
        // A format string that does not fit its parameters is logged and shown unformatted, so the
        // header still has a text.
        Log::Exception(e, "KivoObjectiveHeaderDisplayBaseSO.GetGoalDisplayDescription");
        return goal.locDisplayFormatString().Get();
    }
}

void KivoObjectiveHeaderDisplayStatSO::UpdateObjectiveProgressDisplay(Label* label, KivoGoal& goal) {
    if (!label) return;
    const int maximum = goal.GetProgressMaxValue();
    const int current = goal.GetProgressCurValue(true);
    // A maximum below 1 means there is no target to show: 7 with maximum 0 reads "7", while 3 of
    // 10 goes through the localised progress format.
    label->setText(maximum < 1 ? Format("{0}", current) : KivoLocalization::Get(PROGRESS_FORMAT, current, maximum));
}

void KivoObjectiveHeaderDisplayTimeSO::UpdateObjectiveProgressDisplay(Label* label, KivoGoal& goal) {
    if (!label) return;
    // Counts down and stops at zero: a maximum of 120 with 45 used leaves 75, and with 150 used
    // gives 0 rather than -30.
    const int left = std::max(0, goal.GetProgressMaxValue() - goal.GetProgressCurValue(true));
    label->setText(KivoLocalization::ToTimeString(left));
}

// ---- displays

void KivoObjectiveHeaderDisplayBase::ConfigureObjectiveDisplay(KivoObjectiveGoal& goal) {
    if (objectiveHeaderDisplaySO) objectiveHeaderDisplaySO->SetText(objectiveDescription.get(), goal);
}

RectTransform* KivoObjectiveHeaderDisplayBase::GetProgressDisplayTransform() {
    return RectOf(objectiveDescription.get());
}

void KivoObjectiveHeaderDisplayBase::SetActive(bool active) { node().SetActive(active); }

void KivoObjectiveHeaderDisplayStat::UpdateObjectiveProgressDisplay(KivoObjectiveGoal& goal) {
    // An asset that is missing or of another kind makes the cast null, and the label keeps its
    // text.
    if (auto* so = dynamic_cast<KivoObjectiveHeaderDisplayStatSO*>(objectiveHeaderDisplaySO.get()))
        so->UpdateObjectiveProgressDisplay(objectiveProgressLabel.get(), goal);
}

// Points at the progress label, where the base display answers with its description.
RectTransform* KivoObjectiveHeaderDisplayStat::GetProgressDisplayTransform() {
    return RectOf(objectiveProgressLabel.get());
}

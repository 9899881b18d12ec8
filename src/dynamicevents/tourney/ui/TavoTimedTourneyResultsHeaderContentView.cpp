/*
 * Shows and fills the two text lines of a tournament game's results header, skipping a label that
 * is unset.
 */
#include "dynamicevents/tourney/ui/TavoTimedTourneyResultsHeaderContentView.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"

REFLECT(TavoTimedTourneyResultsHeaderContentView) {
    using V = TavoTimedTourneyResultsHeaderContentView;
    r.Field("tournamentLabel", &V::tournamentLabel);
    r.Field("headerLabel", &V::headerLabel);
}

void TavoTimedTourneyResultsHeaderContentView::Populate() {
    if (tournamentLabel) tournamentLabel->node().SetActive(true);
    if (headerLabel) headerLabel->node().SetActive(true);
}

// The header text goes to tournamentLabel; headerLabel takes the sub-header, so the field names do
// not match the setter names.
void TavoTimedTourneyResultsHeaderContentView::SetHeaderLabel(const std::string& text) {
    if (tournamentLabel) tournamentLabel->setText(text);
}

void TavoTimedTourneyResultsHeaderContentView::SetSubHeaderLabel(const std::string& text) {
    if (headerLabel) headerLabel->setText(text);
}

/*
 * Makes the title and the line under it visible, and writes the given text to the second label
 * only. Populate changes no text, and a label left unset in the layout is skipped.
 */
#include "online/ui/TavoOnlineResultsHeaderContentView.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"

REFLECT(TavoOnlineResultsHeaderContentView) {
    using V = TavoOnlineResultsHeaderContentView;
    r.Field("headerLabel", &V::headerLabel);
    r.Field("subHeaderLabel", &V::subHeaderLabel);
}

void TavoOnlineResultsHeaderContentView::Populate() {
    if (headerLabel) headerLabel->node().SetActive(true);
    if (subHeaderLabel) subHeaderLabel->node().SetActive(true);
}

void TavoOnlineResultsHeaderContentView::SetHeaderLabel(const std::string& headerText) {
    if (subHeaderLabel) subHeaderLabel->setText(headerText);
}

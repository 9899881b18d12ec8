/*
 * Writes the closing title and message into every layout, with no buttons or listeners to wire.
 */
#include "services/datarights/screens/KivoUserDataRightsRevokedController.h"

#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

REFLECT(KivoUserDataRightsRevokedElements) {
    r.Field("titleText", &KivoUserDataRightsRevokedElements::titleText);
    r.Field("mainText", &KivoUserDataRightsRevokedElements::mainText);
}

REFLECT(KivoUserDataRightsRevokedController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoUserDataRightsRevokedController::layoutPrefabs);
    r.Field("_dimmer", &KivoUserDataRightsRevokedController::_dimmer);
}

void KivoUserDataRightsRevokedController::SetTitleText(std::string_view text) {
    ForEachLayout([&](KivoUserDataRightsRevokedElements& e) {
        // The label is optional, so a layout without a title is passed over.
        if (e.titleText) e.titleText->setText(text);
    });
}

void KivoUserDataRightsRevokedController::SetMainText(std::string_view text) {
    // The text is only a view, captured by reference; that works because the loop uses it before
    // this call returns.
    ForEachLayout([&](KivoUserDataRightsRevokedElements& e) {
        if (e.mainText) e.mainText->setText(text);
    });
}

/*
 * Fills in the state of a data request and wires the buttons of every layout. The setters write
 * straight to the widgets, while the click listeners are attached when the screen is about to be
 * shown. Done closes the screen through the controller on the parent node, and the other button
 * asks the rights manager to open the results page.
 */
#include "services/datarights/screens/KivoUserDataRightsRequestStatusController.h"

#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "services/datarights/KivoUserDataRightsManager.h"

REFLECT(KivoUserDataRightsRequestStatusElements) {
    r.Field("statusText", &KivoUserDataRightsRequestStatusElements::statusText);
    r.Field("claimCodeText", &KivoUserDataRightsRequestStatusElements::claimCodeText);
    r.Field("urlButton", &KivoUserDataRightsRequestStatusElements::urlButton);
    r.Field("doneButton", &KivoUserDataRightsRequestStatusElements::doneButton);
}

REFLECT(KivoUserDataRightsRequestStatusController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoUserDataRightsRequestStatusController::layoutPrefabs);
    r.Field("_dimmer", &KivoUserDataRightsRequestStatusController::_dimmer);
}

void KivoUserDataRightsRequestStatusElements::WireButtons() {
    if (doneButton) {
        // Wiring runs each time the screen is about to be shown, so old listeners go first and one
        // click keeps having one effect.
        doneButton->onClick.RemoveAllListeners();
        doneButton->onClick.AddListener({this, [this] {
                                             Node* parent = node().parent();
                                             // A layout holds no link to its controller and finds
                                             // it at click time on the direct parent node. If the
                                             // layout is nested deeper, the button does nothing.
                                             auto* controller =
                                                 parent
                                                     ? parent->GetComponent<KivoUserDataRightsRequestStatusController>()
                                                     : nullptr;
                                             if (controller) controller->Dismiss();
                                         }});
    }
    if (urlButton) {
        urlButton->onClick.RemoveAllListeners();
        // The manager is looked up on the click and not while wiring, so one that appears later is
        // still found, and a click without one is ignored.
        urlButton->onClick.AddListener({this, [] {
                                            if (Ref<KivoUserDataRightsManager> manager =
                                                    KivoUserDataRightsManager::instance())
                                                manager->GoToPortabilityResultsWebSite();
                                        }});
    }
}

void KivoUserDataRightsRequestStatusController::SetStatusText(std::string_view text) {
    ForEachLayout([&](KivoUserDataRightsRequestStatusElements& e) {
        // A layout may leave out a label; it is then skipped and the others still get the text.
        if (e.statusText) e.statusText->setText(text);
    });
}

void KivoUserDataRightsRequestStatusController::SetClaimCode(std::string_view text) {
    ForEachLayout([&](KivoUserDataRightsRequestStatusElements& e) {
        if (e.claimCodeText) e.claimCodeText->setText(text);
    });
}

void KivoUserDataRightsRequestStatusController::SetCopyCanBeOpened(bool canBeOpened) {
    ForEachLayout([&](KivoUserDataRightsRequestStatusElements& e) {
        // Hides the whole button instead of greying it out. Wiring never changes this visibility,
        // so the two can be done in either order.
        if (e.urlButton) e.urlButton->node().SetActive(canBeOpened);
    });
}

void KivoUserDataRightsRequestStatusController::ViewWillBeShown() {
    ForEachLayout([](KivoUserDataRightsRequestStatusElements& e) { e.WireButtons(); });
}

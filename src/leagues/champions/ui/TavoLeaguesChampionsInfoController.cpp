/*
 * Runs a popup that is built hidden and closes through a single handler, whichever way the user
 * leaves it. Each layout element turns its button click into an event, and the controller
 * subscribes to that event on every layout. The handler runs the stored callback and then asks the
 * UI manager to dismiss the view, and the node is destroyed only when the manager reports that the
 * dismissal is over.
 */
#include "leagues/champions/ui/TavoLeaguesChampionsInfoController.h"

#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(TavoLeaguesChampionInfoElements) {
    r.OwnNode(false);
    r.Field("buttonClose", &TavoLeaguesChampionInfoElements::buttonClose);
}

REFLECT(TavoLeaguesChampionsInfoController) {
    using C = TavoLeaguesChampionsInfoController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("_dimmer", &C::_dimmer);
}

// ---------------------------------------------------------------- element

void TavoLeaguesChampionInfoElements::Init() {
    if (!buttonClose) return;
    // Clearing first keeps a repeated Init from stacking listeners, which would report one press
    // several times.
    buttonClose->onClick.RemoveAllListeners();
    buttonClose->onClick.AddListener({this, [this] { HandleCloseButtonClicked(true); }});
}

void TavoLeaguesChampionInfoElements::HandleCloseButtonClicked(bool userPressedCloseButton) {
    DelegateExtensions::InvokeNullCheck(onButtonCloseClicked, userPressedCloseButton);
}

// ---------------------------------------------------------------- controller

void TavoLeaguesChampionsInfoController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    // The base class must build the layouts first, because the loop below visits them.
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    ForEachLayout<TavoLeaguesChampionInfoElements>([this](TavoLeaguesChampionInfoElements& element) {
        element.Init();
        element.onButtonCloseClicked.Add({this, &TavoLeaguesChampionsInfoController::HandleCloseButtonClicked});
    });
    node().SetActive(false);
}

void TavoLeaguesChampionsInfoController::HandleCloseButtonClicked(bool) {
    // The callback is taken out and the member emptied before the call, so a second close, even
    // one started from inside the callback, finds nothing left to run. The explicit nullptr
    // matters because a moved-from std::function has no guaranteed state.
    Action close = std::move(onClose);
    onClose = nullptr;
    if (close) close();
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this, {}, {}, true, true, true);
}

void TavoLeaguesChampionsInfoController::ViewWasDismissed() { Destroy(&node()); }

bool TavoLeaguesChampionsInfoController::HandleBackButtonPressed() {
    HandleCloseButtonClicked(false);
    return true;
}

KivoPresentationParams* TavoLeaguesChampionsInfoController::GetPresentationParams() {
    // Presentation data belongs to the layout on screen, so the answer can change with the layout
    // and is null while none is displayed.
    KivoMultiLayoutElementBase* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* TavoLeaguesChampionsInfoController::GetPresentationTarget() {
    KivoMultiLayoutElementBase* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}

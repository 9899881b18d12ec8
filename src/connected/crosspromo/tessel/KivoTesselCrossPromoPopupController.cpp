/*
 * Fills the layouts of the more-games popup with icons and titles and turns taps into store pages.
 * The controller keeps the config and gives each layout the same entries and two callbacks, so a
 * tap comes back as an index into the config's popup list. Closing goes through DismissView to the
 * UI manager, and the node is destroyed only afterwards, in ViewWasDismissed.
 */
#include "connected/crosspromo/tessel/KivoTesselCrossPromoPopupController.h"

#include "connected/crosspromo/tessel/KivoTesselCrossPromoSpotData.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoTesselCrossPromoPopupElement) {
    using E = KivoTesselCrossPromoPopupElement;
    r.Field("closeButton", &E::closeButton).Required();
    r.Field("header", &E::header).Required();
    r.Field("tesselCrossPromoButtons", &E::tesselCrossPromoButtons);
}

REFLECT(KivoTesselCrossPromoPopupController) {
    using C = KivoTesselCrossPromoPopupController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("_dimmer", &C::_dimmer);
}

namespace {
constexpr auto MORE_GAMES = LocKey::KivoKey("MORE_GAMES");

void ShowIcon(KivoTMPButton& button, const Shared<Texture>& texture) {
    // A button without a RawImage beneath it keeps its look and simply gets no icon.
    if (auto* raw = button.node().GetComponentInChildren<RawImage>(true)) raw->setTexture(texture);
}
}  // namespace

// ---------------------------------------------------------------- a layout

void KivoTesselCrossPromoPopupElement::Configure(const std::vector<Shared<KivoTesselCrossPromoSpotData>>& entries,
                                                 std::function<void()> close, std::function<void(int)> appClicked) {
    // Buttons and entries are paired by position, and this check is what keeps the index below
    // within both lists. Four buttons against three entries fill nothing and call close from
    // inside this method.
    if (tesselCrossPromoButtons.size() != entries.size()) {
        DelegateExtensions::InvokeNullCheck(close);
        return;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        KivoTMPButton* button = tesselCrossPromoButtons[i].get();
        // An unassigned slot is passed over without shifting the others: button 2 still shows
        // entry 2.
        if (!button) continue;
        const Shared<KivoTesselCrossPromoSpotData>& entry = entries[i];
        // An icon that does not load would leave a blank tile: such an app is left out too.
        const Shared<Texture> icon = entry && entry->IsValid() ? entry->GetImageTexture() : nullptr;
        if (!icon) {
            button->node().SetActive(false);
            continue;
        }
        // An earlier Configure may have hidden this button when its entry had no icon, so it has
        // to be switched on again.
        button->node().SetActive(true);
        button->onClick.RemoveAllListeners();
        // The listener keeps its own copy of the position, which is the same in the config's list
        // because hidden and empty slots are counted too.
        const int index = static_cast<int>(i);
        button->onClick.AddListener(
            {this, [appClicked, index] { DelegateExtensions::InvokeNullCheck(appClicked, index); }});
        ShowIcon(*button, icon);
        if (button->label) button->label->setText(entry->GetAppTitle());
    }
    if (closeButton) {
        closeButton->onClick.RemoveAllListeners();
        closeButton->onClick.AddListener({this, [close] { DelegateExtensions::InvokeNullCheck(close); }});
    }
    if (header) header->setText(KivoLocalization::Get(MORE_GAMES));
}

// ---------------------------------------------------------------- the popup

void KivoTesselCrossPromoPopupController::Configure(const Shared<KivoTesselCrossPromoConfig>& config) {
    // A null config changes nothing: the popup keeps what an earlier call gave it.
    if (!config) return;
    // Stored before the layouts are filled, because both the lambda below and later taps read the
    // list through config_.
    config_ = config;
    ForEachLayout([this](KivoTesselCrossPromoPopupElement& e) {
        e.Configure(
            config_->crossPromoPopupAppDataList, [this] { OnCloseClicked(); },
            [this](int index) { OnAppClicked(index); });
    });
}

void KivoTesselCrossPromoPopupController::OnAppClicked(int index) {
    // The index is checked against the list as it stands at the moment of the tap, not as it was
    // when the layouts were filled.
    if (!config_ || index < 0 || index >= static_cast<int>(config_->crossPromoPopupAppDataList.size())) return;
    const Shared<KivoTesselCrossPromoSpotData>& entry = config_->crossPromoPopupAppDataList[static_cast<size_t>(index)];
    if (entry && entry->IsValid()) entry->OpenStorePageBrowser(TesselCrossPromoEntryPoint::Popup);
}

void KivoTesselCrossPromoPopupController::OnCloseClicked() { DismissView(); }

void KivoTesselCrossPromoPopupController::DismissView() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this);
}

// The key counts as handled in each case, even when there is no UI manager to carry out the
// dismissal.
bool KivoTesselCrossPromoPopupController::HandleBackButtonPressed() {
    DismissView();
    return true;
}

void KivoTesselCrossPromoPopupController::ViewWasDismissed() {
    // The dimmer is cleared while this view still exists; the node goes last.
    if (_dimmer) _dimmer->Clear(false);
    Destroy(&node());
}

KivoPresentationParams* KivoTesselCrossPromoPopupController::GetPresentationParams() {
    // Parameters and target both belong to the layout now displayed, so the answers can change
    // with the layout and are null while none is displayed.
    KivoTesselCrossPromoPopupElement* element = currentlyDisplayedElement();
    return element ? element->presentationParams.get() : nullptr;
}

Transform* KivoTesselCrossPromoPopupController::GetPresentationTarget() {
    KivoTesselCrossPromoPopupElement* element = currentlyDisplayedElement();
    return element ? element->presentationTarget.get() : nullptr;
}

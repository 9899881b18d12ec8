/*
 * Fills a results-tray button from the fixed tray list in the Tessel config instead of asking the
 * cross-promotion manager. Readiness and set-up both go through the same index lookup, so a button
 * with no entry at its index reports not ready and hides itself.
 */
#include "connected/crosspromo/tessel/KivoTesselCrossPromoButton.h"

#include "connected/crosspromo/tessel/KivoTesselCrossPromoManager.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/controls/Button.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

REFLECT(KivoTesselCrossPromoButton) { r.Field("tesselDataIndex", &KivoTesselCrossPromoButton::tesselDataIndex); }

Shared<KivoTesselCrossPromoSpotData> KivoTesselCrossPromoButton::Entry() const {
    Ref<KivoTesselCrossPromoManager> manager = KivoTesselCrossPromoManager::instance();
    const Shared<KivoTesselCrossPromoConfig>& config = manager ? manager->tesselCrossPromoConfig() : nullptr;
    // A missing manager, a missing config and an index outside the list all read as no entry. With
    // three apps in the list, 0 to 2 are served and 3 gives null.
    if (!config || tesselDataIndex < 0 || tesselDataIndex >= static_cast<int>(config->crossPromoTrayAppDataList.size()))
        return nullptr;
    return config->crossPromoTrayAppDataList[static_cast<size_t>(tesselDataIndex)];
}

bool KivoTesselCrossPromoButton::IsCrossPromoButtonReady() { return Entry() != nullptr; }

void KivoTesselCrossPromoButton::SetupCrossPromoButton() {
    Shared<KivoTesselCrossPromoSpotData> entry = Entry();
    if (!entry) {
        SetButtonVisible(false);
        return;
    }
    SetButtonVisible(true);
    SetImageAndTitle(entry->GetImageTexture(), entry->GetAppTitle());
    if (button) {
        // A repeated set-up would otherwise open the page once per earlier set-up. The new
        // listener holds the entry itself, so a tap opens the app that was shown even if the list
        // has changed since.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener({this, [this, entry] { ClickTesselButtonAction(entry); }});
    }
}

void KivoTesselCrossPromoButton::ClickTesselButtonAction(const Shared<KivoTesselCrossPromoSpotData>& data) {
    if (data) data->OpenStorePageBrowser(TesselCrossPromoEntryPoint::ResultsTray);
}

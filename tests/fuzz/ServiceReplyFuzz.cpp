// Bodies of service replies, read by the services that receive them: data rights, ad events, the
// cross-promotion document and the downloadable-content manifest, each then turned into the
// objects the game keeps (with no image cache, so nothing is fetched).
#include "Fuzz.h"
#include "ads/KivoAdManager.h"
#include "connected/crosspromo/KivoCrossPromoConfig.h"
#include "connected/crosspromo/KivoCrossPromoGetXData.h"
#include "connected/crosspromo/KivoCrossPromoSpotData.h"
#include "connected/dlc/KivoDynamicContentBackgroundDefinition.h"
#include "connected/dlc/KivoDynamicContentJsonManifest.h"
#include "connected/dlc/KivoDynamicContentPromo.h"
#include "services/datarights/KivoUserDataRightsManager.h"

namespace {
template <class Json, class Data>
void Build(const std::optional<std::vector<std::optional<Json>>>& list) {
    if (!list) return;
    for (const auto& entry : *list) {
        try {
            Data data(entry, nullptr);
        } catch (const std::exception&) {
            // the promotion is dropped, as the manager drops it
        }
    }
}

void CrossPromoDocument(std::string_view text) {
    std::optional<CrossPromoJsonConfigObject> doc;
    try {
        doc = CrossPromoJsonConfigObject::FromJson(text);
    } catch (const std::exception&) {
        return;
    }
    if (!doc) return;
    Build<GetXPromoJsonObject, KivoCrossPromoGetXData>(doc->getx);
    if (doc->tray) Build<SpotPromoJsonObject, KivoCrossPromoSpotData>(doc->tray->promotions);
    if (doc->resultscreen) Build<SpotPromoJsonObject, KivoCrossPromoSpotData>(doc->resultscreen->promotions);
}

void ContentManifest(std::string_view text) {
    std::optional<KivoDynamicContentJsonManifest> manifest;
    try {
        manifest = KivoDynamicContentJsonManifest::FromJson(text);
    } catch (const std::exception&) {
        return;
    }
    if (!manifest) return;
    for (const auto& promo : manifest->promotions) (void)KivoDynamicContentPromo::CreateFromJson(promo, nullptr);
    for (const auto& bg : manifest->backgrounds) (void)KivoDynamicContentBackgroundDefinition::CreateFromJson(bg, {});
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::string text(fuzz::Text(data, size));
    if (auto status = KivoUserDataRightsManager::PortabilityRequestStatusResponse::FromJson(text))
        (void)status->GetRequestStatusString();
    (void)KivoAdManager::ParseAdDataEvent(text);
    CrossPromoDocument(text);
    ContentManifest(text);
    return 0;
}

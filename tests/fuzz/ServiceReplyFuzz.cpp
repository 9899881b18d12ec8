// Bodies of service replies, read by the services that receive them: data rights, ad events, the
// cross-promotion document and the downloadable-content manifest, each then turned into the
// objects the game keeps (with no image cache, so nothing is fetched); the community server's
// answers, a batch of ghost matches, and the online lobbies' answers with the room ticket they
// lead to.
#include "Fuzz.h"
#include "ads/KivoAdManager.h"
#include "connected/crosspromo/KivoCrossPromoConfig.h"
#include "connected/crosspromo/KivoCrossPromoGetXData.h"
#include "connected/crosspromo/KivoCrossPromoSpotData.h"
#include "connected/dlc/KivoDynamicContentBackgroundDefinition.h"
#include "connected/dlc/KivoDynamicContentJsonManifest.h"
#include "connected/dlc/KivoDynamicContentPromo.h"
#include "liveops/community/KivoCommunityEventServer.h"
#include "online/TavoOnlineNetworkGameRoomState.h"
#include "online/TavoOnlineNetworkLobbyRoomREST.h"
#include "services/datarights/KivoUserDataRightsManager.h"
#include "weekly/ghosts/KivoMultiplayerGhostMatch.h"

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

void CommunityAnswer(std::string_view text) {
    try {
        if (auto content = ServerResponseContent::Read(text)) (void)content->GetStatValue(1);
        (void)ServerResponseError::Read(text);
    } catch (const std::exception&) {
        // not JSON: the request counts as failed
    }
}

void GhostMatches(std::string_view text) {
    try {
        auto batch = KivoMultiplayerGhostMatches::FromJsonText(text);
        while (auto match = batch->DequeueMatch()) (void)match->ToJsonText();
    } catch (const std::exception&) {
        // the batch is dropped and asked for again
    }
}

void LobbyAnswer(const std::string& text) {
    for (std::optional<std::string> key : {std::optional<std::string>(), std::optional<std::string>("data")}) {
        TavoOnlineNetworkLobbyRoomREST::RESTResponse response;
        response.responseText = text;
        response.responseDictKey = key;
        const JsonValue* answer = response.dictionary();
        if (!answer) continue;
        try {
            auto ticket = TavoOnlineNetworkGameRoomTicket::FromJson(*answer);
            (void)ticket.IsValid();
            (void)ticket.ToJson().Dump();
        } catch (const std::exception&) {
            // no ticket: matchmaking fails over to its fallback
        }
    }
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
    CommunityAnswer(text);
    GhostMatches(text);
    LobbyAnswer(text);
    return 0;
}

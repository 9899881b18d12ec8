// Bodies of service replies, read by the services that receive them.
#include "Fuzz.h"
#include "ads/KivoAdManager.h"
#include "services/datarights/KivoUserDataRightsManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::string text(fuzz::Text(data, size));
    if (auto status = KivoUserDataRightsManager::PortabilityRequestStatusResponse::FromJson(text))
        (void)status->GetRequestStatusString();
    (void)KivoAdManager::ParseAdDataEvent(text);
    return 0;
}

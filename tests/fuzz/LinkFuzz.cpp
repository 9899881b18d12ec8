// Launch links and their query strings, as another program or a notification hands them over.
#include "Fuzz.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/base/Url.h"
#include "util/links/KivoLinkManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    auto text = fuzz::Text(data, size);
    (void)KivoGameManagerBase::IsValidLaunchUrl(text);
    auto parameters = KivoLinkManager::ParseUrlQueryString(text);
    (void)KivoLinkManager::GetCaseInsensitiveDictionary(parameters);
    for (bool plus : {false, true})
        if (auto plain = Url::Unescape(text, plus)) {
            // Escaping what was unescaped gives a text that unescapes to it again.
            auto back = Url::Unescape(Url::EscapeDataString(*plain));
            if (!back || *back != *plain) __builtin_trap();
        }
    return 0;
}

/*
 * Builds an ad manager on a new node and hands it a parameter provider that the caller can still
 * reach.
 */
#include "support/ui/BuiltInAdParams.h"

#include <memory>

#include "ads/KivoAdManager.h"
#include "ads/params/KivoAdParamsProvider.h"
#include "engine/scene/Node.h"

BuiltInAdParams MakeAdManagerWithBuiltInParams() {
    BuiltInAdParams made;
    made.ads = Node::Create("Ads")->AddComponent<KivoAdManager>();
    auto provider = std::make_unique<KivoBuiltInAdParams>("corvane");
    // Taken before the move below empties provider.
    made.params = provider.get();
    made.params->parameters = JsonValue::MakeObject();
    made.ads->adParamsProvider = std::move(provider);
    return made;
}

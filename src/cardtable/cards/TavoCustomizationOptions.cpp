#include "cardtable/cards/TavoCustomizationOptions.h"

#include "engine/scene/Reflect.h"

REFLECT(TavoCustomizationOptions) { r.Field("avatarDefinitions", &TavoCustomizationOptions::avatarDefinitions); }

Shared<KivoAvatarDefinition> TavoCustomizationOptions::FindAvatarDefinitionById(int id) const {
    for (const auto& definition : avatarDefinitions)
        if (definition && definition->UniqueId() == id) return definition;
    return {};
}

void TavoCustomizationOptions::SetLocalAvatarDefinitions(std::vector<Shared<KivoAvatarDefinition>> definitions) {
    avatarDefinitions = std::move(definitions);
    ClearAvatarList();
}

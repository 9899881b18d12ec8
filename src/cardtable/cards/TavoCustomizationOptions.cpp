/*
 * Looks up emotes and avatars by unique id in the catalogue's lists, and replaces the local avatar
 * list.
 */
#include "cardtable/cards/TavoCustomizationOptions.h"

#include "engine/scene/Reflect.h"
#include "social/avatars/TavoOnlineAvatarDefinitions.h"
#include "social/emotes/TavoEmoteDefinition.h"

REFLECT(TavoCustomizationOptions) {
    r.Field("emotes", &TavoCustomizationOptions::emotes);
    r.Field("avatarDefinitions", &TavoCustomizationOptions::avatarDefinitions);
    r.Field("onlineAvatarDefinitions", &TavoCustomizationOptions::onlineAvatarDefinitions);
}

Shared<TavoEmoteDefinition> TavoCustomizationOptions::FindEmoteDefinitionById(int id) const {
    // Empty entries are skipped, and with a duplicated id the earlier one wins, so list order
    // matters.
    for (const auto& definition : emotes)
        if (definition && definition->UniqueId() == id) return definition;
    return {};
}

Shared<KivoAvatarDefinition> TavoCustomizationOptions::FindAvatarDefinitionById(int id) const {
    for (const auto& definition : avatarDefinitions)
        if (definition && definition->UniqueId() == id) return definition;
    return {};
}

void TavoCustomizationOptions::SetLocalAvatarDefinitions(std::vector<Shared<KivoAvatarDefinition>> definitions) {
    avatarDefinitions = std::move(definitions);
    // Runs after the new list is in place, so an override that rebuilds its data here already sees
    // the new avatars.
    ClearAvatarList();
}

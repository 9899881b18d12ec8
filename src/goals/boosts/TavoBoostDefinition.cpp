/*
 * Registers the boost data with reflection and picks the widget template for a play-menu layout or
 * a named location. Both lookups walk their list in order and return null without a match.
 */
#include "goals/boosts/TavoBoostDefinition.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "goals/boosts/TavoBoostWidgetUI.h"
#include "ui/views/KivoLayout.h"

REFLECT_STRUCT(TavoBoostDefinitionPrefabLocationPair) {
    r.Field("locationKey", &TavoBoostDefinitionPrefabLocationPair::locationKey);
    r.Field("prefab", &TavoBoostDefinitionPrefabLocationPair::prefab);
}

REFLECT(TavoBoostDefinition) {
    r.Field("boostTypeKey", &TavoBoostDefinition::boostTypeKey).Required();
    r.Field("durationInMinutes", &TavoBoostDefinition::durationInMinutes);
    r.Field("playMenuBoostWidgets", &TavoBoostDefinition::playMenuBoostWidgets);
    r.Field("prefabLocationPairs", &TavoBoostDefinition::prefabLocationPairs);
    r.Field("boostIconSmall", &TavoBoostDefinition::boostIconSmall);
}

Shared<Template> TavoBoostDefinition::GetPrefabForPlayMenuLayout(const KivoLayout& layout) const {
    for (const Shared<Template>& prefab : playMenuBoostWidgets) {
        // Unset or empty templates are passed over first, because the next line needs a root.
        if (!prefab || prefab->empty()) continue;
        // The layout is read from the template's own root, so nothing is instantiated to choose.
        const auto* widget = prefab->root().GetComponent<TavoPlayMenuBoostWidgetUI>();
        if (widget && KivoLayout::IsMatch(widget->layoutType(), layout)) return prefab;
    }
    return nullptr;
}

Shared<Template> TavoBoostDefinition::GetPrefabForLocationStringIfAny(std::string_view locationKey) const {
    // The first pair with the key decides, even if its prefab is null; a later duplicate is not
    // reached.
    for (const PrefabLocationPair& pair : prefabLocationPairs)
        if (pair.locationKey == locationKey) return pair.prefab;
    return nullptr;
}

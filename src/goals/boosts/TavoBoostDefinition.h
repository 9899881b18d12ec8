#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/base/TimeSpan.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

class KivoLayout;
class Sprite;
class Template;

/// Which widget template shows a boost at a named screen location ("XP_BAR", ...).
struct TavoBoostDefinitionPrefabLocationPair {
    CORVANE_STRUCT(TavoBoostDefinitionPrefabLocationPair)
  public:
    std::string locationKey;
    Shared<Template> prefab;
};

/// One kind of timed boost: how long a grant lasts, its small icon, and the widget templates that
/// show it at each screen location and in each play-menu layout.
class TavoBoostDefinition : public DataAsset {
    CORVANE_OBJECT(TavoBoostDefinition, DataAsset)
  public:
    using PrefabLocationPair = TavoBoostDefinitionPrefabLocationPair;

    std::string boostTypeKey;
    int durationInMinutes = 0;
    /// Templates whose root holds a TavoPlayMenuBoostWidgetUI, one per play-menu layout.
    std::vector<Shared<Template>> playMenuBoostWidgets;
    std::vector<PrefabLocationPair> prefabLocationPairs;
    Shared<Sprite> boostIconSmall;

    TimeSpan duration() const { return TimeSpan::FromMinutes(durationInMinutes); }
    Shared<Template> GetPrefabForPlayMenuLayout(const KivoLayout& layout) const;
    /// Exact, case-sensitive match of the location key.
    Shared<Template> GetPrefabForLocationStringIfAny(std::string_view locationKey) const;
    const Shared<Sprite>& GetBoostIconSmall() const { return boostIconSmall; }
};

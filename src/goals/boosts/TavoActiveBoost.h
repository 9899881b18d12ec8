#pragma once
#include <string>

#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"

class KivoLayout;
class Template;
class TavoBoostDefinition;
class TavoBoostWidgetTrackerDynamic;

/// A boost that is running, with the device time at which it ends.
class TavoActiveBoost {
  public:
    Shared<TavoBoostDefinition> definition;
    DateTime expirationTime;

    /// Ends `duration` from now unless `overrideExpirationTime` is set (not the minimum value).
    TavoActiveBoost(Shared<TavoBoostDefinition> definition, const DateTime& overrideExpirationTime);

    const std::string& boostTypeKey() const;
    Shared<Template> TryGetPlayMenuPrefabToInstantiate(const KivoLayout& layout) const;
    Shared<Template> TryGetPrefabToInstantiate(const TavoBoostWidgetTrackerDynamic& tracker) const;
};

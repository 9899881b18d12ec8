#pragma once
#include <cstdint>

#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "events/framework/hub/definitions/KivoIEventDefinition.h"

/// The content asset of one event; each event type derives its own with its assets, rewards
/// and hub theme.
class KivoEventDefinitionSO : public DataAsset, public KivoIEventDefinition {
    CORVANE_OBJECT(KivoEventDefinitionSO, DataAsset)
  public:
    int32_t _definitionId = 0;
    LocString eventName;

    int32_t definitionId() const override { return _definitionId; }
    const KivoIEventAssets* assets() const override = 0;
    const KivoEventRewards* rewards() const override = 0;
    LocString GetEventName() const override { return eventName; }
    const KivoEventHubWidgetThemeDefinition* GetEventHubTheme() const override = 0;

  protected:
    KivoEventDefinitionSO() = default;
};

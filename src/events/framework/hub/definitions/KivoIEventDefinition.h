#pragma once
#include <cstdint>

#include "engine/base/Shared.h"
#include "util/localization/LocString.h"

class KivoEventHubWidgetThemeDefinition;
class KivoEventRewards;
class Sprite;

/// The pictures an event type gives the hub card, the in-game button and the prompt.
class KivoIEventAssets {
  public:
    virtual ~KivoIEventAssets() = default;
    virtual Shared<Sprite> eventHubIcon() const = 0;
    virtual Shared<Sprite> eventHubIconCompleted() const = 0;
    virtual Shared<Sprite> eventHubIconShadow() const = 0;
    virtual Shared<Sprite> eventHubLockedOverlay() const = 0;
    virtual Shared<Sprite> eventHubBackground() const = 0;
    virtual Shared<Sprite> playfieldButtonIcon() const = 0;
    virtual Shared<Sprite> eventPromptIcon() const = 0;
    virtual Shared<Sprite> eventHubIconBarEmptyIcon() const = 0;
    /// The icon of one earned step of the hub card's reward row.
    virtual Shared<Sprite> GetEventHubBarIcon(int32_t index) const = 0;
};

/// One event of an event type: who it is, how it looks and what it rewards. Instances and
/// archives refer to their definition by its id.
class KivoIEventDefinition {
  public:
    virtual ~KivoIEventDefinition() = default;
    virtual int32_t definitionId() const = 0;
    /// The definition's pictures, or null when it has none.
    virtual const KivoIEventAssets* assets() const = 0;
    /// The definition's rewards, or null when it offers none.
    virtual const KivoEventRewards* rewards() const = 0;
    virtual LocString GetEventName() const = 0;
    /// The hub card's colours, or null for the card's own.
    virtual const KivoEventHubWidgetThemeDefinition* GetEventHubTheme() const = 0;
};

#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "util/localization/LocString.h"

class Template;
class TavoIDynamicEventManager;

/// A widget template for one widget location ("PLAYFIELD").
struct PrefabLocationPair {
    CORVANE_STRUCT(PrefabLocationPair)
  public:
    std::string locationKey;
    Shared<Template> prefab;
};

/// The content asset of one dynamic event; each event type derives its own with its screens.
class TavoDynamicEventDefinitionBase : public DataAsset {
    CORVANE_OBJECT(TavoDynamicEventDefinitionBase, DataAsset)
  public:
    /// Set by the manager of this event type when it is made; not content.
    TavoIDynamicEventManager* eventManager = nullptr;
    std::string eventId;
    int minimumLeaguesTierRequirement = 1;
    LocString titleText;
    std::vector<PrefabLocationPair> prefabLocationPairs;
    Shared<Template> resultsBannerController;

    void AttachToEventManager(TavoIDynamicEventManager* manager) { eventManager = manager; }
    TavoIDynamicEventManager* GetAssociatedManager() const { return eventManager; }
    /// Locked while leagues run and the user's tier (from 0) is below the requirement.
    bool IsEventLockedForAppUser() const;
    /// The first pair with exactly this key.
    Shared<Template> GetPrefabForLocationStringIfAny(std::string_view locationKey) const;

    // ---- in slot order
    virtual Shared<Template> GetScreenControllerPrefab() const = 0;
    /// The kind of Special-tab card that shows this event; none when no card does.
    virtual const TypeInfo* GetSupportedEventCardType() const = 0;
    virtual Shared<Template> GetResultsBannerIfSupported() const { return resultsBannerController; }
    virtual std::string GetTimerDisplay(TimeSpan timeLeft) const = 0;

  protected:
    TavoDynamicEventDefinitionBase() = default;
};

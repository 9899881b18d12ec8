#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"

class Template;
class TavoDynamicEventCompletedArchiveBase;
class TavoDynamicEventDefinitionBase;
class TavoDynamicEventProgressArchiveBase;
class TavoIDynamicEventManager;
class TavoIDynamicEventWidgetTracker;
class TavoObjective;

/// The goal-style objective of an occurrence, which the game's events move on.
class TavoIDynamicEventInstanceObjective {
  public:
    virtual ~TavoIDynamicEventInstanceObjective() = default;
    virtual TavoObjective* GetObjective() = 0;
};

/// One occurrence as the collection, its manager and the screens see it.
class TavoIDynamicEventInstance : public TavoIDynamicEventInstanceObjective {
  public:
    /// Never the same for two occurrences, even when one takes the memory of another just freed.
    uint64_t occurrenceSerial() const { return occurrenceSerial_; }

    virtual void ShowEventScreen(std::string_view entryLocation, std::function<void()> onComplete,
                                 std::function<void()> onEventAnimationsComplete, bool suppressSpecialTransitions) = 0;
    virtual void OnClickEventInfoButton() = 0;
    virtual void OnActiveWidgetClicked(std::string_view location) = 0;
    virtual void OnFinishedWidgetClicked() = 0;
    /// The definition's widget template for the tracker's location.
    virtual Shared<Template> TryGetPrefabToInstantiate(TavoIDynamicEventWidgetTracker& tracker) = 0;
    virtual bool ShouldSuppressWidget() = 0;
    virtual void AddRoundEndAnalyticsParametersToDictionary(AnalyticsParams& parameters) = 0;
    virtual Shared<TavoDynamicEventCompletedArchiveBase> GenerateCompletedArchive() = 0;
    virtual DateTime GetExpirationDate() const = 0;
    virtual TavoDynamicEventProgressArchiveBase& GetProgressArchive() = 0;
    virtual TavoIDynamicEventManager* GetAssociatedManager() const = 0;
    virtual Shared<TavoDynamicEventDefinitionBase> GetEventDefinition() const = 0;

  private:
    static uint64_t NextOccurrenceSerial() {
        static uint64_t last = 0;
        return ++last;
    }
    uint64_t occurrenceSerial_ = NextOccurrenceSerial();
};

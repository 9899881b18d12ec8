#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"

class TavoDynamicEventCompletedArchiveBase;
class TavoDynamicEventProgressArchiveBase;

/// One occurrence as the collection, its manager and the screens see it.
class TavoIDynamicEventInstance {
  public:
    virtual ~TavoIDynamicEventInstance() = default;

    virtual void ShowEventScreen(std::string_view entryLocation, std::function<void()> onComplete,
                                 std::function<void()> onEventAnimationsComplete, bool suppressSpecialTransitions) = 0;
    virtual void OnClickEventInfoButton() = 0;
    virtual void OnActiveWidgetClicked(std::string_view location) = 0;
    virtual void OnFinishedWidgetClicked() = 0;
    // TODO(dynamicevents): TryGetPrefabToInstantiate (widget tracker) once the widget tracker and the
    // definition's location pairs exist.
    virtual bool ShouldSuppressWidget() = 0;
    virtual void AddRoundEndAnalyticsParametersToDictionary(AnalyticsParams& parameters) = 0;
    virtual Shared<TavoDynamicEventCompletedArchiveBase> GenerateCompletedArchive() = 0;
    virtual DateTime GetExpirationDate() const = 0;
    virtual TavoDynamicEventProgressArchiveBase& GetProgressArchive() = 0;
    // TODO(dynamicevents): GetAssociatedManager and GetEventDefinition, answering the manager and
    // definition interfaces once they exist; the typed instance answers both already.
};

#pragma once
#include <string_view>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"
#include "engine/base/TimeSpan.h"
#include "liveops/timedevents/KivoTimedEventDefinition.h"
#include "liveops/timedevents/KivoTimedEventStatus.h"

/// One user's state in one timed event, whatever its type.
class KivoITimedEventData : public KivoISaveable {
  public:
    virtual const KivoITimedEventDefinition* GetDefinition() const = 0;
    virtual void HandleAdParamsReady() = 0;
    virtual void SetTimedEventStatus(int statusOverride) = 0;
    virtual TimeSpan GetCountdownTimeSpan(DateTime argCurrentDateTime) = 0;
    virtual DateTime GetStartDate() const = 0;
    virtual DateTime GetEndDate() const = 0;
    virtual void SetIsActive(bool active) = 0;
};

/// The part of the event data that does not depend on the definition's type.
class KivoTimedEventDataBase : public KivoITimedEventData {
  public:
    static constexpr std::string_view EVENT_HAS_PLAYER_PARTICIPATED = "HasPlayerParticipated";
    static constexpr std::string_view EVENT_IS_ACTIVE = "IsActive";

    KivoTimedEventStatus currentEventStatus = KivoTimedEventStatus::NotStarted;
    bool hasParticipatedInEvent = false;
    bool isActiveEvent = false;

    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    /// 0 or more forces that status; -1 recomputes it from the dates, never moving it back.
    void SetTimedEventStatus(int statusOverride) override;
    TimeSpan GetCountdownTimeSpan(DateTime argCurrentDateTime) override;
    DateTime GetStartDate() const final;
    DateTime GetEndDate() const final;
    void SetIsActive(bool active) final { isActiveEvent = active; }

    /// The status that the dates give for a day; `today` is a date without time.
    static KivoTimedEventStatus StatusForDay(const KivoITimedEventDefinition& definition, DateTime today);
};

/// The event data over a definition type.
template <class T>
class KivoTimedEventData : public KivoTimedEventDataBase {
  public:
    Shared<T> eventDefinition;

    const KivoITimedEventDefinition* GetDefinition() const final { return eventDefinition.get(); }
    virtual void SetTimedEventDefinition(Shared<T> definition) { eventDefinition = std::move(definition); }
};

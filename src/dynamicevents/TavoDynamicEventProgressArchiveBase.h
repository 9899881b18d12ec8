#pragma once
#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"

class TavoIDynamicEventInstance;

/// The saved progress of one occurrence: its window and what the user has seen of it.
class TavoDynamicEventProgressArchiveBase : public KivoISaveable {
  public:
    DateTime scheduledStartDate;
    DateTime scheduledEndDate;
    /// When the user first saw the finished occurrence; the zero date until then.
    DateTime viewedFinishedEvent;
    bool hasViewedEventHub = false;
    /// The owning instance; not saved.
    TavoIDynamicEventInstance* eventInstance = nullptr;

    /// Dates are written only when set, so an unset one reads back as the zero date.
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    virtual int GetEventHistoryChartProgress() = 0;
};

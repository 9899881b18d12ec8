#pragma once
#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/base/TimeSpan.h"

/// An item that runs for a set time from its first use.
class KivoTimedInventoryItem : public KivoISaveable {
  public:
    KivoTimedInventoryItem() = default;
    explicit KivoTimedInventoryItem(TimeSpan duration) : useDuration(static_cast<float>(duration.totalSeconds())) {}

    /// Below 0: no duration yet.
    float useDuration = 0;
    /// Tick 0: never used.
    DateTime timeUsedUTC{};

    void UseItem();
    void AddTime(TimeSpan span);
    void SetTimeRemaining(TimeSpan span);
    TimeSpan GetTimeSinceUse() const;
    TimeSpan GetTimeRemaining() const;
    virtual bool HasItemExpired() const;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};

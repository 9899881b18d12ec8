#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "dynamicevents/TavoDynamicEventHistoricArchiveBase.h"

/// One finished podium competition: where the user ended and with how many crowns.
class TavoPodiumCompetitionCompletedArchive : public TavoDynamicEventCompletedArchiveBase {
  public:
    using TavoDynamicEventCompletedArchiveBase::TavoDynamicEventCompletedArchiveBase;

    int32_t finalPlacement = -1;
    int32_t collectionAmount = 0;

    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    int GetEventHistoryChartProgress() override { return finalPlacement; }
};

/// Every finished podium competition, and the statistics drawn from them.
class TavoPodiumCompetitionHistoricArchive : public TavoDynamicEventHistoricArchiveBase {
  public:
    using TavoDynamicEventHistoricArchiveBase::TavoDynamicEventHistoricArchiveBase;

    std::vector<TavoDynamicEventArchiveStatLine> GetStatList() override;
    Shared<TavoDynamicEventCompletedArchiveBase> CreateCompletedArchive(std::optional<DateTime> completed) override;
};

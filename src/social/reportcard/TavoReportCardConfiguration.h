#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "social/reportcard/TavoReportCardStatisticDefinition.h"
#include "util/localization/LocString.h"

/// The report card's statistics and the texts of its emphasis awards.
class TavoReportCardConfiguration : public DataAsset {
    CORVANE_OBJECT(TavoReportCardConfiguration, DataAsset)
  public:
    std::vector<Shared<TavoReportCardStatisticDefinition>> statistics;
    std::vector<LocString> availableEmphasisAwardText;

    /// The label of a time frame's value, with the value as its one argument.
    static LocString GetLocKeyByTimeframe(TavoReportCardTimeframe timeframe);
    /// Only the two bests can be matched for an award; others have no text.
    static LocString GetComparisonAwardLocKeyByTimeframe(TavoReportCardTimeframe timeframe);
    std::optional<std::string> GetRandomizedEmphasisAwardText() const;

    /// The configuration of the report card in use, or null while there is none.
    static TavoReportCardConfiguration* Current();
};

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/widgets/layout/KivoLayoutHelpers.h"

/// What the framework results screen's statistics table shows.
struct KivoResultsData {
    /// One line of the table: a title, two values, and a rank (-1: none) or a new personal record.
    struct KivoResultDataRow {
        std::string rowTitle;
        std::shared_ptr<KivoIResultsValue> leftColumnValue;
        std::shared_ptr<KivoIResultsValue> rightColumnValue;
        bool newPersonalRecord = false;
        int leaderboardRank = -1;

        KivoResultDataRow() = default;
        KivoResultDataRow(std::string title, std::shared_ptr<KivoIResultsValue> left,
                          std::shared_ptr<KivoIResultsValue> right, bool newRecord = false, int rank = -1)
            : rowTitle(std::move(title)),
              leftColumnValue(std::move(left)),
              rightColumnValue(std::move(right)),
              newPersonalRecord(newRecord),
              leaderboardRank(rank) {}
        /// Two fixed texts.
        KivoResultDataRow(std::string title, std::string left, std::string right, bool newRecord = false, int rank = -1)
            : KivoResultDataRow(std::move(title), std::make_shared<KivoResultsStaticValue>(std::move(left)),
                                std::make_shared<KivoResultsStaticValue>(std::move(right)), newRecord, rank) {}
    };

    std::string leftColumnTitle;
    std::string rightColumnTitle;
    std::vector<KivoResultDataRow> resultRows;
};

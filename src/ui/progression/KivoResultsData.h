#pragma once
#include <memory>
#include <string>

#include "ui/widgets/layout/KivoLayoutHelpers.h"

/// What the framework results screen's statistics table shows.
struct KivoResultsData {
    /// One line of the table: a title, two values, and a rank (-1: none) or a new personal record.
    struct KivoResultDataRow {
        std::string title;
        std::shared_ptr<KivoIResultsValue> leftValue;
        std::shared_ptr<KivoIResultsValue> rightValue;
        bool isNewPersonalRecord = false;
        int leaderboardRank = -1;
    };
};

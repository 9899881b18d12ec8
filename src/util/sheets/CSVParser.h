#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/OrderedMap.h"

/// Rows of a delimiter-separated table, each a map from column name to cell text. The dialect is
/// plain: no quoting or escaping, so a delimiter always splits and quotes stay in the cell.
class CSVParser {
  public:
    static constexpr char CSV_DELIMITER = ',';
    static constexpr char TSV_DELIMITER = '\t';
    static constexpr char NEWLINE_DELIMITER = '\n';

    using Row = OrderedMap<std::string, std::string>;
    static std::vector<Row> Parse(std::string_view raw, char delimiter = CSV_DELIMITER);
};

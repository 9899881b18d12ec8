/*
 * Splits raw text into lines and cells, taking column names from the first line and trimming names
 * and cells.
 */
#include "util/sheets/CSVParser.h"

#include "engine/base/StringUtil.h"
#include "engine/base/Utf8.h"

std::vector<CSVParser::Row> CSVParser::Parse(std::string_view raw, char delimiter) {
    std::vector<Row> rows;
    std::vector<std::string> lines = Str::Split(raw, NEWLINE_DELIMITER);
    // A header without further lines yields no rows.
    if (lines.size() <= 1) return rows;
    std::vector<std::string> columns = Str::Split(Utf8::Trim(lines[0]), delimiter);
    for (std::string& c : columns) c = std::string(Utf8::Trim(c));
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = Utf8::Trim(lines[i]);
        if (line.empty()) continue;
        std::vector<std::string> cells = Str::Split(line, delimiter);
        Row row;
        // Stops at the shorter side: under columns a,b,c the line "1,2" sets only a and b, and
        // surplus cells are dropped.
        for (size_t j = 0; j < columns.size() && j < cells.size(); ++j)
            row.Set(columns[j], std::string(Utf8::Trim(cells[j])));
        rows.push_back(std::move(row));
    }
    return rows;
}

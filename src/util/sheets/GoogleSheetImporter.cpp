/*
 * Registers the sheet settings for reflection; the rows in parsedFile are not registered.
 */
#include "util/sheets/GoogleSheetImporter.h"

REFLECT_STRUCT(GoogleSheet) {
    r.Field("key", &GoogleSheet::key);
    r.Field("tab", &GoogleSheet::tab);
    r.Field("name", &GoogleSheet::name);
}

REFLECT(GoogleSheetImporter) { r.Field("googleSheets", &GoogleSheetImporter::googleSheets); }

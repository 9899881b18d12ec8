#pragma once
#include <string>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

class TypeInfo;

/// One source sheet of an importing asset: the document, its tab and a name, and the rows last
/// read from it. Sheets are fetched and applied by the content tools, never by the running app.
struct GoogleSheet {
    CORVANE_STRUCT(GoogleSheet)
  public:
    std::string key;
    std::string tab = "0";
    std::string name;
    std::vector<OrderedMap<std::string, std::string>> parsedFile;
};

/// Markers that say which members an import fills.
class GoogleSheetAttributeBase {
  public:
    virtual ~GoogleSheetAttributeBase() = default;

  protected:
    GoogleSheetAttributeBase() = default;
};

/// A list member filled from the sheet named `sheetName`.
class GoogleSheetListAttribute : public GoogleSheetAttributeBase {
  public:
    explicit GoogleSheetListAttribute(std::string sheetName, const TypeInfo* exportType = nullptr)
        : sheetName(std::move(sheetName)), exportType(exportType) {}
    std::string sheetName;
    /// A class implementing IGoogleSheetRowExporter, or none.
    const TypeInfo* exportType = nullptr;
};

/// A field of a row filled from the column `columnNamePattern` names.
class GoogleSheetFieldAttribute : public GoogleSheetAttributeBase {
  public:
    explicit GoogleSheetFieldAttribute(std::string columnNamePattern, const TypeInfo* validatorType = nullptr)
        : columnNamePattern(std::move(columnNamePattern)), validatorType(validatorType) {}
    std::string columnNamePattern;
    /// A class implementing IGoogleSheetFieldValidator, or none.
    const TypeInfo* validatorType = nullptr;
};

/// Base of data assets whose tables come from spreadsheets.
class GoogleSheetImporter : public DataAsset {
    CORVANE_OBJECT(GoogleSheetImporter, DataAsset)
  public:
    std::vector<GoogleSheet> googleSheets;

    class IGoogleSheetFieldValidator {
      public:
        virtual ~IGoogleSheetFieldValidator() = default;
        /// A message naming what is wrong with the value, or empty when it is acceptable.
        virtual std::string Validate(const std::string& value, const Object* context, const Object* rootContext) = 0;
    };

    class IGoogleSheetRowExporter {
      public:
        using Cells = std::vector<std::string>;
        virtual ~IGoogleSheetRowExporter() = default;
        virtual Cells ExportHeader(const Object* list, const Object* context) = 0;
        virtual Cells ExportRow(const Object* row, const Object* list, const Object* context) = 0;
        virtual std::vector<Cells> ExportRows(const Object* list, const Object* context) = 0;
    };
};

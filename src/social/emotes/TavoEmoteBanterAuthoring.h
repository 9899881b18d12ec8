#pragma once
#include <optional>
#include <string>
#include <vector>

#include "social/emotes/TavoEmoteTextBanterConfiguration.h"

/// Checks the line ids an author typed: each must be positive and have a text.
class LocValidator {
  public:
    /// The first problem, or none.
    static std::optional<std::string> Validate(const std::vector<int>& lineIds,
                                               const TavoEmoteTextBanterConfiguration& configuration);
};

/// Spreadsheet rows of the banter for translators: empty, condition or avatar, empty, key, English.
using TavoBanterSheetRow = std::vector<std::string>;

class PlayerTriggerExporter {
  public:
    static std::vector<TavoBanterSheetRow> ExportHeader() { return {}; }
    /// One row per line of the trigger; a line without authored text is reported and left blank.
    static std::vector<TavoBanterSheetRow> Export(const TavoEmoteTextBanterConfiguration::TriggerItem& trigger,
                                                  const TavoEmoteTextBanterConfiguration& configuration);
};

class BotTriggerExporter {
  public:
    static std::vector<TavoBanterSheetRow> ExportHeader() { return {}; }
    static std::vector<TavoBanterSheetRow> Export(const TavoEmoteTextBanterConfiguration::TriggerItem& trigger,
                                                  const TavoEmoteTextBanterConfiguration& configuration) {
        return PlayerTriggerExporter::Export(trigger, configuration);
    }
};

class AvatarBanterExporter {
  public:
    static std::vector<TavoBanterSheetRow> ExportHeader() { return {}; }
    static std::vector<TavoBanterSheetRow> Export(const TavoEmoteTextBanterConfiguration::AvatarBanterItem& avatar,
                                                  const TavoEmoteTextBanterConfiguration& configuration);
};

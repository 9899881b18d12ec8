/*
 * Checks authored banter line ids and turns triggers and avatar lines into five-column rows for
 * translation, taking the keys from the banter configuration.
 */
#include "social/emotes/TavoEmoteBanterAuthoring.h"

#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"

// Stops at the first bad id in list order, so later ones show up only after it is corrected. An
// empty list passes.
std::optional<std::string> LocValidator::Validate(const std::vector<int>& lineIds,
                                                  const TavoEmoteTextBanterConfiguration& configuration) {
    for (int id : lineIds) {
        if (id < 1) return std::string("Value must be positive.");
        std::string text;
        if (!configuration.TryGetStringForLineId(id, text, true))
            return Format("LocId: {0} could not be found in the localization file.", id);
    }
    return std::nullopt;
}

std::vector<TavoBanterSheetRow> PlayerTriggerExporter::Export(
    const TavoEmoteTextBanterConfiguration::TriggerItem& trigger,
    const TavoEmoteTextBanterConfiguration& configuration) {
    std::vector<TavoBanterSheetRow> rows;
    for (size_t i = 0; i < trigger.lineIds.size(); ++i) {
        const int line = trigger.lineIds[i];
        std::string text;
        // Texts pair with ids by position and may be fewer: with three ids and two texts, the
        // third row keeps its key but has a blank text.
        if (i < trigger.lineTexts.size()) text = trigger.lineTexts[i];
        if (text.empty()) KivoLogger::LogErrorFormat("Missing Line Text for {0}", line);
        rows.push_back({"", trigger.condition, "", configuration.GetLineLocKey(line), text});
    }
    return rows;
}

std::vector<TavoBanterSheetRow> AvatarBanterExporter::Export(
    const TavoEmoteTextBanterConfiguration::AvatarBanterItem& avatar,
    const TavoEmoteTextBanterConfiguration& configuration) {
    // Always exactly one row, even when uniqueLine is empty; unlike trigger lines, that is not
    // logged.
    return {
        {"", std::to_string(avatar.avatarId), "", configuration.GetAvatarLocKey(avatar.avatarId), avatar.uniqueLine}};
}

/*
 * Turns one text parameter into a positive week count. An absent key returns quietly, while a
 * value that is present but unusable is logged first.
 */
#include "events/framework/model/KivoMultiRestoreWeeks.h"

#include <charconv>

#include "core/logging/KivoLogger.h"

std::optional<int32_t> KivoParseMultiRestoreWeeks(const std::map<std::string, std::string>& parameters,
                                                  const std::string& key) {
    auto found = parameters.find(key);
    if (found == parameters.end()) return std::nullopt;
    const std::string& text = found->second;
    int32_t weeks = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), weeks);
    // from_chars stops at the first character it cannot use without reporting an error, so "3x"
    // gives 3 and only the end comparison rejects it. "+3", " 3" and a number too large for
    // int32_t report an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        KivoLogger::LogError("Skipping Reward Collection Restore: Number of weeks to restore is not an integer");
        return std::nullopt;
    }
    // A minus sign does parse, so "-2" gets this far and is refused here, as is "0".
    if (weeks <= 0) {
        KivoLogger::LogErrorFormat(
            "Skipping Reward Collection Restore: Number of reward collection weeks to restore is out of range. Restore "
            "weeks = {0}.",
            weeks);
        return std::nullopt;
    }
    return weeks;
}

/*
 * Walks a saved list index by index, checks that each record has its required keys, and hands the
 * whole ones to the caller's load function. Failures are gathered during the loop and reported in
 * one error after it.
 */
#include "events/framework/model/KivoSavedRecords.h"

#include <vector>

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "engine/base/Format.h"

namespace {
// More records than any event type keeps; a larger count is damage, not history.
constexpr int MAX_RECORDS = 10000;
}  // namespace

int KivoSavedRecords::Load(KivoIStorageReader& reader, std::string_view what, const std::string& countKey,
                           const std::function<std::string(int)>& recordPrefix,
                           std::initializer_list<std::string_view> requiredKeys, const std::function<bool(int)>& load) {
    int count = reader.GetInt(countKey, 0);
    if (count < 0 || count > MAX_RECORDS) {
        KivoLogger::LogErrorFormat("{0}: the saved count {1} at {2} is damaged; none was read", what, count, countKey);
        return 0;
    }
    int read = 0;
    std::vector<int> lost;
    // Indices are those of the saved list, not positions among the kept records: if record 1 of 3
    // is damaged, load sees 0 and 2 and the answer is 2.
    for (int i = 0; i < count; ++i) {
        std::string prefix = recordPrefix(i);
        bool whole = true;
        for (std::string_view key : requiredKeys)
            if (!reader.HasKey(prefix + std::string(key))) whole = false;
        bool used = false;
        if (whole) {
            // A throw leaves `used` false, so the record joins the lost ones and the loop carries
            // on.
            try {
                used = load(i);
            } catch (const std::exception& e) {
                KivoLogger::LogException(e);
            }
        }
        if (used)
            ++read;
        else
            lost.push_back(i);
    }
    if (!lost.empty()) {
        std::string indices;
        // Lists at most 20 indices to keep the message short; with 25 lost it ends in ",..." but
        // still gives 25 as the count.
        for (size_t k = 0; k < lost.size() && k < 20; ++k) indices += (k ? "," : "") + Format("{0}", lost[k]);
        if (lost.size() > 20) indices += ",...";
        KivoLogger::LogErrorFormat(
            "{0}: {1} of {2} saved records at {3} are missing or damaged and were left out ({4})", what, lost.size(),
            count, countKey, indices);
    }
    return read;
}

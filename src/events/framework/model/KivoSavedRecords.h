#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

class KivoIStorageReader;

/// Reads one saved list of records (a count, then each record under its own indexed prefix) so
/// that a damaged record costs that record alone: a negative count reads nothing, a record that
/// lacks one of its required keys or fails to load is left out, and each list logs one error
/// naming what it lost. Play goes on with the rest.
class KivoSavedRecords {
  public:
    /// `load` reads record i from its prefix and answers false when it cannot be used. Answers the
    /// number of records read.
    static int Load(KivoIStorageReader& reader, std::string_view what, const std::string& countKey,
                    const std::function<std::string(int)>& recordPrefix,
                    std::initializer_list<std::string_view> requiredKeys, const std::function<bool(int)>& load);
};

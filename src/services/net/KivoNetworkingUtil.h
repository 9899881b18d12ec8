#pragma once
#include <string>
#include <string_view>

class KivoNetworkingUtil {
  public:
    /// The URL with `name` set to `value` in its query, other pairs kept as they came; the new
    /// value is escaped, "," left as it is. The URL unchanged when it cannot be read.
    static std::string SetQueryParameter(std::string_view url, std::string_view name, std::string_view value);
};

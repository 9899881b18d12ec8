#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

/// The number of past weeks a restore link asks an event to mark as won, read from its parameter
/// `key`. None when the link does not name the event, or names a count that is no whole number above 0
/// (that one is logged, as the link was meant for the event but cannot be followed).
std::optional<int32_t> KivoParseMultiRestoreWeeks(const std::map<std::string, std::string>& parameters,
                                                  const std::string& key);

#pragma once
#include <map>
#include <string>

/// A feature that takes the values of a checked restore link (a support link that gives progress
/// back). Answers whether it restored anything.
class KivoIMultiRestoreHandler {
  public:
    virtual ~KivoIMultiRestoreHandler() = default;
    virtual bool HandleMultiRestoreParameters(const std::map<std::string, std::string>& parameters) = 0;
};

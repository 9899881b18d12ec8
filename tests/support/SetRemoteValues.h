// Remote values a test sets by key, read before the configuration has finished starting; any key
// not set answers its default.
#pragma once
#include <map>
#include <string>

#include "services/remote/KivoFirebaseRemoteConfig.h"

class SetRemoteValues : public KivoFirebaseRemoteConfig {
  public:
    std::map<std::string, int> ints;
    int GetRemoteConfigValueInt(const std::string& key, int defaultValue) override {
        auto it = ints.find(key);
        return it == ints.end() ? defaultValue : it->second;
    }
};

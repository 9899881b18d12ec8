#pragma once
#include <string>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"

class TavoIBotDefinition;

/// A scripted deal: its encoded card order and the computer players that sit at it.
class TavoDealDataAsset : public DataAsset {
    CORVANE_OBJECT(TavoDealDataAsset, DataAsset)
  public:
    virtual std::string GetEncodedStringForDeal() const = 0;
    /// In seat order.
    virtual std::vector<Shared<TavoIBotDefinition>> GetOrderedBotDefinitions() const = 0;
};

class TavoScriptedDealList : public DataAsset {
    CORVANE_OBJECT(TavoScriptedDealList, DataAsset)
  public:
    std::vector<Shared<TavoDealDataAsset>> dealList;
};

class TavoScriptedDealCollection : public DataAsset {
    CORVANE_OBJECT(TavoScriptedDealCollection, DataAsset)
  public:
    std::string trackId;
    std::vector<Shared<TavoDealDataAsset>> deals;
};

#pragma once
#include <string>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "util/containers/KivoWeightedList.h"

class KivoISaveable;
class TavoIBotDefinition;

/// The weight of one seat when a parameter set is drawn for a seat.
class TavoBotSeatIndexWeightPair : public KivoIWeightedItem {
    CORVANE_STRUCT(TavoBotSeatIndexWeightPair)
  public:
    int _weight = 0;
    int seat = -1;

    TavoBotSeatIndexWeightPair() = default;
    TavoBotSeatIndexWeightPair(int argSeat, int argWeight) : _weight(argWeight), seat(argSeat) {}
    int weight() const override { return _weight; }
};

/// A computer player's definition as an asset.
class TavoBotDefinitionDataAsset : public DataAsset {
    CORVANE_OBJECT(TavoBotDefinitionDataAsset, DataAsset)
  public:
    virtual Shared<TavoIBotDefinition> GetBotDefinition() const = 0;
};

/// A computer player's parameter set with its draw weight and its weights by seat.
class TavoBotParametersDataAsset : public DataAsset {
    CORVANE_OBJECT(TavoBotParametersDataAsset, DataAsset)
  public:
    int _weight = 0;
    KivoWeightedList<TavoBotSeatIndexWeightPair> seatWeights;

    int weight() const { return _weight; }
    std::vector<TavoBotSeatIndexWeightPair> seatWeightEntries() const { return seatWeights.list; }
    void setSeatWeightEntries(std::vector<TavoBotSeatIndexWeightPair> entries) {
        seatWeights.list = std::move(entries);
    }
    /// The game's parameters.
    virtual const KivoISaveable& GetBotParameters() const = 0;
    /// "seat:weight" entries in list order, comma separated ("1:3,2:5"); empty for none.
    std::string GetSeatWeightString() const;
};

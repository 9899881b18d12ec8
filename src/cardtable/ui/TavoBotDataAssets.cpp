/*
 * Registers the bot data assets' fields for reflection and renders a parameter set's seat weights
 * as text.
 */
#include "cardtable/ui/TavoBotDataAssets.h"

#include "engine/base/Format.h"

REFLECT_STRUCT(TavoBotSeatIndexWeightPair) {
    r.Field("_weight", &TavoBotSeatIndexWeightPair::_weight);
    r.Field("seat", &TavoBotSeatIndexWeightPair::seat);
}

REFLECT(TavoBotDefinitionDataAsset) {}

REFLECT(TavoBotParametersDataAsset) {
    r.Field("_weight", &TavoBotParametersDataAsset::_weight);
    // The entries go through an accessor pair: reading yields a copy of the list, and writing
    // replaces the whole list.
    r.Property("seatWeights", &TavoBotParametersDataAsset::seatWeightEntries,
               &TavoBotParametersDataAsset::setSeatWeightEntries);
}

std::string TavoBotParametersDataAsset::GetSeatWeightString() const {
    std::string text;
    for (const TavoBotSeatIndexWeightPair& pair : seatWeights.list) {
        if (!text.empty()) text += ',';
        text += Format("{0}:{1}", pair.seat, pair._weight);
    }
    return text;
}

/*
 * Keeps the four seats' dealer weights and a setup name as a plain value, along with a data asset
 * that carries one such value. The enum fixes the seat order that the array of weights follows.
 */
#pragma once
#include <array>
#include <string>
#include <utility>
#include <variant>
#include <vector>
#include "engine/base/EnumNames.h"

#include "engine/scene/DataAsset.h"

enum class DealerWeightIndexMapping { User = 0, Partner = 1, LeftOpponent = 2, RightOpponent = 3 };
ENUM_NAMES(DealerWeightIndexMapping, User, Partner, LeftOpponent, RightOpponent)

/// How often each seat deals first in a league game; the controller draws 1..100 against the
/// running sum of these weights.
class CorvaneDealerWeightParameters {
    CORVANE_STRUCT(CorvaneDealerWeightParameters)

  public:
    using Value = std::variant<std::string, int>;

    std::string dealerWeightSetupName;
    int userDealerWeight = 25;
    int aiPartnerDealerWeight = 25;
    int leftOpponentAIDealerWeight = 25;
    int rightOpponentAIDealerWeight = 25;

    // The reset gives the setup name its default; for the weights it repeats the initializers
    // above, so a changed default must be changed in both places.
    CorvaneDealerWeightParameters() { ResetToDefaultValues(); }
    void ResetToDefaultValues();
    // The order must match DealerWeightIndexMapping: index 2, LeftOpponent, reads
    // leftOpponentAIDealerWeight.
    std::array<int, 4> GetValuesAsArray() const {
        return {userDealerWeight, aiPartnerDealerWeight, leftOpponentAIDealerWeight, rightOpponentAIDealerWeight};
    }
    std::vector<std::pair<std::string, Value>> ConvertToKeyValueDict() const;
    std::string ToJsonObjectString() const;
    std::string ToDetailedString() const;
};

class CorvaneDealerWeightParametersObject : public DataAsset {
    CORVANE_OBJECT(CorvaneDealerWeightParametersObject, DataAsset)

  public:
    CorvaneDealerWeightParameters parameters;
    // The reference points into this asset and is good only while the asset lives.
    const CorvaneDealerWeightParameters& GetDealerWeightParameters() const { return parameters; }
};

#pragma once
#include <string>

#include "game/rules/bots/CorvaneBotParameters.h"

/// A designer's parameter set: tuning values plus how often it is drawn and for which seats.
class CorvaneBotParametersObject {
  public:
    int weight = 0;
    std::vector<std::pair<int, int>> seatWeights;  // seat, weight
    CorvaneBotParameters parameters;

    const CorvaneBotParameters& GetBotParameters() const { return parameters; }
};

/// A designer's bot: identity, avatar and parameter set.
class CorvaneBotDefinition {
  public:
    int uniqueID = 0;
    int avatarSpriteId = 0;
    std::string avatar;
    Shared<CorvaneBotParametersObject> botParams;

    int GetUniqueId() const { return uniqueID; }
    /// TODO(services): the avatar asset manager's sprite for avatarSpriteId ("AVATAR_RELAXED")
    /// when the id is above 0; without that manager the avatar field.
    const std::string& GetAvatar() const { return avatar; }
    const CorvaneBotParameters& GetBotParameters() const;
};

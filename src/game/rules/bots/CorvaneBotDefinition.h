#pragma once
#include <string>

#include "engine/scene/DataAsset.h"
#include "game/rules/bots/CorvaneBotParameters.h"

class Sprite;

/// A designer's parameter set for a bot.
// TODO(cardtable): derives from the card-game layer's parameter-set asset (a selection weight and
// weighted seats) once it exists.
class CorvaneBotParametersObject : public DataAsset {
    CORVANE_OBJECT(CorvaneBotParametersObject, DataAsset)
  public:
    CorvaneBotParameters parameters;

    const CorvaneBotParameters& GetBotParameters() const { return parameters; }
};

/// A designer's bot: identity, avatar and parameter set. Also made at run time for league seats.
class CorvaneBotDefinition : public DataAsset {
    CORVANE_OBJECT(CorvaneBotDefinition, DataAsset)
  public:
    int uniqueID = 0;
    int avatarSpriteId = 0;
    Shared<Sprite> avatar;
    Shared<CorvaneBotParametersObject> botParams;

    int GetUniqueId() const { return uniqueID; }
    /// The avatar field; an avatarSpriteId above 0 names an avatar of the avatar asset manager.
    Shared<Sprite> GetAvatar() const;
    const CorvaneBotParameters& GetBotParameters() const;
};

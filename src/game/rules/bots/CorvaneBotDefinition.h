#pragma once
#include <string>

#include "cardtable/ui/TavoBotDataAssets.h"
#include "cardtable/ui/TavoIBotDefinition.h"
#include "engine/scene/DataAsset.h"
#include "game/rules/bots/CorvaneBotParameters.h"

class Sprite;

/// A designer's parameter set for a bot.
class CorvaneBotParametersObject : public TavoBotParametersDataAsset {
    CORVANE_OBJECT(CorvaneBotParametersObject, TavoBotParametersDataAsset)
  public:
    CorvaneBotParameters parameters;

    const CorvaneBotParameters& GetBotParameters() const override { return parameters; }
};

/// A designer's bot: identity, avatar and parameter set. Also made at run time for league seats.
class CorvaneBotDefinition : public DataAsset, public TavoIBotDefinition {
    CORVANE_OBJECT(CorvaneBotDefinition, DataAsset)
  public:
    int uniqueID = 0;
    int avatarSpriteId = 0;
    Shared<Sprite> avatar;
    Shared<CorvaneBotParametersObject> botParams;

    int GetUniqueId() const override { return uniqueID; }
    /// The avatar field; an avatarSpriteId above 0 names an avatar of the avatar asset manager.
    Shared<Sprite> GetAvatar() const override;
    const CorvaneBotParameters& GetBotParameters() const override;
};

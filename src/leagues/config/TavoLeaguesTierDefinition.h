#pragma once
#include <string>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "leagues/config/TavoLeaguesBotParameterCollection.h"
#include "util/localization/LocString.h"

class Sprite;
class TavoBotParametersDataAsset;
class TavoLeaguesParticipantDefinition;

/// One tier of the ladder. Thresholds run on from tier to tier: a tier starts at the previous
/// tier's `pointsToCompleteTier` (0 below the first) and is completed at its own.
class TavoLeaguesTierDefinition : public DataAsset {
    CORVANE_OBJECT(TavoLeaguesTierDefinition, DataAsset)
  public:
    LocString tierTitle;
    LocString gemTierName;
    std::string gemTier;
    int _pointsToCompleteTier = 0;
    float _botDailyProgressionGamesModifier = 0;
    int _botDailyProgressionGamesMax = 0;
    std::vector<Shared<TavoBotParametersDataAsset>> botsParameters;
    Shared<Sprite> baseSprite;
    Shared<Sprite> prizeSprite;
    Shared<Sprite> decorationSprite;
    Shared<Sprite> laurelSprite;
    Shared<Sprite> pointsBadgeSprite;
    std::vector<Shared<TavoLeaguesParticipantDefinition>> specialBotDefinitions;

    int pointsToCompleteTier() const { return _pointsToCompleteTier; }
    float botDailyProgressionGamesModifier() const { return _botDailyProgressionGamesModifier; }
    int botDailyProgressionGamesMax() const { return _botDailyProgressionGamesMax; }
    const std::vector<Shared<TavoBotParametersDataAsset>>& GetAllAvailableBotParametersDataAssets() const {
        return botsParameters;
    }
    std::vector<const TavoIBotParameters*> GetRandomBotParameters(int num) const;
    /// The badge's layers: base, then prize and laurel when set.
    std::vector<Shared<Sprite>> GetBadgeSprites() const;
    const Shared<Sprite>& GetPointsBadgeSprite() const { return pointsBadgeSprite; }
    const std::vector<Shared<TavoLeaguesParticipantDefinition>>& GetSpecialBotDefinitions() const {
        return specialBotDefinitions;
    }
    /// Copies display data into the special participant at `index` when it has the same id.
    void SetSpecificSpecialBotDefinition(int index, const TavoLeaguesParticipantDefinition& definition);
};

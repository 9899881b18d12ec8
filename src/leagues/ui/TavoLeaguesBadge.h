#pragma once
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Image;
class Label;
class Node;
class Sprite;
class TavoChampionsBadge;
class TavoLeaguesManager;
class TavoLeaguesSeasonsMonthArchive;
class TavoLeaguesTierDefinition;

/// A gem group's laurel: a prize decoration when the tier has one, a plain one otherwise.
class TavoLeaguesBadgeLaurel : public Behaviour {
    CORVANE_OBJECT(TavoLeaguesBadgeLaurel, Behaviour)
  public:
    Ref<Image> decorationPrize;
    Ref<Image> decorationDefault;

    void SetUpDecoration(const Shared<Sprite>& prizeSprite);
};

/// The picture of a league tier, built of layers: a base per gem group, a crown and points per
/// step of the final group, a laurel and a prize. Empty slots are skipped everywhere.
class TavoLeaguesBadge : public Behaviour {
    CORVANE_OBJECT(TavoLeaguesBadge, Behaviour)
  public:
    std::vector<Ref<Image>> leagueTierBadgeBases;
    std::vector<Ref<TavoLeaguesBadgeLaurel>> leagueTierBadgeLaurels;
    Ref<Image> leagueTierBadgePrize;
    Ref<Image> finalGemBadgePrize;
    std::vector<Ref<Node>> finalGemPointsContainers;
    std::vector<Ref<Node>> finalGemCrownContainers;
    std::vector<Ref<Label>> pointsTextLabels;
    Ref<Node> sparkles;
    /// Takes the place of every other layer for a champions tier.
    Ref<TavoChampionsBadge> championsBadge;

    /// Draws the badge of a tier; nothing for an index past the tier list.
    void SetUpLeagueBadgeIcon(const TavoLeaguesManager* manager, int suppliedTierIndex, int suppliedChampionsSeries,
                              bool shouldShowChampionsRibbon);

    /// Draws a month's season badge: the tier reached, its points in the top group, the month's picture.
    void SetUpLeagueBadgeIconForMonth(const TavoLeaguesSeasonsMonthArchive* month);

    void SetBase(int index);
    void SetCrown(int index);
    void SetPointsContainer(int index);
    void SetLaurel(int index, const Shared<Sprite>& prizeSprite);
    void SetPointsLabel(int index, std::string_view text);
    Image* GetPrizeImage(bool isFinalGemTier);
    /// True when the champions badge took the badge's place: for a champions tier while champions are
    /// on, or for a season badge earned in one.
    bool HandleChampionIcon(const TavoLeaguesTierDefinition* tier, int series, bool shouldShowRibbon,
                            bool iconIsForArchive);
};

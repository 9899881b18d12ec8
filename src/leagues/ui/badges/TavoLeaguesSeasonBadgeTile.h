#pragma once
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Button;
class Image;
class Label;
class Node;
class TavoLeaguesBadge;
class TavoLeaguesBadgeCollectionElementsBase;
class TavoLeaguesManager;
class TavoLeaguesSeasonsMonthArchive;

/// One month of the badge collection: its name, and its season badge or an empty medallion. A badge
/// that knows where its season began opens that season's summary, on the full screen only.
class TavoLeaguesSeasonBadgeTile : public Behaviour {
    CORVANE_OBJECT(TavoLeaguesSeasonBadgeTile, Behaviour)
  public:
    Ref<TavoLeaguesBadge> badgeWidget;
    Ref<Label> dateText;
    Ref<Node> inactiveIcon;
    Ref<Button> seasonsSummaryButton;
    Ref<Image> headerImage;
    Color clickableHeaderColor{1, 1, 1, 1};
    Color nonClickableHeaderColor{1, 1, 1, 1};

    void SetBadgeInfoForMonth(TavoLeaguesManager* manager, int month, int year,
                              const Shared<TavoLeaguesSeasonsMonthArchive>& archive,
                              const TavoLeaguesBadgeCollectionElementsBase* displayingLayout);
};

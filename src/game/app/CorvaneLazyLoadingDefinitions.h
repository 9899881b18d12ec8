/*
 * Holds the paths of the game's own views next to four shared definition objects that belong to
 * other features, and lets a caller fetch one of those objects by type.
 */
#pragma once
#include "cardtable/logic/TavoLazyLoadingDefinitions.h"

class TavoEmoteLazyLoadingDefinitions;
class TavoLeaguesLazyLoadingDefinitions;
class TavoPlayerProfilesLazyLoadingDefinitions;
class TavoSpecialOpponentLazyLoadingDefinitions;

/// Where the game's lazily made screens, table views and effects are found.
class CorvaneLazyLoadingDefinitions : public TavoLazyLoadingDefinitions {
    CORVANE_OBJECT(CorvaneLazyLoadingDefinitions, TavoLazyLoadingDefinitions)
  public:
    Path playMenuPath;
    Path midGameScorePopupPath;
    Path roundResultsPopupPath;
    Path roundResultsCorvanePopupPath;
    Path gameResultsPopupPath;
    Path corvanePlayerHUDController;
    Path corvanePlayerBubblesController;
    Path corvaneBiddingWindowController;
    Path corvaneGoingAloneWindowController;
    Path corvaneBiddingPipController;
    Path corvaneTeamScoreBoxController;
    Path corvaneAltDiscardControllerPath;
    Path teamAvatarPickerPath;
    Path avatarSelectorPath;
    Path turnTimerControllerPath;
    Path playfieldBoostWidgetPath;
    Path howToPlayViewPath;
    Path discardGlowPath;
    // Any of these four may be null; the type lookup then passes over it and goes on to the next.
    Shared<TavoEmoteLazyLoadingDefinitions> emoteDefinitions;
    Shared<TavoLeaguesLazyLoadingDefinitions> leaguesDefinitions;
    Shared<TavoSpecialOpponentLazyLoadingDefinitions> specialOpponentDefinitions;
    Shared<TavoPlayerProfilesLazyLoadingDefinitions> playerProfileDefinitions;

    // The pointer may lead into one of the shared members above, so it must not be kept longer
    // than that member is held.
    const void* GetSubDefinitionOf(const TypeInfo& type) const override;
};

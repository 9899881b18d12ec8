#pragma once
#include "cardtable/logic/TavoLazyLoadingDefinitions.h"

class TavoEmoteLazyLoadingDefinitions;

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
    Shared<TavoEmoteLazyLoadingDefinitions> emoteDefinitions;
    // TODO(leagues): leaguesDefinitions; TODO(leagues): specialOpponentDefinitions,
    // each the first answer of GetSubDefinition for its type once those definition sets exist.

    const void* GetSubDefinitionOf(const TypeInfo& type) const override;
};

#pragma once
#include "engine/scene/DataAsset.h"
#include "util/localization/LocString.h"

/// The card-game layer's own texts, set in content: play menu, toolbar and forfeit dialog.
class TavoLocStringConfiguration : public DataAsset {
    CORVANE_OBJECT(TavoLocStringConfiguration, DataAsset)
  public:
    LocString gameEmojiRepresentation;
    LocString playMenuDuringFTUE;
    LocString playMenuRelaxedGame;
    LocString playMenuCompetitiveGame;
    LocString playMenuNewGameWithoutCompetitive;
    LocString playMenuOnlineGame;
    LocString toolbarButtonCompetitiveGame;
    LocString forfeitDialogTitle;
    LocString forfeitDialogMessage;
    LocString forfeitDialogButtonYes;
    LocString forfeitDialogButtonNo;
};

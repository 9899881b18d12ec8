/*
 * Pairs the name of each card-game text with the member that holds it, so that reflection can
 * reach the texts by name.
 */
#include "cardtable/logic/TavoLocStringConfiguration.h"

#include "engine/scene/Reflect.h"

// The quoted names are independent of the C++ members: renaming a member leaves its name here as
// it was, and a new text needs its own entry before reflection knows it.
REFLECT(TavoLocStringConfiguration) {
    r.Field("gameEmojiRepresentation", &TavoLocStringConfiguration::gameEmojiRepresentation);
    r.Field("playMenuDuringFTUE", &TavoLocStringConfiguration::playMenuDuringFTUE);
    r.Field("playMenuRelaxedGame", &TavoLocStringConfiguration::playMenuRelaxedGame);
    r.Field("playMenuCompetitiveGame", &TavoLocStringConfiguration::playMenuCompetitiveGame);
    r.Field("playMenuNewGameWithoutCompetitive", &TavoLocStringConfiguration::playMenuNewGameWithoutCompetitive);
    r.Field("playMenuOnlineGame", &TavoLocStringConfiguration::playMenuOnlineGame);
    r.Field("toolbarButtonCompetitiveGame", &TavoLocStringConfiguration::toolbarButtonCompetitiveGame);
    r.Field("forfeitDialogTitle", &TavoLocStringConfiguration::forfeitDialogTitle);
    r.Field("forfeitDialogMessage", &TavoLocStringConfiguration::forfeitDialogMessage);
    r.Field("forfeitDialogButtonYes", &TavoLocStringConfiguration::forfeitDialogButtonYes);
    r.Field("forfeitDialogButtonNo", &TavoLocStringConfiguration::forfeitDialogButtonNo);
}

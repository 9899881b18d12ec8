#pragma once
// What the dynamic events' two files share: the podium race hears of a won game from the
// tournament's per-frame update, which asks once a frame whether the game has ended.

class KivoGameLogic;
class TavoIGameLogic;

/// Passes a won game on to the podium race once, as the game-won path of a game that offers the
/// race would; nothing while the game is still in play or was passed on already.
void PassOnWonGameToPodium(KivoGameLogic& logic, TavoIGameLogic& rounds);

#pragma once
// What the table's views share inside this folder: the game logic, the game's sounds and the
// user's decision view paths.
#include "game/app/CorvaneAudioHooks.h"

class CorvaneGameLogic;
class CorvaneModelRound;
class CorvaneCardLoader;
class KivoCardFaceDefinition;
class KivoIPresentableUIView;

class RectTransform;

namespace corvane_ui {
/// The game manager's controller, or none.
CorvaneGameLogic* GameLogic();
/// Its current round, or none.
CorvaneModelRound* CurrentRound();
/// The game's card loader, or none.
CorvaneCardLoader* CardLoader();
/// The card face in use, or none.
KivoCardFaceDefinition* CurrentCardFace();
/// Plays one of the game's named sounds; nothing without an audio manager.
void PlaySound(KivoAudioHook CorvaneAudioHooks::*hook);
/// The user's seat's suggested bid: suit (0 for pass) and going alone.
std::pair<int, bool> SuggestedBid();
/// The current deal is the n-th leagues tutorial deal.
bool IsLeaguesTutorialDeal(int n);
/// Puts a shown view's presentation target where its show slide ends, as a layout switched in while the
/// view is up never had that slide; nothing for a view not shown or one that comes in by a clip.
void PlaceAtPresentedSpot(KivoIPresentableUIView& view);
/// Fits a table popup's layer (`root`, spanning the canvas) beside the seats: on a phone on its side drawn
/// smaller about `panel`'s anchor when the panel would otherwise reach the right-hand seat; to the right of
/// the user's seat sideways, and above what stands below it (upright the user's seat, the partnership's box,
/// the hand) but no higher than the top bar, a phone on its side lowering the hand beneath it where the bar
/// stops it; on a tablet on its side at full size, the table making room for it. Called every frame the
/// popup is up.
void FitPopupBesideSeats(RectTransform& root, const RectTransform& panel);
/// Gives the table back the room a popup took, once the popup has gone.
void ReleaseTableRoomForPopup();
}  // namespace corvane_ui

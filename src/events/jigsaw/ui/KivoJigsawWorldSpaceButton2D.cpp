/*
 * Turns a pointer-down on a jigsaw piece into a callback carrying the puzzle and piece index.
 * Configure stores both indices and the callback before it registers the handler.
 */
#include "events/jigsaw/ui/KivoJigsawWorldSpaceButton2D.h"

#include "engine/input/Collider.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoJigsawWorldSpaceButton2D) {
    r.Property("puzzleIndex", &KivoJigsawWorldSpaceButton2D::puzzleIndex,
               &KivoJigsawWorldSpaceButton2D::setPuzzleIndex);
    r.Property("pieceIndex", &KivoJigsawWorldSpaceButton2D::pieceIndex, &KivoJigsawWorldSpaceButton2D::setPieceIndex);
}

void KivoJigsawWorldSpaceButton2D::Configure(int32_t puzzleIndex, int32_t pieceIndex, OnPiecePressed callback,
                                             bool interactable) {
    _puzzleIndex = puzzleIndex;
    _pieceIndex = pieceIndex;
    onPiecePressed = std::move(callback);
    AddOnPointerDownListener({this, &KivoJigsawWorldSpaceButton2D::HandlePointerDown});
    SetInteractable(interactable);
}

void KivoJigsawWorldSpaceButton2D::SetInteractable(bool flag) {
    // The collider and the base class's flag are switched together so that they agree; a button
    // without a collider still updates the flag.
    if (Collider* collider = buttonCollider()) collider->setEnabled(flag);
    KivoWorldSpaceButton2D::SetInteractable(flag);
}

void KivoJigsawWorldSpaceButton2D::HandlePointerDown(Vector2) {
    // Calls a copy, so the callback may replace onPiecePressed while it runs.
    OnPiecePressed pressed = onPiecePressed;
    DelegateExtensions::InvokeNullCheck(pressed, _puzzleIndex, _pieceIndex);
}

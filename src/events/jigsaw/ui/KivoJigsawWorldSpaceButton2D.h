#pragma once
#include <cstdint>

#include "engine/base/Delegate.h"
#include "util/ui/KivoWorldSpaceButton2D.h"

/// The touch target of one jigsaw piece. The press is taken as the pointer goes down, and a piece
/// that is not interactable has its collider off, so it receives no touch at all.
class KivoJigsawWorldSpaceButton2D : public KivoWorldSpaceButton2D {
    CORVANE_OBJECT(KivoJigsawWorldSpaceButton2D, KivoWorldSpaceButton2D)
  public:
    using OnPiecePressed = Delegate<void(int32_t puzzleIndex, int32_t pieceIndex)>;

    int32_t _puzzleIndex = 0;
    int32_t _pieceIndex = 0;
    OnPiecePressed onPiecePressed;

    int32_t puzzleIndex() const { return _puzzleIndex; }
    void setPuzzleIndex(int32_t v) { _puzzleIndex = v; }
    int32_t pieceIndex() const { return _pieceIndex; }
    void setPieceIndex(int32_t v) { _pieceIndex = v; }

    void Configure(int32_t puzzleIndex, int32_t pieceIndex, OnPiecePressed callback, bool interactable);
    void SetInteractable(bool flag) override;

  private:
    void HandlePointerDown(Vector2 screenPosition);
};

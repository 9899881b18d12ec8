#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Reflect.h"

/// One flower piece on a board: the cells it covers, in the order they were made, and its shape.
/// A mirrored piece keeps the shape index of the piece it mirrors.
struct KivoRoyalGardenMiniGamePiece {
    CORVANE_STRUCT(KivoRoyalGardenMiniGamePiece)
  public:
    std::vector<Vector2Int> positions;
    int32_t shapeIndex = -1;

    /// {"positions":[{"x":3,"y":0}],"shapeIndex":2}
    std::string ToJson() const;
    /// None for text that is not such an object.
    static std::optional<KivoRoyalGardenMiniGamePiece> FromJson(std::string_view text);
};

/// One decoration on a board, found by its top-left cell.
struct KivoRoyalGardenMiniGameDecoration {
    CORVANE_STRUCT(KivoRoyalGardenMiniGameDecoration)
  public:
    Vector2Int topLeftPosition;
    int32_t decorationIndex = -1;

    /// {"topLeftPosition":{"x":0,"y":4},"decorationIndex":1}
    std::string ToJson() const;
    static std::optional<KivoRoyalGardenMiniGameDecoration> FromJson(std::string_view text);
};

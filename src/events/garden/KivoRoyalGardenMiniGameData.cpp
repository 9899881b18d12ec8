/*
 * Keeps one garden board, writes it to storage and reads it back, and answers questions about it.
 * Each piece and decoration is saved as its own JSON text under a numbered key, next to the size,
 * the revealed flags and the reward flag. Loading reads the size first, because the bounds checks
 * on pieces and decorations and the length check on the flags depend on it. Pieces do not know
 * whether they are revealed: the queries look their cells up in revealedSpots, so the list and the
 * grid must describe the same board.
 */
#include "events/garden/KivoRoyalGardenMiniGameData.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "events/garden/KivoRoyalGardenDefinition.h"
#include "util/core/KivoUtil.h"

// ToJson and FromJson spell out the same two keys by hand and do not go through this table, so
// renaming a field here does not change the saved text.
REFLECT_STRUCT(KivoRoyalGardenMiniGamePiece) {
    using T = KivoRoyalGardenMiniGamePiece;
    r.Field("positions", &T::positions);
    r.Field("shapeIndex", &T::shapeIndex);
}

REFLECT_STRUCT(KivoRoyalGardenMiniGameDecoration) {
    using T = KivoRoyalGardenMiniGameDecoration;
    r.Field("topLeftPosition", &T::topLeftPosition);
    r.Field("decorationIndex", &T::decorationIndex);
}

namespace {
JsonValue PointJson(Vector2Int point) {
    JsonValue value = JsonValue::MakeObject();
    value.Set("x", point.x);
    value.Set("y", point.y);
    return value;
}

// Both coordinates must be integers. Unlike IntFrom there is no fallback, so a point with only one
// coordinate is refused.
std::optional<Vector2Int> PointFrom(const JsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const JsonValue& x = value["x"];
    const JsonValue& y = value["y"];
    if (!x.isInteger() || !y.isInteger()) return std::nullopt;
    const int64_t xs = x.AsLong(), ys = y.AsLong();
    // The range is tested on the 64-bit values before narrowing. Otherwise 4294967296 would turn
    // into 0 and pass for a real cell.
    if (xs < INT32_MIN || xs > INT32_MAX || ys < INT32_MIN || ys > INT32_MAX) return std::nullopt;
    return Vector2Int{int(xs), int(ys)};
}

// Tells an absent value from a bad one: null gives the fallback, while a wrong type or a number
// outside 32 bits gives nullopt, which makes the callers refuse the whole object.
std::optional<int32_t> IntFrom(const JsonValue& value, int32_t fallback) {
    if (value.isNull()) return fallback;
    if (!value.isInteger()) return std::nullopt;
    const int64_t v = value.AsLong();
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return int32_t(v);
}

// Reads the record's own size, so the size must be set before this is asked. On a board 5 wide, x
// 4 is inside and x 5 is not.
bool Inside(const KivoRoyalGardenMiniGameData& record, Vector2Int cell) {
    return cell.x >= 0 && cell.y >= 0 && cell.x < record.gridWidth && cell.y < record.gridHeight;
}
}  // namespace

// A piece of shape 3 on the single cell (1, 2) is saved with positions [{x: 1, y: 2}] and
// shapeIndex 3.
std::string KivoRoyalGardenMiniGamePiece::ToJson() const {
    JsonValue value = JsonValue::MakeObject();
    JsonValue list = JsonValue::MakeArray();
    for (Vector2Int p : positions) list.Push(PointJson(p));
    value.Set("positions", std::move(list));
    value.Set("shapeIndex", shapeIndex);
    return value.Dump();
}

// All or nothing: one malformed cell refuses the piece, so a flower never loads with part of its
// cells missing.
std::optional<KivoRoyalGardenMiniGamePiece> KivoRoyalGardenMiniGamePiece::FromJson(std::string_view text) {
    std::optional<JsonValue> value = JsonValue::TryParse(text);
    if (!value || !value->isObject()) return std::nullopt;
    KivoRoyalGardenMiniGamePiece piece;
    const JsonValue& positions = (*value)["positions"];
    // An absent list is accepted and gives a piece without cells; only a value of another type is
    // an error.
    if (!positions.isNull()) {
        if (!positions.isArray()) return std::nullopt;
        for (const JsonValue& p : positions.array()) {
            std::optional<Vector2Int> point = PointFrom(p);
            if (!point) return std::nullopt;
            piece.positions.push_back(*point);
        }
    }
    std::optional<int32_t> shape = IntFrom((*value)["shapeIndex"], -1);
    if (!shape) return std::nullopt;
    piece.shapeIndex = *shape;
    return piece;
}

std::string KivoRoyalGardenMiniGameDecoration::ToJson() const {
    JsonValue value = JsonValue::MakeObject();
    value.Set("topLeftPosition", PointJson(topLeftPosition));
    value.Set("decorationIndex", decorationIndex);
    return value.Dump();
}

std::optional<KivoRoyalGardenMiniGameDecoration> KivoRoyalGardenMiniGameDecoration::FromJson(std::string_view text) {
    std::optional<JsonValue> value = JsonValue::TryParse(text);
    if (!value || !value->isObject()) return std::nullopt;
    KivoRoyalGardenMiniGameDecoration decoration;
    const JsonValue& position = (*value)["topLeftPosition"];
    // An absent position keeps the struct's default, whereas a malformed one refuses the
    // decoration.
    if (!position.isNull()) {
        std::optional<Vector2Int> point = PointFrom(position);
        if (!point) return std::nullopt;
        decoration.topLeftPosition = *point;
    }
    std::optional<int32_t> index = IntFrom((*value)["decorationIndex"], -1);
    if (!index) return std::nullopt;
    decoration.decorationIndex = *index;
    return decoration;
}

// ---------------------------------------------------------------- the record

Shared<KivoRoyalGardenDefinition> KivoRoyalGardenMiniGameData::definition() const {
    return KivoRoyalGardenDefinition::instance();
}

// The size fields keep their old values, so they and the grid disagree until the caller sets a
// size and assigns a new grid, as LoadMyData and CreateNewGame do.
void KivoRoyalGardenMiniGameData::Clear() {
    boardPieces.clear();
    boardDecorations.clear();
    revealedSpots = Kivo2DBoolArray();
}

Shared<KivoRoyalGardenMiniGameData> KivoRoyalGardenMiniGameData::Clone() const {
    auto copy = MakeShared<KivoRoyalGardenMiniGameData>();
    copy->gridWidth = gridWidth;
    copy->gridHeight = gridHeight;
    // Only the pointers are copied. As IsPieceFullyRevealed goes by identity, a piece taken from
    // the original is also accepted by the clone, which then tests it against its own grid.
    copy->boardPieces = boardPieces;
    copy->boardDecorations = boardDecorations;
    copy->revealedSpots = revealedSpots;
    copy->rewardCollected = rewardCollected;
    return copy;
}

// Makes new piece and decoration objects, so the board does not share them with the level. The
// revealed grid and the reward flag are not touched.
void KivoRoyalGardenMiniGameData::PopulateFromLevelData(const KivoRoyalGardenLevelData& level) {
    gridWidth = level.gridSize.x;
    gridHeight = level.gridSize.y;
    boardPieces.clear();
    for (const auto& piece : level.boardPieces) boardPieces.push_back(MakeShared<KivoRoyalGardenMiniGamePiece>(piece));
    boardDecorations.clear();
    for (const auto& decoration : level.boardDecorations)
        boardDecorations.push_back(MakeShared<KivoRoyalGardenMiniGameDecoration>(decoration));
}

void KivoRoyalGardenMiniGameData::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(GRID_WIDTH_KEY, gridWidth);
    writer.SetInt(GRID_HEIGHT_KEY, gridHeight);
    // LoadMyData reads piece keys 0 to 99 only, so the 101st piece of a board would not come back.
    // This reports it and lets the save go on.
    if (boardPieces.size() > size_t(MAX_BOARD_PIECES))
        KivoLogger::LogErrorFormat("There are too many board pieces to save them all ({0})!", boardPieces.size());
    // A null entry still gets its key. The numbering therefore has no gap, which matters because
    // LoadMyData stops at the first missing key.
    for (size_t i = 0; i < boardPieces.size(); ++i)
        writer.SetString(Format(BOARD_PIECE_KEY, i), boardPieces[i] ? boardPieces[i]->ToJson() : std::string());
    for (size_t i = 0; i < boardDecorations.size(); ++i)
        writer.SetString(Format(BOARD_DECORATION_KEY, i),
                         boardDecorations[i] ? boardDecorations[i]->ToJson() : std::string());
    writer.SetString(REVEALED_SPOTS_KEY, KivoUtil::SerializeBoolArrayToString(revealedSpots.ToBools()));
    writer.SetBool(REWARD_COLLECTED_KEY, rewardCollected);
}

// The order matters: old contents go first, then the size is read and checked, then come the parts
// that are tested against that size.
void KivoRoyalGardenMiniGameData::LoadMyData(KivoIStorageReader& reader) {
    Clear();
    gridWidth = reader.GetInt(GRID_WIDTH_KEY, 0);
    gridHeight = reader.GetInt(GRID_HEIGHT_KEY, 0);
    // A missing size reads as 0 and ends here too. The lists are already empty, so IsValid() is
    // false.
    if (gridHeight < 1 || gridWidth < 1) return;
    if (gridWidth > MAX_GRID_SIDE || gridHeight > MAX_GRID_SIDE) {
        // No board is that large: take it as none, so that the next showing makes a new one.
        KivoLogger::LogErrorFormat("Ignoring a saved garden board of {0} x {1}", gridWidth, gridHeight);
        // Without this reset GetNumberOfBoardCells would multiply the refused numbers. The zero or
        // negative sizes above need none, since that method answers 0 for them.
        gridWidth = gridHeight = 0;
        return;
    }
    // A missing key ends the list, but a bad entry is only skipped. If entry 1 of 0, 1 and 2 is
    // bad, pieces 0 and 2 load as the first and second, and the next save numbers them 0 and 1.
    for (int32_t i = 0; i < MAX_BOARD_PIECES; ++i) {
        const std::string key = Format(BOARD_PIECE_KEY, i);
        if (!reader.HasKey(key)) break;
        const std::string text = reader.GetString(key, "");
        std::optional<KivoRoyalGardenMiniGamePiece> piece = KivoRoyalGardenMiniGamePiece::FromJson(text);
        // A cell outside the grid could never be revealed, so keeping the piece would leave
        // AreAllPiecesRevealed false for good.
        if (piece && !std::all_of(piece->positions.begin(), piece->positions.end(),
                                  [this](Vector2Int cell) { return Inside(*this, cell); }))
            piece.reset();
        if (!piece) {
            KivoLogger::LogError("Unable to deserialize board piece from json string " + text);
            continue;
        }
        boardPieces.push_back(MakeShared<KivoRoyalGardenMiniGamePiece>(std::move(*piece)));
    }
    for (int32_t i = 0; i < MAX_BOARD_DECORATIONS; ++i) {
        const std::string key = Format(BOARD_DECORATION_KEY, i);
        if (!reader.HasKey(key)) break;
        const std::string text = reader.GetString(key, "");
        std::optional<KivoRoyalGardenMiniGameDecoration> decoration = KivoRoyalGardenMiniGameDecoration::FromJson(text);
        // Only the top-left cell is known here, so the rest of the decoration's area is not
        // tested.
        if (decoration && !Inside(*this, decoration->topLeftPosition)) decoration.reset();
        if (!decoration) {
            KivoLogger::LogError("Unable to deserialize board decoration from json string " + text);
            continue;
        }
        boardDecorations.push_back(MakeShared<KivoRoyalGardenMiniGameDecoration>(std::move(*decoration)));
    }
    revealedSpots = Kivo2DBoolArray(gridWidth, gridHeight);
    const std::vector<bool> flags = KivoUtil::DeserializeStringToBoolArray(reader.GetString(REVEALED_SPOTS_KEY, ""));
    // The flags carry no width or height, so their count is the only check: a 5 x 6 board takes
    // exactly 30. With any other count the new grid stays as it is and no flag is applied.
    if (flags.size() == revealedSpots.data.size())
        for (size_t i = 0; i < flags.size(); ++i) revealedSpots.data[i] = flags[i] ? 1 : 0;
    rewardCollected = reader.GetBool(REWARD_COLLECTED_KEY, false);
}

// ---------------------------------------------------------------- queries

KivoRoyalGardenMiniGameData::Piece KivoRoyalGardenMiniGameData::GetPieceAtPosition(int32_t x, int32_t y) const {
    // The first piece in list order wins. The result is the board's own object, so it can be
    // handed to IsPieceFullyRevealed; an empty cell gives null.
    for (const Piece& piece : boardPieces)
        if (piece &&
            std::find(piece->positions.begin(), piece->positions.end(), Vector2Int{x, y}) != piece->positions.end())
            return piece;
    return nullptr;
}

KivoRoyalGardenMiniGameData::Decoration KivoRoyalGardenMiniGameData::GetDecorationAtPosition(int32_t x,
                                                                                             int32_t y) const {
    for (const Decoration& decoration : boardDecorations)
        if (decoration && decoration->topLeftPosition == Vector2Int{x, y}) return decoration;
    return nullptr;
}

std::vector<KivoRoyalGardenMiniGameData::Piece> KivoRoyalGardenMiniGameData::GetAllGamePiecesForShapeIndex(
    int32_t shapeIndex) const {
    std::vector<Piece> pieces;
    for (const Piece& piece : boardPieces)
        if (piece && piece->shapeIndex == shapeIndex) pieces.push_back(piece);
    return pieces;
}

bool KivoRoyalGardenMiniGameData::IsPieceFullyRevealed(const Piece& piece) const {
    // A separately made piece with the same cells and shape is refused here, since the pointers
    // are compared and not the contents.
    if (!piece || std::find(boardPieces.begin(), boardPieces.end(), piece) == boardPieces.end()) return false;
    // A piece without cells passes this loop and counts as revealed.
    for (Vector2Int cell : piece->positions)
        if (!IsRevealed(cell.x, cell.y)) return false;
    return true;
}

std::vector<int32_t> KivoRoyalGardenMiniGameData::GetAllGamePieceShapeIndicesForCurrentBoard() const {
    std::vector<int32_t> indices;
    // Pieces of shapes 4, 2 and 4 give 4, 2.
    for (const Piece& piece : boardPieces)
        if (piece && std::find(indices.begin(), indices.end(), piece->shapeIndex) == indices.end())
            indices.push_back(piece->shapeIndex);
    return indices;
}

bool KivoRoyalGardenMiniGameData::AreAllPiecesRevealed() const {
    // True for a board without pieces, so a caller that needs a real board must ask IsValid() as
    // well. A null entry makes the answer false.
    return std::all_of(boardPieces.begin(), boardPieces.end(),
                       [this](const Piece& piece) { return IsPieceFullyRevealed(piece); });
}

// Unlike AreAllPiecesRevealed this skips null entries. A negative index, such as the -1 of a piece
// saved without a shape, is never complete, but a shape that has no piece on the board counts as
// complete.
bool KivoRoyalGardenMiniGameData::AreAllPiecesForShapeIndexRevealed(int32_t shapeIndex) const {
    if (shapeIndex < 0) return false;
    for (const Piece& piece : boardPieces)
        if (piece && piece->shapeIndex == shapeIndex && !IsPieceFullyRevealed(piece)) return false;
    return true;
}

// Adds up cells and not pieces: pieces of 4 and 6 cells give 10. A cell covered by two pieces
// would count twice.
int32_t KivoRoyalGardenMiniGameData::GetTotalNumBoardPiecePositions() const {
    int32_t total = 0;
    for (const Piece& piece : boardPieces)
        if (piece) total += int32_t(piece->positions.size());
    return total;
}

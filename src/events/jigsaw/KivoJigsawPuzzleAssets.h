#pragma once
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "util/assets/KivoAssetDefinitions.h"

class Material;
class Sprite;
class Texture;

/// The pictures of one puzzle of a jigsaw event: the full picture, its thumbnail, the part of it
/// that makes the event icon, and the materials that render the icon and single pieces.
class KivoJigsawPuzzleAssets : public DataAsset {
    CORVANE_OBJECT(KivoJigsawPuzzleAssets, DataAsset)
  public:
    static constexpr int32_t ATLAS_ROWS = 5;
    static constexpr int32_t ATLAS_COLS = 5;
    static constexpr float ATLAS_PIECE_UV_WIDTH = 0.2f;
    static constexpr float ATLAS_PIECE_UV_HEIGHT = 0.2f;
    static constexpr int32_t EVENT_ICON_RESOLUTION = 256;
    static constexpr int32_t PUZZLE_PIECE_RESOLUTION = 256;
    static constexpr const char* PUZZLE_PIECE_MATERIAL_IMAGE_NAME = "_ImageTex";
    static constexpr const char* PUZZLE_PIECE_MATERIAL_IMAGE_UV = "_ImageUV";
    static constexpr const char* PUZZLE_PIECE_MATERIAL_ATLAS_UV = "_PieceAtlasUV";
    static constexpr const char* shaderMaskFillProperty = "_MaskFillTex";
    static constexpr const char* shaderMaskUVProperty = "_MaskFillUV";

    KivoAssetBundleTextureResourceDefinition puzzleImageResourceDefinition;
    mutable KivoAssetBundleResource<Texture> puzzleImageResource;
    KivoAssetBundleSpriteResourceDefinition puzzleThumbnailResourceDefinition;
    mutable KivoAssetBundleResource<Sprite> puzzleThumbnailResource;
    /// The part of the picture, in texture coordinates, that makes the event icon.
    Rect iconUVRect{0.0f, 0.0f, 1.0f, 1.0f};
    /// Read only by the editor.
    bool badgeCollectionOnly = false;
    /// Made on first use and kept.
    mutable Shared<Sprite> _eventIcon;
    mutable Shared<Material> eventIconMaterial;
    mutable Shared<Material> puzzlePreviewMaterial;

    Shared<Texture> puzzleImage() const;
    Shared<Sprite> puzzleThumbnail() const;
    Shared<Sprite> eventIcon() const;

    // The renderings of the board's pictures.
    Shared<Texture> ConvertSpriteToTexture(const Shared<Sprite>& sprite) const;
    Shared<Texture> RenderEventIcon(const Shared<Texture>& picture, const Rect& uvRect) const;
    Shared<Texture> RenderPuzzlePiecePreviewImage(const Rect& pictureWindow, int32_t shapeIndex) const;
};

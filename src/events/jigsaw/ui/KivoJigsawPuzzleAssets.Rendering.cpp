// The pictures a puzzle's assets render on request: a sprite's part of its texture as a texture
// of its own, the event icon, and one piece cut out of the picture as the board draws it.
#include "events/jigsaw/KivoJigsawPuzzleAssets.h"
#include "engine/base/Math.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "events/jigsaw/ui/KivoJigsawEventProgressView.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"

namespace {
constexpr const char* SPRITE_CROP_MATERIAL = "events/jigsaw/SpriteCrop";

Shared<Material> LoadLazyMaterial(KivoStringBackedAsset KivoLazyLoadingDefinitions::*path) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoLazyLoadingDefinitions* paths = ui ? ui->prefabDefs() : nullptr;
    return paths ? (paths->*path).LoadFromResources<Material>() : Shared<Material>();
}

Vector4 AsVector(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

/// Draws `material` into a fresh square target cleared to black and reads it back.
Shared<Texture> RenderSquare(Material& material, int size) {
    Shared<RenderTarget> target = RenderTarget::Create(size, size, 0, TextureFormat::RGBA32);
    const Shared<RenderTarget> previous = RenderTarget::active();
    target->Clear(false, true, Color::clear());
    RenderTarget::Blit(Texture::Black(), target, &material);
    Shared<Texture> result = target->ToTexture();
    if (result) result->setWrapMode(WrapMode::Clamp);
    RenderTarget::SetActive(previous);
    target->Release();
    return result;
}
}  // namespace

Shared<Texture> KivoJigsawPuzzleAssets::ConvertSpriteToTexture(const Shared<Sprite>& sprite) const {
    if (!sprite || !sprite->texture()) return {};
    const Rect uv = sprite->uvRect();
    const Texture& source = *sprite->texture();
    const int width = int(Mathf::Round((uv.xMax() - uv.xMin()) * float(source.width())));
    const int height = int(Mathf::Round((uv.yMax() - uv.yMin()) * float(source.height())));
    if (width < 1 || height < 1) return {};
    Shared<Material> crop = Resources::Load<Material>(SPRITE_CROP_MATERIAL);
    if (!crop) return {};
    crop = Material::Copy(*crop);
    crop->SetVector("_MainTex_ST", Vector4{uv.xMax() - uv.xMin(), uv.yMax() - uv.yMin(), uv.xMin(), uv.yMin()});
    Shared<RenderTarget> target = RenderTarget::GetTemporary(width, height, 24, TextureFormat::RGBA32);
    const Shared<RenderTarget> previous = RenderTarget::active();
    RenderTarget::Blit(sprite->texture(), target, crop.get());
    Shared<Texture> result = Texture::Create(width, height, TextureFormat::RGB24, false);
    target->ReadPixels(Rect{0, 0, float(width), float(height)}, *result, 0, 0);
    result->Apply();
    RenderTarget::ReleaseTemporary(target);
    RenderTarget::SetActive(previous == target ? nullptr : previous);
    return result;
}

Shared<Texture> KivoJigsawPuzzleAssets::RenderEventIcon(const Shared<Texture>& picture, const Rect& uvRect) const {
    if (!eventIconMaterial) eventIconMaterial = LoadLazyMaterial(&KivoLazyLoadingDefinitions::jigsawEventIconMaterial);
    if (!eventIconMaterial || !picture) return {};
    Shared<Material> material = Material::Copy(*eventIconMaterial);
    material->SetTexture(shaderMaskFillProperty, picture);
    material->SetVector(shaderMaskUVProperty, AsVector(uvRect));
    return RenderSquare(*material, EVENT_ICON_RESOLUTION);
}

Shared<Texture> KivoJigsawPuzzleAssets::RenderPuzzlePiecePreviewImage(const Rect& pictureWindow,
                                                                      int32_t shapeIndex) const {
    if (!puzzlePreviewMaterial)
        puzzlePreviewMaterial = LoadLazyMaterial(&KivoLazyLoadingDefinitions::jigsawPiecePreviewMaterial);
    Shared<Texture> picture = puzzleImage();
    if (!puzzlePreviewMaterial || !picture) return {};
    Shared<Material> material = Material::Copy(*puzzlePreviewMaterial);
    material->SetTexture(PUZZLE_PIECE_MATERIAL_IMAGE_NAME, picture);
    material->SetVector(PUZZLE_PIECE_MATERIAL_IMAGE_UV, AsVector(pictureWindow));
    material->SetVector(PUZZLE_PIECE_MATERIAL_ATLAS_UV,
                        AsVector(KivoJigsawEventProgressView::AtlasCellForShape(shapeIndex)));
    return RenderSquare(*material, PUZZLE_PIECE_RESOLUTION);
}

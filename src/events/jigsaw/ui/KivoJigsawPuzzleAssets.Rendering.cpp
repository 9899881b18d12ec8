// The pictures a puzzle's assets render on request: a sprite's part of its texture as a texture
// of its own, the event icon, and one piece cut out of the picture as the board draws it.
#include "events/jigsaw/KivoJigsawPuzzleAssets.h"

#include <algorithm>
#include <cmath>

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

// The first texel and the power-of-two count of them, along one side of `size` texels, that hold
// every texel a smooth sampling at the centres of `pixels` pixels reads of the window from `start`
// over `extent` (0..1 of the side); a count of `size` when no smaller one holds them.
std::pair<int, int> TexelsRead(float start, float extent, int size, int pixels) {
    const double first = double(size) * (double(start) + double(extent) * 0.5 / pixels) - 0.5;
    const double last = double(size) * (double(start) + double(extent) * (pixels - 0.5) / pixels) - 0.5;
    // A little beyond, for the rounding of the sampler's own sums.
    const int lo = int(std::floor(std::min(first, last) - 1e-3)),
              hi = int(std::floor(std::max(first, last) + 1e-3)) + 1;
    if (lo < 0 || hi >= size) return {0, size};
    const int count = Mathf::NextPowerOfTwo(hi - lo + 1);
    if (count >= size) return {0, size};
    return {std::min(lo, size - count), count};
}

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
    Shared<Texture> fill = picture;
    Rect fillUV = uvRect;
    // The icon shows a window of the picture: only the texels it reads go up, as a picture of a
    // power-of-two size, as the whole one is, which the software rasteriser samples alike.
    const int w = picture->width(), h = picture->height();
    const auto [x0, cw] = TexelsRead(uvRect.x, uvRect.width, w, EVENT_ICON_RESOLUTION);
    const auto [y0, ch] = TexelsRead(uvRect.y, uvRect.height, h, EVENT_ICON_RESOLUTION);
    if (Mathf::IsPowerOfTwo(w) && Mathf::IsPowerOfTwo(h) && (cw < w || ch < h) && !picture->hasMipmaps() &&
        picture->isReadable() && picture->format() == TextureFormat::RGBA32) {
        // Only the window is decoded (or read back), not the whole picture around it.
        PixelBytes window;
        const std::span<const uint8_t> rows = picture->BlockForOneRead(x0, y0, cw, ch, window);
        // Made on the GPU and written there, without a copy of its own.
        fill = Texture::CreateOnGpu(cw, ch);
        fill->setFilterMode(picture->filterMode());
        fill->setWrapMode(picture->wrapMode());
        fill->WritePixels32(0, 0, cw, ch,
                            std::span(reinterpret_cast<const Color32*>(rows.data()), size_t(cw) * size_t(ch)));
        fillUV = Rect((uvRect.x * float(w) - float(x0)) / float(cw), (uvRect.y * float(h) - float(y0)) / float(ch),
                      uvRect.width * float(w) / float(cw), uvRect.height * float(h) / float(ch));
    }
    material->SetTexture(shaderMaskFillProperty, fill);
    material->SetVector(shaderMaskUVProperty, AsVector(fillUV));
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

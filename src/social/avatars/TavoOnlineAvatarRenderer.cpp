#include "social/avatars/TavoOnlineAvatarRenderer.h"

#include <algorithm>
#include <span>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace {
template <class D, class SetRecord>
void SetLayer(Shared<D> definition, const Shared<D>& current, Shared<Texture>& asset, SetRecord setRecord) {
    if (definition && definition == current && asset) return;
    setRecord(definition);
    asset = definition ? definition->GetAvatarAsset() : Shared<Texture>();
}

// The texels of a layer that are not fully transparent, in texel rows from the bottom; empty when
// there are none. Worked out once per picture and kept while the picture lives.
struct Coverage {
    WeakShared<Texture> texture;
    uint64_t version;
    int xMin, yMin, xMax, yMax;
};

const Coverage* CoverageOf(const Shared<Texture>& texture) {
    static std::vector<Coverage> known;
    std::erase_if(known, [](const Coverage& c) { return !c.texture.lock(); });
    for (const Coverage& c : known)
        if (c.texture.lock().get() == texture.get() && c.version == texture->version()) return &c;
    std::erase_if(known, [&](const Coverage& c) { return c.texture.lock().get() == texture.get(); });
    if (!texture->isReadable() || texture->format() != TextureFormat::RGBA32) return nullptr;
    const int w = texture->width(), h = texture->height();
    // Uploaded first and read without keeping a copy: the picture is decoded once, by its upload,
    // and still lets go of its pixels after it.
    texture->Bind();
    static std::vector<uint8_t> scratch;
    const std::span<const uint8_t> bytes = texture->PixelsForOneRead(scratch);
    if (bytes.size() < size_t(w) * size_t(h) * 4) return nullptr;
    Coverage c{texture, texture->version(), w, h, -1, -1};
    auto alpha = [&](int x, int y) { return bytes[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3]; };
    for (int y = 0; y < h; ++y) {
        int first = 0;
        while (first < w && alpha(first, y) == 0) ++first;
        if (first == w) continue;
        int last = w - 1;
        while (alpha(last, y) == 0) --last;
        c.xMin = std::min(c.xMin, first);
        c.xMax = std::max(c.xMax, last);
        c.yMin = std::min(c.yMin, y);
        c.yMax = y;
    }
    known.push_back(c);
    return &known.back();
}

Material* TintMaterial() {
    static Shared<Material> material;
    if (!material)
        if (Shared<Shader> shader = Shader::Find("Sprites/Default")) material = Material::Create(shader);
    return material.get();
}
}  // namespace

void TavoOnlineAvatarRenderer::SetBase(Shared<TavoAvatarBase> definition) {
    SetLayer(definition, avatarData.baseDefinition(), baseAsset,
             [this](const auto& d) { avatarData.setBaseDefinition(d); });
}

void TavoOnlineAvatarRenderer::SetHairstyle(Shared<TavoAvatarHairstyle> definition) {
    SetLayer(definition, avatarData.hairstyleDefinition(), hairstyleAsset,
             [this](const auto& d) { avatarData.setHairstyleDefinition(d); });
}

void TavoOnlineAvatarRenderer::SetHairColor(Shared<TavoAvatarHairColor> definition) {
    avatarData.setHairColorDefinition(std::move(definition));
}

void TavoOnlineAvatarRenderer::SetOverlay(Shared<TavoAvatarOverlay> definition) {
    SetLayer(definition, avatarData.overlayDefinition(), overlayAsset,
             [this](const auto& d) { avatarData.setOverlayDefinition(d); });
}

void TavoOnlineAvatarRenderer::SetHat(Shared<TavoAvatarHat> definition) {
    SetLayer(definition, avatarData.hatDefinition(), hatAsset,
             [this](const auto& d) { avatarData.setHatDefinition(d); });
}

void TavoOnlineAvatarRenderer::SetComponentsFromAvatarData(TavoOnlineAvatarData& record) {
    SetBase(record.baseDefinition());
    SetHairstyle(record.hairstyleDefinition());
    SetHairColor(record.hairColorDefinition());
    SetOverlay(record.overlayDefinition());
    // A record without a hat draws none, whatever was cached before.
    SetHat(record.hatId == TavoOnlineAvatarData::UNSET_COMPONENT_ID ? nullptr : record.hatDefinition());
}

Shared<RenderTarget> TavoOnlineAvatarRenderer::RenderAvatarIfNeeded(bool temporary) {
    const std::string hash = avatarData.GetHashFromComponentDefinitions();
    if (!temporary && hash == renderedAvatarHash) return renderedAvatar;
    if (!baseAsset) return temporary ? Shared<RenderTarget>() : renderedAvatar;
    const int w = baseAsset->width(), h = baseAsset->height();
    Shared<RenderTarget> target;
    if (temporary) {
        target = RenderTarget::GetTemporary(w, h, 0, TextureFormat::RGBA32, FilterMode::Trilinear);
    } else {
        if (!renderedAvatar || renderedAvatar->width() != w || renderedAvatar->height() != h) {
            if (renderedAvatar) renderedAvatar->Release();
            renderedAvatar = RenderTarget::Create(w, h, 0, TextureFormat::RGBA32);
        }
        target = renderedAvatar;
    }
    Shared<RenderTarget> previous = RenderTarget::active();
    RenderTarget::SetActive(target);
    Graphics::Clear(true, true, Color(0.5f, 0.5f, 0.5f, 0.0f));
    Graphics::PushPixelMatrix(w, h, false);
    const Rect whole(0, 0, float(w), float(h));
    Material* tint = TintMaterial();
    auto draw = [&](const Shared<Texture>& texture, Color color) {
        if (!texture) return;
        if (tint) tint->SetColor("_Color", color);
        const Coverage* covered =
            tint && texture->width() == w && texture->height() == h ? CoverageOf(texture) : nullptr;
        if (!covered) {
            if (tint) tint->SetVector("_MainTex_ST", Vector4(1, 1, 0, 0));
            Graphics::DrawTexture(whole, texture, tint);
            return;
        }
        // A transparent texel blends to what lies below it, so only the covered part of a layer is
        // drawn. Texel for pixel, the nearest texel is the one a smooth filter would give.
        if (covered->xMax < 0) return;
        const float x = float(covered->xMin), y = float(covered->yMin);
        const float cw = float(covered->xMax - covered->xMin + 1), ch = float(covered->yMax - covered->yMin + 1);
        tint->SetVector("_MainTex_ST", Vector4(cw / float(w), ch / float(h), x / float(w), y / float(h)));
        const FilterMode filter = texture->filterMode();
        texture->setFilterMode(FilterMode::Point);
        Graphics::DrawTexture(Rect(x, y, cw, ch), texture, tint);
        texture->setFilterMode(filter);
    };
    draw(baseAsset, Color(1, 1, 1, 1));
    // Hair takes its colour channel by channel; without a colour it is drawn black in its own alpha.
    Shared<TavoAvatarHairColor> hairColor = avatarData.hairColorDefinition();
    draw(hairstyleAsset, hairColor ? hairColor->color : Color(0, 0, 0, 1));
    draw(overlayAsset, Color(1, 1, 1, 1));
    draw(hatAsset, Color(1, 1, 1, 1));
    Graphics::PopMatrix();
    RenderTarget::SetActive(previous);
    if (!temporary) renderedAvatarHash = hash;
    return target;
}

void TavoOnlineAvatarRenderer::Cleanup() {
    baseAsset.reset();
    hairstyleAsset.reset();
    overlayAsset.reset();
    hatAsset.reset();
    if (renderedAvatar) {
        renderedAvatar->Release();
        renderedAvatar.reset();
        renderedAvatarHash.clear();
    }
}

#include "social/avatars/TavoOnlineAvatarRenderer.h"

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
        Graphics::DrawTexture(whole, texture, tint);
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

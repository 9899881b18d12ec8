#pragma once
#include <span>
#include <string>
#include <vector>

#include "engine/base/Shared.h"
#include "social/avatars/TavoOnlineAvatarData.h"

class RenderTarget;
class Texture;

/// Draws the layers of one built avatar (base, tinted hair, overlay, hat) into a texture.
class TavoOnlineAvatarRenderer {
  public:
    TavoOnlineAvatarData avatarData;
    Shared<Texture> baseAsset;
    Shared<Texture> hairstyleAsset;
    Shared<Texture> overlayAsset;
    Shared<Texture> hatAsset;
    Shared<RenderTarget> renderedAvatar;
    std::string renderedAvatarHash;

    /// While one lives, the avatars drawn share their layers' pictures: each is decoded, or goes up to
    /// the GPU, once for all of them, and is let go of as the last batch ends.
    class LayerBatch {
      public:
        LayerBatch();
        ~LayerBatch();
        LayerBatch(const LayerBatch&) = delete;
        LayerBatch& operator=(const LayerBatch&) = delete;
    };

    TavoOnlineAvatarRenderer() = default;
    TavoOnlineAvatarRenderer(const TavoOnlineAvatarRenderer&) = delete;
    TavoOnlineAvatarRenderer& operator=(const TavoOnlineAvatarRenderer&) = delete;
    ~TavoOnlineAvatarRenderer() { Cleanup(); }

    void SetBase(Shared<TavoAvatarBase> definition);
    void SetHairstyle(Shared<TavoAvatarHairstyle> definition);
    void SetHairColor(Shared<TavoAvatarHairColor> definition);
    void SetOverlay(Shared<TavoAvatarOverlay> definition);
    void SetHat(Shared<TavoAvatarHat> definition);
    void SetComponentsFromAvatarData(TavoOnlineAvatarData& record);
    /// A temporary target belongs to the caller; otherwise the kept one, redrawn only when the
    /// hash changed. Null without a base picture.
    Shared<RenderTarget> RenderAvatarIfNeeded(bool temporary);
    /// The avatar as a readable texture of the base's size, null without a base picture. Blended on
    /// the CPU from the layers' texels as the GPU would draw them, without drawing and reading it
    /// back; drawn when a layer cannot be read or is of another size.
    Shared<Texture> RenderAvatarTexture();
    /// RenderAvatarTexture's blend on the CPU for several avatars together: each layer's picture is
    /// read once for all the avatars that show it, and none is kept past the call. Null in the place
    /// of one left to the GPU (or without a base picture), which RenderAvatarTexture then draws.
    static std::vector<Shared<Texture>> BlendAvatarsOnCpu(std::span<TavoOnlineAvatarRenderer* const> renderers);
    void Cleanup();

  private:
    Shared<Texture> BlendAvatarOnCpu();
};

#pragma once
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "util/assets/KivoAsset.h"
#include "util/assets/KivoAssetDefinitions.h"

class AspectRatioFitter;
class Label;
class RawImage;
class Sprite;
class Texture;
struct KivoTextGraphicDefinition;

/// Shows a texture from the content folders (by path) or a sprite's texture on a raw image, and
/// gives a loaded texture back one frame after it stops showing it.
class KivoRawImageResourceLoader : public Behaviour {
    CORVANE_OBJECT(KivoRawImageResourceLoader, Behaviour)
  public:
    KivoStringBackedTextureAsset resourceTexture;
    Ref<RawImage> targetRawImage;
    bool setAspectRatioInFitter = false;
    std::unique_ptr<KivoAsset<Texture>> assetToUnload;
    Ref<AspectRatioFitter> aspectFitter;
    bool isInSpriteMode = false;

    void LoadResourceAsset(const std::string& path);
    void SetTexture(const Shared<Texture>& texture);
    void UnloadResource();
    void ChangeTexture(const std::string& path);
    void ChangeTexture(const Shared<Sprite>& sprite);

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    void ReleaseHeldAfterOneFrame();
};

/// A picture and a label that show a text-and-picture definition.
class KivoTextGraphicPair : public Behaviour {
    CORVANE_OBJECT(KivoTextGraphicPair, Behaviour)
  public:
    Ref<KivoRawImageResourceLoader> image;
    Ref<Label> label;

    void SetImageAndText(const KivoTextGraphicDefinition& definition);
};

#pragma once
#include <algorithm>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"
#include "ui/widgets/banks/KivoHotSwapBanks.h"
#include "ui/widgets/banks/KivoRawImageLoaders.h"

class Material;

/// Switches its target to entry i of a bank, or to the entry of an enumeration value.
template <class Asset, class Bank>
class KivoHotSwapper : public Behaviour {
  public:
    int currentHotSwapIndex = 0;
    Shared<Bank> _bank;

    const Shared<Bank>& bank() const { return _bank; }
    void setBank(Shared<Bank> b) {
        if (b.get() == _bank.get()) return;
        _bank = std::move(b);
        if (_bank)
            currentHotSwapIndex = std::min(currentHotSwapIndex, std::max(0, _bank->count() - 1));
        else
            currentHotSwapIndex = 0;
    }
    virtual void SwapTo(int index) = 0;
    template <class E>
        requires std::is_enum_v<E>
    void SwapTo(E value) {
        SwapTo(static_cast<int>(value));
    }
    int GetCurrentHotSwapImageIndex() const { return currentHotSwapIndex; }
};

/// Shows entry i of a sprite bank on an image.
class KivoHotSwapImage : public KivoHotSwapper<Shared<Sprite>, KivoHotSwapImageBank> {
    CORVANE_OBJECT(KivoHotSwapImage, Behaviour)
  public:
    Ref<Image> _targetImage;
    /// Looked up on the same node when unset.
    Image* targetImage();
    void setTargetImage(Image* image) { _targetImage = image; }

    using KivoHotSwapper::SwapTo;
    void SwapTo(int index) override;
    void SetTargetImage(const Shared<Sprite>& sprite);
};

/// Puts entry i of a texture bank on one of a mesh renderer's materials.
class KivoHotSwapMeshRendererMaterialBase : public KivoHotSwapper<Shared<Texture>, KivoHotSwapTextureBank> {
    CORVANE_OBJECT(KivoHotSwapMeshRendererMaterialBase, Behaviour)
  public:
    Ref<MeshRenderer> _targetMeshRenderer;
    int _materialIndex = 0;

    const Ref<MeshRenderer>& targetMeshRenderer() const { return _targetMeshRenderer; }
    void setTargetMeshRenderer(MeshRenderer* r) { _targetMeshRenderer = r; }
    int materialIndex() const { return _materialIndex; }
    void setMaterialIndex(int index);

    using KivoHotSwapper::SwapTo;
    void SwapTo(int index) override;
    virtual Material* targetMaterial() = 0;
    /// The last valid material index.
    virtual int GetNumMaterials() const;
};

/// Changes this renderer's own copy of the material.
class KivoHotSwapMeshRendererMaterial : public KivoHotSwapMeshRendererMaterialBase {
    CORVANE_OBJECT(KivoHotSwapMeshRendererMaterial, KivoHotSwapMeshRendererMaterialBase)
  public:
    Material* targetMaterial() override;
};

/// Changes the shared material, and so every object that uses it.
class KivoHotSwapMeshRendererSharedMaterial : public KivoHotSwapMeshRendererMaterialBase {
    CORVANE_OBJECT(KivoHotSwapMeshRendererSharedMaterial, KivoHotSwapMeshRendererMaterialBase)
  public:
    Material* targetMaterial() override;
};

/// Shows entry i of a text-and-picture bank on a pair.
class KivoHotSwapTextGraphicPair
    : public KivoHotSwapper<KivoTextGraphicDefinition, KivoHotSwapTextGraphicDefinitionBank> {
    CORVANE_OBJECT(KivoHotSwapTextGraphicPair, Behaviour)
  public:
    Ref<KivoTextGraphicPair> _targetTextGraphicPair;
    const Ref<KivoTextGraphicPair>& targetTextGraphicPair() const { return _targetTextGraphicPair; }
    void setTargetTextGraphicPair(KivoTextGraphicPair* p) { _targetTextGraphicPair = p; }

    using KivoHotSwapper::SwapTo;
    void SwapTo(int index) override;
};

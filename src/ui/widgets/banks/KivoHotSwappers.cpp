/*
 * Puts one entry of a bank on an image, on a mesh renderer's material or on a text-and-picture
 * pair, and remembers its position in currentHotSwapIndex. The image and pair versions check
 * target, bank and index first; when a check fails they log an error and leave both the display
 * and the stored index as they were. The material versions share one SwapTo and differ in
 * targetMaterial(), which decides whether the renderer's own copy or the shared material receives
 * the texture.
 */
#include "ui/widgets/banks/KivoHotSwappers.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "ui/widgets/banks/KivoRawImageLoaders.h"

REFLECT(KivoHotSwapImage) {
    r.OwnNode(false);
    r.Field("_targetImage", &KivoHotSwapImage::_targetImage);
    r.Field("_bank", &KivoHotSwapImage::_bank);
    r.Field("currentHotSwapIndex", &KivoHotSwapImage::currentHotSwapIndex);
    // SwapTo is overloaded with a template for enumeration values, so the cast is needed to pick
    // the int version.
    r.Op("SwapTo", static_cast<void (KivoHotSwapImage::*)(int)>(&KivoHotSwapImage::SwapTo));
}
REFLECT(KivoHotSwapMeshRendererMaterialBase) {
    r.Field("_targetMeshRenderer", &KivoHotSwapMeshRendererMaterialBase::_targetMeshRenderer);
    r.Field("_materialIndex", &KivoHotSwapMeshRendererMaterialBase::_materialIndex);
    r.Field("_bank", &KivoHotSwapMeshRendererMaterialBase::_bank);
    r.Field("currentHotSwapIndex", &KivoHotSwapMeshRendererMaterialBase::currentHotSwapIndex);
}
REFLECT(KivoHotSwapMeshRendererMaterial) {}
REFLECT(KivoHotSwapMeshRendererSharedMaterial) {}
REFLECT(KivoHotSwapTextGraphicPair) {
    r.OwnNode(false);
    r.Field("_targetTextGraphicPair", &KivoHotSwapTextGraphicPair::_targetTextGraphicPair);
    r.Field("_bank", &KivoHotSwapTextGraphicPair::_bank);
    r.Field("currentHotSwapIndex", &KivoHotSwapTextGraphicPair::currentHotSwapIndex);
    r.Op("SwapTo", static_cast<void (KivoHotSwapTextGraphicPair::*)(int)>(&KivoHotSwapTextGraphicPair::SwapTo));
}

namespace {
void LogCannotSwap(const Node& node, int index) {
    Log::Error(Format("{0} can not swap to index {1}. Make sure the index is in range and it is setup for hotswapping!",
                      node.name(), index));
}
}  // namespace

Image* KivoHotSwapImage::targetImage() {
    // A found component is kept in _targetImage; when none is found the lookup runs again on the
    // next call.
    if (!_targetImage) _targetImage = GetComponent<Image>();
    return _targetImage.get();
}

void KivoHotSwapImage::SwapTo(int index) {
    Image* image = targetImage();
    if (!image || index < 0 || !_bank || index >= _bank->count()) {
        LogCannotSwap(node(), index);
        return;
    }
    image->setSprite((*_bank)[index]);
    currentHotSwapIndex = index;
}

void KivoHotSwapImage::SetTargetImage(const Shared<Sprite>& sprite) {
    // A null sprite leaves the present picture in place. A sprite set here bypasses the bank, so
    // currentHotSwapIndex still names the last entry shown through SwapTo.
    if (!sprite) return;
    if (Image* image = targetImage()) image->setSprite(sprite);
}

int KivoHotSwapMeshRendererMaterialBase::GetNumMaterials() const {
    if (!_targetMeshRenderer) return -1;
    // With three materials this gives 2. No renderer and an empty material list both give -1.
    return static_cast<int>(_targetMeshRenderer->sharedMaterials.size()) - 1;
}

void KivoHotSwapMeshRendererMaterialBase::setMaterialIndex(int index) {
    // The inner max keeps the upper bound at 0 when GetNumMaterials() gives -1, because std::clamp
    // needs its upper bound to be no lower than its lower one.
    int clamped = std::clamp(index, 0, std::max(0, GetNumMaterials()));
    if (clamped == _materialIndex) return;
    _materialIndex = clamped;
    // The newly chosen material takes the texture shown now.
    SwapTo(currentHotSwapIndex);
}

void KivoHotSwapMeshRendererMaterialBase::SwapTo(int index) {
    if (!_targetMeshRenderer || !_bank) {
        Log::Error(node().name() + " is not set up for hot swapping!");
        return;
    }
    const Shared<Texture>& texture = (*_bank)[index];
    if (Material* m = targetMaterial()) m->setMainTexture(texture);
    currentHotSwapIndex = index;
}

Material* KivoHotSwapMeshRendererMaterial::targetMaterial() {
    // The empty list must be ruled out before the clamp, whose upper bound would otherwise be -1.
    if (!_targetMeshRenderer || _targetMeshRenderer->sharedMaterials.empty()) return nullptr;
    int i = std::clamp(_materialIndex, 0, GetNumMaterials());
    return _targetMeshRenderer->materials()[static_cast<size_t>(i)].get();
}

Material* KivoHotSwapMeshRendererSharedMaterial::targetMaterial() {
    if (!_targetMeshRenderer || _targetMeshRenderer->sharedMaterials.empty()) return nullptr;
    // _materialIndex is a reflected field and can be set without setMaterialIndex, so it is
    // clamped again here: 5 on a renderer with three materials picks entry 2.
    int i = std::clamp(_materialIndex, 0, GetNumMaterials());
    return _targetMeshRenderer->sharedMaterials[static_cast<size_t>(i)].get();
}

void KivoHotSwapTextGraphicPair::SwapTo(int index) {
    if (!_targetTextGraphicPair || index < 0 || !_bank || index >= _bank->count()) {
        LogCannotSwap(node(), index);
        return;
    }
    _targetTextGraphicPair->SetImageAndText((*_bank)[index]);
    currentHotSwapIndex = index;
}

/*
 * Shows a texture, loaded by path or taken from a sprite, on a raw image and manages the handle of
 * the loaded one. LoadResourceAsset keeps that handle in assetToUnload, and UnloadResource or a
 * later load passes it to a routine that unloads it a frame later. isInSpriteMode tells the two
 * sources apart: while it is set, enabling loads no path and unloading leaves the picture on the
 * image. KivoTextGraphicPair sits on top and chooses the source from a definition.
 */
#include "ui/widgets/banks/KivoRawImageLoaders.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/base/Task.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/layout/AspectRatioFitter.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/banks/KivoHotSwapBanks.h"
#include "util/assets/KivoAssetLoaders.h"

REFLECT(KivoRawImageResourceLoader) {
    r.Field("resourceTexture", &KivoRawImageResourceLoader::resourceTexture);
    r.Field("targetRawImage", &KivoRawImageResourceLoader::targetRawImage);
    r.Field("setAspectRatioInFitter", &KivoRawImageResourceLoader::setAspectRatioInFitter);
}
REFLECT(KivoTextGraphicPair) {
    r.Field("image", &KivoTextGraphicPair::image);
    r.Field("label", &KivoTextGraphicPair::label);
}

namespace {
// The engine may still draw the old texture this frame; it goes one frame later.
Task ReleaseAfterOneFrame(std::shared_ptr<KivoAsset<Texture>> handle) {
    // The handle is a coroutine parameter, so the coroutine itself keeps it alive across the wait,
    // independent of the loader.
    co_await NextFrame{};
    if (handle) handle->Unload();
}

bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }
}  // namespace

void KivoRawImageResourceLoader::OnCreated() {
    if (!targetRawImage) targetRawImage = GetComponent<RawImage>();
}

void KivoRawImageResourceLoader::OnEnabled() {
    if (!targetRawImage) targetRawImage = GetComponent<RawImage>();
    // Disabling gave the texture back, so a loader in path mode loads it again each time it is
    // enabled.
    if (!IsBlank(resourceTexture.assetPath()) && !isInSpriteMode) LoadResourceAsset(resourceTexture.assetPath());
}

void KivoRawImageResourceLoader::OnDisabled() { UnloadResource(); }
void KivoRawImageResourceLoader::OnDestroyed() { UnloadResource(); }

void KivoRawImageResourceLoader::LoadResourceAsset(const std::string& path) {
    auto handle = KivoResourcesAssetLoader::LoadAsset<Texture>(path, true);
    // A failed load returns before anything is released, so a texture already held stays held and
    // shown.
    if (!handle || !handle->asset()) {
        Log::Warning("Unable to load texture from Resources path: " + path);
        return;
    }
    // Copied out first, because the handle is null once it has been moved into assetToUnload.
    Shared<Texture> texture = handle->asset();
    // A load while one is held (a path given while hidden, loaded again when shown) gives the
    // earlier reference back, or that picture would never be freed.
    ReleaseHeldAfterOneFrame();
    assetToUnload = std::move(handle);
    SetTexture(texture);
}

void KivoRawImageResourceLoader::SetTexture(const Shared<Texture>& texture) {
    if (!targetRawImage) return;
    targetRawImage->setTexture(texture);
    if (!setAspectRatioInFitter || !texture) return;
    if (!aspectFitter) aspectFitter = GetComponent<AspectRatioFitter>();
    // A texture of 512 by 256 gives a ratio of 2. The height test prevents a division by zero.
    if (aspectFitter && texture->height() > 0)
        aspectFitter->setAspectRatio(static_cast<float>(texture->width()) / static_cast<float>(texture->height()));
}

void KivoRawImageResourceLoader::UnloadResource() {
    if (!isInSpriteMode && targetRawImage) targetRawImage->setTexture({});
    ReleaseHeldAfterOneFrame();
}

void KivoRawImageResourceLoader::ReleaseHeldAfterOneFrame() {
    if (!assetToUnload) return;
    // The move empties assetToUnload, so OnDisabled followed by OnDestroyed schedules a single
    // release.
    std::shared_ptr<KivoAsset<Texture>> handle(std::move(assetToUnload));
    // The UI manager outlives the loader, so the release still happens when this one is gone.
    if (auto ui = KivoUIManagerBase::instance())
        ui->StartRoutine(ReleaseAfterOneFrame(std::move(handle)), "ReleaseAfterOneFrame");
    else
        SceneManager::instance().scheduler().Start(ReleaseAfterOneFrame(std::move(handle)));
}

void KivoRawImageResourceLoader::ChangeTexture(const std::string& path) {
    // Must be cleared before UnloadResource, which blanks the image in path mode alone; if the
    // load then fails, the image stays blank instead of showing the old picture.
    isInSpriteMode = false;
    UnloadResource();
    resourceTexture.setAssetPath(path);
    LoadResourceAsset(path);
}

void KivoRawImageResourceLoader::ChangeTexture(const Shared<Sprite>& sprite) {
    // Set before UnloadResource so the image is not blanked; SetTexture replaces the picture right
    // after.
    isInSpriteMode = true;
    UnloadResource();
    SetTexture(sprite ? sprite->texture() : Shared<Texture>{});
}

void KivoTextGraphicPair::SetImageAndText(const KivoTextGraphicDefinition& definition) {
    if (image) {
        // A sprite wins over a path. With neither, the image keeps what it shows while the label
        // still changes.
        if (definition.sprite())
            image->ChangeTexture(definition.sprite());
        else if (definition.resourceTexture().IsSet())
            image->ChangeTexture(definition.resourceTexture().assetPath());
    }
    if (label) label->setText(definition.text());
}

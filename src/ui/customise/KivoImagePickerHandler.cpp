/*
 * Lets the player pick a photo, crops it and saves it as a custom background or card back.
 * PickImage stores the callbacks in one shared state and starts the platform picker; OnImagePicked
 * then loads the preview file, and the pick ends in OnImageDownloaded or OnImagePickFailed, which
 * empty the stored callbacks before calling one. Cropping draws the photo through a cropper
 * material into a render target and reads the pixels back. Files are written under temporary names
 * and moved into place afterwards. Picks and crops share one loading screen, tracked by an ID in
 * that state.
 */
#include "ui/customise/KivoImagePickerHandler.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/StaticReset.h"
#include "engine/base/Task.h"
#include "engine/host/Files.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Resources.h"
#include "ui/customise/KivoImagePickerLogic.h"
#include "ui/manager/KivoUIManager.h"
#include "util/core/KivoUtil.h"
#include "util/ui/KivoScreen.h"

namespace {
const StaticReset::Registration reset{[] { KivoImagePickerHandler::Reset(); }};

constexpr const char* LANDSCAPE_WORD = KivoCustomBackgroundDefinition::LANDSCAPE_NAME;
constexpr const char* PORTRAIT_WORD = KivoCustomBackgroundDefinition::PORTRAIT_NAME;

// The error_code overload makes a path that cannot be examined count as absent instead of
// throwing.
bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

/// Writes an image under a temporary name beside `path`, then moves it into place, so a failed
/// write never leaves the old file cut short.
bool SaveReplacing(const std::string& path, KivoUtil::KivoImageFormats format, const Texture& image) {
    const std::filesystem::path final(path);
    // The temporary file sits in the target's folder, because a rename cannot cross file systems,
    // and keeps the target's extension.
    const std::filesystem::path temp =
        final.parent_path() /
        (Format(KivoImagePickerHandler::TEMP_FILE_FORMAT, final.stem().string()) + final.extension().string());
    // Starts as false, so a save that does not report success counts as failed.
    bool written = false;
    KivoUtil::SaveOutImage(temp.string(), format, image,
                           Delegate<void(bool)>::Unowned([&written](bool ok) { written = ok; }));
    std::error_code ec;
    if (written) std::filesystem::rename(temp, final, ec);
    if (!written || ec) {
        if (ec) KivoLogger::LogError("Cannot move " + temp.string() + " into place: " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// The callback is taken by value so that it lives in the coroutine frame across the wait. The heap
// is trimmed a frame after the unload is requested, and the callback runs last.
Task CleanupMemoryCo(std::function<void()> then) {
    Resources::UnloadUnusedAssets();
    co_await NextFrame{};
    malloc_trim(0);
    if (then) then();
}
}  // namespace

const KivoImagePickerCropTransformation KivoImagePickerCropTransformation::DEFAULT_TRANSFORMATION{};

bool KivoImagePickerCropTransformation::IsQuarterTurned() const {
    // Converting NaN or infinity to int is undefined, so they are turned away first. The cast
    // drops the fraction: 90.7 becomes 90 and matches, 89.9 becomes 89 and does not, and neither
    // does -90.
    if (!std::isfinite(rotation)) return false;
    const int degrees = static_cast<int>(rotation);
    return degrees == 90 || degrees == 270;
}

KivoImagePickerCropParams::KivoImagePickerCropParams(Shared<Texture> image, std::string sourcePath,
                                                     const KivoImagePickerCropTransformation& portrait,
                                                     const KivoImagePickerCropTransformation& landscape)
    : previewImage(std::move(image)),
      sourceImagePath(std::move(sourcePath)),
      portraitTransformation(portrait),
      landscapeTransformation(landscape) {}

KivoImagePickerCropParams::KivoImagePickerCropParams(Shared<Texture> image, std::string sourcePath,
                                                     const KivoImagePickerCropTransformation& both)
    : KivoImagePickerCropParams(std::move(image), std::move(sourcePath), both, both) {}

// ---- state and the pick

KivoImagePickerHandler::State& KivoImagePickerHandler::state() {
    static State s;
    return s;
}

// Made on first use and dropped by Reset; the next call after that makes a new one.
KivoIImagePickerLogic& KivoImagePickerHandler::imagePickerLogic() {
    State& s = state();
    if (!s._imagePickerLogic) s._imagePickerLogic = std::make_unique<KivoAndroidImagePickerLogic>();
    return *s._imagePickerLogic;
}

void KivoImagePickerHandler::PickImage(const std::string& title, OnImageLoadedCB onSuccess,
                                       OnImagePickFailedCB onFailure, OnPermissionFailedCB onPermissionFailed) {
    PickImage(title, std::min(Texture::maxSize(), MAX_TEXURE_SIZE), std::move(onSuccess), std::move(onFailure),
              std::move(onPermissionFailed));
}

void KivoImagePickerHandler::PickImage(const std::string& title, int maxSize, OnImageLoadedCB onSuccess,
                                       OnImagePickFailedCB onFailure, OnPermissionFailedCB onPermissionFailed) {
    KivoIImagePickerLogic& logic = imagePickerLogic();
    // With no permission and no way to ask for it, the call ends before touching the state, so the
    // callbacks of an earlier pick stay in place.
    if (!logic.HasPermissions() && !logic.CanAskForPermissions()) {
        if (onPermissionFailed) onPermissionFailed();
        return;
    }
    State& s = state();
    // The callbacks and the loading screen are set up before Show, so that an answer given before
    // Show returns finds them ready. A new pick replaces the callbacks of one still open.
    s.onImageLoadedCB = std::move(onSuccess);
    s.onImageLoadFailedCB = std::move(onFailure);
    ShowLoadingScreen();
    logic.Show(title, maxSize, DEFAULT_OUTPUT_NAME, &KivoImagePickerHandler::OnImagePicked,
               &KivoImagePickerHandler::OnImagePickFailed);
}

void KivoImagePickerHandler::ShowLoadingScreen() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return;
    // A second operation while one is up would leave the first counted for ever.
    if (state().loadingID != 0) ui->StopLoading(state().loadingID);
    state().loadingID = ui->StartLoading({}, 0.1f, false);
}

void KivoImagePickerHandler::DismissLoadingScreen() {
    // The ID is cleared before the early exit, so a second call does nothing. A failed download
    // relies on this: its callback dismisses the screen, then OnImagePickFailed dismisses it
    // again.
    const uint32_t id = state().loadingID;
    state().loadingID = 0;
    if (id == 0) return;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->StopLoading(id);
}

void KivoImagePickerHandler::OnImagePicked(const std::string& sourcePath, const std::string& previewPath) {
    if (previewPath.empty()) {
        OnImagePickFailed("No image selected!");
        return;
    }
    const KivoImagePickerFiles files{sourcePath, previewPath};
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    if (!gm) {
        OnImagePickFailed("The picked image cannot be loaded");
        return;
    }
    // The lambda copies the file paths because the download may finish after this function has
    // returned.
    gm->DownloadImage(
        previewPath,
        KivoGameManagerBase::OnImageDownloaded::Unowned([files](Shared<Texture> texture, const std::string& error) {
            DismissLoadingScreen();
            if (!texture || !error.empty()) {
                OnImagePickFailed(error.empty() ? "The picked image cannot be loaded" : error);
                return;
            }
            // Keeps the texture referenced until CleanupLastLoadedImage, Reset or the next
            // successful load.
            state().lastLoadedImage = texture;
            OnImageDownloaded(texture, files);
        }),
        true);
}

void KivoImagePickerHandler::OnImageDownloaded(const Shared<Texture>& texture, const KivoImagePickerFiles& files) {
    State& s = state();
    // Both callbacks leave the state before the call, so a pick reports once and the callback can
    // start a new pick without having its callbacks wiped. The explicit null is needed because a
    // moved-from std::function may still hold something.
    OnImageLoadedCB success = std::move(s.onImageLoadedCB);
    s.onImageLoadedCB = nullptr;
    s.onImageLoadFailedCB = nullptr;
    if (!success) return;
    KivoImagePickerResults results;
    results.pickedFiles = files;
    results.previewTexture = texture;
    success(results);
}

void KivoImagePickerHandler::OnImagePickFailed(const std::string& message) {
    DismissLoadingScreen();
    State& s = state();
    OnImagePickFailedCB failure = std::move(s.onImageLoadFailedCB);
    s.onImageLoadFailedCB = nullptr;
    s.onImageLoadedCB = nullptr;
    if (failure) failure(message);
}

// ---- cropping and saving

void KivoImagePickerHandler::CropAndSaveCustomBackground(const KivoImagePickerCropParams& params,
                                                         OnCustomImageCreated onCreated) {
    CropAndSaveImage(params, std::move(onCreated), &KivoIImagePickerLogic::CreateCustomBackground);
}

void KivoImagePickerHandler::CropAndSaveCustomCardBack(const KivoImagePickerCropParams& params,
                                                       OnCustomImageCreated onCreated) {
    CropAndSaveImage(params, std::move(onCreated), &KivoIImagePickerLogic::CreateCustomCardBack);
}

// Shared by both kinds of picture; the member pointer chooses the step that makes the files. The
// loading screen is dismissed before onCreated runs, so a screen raised by that callback stays up.
void KivoImagePickerHandler::CropAndSaveImage(const KivoImagePickerCropParams& params, OnCustomImageCreated onCreated,
                                              void (KivoIImagePickerLogic::*create)(const KivoImagePickerCropParams&,
                                                                                    OnCustomImageCreated)) {
    ShowLoadingScreen();
    (imagePickerLogic().*create)(params, [onCreated = std::move(onCreated)](bool created) {
        DismissLoadingScreen();
        if (onCreated) onCreated(created);
    });
}

// The result depends on how the two aspect ratios compare, and one axis stays at 1. For a 1080 by
// 1920 display and a 4000 by 3000 image, rx is about 3.70 and ry 1.5625, which gives a scale of
// about (2.37, 1). A square or wide display keeps x at 1 and scales y instead. The sides must be
// above zero, since they end up in divisors.
KivoImagePickerCropTransformation KivoImagePickerHandler::GetBestFitCropTransformation(Vector2 displaySize,
                                                                                       Vector2 imageSize) {
    const float rx = imageSize.x / displaySize.x;
    const float ry = imageSize.y / displaySize.y;
    KivoImagePickerCropTransformation t;
    t.scale = displaySize.x < displaySize.y ? Vector2(rx / ry, 1) : Vector2(1, ry / rx);
    return t;
}

// The values stay on the material after the draw, so another crop with the same material must set
// them again first.
void KivoImagePickerHandler::UpdateCropperMaterialProperties(Material& material,
                                                             const KivoImagePickerCropTransformation& t) {
    material.SetFloat(CROP_MAT_HORIZONTAL_SCALE_NAME, t.scale.x);
    material.SetFloat(CROP_MAT_VERTICAL_SCALE_NAME, t.scale.y);
    material.SetFloat(CROP_MAT_ROTATION_NAME, t.rotation);
    material.SetFloat(CROP_MAT_HORIZONTAL_OFFSET_NAME, t.offset.x);
    material.SetFloat(CROP_MAT_VERTICAL_OFFSET_NAME, t.offset.y);
}

Shared<Texture> KivoImagePickerHandler::CreateCustomImage(const Shared<Texture>& source, Material& material,
                                                          TextureFormat format, int width, int height) {
    // The active target is global: it is remembered here and put back on both the normal and the
    // throwing path, so that later drawing does not land in this one.
    Shared<RenderTarget> previous = RenderTarget::active();
    Shared<RenderTarget> target = RenderTarget::Create(width, height, 0, TextureFormat::RGBA32);
    Shared<Texture> image;
    try {
        RenderTarget::SetActive(target);
        Graphics::Clear(true, true, Color(0, 0, 0, 0));
        Graphics::PushPixelMatrix(width, height, false);
        Graphics::DrawTexture(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), source, &material);
        Graphics::PopMatrix();
        image = Texture::Create(width, height, format, false);
        image->name = GENERATED_IMAGE_NAME;
        // Must come before the target is released; after this the pixels live in the image.
        target->ReadPixels(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), *image, 0, 0);
        image->Apply(false, false);
    } catch (...) {
        RenderTarget::SetActive(previous);
        target->Release();
        throw;
    }
    RenderTarget::SetActive(previous);
    target->Release();
    return image;
}

Shared<Texture> KivoImagePickerHandler::CreateCustomImage(const Shared<Texture>& source, Material& material,
                                                          const KivoImagePickerCropTransformation& t,
                                                          TextureFormat format, int width, int height) {
    UpdateCropperMaterialProperties(material, t);
    return CreateCustomImage(source, material, format, width, height);
}

Shared<Texture> KivoImagePickerHandler::CreatePreviewThumbnail(const Shared<Texture>& image, Material& material) {
    KivoImagePickerCropTransformation t =
        GetBestFitCropTransformation(Vector2(THUMBNAIL_SIZE, THUMBNAIL_SIZE), image->size());
    // A square display keeps x at 1, so a wide picture gives a y below 1. Dividing by the smaller
    // value lifts it to 1: a 1920 by 1080 picture goes from (1, 0.5625) to about (1.78, 1), while
    // a 1080 by 1920 one stays at about (1, 1.78).
    const float smaller = std::min(t.scale.x, t.scale.y);
    if (smaller > 0) t.scale = Vector2(t.scale.x / smaller, t.scale.y / smaller);
    return CreatePreviewThumbnail(image, material, t);
}

Shared<Texture> KivoImagePickerHandler::CreatePreviewThumbnail(const Shared<Texture>& image, Material& material,
                                                               const KivoImagePickerCropTransformation& t) {
    return CreateCustomImage(image, material, t, TextureFormat::RGB24, THUMBNAIL_SIZE, THUMBNAIL_SIZE);
}

// Gives an empty path when there is no Files object. The crop functions take that as having
// nowhere to save, and Exists as having no file.
std::string KivoImagePickerHandler::PersistentFilePath(const std::string& name) {
    Files* files = Files::current();
    return files ? files->PathOf(name) : std::string();
}

// The name is built from the inside out: the temporary mark goes round the orientation word, then
// the thumbnail pattern, then the base name. Saving and DeleteCustomImages both get their names
// here, which keeps them in step.
std::string KivoImagePickerHandler::BackgroundFileName(const std::string& orientation, bool thumbnail, bool temporary) {
    std::string word = temporary ? Format(TEMP_FILE_FORMAT, orientation) : orientation;
    if (thumbnail) word = Format(KivoCustomBackgroundDefinition::CUSTOM_BACKGROUND_PREVIEW_BASE_FILE_NAME, word);
    return Format(KivoCustomBackgroundDefinition::CUSTOM_BACKGROUND_BASE_FILE_NAME, word);
}

void KivoImagePickerHandler::CropCustomCardBackEngine(const KivoImagePickerCropParams& params,
                                                      OnCustomImageCreated onCreated) {
    bool created = true;
    Shared<Material> material;
    // The checks throw inside the try so that a failed one takes the same way as a drawing error:
    // it is logged, memory is cleaned up and the callback gets false. The portrait crop is the one
    // used for a card back.
    try {
        material = Resources::Load<Material>(KivoUtil::IsDeviceTablet() ? CARD_BACK_CROPPER_MATERIAL_TABLET_NAME
                                                                        : CARD_BACK_CROPPER_MATERIAL_PHONE_NAME);
        if (!material) throw InvalidOperationException("The card-back cropping material is missing");
        if (!params.previewImage) throw InvalidOperationException("No photo to crop");
        const std::string path = PersistentFilePath(KivoCustomCardBackDefinition::CUSTOM_CARD_BACK_FILE_NAME);
        if (path.empty()) throw InvalidOperationException("No data folder to save the card back in");
        Shared<Texture> back =
            CreateCustomImage(params.previewImage, *material, params.portraitTransformation, TextureFormat::RGBA32,
                              CUSTOM_CARD_BACK_WIDTH, CUSTOM_CARD_BACK_HEIGHT);
        // PNG keeps the alpha channel of the RGBA32 image, which JPEG could not.
        created = SaveReplacing(path, KivoUtil::KivoImageFormats::PNG, *back);
    } catch (const std::exception& e) {
        created = false;
        KivoLogger::LogError(e.what());
    }
    // Drops this reference before the unload, so that it does not keep the material in use.
    material = {};
    CleanupMemory([onCreated = std::move(onCreated), created] {
        if (onCreated) onCreated(created);
    });
}

void KivoImagePickerHandler::CropCustomBackgroundEngine(const KivoImagePickerCropParams& params,
                                                        OnCustomImageCreated onCreated) {
    // Sorting the sides makes the result independent of how the device is held: a 1080 by 2400
    // screen, upright or turned, gives a 2400 by 1080 landscape picture and a 1080 by 2400
    // portrait one.
    const int longSide = std::max(KivoScreen::width(), KivoScreen::height());
    const int shortSide = std::min(KivoScreen::width(), KivoScreen::height());
    bool created = true;
    Shared<Material> material;
    struct Written {
        std::string temp, final;
    };
    std::vector<Written> files;
    // The order is landscape picture, landscape thumbnail, portrait picture, portrait thumbnail;
    // the offsets 0 and 2 passed to renderPair depend on it.
    for (const char* word : {LANDSCAPE_WORD, PORTRAIT_WORD})
        for (bool thumbnail : {false, true})
            files.push_back({PersistentFilePath(BackgroundFileName(word, thumbnail, true)),
                             PersistentFilePath(BackgroundFileName(word, thumbnail, false))});
    try {
        material = Resources::Load<Material>(BACKGROUND_CROPPER_MATERIAL_NAME);
        if (!material) throw InvalidOperationException("The background cropping material is missing");
        if (!params.previewImage) throw InvalidOperationException("No photo to crop");
        // Checking one path is enough for an absent Files object, which leaves all of them empty.
        if (files.front().final.empty()) throw InvalidOperationException("No data folder to save the background in");
        auto renderPair = [&](const KivoImagePickerCropTransformation& t, int width, int height, size_t first) {
            Shared<Texture> image =
                CreateCustomImage(params.previewImage, *material, t, TextureFormat::RGB24, width, height);
            // Made from the cropped picture, not the photo, so it shows part of what was saved.
            // This overwrites the crop values on the shared material, and the next picture sets
            // its own.
            Shared<Texture> thumbnail = CreatePreviewThumbnail(image, *material);
            for (size_t i = 0; i < 2; ++i) {
                bool ok = false;
                KivoUtil::SaveOutImage(files[first + i].temp, KivoUtil::KivoImageFormats::JPG,
                                       i == 0 ? *image : *thumbnail,
                                       Delegate<void(bool)>::Unowned([&ok](bool written) { ok = written; }));
                if (!ok) created = false;
            }
        };
        renderPair(params.landscapeTransformation, longSide, shortSide, 0);
        // Skipped once a landscape file has failed, since the set is moved into place only when
        // all four were written.
        if (created) renderPair(params.portraitTransformation, shortSide, longSide, 2);
    } catch (const std::exception& e) {
        created = false;
        KivoLogger::LogError(e.what());
    }
    std::error_code ec;
    if (created) {
        // Every new picture is on disk: only now do the old ones go.
        try {
            for (const Written& f : files) std::filesystem::remove(f.final);
            for (const Written& f : files) std::filesystem::rename(f.temp, f.final);
        } catch (const std::exception& e) {
            created = false;
            KivoLogger::LogError(e.what());
        }
    } else {
        // Removes whatever part of the set was written. The error code is ignored because some of
        // these files may not have been made.
        for (const Written& f : files)
            if (!f.temp.empty()) std::filesystem::remove(f.temp, ec);
    }
    material = {};
    CleanupMemory([onCreated = std::move(onCreated), created] {
        if (onCreated) onCreated(created);
    });
}

// With an active game manager the callback comes from the routine, after a frame's wait; otherwise
// it runs before this function returns. Callers must work with both.
void KivoImagePickerHandler::CleanupMemory(std::function<void()> then) {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    if (!gm || !gm->isActiveAndEnabled()) {
        Resources::UnloadUnusedAssets();
        if (then) then();
        return;
    }
    gm->StartRoutine(CleanupMemoryCo(std::move(then)), "CleanupMemory");
}

void KivoImagePickerHandler::CleanupLastLoadedImage() { state().lastLoadedImage = {}; }

// Drops the pending callbacks without calling them, along with the picker, the last image and the
// loading ID.
void KivoImagePickerHandler::Reset() { state() = State{}; }

void KivoImagePickerHandler::DeleteCustomImages() {
    // Collects the final names, not the temporary ones: four background files and the card back,
    // five in all.
    std::vector<std::string> names;
    for (const char* word : {LANDSCAPE_WORD, PORTRAIT_WORD})
        for (bool thumbnail : {false, true}) names.push_back(BackgroundFileName(word, thumbnail, false));
    names.emplace_back(KivoCustomCardBackDefinition::CUSTOM_CARD_BACK_FILE_NAME);
    for (const std::string& name : names) {
        // The try sits inside the loop so that one file that cannot be removed does not keep the
        // others from being deleted.
        try {
            const std::string path = PersistentFilePath(name);
            if (Exists(path)) std::filesystem::remove(path);
        } catch (const std::exception& e) {
            KivoLogger::LogException(e);
        }
    }
}

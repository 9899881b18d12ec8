#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/render/Texture.h"

class Material;
class KivoIImagePickerLogic;

/// Where a picked photo sits inside a target frame: its size in frame widths and heights, a turn
/// in quarters, and how far it is moved. Identity shows the photo exactly over the frame.
struct KivoImagePickerCropTransformation {
    Vector2 scale{1, 1};
    float rotation = 0;
    Vector2 offset{0, 0};

    static const KivoImagePickerCropTransformation DEFAULT_TRANSFORMATION;

    /// The photo lies on its side (a turn of 90 or 270 degrees).
    bool IsQuarterTurned() const;
    bool operator==(const KivoImagePickerCropTransformation&) const = default;
};

/// What the cropper needs: the picked photo and the crop for each orientation.
class KivoImagePickerCropParams {
  public:
    Shared<Texture> previewImage;
    std::string sourceImagePath;
    KivoImagePickerCropTransformation portraitTransformation;
    KivoImagePickerCropTransformation landscapeTransformation;

    KivoImagePickerCropParams(Shared<Texture> image, std::string sourcePath,
                              const KivoImagePickerCropTransformation& portrait,
                              const KivoImagePickerCropTransformation& landscape);
    /// One crop for both orientations.
    KivoImagePickerCropParams(Shared<Texture> image, std::string sourcePath,
                              const KivoImagePickerCropTransformation& both);
};

/// The two files a pick delivers, as "file://" links: the original and its smaller copy.
struct KivoImagePickerFiles {
    std::string originalFileName;
    std::string previewFileName;
};

class KivoImagePickerResults {
  public:
    KivoImagePickerFiles pickedFiles;
    Shared<Texture> previewTexture;
};

/// Takes a photo from the device's gallery and turns it into the custom card back or the custom
/// background: the pick, then (after the framing screens) the crop through a cropping material
/// into files of the persistent data folder. At most one pick runs; each callback is taken out
/// before it is called, so every answer is delivered once.
class KivoImagePickerHandler {
  public:
    using OnImagePickedCB = std::function<void(const std::string& sourcePath, const std::string& previewPath)>;
    using OnImagePickFailedCB = std::function<void(const std::string& message)>;
    using OnImageLoadedCB = std::function<void(const KivoImagePickerResults& results)>;
    using OnPermissionFailedCB = std::function<void()>;
    using OnCustomImageCreated = std::function<void(bool created)>;

    static constexpr const char* DEFAULT_OUTPUT_NAME = "temp_raw_image.png";
    static constexpr const char* TEMP_FILE_FORMAT = "{0}_temp";
    static constexpr const char* DEFAULT_FILE_FORMAT = "file://{0}";
    static constexpr const char* CROP_MAT_HORIZONTAL_SCALE_NAME = "_MainTexHorizontalScale";
    static constexpr const char* CROP_MAT_VERTICAL_SCALE_NAME = "_MainTexVerticalScale";
    static constexpr const char* CROP_MAT_ROTATION_NAME = "_MainTexRotation";
    static constexpr const char* CROP_MAT_HORIZONTAL_OFFSET_NAME = "_MainTexHorizontalOffset";
    static constexpr const char* CROP_MAT_VERTICAL_OFFSET_NAME = "_MainTexVerticalOffset";
    static constexpr const char* BACKGROUND_CROPPER_MATERIAL_NAME = "Materials/CustomCardBackAssets/BackgroundCropping";
    static constexpr const char* CARD_BACK_CROPPER_MATERIAL_PHONE_NAME =
        "Materials/CustomCardBackAssets/CardBackCropping_Phone";
    static constexpr const char* CARD_BACK_CROPPER_MATERIAL_TABLET_NAME =
        "Materials/CustomCardBackAssets/CardBackCropping_Tablet";
    static constexpr int MAX_TEXURE_SIZE = 4096;
    static constexpr int CUSTOM_CARD_BACK_WIDTH = 102;
    static constexpr int CUSTOM_CARD_BACK_HEIGHT = 152;
    static constexpr int THUMBNAIL_SIZE = 256;
    static constexpr const char* GENERATED_IMAGE_NAME = "ImagePickerCustomGeneratedImage";

    /// The platform's side, made on first use.
    static KivoIImagePickerLogic& imagePickerLogic();
    static const Shared<Texture>& lastLoadedImage() { return state().lastLoadedImage; }

    /// With the largest picture the device can hold, capped at MAX_TEXURE_SIZE.
    static void PickImage(const std::string& title, OnImageLoadedCB onSuccess, OnImagePickFailedCB onFailure,
                          OnPermissionFailedCB onPermissionFailed);
    static void PickImage(const std::string& title, int maxSize, OnImageLoadedCB onSuccess,
                          OnImagePickFailedCB onFailure, OnPermissionFailedCB onPermissionFailed);

    static void CropAndSaveCustomBackground(const KivoImagePickerCropParams& params, OnCustomImageCreated onCreated);
    static void CropAndSaveCustomCardBack(const KivoImagePickerCropParams& params, OnCustomImageCreated onCreated);

    /// The crop that fits a photo of `imageSize` into a frame of `displaySize`: a frame taller
    /// than wide shows it at the frame's height, any other at the frame's width.
    static KivoImagePickerCropTransformation GetBestFitCropTransformation(Vector2 displaySize, Vector2 imageSize);
    static void UpdateCropperMaterialProperties(Material& material, const KivoImagePickerCropTransformation& t);

    /// Draws `source` through `material` into a new texture of that size, readable.
    static Shared<Texture> CreateCustomImage(const Shared<Texture>& source, Material& material, TextureFormat format,
                                             int width, int height);
    static Shared<Texture> CreateCustomImage(const Shared<Texture>& source, Material& material,
                                             const KivoImagePickerCropTransformation& t, TextureFormat format,
                                             int width, int height);
    /// A 256 x 256 thumbnail that fills the square.
    static Shared<Texture> CreatePreviewThumbnail(const Shared<Texture>& image, Material& material);
    static Shared<Texture> CreatePreviewThumbnail(const Shared<Texture>& image, Material& material,
                                                  const KivoImagePickerCropTransformation& t);

    static void CleanupLastLoadedImage();
    /// Forgets the pick in progress and the platform's side (between runs of the app in one process).
    static void Reset();
    /// Removes every custom photo file; a file that cannot go is logged and the others still tried.
    static void DeleteCustomImages();

    /// The cropping that the device's logic runs; public for the logic that owns the platform side.
    static void CropCustomCardBackEngine(const KivoImagePickerCropParams& params, OnCustomImageCreated onCreated);
    static void CropCustomBackgroundEngine(const KivoImagePickerCropParams& params, OnCustomImageCreated onCreated);

    /// Full path of a file of the persistent data folder; empty without one.
    static std::string PersistentFilePath(const std::string& name);
    /// The custom background file of an orientation word ("ls", "por"), optionally its thumbnail
    /// and optionally under its temporary name.
    static std::string BackgroundFileName(const std::string& orientation, bool thumbnail, bool temporary);

    // The answers of a pick, as the logic hands them on.
    static void OnImagePicked(const std::string& sourcePath, const std::string& previewPath);
    static void OnImagePickFailed(const std::string& message);
    /// Takes the pick's spinner down while the pick goes on, for a screen that asks the user something.
    static void DismissLoadingScreen();

  private:
    struct State {
        std::unique_ptr<KivoIImagePickerLogic> _imagePickerLogic;
        OnImageLoadedCB onImageLoadedCB;
        OnImagePickFailedCB onImageLoadFailedCB;
        uint32_t loadingID = 0;
        Shared<Texture> lastLoadedImage;
    };
    static State& state();
    static void ShowLoadingScreen();
    static void OnImageDownloaded(const Shared<Texture>& texture, const KivoImagePickerFiles& files);
    static void CropAndSaveImage(const KivoImagePickerCropParams& params, OnCustomImageCreated onCreated,
                                 void (KivoIImagePickerLogic::*create)(const KivoImagePickerCropParams&,
                                                                       OnCustomImageCreated));
    static void CleanupMemory(std::function<void()> then);
};

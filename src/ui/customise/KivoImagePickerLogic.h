#pragma once
#include <string>

#include "ui/customise/KivoImagePickerHandler.h"

/// The platform's half of the image picker: permissions, the gallery and the cropping.
class KivoIImagePickerLogic {
  public:
    using OnImagePickedCB = KivoImagePickerHandler::OnImagePickedCB;
    using OnImagePickFailedCB = KivoImagePickerHandler::OnImagePickFailedCB;
    using OnCustomImageCreated = KivoImagePickerHandler::OnCustomImageCreated;

    virtual ~KivoIImagePickerLogic() = default;
    virtual bool HasPermissions() = 0;
    virtual bool CanAskForPermissions() = 0;
    virtual void Show(const std::string& title, int maxSize, const std::string& outputFileName,
                      OnImagePickedCB onPicked, OnImagePickFailedCB onFailed) = 0;
    virtual void OnImagePicked(const std::string& sourcePath, const std::string& previewPath) = 0;
    virtual void OnImagePickerFailed(const std::string& message) = 0;
    virtual void CreateCustomCardBack(const KivoImagePickerCropParams& params, OnCustomImageCreated onCreated) = 0;
    virtual void CreateCustomBackground(const KivoImagePickerCropParams& params, OnCustomImageCreated onCreated) = 0;
};

/// The device's photo picker behind the bridge; crops with the engine's renderer. Answers of the
/// picker may come on any thread and are moved to the main thread first.
class KivoAndroidImagePickerLogic : public KivoIImagePickerLogic {
  public:
    static constexpr const char* ANDROID_PICKER_CLASS_NAME = "com.quenby.kivonativeandroidutils.KivoImagePicker";

    bool HasPermissions() override { return true; }
    bool CanAskForPermissions() override { return false; }
    void Show(const std::string& title, int maxSize, const std::string& outputFileName, OnImagePickedCB onPicked,
              OnImagePickFailedCB onFailed) override;
    void OnImagePicked(const std::string& sourcePath, const std::string& previewPath) override;
    void OnImagePickerFailed(const std::string& message) override;
    void CreateCustomCardBack(const KivoImagePickerCropParams& params, OnCustomImageCreated onCreated) override;
    void CreateCustomBackground(const KivoImagePickerCropParams& params, OnCustomImageCreated onCreated) override;

  private:
    OnImagePickedCB onImagePickedCB;
    OnImagePickFailedCB onImageLoadFailedCB;
};

/// A platform without a picker: every pick fails at once and nothing is cropped.
class KivoUnsupportedImagePickerLogic : public KivoIImagePickerLogic {
  public:
    bool HasPermissions() override { return true; }
    bool CanAskForPermissions() override { return true; }
    void Show(const std::string& title, int maxSize, const std::string& outputFileName, OnImagePickedCB onPicked,
              OnImagePickFailedCB onFailed) override;
    void OnImagePicked(const std::string&, const std::string&) override {}
    void OnImagePickerFailed(const std::string&) override {}
    void CreateCustomCardBack(const KivoImagePickerCropParams& params, OnCustomImageCreated onCreated) override;
    void CreateCustomBackground(const KivoImagePickerCropParams& params, OnCustomImageCreated onCreated) override;
};

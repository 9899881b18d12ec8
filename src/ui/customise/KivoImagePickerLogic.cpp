/*
 * Bridges the picker's two platform variants and the shared handler. On Android, Show keeps the
 * callbacks and starts the Java picker; its answer comes back through OnImagePicked or
 * OnImagePickerFailed, which pass it to the main thread. Cropping goes straight back to the
 * handler's engine code. The unsupported variant answers with a failure inside the call itself.
 */
#include "ui/customise/KivoImagePickerLogic.h"

#include "core/threading/KivoThreadManager.h"
#include "platform/JavaBridge.h"

void KivoAndroidImagePickerLogic::Show(const std::string& title, int maxSize, const std::string& outputFileName,
                                       OnImagePickedCB onPicked, OnImagePickFailedCB onFailed) {
    // Both callbacks are stored before the picker starts, since its answer is delivered through
    // copies of them.
    onImagePickedCB = std::move(onPicked);
    onImageLoadFailedCB = std::move(onFailed);
    Shared<JavaClass> picker = JavaBridge::FindClass(ANDROID_PICKER_CLASS_NAME);
    picker->CallStatic("Show", {JavaValue(title), JavaValue(static_cast<int32_t>(maxSize)), JavaValue(outputFileName)});
}

void KivoAndroidImagePickerLogic::OnImagePicked(const std::string& sourcePath, const std::string& previewPath) {
    // The answer may come on the picker's own thread; the callback is copied so that nothing of
    // this object is touched there.
    KivoThreadManager::ExecuteOnMainThread([callback = onImagePickedCB, sourcePath, previewPath] {
        // Calling an empty std::function throws, so a pick without a callback is dropped here.
        if (callback) callback(sourcePath, previewPath);
    });
}

void KivoAndroidImagePickerLogic::OnImagePickerFailed(const std::string& message) {
    KivoThreadManager::ExecuteOnMainThread([callback = onImageLoadFailedCB, message] {
        if (callback) callback(message);
    });
}

void KivoAndroidImagePickerLogic::CreateCustomCardBack(const KivoImagePickerCropParams& params,
                                                       OnCustomImageCreated onCreated) {
    KivoImagePickerHandler::CropCustomCardBackEngine(params, std::move(onCreated));
}

void KivoAndroidImagePickerLogic::CreateCustomBackground(const KivoImagePickerCropParams& params,
                                                         OnCustomImageCreated onCreated) {
    KivoImagePickerHandler::CropCustomBackgroundEngine(params, std::move(onCreated));
}

void KivoUnsupportedImagePickerLogic::Show(const std::string&, int, const std::string&, OnImagePickedCB,
                                           OnImagePickFailedCB onFailed) {
    // The failure arrives before Show returns, so the caller's state must be ready by then.
    if (onFailed) onFailed("Unsupported platform!");
}

void KivoUnsupportedImagePickerLogic::CreateCustomCardBack(const KivoImagePickerCropParams&,
                                                           OnCustomImageCreated onCreated) {
    // False tells the caller that no file was written.
    if (onCreated) onCreated(false);
}

void KivoUnsupportedImagePickerLogic::CreateCustomBackground(const KivoImagePickerCropParams&,
                                                             OnCustomImageCreated onCreated) {
    if (onCreated) onCreated(false);
}

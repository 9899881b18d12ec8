/*
 * Builds notifications whose user info carries a launch code and the request id, with an optional
 * large icon made from a texture. For a custom image, BuildNotificationImage loads the texture,
 * has SaveReadOnlyTextureToPNG write it and passes the file path on to GenerateNotification. A
 * picture that fails yields an empty path, which GenerateNotification replaces with the default
 * icon, so the notification is still built. A map kept for the run remembers which texture each
 * path holds and saves repeated writes.
 */
#include "services/notifications/TavoNotificationManager.h"

#include <filesystem>

#include "core/logging/KivoLogger.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Files.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"

REFLECT(TavoNotificationManager) { r.OwnNode(false); }

namespace {

// Without a manager instance the icon name is empty text instead of a null dereference.
std::string DefaultLargeIcon() {
    Ref<KivoNotificationManager> manager = KivoNotificationManager::instance();
    return manager ? manager->DefaultIconName() : std::string();
}

std::string DefaultSmallIcon() {
    Ref<KivoNotificationManager> manager = KivoNotificationManager::instance();
    return manager ? manager->DefaultSmallIconName() : std::string();
}

}  // namespace

std::map<std::string, std::string>& TavoNotificationManager::destinationPathToUniqueTextureId() {
    static std::map<std::string, std::string> paths;
    // The static initializer makes the registration happen once, however often the map is asked
    // for. After a reset the map is empty, so pictures are written again even if their files
    // exist.
    static const bool resets = (StaticReset::Register([] { paths.clear(); }), true);
    (void)resets;
    return paths;
}

KivoNotification TavoNotificationManager::GenerateNotification(int32_t requestCode, const std::string& code,
                                                               const std::string& channel, const std::string& title,
                                                               const std::string& body, const std::string& action,
                                                               const DateTime& fireDate, const std::string& largeIcon) {
    if (code.empty()) throw ArgumentNullException("code");
    KivoNotificationUserInfo info;
    // The code itself is the key and true its value: code "abc" with request 7 gives abc = true
    // and KEY_NOTIFICATION_ID = 7.
    info.Add(code, true);
    info.Add(KEY_NOTIFICATION_ID, requestCode);
    return KivoNotification(requestCode, -1, channel, title, body, fireDate, DefaultSmallIcon(),
                            largeIcon.empty() ? DefaultLargeIcon() : largeIcon, action, 1,
                            KivoNotification::RepeatInterval::NoRepeat, std::move(info));
}

KivoNotification TavoNotificationManager::GenerateNotificationWithCustomImage(
    int32_t requestCode, const std::string& code, const std::string& channel, const std::string& title,
    const std::string& body, const std::string& action, const DateTime& fireDate, const std::string& largeIconUniqueId,
    const std::string& largeIconFileName, const LoadAsset& load, const UnloadAsset& unload) {
    // GenerateNotification makes the same check, but only after the asset would have been loaded
    // and a file written; checking here avoids that work.
    if (code.empty()) throw ArgumentNullException("code");
    std::string icon = BuildNotificationImage(largeIconUniqueId, largeIconFileName, 0, load, unload);
    return GenerateNotification(requestCode, code, channel, title, body, action, fireDate, icon);
}

std::string TavoNotificationManager::BuildNotificationImage(const std::string& uniqueTextureId,
                                                            const std::string& fileName, int, const LoadAsset& load,
                                                            const UnloadAsset& unload) {
    try {
        Files* files = Files::current();
        if (!files) return {};
        files->CreateFolder(ATTACHMENTS_FOLDER);
        const std::string relative = std::string(ATTACHMENTS_FOLDER) + "/" + fileName + ".png";
        const std::string path = files->PathOf(relative);
        auto& written = destinationPathToUniqueTextureId();
        // Reuse needs all three: a known path, the same id and a file that still exists. If
        // texture A and then B are saved as "boss", the path maps to B, so asking for A again
        // rewrites the file.
        if (auto it = written.find(path);
            it != written.end() && it->second == uniqueTextureId && files->Exists(relative))
            return path;
        // A missing loader is treated like one that returns nothing. The unload guard is created
        // only after this check, so unload does not run when no texture came back.
        Shared<Texture> texture = load ? load() : nullptr;
        if (!texture) {
            KivoLogger::LogError("Notifications: no texture found");
            return {};
        }
        // Whatever happens next, a loaded asset is let go of.
        struct Unload {
            const UnloadAsset& action;
            // Destructors are noexcept by default, so an exception escaping the unload action here
            // would end the program; the call therefore goes through Guarded.
            ~Unload() {
                if (action) Guarded("BuildNotificationImage", [&] { action(); });
            }
        } unloadOnExit{unload};
        // Either side alone can exceed the limit: 256x256 passes, 257x100 is refused. The early
        // return still triggers the unload.
        if (texture->width() > MAX_IMAGE_SIZE || texture->height() > MAX_IMAGE_SIZE) {
            KivoLogger::LogError(Format("notification texture is too large {0}x{1}. It should be 256x256 or smaller.",
                                        texture->width(), texture->height()));
            return {};
        }
        // Must come before the map entry: a failed write throws, and the path is then not recorded
        // as holding this texture.
        SaveReadOnlyTextureToPNG(texture, path);
        written[path] = uniqueTextureId;
        return path;
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
        return {};
    }
}

void TavoNotificationManager::SaveReadOnlyTextureToPNG(const Shared<Texture>& texture,
                                                       const std::string& destinationPath) {
    const int width = texture->width(), height = texture->height();
    Shared<RenderTarget> target = RenderTarget::GetTemporary(width, height, 0, TextureFormat::RGBA32);
    // Runs on every exit, including a throw while reading or encoding. The target is deactivated
    // before it goes back to the pool, so that no released target stays active.
    struct Restore {
        Shared<RenderTarget>& target;
        ~Restore() {
            RenderTarget::SetActive(nullptr);
            RenderTarget::ReleaseTemporary(target);
        }
    } restore{target};
    RenderTarget::Blit(texture, target);
    Shared<Texture> copy = Texture::Create(width, height, TextureFormat::RGBA32, false);
    RenderTarget::SetActive(target);
    target->ReadPixels(Rect(0, 0, float(width), float(height)), *copy, 0, 0);
    copy->Apply();
    std::vector<uint8_t> png = copy->EncodeToPNG();
    // The view is given an explicit length because PNG data contains zero bytes, which would cut
    // off a C string. BuildNotificationImage turns the exception below into a log entry and an
    // empty path.
    if (!Files::WriteAtomic(destinationPath, std::string_view(reinterpret_cast<const char*>(png.data()), png.size())))
        throw IOException("The notification picture could not be written to " + destinationPath);
}

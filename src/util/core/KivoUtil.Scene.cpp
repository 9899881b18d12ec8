/*
 * Walks and switches nodes of the scene tree, builds their path names, and saves pictures from the
 * screen, a camera or a texture. The tree walks go depth first and put a parent before its
 * children. The camera screenshot and the texture export share one atomic write, which throws on
 * failure. The export turns that into a callback with false, while the screenshot lets it reach
 * its caller.
 */
#include <filesystem>

#include "core/logging/KivoLogger.h"
#include "engine/render/Camera.h"
#include "engine/render/FileIO.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"

namespace {

void AddTree(Node& node, std::vector<Ref<Node>>& out) {
    // Inactive nodes are included, unlike in AddActiveTree.
    out.emplace_back(&node);
    for (Node* child : node.children()) AddTree(*child, out);
}

// Below an inactive object nothing is active in the hierarchy.
void AddActiveTree(Node& node, std::vector<Ref<Node>>& out) {
    if (!node.activeInHierarchy()) return;
    out.emplace_back(&node);
    for (Node* child : node.children()) AddActiveTree(*child, out);
}

// Written aside, synced and renamed, as every file of the data folder is: a full disk or a crash
// leaves the picture that was there whole.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string error;
    // WriteAtomic reports failure through its result and an error text; this turns it into an
    // exception that carries the text.
    if (!FileIO::WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error))
        throw IOException(error);
}

}  // namespace

// Collects each root that is active in the hierarchy together with its active descendants, so the
// list holds more than the roots themselves.
std::vector<Ref<Node>> KivoUtil::GetAllRootSceneObjectsInScene() {
    std::vector<Ref<Node>> out;
    SceneManager& scenes = SceneManager::instance();
    for (size_t i = 0; i < scenes.sceneCount(); ++i)
        for (Node* root : scenes.GetSceneAt(i).rootNodes()) AddActiveTree(*root, out);
    return out;
}

std::vector<Ref<Node>> KivoUtil::GetAllSceneObjectsInScene() {
    std::vector<Ref<Node>> out;
    for (const Ref<Node>& root : GetAllRootSceneObjectsInScene()) AddTree(*root, out);
    return out;
}

std::string KivoUtil::GetFullPath(const Transform* transform) {
    std::string builder;
    return GetFullPath(transform, builder);
}

// The path goes in front of whatever the builder already holds, so a suffix can be prepared
// beforehand. A null transform leaves the builder unchanged.
std::string& KivoUtil::GetFullPath(const Transform* transform, std::string& builder) {
    if (!transform) return builder;
    std::string path;
    // Climbs from the node to the root and puts each name in front: "C", then "B/C", then "A/B/C".
    // The check for an empty path avoids a slash at the end.
    for (const Transform* t = transform; t; t = t->parent()) path = t->node().name() + (path.empty() ? "" : "/") + path;
    builder.insert(0, path);
    return builder;
}

Transform* KivoUtil::GetRootTransform(Transform* transform) {
    if (!transform) return nullptr;
    while (transform->parent()) transform = transform->parent();
    return transform;
}

void KivoUtil::SetObjectsActive(const std::vector<Ref<Node>>& objects, bool active) {
    for (const Ref<Node>& node : objects)
        if (node) node->SetActive(active);
}

// With active set to false the two lists swap roles. The second list is handled last, so a node
// that is in both ends up with !active.
void KivoUtil::SetActiveAndInactiveObjects(const std::vector<Ref<Node>>& toActivate,
                                           const std::vector<Ref<Node>>& toDeactivate, bool active) {
    SetObjectsActive(toActivate, active);
    SetObjectsActive(toDeactivate, !active);
}

Node* KivoUtil::CreateNode(std::string_view name, Node* parent) { return Node::Create(std::string(name), parent); }

bool KivoUtil::TakeScreenshot(const std::string& fileName, int) {
    // The engine captures the last frame at the screen's own size.
    return Graphics::Screenshot(fileName);
}

// Renders the camera once into an offscreen target of its own pixel size, copies the pixels into a
// texture and writes them as PNG. The file is written before the call returns.
void KivoUtil::TakeScreenshot(Camera& camera, const std::string& fileName) {
    int width = camera.pixelWidth(), height = camera.pixelHeight();
    Shared<RenderTarget> target = RenderTarget::Create(width, height, 24);
    // The camera's target and the globally active target are separate settings; both are
    // remembered here so that both can be put back.
    Shared<RenderTarget> previousTarget = camera.targetTexture;
    Shared<RenderTarget> previousActive = RenderTarget::active();
    camera.targetTexture = target;
    Shared<Texture> picture = Texture::Create(width, height);
    camera.Render();
    RenderTarget::SetActive(target);
    target->ReadPixels(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), *picture, 0, 0);
    // Restored before encoding and writing, so a failed write leaves the camera drawing to its
    // usual target.
    camera.targetTexture = previousTarget;
    RenderTarget::SetActive(previousActive);
    WriteBytes(fileName, picture->EncodeToPNG());
}

// The extension follows the format whatever the path says: "shot.tmp" saved as PNG is written to
// "shot.png". EXR always ends in the catch block, with an error logged and the callback given
// false.
void KivoUtil::SaveOutImage(const std::string& path, KivoImageFormats format, const Texture& texture,
                            const Delegate<void(bool)>& callback) {
    try {
        std::filesystem::path file(path);
        file.replace_extension(format == KivoImageFormats::EXR   ? ".exr"
                               : format == KivoImageFormats::PNG ? ".png"
                                                                 : ".jpg");
        std::vector<uint8_t> bytes;
        if (format == KivoImageFormats::EXR) throw NotSupportedException("EXR images cannot be written here");
        bytes = format == KivoImageFormats::PNG ? texture.EncodeToPNG() : texture.EncodeToJPG(100);
        WriteBytes(file.string(), bytes);
    } catch (const std::exception& e) {
        KivoLogger::LogError(e.what());
        DelegateExtensions::InvokeNullCheck(callback, false);
        return;
    }
    // Called outside the try block, so an exception thrown by the callback isn't taken for a
    // failed save and reported a second time with false.
    DelegateExtensions::InvokeNullCheck(callback, true);
}

void KivoUtil::MakeReadonly(Texture* texture) {
    if (!texture) return;
    try {
        texture->Apply(false, true);
    } catch (const std::exception&) {
        // Already unreadable, or nothing to upload: either way it is as asked.
    }
}

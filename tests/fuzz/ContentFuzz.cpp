// Content markup through the real loader: one file, a template, scene or data asset, that may
// use the shipped styles, templates and texts. The copy is made under an inactive holder, so the
// tree is cloned but no behaviour runs.
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Fuzz.h"
#include "engine/base/Xml.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"

namespace {
constexpr const char* kPath = "fuzz/input";

const std::filesystem::path& Root() {
    static const std::filesystem::path root = [] {
        auto r = std::filesystem::temp_directory_path() / ("corvane-fuzz-content-" + std::to_string(getpid()));
        std::filesystem::create_directories(r / "fuzz");
        // The input's folder comes first; the shipped content supplies what it refers to.
        Resources::SetRoots({r.string(), CORVANE_SOURCE_DIR "/content", CORVANE_SOURCE_DIR "/build/content"});
        ContentLoader::instance().Reload();
        return r;
    }();
    // Registered once the path is made, so that it runs before the path is destroyed at exit.
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ignored;
                                          std::filesystem::remove_all(root, ignored);
                                      }) == 0;
    (void)removedAtExit;
    return root;
}

/// A scene of its own for each input, made active while it lives.
struct ScratchScene {
    SceneManager& scenes = SceneManager::instance();
    Scene& scene = scenes.CreateScene("fuzz");
    Scene& was = scenes.activeScene();
    ScratchScene() { scenes.SetActiveScene(scene); }
    ~ScratchScene() {
        scenes.SetActiveScene(was);
        scenes.UnloadScene(scene);
        scenes.EndOfFrame();
    }
};

void LoadTemplate() {
    auto tpl = ContentLoader::instance().LoadTemplate(kPath);
    ScratchScene scratch;
    Node* holder = Node::Create("holder");
    holder->SetActive(false);
    (void)Instantiate(*tpl, holder);
    DestroyImmediate(holder);
}

void LoadScene() {
    ScratchScene scratch;
    ContentLoader::instance().BuildScene(scratch.scene, kPath);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    auto text = fuzz::Text(data, size);
    std::ofstream(Root() / (std::string(kPath) + ".xml"), std::ios::binary | std::ios::trunc) << text;
    // The root element says what kind of file it is, as when the whole content is checked.
    XmlDocument doc;
    if (!doc.Load(text) || !doc.root()) return 0;
    std::string kind(doc.root().name());
    try {
        if (kind == "Scene")
            LoadScene();
        else if (kind == "Template")
            LoadTemplate();
        else
            (void)ContentLoader::instance().LoadDataAsset(kPath, DataAsset::StaticType());
    } catch (const std::exception&) {
        // refused, as the engine's resource loading refuses it (logged there)
    }
    return 0;
}

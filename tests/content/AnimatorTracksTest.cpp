// Every animator that a template carries can drive what its clips animate: a track whose path or
// component is not under the animator's node binds to nothing, and its motion silently never plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/base/Log.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "platform/DesktopPlugins.h"
#include "support/Testing.h"

namespace {

// The content path of every template file, without its extension; the engine's own fixtures left out.
std::vector<std::string> TemplatePaths() {
    std::vector<std::string> out;
    const auto root = SourcePath("content");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
        const std::string rel = std::filesystem::relative(entry.path(), root).generic_string();
        if (rel.starts_with("tests/")) continue;
        std::ifstream in(entry.path());
        std::string head(512, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<size_t>(in.gcount()));
        // The root element comes after any comments.
        size_t at = 0;
        while ((at = head.find('<', at)) != std::string::npos && head.compare(at, 4, "<!--") == 0)
            at = head.find("-->", at) == std::string::npos ? std::string::npos : head.find("-->", at) + 3;
        if (at != std::string::npos && head.compare(at, 9, "<Template") == 0)
            out.push_back(rel.substr(0, rel.size() - 4));
    }
    return out;
}

}  // namespace

TEST(AnimatorTracks, EveryClipOfATemplatesAnimatorBindsUnderIt) {
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    DesktopPlugins::Install();
    // A track that binds to nothing says so once, as a warning; that is what this looks for.
    std::set<std::string> unbound;
    std::string where;
    const int sink = Log::AddSink([&](const LogEntry& e) {
        if (e.level == LogLevel::Warning && e.message.find("cannot bind") != std::string::npos)
            unbound.insert(where + ": " + e.message);
    });
    size_t animators = 0;
    for (const std::string& path : TemplatePaths()) {
        std::unique_ptr<Template> tpl;
        try {
            tpl = ContentLoader::instance().LoadTemplate(path);
            if (!tpl || tpl->empty()) continue;
        } catch (const std::exception&) {
            continue;  // the whole-content check reports templates that fail to load
        }
        for (Animator* animator : tpl->root().GetComponentsInChildren<Animator>(true)) {
            Shared<AnimatorController> controller = animator ? animator->controller() : nullptr;
            if (!controller) continue;
            ++animators;
            where = path + " (" + animator->node().name() + ")";
            AnimationBinding binding(animator->node());
            for (const Shared<AnimationClip>& clip : controller->animationClips())
                if (clip) binding.TracksOf(*clip);
        }
    }
    Log::RemoveSink(sink);
    EXPECT_GT(animators, 0u);
    for (const std::string& problem : unbound) ADD_FAILURE() << problem;
    SceneManager::instance().Reset();
    Resources::SetRoots({"content", "build/content"});
    ContentLoader::instance().Reload();
}

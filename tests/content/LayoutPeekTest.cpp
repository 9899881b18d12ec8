// A layout variant's template tells its layout from its file, as the tree made from it would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ContentLoader.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "platform/DesktopPlugins.h"
#include "support/Testing.h"
#include "ui/views/KivoMultiLayoutUI.h"

TEST(LayoutPeek, EveryVariantInTheContentReadsTheLayoutItsTreeGives) {
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    DesktopPlugins::Install();
    const std::filesystem::path content = SourcePath("content");
    int peeked = 0;
    // What the first pass learned, kept as path, type and layout. It holds no pointer into a
    // template, because the cache is cleared before the second pass reads these entries.
    struct Told {
        std::string path;
        const TypeInfo* type;
        KivoLayout layout;
    };
    std::vector<Told> told;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
        if (entry.path().extension() != ".xml") continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A cheap look at the raw text spares loading files that can't hold a layout variant.
        if (text.find("_layoutType") == std::string::npos || text.find("<Template") == std::string::npos) continue;
        std::string path = std::filesystem::relative(entry.path(), content).replace_extension().generic_string();
        if (path.starts_with("tests/")) continue;
        Shared<Template> tpl = Template::Load(path);
        ASSERT_TRUE(tpl && !tpl->empty()) << path;
        for (Component* c : tpl->root().GetComponents<Component>()) {
            auto* element = dynamic_cast<KivoIMultiLayoutElement*>(c);
            if (!element) continue;
            // An empty peek means that the template doesn't tell its layout for this component, so
            // the next one is tried. The first that does tell ends the search, which leaves at
            // most one entry per template.
            const std::optional<KivoLayout> peek = kivo_multilayout_detail::PeekLayout(*tpl, c->typeInfo());
            if (!peek) continue;
            ++peeked;
            EXPECT_EQ(*peek, element->layoutType()) << path << ": " << c->typeInfo().name();
            told.push_back({path, &c->typeInfo(), element->layoutType()});
            break;
        }
    }
    // Nearly all of them say it plainly.
    EXPECT_GT(peeked, 200);
    // Loaded afresh, before its tree is made, a template is read from the text its loader parsed.
    Resources::ClearCache();
    int fromSource = 0;
    for (const Told& t : told) {
        Shared<Template> tpl = Template::Load(t.path);
        ASSERT_TRUE(tpl) << t.path;
        // A template without source text can't show the case under test and is passed over; the
        // minimum after the loop keeps the test from passing on skipped templates alone.
        if (!tpl->source()) continue;
        ++fromSource;
        // The order matters. The peek comes while the source is still held, and `built` then
        // proves that it made no tree. Only afterwards may `empty` be asked, since the source is
        // gone once it has answered.
        EXPECT_EQ(kivo_multilayout_detail::PeekLayout(*tpl, *t.type), t.layout) << t.path;
        EXPECT_FALSE(tpl->built()) << t.path;
        ASSERT_FALSE(tpl->empty()) << t.path;
        EXPECT_EQ(tpl->source(), nullptr) << t.path;
    }
    EXPECT_GT(fromSource, 200);
    SceneManager::instance().Reset();
    Resources::SetRoots({"content", "build/content"});
    ContentLoader::instance().Reload();
}

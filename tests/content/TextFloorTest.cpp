// Texts drawn inside a scaled picture still read at the smallest size the look allows.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/content/ContentLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Label.h"
#include "platform/DesktopPlugins.h"
#include "support/Testing.h"

namespace {

// Canvas units of the 2048-unit canvas: the look's floor for any text.
constexpr float kSmallestText = 52;

/// The size a label can end at on the canvas: the least its fitting may take it to, times every
/// scale between it and the template's root.
float SmallestDrawn(const Label& label, const Node& root) {
    float size = label.autoSize() ? label.minSize() : label.fontSize();
    for (const Node* n = &label.node(); n && n != &root; n = n->parent()) size *= n->transform().localScale().y;
    return size;
}

}  // namespace

// Layouts that draw a part of themselves smaller (the how-to-play pictures, the community event's tiers
// over a round's results) or fit a text to a narrow box (the garden's time left).
TEST(TextFloor, WordsInScaledOrFittedPartsStayReadable) {
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    DesktopPlugins::Install();
    for (const char* path :
         {"ui/views/help/HowToPlayPhonePortrait", "ui/views/help/HowToPlayPhoneLandscape",
          "ui/views/help/HowToPlayTablet", "liveops/community/ResultsHeader", "events/garden/screen/HeaderLandscape"}) {
        Shared<Template> tpl = Template::Load(path);
        ASSERT_TRUE(tpl && !tpl->empty()) << path;
        int seen = 0;
        for (Label* label : tpl->root().GetComponentsInChildren<Label>(true)) {
            ++seen;
            EXPECT_GE(SmallestDrawn(*label, tpl->root()), kSmallestText) << path << ": " << label->node().name();
        }
        EXPECT_GT(seen, 0) << path;
    }
    // Parts whose other texts are hidden or drawn apart: the event prompt's smaller picture, where only its
    // year shows, the countdown under it being hidden; the months of the season badges popup.
    const std::pair<const char*, const char*> named[] = {
        {"events/hub/PromptLandscape", "year"},
        {"events/hub/PromptTablet", "year"},
        {"leagues/badges/BadgeCollectionPopupLayoutLandscape", "month"}};
    for (const auto& [path, name] : named) {
        Shared<Template> tpl = Template::Load(path);
        ASSERT_TRUE(tpl && !tpl->empty()) << path;
        int seen = 0;
        for (Label* label : tpl->root().GetComponentsInChildren<Label>(true))
            if (label->node().name() == name) {
                ++seen;
                EXPECT_GE(SmallestDrawn(*label, tpl->root()), kSmallestText) << path << ": " << name;
            }
        EXPECT_GT(seen, 0) << path << ": " << name;
    }
    SceneManager::instance().Reset();
    Resources::SetRoots({"content", "build/content"});
    ContentLoader::instance().Reload();
}

/*
 * Loads labels from markup and checks which font they receive, either named by path or implied by
 * a style. The fixture puts a temporary folder ahead of the real content in the roots, so the
 * probe templates written here can refer to the fonts and styles found there. Teardown restores
 * the usual roots.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/ContentLoader.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/text/Font.h"
#include "engine/ui/Label.h"
#include "support/Testing.h"

namespace {
class MarkupFonts : public TempFolderTest {
  protected:
    void SetUp() override {
        Resources::SetRoots({temp.path().string(), SourcePath("content").string()});
        ContentLoader::instance().Reload();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
};
}  // namespace

TEST_F(MarkupFonts, EachFamilyOfTheGameLoadsByItsContentPath) {
    // Pairs the path as written in markup, without an extension, with the name the loaded font has
    // to report.
    struct Case {
        const char* path;
        const char* family;
    } cases[] = {
        {"fonts/Quicksand-Bold", "Quicksand Bold"},
        {"fonts/Inter", "Inter"},
        {"fonts/RobotoSlab", "Roboto Slab"},
        {"fonts/DejaVuSans", "DejaVu Sans"},
    };
    std::filesystem::create_directories(temp / "probe");
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::ofstream(temp / "probe/Text.xml", std::ios::trunc)
            << "<Template size=\"400,100\"><Label name=\"text\" font=\"" << c.path << "\" text=\"Aa\"/></Template>";
        // The same file is rewritten for each font, so the loader has to read it again before the
        // fetch.
        ContentLoader::instance().Reload();
        auto tpl = Template::Load("probe/Text");
        ASSERT_TRUE(tpl);
        Node* n = Instantiate(tpl);
        ASSERT_NE(n, nullptr);
        auto* label = n->GetComponentInChildren<Label>();
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(label->font());
        EXPECT_EQ(label->font()->name(), c.family);
        // A matching name alone would not show that the face has usable glyphs. The regular style
        // is requested even from the bold family, which must answer for it too.
        EXPECT_TRUE(label->font()->Face(FontStyle::Regular)->HasGlyph(U'A'));
    }
}

TEST_F(MarkupFonts, TheKitTitlesAndButtonsUseQuicksandBold) {
    std::filesystem::create_directories(temp / "probe");
    // No label names a font here, so whatever font it gets comes from its style.
    std::ofstream(temp / "probe/Titles.xml") << "<Template size=\"400,200\">"
                                                "<Label name=\"title\" style=\"title\" text=\"Aa\"/><Label "
                                                "name=\"button\" style=\"buttonText\" text=\"Aa\"/>"
                                                "<Label name=\"body\" style=\"body\" text=\"Aa\"/></Template>";
    auto tpl = Template::Load("probe/Titles");
    ASSERT_TRUE(tpl);
    Node* n = Instantiate(tpl);
    ASSERT_NE(n, nullptr);
    // A label without a font yields a placeholder name, so the body check holds whether that style
    // names another font or none.
    auto fontOf = [&](const char* name) {
        auto* label = n->Find(name)->GetComponent<Label>();
        return label->font() ? label->font()->name() : std::string("(default)");
    };
    EXPECT_EQ(fontOf("title"), "Quicksand Bold");
    EXPECT_EQ(fontOf("button"), "Quicksand Bold");
    EXPECT_NE(fontOf("body"), "Quicksand Bold");
}

/*
 * Writes a small markup template to a temporary folder, instantiates it and fires its buttons'
 * click events, checking that the operation text in each onClick reaches the right node. A
 * "#name." prefix picks another node of the template, and a bare operation acts on the button's
 * own. The fixture redirects the content roots for each test and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/controls/Button.h"
#include "support/Testing.h"

namespace {
class MarkupOperations : public TempFolderTest {
  protected:
    void SetUp() override { Resources::SetRoots({temp.path().string()}); }
    void TearDown() override {
        SceneManager::instance().Reset();
        // The roots go back before the reload, so that it runs against the usual folders and not
        // the temporary one.
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
};
}  // namespace

TEST_F(MarkupOperations, ButtonsShowAndHideNodesAndStartClips) {
    std::filesystem::create_directories(temp / "probe");
    std::ofstream(temp / "probe/Menu.xml") << "<Template transform=\"RectTransform\">"
                                              "<Node name=\"panel\"/>"
                                              "<Node name=\"fx\"><ClipPlayer attach=\"true\"/></Node>"
                                              "<Button name=\"hide\" onClick=\"#panel.SetActive(false)\"/>"
                                              "<Button name=\"show\" onClick=\"#panel.SetActive(true)\"/>"
                                              "<Button name=\"shine\" onClick=\"#fx.Play(shine)\"/>"
                                              "<Button name=\"idle\" onClick=\"#fx.Play\"/>"
                                              "<Button name=\"self\" onClick=\"SetActive(false)\"/>"
                                              "</Template>";
    ContentLoader::instance().Reload();
    auto tpl = Template::Load("probe/Menu");
    ASSERT_TRUE(tpl);
    Node* menu = Instantiate(tpl);
    ASSERT_NE(menu, nullptr);
    auto* player = menu->Find("fx")->GetComponent<ClipPlayer>();
    ASSERT_NE(player, nullptr);
    for (const char* name : {"idle", "shine"}) {
        auto clip = MakeShared<AnimationClip>();
        clip->setName(name);
        clip->setLength(1);
        player->AddClip(clip);
        // Only the first clip fills the empty default, so "idle" is what the argumentless
        // "#fx.Play" must start.
        if (!player->clip) player->clip = clip;
    }
    auto click = [&](const char* name) { menu->Find(name)->GetComponent<Button>()->onClick.Invoke(); };
    Node* panel = menu->Find("panel");

    // Hiding comes first: a panel already active would let the "show" check pass without the click
    // doing anything.
    click("hide");
    EXPECT_FALSE(panel->activeSelf());
    click("show");
    EXPECT_TRUE(panel->activeSelf());
    click("shine");
    EXPECT_TRUE(player->IsPlaying("shine"));
    click("idle");
    EXPECT_TRUE(player->IsPlaying("idle"));
    EXPECT_FALSE(player->IsPlaying("shine"));
    click("self");  // a bare operation reaches the button's own node
    EXPECT_FALSE(menu->Find("self")->activeSelf());
    // The root staying active shows that the bare operation did not land on the template as a
    // whole.
    EXPECT_TRUE(menu->activeSelf());
}

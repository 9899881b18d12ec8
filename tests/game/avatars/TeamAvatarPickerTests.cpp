// The team avatar picker on its shipped layouts: the sub-text's room, one dismissal, the buttons
// switched off together, and its pictures upright and on the phone's side in build/pictures.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <filesystem>
#include <tuple>

#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/avatars/CorvaneTeamAvatarPickerController.h"
#include "platform/DesktopPlugins.h"
#include "support/SharedHost.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/localization/KivoLocalization.h"

namespace {

// Runs the picker from its real template on a shared offscreen host. SetUp opens it in portrait,
// and a test may call Open again for another size, which replaces the scene and the picker pointer
// with it.
class TeamAvatarPickerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        // Content is taken from the source tree, whatever the working directory. The roots must be
        // set and reloaded before Open loads the template; TearDown puts the usual relative roots
        // back for the tests that follow.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Open(540, 960);
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    void Open(int width, int height) {
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        // Host and camera get the same size before the canvas is built, so that the layout and the
        // screenshot agree.
        SharedHost()->SetSize(width, height);
        Camera::SetScreenSize(width, height);
        Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>()->screenMatchMode = ScreenMatchMode::Expand;
        Node* made = Instantiate(Template::Load("game/avatars/TeamAvatarPicker"), canvas);
        ASSERT_NE(made, nullptr);
        picker = made->GetComponent<CorvaneTeamAvatarPickerController>();
        ASSERT_NE(picker, nullptr);
        // Only the second number depends on the orientation: 960 by 540 gives 2, while 540 by 960,
        // or a square, gives 1.
        layout = width > height ? KivoLayout{1, 2, 2, 2} : KivoLayout{1, 1, 2, 2};
        // Init receives addresses, which is why both layouts are members of the fixture and not
        // locals that would end with this function.
        picker->Init(&layout, &supported);
        // The keys are written as unsigned hex. This one and the sub-text's are above the int32
        // range, so the cast turns them into negative numbers with the same bits.
        picker->SetHeaderText(KivoLocalization::Get(LocKey::Game(int32_t(0xb23830e2u))));
        picker->SetMainText(KivoLocalization::Get(LocKey::Game(int32_t(0x474e7e21u))));
        picker->SetSubText(KivoLocalization::Get(LocKey::Game(int32_t(0xa8da9608u))));
    }
    void Draw(const std::string& name) {
        // Forty frames are two thirds of a second of game time, in which movement can settle. The
        // redraw is requested only then, and one more frame draws it, so the screenshot shows the
        // final state.
        for (int i = 0; i < 40; ++i) EngineLoop::instance().Tick(1.0 / 60);
        EngineLoop::instance().RequestRedraw();
        EngineLoop::instance().Tick(1.0 / 60);
        std::filesystem::create_directories(SourcePath("build/pictures"));
        EXPECT_TRUE(Graphics::Screenshot(SourcePath("build/pictures/" + name + ".png").string()));
    }
    // The reference belongs to the current picker and must not be kept across another Open.
    CorvaneTeamAvatarPickerElement& Shown() { return *picker->currentlyDisplayedElement(); }

    CorvaneTeamAvatarPickerController* picker = nullptr;
    KivoLayout layout{1, 1, 2, 2};
    const KivoLayout supported{1, -1, -1, -1};
};

TEST_F(TeamAvatarPickerTest, HidingTheSubTextTakesExactlyItsRoom) {
    auto& e = Shown();
    const float designed = e.popupTransform->sizeDelta().y;
    const float subHeight = e.subText->node().transformAs<RectTransform>()->sizeDelta().y;
    // With a sub-text of no height, hiding it would change nothing and the comparison below would
    // pass without proving anything.
    ASSERT_GT(subHeight, 0);
    picker->SetSubTextVisibility(false);
    EXPECT_FLOAT_EQ(e.popupTransform->sizeDelta().y, designed - subHeight);
    EXPECT_FALSE(e.subText->node().activeSelf());
    picker->SetSubTextVisibility(true);
    // Showing it again must add back exactly what hiding took, or the popup would drift in size
    // with every switch.
    EXPECT_FLOAT_EQ(e.popupTransform->sizeDelta().y, designed);
}

TEST_F(TeamAvatarPickerTest, TheDismissActionRunsOnceAndButtonsGoOffTogether) {
    int dismissed = 0, left = 0, right = 0;
    picker->SetOnDismissAction([&] { ++dismissed; });
    picker->SetOnLeftAvatarButtonPressed([&] { ++left; });
    picker->SetRightAvatarButtonCallback([&] { ++right; });
    auto& e = Shown();
    e.leftAvatarButton->Press();
    e.rightAvatarButton->Press();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);

    picker->ToggleInteraction(false);
    for (KivoTMPButton* b : {e.leftAvatarButton.get(), e.rightAvatarButton.get(), e.doneButton.get()}) {
        EXPECT_FALSE(b->interactable());
        b->Press();
    }
    // The 2 is the one left and one right press from before the switch; the three presses made
    // while off add nothing, and no dismissal is counted.
    EXPECT_EQ(left + right + dismissed, 2) << "no button reacts while interaction is off";
    picker->ToggleInteraction(true);

    // The back button dismisses first and reports the press as handled. The done button afterwards
    // is a second way to the same action, which must not run again.
    EXPECT_TRUE(picker->HandleBackButtonPressed());
    e.doneButton->Press();
    EXPECT_EQ(dismissed, 1);
}

TEST_F(TeamAvatarPickerTest, PicturesComeFromTheirSourcesAndAMissingOneKeepsTheFace) {
    auto& e = Shown();
    // Held as a copy, not a reference, so it still names the original face after the update.
    const Shared<Sprite> blank = e.leftAvatarSprite->sprite();
    ASSERT_TRUE(blank);
    auto partner = Sprite::Create(Texture::Create(4, 4));
    // An empty answer stands for a picture that is not available: the left side must keep its face
    // while the right side takes the new one in the same update.
    picker->SetLeftAvatarUpdateDelegate([] { return Shared<Sprite>(); });
    picker->SetRightAvatarUpdateDelegate([partner] { return partner; });
    picker->UpdateAvatarImages();
    EXPECT_EQ(e.leftAvatarSprite->sprite(), blank);
    EXPECT_EQ(e.rightAvatarImage->sprite(), partner);
}

TEST_F(TeamAvatarPickerTest, Pictures) {
    for (auto [name, w, h, sub] : {std::tuple{"team_avatar_picker_portrait", 540, 960, true},
                                   {"team_avatar_picker_landscape", 960, 540, true},
                                   {"team_avatar_picker_from_settings", 540, 960, false}}) {
        // A fresh picker for each picture, so no size or hidden sub-text carries over from the one
        // before.
        Open(w, h);
        picker->SetSubTextVisibility(sub);
        Draw(name);
    }
    // The pictures are written for a person to look at; the test itself checks only that they
    // could be saved and that no error was logged on the way.
    EXPECT_TRUE(LoggedErrors().empty());
}

}  // namespace

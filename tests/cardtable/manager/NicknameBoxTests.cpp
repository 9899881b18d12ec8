// The nickname box of the card-game layer's avatar manager: it opens on the current name, refuses a
// name of blanks, and hands a real one to its caller.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "cardtable/manager/TavoAvatarManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/InputField.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {

/// An avatar manager with nothing but a name.
class NamedAvatars : public TavoAvatarManager {
  public:
    void ShowAvatarSelectorView() override {}
    std::string GetUsersCurrentName() const override { return "Rowan"; }
    // The setter drops its argument, so a submitted name can be seen only through the callback
    // given to the box, and GetUsersCurrentName goes on returning "Rowan".
    void SetUsersCurrentName(const std::string&) override {}
    int GetUsersCurrAvatarId() const override { return 0; }
    std::vector<Shared<Sprite>> GetAllPlayerAvatars() override { return {}; }
    Shared<Sprite> GetAvatarForUniqueBotId(int) override { return {}; }
    void UpdateAllAvatars() override {}
    void SaveMyData(KivoIStorageWriter&) override {}
    void LoadMyData(KivoIStorageReader&) override {}
    std::vector<Shared<KivoAvatarDefinition>> GetOfflineAvatarDefinitions() override { return {}; }
    Shared<KivoAvatarDefinition> GetOfflineAvatarDefinition() override { return {}; }
    void SetUsersCurrAvatarId(int) override {}
    void ShowOnlineAvatarSelectorView(std::function<void()>, std::function<void()>, TavoOnlineAvatarSelectorController*,
                                      bool) override {}
};

}  // namespace

namespace {

// The avatar manager under test is a plain member that is never handed the UI manager. It has to
// find the one created in SetUp by itself, which the last test relies on.
class NicknameBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        // The size is set before the canvas exists, so the UI is built against the same screen on
        // every run.
        Camera::SetScreenSize(540, 960);
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<TestUIManager>();
        // The box is created from this template, so it has to be in place before a test asks for
        // one. Loading it needs the content roots set above.
        ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
        ui->DoFirstUpdate();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
    TestUIManager* ui = nullptr;
    NamedAvatars avatars;
};

TEST_F(NicknameBoxTest, OpensOnTheNameRefusesBlanksAndHandsOnARealName) {
    // A list is used instead of a single string so that a call made too early, or made twice,
    // would show up in the final comparison.
    std::vector<std::string> submitted;
    KivoMessageBoxController* box =
        avatars.ShowNicknameInputMessageBox("Your name", "Choose a name", avatars.GetUsersCurrentName(),
                                            [&](const std::string& text) { submitted.push_back(text); });
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(ui->IsViewDisplayed(box));
    KivoMessageBoxElements* shown = box->currentlyDisplayedElement();
    // The assertion is fatal because the lines below dereference these pointers.
    ASSERT_TRUE(shown && shown->inputField && shown->button2);
    EXPECT_EQ(box->GetInputFieldText(), "Rowan");
    EXPECT_TRUE(shown->button2->interactable());

    // Three spaces make a text that is not empty, so this checks that blanks are refused and not
    // merely an empty field.
    shown->inputField->setText("   ");
    EXPECT_FALSE(shown->button2->interactable()) << "a name of blanks cannot be handed in";
    // A single space is what the error label holds when there is nothing to report, so any other
    // text means a note is showing.
    EXPECT_NE(shown->inputErrorText->text(), " ");

    shown->inputField->setText("Robin");
    EXPECT_TRUE(shown->button2->interactable());
    EXPECT_EQ(shown->inputErrorText->text(), " ");
    shown->button2->onClick.Invoke();
    // The exact list shows that the callback ran once, with the text in the field at the time of
    // the click, and not for "Rowan" or the blanks.
    EXPECT_EQ(submitted, std::vector<std::string>{"Robin"});
}

TEST_F(NicknameBoxTest, ARefusedCharacterOrTheLimitSaysSoUntilTheNextChange) {
    // The callback is empty here, since this test never presses the button.
    KivoMessageBoxController* box = avatars.ShowNicknameInputMessageBox("Your name", "", "", {});
    ASSERT_NE(box, nullptr);
    KivoMessageBoxElements* shown = box->currentlyDisplayedElement();
    ASSERT_TRUE(shown && shown->inputField && shown->inputErrorText);
    InputField& field = *shown->inputField;
    // The field is activated first because the test types into it. Typing goes through the check
    // on characters and length, whose notes are tested here.
    field.ActivateInputField();
    field.Type("Ann-");
    EXPECT_EQ(field.text(), "Ann") << "the hyphen is refused";
    EXPECT_EQ(shown->inputErrorText->text(), "Only letters, digits and spaces can be used.");
    field.Type("e");
    EXPECT_EQ(shown->inputErrorText->text(), " ") << "a change clears the note";
    field.Type(" Marie Delacroixx");
    // "Anne" takes 4 of the 16 characters, so only the first 12 typed here fit, which are " Marie
    // Delac". The remaining "roixx" is refused, and as no change follows, the note stays.
    EXPECT_EQ(field.text(), "Anne Marie Delac");
    EXPECT_EQ(shown->inputErrorText->text(), "A nickname has at most 16 characters.");
}

TEST_F(NicknameBoxTest, WithoutAUIManagerThereIsNoBox) {
    // Destroying the root node takes the UI manager with it, and the end of the frame is run
    // before the box is asked for. From here on the ui pointer must not be used.
    DestroyImmediate(&ui->node());
    SceneManager::instance().EndOfFrame();
    // "Rowan" is a name the box accepts elsewhere, so the null result comes from the absent
    // manager and not from the name.
    EXPECT_EQ(avatars.ShowNicknameInputMessageBox("Your name", "", "Rowan", {}), nullptr);
}

}  // namespace

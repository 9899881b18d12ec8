// The bug-report popup from its shipped template: the checks before sending, cancel and back.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <optional>

#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "ui/views/KivoJiraReportBugPopupController.h"
#include "ui/views/KivoUIManagerBase.h"

namespace {
// Opens the bug-report popup from the content folders under a canvas and a UI manager, then works
// it through its own buttons and input fields as a user would. The dismissal callback writes its
// cancelled flag into `result`, which stays empty while the popup is open. Tests therefore check
// first that a value arrived and then which one it is. The manager must have had its first update
// before it makes the popup, and the displayed element is fetched after the popup is shown.
class BugReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(720, 1280);
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<KivoUIManagerBase>();
        ui->DoFirstUpdate();
        popup = ui->InstantiateMultiLayoutUI<KivoJiraReportBugPopupController>("ui/views/JiraReportBugPopup");
        ASSERT_NE(popup, nullptr);
        popup->SetOnDismissedAction([this](bool cancelled) { result = cancelled; });
        popup->SetJiraProjectKey("CORV");
        ui->ShowView(popup);
        shown = popup->currentlyDisplayedElement();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        // SetUp pointed the roots at absolute source paths; later tests in this process get the
        // relative ones back.
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    KivoUIManagerBase* ui = nullptr;
    KivoJiraReportBugPopupController* popup = nullptr;
    KivoJiraReportBugPopupElements* shown = nullptr;
    // Empty means not dismissed yet, false dismissed by sending or by back, true cancelled.
    std::optional<bool> result;
};
}  // namespace

TEST_F(BugReportTest, SendNeedsANameAndATitleOrDescription) {
    EXPECT_EQ(popup->GetJiraBoardName(), "CORV");
    EXPECT_EQ(shown->selectJiraProjectKeyText->text(), "CORV");
    // Name, title and description are all empty here, yet the message is about the name, so that
    // check comes first.
    shown->submitButton->onClick.Invoke();
    EXPECT_TRUE(shown->errorText->node().activeSelf());
    EXPECT_EQ(shown->errorText->text(), "Must enter a user name!");
    shown->userNameInputField->setText("Ada");  // typing hides the message
    EXPECT_FALSE(shown->errorText->node().activeSelf());
    shown->submitButton->onClick.Invoke();
    EXPECT_EQ(shown->errorText->text(), "Must enter a title or description!");
    EXPECT_FALSE(result.has_value());
    // A title alone is enough; the description stays empty through the whole test.
    shown->titleInputField->setText("Trick went to the wrong seat");
    shown->submitButton->onClick.Invoke();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
    EXPECT_FALSE(ui->IsViewDisplayed());
}

TEST_F(BugReportTest, CancelReportsCancelledAndBackSendsWithoutChecks) {
    shown->cancelButton->onClick.Invoke();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(*result);

    // Without this the true left by the cancel button would satisfy the has_value check below,
    // even if back did nothing.
    result.reset();
    popup = ui->InstantiateMultiLayoutUI<KivoJiraReportBugPopupController>("ui/views/JiraReportBugPopup");
    popup->SetOnDismissedAction([this](bool cancelled) { result = cancelled; });
    ui->ShowView(popup);
    // No field of this second popup is filled in, so the submit button would have stopped at the
    // name check. `shown` still points into the first popup and is not used from here on.
    EXPECT_TRUE(ui->OnAndroidBackButtonPressed());
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
}

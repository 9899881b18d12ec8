// A link that no program on this computer can open says so, and gives the page or address to open
// by hand.
#include <gtest/gtest.h>

#include "support/Testing.h"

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
#include "platform/DesktopDevice.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoLinkUnavailableBox.h"
#include "ui/views/KivoMessageBoxController.h"

namespace {

// Checks the box shown when a link finds no opener, first by asking for it directly and then
// through the device's open-failed event. The fixture gives a test UI manager the message box
// template before its first update, and the tests look for the resulting box in that manager. The
// event is static and outlives a test, so handlers are counted from the state the static reset
// leaves. The reset runs both before and after each test.
class LinkUnavailableBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(540, 960);
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<TestUIManager>();
        ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
        ui->DoFirstUpdate();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
    TestUIManager* ui = nullptr;
};

TEST_F(LinkUnavailableBoxTest, TheBoxGivesWhatToOpenByHand) {
    struct Case {
        const char* link;
        const char* address;
        const char* title;
    };
    // What is given to the user depends on the scheme: a file link is cut to its path, a web link
    // stays whole, and a mail link loses both "mailto:" and the "?subject=Hello" part.
    for (const Case& c : {Case{"file:///usr/share/corvane/content/pages/terms.html",
                               "/usr/share/corvane/content/pages/terms.html", "No web browser found"},
                          Case{"https://corvane.app/help", "https://corvane.app/help", "No web browser found"},
                          Case{"mailto:help@corvane.app?subject=Hello", "help@corvane.app", "No mail program found"}}) {
        EXPECT_EQ(KivoLinkUnavailableBox::AddressOf(c.link), c.address);
        // The loop does not dismiss the box of the round before, so the check below asks for this
        // very box and not whether some view is displayed.
        KivoMessageBoxController* box = KivoLinkUnavailableBox::Show(c.link);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(ui->IsViewDisplayed(box));
        KivoMessageBoxElements* shown = box->currentlyDisplayedElement();
        ASSERT_TRUE(shown && shown->mainText && shown->titleText);
        EXPECT_EQ(shown->titleText->text(), c.title);
        // The address stands inside a longer sentence, so it is searched for and not compared with
        // the whole text.
        EXPECT_NE(shown->mainText->text().find(c.address), std::string::npos) << shown->mainText->text();
    }
}

TEST_F(LinkUnavailableBoxTest, OnlyAnAllowedLinkWithoutAnOpenerShowsIt) {
    // With an opener present the allowed link below would really be opened, and the failure event
    // would not fire.
    if (DesktopDevice::HasProgram("xdg-open")) GTEST_SKIP() << "this machine can open links";
    int shown = 0;
    // The handler holds a reference to the local counter, so it may only be called while this test
    // runs.
    DesktopDevice::onOpenFailed().Add(
        Delegate<void(const std::string&)>::Unowned([&shown](const std::string&) { ++shown; }));
    // A refused link and a failed one both return false; only the counter tells them apart.
    EXPECT_FALSE(DesktopDevice::OpenUrl("javascript:alert(1)"));
    EXPECT_EQ(shown, 0) << "a refused link is not one that found no browser";
    KivoLinkUnavailableBox::Install();
    KivoLinkUnavailableBox::Install();
    // An allowed scheme with no program to take it: the event fires once, taking the counter from
    // 0 to 1, and the installed handler opens the box.
    EXPECT_FALSE(DesktopDevice::OpenUrl("https://corvane.app/rules"));
    EXPECT_EQ(shown, 1);
    EXPECT_NE(ui->GetShowingUI<KivoMessageBoxController>(), nullptr);
    // One handler is this test's counter and the other comes from the two Install calls; a second
    // installation would make it 3.
    EXPECT_EQ(DesktopDevice::onOpenFailed().count(), 2u) << "installed once, however often asked";
}

}  // namespace

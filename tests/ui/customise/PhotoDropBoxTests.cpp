// A photo pick that finds no file chooser says so at once, waits for a dropped photo under the box
// and ends when the box is cancelled.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <string>
#include <vector>

#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/net/MainThread.h"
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
#include "platform/DesktopPlugins.h"
#include "platform/JavaBridge.h"
#include "support/ui/TestUIManager.h"
#include "ui/customise/KivoPhotoDropBox.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"

namespace {

// Drives a photo pick through the Java bridge on a machine without a file dialog and checks both
// the message box it puts up and the answers it sends back. The fixture builds a canvas with a
// test UI manager and registers itself as the "GameManager" receiver, so each message lands in
// `heard` as "method:text". A test installs the drop box, picks, answers by button, back key or
// dropped file, then runs the main-thread queue before it reads `heard`.
class PhotoDropBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        MainThread::SetMainThread();
        DesktopPlugins::Install();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(540, 960);
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<TestUIManager>();
        ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
        ui->DoFirstUpdate();
        JavaBridge::SetReceiver("GameManager", {&owner, [this](const std::string& m, const std::string& t) {
                                                    heard.push_back(m + ":" + t);
                                                }});
    }
    void TearDown() override {
        // The listeners hang on a static event that outlives the fixture. They are taken off here
        // because the first test expects a count of exactly 1 after its own Install.
        DesktopPlugins::onAwaitingDrop().RemoveAll();
        SceneManager::instance().Reset();
        MainThread::Clear();
        StaticReset::RunAll();
    }
    KivoMessageBoxController* Box() const { return ui->GetShowingUI<KivoMessageBoxController>(); }
    void Pick() {
        JavaBridge::CallStatic("com.quenby.kivonativeandroidutils.KivoImagePicker", "Show",
                               {"Pick a photo", int32_t(64), "custom_back"});
    }
    // The bridge's callback is registered with this Lifetime. It is a member because the callback
    // captures the fixture and writes to its `heard` list.
    struct Owner : Lifetime {
    } owner;
    std::vector<std::string> heard;
    TestUIManager* ui = nullptr;
};

TEST_F(PhotoDropBoxTest, APickWithoutAFileChooserSaysSoAndItsCancelEndsThePick) {
    // Either program would give the pick a real chooser, so no box would come up to test and a
    // dialog would wait for a person.
    if (DesktopDevice::HasProgram("zenity") || DesktopDevice::HasProgram("kdialog"))
        GTEST_SKIP() << "a real file dialog would open";
    KivoPhotoDropBox::Install();
    KivoPhotoDropBox::Install();
    EXPECT_EQ(DesktopPlugins::onAwaitingDrop().count(), 1u) << "installed once, however often asked";

    Pick();
    // No RunPending stands between the pick and this check, so the box has to be up by the time
    // the call returns.
    ASSERT_NE(Box(), nullptr) << "told at once, not after the wait";
    KivoMessageBoxElements* shown = Box()->currentlyDisplayedElement();
    ASSERT_TRUE(shown && shown->titleText && shown->mainText);
    EXPECT_EQ(shown->titleText->text(), "No file chooser found");
    EXPECT_NE(shown->mainText->text().find("PNG or JPEG"), std::string::npos) << shown->mainText->text();
    shown->OnButton1Clicked();
    MainThread::RunPending();
    // Comparing the whole list also proves that the pick answered once and not twice.
    EXPECT_EQ(heard, std::vector<std::string>{"OnImagePickerFailed:cancelled"});

    // A pick that ends another way (here a file that is no photo dropped on the window) takes the box down.
    Pick();
    ASSERT_NE(Box(), nullptr);
    KivoMessageBoxController* second = Box();
    // Any existing file that is no image will do here; the README is simply at hand in the source
    // tree.
    DesktopPlugins::OnFileDropped(SourcePath("README.md").string());
    MainThread::RunPending();
    // The first pick's "cancelled" is still at the front of the list, so only the last entry
    // belongs to this pick.
    EXPECT_EQ(heard.back(), "OnImagePickerFailed:The file is not a PNG or JPEG image");
    EXPECT_FALSE(ui->IsViewDisplayed(second));
}

TEST_F(PhotoDropBoxTest, TheBackKeyOnTheBoxEndsThePickSoALaterDropOpensNothing) {
    if (DesktopDevice::HasProgram("zenity") || DesktopDevice::HasProgram("kdialog"))
        GTEST_SKIP() << "a real file dialog would open";
    KivoPhotoDropBox::Install();
    Pick();
    ASSERT_NE(Box(), nullptr);
    // Kept so that the later check asks about this very box after it has left the screen.
    KivoMessageBoxController* box = Box();
    EXPECT_TRUE(box->HandleBackButtonPressed());
    MainThread::RunPending();
    EXPECT_EQ(heard, std::vector<std::string>{"OnImagePickerFailed:cancelled"});
    EXPECT_FALSE(ui->IsViewDisplayed(box));

    DesktopPlugins::OnFileDropped(SourcePath("README.md").string());
    MainThread::RunPending();
    EXPECT_EQ(heard, std::vector<std::string>{"OnImagePickerFailed:cancelled"})
        << "the pick was over: a dropped file answers nothing";
}

}  // namespace

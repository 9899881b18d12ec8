// The message box built from its shipped templates: layouts per device, builder calls reaching
// every layout, buttons, cancelling, pictures, the mirrored check box and input field, and the blue theme.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/Testing.h"

#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/video/VideoPlayer.h"
#include "support/SharedHost.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/views/KivoViewInterfaces.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {
/// A screen whose header band covers the upper `band` of the screen.
class BandedScreen : public Behaviour, public KivoIPresentableUIView, public KivoIBandedView {
    CORVANE_OBJECT(BandedScreen, Behaviour)
  public:
    Ref<RectTransform> open;
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override {}
    bool HandleBackButtonPressed() override { return false; }
    KivoPresentationParams* GetPresentationParams() override { return nullptr; }
    Transform* GetPresentationTarget() override { return nullptr; }
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}
    const RectTransform* OpenArea() const override { return open.get(); }
};

class MessageBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(720, 1280);  // a phone at the host-less 240 dpi
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        manager = root->AddComponent<KivoUIManagerBase>();
        manager->DoFirstUpdate();
        box = manager->InstantiateMultiLayoutUI<KivoMessageBoxController>("ui/views/MessageBox");
        ASSERT_NE(box, nullptr);
        box->node().SetActive(false);
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    std::vector<KivoMessageBoxElements*> Layouts() const {
        std::vector<KivoMessageBoxElements*> out;
        for (auto& r : box->instancedLayouts) out.push_back(r.get());
        return out;
    }
    KivoUIManagerBase* manager = nullptr;
    KivoMessageBoxController* box = nullptr;
};
}  // namespace

REFLECT(BandedScreen) {}

TEST_F(MessageBoxTest, PhoneGetsItsLayoutsAndTheProductNameAsTitle) {
    ASSERT_EQ(Layouts().size(), 2u);  // the tablet layout is not made on a phone
    EXPECT_EQ(box->layoutPrefabs.size(), 2u);
    KivoMessageBoxElements* shown = box->currentlyDisplayedElement();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->layoutType().orientation, 1);
    EXPECT_TRUE(shown->node().activeSelf());
    for (KivoMessageBoxElements* e : Layouts()) {
        EXPECT_EQ(e->titleText->text(), "Corvane");
        EXPECT_FALSE(e->mainImage->node().activeSelf());
        EXPECT_FALSE(e->button1->node().activeSelf());  // unused parts stay as authored
        EXPECT_FALSE(e->inputField->node().activeSelf());
    }
    Camera::SetScreenSize(1280, 720);
    manager->CheckCurrentLayout();
    box->HandleScreenSizeChanged(KivoUIManagerBase::currentLayout());
    EXPECT_EQ(box->currentlyDisplayedElement()->layoutType().orientation, 2);
    EXPECT_FALSE(shown->node().activeSelf());
}

TEST_F(MessageBoxTest, ButtonsStyleHookOnceAndDismissFirst) {
    std::vector<std::string> calls;
    box->SetOnDismissedAction([&] { calls.push_back("dismissed"); });
    box->SetOnDismissedCompleteAction([&] { calls.push_back("complete"); });
    box->SetMainText("Play again?")
        .SetButton1(
            "Yes", [&] { calls.push_back("yes"); }, KivoMessageBoxController::ButtonColor::Green);
    box->SetButton1(
        "Yes", [&] { calls.push_back("yes"); }, KivoMessageBoxController::ButtonColor::Green);
    box->SetButton2("", [&] { calls.push_back("never"); });
    for (KivoMessageBoxElements* e : Layouts()) {
        EXPECT_TRUE(e->button1->node().activeSelf());
        EXPECT_FALSE(e->button2->node().activeSelf());  // empty label: not shown, no listener
        auto* face = dynamic_cast<Image*>(e->button1->targetGraphic.get());
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->sprite(), box->buttonStyleData->phoneStyles[1].sprite);
        EXPECT_EQ(e->button1->label->text(), "Yes");
    }
    manager->ShowView(box);
    box->currentlyDisplayedElement()->button1->onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"dismissed", "complete", "yes"}));
}

// The body is measured as soon as it is set, so that the cap a moment later sees its natural height:
// a long body then shrinks under the layout's cap, a short one keeps its authored size.
TEST_F(MessageBoxTest, TheBodyIsMeasuredAtOnceAndALongOneShrinksUnderItsCap) {
    auto* timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
    box->node().SetActive(true);
    std::string longText;
    for (int i = 0; i < 80; ++i) longText += "Every round you win brings you nearer the top of the table. ";
    float shortHeight = 0;
    for (const std::string& text : {std::string("Play again?"), longText}) {
        SCOPED_TRACE(text.size());
        box->SetMainText(text);
        KivoMessageBoxElements* shown = box->currentlyDisplayedElement();
        ASSERT_NE(shown, nullptr);
        const float natural = shown->mainText->preferredHeight();
        EXPECT_GT(natural, 0);
        const bool isLong = text == longText;
        if (!isLong) shortHeight = natural;
        if (isLong) EXPECT_GT(natural, shown->mainTextMaxHeight);
        timers->DoUpdate({0.05f, 0.05f});
        for (KivoMessageBoxElements* e : Layouts()) {
            EXPECT_EQ(e->mainText->text(), text);
            if (e != shown) continue;
            EXPECT_EQ(e->mainTextMaxHeightLayoutElement->preferredHeight(), isLong ? e->mainTextMaxHeight : -1);
            EXPECT_EQ(e->mainText->autoSize(), isLong);
        }
    }
    EXPECT_LT(shortHeight, box->currentlyDisplayedElement()->mainTextMaxHeight);
}

TEST_F(MessageBoxTest, ButtonThatDoesNotDismissAndTheBackKey) {
    int clicks = 0, cancels = 0;
    box->SetButton2("Again", [&] { ++clicks; }).SetDismissOnButton2Click(false).SetCancelable(false);
    box->SetCancelAction([&] { ++cancels; });
    manager->ShowView(box);
    box->currentlyDisplayedElement()->button2->onClick.Invoke();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(manager->IsViewDisplayed(box));
    EXPECT_TRUE(manager->OnAndroidBackButtonPressed());  // swallowed
    EXPECT_EQ(cancels, 0);
    EXPECT_TRUE(manager->IsViewDisplayed(box));
    box->SetCancelable(true);
    EXPECT_TRUE(manager->OnAndroidBackButtonPressed());
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(manager->IsViewDisplayed());
}

TEST_F(MessageBoxTest, PicturesByNameStayInsideTheirFolder) {
    box->SetImage("Message Box Images/more_games");
    ASSERT_TRUE(box->imageAsset);
    const Shared<Texture> first = box->imageAsset->asset();
    for (KivoMessageBoxElements* e : Layouts()) {
        EXPECT_TRUE(e->mainImage->node().activeSelf());
        EXPECT_EQ(e->mainImage->texture(), first);
    }
    // A missing file is also reported by the loader; names outside the folder never reach it.
    ExpectErrors guard({"Requested image path does not exist.", "Unable to load asset"});
    for (const char* bad :
         {"Message Box Images/missing", "../views/Message Box Images/no_connection", "/etc/passwd", ""}) {
        box->SetImage(bad);
        EXPECT_EQ(box->imageAsset->asset(), first) << bad;  // the picture shown before stays
        EXPECT_EQ(box->currentlyDisplayedElement()->mainImage->texture(), first) << bad;
    }
    EXPECT_EQ(guard.count(), 5);
}

TEST_F(MessageBoxTest, ImageSizeFollowsEachLayoutsOrientation) {
    for (KivoMessageBoxElements* e : Layouts()) e->mainImage->GetComponent<LayoutElement>()->setMinWidth(100);
    box->ChangeImageSize(true, 1.2f, 0.6f);
    for (KivoMessageBoxElements* e : Layouts()) {
        const bool landscape = e->layoutType().orientation == 2;
        const Vector2 size = e->mainImage->rectTransform()->sizeDelta();
        EXPECT_NEAR(size.x, landscape ? 120 : 240, 0.01f);
        EXPECT_NEAR(size.y, landscape ? 60 : 120, 0.01f);
    }
}

// A picture keeps its own shape inside the box: a wide one loses height, a tall one width, and a
// later change of the box fits it again rather than stretching it.
TEST_F(MessageBoxTest, PicturesKeepTheirShapeInsideTheBox) {
    struct Case {
        int w, h;
        Vector2 fitted;  // in a 420 by 420 box
    } cases[] = {{200, 100, {420, 210}}, {100, 400, {105, 420}}, {64, 64, {420, 420}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        box = manager->InstantiateMultiLayoutUI<KivoMessageBoxController>("ui/views/MessageBox");
        ASSERT_NE(box, nullptr);
        for (KivoMessageBoxElements* e : Layouts()) {
            auto* element = e->mainImage->GetComponent<LayoutElement>();
            element->setMinWidth(420);
            element->setMinHeight(420);
        }
        box->SetImage(Texture::Create(c.w, c.h));
        for (KivoMessageBoxElements* e : Layouts()) {
            EXPECT_EQ(e->mainImage->rectTransform()->sizeDelta(), c.fitted);
            EXPECT_EQ(e->mainImage->GetComponent<LayoutElement>()->preferredHeight(), c.fitted.y);
        }
    }
    // The wide box of a rectangle picture holds a square one at its full height.
    box->ChangeImageSize(true, 1.0f, 1.0f);
    for (KivoMessageBoxElements* e : Layouts())
        EXPECT_EQ(e->mainImage->rectTransform()->sizeDelta(), Vector2(420, 420));
    box->SetImage(Texture::Create(200, 100));
    for (KivoMessageBoxElements* e : Layouts())
        EXPECT_EQ(e->mainImage->rectTransform()->sizeDelta(), Vector2(840, 420));
}

// WCAG's contrast of two colours given as sRGB.
float Contrast(const Color& a, const Color& b) {
    auto lum = [](const Color& c) {
        auto ch = [](float x) { return x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * ch(c.r) + 0.7152f * ch(c.g) + 0.0722f * ch(c.b);
    };
    const float la = lum(a), lb = lum(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The blue theme's announcements: title and body read on the blue panel of every layout, and the
// plain theme gives both their own colours back.
TEST_F(MessageBoxTest, TheBlueThemesTitleAndBodyReadOnItsPanel) {
    Camera::SetScreenSize(1280, 720);
    manager->CheckCurrentLayout();
    box->HandleScreenSizeChanged(KivoUIManagerBase::currentLayout());
    box->SetTitle("Something new").SetMainText("A new feature is here.");
    std::vector<Color> titles;
    for (KivoMessageBoxElements* e : Layouts()) titles.push_back(e->titleText->color());
    box->SetBlueTheme(true);
    for (KivoMessageBoxElements* e : Layouts()) {
        SCOPED_TRACE(e->layoutType().orientation);
        auto* panel = e->blueThemeBackground ? e->blueThemeBackground->GetComponent<Image>() : nullptr;
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(e->blueThemeBackground->activeSelf());
        EXPECT_GE(Contrast(e->titleText->color(), panel->color()), 4.5f);
        EXPECT_GE(Contrast(e->mainText->color(), panel->color()), 4.5f);
    }
    box->SetBlueTheme(false);
    for (size_t i = 0; i < Layouts().size(); ++i) {
        KivoMessageBoxElements* e = Layouts()[i];
        EXPECT_EQ(e->titleText->color(), titles[i]);
        EXPECT_EQ(e->mainText->color(), e->defaultTextColor);
    }
}

TEST_F(MessageBoxTest, CheckBoxAndInputFieldAreMirrored) {
    box->SetCheckBox("Don't ask again", false);
    std::vector<std::string> typed;
    box->SetInputField(InputContentType::Standard, [&](const std::string& t) { typed.push_back(t); });
    box->SetInputFieldText("quiet");  // set by the box: no event
    EXPECT_TRUE(typed.empty());
    auto layouts = Layouts();
    layouts[1]->checkBoxToggle->setIsOn(true);  // the user ticks the one not shown
    EXPECT_TRUE(layouts[0]->checkBoxToggle->isOn());
    EXPECT_TRUE(box->IsChecked());
    layouts[0]->inputField->setText("Ace");
    EXPECT_EQ(typed, (std::vector<std::string>{"Ace"}));
    EXPECT_EQ(layouts[1]->inputField->text(), "Ace");
    EXPECT_EQ(box->GetInputFieldText(), "Ace");
}

// A button's action runs after the box has begun to close, and still reads what the user typed and
// ticked in it.
TEST_F(MessageBoxTest, AButtonsActionReadsTheAnswersOfTheBoxItClosed) {
    box->SetCheckBox("Don't ask again", false);
    box->SetInputField(InputContentType::Standard, {});
    std::string read;
    bool ticked = false;
    box->SetButton2("Save", [&] {
        read = box->GetInputFieldText();
        ticked = box->IsChecked();
    });
    manager->ShowView(box);
    box->currentlyDisplayedElement()->inputField->setText("Ann");
    box->currentlyDisplayedElement()->checkBoxToggle->setIsOn(true);
    box->currentlyDisplayedElement()->button2->onClick.Invoke();
    EXPECT_FALSE(manager->IsViewDisplayed());
    EXPECT_EQ(read, "Ann");
    EXPECT_TRUE(ticked);
}

TEST_F(MessageBoxTest, TextLinkSetTwiceRunsOncePerTapAndDismisses) {
    int taps = 0;
    box->SetTextLink("Privacy", [&] { ++taps; });
    box->SetTextLink(
        "Privacy policy", [&] { ++taps; }, Color{1, 0, 0, 1});
    for (KivoMessageBoxElements* e : Layouts()) {
        EXPECT_TRUE(e->textLinkGroup->activeSelf());
        EXPECT_EQ(e->textLinkText->text(), "Privacy policy");
    }
    manager->ShowView(box);
    box->currentlyDisplayedElement()->textLinkButton->onClick.Invoke();
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(manager->IsViewDisplayed());
}

TEST_F(MessageBoxTest, AnAnimatedImagePlaysThroughTheBoxsVideoPlayer) {
    {
        ExpectErrors guard({"without a video player"});
        box->SetAnimatedImage("video/intro");
    }
    // The player renders into a texture of its own, which needs the GPU.
    DriverLeaksAllowed driverLeaks;
    ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context";
    Node* child = Node::Create("Video", &box->node());
    auto* player = child->AddComponent<VideoPlayer>();
    player->setEnabled(false);
    box->SetAnimatedImage("video/intro");
    EXPECT_TRUE(player->enabled());
    EXPECT_EQ(player->url, "video/intro");
    ASSERT_TRUE(player->targetTexture);
    EXPECT_EQ(player->targetTexture->name, "rt_message_box");
    EXPECT_EQ(player->targetTexture->width(), 256);
    for (KivoMessageBoxElements* e : Layouts()) EXPECT_EQ(e->mainImage->texture(), player->targetTexture->texture());
}

// The video plays only while the box shows; a hidden box gives up the picture's buffers.
TEST_F(MessageBoxTest, AnAnimatedImageStopsAndLetsGoOfItsBuffersWhileTheBoxIsDisabled) {
    DriverLeaksAllowed driverLeaks;
    ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context";
    TempFolder frames;
    for (const char* name : {"0.png", "1.png"}) {
        auto frame = Texture::Create(4, 4);
        ASSERT_TRUE(frame->SavePNG((frames / name).string()));
    }
    auto* player = Node::Create("Video", &box->node())->AddComponent<VideoPlayer>();
    box->SetAnimatedImage(frames.path().string());
    ASSERT_EQ(box->animatedImageVideoPlayer.get(), player);
    const Shared<RenderTarget> target = box->animatedImageRenderTexture;
    ASSERT_TRUE(target);
    EXPECT_FALSE(player->isPrepared());  // the box was not showing

    manager->ShowView(box);
    SceneManager::instance().Update();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(box->MessageBoxFrameRateBlocker());

    box->node().SetActive(false);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(box->MessageBoxFrameRateBlocker());
    EXPECT_FALSE(target->IsCreated());

    box->node().SetActive(true);
    EXPECT_TRUE(player->isPlaying());
    SceneManager::instance().Update();
    EXPECT_TRUE(target->IsCreated());
    EXPECT_EQ(box->animatedImageRenderTexture, target);  // made once
    for (KivoMessageBoxElements* e : Layouts()) EXPECT_EQ(e->mainImage->texture(), target->texture());
}

// The button row places both buttons side by side, whatever was set before them.
TEST_F(MessageBoxTest, TwoButtonsStandSideBySideInTheirRow) {
    for (bool imageFirst : {false, true}) {
        SCOPED_TRACE(imageFirst ? "picture first" : "buttons only");
        if (!box) box = manager->InstantiateMultiLayoutUI<KivoMessageBoxController>("ui/views/MessageBox");
        ASSERT_NE(box, nullptr);
        if (imageFirst) box->SetImage("Message Box Images/more_games");
        box->SetTitle("T").SetMainText("Body").SetButton1("One", {}).SetButton2("Two", {});
        manager->ShowView(box);
        for (int i = 0; i < 3; ++i) Canvas::UpdateAll(1 / 60.0f, 1 / 60.0f);
        KivoMessageBoxElements* shown = box->currentlyDisplayedElement();
        ASSERT_NE(shown, nullptr);
        auto one = shown->button1->node().transformAs<RectTransform>()->GetWorldCorners();
        auto two = shown->button2->node().transformAs<RectTransform>()->GetWorldCorners();
        EXPECT_GT(one[3].x - one[0].x, 0);
        // Button 2 stands left of button 1, with the row's gap between them.
        EXPECT_LT(two[3].x, one[0].x);
        EXPECT_NEAR((one[0].x + one[3].x) / 2 + (two[0].x + two[3].x) / 2,
                    2 * shown->button1->node().parent()->transformAs<RectTransform>()->GetWorldCorners()[0].x +
                        shown->button1->node().parent()->transformAs<RectTransform>()->size().x *
                            shown->button1->node().parent()->transform().lossyScale().x,
                    1.0f);  // centred as a pair
        manager->DismissView(box);
        SceneManager::instance().EndOfFrame();
        box = nullptr;
    }
}

// Over a screen with a band across its top the box stands below the band, whether it fits the open
// area beneath (its middle) or not (just under the band); over a screen without one it stays centred.
TEST_F(MessageBoxTest, TheBoxStandsClearOfTheBandOfTheScreenBeneath) {
    auto* screen = Node::Create("Screen", &manager->node(), &RectTransform::StaticType())->AddComponent<BandedScreen>();
    auto* screenRect = screen->node().transformAs<RectTransform>();
    screenRect->setAnchors({0, 0}, {1, 1});
    screenRect->setSizeDelta({0, 0});
    auto* open = Node::Create("open", &screen->node(), &RectTransform::StaticType())->transformAs<RectTransform>();
    open->setAnchors({0, 0}, {1, 1});
    open->setSizeDelta({0, 0});
    box->SetTitle("Allow notifications")
        .SetMainText("Notifications are off. Turn them on in your settings so you never miss a thing.")
        .SetButton1("No thanks", {})
        .SetButton2("Yes", {});
    manager->ShowView(screen);
    manager->ShowView(box);
    auto settle = [&] {
        for (int i = 0; i < 3; ++i) {
            manager->DoUpdate({1 / 60.0f, 1 / 60.0f});
            Canvas::UpdateAll(1 / 60.0f, 1 / 60.0f);
        }
    };
    KivoMessageBoxElements* shown = box->currentlyDisplayedElement();
    ASSERT_NE(shown, nullptr);
    auto* panel = dynamic_cast<RectTransform*>(shown->GetPresentationTarget());
    ASSERT_NE(panel, nullptr);
    settle();
    const auto centred = panel->GetWorldCorners();
    const auto whole = screenRect->GetWorldCorners();
    EXPECT_NEAR(centred[0].y - whole[0].y, whole[1].y - centred[1].y, 1.0f);
    const float height = centred[1].y - centred[0].y;
    const float screenHeight = whole[1].y - whole[0].y;
    const float unitsPerWorld = screenRect->rect().height / screenHeight;
    ASSERT_GT(height, 0);
    // A foot beneath the open area, and a band above it that leaves room for the box, then one that
    // does not.
    screen->open = Ref<RectTransform>(open);
    const float foot = 0.1f * screenHeight;
    open->setOffsetMin({0, foot * unitsPerWorld});
    for (float band : {0.3f * (screenHeight - foot - height), screenHeight - foot - height + 60}) {
        SCOPED_TRACE(band);
        open->setOffsetMax({0, -band * unitsPerWorld});
        settle();
        const auto corners = panel->GetWorldCorners();
        const auto area = open->GetWorldCorners();
        EXPECT_LT(corners[1].y, area[1].y);
        if (area[1].y - area[0].y >= height)
            EXPECT_NEAR(corners[0].y - area[0].y, area[1].y - corners[1].y, 1.0f);  // the open area's middle
    }
}

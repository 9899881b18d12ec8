// The popups and table views drawn for real through the offscreen GL context at phone portrait,
// phone landscape and tablet sizes: each opens on screen, shows its texts and stays inside it.
// CORVANE_KEEP_SHOTS=folder keeps the pictures.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "core/timers/KivoTimerManager.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "support/SharedHost.h"
#include "ui/menus/hud/KivoCountdownView.h"
#include "ui/menus/hud/KivoHintsBannerController.h"
#include "ui/menus/hud/KivoReplayController.h"
#include "ui/menus/hud/KivoTimedEventToolbarController.h"
#include "ui/menus/settings/KivoNumberedDealSelectorController.h"
#include "ui/menus/settings/KivoTextBlockMenuController.h"
#include "ui/menus/settings/KivoWinningDealsSettingMenuController.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/Spotlight.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoBadge.h"
#include "ui/views/KivoLoadingIndicator.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/KivoToastManager.h"
#include "ui/views/KivoToastVariants.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/views/ads/KivoHouseAdController.h"
#include "ui/views/ads/KivoSponsoredAdController.h"
#include "ui/views/debug/KivoDebugViews.h"
#include "ui/views/debug/KivoFrameTimeReport.h"
#include "ui/views/debug/KivoLogViewController.h"
#include "ui/views/paged/KivoFTUEHelp.h"
#include "ui/views/toasts/KivoPlayfieldButtonToast.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/popups/TavoTooltipView.h"

namespace {
// Opens popups, table views, toasts and developer views on a real offscreen canvas and checks what
// was drawn. For each size a test calls Screen, which throws away the old scene and builds a new
// canvas, view manager, tweens and timers; it then puts up a view, calls Draw to let it settle and
// capture it, and often calls ExpectTextsOnScreen to measure the labels. The manager pointers
// belong to the current scene, so views and pointers from one size must not be carried into the
// next.
struct Size {
    const char* name;
    int width, height;
    bool tablet;
};
// The tablet flag is not handed to the engine, which is told only the width and height. It serves
// as the expected answer where a test checks which layout was picked.
constexpr Size SIZES[] = {
    {"phone_portrait", 540, 960, false}, {"phone_landscape", 960, 540, false}, {"tablet", 1024, 768, true}};

class DrawnPopupsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
    }
    void TearDown() override { Reset(); }
    void Reset() {
        // The pointers below are cleared because the nodes that carry their components go with the
        // scene. The tick in between gives the engine a frame with the old scene gone.
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        ui = nullptr;
        tweens = nullptr;
        timers = nullptr;
    }
    // A fresh canvas and view stack for one screen size.
    void Screen(const Size& s) {
        // Clearing the scene first is what lets a test call Screen again and again in one loop.
        Reset();
        // The drawing surface and the camera's idea of the screen are set separately and must
        // agree: layout follows the one, the captured picture the other. Both come before the
        // canvas is created.
        SharedHost()->SetSize(s.width, s.height);
        Camera::SetScreenSize(s.width, s.height);
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>()->screenMatchMode = ScreenMatchMode::Expand;
        ui = root->AddComponent<KivoUIManagerBase>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        // The previous size may have been a phone and this one a tablet, so the tablet check
        // starts afresh before the first update and the layout check below.
        KivoUIManagerBase::ResetTabletCheck();
        ui->DoFirstUpdate();
        ui->CheckCurrentLayout();
    }
    // Draws after the views settled, keeps the picture when asked, and checks the frame is not empty.
    void Draw(const std::string& name, bool checkMiddle = true) {
        // Forty steps of 1/60 s are about 0.67 s, the time a view has to finish opening before its
        // picture is taken. Tweens, timers and views are stepped by hand here as well as the
        // engine, so an animation that runs longer is caught halfway.
        for (int i = 0; i < 40; ++i) {
            EngineLoop::instance().Tick(1.0 / 60);
            tweens->DoUpdate({1.0f / 60, 1.0f / 60});
            timers->DoUpdate({1.0f / 60, 1.0f / 60});
            ui->DoUpdate({1.0f / 60, 1.0f / 60});
        }
        // Asks for one more frame after the last updates, so the picture shows their result even
        // if the engine sees no reason to draw.
        EngineLoop::instance().RequestRedraw();
        EngineLoop::instance().Tick(1.0 / 60);
        TempFolder dir;
        auto path = dir / "frame.png";
        // A failed ASSERT in a helper leaves only the helper. The calling test carries on with its
        // next check, already marked as failed.
        ASSERT_TRUE(Graphics::Screenshot(path.string()));
        // The kept copy is an extra: its result is not checked, so a folder that cannot be written
        // does not fail the test.
        if (const char* keep = std::getenv("CORVANE_KEEP_SHOTS"))
            Graphics::Screenshot((std::filesystem::path(keep) / (name + ".png")).string());
        Shared<Texture> frame = Texture::Load(path.string());
        ASSERT_TRUE(frame);
        // Something other than the clear colour is drawn in the middle of the screen.
        Color32 middle = frame->GetPixel32(frame->width() / 2, frame->height() / 2);
        // Taken two pixels in from the corner as the sample of plain background that the middle is
        // compared with.
        Color32 corner = frame->GetPixel32(2, 2);
        // One differing colour channel is enough, and alpha is left out. Callers pass false for
        // views that leave the middle empty or cover middle and corner alike, where the comparison
        // would tell nothing.
        if (checkMiddle) EXPECT_TRUE(middle.r != corner.r || middle.g != corner.g || middle.b != corner.b) << name;
    }
    // Every shown label lies inside the screen.
    void ExpectTextsOnScreen(Node& root, const std::string& name) {
        const float w = static_cast<float>(Camera::screenWidth()), h = static_cast<float>(Camera::screenHeight());
        // Starts with the children, so a label on the root node itself is not measured.
        root.ForEachChild([&](Node& child) {
            // A hidden node ends the walk down its branch, so texts of layouts or states not on
            // show are left out.
            if (!child.activeInHierarchy()) return;
            if (auto* label = child.GetComponent<Label>(); label && !label->text().empty()) {
                // Measures the label's box and not its letters. The corners are compared directly
                // with screen pixels.
                auto corners = child.transformAs<RectTransform>()->GetWorldCorners();
                for (auto& c : corners) {
                    // One pixel of slack on each side allows for rounding: on a screen 540 wide, x
                    // may run from -1 to 541.
                    EXPECT_GE(c.x, -1) << name << ": " << child.name();
                    EXPECT_LE(c.x, w + 1) << name << ": " << child.name();
                    EXPECT_GE(c.y, -1) << name << ": " << child.name();
                    EXPECT_LE(c.y, h + 1) << name << ": " << child.name();
                }
            }
            ExpectTextsOnScreen(child, name);
        });
    }
    KivoUIManagerBase* ui = nullptr;
    KivoTweenManager* tweens = nullptr;
    KivoTimerManager* timers = nullptr;
};
}  // namespace

TEST_F(DrawnPopupsTest, HowToPlayOpensOnEveryScreen) {
    // The first start's pages must fit a tablet held upright too, where the side-by-side pages would not.
    constexpr Size uprightTablet{"tablet_upright", 768, 1024, true};
    // The three usual sizes plus the upright tablet, which has the tablet flag but not the wide
    // shape.
    for (const Size& s : {SIZES[0], SIZES[1], SIZES[2], uprightTablet}) {
        Screen(s);
        auto* help = ui->InstantiateMultiLayoutUI<KivoFTUEHelpController>("ui/views/HowToPlay");
        ASSERT_NE(help, nullptr);
        help->ShowPage(0);
        ui->ShowView(help);
        Draw(std::string("how_to_play_1_") + s.name);
        ExpectTextsOnScreen(help->node(), s.name);
        // Layout device 2 is expected exactly when the screen is a tablet and wider than high: yes
        // for 1024x768, no for 768x1024 and for both phones.
        EXPECT_EQ(help->currentlyDisplayedElement()->layoutType().device == 2, s.tablet && s.width > s.height);
        // Pages count from 0 but the pictures from 1, so page 6 is kept as how_to_play_7. These
        // pages are only drawn; the label check above covers the first one.
        for (int page : {1, 2, 3, 4, 6}) {
            help->ShowPage(page);
            Draw("how_to_play_" + std::to_string(page + 1) + "_" + s.name);
        }
    }
}

TEST_F(DrawnPopupsTest, SettingPopupsOpenOnEveryScreen) {
    for (const Size& s : SIZES) {
        Screen(s);
        auto* selector =
            ui->InstantiateMultiLayoutUI<KivoNumberedDealSelectorController>("ui/menus/settings/NumberedDealSelector");
        ASSERT_NE(selector, nullptr);
        selector->SetBodyText("Type the number of a deal to play it again.");
        selector->UpdateSolvedDealTMPValueText("Deals won: 12");
        selector->SetInputFieldText("81", false);
        // The error line is switched on so that it is drawn and measured too; hidden texts are
        // passed over by the label check.
        selector->SetInputErrorTextActive(true);
        ui->ShowView(selector);
        Draw(std::string("numbered_deal_") + s.name);
        ExpectTextsOnScreen(selector->node(), s.name);
        // Clears the popup at once, without waiting for it to close, so that the next one is drawn
        // alone.
        ui->DismissAllViewsImmediately();

        auto* text = ui->InstantiateMultiLayoutUI<KivoTextBlockMenuController>("ui/menus/settings/TextBlockMenu");
        ASSERT_NE(text, nullptr);
        text->PopulateText("Terminology",
                           "Trump: the suit that beats all others this round.\n\nMaker: the partnership that chose "
                           "trump.\n\nGoing alone: playing a hand without your partner.");
        ui->ShowView(text);
        Draw(std::string("text_block_") + s.name);
        ui->DismissAllViewsImmediately();

        auto* winning = ui->InstantiateMultiLayoutUI<KivoWinningDealsSettingMenuController>(
            "ui/menus/settings/WinningDealsSettingMenu");
        ASSERT_NE(winning, nullptr);
        // The popup reads and writes this local through the two lambdas, which hold it by
        // reference. It therefore has to be dismissed before the loop body ends.
        float value = 0.4f;
        winning->SetWinningDealsSettingAccessors([&] { return value; }, [&](float v) { value = v; });
        ui->ShowView(winning);
        Draw(std::string("winning_deals_") + s.name);
        ExpectTextsOnScreen(winning->node(), s.name);
        ui->DismissAllViewsImmediately();
    }
}

TEST_F(DrawnPopupsTest, TableViewsAndAdsDrawOnEveryScreen) {
    for (const Size& s : SIZES) {
        Screen(s);
        auto* banner = ui->InstantiateMultiLayoutUI<KivoHintsBannerController>("ui/menus/hud/HintsBanner");
        ASSERT_NE(banner, nullptr);
        banner->ShowBannerWithText("Follow suit: play a club if you can.", 0.2f, 5, -1);
        auto* replay = ui->InstantiateMultiLayoutUI<KivoReplayController>("ui/menus/hud/ReplayControls");
        ASSERT_NE(replay, nullptr);
        replay->SelectButton(KivoReplayElements::ButtonType::DoubleSpeed);
        Node* countdown = Instantiate(Template::Load("ui/menus/hud/Countdown"), &ui->node());
        countdown->GetComponent<KivoCountdownView>()->StartCountdown(3, [] {});
        Draw(std::string("table_views_") + s.name);
        // Measured from the canvas root, so one call covers the banner, the replay controls and
        // the countdown, which share one picture.
        ExpectTextsOnScreen(ui->node(), s.name);
        // None of these three was handed to ShowView by the test, so they are destroyed by node
        // instead of being dismissed with the view stack.
        Destroy(&banner->node());
        Destroy(&replay->node());
        Destroy(countdown);

        auto* ad = ui->InstantiateMultiLayoutUI<KivoHouseAdController>("ui/views/ads/HouseAd");
        ASSERT_NE(ad, nullptr);
        ad->SetAdImage({"house_portrait.png", "house_landscape.png", "house_portrait.png", "house_landscape.png"});
        ui->ShowView(ad);
        Draw(std::string("house_ad_") + s.name);
        ui->DismissAllViewsImmediately();

        auto* sponsored = ui->InstantiateMultiLayoutUI<KivoSponsoredAdController>("ui/views/ads/SponsoredAd");
        ASSERT_NE(sponsored, nullptr);
        ui->ShowView(sponsored);
        Draw(std::string("sponsored_ad_") + s.name);
        ui->DismissAllViewsImmediately();

        auto* log = ui->InstantiateMultiLayoutUI<KivoLogViewController>("ui/views/debug/LogView");
        ASSERT_NE(log, nullptr);
        ui->ShowView(log);
        // The messages come after the view is up, so the picture shows rows added to an open log.
        log->PushLogMessage(0, "Deal 1 started");
        log->PushLogMessage(0, "Bid: order up hearts");
        Draw(std::string("log_view_") + s.name);
        ui->DismissAllViewsImmediately();
    }
}

TEST_F(DrawnPopupsTest, MessageBoxToastTooltipBadgeAndLoadingIndicatorDrawOnEveryScreen) {
    for (const Size& s : SIZES) {
        Screen(s);
        auto* box = ui->InstantiateMultiLayoutUI<KivoMessageBoxController>("ui/views/MessageBox");
        ASSERT_NE(box, nullptr);
        // Both buttons add to the same counter, so a single press must leave it at exactly 1,
        // whichever answer it gave.
        int answered = 0;
        box->SetTitle("Leave this game?")
            .SetMainText("Your partner will finish the hand without you, and the game counts as lost.")
            .SetButton1(
                "Leave", [&] { ++answered; }, KivoMessageBoxController::ButtonColor::Red)
            .SetButton2(
                "Stay", [&] { ++answered; }, KivoMessageBoxController::ButtonColor::Grey);
        ui->ShowView(box);
        // The badge sits on the box's second button so that both appear in one picture.
        KivoBadge::Attach(box->currentlyDisplayedElement()->button2->targetGraphic.get());
        Draw(std::string("message_box_") + s.name);
        ExpectTextsOnScreen(box->node(), s.name);
        box->currentlyDisplayedElement()->button1->Press();
        EXPECT_EQ(answered, 1) << s.name;

        auto* toast = ui->InstantiateMultiLayoutUI<KivoToastController>("ui/views/Toast");
        ASSERT_NE(toast, nullptr);
        toast->ConfigToast(KivoToastConfig("Deal 4821: a fresh hand", ToastImages::None, 3));
        Node* tip = Instantiate(Template::Load("ui/widgets/Tooltip"), &ui->node());
        ASSERT_TRUE(tip);
        auto* tooltip = tip->GetComponentInChildren<TavoTooltipView>(true);
        ASSERT_NE(tooltip, nullptr);
        auto* tipDimmer = tip->GetComponentInChildren<KivoBackgroundDimmer>(true);
        // The tooltip points at the toast's clickable area. That is why the views are dismissed
        // first and the toast destroyed after them.
        Button* source = toast->currentlyDisplayedElement()->clickableArea.get();
        tooltip->Init(*ui->node().transformAs<RectTransform>(), tipDimmer, source, "Tap the deal's number to copy it.",
                      {}, false, false);
        ui->ShowView(tooltip);
        Draw(std::string("toast_and_tooltip_") + s.name);
        ui->DismissAllViewsImmediately();
        Destroy(&toast->node());

        Node* spinner = Instantiate(Template::Load("ui/views/LoadingIndicator"), &ui->node());
        ASSERT_TRUE(spinner);
        auto* indicator = spinner->GetComponent<KivoLoadingIndicator>();
        ASSERT_NE(indicator, nullptr);
        // The indicator asks through this delegate to be shown and the test passes the request on
        // to the view stack. It must be set before StartLoading, or that request would reach
        // nobody. Requests to hide are ignored, and the delegate owns neither the test nor the
        // indicator, both of which have to outlive its calls.
        indicator->setVisibilityDelegate = Delegate<void(bool)>::Unowned([this, indicator](bool shown) {
            if (shown) ui->ShowView(indicator);
        });
        indicator->StartLoading({}, 0);
        Draw(std::string("loading_indicator_") + s.name, false);  // its shade covers the whole screen
        // The spinner is left in the scene; the Reset at the next size or in TearDown removes it.
        EXPECT_TRUE(ui->IsViewDisplayed(indicator)) << s.name;
    }
}

TEST_F(DrawnPopupsTest, SpotlightDarkensAllButItsOpening) {
    Screen(SIZES[0]);
    Node* root = &ui->node();
    // A nearly white sheet over the whole screen, created before the overlay so that it lies
    // underneath. Its red is 0.98 x 255, about 250, which makes any shade over it easy to read
    // from a pixel.
    Node* paper = Node::Create("paper", root, &RectTransform::StaticType());
    // Anchors from corner to corner with no size difference stretch the sheet to its parent's
    // size, whatever the canvas scale.
    paper->transformAs<RectTransform>()->setAnchors({0, 0}, {1, 1});
    paper->transformAs<RectTransform>()->setSizeDelta({0, 0});
    paper->AddComponent<Image>()->setColor(Color(0.98f, 0.96f, 0.92f, 1));
    Node* overlay = Node::Create("spotlight", root, &RectTransform::StaticType());
    overlay->transformAs<RectTransform>()->setAnchors({0, 0}, {1, 1});
    overlay->transformAs<RectTransform>()->setSizeDelta({0, 0});
    Node* opening = Node::Create("opening", overlay, &RectTransform::StaticType());
    opening->transformAs<RectTransform>()->setSizeDelta({400, 400});
    std::vector<Image*> shades;
    // The order of these names fixes the indices used below: 0 left, 1 top, 2 right, 3 bottom.
    for (const char* name : {"left", "top", "right", "bottom"}) {
        Node* n = Node::Create(name, overlay, &RectTransform::StaticType());
        // As authored: the side shades reach the screen's own edge; the code sets their inner edge.
        n->transformAs<RectTransform>()->setAnchors({0, 0}, {1, 1});
        n->transformAs<RectTransform>()->setSizeDelta({0, 0});
        shades.push_back(n->AddComponent<Image>());
    }
    overlay->SetActive(false);  // its parts are set before it first wakes
    auto* spotlight = overlay->AddComponent<Spotlight>();
    spotlight->LeftShade = Ref<Image>(shades[0]);
    spotlight->TopShade = Ref<Image>(shades[1]);
    spotlight->RightShade = Ref<Image>(shades[2]);
    spotlight->BottomShade = Ref<Image>(shades[3]);
    spotlight->TargetObject = Ref<RectTransform>(opening->transformAs<RectTransform>());
    // The fade in takes 0.2 s and the loop below runs for about 0.67 s, so the shades have reached
    // their final strength when the picture is taken.
    spotlight->AnimationDurationIn = 0.2f;
    spotlight->EndingOpactiy = 0.8f;
    overlay->SetActive(true);
    spotlight->Show();
    TempFolder dir;
    // Only the engine is ticked here, without the tween and timer updates that Draw makes, so the
    // spotlight has to animate from the engine's own frames.
    for (int i = 0; i < 40; ++i) EngineLoop::instance().Tick(1.0 / 60);
    EngineLoop::instance().RequestRedraw();
    EngineLoop::instance().Tick(1.0 / 60);
    const auto path = dir / "spotlight.png";
    ASSERT_TRUE(Graphics::Screenshot(path.string()));
    if (const char* keep = std::getenv("CORVANE_KEEP_SHOTS"))
        Graphics::Screenshot((std::filesystem::path(keep) / "spotlight_phone_portrait.png").string());
    Shared<Texture> frame = Texture::Load(path.string());
    ASSERT_TRUE(frame);
    // Pixel rows run bottom-up: the opening is in the middle, the shade is even everywhere else.
    const Color32 inside = frame->GetPixel32(270, 480);
    EXPECT_GT(inside.r, 200);
    // Left, right, bottom and top, each well outside the opening, then a corner, where a side
    // shade and the bottom one would meet if they overlapped.
    const Color32 sides[] = {frame->GetPixel32(30, 480), frame->GetPixel32(510, 480), frame->GetPixel32(270, 60),
                             frame->GetPixel32(270, 900), frame->GetPixel32(30, 60)};
    for (const Color32& c : sides) {
        EXPECT_LT(c.r, 120);
        // Under a black shade of 0.8, plain blending leaves about a fifth of 250, or 50. A second
        // layer would leave about 10, far outside the tolerance of 2, so overlapping shades show
        // up as a darker sample.
        EXPECT_NEAR(c.r, sides[0].r, 2);  // no shade laid over another
    }
}

// Each kind of toast the game shows, as its own template draws it, with its words on the screen.
TEST_F(DrawnPopupsTest, EveryKindOfToastDrawsItsWordsOnEveryScreen) {
    struct Kind {
        const char* name;
        const char* path;
        // Held by pointer so that the goal progress kind keeps its derived type; stored by value,
        // it would be cut down to a plain KivoToastConfig.
        std::shared_ptr<KivoToastConfig> config;
    };
    // Built once and used again for every size: five kinds on three screens make fifteen pictures.
    // The first two share a template and differ in text and image.
    const Kind kinds[] = {
        {"deal", "ui/views/Toast", std::make_shared<KivoToastConfig>("Deal #1234", ToastImages::None, 3)},
        {"daily", "ui/views/Toast",
         std::make_shared<KivoToastConfig>("Today's challenge: win this deal", ToastImages::DailyChallenge, 3)},
        {"new_goals", "ui/views/toasts/NewGoalsToast",
         std::make_shared<KivoToastConfig>("New daily goals are ready", ToastImages::None, 4)},
        {"goal_done", "ui/views/toasts/GoalProgressToast",
         std::make_shared<KivoGoalProgressToastConfig>("Daily goal complete!", 2, nullptr, 4)},
        {"achievement", "ui/views/toasts/AchievementsToast",
         std::make_shared<KivoToastConfig>("Achievement reached! Claim it in Goals", ToastImages::None, 4)},
    };
    for (const Size& s : SIZES) {
        Screen(s);
        for (const Kind& k : kinds) {
            auto* toast = ui->InstantiateMultiLayoutUI<KivoToastController>(k.path);
            ASSERT_NE(toast, nullptr) << k.name;
            toast->ConfigToast(*k.config);
            Draw(std::string("toast_") + k.name + "_" + s.name, false);
            // Checks that the words came through unchanged. The next line checks only where the
            // label lies, and would pass over an empty one.
            EXPECT_EQ(toast->currentlyDisplayedElement()->toastLabel->text(), k.config->text) << k.name;
            ExpectTextsOnScreen(toast->node(), std::string(k.name) + " " + s.name);
            // Removed before the next kind is built, so that no picture holds two toasts.
            Destroy(&toast->node());
        }
    }
}

TEST_F(DrawnPopupsTest, EventBarPlayfieldToastAndDeveloperViewsDraw) {
    for (const Size& s : SIZES) {
        Screen(s);
        auto* bar = ui->InstantiateMultiLayoutUI<KivoTimedEventToolbarController>("ui/menus/hud/TimedEventToolbar");
        ASSERT_NE(bar, nullptr);
        bar->Init();
        // Refers to the layout now on display, so it may be used only until the bar is destroyed
        // further down.
        KivoTimedEventToolbarElements& e = *bar->currentlyDisplayedElement();
        e.UpdateButtonMessageText("Harvest event: 3 of 5 wins");
        e.SetPlayfieldSlideMessageAnimating(true);
        e.DoSlideAnimation(false);
        Node* toastNode = Instantiate(Template::Load("ui/views/toasts/PlayfieldButtonToastLayout"), &ui->node());
        ASSERT_TRUE(toastNode);
        // Both anchors are the same point, which pins the toast a quarter of the way across and
        // halfway up: x = 135 on a screen 540 wide, 256 on the tablet.
        toastNode->transformAs<RectTransform>()->setAnchors({0.25f, 0.5f}, {0.25f, 0.5f});
        KivoToastManager::ToastDisplayInfo info;
        info.type = KivoToastManager::ToastType::EventPlayfieldButton;
        info.config = std::make_shared<KivoToastConfig>("+20 event points", ToastImages::None, 3.0f);
        // The toast's details are handed straight to the element, so its animation runs without a
        // toast manager in the scene.
        toastNode->GetComponent<KivoPlayfieldButtonToastElement>()->HandleToastForAnimation(info);
        Draw(std::string("event_bar_and_toast_") + s.name, false);  // both sit away from the middle
        ExpectTextsOnScreen(ui->node(), s.name);
        Destroy(&bar->node());
        Destroy(toastNode);

        Node* dialogNode = Instantiate(Template::Load("ui/views/debug/DebugInputDialog"), &ui->node());
        auto* dialog = dialogNode->GetComponent<KivoDebugInputDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->SetTextAreasText("Deal number", "Type a seed to deal.", "Cancel", "Deal");
        ui->ShowView(dialog);
        Draw(std::string("debug_dialog_") + s.name);
        ui->DismissAllViewsImmediately();
        // The test made this node itself, so it destroys it as well as dismissing the view.
        Destroy(dialogNode);

        Node* reportNode = Instantiate(Template::Load("ui/views/debug/FrameTimeReport"), &ui->node());
        auto* report = reportNode->GetComponent<KivoFrameTimeReport>();
        ASSERT_NE(report, nullptr);
        report->ShowGatheringUI();
        report->HandleRecordButtonClicked();
        // Six frame times are fed in by hand, so the report does not depend on the speed of the
        // machine. Four lie near 16 ms, and the 40 ms and 90 ms ones give it slow frames to show.
        // They count only between the record and stop clicks around this line, and add up to 195
        // ms.
        for (float dt : {0.016f, 0.017f, 0.040f, 0.016f, 0.090f, 0.016f}) report->RecordUpdate({dt, dt});
        report->HandleStopButtonClicked();
        Draw(std::string("frame_report_") + s.name);
        ExpectTextsOnScreen(*reportNode, s.name);
        Destroy(reportNode);
    }
}

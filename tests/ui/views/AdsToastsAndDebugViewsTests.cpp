// The ad views, the playfield-button toast and the developer views from their shipped templates,
// and the rules behind them: creatives per layout, names that try to leave the picture folder,
// frame classes, the simulated safe area and the log's mail body.
#include <gtest/gtest.h>

#include <cmath>

#include "support/Testing.h"
#include "support/ViewStackFixture.h"

#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/views/ads/KivoHouseAdController.h"
#include "ui/views/ads/KivoSponsoredAdController.h"
#include "ui/views/debug/KivoDebugViews.h"
#include "ui/views/debug/KivoFrameTimeReport.h"
#include "ui/views/debug/KivoLogViewController.h"
#include "ui/views/debug/KivoTextScrollViewController.h"
#include "ui/views/toasts/KivoPlayfieldButtonToast.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

using AdsToastsAndDebugViewsTest = ViewStackFixture;

// Covers the choice of creative per layout, the refusal of names that lead out of the picture
// folder, and the button callbacks.
TEST_F(AdsToastsAndDebugViewsTest, HouseAdPicksItsCreativeAndKeepsNamesInsideTheFolder) {
    // The last name is left empty on purpose, so that one layout has no creative of its own.
    KivoHouseAdCreativeNames names{"phone_p", "phone_l", "tablet_p", ""};
    struct Case {
        int device, orientation;
        const char* chosen;
    };
    // Device 2 with orientation 2 would use the empty fourth name and falls back to the first,
    // phone_p, not to tablet_p of the same device. A device of -1 takes the tablet_p name for
    // orientation 1.
    const Case cases[] = {
        {1, 1, "phone_p"}, {1, 2, "phone_l"}, {2, 1, "tablet_p"}, {2, 2, "phone_p"}, {-1, 1, "tablet_p"}};
    for (const Case& c : cases) {
        Node* n = Node::Create("layout", nullptr);
        auto* e = n->AddComponent<KivoHouseAdElements>();
        e->_layoutType = KivoLayout(c.device, c.orientation, -1, -1);
        EXPECT_EQ(e->ChooseCreative(names), c.chosen) << c.device << "/" << c.orientation;
    }

    auto* ad = ui->InstantiateMultiLayoutUI<KivoHouseAdController>("ui/views/ads/HouseAd");
    ASSERT_NE(ad, nullptr);
    KivoHouseAdElements& e = *ad->currentlyDisplayedElement();
    ad->SetAdImage({"house_portrait.png", "", "", ""});
    ASSERT_TRUE(e.adImage->texture());
    // The good picture loaded just before is still set here, so a null texture shows that a
    // refused name also clears the old picture. The absolute path below must be refused in the
    // same way.
    ad->SetAdImage({"../../kit/white.png", "", "", ""});
    EXPECT_FALSE(e.adImage->texture());
    ad->SetAdImage({"/etc/hostname", "", "", ""});
    EXPECT_FALSE(e.adImage->texture());

    std::vector<bool> closed;
    int taps = 0;
    ad->SetOnAdButtonPressed([&] { ++taps; });
    ad->SetOnCloseButtonPressed([&](bool pressed) { closed.push_back(pressed); });
    // False means the ad did not handle the back button.
    EXPECT_FALSE(ad->HandleBackButtonPressed());
    // The close button is pressed once before and once after the ad button, so the callback's flag
    // can be compared on both sides of a tap: false first, then true. The ad still counts as
    // covering afterwards, since pressing its buttons does not by itself take it down.
    e.closeButton->Press();
    e.adButton->Press();
    e.closeButton->Press();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(closed, (std::vector<bool>{false, true}));
    EXPECT_TRUE(ad->IsCovering());
}

// A creative keeps its own shape in a window of another: it fills the window's width or height, centred.
TEST_F(AdsToastsAndDebugViewsTest, HouseAdCreativeKeepsItsShape) {
    auto* ad = ui->InstantiateMultiLayoutUI<KivoHouseAdController>("ui/views/ads/HouseAd");
    ASSERT_NE(ad, nullptr);
    for (const char* name : {"house_portrait.png", "house_landscape.png"}) {
        SCOPED_TRACE(name);
        // All four names are the same, so the picture under test does not depend on which layout
        // is displayed.
        ad->SetAdImage({name, name, name, name});
        KivoHouseAdElements& e = *ad->currentlyDisplayedElement();
        const Shared<Texture>& texture = e.adImage->texture();
        ASSERT_TRUE(texture);
        auto* picture = e.adImage->node().transformAs<RectTransform>();
        const Rect shown = picture->rect(), room = picture->parentRect();
        // Guards the division below: a rect with no height would give no usable ratio.
        ASSERT_GT(shown.height, 0);
        // Compares width over height of the rect with that of the texture, so a stretched picture
        // fails even if it fits the window.
        EXPECT_NEAR(shown.width / shown.height, float(texture->width()) / float(texture->height()), 0.01f);
        EXPECT_LE(shown.width, room.width + 0.5f);
        EXPECT_LE(shown.height, room.height + 0.5f);
        // The two checks above would also pass for a tiny picture. Requiring one side to match the
        // window, within half a unit, makes it as large as its shape allows.
        EXPECT_TRUE(std::fabs(shown.width - room.width) < 0.5f || std::fabs(shown.height - room.height) < 0.5f);
        EXPECT_NEAR(picture->anchoredPosition().x, 0, 0.5f);
        EXPECT_NEAR(picture->anchoredPosition().y, 0, 0.5f);
    }
}

// A creative is a screen of pixels: only the layout on screen holds one, and a turn of the
// screen hands it to the layout that shows next.
TEST_F(AdsToastsAndDebugViewsTest, HouseAdHoldsOnlyTheCreativeOfTheLayoutShown) {
    auto* ad = ui->InstantiateMultiLayoutUI<KivoHouseAdController>("ui/views/ads/HouseAd");
    ASSERT_NE(ad, nullptr);
    // Collects the layouts that hold an image asset, hidden ones included, so a creative left
    // behind on a layout off screen shows up as an extra entry.
    auto held = [&] {
        std::vector<KivoHouseAdElements*> out;
        ad->ForEachLayout([&](KivoHouseAdElements& e) {
            if (e.imageAsset) out.push_back(&e);
        });
        return out;
    };
    ad->SetAdImage({"house_portrait.png", "house_landscape.png", "house_portrait.png", "house_landscape.png"});
    KivoHouseAdElements* first = ad->currentlyDisplayedElement();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(held(), std::vector<KivoHouseAdElements*>{first});
    ASSERT_TRUE(first->adImage->texture());
    // Keeps its own reference, so the portrait texture stays alive after the layout drops it and
    // the later comparisons are against a live object, not a reused address.
    const Shared<Texture> portrait = first->adImage->texture();
    ad->SetAdImage({"house_portrait.png", "house_landscape.png", "house_portrait.png", "house_landscape.png"});
    EXPECT_EQ(first->adImage->texture(), portrait);  // set again, the picture shown stays as it is

    // Flips whichever orientation is displayed, so the test does not depend on the one the fixture
    // starts with.
    const int32_t turned = first->layoutType().orientation == int32_t(LayoutOrientations::Landscape)
                               ? int32_t(LayoutOrientations::Portrait)
                               : int32_t(LayoutOrientations::Landscape);
    // The device stays the same and only the orientation changes, so the layout that takes over
    // differs from the first by the turn alone.
    ad->HandleScreenSizeChanged(KivoLayout(first->layoutType().device, turned, -1, -1));
    KivoHouseAdElements* next = ad->currentlyDisplayedElement();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, first);
    EXPECT_EQ(held(), std::vector<KivoHouseAdElements*>{next});
    ASSERT_TRUE(next->adImage->texture());
    // The names alternate between the portrait and landscape files, so the layout shown after the
    // turn must hold a different texture, and the first layout's image must have let go of its
    // own.
    EXPECT_NE(next->adImage->texture(), portrait);
    EXPECT_FALSE(first->adImage->texture());
}

// Ads come and go between games: the next one showing the same creative is not decoded again,
// however long after, and one showing another lets the kept one go.
TEST_F(AdsToastsAndDebugViewsTest, HouseAdShownAgainKeepsItsCreativeDecoded) {
    auto* timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
    double now = 0;
    // Shows an ad with one creative, destroys it, lets time pass and returns the texture it
    // displayed. Two calls that return the same pointer used the same decoded picture.
    auto show = [&](const char* creative) {
        auto* ad = ui->InstantiateMultiLayoutUI<KivoHouseAdController>("ui/views/ads/HouseAd");
        EXPECT_NE(ad, nullptr);
        ad->SetAdImage({creative, "", "", ""});
        Shared<Texture> shown = ad->currentlyDisplayedElement()->adImage->texture();
        DestroyImmediate(&ad->node());
        // Long enough for the loader to free what nobody holds.
        for (int i = 0; i < 20; ++i) {
            // Twenty steps of 0.05 s make one second per call. The clock is captured by reference
            // and so keeps rising from one call to the next instead of starting again at zero.
            Time::BeginFrame(0.05, now += 0.05);
            timers->DoUpdate({0.05f, 0.05f});
        }
        return shown;
    };
    const Shared<Texture> first = show("house_portrait.png");
    ASSERT_TRUE(first);
    // Equal pointers mean that the second ad reused the texture, although the first ad was
    // destroyed a second earlier.
    EXPECT_EQ(show("house_portrait.png"), first);
    const Shared<Texture> other = show("house_landscape.png");
    ASSERT_TRUE(other);
    EXPECT_NE(other, first);
    const Shared<Texture> again = show("house_portrait.png");
    ASSERT_TRUE(again);
    // The test still holds the first texture, so a different pointer here can only be a new
    // object: showing the landscape creative in between made the loader give up the portrait one.
    EXPECT_NE(again, first);
}

// The controller passes its button presses on and leaves the rest to its owner.
TEST_F(AdsToastsAndDebugViewsTest, SponsoredAdOnlyForwardsItsButtons) {
    auto* ad = ui->InstantiateMultiLayoutUI<KivoSponsoredAdController>("ui/views/ads/SponsoredAd");
    ASSERT_NE(ad, nullptr);
    std::vector<std::string> calls;
    ad->SetOnActionButtonPressed([&] { calls.push_back("action"); });
    ad->SetOnCloseButtonPressed([&] { calls.push_back("close"); });
    ui->ShowView(ad);
    ad->currentlyDisplayedElement()->actionButton->Press();
    ad->currentlyDisplayedElement()->closeButton->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"action", "close"}));
    EXPECT_TRUE(ad->onlyDimTablet());
    EXPECT_FALSE(ad->clickingDimmerDismissesView());
    // The back button is not consumed and does not dismiss the ad. The ad is also still displayed
    // after its close button was pressed above, so taking it down is up to whoever set the
    // callback.
    EXPECT_FALSE(ui->OnAndroidBackButtonPressed());
    EXPECT_TRUE(ui->IsViewDisplayed(ad));
}

// Where the dimmer stays clear, the ad must still keep taps outside its panel from the toolbar
// and table beneath; once it is gone they reach them again.
TEST_F(AdsToastsAndDebugViewsTest, SponsoredAdTakesTheTapsAroundItsPanel) {
    struct Case {
        int w, h;
        bool dims;
    };
    auto* scaler = ui->node().AddComponent<CanvasScaler>();
    // Both 720 by 1280 and its turned form expect a clear dimmer, and 1024 by 768 expects a
    // visible one, in line with the ad's setting to dim on tablets only.
    for (const Case& c : {Case{720, 1280, false}, Case{1280, 720, false}, Case{1024, 768, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // The order matters: the screen size is set first, then the tablet check is reset so that
        // it is made anew for this size, and the layout and scaler follow before the ad is created
        // from them.
        Camera::SetScreenSize(c.w, c.h);
        KivoUIManagerBase::ResetTabletCheck();
        ui->CheckCurrentLayout();
        ui->UpdateCanvasScaler(*scaler);
        auto* ad = ui->InstantiateMultiLayoutUI<KivoSponsoredAdController>("ui/views/ads/SponsoredAd");
        ASSERT_NE(ad, nullptr);
        // Stands in for the toolbar and table: a sheet beside the ad under the same parent, put
        // first among the siblings so that it lies beneath.
        Node* beneath = Node::Create("beneath", ad->node().parent(), &RectTransform::StaticType());
        beneath->SetAsFirstSibling();
        auto* sheet = beneath->transformAs<RectTransform>();
        // Anchors at opposite corners with no extra size stretch the sheet over its whole parent,
        // so each tapped point has something beneath the ad to hit.
        sheet->setAnchors({0, 0}, {1, 1});
        sheet->setSizeDelta({0, 0});
        beneath->AddComponent<Image>();
        ui->ShowView(ad);
        Tick(1);
        // Brings the canvases up to date after the show, before any point is tested against them.
        Canvas::UpdateAll(0, 0, true);
        EXPECT_EQ(ad->dimmer()->isVisible(), c.dims);
        const Vector2 toolbar{c.w / 2.f, 10.f};
        // Tests points near the edges, away from the panel: for 720 by 1280 they are (360, 10),
        // (10, 10) and (710, 1270).
        for (Vector2 at : {toolbar, Vector2{10.f, 10.f}, Vector2{c.w - 10.f, c.h - 10.f}}) {
            RaycastResult hit = PointerDispatcher::RaycastTop(at);
            ASSERT_TRUE(hit.isValid());
            // Any node within the ad will do, as long as the tap does not reach the sheet.
            EXPECT_TRUE(hit.node->IsChildOf(ad->node())) << hit.node->name();
        }
        ui->DismissAllViewsImmediately();
        Tick(0.1f);
        Canvas::UpdateAll(0, 0, true);
        // The same point that the ad took before must now reach the sheet, so nothing of the ad
        // may linger and swallow taps.
        RaycastResult after = PointerDispatcher::RaycastTop(toolbar);
        ASSERT_TRUE(after.isValid());
        EXPECT_EQ(after.node.get(), beneath);
        // Removes the sheet before the next case adds its own.
        Destroy(beneath);
        Tick(0.1f);
    }
}

// Follows the toast through its delay, part of its scaling and a cancel, then checks the area that
// takes its taps.
TEST_F(AdsToastsAndDebugViewsTest, PlayfieldToastSlidesAfterItsDelayAndStopsWhereItStands) {
    Node* n = Instantiate(Template::Load("ui/views/toasts/PlayfieldButtonToastLayout"), nullptr);
    ASSERT_TRUE(n);
    auto* toast = n->GetComponent<KivoPlayfieldButtonToastElement>();
    KivoToastManager::ToastDisplayInfo info;
    info.type = KivoToastManager::ToastType::EventPlayfieldButton;
    info.config = std::make_shared<KivoToastConfig>(
        "Event points +20", ToastImages::None, 3.0f, [] {}, nullptr, true);
    toast->HandleToastForAnimation(info);
    EXPECT_EQ(toast->toastLabel->text(), "Event points +20");  // never underlined here
    EXPECT_EQ(toast->toastLabelLeftPosition->text(), "Event points +20");
    EXPECT_FLOAT_EQ(toast->toastRect->localScale().x, 0);
    Tick(0.2f);
    EXPECT_FLOAT_EQ(toast->toastRect->localScale().x, 0);  // still waiting out its delay
    // Brings the total to 0.3 s, which is past the delay but short of the end, so the scale lies
    // strictly between 0 and 1.
    Tick(0.1f);
    const float midway = toast->toastRect->localScale().x;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1);
    toast->CancelTweener();
    EXPECT_FALSE(toast->node().activeSelf());
    // Time goes on after the cancel to show that no tween still writes the scale: it must keep the
    // value it had midway, neither finishing at 1 nor returning to 0.
    Tick(0.5f);
    EXPECT_FLOAT_EQ(toast->toastRect->localScale().x, midway);
    EXPECT_EQ(toast->currentToastTweener(), nullptr);

    toast->AdjustClickableAreaToToastRect();
    auto* area = toast->clickableArea->node().transformAs<RectTransform>();
    // The clickable area becomes a child of the toast's rect and is stretched to its corners, so
    // it covers the toast at whatever size that has.
    EXPECT_EQ(area->parent(), toast->toastRect.get());
    EXPECT_EQ(area->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(area->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(area->offsetMin(), Vector2(0, 0));
}

TEST_F(AdsToastsAndDebugViewsTest, FramesAreClassedAgainstTheirTarget) {
    EXPECT_FLOAT_EQ(KivoFrameTimeReport::TargetDelta(-1), 0.0166f);
    // A frame rate of -1 and one of 120 both give 0.0166 s, while 30 gives its own 1/30 s.
    EXPECT_FLOAT_EQ(KivoFrameTimeReport::TargetDelta(120), 0.0166f);
    EXPECT_FLOAT_EQ(KivoFrameTimeReport::TargetDelta(30), 1.0f / 30);
    using C = KivoFrameTimeReport::FrameClass;
    // A frame may run over its target and still be good: 0.030 s is about 1.8 times the target,
    // 0.040 s about 2.4 times and 0.085 s about 5.1 times.
    EXPECT_EQ(KivoFrameTimeReport::Classify({0.030f, 0.0166f}), C::Good);
    EXPECT_EQ(KivoFrameTimeReport::Classify({0.040f, 0.0166f}), C::Warning);
    EXPECT_EQ(KivoFrameTimeReport::Classify({0.085f, 0.0166f}), C::Bad);

    Node* n = Instantiate(Template::Load("ui/views/debug/FrameTimeReport"), nullptr);
    auto* report = n->GetComponent<KivoFrameTimeReport>();
    report->InitializeIfNeeded();
    EXPECT_FALSE(n->activeSelf());
    report->ShowGatheringUI();
    report->HandleRecordButtonClicked();
    // The shortest frame comes last and the longest third, so the extremes can't be taken from the
    // ends of the list. The labels show milliseconds: 0.010 s reads 10.0 and 0.085 s reads 85.0.
    for (float dt : {0.016f, 0.040f, 0.085f, 0.010f}) report->RecordUpdate({dt, dt});
    report->HandleStopButtonClicked();
    EXPECT_EQ(report->frames.size(), 4u);
    EXPECT_EQ(report->minFrameLabel->text(), "Min: 10.0");
    EXPECT_EQ(report->maxFrameLabel->text(), "Max: 85.0");
    // Both the warning frame of 0.040 s and the bad one of 0.085 s count as missed, which leaves 2
    // of 4 frames on target, or 50.0 percent.
    EXPECT_EQ(report->numMissedLabel->text(), "Missed: 2");
    EXPECT_EQ(report->frameHitPercentLabel->text(), "Percent: 50.0");
    EXPECT_TRUE(report->parentReport->activeSelf());
    EXPECT_FALSE(report->parentGather->activeSelf());
}

TEST_F(AdsToastsAndDebugViewsTest, SimulatedSafeAreaUsesTheInsetsOfTheWayItIsHeld) {
    KivoDebugSafeAreaInsets insets;
    // While the simulation is off, the whole screen is returned.
    EXPECT_EQ(insets.GetCurrSafeAreaRect(1000, 2000, true), Rect(0, 0, 1000, 2000));
    insets.enabled = true;
    insets.portraitLeft = insets.portraitTop = insets.portraitRight = insets.portraitBottom = 0.1f;
    insets.landscapeLeft = 0.05f;
    // Insets are shares of the screen: 0.1 of 1000 is 100 at the left and right, 0.1 of 2000 is
    // 200 at the top and bottom, leaving 800 by 1600.
    EXPECT_EQ(insets.GetCurrSafeAreaRect(1000, 2000, true), Rect(100, 200, 800, 1600));
    // Held the other way, only the left inset of 0.05 applies: 2000 * 0.05 = 100, leaving a width
    // of 1900. The portrait insets must not leak in, so the height stays 1000.
    EXPECT_EQ(insets.GetCurrSafeAreaRect(2000, 1000, false), Rect(100, 0, 1900, 1000));
}

TEST_F(AdsToastsAndDebugViewsTest, LogViewKeepsNewestFirstSearchesAndShortensItsMail) {
    auto* log = ui->InstantiateMultiLayoutUI<KivoLogViewController>("ui/views/debug/LogView");
    ASSERT_NE(log, nullptr);
    log->ViewWillBeShown();
    log->PushLogMessage(0, "first: ok");
    log->PushLogMessage(0, "second: ERROR here");
    log->PushLogMessage(0, "third: error again");
    // Drops the oldest message, not the one pushed last.
    log->PopLogMessage();
    EXPECT_EQ(log->logStatements, (std::vector<std::string>{"third: error again", "second: ERROR here"}));
    KivoLogViewElements& e = *log->currentlyDisplayedElement();
    EXPECT_FALSE(e.createdViews.front()->node().activeSelf());  // the oldest label
    // The mixed case matches both "ERROR" and "error", so the search ignores case.
    log->InputSearch("eRRor");
    int shown = 0;
    for (auto& label : e.createdViews) shown += label->node().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2);

    // The long middle part gives the mail something to cut, while the event name in the last
    // brackets must survive.
    std::string longEvent = "Treasure Data event (" + std::string(120, 'x') + ") (td_session_event: start)";
    log->PushLogMessage(0, longEvent);
    const std::string body = log->BuildEmailBody();
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the body begins with the heading.
    EXPECT_EQ(body.rfind("(Sorted by newest first):\n\n", 0), 0u);
    EXPECT_NE(body.find("... (td_session_event: start)..."), std::string::npos);
    EXPECT_EQ(body.find(std::string(120, 'x')), std::string::npos);
    // A short message is kept whole and followed by a blank line.
    EXPECT_NE(body.find("second: ERROR here\n\n"), std::string::npos);
}

TEST_F(AdsToastsAndDebugViewsTest, TextScrollViewLoadsItsEntriesAndDoneGoesThroughTheCallback) {
    auto* view = ui->InstantiateMultiLayoutUI<KivoTextScrollViewController>("ui/views/debug/TextScrollView");
    ASSERT_NE(view, nullptr);
    int done = 0;
    view->delOnDoneButtonPressed = [&] { ++done; };
    view->AddEntry("one");
    view->AddEntry("two");
    // The entries are added before the view is shown, and the rows keep the order of adding,
    // unlike the log's newest first.
    view->ViewWillBeShown();
    auto& rows = view->currentlyDisplayedElement()->createdViews;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]->text(), "two");
    // The back button is handled here and runs the same callback as the done button, so one press
    // of each makes the count 2.
    EXPECT_TRUE(view->HandleBackButtonPressed());
    view->currentlyDisplayedElement()->doneButton->Press();
    EXPECT_EQ(done, 2);
}

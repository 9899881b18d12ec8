// The garden screen's own logic: the layout maths, the tooltip's bubble and the touch that closes it,
// the can counter with no week running, the results block's time text, the reward pots, and the cans
// popup's badge numbers when it ends early or has nothing to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/timers/KivoTimerManager.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/Clock.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "events/garden/KivoRoyalGardenAudioHooks.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "events/garden/board/KivoRoyalGardenMoveCounter.h"
#include "events/garden/screen/KivoRoyalGardenContextualUITooltipController.h"
#include "events/garden/screen/KivoRoyalGardenFlowerComposition.h"
#include "events/garden/screen/KivoRoyalGardenResultsScreenElement.h"
#include "events/garden/screen/KivoRoyalGardenScreen.h"
#include "events/garden/screen/KivoRoyalGardenUIController.h"
#include "events/garden/screen/KivoRoyalGardenWateringCansEarnedController.h"
#include "support/DormantFixture.h"
#include "support/ui/RecordingAudio.h"
#include "support/ui/TestUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "util/audio/KivoCoreAudioHooks.h"

namespace {

using Params = KivoRoyalGardenScreenLayoutParameters;
using Values = KivoRoyalGardenScreenLayoutValues;
using Metrics = KivoRoyalGardenScreenMetrics;

void Set(KivoAspectRatioLerpedValue& value, float v) { value.entries = {KivoAspectRatioValue{1, v}}; }

Shared<Params> Layout(float h0, float h1, float s, float f0, float f1, float w0, float w1) {
    auto made = DataAsset::Create<Params>();
    Params& p = *made;
    Set(p.minHeaderAreaHeight, h0);
    Set(p.maxHeaderAreaHeight, h1);
    Set(p.headerToBoardSpacingHeight, s);
    Set(p.minFooterAreaHeight, f0);
    Set(p.maxFooterAreaHeight, f1);
    Set(p.minSidePanelAreaWidth, w0);
    Set(p.maxSidePanelAreaWidth, w1);
    return made;
}

// The screen as the UI manager measures it: the short side is 2048 canvas units.
Metrics Screen(float pixelsWide, float pixelsHigh, float bottomInset = 0) {
    Metrics m;
    m.screenPixels = {pixelsWide, pixelsHigh};
    m.aspectRatio = std::max(pixelsWide, pixelsHigh) / std::min(pixelsWide, pixelsHigh);
    m.canvasSize = pixelsWide < pixelsHigh ? Vector2{2048, 2048 * m.aspectRatio} : Vector2{2048 * m.aspectRatio, 2048};
    m.bottom = bottomInset;
    return m;
}

TEST(GardenScreenLayout, BoardHeaderFooterAndCameraForEachLimitingSide) {
    struct Case {
        const char* name;
        Shared<Params> params;
        Metrics screen;
        float size, cameraY, canvasWidth, header, footer, sidePanels;
    };
    const Case cases[] = {
        // Upright phone: the board's width fills the screen; header and footer reach their maxima.
        {"phone", Layout(300, 500, 40, 200, 400, 0, 100), Screen(1080, 1920), 7.5556f, -4.4595f, 2048, 500, 400, 0},
        // Sideways tablet: the height limits and the side panels take their maximum.
        {"tablet", Layout(200, 300, 30, 150, 250, 400, 700), Screen(2048, 1536), 5.8321f, -4.5222f, 1492.42f, 200, 150,
         700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Values v;
        KivoRoyalGardenScreen::LayoutForOrientation(v, *c.params, c.screen);
        EXPECT_NEAR(v.worldCameraOrthographicSize, c.size, 1e-3f);
        EXPECT_NEAR(v.worldSpaceCameraPosition.y, c.cameraY, 1e-3f);
        EXPECT_NEAR(v.gameAreaCanvasWidth, c.canvasWidth, 0.05f);
        EXPECT_NEAR(v.totalHeaderSafeAreaHeight, c.header, 1e-3f);
        EXPECT_NEAR(v.footerAreaHeight, c.footer, 1e-3f);
        EXPECT_NEAR(v.sidePanelAreaWidth, c.sidePanels, 0.05f);
        EXPECT_NEAR(v.worldSpaceCameraRect.height, 2 * c.size, 1e-3f);
        EXPECT_NEAR(v.worldSpaceCameraRect.x, -v.worldSpaceCameraRect.width / 2, 1e-4f);
        EXPECT_EQ(v.gameBoardRect.width, 8.5f);
    }
    // The bottom inset shrinks the board but, left in the extra height, goes to header and footer.
    Values plain, inset;
    const Shared<Params> tablet = Layout(200, 300, 30, 150, 250, 400, 700);
    KivoRoyalGardenScreen::LayoutForOrientation(plain, *tablet, Screen(2048, 1536));
    KivoRoyalGardenScreen::LayoutForOrientation(inset, *tablet, Screen(2048, 1536, 60));
    EXPECT_GT(inset.worldCameraOrthographicSize, plain.worldCameraOrthographicSize);
    EXPECT_GT(inset.totalHeaderSafeAreaHeight + inset.footerAreaHeight,
              plain.totalHeaderSafeAreaHeight + plain.footerAreaHeight);
}

TEST(GardenScreenLayout, ASetLeavingNoBoardHeightIsRefused) {
    EXPECT_GT(Layout(700, 900, 40, 300, 420, 0, 0)->AvailableHeight(1.78f, 2048), 0);
    EXPECT_LE(Layout(1500, 1600, 100, 500, 600, 0, 0)->AvailableHeight(1.78f, 2048), 0);
}

TEST(GardenTooltip, ADynamicTipTakesTheBubbleThatFitsItsPlace) {
    const Rect area{-1000, -1000, 2000, 2000};
    using D = KivoTooltipDirection;
    struct Case {
        Vector2 tip;
        D expected;
    };
    // The top 34 % hangs the bubble below the tip; a band of 10 % of the width either side of the
    // centre counts as the middle; elsewhere the bubble extends towards the centre.
    for (const Case& c : {Case{{100, 400}, D::DownMiddle}, Case{{100, 300}, D::UpMiddle}, Case{{100, 320}, D::UpMiddle},
                          Case{{-600, -500}, D::UpAndRight}, Case{{600, 500}, D::DownAndLeft},
                          Case{{-600, 500}, D::DownAndRight}, Case{{600, -500}, D::UpAndLeft}}) {
        SCOPED_TRACE(testing::Message() << c.tip.x << "," << c.tip.y);
        EXPECT_EQ(KivoRoyalGardenContextualUITooltipElements::ChooseDynamicDirection(area, c.tip, 0.1f), c.expected);
    }
    KivoRoyalGardenContextualUITooltipElements bubbles;
    EXPECT_EQ(bubbles.GetTooltipByDirection(D::UpMiddle), &bubbles.upMiddleTooltip);
    EXPECT_EQ(bubbles.GetTooltipByDirection(D::Dynamic), nullptr);
    EXPECT_EQ(bubbles.GetTooltipByDirection(KivoTooltipDirection(9)), nullptr);
}

constexpr float kFrame = 1.0f / 60;

// The garden laid from its shipped content on the first day of a week, with real timers and tweens.
class GardenScreenViews : public DormantFixture {
  protected:
    void SetUp() override {
        DormantFixture::SetUp();
        clock = std::make_shared<ManualClock>(DateTime(2025, 6, 10, 10, 0, 1));
        Clock::Set(clock);
        LayDormant("garden");
        garden = KivoRoyalGardenEventsManager::instance();
        ASSERT_TRUE(garden);
        garden->latestDateTimeEver = clock->UtcNow();
        FirstUpdate();
        ASSERT_TRUE(garden->activeEvent());
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
    }
    void TearDown() override {
        DormantFixture::TearDown();
        Clock::Set(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            timers->DoUpdate({kFrame, kFrame});
            tweens->DoUpdate({kFrame, kFrame});
        }
    }
    int32_t Offset() const { return garden->activeEvent()->badgeNumberOffset; }

    std::shared_ptr<ManualClock> clock;
    Ref<KivoRoyalGardenEventsManager> garden;
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
};

TEST_F(GardenScreenViews, TheResultsBlockTellsDaysAndHoursOrHoursAndMinutes) {
    using R = KivoRoyalGardenResultsScreenElement;
    EXPECT_EQ(R::FormatTimeRemaining(TimeSpan::FromHours(30)), "1d 6h");
    EXPECT_EQ(R::FormatTimeRemaining(TimeSpan::FromMinutes(5 * 60 + 7)), "5h 7m");
}

TEST_F(GardenScreenViews, APotReportsItsGardenAndOpensOnceWithItsBuildThenIdles) {
    Node* node = Instantiate(Template::Load("events/garden/screen/FlowerPot"), nullptr);
    auto* pot = node->GetComponent<KivoRoyalGardenFlowerComposition>();
    ASSERT_TRUE(pot);
    const KivoRoyalGardenEventAssets* assets = garden->activeEvent()->eventDefinition()->royalGardenEventAssets();
    std::vector<int32_t> tapped;
    pot->SetOnFlowerPotButtonPressed(Delegate<void(int32_t)>::Unowned([&tapped](int32_t g) { tapped.push_back(g); }));
    for (auto status : {KivoRoyalGardenEventGardenStatus::FirstGarden, KivoRoyalGardenEventGardenStatus::ThirdGarden}) {
        pot->SetComposition(status, assets);
        pot->OnFlowerPotButtonPressed();
    }
    EXPECT_EQ(tapped, (std::vector<int32_t>{0, 2}));
    ASSERT_TRUE(pot->currentCompositionTier);
    EXPECT_TRUE(pot->currentCompositionTier->node().activeSelf());
    EXPECT_FALSE(pot->compositionTiers[0]->node().activeSelf());

    // A status without a planting shows no pot and stands for no garden.
    pot->SetComposition(KivoRoyalGardenEventGardenStatus::NONE, assets);
    EXPECT_FALSE(pot->currentCompositionTier);
    pot->OnFlowerPotButtonPressed();
    EXPECT_EQ(tapped.size(), 2u);

    pot->SetComposition(KivoRoyalGardenEventGardenStatus::SecondGarden, assets);
    KivoRoyalGardenFlowerCompositionTier* planting = pot->currentCompositionTier.get();
    ClipPlayer* clips = planting->animation();
    ASSERT_TRUE(clips);
    planting->SetOpen(true);
    EXPECT_TRUE(clips->IsPlaying(KivoRoyalGardenFlowerCompositionTier::FLOWER_BUILD_ANIM));
    Frames(30);
    planting->SetOpen(true);
    EXPECT_TRUE(clips->IsPlaying(KivoRoyalGardenFlowerCompositionTier::FLOWER_IDLE_ANIM));
    EXPECT_TRUE(planting->areFlowersOpened);
}

// The header keeps an upright and a sideways layout and both fade the completion message in, but its
// sound is one, heard once.
TEST_F(GardenScreenViews, TheEventCompleteMessageIsHeardOnceThoughEveryLayoutShowsIt) {
    auto* audio = Node::Create("Audio")->AddComponent<RecordingAudio>();
    audio->hooks = DataAsset::Load<KivoCoreAudioHooks>("audio/CorvaneAudioHooks");
    Shared<KivoRoyalGardenAudioHooks> hooks = KivoRoyalGardenAudioHooks::instance();
    ASSERT_TRUE(hooks);
    auto* header = Node::Create("header")->AddComponent<KivoRoyalGardenUIController>();
    header->layoutPrefabs = {Template::Load("events/garden/screen/HeaderPortrait"),
                             Template::Load("events/garden/screen/HeaderLandscape")};
    const KivoLayout upright{-1, 1, -1, -1}, any{-1, -1, -1, -1};
    header->Init(&upright, &any);
    ASSERT_EQ(header->GetInstancedLayouts().size(), 2u);
    audio->played.clear();
    header->SetEventCompleteMessageVisible(true, true, nullptr, true);
    Frames(40);
    header->ForEachLayout([](KivoRoyalGardenScreenHeaderElements& layout) {
        EXPECT_EQ(layout.eventCompleteMessageCanvasGroup->alpha(), 1.0f);
        EXPECT_FALSE(layout.timerCanvasGroup->node().activeSelf());
    });
    EXPECT_EQ(audio->Times(hooks->royalGardenEventCompletePopupAppear), 1);
    // Shown without its sound, it stays silent in every layout.
    header->SetEventCompleteMessageVisible(true, true, nullptr, false);
    Frames(40);
    EXPECT_EQ(audio->Times(hooks->royalGardenEventCompletePopupAppear), 1);
}

// A week can end under the open garden (the table's winning sequence keeps it up) with no next week
// running yet: the counter keeps the count it shows and a tap on it is still answered.
TEST_F(DormantFixture, WithNoWeekRunningTheCanCounterKeepsItsCountAndAnswersATap) {
    auto* garden = Node::Create("garden")->AddComponent<KivoRoyalGardenEventsManager>();
    ASSERT_FALSE(garden->activeEvent());
    Node* screenNode = Node::Create("screen");
    auto* screen = screenNode->AddComponent<KivoRoyalGardenScreen>();
    auto* counter =
        Instantiate<KivoRoyalGardenMoveCounter>(Template::Load("events/garden/board/MoveCounter"), screenNode);
    ASSERT_TRUE(counter);
    screen->moveCounter = Ref<KivoRoyalGardenMoveCounter>(counter);
    counter->Init();
    counter->SetMoveCount(4);
    screen->SyncMoveCounter();
    counter->OnMoveCounterButtonPressed({});
    EXPECT_EQ(counter->currentlyDisplayedMoveCount, 4);
}

// The shipped tooltip closes without a tween, so it is gone before the board answers the touch
// that closed it: that touch must not open the next one, and the touch after it may.
TEST_F(GardenScreenViews, TheTouchThatClosesATooltipOpensNoOther) {
    Camera::SetScreenSize(540, 960);
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    Canvas* canvas = root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<TestUIManager>();
    ui->DoFirstUpdate();
    Node* screenNode = Node::Create("screen");
    auto* screen = screenNode->AddComponent<KivoRoyalGardenScreen>();
    Node* cameraNode = Node::Create("camera", screenNode);
    cameraNode->transform().setLocalPosition({0, 0, -50});
    auto* camera = cameraNode->AddComponent<Camera>();
    camera->orthographic = true;
    screen->screenCamera = Ref<Camera>(camera);
    screen->moveCounter = Ref<KivoRoyalGardenMoveCounter>(
        Instantiate<KivoRoyalGardenMoveCounter>(Template::Load("events/garden/board/MoveCounter"), screenNode));
    screen->canvasPair.canvas = Ref<Canvas>(canvas);

    screen->TryShowTooltipForTouchInput("first");
    ASSERT_TRUE(screen->tooltip);
    screen->OnTouchStarted({270, 500, 0});
    EXPECT_FALSE(screen->tooltip);
    // What the board or the counter asks while that touch lasts.
    screen->TryShowTooltipForTouchInput("second");
    EXPECT_FALSE(screen->tooltip);
    screen->OnTouchEnded({270, 500, 0});
    screen->OnTouchStarted({270, 500, 0});
    screen->TryShowTooltipForTouchInput("third");
    EXPECT_TRUE(screen->tooltip);
}

// One layout of the popup, with its cans, under a controller, as the UI manager would make it.
struct CansPopup {
    KivoRoyalGardenWateringCansEarnedController* controller = nullptr;
    KivoRoyalGardenWateringCansEarnedElements* layout = nullptr;
};

CansPopup MakeCansPopup() {
    CansPopup popup;
    Node* root = Node::Create("Popup", nullptr, &RectTransform::StaticType());
    popup.controller = root->AddComponent<KivoRoyalGardenWateringCansEarnedController>();
    Node* element = Node::Create("Layout", root, &RectTransform::StaticType());
    popup.layout = element->AddComponent<KivoRoyalGardenWateringCansEarnedElements>();
    popup.layout->wateringCansContainer = Node::Create("Cans", element, &RectTransform::StaticType());
    for (int i = 0; i < 3; ++i)
        popup.layout->wateringCanObjects.emplace_back(Node::Create("Can", element, &RectTransform::StaticType()));
    popup.controller->instancedLayouts.emplace_back(popup.layout);
    popup.controller->setCurrentlyDisplayedElement(popup.layout);
    return popup;
}

TEST_F(GardenScreenViews, APopupDismissedWhileCansFlyLeavesTheBadgesAtTheCansInHand) {
    garden->OnDealComplete();
    CansPopup popup = MakeCansPopup();
    garden->SetBadgeNumberOffset(-6);
    bool batchDone = false;
    popup.layout->OnCollectDoubleCans(
        3, 3, KivoRoyalGardenWateringCansEarnedElements::Action::Unowned([&batchDone] { batchDone = true; }));
    // Two cans of the first batch land: the badge counts up from six below.
    Frames(int((0.25f + 0.5f + 0.5f + 0.05f) / kFrame));
    EXPECT_EQ(Offset(), -4);
    popup.controller->ViewWasDismissed();
    EXPECT_EQ(Offset(), 0);
    Frames(240);
    EXPECT_EQ(Offset(), 0);
    EXPECT_FALSE(batchDone);
    EXPECT_EQ(garden->activeEvent()->GetPlayfieldButtonBadgeNumber(), garden->GetCurrentWateringCanCount());
}

TEST_F(GardenScreenViews, WithNothingPendingThePopupFinishesWithoutFlyingAnyCan) {
    ASSERT_FALSE(garden->IsAwardedWateringCansPending());
    CansPopup popup = MakeCansPopup();
    int closed = 0;
    popup.controller->Configure([&closed] { ++closed; });
    EXPECT_EQ(popup.controller->numberOfAwardedWateringCans + popup.controller->extraWateringCans, 0);
    popup.controller->ViewWillBeShown();
    Frames(int(0.8f / kFrame));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(popup.layout->wateringCanCount, 0);
    EXPECT_EQ(Offset(), 0);
    for (const Ref<Node>& can : popup.layout->wateringCanObjects) EXPECT_FALSE(can->activeSelf());
    EXPECT_FALSE(popup.controller->isTransitioning);
}

}  // namespace

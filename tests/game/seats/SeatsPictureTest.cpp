// The seats drawn for real over the felt: four displays with the dealer's coin, the trump badge and
// the seat to act, both score boxes mid-round, and a bid in a bubble. The pictures are kept in
// build/pictures (seats_portrait.png, seats_landscape.png, seats_tablet.png).
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>

#include "core/timers/KivoTimerManager.h"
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
#include "game/seats/CorvanePlayerBubble.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "platform/DesktopPlugins.h"
#include "support/SharedHost.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {
// Each test gets its content roots and plugins afresh, while the GL host is made once for the
// suite and shared by the three sizes drawn below.
class SeatsPicture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        DesktopPlugins::Install();
        // The roots are set before the reload, so that what the loader reads again comes from
        // these two folders.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
    }
    void TearDown() override {
        // The scene is emptied first and one frame is then run on it, so nothing of this test is
        // left for the next user of the shared host.
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        ::unsetenv("LC_ALL");
    }
};

TEST_F(SeatsPicture, SeatsScoreBoxesAndABidOverTheFelt) {
    std::filesystem::create_directories(SourcePath("build/pictures"));
    // The flag chooses the device and the sides choose the orientation: 1024 by 768 with true is a
    // landscape tablet, 540 by 960 with false a portrait phone.
    for (auto [w, h, tablet, name] :
         {std::tuple{540, 960, false, "seats_portrait"}, std::tuple{960, 540, false, "seats_landscape"},
          std::tuple{1024, 768, true, "seats_tablet"}}) {
        // The host's surface and the camera's screen take the same size before the canvas is made,
        // so the layout fits the picture that is saved.
        SharedHost()->SetSize(w, h);
        Camera::SetScreenSize(w, h);
        Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>()->screenMatchMode = ScreenMatchMode::Expand;
        // Made before the seats under the same canvas, so that they are drawn over it.
        Node* felt = Node::Create("Felt", canvas, &RectTransform::StaticType());
        auto* feltImage = felt->AddComponent<Image>();
        feltImage->setSprite(Resources::Load<Sprite>("art/kit/felt"));
        auto* feltRect = felt->transformAs<RectTransform>();
        // Anchors from corner to corner with a size delta of zero stretch the felt over the whole
        // canvas at each of the sizes.
        feltRect->setAnchors({0, 0}, {1, 1});
        feltRect->setSizeDelta({0, 0});

        KivoLayout layout;
        layout.device = int32_t(tablet ? LayoutDevices::Tablet : LayoutDevices::Phone);
        layout.orientation = int32_t(w > h ? LayoutOrientations::Landscape : LayoutOrientations::Portrait);
        auto make = [&](const char* path) { return Instantiate(Template::Load(path), canvas); };
        auto* boxes = make("game/seats/ScoreBoxes")->GetComponent<CorvaneTeamScoreBoxController>();
        auto* huds = make("game/seats/PlayerHUDs")->GetComponent<CorvanePlayerHUDController>();
        auto* bubbles = make("game/seats/Bubbles")->GetComponent<CorvanePlayerBubblesController>();
        ASSERT_TRUE(boxes && huds && bubbles);
        // Init comes before the calls below, which work on the layout it puts on display.
        boxes->Init(&layout, &layout);
        huds->Init(&layout, &layout);
        bubbles->Init(&layout, &layout);

        const char* names[4] = {"You", "Ada", "Robin", "Milo"};
        for (int seat = 0; seat < 4; ++seat) huds->SetPlayerAvatarName(seat, names[seat]);
        // The second argument is false, so the seats appear at once instead of fading in.
        huds->SetVisibilityForAllHUDs(true, false);
        // Dealer, trump badge and turn go to seats 1, 3 and 0, so one picture shows the three
        // marks apart from each other.
        huds->SetPlayerAvatarDealerState(1, true);
        huds->GetActiveHUDByIndex(3)->SetAvatarOrderUpState(true);
        huds->SetPlayerAvatarActiveState(0, true);
        // The tablet is wider than it is high and takes the landscape places too. The boxes mirror
        // each other across the middle, 0.14 against 0.86 or 0.26 against 0.74.
        if (w > h)
            boxes->SetScoreBoxAnchorPositions({0.14f, 0.1f}, {0.86f, 0.9f});
        else
            boxes->SetScoreBoxAnchorPositions({0.26f, 0.1f}, {0.74f, 0.96f});
        // Dealing comes before the tricks because it puts the markers back to none; set later, it
        // would wipe the ones filled below.
        boxes->SetAllyScoreBoxState(CorvaneScoreBoxState::Dealing);
        boxes->SetOpponentScoreBoxState(CorvaneScoreBoxState::Dealing);
        boxes->PlaySetMakerAnimation(false);
        boxes->PlaySetDefenderAnimation(true);
        // A call fills one more marker, so our box ends with two tricks and theirs with one.
        for (int i = 0; i < 2; ++i) boxes->UpdateTeamScoreBox(true, true, false, false, 0, true);
        boxes->UpdateTeamScoreBox(false, true, false, false, 0, true);
        bubbles->ShowBidText(1, "Pass");
        // Without a game the boxes have no scores of their own to show.
        for (bool ally : {true, false}) {
            CorvaneTeamScoreBox* box = boxes->currentlyDisplayedElement()->GetBox(ally);
            box->totalScoreText->setText(ally ? "6" : "4");
            box->currentRoundScoreText->setText(ally ? "+1" : "--");
        }

        // Forty frames are two thirds of a second, time for the animations started above to move
        // on from their first frame.
        for (int i = 0; i < 40; ++i) EngineLoop::instance().Tick(1.0 / 60);
        // One more frame is run after the request, so the screenshot is taken from a fresh
        // drawing.
        EngineLoop::instance().RequestRedraw();
        EngineLoop::instance().Tick(1.0 / 60);
        // The check is that the picture could be saved; how it looks is left to the eye. A failure
        // here still lets the other sizes be drawn.
        EXPECT_TRUE(Graphics::Screenshot(SourcePath("build/pictures").string() + "/" + name + ".png")) << name;
        // The canvas goes before the next size builds its own, or the two tables would stand in
        // one picture.
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
    }
}
}  // namespace

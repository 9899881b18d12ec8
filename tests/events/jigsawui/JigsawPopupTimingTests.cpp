// The flights into the table's events button on a virtual clock of 60 frames a second, with the
// events hub and the jigsaw week laid as the dormant overlay lays them: a won round's pieces leave
// the piece-earned popup one after another, half a flight plus its delay apart, and the extra
// pieces of a watched video leave half a second apart.
#include "events/jigsawui/JigsawWeekFixture.h"

#include <memory>
#include <vector>

#include "core/timers/KivoTimerManager.h"
#include "engine/base/Format.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "events/jigsaw/KivoJigsawEventsData.h"
#include "events/jigsaw/ui/KivoJigsawExtraPiecesPromptController.h"
#include "events/jigsaw/ui/KivoJigsawPieceEarnedController.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

// The program's one registration of the shared game manager.
REFLECT(SettingsGameManager) {}

namespace {

constexpr float kFrame = 1.0f / 60;

class JigsawPopupTiming : public JigsawWeekFixture {
  protected:
    void SetUp() override {
        JigsawWeekFixture::SetUp();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        // Events switched on, so that the events button stands on the table.
        ASSERT_NO_FATAL_FAILURE(LayWeek(true, true));
        hub->UpdatePlayfieldButton();
        ASSERT_TRUE(hub->ShouldShowPlayfieldButton());
    }
    void Frame() {
        Time::BeginFrame(kFrame, Time::realtimeSinceStartup() + kFrame);
        timers->DoUpdate({kFrame, kFrame});
        tweens->DoUpdate({kFrame, kFrame});
        Update(kFrame);
    }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
};

TEST_F(JigsawPopupTiming, EarnedPiecesLeaveHalfAFlightPlusItsDelayApartAndTheBadgeCountsThemIn) {
    // A flight of 0.6 s after 0.1 s: each next piece leaves 0.4 s after the one before.
    auto params = DataAsset::Create<KivoJigsawAnimationParameters>();
    if (const KivoJigsawAnimationParameters* shipped = jigsaw->animationParameters.get()) {
        params->transitionViewScaleUp = shipped->transitionViewScaleUp;
        params->transitionPuzzleScaleUp = shipped->transitionPuzzleScaleUp;
        params->playfieldButtonPulse = shipped->playfieldButtonPulse;
        params->collectPuzzleScale = shipped->collectPuzzleScale;
    }
    params->collectPuzzlePosition.duration = 0.6f;
    params->collectPuzzlePosition.delay = 0.1f;
    params->puzzleCollectModifier = 0.5f;
    jigsaw->animationParameters = params;
    ASSERT_FLOAT_EQ(params->GetCollectPuzzleTimer(), 0.4f);

    jigsaw->OnDealComplete();
    const int32_t pending = jigsaw->NumberOfAwardedPuzzlePiecePending();
    ASSERT_EQ(pending, 3);
    int done = 0;
    ui->ShowNewPieceEarnedPopup([&done] { ++done; });
    ASSERT_TRUE(ui->pieceEarnedController);
    KivoJigsawPieceEarnedElements* layout = ui->pieceEarnedController->currentlyDisplayedElement();
    ASSERT_TRUE(layout);

    // Where the slots stand in the popup once collecting begins: local, as the popup is still scaling in.
    std::vector<Vector3> home;
    std::vector<int> moved(3, -1);
    const int badge = jigsaw->activeEvent()->GetPlayfieldButtonBadgeNumber();
    std::vector<int> offsets;
    int finished = -1;
    for (int frame = 1; frame <= 180; ++frame) {
        Frame();
        if (home.empty() && layout->IsCollectionAnimationPlaying())
            for (int k = 0; k < 3; ++k) home.push_back(layout->GetPuzzlePieceContainer(k)->localPosition());
        for (size_t k = 0; k < home.size(); ++k)
            if (moved[k] < 0 &&
                Vector3::Distance(layout->GetPuzzlePieceContainer(int(k))->localPosition(), home[k]) > 0.01f)
                moved[k] = frame;
        if (done == 0) {
            const int shown = jigsaw->activeEvent()->GetPlayfieldButtonBadgeNumber() - badge;
            if (offsets.empty() || offsets.back() != shown) offsets.push_back(shown);
        }
        if (finished < 0 && done > 0) finished = frame;
    }
    // Collecting starts 0.3 s after the popup shows; each flight moves after its 0.1 s delay.
    EXPECT_NEAR(moved[0], 24, 1);
    EXPECT_NEAR(moved[1] - moved[0], 24, 1);
    EXPECT_NEAR(moved[2] - moved[1], 24, 1);
    // The badge held the new pieces back and took each one as it landed; the popup ended after the
    // last pulse.
    EXPECT_EQ(offsets, (std::vector<int>{0, -3, -2, -1, 0}));
    EXPECT_EQ(done, 1);
    EXPECT_GT(finished, moved[2] + 42);
}

// A new layout while the first piece flies ends the popup there: no later piece sets off, and the
// badge ends at the full count once the popup is gone, as the end-of-game step dismisses it.
TEST_F(JigsawPopupTiming, ALayoutChangeDuringTheFlightEndsItAndTheBadgeCountsEveryPiece) {
    jigsaw->OnDealComplete();
    ASSERT_EQ(jigsaw->NumberOfAwardedPuzzlePiecePending(), 3);
    const int badge = jigsaw->activeEvent()->GetPlayfieldButtonBadgeNumber();
    int done = 0;
    ui->ShowNewPieceEarnedPopup([this, &done] {
        ++done;
        ui->DismissPieceEarnedPopup();
    });
    Ref<KivoJigsawPieceEarnedController> popup = ui->pieceEarnedController;
    ASSERT_TRUE(popup);
    KivoJigsawPieceEarnedElements* layout = popup->currentlyDisplayedElement();
    ASSERT_TRUE(layout);
    int frame = 0;
    while (frame < 120 && !layout->IsCollectionAnimationPlaying()) Frame(), ++frame;
    ASSERT_TRUE(layout->IsCollectionAnimationPlaying());
    Frame();

    popup->HandleScreenSizeChanged(KivoUIManagerBase::currentLayout());
    EXPECT_FALSE(layout->IsCollectionAnimationPlaying());
    bool flewOn = false;
    for (int i = 0; i < 180; ++i) {
        Frame();
        if (popup && popup->currentlyDisplayedElement() &&
            popup->currentlyDisplayedElement()->IsCollectionAnimationPlaying())
            flewOn = true;
    }
    EXPECT_FALSE(flewOn);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(jigsaw->activeEvent()->GetPlayfieldButtonBadgeNumber(), badge);
}

TEST_F(JigsawPopupTiming, ExtraPiecesLeaveHalfASecondApart) {
    jigsaw->OnDealComplete();
    const int32_t extra = jigsaw->GetNumExtraPiecesToAward();
    ASSERT_GE(extra, 1);
    int awarded = 0;
    ui->ShowExtraPiecesPopup(
        nullptr, [&awarded] { ++awarded; }, extra, true);
    Ref<KivoJigsawExtraPiecesPromptController> prompt(
        ui->node().GetComponentInChildren<KivoJigsawExtraPiecesPromptController>());
    ASSERT_TRUE(prompt);
    for (int i = 0; i < 30; ++i) Frame();

    // Three pieces of the current puzzle: flights at 0, 0.5 and 1.0 s.
    const std::vector<int32_t> pieces{6, 7, 8};
    prompt->OnAwardFinished(true, {pieces});
    ASSERT_TRUE(prompt->pieceAwardInProgress);
    std::vector<int> appeared(3, -1);
    for (int frame = 0; frame <= 150; ++frame) {
        for (size_t k = 0; k < 3; ++k)
            if (appeared[k] < 0 && ui->node().FindDeep(Format("Earned_Piece_{0}", pieces[k]))) appeared[k] = frame;
        Frame();
    }
    EXPECT_NEAR(appeared[0], 1, 1);
    EXPECT_NEAR(appeared[1], 31, 1);
    EXPECT_NEAR(appeared[2], 61, 1);
    // Each flight lands 0.7 s after it leaves, the pulse takes 0.2 s and the prompt ends 0.3 s later,
    // gone with its closing.
    EXPECT_EQ(awarded, 1);
    EXPECT_FALSE(prompt);
}

// Each showing makes a prompt: closed by its build button, it goes, rather than staying hidden.
TEST_F(JigsawPopupTiming, ABuildPressClosesThePromptForGood) {
    jigsaw->OnDealComplete();
    int built = 0;
    ui->ShowExtraPiecesPopup([&built] { ++built; }, nullptr, jigsaw->GetNumExtraPiecesToAward(), true);
    Ref<KivoJigsawExtraPiecesPromptController> prompt(
        ui->node().GetComponentInChildren<KivoJigsawExtraPiecesPromptController>());
    ASSERT_TRUE(prompt);
    for (int i = 0; i < 30; ++i) Frame();
    KivoJigsawExtraPiecesPromptElements* layout = prompt->currentlyDisplayedElement();
    ASSERT_TRUE(layout && layout->buildButton);
    layout->buildButton->onClick.Invoke();
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(built, 1);
    EXPECT_FALSE(prompt);
}

}  // namespace

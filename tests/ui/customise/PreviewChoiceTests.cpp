// A look confirmed in the customise preview, through the UI manager with the shipped catalogue and
// screens: it reaches the table only after a short wait behind the spinner, once however often Set
// is tapped and even when Cancel follows, and a look on trial never becomes the one to return to.
#include <gtest/gtest.h>

#include "support/LogicGameManager.h"
#include "support/SharedHost.h"
#include "support/Testing.h"

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/logic/CorvaneGameLogic.h"
#include "platform/DesktopPlugins.h"
#include "support/ui/TestUIManager.h"
#include "ui/customise/KivoCustomizePicker.h"
#include "ui/customise/KivoCustomizePreview.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoLoadingIndicator.h"

namespace {
using Preview = KivoCustomizePreviewController::PreviewType;

// Confirms or cancels looks in the customise preview and watches what reaches the game logic and
// when. The fixture loads the shipped catalogue, sets up timers, tweens, logic and a UI manager
// with a loading spinner, and the tests move time on only through Run. They then compare the
// logic's current and last saved looks, and count the callbacks, at chosen moments before and
// after the wait that follows Set.
class PreviewChoiceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        SharedHost()->SetSize(540, 960);
        Camera::SetScreenSize(540, 960);
        options = DataAsset::Load<KivoCustomizationOptions>("data/cards/CardCatalogue");
        ASSERT_TRUE(options);
        options->LoadRuntimeDefinitions();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
        logic->playCustomizationOptions = options;
        // The logic and game manager nodes are switched off as soon as their components are added,
        // and Run updates neither. The tests call the logic directly and read its fields.
        logic->node().SetActive(false);
        auto* game = Node::Create("GameManager")->AddComponent<LogicGameManager>();
        game->logic = logic;
        game->node().SetActive(false);
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<TestUIManager>();
        ui->defs->customizePreviewPath.setAssetPath("Resources/ui/customise/CustomizePreview.xml");
        Node* spinner = Instantiate(Template::Load("ui/views/LoadingIndicator"), &ui->node());
        ASSERT_TRUE(spinner);
        ui->loadingIndicator = spinner->GetComponent<KivoLoadingIndicator>();
        ui->DoFirstUpdate();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        // The roots and the loader are shared by the whole process, so relative roots go back in
        // and the content is read again for whatever runs next.
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    // Moves time in steps of 1/60 s, so Run(0.3f) is about 18 frames. Tweens, timers and the UI
    // manager are updated by hand before each engine tick; a component left out of this list gets
    // no DoUpdate from here.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            const KivoTimeVals dt{1.0f / 60, 1.0f / 60};
            tweens->DoUpdate(dt);
            timers->DoUpdate(dt);
            ui->DoUpdate(dt);
            EngineLoop::instance().Tick(1.0 / 60);
        }
    }

    Shared<KivoCustomizationOptions> options;
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    CorvaneGameLogic* logic = nullptr;
    TestUIManager* ui = nullptr;
};

TEST_F(PreviewChoiceTest, AConfirmedLookArrivesAfterTheSpinnersWaitAndATrialLookIsNotKept) {
    const auto background = options->GetBackgroundForIdOrDefault(1);
    const auto face = options->GetCardFaceForIdOrDefault(9);
    const auto back = options->GetCardBackForIdOrDefault(0);
    const auto trialBack = options->GetCardBackForIdOrDefault(3);
    ASSERT_TRUE(background && face && back && trialBack);
    // If both ids gave the same back, the before and after checks on the table would pass without
    // anything having changed.
    ASSERT_NE(trialBack, back);
    logic->ChangeBackground(background);
    logic->ChangeCardVisuals(face, back, false);
    // The last choice on record is an older one: the table has moved on since.
    logic->setLastSavedBackground(options->GetBackgroundForIdOrDefault(2));
    // The records start out different from the table in all three parts: background 2 against 1,
    // face 1 against 9, back 1 against 0. A record that was never updated therefore shows up in
    // the checks at the end.
    logic->setLastSavedCardFace(options->GetCardFaceForIdOrDefault(1));
    logic->setLastSavedCardBack(options->GetCardBackForIdOrDefault(1));
    // Marks the catalogue's own option object as being on trial, so the mark is taken off again at
    // the end of the test.
    trialBack->_isTemporaryUnlockOption = true;

    int sets = 0;
    KivoCustomizePreviewController* preview =
        ui->ShowCustomizePreviewer(static_cast<int32_t>(Preview::CardBack), background.get(), face.get(),
                                   trialBack.get(), {}, [&] { ++sets; }, {});
    ASSERT_TRUE(preview);
    Run(0.5f);
    preview->OnSetButtonPressed();
    preview->OnSetButtonPressed();
    EXPECT_EQ(ui->loadingIndicator->loadingOperationCount(), 1) << "one spinner for both taps";
    EXPECT_EQ(logic->currentCardBack, back) << "nothing changes before the wait";
    // This brings the time since the taps to about 0.3 s, still inside the wait. The next Run
    // brings it to about 0.6 s, by when the look must have arrived, so the wait may be tuned only
    // between those two.
    Run(0.3f);
    EXPECT_EQ(logic->currentCardBack, back);
    EXPECT_EQ(sets, 0);
    Run(0.3f);
    EXPECT_EQ(logic->currentCardBack, trialBack);
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(ui->loadingIndicator->loadingOperationCount(), 0);
    // Background 1 and face 9 are recorded as confirmed. The back on record is 0, which was on the
    // table before, and not the trial back 3.
    EXPECT_EQ(logic->lastSavedBackground(), background);
    EXPECT_EQ(logic->lastSavedCardFace(), face);
    EXPECT_EQ(logic->lastSavedCardBack(), back) << "the back the trial one replaced is the one to return to";
    // Leaves time for the preview to close, and for a second answer to turn up if the extra tap
    // had merely been queued.
    Run(0.6f);
    EXPECT_FALSE(ui->IsViewTypeDisplayed(KivoCustomizePreviewController::StaticType()));
    EXPECT_EQ(sets, 1);
    trialBack->_isTemporaryUnlockOption = false;
}

TEST_F(PreviewChoiceTest, WithoutASpinnerTheLookStillArrivesAndCancelWaitsOutTheWait) {
    const auto back = options->GetCardBackForIdOrDefault(0);
    const auto chosen = options->GetCardBackForIdOrDefault(3);
    logic->ChangeCardVisuals(options->GetCardFaceForIdOrDefault(9), back, false);
    // The wait must run without a spinner to show, so the manager's pointer is cleared before the
    // preview opens.
    ui->loadingIndicator = nullptr;
    int sets = 0, cancels = 0;
    KivoCustomizePreviewController* preview = ui->ShowCustomizePreviewer(
        static_cast<int32_t>(Preview::CardBack), nullptr, nullptr, chosen.get(), {}, [&] { ++sets; },
        [&] { ++cancels; });
    ASSERT_TRUE(preview);
    Run(0.5f);
    preview->OnSetButtonPressed();
    // The back key is reported as handled although Set has already been pressed; the counts below
    // show that it cancels nothing.
    EXPECT_TRUE(preview->HandleBackButtonPressed());
    Run(0.2f);
    EXPECT_EQ(logic->currentCardBack, back);
    Run(0.4f);
    EXPECT_EQ(logic->currentCardBack, chosen);
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(cancels, 0) << "a cancel after Set is too late";
}

// The picker's layout went while its dark-mode preview was up: either answer of the preview then
// reaches no picker, and the preview still closes.
TEST_F(PreviewChoiceTest, ADarkModePreviewAnsweredAfterItsPickerLayoutWentReachesNoPicker) {
    // Each pass builds its own layout and preview, since the layout is destroyed halfway through.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "Accept" : "Cancel");
        const auto face = options->GetCardFaceForIdOrDefault(9);
        const auto back = options->GetCardBackForIdOrDefault(0);
        logic->ChangeCardVisuals(face, back, false);
        Node* layoutNode = Node::Create("PickerLayout", &ui->node(), &RectTransform::StaticType());
        auto* layout = layoutNode->AddComponent<KivoCustomizePickerElements>();
        int answers = 0;
        // The listener is tied to the UI manager, which outlives the layout, so it does not drop
        // out merely because its owner went.
        layout->onDarkModeSettingChanged.Add({ui, [&answers](bool, bool) { ++answers; }});
        layout->AttemptToChangeDarkModeValue(true);
        auto* preview = dynamic_cast<KivoCustomizePreviewController*>(ui->GetTopmostUI());
        ASSERT_TRUE(preview) << "the switch opens the dark-mode preview";
        Run(0.5f);
        Destroy(layoutNode);
        // A few frames let the layout's removal take effect before the preview is answered.
        Run(0.1f);
        if (accept)
            preview->OnSetButtonPressed();
        else
            preview->OnCancelButtonPressed();
        // One second covers both the wait after Set and the closing of the preview.
        Run(1.0f);
        EXPECT_EQ(answers, 0);
        EXPECT_FALSE(ui->IsViewTypeDisplayed(KivoCustomizePreviewController::StaticType()));
        // Only Cancel promises that the table keeps its look, so the Accept pass makes no claim
        // about the face and back.
        if (!accept) {
            EXPECT_EQ(logic->currentCardFace, face);
            EXPECT_EQ(logic->currentCardBack, back);
        }
    }
}
}  // namespace

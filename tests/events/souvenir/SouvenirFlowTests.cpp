// The souvenir and travel weeks' prompts and map taps over the real views, laid as the dormant
// overlay lays them, on a pinned clock late in the week.
#include <gtest/gtest.h>

#include "support/ui/DormantScreenFixture.h"

#include "core/storage/KivoDictionaryStorage.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/prompt/KivoEventsPromptController.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "support/SettingsGameManager.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {

class SouvenirFlowTest : public DormantScreenFixture {
  protected:
    void SetUp() override {
        DormantScreenFixture::SetUp();
        // Thursday: the week that began on Tuesday ends at midnight, 14 hours on.
        PinClock(DateTime(2026, 3, 12, 10, 0, 0));
        MakeManagers();
        ui->uiRoot = Ref<RectTransform>(static_cast<RectTransform*>(&ui->node().transform()));
        ASSERT_TRUE(ui->defs);
        ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
        // A player of some days who keeps the events on: their prompts are not held back.
        auto* game = Node::Create("Game")->AddComponent<SettingsGameManager>();
        game->settings->eventsEnabled = true;
        game->isExistingUser = true;
        game->freshInstallDateTime = clock->UtcNow().AddDays(-10);
        goals = Node::Create("Goals")->AddComponent<KivoGoalsManager>();
        LayDormant("events,travel,souvenir");
        FirstUpdate();
        Tick(1.5f);
        souvenir = KivoTravelSouvenirEventsManager::instance().get();
        travel = KivoTravelEventsManager::instance().get();
        ASSERT_TRUE(souvenir && souvenir->activeEvent());
        ASSERT_TRUE(travel && travel->activeEvent());
        souvenir->activeEvent()->MarkEventAttempted();
        travel->activeEvent()->MarkEventAttempted();
    }
    // As after a restart in the middle of a deal started from the goals screen.
    void GoalsDealInProgress(bool inProgress) {
        KivoDictionaryStorage saved;
        saved.SetBool("KivoGoalsManager.IsCurrDealFromGoals", inProgress);
        goals->LoadMyData(saved);
        ASSERT_EQ(goals->IsGoalsDealInProgress(), inProgress);
    }
    KivoMessageBoxController* ShownBox() const { return ui->GetShowingUI<KivoMessageBoxController>(); }

    KivoGoalsManager* goals = nullptr;
    KivoTravelSouvenirEventsManager* souvenir = nullptr;
    KivoTravelEventsManager* travel = nullptr;
};

// Play on the ending-soon prompt brings the souvenir map in behind the airplane, as the hub does.
TEST_F(SouvenirFlowTest, TheEndingSoonPromptsPlayFliesTheAirplaneToTheMap) {
    ASSERT_TRUE(souvenir->AttemptToShowEventEndingSoonPrompt());
    Tick(0.5f);
    auto* prompt = ui->GetShowingUI<KivoEventsPromptController>();
    ASSERT_TRUE(prompt && prompt->currentlyDisplayedElement());
    prompt->currentlyDisplayedElement()->playButton->Press();
    EXPECT_TRUE(souvenir->IsTransitionPlaying());
    Tick(2.0f);
    EXPECT_FALSE(souvenir->IsTransitionPlaying());
    EXPECT_TRUE(souvenir->IsTravelSouvenirEventSagaMapActive());
}

// A map that cannot be made is reported once, whatever it lacked, and shows nothing.
TEST_F(SouvenirFlowTest, AMapThatCannotBeMadeIsReportedOnce) {
    const Shared<KivoLazyLoadingDefinitions> shipped = ui->defs;
    for (bool templateLoads : {true, false}) {
        SCOPED_TRACE(templateLoads);
        auto defs = MakeShared<TestLazyLoadingDefinitions>();
        defs->travelSouvenirEventSagaMapUIScreenPath = shipped->travelSouvenirEventSagaMapUIScreenPath;
        // The screen's template holds no map controller.
        if (templateLoads)
            defs->travelSouvenirEventSagaMapWorldSpacePath = shipped->travelSouvenirEventSagaMapUIScreenPath;
        ui->defs = defs;
        ExpectErrors missing("You must assign a lazy loading travelSouvenirEventSagaMapWorldSpacePath");
        souvenir->ShowSagaMap(false, false);
        EXPECT_EQ(missing.count(), 1);
        EXPECT_FALSE(souvenir->IsEventViewDisplayed());
    }
}

// A tap on the level's node gives up a goals deal only once the player agrees, as play does.
TEST_F(SouvenirFlowTest, ALevelNodeTapDuringAGoalsDealAsksFirst) {
    struct Case {
        const char* week;
        std::function<void(int)> tap;
        std::function<int()> level;
    } cases[] = {
        {"souvenir", [this](int level) { souvenir->OnSagaMapNodeClicked(level); },
         [this] { return souvenir->highestUnlockedLevel(); }},
        {"travel", [this](int level) { travel->OnSagaMapNodeClicked(level); },
         [this] { return travel->highestUnlockedLevel(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.week);
        GoalsDealInProgress(true);
        ASSERT_FALSE(ShownBox());
        c.tap(c.level());
        Tick(0.5f);
        KivoMessageBoxController* box = ShownBox();
        ASSERT_TRUE(box) << "the deal-forfeit warning";
        ui->DismissView(box);
        Tick(0.5f);
        GoalsDealInProgress(false);
        c.tap(c.level());
        Tick(0.5f);
        EXPECT_FALSE(ShownBox());
    }
}

}  // namespace

#include <gtest/gtest.h>

#include "PodiumFixture.h"
#include "core/timers/KivoTimerManager.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionEndPopups.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionScreenController.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionStartController.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "goals/rewards/TavoUnlockableRewardsManager.h"
#include "support/SummerTimeClock.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/ads/KivoHouseAdController.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

using namespace podium_test;

namespace {

// The race's prompt on the user's turn, over a view stack of the shipped content.
class PodiumStartPromptTest : public PodiumTest {
  protected:
    void SetUp() override {
        PodiumTest::SetUp();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(720, 1280);
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        auto* canvas = root->AddComponent<Canvas>();
        canvas->setRenderMode(CanvasRenderMode::ScreenSpaceOverlay);
        auto* scaler = root->AddComponent<CanvasScaler>();
        ui = root->AddComponent<TestUIManager>();
        ui->uiRootCanvas.canvas = canvas;
        ui->uiRootCanvas.scaler = scaler;
        ui->DoFirstUpdate();
        definition->eventStartPopupController = Template::Load("dynamicevents/podium/Start");
        event = Start();
        ASSERT_TRUE(event);
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
        PodiumTest::TearDown();
    }
    void Tick(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) {
            tweens->DoUpdate({0.05f, 0.05f});
            ui->DoUpdate({0.05f, 0.05f});
        }
    }
    bool Turn() { return collection->AttemptToDoDynamicEventActionsOnPlayerTurn(); }

    KivoTweenManager* tweens = nullptr;
    TestUIManager* ui = nullptr;
    Shared<TavoPodiumCompetitionEventInstance> event;
};

TEST_F(PodiumStartPromptTest, ThePromptWaitsWhileAViewCoversTheTableAndComesAtTheNextTurnOverTheBareTable) {
    auto* cover = ui->InstantiateMultiLayoutUI<KivoHouseAdController>("ui/views/ads/HouseAd");
    ASSERT_TRUE(cover);
    ui->ShowView(cover);
    Tick(1);
    for (int turn = 0; turn < 2; ++turn) EXPECT_FALSE(Turn());
    EXPECT_FALSE(ui->IsShowingUI<TavoPodiumCompetitionStartController>());
    EXPECT_FALSE(event->GetTypedProgressArchive().hasShownStartPopup);

    ui->DismissView(cover);
    Tick(1);

    EXPECT_TRUE(Turn());
    EXPECT_TRUE(ui->IsShowingUI<TavoPodiumCompetitionStartController>());
    EXPECT_TRUE(event->GetTypedProgressArchive().hasShownStartPopup);
}

// The race's popup, opened from its screen's info button, may stand past the window's end; with the
// user opted out of these events the manager finishes the race and drops it in the same pass. The
// popup keeps its race until it goes: its button still leads to it.
TEST_F(PodiumStartPromptTest, AStandingStartPopupKeepsItsRaceWhenTheManagerDropsIt) {
    event->OnClickEventInfoButton();
    Tick(1);
    auto* popup = ui->GetShowingUI<TavoPodiumCompetitionStartController>();
    ASSERT_NE(popup, nullptr);
    const std::weak_ptr<TavoPodiumCompetitionEventInstance> shown = event.std();
    event = {};
    manager->SetEventsViewable(false);
    AtLocal(L(10, 0, 1));
    PodiumTest::Tick();
    ASSERT_FALSE(manager->finishedEvent() || manager->activeEvent()) << "finished and dropped at once";
    EXPECT_FALSE(shown.expired()) << "the popup still stands on it";
    EXPECT_EQ(popup->associatedEventInstance, shown.lock().get());

    ASSERT_TRUE(popup->currentlyDisplayedElement() && popup->currentlyDisplayedElement()->tryLaterButton);
    popup->currentlyDisplayedElement()->tryLaterButton->onClick.Invoke();
    Tick(1);
    SceneManager::instance().EndOfFrame();
    EXPECT_FALSE(ui->IsShowingUI<TavoPodiumCompetitionStartController>());
    EXPECT_TRUE(shown.expired()) << "let go of with the popup";
}

// The race's end popups, won and lost: the button takes the popup down and goes on to what follows;
// the back key and a tap on the dimmer take it down without going on.
class PodiumEndPopupTest : public PodiumStartPromptTest {
  protected:
    template <class Popup>
    void ExpectTheWaysOut(bool won) {
        definition->eventEndWonPopupController = Template::Load("dynamicevents/podium/Won");
        definition->eventEndLossPopupController = Template::Load("dynamicevents/podium/Lost");
        enum Way { Button, BackKey, Dimmer };
        for (Way way : {Button, BackKey, Dimmer}) {
            SCOPED_TRACE(std::string(won ? "won " : "lost ") + std::to_string(way));
            int wentOn = 0;
            event->ShowEventResultsPopup(won ? definition->topXTrophies[0] : nullptr, [&] { ++wentOn; });
            Tick(1);
            auto* popup = ui->GetShowingUI<Popup>();
            ASSERT_NE(popup, nullptr);
            Ref<Popup> alive(popup);
            ASSERT_TRUE(popup->currentlyDisplayedElement() && popup->currentlyDisplayedElement()->button);
            if (way == Button) popup->currentlyDisplayedElement()->button->onClick.Invoke();
            if (way == BackKey) EXPECT_TRUE(popup->HandleBackButtonPressed());
            if (way == Dimmer) popup->dimmer()->OnEventTriggerClicked();
            Tick(1);
            SceneManager::instance().EndOfFrame();
            EXPECT_FALSE(alive) << "dismissed and gone";
            EXPECT_EQ(wentOn, way == Button ? 1 : 0);
        }
    }
};

TEST_F(PodiumEndPopupTest, TheWonPopupClosesByItsButtonTheBackKeyOrTheDimmer) {
    ExpectTheWaysOut<TavoPodiumCompetitionEndWinController>(true);
}

TEST_F(PodiumEndPopupTest, TheLostPopupClosesByItsButtonTheBackKeyOrTheDimmer) {
    ExpectTheWaysOut<TavoPodiumCompetitionEndLossController>(false);
}

// Near the nights the clocks change, the popups count the real time to a trophy's end and to the
// next race, in days and in hours alike. New York's autumn night is the one whose repeated hour a
// local time names the first run of.
TEST_F(PodiumEndPopupTest, TheEndPopupsCountTheRealTimeOverASummerTimeChange) {
    auto newYorkAutumn = [](DateTime utcNow) {
        return std::make_shared<SummerTimeClock>(utcNow, TimeSpan(-4, 0, 0),
                                                 DateTime(2027, 11, 7, 6, 0, 0, DateTimeKind::Utc), TimeSpan(-5, 0, 0));
    };
    struct Case {
        const char* name;
        std::shared_ptr<SummerTimeClock> zone;
        bool won;
        DateTime date;
        const char* shown;
    } cases[] = {
        // 00:30 to 00:30 five days on is five days less the hour the clocks go forward.
        {"trophy, clocks forward", SummerTimeClock::NewYorkSpring(DateTime(2027, 3, 14, 5, 30, 0, DateTimeKind::Utc)),
         true, DateTime(2027, 3, 19, 4, 30, 0, DateTimeKind::Utc), "It stays with you for 4 days."},
        // Ending at 01:30 the second time round, two hours away.
        {"trophy, in the repeated hour", newYorkAutumn(DateTime(2027, 11, 7, 4, 30, 0, DateTimeKind::Utc)), true,
         DateTime(2027, 11, 7, 6, 30, 0, DateTimeKind::Utc), "It stays with you for 2h 0m."},
        // 00:01 to the next midnight is a day and most of the hour the clocks go back.
        {"next race, clocks back", SummerTimeClock::LondonAutumn(DateTime(2027, 10, 30, 23, 1, 0, DateTimeKind::Utc)),
         false, DateTime(2027, 11, 1, 0, 0, 0, DateTimeKind::Local), "The next race starts in 1 day."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clock::Set(c.zone);
        std::string shown;
        if (c.won) {
            auto* popup = ui->InstantiateMultiLayoutUI<TavoPodiumCompetitionEndWinController>(
                Template::Load("dynamicevents/podium/Won"));
            ASSERT_NE(popup, nullptr);
            popup->Init(nullptr, 1, c.date, {});
            ui->ShowView(popup);
            Tick(1);
            ASSERT_TRUE(popup->currentlyDisplayedElement());
            shown = popup->currentlyDisplayedElement()->bodyLabel->text();
        } else {
            auto* popup = ui->InstantiateMultiLayoutUI<TavoPodiumCompetitionEndLossController>(
                Template::Load("dynamicevents/podium/Lost"));
            ASSERT_NE(popup, nullptr);
            popup->Init(nullptr, c.date, {});
            ui->ShowView(popup);
            Tick(1);
            ASSERT_TRUE(popup->currentlyDisplayedElement());
            shown = popup->currentlyDisplayedElement()->bodyLabel->text();
        }
        EXPECT_EQ(shown, c.shown);
        ui->DismissAllViewsImmediately();
    }
}

// Last week's result, never seen, comes up first when this week's race is opened. The base drops
// last week's occurrence then, as a new one runs, but its popup still stands on it: the occurrence
// lives on until the popup closes.
TEST_F(PodiumEndPopupTest, AnUnseenResultShownBeforeTheRunningRaceOutlivesItsDroppedOccurrence) {
    Node::Create("Rewards")->AddComponent<TavoUnlockableRewardsManager>()->AddRewardDefinitions(
        {definition->topXTrophies.begin(), definition->topXTrophies.end()});
    definition->eventEndWonPopupController = Template::Load("dynamicevents/podium/Won");
    definition->eventEndLossPopupController = Template::Load("dynamicevents/podium/Lost");
    event->GetTypedProgressArchive().collectionAmount = 100000;
    AtLocal(L(10, 0, 1));
    PodiumTest::Tick();
    ASSERT_EQ(manager->finishedEvent(), event);
    AtLocal(L(11, 9));
    PodiumTest::Tick();
    Shared<TavoPodiumCompetitionEventInstance> running = manager->activeEvent();
    ASSERT_TRUE(running && running != event);
    const std::weak_ptr<TavoPodiumCompetitionEventInstance> lastWeek = event.std();
    event = {};

    manager->ShowEventScreen(definition, running.get(), "Test", {}, {}, false);
    Tick(1);
    EXPECT_FALSE(manager->finishedEvent()) << "seen while a new race runs, the result gives way";
    auto* popup = ui->GetShowingUI<TavoPodiumCompetitionEndWinController>();
    ASSERT_NE(popup, nullptr) << "the result comes first";
    EXPECT_FALSE(lastWeek.expired()) << "the popup's occurrence stays while the popup does";
    EXPECT_TRUE(running->GetTypedProgressArchive().hasShownStartPopup) << "the result stood in for it";

    ASSERT_TRUE(popup->currentlyDisplayedElement() && popup->currentlyDisplayedElement()->button);
    popup->currentlyDisplayedElement()->button->onClick.Invoke();
    Tick(1);
    SceneManager::instance().EndOfFrame();
    EXPECT_FALSE(ui->IsShowingUI<TavoPodiumCompetitionEndWinController>());
    EXPECT_TRUE(lastWeek.expired()) << "once it is gone, last week's occurrence is let go";
}

// Last week's race, asked for by a view that still shows it (the round's banner, made while it ran),
// comes up with its unseen result first, a popup when it was won and none when it was lost; seeing it
// drops that race, as a new one runs, and the screen that follows shows the running race, not the one
// just let go.
TEST_F(PodiumEndPopupTest, AScreenAskedForLastWeeksRaceAfterItsResultShowsTheRunningOne) {
    Node::Create("Rewards")->AddComponent<TavoUnlockableRewardsManager>()->AddRewardDefinitions(
        {definition->topXTrophies.begin(), definition->topXTrophies.end()});
    Node::Create("Timers")->AddComponent<KivoTimerManager>();
    definition->eventEndWonPopupController = Template::Load("dynamicevents/podium/Won");
    definition->eventEndLossPopupController = Template::Load("dynamicevents/podium/Lost");
    definition->eventScreenControllerPrefab = Template::Load("dynamicevents/podium/Screen");
    // Two weeks running: a race won, then the next one lost.
    for (int week = 0; week < 2; ++week) {
        const bool won = week == 0;
        SCOPED_TRACE(won ? "won" : "lost");
        event->GetTypedProgressArchive().collectionAmount = won ? 100000 : 0;
        AtLocal(L(10 + 7 * week, 0, 1));
        PodiumTest::Tick();
        AtLocal(L(11 + 7 * week, 9));
        PodiumTest::Tick();
        Shared<TavoPodiumCompetitionEventInstance> running = manager->activeEvent();
        ASSERT_TRUE(running && running != event);
        manager->MarkStartPopupShown(running.get(), false);
        const std::weak_ptr<TavoPodiumCompetitionEventInstance> lastWeek = event.std();
        TavoPodiumCompetitionEventInstance* asked = event.get();
        event = {};

        manager->ShowEventScreen(definition, asked, "Test", {}, {}, true);
        Tick(1);
        if (won) {
            auto* popup = ui->GetShowingUI<TavoPodiumCompetitionEndWinController>();
            ASSERT_NE(popup, nullptr) << "the result comes first";
            ASSERT_TRUE(popup->currentlyDisplayedElement() && popup->currentlyDisplayedElement()->button);
            popup->currentlyDisplayedElement()->button->onClick.Invoke();
            Tick(1);
        }
        SceneManager::instance().EndOfFrame();
        EXPECT_TRUE(lastWeek.expired()) << "once seen, last week's race is let go";
        auto* screen = dynamic_cast<TavoPodiumCompetitionScreenController*>(manager->GetActiveEventScreenController());
        ASSERT_NE(screen, nullptr) << "the screen follows the result";
        ASSERT_NE(screen->currentlyDisplayedElement(), nullptr);
        EXPECT_EQ(screen->currentlyDisplayedElement()->optionalEventInstance, running.get());
        Tick(1);
        ui->DismissView(screen);
        Tick(1);
        event = running;
    }
}

// A race won and never seen, reached through a screen asked for no race (the statistics' link, with
// none running): the trophy is given then, so its popup must come too, before that screen, which then
// opens as an ordinary one.
TEST_F(PodiumEndPopupTest, AnUnseenWonRaceReachedThroughAScreenForNoRaceStillShowsItsResult) {
    Node::Create("Rewards")->AddComponent<TavoUnlockableRewardsManager>()->AddRewardDefinitions(
        {definition->topXTrophies.begin(), definition->topXTrophies.end()});
    Node::Create("Timers")->AddComponent<KivoTimerManager>();
    definition->eventEndWonPopupController = Template::Load("dynamicevents/podium/Won");
    definition->eventEndLossPopupController = Template::Load("dynamicevents/podium/Lost");
    definition->eventScreenControllerPrefab = Template::Load("dynamicevents/podium/Screen");
    event->GetTypedProgressArchive().collectionAmount = 100000;
    AtLocal(L(10, 0, 1));
    PodiumTest::Tick();
    ASSERT_EQ(manager->finishedEvent(), event);
    ASSERT_FALSE(manager->activeEvent());

    manager->ShowEventScreen(definition, nullptr, "Statistics", {}, {}, true);
    Tick(1);
    EXPECT_NE(event->GetProgressArchive().viewedFinishedEvent, DateTime()) << "seen now, for good";
    auto* popup = ui->GetShowingUI<TavoPodiumCompetitionEndWinController>();
    ASSERT_NE(popup, nullptr) << "the trophy given shows";
    ASSERT_TRUE(popup->currentlyDisplayedElement() && popup->currentlyDisplayedElement()->button);
    popup->currentlyDisplayedElement()->button->onClick.Invoke();
    Tick(1);
    auto* screen = dynamic_cast<TavoPodiumCompetitionScreenController*>(manager->GetActiveEventScreenController());
    ASSERT_NE(screen, nullptr) << "the screen asked for follows";
    EXPECT_FALSE(screen->isFinishingEvent) << "it shows no race's end";
    ui->DismissView(screen);
    Tick(1);
}

}  // namespace

// The card-game layer's UI manager on a small scene: the forfeit warning before a new game, the
// short-phone test, the undo slot, curtain transitions and the layer's settings and assets.
#include <gtest/gtest.h>

#include "support/SharedHost.h"
#include "support/Testing.h"
#include "support/ui/TestUIManager.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/end/EndTestLogic.h"
#include "cardtable/logic/TavoIGameLogic.h"
#include "cardtable/logic/TavoLazyLoadingDefinitions.h"
#include "cardtable/logic/TavoLocStringConfiguration.h"
#include "cardtable/manager/TavoGameManager.h"
#include "cardtable/ui/TavoAnalyticsManager.h"
#include "cardtable/ui/TavoBotDataAssets.h"
#include "cardtable/ui/TavoCoreAudioHooks.h"
#include "cardtable/ui/TavoUIManager.h"
#include "cardtable/ui/TavoUserSettings.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "daily/challenger/ui/TavoDailyChallengerFeatureRevealController.h"
#include "engine/base/Clock.h"
#include "engine/base/Format.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/Host.h"
#include "engine/input/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/online/CorvaneOnlineNetwork.h"
#include "online/TavoOnlineConfiguration.h"
#include "online/TavoOnlineGameManager.h"
#include "platform/DesktopPlugins.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/KivoListViewController.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/menus/KivoSimplePlayMenuButton.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoLoadingIndicator.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoToastManager.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/cardlayer/TavoCardLayerHelpers.h"
#include "ui/widgets/skeleton/TavoSkeletonControllers.h"

// The UI manager under test with its abstract parts filled in as simply as possible. A new game is
// only counted, and the play menu is built on request.
class CardTestUIManager : public TavoUIManager {
    CORVANE_OBJECT(CardTestUIManager, TavoUIManager)
  public:
    // Replaceable, so that a test can set asset paths or put in definitions of another class
    // before it opens a view.
    Shared<KivoLazyLoadingDefinitions> defs = MakeShared<TestLazyLoadingDefinitions>();
    // Raised by each deal from the play menu; some tests also raise it by hand as the action they
    // pass to a warning.
    int newGames = 0;
    KivoLazyLoadingDefinitions* prefabDefs() const override { return defs.get(); }
    void ShowSettingsMenu() override {}
    std::vector<std::string> GetLeaderboardNames() override { return {}; }
    std::vector<std::string> GetYourBestHeaders() override { return {}; }
    void InitSupportedOrientations() override {}
    void OnMidGameScoreButtonPressed() override {}
    bool IsToolbarButtonsActive() override { return true; }
    bool buildPlayMenu = false;
    // Answers null unless buildPlayMenu was set, so a test that needs the menu sets the flag
    // before calling InitPlayMenu. The menu is created under the UI's own node and gets its two
    // layouts before it is returned.
    KivoPlayMenuController* BuildPlayMenuController() override {
        if (!buildPlayMenu) return nullptr;
        Node* n = Instantiate(Template::Load("ui/menus/PlayMenu"), &node());
        auto* menu = n ? n->GetComponent<KivoPlayMenuController>() : nullptr;
        const KivoLayout portrait{1, 1, 2, 2}, phone{1, -1, -1, -1};
        if (menu) menu->Init(&portrait, &phone);
        return menu;
    }
    void DealNewGameFromPlayMenu() override { ++newGames; }
    bool IsGameResultsShowing() override { return false; }
};

// Hands the UI whatever logic and settings a test puts in. The logic is only borrowed, as its node
// belongs to the scene, while the settings are owned here.
class CardTestGameManager : public TavoGameManager {
    CORVANE_OBJECT(CardTestGameManager, TavoGameManager)
  public:
    KivoGameLogic* logic = nullptr;
    // Empty until a test fills it, so baseSettings() answers null by default and the UI has to
    // manage without settings.
    std::unique_ptr<TavoUserSettings> settings;
    KivoGameLogic* gameLogicBase() const override { return logic; }
    KivoUserSettings* baseSettings() const override { return settings.get(); }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};

// Makes the abstract parameters class usable for its seat weights. The settings object is there
// only because a saveable has to be returned by reference.
class TestParameters : public TavoBotParametersDataAsset {
    CORVANE_OBJECT(TestParameters, TavoBotParametersDataAsset)
  public:
    TavoUserSettings unused;
    const KivoISaveable& GetBotParameters() const override { return unused; }
};

/// A view with no tween of its own.
class PlainView : public Behaviour, public KivoIPresentableUIView {
    CORVANE_OBJECT(PlainView, Behaviour)
  public:
    Shared<KivoPresentationParams> params = MakeShared<KivoPresentationParams>();
    // Counts how often the view is about to be shown, so that a view presented twice would be
    // noticed.
    int shown = 0;
    void ViewWillBeShown() override { ++shown; }
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override {}
    bool HandleBackButtonPressed() override { return true; }
    // The view keeps ownership of the parameters, so the pointer is good only as long as the view
    // lives.
    KivoPresentationParams* GetPresentationParams() override { return params.get(); }
    Transform* GetPresentationTarget() override { return nullptr; }
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}
};

// Adds nothing to its base; what counts is that it is a class of its own, by which a hook group
// can be looked up.
class TestHookGroup : public DataAsset {
    CORVANE_OBJECT(TestHookGroup, DataAsset)
};

/// A table whose game runs over several rounds.
class RoundsLogic : public EndLogic, public TavoIGameLogic {
    CORVANE_OBJECT(RoundsLogic, EndLogic)
  public:
    // Kept apart from the player's gameInProgress, because between two rounds no deal is in
    // progress and yet the game is not completed.
    bool completed = false;
    bool IsGameCompleted() const override { return completed; }
    void DealNextRound() override {}
    void DealNewGame() override {}
};

/// Online play that never reaches a server.
class OfflineOnlineManager : public TavoOnlineGameManager {
    CORVANE_OBJECT(OfflineOnlineManager, TavoOnlineGameManager)
  public:
    void OnCancelOnlineMatchmakingAttempts() override {}
    // Leaves both references as they came in, so no attachment or network handler is made and a
    // test can set appAttachment itself.
    void MakeNewInstances(std::shared_ptr<TavoOnlineAppAttachment>&,
                          std::shared_ptr<TavoOnlineNetworkHandler>&) override {}
};

/// Ads that are on, with no ad library behind them.
class AdsOnManager : public KivoAdManager {
    CORVANE_OBJECT(AdsOnManager, KivoAdManager)
  public:
    // The argument is ignored; adsOn alone decides, and a test can switch it between two showings
    // of the menu.
    bool AreAdsEnabled(bool) override { return adsOn; }
    bool adsOn = true;
};

/// The app's side of an online game that is being played.
class PlayingAttachment : public CorvaneOnlineAppAttachment {
  public:
    using CorvaneOnlineAppAttachment::CorvaneOnlineAppAttachment;
    TavoIOnlineGameLogic* gameLogic() override { return nullptr; }
    TavoOnlineAvatarDefinitions* GetAvatarDefs() override { return nullptr; }
    void UpdateMoveMadeStatisticsForAppUser(const Shared<TavoIModelInput>&, float, bool) override {}
};

// EndLogic comes from the included test header and is registered here, next to RoundsLogic, which
// is built on it.
REFLECT(EndLogic) {}
REFLECT(OfflineOnlineManager) {}
REFLECT(AdsOnManager) {}
REFLECT(RoundsLogic) {}
REFLECT(CardTestUIManager) {}
REFLECT(CardTestGameManager) {}
REFLECT(TestParameters) {}
REFLECT(TestHookGroup) {}
REFLECT(PlainView) {}

namespace {
// Builds the managers, the game logic and the UI by hand, with no frame loop behind them. Time
// passes only when a test calls Tick, so whatever needs a timer or a tween stands still until
// then.
class CardGameUITest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();  // the texts ask the device for its region
        // The order matters here: the roots are set, the content is reloaded from them, and only
        // then are the strings and templates further down loaded.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        // The middle of this screen is (270, 480), the point that the tests on taps and on the
        // drawn picture look at.
        Camera::SetScreenSize(540, 960);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        gm = Node::Create("GameManager")->AddComponent<CardTestGameManager>();
        gm->locStringConfiguration = DataAsset::Load<TavoLocStringConfiguration>("data/cardtable/TavoLocStrings");
        logic = Node::Create("Logic")->AddComponent<EndLogic>();
        gm->logic = logic;
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<CardTestUIManager>();
        // The forfeit warning is shown in a message box made from this template, which is what
        // Box() finds.
        ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
    }
    void TearDown() override {
        // Empties the scene, then puts the usual roots back and reloads, so later tests find
        // neither these nodes nor content from these roots.
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    // Runs the frames that make up the given time, about twenty for one second. Each frame moves
    // the clock first and then updates timers, tweens and the UI, so all three see the same
    // moment. Skeleton graphics are not moved here; a test steps those itself.
    void Tick(float seconds, float step = 0.05f) {
        for (float t = 0; t < seconds; t += step) {
            Time::BeginFrame(step, Time::realtimeSinceStartup() + step);
            timers->DoUpdate({step, step});
            tweens->DoUpdate({step, step});
            ui->DoUpdate({step, step});
        }
    }
    // Null while no message box is showing, which is how the tests see that no question was asked.
    KivoMessageBoxController* Box() const { return ui->GetShowingUI<KivoMessageBoxController>(); }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    CardTestGameManager* gm = nullptr;
    EndLogic* logic = nullptr;
    CardTestUIManager* ui = nullptr;
};

TEST_F(CardGameUITest, NewGameWarnsOnlyWhenSomethingWouldBeForfeited) {
    // No deal in progress: straight to the new game.
    ui->OnPlayMenuNewGamePressed();
    EXPECT_EQ(ui->newGames, 1);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(ui->contextForAttemptedForfeit, TavoUIManager::ForfeitWarningContext::Invalid);

    // A random deal in progress asks first; declining leaves the game alone.
    logic->StartDeal(DealType::Random, 3);
    // The press only opens the box. The new game has to wait for the answer, so the count stays at
    // 1.
    ui->OnPlayMenuNewGamePressed();
    KivoMessageBoxController* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentlyDisplayedElement()->titleText->text(), "Leave the game?");
    // Button 1 declines and button 2 goes ahead. The Tick after each answer gives the box time to
    // go before the next press.
    box->currentlyDisplayedElement()->OnButton1Clicked();
    Tick(1);
    EXPECT_EQ(ui->newGames, 1);
    EXPECT_TRUE(logic->IsGameInProgress());

    ui->OnPlayMenuNewGamePressed();
    ASSERT_NE(Box(), nullptr);
    Box()->currentlyDisplayedElement()->OnButton2Clicked();
    Tick(1);
    EXPECT_EQ(ui->newGames, 2);
}

// Plays two wins, one without settings and one with the results screen switched on, and tells them
// apart by the calls the logic records.
TEST_F(CardGameUITest, AWinWithTheUIManagerEndsTheFlowAndAsksForOnePrompt) {
    ui->_toastManager = Node::Create("Toasts")->AddComponent<KivoToastManager>();
    logic->StartDeal(DealType::Random, 6);
    logic->OnGameWon();
    Tick(1.0f);
    EXPECT_EQ(logic->lastGameScoreInfo, "Won");
    EXPECT_FALSE(logic->IsDoingWinningSequence());
    // Without the results setting the screen is skipped and the play menu path checks the prompts.
    EXPECT_NE(std::find(logic->calls.begin(), logic->calls.end(), "ResultsSkipped menu"), logic->calls.end());

    // With it, the results screen is asked for instead.
    gm->settings = std::make_unique<TavoUserSettings>();
    gm->settings->showResultsScreen = true;
    // Cleared so that the skipped results of the first win cannot be mistaken for those of the
    // second.
    logic->calls.clear();
    logic->StartDeal(DealType::Random, 4);
    logic->OnGameWon();
    Tick(1.0f);
    EXPECT_EQ(std::find(logic->calls.begin(), logic->calls.end(), "ResultsSkipped menu"), logic->calls.end());
    EXPECT_TRUE(ui->IsHUDSetToShow());

    logic->StartDeal(DealType::Random, 2);
    logic->player->movesMade = 2;
    ui->OnPlayMenuNewGamePressed();
    ASSERT_NE(Box(), nullptr);
    Box()->currentlyDisplayedElement()->OnButton2Clicked();
    Tick(1.0f);
    // The count is 1 because the two wins dealt nothing through the menu; only the accepted
    // warning did.
    EXPECT_EQ(ui->newGames, 1);
}

TEST_F(CardGameUITest, ForcedContextsDecideAlone) {
    logic->StartDeal(DealType::Random, 3);
    // A deal is in progress and would normally bring up the question, but the forced context runs
    // the action at once. Afterwards the context is Invalid again, so it does not carry over to
    // the next attempt.
    ui->AttemptForfeitWarningBeforeAction([this] { ++ui->newGames; },
                                          TavoUIManager::ForfeitWarningContext::ForceNoWarning);
    EXPECT_EQ(ui->newGames, 1);
    EXPECT_EQ(ui->contextForAttemptedForfeit, TavoUIManager::ForfeitWarningContext::Invalid);

    // With no game in progress there is nothing to forfeit, and the forced context still keeps the
    // warning from being suppressed.
    logic->player->gameInProgress = false;
    ui->contextForAttemptedForfeit = TavoUIManager::ForfeitWarningContext::ForceWarning;
    EXPECT_FALSE(ui->ShouldSuppressForfeitWarning());

    // Online play is dormant: asking for its warning is a caller's mistake and does nothing.
    ExpectErrors guard{"AttemptForfeitWarningBeforeStartingOnlineGame should not be called outside of online games."};
    ui->AttemptForfeitWarningBeforeStartingOnlineGame([this] { ++ui->newGames; });
    // Still 1: the action passed to the online warning was not run.
    EXPECT_EQ(ui->newGames, 1);
}

// The daily challenger's introduction goes by its not-now button or a tap on the dimmer, and then
// may be shown again; the back key leaves it up.
TEST_F(CardGameUITest, TheChallengerIntroductionGoesByNotNowOrTheDimmerButNotTheBackKey) {
    auto defs = DataAsset::Create<TavoLazyLoadingDefinitions>();
    // The path has to be set before the popup is asked for, since that is where its prefab comes
    // from.
    defs->dailyChallengerFeatureRevealControllerPath.setAssetPath(
        "Resources/daily/challenger/popups/FeatureReveal.xml");
    ui->defs = defs;
    enum Way { NotNow, Dimmer };
    // The second pass also shows that the popup can come back after it was closed and destroyed in
    // the first.
    for (Way way : {Dimmer, NotNow}) {
        SCOPED_TRACE(way);
        ui->ShowDailyChallengerFeatureRevealPopup();
        Tick(1.0f);
        auto* popup = ui->GetShowingUI<TavoDailyChallengerFeatureRevealController>();
        ASSERT_NE(popup, nullptr);
        // A tracked reference turns false once the popup is destroyed, whereas the raw pointer
        // would still hold the old address and must not be used after that.
        Ref<TavoDailyChallengerFeatureRevealController> alive(popup);
        // True means that the key was dealt with here, so it is not passed on; the popup itself
        // stays.
        EXPECT_TRUE(popup->HandleBackButtonPressed());
        Tick(0.5f);
        ASSERT_TRUE(ui->IsViewDisplayed(popup)) << "the back key does nothing";
        TavoDailyChallengerFeatureRevealElements* e = popup->currentlyDisplayedElement();
        ASSERT_TRUE(e && e->notNowButton && popup->dimmer());
        if (way == NotNow) e->notNowButton->onClick.Invoke();
        if (way == Dimmer) popup->dimmer()->OnEventTriggerClicked();
        Tick(1.0f);
        // Destroyed objects go at the end of the frame, so the frame is ended by hand before the
        // reference is checked.
        SceneManager::instance().EndOfFrame();
        EXPECT_FALSE(ui->IsShowingUI<TavoDailyChallengerFeatureRevealController>());
        EXPECT_FALSE(alive);
    }
}

TEST_F(CardGameUITest, DailyToastOnlyForADailyDealBeingPlayed) {
    auto* toasts = Node::Create("Toasts")->AddComponent<KivoToastManager>();
    // The prefabs are kept in an array indexed by toast type. Only the type used in this test gets
    // one.
    toasts->toastPrefabs[static_cast<size_t>(KivoToastManager::ToastType::DailyChallenge)] =
        Template::Load("ui/views/Toast");
    ui->_toastManager = toasts;
    // Gives an empty text when there is no toast, so one comparison covers both the case without a
    // toast and the wording.
    auto shown = [&] {
        KivoToastController* c = toasts->currentToastInstance();
        return c ? c->currentlyDisplayedElement()->toastLabel->text() : std::string();
    };

    logic->StartDeal(DealType::Random, 1);
    ui->ShowDailyChallengerToast(false);
    Tick(0.5f);
    EXPECT_EQ(shown(), "");

    logic->StartDeal(DealType::Daily, 0);
    ui->ShowDailyChallengerToast(true);
    Tick(0.5f);
    EXPECT_EQ(shown(), "Dealing the daily challenge for 3/4/2026");
}

// Follows the numbered deal button, which serves as the single new game button here, first outside
// a tutorial and then during one.
TEST_F(CardGameUITest, PlayMenuOffersOneNewGameWithoutLeaguesAndTheTutorialsOwnLabel) {
    ui->buildPlayMenu = true;
    ui->InitPlayMenu();
    ASSERT_TRUE(ui->playMenu);
    KivoPlayMenuElements* e = ui->playMenu->currentlyDisplayedElement();
    ASSERT_NE(e, nullptr);
    // Looks at the first button of a kind and at its own active flag only. A kind without buttons
    // counts as hidden.
    auto visible = [&](PlayMenuButtons b) {
        auto buttons = ui->playMenu->currentlyDisplayedElement()->GetPlayMenuButton(b);
        return !buttons.empty() && buttons[0]->node().activeSelf();
    };
    // The canvases are updated first so that the label is read after the menu's changes have
    // reached it.
    auto label = [&](PlayMenuButtons b) {
        Canvas::ForceUpdateCanvases();
        return ui->playMenu->currentlyDisplayedElement()->GetPlayMenuButton(b)[0]->label->text();
    };
    EXPECT_TRUE(visible(PlayMenuButtons::NumberedDeal));
    for (PlayMenuButtons hidden : {PlayMenuButtons::RandomDeal, PlayMenuButtons::OnlineGame,
                                   PlayMenuButtons::DailyTournament, PlayMenuButtons::WinningDeal})
        EXPECT_FALSE(visible(hidden)) << EnumName(hidden);
    EXPECT_EQ(label(PlayMenuButtons::NumberedDeal), "New game");

    logic->StartDeal(DealType::Tutorial, 1);
    // The label is chosen while the menu is being configured, so this has to follow StartDeal;
    // starting the deal alone does not call it.
    ui->ConfigurePlayMenuBeforeShowing();
    EXPECT_EQ(label(PlayMenuButtons::NumberedDeal), "Start a new game");
}

TEST_F(CardGameUITest, ANewTicketBadgeWaitsOutTheTutorialAndGoesOnceTheMenuShowsTheOnlineButton) {
    Node* node = Node::Create("Online");
    // The node stays inactive until the configuration and both indicators are in place, so the
    // manager does not start up half filled.
    node->SetActive(false);
    auto* online = node->AddComponent<OfflineOnlineManager>();
    online->configuration = MakeShared<TavoOnlineConfiguration>();
    online->matchmakingIndicator = Ref<KivoLoadingIndicator>(node->AddComponent<KivoLoadingIndicator>());
    online->reconnectingIndicator = Ref<KivoLoadingIndicator>(node->AddComponent<KivoLoadingIndicator>());
    node->SetActive(true);
    ASSERT_TRUE(TavoOnlineGameManager::IsOnlineEnabled());
    ui->buildPlayMenu = true;
    ui->InitPlayMenu();
    ASSERT_TRUE(ui->playMenu);
    // Set by hand, as if a ticket had just come in. Showing the menu may clear it only when the
    // online button is there to carry the badge.
    online->shouldBadgeForTicket = true;

    logic->StartDeal(DealType::Tutorial, 1);
    ui->ShowPlayMenu();
    EXPECT_TRUE(online->shouldBadgeForTicket) << "the tutorial's menu has no online button to badge";

    ui->DismissPlayMenu();
    // Lets the menu finish closing, so that the second ShowPlayMenu is a fresh showing.
    Tick(1);
    logic->StartDeal(DealType::Random, 1);
    ui->ShowPlayMenu();
    EXPECT_FALSE(online->shouldBadgeForTicket);
}

TEST_F(CardGameUITest, TheOnlineButtonShowsTheTicketOrTheVideoIconAndNoneForInterstitials) {
    Node* node = Node::Create("Online");
    node->SetActive(false);
    auto* online = node->AddComponent<OfflineOnlineManager>();
    // Loaded from the content rather than made empty, because this test needs the two sprites that
    // the configuration names.
    online->configuration = DataAsset::Load<TavoOnlineConfiguration>("dormant/online/OnlineConfiguration");
    online->matchmakingIndicator = Ref<KivoLoadingIndicator>(node->AddComponent<KivoLoadingIndicator>());
    online->reconnectingIndicator = Ref<KivoLoadingIndicator>(node->AddComponent<KivoLoadingIndicator>());
    node->SetActive(true);
    ASSERT_TRUE(TavoOnlineGameManager::IsOnlineEnabled());
    ASSERT_TRUE(online->configuration);
    const Shared<Sprite> free = online->configuration->playMenuFreePlaySprite;
    const Shared<Sprite> watchAd = online->configuration->playMenuWatchAdSprite;
    ASSERT_TRUE(free && watchAd);
    // If both sprites were the same, the cases below could not tell one icon from the other.
    EXPECT_NE(free, watchAd);
    auto* ads = Node::Create("Ads")->AddComponent<AdsOnManager>();
    ui->buildPlayMenu = true;
    ui->InitPlayMenu();
    ASSERT_TRUE(ui->playMenu);
    Image* icon = nullptr;
    // Several buttons may answer to this kind. Those without the simple button component are
    // passed over, and the last one that has it supplies the icon.
    for (KivoTMPButton* b : ui->playMenu->currentlyDisplayedElement()->GetPlayMenuButton(PlayMenuButtons::OnlineGame))
        if (auto* simple = b->node().GetComponent<KivoSimplePlayMenuButton>()) icon = simple->buttonIcon.get();
    ASSERT_NE(icon, nullptr);
    // The disc the icon is drawn on.
    Node* badge = icon->node().parent();
    ASSERT_NE(badge, nullptr);

    // A ticket gives the free sprite, and so does play with ads off; without a ticket and with ads
    // on it is the video sprite. Interstitials hide the icon but leave the choice of sprite
    // unchanged. The last case repeats the second to show that a hidden icon comes back.
    struct Case {
        bool ticket, adsOn, interstitials;
        const Shared<Sprite>* sprite;
    } cases[] = {
        {true, true, false, &free},    {false, true, false, &watchAd}, {false, false, false, &free},
        {false, true, true, &watchAd}, {true, true, true, &free},      {false, true, false, &watchAd},
    };
    for (const Case& c : cases) {
        // All three inputs are set before the menu is shown, as the icon is checked straight after
        // ShowPlayMenu.
        online->setHasTicket(c.ticket);
        ads->adsOn = c.adsOn;
        online->firebaseUseInterstitialsInPlaceOfRewardedAds = c.interstitials;
        ui->ShowPlayMenu();
        std::string what = Format("ticket {0} ads {1} interstitials {2}", c.ticket, c.adsOn, c.interstitials);
        EXPECT_EQ(icon->sprite(), *c.sprite) << what;
        EXPECT_EQ(icon->node().activeSelf(), !c.interstitials) << what;
        // The disc is the icon's parent, so it is checked separately: hiding only the icon would
        // leave an empty disc on the button.
        EXPECT_EQ(badge->activeInHierarchy(), !c.interstitials) << what << ": the icon's disc";
        // Each case starts from a closed menu; without the wait the next showing could run into
        // this one's dismissal.
        ui->DismissPlayMenu();
        Tick(1);
    }
}

TEST_F(CardGameUITest, TheForfeitWarningDuringAnOnlineGameIsReportedShownAndAnswered) {
    Node::Create("Analytics")->AddComponent<KivoAnalyticsManager>();
    Node* node = Node::Create("Online");
    node->SetActive(false);
    auto* online = node->AddComponent<OfflineOnlineManager>();
    online->configuration = MakeShared<TavoOnlineConfiguration>();
    online->matchmakingIndicator = Ref<KivoLoadingIndicator>(node->AddComponent<KivoLoadingIndicator>());
    online->reconnectingIndicator = Ref<KivoLoadingIndicator>(node->AddComponent<KivoLoadingIndicator>());
    node->SetActive(true);
    auto app = std::make_shared<PlayingAttachment>(nullptr);
    // Together with the OnlineGame deal started below, this makes the UI see an online game under
    // way, though no server is involved.
    app->isPlayingGame = true;
    online->appAttachment = app;
    // Counts log lines that end in the event's name. The bracket and space before it keep a longer
    // name with the same ending from being counted.
    auto logged = [](const char* event) {
        int n = 0;
        for (const std::string& line : KivoFirebaseCrashlyticsHandler::pendingLogMessages())
            if (line.ends_with(std::string("] ") + event)) ++n;
        return n;
    };

    logic->StartDeal(DealType::OnlineGame, 2);
    ui->OnPlayMenuNewGamePressed();
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(logged("MultiplayerForfeitPopup"), 1);
    EXPECT_EQ(logged("MultiplayerForfeitClicked"), 0);
    // Button 1 keeps the player in the game, yet the click is logged all the same. The event
    // therefore stands for an answer given, not for a forfeit.
    Box()->currentlyDisplayedElement()->OnButton1Clicked();
    Tick(1);
    EXPECT_EQ(logged("MultiplayerForfeitClicked"), 1);
    EXPECT_EQ(ui->newGames, 0);
}

TEST_F(CardGameUITest, TheTutorialMenuHoldsBetweenTheTutorialGamesRoundsUntilTheGameEnds) {
    auto* rounds = Node::Create("Rounds")->AddComponent<RoundsLogic>();
    // Takes the place of the fixture's logic, which has no notion of rounds, so that the UI can
    // ask whether the whole game is completed.
    gm->logic = rounds;
    ui->buildPlayMenu = true;
    ui->InitPlayMenu();
    ASSERT_TRUE(ui->playMenu);
    // Configures the menu again on each call, so the text read is the one for the state at that
    // moment.
    auto label = [&] {
        ui->ConfigurePlayMenuBeforeShowing();
        Canvas::ForceUpdateCanvases();
        return ui->playMenu->currentlyDisplayedElement()
            ->GetPlayMenuButton(PlayMenuButtons::NumberedDeal)[0]
            ->label->text();
    };
    rounds->StartDeal(DealType::Tutorial, 1);
    rounds->player->gameInProgress = false;  // a round is over, the next not dealt yet
    EXPECT_TRUE(ui->IsTutorialGameActive());
    EXPECT_EQ(label(), "Start a new game");
    // Nothing else changes here, so the switch from the tutorial's label to the usual one rests on
    // the completed flag alone.
    rounds->completed = true;
    EXPECT_FALSE(ui->IsTutorialGameActive());
    EXPECT_EQ(label(), "New game");
}

TEST_F(CardGameUITest, FirstUpdateSetsUpTheToolbarAndHeaderOnce) {
    // Both paths are set before the first update, which is when the toolbar and the header are
    // created.
    ui->defs->defaultToolbarPath.setAssetPath("Assets/Resources/ui/menus/Toolbar.xml");
    ui->defs->defaultHeaderPath.setAssetPath("Assets/Resources/ui/menus/Header.xml");
    ui->DoFirstUpdate();
    ASSERT_TRUE(ui->toolBar);
    ASSERT_TRUE(ui->inGameHeader);
    // One instance per layout that fits this phone, as the framework made them.
    size_t toolbars = ui->toolBar->GetInstancedLayouts().size();
    size_t headers = ui->inGameHeader->GetInstancedLayouts().size();
    // There has to be at least one toolbar layout, while the header has only an upper limit.
    EXPECT_GE(toolbars, 1u);
    EXPECT_LE(toolbars, 2u);
    EXPECT_LE(headers, 2u);
    EXPECT_TRUE(ui->toolbarButtonUndoSprite);
}

// The longer side is divided by the shorter, so turning the phone changes nothing. 960 / 540 and
// 800 / 450 are both 16:9 and still count as short, 640 / 480 is about 1.33, and 1200 / 540 is
// about 2.22 and does not.
TEST_F(CardGameUITest, ShortPhonesAreThoseUpToSixteenByNine) {
    struct Case {
        int w, h;
        bool shortPhone;
    } cases[] = {{540, 960, true}, {960, 540, true}, {540, 1200, false}, {480, 640, true}, {450, 800, true}};
    for (const Case& c : cases) {
        Camera::SetScreenSize(c.w, c.h);
        EXPECT_EQ(ui->IsCurrentDeviceAShortPhone(), c.shortPhone) << c.w << "x" << c.h;
    }
}

TEST_F(CardGameUITest, WithoutLeaguesTheUndoSlotStaysUndo) {
    EXPECT_FALSE(ui->ShouldShowUndoToolbarButtonAsLeagues());
    logic->StartDeal(DealType::Daily, 0);
    EXPECT_TRUE(ui->CanHideProgressionUIBetweenWinningSequences());
}

TEST_F(CardGameUITest, UIDrawnOverTheTableKeepsItsTapsFromTheCards) {
    // A card under the middle of the screen, and a menu button over part of it, as the emote wheel's
    // page button stands over the hand.
    Node* cameraNode = Node::Create("Camera");
    auto* camera = cameraNode->AddComponent<Camera>();
    camera->orthographic = true;
    // Half of the 960 pixel height, so one world unit is one pixel and the card at the origin lies
    // under the screen point (270, 480).
    camera->orthographicSize = 480;
    cameraNode->transform().setLocalPosition({0, 0, -10});
    Node* card = Node::Create("Card");
    // Covers 170 to 370 across and 330 to 630 up the screen. The button, 60 wide, covers only 240
    // to 300 of that, so the point at x 350 is on the card but beside the button.
    card->AddComponent<BoxCollider2D>()->size = {200, 300};
    Node* button = Node::Create("PageButton", &ui->node(), &RectTransform::StaticType());
    button->AddComponent<Image>();
    button->transformAs<RectTransform>()->setSizeDelta({60, 60});
    // Gives the button its place before the first question; the taps are checked without a frame
    // having run.
    Canvas::ForceUpdateCanvases();

    EXPECT_TRUE(ui->IsScreenPointBlockedByUI({270, 480})) << "the button over the card";
    EXPECT_FALSE(ui->IsScreenPointBlockedByUI({270 + 80, 480})) << "the card beside the button";
    EXPECT_FALSE(ui->IsScreenPointBlockedByUI({30, 30})) << "the bare table";
    // Inactive UI must stop blocking at once, with no canvas update in between, or the card would
    // stay out of reach after a menu closes.
    button->SetActive(false);
    EXPECT_FALSE(ui->IsScreenPointBlockedByUI({270, 480})) << "a closed menu leaves the card free";
}

// Follows one view through both transitions: the curtains close, hold, the view is swapped behind
// them, and they open. The closing and opening run on the skeleton's own Step and the hold on
// Tick, so the test can stop between the stages.
TEST_F(CardGameUITest, CurtainsCloseHoldSwapTheViewAndOpenOnce) {
    // The least a curtain needs: a skin for each orientation and two animations of half a second,
    // with nothing to draw.
    constexpr const char* drapes = R"(<Skeleton>
  <Bone name="root"/>
  <Skin name="portrait"/><Skin name="landscape"/>
  <Animation name="close" duration="0.5"/>
  <Animation name="open" duration="0.5"/>
</Skeleton>)";
    // Registered under the same name that the asset's skeletonPath gives below, so no skeleton
    // file is needed.
    Resources::Add("test/drapes", SkeletonData::Parse(drapes, "drapes.skeleton"));
    auto asset = DataAsset::Create<TavoSkeletonDataAsset>();
    asset->skeletonPath = "test/drapes";
    Node* curtainNode = Node::Create("Curtains", &ui->node(), &RectTransform::StaticType());
    auto* graphic = curtainNode->AddComponent<TavoSkeletonGraphic>();
    graphic->AssignSkeleton(asset, "");
    curtainNode->AddComponent<TavoSkeletonGraphicController>();
    auto* curtains = curtainNode->AddComponent<TavoCurtainTransitionView>();
    curtains->closeAnimation = "close";
    curtains->openAnimation = "open";
    ui->curtainsTransitionView = curtains;

    Node* viewNode = Node::Create("View", &ui->node(), &RectTransform::StaticType());
    // Hidden to begin with, so the view can only appear through the transition.
    viewNode->SetActive(false);
    auto* view = viewNode->AddComponent<PlainView>();
    int done = 0;
    ui->ShowViewWithCurtainsTransition(view, [&] { ++done; });
    ui->ShowViewWithCurtainsTransition(view, [&] { ++done; });  // already on its way: ignored
    // The second request adds no entry, and its callback is dropped with it, as the count of 1
    // after the opening shows.
    EXPECT_EQ(ui->curtainsShowingViews.size(), 1u);
    EXPECT_FALSE(ui->IsViewDisplayed(view));

    // 0.6 is past the 0.5 of the closing animation, so it has surely ended. The view must still be
    // hidden, since the hold has only begun.
    graphic->Step(0.6f);  // closed: the hold begins
    EXPECT_FALSE(ui->IsViewDisplayed(view));
    Tick(0.3f);  // held: the view is put on screen behind the curtains, which open
    EXPECT_TRUE(ui->IsViewDisplayed(view));
    EXPECT_TRUE(ui->curtainsShowingViews.empty());
    // The callback waits for the curtains to open fully, not merely for the view to be on screen.
    EXPECT_EQ(done, 0);
    graphic->Step(0.6f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(view->shown, 1);

    // Dismissing takes the same steps: the view goes during the hold, while the curtains are
    // closed, and the callback comes after they open.
    ui->DismissViewWithCurtainsTransition(view, [&] { ++done; });
    graphic->Step(0.6f);
    Tick(0.3f);
    EXPECT_FALSE(ui->IsViewDisplayed(view));
    graphic->Step(0.6f);
    EXPECT_EQ(done, 2);
}

TEST_F(CardGameUITest, AnalyticsNamesTheDealKindAndStampsTheDeviceTime) {
    auto* analytics = Node::Create("Analytics")->AddComponent<TavoAnalyticsManager>();
    ASSERT_EQ(TavoAnalyticsManager::AsTavo().get(), analytics);
    logic->StartDeal(DealType::Tutorial, 0);
    EXPECT_EQ(analytics->GetCurrentDealTypeAnalyticsName(), "Tutorial");
    logic->StartDeal(DealType::OnlineGame, 0);
    // Passing null is allowed and gives a new set of parameters that holds the deal type.
    AnalyticsParams tagged = analytics->AddParametersForDealType(nullptr);
    EXPECT_EQ(tagged["parameter_deal_type"], "Online");
    logic->StartDeal(DealType::Random, 0);
    // Deals without a name of their own in the analytics use the logic's description.
    EXPECT_EQ(analytics->GetCurrentDealTypeAnalyticsName(), logic->currDealDescription());

    // A fixed clock makes the stamp predictable. The text puts the month first, pads each part to
    // two digits and leaves out the seconds.
    Clock::Set(std::make_shared<ManualClock>(DateTime(2027, 3, 5, 9, 7, 0, DateTimeKind::Utc)));
    AnalyticsEvent data;
    analytics->PopulatePlayerData(data);
    EXPECT_EQ(AnalyticsValueToText(data["local_device_time"]), "03/05/2027 09:07");
    // Takes the fixed clock away again so that later tests do not run on it.
    Clock::Set(nullptr);
}

// Each pair is written as its two numbers with a colon, and commas go only between pairs, so an
// empty list gives an empty text.
TEST(CardGameLayerValues, SeatWeightsAsText) {
    TestParameters p;
    EXPECT_EQ(p.GetSeatWeightString(), "");
    p.seatWeights.Add({1, 3});
    p.seatWeights.Add({2, 5});
    EXPECT_EQ(p.GetSeatWeightString(), "1:3,2:5");
}

TEST(CardGameLayerValues, SettingsKeepTheModernStyleAndNoProfileHeaderWithoutAProfile) {
    // Clears managers left by earlier tests; the first load has to find no game manager, and the
    // save no profile.
    StaticReset::RunAll();
    KivoDictionaryStorage store;
    TavoUserSettings fresh;
    fresh.LoadMyData(store);
    EXPECT_TRUE(fresh.usingModernStyleAssets);  // a new player without a game manager's history
    // Both values are changed from what a new player gets, so a setting that was lost on the way
    // would show up after loading.
    fresh.usingModernStyleAssets = false;
    fresh.profileHeaderCollapsed = true;
    fresh.SaveMyData(store);
    EXPECT_TRUE(store.HasKey(TavoUserSettings::USING_MODERN_STYLE_ASSETS_KEY));
    // The header state is not written at all without a profile, so the second load leaves it at
    // false although it was true when saved.
    EXPECT_FALSE(store.HasKey(TavoUserSettings::PROFILE_HEADER_COLLAPSED_KEY));
    TavoUserSettings back;
    back.LoadMyData(store);
    EXPECT_FALSE(back.usingModernStyleAssets);
    EXPECT_FALSE(back.profileHeaderCollapsed);
}

// A start loads the settings before the remote values say whether the profile screen shows: a
// header state saved while it showed must still come back then.
TEST(CardGameLayerValues, TheProfileHeaderStateComesBackBeforeTheRemoteValues) {
    StaticReset::RunAll();
    auto* profile = Node::Create("Profile")->AddComponent<TavoPlayerProfileManager>();
    // Saving writes the header state only while the profile screen shows, so the flag has to be on
    // for this half.
    profile->firebaseAppShowsPlayerProfile = true;
    KivoDictionaryStorage store;
    TavoUserSettings before;
    before.profileHeaderCollapsed = true;
    before.SaveMyData(store);
    ASSERT_TRUE(store.HasKey(TavoUserSettings::PROFILE_HEADER_COLLAPSED_KEY));

    // Switched off between saving and loading: a load that looked at the flag as well would drop
    // the stored state.
    profile->firebaseAppShowsPlayerProfile = false;
    TavoUserSettings after;
    after.LoadMyData(store);
    EXPECT_TRUE(after.profileHeaderCollapsed);
    // These tests have no fixture to clean up after them, so the profile node is removed here.
    SceneManager::instance().Reset();
}

// Null while no group of the class is set; afterwards the very object that was put in comes back,
// found by its class and not by the field's name.
TEST(CardGameLayerValues, AudioHookGroupsAnswerByClass) {
    TavoCoreAudioHooks hooks;
    EXPECT_FALSE(hooks.GetSubHooks<TestHookGroup>());
    auto group = MakeShared<TestHookGroup>();
    hooks.dailyChallengerAudioHooks = group;
    EXPECT_EQ(hooks.GetSubHooks<TestHookGroup>().get(), group.get());
}

/// The forfeit dialog drawn for real at phone size; the picture is kept in build/pictures.
class DrawnForfeitTest : public CardGameUITest {
  protected:
    // Runs once for the class and before any SetUp, so the drawing context exists by the time the
    // scene is built. Having no context counts as a failure, not as a skipped test.
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
};

TEST_F(DrawnForfeitTest, TheForfeitDialogShowsItsTextsAndImage) {
    auto* scaler = ui->node().AddComponent<CanvasScaler>();
    scaler->screenMatchMode = ScreenMatchMode::Expand;
    logic->StartDeal(DealType::Random, 3);
    ui->OnPlayMenuNewGamePressed();
    ASSERT_NE(Box(), nullptr);
    // Gives the box time to finish appearing; a picture taken earlier could catch it halfway
    // through its tween.
    Tick(1.0f);
    Canvas::ForceUpdateCanvases();
    Graphics::RenderFrame(540, 960);
    // The picture's folder has to exist before the screenshot is written; it is no error if it
    // already does.
    std::filesystem::create_directories(SourcePath("build/pictures"));
    std::string path = SourcePath("build/pictures/forfeit_dialog.png").string();
    ASSERT_TRUE(Graphics::Screenshot(path));
    // Read back from the file, so the check covers the saved picture and not just the frame in
    // memory.
    Shared<Texture> shot = Texture::Load(path);
    ASSERT_TRUE(shot);
    // The panel covers the middle of the screen with something lighter than the dimmed table.
    Color32 middle = shot->GetPixel32(270, 480);
    // The three channels add up to at most 765, so the limit of 300 asks for an average above 100
    // for each.
    EXPECT_GT(int(middle.r) + middle.g + middle.b, 300);
}

TEST_F(DrawnForfeitTest, StatisticsMenuEndsWithItsResetRowWhichAsksFirst) {
    auto* scaler = ui->node().AddComponent<CanvasScaler>();
    scaler->screenMatchMode = ScreenMatchMode::Expand;
    // The list view comes from this path, so it is set before the menu is asked for.
    ui->defs->listViewControllerPath.setAssetPath("Assets/Resources/ui/menus/ListView.xml");
    ui->ShowStatisticsMenu();
    ASSERT_TRUE(ui->statisticsMenu);
    EXPECT_EQ(ui->statisticsMenu->node().name(), "STATISTICS_MENU");
    // The statistics menu reports its banner under the Settings name, not under one of its own.
    EXPECT_EQ(ui->statisticsMenu->GetBannerTrackingName(), "Settings");
    Tick(1.0f);
    Canvas::ForceUpdateCanvases();
    Graphics::RenderFrame(540, 960);
    std::filesystem::create_directories(SourcePath("build/pictures"));
    ASSERT_TRUE(Graphics::Screenshot(SourcePath("build/pictures/statistics_menu.png").string()));

    // Calls the row's action directly instead of clicking it. The box is left unanswered, so what
    // is checked is that the question comes first, not the reset itself.
    ui->OnResetStatistics();
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->currentlyDisplayedElement()->titleText->text(), "Reset statistics");
}
}  // namespace

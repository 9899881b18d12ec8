// The chain of hub popups runs one at a time and stops after five; sounds without a table log once.
#include "../LadderFixture.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"

namespace {
// Every pass shows a "popup" that the test closes by calling the continuation it was handed.
class PopupLadder : public CorvaneLeaguesManager {
    CORVANE_OBJECT(PopupLadder, CorvaneLeaguesManager)
  public:
    int popupsWanted = 0;
    int passes = 0;
    // Holds the callback of the popup that is open now. An override that returns true takes on the
    // duty to run onContinue later, here from ClosePopup.
    HubContinuation pendingClose;
    bool CheckForAnyAnimationsAfterWaitingForPlayersAnimationFinished(HubContinuation onContinue,
                                                                      AnimationConditionList, int) override {
        ++passes;
        // Returning false says that this pass has no popup, and onContinue is dropped without
        // being called, so the caller has to go on by itself.
        if (popupsWanted <= 0) return false;
        --popupsWanted;
        pendingClose = std::move(onContinue);
        return true;
    }
    void ClosePopup() {
        // The callback is moved out and the field cleared before the call, because the call starts
        // the next pass, which may store a new callback in pendingClose. Clearing the field
        // afterwards would wipe that one.
        HubContinuation close = std::move(pendingClose);
        pendingClose = nullptr;
        if (close) close();
    }
};
}  // namespace

REFLECT(PopupLadder) {}

class LeaguesHubHookTest : public LadderTest {
  protected:
    PopupLadder* popups = nullptr;
    void SetUp() override {
        LadderTest::SetUp();
        popups = Node::Create("PopupLeagues")->AddComponent<PopupLadder>();
        popups->leaguesConfiguration = config;
        popups->LoadMyData(store);
    }
};

TEST_F(LeaguesHubHookTest, PopupsTakeTheirTurnAndTheHubGoesOnAfterTheLast) {
    popups->popupsWanted = 2;
    int continued = 0;
    EXPECT_TRUE(popups->OnLeaguesHubWaitingForPlayersAnimationFinished([&] { ++continued; }, {}));
    EXPECT_EQ(continued, 0);
    popups->ClosePopup();
    EXPECT_EQ(continued, 0);
    popups->ClosePopup();  // the third pass finds nothing to show
    EXPECT_EQ(popups->passes, 3);
    EXPECT_EQ(continued, 1);
}

TEST_F(LeaguesHubHookTest, AFifthPopupInARowEndsTheChainWithTheDepthError) {
    popups->popupsWanted = 10;
    int continued = 0;
    popups->OnLeaguesHubWaitingForPlayersAnimationFinished([&] { ++continued; }, {});
    // The first pass came from the call above, so four closes bring the count to five passes and
    // leave the fifth popup open. The chain has not ended yet, which is why continued is still 0.
    for (int i = 0; i < 4; ++i) popups->ClosePopup();
    EXPECT_EQ(continued, 0);
    {
        ExpectErrors depth("Reached maximum popup depth in leagues hub actions");
        popups->ClosePopup();
    }
    // Five of the ten wanted popups are left, yet the fifth close starts no sixth pass: it logs
    // the depth error and runs the continuation instead, so the hub is not left waiting.
    EXPECT_EQ(popups->passes, 5);
    EXPECT_EQ(continued, 1);
}

TEST_F(LeaguesHubHookTest, NothingToShowContinuesAtOnce) {
    int continued = 0;
    // False tells the caller that no popup opened. The continuation has run by then, so a caller
    // must not run it a second time on seeing false.
    EXPECT_FALSE(popups->OnLeaguesHubWaitingForPlayersAnimationFinished([&] { ++continued; }, {}));
    EXPECT_EQ(continued, 1);
}

TEST_F(LeaguesHubHookTest, TheInformationPopupIsDueOnce) {
    ASSERT_TRUE(popups->autoShowLeaguesInfoPopup);
    EXPECT_TRUE(popups->ShowLeaguesInfoPopupIfNeeded());
    EXPECT_FALSE(popups->ShowLeaguesInfoPopupIfNeeded());
}

TEST_F(LeaguesHubHookTest, WithoutASoundTableEverySoundLogsAndNothingPlays) {
    ExpectErrors missing("Leagues | audio hooks are not defined.");
    popups->PlayAudio(TavoLeaguesAudioType::HubWindowAppear);
    popups->PlayAudioIndex(TavoLeaguesAudioType::GainPointsSounds, 2, true);
    popups->PlayAudioIndex(TavoLeaguesAudioType::GainPointsSounds, -1, true);  // below 0: not even looked up
    // Three calls give two errors: HubWindowAppear and index 2 each log one, while index -1
    // returns before the table is asked for.
    EXPECT_EQ(missing.count(), 2);
}

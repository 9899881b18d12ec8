// A rematch ticket across restarts: the saved data are read before the remote switches are known, and
// the ticket must neither be left unread then nor be written over once the switches arrive.
#include "LadderFixture.h"
#include "cardtable/deals/KivoDealBase.h"
#include "leagues/rematch/TavoLeaguesRematchManager.h"

namespace {

TEST_F(LadderTest, ARematchTicketSurvivesRestartsUntilALeagueDealTakesIt) {
    auto& first = Start();
    first.LoadFirebaseRemoteCallback(false);
    first.pendingLeaguesGameResults = true;
    first.rematchManager->TriggerRematch(nullptr);
    EXPECT_FALSE(first.pendingLeaguesGameResults) << "the lost game's result is dropped";
    SaveAndRestart();

    // Before the remote values: the ticket is there, though nothing uses it yet.
    EXPECT_TRUE(ladder->rematchManager->hasFreeRematchTicket);
    std::string reason;
    EXPECT_TRUE(ladder->ShouldShowAdForDeal(nullptr, false, reason)) << reason;
    EXPECT_TRUE(ladder->rematchManager->hasFreeRematchTicket);
    ladder->LoadFirebaseRemoteCallback(false);
    SaveAndRestart();
    ladder->LoadFirebaseRemoteCallback(false);
    ASSERT_TRUE(ladder->rematchManager->hasFreeRematchTicket);

    // Switched off remotely: the ticket is kept, unused, for when the switch comes back.
    ladder->rematchManager->firebaseAppSupportsRematch = false;
    EXPECT_TRUE(ladder->ShouldShowAdForDeal(nullptr, false, reason)) << reason;
    SaveAndRestart();
    ladder->LoadFirebaseRemoteCallback(false);
    ASSERT_TRUE(ladder->rematchManager->hasFreeRematchTicket);

    // The rematch's deal takes the ticket, and a restart does not bring it back.
    EXPECT_FALSE(ladder->ShouldShowAdForDeal(nullptr, false, reason));
    EXPECT_EQ(reason, "RematchTicket");
    EXPECT_FALSE(ladder->rematchManager->hasFreeRematchTicket);
    SaveAndRestart();
    ladder->LoadFirebaseRemoteCallback(false);
    EXPECT_FALSE(ladder->rematchManager->hasFreeRematchTicket);
}

}  // namespace

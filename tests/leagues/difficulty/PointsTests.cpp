// Points schemes and their switch, the negative-points protection, and the rematch.
#include <map>

#include "../LadderFixture.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Resources.h"
#include "leagues/points/TavoLeaguesPointsAllocationManager.h"
#include "leagues/points/TavoLeaguesPointsDefinition.h"
#include "leagues/rematch/TavoLeaguesRematchManager.h"

namespace {
// Checks how a placement turns into league points, when a new points scheme replaces the current
// one, and how a rematch ticket behaves across deals and restarts. Scheme builds a table whose
// index 0 is first place, with optional tables per tier. Make puts the schemes into the
// configuration, starts the ladder and then loads a separate manager from an empty store, so its
// tests can drive that manager directly. The other ladder tests call Start themselves and go
// through the ladder's own managers, with SaveAndRestart showing what a save keeps.
Shared<TavoLeaguesPointsDefinition> Scheme(const std::string& id, std::vector<int> points,
                                           std::vector<std::vector<int>> perTier = {}) {
    auto scheme = DataAsset::Create<TavoLeaguesPointsDefinition>();
    scheme->definitionId = id;
    scheme->pointsForGamePlacement = std::move(points);
    // A table's position is its tier number: the first one given serves tier 0. With no tables the
    // list stays empty and the scheme pays the same in each tier.
    for (auto& table : perTier) {
        auto entry = DataAsset::Create<TavoLeaguesInternalPointsDefinition>();
        entry->pointsForGamePlacement = table;
        scheme->leaguesTierAlternatePointsForGamePlacement.push_back(entry);
    }
    return scheme;
}
}  // namespace

class PointsTest : public LadderTest {
  protected:
    // A manager apart from the ladder's own pointsAllocationManager, so flags set on one are not
    // set on the other.
    std::unique_ptr<TavoLeaguesPointsAllocationManager> points;

    void Make(std::vector<Shared<TavoLeaguesPointsDefinition>> schemes) {
        config->alternatePointDefinitions = std::move(schemes);
        Start();
        points = std::make_unique<TavoLeaguesPointsAllocationManager>(config);
        KivoDictionaryStorage empty;  // a save from before the points keys
        points->LoadMyData(empty);
    }
};

TEST_F(PointsTest, NegativeEntriesArePaidAsOneUntilTheUserHasSeenThem) {
    Make({Scheme("DefaultNegative", {3, -2})});
    EXPECT_EQ(points->currentPointsDefinitionId, "DefaultNegative");
    EXPECT_TRUE(points->needsNegativePointsFTUE);  // a save from before the key: protected
    // First place keeps its 3, while the -2 is read as 1 for as long as the flag stands.
    EXPECT_EQ(points->GetPointsForGamePlacementRules(1), (std::vector<int>{3, 1}));
    // Placement 0 earns 3, so there is nothing negative to explain. Placement 1 meets the -2: that
    // call answers true, runs the callback and ends the protection, after which the real -2 is
    // returned.
    EXPECT_FALSE(points->TryShowLeaguesPointsChangePopup({0}, {}));
    bool done = false;
    EXPECT_TRUE(points->TryShowLeaguesPointsChangePopup({1}, [&] { done = true; }));
    EXPECT_TRUE(done);  // no UI here: the chain goes on at once
    EXPECT_EQ(points->GetPointsForGamePlacementRules(1), (std::vector<int>{3, -2}));
    ExpectError("Placement exceeds number of placements");
    // The table has entries 0 and 1 only, so placement 2 gets an empty answer and not the nearest
    // entry.
    EXPECT_FALSE(points->GetPointsForGamePlacementRules(2));
    points->SaveMyData(store);
    TavoLeaguesPointsAllocationManager again(config);
    again.LoadMyData(store);
    // A missing key loads as protected, as seen above, so false here proves that the flag was
    // really written and read.
    EXPECT_FALSE(again.needsNegativePointsFTUE);
}

TEST_F(PointsTest, PerTierTablesApplyWithDynamicProgression) {
    Make({Scheme("DefaultNegative", {3, -2}, {{5, -1}})});
    // With the protection on, the negative entries below would be read as 1.
    points->needsNegativePointsFTUE = false;
    EXPECT_EQ(points->GetPointsForGamePlacementRules(0), (std::vector<int>{3, -2}));
    EXPECT_FALSE(points->GetOptionalLeaguePointsForTier(0));
    points->usesDynamicPointProgression = true;
    // The argument is a placement, not a tier. The user's tier picks the table, here the one for
    // tier 0.
    EXPECT_EQ(points->GetPointsForGamePlacementRules(1), (std::vector<int>{5, -1}));
    EXPECT_EQ(points->GetOptionalLeaguePointsForTier(0), (std::vector<int>{5, -1}));
    // Only tier 0 was given a table, so tier 1 has none to offer.
    EXPECT_FALSE(points->GetOptionalLeaguePointsForTier(1));
}

TEST_F(PointsTest, ASchemeSwitchIsPendingOnlyForAKnownNewIdAndAsksForNovices) {
    Make({Scheme("DefaultNegative", {3, -2}), Scheme("Gentle", {2, 0})});
    points->currentPointsDefinitionId = "Gentle";
    EXPECT_TRUE(points->HasAPendingSwapForAnyPointsRebalance());  // the target is "DefaultNegative"
    EXPECT_TRUE(points->AttemptToUpdatePointsDefinition());
    EXPECT_EQ(points->currentPointsDefinitionId, "DefaultNegative");
    // The switch raised the request and the first call uses it up, so one switch leads to one
    // override.
    EXPECT_TRUE(points->AttemptToOverrideBotsToNoviceLevel());
    EXPECT_FALSE(points->AttemptToOverrideBotsToNoviceLevel());

    // An id that names no scheme is no change at all, so no popup waits for ever.
    points->firebaseOverridePointsDefinitionId = "Missing";
    ExpectError("unknown points definition id Missing");
    EXPECT_FALSE(points->HasAPendingSwapForAnyPointsRebalance());
    EXPECT_FALSE(points->AttemptToShowLeaguesRebalancePopup({}));
    EXPECT_FALSE(points->needsNoviceBotOverride);

    // A dynamic switch without a table for the user's tier is adopted silently.
    points->firebaseOverridePointsDefinitionId.clear();
    points->firebaseUsesDynamicLeaguesTierProgression = true;
    // The query itself does this: it answers false and leaves usesDynamicPointProgression set, so
    // it is not a plain read.
    EXPECT_FALSE(points->HasAPendingSwapForAnyPointsRebalance());
    EXPECT_TRUE(points->usesDynamicPointProgression);
}

TEST_F(PointsTest, TheGamesContentHasANegativeDefaultScheme) {
    // The roots are set before the reload, and both come before the load by path.
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    // Replaces the fixture's configuration, so the manager below looks up its scheme in the game's
    // real content.
    config = DataAsset::Load<TavoLeaguesConfiguration>("data/leagues/LeaguesConfiguration");
    ASSERT_TRUE(config);
    TavoLeaguesPointsAllocationManager loaded(config);
    auto scheme = loaded.GetPointsDefinition(std::string("DefaultNegative"));
    ASSERT_TRUE(scheme);
    ASSERT_EQ(scheme->pointsForGamePlacement.size(), 2u);
    EXPECT_GT(scheme->pointsForGamePlacement[0], 0);
    EXPECT_LT(scheme->pointsForGamePlacement[1], 0);  // else no rematch is ever offered
    ASSERT_EQ(config->pointsForGamePlacement.size(), 2u);
    EXPECT_TRUE(config->DoesGameSupportNegativePoints());
}

TEST_F(PointsTest, ARematchDropsTheLostResultAndHoldsATicketThatTheSaveKeeps) {
    Make({Scheme("DefaultNegative", {3, -2})});
    TavoLeaguesRematchManager rematch;
    EXPECT_FALSE(rematch.isRematchCapabilityEnabled());  // until the remote values arrive
    rematch.LoadFirebaseRemoteCallback(false);
    EXPECT_TRUE(rematch.isRematchCapabilityEnabled());
    EXPECT_FALSE(rematch.shouldRematchShowRewardedVideo());  // no ads on this platform
    EXPECT_FALSE(rematch.Rematch({}));                       // the results are not showing
    // A finished game whose result is still waiting. TriggerRematch drops that result, grants the
    // ticket and runs the callback before it returns.
    ladder->pendingLeaguesGameResults = true;
    bool done = false;
    rematch.TriggerRematch([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(ladder->pendingLeaguesGameResults);
    EXPECT_TRUE(rematch.hasFreeRematchTicket);
    rematch.SaveMyData(store);
    TavoLeaguesRematchManager loaded;
    loaded.LoadMyData(store);
    EXPECT_TRUE(loaded.hasFreeRematchTicket);

    // The user's tier 2 is below the required 3, so no offer is made.
    rematch.firebaseAppRematchTierRequirement = 3;
    ladder->SetHumanPlayerCurrentLeagueTier(2);
    EXPECT_FALSE(rematch.isRematchEligibleToBeOffered());
}

TEST_F(PointsTest, ARematchTicketOutlivesRestartsUntilALeagueDealTakesIt) {
    Start();
    ASSERT_TRUE(ladder->rematchManager);
    // A restart forgets the remote values, so the call is repeated below wherever a restarted
    // ladder needs them.
    ladder->LoadFirebaseRemoteCallback(false);
    ASSERT_TRUE(ladder->isRematchCapabilityEnabled());
    ladder->rematchManager->hasFreeRematchTicket = true;
    SaveAndRestart();
    // At load the remote switches are not known yet: the ticket is read, and waits unused for them.
    EXPECT_FALSE(ladder->isRematchCapabilityEnabled());
    EXPECT_TRUE(ladder->rematchManager->hasFreeRematchTicket);
    std::string reason;
    // True means that the deal shows its ad. The ticket must not be spent while the switch is
    // unknown.
    EXPECT_TRUE(ladder->ShouldShowAdForDeal(nullptr, false, reason)) << reason;
    ladder->LoadFirebaseRemoteCallback(false);
    SaveAndRestart();
    ladder->LoadFirebaseRemoteCallback(false);
    ASSERT_TRUE(ladder->rematchManager->hasFreeRematchTicket) << "the save after the remote values keeps it";

    // Switched off remotely, the ticket is kept for when the switch comes back.
    ladder->rematchManager->firebaseAppSupportsRematch = false;
    EXPECT_TRUE(ladder->ShouldShowAdForDeal(nullptr, false, reason)) << reason;
    SaveAndRestart();
    ladder->LoadFirebaseRemoteCallback(false);
    ASSERT_TRUE(ladder->rematchManager->hasFreeRematchTicket);

    // The ticket spares the next deal its ad once, and a restart does not bring it back.
    EXPECT_FALSE(ladder->ShouldShowAdForDeal(nullptr, false, reason));
    EXPECT_EQ(reason, "RematchTicket");
    // The call before took the ticket, so the same question now gets the opposite answer. Asking
    // is not free: an extra call made just to look would cost the user the ticket.
    EXPECT_TRUE(ladder->ShouldShowAdForDeal(nullptr, false, reason));
    SaveAndRestart();
    ladder->LoadFirebaseRemoteCallback(false);
    EXPECT_FALSE(ladder->rematchManager->hasFreeRematchTicket);
}

TEST_F(PointsTest, TheLadderPaysTheSchemesTableAndProtectsUntilTheNegativePopup) {
    // Stored before Start so that the ladder's own manager finds it when loading and begins
    // protected.
    store.SetBool("HasOnlySeenPositivePoints", true);
    config->alternatePointDefinitions = {Scheme("DefaultNegative", {3, -2})};
    Start();
    EXPECT_EQ(ladder->GetPointsForGameResultPlacement(0), 3);
    EXPECT_EQ(ladder->GetPointsForGameResultPlacement(1), 1);
    ladder->pointsAllocationManager->needsNegativePointsFTUE = false;
    // The flag is read at each query, so clearing it turns 1 into -2 with no reload.
    EXPECT_EQ(ladder->GetPointsForGameResultPlacement(1), -2);
    // A user with 1 point who loses ends at 0.
    User().currentPoints = 1;
    // 1 - 2 would give -1; the total is held at 0.
    ladder->AssignPointsToParticipantByPlacement(User(), 1);
    EXPECT_EQ(User().currentPoints, 0);
}

TEST_F(PointsTest, ACallerSuppliedPlacementPaysTheUserAlone) {
    Start();
    // Kept by id because the participants are in sorted order, and a position may change once the
    // user gains points.
    std::map<int, int> others;
    for (const auto& p : ladder->sortedParticipantsInTier) others[p->uniqueId()] = p->currentPoints;
    const std::vector<int> scores{6, 10, 6, 10};
    // Placements count from 1 here, unlike the result placements above where 0 is first. With four
    // scores, 0 and 5 are both out of range and pay nothing.
    ladder->UpdateLeaguesPointsForAppUserFromPlacement(scores, 0);
    ladder->UpdateLeaguesPointsForAppUserFromPlacement(scores, 5);
    EXPECT_EQ(User().currentPoints, 0);
    ladder->UpdateLeaguesPointsForAppUserFromPlacement(scores, 1);  // first place
    // The scores are the same in all three calls, so the payment follows the placement passed in.
    // Starting from 0, the total, the last game's points and the tier total all come to 30.
    EXPECT_EQ(User().currentPoints, 30);
    EXPECT_EQ(User().pointsReceivedInLastGame, 30);
    EXPECT_EQ(ladder->GetPlayersTotalTierPoints(), 30);
    for (const auto& p : ladder->sortedParticipantsInTier)
        if (!p->isHumanPlayer) EXPECT_EQ(p->currentPoints, others[p->uniqueId()]);
}

// A user without points yet takes a new scheme at once; one with points keeps it pending for the hub.
TEST_F(PointsTest, ARemoteSchemeIsTakenSilentlyOnlyWhileTheUserHasNoPoints) {
    config->alternatePointDefinitions = {Scheme("DefaultNegative", {3, -2}), Scheme("Gentle", {2, 0})};
    Start();
    TavoLeaguesPointsAllocationManager& allocation = *ladder->pointsAllocationManager;
    // With no override id the target is "DefaultNegative", so holding "Gentle" makes a switch due.
    allocation.currentPointsDefinitionId = "Gentle";
    // Cleared so that a later true can only come from the callback.
    allocation.needsNoviceBotOverride = false;
    ladder->humanPlayerTotalTierPoints = 4;
    allocation.LoadFirebaseRemoteCallback(false);
    EXPECT_EQ(allocation.currentPointsDefinitionId, "Gentle");
    EXPECT_FALSE(allocation.needsNoviceBotOverride);
    EXPECT_TRUE(allocation.HasAPendingSwapForAnyPointsRebalance());

    ladder->humanPlayerTotalTierPoints = 0;
    // The same callback with a total of 0 adopts the scheme, asks for novice bots and leaves
    // nothing pending. With the 4 points above it changed nothing.
    allocation.LoadFirebaseRemoteCallback(false);
    EXPECT_EQ(allocation.currentPointsDefinitionId, "DefaultNegative");
    EXPECT_TRUE(allocation.needsNoviceBotOverride);
    EXPECT_FALSE(allocation.HasAPendingSwapForAnyPointsRebalance());
}

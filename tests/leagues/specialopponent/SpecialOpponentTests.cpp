// The monthly special opponent: its calendar, its progress record and the manager that announces,
// seats, rewards and removes it, on a small ladder with the server time trusted.
#include "../LadderFixture.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "core/time/KivoServerTimeManager.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "game/specialopponent/CorvaneSpecialOpponentManager.h"
#include "goals/boosts/TavoBoostDefinition.h"
#include "goals/boosts/TavoBoostManager.h"
#include "goals/boosts/TavoXPBoostHandler.h"
#include "goals/rewards/KivoVisualCustomizationUnlockableRewards.h"
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentProgressArchive.h"
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentProgressionBarPresentView.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentProgressionBarView.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentProgressionContentView.h"
#include "social/avatars/TavoVisualCustomizationReward.h"
#include "social/emotes/TavoEmoteRequest.h"

namespace {
/// Cosmetics whose option the test decides: none stands for an option the catalogue lacks.
class TestEmoteReward : public TavoEmoteReward {
    CORVANE_OBJECT(TestEmoteReward, TavoEmoteReward)
  public:
    // A new definition by default, so a cosmetic counts as having an option unless the test sets
    // this to null, as Cosmetic does for hasOption false.
    Shared<KivoResourceDefinition> option = DataAsset::Create<KivoResourceDefinition>();
    Shared<KivoResourceDefinition> GetCorrespondingCustomizationOption() override { return option; }
    Shared<Sprite> GetRewardSprite() override { return nullptr; }
};
// Hats have their own type beside emotes so that a test can ask for the hats alone, as the check
// of previously available hats does.
class TestHatReward : public TavoOnlineHatsReward {
    CORVANE_OBJECT(TestHatReward, TavoOnlineHatsReward)
  public:
    Shared<KivoResourceDefinition> option = DataAsset::Create<KivoResourceDefinition>();
    Shared<KivoResourceDefinition> GetCorrespondingCustomizationOption() override { return option; }
    Shared<Sprite> GetRewardSprite() override { return nullptr; }
};
}  // namespace

REFLECT(TestEmoteReward) {}
REFLECT(TestHatReward) {}

namespace {
using Reward = Shared<TavoSpecialOpponentRewardDefinition>;
using Month = TavoSpecialOpponentMonth;

// T picks the kind of cosmetic. The key names it in the registry of unlocked rewards, so tests
// that unlock several should give each its own. The reward type stays at its default, which a
// later test reads back as CustomizationOption.
template <class T>
Reward Cosmetic(int wins, const std::string& key, bool hasOption = true) {
    auto option = DataAsset::Create<T>();
    option->_rewardKey = key;
    // The option starts out filled, so a cosmetic that the catalogue lacks has to be emptied by
    // hand.
    if (!hasOption) option->option = nullptr;
    auto reward = DataAsset::Create<TavoSpecialOpponentRewardDefinition>();
    reward->numberRequiredWins = wins;
    reward->customizationOption = option;
    return reward;
}
// A boost has no key to look up as unlocked. The progress record counts the boosts granted
// instead, so with one granted the first boost of the track is open and the second is not.
Reward Boost(int wins) {
    auto reward = DataAsset::Create<TavoSpecialOpponentRewardDefinition>();
    reward->numberRequiredWins = wins;
    reward->rewardType = SpecialOpponentRewardType::XPBoost;
    return reward;
}
// The id is set on the participant, and the definition's uniqueId() answers with it. A visible
// opponent whose month and year match the running period is chosen first; in other years it can
// return as a past one.
Shared<TavoSpecialOpponentDefinition> Opponent(int id, Month month, int year, std::vector<Reward> rewards,
                                               bool hidden = false) {
    auto participant = DataAsset::Create<TavoSpecialOpponentLeaguesParticipantDefinition>();
    participant->uniqueId = id;
    participant->setName("Opponent" + std::to_string(id));
    auto definition = DataAsset::Create<TavoSpecialOpponentDefinition>();
    definition->participantDefinition = participant;
    definition->monthToAppear = month;
    definition->yearToAppear = year;
    definition->specialOpponentRewards = std::move(rewards);
    definition->isHidden = hidden;
    return definition;
}
}  // namespace

// The store, the configuration and the cosmetics registry outlive the ladder, which
// StartWithOpponents replaces, so a test can restart the game in place. A test starts with
// StartWithOpponents or Announce; until then there is no ladder and Manager() must not be called.
class SpecialOpponentTest : public LadderTest {
  protected:
    Shared<TavoSpecialOpponentSystemConfiguration> opponents =
        DataAsset::Create<TavoSpecialOpponentSystemConfiguration>();
    // Installed as the global instance in SetUp. Cosmetics unlocked here stay owned after a
    // restart of the ladder, since only the ladder and its manager are rebuilt.
    KivoVisualCustomizationUnlockableRewards registry;
    KivoServerTimeManager* time = nullptr;
    TavoBoostManager* boosts = nullptr;

    void SetUp() override {
        LadderTest::SetUp();
        // One day into the March 2025 period, which began on the 15th. Much of the date arithmetic
        // below counts from this moment: 31 days on is 16 April, just past the leave date.
        clock->SetUtcNow(DateTime(2025, 3, 16, 10, 0, 0));
        KivoVisualCustomizationUnlockableRewards::SetGameInstance(&registry);
        time = Node::Create("Time")->AddComponent<KivoServerTimeManager>();
        // Without a successful request the server time is not trusted, and the manager then
        // announces no opponent.
        time->setLastRequestSucceeded(true);
        boosts = Node::Create("Boosts")->AddComponent<TavoBoostManager>();
        auto xp = DataAsset::Create<TavoBoostDefinition>();
        // The one definition that the boost manager holds. Its 60 minutes are what the month-long
        // test steps past with 61.
        xp->boostTypeKey = "XP_BOOST";
        xp->durationInMinutes = 60;
        boosts->boostDefinitions = {xp};
        // The first opponent matches the clock's month and year exactly. The second is dated a
        // year back, so it can come in April 2025 only as a returning one. Rewards ask for 1, 2
        // and 3 wins, one more win for each.
        opponents->specialOpponentConfigurations = {
            Opponent(100003, Month::MAR, 2025,
                     {Cosmetic<TestEmoteReward>(1, "emote_mar"), Boost(2), Cosmetic<TestHatReward>(3, "hat_mar")}),
            Opponent(100004, Month::APR, 2024, {Cosmetic<TestEmoteReward>(1, "emote_apr"), Boost(2)})};
    }
    void TearDown() override {
        // The global points at a member of this fixture, so it is cleared before the fixture goes
        // and leaves no dangling pointer for the next test.
        KivoVisualCustomizationUnlockableRewards::SetGameInstance(nullptr);
        LadderTest::TearDown();
    }

    // Doubles as a restart of the game, because the store is kept: whatever was saved before comes
    // back through LoadMyData. The configuration and the opponent manager must be in place before
    // that load, which drops an active opponent that is no longer configured.
    CorvaneLeaguesManager& StartWithOpponents() {
        // Immediate destruction, so the old ladder is gone before its successor is made.
        if (ladder) DestroyImmediate(&ladder->node());
        ladder = Node::Create("Leagues")->AddComponent<CorvaneLeaguesManager>();
        ladder->leaguesConfiguration = config;
        ladder->specialOpponentManager = MakeShared<CorvaneSpecialOpponentManager>(opponents);
        ladder->specialOpponentManager->LoadFirebaseRemoteCallback(false);
        // Written after any earlier save and just before the load, so this value replaces the one
        // an earlier run may have stored.
        store.SetBool("HasOnlySeenPositivePoints", false);
        ladder->LoadMyData(store);
        return *ladder;
    }
    TavoSpecialOpponentManager& Manager() { return *ladder->specialOpponentManager; }
    // Null while no opponent is active. Tests that go on to use the record check it first or get
    // there through Announce.
    Shared<TavoSpecialOpponentProgressArchive> Active() { return Manager().GetActiveSpecialOpponentProgressArchive(); }
    void SaveAndRestartWith() {
        // Saving has to come first: the restart destroys this ladder, and progress not yet in the
        // store goes with it.
        ladder->SaveMyData(store);
        StartWithOpponents();
    }
    bool OpenHub() {
        // The last argument is the step of the hub's chain. Step 0 may bring a new opponent and
        // answers true when it does; ContinueHub passes 1 for the step after the announcement,
        // which seats it.
        return Manager().AttemptToDoSpecialOpponentActionsWhileHubIsOpen([] {}, {}, 0);
    }
    // Leaves the March opponent met, placed in the tier and seated in the next match, on 16 March
    // at 10:00.
    void Announce() {
        StartWithOpponents();
        // Tier 2 is the lowest in which the opponent appears; in tier 1 the hub would open without
        // it.
        ladder->SetHumanPlayerCurrentLeagueTier(2);
        // A failed ASSERT leaves only this helper, not the test that called it, so later failures
        // in that test may merely follow from this one.
        ASSERT_TRUE(OpenHub());
        ASSERT_TRUE(Active());
        ContinueHub();
    }
    /// The hub's chain goes on once the announcement closes.
    void ContinueHub() {
        Manager().AttemptToDoSpecialOpponentActionsWhileHubIsOpen([] {}, {}, 1);
    }
    /// A league game against the opponent, dealt and won or lost.
    void PlayAgainst(bool userWins) {
        ASSERT_TRUE(Manager().IsSpecialOpponentInActiveLeaguesPlayers());
        // The deal comes before the result: dealing uses up the free game, or the paid challenge,
        // and the result then dates the cooldown.
        Manager().OnLeaguesGameDealt();
        // The result goes straight to the progress record, so the win count changes without a
        // ladder game being scored.
        userWins ? Active()->OnSpecialOpponentGameWon() : Active()->OnSpecialOpponentGameLost();
    }
};

// ---- the calendar

TEST_F(SpecialOpponentTest, APeriodRunsFromTheFifteenthToTheFourteenth) {
    using C = TavoSpecialOpponentSystemConfiguration;
    // day is the day of the month on which a period starts; month and year are the expected answer
    // for date.
    struct Case {
        DateTime date;
        int day, month, year;
    };
    // A date before the start day belongs to the month before, and the start day itself already
    // counts as the new period. So 14 January 2025 with day 15 gives December 2024, year included,
    // while 21 March with day 22 still gives February.
    const Case cases[] = {{DateTime(2025, 1, 14), 15, 12, 2024},
                          {DateTime(2025, 1, 15), 15, 1, 2025},
                          {DateTime(2025, 3, 21), 22, 2, 2025},
                          {DateTime(2025, 3, 22), 22, 3, 2025}};
    for (const Case& c : cases) {
        EXPECT_EQ(C::GetMonthOfConfiguredAppearance(c.date, c.day), c.month) << c.date.ToString();
        EXPECT_EQ(C::GetYearOfConfiguredAppearance(c.date, c.day), c.year) << c.date.ToString();
    }
}

TEST_F(SpecialOpponentTest, TheExactMonthWinsThenPastOpponentsOfTheMonthTakeTurns) {
    StartWithOpponents();
    auto early = Opponent(100010, Month::MAR, 2024, {Boost(1)});
    auto hidden = Opponent(100011, Month::MAR, 2026, {Boost(1)}, true);
    auto later = Opponent(100012, Month::MAR, 2025, {Boost(1)});
    opponents->specialOpponentConfigurations = {early, hidden, later};
    // The list was swapped after the manager had started, so the definitions are loaded again from
    // the new one.
    opponents->LoadSpecialOpponentDefinitions();
    // Both visible opponents are for March, but the clock says 2025 and so the exact match wins,
    // although it stands last in the list.
    EXPECT_EQ(opponents->FindSpecialOpponentConfigurationForCurrentTime(true), later);
    clock->SetUtcNow(DateTime(2026, 3, 20));  // no visible opponent for March 2026: the past ones cycle
    // The flag decides whether the turn moves on. True answers early and advances, false then only
    // looks at later, the next true takes later, and the one after wraps round to early. The
    // hidden opponent gets no turn, although its year is the exact one.
    EXPECT_EQ(opponents->FindSpecialOpponentConfigurationForCurrentTime(true), early);
    EXPECT_EQ(opponents->FindSpecialOpponentConfigurationForCurrentTime(false), later);
    EXPECT_EQ(opponents->FindSpecialOpponentConfigurationForCurrentTime(true), later);
    EXPECT_EQ(opponents->FindSpecialOpponentConfigurationForCurrentTime(true), early);
    clock->SetUtcNow(DateTime(2026, 7, 20));
    // July has no opponent at all. The search logs this and still answers with one, here the first
    // of the list, so the caller is not left with null.
    ExpectError("No repeating Special Opponent definitions found for month: 7");
    EXPECT_EQ(opponents->FindSpecialOpponentConfigurationForCurrentTime(true), early);
}

TEST_F(SpecialOpponentTest, AnOpponentLeavesWhenThePeriodItWasMetInEnds) {
    auto december = Opponent(100012, Month::DEC, 2024, {});
    auto march = Opponent(100003, Month::MAR, 2024, {});
    // 3 January and 20 December lie in the same period, 15 December to 14 January, so both give
    // the 15th on which the next one starts.
    EXPECT_EQ(december->CalculateLeaveDate(DateTime(2025, 1, 3)), DateTime(2025, 1, 15));
    EXPECT_EQ(december->CalculateLeaveDate(DateTime(2024, 12, 20)), DateTime(2025, 1, 15));
    // A stand-in met in a month with no opponent of its own leaves at that period's end.
    EXPECT_EQ(march->CalculateLeaveDate(DateTime(2025, 7, 2)), DateTime(2025, 7, 15));
    // The 20th is past the 15th, so the period in hand is July's and ends in August. The
    // opponent's own month and year play no part.
    EXPECT_EQ(march->CalculateLeaveDate(DateTime(2025, 7, 20)), DateTime(2025, 8, 15));
}

TEST_F(SpecialOpponentTest, PastOpponentsLeaveOutTheMonthJustBeforeAcrossTheYearEnd) {
    // On 20 January 2025 the running period is January's and the one just before is December
    // 2024's. Both are left out, which leaves November, id 2, as the only past opponent.
    opponents->specialOpponentConfigurations = {Opponent(1, Month::DEC, 2024, {}), Opponent(2, Month::NOV, 2024, {}),
                                                Opponent(3, Month::JAN, 2025, {})};
    auto past = opponents->GetNonRepeatingPastSpecialOpponentDefinitionsFromMonth(DateTime(2025, 1, 20));
    ASSERT_EQ(past.size(), 1u);
    EXPECT_EQ(past[0]->uniqueId(), 2);
}

// ---- the progress record

TEST_F(SpecialOpponentTest, FreeGamesCoolDownUntilTheDayResetsAndOnePaidChallengeFollows) {
    StartWithOpponents();
    // Made directly from the definition and not set as the active one, so the record is tested
    // alone with nothing but the clock driving it.
    auto archive = opponents->specialOpponentConfigurations[0]->MakeProgressArchive();
    clock->SetUtcNow(DateTime(2025, 3, 16, 14, 0, 0));
    // A new record has no day yet, so the first call starts one and answers true. The day then
    // ends at the next midnight, however late it began.
    EXPECT_TRUE(archive->AttemptToResetForNextDay());
    EXPECT_EQ(archive->CalculateNextDayResetDateTime(), DateTime(2025, 3, 17));
    archive->OnSpecialOpponentGameDealt();
    EXPECT_FALSE(archive->IsEligibleForAFreeGame());
    clock->SetUtcNow(DateTime(2025, 3, 16, 15, 0, 0));
    archive->OnSpecialOpponentGameLost();
    // The four hours run from the end of the game, not from its deal: dealt at 14:00, lost at
    // 15:00, free again at 19:00.
    EXPECT_EQ(archive->CalculateCooldownResetDateTime(), DateTime(2025, 3, 16, 19, 0, 0));
    EXPECT_TRUE(archive->IsEligibleToRequestAnRVChallenge());
    clock->SetUtcNow(DateTime(2025, 3, 16, 21, 30, 0));
    // 21:30 is past 19:00 and still the same day, so this is the second free game of the day.
    EXPECT_TRUE(archive->IsEligibleForAFreeGame());
    archive->OnSpecialOpponentGameDealt();
    archive->OnSpecialOpponentGameWon();
    archive->OnSpecialOpponentGameWon();  // a second report changes no date
    // The repeated report does count as another win; only the dates are protected from it.
    EXPECT_EQ(archive->totalWins, 2);
    // Two free games make up a day. With both used no cooldown is left to wait for, and MaxValue
    // stands for that in the date and in the remaining time.
    EXPECT_EQ(archive->CalculateCooldownResetDateTime(), DateTime::MaxValue) << "both free games are used";
    EXPECT_EQ(archive->GetRemainingCooldownTime(), TimeSpan::MaxValue);
    EXPECT_TRUE(archive->IsEligibleToRequestAnRVChallenge());
    // The flag opens the next match although the free games are gone. Dealing that match spends
    // it, so eligibility ends again at once.
    archive->isNextMatchAnRVChallenge = true;
    EXPECT_TRUE(archive->IsEligibleForAFreeGame());
    archive->OnSpecialOpponentGameDealt();
    EXPECT_FALSE(archive->IsEligibleForAFreeGame());
    EXPECT_FALSE(archive->IsEligibleToRequestAnRVChallenge()) << "one paid challenge after each free game";
    // Midnight itself already belongs to the new day, which brings the free games back.
    clock->SetUtcNow(DateTime(2025, 3, 17, 0, 0, 0));
    EXPECT_TRUE(archive->AttemptToResetForNextDay());
    EXPECT_TRUE(archive->IsEligibleForAFreeGame());
}

TEST_F(SpecialOpponentTest, SkippingUsesUpTheFreeGameAndSkippingAPaidChallengeLosesItsTicket) {
    StartWithOpponents();
    auto archive = opponents->specialOpponentConfigurations[0]->MakeProgressArchive();
    archive->AttemptToResetForNextDay();
    // Opting out counts as starting the free game, so skipping cannot be used to wait for a better
    // moment: the count goes to 1 and the four-hour cooldown starts now.
    archive->ProcessOptOutOfSpecialOpponentMatch();
    EXPECT_EQ(archive->numberOfFreeGamesStartedThisDay, 1);
    EXPECT_EQ(archive->CalculateCooldownResetDateTime(), clock->UtcNow().AddHours(4));
    // With both flags set the skipped match is the paid one. Its ticket is lost, but the count of
    // free games stays at 1, since none of them was used.
    archive->hasFreeAdTicket = archive->isNextMatchAnRVChallenge = true;
    archive->ProcessOptOutOfSpecialOpponentMatch();
    EXPECT_FALSE(archive->hasFreeAdTicket);
    EXPECT_EQ(archive->numberOfFreeGamesStartedThisDay, 1);
}

TEST_F(SpecialOpponentTest, TheNextLockedRewardCountsBoostsAndPassesOverCosmeticsWithoutAnOption) {
    StartWithOpponents();
    // The second entry has no option and must be passed over. It shares its two wins with a boost,
    // so a search by wins alone could stop at the wrong one.
    auto definition = Opponent(100020, Month::MAR, 2025,
                               {Cosmetic<TestEmoteReward>(1, "e"), Cosmetic<TestHatReward>(2, "gone", false), Boost(2),
                                Boost(3), Cosmetic<TestHatReward>(5, "h")});
    opponents->specialOpponentConfigurations.push_back(definition);
    opponents->LoadSpecialOpponentDefinitions();
    auto archive = definition->MakeProgressArchive();
    // True asks only for rewards that the wins have already reached, and with no wins there are
    // none.
    EXPECT_FALSE(archive->GetNextLockedReward(true));
    // With three wins, the emote owned and one boost granted, the search passes the emote, the hat
    // without an option and the first boost, and stops at the boost for 3 wins.
    archive->totalWins = 3;
    registry.UnlockReward(*definition->specialOpponentRewards[0]->customizationOption);
    archive->totalConsumablesGranted = 1;
    EXPECT_EQ(archive->GetNextLockedReward(true), definition->specialOpponentRewards[3]);
    bool earned = false;
    // The index counts places on the whole track, the passed-over hat included: emote 0, hat 1,
    // boost 2, boost 3. Leaving the hat out would give 2.
    EXPECT_EQ(archive->GetNextLockedRewardIndex(earned), 3);
    EXPECT_TRUE(earned);
    // The hat at 5 wins has an option and is still locked, so the track is not finished.
    EXPECT_FALSE(archive->DidCompleteRewardTrack());
}

TEST_F(SpecialOpponentTest, TheRecordRoundTripsAndAnOldSaveTakesItsTrackAsTheLastKnownOne) {
    StartWithOpponents();
    auto archive = opponents->specialOpponentConfigurations[0]->MakeProgressArchive();
    archive->startedForUserDate = DateTime(2025, 3, 15, 8, 0, 0);
    archive->totalWins = 4;
    archive->cosmeticsPreviouslyEarnedForThisOpponent = {"a", "b"};
    archive->selectedRewardsTrack = "spring";
    archive->lastMatchResult.SetWinner(true, -1);
    store.SaveMyDataWithPrefix(*archive, "SO_TEST_");
    // Removing the key makes the store look like a save written before this value existed; the
    // load then fills it from the selected track.
    store.DeleteKey("SO_TEST_LAST_KNOWN_REWARD_TRACK_ID");
    // Loading into a new record makes sure that the values checked below come from the store and
    // not from the one that was saved.
    auto loaded = opponents->specialOpponentConfigurations[0]->MakeProgressArchive();
    store.LoadMyDataWithPrefix(*loaded, "SO_TEST_");
    EXPECT_EQ(loaded->startedForUserDate, archive->startedForUserDate);
    EXPECT_EQ(loaded->totalWins, 4);
    EXPECT_EQ(loaded->cosmeticsPreviouslyEarnedForThisOpponent, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(loaded->lastMatchResult.WasWinner());
    EXPECT_EQ(loaded->lastKnownRewardTrackID, "spring");
}

// ---- the manager

TEST_F(SpecialOpponentTest, TheOpponentComesOnceAPeriodToUsersFromTheMinimumTier) {
    StartWithOpponents();
    ladder->SetHumanPlayerCurrentLeagueTier(1);
    EXPECT_FALSE(OpenHub());
    ladder->SetHumanPlayerCurrentLeagueTier(2);
    // The tier is now high enough, so the untrusted time alone holds the opponent back; the same
    // call succeeds once trust returns.
    time->setLastRequestSucceeded(false);
    EXPECT_FALSE(OpenHub()) << "not without trusted time";
    time->setLastRequestSucceeded(true);
    EXPECT_TRUE(OpenHub());
    auto archive = Active();
    ASSERT_TRUE(archive);
    EXPECT_EQ(Manager().ActiveSpecialOpponentUniqueId(), 100003);
    auto record = Manager().GetSpecialOpponentInCurrentLeaguesTierLeaderboard();
    ASSERT_TRUE(record);
    // The opponent joins the tier within two places of the user, so it is near enough to matter in
    // the ranking.
    EXPECT_LE(ladder->GetDistanceOfParticipantFromAppUser(*record), 2);
    EXPECT_FALSE(Manager().IsSpecialOpponentInActiveLeaguesPlayers());
    ContinueHub();
    EXPECT_TRUE(Manager().IsSpecialOpponentInActiveLeaguesPlayers()) << "seated once the announcement closes";
    // The seat holds the same record as the leaderboard, not a copy, so points won in a match show
    // in the tier.
    EXPECT_EQ(ladder->activeLeaguesPlayers[1], record);

    SaveAndRestartWith();
    EXPECT_EQ(Manager().ActiveSpecialOpponentUniqueId(), 100003);
    EXPECT_TRUE(Manager().IsSpecialOpponentInCurrentLeaguesTierLeaderboard()) << "a restart keeps it in the tier";
}

TEST_F(SpecialOpponentTest, ItLeavesWhenItsPeriodEndsButNotWithARewardStillToShow) {
    ExpectErrors noPicture{"Reward sprite null"};  // the test cosmetics have none
    Announce();
    PlayAgainst(true);
    // 31 days after 16 March at 10:00, past the leave date of 15 April, so only the unshown reward
    // can still keep the opponent.
    clock->Advance(TimeSpan::FromDays(31));  // 16 April: the March period is over
    EXPECT_TRUE(Manager().IsPendingReward());
    EXPECT_FALSE(Manager().AttemptToRemoveSpecialOpponent()) << "the earned emote must be shown first";
    // Showing the reward is also what unlocks it in the registry, and that clears the way for the
    // removal that was refused just before.
    EXPECT_TRUE(Manager().AttemptToShowSpecialOpponentRewardsEarned(false, [] {}));
    EXPECT_TRUE(registry.IsRewardUnlocked(
        *opponents->specialOpponentConfigurations[0]->specialOpponentRewards[0]->customizationOption));
    EXPECT_TRUE(Manager().AttemptToRemoveSpecialOpponent());
    EXPECT_FALSE(Active());
    EXPECT_FALSE(Manager().IsSpecialOpponentInCurrentLeaguesTierLeaderboard());
    // Opening the hub may bring another opponent now, so the check rules out only the return of
    // the one that has just left.
    EXPECT_FALSE(OpenHub() && Manager().ActiveSpecialOpponentUniqueId() == 100003);
}

TEST_F(SpecialOpponentTest, ADueOpponentIsForgottenEvenWhenAPromotionAlreadyDroppedItsRecord) {
    Announce();
    auto record = Manager().GetSpecialOpponentInCurrentLeaguesTierLeaderboard();
    // Turns the opponent's place in the tier back into an ordinary participant, as a promotion
    // would, while the manager still holds it as active.
    record->ResetParticipantToOriginalDefinition();
    // The seats for the next match are drawn again so that none goes on holding the old opponent.
    ladder->GenerateNewNextMatchParticipants();
    clock->Advance(TimeSpan::FromDays(31));
    Manager().AttemptToRemoveSpecialOpponent();
    // Id 0 means that no opponent is active. Were the id kept because there was no record to
    // remove, the next call could put an opponent back whose period is over.
    EXPECT_EQ(Manager().ActiveSpecialOpponentUniqueId(), 0);
    EXPECT_FALSE(Manager().AttemptToAddSpecialOpponentToLeaguesLeaderboard());
}

TEST_F(SpecialOpponentTest, WithoutAnActiveOpponentRewardsAreTheTrackAndNoTrackIsSet) {
    StartWithOpponents();
    auto definition = opponents->specialOpponentConfigurations[0];
    // With no active progress record the definition offers its own track as configured: emote,
    // boost and hat.
    EXPECT_EQ(definition->GetAvailableRewards("").size(), 3u);
    Manager().AttemptToSetSpecialOpponentRewardsTrack();  // nothing to set, nothing to break
    // A switch set remotely. With it off the boost is filtered out, and the two cosmetics remain.
    Manager().firebaseAppSpecialOpponentUsesXPBoost = false;
    EXPECT_EQ(definition->GetAvailableRewards("").size(), 2u) << "boosts go while their switch is off";
}

TEST_F(SpecialOpponentTest, AReturningOpponentOffersBoostsForCosmeticsTheUserOwns) {
    ExpectErrors noPicture{"Reward sprite null"};  // the test cosmetics have none
    Announce();
    PlayAgainst(true);
    // Called for its effect: it unlocks the emote in the registry, which is why the emote counts
    // as owned a year later.
    Manager().AttemptToShowSpecialOpponentRewardsEarned(false, [] {});
    // Lands on 16 March 2026. No opponent is dated March 2026, so the past ones of that month are
    // used, and here there is just one.
    clock->Advance(TimeSpan::FromDays(365));  // a year on: March has only last year's opponent
    ASSERT_TRUE(OpenHub());
    auto rewards = Active()->GetAvailableRewards();
    ASSERT_EQ(rewards.size(), 3u);
    // The replacement keeps the place and the single win of the emote it stands for. The hat was
    // never earned, so it stays a cosmetic.
    EXPECT_EQ(rewards[0]->rewardType, SpecialOpponentRewardType::XPBoost) << "the emote is owned";
    EXPECT_EQ(rewards[0]->numberRequiredWins, 1);
    EXPECT_EQ(rewards[2]->rewardType, SpecialOpponentRewardType::CustomizationOption);
    // A new visit starts a new count, although it is the same opponent with the same id.
    EXPECT_EQ(Active()->totalWins, 0);
}

TEST_F(SpecialOpponentTest, TheBarFindsAReturningOpponentsReplacedRewardByItsPlaceOnTheTrack) {
    // The test cosmetics have no picture, and the test has no sound table.
    ExpectErrors quiet{"Reward sprite null", "audio hooks are not defined"};
    Announce();
    PlayAgainst(true);
    Manager().AttemptToShowSpecialOpponentRewardsEarned(false, [] {});
    clock->Advance(TimeSpan::FromDays(365));
    ASSERT_TRUE(OpenHub());
    ContinueHub();
    PlayAgainst(true);  // earns the boost that stands in for the owned emote
    // Created without a parent, so the test destroys the card itself at the end.
    Node* card = Instantiate(Template::Load("leagues/specialopponent/ProgressCard"), nullptr);
    auto* content = card->GetComponent<TavoSpecialOpponentProgressionContentView>();
    ASSERT_TRUE(content && content->progressionBar);
    TavoSpecialOpponentProgressionBarView& bar = *content->progressionBar;
    bar.Populate(Active());
    ASSERT_EQ(bar.presents.size(), 3u);
    // Each reading of the track makes a fresh copy, so only the place ties it to its present.
    ASSERT_TRUE(bar.intendedToBeGranted);
    // Comparing the rewards themselves would find no match, as these are two copies of one place
    // on the track; the bar has to go by index.
    EXPECT_NE(bar.intendedToBeGranted, bar.presents[0]->rewardConfig());
    EXPECT_EQ(bar.intendedToBeGrantedIndex(), 0);
    // The boost is earned but not granted yet, so the reward to grant and the next reward on the
    // track are the same one, at place 0.
    EXPECT_EQ(bar.intendedToBeNextRewardIndex(), 0);
    DestroyImmediate(card);
}

TEST_F(SpecialOpponentTest, TwoRewardsOfOneWinShowInTurnAndABoostWithoutItsPopupIsGrantedOnce) {
    ExpectErrors noPicture{"Reward sprite null"};  // the test cosmetics have none
    Announce();
    PlayAgainst(true);
    // Set directly, so two rewards wait at once, a case that a single reported win would not
    // produce with this track.
    Active()->totalWins = 2;  // the emote and the boost are both earned
    int finished = 0;
    EXPECT_TRUE(Manager().AttemptToShowSpecialOpponentRewardsEarned(true, [&] { ++finished; }));
    // The callback runs once for the whole chain, after both rewards, and not once for each.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Active()->totalConsumablesGranted, 1);
    EXPECT_FALSE(Active()->isRewardPending) << "no popup template: the grant does not wait";
    EXPECT_TRUE(TavoXPBoostHandler::IsActive());
    // With a boost granted, the first-time explanation of boosts is no longer due.
    EXPECT_FALSE(Manager().NeedsToSeeBoostFTUE());
    // Nothing is left to show, so the call answers false and leaves the callback alone; a caller
    // has to go on by itself in that case.
    EXPECT_FALSE(Manager().AttemptToShowSpecialOpponentRewardsEarned(true, [&] { ++finished; }));
    EXPECT_EQ(finished, 1);
}

TEST_F(SpecialOpponentTest, TheHubLineCoolsDownAfterAFreeGameAndAPaidChallengeSeatsItAgain) {
    Announce();
    EXPECT_EQ(Manager().GetSpecialOpponentStateForLeaderboardLineItem(), SpecialOpponentState::DEFAULT);
    PlayAgainst(false);
    // Draws new players for the next match, so the opponent has to be seated again and its
    // cooldown can refuse it.
    ladder->GenerateNewNextMatchParticipants();
    EXPECT_FALSE(Manager().AttemptToAddSpecialOpponentToNextLeaguesMatch()) << "cooling down";
    EXPECT_EQ(Manager().GetSpecialOpponentStateForLeaderboardLineItem(), SpecialOpponentState::READY_TO_CHALLENGE_RV);
    // Hands out the ticket and seats the opponent in one step, past the cooldown that refused it
    // above.
    Manager().AttemptToPlayRVForPaidSpecialOpponentMatchAndDistributeTicket();
    EXPECT_TRUE(Manager().IsSpecialOpponentInActiveLeaguesPlayers());
    std::string reason;
    // The ticket stands for an ad already watched, so the deal shows no other; the reason tells
    // that this rule decided and not some other one.
    EXPECT_FALSE(ladder->ShouldShowAdForDeal(nullptr, false, reason));
    EXPECT_EQ(reason, "SpecialOpponentTicket");
    Manager().OnLeaguesGameDealt();
    Active()->OnSpecialOpponentGameLost();
    // The paid challenge that followed the first free game is spent, so only waiting is left.
    EXPECT_EQ(Manager().GetSpecialOpponentStateForLeaderboardLineItem(), SpecialOpponentState::IN_COOLDOWN);
    // Four hours after the losses it is 14:00 on the same day, and the second free game is open.
    clock->Advance(TimeSpan::FromHours(4));
    EXPECT_EQ(Manager().GetSpecialOpponentStateForLeaderboardLineItem(), SpecialOpponentState::DEFAULT);
}

TEST_F(SpecialOpponentTest, ADriftedOpponentComesBackNearTheUserOncePerRun) {
    Announce();
    // Games elsewhere in the tier carry the opponent far from the user.
    auto drift = [&] {
        auto record = Manager().GetSpecialOpponentInCurrentLeaguesTierLeaderboard();
        // Far more points than the user has put the opponent well above. The ranking must be
        // updated afterwards, since distance is counted in places and not in points.
        record->currentPoints = User().currentPoints + 1000;
        ladder->UpdateRanking();
        ASSERT_GT(ladder->GetDistanceOfParticipantFromAppUser(*record), 2);
    };
    auto distance = [&] {
        auto record = Manager().GetSpecialOpponentInCurrentLeaguesTierLeaderboard();
        // A missing record gives -1, so the lower bound of 1 in the checks below also fails if the
        // opponent has dropped out of the tier.
        return record ? ladder->GetDistanceOfParticipantFromAppUser(*record) : -1;
    };
    drift();
    EXPECT_FALSE(ladder->OnLeaguesHubWillOpenSoon({})) << "the hub opens as usual";
    EXPECT_GE(distance(), 1);
    EXPECT_LE(distance(), 2);
    drift();
    ladder->OnLeaguesHubWillOpenSoon({});
    EXPECT_GT(distance(), 2) << "once per run of the app";
    // A restart makes a new manager, and with it the once-per-run limit starts again.
    SaveAndRestartWith();
    ladder->OnLeaguesHubWillOpenSoon({});
    EXPECT_GE(distance(), 1);
    EXPECT_LE(distance(), 2);
}

TEST_F(SpecialOpponentTest, SwitchedOffRemotelyTheActiveOpponentPlaysOnUntilItLeaves) {
    Announce();
    // The switch stops new opponents only. The whole feature goes off once the active one has
    // left, which the last check of this test confirms.
    Manager().firebaseAppSupportsSpecialOpponent = false;
    EXPECT_TRUE(ladder->isSpecialOpponentCapabilityEnabled()) << "an opponent already met keeps running";
    ladder->CheckForAnyAnimationsAfterWaitingForPlayersAnimationFinished([] {}, {}, 1);
    EXPECT_TRUE(Manager().IsSpecialOpponentInActiveLeaguesPlayers());
    // A forfeit is neither a win nor a loss, but it ends the free game and its cooldown runs.
    ladder->OnLeaguesGameDealt();
    // The deal before it has used up the free game. The forfeit records no result, so there is no
    // last match, yet it starts the cooldown just as a loss would.
    ladder->ForfeitLeaguesGame();
    EXPECT_EQ(Active()->totalWins, 0);
    EXPECT_FALSE(Active()->lastMatchResult.HasMatch());
    EXPECT_FALSE(Active()->HasCooldownExpired());
    clock->SetUtcNow(DateTime(2025, 4, 16, 10, 0, 0));  // April's opponent would come now
    // The same call removes the March opponent, whose period is over, and brings no successor
    // because the switch is off; hence the answer false.
    EXPECT_FALSE(ladder->CheckForAnyAnimationsAfterWaitingForPlayersAnimationFinished([] {}, {}, 0));
    EXPECT_EQ(Manager().ActiveSpecialOpponentUniqueId(), 0);
    EXPECT_FALSE(Manager().IsSpecialOpponentInCurrentLeaguesTierLeaderboard());
    EXPECT_FALSE(ladder->isSpecialOpponentCapabilityEnabled());
}

TEST_F(SpecialOpponentTest, AnOpponentNoLongerConfiguredIsForgottenAtTheNextStart) {
    Announce();
    // Gives one month a turn of its own, to show that the save carries these indices along with
    // the opponents.
    Manager().SetRepeatingSpecialOpponentIndex(5, 3);
    ladder->SaveMyData(store);
    // First a restart with the opponent still configured: it must come back, so that its loss
    // further down can only be due to the changed configuration.
    StartWithOpponents();
    EXPECT_EQ(Manager().GetRepeatingSpecialOpponentIndexForMonth(5), 3);
    EXPECT_EQ(Manager().ActiveSpecialOpponentUniqueId(), 100003);
    // Erases the March opponent while the store still names it as active; the next load meets an
    // id with no definition.
    opponents->specialOpponentConfigurations.erase(opponents->specialOpponentConfigurations.begin());
    opponents->LoadSpecialOpponentDefinitions();
    {
        // The ladder's own records of it are the ladder's to mend.
        ExpectErrors ladderMends{"unusable", "wasn't in current tier", "unplayable"};
        StartWithOpponents();
    }
    EXPECT_EQ(Manager().ActiveSpecialOpponentUniqueId(), 0);
    EXPECT_FALSE(Manager().GetSpecialOpponentProgressArchiveById(100003));
    // Emptied first, so that a key found afterwards can only have been written by this save. The
    // forgotten opponent must not be among them.
    store.DeleteAll();  // as every save starts
    ladder->SaveMyData(store);
    EXPECT_FALSE(store.HasKey("LEAGUES_SPECIAL_OPPONENT_PROGRESS_ARCHIVE_100003"));
}

// A whole period against one opponent on the trusted clock: announced and seated, beaten, its track paid
// out (the boost runs an hour and a clock set back buys no more), cooled down, and gone on the 15th.
TEST_F(SpecialOpponentTest, AMonthAgainstTheOpponent) {
    ExpectErrors noPicture{"Reward sprite null"};
    Announce();
    EXPECT_EQ(Active()->CalculateLeaveDate(), DateTime(2025, 4, 15));
    // Both wins fall on 16 March, the first at 10:00 and the second at 15:00, which are the two
    // free games of one day. The first earns the emote, the second the boost.
    for (int win = 1; win <= 2; ++win) {
        SCOPED_TRACE(win);
        ASSERT_TRUE(Manager().IsSpecialOpponentInActiveLeaguesPlayers());
        PlayAgainst(true);
        ladder->GenerateNewNextMatchParticipants();
        EXPECT_EQ(Manager().GetSpecialOpponentStateForLeaderboardLineItem(),
                  SpecialOpponentState::READY_TO_CHALLENGE_RV);
        int shown = 0;
        EXPECT_TRUE(Manager().AttemptToShowSpecialOpponentRewardsEarned(true, [&] { ++shown; }));
        EXPECT_EQ(shown, 1);
        ContinueHub();
        EXPECT_FALSE(Manager().IsSpecialOpponentInActiveLeaguesPlayers()) << "cooling down";
        // One hour more than the cooldown, so the next ContinueHub can seat the opponent again for
        // the second pass.
        clock->Advance(TimeSpan::FromHours(5));
        ContinueHub();
    }
    EXPECT_EQ(Active()->totalWins, 2);
    EXPECT_EQ(Active()->totalConsumablesGranted, 1);
    ASSERT_TRUE(TavoXPBoostHandler::IsActive());
    const DateTime boostEnds = TavoXPBoostHandler::TryGetActiveBoost()->expirationTime;
    // Moves the device clock alone; the server time does not follow it. The pause and return that
    // come next are when the boost manager could take the changed time for its own.
    clock->ShiftWallClock(TimeSpan::FromHours(-3));  // the user sets the device back
    boosts->OnPause(true);
    boosts->OnPause(false);
    EXPECT_EQ(TavoXPBoostHandler::TryGetActiveBoost()->expirationTime, boostEnds);
    EXPECT_FALSE(OpenHub() && Manager().ActiveSpecialOpponentUniqueId() != 100003) << "the server clock stood still";
    clock->ShiftWallClock(TimeSpan::FromHours(3));
    // One minute more than the boost lasts; the update that follows lets the manager act on it.
    clock->Advance(TimeSpan::FromMinutes(61));
    boosts->DoUpdate({});
    EXPECT_FALSE(TavoXPBoostHandler::IsActive());
    // The hat is still to win, so the opponent stays to the end of its period.
    clock->SetUtcNow(DateTime(2025, 4, 14, 23, 59, 0));
    ContinueHub();
    EXPECT_TRUE(Active());
    clock->SetUtcNow(DateTime(2025, 4, 15, 0, 1, 0));
    EXPECT_TRUE(OpenHub()) << "gone, and April brings its own opponent";
    // The April opponent is dated 2024, so it comes as a returning one, there being none for April
    // 2025.
    EXPECT_EQ(Manager().ActiveSpecialOpponentUniqueId(), 100004);
    // Leaving ends the active state but not the record, which can still be asked for by id, unlike
    // that of an opponent no longer configured.
    EXPECT_EQ(Manager().GetSpecialOpponentProgressArchiveById(100003)->totalWins, 2) << "the record is kept";
}

// The notifications a game may switch on: the announcement skips the 15th, the progress ones fire the day
// before the opponent leaves and stop once that day is tomorrow.
TEST_F(SpecialOpponentTest, NotificationsAreDatedByTheDeviceClockAroundTheFifteenth) {
    Announce();
    // Moves back to the first day of the period, when no announcement is planned.
    clock->SetUtcNow(DateTime(2025, 3, 15, 9, 0, 0));
    EXPECT_TRUE(Manager().CreateEligibleSpecialOpponentAnnouncementNotifications().empty());
    clock->SetUtcNow(DateTime(2025, 3, 16, 9, 0, 0));
    auto announcement = Manager().CreateEligibleSpecialOpponentAnnouncementNotifications();
    ASSERT_EQ(announcement.size(), 1u);
    EXPECT_EQ(announcement[0].requestCode, 111);
    // From 16 March the next period starts on 15 April, and the announcement is dated to noon of
    // that day.
    EXPECT_EQ(announcement[0].fireDate, DateTime(2025, 4, 15, 12, 0, 0));
    EXPECT_EQ(announcement[0].notificationChannelID, "LeaguesSpecialOpponentsNotificationChannelID");
    PlayAgainst(true);
    // Two days before the leave date of 15 April, so the day before it, 14 April, is still ahead
    // and can be used.
    clock->SetUtcNow(DateTime(2025, 4, 13, 9, 0, 0));
    auto progress = Manager().CreateEligibleSpecialOpponentProgressNotifications();
    std::vector<int> codes;
    for (const auto& n : progress) codes.push_back(n.requestCode);
    // The request codes, in order, tell the progress notifications from one another and from the
    // announcement's 111.
    EXPECT_EQ(codes, (std::vector<int>{113, 115, 116}));
    EXPECT_EQ(progress[0].fireDate, DateTime(2025, 4, 14));
    clock->SetUtcNow(DateTime(2025, 4, 14, 9, 0, 0));
    EXPECT_TRUE(Manager().CreateEligibleSpecialOpponentProgressNotifications().empty());
    // The two creating calls above work when asked directly, but the list that is really scheduled
    // stays empty.
    EXPECT_TRUE(Manager().GetLocalNotificationsToSchedule().empty()) << "switched off in this game";
}

TEST_F(SpecialOpponentTest, OtherFeaturesAskAboutPastAndPresentOpponents) {
    StartWithOpponents();
    std::vector<Shared<TavoSpecialOpponentDefinition>> all;
    // One opponent for each month of 2024, each with a hat for one win. Place m - 1 in the list is
    // month m, so all[1] is February and all[2] March.
    for (int m = 1; m <= 12; ++m)
        all.push_back(
            Opponent(100100 + m, static_cast<Month>(m), 2024, {Cosmetic<TestHatReward>(1, "h" + std::to_string(m))}));
    opponents->specialOpponentConfigurations = all;
    opponents->LoadSpecialOpponentDefinitions();
    clock->SetUtcNow(DateTime(2025, 1, 1));
    EXPECT_EQ(Manager().GetAllPreviouslyAvailableSpecialOpponents().size(), 11u) << "January comes on the 15th";
    // Hats go by periods that start on the 22nd. On 1 March 2025 the latest of these began on 22
    // February, which makes February's hat the most recent.
    clock->SetUtcNow(DateTime(2025, 3, 1));
    EXPECT_EQ(Manager().GetPreviouslyAvailableSpecialOpponentHats().size(), 12u);
    EXPECT_EQ(Manager().GetMostRecentSpecialOpponentHat(), all[1]->specialOpponentRewards[0])
        << "February, from the 22nd";

    // With no record the goals screen shows the period's opponent and leaves the month's index alone.
    clock->SetUtcNow(DateTime(2026, 3, 20));
    // March 2026 has no opponent of its own, so the goals screen falls back to March 2024's, the
    // only one for that month.
    EXPECT_EQ(Manager().GetDefinitionToBeShownInGoalsScreen(), all[2]);
    // Showing an opponent on a screen must not use up its turn, or merely looking at the goals
    // would change who comes next.
    EXPECT_EQ(Manager().GetRepeatingSpecialOpponentIndexForMonth(3), 0);
    Shared<TavoSpecialOpponentProgressArchive> archive;
    // The opponent shown has never been met, so there is no record, and the call reports that by
    // its answer.
    EXPECT_FALSE(Manager().TryGetGoalsScreenOpponentArchive(archive));

    TavoEmoteRequest request;
    request.WithEmoteId(1000);
    // Id 42 belongs to no configured opponent, so the request keeps the emote it came with.
    Manager().MakeEmoteRequestSpecialOpponentEmoteForSpecialOpponentId(request, 42);
    EXPECT_EQ(request.emoteId, 1000) << "not a special opponent";
    // With nothing in the list even the fallback to some configured opponent has none to give, and
    // callers must expect null.
    opponents->specialOpponentConfigurations.clear();
    EXPECT_FALSE(opponents->FindSpecialOpponentConfigurationForCurrentTime(true)) << "an empty list answers none";
}

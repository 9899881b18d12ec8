// The report card: how its records are made and linked, what migrates into them, the award and
// order rules, one card filled from a game's statistics, and the end-of-game highlights popup.
#include <gtest/gtest.h>

#include "ui/results/ScreensTest.h"

#include <string>
#include <vector>

#include "cardtable/end/EndTestLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/ui/Label.h"
#include "engine/ui/controls/Button.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "social/profile/TavoPlayerProfilePageController.h"
#include "social/reportcard/TavoReportCardConfiguration.h"
#include "social/reportcard/TavoReportCardHighlightsAnimationSequence.h"
#include "social/reportcard/TavoReportCardHighlightsController.h"
#include "social/reportcard/TavoReportCardManager.h"
#include "social/reportcard/TavoReportCardStatisticDefinition.h"
#include "social/reportcard/TavoReportCardStatisticView.h"

// Base class of StatsLogic, whose own REFLECT comes after the unnamed namespace has closed.
REFLECT(EndLogic) {}

namespace {

using T = TavoReportCardTimeframe;
using Stats = TavoStatistics;
using Definition = TavoReportCardStatisticDefinition;

/// Statistics with four play modes, as the game keeps per-mode records.
class ModeStatistics : public TavoStatistics {
  public:
    using TavoStatistics::TavoStatistics;
    // These keys are the endings of the old per-mode records: the migration test names its records
    // oldWins_m1 to oldWins_m4.
    std::vector<std::string> GetListOfModeKeys() const override { return {"m1", "m2", "m3", "m4"}; }
};

class StatsLogic : public EndLogic {
    CORVANE_OBJECT(StatsLogic, EndLogic)
  public:
    // Owned here and therefore gone with the logic's node. It is null until Install reaches its
    // last step, and the reference that Install returns points into it.
    std::unique_ptr<KivoStatistics> stats;
    KivoStatistics* statisticsBase() const override { return stats.get(); }
};

class StatsGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(StatsGameManager, KivoGameManagerBase)
  public:
    // Set by Install after both components exist; until then the game has no logic to offer.
    StatsLogic* logic = nullptr;
    KivoGameLogic* gameLogicBase() const override { return logic; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};

/// A statistic whose this-game value is a plain number the test sets.
class CountDefinition : public TavoReportCardModelStatisticDefinition<int> {
  public:
    // GetAppModel returns the address of this field, so a new value counts at once for awards,
    // descriptions and highlights, with no record to update.
    int thisGame = 0;
    int GetModelValueForStatistic(int& model) override { return model; }
    int* GetAppModel() override { return &thisGame; }
};

/// A profile manager whose report card is on, as a game that ships one would make it.
class ReportCardProfileManager : public TavoPlayerProfileManager {
    CORVANE_OBJECT(ReportCardProfileManager, TavoPlayerProfileManager)
  protected:
    // This factory is the switch for the whole feature: the plain profile manager leaves the
    // report card unsupported, as the first test shows.
    Shared<TavoReportCardManager> MakeReportCardManager(
        const Shared<TavoReportCardConfiguration>& configuration) override {
        return MakeShared<TavoReportCardManager>(configuration);
    }
};

// Each timeframe becomes one criterion, in the order given. Priorities, links, requirements and
// texts keep their defaults until a test sets them.
Shared<CountDefinition> MakeDefinition(const std::string& id, std::vector<T> criteria) {
    auto d = MakeShared<CountDefinition>();
    d->statisticId = id;
    for (T t : criteria) d->statisticCriteria.push_back({t});
    return d;
}

template <class R>
R* Get(KivoStatistics& stats, const Definition& d, T t) {
    // The cast yields null for a record of another kind, so a check against null tests the kind of
    // record as well as its presence.
    return dynamic_cast<R*>(stats.GetRecord(d.MakeStatisticSerializableKeyForTimeframe(t)));
}

// Tests describe statistics with MakeDefinition and pass them to Install, which sets up the
// profile manager, generates the records and places them in the game's statistics. After that a
// test changes records or this-game values and asks the definitions, the manager or a view for the
// result. The configuration is shared with the profile manager, so texts added to it later still
// take effect.
class ReportCardTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // A new configuration for every SetUp. Tests that restart the app between screen shapes
        // rely on this, or their definitions would be listed twice.
        config = MakeShared<TavoReportCardConfiguration>();
    }
    /// Registers the definitions' records with the game's statistics, beside `extra`.
    ModeStatistics& Install(std::vector<Shared<CountDefinition>> defs,
                            std::vector<Shared<KivoStatistics::Record>> extra = {},
                            const Definition::LinkedStats& linked = {}) {
        for (auto& d : defs) config->statistics.push_back(d);
        auto* profileNode = Node::Create("Profile");
        // Kept inactive until the configuration is in place, because the report card manager is
        // made from it once the node becomes active. It has to exist by the time the records are
        // generated below.
        profileNode->SetActive(false);
        profile = profileNode->AddComponent<ReportCardProfileManager>();
        profile->reportCardConfiguration = config;
        profileNode->SetActive(true);
        auto* gm = Node::Create("Game")->AddComponent<StatsGameManager>();
        logic = Node::Create("Logic")->AddComponent<StatsLogic>();
        gm->logic = logic;
        // Each record kind is chosen here from the definition's timeframes, and `linked` tells
        // which existing records feed them.
        std::vector<Shared<KivoStatistics::Record>> records =
            profile->reportCardManager->GenerateAllRequiredStatistics(linked);
        // Records that a test passes as `linked` must also be in `extra` if the statistics are to
        // hold them; linking does not register them here.
        records.insert(records.end(), extra.begin(), extra.end());
        logic->stats = std::make_unique<ModeStatistics>(records);
        // The cast is sound because the line above has just made this very type.
        return static_cast<ModeStatistics&>(*logic->stats);
    }

    Shared<TavoReportCardConfiguration> config;
    // Borrowed from its node, like the logic below, and valid until the scene is reset or torn
    // down.
    ReportCardProfileManager* profile = nullptr;
    StatsLogic* logic = nullptr;
};

TEST_F(ReportCardTest, TheReportCardIsOffUnlessTheFactoryMakesOne) {
    Node::Create("Plain")->AddComponent<TavoPlayerProfileManager>();
    EXPECT_FALSE(TavoPlayerProfileManager::Static_IsReportCardSystemSupported());
    // The reset and the single frame after it clear the plain manager away before Install makes
    // another.
    SceneManager::instance().Reset();
    EngineLoop::instance().Tick(1.0 / 60);
    Install({});
    EXPECT_TRUE(TavoPlayerProfileManager::Static_IsReportCardSystemSupported());
    // Being supported and being shown at the end of a game are separate settings, and the second
    // is off by default.
    EXPECT_FALSE(profile->reportCardManager->isReportCardHighlightsShownInGameFlow());
}

TEST_F(ReportCardTest, KeysAndRecordKindsFollowTheTimeframe) {
    auto d =
        MakeDefinition("Wins", {T::Lifetime, T::BestWeek, T::BestEver, T::ThisWeek, T::CurrentStreak, T::BestThisWeek});
    ModeStatistics& stats = Install({d});
    // The key is built from three parts: rc, then the statistic's id, then an ending for the
    // timeframe, here Now. Saved records are found by these keys, so changing a part would cut
    // them off from their values.
    EXPECT_EQ(d->MakeStatisticSerializableKeyForTimeframe(T::CurrentStreak), "rcWinsNow");
    // A value without a named ending falls back to its own number as text.
    EXPECT_EQ(Definition::GetDefaultSerializationIdByTimeframe(static_cast<T>(9)), "9");
    EXPECT_NE(Get<KivoStatistics::CumulativeRecord>(stats, *d, T::Lifetime), nullptr);
    EXPECT_NE(Get<Stats::TrackableMaximumRecord>(stats, *d, T::BestWeek), nullptr);
    // Both weekly timeframes use one record class and differ by its flags: this one adds up, while
    // the best of the week keeps a maximum and tracks updates.
    auto* week = Get<Stats::ThisWeekRecord>(stats, *d, T::ThisWeek);
    auto* bestThisWeek = Get<Stats::ThisWeekRecord>(stats, *d, T::BestThisWeek);
    ASSERT_TRUE(week && bestThisWeek);
    EXPECT_FALSE(week->isAMaximumRecord);
    EXPECT_FALSE(week->tracksUpdates);
    EXPECT_TRUE(bestThisWeek->isAMaximumRecord);
    EXPECT_TRUE(bestThisWeek->tracksUpdates);
    EXPECT_EQ(week->rolloverDay, DayOfWeek::Sunday);
    EXPECT_NE(Get<KivoStatistics::IntRecord>(stats, *d, T::CurrentStreak), nullptr);
}

TEST_F(ReportCardTest, ACombinedLifetimeFeedsThisWeekWhichFeedsTheBestWeek) {
    std::vector<Shared<KivoStatistics::CumulativeRecord>> modes;
    for (const char* m : {"wins_m1", "wins_m2", "wins_m3"})
        modes.push_back(MakeShared<KivoStatistics::CumulativeRecord>(m));
    auto d = MakeDefinition("Wins", {T::Lifetime, T::ThisWeek, T::BestWeek});
    // This name is the key under which the per-mode records are handed over in the map below.
    d->linkedLifetimeId = "wins";
    // The per-mode records go in twice: once to be held by the statistics and once, under the name
    // wins, to be combined.
    ModeStatistics& stats = Install({d}, {modes[0], modes[1], modes[2]}, {{"wins", modes}});
    ASSERT_NE(Get<Stats::CombinedAllModesCumulativeRecord>(stats, *d, T::Lifetime), nullptr);
    // No generated record is touched directly. The modes hold 0, 2 and 2, so the combined lifetime
    // is 4; the gain passes to this week's record, which then stands at 4, and that total is
    // offered to the best week.
    modes[1]->Update(2);
    modes[2]->Update(2);
    EXPECT_EQ(Get<Stats::CombinedAllModesCumulativeRecord>(stats, *d, T::Lifetime)->GetValue(), 4);
    EXPECT_EQ(Get<Stats::ThisWeekRecord>(stats, *d, T::ThisWeek)->GetValue(), 4);
    EXPECT_EQ(Get<Stats::TrackableMaximumRecord>(stats, *d, T::BestWeek)->GetValue(), 4);
}

TEST_F(ReportCardTest, AStreakIsOfferedToTheBestEverAndOnToTheBestThisWeek) {
    auto d = MakeDefinition("Streak", {T::CurrentStreak, T::BestEver, T::BestThisWeek});
    ModeStatistics& stats = Install({d});
    auto* streak = Get<KivoStatistics::IntRecord>(stats, *d, T::CurrentStreak);
    auto* best = Get<Stats::TrackableMaximumRecord>(stats, *d, T::BestEver);
    auto* bestThisWeek = Get<Stats::ThisWeekRecord>(stats, *d, T::BestThisWeek);
    // Sets a best that the first streak will not reach.
    best->SetValue(6);
    // 4 does not beat 6, so the best ever stays, yet the week's best still takes it, having
    // nothing higher. The offer must therefore be passed on even when the best ever refuses it.
    streak->Update(4);
    EXPECT_EQ(best->GetValue(), 6);
    EXPECT_EQ(bestThisWeek->GetValue(), 4);
    // 7 beats both 6 and 4, so both records move.
    streak->Update(7);
    EXPECT_EQ(best->GetValue(), 7);
    EXPECT_EQ(bestThisWeek->GetValue(), 7);
}

TEST_F(ReportCardTest, APercentageNeedsBothListsAndGetsNoWeeklyLink) {
    auto won = MakeShared<KivoStatistics::CumulativeRecord>("won");
    auto played = MakeShared<KivoStatistics::CumulativeRecord>("played");
    auto d = MakeDefinition("Rate", {T::Lifetime, T::ThisWeek});
    d->linkedPercentageValueId = {"won"};
    // The empty id has no records and is passed over; the played record alone makes the divisor.
    d->linkedPercentageDivisorId = {"", "played"};
    auto plain = MakeDefinition("Plain", {T::Lifetime});
    plain->linkedPercentageValueId = {"won"};
    // No linked records exist under this id, so the divisor list comes out empty and the lifetime
    // stays an ordinary cumulative record.
    plain->linkedPercentageDivisorId = {"missing"};
    ModeStatistics& stats = Install({d, plain}, {won, played}, {{"won", {won}}, {"played", {played}}});
    ASSERT_NE(Get<Stats::CalculatedPercentageRecord>(stats, *d, T::Lifetime), nullptr);
    EXPECT_NE(Get<KivoStatistics::CumulativeRecord>(stats, *plain, T::Lifetime), nullptr);
    won->Update(1);
    played->Update(4);
    // One won out of four played: 1 / 4 = 0.25.
    EXPECT_FLOAT_EQ(Get<Stats::CalculatedPercentageRecord>(stats, *d, T::Lifetime)->value(), 0.25f);
    // A ratio is not a count that can be added up over a week, so the weekly record is left
    // unlinked and stays at 0.
    EXPECT_EQ(Get<Stats::ThisWeekRecord>(stats, *d, T::ThisWeek)->GetValue(), 0);
}

TEST_F(ReportCardTest, MigrationFillsEmptyRecordsFromTheOldPerModeOnes) {
    std::vector<Shared<KivoStatistics::Record>> old;
    for (const char* m : {"m1", "m2", "m3", "m4"}) {
        // Each mode adds two records in turn, so wins sit at even positions and streaks at odd
        // ones. The update loop below depends on this order.
        old.push_back(MakeShared<KivoStatistics::CumulativeRecord>(std::string("oldWins_") + m));
        old.push_back(MakeShared<KivoStatistics::MaximumRecord>(std::string("oldStreak_") + m));
    }
    auto d = MakeDefinition("Wins", {T::Lifetime, T::BestWeek, T::BestEver, T::CurrentStreak});
    d->migrationRecordForLifetimeId = "oldWins";
    d->migrationRecordForBestEverId = "oldStreak";
    // Two timeframes may take their values from the same old records.
    d->migrationRecordForCurrentStreakId = "oldStreak";
    ModeStatistics& stats = Install({d}, old);
    // Lifetime adds the modes up: 3 + 0 + 5 + 1 = 9. The best ever and the current streak take the
    // largest: 6 out of 2, 6, 0 and 4.
    const int wins[] = {3, 0, 5, 1}, streaks[] = {2, 6, 0, 4};
    for (int i = 0; i < 4; ++i) {
        static_cast<KivoStatistics::CumulativeRecord&>(*old[size_t(2 * i)]).Update(wins[i]);
        static_cast<KivoStatistics::MaximumRecord&>(*old[size_t(2 * i + 1)]).Update(streaks[i]);
    }
    // Runs the migration. It comes after the old records have their values, as they would after
    // loading.
    profile->DoFirstUpdate();
    EXPECT_EQ(Get<KivoStatistics::CumulativeRecord>(stats, *d, T::Lifetime)->GetValue(), 9);
    EXPECT_EQ(Get<KivoStatistics::IntRecord>(stats, *d, T::CurrentStreak)->GetValue(), 6);
    EXPECT_EQ(Get<Stats::TrackableMaximumRecord>(stats, *d, T::BestEver)->GetValue(), 6);
    // No migration id is set for the best week, so neither the 9 nor the 6 is copied into it.
    EXPECT_EQ(Get<Stats::TrackableMaximumRecord>(stats, *d, T::BestWeek)->GetValue(), 1);
    // A second launch finds the records filled and leaves them.
    Get<KivoStatistics::CumulativeRecord>(stats, *d, T::Lifetime)->Update(1);
    profile->DoFirstUpdate();
    // 9 migrated plus 1 won since makes 10. Migrating again would have put back the 9 or added to
    // it.
    EXPECT_EQ(Get<KivoStatistics::CumulativeRecord>(stats, *d, T::Lifetime)->GetValue(), 10);
}

TEST_F(ReportCardTest, TheBestEverAwardComparesWithTheStreakWhenOneIsKept) {
    auto withStreak = MakeDefinition("A", {T::BestEver, T::CurrentStreak, T::ThisGame});
    auto withoutStreak = MakeDefinition("B", {T::BestEver, T::ThisGame});
    for (auto& d : {withStreak, withoutStreak}) {
        // Awards outside this list are refused whatever the values are, which the check on the
        // best of this week relies on.
        d->allowedComparisonAwards = {T::BestEver};
        d->thisGame = 5;
    }
    ModeStatistics& stats = Install({withStreak, withoutStreak});
    // Both statistics have 5 this game and a best ever of 5. Where a streak is kept, the streak is
    // compared instead: 3 against 5 earns nothing. Without one, the 5 of this game matches the
    // best.
    Get<Stats::TrackableMaximumRecord>(stats, *withStreak, T::BestEver)->SetValue(5);
    Get<KivoStatistics::IntRecord>(stats, *withStreak, T::CurrentStreak)->SetValue(3);
    Get<Stats::TrackableMaximumRecord>(stats, *withoutStreak, T::BestEver)->SetValue(5);
    EXPECT_FALSE(withStreak->HasComparisonAward(T::BestEver));
    EXPECT_TRUE(withoutStreak->HasComparisonAward(T::BestEver));
    EXPECT_FALSE(withoutStreak->HasComparisonAward(T::BestThisWeek)) << "not an allowed award";
    EXPECT_EQ(withoutStreak->GetComparisonAwardText().value_or(""), "Matched your best ever!");
    // The streak has now reached the best ever, and the award follows without any change to this
    // game's value.
    Get<KivoStatistics::IntRecord>(stats, *withStreak, T::CurrentStreak)->SetValue(5);
    EXPECT_TRUE(withStreak->HasComparisonAward(T::BestEver));
}

TEST_F(ReportCardTest, EmphasisAwardsNeedTheirRequirementAndATextToDraw) {
    auto d = MakeDefinition("Rounds", {T::ThisGame});
    d->emphasisAwardRequirement = 3;
    d->thisGame = 4;
    Install({d});
    ExpectError("WARNING, emphasis award text is empty");
    // The requirement is met, 4 against 3, but there is no text to draw from, so the award is
    // withheld and the warning logged. This empty result is not cached, or the text added next
    // could not appear.
    EXPECT_FALSE(d->GetEmphasisAwardText());
    config->availableEmphasisAwardText = {LocString(LocKey::TavoKey("REPORT_CARD_EMPHASIS_GREAT"))};
    d->thisGame = 2;
    EXPECT_FALSE(d->GetEmphasisAwardText());
    // The requirement is inclusive: 3 is enough where 2 was not.
    d->thisGame = 3;
    EXPECT_EQ(d->GetEmphasisAwardText().value_or(""), "Great game!");
    d->thisGame = 0;
    EXPECT_EQ(d->GetEmphasisAwardText().value_or(""), "Great game!") << "cached until cleared";
    // The text is kept once drawn, even with the value at 0. Clearing the cache makes the
    // requirement count again.
    d->ClearRuntimeCachedBadgeText();
    EXPECT_FALSE(d->GetEmphasisAwardText());
}

TEST_F(ReportCardTest, ListsSortByPriorityWithZerosLastAndHighlightsKeepWhatWasAchieved) {
    auto a = MakeDefinition("A", {T::ThisGame}), b = MakeDefinition("B", {T::ThisGame}),
         c = MakeDefinition("C", {T::ThisGame}), e = MakeDefinition("E", {T::Lifetime});
    // A zero priority does not mean first: lower numbers lead, and zero goes to the end. With C 1,
    // E 2, A 3 and B 0 the order is C, E, A, B.
    a->profilePagePriority = 3, b->profilePagePriority = 0, c->profilePagePriority = 1, e->profilePagePriority = 2;
    a->reportCardPriority = 0, b->reportCardPriority = 2, c->reportCardPriority = 5;
    a->thisGame = 1, b->thisGame = 4, c->thisGame = 2, e->thisGame = 9;
    // C has 2 this game and so falls short until its value is raised to 3 further down.
    c->highlightsValueRequirement = 3;
    Install({a, b, c, e});
    auto ids = [](const TavoReportCardManager::Definitions& list) {
        std::string s;
        for (auto& d : list) s += d->statisticId;
        return s;
    };
    EXPECT_EQ(ids(profile->reportCardManager->GetAllAcceptableDefinitionsForPlayerProfile()), "CEAB");
    // C misses its value requirement; E keeps no this-game record.
    EXPECT_EQ(ids(profile->reportCardManager->CalculateStatisticsToShowOnReportCard()), "BA");
    c->thisGame = 3;
    // B is barred although it has a value and a priority. C now qualifies with priority 5 and
    // leads A, whose zero still sorts last.
    b->allowedOnHighlights = false;
    EXPECT_EQ(ids(profile->reportCardManager->CalculateStatisticsToShowOnReportCard()), "CA");
}

TEST_F(ReportCardTest, DescriptionsUseTheSingularTextForOneAndNoneWithoutARecord) {
    auto d = MakeDefinition("Rounds", {T::ThisGame});
    d->descriptionText = LocString(LocKey::TavoKey("REPORT_CARD_ROUNDS_WON_DESCRIPTION"));
    d->descriptionSingularText = LocString(LocKey::TavoKey("REPORT_CARD_ROUNDS_WON_DESCRIPTION_ONE"));
    auto orphan = MakeDefinition("Orphan", {T::Lifetime});
    // The description asks for a best ever that this statistic does not keep. It has a text, so
    // the lacking record is the sole reason for getting none.
    orphan->descriptionTimeframe = T::BestEver;
    orphan->descriptionText = d->descriptionText;
    Install({d, orphan});
    d->thisGame = 1;
    EXPECT_EQ(d->GetDescriptionText().value_or(""), "You won a round this game.");
    d->thisGame = 4;
    EXPECT_EQ(d->GetDescriptionText().value_or(""), "You won 4 rounds this game.");
    EXPECT_FALSE(orphan->GetDescriptionText());
}

TEST_F(ReportCardTest, ACardWithTwoValuesAndThreeLabelsFillsTheOuterOnes) {
    auto d = MakeDefinition("Wins", {T::Lifetime, T::ThisGame, T::BestEver});
    d->titleText = LocString(LocKey::TavoKey("REPORT_CARD_GAMES_WON"));
    d->emphasisAwardRequirement = 1;
    d->thisGame = 2;
    ModeStatistics& stats = Install({d});
    Get<KivoStatistics::CumulativeRecord>(stats, *d, T::Lifetime)->Update(12);
    Get<Stats::TrackableMaximumRecord>(stats, *d, T::BestEver)->SetValue(3);

    Node* card = Node::Create("Card", canvas, &RectTransform::StaticType());
    // The card is wired while inactive, so that its start-up on activation finds the labels and
    // containers to reset.
    card->SetActive(false);
    auto* view = card->AddComponent<TavoReportCardStatisticView>();
    auto label = [&](const char* name) {
        return Ref<Label>(Node::Create(name, card, &RectTransform::StaticType())->AddComponent<Label>());
    };
    view->titleLabel = label("title");
    view->orderedStatLabels = {label("one"), label("two"), label("three")};
    // Parentheses belong to the label, not to the value: whatever lands on the third label is
    // wrapped.
    view->labelsUsingParentheses = {view->orderedStatLabels[2]};
    Node* award = Node::Create("award", card, &RectTransform::StaticType());
    view->emphasisAwardContainers = {Ref<Node>(award)};
    view->emphasisAwardLabel = label("awardText");
    card->SetActive(true);
    EXPECT_FALSE(view->orderedStatLabels[0]->node().activeSelf()) << "an unpopulated card starts reset";
    EXPECT_FALSE(award->activeSelf());

    ExpectError("WARNING, emphasis award text is empty");
    // The award's requirement is met, 2 against 1, but without a text its container has to stay
    // hidden.
    view->Populate(*d, true);
    EXPECT_EQ(view->titleLabel->text(), "Games won");
    EXPECT_EQ(view->orderedStatLabels[0]->text(), "All time: 12");
    // Lifetime and best ever are the two values drawn. They take the first and third labels, and
    // the middle one is hidden instead of being left blank.
    EXPECT_FALSE(view->orderedStatLabels[1]->node().activeSelf());
    EXPECT_EQ(view->orderedStatLabels[2]->text(), "(Best ever: 3)");
    EXPECT_FALSE(award->activeSelf()) << "no emphasis texts configured";

    config->availableEmphasisAwardText = {LocString(LocKey::TavoKey("REPORT_CARD_EMPHASIS_SHARP"))};
    // Filling the same view again is allowed, and picks up the text just added to the shared
    // configuration.
    view->Populate(*d, true);
    EXPECT_TRUE(award->activeSelf());
    EXPECT_EQ(view->emphasisAwardLabel->text(), "Sharp play!");
    EXPECT_TRUE(view->hasBeenPopulated);
}

// ---- highlights

class HighlightsTest : public ReportCardTest {
  protected:
    // Builds the popup by hand, with the given number of cards and its two buttons. The root stays
    // inactive until every field is set, so the element does not start half wired.
    TavoReportCardHighlightsElement* MakeElement(int views) {
        Node* root = Node::Create("Highlights", canvas, &RectTransform::StaticType());
        root->SetActive(false);
        auto* element = root->AddComponent<TavoReportCardHighlightsElement>();
        for (int i = 0; i < views; ++i) {
            Node* n = Node::Create("Card", root, &RectTransform::StaticType());
            element->statisticViews.push_back(
                Ref<TavoReportCardStatisticView>(n->AddComponent<TavoReportCardStatisticView>()));
        }
        element->nextButton =
            Ref<Button>(Node::Create("Next", root, &RectTransform::StaticType())->AddComponent<Button>());
        element->tapToSkipButton =
            Ref<Button>(Node::Create("Skip", root, &RectTransform::StaticType())->AddComponent<Button>());
        root->SetActive(true);
        return element;
    }
    std::vector<Shared<Definition>> TwoStats() {
        auto a = MakeDefinition("A", {T::Lifetime, T::ThisGame}), b = MakeDefinition("B", {T::Lifetime, T::ThisGame});
        // No game here: the cards show empty, which is all the timing needs.
        return {a, b};
    }
};

TEST_F(HighlightsTest, TwoStatisticsAnimateTwoOfThreeCardsAndEndWithTheNextButton) {
    auto stats = TwoStats();
    TavoReportCardHighlightsElement* element = MakeElement(3);
    int clicks = 0;
    ExpectError("audio hooks are not defined");  // the second card's slide-in sound
    element->PopulateWithStatistics(stats, Delegate<void()>::Unowned([&] { ++clicks; }));
    // The number animated is held to the statistics given: 2, although there are 3 cards. The
    // spare card is hidden from the start.
    EXPECT_EQ(element->numberAnimatingStats, 2);
    EXPECT_TRUE(element->statisticViews[1]->node().activeSelf());
    EXPECT_FALSE(element->statisticViews[2]->node().activeSelf());
    // Cards are filled one second apart, so just after one second the second has been filled too.
    Run(1.1f);
    EXPECT_TRUE(element->statisticViews[0]->hasBeenPopulated);
    EXPECT_TRUE(element->statisticViews[1]->hasBeenPopulated);
    EXPECT_FALSE(element->nextButton->node().activeSelf());
    // 1.1 + 2.7 = 3.8 seconds, still short of the clean-up at 4, so the Next button must not show
    // yet.
    Run(2.7f);  // clean-up at 2 + 0 + 2 x 1 seconds
    EXPECT_FALSE(element->nextButton->node().activeSelf());
    // 4.1 seconds in all, past the clean-up. Next takes the place of the skip button.
    Run(0.3f);
    EXPECT_TRUE(element->nextButton->node().activeSelf());
    EXPECT_FALSE(element->tapToSkipButton->node().activeSelf());
    EXPECT_FALSE(element->statisticViews[2]->hasBeenPopulated);
    element->nextButton->onClick.Invoke();
    EXPECT_EQ(clicks, 1);
}

TEST_F(HighlightsTest, CancellingMidwayRevealsEveryRemainingCardAtOnce) {
    auto stats = TwoStats();
    TavoReportCardHighlightsElement* element = MakeElement(3);
    element->PopulateWithStatistics(stats, {});
    // Stops between the first card and the second, so that there is something left to reveal.
    Run(0.5f);
    EXPECT_FALSE(element->statisticViews[1]->hasBeenPopulated);
    // Cancelling must leave the popup in its finished state: remaining cards filled, Next showing
    // and the sequence released, all without another frame.
    element->CancelSequence();
    EXPECT_TRUE(element->statisticViews[1]->hasBeenPopulated);
    EXPECT_TRUE(element->nextButton->node().activeSelf());
    EXPECT_FALSE(element->sequence);
    // A later animation request finds it cancelled and lays the cards out at once.
    element->AnimateStats(stats);
    EXPECT_FALSE(element->sequence);
}

TEST_F(HighlightsTest, WithoutATemplateTheSequenceCompletesAtOnce) {
    auto stats = TwoStats();
    auto sequence = MakeShared<TavoReportCardHighlightsAnimationSequence>(stats, false);
    int completed = 0;
    // The completion is tied to this object, which has to stay alive until the sequence has called
    // it.
    Lifetime owner;
    // With no highlights template there is nothing to wait for, so the completion runs inside this
    // call. A caller waiting for the end of the popup is thus never left hanging.
    sequence->StartSequence({&owner, [&] { ++completed; }});
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(sequence->reportCardController);
    sequence->CancelSequence(true, true);
    EXPECT_EQ(completed, 1) << "the completion runs once";
    EXPECT_FALSE(sequence->canBeSkipped());
    // The reported duration is too large to be a real length, so the end has to be taken from the
    // completion and not from a timer.
    EXPECT_GT(sequence->GetDuration(), 1e30f);
}

}  // namespace

// These follow the closing of the unnamed namespace because they must stand at global scope.
// CountDefinition needs none, as it is made with MakeShared and not added to a node.
REFLECT(StatsLogic) {}
REFLECT(StatsGameManager) {}
REFLECT(ReportCardProfileManager) {}

namespace {
TEST_F(ReportCardTest, TheShippedCardLoads) {
    // Here the wiring of labels and containers comes from the template, not from code as in the
    // tests above.
    auto* view = Make<TavoReportCardStatisticView>("social/reportcard/ReportCard");
    EXPECT_TRUE(view);
}
}  // namespace

namespace {
// Every layout of the profile page lists one card a statistic, in the profile's order, in its
// scrolling list, with the reset notice after them.
TEST_F(ReportCardTest, TheProfilePageListsOneCardAStatisticInEveryLayout) {
    // Made once outside the loop and installed again for every shape, since each pass has a new
    // configuration and new statistics.
    auto a = MakeDefinition("A", {T::Lifetime}), b = MakeDefinition("B", {T::Lifetime});
    a->titleText = LocString(LocKey::TavoKey("REPORT_CARD_GAMES_WON"));
    b->titleText = a->titleText;
    a->profilePagePriority = 2, b->profilePagePriority = 1;
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        // The game manager's class-wide state starts again with each app.
        if (&shape != &kShapes[0]) {
            // The first shape uses the app that the framework set up; the later ones replace it.
            // The fixture members filled by Install are renewed with it.
            TearDown();
            SetUp();
        }
        Shape(shape);
        Install({a, b});
        auto* page = Make<TavoPlayerProfilePageController>("social/profile/ProfilePage");
        ASSERT_TRUE(page);
        const KivoLayout supported{shape.layout.device, -1, -1, -1};
        page->Init(&shape.layout, &supported);
        page->Init(Delegate<void()>::Unowned([] {}));
        TavoPlayerProfilePageElements& layout = *page->currentlyDisplayedElement();
        ASSERT_TRUE(layout.statisticsContainer && layout.statisticsResetNotice);
        EXPECT_TRUE(layout.statisticsContainer->node().activeInHierarchy());
        // The notice sits in the same container as the cards, so its parent leads to them without
        // naming a node of the template.
        Node* cards = layout.statisticsResetNotice->parent();
        std::vector<std::string> titles;
        // Children without a statistic view, such as the notice, are passed over, so the list
        // holds one title for each card.
        cards->ForEachChild([&](Node& child) {
            if (auto* view = child.GetComponent<TavoReportCardStatisticView>())
                titles.push_back(view->titleLabel->text());
        });
        EXPECT_EQ(titles, (std::vector<std::string>{"Games won", "Games won"}));
        EXPECT_EQ(cards->children().back(), layout.statisticsResetNotice.get());
    }
}

// The cards make the upright panel taller than a square window; the page is shown smaller so that
// its title and its Done button stay on screen.
TEST_F(ReportCardTest, WithItsCardsTheProfilePageFitsASquareWindow) {
    const ScreenShape square{"square", 720, 720, KivoLayout{1, 1, 1, -1}};
    Shape(square);
    auto a = MakeDefinition("A", {T::Lifetime});
    a->titleText = LocString(LocKey::TavoKey("REPORT_CARD_GAMES_WON"));
    Install({a});
    auto* page = Make<TavoPlayerProfilePageController>("social/profile/ProfilePage");
    ASSERT_TRUE(page);
    // Brings the canvas up to date with the square window before the page starts, so that the page
    // measures itself against the right room.
    Canvas::UpdateAll(0, 0, true);
    const KivoLayout supported{1, -1, -1, -1};
    page->Init(&square.layout, &supported);
    page->Init(Delegate<void()>::Unowned([] {}));
    // A second update settles the layout after the card has been added. Corners read before it
    // could still be the old ones.
    Canvas::UpdateAll(0, 0, true);
    // The target is the part that gets scaled to fit, so its corners show the size after
    // shrinking.
    auto* panel = dynamic_cast<RectTransform*>(page->currentlyDisplayedElement()->GetPresentationTarget());
    ASSERT_TRUE(panel);
    const auto room = canvas->transformAs<RectTransform>()->GetWorldCorners();
    const auto box = panel->GetWorldCorners();
    EXPECT_GE(box[0].y, room[0].y) << "the panel's foot below the window's";
    EXPECT_LE(box[1].y, room[1].y) << "the panel's top above the window's";
    // Guards the other side: a panel shrunk far too much would pass both checks above. In a window
    // 10 high it must be more than 8 high.
    EXPECT_GT(box[1].y - box[0].y, 0.8f * (room[1].y - room[0].y)) << "shown no smaller than it must be";
}
}  // namespace

// The souvenir event on a pinned clock: its token objective and records, the remote switch, the
// objective schedule and its replacements, won deals, the winning wait, analytics and restores.
#include <gtest/gtest.h>

#include <set>

#include "../EventsTestSupport.h"
#include "ads/KivoAdManager.h"
#include "ads/params/KivoAdParamsProvider.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/remote/FirebaseRemoteConfig.h"
#include "cardtable/cards/KivoCard.h"
#include "cardtable/end/EndTestLogic.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/souvenir/KivoTravelSouvenirAudioHooks.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "events/travel/map/KivoTravelEventsSagaMapPieces.h"
#include "platform/DesktopPlugins.h"
#include "platform/PlatformSettings.h"
#include "support/SettingsGameManager.h"
#include "support/SummerTimeClock.h"
#include "support/Testing.h"
#include "support/ui/BuiltInAdParams.h"
#include "support/ui/OutOfMovesClicks.h"
#include "support/ui/TestUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/audio/KivoMusicManager.h"

namespace {

using Manager = KivoTravelSouvenirEventsManager;
using Instance = KivoTravelSouvenirEventInstance;
using Objective = KivoTravelSouvenirEventDealObjective;
using Stat = KivoDealObjectiveStatFindTravelTokens;
using Status = KivoTravelSouvenirEventBadgeStatus;
using Levels = std::vector<int32_t>;
using Ids = std::set<int32_t>;
using GoalState = KivoGoal::GoalState;
using BlockerState = KivoSagaMapBlockerDefinition::BlockerState;

// Wednesday of week 10 of 2026; its occurrence runs Tuesday 03-10 to Friday 03-13.
const DateTime kWednesday(2026, 3, 11, 10, 0, 0);

// Year y, week w, deal d of the schedule: deal number 10000 (y + 1) + 100 w + d.
int32_t DealOf(int year, int week, int deal) { return 10000 * (year + 1) + 100 * week + deal; }

// The goal gets one stat, which tokenGoal()->tokenStat() hands back in the tests. Objectives find
// their goal by this id, so the fixture's library of ids 1 and 2 answers goalId 1 or 2, and an id
// such as 99 finds nothing.
Shared<KivoDealObjectiveFindTravelTokenGoal> TokenGoal(int id) {
    auto goal = DataAsset::Create<KivoDealObjectiveFindTravelTokenGoal>();
    goal->_goalID = id;
    goal->stats.push_back(DataAsset::Create<Stat>());
    return goal;
}

// Lays a souvenir manager over a made-up calendar: 53 week definitions, two goals and a two-year
// schedule of 30 deals a week. SetUp stops short of the manager's first update, so a test can
// still change the blocker, schedule, clock or switch before FirstUpdate picks the occurrence and
// draws its objective. Several tests call TearDown and SetUp themselves to start over, so the pair
// has to work more than once within a test.
class SouvenirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Statics left by an earlier test go first; the clock, the assets and the manager below
        // are then laid on a clean state.
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>(kWednesday);
        Clock::Set(clock);
        definitions = DataAsset::Create<KivoTravelSouvenirEventDefinitionCollectionSO>();
        // Definition ids run from 201 to 253, one for each possible week. The vector counts from
        // zero, so week 10, the week of kWednesday, is eventDefinitions[9].
        for (int week = 1; week <= 53; ++week) {
            auto definition = DataAsset::Create<KivoTravelSouvenirEventDefinition>();
            definition->_definitionId = 200 + week;
            definitions->eventDefinitions.push_back(definition);
        }
        goals = {TokenGoal(1), TokenGoal(2)};
        schedule = DataAsset::Create<KivoTravelSouvenirEventObjectives>();
        // Two scheduled years are the fewest that show the wrapping: 2024 and 2026 both use year
        // 0, 2025 and 2027 year 1. Each objective has goal 1 and tokens 14 and 27, the aces of
        // diamonds and clubs, so only the deal number tells one from another. Year 0, week 9, deal
        // 0 is 10000 * 1 + 100 * 9 + 0 = 10900.
        for (int year = 0; year < 2; ++year) {
            KivoTravelSouvenirYearsEventObjectives years;
            for (int week = 0; week < 53; ++week) {
                KivoTravelSouvenirWeeksEventObjectives weeks;
                for (int deal = 0; deal < 30; ++deal)
                    weeks.weekObjectives.push_back(MakeShared<Objective>(DealOf(year, week, deal), 1, "14,27"));
                years.yearObjectives.push_back(weeks);
            }
            schedule->scheduledObjectives.push_back(years);
        }
        // Made last, because Make hands over the definitions, goals and schedule built above.
        manager = Make();
    }
    void TearDown() override {
        // The scene goes while the pinned clock is still set, so nothing torn down here reads
        // another time.
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
    }
    // Also used to build the manager of a second run after the scene was reset. The fixture holds
    // the definitions, goals and schedule itself, so they outlive the first manager and serve the
    // next one.
    Manager* Make() {
        auto* m = Node::Create("Souvenir")->AddComponent<Manager>();
        m->SetDefinitions(definitions);
        m->objectiveGoalsLibrary = {goals.begin(), goals.end()};
        m->travelEventObjectives = {schedule};
        return m;
    }
    // Moves the clock and the manager's own latest time together. The blocker's end is counted
    // from latestDateTimeEver, not read from the clock directly, so moving only one of them would
    // leave the two disagreeing.
    void At(const DateTime& now) {
        clock->SetUtcNow(now);
        manager->latestDateTimeEver = now;
    }
    // The remote switch as the game manager reads it, then the manager's first update.
    Shared<Instance> FirstUpdate(bool remoteOn = true) {
        // The value is stored as the text true or false, not as a bool. It has to be loaded before
        // DoFirstUpdate, which is where a switched-off event is dropped. The result is null when
        // no occurrence is left running, and calling this again on the same manager repeats the
        // first update under the new switch.
        FirebaseRemoteConfig config;
        config.fallbackCache.Set(Manager::CONFIG_IS_ENABLED_KEY, AnalyticsValue(remoteOn ? "true" : "false"));
        manager->LoadFirebaseRemoteConfigData(&config);
        manager->DoFirstUpdate();
        return manager->activeEvent();
    }
    // Null when the objective found no goal, so the tests assert the result before they use it.
    Stat* StatOf(const Objective& objective) {
        return objective.tokenGoal() ? objective.tokenGoal()->tokenStat() : nullptr;
    }

    std::shared_ptr<ManualClock> clock;
    Shared<KivoTravelSouvenirEventDefinitionCollectionSO> definitions;
    std::vector<Shared<KivoDealObjectiveFindTravelTokenGoal>> goals;
    Shared<KivoTravelSouvenirEventObjectives> schedule;
    // Owned by its node, not by the fixture: after SceneManager's Reset the pointer is stale until
    // Make is called again.
    Manager* manager = nullptr;
};

// A card of the table, face down until turned.
KivoCard* Card(KivoCard::Rank rank, KivoCard::Suit suit) {
    // Starts with its back up, so a test has to turn the card itself before a token on it can
    // count as found.
    auto* card = Node::Create("card")->AddComponent<KivoCard>();
    card->SetRankAndSuit(rank, suit);
    card->SetSideShownDataOnly(KivoCard::Side::Back);
    return card;
}

// ---- the token objective

TEST_F(SouvenirTest, TokenCardsParseSkippingEmptyAndUnreadableParts) {
    // The first row skips the empty part silently, logs x and keeps 14 and 27. Repeated ids fold
    // into one because the result is a set. In the last row the empty part is skipped and y is
    // logged; nothing is left then, so the message for having no tokens follows as a second error.
    struct Case {
        const char* text;
        Ids ids;
        std::vector<std::string_view> errors;
    } cases[] = {
        {"14,,27,x", {14, 27}, {"Failed to parse token card ID \"x\" for deal 9"}},
        {"40,40,1", {1, 40}, {}},
        {"", {}, {"No token cards defined for deal 9"}},
        {",y", {}, {"\"y\"", "No token cards defined"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Held in an optional so that the expectation is made only for rows that list errors, yet
        // lives until the end of the pass and so covers the parse below.
        std::optional<ExpectErrors> errors;
        if (c.errors.size() == 1) errors.emplace(c.errors[0]);
        if (c.errors.size() == 2) errors.emplace(std::initializer_list<std::string_view>{c.errors[0], c.errors[1]});
        EXPECT_EQ(Objective(9, 1, c.text).ParseTokenCards(), c.ids);
    }
}

// Each suit takes 13 ids in the order spades, diamonds, clubs, hearts, and the rank is added to
// the suit's start: the ace of clubs is 2 * 13 + 1 = 27 and the king of hearts 3 * 13 + 13 = 52.
// The token strings throughout these tests are lists of these ids.
TEST(SouvenirRecords, CardIdsRunFromTheAceOfSpadesToTheKingOfHearts) {
    using R = KivoCard::Rank;
    using S = KivoCard::Suit;
    EXPECT_EQ(Manager::CardIdOf(R::Ace, S::Spades), 1);
    EXPECT_EQ(Manager::CardIdOf(R::Nine, S::Spades), 9);
    EXPECT_EQ(Manager::CardIdOf(R::Ace, S::Diamonds), 14);
    EXPECT_EQ(Manager::CardIdOf(R::Ace, S::Clubs), 27);
    EXPECT_EQ(Manager::CardIdOf(R::King, S::Hearts), 52);
}

TEST_F(SouvenirTest, ABlockerLastsItsRealHoursOverASummerTimeChange) {
    ExpectTwelveHourBlockerLastsItsRealHours(*manager);
}

TEST_F(SouvenirTest, ObjectivesCompareByGoalAndDealAndParseFromTheirJsonForm) {
    // The two differ in tokens and, after the next line, in name, and are still equal: only goal
    // and deal count. The replacement of objectives by ad parameters rests on the same rule.
    Objective a(5, 2, "1,2"), b(5, 2, "3");
    b.name = "another";
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(Objective(5, 3, "1,2")));
    EXPECT_FALSE(a.Equals(Objective(6, 2, "1,2")));
    // The name is composed when the objective is constructed from its numbers. One parsed from
    // JSON gets an empty name, as checked further down.
    EXPECT_EQ(a.name, "Goal ID: 2, Deal #5");

    // Parse is called on an objective but returns a new one and leaves the caller as it was: the
    // clone taken from it at the end still has tokens 1,2 and not 14,40.
    auto parsed = a.Parse(R"({"dealNumber": 77, "goalId": 2, "tokenCardsValue": "14,40"})");
    auto* souvenir = dynamic_cast<Objective*>(parsed.get());
    ASSERT_TRUE(souvenir);
    EXPECT_EQ(souvenir->dealNumber, 77);
    EXPECT_EQ(souvenir->goalId, 2);
    EXPECT_EQ(souvenir->tokenCardsValue, "14,40");
    EXPECT_EQ(souvenir->name, "");
    {
        // Text that is not JSON logs one error and gives null instead of a half-filled objective.
        ExpectErrors logged("Failed to parse Travel Souvenir Objective");
        EXPECT_FALSE(a.Parse("{not json"));
    }
    auto copy = a.Clone();
    EXPECT_TRUE(copy->Equals(a));
    // Checked apart from Equals, which would also pass for a clone that had lost its tokens.
    EXPECT_EQ(dynamic_cast<Objective&>(*copy).tokenCardsValue, "1,2");
}

TEST_F(SouvenirTest, TokensAreFoundWhileTheirCardsLieFaceUp) {
    // No first update runs in this test, so the switch is set by hand.
    manager->isTravelSouvenirEventEnabled = true;
    Objective objective(3, 1, "1,52");
    // Looks up goal 1 in the manager's library and fills the stat's token set from the objective's
    // string. Before this call the objective has no stat to ask.
    objective.RetrieveBackingGoal(true);
    Stat* stat = StatOf(objective);
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->tokenCards, Ids({1, 52}));
    EXPECT_EQ(stat->progressMaxVal(), 2);
    KivoCard* ace = Card(KivoCard::Rank::Ace, KivoCard::Suit::Spades);
    KivoCard* king = Card(KivoCard::Rank::King, KivoCard::Suit::Hearts);
    // No table deals here, so the map from token id to card, which the stat looks through, is
    // filled by hand.
    stat->tokenCardInstances = std::map<int32_t, Ref<KivoCard>>{{1, Ref<KivoCard>(ace)}, {52, Ref<KivoCard>(king)}};
    std::vector<std::string> heard;
    auto listen = [&](const char* what) {
        // The text pointer is captured by value, because the parameter of listen is gone by the
        // time the stat calls back. The numbers passed are the card's id, the tokens found so far
        // and the tokens in all.
        return Stat::OnTokenCardFlipped::Unowned([&heard, what](int32_t id, int32_t found, int32_t total) {
            heard.push_back(Format("{0} {1} {2}/{3}", what, id, found, total));
        });
    };
    objective.SetTokenListeners(listen("revealed"), listen("hidden"));

    // Turning a card reports nothing by itself; Evaluate compares the cards' sides with what was
    // found before and reports the differences. The ace is revealed at 1/2, the second Evaluate
    // sees no change and stays silent, and turning the ace back makes the third report it hidden
    // at 0/2. With both cards up, the last one reports 1/2 and 2/2 in order of id and is the first
    // to return true.
    ace->SetSideShownDataOnly(KivoCard::Side::Front);
    EXPECT_FALSE(stat->Evaluate(nullptr));
    EXPECT_FALSE(stat->Evaluate(nullptr));
    ace->SetSideShownDataOnly(KivoCard::Side::Back);
    EXPECT_FALSE(stat->Evaluate(nullptr));
    ace->SetSideShownDataOnly(KivoCard::Side::Front);
    king->SetSideShownDataOnly(KivoCard::Side::Front);
    EXPECT_TRUE(stat->Evaluate(nullptr));
    EXPECT_EQ(heard, (std::vector<std::string>{"revealed 1 1/2", "hidden 1 0/2", "revealed 1 1/2", "revealed 52 2/2"}));
    EXPECT_EQ(stat->progressCurVal(), 2);
    // Having every token found does not make the stat answer true when it is asked about a loss.
    EXPECT_FALSE(stat->EvaluateGameLoss(nullptr));
    stat->ResetGoalStatProgress();
    EXPECT_EQ(stat->progressCurVal(), 0);
}

TEST_F(SouvenirTest, ATokenCardNoDealtCardCarriesIsNeverFoundAndNoTokensIsFoundAtOnce) {
    manager->isTravelSouvenirEventEnabled = true;
    // Id 13 is the king of spades, for which no card is put in the map below. The stat skips it
    // and stays at one token of two instead of failing on the missing card.
    Objective missing(3, 1, "1,13");
    missing.RetrieveBackingGoal(true);
    Stat* stat = StatOf(missing);
    ASSERT_TRUE(stat);
    KivoCard* ace = Card(KivoCard::Rank::Ace, KivoCard::Suit::Spades);
    ace->SetSideShownDataOnly(KivoCard::Side::Front);
    stat->tokenCardInstances = std::map<int32_t, Ref<KivoCard>>{{1, Ref<KivoCard>(ace)}};
    EXPECT_FALSE(stat->Evaluate(nullptr));
    EXPECT_EQ(stat->GetFoundTokens(), Ids({1}));

    // Declared only here, so it covers the empty token string and not the steps above.
    ExpectErrors logged("No token cards defined for deal 4");
    Objective none(4, 1, "");
    none.RetrieveBackingGoal(true);
    ASSERT_TRUE(StatOf(none));
    // With an empty token set nothing remains to be found, so the first look already succeeds.
    EXPECT_TRUE(StatOf(none)->Evaluate(nullptr));

    // Without sets the stat answers nothing.
    Stat bare;
    EXPECT_EQ(bare.progressMaxVal(), 0);
    EXPECT_EQ(bare.progressCurVal(), 0);
    // A stat whose sets were never filled differs from one with an empty set: the empty set above
    // was achieved at once, while this one, also at zero of zero, is not.
    EXPECT_FALSE(bare.IsAchieved());
}

TEST_F(SouvenirTest, AnObjectiveSavesItsTokensAndTheGoalsSetsAndLoadsThemBack) {
    manager->isTravelSouvenirEventEnabled = true;
    Objective objective(12, 2, "3,7");
    objective.RetrieveBackingGoal(true);
    ASSERT_TRUE(StatOf(objective));
    // One of the two tokens is found, so a load that mixed up the whole set and the found set
    // would show below.
    StatOf(objective)->tokenCardsFound = Ids{7};
    objective.backingGoal->setCurrentGoalState(GoalState::InProgress);
    KivoDictionaryStorage store;
    objective.SaveMyData(store);
    std::vector<std::string> keys;
    for (const auto& [key, value] : store.GetDictionary()) keys.push_back(key);
    ASSERT_GE(keys.size(), 5u);
    // The dictionary keeps the order of writing: TokenCards comes before DealNumber, which sorting
    // by name would reverse.
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 3),
              (std::vector<std::string>{"TokenCards", "DealNumber", "GoalId"}));
    // The stat's keys carry the prefix STAT0., which keeps its TokenCards apart from the
    // objective's key of the same name.
    EXPECT_EQ(store.GetString("STAT0.TokenCards", ""), "3,7");
    EXPECT_EQ(store.GetString("STAT0.TokenCardsFound", ""), "7");

    Objective loaded;
    // Loading finds the backing goal by the saved id on its own; no separate RetrieveBackingGoal
    // is needed before the stat can be read.
    loaded.LoadMyData(store);
    EXPECT_EQ(loaded.tokenCardsValue, "3,7");
    EXPECT_EQ(loaded.dealNumber, 12);
    ASSERT_TRUE(StatOf(loaded));
    EXPECT_EQ(StatOf(loaded)->tokenCards, Ids({3, 7}));
    EXPECT_EQ(StatOf(loaded)->GetFoundTokens(), Ids({7}));

    // An unknown goal leaves the objective without goal and tokens.
    Objective unknown(1, 99, "3");
    unknown.RetrieveBackingGoal(true);
    EXPECT_FALSE(unknown.backingGoal);
    EXPECT_FALSE(unknown.tokenGoal());
}

TEST(SouvenirRecords, BadgePicturesAreTheStickerStampAndKeychain) {
    auto assets = DataAsset::Create<KivoTravelSouvenirEventAssets>();
    auto sticker = MakeShared<Sprite>(), stamp = MakeShared<Sprite>(), keychain = MakeShared<Sprite>();
    assets->stickerResource.asset = sticker;
    assets->stampResource.asset = stamp;
    assets->keychainResource.asset = keychain;
    auto definition = DataAsset::Create<KivoTravelSouvenirEventDefinition>();
    definition->_travelSouvenirEventAssets = assets;
    // The rewards are there although the test sets none on the definition; only the pictures come
    // from the assets.
    const auto& reward = definition->travelSouvenirEventRewards().travelSouvenirEventBadgeReward();
    EXPECT_TRUE(definition->travelSouvenirEventRewards().hasBadgeReward());
    struct Case {
        int index;
        // The index counts badges from 1: 0 means none earned yet, and an index past the third
        // badge or below zero gives no picture either.
        Shared<Sprite> sprite;
    } cases[] = {{0, nullptr}, {1, sticker}, {2, stamp}, {3, keychain}, {4, nullptr}, {-1, nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(reward.GetBadgeSpriteForCustomStatusIndex(definition.get(), c.index), c.sprite) << c.index;
    // The pictures belong to souvenir definitions, so a plain travel definition, or none at all,
    // gives null even for the valid index 3.
    auto travel = DataAsset::Create<KivoTravelEventDefinition>();
    EXPECT_FALSE(reward.GetBadgeSpriteForCustomStatusIndex(travel.get(), 3));
    EXPECT_FALSE(reward.GetBadgeSpriteForCustomStatusIndex(nullptr, 3));
}

// ---- records

TEST_F(SouvenirTest, InstancesHaveNoBadgeLevelsUntilStartedAndLoadTheDefaultsWhenNoneAreSaved) {
    // Built straight from its definition and never started by a manager, which is why it has no
    // badge levels yet.
    auto fresh = MakeShared<Instance>(definitions->eventDefinitions[0]);
    EXPECT_TRUE(fresh->badgeLevels().empty());
    EXPECT_EQ(fresh->numberOfNodes, 30);

    KivoDictionaryStorage store;
    fresh->SaveMyData(store);
    EXPECT_FALSE(store.HasKey("hasUserShownSignOfDisengagement"));
    EXPECT_TRUE(store.HasKey("BlockedDeals"));
    // The fallback x tells a missing key from a stored empty text: the key is written, with
    // nothing in it.
    EXPECT_EQ(store.GetString("BadgeLevels", "x"), "");
    auto loaded = MakeShared<Instance>(Instance::TypedLookup());
    loaded->LoadMyData(store);
    // An empty saved list is read as the defaults, so an occurrence that was not started comes
    // back with levels it did not have when saved. The test of saving every key allows for this.
    EXPECT_EQ(loaded->badgeLevels(), (Levels{10, 20, 30}));
}

TEST_F(SouvenirTest, EachOccurrenceGetsItsOwnFreshCopyOfTheDefaultBlocker) {
    // The default is given a state and a level of its own on purpose, to show that an occurrence
    // takes over the blocked levels and nothing of the progress.
    manager->defaultBlockerDefinition.blockedLevels = {5, 12};
    manager->defaultBlockerDefinition.SetBlockerState(BlockerState::InProgress);
    manager->defaultBlockerDefinition.SetBlockerLevel(5);
    Shared<Instance> active = FirstUpdate();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->blockerDefinition()->blockedLevels, (Levels{5, 12}));
    EXPECT_EQ(active->blockerDefinition()->blockerTimerState(), BlockerState::NotStarted);
    // The level is -1 until a blocker is placed, and no ad manager with rewarded videos is laid
    // here.
    EXPECT_EQ(active->blockerDefinition()->blockerLevel(), -1);
    // Changes the occurrence's list only; were the list shared, the default would now hold 20 as
    // well and pass it to later weeks.
    active->blockerDefinition()->blockedLevels.push_back(20);
    EXPECT_EQ(manager->defaultBlockerDefinition.blockedLevels, (Levels{5, 12}));
}

// ---- whether the event is on

TEST_F(SouvenirTest, WithNoSavedDataTheEventIsOnAndTheNewFeaturePopupIsNotOwed) {
    KivoDictionaryStorage empty;
    manager->LoadMyData(empty);
    EXPECT_TRUE(manager->isTravelSouvenirEventEnabled);
    EXPECT_FALSE(manager->shouldSeeTravelSouvenirNewFeaturePrompt);
    EXPECT_TRUE(Manager::IsFeatureAvailable());
}

TEST_F(SouvenirTest, TheRemoteSwitchOffKeepsOnlyAnOccurrenceThePlayerStarted) {
    Shared<Instance> active = FirstUpdate();
    ASSERT_TRUE(active);
    // The attempt is what protects the occurrence: with it, a first update under a switched-off
    // remote value leaves both the occurrence and the event on.
    active->MarkEventAttempted();
    EXPECT_TRUE(FirstUpdate(false));
    EXPECT_TRUE(manager->isTravelSouvenirEventEnabled);

    // Not attempted: switched off at the first update, the occurrence archived with its progress.
    TearDown();
    SetUp();
    active = FirstUpdate();
    ASSERT_TRUE(active);
    // Progress set directly does not count as an attempt, so the occurrence is still dropped, but
    // its four deals have to reach the archive.
    active->SetEventProgress(4);
    FirstUpdate(false);
    EXPECT_FALSE(manager->isTravelSouvenirEventEnabled);
    EXPECT_FALSE(Manager::IsFeatureAvailable());
    EXPECT_FALSE(manager->activeEvent());
    EXPECT_FALSE(manager->upcomingEvent());
    EXPECT_FALSE(manager->expiredEvent());
    EXPECT_EQ(manager->travelSouvenirEventArchiveCollection().GetNumDealsCompleted(), 4);
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    // The fallback is true, so only a false that was really saved passes.
    EXPECT_FALSE(store.GetBool("TravelSouvenirEventsEnabled", true));
}

// At start-up the remote service has delivered nothing yet; the switch then comes from the
// settings, which decide whether the week runs and gets a card in the events hub.
TEST_F(SouvenirTest, TheSwitchInTheSettingsDecidesAtStartUpWhetherTheHubListsTheWeek) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        TearDown();
        SetUp();
        PlatformSettings::SetCurrent(PlatformSettings::FromText(
            std::string(R"({"saveCipherKey": "Cv8kQ2pZ", "remoteConfig": {"travel_souvenir_events_enabled": )") +
            (on ? "true" : "false") + "}}"));
        // The hub and the game manager belong to the scene that TearDown clears, so each pass lays
        // them again.
        auto* hub = Node::Create("Events")->AddComponent<KivoEventsHubManager>();
        Node::Create("Game")->AddComponent<SettingsGameManager>();
        // Without a config argument, and with nothing delivered remotely, the switch is taken from
        // the settings text above. It has to be read before the first update, which acts on it.
        manager->LoadFirebaseRemoteConfigData();
        manager->DoFirstUpdate();
        EXPECT_EQ(Manager::IsFeatureAvailable(), on);
        KivoEventsHubManager::EventList listed = hub->GetSortedListOfEventsForEventsHub();
        if (!on) {
            EXPECT_TRUE(listed.empty());
            // Leaves the pass before front(), which must not be called on an empty list.
            continue;
        }
        ASSERT_TRUE(manager->activeEvent());
        ASSERT_FALSE(listed.empty());
        // Only the first entry is checked: the running week leads the list, whatever the hub may
        // list after it.
        EXPECT_EQ(listed.front(), Shared<KivoIEventInstance>(manager->activeEvent()));
    }
}

TEST_F(SouvenirTest, TheNewFeaturePopupIsOwedOnceForAnUntouchedWeekAndStandsForItsStartPrompt) {
    Shared<Instance> active = FirstUpdate();
    ASSERT_TRUE(active);
    // A first update alone does not make the popup due; the flag has to be set.
    EXPECT_FALSE(manager->CanShowTravelSouvenirNewFeaturePrompt());
    manager->shouldSeeTravelSouvenirNewFeaturePrompt = true;
    // The flag is still set, but a week that the player has already attempted no longer qualifies.
    active->MarkEventAttempted();
    EXPECT_FALSE(manager->CanShowTravelSouvenirNewFeaturePrompt());

    TearDown();
    SetUp();
    active = FirstUpdate();
    manager->shouldSeeTravelSouvenirNewFeaturePrompt = true;
    // Showing the popup does two things at once: it marks the week's own start prompt as seen, so
    // the player does not get both, and it clears the flag, so a second try returns false.
    ASSERT_TRUE(manager->AttemptToShowSouvenirNewFeaturePopup());
    EXPECT_TRUE(active->HasSeenEventStartedPopup());
    EXPECT_FALSE(manager->shouldSeeTravelSouvenirNewFeaturePrompt);
    EXPECT_FALSE(manager->AttemptToShowSouvenirNewFeaturePopup());
}

TEST_F(SouvenirTest, TheMapMarkerWearsTheRunningWeeksMarkerPicture) {
    auto assets = DataAsset::Create<KivoTravelSouvenirEventAssets>();
    assets->_markerSprite = MakeShared<Sprite>();
    // Index 9 is week 10, the one that kWednesday falls in; a picture put on another week would
    // not show.
    definitions->eventDefinitions[9]->_travelSouvenirEventAssets = assets;
    Node* node = Node::Create("Marker");
    auto* marker = node->AddComponent<KivoTravelSouvenirEventsSagaMapLevelMarker>();
    marker->markerSprite = Ref<SpriteRenderer>(node->AddComponent<SpriteRenderer>());
    // With no occurrence running yet the marker is left without a picture; the same call after the
    // first update gives it one.
    marker->UpdateLevelMarkerTheme();
    EXPECT_FALSE(marker->markerSprite->sprite);
    ASSERT_TRUE(FirstUpdate());
    marker->UpdateLevelMarkerTheme();
    EXPECT_EQ(marker->markerSprite->sprite, assets->_markerSprite);
}

// ---- schedule and objectives

TEST_F(SouvenirTest, TheObjectiveFollowsTheScheduleByYearWeekAndDealWrappingTheYears) {
    // With two scheduled years the calendar years alternate: 2024 gives year 0, 2025 year 1, 2026
    // year 0 again and 2027 year 1.
    struct Case {
        DateTime now;
        int year;
    } cases[] = {{DateTime(2024, 3, 13, 10, 0, 0), 0},
                 {DateTime(2025, 3, 12, 10, 0, 0), 1},
                 {kWednesday, 0},
                 {DateTime(2027, 3, 10, 10, 0, 0), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.year());
        TearDown();
        SetUp();
        // The time is moved before the first update, since that is when the occurrence is picked
        // and its objective drawn.
        At(c.now);
        Shared<Instance> active = FirstUpdate();
        ASSERT_TRUE(active);
        ASSERT_TRUE(manager->currentDealObjective);
        // The manager counts weeks from 1 and the schedule from 0. For kWednesday the week is 10,
        // so the index is 9, the deal 10900 and the text Year 1/Week 10/Deal 1.
        const int week = Manager::GetWeekIndexForDate(c.now) - 1;
        EXPECT_EQ(manager->currentDealObjective->dealNumber, DealOf(c.year, week, 0));
        EXPECT_EQ(manager->currentDealObjective->backingGoal->currentGoalState(), GoalState::InProgress);
        EXPECT_EQ(manager->GetCurrentDealSchedule(), Format("Year {0}/Week {1}/Deal 1", c.year + 1, week + 1));
    }
}

// A game manager whose table is the given one.
class TableGameManager : public SettingsGameManager {
    CORVANE_OBJECT(TableGameManager, SettingsGameManager)
  public:
    // Null until a test assigns it, so the assignment has to come before anything asks the game
    // manager for its table.
    KivoGameLogic* logic = nullptr;
    KivoGameLogic* gameLogicBase() const override { return logic; }
};

TEST_F(SouvenirTest, EachFrameLooksForTokensUnlessTheGoalWaitsForAMove) {
    ASSERT_TRUE(FirstUpdate());
    auto* logic = Node::Create("Logic")->AddComponent<EndLogic>();
    Node::Create("Game")->AddComponent<TableGameManager>()->logic = logic;
    // The table has to be playing a souvenir deal for the manager's frame update to look for
    // tokens.
    logic->StartDeal(DealType::TravelSouvenirEvent, 0);
    KivoCard* up = Card(KivoCard::Rank::Ace, KivoCard::Suit::Diamonds);
    up->SetSideShownDataOnly(KivoCard::Side::Front);
    for (bool afterMoveOnly : {true, false}) {
        Stat* stat = StatOf(*manager->currentDealObjective);
        ASSERT_TRUE(stat);
        // Token 14 is the ace of diamonds, which lies face up, so any look finds it. An empty
        // result can therefore only mean that the stat was not evaluated.
        stat->tokenCardInstances = std::map<int32_t, Ref<KivoCard>>{{14, Ref<KivoCard>(up)}};
        // Forgets what an earlier look found, so each pass sees only its own update.
        stat->ResetGoalStatProgress();
        manager->currentDealObjective->backingGoal->_onlyEvaluatePostMovePerformed = afterMoveOnly;
        manager->DoUpdate(KivoTimeVals(0.1f, 0.1f));
        EXPECT_EQ(stat->GetFoundTokens(), afterMoveOnly ? Ids{} : Ids{14}) << afterMoveOnly;
    }
}

// The blocker's video stands for the break: the level it opens comes without an interstitial.
TEST_F(SouvenirTest, AWatchedBlockerVideoHoldsBackTheNextInterstitial) {
    ASSERT_TRUE(FirstUpdate());
    auto* logic = Node::Create("Logic")->AddComponent<EndLogic>();
    Node::Create("Game")->AddComponent<TableGameManager>()->logic = logic;
    // Makes sure that an interstitial would have been due; otherwise the check after the video
    // would prove nothing.
    ASSERT_TRUE(logic->ShouldShowNextInterstitial());
    manager->OnAdRewardedPlayLevel();
    EXPECT_FALSE(logic->ShouldShowNextInterstitial());
}

TEST_F(SouvenirTest, WithoutAnObjectiveToDrawTheOccurrenceStillStartsAndDealsNothing) {
    // The manager holds this same schedule, so clearing it here takes every objective away before
    // the first update asks for one.
    schedule->scheduledObjectives.clear();
    ExpectErrors logged({"No years scheduled", "no objective"});
    Shared<Instance> active = FirstUpdate();
    ASSERT_TRUE(active);
    EXPECT_FALSE(manager->currentDealObjective);
    EXPECT_EQ(active->numberOfNodes, 30);
    EXPECT_EQ(active->badgeLevels(), (Levels{10, 20, 30}));
    int dealt = 0;
    // Takes the place of the real dealing and counts the calls. Without an objective the manager
    // has to stop before reaching it, so the count stays at zero.
    manager->souvenirDealDealer = [&](Manager&, KivoGameLogic&) { ++dealt; };
    manager->DealNextTravelEventGame();
    EXPECT_EQ(dealt, 0);
}

class SouvenirReplacementTest : public SouvenirTest {
  protected:
    void SetUp() override {
        SouvenirTest::SetUp();
        // The ad manager is added after the base SetUp, whose static reset and new scene come
        // first.
        const BuiltInAdParams made = MakeAdManagerWithBuiltInParams();
        ads = made.ads, params = made.params;
    }
    KivoAdManager* ads = nullptr;
    KivoBuiltInAdParams* params = nullptr;
};

TEST_F(SouvenirReplacementTest, AnAdParameterReplacesTheObjectiveOfItsDealUnlessItKeepsGoalAndDeal) {
    // Year 0, week 9, deal 0, that is 10900: the deal which the first update draws on kWednesday,
    // so the last part of the test meets the same key.
    const int32_t deal = DealOf(0, 9, 0);
    Objective scheduled(deal, 1, "14,27");
    EXPECT_EQ(manager->GetReplacementKeyForObjective(scheduled, ""), Format("replaceTravelSouvenir_{0}", deal));
    // Starts as true so that the false below is known to have been written by the call.
    bool found = true;
    auto copy = manager->ReplaceDealObjectiveIfNeeded(scheduled, found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(copy->Equals(scheduled));
    // Even when nothing is replaced the caller gets a copy, so running that objective cannot
    // change the scheduled one.
    EXPECT_NE(copy.get(), &scheduled);

    // The parameter names the same goal and deal, which makes it equal to the scheduled objective,
    // so it does not count as a replacement. Its token 40 is ignored and 14,27 stays. The doubled
    // braces become single ones when Format fills in the number.
    params->parameters[Format("replaceTravelSouvenir_{0}", deal)] =
        Format(R"({{"dealNumber": {0}, "goalId": 1, "tokenCardsValue": "40"}})", deal);
    auto same = manager->ReplaceDealObjectiveIfNeeded(scheduled, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(same->tokenCardsValue, "14,27");

    // Goal 2 in place of goal 1 makes the objectives differ, so this one is taken whole, with its
    // own token. It is read through the first update to show that the normal draw goes through the
    // replacement too.
    params->parameters[Format("replaceTravelSouvenir_{0}", deal)] =
        Format(R"({{"dealNumber": {0}, "goalId": 2, "tokenCardsValue": "40"}})", deal);
    Shared<Instance> active = FirstUpdate();
    ASSERT_TRUE(active);
    ASSERT_TRUE(manager->currentDealObjective);
    EXPECT_EQ(manager->currentDealObjective->goalId, 2);
    EXPECT_EQ(StatOf(*manager->currentDealObjective)->tokenCards, Ids({40}));
}

// ---- won deals

TEST_F(SouvenirTest, AWonDealRaisesProgressAndBadgesAndArmsTheBlockerTwelveHoursOn) {
    manager->defaultBlockerDefinition.blockedLevels = {3};
    Shared<Instance> active = FirstUpdate();
    ASSERT_TRUE(active);
    // One deal short of the first badge, whose level is 10, so the single win below crosses it.
    active->SetEventProgress(9);
    // The blocker is put on level 11, the one that follows the tenth win. A win arms the blocker
    // when the next level is the blocked one.
    active->blockerDefinition()->SetBlockerLevel(11);
    manager->OnDealComplete();
    EXPECT_EQ(active->GetEventProgress(), 10);
    EXPECT_EQ(active->rewardsStatus()->badgeStatus, Status::FirstBadge);
    // The won objective stays current, marked as awarded, until the next one is assigned.
    EXPECT_EQ(manager->currentDealObjective->backingGoal->currentGoalState(), GoalState::Awarded);
    EXPECT_EQ(active->blockerDefinition()->blockerTimerState(), BlockerState::InProgress);
    EXPECT_EQ(active->blockerDefinition()->blockerUnblockTime(), manager->latestDateTimeEver.AddHours(12));

    // The next objective is the schedule's next deal of the week.
    manager->AssignNextDealObjective();
    // The deal index is the occurrence's progress: after ten wins it is index 10, so the number is
    // 10000 + 900 + 10 = 10910.
    EXPECT_EQ(manager->currentDealObjective->dealNumber, DealOf(0, 9, 10));
    // Replays are counted for each objective, so a new one starts at zero.
    EXPECT_EQ(manager->numReplaysOfCurrentObjective, 0);
}

// An ad manager whose rewarded videos are always on, so that blockers stand.
class VideoAds : public KivoAdManager {
    CORVANE_OBJECT(VideoAds, KivoAdManager)
  public:
    bool AreRewardedVideoAdsEnabled() override { return true; }
};

// The blocker's level is not saved and the map is built only when shown: a week that has just
// started, or one resumed in a new run, still knows where its blocker stands before any showing.
TEST_F(SouvenirTest, TheBlockerArmsWithoutTheMapHavingBeenShownThisRun) {
    // Laid before the first update, so rewarded videos are already on when the occurrence's
    // blocker is placed.
    Node::Create("Ads")->AddComponent<VideoAds>();
    manager->defaultBlockerDefinition.blockedLevels = {2, 5};
    Shared<Instance> active = FirstUpdate();
    ASSERT_TRUE(active);
    // The first win brings progress to 1, and level 2, the next one, is the first blocked level.
    manager->OnDealComplete();
    EXPECT_EQ(active->blockerDefinition()->blockerTimerState(), BlockerState::InProgress);

    // Puts the first blocker behind the player and moves on to progress 3, so that the second run
    // has to find the next blocked level instead of the first.
    active->blockerDefinition()->SetBlockerState(BlockerState::Completed);
    active->SetEventProgress(3);
    KivoDictionaryStorage saved;
    manager->SaveMyData(saved);
    // Acts out a restart: scene and statics go, the same clock is set again, and the ad manager
    // and the manager are built anew. Only the saved dictionary carries the player's state over.
    SceneManager::instance().Reset();
    StaticReset::RunAll();
    Clock::Set(clock);
    Node::Create("Ads")->AddComponent<VideoAds>();
    manager = Make();
    manager->LoadMyData(saved);
    Shared<Instance> resumed = FirstUpdate();
    ASSERT_TRUE(resumed);
    // Worked out again from progress 3 and the levels 2 and 5: the first blocked level still ahead
    // is 5. The win below makes progress 4, so level 5 is next and its wait begins.
    EXPECT_EQ(resumed->blockerDefinition()->blockerLevel(), 5);
    manager->OnDealComplete();
    EXPECT_EQ(resumed->blockerDefinition()->blockerTimerState(), BlockerState::InProgress);
    EXPECT_EQ(resumed->blockerDefinition()->blockerUnblockTime(), manager->latestDateTimeEver.AddHours(12));
}

// The level after a won one is dealt with the schedule's next objective, not the one just awarded.
TEST_F(SouvenirTest, TheLevelAfterAWinIsDealtWithTheSchedulesNextObjective) {
    ASSERT_TRUE(FirstUpdate());
    auto* logic = Node::Create("Logic")->AddComponent<EndLogic>();
    Node::Create("Game")->AddComponent<TableGameManager>()->logic = logic;
    std::vector<int32_t> dealt;
    manager->souvenirDealDealer = [&](Manager& souvenir, KivoGameLogic&) {
        // Checked inside the hook, at the moment of dealing: by then the awarded objective must
        // already have been exchanged for a live one.
        EXPECT_EQ(souvenir.currentDealObjective->backingGoal->currentGoalState(), GoalState::InProgress);
        dealt.push_back(souvenir.currentDealObjective->dealNumber);
    };
    manager->DealNextTravelEventGame();
    manager->OnDealComplete();
    manager->DealNextTravelEventGame();
    // The numbers are 10900 and 10901: the win between the two calls moved the schedule on by one
    // deal.
    EXPECT_EQ(dealt, (std::vector<int32_t>{DealOf(0, 9, 0), DealOf(0, 9, 1)}));
}

// A won level's celebration that ends after its occurrence has expired still gives input back.
TEST_F(SouvenirTest, ACelebrationEndingAfterTheWeekEndedGivesInputBack) {
    ASSERT_TRUE(FirstUpdate());
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<TestUIManager>();
    ui->defs = nullptr;
    // Input is off while the celebration runs, and its end has to turn it on again.
    ui->DisableInput();
    // One day after the occurrence's last day, so the update below expires it and the completion
    // call finds no running event.
    At(DateTime(2026, 3, 14, 10, 0, 0));
    manager->DoUpdate(KivoTimeVals(1.5f, 1.5f));
    ASSERT_FALSE(manager->activeEvent());
    manager->OnSagaMapEarnBadgeAnimationCompleted(true);
    EXPECT_TRUE(ui->IsInputEnabled());
}

// A table that notes what it is asked to deal.
class ReplayLogic : public EndLogic {
    CORVANE_OBJECT(ReplayLogic, EndLogic)
  public:
    void DealGame(Shared<KivoDealBase> deal, bool isReplay) override {
        // A missing deal is noted as none, so a call without a deal shows up in the list instead
        // of being dereferenced.
        calls.push_back(std::string(isReplay ? "replay " : "deal ") + (deal ? EnumName(deal->type) : "none"));
    }
    void DealTravelSouvenirEventGame() override { calls.push_back("souvenir"); }
};

// Out of moves: the first choice plays the same deal again, the second trades the objective for
// the same deal index of another scheduled week; outside a live objective the deal turns ordinary.
TEST_F(SouvenirTest, TheFirstReplayKeepsTheObjectiveAndTheSecondEasesIt) {
    ASSERT_TRUE(FirstUpdate());
    auto* logic = Node::Create("Logic")->AddComponent<ReplayLogic>();
    Node::Create("Game")->AddComponent<TableGameManager>()->logic = logic;
    logic->StartDeal(DealType::TravelSouvenirEvent, 3);
    // Tells the manager that its deal is on the table, as happens before a player can run out of
    // moves.
    manager->OnEventGameDealt();
    const int32_t scheduled = manager->currentDealObjective->dealNumber;
    ASSERT_EQ(scheduled, DealOf(0, 9, 0));

    manager->ReplayOrEaseDealObjective();
    EXPECT_EQ(logic->calls, (Calls{"replay TravelSouvenirEvent"}));
    EXPECT_EQ(manager->currentDealObjective->dealNumber, scheduled);
    // This count decides the next choice: at 0 the same objective is replayed, at 1 it is
    // exchanged.
    EXPECT_EQ(manager->numReplaysOfCurrentObjective, 1);

    manager->ReplayOrEaseDealObjective();
    // The exchange goes through the souvenir dealing and not through a replay of the old deal,
    // because the objective has changed.
    EXPECT_EQ(logic->calls, (Calls{"replay TravelSouvenirEvent", "souvenir"}));
    ASSERT_TRUE(manager->currentDealObjective);
    // The last two digits are the deal index. The new objective may come from another scheduled
    // year or week, such as 20500, but has to keep index 0.
    EXPECT_EQ(manager->currentDealObjective->dealNumber % 100, 0) << manager->currentDealObjective->dealNumber;
    ASSERT_TRUE(manager->currentDealObjective->backingGoal);
    EXPECT_EQ(manager->currentDealObjective->backingGoal->currentGoalState(), GoalState::InProgress);
    EXPECT_EQ(StatOf(*manager->currentDealObjective)->tokenCards, Ids({14, 27}));
    // The easier objective gets a plain replay of its own before it can be exchanged in turn.
    EXPECT_EQ(manager->numReplaysOfCurrentObjective, 0);

    // An awarded goal is no longer live, so replaying now deals an ordinary random game and leaves
    // the event out of it.
    manager->currentDealObjective->backingGoal->setCurrentGoalState(GoalState::Awarded);
    logic->calls.clear();
    manager->ReplayOrEaseDealObjective();
    EXPECT_EQ(logic->calls, (Calls{"replay Random"}));
}

// Only a counted level is celebrated: the game's end runs the winning steps whoever won.
TEST_F(SouvenirTest, TheWinningWaitIsTheGameWonDelayWithNoCoinFlying) {
    ASSERT_TRUE(FirstUpdate());
    EXPECT_FALSE(manager->ShouldShowObjectiveWinningSequence());
    manager->OnDealComplete();
    EXPECT_TRUE(manager->ShouldShowObjectiveWinningSequence());
    // Without animation parameters there is no delay at all; the wait is read from them once they
    // are set.
    EXPECT_EQ(manager->GetObjectiveWinningSequenceDelay(), 0.0f);
    manager->tokenAnimationParameters = DataAsset::Create<KivoTravelSouvenirTokenAnimationParameters>();
    manager->tokenAnimationParameters->gameWonDelay = 0.75f;
    EXPECT_FLOAT_EQ(manager->GetObjectiveWinningSequenceDelay(), 0.75f);
}

// A single short song, for the map's music.
class OneSong : public KivoMusicProviderBaseSO {
    CORVANE_OBJECT(OneSong, KivoMusicProviderBaseSO)
  public:
    Shared<AudioClip> GetNextSong() override {
        // A new clip is made on each call, which leaves UnloadAllMusicClips below with nothing to
        // do.
        return AudioClip::Create("song", std::vector<int16_t>(1000, 500), 1, 1000);
    }
    bool NoSongsLeftBeforeLooping() override { return false; }
    void UnloadAllMusicClips() override {}
};

// The map's music starts only for a player who keeps the sound on.
TEST_F(SouvenirTest, TheMapsMusicStaysQuietWhileTheSoundIsOff) {
    ASSERT_TRUE(FirstUpdate());
    AudioMixer::Close();
    auto* game = Node::Create("Game")->AddComponent<SettingsGameManager>();
    Node* node = Node::Create("Music");
    // The node is off while the component is added, so the music manager has its provider by the
    // time it becomes active.
    node->SetActive(false);
    auto* music = node->AddComponent<KivoMusicManager>();
    music->musicProvider = DataAsset::Create<OneSong>();
    node->SetActive(true);
    music->DoFirstUpdate();
    // Off comes first: the music is stopped to begin with, so the first pass shows that the call
    // did not start it. In the other order the song would already be playing.
    for (bool soundOn : {false, true}) {
        game->settings->isAudioEnabled = soundOn;
        manager->HandlePlayMusic();
        EXPECT_EQ(music->currentState() != MusicState::Stopped, soundOn) << soundOn;
    }
    manager->HandleStopMusic();
    // Undoes the Close above, so the mixer is not left closed for the tests that follow.
    AudioMixer::Reset();
}

// ---- analytics

// Each button of the out-of-moves box reports its option under the box's name: back, and retry
// before the first replay, a new deal after it.
TEST_F(SouvenirTest, TheOutOfMovesBoxReportsTheOptionClicked) {
    // Has to stay alive for the whole test, because the message box is built from the shipped
    // layouts.
    ShippedContentInReach shipped;
    ASSERT_TRUE(FirstUpdate());
    ExpectOutOfMovesBoxReportsTheOptionClicked(*manager);
}

TEST_F(SouvenirTest, PlayerDataHasNothingWithoutAnOccurrenceAndTheSouvenirStatsWithOne) {
    AnalyticsEvent data;
    manager->PopulatePlayerData(data);
    EXPECT_TRUE(data.empty());
    EXPECT_TRUE(manager->GetTravelEventsRVTreasureData().empty());
    ASSERT_TRUE(FirstUpdate());
    manager->PopulatePlayerData(data);
    EXPECT_EQ(data.Get("stat_total_travel_souvenir_events_completed"), AnalyticsValue(0));
    EXPECT_EQ(data.Get("stat_travel_souvenir_badges"), AnalyticsValue(0));
    EXPECT_EQ(data.Get("stat_total_travel_souvenir_deals_completed"), AnalyticsValue(0));
    EXPECT_EQ(data.Get("setting_travel_souvenir_event_popup"), AnalyticsValue(std::string("On")));
    // The exact count shows that no column of a souvenir deal is added while none is being played.
    EXPECT_EQ(data.size(), 4u);
    // The test definitions have no name.
    ExpectErrors unnamed("There was no translation");
    const AnalyticsEvent video = manager->GetTravelEventsRVTreasureData();
    EXPECT_EQ(video.Get("parameter_current_event_type"), AnalyticsValue(std::string("TravelSouvenirEvent")));
    EXPECT_EQ(video.Get("parameter_objective_event_deal_number"),
              AnalyticsValue(manager->GetEventDealNumberForAnalytics()));
}

// While its deal is played the event adds its columns to what the event already holds, keeping
// those values but for the objective's two, and counts as numbers.
TEST_F(SouvenirTest, PlayerDataOfASouvenirDealKeepsWhatTheEventHolds) {
    Shared<Instance> active = FirstUpdate();
    ASSERT_TRUE(active);
    // One counted win, so the total of completed deals below is 1 and cannot be mistaken for a
    // default of zero.
    manager->OnDealComplete();
    auto* logic = Node::Create("Logic")->AddComponent<EndLogic>();
    Node::Create("Game")->AddComponent<TableGameManager>()->logic = logic;
    // The columns of the deal are added only while the table plays a souvenir deal, so the deal is
    // started before the data is read.
    logic->StartDeal(DealType::TravelSouvenirEvent, 0);
    ASSERT_TRUE(manager->currentDealObjective && manager->currentDealObjective->backingGoal);
    ExpectErrors unnamed("There was no translation");
    const AnalyticsEvent data = PlayerDataOverAnotherEvent();
    ExpectAnotherEventKept(data);
    EXPECT_EQ(data.Get("parameter_current_event_type"), AnalyticsValue(std::string("TravelSouvenirEvent")));
    EXPECT_EQ(data.Get("parameter_objective_event_deal_number"),
              AnalyticsValue(manager->GetEventDealNumberForAnalytics()));
    EXPECT_EQ(data.Get("parameter_rv_watched_current_session"), AnalyticsValue(0));
    EXPECT_EQ(data.Get("parameter_event_start_day_of_week"),
              AnalyticsValue(int32_t(active->GetEventStartTime().dayOfWeek())));
    EXPECT_EQ(data.Get("parameter_current_event_week"),
              AnalyticsValue(Format("Week {0}", manager->GetCurrentWeekIndex())));
    EXPECT_EQ(data.Get("parameter_objective_event_deals_available"),
              AnalyticsValue(manager->currentBlockerLevel() - manager->highestUnlockedLevel()));
    // This column carries the number of tokens to find: two for the objective with 14 and 27.
    EXPECT_EQ(data.Get("parameter_num_golden"),
              AnalyticsValue(manager->currentDealObjective->backingGoal->GetProgressMaxValue()));
    EXPECT_EQ(data.Get("stat_total_travel_souvenir_deals_completed"), AnalyticsValue(1));
    // The start date column is not part of what the souvenir event adds.
    EXPECT_FALSE(data.Contains("parameter_travel_event_start_date"));
}

// ---- saving and restoring

TEST_F(SouvenirTest, SavingAndLoadingKeepsEveryKey) {
    Shared<Instance> active = FirstUpdate();
    ASSERT_TRUE(active);
    // The values set here differ from those of a fresh manager, so a key that is not read back
    // shows as a difference in the second save.
    active->SetEventProgress(2);
    active->MarkEventAttempted();
    manager->numReplaysOfCurrentObjective = 1;
    manager->shouldSeeTravelSouvenirNewFeaturePrompt = true;
    KivoDictionaryStorage first;
    manager->SaveMyData(first);
    for (const char* key :
         {"TravelSouvenirEventsNumActive", "TravelSouvenirEventsCurrentDealObjective.TokenCards",
          "TravelSouvenirEventsCurrentDealObjective.STAT0.TokenCardsFound", "TravelSouvenirEventsLatestDateTimeEver",
          "TravelSouvenirEventsDealObjectiveSetIndex", "TravelSouvenirEventsNumReplaysCurrentObjective",
          "TravelSouvenirEventsEnabled", "shouldSeeTravelSouvenirNewFeaturePrompt"})
        EXPECT_TRUE(first.HasKey(key)) << key;

    // A second run starts from nothing but the saved dictionary: the scene and statics are cleared
    // and the clock set again before the new manager is made.
    SceneManager::instance().Reset();
    StaticReset::RunAll();
    Clock::Set(clock);
    manager = Make();
    manager->LoadMyData(first);
    ASSERT_TRUE(manager->activeEvent());
    EXPECT_EQ(manager->activeEvent()->GetEventProgress(), 2);
    ASSERT_TRUE(manager->currentDealObjective);
    // The saved objective is loaded, not drawn again. It was drawn at progress 0, so it is still
    // 10900, although the progress of 2 would now give 10902.
    EXPECT_EQ(manager->currentDealObjective->dealNumber, DealOf(0, 9, 0));
    KivoDictionaryStorage second;
    manager->SaveMyData(second);
    // Copied into vectors so that the two saves can be compared entry by entry. The keys have to
    // match in order as well as in name.
    std::vector<std::pair<std::string, KivoStorageValue>> a, b;
    for (const auto& [key, value] : first.GetDictionary()) a.emplace_back(key, value);
    for (const auto& [key, value] : second.GetDictionary()) b.emplace_back(key, value);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string& key = a[i].first;
        EXPECT_EQ(key, b[i].first);
        // A date comes back as the same moment; an occurrence not yet started saves no badge
        // levels and reads the defaults back.
        if (key == "TravelSouvenirEventsLatestDateTimeEver")
            EXPECT_EQ(first.GetDateTime(key, {}), second.GetDateTime(key, DateTime::MinValue));
        else if (key == "TravelSouvenirEventsUpcoming_0BadgeLevels")
            EXPECT_EQ(second.GetString(key, ""), "10,20,30");
        else
            EXPECT_TRUE(a[i].second == b[i].second) << key;
    }
}

TEST_F(SouvenirTest, ARestoreReachingBeforeTheEventExistedHandsTheOlderWeeksToTheTravelEvent) {
    {
        // A value that is not a number and a count of zero are both refused with a logged error,
        // and nothing is restored.
        ExpectErrors skipped({"weeks to restore is not an integer", "Restore weeks = 0."});
        EXPECT_FALSE(manager->HandleMultiRestoreParameters({{"travelSouvenir", "x"}}));
        EXPECT_FALSE(manager->HandleMultiRestoreParameters({{"travelSouvenir", "0"}}));
    }
    // The souvenir manager answers only to its own parameter; the travel event's is left alone
    // without an error.
    EXPECT_FALSE(manager->HandleMultiRestoreParameters({{"travel", "3"}}));

    // The weeks handed over need a travel manager with definitions for them. Their ids are 101 to
    // 153, apart from the souvenir weeks at 201 to 253.
    auto travelDefinitions = DataAsset::Create<KivoTravelEventDefinitionCollectionSO>();
    for (int week = 1; week <= 53; ++week) {
        auto definition = DataAsset::Create<KivoTravelEventDefinition>();
        definition->_definitionId = 100 + week;
        travelDefinitions->eventDefinitions.push_back(definition);
    }
    auto* travel = Node::Create("Travel")->AddComponent<KivoTravelEventsManager>();
    travel->SetDefinitions(travelDefinitions);
    // The most recent ended week started on 2024-01-02; the one before it on 2023-12-26.
    At(DateTime(2024, 1, 5, 12, 0, 0));
    // Both managers need the same idea of now, or they would disagree about which weeks have
    // ended.
    travel->latestDateTimeEver = manager->latestDateTimeEver;
    // Three weeks are counted back from the newest ended one. The week of 2024-01-02 stays a
    // souvenir week; those of 2023-12-26 and 2023-12-19 go to the travel manager.
    ASSERT_TRUE(manager->HandleMultiRestoreParameters({{"travelSouvenir", "3"}}));
    const auto souvenirWeeks = manager->travelSouvenirEventArchiveCollection().GetEventArchivesTyped();
    ASSERT_EQ(souvenirWeeks.size(), 1u);
    EXPECT_EQ(souvenirWeeks[0]->startTime(), DateTime(2024, 1, 2));
    // A restored week counts as finished: all 30 deals are done, which gives the third badge.
    EXPECT_EQ(souvenirWeeks[0]->eventProgress(), 30);
    EXPECT_EQ(souvenirWeeks[0]->rewardsStatusTyped()->badgeStatus, Status::ThirdBadge);
    const auto travelWeeks = travel->travelEventArchiveCollection().GetEventArchivesTyped();
    ASSERT_EQ(travelWeeks.size(), 2u);
    // Gathered into a set, so the order in which the archive lists the weeks does not matter.
    std::set<DateTime> starts{travelWeeks[0]->startTime(), travelWeeks[1]->startTime()};
    EXPECT_EQ(starts, (std::set<DateTime>{DateTime(2023, 12, 26), DateTime(2023, 12, 19)}));

    // More badge levels than souvenirs: the week keeps the keychain rather than no souvenir.
    manager->dealsToBadgeStatus = {5, 10, 20, 30};
    At(DateTime(2025, 6, 20, 12, 0, 0));
    // The 30 deals of the restored week reach the fourth level, 30, but there are only three
    // badges, so the status stops at the third.
    ASSERT_TRUE(manager->HandleMultiRestoreParameters({{"travelSouvenir", "1"}}));
    const auto later = manager->travelSouvenirEventArchiveCollection().GetEventArchivesTyped();
    ASSERT_EQ(later.size(), 2u);
    // The archive still holds the week restored earlier; the new one comes last.
    EXPECT_EQ(later.back()->rewardsStatusTyped()->badgeStatus, Status::ThirdBadge);
}

}  // namespace

// These registrations stand at file scope, after the unnamed namespace is closed, and still reach
// the types in it by their plain names. Their bodies are empty because the test types list no
// fields.
REFLECT(VideoAds) {}
REFLECT(EndLogic) {}
REFLECT(ReplayLogic) {}
REFLECT(OneSong) {}
REFLECT(SettingsGameManager) {}
REFLECT(TableGameManager) {}

// ---- the shipped content

namespace {

TEST(SouvenirContent, EveryWeekHasItsSouvenirsAndEveryScheduledObjectiveItsGoalAndTokens) {
    StaticReset::RunAll();
    DesktopPlugins::Install();
    // The roots are made from the source path, so the shipped content is found whatever directory
    // the test runs in. Reload then makes the loader read from the new roots, and both steps are
    // repeated at the end to put the usual ones back.
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    auto definitions =
        DataAsset::Load<KivoTravelSouvenirEventDefinitionCollectionSO>("data/events/souvenir/SouvenirEventDefinitions");
    ASSERT_TRUE(definitions);
    ASSERT_EQ(definitions->eventDefinitions.size(), 53u);
    std::set<int32_t> ids;
    for (const auto& d : definitions->eventDefinitions) {
        // Stops at the first incomplete definition, since the checks after it go through these
        // pointers.
        ASSERT_TRUE(d && d->travelSouvenirEventAssets() && d->GetMapTheme());
        ids.insert(d->definitionId());
        EXPECT_FALSE(d->GetEventName().GetEnglish().empty()) << d->definitionId();
        for (Status s : {Status::FirstBadge, Status::SecondBadge, Status::ThirdBadge})
            EXPECT_TRUE(d->travelSouvenirEventAssets()->GetBadgeSpriteForStatus(s)) << d->definitionId();
        EXPECT_TRUE(d->travelSouvenirEventAssets()->eventHubIcon()) << d->definitionId();
        EXPECT_TRUE(d->travelSouvenirEventAssets()->markerSprite()) << d->definitionId();
        EXPECT_TRUE(d->GetMapTheme()->GetMapThemeMusic().audioClip) << d->definitionId();
    }
    // A repeated id would make the set smaller than the list, so this shows that the 53 ids
    // differ.
    EXPECT_EQ(ids.size(), 53u);

    auto goal = DataAsset::Load<KivoDealObjectiveFindTravelTokenGoal>("data/events/souvenir/FindSouvenirTokens");
    ASSERT_TRUE(goal);
    EXPECT_TRUE(goal->tokenStat());
    auto schedule = DataAsset::Load<KivoTravelSouvenirEventObjectives>("data/events/souvenir/SouvenirEventObjectives");
    ASSERT_TRUE(schedule);
    // One year is scheduled, so by the wrapping of years it serves every calendar year.
    ASSERT_EQ(schedule->GetYearsScheduledCount(), 1);
    ASSERT_EQ(schedule->scheduledObjectives[0].yearObjectives.size(), 53u);
    // The tokens lie only on cards of the 24-card deck.
    const Ids deck{1, 9, 10, 11, 12, 13, 14, 22, 23, 24, 25, 26, 27, 35, 36, 37, 38, 39, 40, 48, 49, 50, 51, 52};
    for (const auto& week : schedule->scheduledObjectives[0].yearObjectives) {
        ASSERT_EQ(week.weekObjectives.size(), 30u);
        for (const auto& objective : week.weekObjectives) {
            ASSERT_TRUE(objective);
            EXPECT_EQ(objective->goalId, goal->goalID());
            const Ids tokens = objective->ParseTokenCards();
            // An unreadable or repeated id drops out when the list is parsed, so this counts the
            // distinct tokens that a player really has to find.
            EXPECT_GE(tokens.size(), 2u) << objective->ToString();
            for (int32_t id : tokens) EXPECT_TRUE(deck.contains(id)) << objective->ToString() << " " << id;
        }
    }
    auto sounds = DataAsset::Load<KivoTravelSouvenirAudioHooks>("data/events/souvenir/SouvenirAudioHooks");
    ASSERT_TRUE(sounds);
    EXPECT_FALSE(sounds->travelSouvenirTokenLand.empty());
    EXPECT_FALSE(sounds->travelSouvenirTokenFlip.empty());
    EXPECT_TRUE(sounds->travelSouvenirEventObjectiveHeaderIntroIn._clip);
    Resources::SetRoots({"content", "build/content"});
    ContentLoader::instance().Reload();
}

}  // namespace

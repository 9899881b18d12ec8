// The tournament hub's bracket: path fills, node states, the champion's podium, the sequencer that
// joins parallel animations, and the banner and versus views, over a stand-in tier.
#include <gtest/gtest.h>
#include <algorithm>
#include "engine/audio/AudioClip.h"
#include "engine/ui/Canvas.h"
#include "support/ui/RecordingAudio.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoPresentation.h"
#include "util/audio/KivoCoreAudioHooks.h"

#include "cardtable/logic/TavoUtil.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyAnnouncementController.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyBannerView.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyBracketViews.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyScreenController.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyStatsController.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyToastController.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyVSView.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyZoomedBracketView.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/leagues/CorvaneLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/ui/hub-views/TavoLeaguesHubLeaderboardLineItemView.h"
#include "support/SummerTimeClock.h"
#include "support/Testing.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/cardlayer/TavoCardLayerHelpers.h"
#include "util/localization/KivoLocalization.h"

// Fixes the size of the bracket the tests count on: four qualifiers of two teams with one player
// each make eight places. One winner from each match leaves four teams, which fill two final
// matches. BuildBracket's eight nodes and the expected path lengths rest on these numbers, so
// change them together.
class HubTourneyDefinition : public TavoTimedTourneyEventDefinition {
    CORVANE_OBJECT(HubTourneyDefinition, TavoTimedTourneyEventDefinition)
  public:
    int GetNumberOfMatchesForQualifier() const override { return 4; }
    int GetNumberOfWinningTeamsPerMatch() const override { return 1; }
    int GetNumberOfPlayersPerTeam() const override { return 1; }
    int GetNumberOfTeamsPerMatch() const override { return 2; }
};
REFLECT(HubTourneyDefinition) {}

// Both overrides do nothing, so no league round is dealt behind a test. Results come in only when
// a test reports them through OnTimedTourneyGameCompleted or writes them into the archive.
class HubTourneyInstance : public TavoTimedTourneyEventInstance {
  public:
    using TavoTimedTourneyEventInstance::TavoTimedTourneyEventInstance;
    void OnNewLeaguesGameStarted() override {}
    void DealNewLeaguesRound() override {}
};

// Answers the manager's questions with fixed values, the user being eligible at any time, and
// makes ShowHubScreenView public so that a test can open the hub by the manager's own route.
class HubTourneyManager : public TavoTimedTourneyManager {
  public:
    using TavoTimedTourneyManager::TavoTimedTourneyManager;
    bool IsUserEligibleToActivateANewEventOfType() override { return true; }
    int GetGamePlacementOnLastTournamentGame() override { return 0; }
    void CancelAndCleanupActiveTournamentGame() override {}
    const TavoIModelRules* GetTournamentRules() override { return nullptr; }
    std::string GetPlayfieldBannerSubText() override { return "sub"; }
    using TavoTimedTourneyManager::ShowHubScreenView;

  protected:
    // An id with no definition gives null instead of a runner. The fixture stores "daily" as the
    // active id, which matches its definition's eventId, so the lookup succeeds there.
    Shared<TavoTimedTourneyEventInstance> CreateRunner(const std::string& eventId) override {
        auto d = GetEventDefinitionById(eventId);
        return d ? MakeShared<HubTourneyInstance>(this, d, scheduleDefinition) : nullptr;
    }
};

namespace {

using Node_ = TavoTimedTourneyBracketNodeView;

// With two stages the path has five steps: two for each stage won and one more for standing at the
// next match. One win of one with the next match shown is 2 + 1, or 3/5, and two wins with the
// podium reached are 5/5. A lost team drops to zero once the next match is shown, but until then
// keeps the step it stood on. Zero stages must give zero, not a division by nothing.
TEST(TourneyPathFill, StepsAreFifthsOfTheWayToThePodiumAndALostTeamShowsNone) {
    struct Case {
        int won, completed, stages;
        bool next;
        float fill;
    } cases[] = {
        {0, 0, 2, true, 1.0f / 5},   // the start: the qualifier reached
        {0, 0, 2, false, 0},         // before the entrance fills it
        {1, 1, 2, true, 3.0f / 5},   // a qualifier won, the final reached
        {2, 2, 2, true, 5.0f / 5},   // the champion on the podium
        {2, 2, 2, false, 4.0f / 5},  // the final won, the podium not yet reached
        {0, 1, 2, true, 0},          // lost, with the next match shown
        {0, 1, 2, false, 1.0f / 5},  // lost, as it stood
        {0, 0, 0, true, 0},          // no bracket at all
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Node_::GetFillValueForStatus(c.won, c.completed, c.stages, c.next), c.fill)
            << c.won << "/" << c.completed << "/" << c.stages << " next " << c.next;
}

// The counter runs on through the four parts, so each expected value includes the calls before it:
// 1, then 2, still 2 after the cleared sequence, and 3 at the end.
TEST(TourneySequencer, CompletesOnceWhenTheLastAnimationEndsEvenWhenAllEndAtOnce) {
    int done = 0;
    Sequencer sync;
    // Both animations end inside Add, before a completion callback exists. OnCompletion must
    // therefore notice that nothing is left to wait for and call back itself.
    sync.Add([](std::function<void()> finished) { finished(); });
    sync.Add([](std::function<void()> finished) { finished(); });
    sync.OnCompletion([&] { ++done; });
    EXPECT_EQ(done, 1);
    sync.IncrementSequence();
    EXPECT_EQ(done, 1) << "a stray call after the end runs nothing";

    // These animations hand over their ends instead of calling them, so the test decides when each
    // one finishes.
    std::vector<std::function<void()>> pending;
    Sequencer later;
    later.Add([&](std::function<void()> finished) { pending.push_back(finished); });
    later.Add([&](std::function<void()> finished) { pending.push_back(finished); });
    later.OnCompletion([&] { ++done; });
    pending[0]();
    EXPECT_EQ(done, 1) << "one animation still runs";
    pending[1]();
    EXPECT_EQ(done, 2);

    Sequencer cleared;
    cleared.Add([&](std::function<void()> finished) { pending.push_back(finished); });
    cleared.OnCompletion([&] { ++done; });
    cleared.Clear();
    // The cleared sequence's end was pushed last, after the two already called, so back() is the
    // one that belongs to it.
    pending.back()();
    EXPECT_EQ(done, 2) << "a cleared sequence never calls back";

    Sequencer empty;
    empty.OnCompletion([&] { ++done; });
    EXPECT_EQ(done, 3) << "nothing to wait for ends at once";
}

// The bracket drops its sequences when its animations are cleared, while the leagues panel may still
// hold the end of one: that end, called later, must find the sequence it belongs to, and do nothing.
TEST(TourneySequencer, ADroppedSequenceOutlivesTheEndsStillHeldAndNeverCallsBack) {
    int done = 0;
    std::function<void()> held;
    Shared<Sequencer> sequence = MakeShared<Sequencer>();
    // A weak pointer watches the sequence without owning it, so whether it has expired tells if
    // some other owner is left.
    std::weak_ptr<Sequencer> watch = sequence.std();
    sequence->Add([&](std::function<void()> finished) { held = std::move(finished); });
    sequence->OnCompletion([&] { ++done; });
    // After the reset the end in held is the one owner left. Clear comes first, because it is what
    // keeps that end from reaching the callback later.
    sequence->Clear();
    sequence.reset();
    EXPECT_FALSE(watch.expired()) << "the end still held keeps its sequence";
    held();
    EXPECT_EQ(done, 0);
    // Letting the end go must free the sequence. If it stayed alive here, the sequence and its own
    // ends would be holding each other.
    held = nullptr;
    EXPECT_TRUE(watch.expired());
}

// Sets up one started tournament for each test: a clock moved by hand, a tier of ten participants,
// a manager on a one-event schedule and a bracket wired by hand. The manager owns the tournament;
// instance and bracket are plain pointers, valid only while the manager and the scene keep what
// they point to. Tests move the tournament on by reporting games to the manager, then ask the
// bracket or a hub to populate itself from the archive.
class TourneyHubTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Static state left by an earlier test goes first, before this test sets its clock and
        // makes its managers.
        StaticReset::RunAll();
        // At seven hours behind UTC, 04:30 on 6 March is 21:30 on 5 March local time, so the local
        // and UTC dates differ. Time stands still until a test calls Advance.
        clock =
            std::make_shared<ManualClock>(DateTime(2024, 3, 6, 4, 30, 0, DateTimeKind::Utc), TimeSpan::FromHours(-7));
        Clock::Set(clock);
        leagues = Node::Create("Leagues")->AddComponent<CorvaneLeaguesManager>();
        // The list is emptied so that the tier holds just the user, placed first, and nine bots
        // with ids 100 to 108. Ten participants are enough for the bracket's eight places, and a
        // later test takes the user from the front of this list.
        leagues->sortedParticipantsInTier.clear();
        leagues->sortedParticipantsInTier.push_back(MakeShared<TavoLeaguesParticipantData>(
            true, 0, TavoLeaguesManager::CreateDefaultHumanParticipantDefinition()));
        for (int i = 0; i < 9; ++i)
            leagues->sortedParticipantsInTier.push_back(MakeShared<TavoLeaguesParticipantData>(
                false, 0, TavoLeaguesParticipantDefinition::Make(100 + i, "Bot")));
        definition = DataAsset::Create<HubTourneyDefinition>();
        definition->eventId = "daily";
        schedule = DataAsset::Create<TavoTimedTourneyScheduleDefinition>();
        schedule->eventDefinition = definition;
        manager = std::make_unique<HubTourneyManager>(schedule);
        // Saving first fills the store with the manager's own values, then the active id is
        // written over them. Loading the result gives the manager an active event without going
        // through its usual way of starting one. The schedule must already name the definition,
        // since CreateRunner looks it up by id.
        KivoDictionaryStorage store;
        manager->SaveMyData(store);
        store.SetString("ACTIVE_", "daily");
        manager->LoadMyData(store);
        // This pointer does not own the tournament. Once the manager drops it at the window's end,
        // only another holder such as an open hub keeps it valid, so the tests that go that far
        // watch it with a weak pointer.
        instance = manager->activeEvent().get();
        const DateTime now = Clock::current().Now();
        // The tournament runs for 24 hours from the clock's present time. It starts before
        // BuildBracket, which hands it to the bracket's Init.
        instance->StartNewEvent(now, now.AddHours(24), now);
        BuildBracket();
    }
    // Takes down whichever clock is set at the end, since some tests put a summer time clock in
    // place of the fixture's.
    void TearDown() override { Clock::Set(nullptr); }

    // A dynamic events collection with an empty configuration, as the game's scene makes one.
    static TavoDynamicEventCollectionManager* MakeCollection() {
        // The node is inactive while the component is added and given its configuration, so the
        // collection becomes active only with that configuration in place.
        Node* events = Node::Create("Events");
        events->SetActive(false);
        auto* collection = events->AddComponent<TavoDynamicEventCollectionManager>();
        collection->configuration = DataAsset::Create<TavoDynamicEventCollectionConfiguration>();
        events->SetActive(true);
        return collection;
    }
    // A second tournament manager on the fixture's schedule, its daily event started now for a day.
    Shared<HubTourneyManager> StartedTourney() const {
        // The collection needs a shared manager, and the fixture's own is held by a unique_ptr.
        // This one takes the same save, overwrite and load route as SetUp. It shares the schedule
        // and definition with the fixture's manager but has its own tournament and archive, so
        // results reported to one do not show in the other.
        auto tourney = MakeShared<HubTourneyManager>(schedule);
        KivoDictionaryStorage store;
        tourney->SaveMyData(store);
        store.SetString("ACTIVE_", "daily");
        tourney->LoadMyData(store);
        const DateTime now = Clock::current().Now();
        tourney->activeEvent()->StartNewEvent(now, now.AddHours(24), now);
        return tourney;
    }

    // Eight team nodes and the podium's, each with a five-step path, a backing image and a group.
    Node_* MakeNode(const std::string& name) {
        Node* n = Node::Create(name);
        n->AddComponent<CanvasGroup>();
        auto* view = n->AddComponent<Node_>();
        view->visibilityGroup = Ref<CanvasGroup>(n->GetComponent<CanvasGroup>());
        // Blue for the user's team and red for an opponent, so that a node's colour tells which
        // side it was given.
        view->appUserTeamColor = Color(0, 0, 1, 1);
        view->opponentTeamColor = Color(1, 0, 0, 1);
        Image* back = Node::Create("back", n)->AddComponent<Image>();
        // The half alpha lets a test see that tinting changes the colour and leaves the image's
        // own transparency alone.
        back->setColor(Color(1, 1, 1, 0.5f));
        view->backingImages = {Ref<Image>(back)};
        Node* pathNode = Node::Create("path", n);
        pathNode->AddComponent<CanvasGroup>();
        auto* path = pathNode->AddComponent<TavoMultiPathFill>();
        path->canvasGroup = Ref<CanvasGroup>(pathNode->GetComponent<CanvasGroup>());
        // Five images, one for each fifth of the fill: two for each of the two stages and one for
        // the start.
        for (int i = 0; i < 5; ++i)
            path->fillPaths.push_back(Ref<Image>(Node::Create("s", pathNode)->AddComponent<Image>()));
        view->multiPath = Ref<TavoMultiPathFill>(path);
        // One face is enough, as the definition puts one player in a team.
        auto* face = Node::Create("p1", n)->AddComponent<TavoTimedTourneyAvatarView>();
        face->avatarIcon = Ref<Image>(Node::Create("avatar", &face->node())->AddComponent<Image>());
        view->players = {Ref<TavoTimedTourneyAvatarView>(face)};
        return view;
    }
    void BuildBracket() {
        Node* root = Node::Create("Bracket");
        bracket = root->AddComponent<TavoTimedTourneyZoomedBracketView>();
        for (int i = 0; i < 8; ++i) bracket->nodeViews.push_back(Ref<Node_>(MakeNode("n" + std::to_string(i))));
        // The podium is built like any other node and carries the final view besides. It is not
        // put in nodeViews, so loops over the team nodes leave it out.
        Node_* podium = MakeNode("podium");
        auto* final = podium->node().AddComponent<TavoTimedTourneyBracketFinalView>();
        final->nodeView = Ref<Node_>(podium);
        bracket->finalView = Ref<TavoTimedTourneyBracketFinalView>(final);
        // Init comes last, when the nodes and the final view it works with are in place.
        bracket->Init(manager.get(), instance);
    }
    TavoTimedTourneyProgressArchive& archive() { return instance->GetTypedProgressArchive(); }
    Node_* podium() { return bracket->finalView->nodeView.get(); }
    // The user's team is the first team of the first qualifier and teams[1] of that match is its
    // opponent. The node is looked up by team, so the bracket must have been populated first.
    Node_* UserNode() { return bracket->GetNodeForTeam(archive().allStages[0][0].teams[0].get()); }

    std::shared_ptr<ManualClock> clock;
    TavoLeaguesManager* leagues = nullptr;
    Shared<HubTourneyDefinition> definition;
    Shared<TavoTimedTourneyScheduleDefinition> schedule;
    std::unique_ptr<HubTourneyManager> manager;
    TavoTimedTourneyEventInstance* instance = nullptr;
    TavoTimedTourneyZoomedBracketView* bracket = nullptr;
};

// Plays the tournament through with two wins, populating the bracket again after each report,
// since the nodes are read only after they have been told to follow the archive.
TEST_F(TourneyHubTest, EachTeamKeepsItsNodeAndItsPathFollowsTheUsersMatches) {
    bracket->PopulateAsCurrentState();
    ASSERT_NE(UserNode(), nullptr);
    EXPECT_EQ(UserNode(), bracket->nodeViews[0].get()) << "teams take nodes in bracket order";
    for (const auto& node : bracket->nodeViews) EXPECT_FLOAT_EQ(node->fillValue(), 1.0f / 5);
    EXPECT_FLOAT_EQ(podium()->visibilityGroup->alpha(), 0) << "no champion yet";

    ASSERT_EQ(archive().allStages.size(), 2u);
    EXPECT_EQ(archive().allStages[1].size(), 2u) << "eight players: four qualifiers feed two final matches";
    for (const auto& node : bracket->nodeViews) EXPECT_NE(node->team, nullptr) << "every node holds a player";

    // One report settles the whole stage: the user's match as given and the other three qualifiers
    // as well. That is why the counts below find four winners at (2 + 1)/5 and four losers at
    // zero.
    manager->OnTimedTourneyGameCompleted(true);
    bracket->PopulateAsCurrentState();
    EXPECT_FLOAT_EQ(UserNode()->fillValue(), 3.0f / 5);
    const Team* beaten = archive().allStages[0][0].teams[1].get();
    EXPECT_FLOAT_EQ(bracket->GetNodeForTeam(beaten)->fillValue(), 0) << "a team that lost shows no path";
    int through = 0, out = 0;
    for (const auto& node : bracket->nodeViews) {
        if (node->fillValue() == 3.0f / 5) ++through;
        if (node->fillValue() == 0) ++out;
    }
    EXPECT_EQ(through, 4) << "each qualifier's winner reaches the final";
    EXPECT_EQ(out, 4);

    // Before the advancement the user's node stands where it did before the match was decided.
    bracket->PopulateAsBeforeAdvancement();
    EXPECT_FLOAT_EQ(UserNode()->fillValue(), 1.0f / 5);

    // The second win completes the last of the two stages, so the user's team is now the champion
    // and moves from its own node to the podium.
    manager->OnTimedTourneyGameCompleted(true);
    bracket->PopulateAsCurrentState();
    EXPECT_EQ(podium()->team.get(), archive().allStages[0][0].teams[0].get()) << "the user's team stands on the podium";
    EXPECT_FLOAT_EQ(podium()->visibilityGroup->alpha(), 1);
    EXPECT_FLOAT_EQ(podium()->fillValue(), 5.0f / 5);
    EXPECT_FLOAT_EQ(UserNode()->visibilityGroup->alpha(), 0) << "its own node gives way to the podium";
    EXPECT_FLOAT_EQ(UserNode()->pathAlpha(), 0) << "and its path, start dot included, goes with it";
}

TEST_F(TourneyHubTest, AForfeitedTournamentHasNoChampionAndItsHubStillOpens) {
    // The bracket is filled first, and the faces are checked to be showing, so that the empty
    // state below has something to clear.
    bracket->PopulateAsCurrentState();
    auto faceShown = [](const Node_& node) { return node.players[0]->avatarIcon->node().activeSelf(); };
    for (const auto& node : bracket->nodeViews) ASSERT_TRUE(faceShown(*node));

    // Nothing drawn: every place stands empty and dimmed, with no face left from the bracket before.
    archive().allStages.clear();
    // With the forfeit set, a record that has no stages counts as completed. The bracket must then
    // cope with having neither teams nor a winner to look up.
    archive().didForfeitTournament = true;
    ASSERT_TRUE(archive().IsCompleted());
    bracket->PopulateAsCurrentState();
    // The immediate animations run over the empty bracket too, so neither they nor the populating
    // may bring back a path or a face.
    bracket->DoImmediateAnimations();
    for (const auto& node : bracket->nodeViews) {
        EXPECT_EQ(node->team, nullptr);
        EXPECT_FALSE(faceShown(*node)) << node->node().name();
        EXPECT_FLOAT_EQ(node->multiPath->canvasGroup->alpha(), 0) << "no path to climb";
        EXPECT_FLOAT_EQ(node->fillValue(), 0);
    }
    EXPECT_EQ(podium()->team, nullptr);
    EXPECT_FLOAT_EQ(podium()->visibilityGroup->alpha(), 0);

    // A stage without a winner (a damaged record) is no champion either.
    archive().allStages = {Stage(1), Stage(1)};
    bracket->PopulateAsCurrentState();
    EXPECT_EQ(podium()->team, nullptr);
}

TEST_F(TourneyHubTest, NodesWearTheirTeamsColourAndKeepTheirImagesAlpha) {
    Node_* node = bracket->nodeViews[1].get();
    // A reference, so each check below reads the colour the image has at that moment.
    const Image& back = *node->backingImages[0];
    node->SetTeam(archive().allStages[0][0].teams[1]);
    EXPECT_EQ(back.color(), Color(1, 0, 0, 0.5f));
    node->SetTeam(archive().allStages[0][0].teams[0]);
    EXPECT_EQ(back.color(), Color(0, 0, 1, 0.5f));
    // The node is turned red again before its team is taken away. Without this step it would still
    // be blue from the user's team, and the last check would pass even if SetTeam(nullptr) changed
    // nothing.
    node->SetTeam(archive().allStages[0][0].teams[1]);
    node->SetTeam(nullptr);
    EXPECT_EQ(back.color(), Color(0, 0, 1, 0.5f)) << "an empty node wears the user's colour";
}

TEST_F(TourneyHubTest, ClearingTheBracketDropsARunningStoryWithoutCallingItsEnd) {
    // Losing the qualifier gives the story something to tell. The bracket is then set back to the
    // state before the advancement, so the losers' paths are still there to drain.
    manager->OnTimedTourneyGameCompleted(false);
    ASSERT_TRUE(archive().IsTournamentLoser());
    bracket->PopulateAsBeforeAdvancement();
    int done = 0;
    // The losers' paths drain on tweens: the story waits on them.
    bracket->DoInFlowAnimations([&] { ++done; });
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(bracket->activeTweens.empty());
    // Sequences, timers and tweens are kept in separate lists and all three must end empty. The
    // story's completion callback must stay silent, as a caller would take it for a story that had
    // run to its end.
    bracket->ClearAndSuspendAllAnimations();
    EXPECT_TRUE(bracket->activeSequences.empty());
    EXPECT_TRUE(bracket->activeTimers.empty());
    EXPECT_TRUE(bracket->activeTweens.empty());
    EXPECT_EQ(done, 0) << "a dropped story never reports its end";
}

// A delayed step that fires, and one dropped with the bracket's animations, each let go of their
// timer: none may keep itself alive.
TEST_F(TourneyHubTest, ADelayedStepLetsGoOfItsTimerWhenItFiresOrIsDropped) {
    auto* timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
    int fired = 0;
    bracket->PlayWithDelay(0.5f, [&] { ++fired; });
    bracket->PlayWithDelay(30.0f, [&] { ++fired; });
    ASSERT_EQ(bracket->activeTimers.size(), 2u);
    // The weak pointers are taken while both timers are in the list, in the order the steps were
    // added. They show later whether anything still owns the timers.
    std::weak_ptr<KivoTimerBase> soon = bracket->activeTimers[0].std(), late = bracket->activeTimers[1].std();
    // Sixty frames of 1/60 make about one second, past the half-second step and far short of the
    // thirty-second one. One timer therefore fires and leaves the list, and one remains.
    for (int i = 0; i < 60; ++i) timers->DoUpdate({1.0f / 60, 1.0f / 60});
    EXPECT_EQ(fired, 1);
    ASSERT_EQ(bracket->activeTimers.size(), 1u);
    bracket->ClearAndSuspendAllAnimations();
    // A few more frames let the timer manager run after the clearing. A timer expires only when
    // neither the bracket, the timer manager nor its own callback holds it any longer.
    for (int i = 0; i < 3; ++i) timers->DoUpdate({1.0f / 60, 1.0f / 60});
    EXPECT_EQ(fired, 1) << "a dropped step never runs";
    EXPECT_TRUE(soon.expired());
    EXPECT_TRUE(late.expired());
}

TEST_F(TourneyHubTest, ABannerStateOutsideWinnerAndLoserCompletesAtOnce) {
    auto* banner = Node::Create("Banner")->AddComponent<TavoTimedTourneyBannerView>();
    int done = 0;
    // Seven is neither Winner nor Loser, so there is no banner to play. The callback must come all
    // the same, or whatever waits for the banner would wait for ever.
    banner->ShowState(static_cast<TavoTimedTourneyBannerView::State>(7), [&] { ++done; });
    EXPECT_EQ(done, 1);
    banner->ShowState(TavoTimedTourneyBannerView::State::Winner, [&] { ++done; });
    EXPECT_EQ(done, 2) << "without an animator the winner's banner ends at once";
}

// The hub's layouts set the bracket at different heights; the ribbon must cover the stand in each.
TEST_F(TourneyHubTest, TheBannersRibbonLiesAcrossTheStandWhereverTheLayoutPutsIt) {
    // Each node is made with a RectTransform in place of the plain transform, since placing the
    // ribbon depends on sizes and anchored positions.
    const TypeInfo* rect = &RectTransform::StaticType();
    Node* screen = Node::Create("Screen", nullptr, rect);
    screen->transformAs<RectTransform>()->setSizeDelta({1000, 2000});
    auto* banner = Node::Create("Banner", screen, rect)->AddComponent<TavoTimedTourneyBannerView>();
    auto* ribbon = Node::Create("ribbon", &banner->node(), rect)->transformAs<RectTransform>();
    ribbon->setSizeDelta({800, 300});
    ribbon->setAnchoredPosition({30, 200});
    banner->ribbon = Ref<RectTransform>(ribbon);
    Node* hub = Node::Create("Hub", screen, rect);
    // The stand sits under a scaled parent and the ribbon does not, so their local positions
    // cannot simply be copied across. Moving the stand from 120 to 380 in the hub moves it 260 ×
    // 0.74, or 192.4, on the screen.
    hub->transform().setLocalScale(Vector3(0.74f, 0.74f, 1));
    auto* stand = Node::Create("stand", hub, rect)->transformAs<RectTransform>();
    stand->setSizeDelta({540, 220});
    // Corners 0, 1 and 2 are the bottom left, top left and top right, so 0 and 2 give the middle
    // across and 0 and 1 the middle in height.
    auto middle = [](const RectTransform& r) {
        const auto c = r.GetWorldCorners();
        return Vector2{(c[0].x + c[2].x) / 2, (c[0].y + c[1].y) / 2};
    };
    // The same banner is placed three times without a reset, so each placing must be worked out
    // from the stand and not added to the one before. The last height is negative, which makes the
    // ribbon move down past its parent's middle.
    for (const float standY : {380.0f, 120.0f, -250.0f}) {
        SCOPED_TRACE(standY);
        stand->setAnchoredPosition({-100, standY});
        banner->PlaceOver(*stand);
        EXPECT_NEAR(middle(*ribbon).y, middle(*stand).y, 0.01f);
        EXPECT_NEAR(ribbon->anchoredPosition().x, 30, 0.01f) << "the ribbon keeps its place across";
    }
}

TEST_F(TourneyHubTest, SkippingTheVersusIntroStillCallsIdleOnceBeforeTheEnd) {
    auto* vs = Node::Create("Versus")->AddComponent<TavoTimedTourneyVSView>();
    std::vector<std::string> calls;
    vs->ShowPlayfieldState([&] { calls.push_back("idle"); }, [&] { calls.push_back("done"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"idle", "done"}));
    // Skip takes no callbacks, so it must use those given to ShowPlayfieldState. The list is
    // emptied first so that it holds Skip's calls alone, and comparing whole lists checks both
    // their order and that each came once.
    calls.clear();
    vs->Skip();
    EXPECT_EQ(calls, (std::vector<std::string>{"idle", "done"}));
}

TEST_F(TourneyHubTest, TheHubsButtonsAndWordsFollowTheBracket) {
    Node* root = Node::Create("Hub");
    auto* hub = root->AddComponent<TavoTimedTourneyScreenElement>();
    // Makes a button under the hub's root with a label of its own, because the hub writes on the
    // play button's label.
    auto button = [root](const char* name) {
        auto* b = Node::Create(name, root)->AddComponent<KivoTMPButton>();
        b->label = Ref<Label>(Node::Create("label", &b->node())->AddComponent<Label>());
        return Ref<KivoTMPButton>(b);
    };
    hub->playButton = button("play");
    hub->doneButton = button("done");
    hub->replayButton = button("replay");
    hub->descriptionLabel = Ref<Label>(Node::Create("description", root)->AddComponent<Label>());
    hub->timerLabel = Ref<Label>(Node::Create("timer", root)->AddComponent<Label>());
    auto tavo = [](const char* key) { return KivoLocalization::Get(LocKey::TavoKey(key)); };

    // The buttons and labels are wired before Init, which already sets their visibility and words
    // for a tournament with no match played.
    hub->Init(manager.get(), instance, TavoTimedTourneyEventDefinition::ENTRY_POINT_LOCATION_PLAY_MENU, nullptr);
    EXPECT_TRUE(hub->playButton->node().activeSelf());
    EXPECT_FALSE(hub->doneButton->node().activeSelf());
    EXPECT_FALSE(hub->replayButton->node().activeSelf()) << "no rewarded replay without the manager's leave";
    EXPECT_EQ(hub->descriptionLabel->text(), tavo("Tavo_TTO_HUB_DES_START_DEFAULT"));
    EXPECT_EQ(hub->playButton->label->text(),
              KivoLocalization::Get(LocKey::TavoKey("Tavo_TTO_HUB_ACTION_BUTTON_PLAY"),
                                    archive().GetTitleForCurrentOrNextMatchWithoutTournamentTitle()));

    // No game is really entered here, so the flag that entering one would leave is written by
    // hand. The two reports that follow win the qualifier and the final, and the hub shows nothing
    // of them until it is populated again.
    archive().didEnterAnyTournamentGame = true;
    manager->OnTimedTourneyGameCompleted(true);
    manager->OnTimedTourneyGameCompleted(true);
    hub->PopulateWithArchive(archive());
    EXPECT_FALSE(hub->playButton->node().activeSelf());
    EXPECT_TRUE(hub->doneButton->node().activeSelf());
    EXPECT_EQ(hub->descriptionLabel->text(),
              KivoLocalization::Get(LocKey::TavoKey("Tavo_TTO_HUB_DES_COMPLETED_WON"), "1"))
        << "the tournament just won counts";
    // Passing true asks for the words as they stood before the advancement. They go back to the
    // starting description although the archive already holds the win.
    hub->UpdateDescriptionLabel(true);
    EXPECT_EQ(hub->descriptionLabel->text(), tavo("Tavo_TTO_HUB_DES_START_DEFAULT"))
        << "before the advancement the hub does not tell the end yet";
    // With false the buttons are held back whatever the record says, so even Done, which the
    // finished tournament calls for, goes away.
    hub->RefreshButtonsVisibilityWithCanShow(false);
    EXPECT_FALSE(hub->doneButton->node().activeSelf());
}

TEST_F(TourneyHubTest, TheCountdownIsWrittenOnceAMinuteAndOnceAtZero) {
    auto* hub = Node::Create("Hub")->AddComponent<TavoTimedTourneyScreenElement>();
    hub->timerLabel = Ref<Label>(Node::Create("timer", &hub->node())->AddComponent<Label>());
    hub->Init(manager.get(), instance, TavoTimedTourneyEventDefinition::ENTRY_POINT_LOCATION_PLAY_MENU, nullptr);
    // The frame's own times stay at zero. The countdown reads the clock, so Advance alone moves
    // it.
    const KivoTimeVals frame{};
    clock->Advance(TimeSpan::FromSeconds(10));  // 23:59:50 left
    hub->DoUpdate(frame);
    EXPECT_NE(hub->timerLabel->text(), "");
    // A marker text shows whether the hub wrote to the label. At 23:59:50 and then 23:59:30 the
    // whole minutes left are the same, 1439, so the marker stays. Sixty seconds later 23:58:30 is
    // left, minute 1438, and the label is written again.
    hub->timerLabel->setText("kept");
    clock->Advance(TimeSpan::FromSeconds(20));
    hub->DoUpdate(frame);
    EXPECT_EQ(hub->timerLabel->text(), "kept") << "the same minute is not written again";
    clock->Advance(TimeSpan::FromSeconds(60));
    hub->DoUpdate(frame);
    EXPECT_NE(hub->timerLabel->text(), "kept");

    // Twenty-five hours on, the 24-hour window is well past. The remaining minutes are held at
    // zero instead of going negative, and the flag records that the zero has been written.
    clock->Advance(TimeSpan::FromHours(25));
    hub->DoUpdate(frame);
    const std::string zero = hub->timerLabel->text();
    EXPECT_EQ(hub->doUpdate_RemainingMinutesLastTimerUpdate, 0);
    EXPECT_TRUE(hub->doUpdate_DidUpdateTimerToAllZeros);
    hub->timerLabel->setText("kept");
    // Three minutes would change the minute count of a running countdown, so the marker staying
    // shows that the flag stops the writing.
    clock->Advance(TimeSpan::FromMinutes(3));
    hub->DoUpdate(frame);
    EXPECT_EQ(hub->timerLabel->text(), "kept") << "zero is written once";
}

// At 01:30 on the night London's clocks go back, first time round, a tournament ending at 03:00 has
// two and a half hours left, not the hour and a half the later reading of 01:30 leaves.
TEST_F(TourneyHubTest, TheCountdownIsRightTheFirstTimeTheRepeatedHourRuns) {
    // London's clocks go back at 01:00 UTC, so 00:30 UTC is still 01:30 summer time. The end at
    // 03:00 local falls after the change and is 03:00 UTC, which leaves 2 hours 30 minutes.
    Clock::Set(SummerTimeClock::LondonAutumn(DateTime(2027, 10, 31, 0, 30, 0, DateTimeKind::Utc)));
    const DateTime now = Clock::current().Now();
    instance->StartNewEvent(now, DateTime(2027, 10, 31, 3, 0, 0, DateTimeKind::Local), now);
    auto* hub = Node::Create("Hub")->AddComponent<TavoTimedTourneyScreenElement>();
    hub->timerLabel = Ref<Label>(Node::Create("timer", &hub->node())->AddComponent<Label>());
    hub->Init(manager.get(), instance, TavoTimedTourneyEventDefinition::ENTRY_POINT_LOCATION_PLAY_MENU, nullptr);
    hub->DoUpdate(KivoTimeVals{});
    // The expected text comes from a formatter and is searched for inside the label, so the check
    // does not depend on the words round the time.
    const std::string left = TavoUtil::GetTimeUntilCurrentEndFormattedText_DayHourMinFlexible(TimeSpan(2, 30, 0));
    EXPECT_NE(hub->timerLabel->text().find(left), std::string::npos) << hub->timerLabel->text();
    EXPECT_FALSE(hub->doUpdate_DidUpdateTimerToAllZeros);
}

// Half past midnight on a night the clocks change, a tournament ending at the next midnight: the
// announcement tells the real time left, not the clock faces' 23:30. The last case is the first
// run of London's repeated hour, whose local time names a moment an hour later too.
TEST_F(TourneyHubTest, TheAnnouncementTellsTheRealTimeLeftOverASummerTimeChange) {
    // Worked in UTC, New York runs from 05:30 to 04:00 the next day, 22:30 in all, an hour having
    // been skipped. London from 23:30 on the 30th to midnight as the 1st begins is 24:30, with the
    // hour that is repeated. Started an hour later, at 00:30 on the 31st, it is 23:30.
    struct Case {
        const char* name;
        std::shared_ptr<SummerTimeClock> zone;
        DateTime end;
        TimeSpan left;
    } cases[] = {
        {"New York, forward", SummerTimeClock::NewYorkSpring(DateTime(2027, 3, 14, 5, 30, 0, DateTimeKind::Utc)),
         DateTime(2027, 3, 15, 0, 0, 0, DateTimeKind::Local), TimeSpan(22, 30, 0)},
        {"London, back", SummerTimeClock::LondonAutumn(DateTime(2027, 10, 30, 23, 30, 0, DateTimeKind::Utc)),
         DateTime(2027, 11, 1, 0, 0, 0, DateTimeKind::Local), TimeSpan(24, 30, 0)},
        {"London, repeated hour", SummerTimeClock::LondonAutumn(DateTime(2027, 10, 31, 0, 30, 0, DateTimeKind::Utc)),
         DateTime(2027, 11, 1, 0, 0, 0, DateTimeKind::Local), TimeSpan(23, 30, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The zone's clock must be set before now is read, as the present time comes from it. The
        // one instance is started afresh for each case.
        Clock::Set(c.zone);
        const DateTime now = Clock::current().Now();
        instance->StartNewEvent(now, c.end, now);
        auto* element = Node::Create("Announcement")->AddComponent<TavoTimedTourneyAnnouncementElement>();
        element->timeLeftText = Ref<Label>(Node::Create("left", &element->node())->AddComponent<Label>());
        element->Populate(instance, {}, {}, true);
        const std::string left = TavoUtil::GetTimeUntilCurrentEndFormattedText_DayHourMinFlexible(c.left);
        EXPECT_NE(element->timeLeftText->text().find(left), std::string::npos) << element->timeLeftText->text();
    }
}

// At the window's end the manager finishes the tournament and drops it in the same pass; a hub still
// open on it goes on asking it each frame, and tells the user once that it ended.
TEST_F(TourneyHubTest, AnOpenHubKeepsItsTournamentWhenTheManagerDropsItAtTheWindowsEnd) {
    auto* hub = Node::Create("Hub")->AddComponent<TavoTimedTourneyScreenElement>();
    hub->Init(manager.get(), instance, TavoTimedTourneyEventDefinition::ENTRY_POINT_LOCATION_PLAY_MENU, nullptr);
    // Taken while the manager still has the tournament, and without owning it, so that after the
    // drop it tells whether the hub is what keeps it alive.
    std::weak_ptr<TavoTimedTourneyEventInstance> shown = manager->activeEvent().std();
    clock->Advance(TimeSpan::FromHours(25));
    manager->AttemptToAddAndUpdateAllEventStates(Clock::current().Now(), true);
    ASSERT_EQ(manager->focusedEvent(), nullptr) << "finished and removed at once";
    ASSERT_FALSE(shown.expired()) << "the hub still shows it";
    // The first frame after the end finds the window over and records that the user was told. The
    // second must get through with the record already marked and the manager no longer holding the
    // tournament.
    hub->DoUpdate(KivoTimeVals{});
    EXPECT_TRUE(shown.lock()->GetTypedProgressArchive().hasShownExpirationPopup);
    hub->DoUpdate(KivoTimeVals{});
    Destroy(&hub->node());
    // The node goes at the end of the frame, not at the call to Destroy, so the frame is ended
    // before the tournament is checked to be gone.
    SceneManager::instance().EndOfFrame();
    EXPECT_TRUE(shown.expired()) << "let go of with the hub";
}

// The hub comes in with the tournament's own sounds only, also when its layout slides in: the view
// stack's sound for a window coming in is left out.
TEST_F(TourneyHubTest, TheHubComesInWithoutTheViewStacksWindowSound) {
    // The shipped layouts are loaded from the source tree. The roots are shared by the whole
    // process, so the test puts back the usual ones when it ends.
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    auto* tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
    tweens->DoFirstUpdate();
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<KivoUIManagerBase>();
    ui->DoFirstUpdate();
    auto* audio = Node::Create("Audio")->AddComponent<RecordingAudio>();
    // The sound is given a short silent clip made here, so the count does not depend on a shipped
    // recording.
    audio->hooks->windowInSound._clip = AudioClip::Create("in", std::vector<int16_t>(64, 0), 1, 8000);
    auto sliding = DataAsset::Load<KivoPresentationParams>("ui/views/MessageBoxPresentation");
    ASSERT_TRUE(sliding);

    // Any other sliding view comes in with the sound.
    auto* stats = ui->InstantiateMultiLayoutUI<TavoTimedTourneyStatsController>("dynamicevents/tourney/StatsPopup");
    ASSERT_NE(stats, nullptr);
    ui->ShowView(stats);
    // This first view proves that the sound is recorded at all. Without it, a count that never
    // rose would say nothing about the hub.
    ASSERT_EQ(audio->Times(audio->hooks->windowInSound), 1);

    auto* hub = ui->InstantiateMultiLayoutUI<TavoTimedTourneyScreenController>("dynamicevents/tourney/Screen");
    ASSERT_NE(hub, nullptr);
    // Each layout gets the sliding presentation, so it applies whichever one the window shape
    // picks. It has to be set before the hub is shown.
    hub->ForEachLayout([&](TavoTimedTourneyScreenElement& e) { e.presentationParams = sliding; });
    manager->ShowHubScreenView(hub);
    EXPECT_TRUE(ui->IsViewDisplayed(hub));
    EXPECT_EQ(audio->Times(audio->hooks->windowInSound), 1);
    // The scene is cleared while the roots its views came from are still set, and only then are
    // the roots changed back.
    SceneManager::instance().Reset();
    Resources::SetRoots({"content", "build/content"});
    ContentLoader::instance().Reload();
}

// The new-tournament toast flies to the Play button with its sound; with no Play button to fly to, it
// ends without the sound of a flight.
TEST_F(TourneyHubTest, AToastWithNoPlayButtonToReachEndsWithoutTheFlightsSound) {
    auto* audio = Node::Create("Audio")->AddComponent<RecordingAudio>();
    // The sound has a clip, so if it were played it would be counted. The zero below then comes
    // from the flight not starting.
    audio->hooks->newGoalsFlyUp._clip = AudioClip::Create("up", std::vector<int16_t>(64, 0), 1, 8000);
    auto* toast =
        Node::Create("Toast", nullptr, &RectTransform::StaticType())->AddComponent<TavoTimedTourneyToastElement>();
    // Set by hand as for a toast in the middle of its animation, so that the move ending it can be
    // seen in the flag turning false.
    toast->animating = true;
    toast->DoMoveToGoalButtonAnimation();
    EXPECT_FALSE(toast->animating) << "nothing to fly to: the toast ends";
    EXPECT_EQ(audio->Times(audio->hooks->newGoalsFlyUp), 0);
}

// The announcement may stand past the window's end, when the manager finishes the tournament and
// drops it in the same pass; its opt-out box still asks the tournament's manager on a tap.
TEST_F(TourneyHubTest, AStandingAnnouncementKeepsItsTournamentForItsOptOutBox) {
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    auto* ui = root->AddComponent<KivoUIManagerBase>();
    // The root is named by hand as the place for views, as this test does not run the UI manager's
    // first update.
    ui->uiRoot = Ref<RectTransform>(root->transformAs<RectTransform>());
    auto* popup =
        ui->InstantiateMultiLayoutUI<TavoTimedTourneyAnnouncementController>("dynamicevents/tourney/Announcement");
    ASSERT_NE(popup, nullptr);
    popup->Populate(instance, {}, true, {});
    TavoTimedTourneyAnnouncementElement* shownLayout = popup->currentlyDisplayedElement();
    ASSERT_TRUE(shownLayout && shownLayout->eventSuppressionButton && shownLayout->eventSuppressionCheckmark);
    ASSERT_TRUE(shownLayout->eventSuppressionContainer->activeSelf());
    // The first tap opts out while the manager still has the tournament. It shows that the box
    // works and leaves a state for the later tap to turn round.
    shownLayout->eventSuppressionButton->onClick.Invoke();
    ASSERT_FALSE(manager->AreEventsViewable());

    std::weak_ptr<TavoTimedTourneyEventInstance> shown = manager->activeEvent().std();
    clock->Advance(TimeSpan::FromHours(25));
    manager->AttemptToAddAndUpdateAllEventStates(Clock::current().Now(), true);
    ASSERT_EQ(manager->focusedEvent(), nullptr) << "finished and removed at once";
    ASSERT_FALSE(shown.expired()) << "the announcement still stands on it";
    // The manager has let go of the tournament by now, so the tap can reach the manager only
    // through what the announcement itself holds. It opts back in, which must both make events
    // viewable and take the checkmark off.
    shownLayout->eventSuppressionButton->onClick.Invoke();
    EXPECT_TRUE(manager->AreEventsViewable()) << "the box still reaches the manager";
    EXPECT_FALSE(shownLayout->eventSuppressionCheckmark->activeSelf());

    Destroy(&popup->node());
    SceneManager::instance().EndOfFrame();
    EXPECT_TRUE(shown.expired()) << "let go of with the announcement";
    Resources::SetRoots({"content", "build/content"});
    ContentLoader::instance().Reload();
}

// The card-game layer's toasts wait while the tournament's banner stands over the table.
TEST_F(TourneyHubTest, ToastsWaitWhileTheBannerShows) {
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    auto* ui = root->AddComponent<KivoUIManagerBase>();
    ui->uiRoot = Ref<RectTransform>(root->transformAs<RectTransform>());
    TavoDynamicEventCollectionManager* collection = MakeCollection();
    Shared<HubTourneyManager> registered = StartedTourney();
    collection->AddEventManager(registered);
    auto* toasts = Node::Create("Toasts")->AddComponent<TavoToastManager>();
    // Toasts are allowed with the tournament registered and running, so the refusal further down
    // is due to the banner and not to the tournament itself.
    EXPECT_TRUE(toasts->CanShowToast());
    // The tournament was started before this, but the definition is shared through the schedule,
    // so the registered manager finds the banner's template when it comes to show it.
    definition->eventBannerView = Template::Load("dynamicevents/tourney/Banner");
    ASSERT_TRUE(definition->eventBannerView);
    registered->ShowEventBanner(static_cast<int>(TavoTimedTourneyBannerView::State::Winner), {});
    ASSERT_TRUE(registered->IsAnyBannerVisible());
    EXPECT_FALSE(toasts->CanShowToast());
    // Toasts must be allowed again straight after the clearing, with no frame run in between.
    registered->ClearEventBanner(true);
    EXPECT_TRUE(toasts->CanShowToast());
}

}  // namespace

// The leagues hub's rows mark the current tournament's champion while the tournament is registered.
TEST_F(TourneyHubTest, ALeaguesHubRowMarksTheTournamentsChampion) {
    TavoDynamicEventCollectionManager* collection = MakeCollection();
    Shared<HubTourneyManager> registered = StartedTourney();

    Node* rowNode = Node::Create("row", nullptr, &RectTransform::StaticType());
    auto* row = rowNode->AddComponent<TavoLeaguesHubLeaderboardLineItemView>();
    Node* mark = Node::Create("winner", rowNode);
    row->tournamentWinnerContainer = Ref<Node>(mark);
    const auto& user = leagues->sortedParticipantsInTier.front();
    // A reference into the tournament's own record, so the later changes to it are what the row
    // reads on its next Populate.
    TavoTimedTourneyProgressArchive& record = registered->activeEvent()->GetTypedProgressArchive();
    ASSERT_FALSE(record.allStages.empty());
    // Two stages completed and both won make the user champion without a game being played. This
    // is written before the manager is registered, so the first check fails to mark the row only
    // because no tournament can be found.
    record.numberOfStagesCompleted = record.numberOfStagesWon = 2;
    row->Populate(nullptr, user);
    EXPECT_FALSE(mark->activeSelf()) << "no tournament registered";

    collection->AddEventManager(registered);
    row->Populate(nullptr, user);
    EXPECT_TRUE(mark->activeSelf());
    // Two stages completed but one won means the user was beaten. The mark showing from the
    // Populate before must be taken off again, as rows are filled more than once.
    record.numberOfStagesWon = 1;
    row->Populate(nullptr, user);
    EXPECT_FALSE(mark->activeSelf()) << "lost a stage";
}

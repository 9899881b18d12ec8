/*
 * Checks what the podium's standings page, results banner and history chart show for known scores,
 * mostly on hand-built nodes. The hop and banner tests share one race with fixed bot scores, so
 * the user's crowns alone decide their place. A test sets the place last seen, asks the view or
 * banner to prepare itself, checks the starting stands, then runs the hops and checks the final
 * ones. Two tests load shipped templates to check their layout, and the chart and crown count
 * tests mainly check plain calculations. The last test follows who keeps a finished race alive.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PodiumFixture.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionHistoryScreenContentView.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionResultsBanner.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionScreenContentView.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionStandView.h"
#include "dynamicevents/ui/TavoDynamicEventResultsBannerController.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenManager.h"
#include "util/localization/KivoLocalization.h"

using namespace podium_test;
using View = TavoPodiumCompetitionScreenContentView;
using Chart = TavoPodiumCompetitionHistoryChartView;

namespace {

// A standings page of fifteen stands without layout or animator, so each hop lands at once.
class PodiumHopTest : public PodiumTest {
  protected:
    void SetUp() override {
        PodiumTest::SetUp();
        // This member holds a share of the race for the whole test, while the view is handed a
        // plain pointer.
        event = Start();
        ASSERT_TRUE(event);
        Node* page = Node::Create("page");
        view = page->AddComponent<View>();
        view->eventInstance = event.get();
        for (int i = 0; i < 15; ++i) {
            Node* standNode = Node::Create("stand" + std::to_string(i + 1));
            auto* stand = standNode->AddComponent<TavoPodiumCompetitionStandView>();
            Node* avatarNode = Node::Create("participant");
            avatarNode->SetParent(standNode, false);
            stand->participantView = Ref<TavoPodiumCompetitionParticipantView>(
                avatarNode->AddComponent<TavoPodiumCompetitionParticipantView>());
            // Stand ranks count from 1 while activePodiums counts from 0, so the 9th place is
            // index 8 in the checks below.
            stand->SetStandRank(i + 1);
            view->activePodiums.push_back(stand);
        }
        // Bot n has (15 - n) hundred crowns: bot 1 leads.
        auto& archive = event->GetTypedProgressArchive();
        // Scores run from 1400 for bot 1 down to 100 for bot 14, and the user starts below them
        // all. An amount ending in 50 therefore falls between two bots: 1050 lies between bot 4's
        // 1100 and bot 5's 1000, which is 5th place.
        for (int id = 1; id < 15; ++id) Bot(archive, id).collectionAmount = (15 - id) * 100;
    }
    TavoPodiumCompetitionProgressArchive& Archive() { return event->GetTypedProgressArchive(); }
    // Records the current places as already seen, so that a hop comes only from what a test
    // changes afterwards. Called before the user's crowns are set, it records the bots' places
    // with the user last; called after, it records the final places.
    void SeeEveryoneWhereTheyAre() {
        for (const auto& p : Archive().GetSortedParticipants(true)) p->UpdateLastScreenViewedValues();
    }
    // Gives the index of the stand, not the place, and -1 when the user is on none. Stands may be
    // empty, hence the null check.
    int StandOfUser() const {
        for (size_t i = 0; i < view->activePodiums.size(); ++i) {
            const auto& shown = view->activePodiums[i]->participantView->GetData();
            if (shown && shown->IsHuman()) return static_cast<int>(i);
        }
        return -1;
    }
    // Compares participants by identity, stand by stand, with a fresh sort. It relies on there
    // being at least as many participants as stands: here fifteen of each, the user and fourteen
    // bots.
    bool ColumnShowsTheStandings() {
        const auto& sorted = Archive().GetSortedParticipants(true);
        for (size_t i = 0; i < view->activePodiums.size(); ++i)
            if (view->activePodiums[i]->participantView->GetData() != sorted[i]) return false;
        return true;
    }

    Shared<TavoPodiumCompetitionEventInstance> event;
    View* view = nullptr;
};

TEST_F(PodiumHopTest, AUserWhoRoseIsShownClimbingAllTheWayOneSwapAtATime) {
    SeeEveryoneWhereTheyAre();
    // Bots 1 and 2, with 1400 and 1300, stay ahead of 1250. Going from 9th to 3rd takes six swaps,
    // one for each of bots 3 to 8.
    Archive().collectionAmount = 1250;  // past bots 3 to 8: from 9th to 3rd
    Archive().humanParticipant->lastScreenViewedRank = 9;
    auto paths = view->PrepareHopAnimations(false);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].size(), 6u);
    EXPECT_EQ(StandOfUser(), 8) << "the column starts where the user was last seen";
    bool done = false;
    // With no layout or animator to wait for, the hops finish inside this call, so the result can
    // be checked straight away.
    view->RunAnimationListDirections(paths, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(StandOfUser(), 2);
    EXPECT_TRUE(ColumnShowsTheStandings());
}

TEST_F(PodiumHopTest, AFallShowsOnlyItsLastTwoPlaces) {
    SeeEveryoneWhereTheyAre();
    // Bots 1 to 8 have 700 or more, so 650 is 9th. The fall from 2nd is seven places, but the
    // column opens with the user on the 7th stand and plays two swaps.
    Archive().collectionAmount = 650;  // 9th
    Archive().humanParticipant->lastScreenViewedRank = 2;
    auto paths = view->PrepareHopAnimations(false);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].size(), 2u) << "from 7th to 9th";
    EXPECT_EQ(StandOfUser(), 6);
    view->RunAnimationListDirections(paths, {});
    EXPECT_TRUE(ColumnShowsTheStandings());
}

TEST_F(PodiumHopTest, TiedNeighboursNeverSwapAndAnEmptyPathIsDropped) {
    SeeEveryoneWhereTheyAre();
    // Bot 3 also has 1200 and ends directly below the user, so the swap that would bring the user
    // to 3rd is between equals. No part of the climb from 9th is kept, and the column opens on the
    // final standings.
    Archive().collectionAmount = 1200;  // level with bot 3, and ahead of it
    Archive().humanParticipant->lastScreenViewedRank = 9;
    EXPECT_TRUE(view->PrepareHopAnimations(false).empty());
    EXPECT_TRUE(ColumnShowsTheStandings());
}

TEST_F(PodiumHopTest, OnlyNearbyBotsHopAndABigClimbShowsItsLastTwoPlaces) {
    // The crowns are set before the places are recorded, so nobody has moved until the two bots'
    // seen places are changed by hand.
    Archive().collectionAmount = 1250;  // 3rd, so bot 5 is 6th and bot 11 12th
    SeeEveryoneWhereTheyAre();
    Archive().participants[5]->lastScreenViewedRank = 10;   // rose by 4, three stands from the user
    Archive().participants[11]->lastScreenViewedRank = 14;  // nine stands away
    auto paths = view->PrepareHopAnimations(true);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].size(), 2u);
    // Bot 5 is 6th now, and two swaps before that is the 8th stand, index 7, although it was last
    // seen 10th. Bot 11 gets no path and is already on its final 12th stand, index 11.
    EXPECT_EQ(view->activePodiums[7]->participantView->GetData(), Archive().participants[5]);
    EXPECT_EQ(view->activePodiums[11]->participantView->GetData(), Archive().participants[11]);
    view->RunAnimationListDirections(paths, {});
    EXPECT_TRUE(ColumnShowsTheStandings());
}

TEST_F(PodiumHopTest, AtMostThreeBotsHopInPlaceOrder) {
    Archive().collectionAmount = 1250;
    SeeEveryoneWhereTheyAre();
    // Places count from 1, so adding one to the seen place makes each of these bots appear to have
    // risen by one. That gives four candidates for three paths. They are taken from the top, which
    // leaves out bot 7, the lowest placed.
    for (int id : {1, 3, 5, 7}) Archive().participants[static_cast<size_t>(id)]->lastScreenViewedRank += 1;
    auto paths = view->PrepareHopAnimations(true);
    ASSERT_EQ(paths.size(), 3u);
    for (const auto& path : paths) EXPECT_EQ(path.size(), 1u);
    EXPECT_EQ(view->activePodiums[7]->participantView->GetData(), Archive().participants[7]) << "the fourth stays";
    view->RunAnimationListDirections(paths, {});
    EXPECT_TRUE(ColumnShowsTheStandings());
}

TEST(PodiumResultsBanner, OnePointFliesFourCrownsAndThreeTheMostOfTen) {
    using Banner = TavoPodiumCompetitionResultsBanner;
    // The count is the points divided by the ratio, held between 1 and the most: 1 / 0.25 is 4, 3
    // / 0.25 is 12 and is cut to 10, and -2 gives -8, which is raised to 1. A ratio of zero cannot
    // be divided by and gives the most.
    struct Case {
        int points;
        int crowns;
    } cases[] = {{1, 4}, {2, 8}, {3, 10}, {40, 10}, {-2, 1}};
    for (const Case& c : cases) EXPECT_EQ(Banner::CrownCountFor(c.points, 0.25f, 10), c.crowns) << c.points;
    EXPECT_EQ(Banner::CrownCountFor(3, 0, 10), 10) << "no ratio: the most";
    EXPECT_EQ(Banner::CrownCountFor(1, 0.4f, 10), 2) << "2.5 rounds to even";
    Banner defaults;
    EXPECT_FLOAT_EQ(defaults.totalDuration(), 2.0f);
}

// The banner is drawn small, narrower on a phone than on a tablet: at both widths every nameplate
// holds the longest title whole, the user's as well, and keeps it off the plate's round ends.
TEST_F(PodiumTest, EveryBannerNameplateHoldsTheLongestTitleClearOfItsEnds) {
    const char* longest = "Corvane Champion";
    for (float width : {1880.0f, 2000.0f}) {
        SCOPED_TRACE(width);
        Node* root = Node::Create("canvas", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        root->transformAs<RectTransform>()->setSizeDelta({width, 780});
        Node* banner = Instantiate(Template::Load("dynamicevents/podium/Banner"), root);
        ASSERT_TRUE(banner);
        banner->transformAs<RectTransform>()->setSizeDelta({width, 780});
        for (const char* stand : {"rows/b1", "rows/b2", "rows/b3"})
            for (const char* name : {"title", "you"}) {
                SCOPED_TRACE(std::string(stand) + " " + name);
                Node* plate = banner->Find(std::string(stand) + "/plate");
                // A missing plate, name or label all end as a null label, so the single assertion
                // below covers the whole chain.
                Node* node = plate ? plate->Find(name) : nullptr;
                auto* label = node ? node->GetComponent<Label>() : nullptr;
                ASSERT_TRUE(label);
                // The node is switched on in case the template keeps it hidden, and the layout is
                // forced after the text is set, so that the measurements belong to the longest
                // title.
                node->SetActive(true);
                label->setText(longest);
                Canvas::ForceUpdateCanvases();
                EXPECT_FALSE(label->layout().overflows())
                    << "at " << label->appliedFontSize() << ": " << label->layout().renderedSize().x;
                // Two checks work together: the text must fit its label, and the label must leave
                // a third of the plate's height free on either side. For a plate 60 high that is
                // 20 at each end.
                const Rect text = label->node().transformAs<RectTransform>()->rect();
                const Rect whole = plate->transformAs<RectTransform>()->rect();
                EXPECT_GE((whole.width - text.width) / 2, whole.height / 3) << "the text runs onto the round ends";
            }
        DestroyImmediate(root);
    }
}

// A stand's avatar rests where a hop lands it and the crowns fly to, on the race screen and on the
// banner alike, so that an avatar that hopped lines up with those that did not.
TEST_F(PodiumTest, AStandsAvatarRestsWhereAHopLandsIt) {
    for (const char* shipped : {"dynamicevents/podium/Stand", "dynamicevents/podium/Banner"}) {
        SCOPED_TRACE(shipped);
        Node* root = Node::Create("canvas", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        root->transformAs<RectTransform>()->setSizeDelta({2000, 780});
        Node* made = Instantiate(Template::Load(shipped), root);
        ASSERT_TRUE(made);
        Canvas::ForceUpdateCanvases();
        const auto stands = made->GetComponentsInChildren<TavoPodiumCompetitionStandView>(true);
        // Without this a template with no stands would pass, since the loop would check nothing.
        ASSERT_FALSE(stands.empty());
        for (auto* stand : stands) {
            ASSERT_TRUE(stand->participantView);
            // Both are read after the forced layout, and the half unit of tolerance allows for
            // rounding.
            const Vector3 rest = stand->participantView->node().transform().position();
            const Vector3 landing = stand->GetAvatarContainerPosition();
            EXPECT_NEAR(rest.x, landing.x, 0.5f) << stand->node().name();
            EXPECT_NEAR(rest.y, landing.y, 0.5f) << stand->node().name();
        }
        DestroyImmediate(root);
    }
}

// Puts a banner over the first three stands of the page. The stands are not children of the
// banner's node, so banners made one after another in a test share them, with whatever the last
// one left there.
class PodiumBannerTest : public PodiumHopTest {
  protected:
    TavoPodiumCompetitionResultsBanner* MakeBanner(bool offline) {
        Node* node = Node::Create("banner");
        auto* banner = node->AddComponent<TavoPodiumCompetitionResultsBanner>();
        banner->isOfflineDisplay = offline;
        for (int i = 0; i < 3; ++i) banner->podiumWidgets.emplace_back(view->activePodiums[static_cast<size_t>(i)]);
        return banner;
    }
    const TavoPodiumCompetitionParticipant* Shown(TavoPodiumCompetitionResultsBanner* banner, int stand) {
        return banner->podiumWidgets[static_cast<size_t>(stand)]->participantView->GetData().get();
    }
};

// The banner shows the user on its middle stand between two neighbours. For a hop it first swaps
// the user with the neighbour below, here bot 5, and the hop swaps them back.
TEST_F(PodiumBannerTest, AUserWhoOvertookSomeoneIsShownBelowThemFirstAndTheAwardIsConsumed) {
    Archive().humanParticipant->lastBannerViewedRank = 9;
    event->AwardPointsForMetObjective(1050);  // 5th, between bots 4 and 5
    auto* banner = MakeBanner(false);
    banner->Populate(event.get());
    EXPECT_TRUE(banner->hasAHop);
    EXPECT_EQ(banner->numPointsEarned, 1050);
    // Populate takes the increment over into numPointsEarned and clears it in the archive.
    EXPECT_EQ(Archive().humanParticipant->lastCollectionIncrement, 0) << "a second banner flies nothing";
    EXPECT_EQ(Shown(banner, 2), Archive().humanParticipant.get()) << "one place lower, to hop past";
    EXPECT_EQ(banner->humanStand, banner->podiumWidgets[2].get());
    bool done = false;
    banner->DoEventAnimations([&] { done = true; });  // no crown template: straight to the hop
    EXPECT_TRUE(done);
    EXPECT_EQ(Shown(banner, 1), Archive().humanParticipant.get());
    // The seen place moves from 9 to 5 once the hop has been shown, so the same overtaking is not
    // played again.
    EXPECT_EQ(Archive().humanParticipant->lastBannerViewedRank, 5);
}

// A layout not on screen is skipped, and so is one whose screen changes size mid-flight: the user's
// place, set one lower for the hop, is put back, and every stand's crowns must be its own participant's.
TEST_F(PodiumBannerTest, ASkippedBannerShowsEachStandsOwnCrowns) {
    for (const bool resized : {false, true}) {
        SCOPED_TRACE(resized ? "resized" : "skipped");
        // Put back to 9 for the second round, so that it has a hop to set up again. One more crown
        // makes 1051, still 5th.
        Archive().humanParticipant->lastBannerViewedRank = 9;
        event->AwardPointsForMetObjective(resized ? 1 : 1050);  // 5th, between bots 4 and 5
        auto* banner = MakeBanner(false);
        // The labels are added once: both rounds use the same stands, so the second finds them in
        // place.
        for (const auto& stand : banner->podiumWidgets)
            if (!stand->collectionCount)
                stand->collectionCount = Ref<Label>(Node::Create("crowns")->AddComponent<Label>());
        banner->Populate(event.get());
        ASSERT_TRUE(banner->hasAHop);
        if (resized)
            banner->HandleScreenSizeChanged(KivoLayout());
        else
            banner->SkipAnimations();
        EXPECT_EQ(Shown(banner, 1), Archive().humanParticipant.get());
        // Undoing the swap must move the crown counts along with the avatars. In the first round
        // the user's stand would otherwise still show bot 5's 1000 and bot 5's stand the user's
        // 1050.
        for (const auto& stand : banner->podiumWidgets) {
            const auto& shown = stand->participantView->GetData();
            ASSERT_TRUE(shown);
            EXPECT_EQ(stand->collectionCount->text(),
                      LocalizationExtensions::ToDelimitedString(shown->GetCollectionAmount()))
                << stand->node().name();
        }
    }
}

// The same award that gives a hop online gives none here: both neighbours' stands are empty and
// the user's is given rank 15, though 1050 crowns would be 5th against these bots. The seen place
// is still brought level with the user's rank.
TEST_F(PodiumBannerTest, OfflineOnlyTheUserIsShownAndNothingHops) {
    Archive().humanParticipant->lastBannerViewedRank = 9;
    event->AwardPointsForMetObjective(1050);
    auto* banner = MakeBanner(true);
    banner->Populate(event.get());
    EXPECT_FALSE(banner->hasAHop);
    EXPECT_EQ(Shown(banner, 1), Archive().humanParticipant.get());
    EXPECT_EQ(Shown(banner, 0), nullptr);
    EXPECT_EQ(Shown(banner, 2), nullptr);
    EXPECT_EQ(banner->podiumWidgets[1]->optionalAssignedStandRank, 15);
    EXPECT_EQ(Archive().humanParticipant->lastBannerViewedRank, Archive().humanParticipant->rank);
}

// A banner kept hidden from one round's results to the next is filled again as a new one would be:
// the award is taken each time, the hop set up anew, and nothing of the last round left on it.
TEST_F(PodiumBannerTest, AKeptBannerFilledAgainShowsAndTakesWhatANewOneWould) {
    Archive().humanParticipant->lastBannerViewedRank = 9;
    event->AwardPointsForMetObjective(1050);  // 5th
    auto* banner = MakeBanner(false);
    banner->Populate(event.get());
    ASSERT_TRUE(banner->hasAHop);
    banner->Dismiss();
    EXPECT_EQ(Shown(banner, 1), Archive().humanParticipant.get()) << "the hop's swap is undone";

    // The total becomes 1150, between bot 3's 1200 and bot 4's 1100. The banner must report the
    // new 100 as earned and 1150 as the final amount, not the two awards together.
    event->AwardPointsForMetObjective(100);  // 4th, still below the place last seen
    // Refilling goes in this order: Dismiss, ResetForAnotherPopulate, Populate. A false result
    // from the reset means this banner cannot be filled again for that event.
    ASSERT_TRUE(banner->ResetForAnotherPopulate(event.get()));
    banner->Populate(event.get());
    EXPECT_TRUE(banner->hasAHop);
    EXPECT_EQ(banner->numPointsEarned, 100);
    EXPECT_EQ(banner->finalCollectionAmount, 1150);
    EXPECT_EQ(Archive().humanParticipant->lastCollectionIncrement, 0);
    EXPECT_EQ(Shown(banner, 2), Archive().humanParticipant.get());
    EXPECT_EQ(banner->humanStand, banner->podiumWidgets[2].get());

    banner->Dismiss();
    ASSERT_TRUE(banner->ResetForAnotherPopulate(event.get()));
    banner->Populate(event.get());  // no award since
    EXPECT_FALSE(banner->hasAHop);
    EXPECT_EQ(banner->numPointsEarned, 0);
    EXPECT_EQ(banner->humanStand, nullptr) << "no stand left from the last award";
    EXPECT_EQ(Shown(banner, 1), Archive().humanParticipant.get());

    // The reset refuses a missing event, and also a banner with more than three stands, because
    // Populate fills the user's stand and its two neighbours.
    EXPECT_FALSE(banner->ResetForAnotherPopulate(nullptr));
    banner->podiumWidgets.emplace_back(view->activePodiums[3]);
    EXPECT_FALSE(banner->ResetForAnotherPopulate(event.get())) << "a stand no neighbour fills would keep its last";
}

// Destroyed with its results while its crowns still fly (every view cleared at once), the banner takes
// its tween with it: nothing is left to reach into the stands gone with it, nor to end the flight later.
TEST_F(PodiumBannerTest, ABannerDestroyedWhileItsCrownsFlyLeavesNoTweenBehind) {
    // The fixture has no tween manager of its own, and the flight needs one to register with.
    auto* tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
    event->AwardPointsForMetObjective(10);
    auto* banner = MakeBanner(false);
    banner->Populate(event.get());
    banner->SetParticleSource(&banner->node().transform());
    ASSERT_TRUE(banner->humanStand);
    bool ended = false;
    banner->DoCrownAnimation([&] { ended = true; });
    // The test keeps its own share of the tween, so it can still ask the manager about it after
    // the banner is gone.
    const Shared<KivoGenericTweener> tween = banner->crownTweener;
    ASSERT_TRUE(tween && tweens->IsTweenerWaitingToStart(tween));
    DestroyImmediate(&banner->node());
    // The tween must be neither queued nor running. Its end callback must not fire either, since
    // being destroyed is not the same as finishing the flight.
    EXPECT_FALSE(tweens->IsTweenerWaitingToStart(tween) || tweens->IsManaged(tween));
    EXPECT_FALSE(ended);
}

// For a width of 1800 the cells are 1800, 900, 600, 500 and 450 wide for 0 to 4 points. From four
// on the size stays a quarter, so nine cells take 4050, more than the width.
TEST(PodiumHistoryChart, CellsShareTheWidthUntilFourPointsAndPlacesMapOntoTheHeight) {
    struct Case {
        int cells;
        double share;
    } cases[] = {{0, 1.0}, {1, 0.5}, {2, 1.0 / 3}, {3, 5.0 / 18}, {4, 0.25}, {9, 0.25}};
    for (const Case& c : cases) EXPECT_NEAR(Chart::CellSizeFor(1800, c.cells), 1800 * c.share, 0.01) << c.cells;

    Node* node = Node::Create("chart");
    auto* chart = node->AddComponent<Chart>();
    // Height falls evenly from 1.0 at 1st to 0.2 at 15th: the 8th is 7 of 14 steps down, 1 - 0.8 *
    // 7 / 14 = 0.6. Lower places are held at 0.2.
    EXPECT_FLOAT_EQ(chart->NormalizedHeightForRank(1), 1.0f);
    EXPECT_FLOAT_EQ(chart->NormalizedHeightForRank(15), 0.2f);
    EXPECT_FLOAT_EQ(chart->NormalizedHeightForRank(40), 0.2f) << "places past 15 sit at its height";
    EXPECT_NEAR(chart->NormalizedHeightForRank(8), 0.6f, 1e-5);
}

TEST(PodiumHistoryChart, DatesReadAsThisWeekOrWholeWeeksAgo) {
    StaticReset::RunAll();
    const DateTime now(2024, 3, 20, 12, 0, 0, DateTimeKind::Local);
    struct Case {
        DateTime target;
        const char* text;
    } cases[] = {
        {now.AddHours(-12), "This week"},  {now.AddDays(-7.5), "1 week ago"},   {now.AddDays(-13), "2 weeks ago"},
        {now.AddDays(-14), "2 weeks ago"}, {DateTime::MinValue, "0 weeks ago"},
    };
    for (const Case& c : cases) EXPECT_EQ(Chart::GetRelativeWeeksString(c.target, now), c.text);
}

// After the angle in degrees come the distances to the cell's edge at 0, 90, 270 and 180 degrees,
// in that order, so the last two are easily swapped. On a slant the nearer edge decides: at 45
// degrees the 300 edge is reached after about 424 and the 500 edge after about 707, so 424 is the
// length.
TEST(PodiumHistoryChart, ALineWithoutAPreviousPointKeepsItsDirectionAndReachesTheCellEdge) {
    using Segment = TavoPodiumCompetitionHistoryChartSegment;
    EXPECT_FLOAT_EQ(Segment::DefaultLineLength(0, 300, 500, 80, 900), 300);
    EXPECT_FLOAT_EQ(Segment::DefaultLineLength(90, 300, 500, 80, 900), 500);
    EXPECT_FLOAT_EQ(Segment::DefaultLineLength(270, 300, 500, 80, 900), 80);
    EXPECT_FLOAT_EQ(Segment::DefaultLineLength(180, 300, 500, 80, 900), 900);
    EXPECT_NEAR(Segment::DefaultLineLength(45, 300, 500, 80, 900), 300 / std::cos(45 / 57.29578), 1e-3);
}

}  // namespace

// The round's banner, made while the race ran, stays up past its end: the race's result seen four
// hours ago goes from the manager while the banner may still be tapped. The banner keeps its race.
TEST_F(PodiumTest, AResultsBannerKeepsItsRaceWhenTheManagerDropsIt) {
    Shared<TavoPodiumCompetitionEventInstance> race = Start();
    ASSERT_TRUE(race);
    auto* banner = Node::Create("Banner")->AddComponent<TavoDynamicEventResultsBannerController>();
    banner->Populate(race.get());
    const std::weak_ptr<TavoPodiumCompetitionEventInstance> shown = race.std();
    // The test gives up its own share, leaving the manager and the banner as holders. Otherwise
    // the race would stay alive whatever the banner did, and the checks below would prove nothing.
    race = {};
    // One minute past the end of the week, the tick turns the active race into the finished one.
    // Marking it as seen at 00:01 and ticking again at 04:02 passes the four hours by a minute.
    AtLocal(L(10, 0, 1));
    Tick();
    ASSERT_TRUE(manager->finishedEvent());
    manager->finishedEvent()->GetProgressArchive().viewedFinishedEvent = Now();
    AtLocal(L(10, 4, 2));
    Tick();
    ASSERT_FALSE(manager->finishedEvent()) << "seen four hours ago, it goes";
    EXPECT_FALSE(shown.expired()) << "the banner still leads to it";
    EXPECT_EQ(banner->associatedEventInstance, shown.lock().get());

    Destroy(&banner->node());
    // Destroy takes effect at the end of the frame, so the race is not released before this call.
    SceneManager::instance().EndOfFrame();
    EXPECT_TRUE(shown.expired()) << "let go of with the banner";
}

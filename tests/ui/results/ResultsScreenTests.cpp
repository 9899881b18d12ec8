// The framework results screen from its shipped templates: the table and its record stars, the
// icons, the buttons and back key, the countdown to the next piece, the sections other features
// fill, and pictures at the three screen shapes.
#include <gtest/gtest.h>

#include "ScreensTest.h"

#include "daily/streak/KivoDailyStreakUITracker.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/Clock.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/controls/Button.h"
#include "events/jigsaw/ui/KivoJigsawResultsDisplay.h"
#include "ui/progression/KivoResultsElementsRow.h"
#include "ui/results/KivoResultsController.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/layout/KivoLayoutHelpers.h"

namespace {
/// Feature content for the sections: counts the screen's life-cycle calls it gets.
class TestResultsContent : public KivoMultiLayoutElementBase, public KivoResultsController::IModularContent {
    CORVANE_OBJECT(TestResultsContent, KivoMultiLayoutElementBase)
  public:
    // Each counter matches one call the screen forwards, so a test can tell a missing call from
    // one made twice.
    int inits = 0, shown = 0, willDismiss = 0, dismissed = 0, updates = 0;
    void Init(KivoResultsController&) override { ++inits; }
    void ContainerWasShown(KivoResultsController&) override { ++shown; }
    void ContainerWillBeDismissed(KivoResultsController&) override { ++willDismiss; }
    void ContainerWasDismissed(KivoResultsController&) override { ++dismissed; }
    void DoUpdate(KivoTimeVals) override { ++updates; }
};
}  // namespace

REFLECT(TestResultsContent) {}

namespace {
using Section = KivoResultsController::Section;
using Placement = KivoResultsController::Placement;

// Builds a template in code. The detached root is owned by the unique pointer until the template
// takes it over, and the layout set on its component decides which of the screen's layouts will
// accept it.
Shared<Template> ContentFor(KivoLayout layout, const std::string& name = "feature") {
    std::unique_ptr<Node> root = Node::CreateDetached(name, &RectTransform::StaticType());
    root->AddComponent<TestResultsContent>()->_layoutType = layout;
    return MakeShared<Template>(std::move(root));
}

// One row of each kind the star rule has to tell apart: a plain one, a record without a rank (-1),
// and a record with rank 4. Only the second may show a star.
KivoResultsData ThreeRows() {
    KivoResultsData data;
    data.leftColumnTitle = "This game";
    data.rightColumnTitle = "Best";
    data.resultRows.emplace_back("Tricks taken", "9", "11");
    // Spells out the value objects, whereas the rows around it pass plain strings; both ways of
    // building a row are covered.
    data.resultRows.emplace_back("Points", std::make_shared<KivoResultsStaticValue>("10"),
                                 std::make_shared<KivoResultsStaticValue>("10"), true, -1);
    data.resultRows.emplace_back("Marches", "2", "3", true, 4);
    return data;
}

class ResultsScreenTest : public ScreensTest {
  protected:
    // The screen shape is set before the controller is made, so that the screen is laid out for it
    // from the start. The result is null when the template could not be made, which callers assert
    // before using it.
    KivoResultsController* Open(const ScreenShape& shape = kShapes[0]) {
        Shape(shape);
        auto* screen = Make<KivoResultsController>("ui/results/Results");
        if (!screen) return nullptr;
        // Only the device is fixed here and the other parts stay at -1, so the screen prepares
        // each of that device's layouts and not just the current one. The phone shape thus gets
        // two.
        const KivoLayout supported{shape.layout.device, -1, -1, -1};
        screen->Init(&shape.layout, &supported);
        return screen;
    }
    // A missing row counts as not shown, and the row's own switch is read, whatever its parents
    // are doing.
    static bool Shown(const Ref<KivoResultsElementsRow>& row) { return row && row->node().activeSelf(); }
    static bool StarTurning(const Ref<KivoResultsElementsRow>& row) {
        return row && row->personalRecordStar && row->personalRecordStar->node().activeSelf();
    }
};

TEST_F(ResultsScreenTest, TableShowsOneRowPerDataRowAndStarsOnlyUnrankedRecords) {
    auto* screen = Open();
    ASSERT_TRUE(screen);
    screen->InsertTableEntries(ThreeRows());
    screen->ViewWasShown();
    KivoResultsElements* e = screen->currentlyDisplayedElement();
    ASSERT_TRUE(e);
    // The layout has five row views. Three rows of data fill the first three and must hide the
    // other two.
    ASSERT_EQ(e->resultRows.size(), 5u);
    EXPECT_TRUE(Shown(e->resultRows[0]) && Shown(e->resultRows[1]) && Shown(e->resultRows[2]));
    EXPECT_FALSE(Shown(e->resultRows[3]) || Shown(e->resultRows[4]));
    EXPECT_EQ(e->leftColumnTitle->text(), "This game");
    EXPECT_FALSE(StarTurning(e->resultRows[0]));
    EXPECT_TRUE(StarTurning(e->resultRows[1]));
    EXPECT_FALSE(StarTurning(e->resultRows[2])) << "a ranked row shows its rank, not the star";
    screen->ViewWasDismissed();

    auto* quiet = Open();
    // Turned off before the table is filled, so that the same unranked record as above now gets no
    // star.
    quiet->SetPerformNewRecordAnimations(false);
    KivoResultsData many = ThreeRows();
    // Makes seven rows for five views. The two left over must be dropped without reading past the
    // views.
    for (int i = 0; i < 4; ++i) many.resultRows.emplace_back("Extra", "1", "1");
    quiet->InsertTableEntries(many);
    quiet->ViewWasShown();
    KivoResultsElements* q = quiet->currentlyDisplayedElement();
    EXPECT_FALSE(StarTurning(q->resultRows[1]));
    EXPECT_TRUE(Shown(q->resultRows[4])) << "rows beyond the views are ignored, the views all fill";
}

// No caller of this game fills the table, so in every layout an empty one must close up, and once
// filled its titles must stand over the value columns of the rows.
TEST_F(ResultsScreenTest, AnEmptyTableTakesNoRoomAndAFilledOneLinesUp) {
    // Corner 2 is the upper right one, and world coordinates let labels under different parents be
    // compared.
    auto rightEdge = [](const Label& label) {
        return label.node().transformAs<RectTransform>()->GetWorldCorners()[2].x;
    };
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        auto* screen = Open(shape);
        ASSERT_TRUE(screen);
        // Gives the layout time to settle before sizes are read; the same wait follows each change
        // of content below.
        Run(0.1f);
        KivoResultsElements* e = screen->currentlyDisplayedElement();
        ASSERT_TRUE(e && e->contentStatsContainer && e->leftColumnTitle && e->rightColumnTitle);
        // Nothing has been inserted yet, so the rows and both titles have to be off by themselves.
        // A visible one would keep the container from closing up to a height of 0.
        for (const Ref<KivoResultsElementsRow>& row : e->resultRows) EXPECT_FALSE(Shown(row));
        EXPECT_FALSE(e->leftColumnTitle->node().activeSelf() || e->rightColumnTitle->node().activeSelf());
        EXPECT_EQ(e->contentStatsContainer->rect().height, 0.0f);

        screen->InsertTableEntries(ThreeRows());
        Run(0.1f);
        // Three rows at more than 140 each, so above 420 in all. A container that stayed closed,
        // or fitted only some of the rows, would fail.
        EXPECT_GT(e->contentStatsContainer->rect().height, 3 * 140.0f);
        ASSERT_TRUE(e->leftColumnTitle->node().activeInHierarchy());
        const KivoResultsElementsRow& row = *e->resultRows[0];
        // Half a unit of slack allows for rounding in the layout while still catching a column
        // that is out of line.
        EXPECT_NEAR(rightEdge(*e->leftColumnTitle), rightEdge(*row.leftColumnValue), 0.5f);
        EXPECT_NEAR(rightEdge(*e->rightColumnTitle), rightEdge(*row.rightColumnValue), 0.5f);
        screen->ViewWasDismissed();
    }
}

// A feature's content before the statistics stretches across its column, so that its centred lines
// stand in the middle of the window, and one in place of the header takes the header's room alone.
TEST_F(ResultsScreenTest, FeatureContentSpansItsColumn) {
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        auto* screen = Open(shape);
        ASSERT_TRUE(screen);
        std::vector<Node*> created;
        // The callback is run for each copy made, and there is one for each layout that accepts
        // the template, so the copies are collected and sorted out afterwards.
        screen->AttachCustomContent<Behaviour>(Section::Stats, Placement::Before,
                                               {Template::Load("liveops/community/ResultsDetails")},
                                               [&](Node& n) { created.push_back(&n); });
        Run(0.1f);
        KivoResultsElements* e = screen->currentlyDisplayedElement();
        ASSERT_TRUE(e);
        Node* details = nullptr;
        // Picks the copy that stands beside the statistics of the layout now displayed. The others
        // belong to layouts that are not on show, so their sizes would prove nothing.
        for (Node* n : created)
            if (n->parent() == e->contentStatsContainer->node().parent()) details = n;
        ASSERT_TRUE(details);
        Node* countdown = details->FindDeep("countdown");
        ASSERT_TRUE(countdown);
        // Measured on a line inside the block and not on the block itself, since a wide block
        // could still hold a narrow line that is centred in the wrong place.
        EXPECT_GT(countdown->transformAs<RectTransform>()->rect().width, 0.8f * e->contentStatsContainer->rect().width);

        // Content in place of the header leaves none of the screen's own header taking room.
        std::vector<Node*> headers;
        // A replacement goes inside the header container, unlike content placed before or after,
        // which becomes a sibling. The search below therefore compares with the container's own
        // node.
        screen->AttachCustomContent<Behaviour>(Section::Header, Placement::Replacement,
                                               {Template::Load("liveops/community/ResultsHeader")},
                                               [&](Node& n) { headers.push_back(&n); });
        Run(0.1f);
        Node* header = nullptr;
        for (Node* n : headers)
            if (n->parent() == &e->contentHeadersContainer->node()) header = n;
        ASSERT_TRUE(header);
        // Equal heights mean that the container holds the new header and nothing else; a leftover
        // label or icon would make it taller.
        EXPECT_FLOAT_EQ(e->contentHeadersContainer->rect().height, header->transformAs<RectTransform>()->rect().height);
        screen->ViewWasDismissed();
    }
}

// The garden's block after the statistics takes room of its own in the column, so that it stands
// clear of the streak and of the buttons in every layout.
TEST_F(ResultsScreenTest, TheGardenBlockAfterTheStatsTakesItsOwnRoom) {
    struct Box {
        float left, bottom, right, top;
    };
    auto boxOf = [](Node& n) {
        const auto c = n.transformAs<RectTransform>()->GetWorldCorners();
        return Box{c[0].x, c[0].y, c[2].x, c[2].y};
    };
    // Two boxes overlap only when they cross by more than half a unit on both axes, so boxes that
    // merely share an edge, or touch through rounding, do not count.
    auto overlap = [](const Box& a, const Box& b) {
        return a.left < b.right - 0.5f && b.left < a.right - 0.5f && a.bottom < b.top - 0.5f && b.bottom < a.top - 0.5f;
    };
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        auto* screen = Open(shape);
        ASSERT_TRUE(screen);
        std::vector<Node*> created;
        screen->AttachCustomContent<Behaviour>(Section::Stats, Placement::After,
                                               {Template::Load("events/garden/screen/ResultsBlock")},
                                               [&](Node& n) { created.push_back(&n); });
        KivoResultsElements* e = screen->currentlyDisplayedElement();
        ASSERT_TRUE(e && e->dailyStreakContainer && e->buttonOne && e->buttonTwo);
        // The streak is switched on by hand so that it takes up its room in the column. Left
        // hidden, it could not show a collision with the block.
        e->dailyStreakContainer->node().SetActive(true);
        Run(0.1f);
        Node* block = nullptr;
        for (Node* n : created)
            if (n->parent() == e->contentStatsContainer->node().parent()) block = n;
        ASSERT_TRUE(block);
        // Rules out a block squeezed to almost nothing, which would pass the overlap checks
        // without having any room of its own.
        EXPECT_GT(block->transformAs<RectTransform>()->rect().height, 200.0f);
        Node* gardenButton = block->Find("button");
        ASSERT_TRUE(gardenButton);
        for (Node* other : {&e->dailyStreakContainer->node(), &e->buttonOne->node(), &e->buttonTwo->node()}) {
            SCOPED_TRACE(other->name());
            EXPECT_FALSE(overlap(boxOf(*block), boxOf(*other)));
            // The button is tested apart from its block because a child may reach beyond its
            // parent's rectangle.
            EXPECT_FALSE(overlap(boxOf(*gardenButton), boxOf(*other)));
        }
        screen->ViewWasDismissed();
    }
}

TEST_F(ResultsScreenTest, HeaderHidesWhenEmptyAndReturnsWithText) {
    auto* screen = Open();
    KivoResultsElements* e = screen->currentlyDisplayedElement();
    // An empty text has to switch the label off and not just blank it, so that it takes no room.
    // The next call must switch it on again.
    screen->SetHeaderText("");
    EXPECT_FALSE(e->headerLabel->node().activeSelf());
    screen->SetHeaderText("Well played");
    EXPECT_TRUE(e->headerLabel->node().activeSelf());
    EXPECT_EQ(e->headerLabel->text(), "Well played");
}

TEST_F(ResultsScreenTest, IconsAndTheCrownOfEachGrade) {
    struct Case {
        KivoDailyChallengeStatus status;
        KivoResultIcons icon;
    };
    // Covers the grades in which the challenge was not completed, which all give the stars, and
    // the four completed ones, which each have a crown of their own.
    const Case cases[] = {{KivoDailyChallengeStatus::NeverAttempted, KivoResultIcons::Stars},
                          {KivoDailyChallengeStatus::Attempted, KivoResultIcons::Stars},
                          {KivoDailyChallengeStatus::CompletedLate, KivoResultIcons::Crown},
                          {KivoDailyChallengeStatus::CompletedOnTime, KivoResultIcons::JeweledCrown},
                          {KivoDailyChallengeStatus::Viewed, KivoResultIcons::Stars},
                          {KivoDailyChallengeStatus::CompletedLatePerfect, KivoResultIcons::CrownPerfectLate},
                          {KivoDailyChallengeStatus::CompletedOnTimePerfect, KivoResultIcons::CrownPerfectOnTime}};
    for (const Case& c : cases)
        EXPECT_EQ(KivoResultsElements::DailyChallengeStatusToIcon(c.status), c.icon) << EnumName(c.status);

    auto* screen = Open();
    KivoResultsElements* e = screen->currentlyDisplayedElement();
    // A perfect but late result shows the single jewel and not the full set, and the icon at index
    // 5 is the one that holds the crown.
    screen->SetResultIcon(KivoResultIcons::CrownPerfectLate);
    KivoResultsCrownView* crown = e->crownView.get();
    ASSERT_TRUE(crown);
    EXPECT_TRUE(crown->node().activeSelf());
    EXPECT_TRUE(crown->singleJewelImages[0]->node().activeSelf());
    EXPECT_FALSE(crown->allJewelImages[0]->node().activeSelf());
    ASSERT_TRUE(crown->loadedGemAsset);
    // The jewel has to use the gem picture that the crown view loaded, not merely be visible.
    EXPECT_EQ(crown->singleJewelImages[0]->texture(), crown->loadedGemAsset);
    EXPECT_TRUE(e->resultIcons[5]->activeSelf());

    // Choosing another icon hides the crown's holder but leaves the jewels inside it as they were,
    // so a jewel's own switch does not tell whether a crown is on show.
    screen->SetResultIcon(KivoResultIcons::Stars);
    EXPECT_TRUE(e->resultIcons[0]->activeSelf());
    EXPECT_FALSE(e->resultIcons[5]->activeSelf());
    EXPECT_TRUE(crown->singleJewelImages[0]->node().activeSelf()) << "the crown view keeps its own state";
}

TEST_F(ResultsScreenTest, ButtonsBackKeyAndTheLeaderboardBadge) {
    auto* screen = Open();
    KivoResultsElements* e = screen->currentlyDisplayedElement();
    EXPECT_TRUE(screen->HandleBackButtonPressed()) << "consumed even with no action";
    int menu = 0, next = 0;
    screen->SetupButtonOne("Menu", Delegate<void()>::Unowned([&] { ++menu; }));
    screen->SetupButtonTwo("Next deal", Delegate<void()>::Unowned([&] { ++next; }));
    EXPECT_EQ(e->buttonTwo->label->text(), "Next deal");
    e->buttonTwo->Press();
    // The back key stands in for button one: that button is never pressed here, yet its action has
    // run once, while button two's count comes from its own press.
    EXPECT_TRUE(screen->HandleBackButtonPressed());
    EXPECT_EQ(menu, 1);
    EXPECT_EQ(next, 1);

    bool badgeGoneFirst = false;
    // The check sits inside the callback because the order matters: the badge must already be gone
    // when the action starts, not just by the time the press has returned.
    screen->SetupLeaderboardButton(2, Delegate<void()>::Unowned([&] {
                                       badgeGoneFirst = !e->leaderboardButton->GetComponentInChildren<KivoBadge>();
                                   }),
                                   LeaderboardImages::Winning);
    EXPECT_TRUE(e->leaderboardContainer->node().activeSelf());
    // A count of 2 puts a badge on the button. Without this check the later one could pass because
    // there had never been a badge.
    EXPECT_TRUE(e->leaderboardButton->GetComponentInChildren<KivoBadge>());
    e->leaderboardButton->Press();
    EXPECT_TRUE(badgeGoneFirst);
}

TEST_F(ResultsScreenTest, CountdownReadsTheClockFirstThenCountsDown) {
    // At 22:57:55 UTC midnight is 1:02:05 away, which is the first text expected. The hand-driven
    // clock keeps the count independent of the real time.
    auto clock = std::make_shared<ManualClock>(DateTime(2026, 3, 1, 22, 57, 55, DateTimeKind::Utc));
    Clock::Set(clock);
    auto* screen = Open();
    KivoResultsElements* e = screen->currentlyDisplayedElement();
    // Taken from the screen, so that the checks hold in whatever language the label is loaded.
    const std::string prefix = screen->timeLeftLabelString;
    EXPECT_FALSE(prefix.empty());
    screen->DoUpdate({0, 0});
    EXPECT_EQ(e->textCountdownTimer->text(), prefix + "<color=#34D82B>01:02:05");
    // Puts the clock back ten hours to 12:57:55, a jump big enough to tell a fresh reading
    // (11:02:05) from mere counting down (01:02:04).
    clock->Advance(TimeSpan::FromHours(-10));
    // Only the second time value moves on in these updates and the first stays 0, so the countdown
    // must run on the second.
    screen->DoUpdate({0, 1});
    EXPECT_EQ(e->textCountdownTimer->text(), prefix + "<color=#34D82B>01:02:04") << "no clock read within 10 s";
    screen->DoUpdate({0, 10});
    EXPECT_EQ(e->textCountdownTimer->text(), prefix + "<color=#34D82B>11:02:05");
    // The remaining 11:02:05 is 39725 s, less than the 40000 passed here, so the count has to stop
    // at 0 and not go negative.
    screen->DoUpdate({0, 40000});
    EXPECT_EQ(e->textCountdownTimer->text(), prefix + "<color=#34D82B>00:00:00");
    clock->Advance(TimeSpan::FromHours(1));
    screen->DoUpdate({0, 20});
    EXPECT_EQ(e->textCountdownTimer->text(), prefix + "<color=#34D82B>00:00:00") << "at 0 it stays";
    // The clock is shared by the whole program, so the hand-driven one is taken out before other
    // tests run.
    Clock::Set(nullptr);
}

TEST_F(ResultsScreenTest, SectionsPlaceContentAndItFollowsTheScreen) {
    auto* screen = Open();
    KivoResultsElements* e = screen->currentlyDisplayedElement();
    // A default layout sets no condition, so this content is accepted by both layouts the screen
    // has prepared.
    const KivoLayout any{};
    Node* stats = &e->contentStatsContainer->node();
    Node* statsParent = stats->parent();

    // The content for after is attached before the one for before, so that the order on screen has
    // to come from the placement and not from the order of the calls.
    screen->AttachCustomContent<TestResultsContent>(Section::Stats, Placement::After, {ContentFor(any, "after")});
    screen->AttachCustomContent<TestResultsContent>(Section::Stats, Placement::Before, {ContentFor(any, "before")});
    // Read only once both are in place, because inserting a node ahead of the statistics moves
    // their index up by one.
    const int s = stats->siblingIndex();
    EXPECT_EQ(statsParent->child(size_t(s - 1))->name(), "before(Clone)");
    EXPECT_EQ(statsParent->child(size_t(s + 1))->name(), "after(Clone)");

    screen->AttachCustomContent<TestResultsContent>(Section::Stats, Placement::Replacement,
                                                    {ContentFor(any, "instead")});
    // Replacing hides the screen's own statistics but leaves their container on, as the new
    // content becomes its first child.
    for (const Ref<Node>& own : e->embeddedContentStats) EXPECT_FALSE(own->activeSelf());
    EXPECT_EQ(stats->child(size_t(0))->name(), "instead(Clone)");

    screen->AttachCustomContent<TestResultsContent>(Section::Top, Placement::After, {ContentFor(any, "top")});
    screen->AttachCustomContent<TestResultsContent>(Section::Bottom, Placement::Before, {ContentFor(any, "bottom")});
    EXPECT_EQ(e->contentTopContainer->node().child(0)->name(), "top(Clone)");
    Node* bottom = &e->contentBottomContainer->node();
    // Content for the bottom goes last among its container's children, whereas content for the top
    // goes first.
    EXPECT_EQ(bottom->child(size_t(static_cast<int>(bottom->childCount()) - 1))->name(), "bottom(Clone)");

    // With no header pieces of its own to stand ahead of, the screen must still put the content at
    // the front of the container.
    e->embeddedContentHeaders.clear();
    screen->AttachCustomContent<TestResultsContent>(Section::Header, Placement::Before, {ContentFor(any, "head")});
    EXPECT_EQ(e->contentHeadersContainer->node().child(0)->name(), "head(Clone)");

    // Six pieces were attached and each was copied into both layouts, which gives 12.
    ASSERT_EQ(screen->_modularContents.size(), 12u) << "one copy in each of the two phone layouts";
    // The list keeps the order of attachment, so its first entry is a copy of the content placed
    // after the statistics.
    auto* first = dynamic_cast<TestResultsContent*>(screen->_modularContents[0].get());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->inits, 1);
    // From here each step of the screen's life is played once, and each counter must read exactly
    // one. The initialisation was already done when the content was attached.
    screen->DoUpdate({0, 0.1f});
    screen->ViewWasShown();
    screen->ViewWillBeDismissed();
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(first->shown, 1);
    EXPECT_EQ(first->willDismiss, 1);
}

TEST_F(ResultsScreenTest, ALayoutWithoutItsTemplateGetsNothingAndOneError) {
    auto* screen = Open(kShapes[2]);
    // The expected error is announced before the call that raises it.
    ExpectError("Could not find eligible prefab for header insertion of results screen.");
    const KivoLayout phoneOnly{1, -1, -1, -1};
    // The template is for one device only and the third shape is a different one, so the layout
    // made for that device finds nothing it can take.
    screen->AttachCustomContent<TestResultsContent>(Section::Bottom, Placement::After, {ContentFor(phoneOnly)});
    EXPECT_EQ(screen->_modularContents.size(), 1u) << "the upright layout, made for any device, still takes it";
}

// Every layout carries the jigsaw section: it replaces the result's icon and header, counts the pieces
// still to place on its badge and opens the board from its button.
TEST_F(ResultsScreenTest, JigsawSectionInEveryLayout) {
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        auto* screen = Open(shape);
        ASSERT_TRUE(screen);
        KivoResultsElements* e = screen->currentlyDisplayedElement();
        ASSERT_TRUE(e && e->jigsawBuildPuzzleDisplay);
        KivoJigsawResultsDisplay& jigsaw = *e->jigsawBuildPuzzleDisplay;
        EXPECT_FALSE(jigsaw.node().activeSelf()) << "hidden until a won deal configures it";
        // An icon is put up first, so that the section has something to replace when it is
        // configured.
        screen->SetResultIcon(KivoResultIcons::Stars);
        int built = 0;
        screen->ConfigureJigsawEventResults({}, Delegate<void()>::Unowned([&] { ++built; }), 6, false);
        // Checks the whole chain of parents, since a section that is on inside a hidden container
        // would not be seen.
        EXPECT_TRUE(jigsaw.node().activeInHierarchy());
        for (const Ref<Node>& icon : e->resultIcons) EXPECT_FALSE(icon && icon->activeSelf());
        // The header label may keep its own switch on; what counts is that it is no longer
        // visible.
        EXPECT_FALSE(e->headerLabel->node().activeInHierarchy());
        ASSERT_TRUE(jigsaw.pieceCountBadge && jigsaw.pieceCountBadge->textComponent);
        EXPECT_EQ(jigsaw.pieceCountBadge->textComponent->text(), "6");
        EXPECT_FALSE(jigsaw.dailyChallengeSubHeaderLabel->node().activeSelf());
        ASSERT_EQ(jigsaw.buildJigsawButtons.size(), 1u);
        jigsaw.buildJigsawButtons[0]->Press();
        EXPECT_EQ(built, 1);
        // A count of 0 has to remove the badge altogether and not leave one that reads 0.
        e->SetJigsawResultsPieceCount(0);
        EXPECT_FALSE(jigsaw.pieceBackground->GetComponentInChildren<KivoBadge>());
        screen->ViewWasDismissed();
    }
}

TEST_F(ResultsScreenTest, Pictures) {
    for (const ScreenShape& shape : kShapes) {
        auto* screen = Open(shape);
        ASSERT_TRUE(screen);
        screen->SetResultIcon(KivoResultIcons::JeweledCrown);
        screen->SetSubHeaderText("New best score!", true);
        // The buttons need only their captions for a picture, so they get empty actions.
        screen->SetupButtonOne("Menu", {});
        screen->SetupButtonTwo("Next deal", {});
        screen->InsertTableEntries(ThreeRows());
        screen->SetupLeaderboardButton(1, {}, LeaderboardImages::Daily);
        screen->ViewWillBeShown();
        // Follows the real order of showing: prepare, let the entrance play out, report the screen
        // as shown, then wait again for what starts at that point before the picture is taken.
        Run(1.5f);
        screen->ViewWasShown();
        Run(0.5f);
        // The shape's name goes into the picture's name, so that the three shapes do not overwrite
        // one another.
        Shot(std::string("results_") + shape.name);
    }
}
}  // namespace

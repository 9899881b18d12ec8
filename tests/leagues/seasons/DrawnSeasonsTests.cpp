// The season popups drawn for real from their content at phone portrait, phone landscape and tablet
// sizes: the introduction, the season-end popup, the month-completed note, the summary and the badge earned. Pictures
// are kept with CORVANE_KEEP_SHOTS=dir.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/leagues/CorvaneLeaguesManager.h"
#include "leagues/champions/TavoChampionsTierDefinition.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/seasons/TavoLeaguesSeasonsFTUEController.h"
#include "leagues/seasons/TavoLeaguesSeasonsStartEndController.h"
#include "leagues/seasons/TavoLeaguesSeasonsSummaryController.h"
#include "leagues/seasons/TavoLeaguesSeasonsSummaryTextAnimationController.h"
#include "leagues/seasons/TavoLeaguesSummaryBadgeController.h"
#include "leagues/ui/TavoLeaguesBadge.h"
#include "leagues/ui/archives/TavoLeaguesSeasonsArchives.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

#include "leagues/DrawnLeaguesFixture.h"

namespace {
// Adds nothing to the shared fixture, but a type of its own gives these tests a suite that can be
// run over its own list of shapes.
class DrawnSeasonsTest : public DrawnLeaguesFixture {};
}  // namespace

TEST_P(DrawnSeasonsTest, TheIntroductionNamesTheUsersGroupAndOnlyItsButtonClosesIt) {
    ladder->humanPlayerCurrentLeagueTier = 6;
    auto* popup = Make<TavoLeaguesSeasonsFTUEController>("leagues/seasons/SeasonsFTUE");
    ASSERT_TRUE(popup);
    const KivoLayout supported = Supported();
    // Init is called in two forms: first with the screen's layout and the supported ones, then
    // with the completion. The displayed element is read only after both.
    popup->Init(&GetParam().layout, &supported);
    int done = 0;
    popup->Init([&] { ++done; });
    TavoLeaguesSeasonsFTUEElements* shown = popup->currentlyDisplayedElement();
    ASSERT_TRUE(shown && shown->popupSubHeaderText && shown->popupBodyText);
    EXPECT_NE(shown->popupSubHeaderText->text().find("Bronze"), std::string::npos) << shown->popupSubHeaderText->text();
    EXPECT_NE(shown->popupBodyText->text().find("Silver"), std::string::npos) << shown->popupBodyText->text();
    Run(0.9f);
    Shot("seasons_intro");
    // True means that the press was taken, so nothing behind the popup acts on it. The popup
    // itself stays open, as the count of 0 shows.
    EXPECT_TRUE(popup->HandleBackButtonPressed());
    popup->ViewDismissedByClickingDimmer();
    EXPECT_EQ(done, 0);
    ExpectErrors noSounds("audio hooks are not defined");
    shown->HandleCloseButtonClicked();
    // A second click, such as a quick double tap, must not run the completion again.
    shown->HandleCloseButtonClicked();
    EXPECT_EQ(done, 1);
}

TEST_P(DrawnSeasonsTest, TheIntroductionInTheFinalGroupSpeaksOfTheBest) {
    // Tiers are numbered from zero, so the last one is the count less one. Taking it from the
    // configuration keeps the test right when tiers are added.
    const int last = static_cast<int>(ladder->leaguesConfiguration->tierDefinitions().size()) - 1;
    ladder->humanPlayerCurrentLeagueTier = last;
    auto* popup = Make<TavoLeaguesSeasonsFTUEController>("leagues/seasons/SeasonsFTUE");
    ASSERT_TRUE(popup);
    const KivoLayout supported = Supported();
    popup->Init(&GetParam().layout, &supported);
    // No completion is needed, as this test only reads the text and never closes the popup.
    popup->Init(nullptr);
    TavoLeaguesSeasonsFTUEElements* shown = popup->currentlyDisplayedElement();
    ASSERT_TRUE(shown && shown->popupBodyText);
    EXPECT_NE(shown->popupBodyText->text().find("very best"), std::string::npos) << shown->popupBodyText->text();
}

TEST_P(DrawnSeasonsTest, TheSeasonEndPopupTellsTheMonthBothTiersAndShowsTheBadge) {
    ladder->humanPlayerCurrentLeagueTier = 5;
    auto* popup = Make<TavoLeaguesSeasonsStartEndController>("leagues/seasons/SeasonsStartEnd");
    ASSERT_TRUE(popup);
    const KivoLayout supported = Supported();
    popup->Init(&GetParam().layout, &supported);
    // The season ended in tier 7 while the ladder now stands at 5. The two differ so that the body
    // can be seen to name both, one from the archive and one from the ladder.
    TavoLeaguesSeasonsMonthArchive march(TavoLeaguesSeasonsMonth::MAR, 7, 780, -1);
    march.leaguesPointsAtSeasonStart = -1;
    int done = 0;
    popup->InitSeasonsStartEndInfo(march, [&] { ++done; });
    TavoLeaguesSeasonsStartEndElement* shown = popup->currentlyDisplayedElement();
    ASSERT_TRUE(shown && shown->headerLabel && shown->bodyText && shown->closeButton);
    EXPECT_NE(shown->headerLabel->text().find("March"), std::string::npos) << shown->headerLabel->text();
    const std::string body = shown->bodyText->text();
    EXPECT_NE(body.find(ladder->GetLeagueTier(7)->tierTitle.Get()), std::string::npos) << body;
    EXPECT_NE(body.find(ladder->GetLeagueTier(5)->tierTitle.Get()), std::string::npos) << body;
    // The close button is hidden here, so the popup is left through its play button.
    EXPECT_FALSE(shown->closeButton->node().activeSelf());
    // The popup hands out the badge of the element now displayed, not a copy of it.
    EXPECT_EQ(popup->GetCurrentBadgeObject(), shown->badge.get());
    Run(0.9f);
    Shot("season_end");
    EXPECT_TRUE(popup->HandleBackButtonPressed());
    EXPECT_EQ(done, 0);
    ExpectErrors noSounds("audio hooks are not defined");
    shown->HandlePlayButtonClicked();
    EXPECT_EQ(done, 1);
}

namespace {
/// A month begun in `start` with 340 points and ended in `reached` with `points`.
TavoLeaguesSeasonsMonthArchive Month(int start, int reached, int points) {
    TavoLeaguesSeasonsMonthArchive m(TavoLeaguesSeasonsMonth::APR, reached, points, -1);
    m.leaguesTierAtSeasonStart = start;
    // The fixed start makes the expected earnings easy to work out: points at the end less 340.
    m.leaguesPointsAtSeasonStart = 340;
    m.championsSeriesAtStartOfSeason = -1;
    return m;
}

// Looks at the whole chain of parents, so a node that is itself active under a hidden one counts
// as hidden. A null node counts as hidden too, so a false result does not prove that the node
// exists.
bool Shown(const Ref<Node>& node) { return node && node->activeInHierarchy(); }
}  // namespace

TEST_P(DrawnSeasonsTest, TheSummaryRevealsItsTilesInTurnThenEnablesItsButton) {
    // The lifetime total comes from the ladder and not from the month, so it is set apart from the
    // archive's points.
    ladder->humanPlayerTotalTierPoints = 12345;
    auto* summary = Make<TavoLeaguesSeasonsSummaryController>("leagues/seasons/SeasonsSummary");
    ASSERT_TRUE(summary);
    const KivoLayout supported = Supported();
    summary->Init(&GetParam().layout, &supported);
    int done = 0;
    summary->Init(MakeShared<TavoLeaguesSeasonsMonthArchive>(Month(2, 8, 2875)), 2026, false, [&] { ++done; });
    TavoLeaguesSeasonsSummaryElements* shown = summary->currentlyDisplayedElement();
    ASSERT_TRUE(shown && shown->nextButton && shown->popupHeaderText);
    EXPECT_EQ(shown->popupHeaderText->text(), "April 2026 season");
    EXPECT_TRUE(Shown(shown->tierReachedSummaryTileObject));
    EXPECT_TRUE(Shown(shown->milestoneTierSummaryTileObject));
    EXPECT_TRUE(Shown(shown->newMilestoneReachedTextObject));
    EXPECT_EQ(shown->tierStartedInTierName->text(), ladder->GetLeagueTier(2)->tierTitle.Get());
    EXPECT_EQ(shown->tierReachedTierName->text(), ladder->GetLeagueTier(8)->tierTitle.Get());
    // 2875 points at the end less 340 at the start make 2535, shown with a thousands separator.
    EXPECT_EQ(shown->leaguesPointsYouEarnedAmount->text(), "2,535");
    EXPECT_EQ(shown->lifetimeLeaguesPointsYouEarnedAmount->text(), "12,345");
    // Init fills in the texts but reveals nothing yet. The points and the button wait for the
    // animation, which starts only with ViewWasShown.
    EXPECT_FALSE(shown->nextButton->interactable());
    EXPECT_FALSE(Shown(shown->leaguesPointsSummaryContainer));

    summary->ViewWasShown();
    // Three bumps and the points come before the reached tile's glow: the points wait for the bumps.
    Run(0.5f);
    EXPECT_FALSE(Shown(shown->leaguesPointsSummaryContainer));
    EXPECT_FALSE(shown->nextButton->interactable());
    // About 2.1 seconds have passed by now, enough for the bumps and the points to be done and the
    // button to be enabled.
    Run(1.6f);
    EXPECT_TRUE(Shown(shown->leaguesPointsSummaryContainer));
    EXPECT_TRUE(shown->nextButton->interactable());
    Shot("season_summary");
    EXPECT_TRUE(summary->HandleBackButtonPressed());
    shown->HandleNextButtonClicked();
    // The second click must not continue a second time, so the count stays at 1.
    shown->HandleNextButtonClicked();
    EXPECT_EQ(done, 1);
}

TEST_P(DrawnSeasonsTest, TheSummaryLeavesOutWhatDidNotHappen) {
    // One month and what its summary should show: the reached tile, the milestone tile, the new
    // milestone text, the dividers and the points earned as text.
    struct Case {
        const char* what;
        TavoLeaguesSeasonsMonthArchive month;
        bool reached, milestone, newMilestone, topDividers;
        const char* earned;
    };
    const int last = static_cast<int>(ladder->leaguesConfiguration->tierDefinitions().size()) - 1;
    // Earnings are the points less 340 and never below zero: 100 gives "0", 900 gives "560" and
    // 340 gives "0". The final tier has no further milestone to show, and the dividers appear only
    // in the case where both the reached and milestone tiles do.
    const Case cases[] = {
        {"unchanged, fewer points than at the start", Month(4, 4, 100), false, true, false, false, "0"},
        {"a final tier", Month(4, last, 900), true, false, false, false, "560"},
        {"a climb", Month(4, 9, 340), true, true, true, true, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* summary = Make<TavoLeaguesSeasonsSummaryController>("leagues/seasons/SeasonsSummary");
        ASSERT_TRUE(summary);
        const KivoLayout supported = Supported();
        summary->Init(&GetParam().layout, &supported);
        summary->Init(MakeShared<TavoLeaguesSeasonsMonthArchive>(c.month), 2026, false, nullptr);
        TavoLeaguesSeasonsSummaryElements* e = summary->currentlyDisplayedElement();
        ASSERT_TRUE(e);
        EXPECT_EQ(Shown(e->tierReachedSummaryTileObject), c.reached);
        EXPECT_EQ(Shown(e->milestoneTierSummaryTileObject), c.milestone);
        EXPECT_EQ(Shown(e->newMilestoneReachedTextObject), c.newMilestone);
        for (const Ref<Node>& d : e->topDividers) EXPECT_EQ(Shown(d), c.topDividers);
        EXPECT_EQ(e->leaguesPointsYouEarnedAmount->text(), c.earned);
        if (!c.reached) {
            // With the tier unchanged there is no reached tile, so the first tile speaks for the
            // whole season and its header says that the place was held.
            EXPECT_EQ(e->tierStartedInTierName->text(), ladder->GetLeagueTier(c.month.tierReached)->tierTitle.Get());
            EXPECT_EQ(e->tierStartedInHeader->text(), "Held your place in");
        }
        // The chain plays what is shown: the bumps of the shown tiles, then the points.
        e->PlaySummaryScreenAnimations();
        ASSERT_TRUE(e->summaryAnimationSequence);
        // One bump for the started tile, two steps for the reached tile (its bump and its glow),
        // one for the milestone and one for the points. The three cases give 3, 4 and 5.
        const size_t steps = 1 + (c.reached ? 2 : 0) + (c.milestone ? 1 : 0) + 1;
        EXPECT_EQ(e->summaryAnimationSequence->activeTweeners().size(), steps);
        // Each summary is removed, and some frames run, before the next case makes its own, so
        // that two are never on the screen together.
        Destroy(&summary->node());
        Run(0.1f);
    }
}

TEST_P(DrawnSeasonsTest, ASummaryFromTheCollectionClosesAtOnceAndALayoutChangeEndsTheChain) {
    auto* summary = Make<TavoLeaguesSeasonsSummaryController>("leagues/seasons/SeasonsSummary");
    ASSERT_TRUE(summary);
    const KivoLayout supported = Supported();
    summary->Init(&GetParam().layout, &supported);
    // The third argument, true here, marks a summary opened from the collection: there is no chain
    // to wait for, so the button works at once and reads "Close".
    summary->Init(MakeShared<TavoLeaguesSeasonsMonthArchive>(Month(2, 8, 900)), 2025, true, nullptr);
    TavoLeaguesSeasonsSummaryElements* e = summary->currentlyDisplayedElement();
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->nextButton->interactable());
    EXPECT_EQ(e->nextButton->label->text(), "Close");

    // The same controller is filled again as a summary at the end of a season, to show that it
    // also goes back to the animated form.
    summary->Init(MakeShared<TavoLeaguesSeasonsMonthArchive>(Month(2, 8, 900)), 2025, false, nullptr);
    summary->ViewWasShown();
    Run(0.2f);
    // The chain must still be running after 0.2 seconds; had it ended already, the checks after
    // the size change would prove nothing.
    ASSERT_TRUE(e->summaryAnimationSequence && e->summaryAnimationSequence->isPlaying());
    // A size change drops the chain and goes straight to its end state. If it only stopped the
    // chain, the points would stay hidden and the button disabled, with no way on.
    summary->HandleScreenSizeChanged(GetParam().layout);
    EXPECT_FALSE(e->summaryAnimationSequence);
    EXPECT_TRUE(Shown(e->leaguesPointsSummaryContainer));
    EXPECT_TRUE(e->nextButton->interactable());
    EXPECT_EQ(e->popupHeaderText->text(), "April 2025 season");
    Run(1.0f);
    Shot("season_summary_resized");
}

TEST_P(DrawnSeasonsTest, TheMonthNoteGoesOnOnceWhetherTappedOrTimedOut) {
    // Both ways of leaving the note run through the same checks, each with a new note and its own
    // count.
    for (bool tap : {true, false}) {
        SCOPED_TRACE(tap ? "tapped" : "timed out");
        auto* note = Make<TavoLeaguesSeasonsSummaryTextAnimationController>("leagues/seasons/SeasonsMonthCompleted");
        ASSERT_TRUE(note);
        const KivoLayout supported = Supported();
        note->Init(&GetParam().layout, &supported);
        int done = 0;
        note->InitSeasonCompletedTextAnimation(DateTime(2026, 5, 1), [&] { ++done; });
        TavoLeaguesSeasonsSummaryTextAnimationElement* e = note->currentlyDisplayedElement();
        ASSERT_TRUE(e && e->popupText);
        EXPECT_NE(e->popupText->text().find("May"), std::string::npos) << e->popupText->text();
        EXPECT_TRUE(note->HandleBackButtonPressed());
        // Half a second is well short of the timeout, so a tap now is what completes the note.
        Run(0.5f);
        if (tap) {
            Shot("season_month_completed");
            e->HandleBackgroundButtonClicked();
            EXPECT_EQ(done, 1);
        }
        // Waits past the timeout. In the tapped case this shows that the timer no longer fires,
        // and in the other that the timer alone completes the note.
        Run(3.0f);
        EXPECT_EQ(done, 1);
        Destroy(&note->node());
        Run(0.1f);
    }
}

TEST_P(DrawnSeasonsTest, TheBadgePopupNamesTheTierAndHandsOverItsBadge) {
    auto* popup = Make<TavoLeaguesSummaryBadgeController>("leagues/seasons/SeasonsSummaryBadge");
    ASSERT_TRUE(popup);
    const KivoLayout supported = Supported();
    popup->Init(&GetParam().layout, &supported);
    int done = 0;
    // The month ends in tier 8, and that is the tier the popup must name, not the 2 it began with.
    popup->InitSeasonsBadgeEarnedInfo(Month(2, 8, 900), [&] { ++done; });
    TavoLeaguesSeasonsSummaryBadgeElement* e = popup->currentlyDisplayedElement();
    ASSERT_TRUE(e && e->leaguesTierText);
    EXPECT_EQ(e->leaguesTierText->text(), ladder->GetLeagueTier(8)->tierTitle.Get());
    EXPECT_EQ(popup->GetCurrentBadgeObject(), e->badge.get());
    EXPECT_TRUE(popup->HandleBackButtonPressed());
    Run(0.9f);
    EXPECT_EQ(done, 0) << "the back key does nothing";
    Shot("season_badge_earned");
    // The seasons chain goes on from the completion, so the dimmer goes on as the next button does.
    ExpectErrors noSounds("audio hooks are not defined");
    e->HandleNextButtonClicked();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(popup->clickingDimmerDismissesView());
    // Here the dimmer runs the completion as well, and nothing holds back a second run: the button
    // made the count 1 and the dimmer makes it 2. The introduction differs, as its dimmer does
    // nothing.
    popup->ViewDismissedByClickingDimmer();
    EXPECT_EQ(done, 2);
}

TEST_P(DrawnSeasonsTest, AChampionsSeasonNamesItsChampionsTierAndSeries) {
    const auto& config = *ladder->leaguesConfiguration;
    ASSERT_FALSE(config.championsTierDefinitions().empty());
    // Champions tiers are numbered on from the ordinary ones, so the first of them has the number
    // equal to the count of ordinary tiers.
    const int base = static_cast<int>(config.tierDefinitions().size());
    // The season runs from the last ordinary tier, base - 1, to base + 1, which is index 1 in the
    // champions list and the title looked up below.
    TavoLeaguesSeasonsMonthArchive month = Month(base - 1, base + 1, 3200);
    month.championsSeries = 2;
    auto* summary = Make<TavoLeaguesSeasonsSummaryController>("leagues/seasons/SeasonsSummary");
    ASSERT_TRUE(summary);
    const KivoLayout supported = Supported();
    summary->Init(&GetParam().layout, &supported);
    summary->Init(MakeShared<TavoLeaguesSeasonsMonthArchive>(month), 2026, true, nullptr);
    TavoLeaguesSeasonsSummaryElements* e = summary->currentlyDisplayedElement();
    ASSERT_TRUE(e && e->tierReachedTierName && e->tierReachedSeriesName);
    const std::string champion = config.championsTierDefinitions()[1]->tierTitle.Get();
    // Only part of the text is compared, since the champions title may stand among other words.
    EXPECT_NE(e->tierReachedTierName->text().find(champion), std::string::npos) << e->tierReachedTierName->text();
    EXPECT_EQ(e->tierReachedSeriesName->text(), "Series 2");
    EXPECT_TRUE(e->tierReachedSeriesName->node().activeSelf());
}

namespace {
// A separate type is needed because a suite runs all of its tests over its shapes, and only the
// test below is meant for upright tablets.
class UprightTabletSeasonsTest : public DrawnLeaguesFixture {};
}  // namespace

// Held upright, a tablet's window is as narrow as a phone's: the summary's tiles, points and button
// all stand inside it once they have come in.
TEST_P(UprightTabletSeasonsTest, TheSummaryStandsWholeOnTheScreen) {
    auto* summary = Make<TavoLeaguesSeasonsSummaryController>("leagues/seasons/SeasonsSummary");
    ASSERT_TRUE(summary);
    const KivoLayout supported = Supported();
    summary->Init(&GetParam().layout, &supported);
    summary->Init(MakeShared<TavoLeaguesSeasonsMonthArchive>(Month(2, 8, 2875)), 2026, false, nullptr);
    TavoLeaguesSeasonsSummaryElements* e = summary->currentlyDisplayedElement();
    ASSERT_TRUE(e && e->nextButton && e->tierStartedInSummaryTileObject && e->tierReachedSummaryTileObject &&
                e->milestoneTierSummaryTileObject && e->leaguesPointsSummaryContainer);
    summary->ViewWasShown();
    // Longer than the chain takes, so that the points container is on the screen and each part has
    // come to its final place.
    Run(2.2f);
    // Brings the layout up to date before the corners are read, so the positions are not those of
    // an earlier pass.
    Canvas::ForceUpdateCanvases();
    Shot("season_summary_upright");
    const float width = float(GetParam().width), height = float(GetParam().height);
    // Each part carries a short name, printed on failure to tell which one stands outside.
    const std::pair<const char*, Node*> parts[] = {{"started", e->tierStartedInSummaryTileObject.get()},
                                                   {"reached", e->tierReachedSummaryTileObject.get()},
                                                   {"milestone", e->milestoneTierSummaryTileObject.get()},
                                                   {"points", e->leaguesPointsSummaryContainer.get()},
                                                   {"next", &e->nextButton->node()}};
    for (const auto& [what, node] : parts) {
        ASSERT_TRUE(Shown(Ref<Node>(node))) << what;
        // Corner 0 is the lower left and corner 2 the upper right, so these two are enough to
        // bound the part on all four sides.
        const auto c = node->transformAs<RectTransform>()->GetWorldCorners();
        // Half a pixel of room on each side absorbs rounding from the canvas scale.
        EXPECT_GE(c[0].x, -0.5f) << what;
        EXPECT_LE(c[2].x, width + 0.5f) << what;
        EXPECT_GE(c[0].y, -0.5f) << what;
        EXPECT_LE(c[2].y, height + 0.5f) << what;
    }
}

// These shapes are kept apart from kShapes, so the other season tests do not run on them.
INSTANTIATE_TEST_SUITE_P(UprightTablets, UprightTabletSeasonsTest, ::testing::ValuesIn(kUprightTabletShapes),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Shapes, DrawnSeasonsTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

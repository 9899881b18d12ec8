// The promotion popup runs its continuation once as it closes; flows without their screens go on at once.
#include "../LadderFixture.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "leagues/champions/TavoChampionsTierDefinition.h"
#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/points/TavoLeaguesPointsAllocationManager.h"
#include "leagues/points/TavoLeaguesPointsDefinition.h"
#include "leagues/ui/TavoLeaguesLazyLoadingDefinitions.h"
#include "leagues/ui/TavoLeaguesPromotionController.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "ui/views/paged/KivoFTUEHelp.h"

class LeaguesPopupTest : public LadderTest {};

TEST_F(LeaguesPopupTest, ThePromotionContinuationRunsOnceWhateverClosesThePopup) {
    Start();
    Node* n = Node::Create("Promotion", nullptr, &RectTransform::StaticType());
    auto* popup = n->AddComponent<TavoLeaguesPromotionController>();
    int done = 0;
    // The continuation is stored here and not run; the closing of the view is what triggers it.
    popup->Init([&] { ++done; });
    {
        // The closing sound is asked for on each close; this test has no sound table.
        ExpectErrors noSounds("Leagues | audio hooks are not defined.");
        popup->ViewWillBeDismissed();
        popup->ViewWillBeDismissed();  // a second close, e.g. back key after the button
    }
    // Two closes, one run: the first close uses the continuation up. Were it to run again,
    // whatever waits behind the popup would go on twice.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(popup->clickingDimmerDismissesView());
    popup->ViewDismissedByClickingDimmer();  // a tap on the dimmer leaves it open
    EXPECT_EQ(done, 1);
}

TEST_F(LeaguesPopupTest, WithoutTheirScreensTheFlowsGoOnAtOnce) {
    Start();
    // An ASSERT rather than an EXPECT, since the next line dereferences the manager and the test
    // has to stop if there is none.
    ASSERT_TRUE(ladder->uiManager);
    TavoLeaguesUIManager& ui = *ladder->uiManager;
    int promoted = 0, panel = 0, denied = 0;
    ui.ShowLeaguesPromotedPopup([&] { ++promoted; });
    // The answer is no, yet ShowMiniPanelHub below still runs its continuation, so a caller that
    // does not ask first is not left hanging.
    EXPECT_FALSE(ui.CanShowMiniPanelHub());
    ui.ShowMiniPanelHub([&] { ++panel; });
    ui.ShowLeagueModePopup([&] { ++denied; });
    // No frame is ticked between the calls and these checks, so the three continuations must have
    // run inside the calls themselves.
    EXPECT_EQ(promoted, 1);
    EXPECT_EQ(panel, 1);
    EXPECT_EQ(denied, 1);
    EXPECT_FALSE(ui.IsShowingMiniLeagueHub());
    EXPECT_FALSE(ui.IsLeaguesHubShowing());
}

TEST_F(LeaguesPopupTest, APromotionWithoutThePopupStillFinishes) {
    Start();
    bool finished = false;
    {
        // The fanfare is asked for all the same; this rig has no sound table.
        ExpectErrors noSounds("Leagues | audio hooks are not defined.");
        ladder->UpdateLeaguesPromotionDataAndDisplayPopup([&] { finished = true; });
    }
    // The flag is set by nothing but the continuation, so a promotion that waited for a popup to
    // close would leave it false.
    EXPECT_TRUE(finished);
}

// The promotion names the new tier's points only when the points scheme gives that tier a table of its own.
TEST_F(LeaguesPopupTest, ThePromotionShowsTheNewTiersPointsLineOnlyWhenTheSchemeHasOne) {
    auto scheme = DataAsset::Create<TavoLeaguesPointsDefinition>();
    scheme->definitionId = "DefaultNegative";
    scheme->pointsForGamePlacement = {3, -2};
    auto tierZero = DataAsset::Create<TavoLeaguesInternalPointsDefinition>();
    tierZero->pointsForGamePlacement = {5, -1};
    // The list is indexed by tier. With this single entry tier 0 has its own table {5, -1}, and
    // tier 1 falls past the end and has none.
    scheme->leaguesTierAlternatePointsForGamePlacement.push_back(tierZero);
    config->alternatePointDefinitions = {scheme};
    Start();
    ASSERT_TRUE(ladder->pointsAllocationManager);
    Node* n = Node::Create("Promotion", nullptr, &RectTransform::StaticType());
    auto* element = n->AddComponent<TavoLeaguesPromotionElement>();
    // The label gets a child node of its own, because the element shows or hides the line through
    // that node's active state; the element's own node stays as it is.
    element->optionalLeagueDescriptionLabel =
        Ref<Label>(Node::Create("line", n, &RectTransform::StaticType())->AddComponent<Label>());
    Label& line = *element->optionalLeagueDescriptionLabel;
    // Tier 0 already has its table here, but the manager's per-tier progression has not been
    // switched on, so the line must stay hidden.
    element->SetOptionalLeaguePointsLabel(0);
    EXPECT_FALSE(line.node().activeSelf()) << "without per-tier points there is nothing to tell";
    ladder->pointsAllocationManager->usesDynamicPointProgression = true;
    // Same tier and same table as before; the flag alone has changed, so it is what brings the
    // line back. The call has to reactivate the node as well as set the text.
    element->SetOptionalLeaguePointsLabel(0);
    EXPECT_TRUE(line.node().activeSelf());
    EXPECT_EQ(line.text(), ladder->pointsAllocationManager->GetOptionalLeaguesPointsPromotionText(0));
    EXPECT_FALSE(line.text().empty());
    // Asked right after tier 0 was shown, so the element must hide the line again and not leave
    // the text of the earlier tier standing.
    element->SetOptionalLeaguePointsLabel(1);
    EXPECT_FALSE(line.node().activeSelf()) << "a tier without its own table";
}

// In a champions tier the promotion names the series after the tier's title, from the second series on.
TEST_F(LeaguesPopupTest, ThePromotionNamesTheChampionsSeriesPastTheFirst) {
    auto champion = DataAsset::Create<TavoChampionsTierDefinition>();
    champion->gemTier = "CH";
    champion->tierNumber = 1;
    champion->_pointsToCompleteTier = 2000;
    champion->tierTitle = LocString(LocKey::GameKey("LEAGUES_TIER_CHAMPIONS_V"));
    config->_championsTierDefinitions.push_back(champion);
    config->_baseTierDefinitions[0]->tierTitle = LocString(LocKey::GameKey("LEAGUES_TIER_COPPER_I"));
    Start();
    ladder->championsManager = MakeShared<TavoLeaguesChampionsManager>(nullptr);
    ladder->championsManager->OverrideFirebaseAppSupportsChampions(true);
    Node* n = Node::Create("Promotion", nullptr, &RectTransform::StaticType());
    auto* element = n->AddComponent<TavoLeaguesPromotionElement>();
    element->leagueInfoLabel = Ref<Label>(Node::Create("info", n, &RectTransform::StaticType())->AddComponent<Label>());
    // The order of the cases matters, because the series can be advanced here but not set back.
    // They ask for 1, 3 and 3: the second case advances to series 3 while the user stands in tier
    // 0, which proves that a high series is not named outside the champions tiers, and the third
    // finds series 3 already reached.
    struct Case {
        bool inChampions;
        int series;
        const char* shown;
    } cases[] = {{true, 1, "Champions V"}, {false, 3, "Copper I"}, {true, 3, "Champions V, Series 3"}};
    for (const Case& c : cases) {
        // The champion definition is the first of its kind, so the start of the champions tiers is
        // its index. Tier 0 is the base tier titled Copper I.
        ladder->SetHumanPlayerCurrentLeagueTier(c.inChampions ? config->GetStartOfChampionsTiers() : 0);
        while (ladder->championsManager->GetCurrentChampionSeries() < c.series)
            ladder->championsManager->AdvanceChampionSeries();
        // The same element is set up again for each case, so Init has to rewrite the whole label;
        // a suffix kept from an earlier case would show up here.
        element->Init({});
        EXPECT_EQ(element->leagueInfoLabel->text(), c.shown);
    }
}

namespace {
// The using-declaration names the base's template again in a struct, where members are public by
// default, so the test can call it without an instance.
struct PrefabOptionsProbe : TavoLeaguesLazyLoadingDefinitions {
    using TavoLeaguesLazyLoadingDefinitions::LoadPrefabOptions;
};
KivoStringBackedSceneObjectAsset Option(const std::string& path) {
    KivoStringBackedSceneObjectAsset option;
    option.setAssetPath(path);
    return option;
}
}  // namespace

TEST_F(LeaguesPopupTest, APrefabListKeepsItsOrderAndSkipsWhatDoesNotLoadAsItsType) {
    Start();
    std::vector<Ref<KivoFTUEHelpController>> loaded;
    {
        // One bad option gives two messages, first from the template lookup and then from the list
        // loader. The first shows how the path is cut down:
        // Assets/Resources/leagues/Missing.prefab is looked up as leagues/Missing.
        ExpectErrors skipped({"Missing Template \"leagues/Missing\"",
                              "Unable to load prefab KivoFTUEHelpController [leagues prefab list element]"});
        loaded = PrefabOptionsProbe::LoadPrefabOptions<KivoFTUEHelpController>(
            {Option("Assets/Resources/leagues/LeaguesInfo.prefab"), Option("Assets/Resources/leagues/Missing.prefab"),
             Option("Assets/Resources/leagues/LeaguesInfo.prefab")});
    }
    // Three options went in and two come out, so the failed one leaves no null entry behind.
    // Indexes in the result can therefore differ from those in the option list: the third option
    // ends up at index 1.
    ASSERT_EQ(loaded.size(), 2u);
    // Both entries are the same object, so a repeated path is neither dropped nor loaded as a
    // second copy.
    EXPECT_TRUE(loaded[0] && loaded[0] == loaded[1]);
}

// The champions badge, the champions popups' own rules and the season badge collection, on small rigs.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "leagues/LadderFixture.h"
#include "leagues/champions/TavoChampionsTierDefinition.h"
#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/champions/ui/TavoChampionsBadge.h"
#include "leagues/champions/ui/TavoLeaguesChampionsInfoController.h"
#include "leagues/champions/ui/TavoLeaguesChampionsTimeEndedController.h"
#include "leagues/seasons/TavoLeaguesSeasonsBadgeArchives.h"
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "leagues/ui/TavoLeaguesBadge.h"
#include "leagues/ui/archives/TavoLeaguesSeasonsArchives.h"
#include "leagues/ui/badges/TavoLeaguesBadgeCollectionController.h"
#include "leagues/ui/badges/TavoLeaguesSeasonBadgeTile.h"
#include "support/ui/RecordingAudio.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/audio/KivoCoreAudioHooks.h"

namespace {
// Builds small node trees in code, fills in the references the widgets need, and checks what the
// champions badge, the popups and the badge collection then show. Most tests put a rig or a layout
// together, call the widget's own entry point or press its button, and read back labels, colours
// and active flags. The week's-end fanfare test loads its popup from a template instead. The
// widgets draw on the fixture's ladder, its configuration and its season archives, so the ladder
// is started before a widget that reads them is used.
template <class T>
T* Add(Node* parent, const char* name) {
    // The node is made with a RectTransform because the rigs and the badge read sizes and
    // positions from it.
    Node* n = Node::Create(name, parent, &RectTransform::StaticType());
    return n->AddComponent<T>();
}

// A league badge with one gem layer, a prize layer and the champions badge as a child node, so the
// child can be shown while the gem layers are hidden.
struct ChampionsBadgeRig {
    TavoLeaguesBadge* badge = nullptr;
    TavoChampionsBadge* champions = nullptr;
    ChampionsBadgeRig() {
        Node* root = Node::Create("Badge", nullptr, &RectTransform::StaticType());
        badge = root->AddComponent<TavoLeaguesBadge>();
        badge->leagueTierBadgeBases.emplace_back(Add<Image>(root, "base"));
        badge->leagueTierBadgePrize = Ref<Image>(Add<Image>(root, "prize"));
        champions = Add<TavoChampionsBadge>(root, "champions");
        champions->championTierNumberLabel = Ref<Label>(Add<Label>(&champions->node(), "numeral"));
        auto* ribbon = Add<Label>(&champions->node(), "ribbon");
        // The height of 80 matters: without a ribbon the numeral is moved by 0.4 of it, that is by
        // 32.
        ribbon->node().transformAs<RectTransform>()->setSizeDelta({300, 80});
        // Ribbon and series label share one node here, so hiding the ribbon hides its text as
        // well.
        champions->seriesRibbon = Ref<RectTransform>(ribbon->node().transformAs<RectTransform>());
        champions->seriesLabel = Ref<Label>(ribbon);
        // The part that gets moved is the numeral's own transform, so the shift can be read there
        // while the ribbon stays in place.
        champions->rootRectTransform =
            Ref<RectTransform>(champions->championTierNumberLabel->node().transformAs<RectTransform>());
        badge->championsBadge = Ref<TavoChampionsBadge>(champions);
    }
};

// One month's tile with its button, header, empty icon and badge. Its nodes hang below the given
// parent and go when that is destroyed, so the rig itself has nothing to free.
struct TileRig {
    TavoLeaguesSeasonBadgeTile* tile = nullptr;
    TileRig(Node* parent) {
        tile = Add<TavoLeaguesSeasonBadgeTile>(parent, "tile");
        tile->seasonsSummaryButton = Ref<Button>(tile->node().AddComponent<Button>());
        tile->headerImage = Ref<Image>(Add<Image>(&tile->node(), "header"));
        // The two header colours differ, so a test can tell from the colour which state the tile
        // chose.
        tile->clickableHeaderColor = Color(1, 0.8f, 0.2f, 1);
        tile->nonClickableHeaderColor = Color(0.2f, 0.2f, 0.3f, 1);
        tile->inactiveIcon = Ref<Node>(Node::Create("empty", &tile->node(), &RectTransform::StaticType()));
        tile->badgeWidget = Ref<TavoLeaguesBadge>(Add<TavoLeaguesBadge>(&tile->node(), "badge"));
    }
};
}  // namespace

// Adds three champions tiers to the configuration the base fixture leaves. They have no promoting
// places, because no week is played out here.
class ChampionsViewsTest : public LadderTest {
  protected:
    void SetUp() override {
        LadderTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            auto tier = DataAsset::Create<TavoChampionsTierDefinition>();
            tier->gemTier = "CH";
            tier->tierNumber = i + 1;
            tier->_pointsToCompleteTier = 1000 + 500 * i;
            config->_championsTierDefinitions.push_back(tier);
        }
    }
    // The archives belong to the ladder's seasons manager, so this may be called only after Start.
    TavoLeaguesSeasonsBadgeArchives& Archives() { return ladder->seasonsManager->archives(); }
};

TEST_F(ChampionsViewsTest, AChampionsTierWearsItsNumeralAndTheRibbonOnlyFromTheSecondSeries) {
    Start();
    ChampionsBadgeRig rig;
    const auto& tiers = config->championsTierDefinitions();
    // Switched off: a champions tier draws nothing of its own, unless it is a season badge earned in one.
    EXPECT_FALSE(rig.badge->HandleChampionIcon(tiers[0].get(), 2, true, false));
    EXPECT_FALSE(rig.champions->node().activeSelf());
    // The last argument marks a season badge already earned, which is drawn even while champions
    // are switched off.
    EXPECT_TRUE(rig.badge->HandleChampionIcon(tiers[0].get(), 2, true, true));

    // No rival is drawn in this test, so the sub-manager gets by without a points table.
    ladder->championsManager = MakeShared<TavoLeaguesChampionsManager>(nullptr);
    ladder->championsManager->OverrideFirebaseAppSupportsChampions(true);
    struct Case {
        size_t tier;
        int series;
        bool ribbonAsked, ribbonShown;
        const char* numeral;
    } cases[] = {{0, 1, true, false, "III"}, {1, 2, true, true, "II"}, {2, 3, false, false, "I"}};
    for (const Case& c : cases) {
        // The rows share one rig, so each call must also undo the one before: the third row has to
        // hide the ribbon again and move the numeral from 0 back to -32.
        EXPECT_TRUE(rig.badge->HandleChampionIcon(tiers[c.tier].get(), c.series, c.ribbonAsked, false));
        EXPECT_TRUE(rig.champions->node().activeSelf());
        EXPECT_EQ(rig.champions->championTierNumberLabel->text(), c.numeral);
        EXPECT_EQ(rig.champions->seriesRibbon->node().activeSelf(), c.ribbonShown) << c.series;
        EXPECT_FLOAT_EQ(rig.champions->rootRectTransform->anchoredPosition().y, c.ribbonShown ? 0.0f : -0.4f * 80);
        EXPECT_FALSE(rig.badge->leagueTierBadgeBases[0]->node().activeSelf()) << "every gem layer gives way";
        EXPECT_FALSE(rig.badge->leagueTierBadgePrize->node().activeSelf());
    }
    // The return value tells the caller whether a champions tier was drawn. For a base tier it is
    // false, and what the last row left visible must be hidden.
    EXPECT_FALSE(rig.badge->HandleChampionIcon(config->baseTierDefinitions()[0].get(), 1, true, false));
    EXPECT_FALSE(rig.champions->node().activeSelf()) << "a base tier hides the champions badge";
}

// The end of a week names the tier the user moved into, with its series from the second on; a user
// who stayed is told only where the week ended.
TEST_F(ChampionsViewsTest, TheWeeksEndNamesTheNewTierAndItsSeriesOnlyWhenPromoted) {
    // The name on the popup comes from this title and not from the tier number, which is why the
    // first tier can read Champions V.
    config->_championsTierDefinitions[0]->tierTitle = LocString(LocKey::GameKey("LEAGUES_TIER_CHAMPIONS_V"));
    Start();
    ladder->championsManager = MakeShared<TavoLeaguesChampionsManager>(nullptr);
    ladder->championsManager->OverrideFirebaseAppSupportsChampions(true);
    // The element gets only a place and a promoted flag, so the tier it names has to be the
    // ladder's current one.
    ladder->SetHumanPlayerCurrentLeagueTier(config->GetStartOfChampionsTiers());
    Node* root = Node::Create("Element", nullptr, &RectTransform::StaticType());
    auto* element = root->AddComponent<TavoLeaguesChampionsPromotionElement>();
    element->headerLabel = Ref<Label>(Add<Label>(root, "header"));
    element->championsNewTierText = Ref<Label>(Add<Label>(root, "tier"));
    element->championsPlacementText = Ref<Label>(Add<Label>(root, "placement"));
    Node* rays = Node::Create("rays", root, &RectTransform::StaticType());
    element->godRaysEffectContainer = Ref<Transform>(rays->transformAs<RectTransform>());
    element->nextButton = Ref<KivoTMPButton>(Add<KivoTMPButton>(root, "next"));
    element->nextButton->label = Ref<Label>(Add<Label>(&element->nextButton->node(), "label"));
    struct Case {
        bool promoted;
        int series;
        const char *header, *tier, *placement, *button;
    } cases[] = {
        {true, 1, "The week is over: you move up!", "Champions V",
         "You finished the week in place 2. Welcome to your new tier!", "Awesome!"},
        {true, 2, "The week is over: you move up!", "Champions V, Series 2",
         "You finished the week in place 2. Welcome to your new tier!", "Awesome!"},
        {false, 2, "The week is over", nullptr,
         "You finished the week in place 2. Reach the top places next week to move up.", "Close"},
    };
    // The fanfare is asked for each time; this rig has no sound table.
    ExpectErrors noSounds("Leagues | audio hooks are not defined.");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.series);
        // The series can only be moved forward here, so the rows must be in rising order of
        // series. The third row finds series 2 already reached and advances nothing.
        while (ladder->championsManager->GetCurrentChampionSeries() < c.series)
            ladder->championsManager->AdvanceChampionSeries();
        // Each round's listener only: the button keeps what it already does.
        element->nextButton->onClick.RemoveAllListeners();
        // The counter lives for one round. A listener left over from an earlier round would write
        // to a variable that no longer exists.
        int dismissed = 0;
        element->Init(2, c.promoted, [&] { ++dismissed; });
        EXPECT_EQ(element->headerLabel->text(), c.header);
        EXPECT_EQ(element->championsNewTierText->node().activeSelf(), c.promoted);
        EXPECT_EQ(rays->activeSelf(), c.promoted);
        // A user who stayed has no tier text to compare; the label is hidden then and whatever it
        // holds does not matter.
        if (c.tier) EXPECT_EQ(element->championsNewTierText->text(), c.tier);
        EXPECT_EQ(element->championsPlacementText->text(), c.placement);
        EXPECT_EQ(element->nextButton->label->text(), c.button);
        element->nextButton->onClick.Invoke();
        EXPECT_EQ(dismissed, 1);
    }
    DestroyImmediate(root);
}

// Both layouts of the week's-end popup are set up, but its fanfare is heard once, from the one on screen.
TEST_F(ChampionsViewsTest, TheWeeksEndFanfareIsHeardOnceThoughEveryLayoutIsSetUp) {
    config->_championsTierDefinitions[0]->tierTitle = LocString(LocKey::GameKey("LEAGUES_TIER_CHAMPIONS_V"));
    Start();
    ladder->championsManager = MakeShared<TavoLeaguesChampionsManager>(nullptr);
    ladder->championsManager->OverrideFirebaseAppSupportsChampions(true);
    ladder->SetHumanPlayerCurrentLeagueTier(config->GetStartOfChampionsTiers());
    auto* audio = Node::Create("Audio")->AddComponent<RecordingAudio>();
    // The recorder gets its sound table here, while the two fanfares compared below come from the
    // ladder's own hooks.
    audio->hooks = DataAsset::Load<KivoCoreAudioHooks>("audio/CorvaneAudioHooks");
    TavoLeaguesAudioHooks* hooks = ladder->GetAudioHooks();
    ASSERT_TRUE(hooks);
    for (bool promoted : {true, false}) {
        SCOPED_TRACE(promoted);
        auto* popup =
            Instantiate<TavoLeaguesChampionsTimeEndedController>(Template::Load("leagues/champions/TimeEnded"));
        ASSERT_TRUE(popup);
        const KivoLayout upright{-1, 1, -1, -1}, any{-1, -1, -1, -1};
        // The cast reaches the interface's Init, which takes layouts. The popup's own Init, called
        // further down, takes the place, the result and a callback.
        static_cast<KivoIMultiLayoutUI&>(*popup).Init(&upright, &any);
        // With fewer than two layouts a single fanfare would prove nothing, so the test stops
        // here.
        ASSERT_EQ(popup->GetInstancedLayouts().size(), 2u);
        // Cleared right before Init, so that sounds from loading the popup or from the round
        // before are not counted.
        audio->played.clear();
        popup->Init(2, promoted, nullptr);
        // Both fanfares are counted in each round, so the wrong one is noticed as well as a double
        // one. A count of 2 would mean that both layouts had played it.
        EXPECT_EQ(audio->Times(hooks->championsPromotedPopup), promoted ? 1 : 0);
        EXPECT_EQ(audio->Times(hooks->championsNotPromotedPopup), promoted ? 0 : 1);
        DestroyImmediate(&popup->node());
    }
}

// Close button, back button and a click on the dimmer must all end in the same close action. Each
// way is used twice in a row, and the second time must not run the callback again.
TEST_F(ChampionsViewsTest, TheInfoPopupRunsItsCloseActionOnceWhicheverWayItCloses) {
    using Closer = std::function<void(TavoLeaguesChampionsInfoController&, TavoLeaguesChampionInfoElements&)>;
    const Closer closers[] = {
        [](auto&, auto& element) { element.buttonClose->onClick.Invoke(); },
        [](auto& popup, auto&) { popup.HandleBackButtonPressed(); },
        [](auto& popup, auto&) { popup.ViewDismissedByClickingDimmer(); },
    };
    for (const Closer& close : closers) {
        Node* root = Node::Create("Info", nullptr, &RectTransform::StaticType());
        auto* popup = root->AddComponent<TavoLeaguesChampionsInfoController>();
        auto* element = Add<TavoLeaguesChampionInfoElements>(root, "layout");
        element->buttonClose = Ref<Button>(element->node().AddComponent<Button>());
        // The layout is added by hand before Init, so that Init finds its close button and can
        // connect it.
        popup->instancedLayouts.emplace_back(element);
        popup->Init(nullptr, nullptr);
        EXPECT_FALSE(root->activeSelf()) << "hidden until shown";
        int closed = 0;
        // The callback is set after Init, which was given none, so the close action has to look it
        // up when the popup closes.
        popup->SetOnCloseCallback([&] { ++closed; });
        close(*popup, *element);
        close(*popup, *element);
        EXPECT_EQ(closed, 1);
        DestroyImmediate(root);
    }
}

// The arrows lead to the nearest year that holds a badge and are off where there is none. With
// badges in 2023 and 2025 the left arrow skips 2024, and each of the two years has one arrow left.
TEST_F(ChampionsViewsTest, TheCollectionSkipsYearsWithoutBadgesAndShowsTheEmptyPanelWhenThereAreNone) {
    Start();
    ExpectErrors untranslated{"no translation"};  // no text tables here
    Node* root = Node::Create("Collection", nullptr, &RectTransform::StaticType());
    auto* collection = root->AddComponent<TavoLeaguesBadgeCollectionController>();
    auto* layout = Add<TavoLeaguesBadgeCollectionElementsInteractable>(root, "layout");
    layout->leftButton = Ref<Button>(Add<Button>(&layout->node(), "left"));
    layout->rightButton = Ref<Button>(Add<Button>(&layout->node(), "right"));
    layout->noBadgeParent = Ref<Node>(Node::Create("noBadges", &layout->node(), &RectTransform::StaticType()));
    layout->noBadgesLabel = Ref<Label>(Add<Label>(&layout->node(), "noBadgesText"));
    layout->yearLabel = Ref<Label>(Add<Label>(&layout->node(), "year"));
    std::vector<TileRig> tiles;
    // Twelve tiles in the order of the months, so April is index 3. The layout keeps the tile
    // pointer and not the rig, whose address changes when the vector grows.
    for (int i = 0; i < 12; ++i) layout->tiles.emplace_back(tiles.emplace_back(&layout->node()).tile);
    collection->instancedLayouts.emplace_back(layout);
    // The arrow handler passes the chosen year to this callback. It is connected by hand here;
    // without it a press would not reach the collection.
    layout->yearToggleCallback = [collection](const Shared<TavoLeaguesSeasonsYearArchive>& year) {
        collection->LoadYear(year);
    };

    // No badge at all: this year, empty, both arrows off.
    collection->ViewWillBeShown();
    EXPECT_EQ(layout->yearLabel->text(), "2025");
    EXPECT_TRUE(layout->noBadgeParent->activeSelf());
    EXPECT_FALSE(tiles[0].tile->node().activeSelf());
    EXPECT_FALSE(layout->leftButton->interactable());
    EXPECT_FALSE(layout->rightButton->interactable());

    // The month comes before the year: April 2023 and February 2025. The collection sees these
    // badges when it is shown again below.
    Archives().SetDataForMonth(4, 2023, 3, 320, -1);
    Archives().SetDataForMonth(2, 2025, 5, 540, -1);
    collection->ViewWillBeShown();
    EXPECT_FALSE(layout->noBadgeParent->activeSelf());
    // Stops the test if no earlier year was found, since the next line reads through the pointer.
    ASSERT_TRUE(collection->previousYearSelection);
    EXPECT_EQ(collection->previousYearSelection->year, 2023) << "2024 holds no badge";
    EXPECT_FALSE(layout->rightButton->interactable());
    {
        // The press asks for a sound that this rig lacks. The block keeps the expected error to
        // that one call.
        ExpectErrors noSounds{"audio hooks are not defined"};
        layout->OnLeftButtonPressed();
    }
    EXPECT_EQ(layout->yearLabel->text(), "2023");
    EXPECT_FALSE(layout->leftButton->interactable());
    EXPECT_TRUE(layout->rightButton->interactable());
    EXPECT_TRUE(tiles[3].tile->badgeWidget->node().activeSelf()) << "April's badge";
    EXPECT_TRUE(tiles[0].tile->inactiveIcon->activeSelf()) << "January has none";
    DestroyImmediate(root);
}

// The start tier decides the header colour, the kind of layout decides whether the button works. A
// badge with a known start therefore keeps the clickable colour on the popup, where its button is
// off.
TEST_F(ChampionsViewsTest, OnlyABadgeThatSawItsSeasonBeginOpensASummaryAndOnlyOnTheFullScreen) {
    Start();
    Node* root = Node::Create("Tiles", nullptr, &RectTransform::StaticType());
    auto* screen = Add<TavoLeaguesBadgeCollectionElementsInteractable>(root, "screen");
    auto* popup = Add<TavoLeaguesBadgeCollectionElementsNonInteractable>(root, "popup");
    auto month = MakeShared<TavoLeaguesSeasonsMonthArchive>(TavoLeaguesSeasonsMonth::MAR, 4, 420, -1);
    struct Case {
        int startTier;
        const TavoLeaguesBadgeCollectionElementsBase* layout;
        bool clickableColour, interactable;
    } cases[] = {{-1, screen, false, false}, {2, screen, true, true}, {2, popup, true, false}};
    for (const Case& c : cases) {
        // A new tile for each row, so that no colour or button state is carried over from the row
        // before.
        TileRig rig(root);
        month->leaguesTierAtSeasonStart = c.startTier;
        // Tier and points at the season's start are set together: -1 in both means the start was
        // not seen. The month object is shared by the rows, so both must be written each time.
        month->leaguesPointsAtSeasonStart = c.startTier < 0 ? -1 : 200;
        rig.tile->SetBadgeInfoForMonth(ladder, 3, 2025, month, c.layout);
        EXPECT_TRUE(rig.tile->badgeWidget->node().activeSelf());
        EXPECT_FALSE(rig.tile->inactiveIcon->activeSelf());
        EXPECT_EQ(rig.tile->headerImage->color(),
                  c.clickableColour ? rig.tile->clickableHeaderColor : rig.tile->nonClickableHeaderColor);
        EXPECT_EQ(rig.tile->seasonsSummaryButton->interactable(), c.interactable);
    }
    DestroyImmediate(root);
}

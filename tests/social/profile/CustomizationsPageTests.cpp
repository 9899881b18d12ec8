// The profile's customisations from their shipped templates: which kinds get a tab, which tab
// opens first, what switching tabs does to badges, and Save on the portraits.
#include <gtest/gtest.h>

#include "ui/results/ScreensTest.h"

#include "social/CustomizeScreenManagers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cardtable/cards/TavoCustomizationOptions.h"
#include "cardtable/end/EndTestLogic.h"
#include "cardtable/manager/TavoAvatarManager.h"
#include "cardtable/manager/TavoGameManager.h"
#include "engine/scene/DataAsset.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "goals/rewards/KivoVisualCustomizationUnlockableRewards.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/picker/TavoCustomizeEmotePicker.h"
#include "social/emotes/picker/TavoCustomizeItem.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "social/profile/customizations/TavoPlayerProfileCustomizationsPageController.h"
#include "social/profile/customizations/TavoPlayerProfileOfflineAvatarCustomizationsPage.h"
#include "ui/views/KivoBadge.h"

// This stands at global scope, before the unnamed namespace opens. PageLogic derives from EndLogic
// and gets its own REFLECT at the end of the file, once it has been declared.
REFLECT(EndLogic) {}

namespace {

using Options = TavoPlayerProfileCustomizationsToggleMenuView::Options;
using Page = TavoPlayerProfileCustomizationsPageController;
using Portraits = TavoPlayerProfileOfflineAvatarCustomizationsPageElements;

/// A table with nothing on it: only its customisation options are read.
class PageLogic : public EndLogic {
    CORVANE_OBJECT(PageLogic, EndLogic)
  protected:
    // Empty on purpose: overriding it keeps EndLogic's own start-up from running, so the logic
    // node holds options and nothing else.
    void OnStart() override {}
};

/// The user's portraits are the shipped catalogue's; what the page equips is recorded.
class PortraitAvatars : public TavoAvatarManager {
  public:
    // Must be filled before the page asks for portraits, because GetOfflineAvatarDefinitions
    // dereferences it without a check. Managers does so before adding this manager to the game.
    Shared<TavoCustomizationOptions> options;
    int current = 2;
    // Every id handed to SetUsersCurrAvatarId, in call order and with repeats kept. An empty list
    // therefore proves that nothing was equipped, and one entry proves a single save.
    std::vector<int> equipped;
    int updates = 0;
    void ShowAvatarSelectorView() override {}
    std::string GetUsersCurrentName() const override { return DEFAULT_NAME; }
    void SetUsersCurrentName(const std::string&) override {}
    int GetUsersCurrAvatarId() const override { return current; }
    std::vector<Shared<Sprite>> GetAllPlayerAvatars() override { return {}; }
    Shared<Sprite> GetAvatarForUniqueBotId(int) override { return {}; }
    void UpdateAllAvatars() override { ++updates; }
    void SaveMyData(KivoIStorageWriter&) override {}
    void LoadMyData(KivoIStorageReader&) override {}
    // Hands over the whole catalogue, inactive portraits included. Leaving those out is the page's
    // work, which the first test checks by count.
    std::vector<Shared<KivoAvatarDefinition>> GetOfflineAvatarDefinitions() override {
        return options->GetAllLocalAvatarDefinitions();
    }
    Shared<KivoAvatarDefinition> GetOfflineAvatarDefinition() override { return {}; }
    // Moves the current id as well as recording it, so a later read of GetUsersCurrAvatarId agrees
    // with the last save.
    void SetUsersCurrAvatarId(int id) override {
        equipped.push_back(id);
        current = id;
    }
    void ShowOnlineAvatarSelectorView(std::function<void()>, std::function<void()>, TavoOnlineAvatarSelectorController*,
                                      bool) override {}
};

// Each test calls Open, which builds the managers, loads the page template and starts its tabs;
// the test then reads the page's public fields and works its handlers directly. The registry, the
// open counter and the shared pointers are members of the fixture, so they outlast the tear-down
// that Open performs between two pages. Raw pointers into a page do not, and must be fetched again
// after the next Open.
class CustomizationsPageTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // Rewards are looked up through a class-wide pointer, which is aimed here at a member of
        // this fixture.
        KivoVisualCustomizationUnlockableRewards::SetGameInstance(&registry);
    }
    void TearDown() override {
        // Cleared before the fixture goes, since the registry dies with it and the class-wide
        // pointer would be left dangling for the next test.
        KivoVisualCustomizationUnlockableRewards::SetGameInstance(nullptr);
        ScreensTest::TearDown();
    }
    /// The managers the page asks, made again after every change of screen shape.
    void Managers(bool emotesSupported, int currentAvatar = 2) {
        auto* gm = Node::Create("Game")->AddComponent<CustomizeGameManager>();
        // The game manager brings a registry of its own; the test keeps one across its pages.
        KivoVisualCustomizationUnlockableRewards::SetGameInstance(&registry);
        gm->logic = Node::Create("Logic")->AddComponent<PageLogic>();
        Node::Create("Bundles")->AddComponent<TavoAssetBundleAssetManager>();
        options = DataAsset::Load<TavoCustomizationOptions>("data/cards/CardCatalogue");
        // A fatal assertion needs a function that returns void, so this helper leaves its results
        // in members instead of returning them.
        ASSERT_TRUE(options);
        // The logic, the avatar manager and the fixture share one options object, so Avatar(id)
        // searches the same definitions that the page shows.
        gm->logic->playCustomizationOptions = options;
        avatars = MakeShared<PortraitAvatars>();
        avatars->options = options;
        avatars->current = currentAvatar;
        // Added after its options and current id are set, so the game never holds a half-filled
        // avatar manager.
        gm->AddSubManager(avatars);
        profile = Node::Create("Profile")->AddComponent<TavoPlayerProfileManager>();
        // Set by hand, as no remote value arrives here to switch the profile on.
        profile->firebaseAppShowsPlayerProfile = true;
        // The presence of this component is what makes emotes supported. Without it the page has
        // portraits alone and no tab row.
        if (emotesSupported) Node::Create("Emotes")->AddComponent<SupportedEmotes>();
        // The emote picker plays no sounds without the app's sound table.
        if (emotesSupported) ExpectError("Emote Selection | audio hooks are not defined.");
    }
    /// A fresh app for every page: the game manager's class-wide state starts again.
    Page* Open(const ScreenShape& shape, bool emotesSupported, Options start = Options::None, int currentAvatar = 2) {
        // The counter is read before it is raised. The first call sees 0 and uses the app that the
        // test framework has just set up; the second sees 1 and replaces it. Each extra SetUp is
        // thus paired with a TearDown, and the last app is left for the framework to close.
        if (opened++) {
            TearDown();
            SetUp();
        }
        Shape(shape);
        Managers(emotesSupported, currentAvatar);
        auto* page = Make<Page>("social/profile/customizations/CustomizationsPage");
        if (!page) return nullptr;
        const KivoLayout supported{shape.layout.device, -1, -1, -1};
        page->Init(&shape.layout, &supported);
        // Goes in before the tabs are built on the next line. None leaves the choice to the
        // badges; another value overrides them.
        page->startingTabOption = start;
        page->InitTogglesAndPages();
        Run(0.2f);
        return page;
    }
    // Goes down two levels: from the page's displayed layout to its embedded portrait picker, then
    // to the layout that picker displays. The answer is null if there is no picker or its layout
    // is of another type. The page itself must already have a displayed layout.
    static Portraits* PortraitsOf(Page& page) {
        auto* picker = page.currentlyDisplayedElement()->offlineAvatarsPageEmbeddedController.get();
        return picker ? dynamic_cast<Portraits*>(picker->currentlyDisplayedElement()) : nullptr;
    }
    // Finds a tile by its model's id, passing over empty views and views without a model. Null
    // means that the portrait is not in the grid.
    static TavoCustomizeItem* Tile(Portraits& portraits, int id) {
        for (const Ref<KivoCustomizeItem>& view : portraits.activeViews)
            if (view && view->Model() && view->Model()->UniqueId() == id)
                return dynamic_cast<TavoCustomizeItem*>(view.get());
        return nullptr;
    }
    // Accepts null, so the result of Tile can be passed straight in. False covers a tile that is
    // absent as well as one whose outline is off.
    static bool Outlined(TavoCustomizeItem* tile) {
        return tile && tile->outline && tile->outline->node().activeSelf();
    }
    // Needs options to be loaded. An unknown id gives an empty pointer, so callers that
    // dereference the result must use an id from the catalogue.
    Shared<KivoResourceDefinition> Avatar(int id) {
        for (const auto& d : options->GetAllLocalAvatarDefinitions())
            if (d->UniqueId() == id) return d;
        return {};
    }

    KivoVisualCustomizationUnlockableRewards registry;
    Shared<TavoCustomizationOptions> options;
    Shared<PortraitAvatars> avatars;
    TavoPlayerProfileManager* profile = nullptr;
    int opened = 0;
};

// With one kind of content left there is nothing to switch between, so the layout has neither tab
// row nor emote page and names the portraits as its only content.
TEST_F(CustomizationsPageTest, WithoutEmotesThePortraitsStandAloneWithTheCurrentOneChosen) {
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Page* page = Open(shape, false);
        ASSERT_TRUE(page);
        auto& layout = *page->currentlyDisplayedElement();
        EXPECT_FALSE(layout.toggleMenuView);
        EXPECT_FALSE(layout.emotesPageEmbeddedController);
        EXPECT_EQ(layout.GetOnlyContentWhenToggleIsDisabled(), Options::OfflineAvatars);
        ASSERT_TRUE(layout.offlineAvatarsPageEmbeddedController);
        EXPECT_TRUE(layout.offlineAvatarsPageEmbeddedController->node().activeInHierarchy());
        Portraits* portraits = PortraitsOf(*page);
        ASSERT_TRUE(portraits);
        // Portraits still locked behind a reward stay out.
        const auto& all = options->GetAllLocalAvatarDefinitions();
        // The expected number is counted from the catalogue, so adding or locking a portrait there
        // does not break the test.
        EXPECT_EQ(portraits->activeViews.size(),
                  size_t(std::count_if(all.begin(), all.end(), [](const auto& d) { return d->IsActive(); })));
        EXPECT_TRUE(Outlined(Tile(*portraits, 2)));
        EXPECT_FALSE(Outlined(Tile(*portraits, 3)));
        Shot(std::string("customizations-portraits-") + shape.name);
    }
}

// Where the portraits do not all fit, the grid must show part of the first row out of view: a window
// that ends between two rows hides the rest with nothing to say that the grid scrolls.
TEST_F(CustomizationsPageTest, APortraitGridThatScrollsShowsTheTopOfItsNextRow) {
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Page* page = Open(shape, false);
        ASSERT_TRUE(page);
        Portraits* portraits = PortraitsOf(*page);
        ASSERT_TRUE(portraits && portraits->scrollRect && portraits->scrollRect->viewport);
        const auto window = portraits->scrollRect->viewport->GetWorldCorners();
        // Corners 0 and 1 are the two ends of one upright side. Taking the smaller height gives
        // the lower edge, and for the tiles below the larger one gives the upper edge.
        const float bottom = std::min(window[0].y, window[1].y);
        // With the window's foot at 100, a tile from 80 to 120 sets cut and one from 40 to 90 sets
        // hidden. A tile whose top is exactly 100 counts as hidden, since nothing of it shows.
        bool cut = false, hidden = false;
        for (const Ref<KivoCustomizeItem>& view : portraits->activeViews) {
            ASSERT_TRUE(view);
            const auto tile = view->node().transformAs<RectTransform>()->GetWorldCorners();
            const float top = std::max(tile[0].y, tile[1].y), low = std::min(tile[0].y, tile[1].y);
            if (low < bottom && top > bottom) cut = true;
            if (top <= bottom) hidden = true;
        }
        // Passes if every tile reaches into the window, as there is then nothing to scroll to.
        // Once a tile is hidden, another must straddle the edge.
        EXPECT_TRUE(cut || !hidden) << "a row lies wholly below the window and none shows in part";
    }
}

TEST_F(CustomizationsPageTest, WithEmotesTwoTabsAndABadgedTabOpensFirst) {
    // Nothing new: portraits first.
    Page* page = Open(kShapes[0], true);
    ASSERT_TRUE(page);
    auto* menu = page->currentlyDisplayedElement()->toggleMenuView.get();
    ASSERT_TRUE(menu);
    // The vector is compared in order, so this fixes the position of the tabs as well as their
    // number.
    EXPECT_EQ(menu->toggleTabs, (std::vector<Options>{Options::OfflineAvatars, Options::Emotes}));
    EXPECT_EQ(menu->lastSelectedTabOption, Options::OfflineAvatars);
    EXPECT_TRUE(page->currentlyDisplayedElement()->offlineAvatarFooterButtons->activeSelf());
    EXPECT_FALSE(page->currentlyDisplayedElement()->emotePickerFooterButtons->activeSelf());
    // Only the emotes tab badged: the page opens on it.
    menu->toggleContentBadges.at(Options::OfflineAvatars)->node().SetActive(false);
    menu->toggleContentBadges.at(Options::Emotes)->node().SetActive(true);
    EXPECT_EQ(menu->GetTabStartingContentType(), Options::Emotes);

    // A given starting tab holds whatever the badges say.
    page = Open(kShapes[1], true, Options::Emotes);
    ASSERT_TRUE(page);
    auto& layout = *page->currentlyDisplayedElement();
    EXPECT_EQ(layout.toggleMenuView->lastSelectedTabOption, Options::Emotes);
    // Both embedded pages exist at once. Switching tabs changes which node is active, and the
    // footer buttons have to follow.
    EXPECT_TRUE(layout.emotesPageEmbeddedController->node().activeSelf());
    EXPECT_FALSE(layout.offlineAvatarsPageEmbeddedController->node().activeSelf());
    EXPECT_TRUE(layout.emotePickerFooterButtons->activeSelf());
    EXPECT_FALSE(layout.offlineAvatarFooterButtons->activeSelf());
    Shot("customizations-emotes-landscape");
}

TEST_F(CustomizationsPageTest, ANewPortraitIsBadgedSeenOnItsTabAndUnbadgedOnLeavingIt) {
    // The registry outlives the page's managers, as the game's does.
    options = DataAsset::Load<TavoCustomizationOptions>("data/cards/CardCatalogue");
    // Marked before the page is built, as showing the portraits is what clears the mark again.
    registry.UpdateRewardNeedsToBeSeenStatus(Avatar(5).get(), true);
    Page* page = Open(kShapes[0], true);
    ASSERT_TRUE(page);
    auto& layout = *page->currentlyDisplayedElement();
    auto* menu = layout.toggleMenuView.get();
    Portraits* portraits = PortraitsOf(*page);
    ASSERT_TRUE(menu && portraits);
    // Showing the portraits counts them seen; the tile keeps its badge until the user leaves.
    EXPECT_FALSE(registry.DoesDefinitionNeedToBeSeen(Avatar(5).get()));
    EXPECT_FALSE(menu->toggleContentBadges.at(Options::OfflineAvatars)->node().activeSelf());
    ASSERT_TRUE(Tile(*portraits, 5));
    EXPECT_TRUE(Tile(*portraits, 5)->badge);
    // The tile's badge outlives the registry's mark, so the grid remembers by id which tile to
    // clear when the tab is left.
    EXPECT_EQ(portraits->lastBadgedItem, 5);

    ExpectErrors silent("Player Profile | audio hooks are not defined.");
    menu->HandleSubmenuToggleChanged(Options::Emotes);
    EXPECT_EQ(menu->lastSelectedTabOption, Options::Emotes);
    EXPECT_FALSE(Tile(*portraits, 5)->badge);
    EXPECT_TRUE(layout.emotesPageEmbeddedController->node().activeSelf());
    EXPECT_TRUE(layout.emotePickerFooterButtons->activeSelf());
    EXPECT_FALSE(layout.offlineAvatarFooterButtons->activeSelf());
}

TEST_F(CustomizationsPageTest, SaveEquipsTheTappedPortraitWhichStaysChosenAcrossReloads) {
    Page* page = Open(kShapes[0], false);
    ASSERT_TRUE(page);
    Portraits* portraits = PortraitsOf(*page);
    ASSERT_TRUE(portraits);
    // Does the work of a tap. It moves the outline and the highlighted name, but equips nothing
    // yet.
    portraits->HandleItemSelected(Tile(*portraits, 7));
    EXPECT_EQ(page->highlightedAvatarName, Portraits::TileNameFor(*Avatar(7)));
    EXPECT_TRUE(Outlined(Tile(*portraits, 7)));
    EXPECT_FALSE(Outlined(Tile(*portraits, 2)));
    // The reload fills the grid again, so the tiles are looked up afresh afterwards. The choice
    // survives because it is held outside the tiles.
    page->currentlyDisplayedElement()->offlineAvatarsPageEmbeddedController->ReloadContentForType();
    EXPECT_TRUE(Outlined(Tile(*portraits, 7)));
    EXPECT_FALSE(Outlined(Tile(*portraits, 2)));
    // Still empty after a choice and a reload: equipping waits for Save.
    EXPECT_TRUE(avatars->equipped.empty());
    portraits->OnSavePressed();
    EXPECT_EQ(avatars->equipped, std::vector<int>{7});
    EXPECT_EQ(avatars->updates, 1);
}

TEST_F(CustomizationsPageTest, WithNoPortraitChosenSaveChangesNothing) {
    // The current avatar is not among the portraits, so none is chosen.
    Page* page = Open(kShapes[0], false, Options::None, 99);
    ASSERT_TRUE(page);
    Portraits* portraits = PortraitsOf(*page);
    ASSERT_TRUE(portraits);
    EXPECT_FALSE(portraits->lastSelectedItem);
    // Save has to cope with an empty selection, neither equipping an id nor refreshing the
    // avatars.
    portraits->OnSavePressed();
    EXPECT_TRUE(avatars->equipped.empty());
    EXPECT_EQ(avatars->updates, 0);
}

TEST_F(CustomizationsPageTest, TheTabRowRefusesNoContentAndKindsTheAppLacks) {
    auto* menu = Make<TavoPlayerProfileCustomizationsToggleMenuView>("social/profile/customizations/TabRow");
    ASSERT_TRUE(menu);
    // One empty node serves as the content of every kind, because a refused Init has no use for
    // it.
    Node* page = Node::Create("page");
    struct Case {
        TavoPlayerProfileCustomizationsToggleMenuView::ContentList content;
        const char* error;
    };
    // Online play never exists here, and without an emote manager there are no emotes.
    for (const Case& c : {Case{{}, "Cannot Init Toggle With No Content"},
                          Case{{{Options::OfflineAvatars, page}, {Options::OnlineAvatars, page}},
                               "Using toggle menu without supporting features"},
                          Case{{{Options::OfflineAvatars, page}, {Options::Emotes, page}},
                               "Using toggle menu without supporting features"}}) {
        // Lives for one pass of the loop, so each case has to log its own message.
        ExpectErrors refused(c.error);
        // The same row is used for all the cases. A refusal must leave it without tabs and with
        // its parent hidden, even where one of the two kinds offered is supported.
        menu->Init(nullptr, c.content, Options::None);
        EXPECT_TRUE(menu->toggleTabs.empty());
        EXPECT_FALSE(menu->toggleParent->activeSelf());
    }
    EXPECT_EQ(TavoPlayerProfileCustomizationsToggleMenuView::GetContentTypeTabName(Options::None), "");
}

}  // namespace

// Back at global scope, where PageLogic can still be named because its unnamed namespace belongs
// to this same source file.
REFLECT(PageLogic) {}
REFLECT(CustomizeGameManager) {}
REFLECT(SupportedEmotes) {}

// The Tessel edition's cross-promotion, switched off in this game: its manager leaves the scene at once,
// while its day's win count, its entries and its popup still behave as that edition needs.
#include "../../core/CoreTestSupport.h"

#include "connected/crosspromo/tessel/KivoTesselCrossPromoManager.h"
#include "connected/crosspromo/tessel/KivoTesselCrossPromoPopupController.h"
#include "connected/crosspromo/tessel/KivoTesselCrossPromoSpotData.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "support/ui/TestUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {

// Puts the manager, the entries and the popup through their own methods on nodes that each test
// creates. The fixture points Resources at the source and build content folders, so the popup
// tests instantiate the real layout templates. Entry() gives a filled-in entry, which a test
// spoils with a zero store id, a blank title or an empty icon definition. The popup tests pass
// such entries to the element or its controller, then watch callbacks, button visibility and
// whether the view is still displayed.
class TesselCrossPromoTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The roots must be in place before the reload, which then reads its content from them.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
    }
    void TearDown() override {
        // The scene is cleared while this test's roots are still set, and the base class is torn
        // down last.
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
        CoreTest::TearDown();
    }
    // Leaves the store page address unset, which the test of OpenStorePageBrowser relies on. A
    // store id of 0 makes the entry invalid whatever its title.
    static Shared<KivoTesselCrossPromoSpotData> Entry(int64_t storeId, std::string title) {
        auto entry = MakeShared<KivoTesselCrossPromoSpotData>();
        entry->appleStoreID = storeId;
        entry->appTitle = std::move(title);
        entry->appIconResourceDefinition = KivoAssetBundleTextureResourceDefinition("tessel", "icon.png");
        return entry;
    }
};

}  // namespace

TEST_F(TesselCrossPromoTest, TheManagerLeavesAtOnceAndCountsTheDaysWins) {
    auto* manager = Node::Create("Tessel")->AddComponent<KivoTesselCrossPromoManager>();
    EXPECT_FALSE(KivoTesselCrossPromoManager::instance()) << "it never registers in this game";
    EXPECT_FALSE(manager->ShouldShowTesselCrossPromoTray());

    // Two wins on one day count up to 2. After the clock moves a day, the third win finds an older
    // date and gives 1, not 3.
    manager->UpdateTesselCrossPromoParamsAfterWinning();
    manager->UpdateTesselCrossPromoParamsAfterWinning();
    EXPECT_EQ(manager->tesselCrossPromoTrayDisplayCountToday, 2);
    clock_->Advance(TimeSpan::FromDays(1));
    manager->UpdateTesselCrossPromoParamsAfterWinning();
    EXPECT_EQ(manager->tesselCrossPromoTrayDisplayCountToday, 1) << "the next day's first win starts again";
    EXPECT_EQ(manager->tesselCrossPromoTrayLastDateDisplayed.date(), DateTime::Now().date());

    KivoDictionaryStorage save;
    manager->SaveMyData(save);
    // The save holds 1. Writing 9 over the field first proves that the load restores the value and
    // does not just leave it alone.
    manager->tesselCrossPromoTrayDisplayCountToday = 9;
    manager->LoadMyData(save);
    EXPECT_EQ(manager->tesselCrossPromoTrayDisplayCountToday, 1);
    // The frame runs after the last use of the manager, since a node that has asked to leave may
    // be gone once it ends.
    EngineLoop::instance().Tick(1.0 / 60);
}

TEST_F(TesselCrossPromoTest, AnEntryNeedsAStoreIdATitleAndAnIconAndABlankAddressOpensNothing) {
    // Each check spoils one field of a good entry. A title of two spaces counts as blank.
    EXPECT_TRUE(Entry(42, "Tiles")->IsValid());
    EXPECT_FALSE(Entry(0, "Tiles")->IsValid());
    EXPECT_FALSE(Entry(42, "  ")->IsValid());
    auto noIcon = Entry(42, "Tiles");
    noIcon->appIconResourceDefinition = {};
    EXPECT_FALSE(noIcon->IsValid());

    auto entry = Entry(42, "Tiles");
    // Expected before the call that logs it. The entry is valid yet has no address, so IsValid()
    // alone does not promise a store page.
    ExpectError("App Store URL not defined for Tessel Cross Promo entry point ResultsTray");
    EXPECT_FALSE(entry->OpenStorePageBrowser(TesselCrossPromoEntryPoint::ResultsTray));
}

TEST_F(TesselCrossPromoTest, APopupWhoseLayoutDoesNotMatchItsEntriesClosesAndInvalidEntriesHide) {
    Node* made = Instantiate(Template::Load("connected/crosspromo/tessel/TesselPopupLayout"));
    ASSERT_NE(made, nullptr);
    auto* element = made->GetComponent<KivoTesselCrossPromoPopupElement>();
    // Stops the test here if the template changes: the entry lists below are sized for four
    // buttons, and the first one is indexed.
    ASSERT_EQ(element->tesselCrossPromoButtons.size(), 4u);
    // No button has index -1, so finding it unchanged at the end shows that the click callback
    // never ran.
    int closed = 0, clicked = -1;
    // Configure itself calls the close callback on a mismatch, so the count is already 1 when it
    // returns.
    element->Configure(
        {Entry(0, "A")}, [&] { ++closed; }, [&](int i) { clicked = i; });
    EXPECT_EQ(closed, 1) << "one entry for four buttons";

    // Four entries, none valid (no store id): every button hides, and the close button closes.
    element->Configure(
        {Entry(0, "A"), Entry(0, "B"), Entry(0, "C"), nullptr}, [&] { ++closed; }, [&](int i) { clicked = i; });
    // The fourth entry is null, and its button must hide just like those with store id 0.
    for (const auto& button : element->tesselCrossPromoButtons) EXPECT_FALSE(button->node().activeSelf());
    // A valid entry whose icon does not load hides as well: no blank tile.
    ExpectError("Missing bundle folder");
    // One failed icon is reported for the folder, the bundle and the asset, all while Configure
    // runs.
    ExpectError("Unable to load asset bundle from path: tessel");
    ExpectError("Unable to load asset (icon.png) from AssetBundle (tessel)");
    element->Configure(
        {Entry(42, "Tiles"), Entry(0, "B"), Entry(0, "C"), nullptr}, [&] { ++closed; }, [&](int i) { clicked = i; });
    EXPECT_FALSE(element->tesselCrossPromoButtons[0]->node().activeSelf());
    element->closeButton->onClick.Invoke();
    // One mismatch plus one click make 2. Configuring the element three times must not leave older
    // close callbacks attached, or this click would count more than once.
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(clicked, -1);
    EXPECT_EQ(element->header->text(), "More games");
    Destroy(made);
}

// The close button, the back key and a tap on the dimmer each take the popup down, and it goes.
TEST_F(TesselCrossPromoTest, ThePopupClosesByItsButtonTheBackKeyOrTheDimmer) {
    auto* timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
    auto* tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
    // The test calls the update methods by hand, here and in tick, in place of the engine loop.
    tweens->DoFirstUpdate();
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    auto* canvas = root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<TestUIManager>();
    // The canvas is assigned before the UI manager's first update, so it is there when the manager
    // starts.
    ui->uiRootCanvas.canvas = canvas;
    ui->DoFirstUpdate();
    // Advances in steps of 0.05 seconds, about twenty for a tick of 1.0. The end of the frame
    // comes once, after all the steps, and not after each.
    const auto tick = [&](float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) {
            timers->DoUpdate({0.05f, 0.05f});
            tweens->DoUpdate({0.05f, 0.05f});
            ui->DoUpdate({0.05f, 0.05f});
        }
        SceneManager::instance().EndOfFrame();
    };
    auto config = MakeShared<KivoTesselCrossPromoConfig>();
    // Entries without a store id: no icon is fetched, and the popup shows no apps.
    config->crossPromoPopupAppDataList = {Entry(0, "A"), Entry(0, "B"), Entry(0, "C"), Entry(0, "D")};
    // Each way of closing gets a new popup, as the one before is gone; the config is shared by all
    // three.
    for (int way = 0; way < 3; ++way) {
        auto* popup = ui->InstantiateMultiLayoutUI<KivoTesselCrossPromoPopupController>(
            "connected/crosspromo/tessel/TesselPopup");
        ASSERT_NE(popup, nullptr);
        // Turns false once the popup is destroyed, which the raw pointer could not show.
        Ref<KivoTesselCrossPromoPopupController> alive(popup);
        popup->Configure(config);
        ui->ShowView(popup);
        tick(1.0f);
        // Without this check, a popup that never opened would pass the later test for being
        // closed.
        ASSERT_TRUE(ui->IsViewDisplayed(popup)) << way;
        if (way == 0) popup->currentlyDisplayedElement()->closeButton->onClick.Invoke();
        // True means that the popup took the key press itself.
        if (way == 1) EXPECT_TRUE(popup->HandleBackButtonPressed());
        if (way == 2) popup->dimmer()->OnEventTriggerClicked();
        tick(1.0f);
        EXPECT_FALSE(ui->IsViewDisplayed(popup)) << way;
        EXPECT_FALSE(alive) << way;
    }
}

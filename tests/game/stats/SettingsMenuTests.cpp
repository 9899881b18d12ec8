// The settings menu's rows: their order, what each toggle and choice reads and writes, the folding
// of its sections and the support text.
#include "../../core/CoreTestSupport.h"

#include "engine/content/ContentLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "game/app/CorvaneGameManager.h"
#include "platform/DesktopPlugins.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "ui/menus/KivoListViewEntryModels.h"

namespace {

// SetUp builds one manager and its rows, and the tests look rows up by ID and call the callbacks
// stored in them. The rows are a snapshot of the menu: a test that adds a manager or folds a
// section has to call CreateSettingsMenuEntries again to see the effect on the list.
class SettingsMenuTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        DesktopPlugins::Install();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
        rows = gm->CreateSettingsMenuEntries();
    }
    void TearDown() override {
        DestroyImmediate(&gm->node());
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
        CoreTest::TearDown();
    }
    // Both the ID and the model type have to match; a row with the right ID but another type is
    // passed over. A miss is recorded as a non-fatal failure and a static default model is
    // returned, so the caller still gets a valid reference and the test runs on to its end.
    template <class M>
    M& RowNamed(const std::string& id) {
        for (auto& row : rows)
            if (row->ID == id)
                if (auto* m = dynamic_cast<M*>(row.get())) return *m;
        ADD_FAILURE() << "no row " << id;
        static M none;
        return none;
    }

    CorvaneGameManager* gm = nullptr;
    // Shared ownership keeps the models alive while they are listed here. Assigning a new list can
    // destroy the old models, so references from RowNamed should be fetched again afterwards.
    std::vector<Shared<KivoListViewEntryModelBase>> rows;
};

// No asset bundle manager exists here, so the list has no LeaguesAvatarStyle row. The whole list
// is compared, which means that adding, dropping or moving a row requires a change here too.
TEST_F(SettingsMenuTest, RowsComeInOrderWithoutTheRowsOfAbsentManagers) {
    std::vector<std::string> ids;
    for (auto& row : rows) ids.push_back(row->ID);
    EXPECT_EQ(ids, (std::vector<std::string>{"SETTINGS_CUSTOMIZE_BACKGROUND", "SETTINGS_CUSTOMIZE_CARD_FACE",
                                             "SETTINGS_CUSTOMIZE_CARD_BACK", "MyAvatarPicker", "EmoteSelection",
                                             "Preferences", "Sounds", "OneTapDiscard", "Orientation", "HowToPlay",
                                             "Terminology", "BasicRules", "GeneralTips", "Information", "Support",
                                             "MoreGames", "LikeUsOnFacebook", "Legal", "Copyright"}));
    EXPECT_EQ(RowNamed<KivoListViewEntryModelLink>("SETTINGS_CUSTOMIZE_CARD_BACK").iconImageIndex, 3);
    EXPECT_EQ(RowNamed<KivoListViewEntryModelToggle>("Sounds").name, "Sounds");
    EXPECT_EQ(RowNamed<KivoListViewEntryModelLink>("Copyright").name, "© 2024 Corvane");
    EXPECT_TRUE(RowNamed<KivoListViewEntryModelLink>("Support").onLongPressed);
}

TEST_F(SettingsMenuTest, TogglesAndChoicesReadAndWriteTheirSettings) {
    auto& sounds = RowNamed<KivoListViewEntryModelToggle>("Sounds");
    sounds.setCheckBoxValue(true);
    EXPECT_TRUE(gm->baseSettings()->isAudioEnabled);
    EXPECT_TRUE(sounds.getCheckBoxValue());
    // The entire support text is compared, line break included, so one more setting reported at
    // this point would fail the test.
    EXPECT_EQ(gm->GetCustomerSupportInfoString(), "Sounds=On\n");
    sounds.setCheckBoxValue(false);
    EXPECT_FALSE(sounds.getCheckBoxValue());
    EXPECT_EQ(gm->GetCustomerSupportInfoString(), "Sounds=Off\n");

    auto& oneTap = RowNamed<KivoListViewEntryModelToggle>("OneTapDiscard");
    oneTap.setCheckBoxValue(true);
    EXPECT_TRUE(gm->gameSettings().isOneTapDiscardEnabled);
    // The setting is changed behind the row's back: the getter has to read the live value and not
    // remember what the setter last received.
    gm->gameSettings().isOneTapDiscardEnabled = false;
    EXPECT_FALSE(oneTap.getCheckBoxValue());

    auto& orientation = RowNamed<KivoListViewEntryModelToggleGroup>("Orientation");
    ASSERT_EQ(orientation.multiSelectionOptions.size(), 3u);
    orientation.setSelection(1);
    EXPECT_EQ(gm->GetSupportedScreenOrientation(), KivoScreenOrientation::Landscape);
    EXPECT_EQ(orientation.getSelection(), 1);
    // Three options give the indices 0 to 2, so 7 is out of range and the earlier choice of 1,
    // landscape, has to survive.
    orientation.setSelection(7);
    EXPECT_EQ(orientation.getSelection(), 1) << "an unknown choice changes nothing";
}

TEST_F(SettingsMenuTest, WithAvatarStylesTheStyleChoiceFollowsTheEmotesAndReadsTheUsersStyle) {
    // The manager has to exist before the rows are rebuilt, since its presence is what adds the
    // style row.
    Node::Create("Bundles")->AddComponent<TavoAssetBundleAssetManager>();
    rows = gm->CreateSettingsMenuEntries();
    // Fatal on purpose: rows[5] below would read past the end of a shorter list.
    ASSERT_GT(rows.size(), 5u);
    EXPECT_EQ(rows[4]->ID, "EmoteSelection");
    EXPECT_EQ(rows[5]->ID, "LeaguesAvatarStyle");
    auto& style = RowNamed<KivoListViewEntryModelToggleGroup>("LeaguesAvatarStyle");
    EXPECT_EQ(style.name, "Avatar style");
    EXPECT_EQ(style.multiSelectionOptions, (std::vector<std::string>{"Classic", "Modern"}));
    ASSERT_NE(gm->baseUserTavoSettings(), nullptr);
    // The flag is set directly on the user's settings and read through the row: true selects index
    // 1, Modern, and false index 0, Classic.
    gm->baseUserTavoSettings()->usingModernStyleAssets = true;
    EXPECT_EQ(style.getSelection(), 1);
    gm->baseUserTavoSettings()->usingModernStyleAssets = false;
    EXPECT_EQ(style.getSelection(), 0);
}

TEST_F(SettingsMenuTest, FoldingASectionIsStoredAndTheNextBuildStartsFolded) {
    // The two sections keep their folded state in different places, HowToPlay in the game settings
    // and Information in the base settings, so both paths are exercised. Preferences is never
    // folded and shows that the state does not spill over to other headers.
    RowNamed<KivoListViewEntryModelHeader>("HowToPlay").collapsibleStatusChanged(true);
    RowNamed<KivoListViewEntryModelHeader>("Information").collapsibleStatusChanged(true);
    EXPECT_TRUE(gm->gameSettings().rulesHeaderCollapsed);
    EXPECT_TRUE(gm->baseSettings()->informationHeaderCollapsed);
    rows = gm->CreateSettingsMenuEntries();
    EXPECT_TRUE(RowNamed<KivoListViewEntryModelHeader>("HowToPlay").isCollapsed);
    EXPECT_TRUE(RowNamed<KivoListViewEntryModelHeader>("Information").isCollapsed);
    EXPECT_FALSE(RowNamed<KivoListViewEntryModelHeader>("Preferences").isCollapsed);
}

}  // namespace

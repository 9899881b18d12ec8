// The customise picker's grid and choices on a small built tree: the tabs of each page, filtering
// and order, the add-photo tile, taps making a choice pending, pooled tiles coming back clean, row
// layouts that lack pictures, and a row wider than its grid.
#include <gtest/gtest.h>

#include "support/SharedHost.h"
#include "support/Testing.h"

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "engine/base/StaticReset.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/GridLayout.h"
#include "ui/customise/KivoCustomizePicker.h"

namespace {
using Type = KivoCustomizePicker::CustomizationType;
using Page = KivoCustomizePicker::CustomizationPage;

// A background whose thumbnail list is set by the test, for row layouts.
class RowBackground : public KivoBackgroundDefinition {
  public:
    // Tests fill this list directly, and the getter below returns it whatever number the picker
    // passes in.
    std::vector<std::string> names;
    std::vector<std::string> GetCustomizationUIAssetNames(int) const override { return names; }
};

// Builds an option from the four values the tests vary; every one shares the same bundle and
// thumbnail, so tiles can be told apart only by id, never by picture.
Shared<KivoBackgroundDefinition> Background(int id, int order, bool active = true, bool locked = false) {
    auto bg = MakeShared<KivoBackgroundDefinition>();
    bg->_uniqueId = id;
    bg->_displayOrder = order;
    bg->_isActive = active;
    bg->IsLocked = locked;
    bg->assetBundleName = "backgrounds";
    bg->miniAsset = "felt_green_thumb";
    return bg;
}

// The tile is built as a detached tree whose root this function owns. The children and the
// component's references are wired while the root is still at hand, because the last line moves
// ownership into the template.
Shared<Template> TileTemplate() {
    auto root = Node::CreateDetached("Tile", &RectTransform::StaticType());
    auto* tile = root->AddComponent<KivoCustomizeItem>();
    Node* image = Node::Create("Image", root.get(), &RectTransform::StaticType());
    tile->targetImage = Ref<RawImage>(image->AddComponent<RawImage>());
    tile->lockedIcon = Ref<Node>(Node::Create("Lock", root.get(), &RectTransform::StaticType()));
    tile->customView = Ref<Node>(Node::Create("Custom", root.get(), &RectTransform::StaticType()));
    return MakeShared<Template>(std::move(root));
}

// A bare row component on its own node is enough here, as the row test reads only the link from a
// row to its tile.
Shared<Template> RowTemplate() {
    auto root = Node::CreateDetached("Row", &RectTransform::StaticType());
    root->AddComponent<KivoCustomizeRowItem>();
    return MakeShared<Template>(std::move(root));
}

// Wires a picker, one layout element, a grid and two templates by hand, then gives them a small
// catalogue. Each test still has to call Configure itself, so it can change the options or the
// layout parameters first.
class CustomizePickerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        // Static state is cleared before any node is made, so a test starts without what the
        // previous one left behind.
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        Node* root = Node::Create("Picker", nullptr, &RectTransform::StaticType());
        picker = root->AddComponent<KivoCustomizePickerController>();
        Node* layoutNode = Node::Create("Layout", root, &RectTransform::StaticType());
        element = layoutNode->AddComponent<KivoCustomizePickerElements>();
        Node* grid = Node::Create("Grid", layoutNode, &RectTransform::StaticType());
        element->optionsLayout = Ref<GridLayout>(grid->AddComponent<GridLayout>());
        element->optionPrefab = TileTemplate();
        element->rowSpanningButtonPrefab = RowTemplate();
        // The order matters: the row and width tests edit entry 0 expecting it to be the
        // backgrounds' layout. With three columns, a full row is three tiles.
        for (Type t : {Type::Backgrounds, Type::CardFace, Type::CardBack}) {
            KivoCustomizationLayoutParams params;
            params.Type = static_cast<int32_t>(t);
            params.columnCount = 3;
            element->layoutConfigurations.push_back(params);
        }
        picker->instancedLayouts.emplace_back(element);
        picker->setCurrentlyDisplayedElement(element);

        options = MakeShared<KivoCustomizationOptions>();
        // With the card-back photo off and no card backs added, that tab comes out with no tiles
        // at all, which the tab test relies on.
        options->customCardBackImageSelectionEnabled = false;
        // Listed out of display order on purpose: 14 (order 0), 13 (order 2, locked) and 11 (order
        // 3) should be shown in that order, while 12 (order 1) is inactive and drops out.
        options->runTimeBackgrounds = {Background(11, 3), Background(12, 1, false), Background(13, 2, true, true),
                                       Background(14, 0)};
        // The callback holds the fixture's address, so the picker must not call it after the test
        // object is gone. TearDown resets the scene before then.
        picker->SetPreviewButtonCB([this] { ++previews; });
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
    }
    // Reads the tiles in their shown order. A tile without a model, such as the add-photo tile,
    // gives -1, so its place in the list can be checked too.
    std::vector<int> TileIds() const {
        std::vector<int> ids;
        for (const auto& tile : element->activeViews) ids.push_back(tile->Model() ? tile->Model()->UniqueId() : -1);
        return ids;
    }

    // Plain pointers to components that live on scene nodes: the fixture never deletes them, and
    // they must not be used after the scene reset in TearDown.
    KivoCustomizePickerController* picker = nullptr;
    KivoCustomizePickerElements* element = nullptr;
    Shared<KivoCustomizationOptions> options;
    int previews = 0;
};

TEST(CustomizePickerPages, TypesPerPage) {
    using C = KivoCustomizePickerController;
    EXPECT_EQ(C::GetCustomizationTypesForPage(Page::BasicCustomization),
              (std::vector<Type>{Type::Backgrounds, Type::CardFace, Type::CardBack}));
    EXPECT_EQ(C::GetCustomizationTypesForPage(Page::BackgroundsAndCardFacesOnly),
              (std::vector<Type>{Type::Backgrounds, Type::CardFace}));
    EXPECT_EQ(C::GetCustomizationTypesForPage(Page::BackgroundsAndCardBacksOnly),
              (std::vector<Type>{Type::Backgrounds, Type::CardBack}));
    EXPECT_EQ(C::GetCustomizationTypesForPage(Page::SingleExtension), (std::vector<Type>{Type::Extension}));
    // Total stands for no real page and gives an empty list rather than an error.
    EXPECT_TRUE(C::GetCustomizationTypesForPage(Page::Total).empty());
}

TEST_F(CustomizePickerTest, ListsActiveOptionsInDisplayOrderAfterTheAddPhotoTile) {
    picker->Configure(Page::BasicCustomization, options, Type::Backgrounds);
    // The add-photo tile has no option; the inactive background is left out.
    EXPECT_EQ(TileIds(), (std::vector<int>{-1, 14, 13, 11}));
    // Node names count from one and include the add-photo tile, so the tile at index 2, option 13,
    // is CustomizeView_3.
    EXPECT_EQ(element->activeViews[2]->node().name(), "CustomizeView_3");
    EXPECT_TRUE(element->activeViews[2]->IsLockShown());
    EXPECT_FALSE(element->activeViews[1]->IsLockShown());
}

TEST_F(CustomizePickerTest, TapMakesTheOptionPendingAndAsksForOnePreview) {
    picker->Configure(Page::BasicCustomization, options, Type::Backgrounds);
    // Index 3 is the last tile, option 11, because the add-photo tile takes index 0.
    element->activeViews[3]->OnPointerClick();
    ASSERT_TRUE(picker->pendingBackground());
    EXPECT_EQ(picker->pendingBackground()->UniqueId(), 11);
    EXPECT_EQ(element->selectedItemView.get(), element->activeViews[3].get());
    EXPECT_EQ(previews, 1);
    // A tap on a background leaves the other types with nothing pending.
    EXPECT_EQ(picker->GetPendingCustomizationForType(Type::CardFace), Shared<KivoResourceDefinition>{});
}

TEST_F(CustomizePickerTest, TabChangesIgnoreBadAndCurrentIndexes) {
    picker->Configure(Page::BasicCustomization, options, Type::Backgrounds);
    // The error has to be announced before the loop provokes it. Of the three indexes, -1 and 3
    // lie outside the page's three tabs, and 0 is the tab already open.
    ExpectError("Unable to change customization type index");
    for (int bad : {-1, 3, 0}) {
        picker->OnTabChanged(bad);
        EXPECT_EQ(picker->currentType, Type::Backgrounds) << bad;
    }
    EXPECT_EQ(TileIds().size(), 4u);
    // Tabs follow the page's type list, so index 2 is the card backs.
    picker->OnTabChanged(2);
    EXPECT_EQ(picker->currentType, Type::CardBack);
    // Card backs have no photo tile here and the catalogue has none.
    EXPECT_TRUE(element->activeViews.empty());
}

TEST_F(CustomizePickerTest, ReloadForgetsTheTappedTileAndPooledTilesComeBackClean) {
    picker->Configure(Page::BasicCustomization, options, Type::Backgrounds);
    element->activeViews[2]->OnPointerClick();
    ASSERT_TRUE(element->selectedItemView);
    // Fewer options now: the locked tile goes back to the pool and comes out as the photo tile.
    options->runTimeBackgrounds = {Background(14, 0)};
    // The element is reloaded directly, without a new Configure, so the earlier tap would still
    // show if the reload itself did not drop it.
    element->LoadContentForType(Type::Backgrounds, *options, nullptr);
    EXPECT_FALSE(element->selectedItemView);
    EXPECT_EQ(TileIds(), (std::vector<int>{-1, 14}));
    for (const auto& tile : element->activeViews) EXPECT_FALSE(tile->IsLockShown());
}

TEST_F(CustomizePickerTest, RowLayoutsSkipOptionsWithTooFewPictures) {
    element->layoutConfigurations[0].selectRow = true;
    auto full = MakeShared<RowBackground>();
    full->_uniqueId = 21;
    full->assetBundleName = "backgrounds";
    // Four names for three columns: the first is not given a tile, and the other three fill the
    // row.
    full->names = {"felt_green_thumb", "felt_blue_thumb", "felt_red_thumb", "felt_green_thumb"};
    auto shortRow = MakeShared<RowBackground>();
    shortRow->_uniqueId = 22;
    shortRow->_displayOrder = 1;
    shortRow->names = {"felt_green_thumb"};
    ExpectError("pictures for a row");
    // Without this the add-photo tile would join the list as a -1.
    options->customBackgroundImageSelectionEnabled = false;
    options->runTimeBackgrounds = {full, shortRow};
    picker->Configure(Page::BasicCustomization, options, Type::Backgrounds);
    // The full option gives one row of three tiles (its last three pictures), the short one nothing.
    EXPECT_EQ(TileIds(), (std::vector<int>{21, 21, 21}));
    ASSERT_EQ(element->activeRowButtons.size(), 1u);
    // The row button is tied to the last tile of its row, which is also the only end tile flagged
    // as last.
    EXPECT_EQ(element->activeRowButtons[0]->itemInRow.get(), element->activeViews[2].get());
    EXPECT_TRUE(element->activeViews[2]->IsLastItemInRow);
    EXPECT_FALSE(element->activeViews[0]->IsLastItemInRow);
}
// A fixed row wider than its grid (a phone's five backgrounds on its side in a 4:3 window) shrinks its cells and
// gaps together to fit; a row that fits keeps the configured sizes.
TEST_F(CustomizePickerTest, AFixedRowWiderThanItsGridShrinksToFitIt) {
    auto& params = element->layoutConfigurations[0];
    params.gridCellSize = {640, 420};
    params.gridCellSpacing = {60, 60};
    auto* grid = element->optionsLayout->node().transformAs<RectTransform>();
    // Three cells and two gaps need 3 * 640 + 2 * 60 = 2040. At 3000 they fit unchanged; at 1000
    // everything scales by 1000 / 2040, about 0.49, giving cells near 314 by 206 and gaps near 29.
    for (float width : {3000.0f, 1000.0f}) {
        SCOPED_TRACE(width);
        grid->setSizeDelta({width, 500});
        // Configuring again on the same picker must start from the configured sizes for each
        // width.
        picker->Configure(Page::BasicCustomization, options, Type::Backgrounds);
        const Vector2 cell = element->optionsLayout->cellSize(), gap = element->optionsLayout->spacing();
        if (width >= 3 * 640 + 2 * 60) {
            EXPECT_EQ(cell, params.gridCellSize);
            EXPECT_EQ(gap, params.gridCellSpacing);
        } else {
            // Filling the width alone would also pass with squashed cells or unscaled gaps, so the
            // two ratios after it check that height and gap shrank by the same factor as the cell
            // width.
            EXPECT_NEAR(3 * cell.x + 2 * gap.x, width, 0.5f);
            EXPECT_NEAR(cell.y / cell.x, 420.0f / 640.0f, 1e-4f);
            EXPECT_NEAR(gap.x / cell.x, 60.0f / 640.0f, 1e-4f);
        }
    }
}
}  // namespace

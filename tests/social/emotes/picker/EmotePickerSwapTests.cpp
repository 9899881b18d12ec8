// The emote picker's swaps: input is locked from the moment a tapped swap is decided, also while
// the list first scrolls to reveal the tapped emote; a dragged emote lands on the slot it is let go over.
// And its layouts: the slots' numbers stand clear of the caption above them, and a row of slots fits its
// column in a window squarer than the layout was drawn for.
#include <gtest/gtest.h>

#include "ui/results/ScreensTest.h"

#include "social/CustomizeScreenManagers.h"

#include <vector>

#include "cardtable/cards/TavoCustomizationOptions.h"
#include "cardtable/logic/TestLogic.h"
#include "engine/input/Input.h"
#include "engine/scene/DataAsset.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/layout/GridLayout.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "social/emotes/TavoEmoteConfiguration.h"
#include "social/emotes/TavoEmoteDefinition.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/picker/TavoCustomizeEmotePicker.h"
#include "social/emotes/picker/TavoCustomizeItem.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

REFLECT(TestLogic) {}
REFLECT(TestPlayfield) {}
REFLECT(CustomizeGameManager) {}
REFLECT(SupportedEmotes) {}

namespace {

class PickerLogic : public TestLogic {
    CORVANE_OBJECT(PickerLogic, TestLogic)
  protected:
    void OnStart() override {}
};

REFLECT(PickerLogic) {}

class EmotePickerSwapTest : public ScreensTest {
  protected:
    // The picker, by default on a phone on its side, where the list of every emote is too long to show
    // whole, with two slots holding the catalogue's last two emotes.
    TavoCustomizeEmotePickerElements* OpenPicker(const ScreenShape& shape = kShapes[1]) {
        Shape(shape);
        // The canvas takes the window's size on its first frame, as the app's has long before a picker opens.
        EngineLoop::instance().Tick(1.0 / 60);
        auto* gm = Node::Create("Game")->AddComponent<CustomizeGameManager>();
        gm->logic = Node::Create("Logic")->AddComponent<PickerLogic>();
        Node::Create("Bundles")->AddComponent<TavoAssetBundleAssetManager>();
        auto options = DataAsset::Load<TavoCustomizationOptions>("data/cards/CardCatalogue");
        EXPECT_TRUE(options);
        if (!options || options->emotes.size() < 4) return nullptr;
        gm->logic->playCustomizationOptions = options;
        auto* emotes = Node::Create("Emotes")->AddComponent<SupportedEmotes>();
        std::vector<Shared<TavoEmoteButtonConfig>> slots;
        for (int i = 0; i < 2; ++i) {
            slots.push_back(DataAsset::Create<TavoEmoteButtonConfig>());
            slots.back()->id = options->emotes[options->emotes.size() - 1 - i]->UniqueId();
        }
        emotes->equippedEmotes = {slots};

        controller = Make<TavoCustomizeEmotePickerController>("social/emotes/picker/EmotePicker");
        if (!controller) return nullptr;
        const KivoLayout supported{shape.layout.device, -1, -1, -1};
        controller->Init(&shape.layout, &supported);
        controller->Init(static_cast<Behaviour*>(nullptr));
        controller->Configure(KivoCustomizePickerController::CustomizationPage::SingleExtension, options,
                              KivoCustomizePickerController::CustomizationType::Extension);
        Run(0.3f);
        auto* picker = controller->displayedEmoteElements();
        if (!picker || picker->headerElements.size() != 2 || picker->inventoryElements.size() < 4) return nullptr;
        return picker;
    }
    // The lowest emote of the list that no slot holds: it lies below the list's visible part while the
    // list stands at its top.
    static TavoCustomizeItem* HiddenEmote(TavoCustomizeEmotePickerElements& picker) {
        TavoCustomizeItem* hidden = nullptr;
        for (const Ref<TavoCustomizeItem>& tile : picker.inventoryElements) {
            bool held = false;
            for (const Ref<TavoCustomizeItem>& slot : picker.headerElements)
                held = held || slot->Model() == tile->Model();
            if (!held && (!hidden || tile->transform().position().y < hidden->transform().position().y))
                hidden = tile.get();
        }
        return hidden;
    }

    ExpectErrors quiet{"Emote Selection | audio hooks are not defined."};
    TavoCustomizeEmotePickerController* controller = nullptr;
};

TEST_F(EmotePickerSwapTest, ATappedSwapThatWaitsForTheListToScrollAlreadyIgnoresTilesAndSave) {
    auto* picker = OpenPicker();
    ASSERT_TRUE(picker);
    int started = 0;
    picker->onStartSwapAnimation.Add(Delegate<void()>::Unowned([&] { ++started; }));
    TavoCustomizeItem* slot = picker->headerElements[0].get();
    // The swap waits for a reveal scroll.
    TavoCustomizeItem* hidden = HiddenEmote(*picker);
    picker->HandleItemSelected(slot);
    ASSERT_TRUE(picker->selectedItemAnimationCopy);
    const Ref<TavoCustomizeItem> copy = picker->selectedItemAnimationCopy;
    picker->HandleItemSelected(hidden);
    ASSERT_EQ(started, 0) << "the swap should wait for the list to scroll";
    EXPECT_TRUE(picker->isPlayingSwapAnimation);
    if (picker->saveButton) EXPECT_FALSE(picker->saveButton->interactable());

    // Taps and a long press meanwhile leave the copy the swap goes on to use.
    picker->HandleItemSelected(picker->headerElements[1].get());
    picker->HandleItemLongPressed(picker->headerElements[1].get());
    EXPECT_TRUE(copy);
    EXPECT_EQ(picker->selectedItemAnimationCopy, copy);
    EXPECT_FALSE(picker->isLongPressDragging);

    Run(3.0f);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(picker->isPlayingSwapAnimation);
    EXPECT_EQ(slot->Model(), hidden->Model());
}

// A change of layout while the list scrolls for a tapped swap drops that swap; the picker must not
// stay locked, or it would ignore every tile and its Save for the rest of its life.
TEST_F(EmotePickerSwapTest, ASwapDroppedWhileTheListScrollsLeavesThePickerUsable) {
    auto* picker = OpenPicker();
    ASSERT_TRUE(picker);
    TavoCustomizeItem* slot = picker->headerElements[0].get();
    const KivoResourceDefinition* before = slot->Model();
    picker->HandleItemSelected(slot);
    picker->HandleItemSelected(HiddenEmote(*picker));
    ASSERT_TRUE(picker->scrollToRevealItemTween);
    ASSERT_TRUE(picker->isPlayingSwapAnimation);

    picker->CancelAllAnimations();
    Run(3.0f);
    EXPECT_FALSE(picker->isPlayingSwapAnimation);
    if (picker->saveButton) EXPECT_TRUE(picker->saveButton->interactable());
    EXPECT_EQ(slot->Model(), before);
    // Taps count again: the slot still selected is let go.
    ASSERT_EQ(picker->lastSelectedItem.get(), slot);
    picker->HandleItemSelected(slot);
    EXPECT_FALSE(picker->lastSelectedItem);
}

// An emote held and dragged rides above the picker under the finger; on release the picker looks for
// the slot under that point, which the dragged copy itself must not hide.
TEST_F(EmotePickerSwapTest, ADraggedEmoteLeavesTheSlotUnderItToBeFound) {
    auto* picker = OpenPicker();
    ASSERT_TRUE(picker);
    TavoCustomizeItem* first = picker->headerElements[0].get();
    TavoCustomizeItem* second = picker->headerElements[1].get();
    picker->HandleItemLongPressed(first);
    ASSERT_TRUE(picker->selectedItemAnimationCopyForLongPress);
    Transform& dragged = picker->selectedItemAnimationCopyForLongPress->transform();
    dragged.setPosition(second->transform().position());
    Run(0.1f);
    const auto corners = second->node().transformAs<RectTransform>()->GetWorldCorners();
    const Vector2 middle{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    EXPECT_EQ(picker->GetFirstCustomizeItemOverlappingScreenPoint(middle), second);

    // Let go there: the two slots trade their emotes.
    const KivoResourceDefinition* held = first->Model();
    const KivoResourceDefinition* other = second->Model();
    Input::FeedMouseMove(middle);
    EngineLoop::instance().Tick(1.0 / 60);
    picker->DoUpdate();
    Run(3.0f);
    EXPECT_EQ(second->Model(), held);
    EXPECT_EQ(first->Model(), other);
}

// Each slot's number leans out over its top left corner; on a tablet and on a phone on its side it
// reached up into the line of the caption above the slots.
TEST_F(EmotePickerSwapTest, TheSlotNumbersStandBelowTheCaptionLine) {
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        auto* picker = OpenPicker(shape);
        ASSERT_TRUE(picker);
        Canvas::ForceUpdateCanvases();
        Node* caption = picker->node().FindDeep("equippedCaption");
        auto* label = caption ? caption->GetComponent<Label>() : nullptr;
        ASSERT_TRUE(label);
        // The foot of the caption's line, its descenders included, as drawn.
        const TextLayout& text = label->layout();
        ASSERT_EQ(text.lines().size(), 1u);
        const float lineFoot = caption->transformAs<RectTransform>()->GetWorldCorners()[1].y +
                               text.lines().back().bottom * caption->transform().lossyScale().y;
        for (const Ref<TavoCustomizeItem>& slot : picker->headerElements) {
            ASSERT_TRUE(slot && slot->equippedEmotePositionNumberRoot);
            Node& number = slot->equippedEmotePositionNumberRoot->node();
            ASSERT_TRUE(number.activeInHierarchy());
            EXPECT_LE(number.transformAs<RectTransform>()->GetWorldCorners()[1].y, lineFoot);
        }
    }
}

// A phone on its side in a 4:3 window leaves the menu's column narrower than its row of eight slots: the
// row shrinks to fit it, and an emote lifted from a slot keeps the size of the slot it came from. At 16:9
// the slots keep their drawn size.
TEST_F(EmotePickerSwapTest, TheSlotRowFitsItsColumnAndALiftedSlotKeepsItsSize) {
    const ScreenShape shapes[] = {kShapes[1], {"landscape_4_3", 872, 654, KivoLayout{1, 2, -1, -1}}};
    float wideCell = 0;
    for (const ScreenShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        auto* picker = OpenPicker(shape);
        ASSERT_TRUE(picker);
        Canvas::ForceUpdateCanvases();
        auto* grid = picker->headerOptionsLayout->GetComponent<GridLayout>();
        Node* column = picker->node().FindDeep("left");
        ASSERT_TRUE(grid && column);
        const auto edges = column->transformAs<RectTransform>()->GetWorldCorners();
        const auto slots = picker->headerOptionsLayout->transformAs<RectTransform>()->GetWorldCorners();
        const float scale = picker->headerOptionsLayout->transform().lossyScale().x;
        // The full row of the grid's columns, not only the two slots held, stands inside the column.
        const int columns = grid->constraintCount();
        const float row = (columns * grid->cellSize().x + (columns - 1) * grid->spacing().x) * scale;
        const float middle = (slots[0].x + slots[2].x) * 0.5f;
        EXPECT_GE(middle - row / 2, edges[0].x);
        EXPECT_LE(middle + row / 2, edges[2].x);
        if (wideCell == 0)
            wideCell = grid->cellSize().x;
        else
            EXPECT_LT(grid->cellSize().x, wideCell);

        TavoCustomizeItem* slot = picker->headerElements[0].get();
        picker->HandleItemLongPressed(slot);
        ASSERT_TRUE(picker->selectedItemAnimationCopyForLongPress);
        const auto lifted = picker->selectedItemAnimationCopyForLongPress->node().transformAs<RectTransform>();
        const auto held = slot->node().transformAs<RectTransform>()->GetWorldCorners();
        const auto copy = lifted->GetWorldCorners();
        EXPECT_NEAR(copy[2].x - copy[0].x, held[2].x - held[0].x, 0.5f);
        EXPECT_NEAR(copy[2].y - copy[0].y, held[2].y - held[0].y, 0.5f);
        picker->ResetSelectionItems();
    }
    EXPECT_EQ(wideCell, 200.0f);
}

}  // namespace

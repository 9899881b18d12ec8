// The top bar: the stats fields' label layout, the two button slots and the left-handed swap,
// size questions and the objective spacing without an objective display.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <vector>

#include "core/app/KivoGameManagerBase.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "ui/menus/KivoHeaderController.h"

namespace {
// The header is put together by hand from plain nodes instead of a template, so a test knows each
// size, anchor and parent it starts from. Tests drive it through header and read the outcome from
// e, the one layout, which is also the displayed one. Since e's settings are plain fields, a test
// may change them between calls, but fields already laid out move only when a later call lays them
// out again.
class HeaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        Node* bar = Node::Create("Header", canvas, &RectTransform::StaticType());
        header = bar->AddComponent<KivoHeaderController>();
        Node* layout = Node::Create("Layout", bar, &RectTransform::StaticType());
        e = layout->AddComponent<KivoHeaderElements>();
        layout->transformAs<RectTransform>()->setAnchors({0, 0}, {1, 1});
        layout->transformAs<RectTransform>()->setSizeDelta({0, 0});
        // With three fields and a threshold of 3, showing all of them stacks each label above its
        // value. With fewer visible they stand side by side.
        e->visibleLabelsForVerticalTextLayout = 3;
        e->labelToValueHorizontal = 0.6f;
        e->secondToThirdHorizontalFudgeSpacing = 10;
        Node* stats = Make("stats", layout);
        e->statsContainer = stats->transformAs<RectTransform>();
        // The Refs are taken by reference because the lambda fills the members of e. Label and
        // value are both children of the field's node, so their anchors are fractions of that
        // field's width, not of the whole bar.
        auto field = [&](const char* name, Ref<RectTransform>& parent, Ref<Label>& label, Ref<Label>& value) {
            Node* p = Make(name, stats);
            parent = p->transformAs<RectTransform>();
            label = Make("label", p)->AddComponent<Label>();
            value = Make("value", p)->AddComponent<Label>();
        };
        field("score", e->parentScore, e->scoreHeader, e->scoreLabel);
        field("time", e->parentTime, e->timeHeader, e->timeLabel);
        field("moves", e->parentMoves, e->movesHeader, e->movesLabel);
        e->buttonPosition1 = Make("slot1", layout)->transformAs<RectTransform>();
        e->buttonPosition2 = Make("slot2", layout)->transformAs<RectTransform>();
        e->buttonSettings = Make("settings", layout)->AddComponent<Button>();
        e->buttonDealType = Make("dealType", layout)->AddComponent<Button>();
        e->buttonSettings->node().transformAs<RectTransform>()->setSizeDelta({200, 200});
        e->sizeTransform = Make("size", layout)->transformAs<RectTransform>();
        // This 240 is the height that the size questions read back.
        e->sizeTransform->setSizeDelta({0, 240});
        // Init is not called here, so the layout has to be entered in the list and made the
        // displayed one by hand.
        header->instancedLayouts.emplace_back(e);
        header->setCurrentlyDisplayedElement(e);
    }
    void TearDown() override { SceneManager::instance().Reset(); }
    static Node* Make(const char* name, Node* parent) {
        return Node::Create(name, parent, &RectTransform::StaticType());
    }
    // Packs the left and right anchor into one value so that a single comparison checks both: x is
    // where the field starts, y where it ends.
    static Vector2 XSpan(const Ref<RectTransform>& r) { return {r->anchorMin().x, r->anchorMax().x}; }
    // A button's slot is simply its parent node. Until the header has placed the buttons, that
    // parent is the layout itself.
    Node* SlotOf(const Ref<Button>& b) const { return b->node().parent(); }

    KivoHeaderController* header = nullptr;
    KivoHeaderElements* e = nullptr;
};
}  // namespace

TEST_F(HeaderTest, LabelLayoutFollowsTheNumberOfVisibleFields) {
    // Hiding all three first makes showing the time a real change whatever state the fields began
    // in. Repeating a visibility that already holds lays nothing out.
    header->SetScoreVisibility(false);
    header->SetTimeVisibility(false);
    header->SetMovesVisibility(false);
    header->SetTimeVisibility(true);
    // One field spans the width, label beside its value split in the middle.
    EXPECT_EQ(XSpan(e->parentTime), (Vector2{0, 1}));
    EXPECT_EQ(e->timeHeader->alignment(), TextAlign::Right);
    EXPECT_FLOAT_EQ(e->timeHeader->node().transformAs<RectTransform>()->anchorMax().x, 0.5f);

    header->SetScoreVisibility(true);
    header->SetMovesVisibility(true);
    // Three fields with a threshold of 3: label above value, each a third of the width.
    EXPECT_EQ(XSpan(e->parentScore), (Vector2{0, 1.0f / 3}));
    // Moves is the last of three fields, so it runs from 2/3 to the right edge.
    EXPECT_EQ(XSpan(e->parentMoves), (Vector2{2.0f / 3, 1}));
    EXPECT_EQ(e->movesHeader->verticalAlignment(), TextVerticalAlign::Bottom);
    EXPECT_EQ(e->movesLabel->verticalAlignment(), TextVerticalAlign::Top);

    // Writing the threshold moves nothing by itself. Hiding and showing the moves runs the layout
    // again, now with three visible fields against a threshold of 4.
    e->visibleLabelsForVerticalTextLayout = 4;
    header->SetMovesVisibility(false);
    header->SetMovesVisibility(true);
    // Below the threshold again: side by side, split at labelToValueHorizontal, the third field shifted once.
    EXPECT_FLOAT_EQ(e->movesHeader->node().transformAs<RectTransform>()->anchorMax().x, 0.6f);
    EXPECT_FLOAT_EQ(e->parentMoves->offsetMin().x, 10);
    // Two more layouts run here. The third field must still be shifted by 10: a shift added on top
    // of the last one would have grown with each pass.
    header->SetScoreVisibility(false);
    header->SetScoreVisibility(true);
    EXPECT_FLOAT_EQ(e->parentMoves->offsetMin().x, 10);
}

TEST_F(HeaderTest, ChangingATextNeverReLaysTheFieldsOut) {
    header->SetScoreVisibility(true);
    // These anchors are a marker that no layout would produce. If any call below laid the fields
    // out, the score would jump back to a regular share of the width. They are set after the score
    // is shown, because that call may itself lay out.
    e->parentScore->setAnchors({0.2f, 0}, {0.3f, 1});
    header->SetScoreText("1,200");
    header->SetTimeTextSB("0:42");
    EXPECT_EQ(e->scoreLabel->text(), "1,200");
    EXPECT_EQ(e->timeLabel->text(), "0:42");
    EXPECT_EQ(XSpan(e->parentScore), (Vector2{0.2f, 0.3f}));
    header->SetScoreVisibility(true);  // nothing changed: no layout
    EXPECT_EQ(XSpan(e->parentScore), (Vector2{0.2f, 0.3f}));
}

TEST_F(HeaderTest, AHiddenSettingsButtonLeavesTheFirstSlotToTheDealTypeButton) {
    // This call places both buttons, which SetUp left directly under the layout.
    header->SetSettingsButtonVisible(true);
    EXPECT_EQ(SlotOf(e->buttonSettings), &e->buttonPosition1->node());
    EXPECT_EQ(SlotOf(e->buttonDealType), &e->buttonPosition2->node());
    header->SetSettingsButtonVisible(false);
    EXPECT_FALSE(e->buttonSettings->node().activeSelf());
    EXPECT_EQ(SlotOf(e->buttonDealType), &e->buttonPosition1->node());
    // Showing the button again must give it back the first slot, although the deal type button has
    // moved in there meanwhile.
    header->SetSettingsButtonVisible(true);
    EXPECT_EQ(SlotOf(e->buttonSettings), &e->buttonPosition1->node());
}

TEST_F(HeaderTest, LeftHandSwapsTheSlotsUnlessTheButtonsStack) {
    header->SetSettingsButtonVisible(true);
    header->HandleHandednessChanged(KivoHandedness::Left);
    EXPECT_EQ(SlotOf(e->buttonSettings), &e->buttonPosition2->node());
    header->HandleHandednessChanged(KivoHandedness::Right);
    EXPECT_EQ(SlotOf(e->buttonSettings), &e->buttonPosition1->node());
    // The settings button is back in the first slot at this point, so finding it there after
    // another change to the left hand shows that stacked buttons are not swapped.
    e->buttonsStackVertically = true;
    header->HandleHandednessChanged(KivoHandedness::Left);
    EXPECT_EQ(SlotOf(e->buttonSettings), &e->buttonPosition1->node());
}

TEST_F(HeaderTest, SizesComeFromTheDisplayedLayout) {
    EXPECT_FLOAT_EQ(header->GetHeight(), 240);
    EXPECT_FLOAT_EQ(header->GetButtonContainerHeight(), 240);
    EXPECT_FLOAT_EQ(header->GetWidth(), 0);  // no banner background
    EXPECT_FLOAT_EQ(header->GetTopPanelSize(), 240);
    // Only the field is written and no layout runs, yet the answer drops from 240 to 0: the panel
    // size is worked out when asked for.
    e->_configuration = KivoHeaderElements::Configuration::Floating;
    EXPECT_FLOAT_EQ(header->GetTopPanelSize(), 0);  // the floating buttons leave the top free
    EXPECT_FALSE(header->IsObjectiveHeaderAnimationPlaying());
}

TEST_F(HeaderTest, FloatingMovesAreAnnouncedInEveryConfiguration) {
    int moved = 0;
    header->onFloatingButtonRepositioned.Subscribe(Delegate<void()>::Unowned([&] { ++moved; }));
    // The configuration is left as created, which is not Floating, since a fresh layout reports a
    // top panel of 240. The move must still be announced, exactly once.
    header->SetFloatingButtonPosition({100, 50, 0}, PivotPreset::TopLeft);
    EXPECT_EQ(moved, 1);
}

TEST_F(HeaderTest, SwappingSlotsNeedsBothOfThem) {
    // One missing slot is enough to get the error. It has to be announced before the call that
    // logs it.
    e->buttonPosition2 = nullptr;
    ExpectError("SwapHeaderButtonLocations: one or both buttons positions are null");
    header->SwapButtonPositions(static_cast<int32_t>(LayoutOrientations::Portrait));
}

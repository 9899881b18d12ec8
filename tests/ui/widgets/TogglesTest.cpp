/*
 * A toggle group turns a few template tabs into a row with one tab per label, keeps one selected
 * and reports changes of selection. The fixture builds the tabs by hand, and Populate then hides
 * or copies the middle one to match the label count. Later tests press a tab with simulated input,
 * and the last ones look at a single toggle's icon and colours and at how unknown colour states
 * are handled.
 */
#include "WidgetTestKit.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/widgets/toggles/KivoToggle.h"
#include "ui/widgets/toggles/KivoToggleGroup.h"

namespace {
class TogglesTest : public WidgetTest {
  protected:
    KivoToggle* Tab(const char* name, Node* row) {
        RectTransform* rt = Rt(name, row, {100, 50});
        rt->node().AddComponent<Image>();
        auto* t = rt->node().AddComponent<KivoToggle>();
        t->label = Rt("Label", &rt->node())->node().AddComponent<Label>();
        return t;
    }
    // The templates must be in place before Populate, which works from them. Without a middle tab
    // the group still serves two labels, using its ends.
    KivoToggleGroup* Group(bool withMiddle) {
        Node* row = &Rt("Row", nullptr, {500, 50})->node();
        auto* g = row->AddComponent<KivoToggleGroup>();
        g->leftEndToggle = Tab("Left", row);
        if (withMiddle) g->middleToggle = Tab("Middle", row);
        g->rightEndToggle = Tab("Right", row);
        Frame();
        return g;
    }
    std::vector<std::string> Labels(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back("Tab" + std::to_string(i));
        return out;
    }
};

TEST_F(TogglesTest, TwoLabelsHideTheMiddleAndFiveCopyItInOrder) {
    KivoToggleGroup* two = Group(true);
    two->Populate(Labels(2), 0);
    EXPECT_EQ(two->GetActiveToggleSize(), 2);
    // Two labels need just the ends. The middle tab is switched off and not destroyed, so the
    // reference to it stays valid.
    EXPECT_FALSE(two->middleToggle->node().activeSelf());

    KivoToggleGroup* five = Group(true);
    five->Populate(Labels(5), 0);
    ASSERT_EQ(five->GetActiveToggleSize(), 5);
    EXPECT_EQ(five->activeToggles[0].get(), five->leftEndToggle.get());
    EXPECT_EQ(five->activeToggles[1].get(), five->middleToggle.get());
    EXPECT_EQ(five->activeToggles[4].get(), five->rightEndToggle.get());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(five->activeToggles[i]->label->text(), "Tab" + std::to_string(i));
        // The row begins as Left, Middle, Right. The copies for slots 2 and 3 have to be moved in
        // front of Right, which ends at index 4; left where they were added, they would come after
        // it.
        EXPECT_EQ(five->activeToggles[i]->node().siblingIndex(), i);
    }
}

TEST_F(TogglesTest, PopulateRefusesASecondCallAndTooFewLabels) {
    KivoToggleGroup* g = Group(false);
    {
        // The inner block ends this expectation before the next one begins, so each error is
        // matched against its own message.
        ExpectErrors e{"less than two options"};
        g->Populate(Labels(1), 0);
    }
    EXPECT_FALSE(g->IsInitialized());
    // The refused call left the group uninitialised, so it can still be populated. Dynamic tabs
    // get a placeholder name with their index.
    g->PopulateDynamicTabs(2, 0);
    EXPECT_EQ(g->activeToggles[1]->label->text(), "TempName1");
    ExpectErrors e{"already been populated"};
    g->Populate(Labels(3), 0);
    // Still two tabs and not three: the second call changes nothing.
    EXPECT_EQ(g->GetActiveToggleSize(), 2);
}

TEST_F(TogglesTest, StartingIndexIsClampedAndOnlyTheSelectedTabIsLocked) {
    // With three labels the valid indexes are 0 to 2, so -3 becomes 0 and 9 becomes 2, while 1 is
    // kept.
    for (auto [start, expected] : {std::pair{-3, 0}, std::pair{9, 2}, std::pair{1, 1}}) {
        KivoToggleGroup* g = Group(true);
        g->Populate(Labels(3), start);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(g->activeToggles[i]->isOn(), i == expected) << start;
            // The selected tab is locked so that a tap cannot switch it off and leave the group
            // without a selection.
            EXPECT_EQ(g->activeToggles[i]->interactable(), i != expected) << start;
        }
    }
}

TEST_F(TogglesTest, TappingAnotherTabSelectsItAndReportsOnce) {
    KivoToggleGroup* g = Group(true);
    g->Populate(Labels(3), 0);
    std::vector<int> reported;
    g->onSelectionChanged = Delegate<void(int)>::Unowned([&](int i) { reported.push_back(i); });
    // The tabs are 100 wide and placed at -100, 0 and 100, side by side without overlap, so a
    // press at the centre of the screen lands on tab 1 alone.
    for (int i = 0; i < 3; ++i)
        g->activeToggles[i]->node().transformAs<RectTransform>()->setAnchoredPosition({-100.0f + 100 * i, 0});
    Frame();
    Vector2 onMiddle = {400, 300};
    Press(onMiddle);
    Release(onMiddle);
    // Two toggles change state, one off and one on, yet the selection is reported once, with the
    // new index.
    ASSERT_EQ(reported, std::vector<int>{1});
    EXPECT_FALSE(g->activeToggles[0]->isOn());
    EXPECT_TRUE(g->activeToggles[1]->isOn());
    EXPECT_FALSE(g->activeToggles[1]->interactable());
    EXPECT_TRUE(g->activeToggles[0]->interactable());
    Press(onMiddle);  // the selected tab cannot be pressed again
    Release(onMiddle);
    EXPECT_EQ(reported.size(), 1u);

    // Enabling the whole group still leaves the selected tab locked, whereas disabling it locks
    // the others too.
    g->SetIsInteractable(true);
    EXPECT_FALSE(g->activeToggles[1]->interactable());
    g->SetIsInteractable(false);
    EXPECT_FALSE(g->activeToggles[0]->interactable());
}

TEST_F(TogglesTest, ColourTargetsAndIconFollowTheToggle) {
    KivoToggle* t = Tab("Solo", nullptr);
    auto* icon = Rt("Icon", &t->node())->node().AddComponent<Image>();
    t->targetIcon = icon;
    t->iconOn = Sprite::Create(Texture::White());
    t->iconOff = Sprite::Create(Texture::Black());
    KivoToggleColorTarget c;
    // Four distinct colours, one for each mix of interactable and on, so that a mixed-up state
    // shows as a wrong colour.
    c.graphic = t->label;
    c.activeOnColor = Color(1, 0, 0, 1);
    c.activeOffColor = Color(0, 1, 0, 1);
    c.inactiveOnColor = Color(0, 0, 1, 1);
    c.inactiveOffColor = Color(0, 0, 0, 1);
    t->colorTargets.push_back(c);
    Frame();
    t->SetIsOn(true);
    EXPECT_EQ(icon->sprite().get(), t->iconOn.get());
    EXPECT_EQ(t->label->color(), Color(1, 0, 0, 1));
    t->setInteractable(false);
    // The colours are refreshed explicitly after the change of interactable, while SetIsOn above
    // and below updates icon and colours by itself.
    t->UpdateColorTargets();
    EXPECT_EQ(t->label->color(), Color(0, 0, 1, 1));
    t->SetIsOn(false);
    EXPECT_EQ(icon->sprite().get(), t->iconOff.get());
    EXPECT_EQ(t->label->color(), Color(0, 0, 0, 1));
}

TEST_F(TogglesTest, UnknownColourStatesAreRefused) {
    KivoToggleColorTarget c;
    c.activeOnColor = Color(1, 0, 0, 1);
    auto bad = static_cast<KivoToggleColorTarget::ColorState>(7);
    {
        ExpectErrors e{"State 7 is unknown"};
        // An unknown state is logged and answered with false, and reading it falls back to the
        // active-on colour, here red and still unchanged.
        EXPECT_FALSE(c.UpdateColors(bad, Color(0, 0, 0, 1)));
        EXPECT_EQ(c.GetColor(bad), Color(1, 0, 0, 1));
    }
    EXPECT_TRUE(c.UpdateColors(KivoToggleColorTarget::ColorState::InactiveOff, Color(0, 1, 0, 1)));
    // Neither interactable nor on maps to InactiveOff, the entry just written.
    EXPECT_EQ(c.GetColorForState(false, false), Color(0, 1, 0, 1));
}
}  // namespace

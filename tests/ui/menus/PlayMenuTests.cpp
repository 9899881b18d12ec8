// The play menu over its shipped template: badges, the close button, the back key, the dimmer and
// the stacked buttons' shapes.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/menus/KivoSimplePlayMenuButton.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {
// Stands the shipped play menu on a phone-sized canvas and keeps two handles on it: menu, the
// controller that passes a call on to its layouts, and e, the elements of the layout on display.
// Most checks look at e; those that concern hidden layouts walk instancedLayouts. Time moves only
// when a test calls DoUpdate, and the scene is emptied after each test.
class PlayMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        // An upright phone's room under the game's scaler (2048 by 2732, widened to 9:16): a menu larger
        // than the room it stands in would be shown smaller.
        canvas->transformAs<RectTransform>()->setSizeDelta({2048, 3641});
        Node* n = Instantiate(Template::Load("ui/menus/PlayMenu"), canvas);
        ASSERT_TRUE(n);
        menu = n->GetComponent<KivoPlayMenuController>();
        const KivoLayout portrait{1, 1, 2, 2}, phone{1, -1, -1, -1};
        // Init comes before the displayed element is asked for; after it the menu holds two
        // layouts, as the first test checks, with one of them on display.
        menu->Init(&portrait, &phone);
        e = menu->currentlyDisplayedElement();
        ASSERT_TRUE(e);
    }
    void TearDown() override { SceneManager::instance().Reset(); }
    // Counts the badges under the button's label rather than asking the menu's own map, so a badge
    // left behind in the tree would show up here.
    int BadgesOn(KivoTMPButton* b) const {
        return static_cast<int>(b->label->node().GetComponentsInChildren<KivoBadge>(true).size());
    }
    // Works only for buttons that carry a KivoSimplePlayMenuButton, as the stacked ones used below
    // do.
    SimpleButtonType ShapeOf(KivoTMPButton* b) const {
        return b->node().GetComponent<KivoSimplePlayMenuButton>()->simpleButtonType;
    }
    // The delegate holds the counter by reference, so the counter has to outlive every press that
    // may reach it. The tests keep theirs as locals and press nothing after they end.
    static Delegate<void()> Count(int& n) {
        return Delegate<void()>::Unowned([&n] { ++n; });
    }

    Node* canvas = nullptr;
    KivoPlayMenuController* menu = nullptr;
    KivoPlayMenuElements* e = nullptr;
};
}  // namespace

TEST_F(PlayMenuTest, EveryKindFindsItsButtonAndOutsideValuesTheRandomDeal) {
    ASSERT_EQ(menu->instancedLayouts.size(), 2u);
    for (int kind = 0; kind <= 9; ++kind)
        for (KivoTMPButton* b : e->GetPlayMenuButton(static_cast<PlayMenuButtons>(kind))) EXPECT_TRUE(b) << kind;
    // A value outside the kinds, such as 42, falls back to the random deal button instead of
    // giving an empty list.
    EXPECT_EQ(e->GetPlayMenuButton(static_cast<PlayMenuButtons>(42))[0], e->randomDealButton.get());
    // Which button Close stands for depends on this flag: once it is set the lookup gives the
    // small button, and the normal one is hidden.
    e->SetUsingSmallCloseButton(true);
    EXPECT_EQ(e->GetPlayMenuButton(PlayMenuButtons::Close)[0], e->smallCloseButton.get());
    EXPECT_FALSE(e->closeButton->node().activeSelf());
}

TEST_F(PlayMenuTest, BadgingTwiceKeepsOneBadgePerButton) {
    menu->SetPlayMenuButtonBadge(PlayMenuButtons::NumberedDeal, true);
    menu->SetPlayMenuButtonBadge(PlayMenuButtons::NumberedDeal, true);
    // Looks at every layout, not only the one on display, since a badge has to be there already
    // when the screen turns.
    for (const Ref<KivoPlayMenuElements>& layout : menu->instancedLayouts) {
        EXPECT_EQ(BadgesOn(layout->numberedDealButton.get()), 1);
        EXPECT_EQ(layout->badgedButtons.count(PlayMenuButtons::NumberedDeal), 1u);
    }
    // Taking off a badge that was never set must not leave an entry for Events behind; the check
    // for an empty map at the end would catch it.
    menu->SetPlayMenuButtonBadge(PlayMenuButtons::Events, false);  // never badged: nothing
    menu->SetPlayMenuButtonBadge(PlayMenuButtons::NumberedDeal, false);
    EXPECT_EQ(BadgesOn(e->numberedDealButton.get()), 0);
    EXPECT_TRUE(e->badgedButtons.empty());
}

TEST_F(PlayMenuTest, AScreenSizeChangeKeepsBadgesAndSkipsAKindBadgedElsewhere) {
    menu->SetPlayMenuButtonBadge(PlayMenuButtons::NumberedDeal, true);
    // A kind badged on other targets is in the map with no badges of its own.
    for (const Ref<KivoPlayMenuElements>& layout : menu->instancedLayouts)
        layout->badgedButtons[PlayMenuButtons::DailyChallenge];
    const KivoLayout portrait{1, 1, 2, 2};
    // The badges are put on again from the map. NumberedDeal has a badge listed and keeps it;
    // DailyChallenge has an entry with an empty list and must not gain one.
    menu->HandleScreenSizeChanged(portrait);
    EXPECT_EQ(BadgesOn(e->numberedDealButton.get()), 1);
    EXPECT_EQ(BadgesOn(e->dailyChallengeButton.get()), 0);
    // The list still holds one badge, so the renewed badge takes the place of the old one instead
    // of being added to it.
    EXPECT_EQ(e->badgedButtons.at(PlayMenuButtons::NumberedDeal).size(), 1u);
}

TEST_F(PlayMenuTest, CloseKeepsItsPlaceAndItsState) {
    // Close is left out of the bulk switch, so the player can still leave a menu whose other
    // buttons are disabled.
    menu->SetInteractionWithAllPlayMenuButtons(false);
    EXPECT_FALSE(e->randomDealButton->interactable());
    EXPECT_TRUE(e->closeButton->interactable());
    // Read before the move, as Close must stay at whatever place the template gives it.
    const int closeIndex = e->closeButton->node().siblingIndex();
    menu->MovePlayMenuButtonToTop(PlayMenuButtons::Close);
    EXPECT_EQ(e->closeButton->node().siblingIndex(), closeIndex);
    menu->MovePlayMenuButtonToTop(PlayMenuButtons::NumberedDeal);
    // Index 0 is the first sibling, the top of the stack; Close was refused this move just above.
    EXPECT_EQ(e->numberedDealButton->node().siblingIndex(), 0);
}

TEST_F(PlayMenuTest, BackKeyClosesAtTheNextUpdateOnlyOnce) {
    int closed = 0, dealt = 0;
    menu->SetPlayMenuButtonCallback(PlayMenuButtons::Close, Count(closed));
    menu->SetPlayMenuButtonCallback(PlayMenuButtons::RandomDeal, Count(dealt));
    menu->SetPlayMenuButtonCallback(PlayMenuButtons::RandomDeal, Count(dealt));  // replaces, not adds
    // The key only leaves a request and reports that it was taken. Two presses before an update
    // make one request, so nothing has closed yet.
    EXPECT_TRUE(menu->HandleBackButtonPressed());
    EXPECT_TRUE(menu->HandleBackButtonPressed());
    EXPECT_EQ(closed, 0);
    menu->DoUpdate({0.016f, 0.016f});
    // The second update finds no request left; if the first had not cleared it, closed would be 2.
    menu->DoUpdate({0.016f, 0.016f});
    EXPECT_EQ(closed, 1);
    // Two callbacks were set for this button, so one press would count 2 if they added up.
    e->randomDealButton->Press();
    EXPECT_EQ(dealt, 1);
}

TEST_F(PlayMenuTest, DimmerTapPressesTheCloseButtonInUse) {
    int normal = 0, small = 0;
    menu->SetPlayMenuButtonCallback(PlayMenuButtons::Close, Count(normal));
    menu->ViewDismissedByClickingDimmer();
    EXPECT_EQ(normal, 1);
    // The switch comes before the next callback is set, because Close now stands for the small
    // button and the callback has to land on the one that the next tap presses.
    for (const Ref<KivoPlayMenuElements>& layout : menu->instancedLayouts) layout->SetUsingSmallCloseButton(true);
    menu->SetPlayMenuButtonCallback(PlayMenuButtons::Close, Count(small));
    menu->ViewDismissedByClickingDimmer();
    EXPECT_EQ(small, 1);
    // The first counter stays at 1: the second tap went to the small button alone.
    EXPECT_EQ(normal, 1);
    EXPECT_FALSE(menu->onlyDimTablet());
    EXPECT_TRUE(menu->clickingDimmerDismissesView());
}

TEST_F(PlayMenuTest, StackedButtonsTakeTheirShapeFromTheirPlace) {
    // The template shows new game, replay and numbered deal.
    e->UpdateSimpleMenuSprites();
    // The shape follows from the place among the visible buttons: the first is Top, the last
    // Bottom, those between Middle, and one standing alone Single.
    EXPECT_EQ(ShapeOf(e->randomDealButton.get()), SimpleButtonType::Top);
    EXPECT_EQ(ShapeOf(e->replayDealButton.get()), SimpleButtonType::Middle);
    EXPECT_EQ(ShapeOf(e->numberedDealButton.get()), SimpleButtonType::Bottom);
    auto* top = e->randomDealButton->node().GetComponent<KivoSimplePlayMenuButton>();
    // A separator stands only where another button follows, so the top one shows it and the bottom
    // one does not.
    EXPECT_TRUE(top->buttonSeperator->activeSelf());
    EXPECT_EQ(top->buttonImage->sprite().get(), top->simpleHalfCurveSprite.get());
    auto* bottom = e->numberedDealButton->node().GetComponent<KivoSimplePlayMenuButton>();
    EXPECT_FALSE(bottom->buttonSeperator->activeSelf());
    // A negative y scale means that the face is turned over, which puts its curve on the lower
    // side.
    EXPECT_LT(bottom->buttonTransform->localScale().y, 0);

    menu->SetPlayMenuButtonVisible(PlayMenuButtons::ReplayDeal, false);
    menu->SetPlayMenuButtonVisible(PlayMenuButtons::NumberedDeal, false);
    // With replay and numbered deal hidden, the same button is first and last at once, so it turns
    // from Top to Single and takes the fully curved sprite.
    e->UpdateSimpleMenuSprites();
    EXPECT_EQ(ShapeOf(e->randomDealButton.get()), SimpleButtonType::Single);
    EXPECT_EQ(top->buttonImage->sprite().get(), top->simpleFullCurveSprite.get());

    menu->SetPlayMenuButtonVisible(PlayMenuButtons::RandomDeal, false);
    // With nothing visible there is no first or last button to shape, which is reported as an
    // error.
    ExpectError("UpdateSimpleMenuSprites() - Play Menu doesn't have any visible buttons");
    e->UpdateSimpleMenuSprites();
}

// A second line (a countdown) takes a band under the caption inside its own button, whichever way
// the face is turned and whichever comes first, the line or the shape; hidden, it gives the height back.
TEST_F(PlayMenuTest, ASecondLineStandsUnderTheCaptionInsideItsButton) {
    struct Span {
        float low, high;
    };
    // Takes the lowest and highest of the corners instead of trusting their order: under a face
    // turned over, the corner that is normally lowest lies highest, and low and high would change
    // places.
    auto span = [](Transform& t) {
        auto corners = static_cast<RectTransform&>(t).GetWorldCorners();
        Span s{corners[0].y, corners[0].y};
        for (const Vector3& c : corners) s = {std::min(s.low, c.y), std::max(s.high, c.y)};
        return s;
    };
    KivoTMPButton* b = e->dailyTournamentButton.get();
    auto* simple = b->node().GetComponent<KivoSimplePlayMenuButton>();
    ASSERT_TRUE(simple && simple->secondaryLabel && b->label);
    // Top gets the line after its shape, Single before it, and Bottom both ways, since there the
    // turned face and the band could disturb each other.
    const struct {
        SimpleButtonType shape;
        bool lineFirst;
    } cases[] = {{SimpleButtonType::Top, false},
                 {SimpleButtonType::Bottom, false},
                 {SimpleButtonType::Bottom, true},
                 {SimpleButtonType::Single, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.shape)) + (c.lineFirst ? ", line first" : ""));
        // The button is shared by all cases, so each starts from the same state, without the line
        // and as Top. The spans measured here are what the rest of the case is held against.
        simple->ToggleSecondaryLabelIcon(false);
        simple->SetupSimpleButton(SimpleButtonType::Top);
        const Span whole = span(b->node().transform()), fullCaption = span(b->label->transform());
        if (c.lineFirst) simple->ToggleSecondaryLabelIcon(true);
        simple->SetupSimpleButton(c.shape);
        if (!c.lineFirst) simple->ToggleSecondaryLabelIcon(true);
        const Span caption = span(b->label->transform()), line = span(simple->secondaryLabel->transform());
        // From bottom to top the order must be the button's lower edge, the line, the caption, the
        // button's upper edge. The 0.01 covers rounding where two of them touch.
        EXPECT_GE(line.low, whole.low);
        EXPECT_LE(line.high, caption.low + 0.01f) << "the line reaches into the caption";
        EXPECT_LE(caption.high, whole.high + 0.01f);
        // Without a least height, a line squeezed to nothing would meet the bounds above.
        EXPECT_GT(line.high - line.low, 60.0f);
        simple->ToggleSecondaryLabelIcon(false);
        // Compares heights and not positions, since the full caption was measured as Top while the
        // button may now have another shape.
        EXPECT_NEAR(span(b->label->transform()).high - span(b->label->transform()).low,
                    fullCaption.high - fullCaption.low, 0.01f);
    }
}

TEST_F(PlayMenuTest, AnEntryShownWhileTheMenuIsUpJoinsTheBlock) {
    e->UpdateSimpleMenuSprites();  // new game, replay, numbered deal
    // No call to UpdateSimpleMenuSprites follows: the controller has to reshape the stack itself,
    // so numbered deal gives up Bottom to the new last entry.
    menu->SetPlayMenuButtonVisible(PlayMenuButtons::DailyTournament, true);
    EXPECT_EQ(ShapeOf(e->numberedDealButton.get()), SimpleButtonType::Middle);
    EXPECT_EQ(ShapeOf(e->dailyTournamentButton.get()), SimpleButtonType::Bottom);
    // A hidden menu takes its shapes when it is shown.
    menu->node().SetActive(false);
    // Numbered deal is now the last visible entry again. That it is still Middle shows that
    // nothing was reshaped while the menu was hidden.
    menu->SetPlayMenuButtonVisible(PlayMenuButtons::DailyTournament, false);
    EXPECT_EQ(ShapeOf(e->numberedDealButton.get()), SimpleButtonType::Middle);
}

// Uses a small tree made by hand, with a face and two children under the button, so that every
// scale is known. A child reads upright when its own y scale times that of the face is positive:
// -1 times -1 gives 1.
TEST(SimplePlayMenuButtonTest, TurningOverKeepsTextsUpright) {
    StaticReset::RunAll();
    Node* button = Node::Create("Button", nullptr, &RectTransform::StaticType());
    auto* simple = button->AddComponent<KivoSimplePlayMenuButton>();
    Node* face = Node::Create("face", button, &RectTransform::StaticType());
    Node* label = Node::Create("label", face, &RectTransform::StaticType());
    Node* mirrored = Node::Create("mirrored", face, &RectTransform::StaticType());
    // This child has -1 already and must keep it under the turned face; a turn that multiplied by
    // -1 would make it 1.
    mirrored->transform().setLocalScale({1, -1, 1});
    simple->buttonTransform = &face->transform();
    auto y = [](Node* n) { return n->transform().localScale().y; };
    simple->SetupSimpleButton(SimpleButtonType::Bottom);
    // Asking for the same shape twice must not turn the face or the label back.
    simple->SetupSimpleButton(SimpleButtonType::Bottom);
    EXPECT_EQ(y(face), -1);
    EXPECT_EQ(y(label), -1);  // upright on screen under the turned face
    EXPECT_EQ(y(mirrored), -1);
    simple->SetupSimpleButton(SimpleButtonType::Top);
    EXPECT_EQ(y(face), 1);
    EXPECT_EQ(y(label), 1);
    simple->ToggleButtonIcon(false);  // no icon or secondary label: nothing happens
    simple->ToggleSecondaryLabelIcon(true);
    // This test has no fixture, so it empties the scene itself.
    SceneManager::instance().Reset();
}

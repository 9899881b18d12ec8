// The built-avatar selector from its shipped templates with the shipped parts: a record chosen and
// handed back, side taps, random, the option rows, the hat grid and its badges, the back key, and
// pictures of every layout.
#include <gtest/gtest.h>

#include "ui/results/ScreensTest.h"

#include <set>

#include "cardtable/cards/KivoResourceDefinition.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/DataAsset.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/controls/Button.h"
#include "goals/rewards/KivoVisualCustomizationUnlockableRewards.h"
#include "social/avatars/TavoOnlineAvatarData.h"
#include "social/avatars/TavoOnlineAvatarDefinitions.h"
#include "social/avatars/TavoOnlineAvatarRenderer.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "ui/avatars/TavoOnlineAvatarSelector.h"
#include "ui/avatars/TavoOnlineAvatarSelectorOptions.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {
using Selector = TavoOnlineAvatarSelectorController;
using Move = TavoOnlineAvatarSelectorElements::MoveDirection;

// The selector holds its choice in `currentSelectionData` as indices into lists of parts, while
// records hold the parts' ids, so the tests check one against the other. `done` gathers the
// records handed back and `backs` counts the calls to the back callback.
class OnlineAvatarSelectorTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        catalogue = DataAsset::Load<TavoOnlineAvatarDefinitions>("data/social/avatars/OnlineAvatarDefinitions");
        ASSERT_TRUE(catalogue);
    }
    // Loads the parts before selecting the record's ids among them, and shows the view last.
    // Answers null when the template can't be made. `closable` decides whether the close button
    // shows and whether the back key reaches the callback.
    Selector* Open(const ScreenShape& shape, const TavoOnlineAvatarData* record, bool closable = true) {
        Shape(shape);
        // Made before the selector, so the flag is already in place when the hat grid decides
        // about badges.
        if (profileScreenViewable)
            Node::Create("Profile")->AddComponent<TavoPlayerProfileManager>()->firebaseAppShowsPlayerProfile = true;
        auto* selector = Make<Selector>("ui/avatars/OnlineAvatarSelector");
        if (!selector) return nullptr;
        const KivoLayout supported{shape.layout.device, -1, -1, -1};
        selector->Init(&shape.layout, &supported);
        selector->SetOnBackButtonPressed([this] { ++backs; });
        selector->SetOnDoneButtonPressed([this](Shared<TavoOnlineAvatarData> r) { done.push_back(r); });
        selector->LoadWithAvatarDefinitions(catalogue.get());
        selector->SetSelections(record, catalogue.get());
        selector->SetCloseButtonVisible(closable);
        Run(0.1f);
        selector->ViewWillBeShown();
        Frames(selector, 4);
        return selector;
    }
    // Steps the selector and the rest of the screen by equal time; a carousel move needs about
    // thirty of these before its index is read.
    void Frames(Selector* selector, int count) {
        for (int i = 0; i < count; ++i) {
            selector->DoUpdate({1.0f / 60, 1.0f / 60});
            Run(1.0f / 60);
        }
    }
    static TavoOnlineAvatarSelectorElements& Shown(Selector* s) { return *s->currentlyDisplayedElement(); }
    // The ids passed in differ by kind, such as 104 for hair, 206 for its colour, 303 for the
    // overlay and 2002 for a hat, so two swapped arguments would show up as an id of the wrong
    // kind. Records without a hat pass -1.
    static TavoOnlineAvatarData Record(int base, int hair, int colour, int overlay, int hat) {
        TavoOnlineAvatarData r;
        r.baseId = base;
        r.hairstyleId = hair;
        r.hairColorId = colour;
        r.overlayId = overlay;
        r.hatId = hat;
        return r;
    }

    Shared<TavoOnlineAvatarDefinitions> catalogue;
    std::vector<Shared<TavoOnlineAvatarData>> done;
    int backs = 0;
    // Read by Open, so a test must set it before opening.
    bool profileScreenViewable = false;
};

TEST_F(OnlineAvatarSelectorTest, ARecordIsShownAndDoneHandsBackANewOne) {
    const TavoOnlineAvatarData user = Record(3, 104, 206, 303, 2002);
    Selector* selector = Open(kShapes[0], &user);
    ASSERT_TRUE(selector);
    TavoOnlineAvatarSelectorElements& e = Shown(selector);
    // A reference to the selector's own data, so later reads through `d` see the choice as it
    // stands then.
    const auto& d = *selector->currentSelectionData;
    EXPECT_EQ(d.currentBase()->UniqueId(), 3);
    EXPECT_EQ(d.currentHairstyle()->UniqueId(), 104);
    EXPECT_EQ(d.currentOverlay()->UniqueId(), 303);
    // The carousel steps through overlays; hair style, hair colour and hat have their own option
    // rows, each with its own index.
    EXPECT_EQ(e.GetCurrDataIndexFromCarousel(), d.overlayIdx) << "the carousel opens on the record's outfit";
    EXPECT_EQ(e.hairstyleOptions->GetSelectedOption(), d.hairstyleIdx);
    EXPECT_EQ(e.hatOptions->GetSelectedOption(), d.hatIdx);
    EXPECT_TRUE(e.hairColorOptions->optionButtons[static_cast<size_t>(d.hairColorIdx)]->selectedOutline->activeSelf());

    // The centre cell wears what was chosen, drawn by its own renderer.
    bool found = false;
    for (const auto& cell : e.carousel->activeCellViews()) {
        auto* avatar = dynamic_cast<TavoOnlineAvatarSelectorCell*>(cell.get());
        // Neighbouring cells wear other overlays, so they are skipped, and `found` keeps the loop
        // from passing when no cell matches.
        if (!avatar || avatar->dataIndex != d.overlayIdx) continue;
        found = true;
        // The renderer's data carries ids again, so these compare with the record's 303 and 2002,
        // not with the indices.
        EXPECT_EQ(avatar->avatarRenderer->avatarData.overlayId, 303);
        EXPECT_EQ(avatar->avatarRenderer->avatarData.hatId, 2002);
        EXPECT_TRUE(avatar->avatarImage->texture());
    }
    EXPECT_TRUE(found);

    // A tap on another hair colour changes the choice; the chosen one again does nothing.
    e.hairColorOptions->optionButtons[0]->button->Press();
    e.hairColorOptions->optionButtons[0]->button->Press();
    e.hatOptions->optionButtons[0]->button->Press();  // the no-hat tile
    e.doneButton->Press();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]->baseId, 3);
    EXPECT_EQ(done[0]->hairstyleId, 104);
    // Still the first colour after two presses: the second press must not toggle it off.
    EXPECT_EQ(done[0]->hairColorId, d.avatarHairColors[0]->UniqueId());
    EXPECT_EQ(done[0]->overlayId, 303);
    // A hat taken off is handed back as the unset id, and a record holding that id still counts as
    // valid.
    EXPECT_EQ(done[0]->hatId, TavoOnlineAvatarData::UNSET_COMPONENT_ID);
    EXPECT_TRUE(done[0]->IsValid(*catalogue));
    EXPECT_EQ(user.hairColorId, 206) << "the caller's record is not changed";
}

TEST_F(OnlineAvatarSelectorTest, AnUnsetRecordGetsTheDefaultFaceAndNoHat) {
    // No part is chosen here, so the selector must fill in base, hair style, hair colour and
    // overlay from the catalogue, leaving just the hat empty.
    const TavoOnlineAvatarData empty;
    Selector* selector = Open(kShapes[0], &empty);
    const auto& d = *selector->currentSelectionData;
    EXPECT_TRUE(d.currentBase()->IsDefault());
    EXPECT_FALSE(d.currentHairstyle()->IsDefault()) << "the random hair style is never the default one";
    EXPECT_TRUE(d.currentOverlay());
    EXPECT_TRUE(d.currentHairColor());
    // No hat is index -1 in the data and in the grid alike.
    EXPECT_EQ(d.hatIdx, -1);
    EXPECT_EQ(Shown(selector).hatOptions->GetSelectedOption(), -1);
}

TEST_F(OnlineAvatarSelectorTest, SideTapsWrapAndRandomAlwaysPicksAHat) {
    const TavoOnlineAvatarData user = Record(1, 101, 201, 301, -1);
    Selector* selector = Open(kShapes[1], &user);
    TavoOnlineAvatarSelectorElements& e = Shown(selector);
    const int overlays = static_cast<int>(selector->currentSelectionData->avatarOverlays.size());
    // Outfit 301 is the first in the list, which is what makes the left tap below a wrap.
    EXPECT_EQ(selector->currentSelectionData->overlayIdx, 0);
    e.OnMoveArrowTapped(Move::Left);
    Frames(selector, 30);
    EXPECT_EQ(selector->currentSelectionData->overlayIdx, overlays - 1) << "left of the first is the last";
    EXPECT_EQ(e.GetCurrDataIndexFromCarousel(), overlays - 1);
    e.OnMoveArrowTapped(Move::Right);
    Frames(selector, 30);
    EXPECT_EQ(e.GetCurrDataIndexFromCarousel(), 0);

    std::set<int> hats;
    // Forty draws make a false failure of the variety check very unlikely: with two equally likely
    // hats, the same one would come up every time with a chance of one in 2 to the 39th.
    for (int i = 0; i < 40; ++i) {
        e.OnRandomButtonPressed();
        hats.insert(selector->currentSelectionData->hatIdx);
    }
    Frames(selector, 30);
    EXPECT_FALSE(hats.count(-1)) << "random never takes the hat off";
    EXPECT_GT(hats.size(), 1u);
    // The presses came without frames between them, so the carousel has to settle on the last
    // choice and not on one it was passing.
    EXPECT_EQ(e.GetCurrDataIndexFromCarousel(), selector->currentSelectionData->overlayIdx);
}

TEST_F(OnlineAvatarSelectorTest, TheBackKeyIsAlwaysUsedButClosesOnlyWhenCancellable) {
    const TavoOnlineAvatarData user = Record(1, 101, 201, 301, -1);
    Selector* selector = Open(kShapes[0], &user, false);
    EXPECT_FALSE(Shown(selector).closeButton->node().activeSelf());
    // The answer is true although `backs` stays 0: the key counts as handled even when nothing
    // closes.
    EXPECT_TRUE(selector->HandleBackButtonPressed());
    EXPECT_EQ(backs, 0);
    selector->SetCloseButtonVisible(true);
    EXPECT_TRUE(selector->HandleBackButtonPressed());
    Shown(selector).closeButton->Press();
    // One call from the back key and one from the close button, which share the callback.
    EXPECT_EQ(backs, 2);
}

TEST_F(OnlineAvatarSelectorTest, OptionRowsRefuseIndicesPastTheirButtonsAndHideSpareOnes) {
    const TavoOnlineAvatarData user = Record(1, 101, 201, 301, -1);
    Selector* selector = Open(kShapes[0], &user);
    TavoOnlineAvatarSelectorOptions& skin = *Shown(selector).skintoneOptions;
    // The count is the first index past the end: with five buttons, 0 to 4 are accepted and 5 is
    // refused.
    const int count = static_cast<int>(skin.optionButtons.size());
    // Gives the refused call below a selection to preserve; with none, a cleared row would look
    // the same.
    skin.SetSelectedOption(2);
    {
        // The guard covers this block alone, so the calls after it are not expected to log this
        // error.
        ExpectErrors guard{"Set Selection Index - Out of Range"};
        skin.SetSelectedOption(count);
    }
    EXPECT_EQ(skin.GetSelectedOption(), 2);
    // A negative index is not refused like one past the end: -4 clears the row and reads back as
    // -1.
    skin.SetSelectedOption(-4);
    EXPECT_EQ(skin.GetSelectedOption(), -1);
    for (const auto& button : skin.optionButtons) EXPECT_FALSE(button->selectedOutline->activeSelf());
    // A count of 3 keeps buttons 0 to 2, so button 3 is the first to be hidden.
    skin.SetVisibleOptionCount(3);
    EXPECT_TRUE(skin.optionButtons[2]->node().activeSelf());
    EXPECT_FALSE(skin.optionButtons[3]->node().activeSelf());
}

TEST_F(OnlineAvatarSelectorTest, AnUnseenHatIsBadgedUntilTappedAndStaysFlaggedUntilMarkedSeen) {
    // The profile screen decides both halves of the outcome. Off, no badge appears and marking
    // hats as seen leaves the flag set; on, the badge appears and marking clears the flag.
    for (bool viewable : {false, true}) {
        SCOPED_TRACE(viewable ? "profile screen on" : "profile screen off");
        profileScreenViewable = viewable;
        KivoVisualCustomizationUnlockableRewards rewards;
        KivoVisualCustomizationUnlockableRewards::SetGameInstance(&rewards);
        auto hats = catalogue->GetHats(true);
        ASSERT_GE(hats.size(), 2u);
        // Flagged before the selector opens, so the grid finds the hat unseen when it makes its
        // badges.
        rewards.UpdateRewardNeedsToBeSeenStatus(hats[1].get(), true);
        const TavoOnlineAvatarData user = Record(1, 101, 201, 301, -1);
        Selector* selector = Open(kShapes[0], &user);
        TavoOnlineAvatarSelectorTileOptions& grid = *Shown(selector).hatOptions;
        if (viewable) {
            // Asserted first because indexing a map with a missing id inserts an empty entry,
            // which the next line would dereference.
            ASSERT_EQ(grid.currentlyDisplayingHatBadges.count(hats[1]->UniqueId()), 1u);
            EXPECT_TRUE(grid.currentlyDisplayingHatBadges[hats[1]->UniqueId()]->node().activeSelf());
            // Tile 0 is the no-hat tile, so hat n sits on button n + 1: button 2 selects hats[1],
            // and the hat index becomes 1.
            grid.optionButtons[2]->button->Press();
            EXPECT_FALSE(grid.currentlyDisplayingHatBadges[hats[1]->UniqueId()]->node().activeSelf());
            EXPECT_TRUE(rewards.DoesDefinitionNeedToBeSeen(hats[1].get())) << "a tap only hides the badge";
        } else {
            EXPECT_TRUE(grid.currentlyDisplayingHatBadges.empty());
            grid.optionButtons[2]->button->Press();
        }
        EXPECT_EQ(selector->currentSelectionData->hatIdx, 1);
        selector->MarkAllHatRewardsAsSeen();
        // With the screen on this expects false, the flag cleared; with it off it expects true,
        // the flag kept.
        EXPECT_EQ(rewards.DoesDefinitionNeedToBeSeen(hats[1].get()), !viewable);
        // `rewards` ends with this pass of the loop, so the game instance must stop pointing at it
        // first.
        KivoVisualCustomizationUnlockableRewards::SetGameInstance(nullptr);
    }
}

// The carousel's window shows the centre outfit and one either side: those must show whole, not cut
// flat by its edge.
TEST_F(OnlineAvatarSelectorTest, TheOutfitsInTheCarouselsWindowShowWhole) {
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const TavoOnlineAvatarData user = Record(3, 104, 206, 303, 2001);
        Selector* selector = Open(shape, &user);
        ASSERT_TRUE(selector);
        Frames(selector, 10);
        Node* viewport = Shown(selector).carousel->node().Find("viewport");
        ASSERT_TRUE(viewport);
        // Corner 0 gives the left edge and corner 2 the right, for the window and the rings alike.
        const auto window = viewport->transformAs<RectTransform>()->GetWorldCorners();
        int seen = 0;
        for (auto* cell : viewport->GetComponentsInChildren<TavoOnlineAvatarSelectorCell>(false)) {
            const auto ring = cell->cellBgImage->node().transformAs<RectTransform>()->GetWorldCorners();
            // Touching the edge counts as outside. With a window from 100 to 400, a ring from 20
            // to 100 is skipped, while one from 90 to 190 is counted and then fails the left
            // check.
            if (ring[2].x <= window[0].x || ring[0].x >= window[2].x) continue;  // wholly outside
            ++seen;
            EXPECT_GE(ring[0].x, window[0].x) << cell->node().name();
            EXPECT_LE(ring[2].x, window[2].x) << cell->node().name();
        }
        // An exact count also catches a window that shows no cell, where the loop would have
        // checked nothing.
        EXPECT_EQ(seen, 3);
        // Dismissed before the next shape opens its own selector, with a moment for the dismissal
        // to take effect.
        selector->ViewWasDismissed();
        Run(0.05f);
    }
}

// Surprise me and Done side by side need a clear gap, or they read as one control.
TEST_F(OnlineAvatarSelectorTest, SurpriseMeAndDoneStandClearOfEachOther) {
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const TavoOnlineAvatarData user = Record(3, 104, 206, 303, 2001);
        Selector* selector = Open(shape, &user);
        ASSERT_TRUE(selector);
        TavoOnlineAvatarSelectorElements& shown = Shown(selector);
        ASSERT_TRUE(shown.randomButton && shown.doneButton);
        const auto random = shown.randomButton->node().transformAs<RectTransform>()->GetWorldCorners();
        // These are the button's corners and hide the fixture's `done` list for the rest of the
        // loop.
        const auto done = shown.doneButton->node().transformAs<RectTransform>()->GetWorldCorners();
        const float height = std::abs(done[1].y - done[0].y);
        // Beside each other on their side, one over the other or apart when upright.
        const float across = std::max(done[0].x - random[2].x, random[0].x - done[2].x);
        // A gap comes out positive and an overlap negative on either axis. With one button from 0
        // to 100 and the other from 120 to 220, the larger difference is 120 - 100 = 20. The inner
        // min and max sort the corners, so the result doesn't depend on which way y runs.
        const float down = std::max(std::min(random[0].y, random[1].y) - std::max(done[0].y, done[1].y),
                                    std::min(done[0].y, done[1].y) - std::max(random[0].y, random[1].y));
        // A gap on one axis is enough, since buttons side by side overlap vertically and the
        // larger value picks the real gap. Buttons 80 high need at least 20.
        EXPECT_GE(std::max(across, down), height / 4);
        selector->ViewWasDismissed();
        Run(0.05f);
    }
}

TEST_F(OnlineAvatarSelectorTest, EveryLayoutOpensWithRealParts) {
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const TavoOnlineAvatarData user = Record(4, 110, 204, 305, 2003);
        Selector* selector = Open(shape, &user);
        ASSERT_TRUE(selector);
        Frames(selector, 10);
        // The overlay's index must agree with the carousel in every shape, so a picture can't show
        // an outfit other than the record's.
        EXPECT_EQ(Shown(selector).GetCurrDataIndexFromCarousel(), selector->currentSelectionData->overlayIdx);
        Shot(std::string("online_avatar_selector_") + shape.name);
        selector->ViewWasDismissed();
        Run(0.05f);
    }
}
}  // namespace

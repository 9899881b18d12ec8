// The player profile: the manager's switches, flags and badge, and the profile page from its shipped
// templates at the three screen shapes, with pictures.
#include <gtest/gtest.h>

#include "ui/results/ScreensTest.h"

#include <string>

#include "core/storage/KivoDictionaryStorage.h"
#include "engine/ui/Label.h"
#include "engine/ui/controls/Button.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "social/profile/TavoPlayerProfilePageController.h"
#include "ui/views/KivoLayout.h"

namespace {

// The manager tests make a TavoPlayerProfileManager and set its public flags directly. The page
// tests go through OpenPage, which loads the shipped template, starts it for one screen shape and
// counts presses of Done in an integer owned by the test. Most page tests make no manager, so the
// page has to show its fallbacks.
class PlayerProfileTest : public ScreensTest {
  protected:
    // The node owns the component, so the pointer is borrowed. Making it is enough for the
    // manager's static questions to find it.
    TavoPlayerProfileManager* MakeManager() {
        return Node::Create("PlayerProfileManager")->AddComponent<TavoPlayerProfileManager>();
    }
    // Gives null if the template does not load. The count is reached through a pointer, so the
    // integer behind it must live as long as the page can be pressed.
    TavoPlayerProfilePageController* OpenPage(const ScreenShape& shape, int* done) {
        Shape(shape);
        auto* page = Make<TavoPlayerProfilePageController>("social/profile/ProfilePage");
        if (!page) return nullptr;
        const KivoLayout supported{shape.layout.device, -1, -1, -1};
        page->Init(&shape.layout, &supported);
        // The second Init is a different overload: the first picks the layout for the screen, this
        // one supplies the action that Done runs.
        page->Init(Delegate<void()>::Unowned([done] { ++*done; }));
        Run(0.5f);
        return page;
    }
};

TEST_F(PlayerProfileTest, WithoutAManagerOrBeforeRemoteValuesTheScreenIsNotViewable) {
    // Asked before any manager exists: the static forms must answer false instead of failing.
    EXPECT_FALSE(TavoPlayerProfileManager::Static_IsPlayerProfileSystemSupported());
    EXPECT_FALSE(TavoPlayerProfileManager::Static_IsPlayerProfileScreenViewable());
    TavoPlayerProfileManager* manager = MakeManager();
    EXPECT_TRUE(TavoPlayerProfileManager::Static_IsPlayerProfileSystemSupported());
    EXPECT_FALSE(TavoPlayerProfileManager::Static_IsPlayerProfileScreenViewable());
    // No remote configuration here: the reads answer their defaults, both off.
    manager->firebaseAppShowsPlayerProfile = true;
    // Both switches are first turned on, so that the callback has to write the defaults over them
    // for the checks below to pass.
    manager->firebaseSkipFirstLevelUpIfGoalsWillLevel = true;
    manager->LoadFirebaseRemoteCallback(true);
    EXPECT_FALSE(manager->isPlayerProfileScreenViewable());
    EXPECT_FALSE(manager->allowSkipFirstLevelUpIfGoalsWillLevel());
    // The static answer follows the field as it is now, with no further callback needed.
    manager->firebaseAppShowsPlayerProfile = true;
    EXPECT_TRUE(TavoPlayerProfileManager::Static_IsPlayerProfileScreenViewable());
}

TEST_F(PlayerProfileTest, FlagsSaveUnderTheirOwnNamesAndLoadWithTheirDefaults) {
    TavoPlayerProfileManager* manager = MakeManager();
    KivoDictionaryStorage empty;
    // These two flags start opposite to the defaults expected below, which shows that loading from
    // an empty store writes the defaults and does not merely leave the fields alone.
    manager->hasInteractedWithPlayerProfile = true;
    manager->needsToSeeCustomizationsFromPlayerProfile = false;
    manager->LoadMyData(empty);
    EXPECT_FALSE(manager->hasInteractedWithPlayerProfile);
    EXPECT_FALSE(manager->hasSeenPlayerProfileGameHighlights);
    EXPECT_TRUE(manager->needsToSeeCustomizationsFromPlayerProfile);

    manager->hasSeenPlayerProfileGameHighlights = true;
    manager->needsToSeeCustomizationsFromPlayerProfile = false;
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    // Each read passes the opposite of the expected value as its fallback, so a key that was not
    // written, or was written under another name, fails the check.
    EXPECT_FALSE(store.GetBool("HAS_INTERACTED_WITH_PLAYER_PROFILE_KEY", true));
    EXPECT_TRUE(store.GetBool("HAS_SEEN_PLAYER_PROFILE_GAME_HIGHLIGHTS_KEY", false));
    EXPECT_FALSE(store.GetBool("NEEDS_TO_SEE_CUSTOMIZATIONS_FROM_PLAYER_PROFILE_KEY", true));
}

TEST_F(PlayerProfileTest, SeenHighlightsBadgeTheProfileUntilItIsOpened) {
    TavoPlayerProfileManager* manager = MakeManager();
    EXPECT_FALSE(manager->HasNewlyUnlockedCosmetics());
    EXPECT_FALSE(manager->ShouldBadgePlayerProfile());
    EXPECT_FALSE(manager->ShouldNudgePlayerProfile());
    // The badge needs both halves: highlights seen and the profile not yet opened. Setting
    // hasInteractedWithPlayerProfile below removes the second half and with it the badge. The
    // nudge stays off although the badge is on, so the two are separate questions.
    manager->hasSeenPlayerProfileGameHighlights = true;
    EXPECT_TRUE(manager->ShouldBadgePlayerProfile());
    EXPECT_FALSE(manager->ShouldNudgePlayerProfile());
    manager->hasInteractedWithPlayerProfile = true;
    EXPECT_FALSE(manager->ShouldBadgePlayerProfile());
}

TEST_F(PlayerProfileTest, ThePageShowsTheFallbacksWithoutProgressionAndHidesTheStatisticsList) {
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        int done = 0;
        TavoPlayerProfilePageController* page = OpenPage(shape, &done);
        ASSERT_TRUE(page);
        TavoPlayerProfilePageElements* layout = page->currentlyDisplayedElement();
        ASSERT_TRUE(layout);
        EXPECT_TRUE(KivoLayout::IsMatch(layout->layoutType(), shape.layout)) << "the layout made for this screen";
        // Without a progression model: level 1, 40 of 100 and the framework's fallback title.
        EXPECT_EQ(layout->GetCurrentLevel(), 1u);
        EXPECT_EQ(layout->GetXpSinceLevel(), 40u);
        EXPECT_EQ(layout->GetXpToNextLevel(), 100u);
        EXPECT_EQ(layout->GetCurrentTitle(), "Anonymous");
        ASSERT_TRUE(layout->beenPlayingSinceText);
        // Searching backwards from position 0 can match at the start alone, so this tests the
        // prefix and leaves the date after it free.
        EXPECT_EQ(layout->beenPlayingSinceText->text().rfind("Playing since ", 0), 0u)
            << layout->beenPlayingSinceText->text();
        ASSERT_TRUE(layout->statisticsContainer);
        // No manager was made, so there is no report card to list and the whole container is
        // hidden.
        EXPECT_FALSE(layout->statisticsContainer->node().activeSelf());
        ASSERT_TRUE(layout->progressionBarElements);
        Shot(std::string("profile-page-") + shape.name);
    }
}

// The date line stands over the level bar with room between them, not on the bar's edge.
TEST_F(PlayerProfileTest, TheDateLineStandsClearOfTheLevelBar) {
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        int done = 0;
        TavoPlayerProfilePageController* page = OpenPage(shape, &done);
        ASSERT_TRUE(page);
        TavoPlayerProfilePageElements* layout = page->currentlyDisplayedElement();
        ASSERT_TRUE(layout && layout->beenPlayingSinceText && layout->progressionBarElements);
        // The label's parent is measured, not the label, as the row is what stands next to the
        // bar.
        Node* row = layout->beenPlayingSinceText->node().parent();
        ASSERT_TRUE(row);
        const auto since = row->transformAs<RectTransform>()->GetWorldCorners();
        const auto bar = layout->progressionBarElements->node().transformAs<RectTransform>()->GetWorldCorners();
        const float height = std::abs(since[1].y - since[0].y);
        // Lower edge of the row minus upper edge of the bar. For a row from 100 to 140 the height
        // is 40, so the bar must end at 96 or lower. A negative result would mean that they
        // overlap.
        EXPECT_GE(std::min(since[0].y, since[1].y) - std::max(bar[0].y, bar[1].y), height / 10);
    }
}

TEST_F(PlayerProfileTest, ANicknameOfSpacesIsIgnoredAndAnotherIsShownTrimmed) {
    int done = 0;
    TavoPlayerProfilePageController* page = OpenPage(kShapes[0], &done);
    ASSERT_TRUE(page);
    TavoPlayerProfilePageElements& layout = *page->currentlyDisplayedElement();
    // A known name is put in first, so that ignoring the spaces can be told apart from blanking
    // the label.
    layout.playerNameText->setText("Before");
    layout.OnNicknameSubmitted("   ");
    EXPECT_EQ(layout.playerNameText->text(), "Before");
    layout.OnNicknameSubmitted("  Robin  ");
    EXPECT_EQ(layout.playerNameText->text(), "Robin");
}

TEST_F(PlayerProfileTest, TheTitleListStateLivesOnThePageAndARotationClosesIt) {
    int done = 0;
    TavoPlayerProfilePageController* page = OpenPage(kShapes[0], &done);
    ASSERT_TRUE(page);
    TavoPlayerProfilePageElements& layout = *page->currentlyDisplayedElement();
    layout.SetTitlePopupVisible(true);
    layout.SetTitlesScrollPercent(0.4f);
    EXPECT_TRUE(layout.IsTitlePopupVisible());
    EXPECT_FLOAT_EQ(layout.GetTitlesScrollPercent(), 0.4f);
    // The shape passed is the one already in use, so it is the call itself that closes the list,
    // not a change of layout. The scroll position goes back to -1 along with it.
    page->HandleScreenSizeChanged(kShapes[0].layout);
    EXPECT_FALSE(layout.IsTitlePopupVisible());
    EXPECT_FLOAT_EQ(layout.GetTitlesScrollPercent(), -1.0f);
    EXPECT_TRUE(layout.CanTitleBeChanged());
    // With the popup already closed, this flag alone is enough to forbid a change of title.
    layout.isUninteractable = true;
    EXPECT_FALSE(layout.CanTitleBeChanged());
}

TEST_F(PlayerProfileTest, TheAvatarButtonOnThePageClearsTheCustomisationsReasonAtOnce) {
    int done = 0;
    Shape(kShapes[0]);
    // Made before the page, so the bar finds a manager whose customisations flag is still set when
    // it decides on its badge.
    TavoPlayerProfileManager* manager = MakeManager();
    auto* page = Make<TavoPlayerProfilePageController>("social/profile/ProfilePage");
    ASSERT_TRUE(page);
    const KivoLayout supported{1, -1, -1, -1};
    page->Init(&kShapes[0].layout, &supported);
    page->Init(Delegate<void()>::Unowned([&done] { ++done; }));
    Run(0.5f);
    TavoPlayerProfileProgressionBarElements& bar = *page->currentlyDisplayedElement()->progressionBarElements;
    // The page's bar badges while the customisations were never opened from here.
    ASSERT_TRUE(bar.avatarButtonBadge);
    EXPECT_TRUE(bar.avatarButtonBadge->activeSelf());
    ASSERT_TRUE(bar.avatarButton);
    // No frame is run after the press: the flag on the manager and the bar's own answer must both
    // have changed by the time Invoke returns.
    bar.avatarButton->onClick.Invoke();
    EXPECT_FALSE(manager->needsToSeeCustomizationsFromPlayerProfile);
    EXPECT_FALSE(bar.IsAbleToShowBadge());
}

TEST_F(PlayerProfileTest, DoneRunsTheDoneActionOnce) {
    int done = 0;
    TavoPlayerProfilePageController* page = OpenPage(kShapes[1], &done);
    ASSERT_TRUE(page);
    // The press also asks for a sound, which has no hooks here and logs this message.
    ExpectErrors guard{"Player Profile | audio hooks are not defined."};
    page->currentlyDisplayedElement()->doneButton->onClick.Invoke();
    EXPECT_EQ(done, 1);
}

}  // namespace

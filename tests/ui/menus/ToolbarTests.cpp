// The bottom bar: button looks and callbacks, badges, the slide out and in, flashing and the
// left-handed mirror, and what a match against other players keeps shut.
#include <gtest/gtest.h>

#include "support/BareGameLogic.h"
#include "support/LogicGameManager.h"
#include "support/Testing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ads/banners/KivoBannerAd.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Material.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/effects/KivoImageFlasher.h"

namespace {
/// A table that is, or is not, in a match against other players.
class MatchLogic : public BareGameLogic {
    CORVANE_OBJECT(MatchLogic, BareGameLogic)
  public:
    // Held in a field so a test can end the match on the same table, without building a second
    // one.
    bool inMatch = true;
    bool IsPlayingMultiplayerMatch() const override { return inMatch; }
};

}  // namespace

REFLECT(MatchLogic) {}
REFLECT(LogicGameManager) {}

namespace {
// Builds a seven-button bar by hand, so the tests below can work out expected places and heights
// from the numbers set here rather than from a shipped template.
class ToolbarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Statics go first: the roots, the content and every node made below must not start from
        // what an earlier test left behind.
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        Node* bar = Node::Create("Toolbar", canvas, &RectTransform::StaticType());
        toolbar = bar->AddComponent<KivoToolbarController>();
        Node* layout = Node::Create("Layout", bar, &RectTransform::StaticType());
        elements = layout->AddComponent<KivoToolbarElements>();
        Node* container = Node::Create("Container", layout, &RectTransform::StaticType());
        // The height and width tests and the slide tests count on this size: 200 is the distance a
        // hidden bar has to cover, 1000 the width it reports.
        container->transformAs<RectTransform>()->setSizeDelta({1000, 200});
        elements->toolbarContainerRect = container->transformAs<RectTransform>();
        elements->buttonParent = &container->transform();
        // The order here fixes the indexes used throughout the tests: 0 is More Games, 3 Goals, 4
        // Play, 5 Hint, 6 Undo. Moving a name breaks the assignments below and each test that
        // names a button by index.
        const char* names[] = {"MoreGames", "Settings", "Help", "Goals", "Play", "Hint", "Undo"};
        for (int i = 0; i < 7; ++i) {
            Node* n = Node::Create(names[i], container, &RectTransform::StaticType());
            // Places run 0, 100, 200 up to 600. The left-hand test reads its expected mirror
            // places from this spacing.
            n->transformAs<RectTransform>()->setAnchoredPosition({100.0f * i, 0});
            buttons.push_back(n->AddComponent<KivoTMPButton>());
        }
        elements->moreGamesButton = buttons[0];
        elements->settingsButton = buttons[1];
        elements->helpButton = buttons[2];
        elements->goalsButton = buttons[3];
        elements->playButton = buttons[4];
        elements->hintButton = buttons[5];
        elements->undoButton = buttons[6];
        // The layout is registered and made current by hand, because the fixture calls no set-up
        // of the controller that would pick one for a screen.
        toolbar->instancedLayouts.emplace_back(elements);
        toolbar->setCurrentlyDisplayedElement(elements);
    }
    void TearDown() override { SceneManager::instance().Reset(); }
    // Tweens move here only when a test asks, so a slide can be stopped at any point. Tick(0.05f,
    // 10) passes half a second in ten updates; the same time goes into both fields of the update.
    void Tick(float seconds, int steps = 1) {
        for (int i = 0; i < steps; ++i) tweens->DoUpdate({seconds, seconds});
    }
    // Gives a button what it needs to flash: an image on its own node, and the flash material. The
    // caller still has to hand the result to the matching field of the elements, as the fixture
    // leaves those unset.
    KivoImageFlasher* AddFlasher(KivoTMPButton* button) {
        auto* image = button->node().AddComponent<Image>();
        auto* flasher = button->node().AddComponent<KivoImageFlasher>();
        flasher->graphic = image;
        flasher->materialWithColorAddAndTint = Resources::Load<Material>("ui/widgets/Flash");
        return flasher;
    }
    // Reads the controller's own node, not the container's: the slide moves the first and switches
    // the second off. It is 0 while the bar is in and negative while it is out or on its way.
    float BarY() const { return toolbar->node().transformAs<RectTransform>()->anchoredPosition().y; }

    KivoTweenManager* tweens = nullptr;
    KivoToolbarController* toolbar = nullptr;
    KivoToolbarElements* elements = nullptr;
    std::vector<KivoTMPButton*> buttons;
};
}  // namespace

TEST(ToolbarBadgeTextTest, GoalsBadgeShowsTheDigitThenNinePlus) {
    // Counts 0 to 9 print as they are, so 9 is the last plain digit and 10 the first to become
    // "9+".
    for (int n = 0; n < 10; ++n) EXPECT_EQ(KivoToolbarElements::GoalsBadgeText(n), std::to_string(n));
    EXPECT_EQ(KivoToolbarElements::GoalsBadgeText(10), "9+");
    EXPECT_EQ(KivoToolbarElements::GoalsBadgeText(42), "9+");
}

TEST_F(ToolbarTest, DisabledLookStaysTappableAndRunsOnlyTheDisabledCallback) {
    int normal = 0, disabled = 0;
    toolbar->SetToolbarButtonCallback(KivoToolbarButtons::Undo, Delegate<void()>::Unowned([&] { ++normal; }));
    toolbar->SetToolbarButtonDisabledCallback(KivoToolbarButtons::Undo, Delegate<void()>::Unowned([&] { ++disabled; }));
    toolbar->SetInteractionWithToolbarButton(KivoToolbarButtons::Undo, false);
    // Two different answers on purpose: the widget still takes taps, so the disabled callback can
    // run, while the toolbar reports the button as disabled.
    EXPECT_TRUE(buttons[6]->interactable());
    EXPECT_FALSE(toolbar->GetToolbarButtonIsInteractable(KivoToolbarButtons::Undo));
    // With the widget still interactable, the grey look has to come from its normal colour, which
    // now equals the disabled one.
    EXPECT_EQ(buttons[6]->colors.normalColor, buttons[6]->colors.disabledColor);
    buttons[6]->Press();
    EXPECT_EQ(normal, 0);
    EXPECT_EQ(disabled, 1);
    // A new disabled callback replaces the old one, also while it is the live one.
    toolbar->SetToolbarButtonDisabledCallback(KivoToolbarButtons::Undo,
                                              Delegate<void()>::Unowned([&] { disabled += 10; }));
    // The new callback adds 10 rather than 1, so the sum tells replacing from adding: 1 + 10 = 11,
    // where a surviving old callback would make it 12.
    buttons[6]->Press();
    EXPECT_EQ(disabled, 11);
    toolbar->SetInteractionWithToolbarButton(KivoToolbarButtons::Undo, true);
    EXPECT_TRUE(toolbar->GetToolbarButtonIsInteractable(KivoToolbarButtons::Undo));
    EXPECT_NE(buttons[6]->colors.normalColor, buttons[6]->colors.disabledColor);
    // Enabling brings back the callback set before the button was disabled; nobody sets it again.
    buttons[6]->Press();
    EXPECT_EQ(normal, 1);
    EXPECT_EQ(disabled, 11);
}

TEST_F(ToolbarTest, ButtonsWithoutAToolbarButtonAreIgnored) {
    int calls = 0;
    // This bar has no button for Winning or DailyChallenge. Setting either is a quiet no-op, the
    // lookup gives null and the query answers false, so callers need not check first.
    toolbar->SetToolbarButtonCallback(KivoToolbarButtons::Winning, Delegate<void()>::Unowned([&] { ++calls; }));
    toolbar->SetInteractionWithToolbarButton(KivoToolbarButtons::DailyChallenge, false);
    EXPECT_EQ(toolbar->GetToolbarButton(KivoToolbarButtons::Winning), nullptr);
    EXPECT_FALSE(elements->GetToolbarButtonIsInteractable(KivoToolbarButtons::DailyChallenge));
    for (KivoTMPButton* b : buttons) EXPECT_TRUE(b->interactable());
}

TEST_F(ToolbarTest, BadgesFollowInteractabilityAndGoalsCount) {
    // 12 is past the last single digit, so this also shows that attaching goes through the same
    // text rule as GoalsBadgeText.
    toolbar->AttachBadgeToGoalsButton(12);
    ASSERT_TRUE(elements->goalsButtonBadge);
    ASSERT_TRUE(elements->goalsButtonBadge->textComponent);
    EXPECT_EQ(elements->goalsButtonBadge->textComponent->text(), "9+");
    toolbar->SetInteractionWithToolbarButton(KivoToolbarButtons::Goals, false);
    // Disabling hides the badge but keeps it, which is why enabling all buttons below can show it
    // again without a new attach.
    EXPECT_FALSE(elements->goalsButtonBadge->node().activeSelf());
    toolbar->SetInteractionWithAllToolbarButtons(true);
    EXPECT_TRUE(elements->goalsButtonBadge->node().activeSelf());
    // A badge attached to a disabled button starts hidden.
    toolbar->SetInteractionWithToolbarButton(KivoToolbarButtons::Settings, false);
    toolbar->AttachBadgeToSettings();
    ASSERT_TRUE(elements->settingsButtonBadge);
    EXPECT_FALSE(elements->settingsButtonBadge->node().activeSelf());
    toolbar->RemoveBadgeFromGoalsButton();
    // Removal, unlike hiding, empties the reference itself, so later code has to test it before
    // use.
    EXPECT_FALSE(elements->goalsButtonBadge);
}

TEST_F(ToolbarTest, AMatchAgainstOtherPlayersKeepsTheWaysOffTheTableShut) {
    // The toolbar is handed no reference to the table; the test just sets it as the game manager's
    // logic.
    auto* gm = Node::Create("GameManager")->AddComponent<LogicGameManager>();
    auto* table = Node::Create("Table")->AddComponent<MatchLogic>();
    gm->logic = table;
    toolbar->AttachBadgeToMoreGames();
    toolbar->AttachBadgeToGoalsButton(2);
    toolbar->AttachBadgeToSettings();
    // Play's badge is the control: its button stays open in a match, so its badge must stay
    // visible while the other three hide.
    toolbar->AttachBadgeToPlayButton();
    using B = KivoToolbarButtons;
    // The match comes first, so the second pass also proves that the shut buttons open again once
    // it is over.
    for (const bool inMatch : {true, false}) {
        SCOPED_TRACE(inMatch ? "in a match" : "no match");
        table->inMatch = inMatch;
        // Asked for again after the flag changes, since the checks cover what this call decides,
        // not a live update when a match starts or ends.
        toolbar->SetInteractionWithAllToolbarButtons(true);
        // The call above asked for every button to be enabled; during a match these three stay
        // disabled regardless.
        for (B b : {B::MoreGames, B::Goals, B::Settings})
            EXPECT_EQ(toolbar->GetToolbarButtonIsInteractable(b), !inMatch);
        for (B b : {B::Help, B::Play, B::Hint, B::Undo}) EXPECT_TRUE(toolbar->GetToolbarButtonIsInteractable(b));
        EXPECT_EQ(elements->moreGamesButtonBadge->node().activeSelf(), !inMatch);
        EXPECT_EQ(elements->goalsButtonBadge->node().activeSelf(), !inMatch);
        EXPECT_EQ(elements->settingsButtonBadge->node().activeSelf(), !inMatch);
        EXPECT_TRUE(elements->playButtonBadge->node().activeSelf());
    }
}

TEST_F(ToolbarTest, PlayGlowWaitsForThePlayButtonToBeEnabled) {
    KivoImageFlasher* flasher = AddFlasher(buttons[4]);
    elements->playButtonFlasher = flasher;
    toolbar->SetInteractionWithAllToolbarButtons(false);
    // Asking for the glow while Play is disabled starts nothing, but the request is remembered and
    // takes effect when the button is enabled.
    toolbar->StartPlayButtonGlow();
    EXPECT_FALSE(flasher->isFlashing());
    toolbar->SetInteractionWithAllToolbarButtons(true);
    EXPECT_TRUE(flasher->isFlashing());
    // Disabling pauses the glow and leaves the request standing, so the explicit stop below is
    // what makes the next enabling stay dark.
    toolbar->SetInteractionWithAllToolbarButtons(false);
    EXPECT_FALSE(flasher->isFlashing());
    toolbar->StopPlayButtonGlow();
    toolbar->SetInteractionWithAllToolbarButtons(true);
    EXPECT_FALSE(flasher->isFlashing());
}

TEST_F(ToolbarTest, HintGlowWithoutAFlasherIsAnError) {
    // Must come before the call, as the error is raised inside it. The fixture assigns no hint
    // flasher, so nothing else is needed to provoke it.
    ExpectError("Attempting to start hint button flashing with a null flasher reference");
    toolbar->StartHintButtonGlow();
}

TEST_F(ToolbarTest, SlideDeactivatesOnlyAfterHidingAndActivatesBeforeShowing) {
    int done = 0;
    toolbar->ToggleToolbar(Delegate<void()>::Unowned([&] { ++done; }), false);
    // The answer changes as soon as the slide begins, not when it ends: it tells where the bar is
    // heading. The container stays active meanwhile, or the bar would vanish instead of sliding
    // out.
    EXPECT_FALSE(toolbar->IsToolbarShowing());
    EXPECT_FALSE(toolbar->CanToggleToolbar());
    EXPECT_TRUE(elements->toolbarContainerRect->node().activeSelf());
    // Half a second in all, enough for the slide to finish.
    Tick(0.05f, 10);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(toolbar->CanToggleToolbar());
    EXPECT_FALSE(elements->toolbarContainerRect->node().activeSelf());
    // The bar is 200 high, so below -199 it has moved by practically its whole height. The check
    // leaves the exact resting place open.
    EXPECT_LT(BarY(), -199.0f);
    // An empty delegate is a valid completion: the slide in runs and ends without one.
    toolbar->ToggleToolbar({}, false);
    // Checked before any tick: the container must be active from the first frame of the slide in.
    EXPECT_TRUE(elements->toolbarContainerRect->node().activeSelf());
    Tick(0.05f, 10);
    EXPECT_FLOAT_EQ(BarY(), 0.0f);
}

TEST_F(ToolbarTest, AHiddenBarStaysBelowTheScreenThroughAResize) {
    toolbar->ToggleToolbar({}, false);
    Tick(0.05f, 10);
    const float hidden = BarY();
    ASSERT_LT(hidden, -199.0f);
    // The new layout fits the bar over its parent; its shade would stand over the table.
    toolbar->HandleScreenSizeChanged(KivoLayout{});
    // A resize must neither bring a hidden bar back to 0 nor switch its container on.
    EXPECT_FLOAT_EQ(BarY(), hidden);
    EXPECT_FALSE(elements->toolbarContainerRect->node().activeSelf());
    toolbar->ToggleToolbar({}, false);
    // This resize lands after the slide in has started and before its first update. The slide must
    // still end at 0, not at a place worked out for a hidden bar.
    toolbar->HandleScreenSizeChanged(KivoLayout{});
    Tick(0.05f, 10);
    EXPECT_FLOAT_EQ(BarY(), 0.0f);
    toolbar->HandleScreenSizeChanged(KivoLayout{});
    EXPECT_FLOAT_EQ(BarY(), 0.0f);
}

TEST_F(ToolbarTest, SecondToggleDropsTheFirstSlideAndItsCompletion) {
    int first = 0, second = 0;
    toolbar->ToggleToolbar(Delegate<void()>::Unowned([&] { ++first; }), false);
    // Two steps of 0.1 leave the slide unfinished, so there is a midway place to turn back from.
    Tick(0.1f, 2);
    const float midway = BarY();
    EXPECT_LT(midway, 0.0f);
    // A toggle in mid-slide is carried out, not refused, although CanToggleToolbar answers false
    // then. Callers who want to wait have to ask it themselves.
    toolbar->ToggleToolbar(Delegate<void()>::Unowned([&] { ++second; }), false);
    EXPECT_TRUE(toolbar->IsToolbarShowing());
    EXPECT_FLOAT_EQ(BarY(), midway);  // from where it was
    Tick(0.05f, 10);
    // The dropped slide's completion never runs, not even late. Code that must hear of the end
    // cannot rely on the first callback once a second toggle is possible.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(BarY(), 0.0f);
}

TEST_F(ToolbarTest, EndingTheSlideJumpsAndCompletes) {
    int done = 0;
    // With no slide running there is nothing to end, and false says so.
    EXPECT_FALSE(toolbar->EndCurrentToggleAnimationTween(true));
    toolbar->ToggleToolbar(Delegate<void()>::Unowned([&] { ++done; }), false);
    // No Tick is needed: the callback, the renewed permission to toggle and the switched-off
    // container are all in place when this returns.
    EXPECT_TRUE(toolbar->EndCurrentToggleAnimationTween(true));
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(toolbar->CanToggleToolbar());
    EXPECT_FALSE(elements->toolbarContainerRect->node().activeSelf());
}

TEST_F(ToolbarTest, LeftHandMirrorsFivePlacesWithAnInactiveMoreGamesButton) {
    // With Hint and Undo off as well, four active buttons remain, and More Games still has to
    // count as a fifth place though it is inactive.
    buttons[0]->node().SetActive(false);  // More Games
    buttons[5]->node().SetActive(false);  // Hint
    buttons[6]->node().SetActive(false);  // Undo
    auto x = [&](int i) { return buttons[i]->node().transformAs<RectTransform>()->anchoredPosition().x; };
    // Undo sat exactly where Goals sits: it follows the mirror.
    buttons[6]->node().transformAs<RectTransform>()->setAnchoredPosition({300, 0});
    // Right is how the bar was built, so this must move nothing.
    toolbar->HandleHandednessChanged(KivoHandedness::Right);
    EXPECT_FLOAT_EQ(x(1), 100);
    toolbar->HandleHandednessChanged(KivoHandedness::Left);
    // Active order Settings, Help, Goals, Play with More Games in front: 0 1 2 3 4 -> 4 3 2 1 0.
    EXPECT_FLOAT_EQ(x(0), 400);
    // Over five places from 0 to 400 each button lands at 400 minus its old x: Settings 100 to
    // 300, Help stays at 200, Goals 300 to 100, Play 400 to 0.
    EXPECT_FLOAT_EQ(x(1), 300);
    EXPECT_FLOAT_EQ(x(2), 200);
    EXPECT_FLOAT_EQ(x(3), 100);
    EXPECT_FLOAT_EQ(x(4), 0);
    // Undo shared Goals' place at 300 and must still share it at 100, although it is inactive.
    EXPECT_FLOAT_EQ(x(6), 100);
    // Setting the same hand twice must not mirror back: More Games would return to 0.
    toolbar->HandleHandednessChanged(KivoHandedness::Left);
    EXPECT_FLOAT_EQ(x(0), 400);
}

TEST_F(ToolbarTest, HeightCountsTheBarAndTheSafeOffset) {
    toolbar->portraitOffset = 30;
    toolbar->androidSafeAreaBufferOffset = 20;
    // The larger of the two offsets wins, they are not added: 30 against 20 gives 30, and 5
    // against 20 below gives 20.
    EXPECT_FLOAT_EQ(toolbar->GetOffsetForOrientation(LayoutOrientations::Portrait), 30);
    toolbar->portraitOffset = 5;
    EXPECT_FLOAT_EQ(toolbar->GetOffsetForOrientation(LayoutOrientations::Portrait), 20);
    // 200 for the bar plus the offset of 20 that now applies.
    EXPECT_FLOAT_EQ(toolbar->GetHeight(), 220);
    EXPECT_FLOAT_EQ(toolbar->GetWidth(), 1000);
}

TEST_F(ToolbarTest, BarHeightFollowsItsAnchorsScaleAndParent) {
    auto* layout = elements->node().transformAs<RectTransform>();
    // With both anchors on one point the size delta is the size itself, so the parent is exactly
    // 400 high.
    layout->setAnchorMin({0.5f, 0.5f});
    layout->setAnchorMax({0.5f, 0.5f});
    layout->setSizeDelta({1000, 400});
    RectTransform* bar = elements->toolbarContainerRect.get();
    bar->setAnchorMin({0.5f, 0.5f});
    bar->setAnchorMax({0.5f, 0.5f});
    EXPECT_FLOAT_EQ(elements->GetBarHeight(), 200);
    bar->setLocalScale({1, 0.5f, 1});
    // The bar's own scale counts: 200 * 0.5.
    EXPECT_FLOAT_EQ(elements->GetBarHeight(), 100);
    // Stretching along the height, the parent's share counts and follows the parent.
    bar->setAnchorMin({0, 0});
    bar->setAnchorMax({1, 0.5f});
    bar->setSizeDelta({0, 10});
    // Half of the parent's 400 plus the size delta of 10 makes 210, and the scale of 0.5 set above
    // still applies: 105.
    EXPECT_FLOAT_EQ(elements->GetBarHeight(), 105);
    layout->setSizeDelta({1000, 600});
    // The same sum with a parent of 600: (300 + 10) * 0.5.
    EXPECT_FLOAT_EQ(elements->GetBarHeight(), 155);
    // Stretching along the width only, the height is the bar's own whatever the parent.
    bar->setAnchorMin({0, 0.25f});
    bar->setAnchorMax({1, 0.25f});
    // Both vertical anchors are equal, so just the delta of 10 remains, halved by the scale.
    EXPECT_FLOAT_EQ(elements->GetBarHeight(), 5);
    layout->setSizeDelta({1000, 100});
    EXPECT_FLOAT_EQ(elements->GetBarHeight(), 5);
}

TEST_F(ToolbarTest, ABannerSpaceCountsAsShownOnlyWhileItsBarIsIn) {
    // The banner hangs below the container, so switching the container off hides it without
    // touching its own active flag.
    Node* banner = Node::Create("Banner", &elements->toolbarContainerRect->node(), &RectTransform::StaticType());
    elements->_bannerAd = banner->AddComponent<KivoBannerAd>();
    toolbar->ToggleBannerAdSpace(true);
    EXPECT_TRUE(toolbar->IsBannerAdSceneObjectActive());
    toolbar->ToggleToolbar({}, false);
    Tick(0.05f, 10);
    ASSERT_FALSE(elements->toolbarContainerRect->node().activeSelf());
    EXPECT_TRUE(banner->activeSelf());
    // The banner's own flag still says true here; the answer has to take the bar above it into
    // account.
    EXPECT_FALSE(toolbar->IsBannerAdSceneObjectActive());
}

// WCAG's contrast of two colours given as sRGB.
float Contrast(const Color& a, const Color& b) {
    // Relative luminance: each channel is made linear first, then weighted. The weights add up to
    // 1, so black gives 0 and white 1.
    auto lum = [](const Color& c) {
        auto ch = [](float x) { return x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * ch(c.r) + 0.7152f * ch(c.g) + 0.0722f * ch(c.b);
    };
    const float la = lum(a), lb = lum(b);
    // The lighter colour always goes on top, so the order of the arguments does not matter. Equal
    // colours give 1, black and white 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// At the top of a flash, at full intensity, a flashing button's face still shows its icon: a white add on
// the Help and Hint faces turned them as light as their light icons, which vanished once a cycle.
TEST(ShippedToolbar, AFlashingButtonsIconStaysReadableAtTheFlashsPeak) {
    // A plain TEST without the fixture, so it sets up statics, roots and content for itself.
    StaticReset::RunAll();
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    for (const char* layout :
         {"ui/menus/ToolbarPhonePortrait", "ui/menus/ToolbarPhoneLandscape", "ui/menus/ToolbarTablet"}) {
        SCOPED_TRACE(layout);
        Node* made = Instantiate(Template::Load(layout));
        ASSERT_NE(made, nullptr);
        int flashers = 0;
        for (KivoImageFlasher* flasher : made->GetComponentsInChildren<KivoImageFlasher>(true)) {
            auto* face = dynamic_cast<Image*>(flasher->graphic.get());
            Node* iconNode = flasher->node().Find("icon");
            auto* icon = iconNode ? iconNode->GetComponent<Image>() : nullptr;
            // A flasher without an image or without a child named "icon" has nothing to compare.
            // The count after the loop keeps such skips from passing unnoticed.
            if (!face || !icon) continue;
            ++flashers;
            const Color add = flasher->flashFullIntensityColor, base = face->color();
            // The add is capped at 1 per channel, so 0.9 + 0.3 shows as 1. Without the cap the
            // luminance could exceed that of white and distort the ratio.
            const Color peak{std::min(1.0f, base.r + add.r), std::min(1.0f, base.g + add.g),
                             std::min(1.0f, base.b + add.b)};
            // For scale: a white icon reaches 3 on a face of luminance 0.3 or darker, as 1.05 /
            // 0.35 = 3.
            EXPECT_GE(Contrast(peak, icon->color()), 3.0f) << flasher->node().name();
        }
        EXPECT_EQ(flashers, 3);
        // Clears the scene before the next layout is made, so each is looked at alone.
        SceneManager::instance().Reset();
    }
    // The roots are shared by the whole process, so they are set to the relative pair and the
    // content is read again before other tests run.
    Resources::SetRoots({"content", "build/content"});
    ContentLoader::instance().Reload();
}

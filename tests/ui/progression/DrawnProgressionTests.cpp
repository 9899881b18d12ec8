// The progression screens and the victory banners drawn for real from their content, at phone
// portrait, phone landscape and tablet sizes: the bar at rest and mid-award, the level-up popup,
// the wording picker, and the banners mid-clip. Pictures are kept with CORVANE_KEEP_SHOTS=dir.
#include <gtest/gtest.h>

#include "support/DrawnScreenFixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "celebrations/banners/KivoVictoryAnimation.h"
#include "celebrations/banners/KivoVictoryExperienceAnimation.h"
#include "core/player/KivoPlayerProfile.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "goals/progression/KivoProgressionManager.h"
#include "goals/progression/KivoProgressionTitleData.h"
#include "ui/progression/KivoGenderPickerController.h"
#include "ui/progression/KivoLevelUpController.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/progression/KivoProgressionElements.h"
#include "ui/progression/KivoResultsElementsRow.h"
#include "ui/progression/TavoResultsHeaderView.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {
// Base for the tests below. Step is overridden so that a progression bar, once a test stores it
// here, is updated by hand ahead of the fixture's own work for the frame. Tests that make no bar
// leave the pointer null and run the plain frame.
class DrawnProgressionTest : public DrawnScreenFixture {
  protected:
    void Step(const KivoTimeVals& dt) override {
        if (bar) bar->DoUpdate(dt);
        DrawnScreenFixture::Step(dt);
    }

    // Null until a test stores its bar. Assign it before the first Run, or the bar gets no
    // DoUpdate and its award does not advance.
    KivoProgressionController* bar = nullptr;
};
}  // namespace

// Follows one award by the clock: 0.9 seconds after the start it must still be running, and 4
// seconds later it must have ended. Timings in the bar's content that move either moment past
// these limits fail the test.
TEST_P(DrawnProgressionTest, BarAtRestThenMidAward) {
    bar = Make<KivoProgressionController>("ui/progression/ProgressionBar");
    ASSERT_TRUE(bar);
    const KivoLayout supported = Supported();
    bar->Init(&GetParam().layout, &supported);
    bar->ShowProgressionUI(GetParam().layout, true);
    // Gives the show started above time to play out, so that the first picture has the bar at
    // rest.
    Run(0.6f);
    ASSERT_TRUE(bar->currentElement());
    EXPECT_TRUE(bar->currentElement()->node().activeSelf());
    Shot("bar");
    // The award needs a place to start from. A bare node on the canvas is enough, since nothing
    // but its transform is handed over.
    Node* origin = Node::Create("origin", canvas, &RectTransform::StaticType());
    bar->StartProgressionAnimation(&origin->transform(), 90);
    Run(0.9f);
    EXPECT_TRUE(bar->IsAnimating());
    Shot("bar_award");
    Run(4);
    EXPECT_FALSE(bar->IsAnimating());
}

// Takes the titles list from tap to closing: opened through its button, kept open by a new choice,
// closed by repeating that choice. The manager gets its tables and profile before the bar is made,
// so the data is in place when the bar first asks for it.
TEST_P(DrawnProgressionTest, TitlesListOpenUnderTheBar) {
    auto* manager = Node::Create("progression")->AddComponent<KivoProgressionManager>();
    manager->levelData = DataAsset::Load<KivoProgressionLevelData>("data/progression/ProgressionLevelData");
    manager->titles = DataAsset::Load<KivoProgressionTitleData>("data/progression/ProgressionTitles");
    auto profile = MakeShared<KivoPlayerProfile>();
    // The reset comes before the assignments so that the level, title and gender set below are
    // what the manager receives.
    profile->ResetProgression();
    profile->progressionLevel = 13;
    // Starting on title 2 makes the later choice of title 1 a real change, so the checks on the
    // new ID and text mean something.
    profile->progressionTitleID = 2;
    profile->progressionTitleGender = KivoGender::Female;
    manager->SetProgressionProfile(profile);
    manager->newTitleIDs = {3};
    bar = Make<KivoProgressionController>("ui/progression/ProgressionBar");
    ASSERT_TRUE(bar);
    const KivoLayout supported = Supported();
    bar->Init(&GetParam().layout, &supported);
    bar->ShowProgressionUI(GetParam().layout, true);
    Run(0.5f);
    // The tap on the title opens the list.
    Node* titleButton =
        bar->currentElement()->node().transform().Find("group/target/safeContent/layoutGroup/middle/titleButton")
            ? &bar->currentElement()
                   ->node()
                   .transform()
                   .Find("group/target/safeContent/layoutGroup/middle/titleButton")
                   ->node()
            : nullptr;
    // Find runs twice above, first as a null test and then for the node, so a path that no longer
    // matches the content ends here as a failed assertion and not as a null dereference.
    ASSERT_TRUE(titleButton);
    // Pressing the button instead of setting the popup flag also proves that the button in the
    // content is wired to the bar.
    titleButton->GetComponent<Button>()->Press();
    Run(0.5f);
    EXPECT_TRUE(bar->IsTitlePopupVisible());
    Shot("titles");
    // The dimming behind the list takes in the whole width of the screen, not the bar's alone,
    // so that a tap anywhere beside the list closes it rather than reaching the table.
    {
        RectTransform* dim = bar->currentElement()->titlesDarkeningRectTransform.get();
        ASSERT_TRUE(dim);
        const auto dimCorners = dim->GetWorldCorners();
        const auto screen = canvas->transformAs<RectTransform>()->GetWorldCorners();
        // Corner 0 is read for the left edge and corner 2 for the right. The comparisons let the
        // dimming overhang the screen but not fall short of it.
        EXPECT_LE(dimCorners[0].x, screen[0].x);
        EXPECT_GE(dimCorners[2].x, screen[2].x);
    }

    // Another title is taken at once and the list stays open; the one already taken closes it,
    // and a list closed that way forgets where it was scrolled to.
    KivoProgressionElements* element = bar->currentElement();
    // Held as a string of its own, so the comparison after the choice is with the old text.
    const std::string before = element->textCurrentTitle->text();
    const KivoTitleData* other = manager->GetTitleWithTitleID(1);
    ASSERT_TRUE(other);
    element->HandleTitleViewItemSelected(*other);
    EXPECT_EQ(manager->GetSelectedTitleID(), 1);
    EXPECT_NE(element->textCurrentTitle->text(), before);
    EXPECT_EQ(element->textCurrentTitle->text(), bar->GetCurrentTitle());
    // A position is set here so that the -1 expected after closing must come from the closing
    // itself.
    bar->SetTitlesScrollPercent(0.5f);
    Run(0.5f);
    EXPECT_TRUE(bar->IsTitlePopupVisible());
    element->HandleTitleViewItemSelected(*other);
    // Checked before another frame runs: the position is dropped within the call, while the list
    // gets half a second to go out of sight.
    EXPECT_FLOAT_EQ(bar->GetTitlesScrollPercent(), -1);
    Run(0.5f);
    EXPECT_FALSE(bar->IsTitlePopupVisible());
    EXPECT_FALSE(element->titlesCanvasGroup->node().activeSelf());
}

TEST_P(DrawnProgressionTest, LevelUpPopupAndWordingPicker) {
    auto* popup = Make<KivoLevelUpController>("ui/progression/LevelUp");
    ASSERT_TRUE(popup);
    const KivoLayout supported = Supported();
    popup->Init(&GetParam().layout, &supported);
    popup->SetData(12, "New title: Table Captain", {});
    // Switches on the extra object for a significant level in the layouts that have one, so the
    // picture shows the popup with it. The null test covers layouts without it.
    popup->ForEachLayout([](KivoLevelUpElements& e) {
        if (e.significantLevelObject) e.significantLevelObject->SetActive(true);
    });
    Run(0.8f);
    Shot("levelup");
    Destroy(&popup->node());
    // These frames let the destroyed popup go before the picker is made, so it stays out of the
    // next picture.
    Run(0.1f);

    auto* picker = Make<KivoGenderPickerController>("ui/progression/GenderPicker");
    ASSERT_TRUE(picker);
    picker->Init(&GetParam().layout, &supported);
    Run(0.5f);
    Shot("gender");
    // The Ref turns false once its object is destroyed, which the raw pointer could not tell;
    // after the dismissal the picker must not be touched through that pointer.
    Ref<KivoGenderPickerController> kept(picker);
    picker->ViewWasDismissed();  // a picker is made for one question
    Run(0.1f);
    EXPECT_FALSE(kept);
}

TEST_P(DrawnProgressionTest, BannersMidClip) {
    struct Case {
        const char* path;
        const char* shot;
    };
    // The banners are made one at a time and destroyed before the next, so that each picture holds
    // a single banner.
    for (const Case& c : {Case{"celebrations/banners/VictoryBanner", "banner_victory"},
                          Case{"celebrations/banners/LastPlaceBanner", "banner_lastplace"}}) {
        auto* banner = Make<KivoVictoryAnimation>(c.path);
        ASSERT_TRUE(banner);
        banner->SetHeaderText("You win!", KivoVictoryAnimation::VictoryColor::Golden, 200, 100);
        banner->SetSubheaderText("Your side took the round", KivoVictoryAnimation::VictoryColor::Golden, 90, 60);
        banner->ShowForFullAnimations();
        banner->victoryAnimation()->Play();
        Run(0.9f);
        Shot(c.shot);
        Destroy(&banner->node());
        Run(0.05f);
    }
    auto* quick = Make<KivoQuickVictoryAnimation>("celebrations/banners/QuickVictoryBanner");
    ASSERT_TRUE(quick);
    const KivoLayout supported = Supported();
    // Unlike the two banners above, this one is given the layouts and the current screen size
    // before its texts are set.
    quick->Init(&GetParam().layout, &supported);
    quick->HandleScreenSizeChanged(GetParam().layout);
    quick->SetHeaderText("Game won!", KivoVictoryAnimation::VictoryColor::Blue, 150, 100);
    quick->SetSubheaderText("+200 XP", KivoVictoryAnimation::VictoryColor::Blue, 150, 100);
    quick->ShowForFullAnimations();
    // The intro is played by its clip name here; the other banners call Play with no name.
    quick->victoryAnimation()->Play("Anim_Quick_Victory_Intro");
    Run(0.6f);
    Shot("banner_quick");
    Destroy(&quick->node());
    Run(0.05f);

    auto* xp = Make<KivoVictoryExperienceAnimation>("celebrations/banners/ExperienceBanner");
    ASSERT_TRUE(xp);
    xp->SetExperienceText("+40 XP", 140, 90);
    // A base of 20 and a first-win bonus of 20 add up to the 40 in the text above.
    KivoGameWonExpResult result(20);
    result.AddBonus(KivoGameWonExpResult::BonusType::FirstWinOfTheDay, 20);
    xp->SetExperienceBonusText(&result);
    xp->SetClipType(KivoVictoryExperienceAnimation::ClipType::BonusLong);
    xp->victoryAnimation()->Play();
    Run(1.0f);
    Shot("banner_experience");
}

// The panel and crest are plain backdrops built in code; the header and the three rows drawn on
// them come from the content.
TEST_P(DrawnProgressionTest, ResultsHeaderAndRows) {
    auto* panel = Node::Create("panel", canvas, &RectTransform::StaticType())->AddComponent<Image>();
    panel->setSprite(Resources::Load<Sprite>("art/kit/panel"));
    panel->setType(ImageType::Sliced);
    panel->setColor(Color(0.984f, 0.965f, 0.918f, 1));
    auto* rect = panel->node().transformAs<RectTransform>();
    rect->setSizeDelta({1700, 1100});
    auto* crest = Node::Create("crest", &panel->node(), &RectTransform::StaticType())->AddComponent<Image>();
    crest->setSprite(Resources::Load<Sprite>("art/kit/panel"));
    crest->setType(ImageType::Sliced);
    crest->setColor(Color(0.09f, 0.137f, 0.231f, 1));
    // Anchored to both top corners with the pivot on the top edge, the crest takes the panel's
    // full width (a size delta of 0 across) and hangs 220 units down.
    crest->node().transformAs<RectTransform>()->setAnchors({0, 1}, {1, 1});
    crest->node().transformAs<RectTransform>()->setPivot({0.5f, 1});
    crest->node().transformAs<RectTransform>()->setSizeDelta({0, 220});
    auto* header = Make<TavoResultsHeaderView>("ui/progression/ResultsHeader", &panel->node());
    ASSERT_TRUE(header);
    header->Populate(Delegate<void(bool)>::Unowned([](bool) {}));
    header->SetHeaderLabel("Round 3");
    const char* titles[] = {"Rounds won", "Tricks taken", "Best streak"};
    for (int i = 0; i < 3; ++i) {
        auto* row = Make<KivoResultsElementsRow>("ui/progression/ResultsRow", &panel->node());
        ASSERT_TRUE(row);
        auto* r = row->node().transformAs<RectTransform>();
        r->setAnchors({0, 1}, {1, 1});
        r->setPivot({0.5f, 1});
        // Puts the rows 280, 440 and 600 units below the panel's top, the first one clear of the
        // 220-unit crest.
        r->setAnchoredPosition({0, -280.0f - 160.0f * i});
        KivoResultsData::KivoResultDataRow data;
        data.rowTitle = titles[i];
        data.leftColumnValue = std::make_shared<KivoResultsStaticValue>(std::to_string(4 + i));
        // The right column counts up to 12, 24 and 36. The formatter cuts to whole numbers, so no
        // fractions show on the way.
        data.rightColumnValue =
            std::make_shared<KivoResultsTweenedValue>(12.0f * (i + 1), [](float v) { return std::to_string(int(v)); });
        // Just the middle row gets rank 2, the others -1, so one picture shows both cases.
        data.leaderboardRank = i == 1 ? 2 : -1;
        row->Configure(data, false);
        if (i == 2) row->StartStarRotation(60);
    }
    Run(2.2f);
    Shot("results");
}

// Runs each test once per shape, with the shape's name as suffix. GoogleTest needs these names
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, DrawnProgressionTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

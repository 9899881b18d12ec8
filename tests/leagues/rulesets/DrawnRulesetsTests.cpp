// The ruleset selection drawn from its content at the three screen sizes: padding cells at both
// ends, the arrows dimmed at the ends, and a save that selects. Pictures with CORVANE_KEEP_SHOTS=dir.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "game/leagues/CorvaneLeaguesRulesetManager.h"
#include "leagues/rulesets/TavoLeaguesRulesetConfiguration.h"
#include "leagues/rulesets/TavoLeaguesRulesetDefinition.h"
#include "leagues/rulesets/ui/TavoLeaguesRulesetEditMenu.h"
#include "support/Testing.h"
#include "ui/views/KivoLayout.h"

#include "leagues/DrawnLeaguesFixture.h"

namespace {
// Gives the fixture's ladder a manager built from the real ruleset content, with the switch
// already on. Each test therefore begins with a default selected by the manager itself, not by the
// test.
class DrawnRulesetsTest : public DrawnLeaguesFixture {
  protected:
    void SetUp() override {
        DrawnLeaguesFixture::SetUp();
        ladder->rulesetManager = MakeShared<CorvaneLeaguesRulesetManager>(
            DataAsset::Load<TavoLeaguesRulesetConfiguration>("data/leagues/rulesets/RulesetConfiguration"));
        // Loading from an empty store takes the path of a first start: no saved id is found, which
        // is why closing the menu later reports "classic".
        KivoDictionaryStorage empty;
        ladder->rulesetManager->LoadMyData(empty);
        // The switch is set directly on the manager, so no remote value has to be read for the
        // menu to have rulesets.
        ladder->rulesetManager->firebaseAppSupportsRulesets = true;
    }
    // A missing image gives -1, which no real alpha can equal, so the comparison fails with a
    // readable value and nothing is dereferenced.
    float Alpha(const Ref<Image>& image) { return image ? image->color().a : -1; }
};
}  // namespace

TEST_P(DrawnRulesetsTest, TheCarouselPadsBothEndsDimsItsArrowsThereAndSavesTheCentredCard) {
    auto* menu = Make<TavoLeaguesRulesetEditMenu>("leagues/rulesets/RulesetEditor");
    ASSERT_TRUE(menu && menu->cardCarousel);
    menu->Init();
    Run(0.1f);
    // Three visible rulesets: five cells, the first and last empty.
    EXPECT_EQ(menu->GetNumberOfCells(*menu->cardCarousel), 5);
    // Cell 0 is padding, so card n sits in cell n + 1. The conversion back only subtracts one and
    // does not clamp: cell 4, the trailing padding, gives 3 although the last card is 2.
    EXPECT_EQ(TavoLeaguesRulesetEditMenu::CardToDataIndex(0), 1);
    EXPECT_EQ(TavoLeaguesRulesetEditMenu::DataIndexToCard(4), 3);

    menu->JumpToIndex(0, 0, ListTweenType::Immediate, false);
    Run(0.2f);
    EXPECT_EQ(menu->lastKnownCardIndex, 0);
    EXPECT_FLOAT_EQ(Alpha(menu->arrowLeft), 0.4f);
    EXPECT_FLOAT_EQ(Alpha(menu->arrowRight), 1.0f);
    // From card 0 the steps go to 1 and 2, and the third has nowhere to go. The index must stay at
    // 2 and not run on to a padding cell.
    menu->SlideCarouselToNextCard(+1);
    menu->SlideCarouselToNextCard(+1);
    menu->SlideCarouselToNextCard(+1);  // already on the last card
    Run(0.6f);
    EXPECT_EQ(menu->lastKnownCardIndex, 2);
    EXPECT_FLOAT_EQ(Alpha(menu->arrowLeft), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(menu->arrowRight), 0.4f);
    // Standing on the middle card takes the list off both ends before the picture is taken and the
    // cells are searched.
    menu->JumpToIndex(1, 0, ListTweenType::Immediate, false);
    Run(0.2f);
    Shot("ruleset_selection");

    // Closing reports the selected ruleset and changes nothing; a card's save selects its own.
    int closed = 0;
    Shared<TavoLeaguesRulesetDefinition> reported;
    menu->onButtonCloseClicked = [&](bool byClose, const Shared<TavoLeaguesRulesetDefinition>& r) {
        // Only calls whose flag is true are counted, while the ruleset is kept from every call.
        closed += byClose;
        reported = r;
    };
    menu->HandleCloseButtonClicked(true);
    EXPECT_EQ(closed, 1);
    ASSERT_TRUE(reported);
    EXPECT_EQ(reported->GetId(), "classic");
    TavoLeaguesRulesetCardView* quick = nullptr;
    // Only cells now in view are searched. The cast and the null check pass over padding cells and
    // cards without a ruleset, so quick stays null if the card is not in view.
    for (const Ref<RecyclingListCell>& cell : menu->cardCarousel->activeCellViews())
        if (auto* card = dynamic_cast<TavoLeaguesRulesetCardView*>(cell.get());
            card && card->rulesetDefinition && card->rulesetDefinition->GetId() == "quick")
            quick = card;
    ASSERT_TRUE(quick && quick->saveButton);
    EXPECT_TRUE(quick->saveButton->interactable());
    // Pressing save reaches for sounds that the test does not define, so that error is declared as
    // expected before the press.
    ExpectErrors noSounds("audio hooks are not defined");
    quick->OnSavePressed();
    EXPECT_EQ(ladder->rulesetManager->selectedRuleset->GetId(), "quick");
    // The button state is read again after a refresh: a card whose ruleset is already selected
    // offers no save.
    quick->RefreshCellView();
    EXPECT_FALSE(quick->saveButton->interactable());
}

// Runs the test once for each entry of kShapes. The shape's name becomes part of the test name, so
// names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, DrawnRulesetsTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// The extra-pieces prompt's answers to the rewarded video: a skipped video turns both buttons back
// on, and pieces with nowhere to fly are logged and still end the prompt once.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "events/jigsaw/ui/KivoJigsawExtraPiecesPromptController.h"
#include "support/Testing.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "weekly/puzzles/KivoPuzzleShape.h"

namespace {

// Checks how the extra-pieces prompt ends or recovers, by handing it the video's outcome through
// OnAwardFinished and by pressing its build button in code. SetUp builds a running jigsaw week of
// one 3 by 3 puzzle, then a prompt with a single hand-made layout, and passes Configure two
// callbacks that count into built and awarded. The tests read those counters, the buttons' state
// and pieceAwardInProgress. GoogleTest makes a new fixture object for each test, so both counters
// start at zero.
class JigsawExtraPieces : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        // Wednesday noon lies inside the week set up below: it began on Tuesday 12 March at 10:00
        // and runs for seven days. A date moved without the refresh day and hour can leave
        // activeEvent() empty.
        Clock::Set(std::make_shared<ManualClock>(DateTime(2024, 3, 13, 12, 0, 0)));
        auto definitions = DataAsset::Create<KivoJigsawEventDefinitionCollection>();
        auto definition = DataAsset::Create<KivoJigsawEventDefinition>();
        definition->_definitionId = 20240310;
        definition->_jigsawPuzzleAssets.push_back(DataAsset::Create<KivoJigsawPuzzleAssets>());
        definitions->SetEventDefinitions({definition});
        auto data = DataAsset::Create<KivoJigsawEventsData>();
        auto shape = DataAsset::Create<KivoPuzzleShape>();
        shape->numPuzzlePieceRows = shape->numPuzzlePieceCols = 3;
        // One entry for each cell, 3 rows times 3 columns; the count has to follow the two sizes
        // above and defaultPuzzleSize below.
        shape->pieceArray.assign(9, 4);
        data->puzzleShapes.push_back(shape);
        jigsaw = Node::Create("Jigsaw")->AddComponent<KivoJigsawEventsManager>();
        jigsaw->SetDefinitions(definitions);
        jigsaw->jigsawEventsData = data;
        jigsaw->eventRefreshHour = 10;
        jigsaw->defaultEventRefreshDayOfWeek = DayOfWeek::Tuesday;
        jigsaw->defaultEventDurationInDays = 7;
        jigsaw->defaultNumPuzzles = 1;
        jigsaw->defaultPuzzleSize = {3};
        jigsaw->defaultPiecesAwarded = 3;
        jigsaw->latestDateTimeEver = DateTime(2024, 3, 13, 12, 0, 0);
        // Runs after the definitions, the shape data and the defaults are all assigned, since the
        // active event that the tests rely on is expected to exist from here on.
        jigsaw->DoFirstUpdate();

        Node* node = Node::Create("Prompt", nullptr, &RectTransform::StaticType());
        prompt = node->AddComponent<KivoJigsawExtraPiecesPromptController>();
        Node* layoutNode = Node::Create("Layout", node, &RectTransform::StaticType());
        layout = layoutNode->AddComponent<KivoJigsawExtraPiecesPromptElements>();
        layout->buildButton =
            Node::Create("build", layoutNode, &RectTransform::StaticType())->AddComponent<KivoTMPButton>();
        layout->buildExtraPiecesButton =
            Node::Create("extra", layoutNode, &RectTransform::StaticType())->AddComponent<KivoTMPButton>();
        // The layout is both listed and made the displayed one before Configure, so that its
        // buttons are there to be wired to the callbacks.
        prompt->instancedLayouts.emplace_back(layout);
        prompt->setCurrentlyDisplayedElement(layout);
        prompt->Configure([this] { ++built; }, [this] { ++awarded; }, 2, true);
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
    }
    // Both buttons have to be on, so a prompt that restores just one of them fails.
    bool ButtonsOn() const {
        return layout->buildButton->interactable() && layout->buildExtraPiecesButton->interactable();
    }

    KivoJigsawEventsManager* jigsaw = nullptr;
    KivoJigsawExtraPiecesPromptController* prompt = nullptr;
    KivoJigsawExtraPiecesPromptElements* layout = nullptr;
    int built = 0;
    int awarded = 0;
};

TEST_F(JigsawExtraPieces, ASkippedVideoTurnsTheButtonsBackOn) {
    ASSERT_TRUE(jigsaw->activeEvent());
    // Starts from buttons that are off, as otherwise ButtonsOn() could hold without
    // OnAwardFinished having done anything.
    layout->UpdateBuildButtonsInteractiveState(false);
    prompt->OnAwardFinished(false, {});
    EXPECT_TRUE(ButtonsOn());
    EXPECT_EQ(awarded, 0);
    EXPECT_FALSE(prompt->pieceAwardInProgress);
}

// The screen turned while the video played: the layout that was pressed gets its buttons back too.
TEST_F(JigsawExtraPieces, ASkippedVideoAfterATurnTurnsThePressedLayoutsButtonsBackOn) {
    Node* otherNode = Node::Create("Other", &prompt->node(), &RectTransform::StaticType());
    auto* other = otherNode->AddComponent<KivoJigsawExtraPiecesPromptElements>();
    other->buildButton = Node::Create("build", otherNode, &RectTransform::StaticType())->AddComponent<KivoTMPButton>();
    other->buildExtraPiecesButton =
        Node::Create("extra", otherNode, &RectTransform::StaticType())->AddComponent<KivoTMPButton>();
    prompt->instancedLayouts.emplace_back(other);
    ASSERT_TRUE(jigsaw->activeEvent());
    layout->UpdateBuildButtonsInteractiveState(false);
    // The turn comes after the buttons went off, so the pressed layout is no longer the displayed
    // one when the answer arrives. ButtonsOn() still looks at the pressed layout, and restoring
    // only the displayed one would not pass.
    prompt->setCurrentlyDisplayedElement(other);
    prompt->OnAwardFinished(false, {});
    EXPECT_TRUE(ButtonsOn());
    EXPECT_TRUE(other->buildButton->interactable() && other->buildExtraPiecesButton->interactable());
}

TEST_F(JigsawExtraPieces, PiecesWithNowhereToFlyAreLoggedAndEndThePromptOnce) {
    ExpectErrors logged("Failed to show extra piece award animation");
    prompt->OnAwardFinished(true, {{4, 1}});
    // The same answer a second time: awarded must stay at 1, so the prompt may not run its award
    // callback for each call.
    prompt->OnAwardFinished(true, {{4, 1}});
    EXPECT_EQ(awarded, 1);
    EXPECT_EQ(built, 0);
    EXPECT_FALSE(prompt->pieceAwardInProgress);
}

TEST_F(JigsawExtraPieces, BuildingWhilePiecesFlyDoesNothing) {
    // Set by hand in place of a real flight. Pressing the same button again once the flag is
    // cleared shows that it is wired, and that the flag alone held the first press back.
    prompt->pieceAwardInProgress = true;
    layout->buildButton->onClick.Invoke();
    EXPECT_EQ(built, 0);
    prompt->pieceAwardInProgress = false;
    layout->buildButton->onClick.Invoke();
    EXPECT_EQ(built, 1);
}

}  // namespace

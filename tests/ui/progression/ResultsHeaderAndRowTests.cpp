// The results header's arrows and page turns, and a results row's colours, rank and count-up.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <memory>
#include <string>
#include <vector>

#include "core/timers/KivoTimerManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Format.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/progression/KivoResultsElementsRow.h"
#include "ui/progression/TavoResultsHeaderView.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/localization/KivoLocalization.h"
#include "util/ui/KivoStateColors.h"

namespace {
// Creates a node that carries a RectTransform as its transform, which the labels and buttons below
// are placed on. A null parent makes it a root of its own.
Node* UINode(const char* name, Node* parent) { return Node::Create(name, parent, &RectTransform::StaticType()); }

class ResultsTest : public ::testing::Test {
  protected:
    // Static state is reset before content is loaded and the managers are made, so that a test
    // does not start from what the one before it left behind. The two managers are kept by pointer
    // because nothing here runs a frame loop: the tests move them on by hand through Run.
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
    // Moves both managers on in steps of 0.05 s, tweens before timers. The small margin absorbs
    // float rounding: Run(0.1f) takes two steps, whereas a sum that landed a hair under the target
    // would otherwise add a third and shift every later check in the test.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) {
            tweens->DoUpdate({0.05f, 0.05f});
            timers->DoUpdate({0.05f, 0.05f});
        }
    }
    KivoResultsElementsRow* MakeRow() {
        Node* n = UINode("row", nullptr);
        auto* row = n->AddComponent<KivoResultsElementsRow>();
        // Each pair joins a node name to a pointer to member, so that one statement makes the
        // label and stores it in the matching field of the row.
        for (auto [name, field] : {std::pair{"title", &KivoResultsElementsRow::rowTitle},
                                   std::pair{"left", &KivoResultsElementsRow::leftColumnValue},
                                   std::pair{"right", &KivoResultsElementsRow::rightColumnValue},
                                   std::pair{"rank", &KivoResultsElementsRow::leaderboardRanking}})
            row->*field = Ref<Label>(UINode(name, n)->AddComponent<Label>());
        row->labelColors = DataAsset::Create<KivoStateColors>();
        // The two colours differ in red, green and blue alike, so a label given the wrong one
        // cannot pass the comparisons by chance.
        row->labelColors->normalColor = Color(0, 0, 1, 1);
        row->labelColors->highlightedColor = Color(1, 0.5f, 0, 1);
        return row;
    }

    KivoTweenManager* tweens = nullptr;
    KivoTimerManager* timers = nullptr;
};

// An audio manager whose count-up sounds have clips, so that a row may play them.
class CountUpAudio : public KivoAudioManager {
    CORVANE_OBJECT(CountUpAudio, KivoAudioManager)
  public:
    Shared<KivoCoreAudioHooks> hooks = MakeShared<KivoCoreAudioHooks>();
    // Hands out the hooks this object owns, so that a test can fill them in directly and the row
    // meets the same ones through the base class.
    const Shared<KivoCoreAudioHooks>& coreAudioHooks() const override { return hooks; }
};
REFLECT(CountUpAudio) {}
}  // namespace

TEST_F(ResultsTest, HeaderShowsOneArrowAtATimeAndTurnsPages) {
    Node* n = UINode("header", nullptr);
    auto* header = n->AddComponent<TavoResultsHeaderView>();
    header->defaultHeaderContent = Ref<Node>(UINode("default", n));
    header->headerLabel = Ref<Label>(UINode("label", &*header->defaultHeaderContent)->AddComponent<Label>());
    header->leftArrowButton = Ref<KivoTMPButton>(UINode("left", n)->AddComponent<KivoTMPButton>());
    header->rightArrowButton = Ref<KivoTMPButton>(UINode("right", n)->AddComponent<KivoTMPButton>());
    std::vector<bool> turns;
    // The delegate does not own the lambda's captures, so turns must outlive the calls made
    // through the header. Populating also sets the starting state, with the left arrow alone
    // showing.
    header->Populate(Delegate<void(bool)>::Unowned([&](bool left) { turns.push_back(left); }));
    EXPECT_TRUE(header->defaultHeaderContent->activeSelf());
    EXPECT_TRUE(header->leftArrowButton->node().activeSelf());
    EXPECT_FALSE(header->rightArrowButton->node().activeSelf());
    // True leaves only the right arrow and false only the left one, so each call must both show
    // one button and hide the other.
    header->SetArrowButtonInteraction(true);
    EXPECT_FALSE(header->leftArrowButton->node().activeSelf());
    EXPECT_TRUE(header->rightArrowButton->node().activeSelf());
    header->SetArrowButtonInteraction(false);
    EXPECT_TRUE(header->leftArrowButton->node().activeSelf());

    header->SetHeaderLabel("Round 3");
    EXPECT_EQ(header->headerLabel->text(), "Round 3");
    EXPECT_EQ(header->GetActiveContent(), &header->headerLabel->node());
    // The flag passed in reaches the callback unchanged, which the order true, false in the
    // recorded turns proves.
    header->ControllerSwitchPage(true);
    header->ControllerSwitchPage(false);
    EXPECT_EQ(turns, (std::vector<bool>{true, false}));
    header->Populate({});  // the score popup's header turns no pages
    header->ControllerSwitchPage(true);
    // Still the two turns from before: the empty delegate replaced the recording one, and calling
    // it did no harm.
    EXPECT_EQ(turns.size(), 2u);
}

TEST_F(ResultsTest, RowColoursFollowTheRank) {
    KivoResultsElementsRow* row = MakeRow();
    KivoResultsData::KivoResultDataRow data;
    data.rowTitle = "Rounds won";
    data.leftColumnValue = std::make_shared<KivoResultsStaticValue>("12");
    data.rightColumnValue = std::make_shared<KivoResultsStaticValue>("30");
    row->Configure(data, false);
    EXPECT_EQ(row->leftColumnValue->text(), "12");
    EXPECT_FALSE(row->leaderboardRanking->node().activeSelf());
    EXPECT_EQ(row->rowTitle->color(), row->labelColors->normalColor);

    // The same row is configured a second time, so Configure has to undo its earlier state: the
    // rank label hidden for the unranked data must come back, and the normal colour must give way
    // to the highlighted one on all four labels.
    data.leaderboardRank = 3;
    row->Configure(data, false);
    EXPECT_TRUE(row->leaderboardRanking->node().activeSelf());
    EXPECT_EQ(row->leaderboardRanking->text(),
              KivoLocalization::Get(LocKey::Kivo(static_cast<int32_t>(0x1CBEB0B2u)), 3));
    for (const Ref<Label>& l : {row->rowTitle, row->leftColumnValue, row->rightColumnValue, row->leaderboardRanking})
        EXPECT_EQ(l->color(), row->labelColors->highlightedColor);
}

// The checks follow one timeline from Configure: 0 at the start and still 0 at 0.5 s, part of the
// way at 1.05 s, 250 at 1.6 s, enlarged at 1.7 s and back to normal size at 2.0 s. A change to the
// delay or the durations moves these points together.
TEST_F(ResultsTest, ATweenedValueCountsUpAfterTheBackdropThenBounces) {
    KivoResultsElementsRow* row = MakeRow();
    KivoResultsData::KivoResultDataRow data;
    data.rowTitle = "Points";
    data.leftColumnValue =
        std::make_shared<KivoResultsTweenedValue>(250, [](float v) { return Format("{0}", int(v)); });
    row->Configure(data, false);
    EXPECT_EQ(row->leftColumnValue->text(), "0");
    EXPECT_FALSE(row->scoreCountUpAudioTimer);  // no sound without permission
    Run(0.5f);
    EXPECT_EQ(row->leftColumnValue->text(), "0");
    Run(0.55f);
    const int midway = std::stoi(row->leftColumnValue->text());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 250);
    Run(0.55f);
    EXPECT_EQ(row->leftColumnValue->text(), "250");
    Run(0.1f);
    EXPECT_GT(row->leftColumnValue->node().transform().localScale().x, 1.0f);
    Run(0.3f);
    EXPECT_NEAR(row->leftColumnValue->node().transform().localScale().x, 1.0f, 1e-4);
}

TEST_F(ResultsTest, TwoCountingColumnsShareOneSoundTimerThatStopsWithTheCountUp) {
    KivoResultsElementsRow* row = MakeRow();
    KivoResultsData::KivoResultDataRow data;
    data.rowTitle = "Points";
    auto format = [](float v) { return Format("{0}", int(v)); };
    data.leftColumnValue = std::make_shared<KivoResultsTweenedValue>(250, format);
    data.rightColumnValue = std::make_shared<KivoResultsTweenedValue>(120, format);
    auto* audio = Node::Create("Audio")->AddComponent<CountUpAudio>();
    const Shared<AudioClip> tick = AudioClip::Create("tick", std::vector<int16_t>(10, 0), 1, 1000);
    // The hooks get their clips before Configure, where the permission to play sounds is passed
    // in.
    audio->hooks->resultsScoreCountUp = KivoAudioHook(tick, false);
    audio->hooks->resultsScoreCountUpDone = KivoAudioHook(tick, false);
    row->Configure(data, true);
    Run(0.6f);
    // At 0.6 s the wait is over and the count is running, so the repeating sound's timer is alive.
    // By 2.6 s both columns have finished and it must be gone.
    EXPECT_TRUE(row->scoreCountUpAudioTimer);
    Run(2.0f);
    EXPECT_EQ(row->rightColumnValue->text(), "120");
    EXPECT_FALSE(row->scoreCountUpAudioTimer);
    // No repeating sound outlives the count-up, not even the one the second column replaced.
    EXPECT_TRUE(timers->managedTimers.empty());
}

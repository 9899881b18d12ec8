/*
 * Checks how model text becomes card destinations: fields, line endings, number format, change of
 * axes, error messages and the shipped files. The fixture resets static state and builds a
 * four-suit deck, which the parser needs to turn names such as 10h into cards. Its Parse helper
 * expects a result even for faulty text, because the parser logs the error and returns the lines
 * read so far.
 */
#include <clocale>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/deals/KivoDeck.h"
#include "celebrations/models/KivoWinningAnimationModel3DParser.h"
#include "engine/base/Culture.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "support/Testing.h"

using Parser = KivoWinningAnimationModel3DParser;
using Suit = KivoCard::Suit;
using Rank = KivoCard::Rank;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << actual.ToString();
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << actual.ToString();
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << actual.ToString();
}

class ModelFormatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        deck = Node::Create("Deck")->AddComponent<KivoDeck>();
        deck->RebuildDeck(std::make_shared<const std::vector<Suit>>(
            std::vector<Suit>{Suit::Hearts, Suit::Clubs, Suit::Diamonds, Suit::Spades}));
    }
    void TearDown() override { StaticReset::RunAll(); }

    std::vector<KivoWinningAnimationCardDestination> Parse(const std::string& text) {
        auto parsed = Parser::ParseModel(text, deck.get());
        EXPECT_TRUE(parsed.has_value());
        // Without a result an empty list is returned, so the caller's size check fails instead of
        // an empty optional being read.
        return parsed ? *parsed : std::vector<KivoWinningAnimationCardDestination>{};
    }
    // Parsed cards are compared by pointer with the deck's model cards, so an equal card from
    // elsewhere would not pass.
    KivoCard* Model(Rank rank, Suit suit) {
        return deck->GetModelDeck()[static_cast<size_t>(KivoDeck::GetCardIndexForStandardDeck(rank, suit))];
    }

    Ref<KivoDeck> deck;
};

}  // namespace

TEST_F(ModelFormatTest, LinesBecomeCardPosesWithUpAndDepthSwapped) {
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string behind the returned
    // pointer.
    std::string savedLocale = saved ? saved : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");     // a decimal comma never changes the reading
    Culture::SetCurrent(*Culture::Find("de-DE"));  // and the game's own culture
    // One text covers three line endings, leading spaces and an eleventh field, which is ignored.
    auto d = Parse("1s 0 0 0 0 0 0 1 1 1\r\n  10h 1.5 2 3 0 0 0 1 2 3\r13c 0 0 0 1.5707963 0 0 1 1 1 extra");
    // Locale and culture are put back before the first ASSERT, which could leave the test early.
    std::setlocale(LC_NUMERIC, savedLocale.c_str());
    Culture::SetCurrent(Culture::Invariant());
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].card.get(), Model(Rank::Ace, Suit::Spades));
    EXPECT_EQ(d[0].name, "1s");
    ExpectNear(d[0].position, {0, 0, 0});
    EXPECT_TRUE(d[0].rotation.Approximately(Quaternion::identity()));
    EXPECT_EQ(d[1].card.get(), Model(Rank::Ten, Suit::Hearts));
    ExpectNear(d[1].position, {1.5f, 3, 2});
    ExpectNear(d[1].scale, {1, 3, 2});
    EXPECT_EQ(d[2].card.get(), Model(Rank::King, Suit::Clubs));
    // 90 degrees about x in the model is a quarter turn back about the table's x.
    EXPECT_TRUE(d[2].rotation.Approximately(Quaternion::AngleAxis(-90, Vector3::right()), 1e-4f));
}

TEST_F(ModelFormatTest, RotationsApplyXThenForwardThenUp) {
    // Three different angles, so that exchanging two axes would show.
    Quaternion q = Parser::BlenderEulerToEngineRotation({0.3f, 0.5f, 0.7f});
    // The rightmost factor acts first: x about right, then the second angle about forward, then
    // the third about up, each negated and turned into degrees. Thus 0.3 becomes about -17.2.
    Quaternion expected = Quaternion::AngleAxis(-0.7f * 57.29578f, Vector3::up()) *
                          Quaternion::AngleAxis(-0.5f * 57.29578f, Vector3::forward()) *
                          Quaternion::AngleAxis(-0.3f * 57.29578f, Vector3::right());
    EXPECT_TRUE(q.Approximately(expected, 1e-4f));
    ExpectNear(Parser::BlenderEulerAnglesToEngine({1, 2, 3}), Vector3(-1, -3, -2) * 57.29578f);
}

TEST_F(ModelFormatTest, AnErrorKeepsTheLinesBeforeItAndNamesTheLine) {
    struct Case {
        const char* text;
        size_t kept;
        const char* error;
    };
    // A line has ten fields: a name and three numbers each for position, rotation and scale. An
    // empty line counts as an error and stops the reading, so the good third line is lost. A tab
    // does not separate fields, which leaves nine, and suit letters must be lower case.
    const Case cases[] = {
        {"1s 0 0 0 0 0 0 1 1 1\n2s 0 0 0 0 0 0 1 1", 1, "Error parsing Model3D: line 2: 9 of the 10 fields"},
        {"1s 0 0 0 0 0 0 1 1 1\n\n2s 0 0 0 0 0 0 1 1 1", 1, "Error parsing Model3D: line 2: 0 of the 10 fields"},
        {"1s\t0 0 0 0 0 0 1 1 1", 0, "Error parsing Model3D: line 1: 9 of the 10 fields"},
        {"1S 0 0 0 0 0 0 1 1 1", 0, "Error parsing Model3D: line 1: \"1S\" names no card"},
        {"xs 0 0 0 0 0 0 1 1 1", 0, "Error parsing Model3D: line 1: \"xs\" names no rank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Created before Parse runs and limited to one pass of the loop, so each case has its own
        // expected message.
        ExpectErrors expected(c.error);
        EXPECT_EQ(Parse(c.text).size(), c.kept);
    }
}

TEST_F(ModelFormatTest, ShippedModelsAreReadWholeAndStandInThreeDimensions) {
    for (const char* name : {"Tower", "Globe"}) {
        SCOPED_TRACE(name);
        std::ifstream in(SourcePath(std::string("content/celebrations/models/") + name + ".txt"), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        auto d = Parse(text.str());
        ASSERT_EQ(d.size(), 24u);
        // Starts at the first card, not at the origin, which would otherwise count as part of the
        // figure.
        Bounds bounds(d[0].position, Vector3::zero());
        for (const auto& dest : d) {
            EXPECT_TRUE(dest.card) << dest.name;
            bounds.Encapsulate(dest.position);
        }
        // About 87.5 units across, as the figure's fit expects, and not flat.
        EXPECT_NEAR(2 * std::max(bounds.extents.x, bounds.extents.z), 80.0f, 10.0f);
        EXPECT_GT(bounds.extents.y, 20.0f);
        EXPECT_GT(bounds.extents.z, 20.0f);
    }
}

/*
 * Checks the reader that turns SVG drawings into card destinations, and the two celebrations that
 * play such drawings: one lays cards out as a figure, the other sends them along a curve. Reader
 * tests pass small generated drawings to Parse and compare positions, scales, cards and error
 * texts. Celebration tests construct an animation, initialize it, start it and advance it with
 * Frame, which moves the clock, timers and tweens together. After an end or a skip,
 * ExpectTableRestored checks that the deck has its cards back.
 */
#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/deals/KivoDeck.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "celebrations/svg/KivoWinningAnimationSVG.h"
#include "celebrations/svg/KivoWinningAnimationSVGParser.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Culture.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/base/Xml.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"
#include "util/core/KivoUtil.h"

using Parser = KivoWinningAnimationSVGParser;
using Suit = KivoCard::Suit;
using Rank = KivoCard::Rank;
using SVG = KivoWinningAnimationSVG;

namespace {

constexpr Rect PLAYFIELD{-250, -400, 500, 800};
constexpr Rect SCREEN{-270, -480, 540, 960};
constexpr Rect CARD{0, 0, 67, 100};
// The same size as most images in the tests, so a width of 43 and a height of 64 give a scale of
// 1.
constexpr Rect SVG_CARD{0, 0, 43, 64};

std::string Drawing(const std::string& images) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n" + images +
           "</svg>\n";
}

// The default link names the queen of hearts, for tests in which the card itself does not matter.
std::string Img(const std::string& attrs, const std::string& href = "cards/2x/l12h@2x.png") {
    return "<image xlink:href=\"" + href + "\" " + attrs + "/>\n";
}

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << actual.ToString();
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << actual.ToString();
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << actual.ToString();
}

// A file that cannot be opened gives an empty string, so a wrong name shows up in the checks that
// follow and not here.
std::string ReadContent(const std::string& name) {
    std::ifstream in(SourcePath("content/celebrations/svg/" + name + ".svg"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Deriving from Lifetime lets the fixture be the owner of the completion callback that Start hands
// over.
class SvgTest : public ::testing::Test, public Lifetime {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Time::Reset();
        // A fixed seed makes the random choices of an animation the same in each run.
        Random::SetShared(5);
        Node* managers = Node::Create("managers");
        timers = managers->AddComponent<KivoTimerManager>();
        tweens = managers->AddComponent<KivoTweenManager>();
        // The deck needs a parent of its own, because ExpectTableRestored looks there for nodes
        // left behind by a celebration.
        Node* table = Node::Create("table");
        deck = Node::Create("Deck", table)->AddComponent<KivoDeck>();
        deck->RebuildDeck(std::make_shared<const std::vector<Suit>>(
            std::vector<Suit>{Suit::Hearts, Suit::Clubs, Suit::Diamonds, Suit::Spades}));
    }
    void TearDown() override { StaticReset::RunAll(); }

    // A result is expected even for a faulty drawing: the reader logs the error and returns the
    // images read so far, possibly none. Only an empty optional fails here.
    std::vector<KivoWinningAnimationCardDestination> Parse(const std::string& text, bool legacy, Rect card = SVG_CARD) {
        auto parsed = Parser::ParseShape(text, deck.get(), card, legacy);
        EXPECT_TRUE(parsed.has_value());
        return parsed ? *parsed : std::vector<KivoWinningAnimationCardDestination>{};
    }

    // The clock moves first, then timers and tweens, and the animation last. The animation
    // therefore sees the tweened positions and fired timers of the current frame.
    void Frame(KivoWinningAnimationBase& animation, float dt) {
        now += dt;
        Time::BeginFrame(dt, now);
        KivoTimeVals vals(dt, dt);
        timers->DoUpdate(vals);
        tweens->DoUpdate(vals);
        animation.DoUpdate(vals);
    }
    // Returns the time since this call, not since Start. The limit ends the loop for an animation
    // that does not complete, and the caller's time check then fails.
    float RunToEnd(KivoWinningAnimationBase& animation, float fps, float limit = 20) {
        float start = now;
        while (!completed && now - start < limit) Frame(animation, 1.0f / fps);
        return now - start;
    }
    void Start(KivoWinningAnimationBase& animation) {
        // Cleared before StartSequence, because an animation with nothing to show completes inside
        // that call.
        completed = false, completions = 0;
        animation.StartSequence({this, [this] { ++completions, completed = true; }});
    }
    // A card counts as given back when it is hidden, sits under the deck at its normal scale and
    // has no tween left that could move it later. The node that held the cascade must be gone too.
    void ExpectTableRestored() {
        for (const Ref<KivoCard>& card : deck->myCards) {
            ASSERT_TRUE(card);
            EXPECT_FALSE(card->GetVisibility()) << card->ToString();
            EXPECT_EQ(card->transform().parent(), &deck->transform()) << card->ToString();
            EXPECT_EQ(card->transform().localScale(), card->GetNormalScale()) << card->ToString();
            EXPECT_TRUE(tweens->GetTweenersForTarget<Transform>(&card->transform()).empty()) << card->ToString();
        }
        EXPECT_EQ(deck->node().parent()->transform().Find("WinningAnimationCascade"), nullptr);
    }

    Ref<KivoTimerManager> timers;
    Ref<KivoTweenManager> tweens;
    Ref<KivoDeck> deck;
    float now = 0;
    int completions = 0;
    bool completed = false;
};

}  // namespace

// ---- the layout reader

TEST_F(SvgTest, ImagePlacementInBothReadings) {
    struct Case {
        const char* attrs;
        bool legacy;
        Vector3 position, scale;
    };
    // Positions are card centres with y turned upwards, so a 43 by 64 image at the origin lies at
    // (21.5, -32). The two readings differ in two ways. The legacy one scales x and y along with
    // the card, giving 10 * 2 + 43 = 63 instead of 10 + 43 = 53. It also stretches an 86 by 64
    // image to (2, 1), while the other keeps the card's proportions and centres it.
    const Case cases[] = {
        {"x=\"0\" y=\"0\" width=\"43\" height=\"64\"", false, {21.5f, -32, 0}, {1, 1, 1}},
        {"x=\"0\" y=\"0\" width=\"43\" height=\"64\"", true, {21.5f, -32, 0}, {1, 1, 1}},
        {"x=\"10\" y=\"0\" width=\"86\" height=\"128\"", false, {53, -64, 0}, {2, 2, 1}},
        {"x=\"10\" y=\"0\" width=\"86\" height=\"128\"", true, {63, -64, 0}, {2, 2, 1}},
        {"width=\"86\" height=\"64\"", false, {43, -32, 0}, {1, 1, 1}},
        {"width=\"86\" height=\"64\"", true, {43, -32, 0}, {2, 1, 1}},
        {"width=\"43\" height=\"64\" transform=\"translate(5)\"", false, {26.5f, -32, 0}, {1, 1, 1}},
        {"width=\"43\" height=\"64\" transform=\"translate(5,7)\"", false, {26.5f, -39, 0}, {1, 1, 1}},
        {"width=\"43\" height=\"64\" transform=\"scale(2)\"", false, {43, -64, 0}, {2, 2, 1}},
        {"width=\"43\" height=\"64\" transform=\"matrix(1,0,0,1)\"", false, {21.5f, -32, 0}, {1, 1, 1}},
        {"width=\"43\" height=\"64\" transform=\"matrix(1,0,0,1,5,5)\"", true, {26.5f, -37, 0}, {1, 1, 1}},
        {"width=\"43\" height=\"64\" transform=\"matrix(1 0 0 1 5 5)\"", true, {26.5f, -37, 0}, {1, 1, 1}},
        // Units are not understood, and a locale never changes the decimal point.
        {"x=\"12px\" y=\"1.5\" width=\"43\" height=\"64\"", false, {21.5f, -33.5f, 0}, {1, 1, 1}},
    };
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the text behind the returned
    // pointer.
    std::string savedLocale = saved ? saved : "C";
    // German numbers use a decimal comma, so a reader that followed the locale would not get 1.5
    // from the text "1.5".
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    Culture::SetCurrent(*Culture::Find("de-DE"));  // and the game's own culture
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attrs) + (c.legacy ? " legacy" : ""));
        auto d = Parse(Drawing(Img(c.attrs)), c.legacy);
        ASSERT_EQ(d.size(), 1u);
        ExpectNear(d[0].position, c.position);
        ExpectNear(d[0].scale, c.scale);
    }
    std::setlocale(LC_NUMERIC, savedLocale.c_str());
    Culture::SetCurrent(Culture::Invariant());
}

TEST_F(SvgTest, RotationsTurnTheCardClockwiseAboutTheirPoint) {
    auto d = Parse(Drawing(Img("width=\"43\" height=\"64\" transform=\"rotate(90)\"")), false);
    ASSERT_EQ(d.size(), 1u);
    // A quarter turn clockwise points the card's top to the right. The centre goes from (21.5, 32)
    // in the drawing, where y runs down, to (-32, 21.5), and flipping y gives (-32, -21.5).
    ExpectNear(d[0].rotation * Vector3::up(), {1, 0, 0});
    ExpectNear(d[0].position, {-32, -21.5f, 0});

    // About (10, 20): the card's corner at the origin swings round that point.
    Matrix4x4 m = Parser::ParseTransform("rotate(90, 10, 20)");
    // The centre (10, 20) becomes (10, -20) once y is flipped, and it must stay put. A point 10 to
    // its right ends up 10 below it.
    ExpectNear(m.MultiplyPoint3x4({10, -20, 0}), {10, -20, 0});
    ExpectNear(m.MultiplyPoint3x4({20, -20, 0}), {10, -30, 0});
}

TEST_F(SvgTest, NumbersAndLegacyMatrices) {
    // The number pattern is a plain one: an exponent is read as a second number, and a fraction
    // without a leading digit loses its point, so ".5" gives 5.
    EXPECT_EQ(Parser::ExtractNumbers("1e-5"), (std::vector<float>{1, -5}));
    EXPECT_EQ(Parser::ExtractNumbers(".5, -2.25"), (std::vector<float>{5, -2.25f}));
    // A blank after each comma shifts the entries, as the older drawings' tool never wrote.
    Matrix4x4 m = Parser::ConvertTransformFunctionToMatrix("matrix(1, 0, 0, 1, 5, 5)");
    // The scale survives as the first entry, but the fourth and fifth, written as 1 and 5, are
    // both read as 0.
    EXPECT_EQ(m(0, 0), 1);
    EXPECT_EQ(m(1, 1), 0);
    EXPECT_EQ(m(0, 3), 0);
    // The legacy conversion handles matrix() alone and answers any other function with the
    // identity.
    EXPECT_TRUE(Parser::ConvertTransformFunctionToMatrix("translate(4,4)").isIdentity());
}

TEST_F(SvgTest, LinksNameTheirCardsAndGroupsAreIgnored) {
    // The group's shift of 500 must not reach the first card. The second link shows that the
    // marker and the rank's prefix may be in capitals. The last link would name a valid card, so
    // only its namespace keeps it out.
    std::string text =
        Drawing("<g transform=\"translate(500,500)\">" + Img("width=\"43\" height=\"64\"", "a/2x/l12h@2x.png") +
                "</g>" + Img("width=\"43\" height=\"64\"", "a/2X/L9s@2x.png") +
                // A different namespace is not the drawing's.
                "<other:image xmlns:other=\"urn:x\" xlink:href=\"a/2x/l1s@\"/>");
    auto d = Parse(text, false);
    ASSERT_EQ(d.size(), 2u);
    ExpectNear(d[0].position, {21.5f, -32, 0});
    ASSERT_TRUE(d[0].card && d[1].card);
    auto model = deck->GetModelDeck();
    // The destinations point at cards of the model deck, found by rank and suit, and not at copies
    // of them.
    EXPECT_EQ(d[0].card.get(), model[KivoDeck::GetCardIndexForStandardDeck(Rank::Queen, Suit::Hearts)]);
    EXPECT_EQ(d[1].card.get(), model[KivoDeck::GetCardIndexForStandardDeck(Rank::Nine, Suit::Spades)]);
    EXPECT_EQ(d[0].name, "a/2x/l12h@2x.png");
}

TEST_F(SvgTest, AnErrorKeepsTheImagesBeforeItAndNamesTheLine) {
    struct Case {
        std::string images;
        size_t kept;
        const char* reason;
    };
    // Reading stops at the first faulty image, and later ones are dropped even if they are well
    // formed. In the first case the third image is fine, yet only one is kept.
    const Case cases[] = {
        {Img("width=\"43\"") + Img("width=\"43\"", "") + Img("width=\"43\""), 1,
         "Error parsing SVG: line 3: 'href' is null or empty"},
        // Capital letters find the marker but not the suit.
        {Img("width=\"43\"") + Img("width=\"43\"", "x/2X/L1H@"), 1, "Error parsing SVG: line 3"},
        {Img("width=\"43\"", "x/2x/l13x@"), 0, "Error parsing SVG: line 2: 'x/2x/l13x@' names no card"},
        {Img("width=\"43\" transform=\"matrix(1,0,0,1)\""), 0, "Error parsing SVG: line 2: the matrix"},
        // A short legacy matrix stops the read only where it stands.
        {Img("width=\"43\"") + Img("width=\"43\" transform=\"matrix(1,0,0,1)\""), 1,
         "Error parsing SVG: line 3: the matrix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ExpectErrors expected(c.reason);
        // The cases with a matrix are read the legacy way, where fewer than six entries are an
        // error. The other reading ignores such a matrix, as the placement table shows.
        bool legacy = c.images.find("matrix") != std::string::npos;
        EXPECT_EQ(Parse(Drawing(c.images), legacy).size(), c.kept);
    }
    // Malformed XML is reported before any image is read, so nothing is kept, unlike with the
    // faulty images above.
    ExpectErrors broken("Error parsing SVG: The XML text is malformed: line 2");
    EXPECT_TRUE(Parse("<svg xmlns=\"http://www.w3.org/2000/svg\">\n<image </svg>", false).empty());
}

TEST_F(SvgTest, CardSizeOfAPathDrawing) {
    // A drawing without images is no error here: the size is simply zero, and nothing is logged.
    EXPECT_EQ(Parser::ParseCardSize(Drawing(""), {}, SVG_CARD), Vector3::zero());
    ExpectNear(Parser::ParseCardSize(Drawing(Img("width=\"86\" height=\"64\"")), {}, SVG_CARD), {2, 1, 1});
    // Only the first image is read: a broken one after it changes nothing.
    ExpectNear(Parser::ParseCardSize(
                   Drawing(Img("width=\"86\" height=\"64\"") + Img("width=\"43\" transform=\"matrix(1,0,0,1)\"")), {},
                   SVG_CARD),
               {2, 1, 1});
    ExpectErrors broken("Error parsing SVG");
    EXPECT_EQ(Parser::ParseCardSize("<svg", {}, SVG_CARD), Vector3::zero());
}

TEST_F(SvgTest, ShippedDrawingsAreReadWhole) {
    for (const char* name : {"Heart", "Star", "Crown", "Diamond", "Sunburst", "Trophy", "Pinwheel"}) {
        SCOPED_TRACE(name);
        // Pinwheel is the one drawing in the list that is read the legacy way.
        auto d = Parse(ReadContent(name), std::string(name) == "Pinwheel", CARD);
        EXPECT_EQ(d.size(), 24u);
        for (const auto& dest : d) EXPECT_TRUE(dest.card) << dest.name;
    }
}

// ---- the celebrations

TEST_F(SvgTest, EveryPresentationEndsOnceAndFreesItsCards) {
    // The run counter varies the other settings along with the performance type, so many
    // combinations are met without trying each one. Begin type and scan type both use run % 3 and
    // so change in step, while the end type goes round every seven runs.
    std::string text = ReadContent("Heart");
    int run = 0;
    for (float fps : {60.0f, 24.0f})
        for (auto performance : EnumValues<SVG::PerformanceType>()) {
            auto animation = MakeShared<SVG>(deck, PLAYFIELD, SCREEN, CARD, text, false);
            animation->Initialize({}, deck, PLAYFIELD, SCREEN, CARD);
            // Set between Initialize and Start, so the choices of the test are the ones that play.
            animation->performanceType = performance;
            animation->beginType = EnumValues<SVG::BeginType>()[static_cast<size_t>(run % 3)];
            animation->endType = EnumValues<SVG::EndType>()[static_cast<size_t>(run % 7)];
            animation->waveScanType = EnumValues<SVG::WaveScanType>()[static_cast<size_t>(run % 3)];
            ++run;
            SCOPED_TRACE(animation->GetAdditionalDescription() + " at " + std::to_string(int(fps)));
            Start(*animation);
            float seconds = RunToEnd(*animation, fps);
            EXPECT_EQ(completions, 1);
            EXPECT_NEAR(seconds, 8.0f, 0.2f);
            // Half a second or more of extra frames would reveal a second callback or a timer that
            // still touches the cards.
            for (int i = 0; i < 30; ++i) Frame(*animation, 1.0f / fps);
            EXPECT_EQ(completions, 1);
            EXPECT_TRUE(animation->waveTimers.empty());
            ExpectTableRestored();
        }
}

TEST_F(SvgTest, WavesSpreadOverTheFigureAndAlternate) {
    // One column scanned across: every card waves at once rather than at NaN.
    std::string column =
        Drawing(Img("y=\"0\" width=\"43\" height=\"64\"") + Img("y=\"100\" width=\"43\" height=\"64\"", "c/2x/l9s@"));
    // Both images have the same x, so the figure has no width to spread the delays over, and a
    // plain division by it would be 0 / 0.
    auto animation = MakeShared<SVG>(deck, PLAYFIELD, SCREEN, CARD, column, false);
    animation->Initialize({}, deck, PLAYFIELD, SCREEN, CARD);
    animation->performanceType = SVG::PerformanceType::WAVE_ROTATE;
    animation->waveScanType = SVG::WaveScanType::SCAN_HORIZONTAL;
    animation->reverseWaveScan = false;
    Start(*animation);
    while (!animation->beginAnimationComplete) Frame(*animation, 1.0f / 60);
    // Scheduling the waves flips the direction, so the flag has changed by the time the begin
    // phase is over.
    EXPECT_TRUE(animation->reverseWaveScan);
    EXPECT_EQ(animation->waveTimers.size(), 2u);
    for (const auto& d : animation->cardDestinations) {
        auto running = tweens->GetTweenersForTarget<Transform>(d.destination.get());
        // Exactly one tween per card: the wave must not run on top of one left from the begin
        // phase.
        ASSERT_EQ(running.size(), 1u);
        EXPECT_FALSE(std::isnan(running[0]->delay()));
    }
    // A time limit of 5 s leaves room for one wave only.
    auto limited = MakeShared<SVG>(deck, PLAYFIELD, SCREEN, CARD, column, false);
    limited->Initialize({}, deck, PLAYFIELD, SCREEN, CARD);
    limited->performanceType = SVG::PerformanceType::WAVE_SCALE;
    limited->setTimeLimit(5);
    // Both animations use the cards of one deck, so the first has to let go of them before the
    // second starts. It is cancelled without its callback, which keeps it out of the completion
    // count.
    animation->CancelSequence(false, true);
    Start(*limited);
    while (!limited->beginAnimationComplete) Frame(*limited, 1.0f / 60);
    EXPECT_EQ(limited->numWaves, 1);
    EXPECT_TRUE(limited->waveTimers.empty());
    RunToEnd(*limited, 60);
    EXPECT_EQ(completions, 1);
}

TEST_F(SvgTest, TheLayoutFollowsTheCardSizeAtInitialize) {
    std::string text = Drawing(Img("width=\"43\" height=\"64\""));
    auto animation = MakeShared<SVG>(deck, PLAYFIELD, SCREEN, SVG_CARD, text, false);
    ExpectNear(animation->cardDestinations.at(0).scale, {1, 1, 1});
    animation->Initialize({}, deck, PLAYFIELD, SCREEN, {0, 0, 86, 128});
    // The constructor laid the figure out for a 43 by 64 card. With a card of twice that size the
    // same image needs half the scale, 43 / 86 = 0.5.
    ExpectNear(animation->cardDestinations.at(0).scale, {0.5f, 0.5f, 1});

    // The travelling cards too, though the curve was read at the deal.
    auto path = MakeShared<KivoWinningAnimationSVGPath>(deck, PLAYFIELD, SCREEN, SVG_CARD, ReadContent("Infinity"),
                                                        1.0f, false);
    path->Initialize({}, deck, PLAYFIELD, SCREEN, SVG_CARD);
    // The scale for the 43 by 64 card serves as the reference, so the test does not depend on the
    // image size in the drawing.
    Vector3 dealt = path->cardScale;
    path->Initialize({}, deck, PLAYFIELD, SCREEN, {0, 0, 86, 128});
    ExpectNear(path->cardScale, {dealt.x / 2, dealt.y / 2, dealt.z});
    ASSERT_FALSE(path->cardDestinations.empty());
    ExpectNear(path->cardDestinations.back().scale, path->cardScale);
}

TEST_F(SvgTest, PathCardsTravelTheCurveAndFadeOut) {
    std::string text = ReadContent("Infinity");
    // The fade works on vertex colours, so the cards are given geometry here for the alpha check
    // at the end.
    for (const Ref<KivoCard>& card : deck->myCards) card->SetCardGeometry(KivoMeshComponents(card->node()));
    auto path = MakeShared<KivoWinningAnimationSVGPath>(deck, PLAYFIELD, SCREEN, CARD, text, 1.0f, true);
    path->Initialize({}, deck, PLAYFIELD, SCREEN, CARD);
    // Initializing twice must replace the destinations and not add to them. The count below stays
    // at one per card.
    path->Initialize({}, deck, PLAYFIELD, SCREEN, CARD);
    EXPECT_EQ(path->cardDestinations.size(), deck->myCards.size());
    for (float fps : {60.0f, 24.0f}) {
        SCOPED_TRACE(fps);
        // The same object is started again for the second frame rate without another Initialize,
        // so a finished run has to leave it ready to start.
        Start(*path);
        float seconds = RunToEnd(*path, fps);
        EXPECT_EQ(completions, 1);
        // The last of n cards has faded at 5.25 + 0.05 (n - 1) + 0.75 s.
        float n = static_cast<float>(path->cardDestinations.size());
        // With 52 cards this is 6 + 0.05 * 51 = 8.55 s.
        EXPECT_NEAR(seconds, 6.0f + 0.05f * (n - 1), 0.15f);
        ExpectTableRestored();
        // The cards belong to the deck and are used again, so their alpha must be back at 1 after
        // the fade.
        for (const Ref<KivoCard>& card : deck->myCards) EXPECT_EQ(card->GetLeftVertexColor().a, 1.0f);
    }
}

TEST_F(SvgTest, APathDrawingWithoutACurveEndsAtOnce) {
    std::string text = Drawing(Img("width=\"43\" height=\"64\""));
    ExpectErrors expected({"Error parsing SVG Path", "no curve"});
    auto path = MakeShared<KivoWinningAnimationSVGPath>(deck, PLAYFIELD, SCREEN, CARD, text, 1.0f, false);
    path->Initialize({}, deck, PLAYFIELD, SCREEN, CARD);
    // No frame is run after this, so the completion has to come from within StartSequence.
    Start(*path);
    EXPECT_EQ(completions, 1);
    ExpectTableRestored();
}

TEST_F(SvgTest, ASkipAtAnyMomentGivesTheTableBack) {
    std::string figure = ReadContent("Trophy"), curve = ReadContent("Infinity");
    // At 60 fps these are moments from the first frame to about 6.7 s. That is before the 8 s end
    // of the figure and the 8.55 s end of the path, so each skip meets a running animation.
    for (int frames : {1, 60, 200, 400}) {
        SCOPED_TRACE(frames);
        auto svg = MakeShared<SVG>(deck, PLAYFIELD, SCREEN, CARD, figure, false);
        svg->Initialize({}, deck, PLAYFIELD, SCREEN, CARD);
        svg->performanceType = SVG::PerformanceType::WAVE_FLIP;
        Start(*svg);
        for (int i = 0; i < frames; ++i) Frame(*svg, 1.0f / 60);
        svg->CancelSequence(false, true);
        EXPECT_TRUE(svg->waveTimers.empty());
        // A further second lets a leftover timer or tween act, which the table check would then
        // notice.
        for (int i = 0; i < 60; ++i) Frame(*svg, 1.0f / 60);
        ExpectTableRestored();

        auto path = MakeShared<KivoWinningAnimationSVGPath>(deck, PLAYFIELD, SCREEN, CARD, curve, 1.0f, true);
        path->Initialize({}, deck, PLAYFIELD, SCREEN, CARD);
        Start(*path);
        for (int i = 0; i < frames; ++i) Frame(*path, 1.0f / 60);
        // Skipped without the callback, so the count that Start set to 0 must still be 0 after
        // another second of frames.
        path->CancelSequence(false, true);
        for (int i = 0; i < 60; ++i) Frame(*path, 1.0f / 60);
        EXPECT_EQ(completions, 0);
        ExpectTableRestored();
    }
}

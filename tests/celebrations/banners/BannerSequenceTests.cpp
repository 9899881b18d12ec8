// The victory banners and their end-of-game sequences: texts and colours, the order in the
// queue, completion by clip length, cancels without callbacks, the quick banner's card delay and
// single delta, the experience banner's award, and the bonus lines.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <string>
#include <vector>

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "celebrations/banners/KivoQuickVictoryAnimationSequence.h"
#include "celebrations/banners/KivoVictoryAnimation.h"
#include "celebrations/banners/KivoVictoryAnimationSequence.h"
#include "celebrations/banners/KivoVictoryExperienceAnimation.h"
#include "celebrations/banners/KivoVictoryExperienceAnimationSequence.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/StaticReset.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "goals/progression/KivoGameWonExpResult.h"
#include "goals/progression/KivoProgressionManager.h"
#include "ui/progression/ProgressionBarFixture.h"
#include "ui/tweens/KivoTweenManager.h"
#include "util/localization/KivoLocalization.h"

namespace {
using namespace progression_testing;
using Color_ = KivoVictoryAnimation::VictoryColor;

// Builds a clip whose single track holds the x scale at 1 from start to end. It moves nothing
// visible but has a real length, which is what the sequences take their timing from.
Shared<AnimationClip> Clip(const std::string& name, float length) {
    auto clip = MakeShared<AnimationClip>();
    clip->setName(name);
    clip->setLength(length);
    clip->AddTrack("", "Transform", "localScale.x", AnimationCurve::Linear(0, 1, length, 1));
    return clip;
}

/// A deal of a chosen type and nothing else.
class TypedDeal : public KivoDealBase {
  public:
    // The type given here is just a starting value; the colour test overwrites it on the same
    // object for each case.
    TypedDeal() : KivoDealBase(Type::Random, DateTime::Now()) {}
    std::string GetAnalyticsNameForLayout() override { return "test"; }
    KivoDeck* GetDeck() override { return nullptr; }
    std::optional<std::vector<KivoMoveData>> GetSolutionMoves() override { return std::nullopt; }
    int GetNumSolutionMoves() override { return 0; }
};

// Builds both banners by hand on one canvas and drives them with simulated time. The raw pointers
// refer to components living in the scene, so they are valid only until the scene is reset in
// TearDown. The progression bar is optional and is added by the tests that need it.
class BannerTest : public ::testing::Test {
  public:
    void SetUp() override {
        // Static state is cleared before the managers are created, so that nothing left by an
        // earlier test reaches this one.
        StaticReset::RunAll();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        canvas = UINode("Canvas", nullptr);

        Node* v = UINode("Victory", canvas);
        victory = v->AddComponent<KivoVictoryAnimation>();
        victory->_victoryAnimation = Ref<ClipPlayer>(v->AddComponent<ClipPlayer>());
        victory->_victoryAnimationClip = Clip("Victory", 2.0f);
        // The same clip is set on the banner and on its player, so the length a sequence reports
        // and the clip that is played agree.
        victory->_victoryAnimation->clip = victory->_victoryAnimationClip;
        Node* headerRoot = UINode("headerRoot", v);
        victory->headerLabel = Ref<Label>(UINode("header", headerRoot)->AddComponent<Label>());
        victory->headerBackLabel = Ref<Label>(UINode("headerBack", headerRoot)->AddComponent<Label>());
        victory->headerShadowLabel = Ref<Label>(UINode("headerShadow", headerRoot)->AddComponent<Label>());
        victory->subheaderLabel = Ref<Label>(UINode("sub", v)->AddComponent<Label>());
        victory->shineCircle = Ref<Node>(UINode("shine", v));
        victory->vignette = Ref<Node>(UINode("vignette", v));
        victory->quadStars = {Ref<RectTransform>(UINode("star", v)->transformAs<RectTransform>())};
        victory->goldenMaterial = Material::Create(Shader::Find("UI/Default"));
        victory->goldenBackMaterial = Material::Create(Shader::Find("UI/Default"));
        victory->blueMaterial = Material::Create(Shader::Find("UI/Default"));
        victory->blueBackMaterial = Material::Create(Shader::Find("UI/Default"));
        // The banner starts hidden, so a test that finds it active knows that the sequence showed
        // it.
        v->SetActive(false);

        Node* x = UINode("Experience", canvas);
        experience = x->AddComponent<KivoVictoryExperienceAnimation>();
        experience->_victoryAnimation = Ref<ClipPlayer>(x->AddComponent<ClipPlayer>());
        experience->standardAnimationClip = Clip("Standard", 1.5f);
        experience->bonusAnimationClip = Clip("BonusLong", 2.5f);
        experience->headerLabel = Ref<Label>(UINode("xp", x)->AddComponent<Label>());
        experience->xpBonusLabelParent = Ref<Node>(UINode("bonuses", x));
        // One bonus label is enough here, as the bonus test reads the whole text from the first
        // one.
        experience->xpBonusLabels = {
            Ref<Label>(UINode("bonus", &*experience->xpBonusLabelParent)->AddComponent<Label>())};
        experience->_particleSpawnPos = Ref<RectTransform>(UINode("spawn", x)->transformAs<RectTransform>());
        x->SetActive(false);
    }
    void TearDown() override { SceneManager::instance().Reset(); }
    // Advances one step in a fixed order: the bar if there is one, then tweens, then timers. Both
    // time values passed on are the same, so nothing here runs at a scaled speed.
    void Frame(float dt) {
        if (built.bar) built.bar->DoUpdate({dt, dt});
        tweens->DoUpdate({dt, dt});
        timers->DoUpdate({dt, dt});
    }
    // Steps at 60 frames a second until the requested time is reached, so the time that really
    // passes can exceed the request by up to about a frame. Tests therefore stop about 0.1 s
    // before or after a moment they check, not exactly on it.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) Frame(1.0f / 60);
    }
    // The callback holds a reference to the caller's counter, so the counter must outlive every
    // sequence that may still call it.
    KivoIWinningSequence::Action Count(int& n) {
        return KivoIWinningSequence::Action::Unowned([&n] { ++n; });
    }
    void AddBar() {
        // The thresholds have to be in the model before the bar is built from it.
        model.thresholds = {{4, 100}};
        built = BuildBar(canvas, model);
    }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    Node* canvas = nullptr;
    KivoVictoryAnimation* victory = nullptr;
    KivoVictoryExperienceAnimation* experience = nullptr;
    FakeModel model;
    // Empty until AddBar runs, which is why Frame tests the bar before updating it.
    BuiltBar built;
};
}  // namespace

TEST_F(BannerTest, HeaderTakesSizesTextAndTheColoursMaterialsButTheShadowKeepsItsOwn) {
    // A material different from the four the banner owns, so that any replacement of it by the
    // header colouring would show.
    auto shadowMaterial = Material::Create(Shader::Find("UI/Default"));
    victory->headerShadowLabel->setMaterial(shadowMaterial);
    victory->SetHeaderText("Round won!", Color_::Blue, 120, 60);
    for (const Ref<Label>& label : {victory->headerLabel, victory->headerBackLabel, victory->headerShadowLabel}) {
        EXPECT_EQ(label->text(), "Round won!");
        EXPECT_FLOAT_EQ(label->fontSize(), 120);
    }
    EXPECT_EQ(victory->headerLabel->material(), victory->blueMaterial);
    EXPECT_EQ(victory->headerBackLabel->material(), victory->blueBackMaterial);
    EXPECT_EQ(victory->headerShadowLabel->material(), shadowMaterial);

    // Without back or shadow copies the header still shows.
    victory->headerBackLabel = {};
    // With both copies cleared, setting the text must skip them and still reach the main label.
    victory->headerShadowLabel = {};
    victory->SetHeaderText("Game won!", Color_::Golden, 110, 52);
    EXPECT_EQ(victory->headerLabel->text(), "Game won!");
    EXPECT_EQ(victory->headerLabel->material(), victory->goldenMaterial);
}

TEST_F(BannerTest, ReducedShowingHidesTheDecorationUntilAFullShowing) {
    victory->ShowForReducedAnimations();
    EXPECT_FALSE(victory->shineCircle->activeSelf());
    EXPECT_FALSE(victory->quadStars[0]->node().activeSelf());
    // The player must not start its clip by itself when the node becomes active, or the reduced
    // banner would move.
    EXPECT_FALSE(victory->victoryAnimation()->playAutomatically);
    victory->ShowForFullAnimations();
    // The full showing has to switch the decoration back on explicitly, because the same banner
    // object may have been used for a reduced showing before.
    EXPECT_TRUE(victory->shineCircle->activeSelf());
    EXPECT_TRUE(victory->vignette->activeSelf());
    EXPECT_TRUE(victory->quadStars[0]->node().activeSelf());
}

TEST_F(BannerTest, StandardBannerLastsItsClipAndACancelNeverCallsBack) {
    int done = 0;
    auto seq = MakeShared<KivoVictoryAnimationSequence>(Ref<KivoVictoryAnimation>(victory), "You win!", "Well played",
                                                        false, KivoIntTuple(150, 100), KivoIntTuple(90, 60));
    // The length comes from the 2 s clip, not from a number given to the sequence.
    EXPECT_FLOAT_EQ(seq->GetDuration(), 2.0f);
    seq->StartSequence(Count(done));
    EXPECT_TRUE(victory->node().activeSelf());
    EXPECT_EQ(victory->subheaderLabel->text(), "Well played");
    // The first number of the second pair is the sub-header size when there is a header text;
    // compare the quick banner below, where an empty header changes this.
    EXPECT_FLOAT_EQ(victory->subheaderLabel->fontSize(), 90);
    // The two runs bracket the clip's end at 2 s: nothing is reported after 1.9 s, and one
    // completion after about 2.1 s.
    Run(1.9f);
    EXPECT_EQ(done, 0);
    Run(0.2f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(victory->node().activeSelf());

    // The same sequence object can be started again after it has finished.
    seq->StartSequence(Count(done));
    Run(0.5f);
    seq->CancelSequence(true, true);
    // Three seconds outlast the 2 s clip, so a timer that survived the cancel would fire in this
    // time and raise the count to 2.
    Run(3);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(victory->node().activeSelf());

    // The reduced banner holds still for as long and ends the same way.
    auto reduced = MakeShared<KivoReducedVictoryAnimationSequence>(Ref<KivoVictoryAnimation>(victory), "You win!", "",
                                                                   false, KivoIntTuple(150, 100), KivoIntTuple(90, 60));
    reduced->StartSequence(Count(done));
    EXPECT_FALSE(victory->shineCircle->activeSelf());
    // The count goes from 1 to 2 because the reduced banner reports its end after the same 2 s,
    // though its decoration stays hidden.
    Run(2.1f);
    EXPECT_EQ(done, 2);
}

TEST_F(BannerTest, NewRecordIsBlueExceptOnEventDeals) {
    TypedDeal deal;
    // Without a deal the record flag alone decides the colour, so a null deal is valid input here
    // and counts as no event.
    EXPECT_FALSE(KivoVictoryAnimationSequence::UsesBlue(false, nullptr));
    EXPECT_TRUE(KivoVictoryAnimationSequence::UsesBlue(true, nullptr));
    deal.type = KivoDealBase::Type::Random;
    EXPECT_TRUE(KivoVictoryAnimationSequence::UsesBlue(true, &deal));
    for (auto type : {KivoDealBase::Type::WeeklyEvent, KivoDealBase::Type::HolidayEvent,
                      KivoDealBase::Type::TravelEvent, KivoDealBase::Type::TravelSouvenirEvent}) {
        // One deal object is reused with its type changed, so the type is the only thing that
        // differs between the cases.
        deal.type = type;
        EXPECT_FALSE(KivoVictoryAnimationSequence::UsesBlue(true, &deal)) << EnumName(type);
    }
}

TEST_F(BannerTest, TheQueuePlaysVictoryThenExperienceEachForItsClip) {
    AddBar();
    std::vector<std::string> log;
    // The banner lasts 2 s and the experience banner below 1.5 s, so the whole queue needs about
    // 3.5 s.
    auto banner = MakeShared<KivoVictoryAnimationSequence>(Ref<KivoVictoryAnimation>(victory), "You win!", "", false,
                                                           KivoIntTuple(150, 100), KivoIntTuple(90, 60));
    auto xp = MakeShared<KivoVictoryExperienceAnimationSequence>(
        Ref<KivoVictoryExperienceAnimation>(experience), Ref<KivoProgressionController>(built.bar), 20,
        KivoVictoryExperienceAnimation::ClipType::Standard, true, KivoIntTuple(120, 60),
        MakeShared<KivoGameWonExpResult>(20));
    KivoWinningSequenceQueue queue;
    queue.Enqueue({banner, xp});
    bool finished = false;
    // Both callbacks refer to local variables of this test, so the queue has to finish while they
    // are in scope. The second is called with each sequence as its turn comes, and that is how the
    // log records the order.
    queue.BeginSequences(
        KivoIWinningSequence::Action::Unowned([&] { finished = true; }),
        KivoWinningSequenceQueue::WinningSequenceHandler::Unowned([&](const Shared<KivoIWinningSequence>& s) {
            // The sequences are told apart by address, since the handler receives them through
            // their common interface.
            log.push_back(s.get() == banner.get() ? "victory" : "experience");
        }));
    // The first sequence begins inside BeginSequences, before any frame has run, while the second
    // waits with its node hidden.
    EXPECT_EQ(log, (std::vector<std::string>{"victory"}));
    EXPECT_TRUE(victory->node().activeSelf());
    EXPECT_FALSE(experience->node().activeSelf());
    // About 0.1 s past the first clip's end, the victory banner has been hidden and the experience
    // banner has taken over.
    Run(2.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"victory", "experience"}));
    EXPECT_FALSE(victory->node().activeSelf());
    EXPECT_TRUE(experience->node().activeSelf());
    EXPECT_TRUE(built.bar->visible());
    Run(0.5f);
    EXPECT_TRUE(built.element->isAnimating());  // the bar slid in and took the award
    // The total is now about 3.7 s, past the expected 3.5 s, so the queue has reported its end and
    // both the banner and the bar are gone.
    Run(1.1f);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(experience->node().activeSelf());
    EXPECT_FALSE(built.bar->visible());
}

TEST_F(BannerTest, CancellingTheExperienceBannerBeforeTheBarIsInStartsNoAward) {
    AddBar();
    int done = 0;
    auto xp = MakeShared<KivoVictoryExperienceAnimationSequence>(
        Ref<KivoVictoryExperienceAnimation>(experience), Ref<KivoProgressionController>(built.bar), 20,
        KivoVictoryExperienceAnimation::ClipType::BonusLong, false, KivoIntTuple(120, 60), nullptr);
    // The expectation is registered before the start, because the null result passed above is
    // reported as an error on the way. The sequence must carry on without it and simply show no
    // bonus lines.
    ExpectError("KivoGameWonExpResult is null");
    xp->StartSequence(Count(done));
    // The long clip type selects the 2.5 s clip in place of the 1.5 s standard one.
    EXPECT_FLOAT_EQ(xp->GetDuration(), 2.5f);
    EXPECT_FALSE(experience->xpBonusLabelParent->activeSelf());
    // Just a few frames pass, too few for the bar to finish sliding in, so the award is still
    // pending when the cancel arrives.
    Run(0.05f);
    xp->CancelSequence(false, true);
    // A further second gives a forgotten callback of the slide time to start the award; the
    // element must stay still and the count at zero.
    Run(1);
    EXPECT_FALSE(built.element->isAnimating());
    EXPECT_EQ(done, 0);
}

TEST_F(BannerTest, QuickBannerWithoutCardDelayCompletesInsideStart) {
    Node* q = UINode("Quick", canvas);
    auto* quick = q->AddComponent<KivoQuickVictoryAnimation>();
    quick->_victoryAnimation = Ref<ClipPlayer>(q->AddComponent<ClipPlayer>());
    // The intro and outro are added to the player under their names, while the main clip is
    // assigned separately as its default.
    quick->_victoryAnimation->AddClip(Clip("Anim_Quick_Victory_Intro", 0.5f));
    quick->_victoryAnimation->AddClip(Clip("Anim_Quick_Victory_Outro", 0.5f));
    quick->_victoryAnimationClip = Clip("Anim_Quick_Victory", 1.0f);
    quick->_victoryAnimation->clip = quick->_victoryAnimationClip;
    quick->headerRootRectTransform = Ref<RectTransform>(UINode("headerRoot", q)->transformAs<RectTransform>());
    quick->headerLabel = Ref<Label>(UINode("header", &quick->headerRootRectTransform->node())->AddComponent<Label>());
    quick->subheaderLabel = Ref<Label>(UINode("sub", q)->AddComponent<Label>());
    quick->outroTimerDuration = 1.0f;

    int done = 0;
    // The progression controller is left empty, so this banner has to run without a bar.
    auto seq = MakeShared<KivoQuickVictoryAnimationSequence>(Ref<KivoProgressionController>{},
                                                             Ref<KivoQuickVictoryAnimation>(quick), "", "+20 XP", false,
                                                             KivoIntTuple(150, 100), KivoIntTuple(90, 60), 0, "", 0);
    seq->StartSequence(Count(done));
    // With a card delay of 0 the callback arrives during StartSequence itself, so the celebration
    // can go on while the banner is still on screen. Callers must be ready for completion before
    // the call returns.
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(quick->headerRootRectTransform->node().activeSelf());
    EXPECT_FLOAT_EQ(quick->subheaderLabel->fontSize(), 150);  // an empty header gives the sub-header the big size
    EXPECT_TRUE(q->activeSelf());
    // The outro timer takes 1 s and the outro clip 0.5 s, so at about 1.6 s the node has been
    // switched off.
    Run(1.6f);  // outro timer, then the outro clip
    EXPECT_FALSE(q->activeSelf());
    // Cancelling a sequence that has already completed and hidden itself must not report a second
    // time.
    seq->CancelSequence(true, true);
    EXPECT_EQ(done, 1);

    // With a card delay and a collection, the popup waits delay - 2 + card delay; the length grows by 3 s.
    auto delayed = MakeShared<KivoQuickVictoryAnimationSequence>(
        Ref<KivoProgressionController>{}, Ref<KivoQuickVictoryAnimation>(quick), "You win!", "", false,
        KivoIntTuple(150, 100), KivoIntTuple(90, 60), 1.0f, "Confetti", 4);
    // The card delay of 1 s plus the 3 s for the collection gives 4 s.
    EXPECT_FLOAT_EQ(delayed->GetDuration(), 4.0f);
    delayed->StartSequence(Count(done));
    // Here the wait is 4 - 2 + 1 = 3 s.
    EXPECT_NEAR(delayed->animationCollectionTimer->time(), 3.0f, 1e-5);
    // Completion follows the 1 s card delay, not the 4 s length: there is no new call after 0.9 s
    // and one after about 1.1 s.
    Run(0.9f);
    EXPECT_EQ(done, 1);
    Run(0.2f);
    EXPECT_EQ(done, 2);
    // The collection timer still has nearly 2 s to go, so the sequence is cancelled to leave
    // nothing running.
    delayed->CancelSequence(false, true);
}

TEST_F(BannerTest, QuickBannerTakesOneProgressionDeltaWhetherItEndsOrIsCancelled) {
    // Three deltas are queued so that each phase can take exactly one and a surplus removal would
    // still show in the size.
    auto* progression = Node::Create("Progression")->AddComponent<KivoProgressionManager>();
    for (int i = 0; i < 3; ++i)
        progression->progressionDeltaQueue.push_back(MakeShared<KivoProgressionDelta>(10, 1, 0, 1, 10));

    Node* q = UINode("Quick", canvas);
    auto* quick = q->AddComponent<KivoQuickVictoryAnimation>();
    quick->_victoryAnimation = Ref<ClipPlayer>(q->AddComponent<ClipPlayer>());
    quick->_victoryAnimation->AddClip(Clip("Anim_Quick_Victory_Intro", 0.5f));
    quick->_victoryAnimation->AddClip(Clip("Anim_Quick_Victory_Outro", 0.5f));
    quick->_victoryAnimationClip = Clip("Anim_Quick_Victory", 1.0f);
    quick->_victoryAnimation->clip = quick->_victoryAnimationClip;
    quick->outroTimerDuration = 1.0f;
    // Each call makes a new sequence over the same banner component, so whether a delta has
    // already been taken must be remembered per sequence, not on the banner.
    auto banner = [&] {
        return MakeShared<KivoQuickVictoryAnimationSequence>(
            Ref<KivoProgressionController>{}, Ref<KivoQuickVictoryAnimation>(quick), "You win!", "+10 XP", false,
            KivoIntTuple(150, 100), KivoIntTuple(90, 60), 0, "", 0);
    };

    // Its outro ends, then a late tap cancels it while the celebration still runs: the next delta stays.
    int done = 0;
    auto ended = banner();
    ended->StartSequence(Count(done));
    // The outro is over after about 1.5 s, and by then the first sequence has taken its delta,
    // leaving two of the three.
    Run(1.6f);
    EXPECT_EQ(progression->progressionDeltaQueue.size(), 2u);
    // This sequence has had its delta, so the cancel must leave the queue alone; taking one here
    // would rob the next banner.
    ended->CancelSequence(true, true);
    EXPECT_EQ(progression->progressionDeltaQueue.size(), 2u);

    // Cancelled before its outro, it takes its own delta once, and its outro never takes another.
    auto cancelled = banner();
    cancelled->StartSequence(Count(done));
    // At 0.2 s the 1 s outro timer is still running, so the delta has not yet been taken in the
    // normal way.
    Run(0.2f);
    cancelled->CancelSequence(true, true);
    // The repeated cancel checks that the delta is taken once per sequence and not once per call.
    cancelled->CancelSequence(true, true);
    // Two seconds would be enough for the outro timer and clip to run out, so an outro left alive
    // would take the last delta and make the size 0.
    Run(2.0f);
    EXPECT_EQ(progression->progressionDeltaQueue.size(), 1u);
}

TEST_F(BannerTest, BonusLinesFollowThePriorityBonusesInTypeOrder) {
    using B = KivoGameWonExpResult::BonusType;
    // Adds the bonuses in the order given and returns the resulting lines, so that a case can add
    // them in a different order from the one expected in the text.
    auto text = [](std::initializer_list<B> types) {
        KivoGameWonExpResult result(20);
        for (B t : types) result.AddBonus(t, 10);
        return KivoVictoryExperienceAnimation::GetBonusXPString(result);
    };
    const std::string first = KivoLocalization::Get(LocKey::Kivo(static_cast<int32_t>(0x0A186423u)));
    const std::string boost = KivoLocalization::Get(LocKey::Kivo(static_cast<int32_t>(0xAC8A462Bu)));
    EXPECT_EQ(text({B::FirstWinOfTheDay}), first + "\n");
    // The boost is added first but its line comes second, so the order follows the type and not
    // the time of adding. Each line, the last included, ends with a line break.
    EXPECT_EQ(text({B::XpBoost, B::FirstWinOfTheDay}), first + "\n" + boost + "\n");
    EXPECT_EQ(text({}), "");
    EXPECT_EQ(KivoVictoryExperienceAnimation::GetHeaderBonusText(B::None), 0);

    // A result without bonuses hides the label parent, and the next one, with a bonus, has to show
    // it again.
    KivoGameWonExpResult plain(20);
    experience->SetExperienceBonusText(&plain);
    EXPECT_FALSE(experience->xpBonusLabelParent->activeSelf());
    KivoGameWonExpResult bonus(20);
    bonus.AddBonus(B::FirstWinOfTheDay, 10);
    experience->SetExperienceBonusText(&bonus);
    EXPECT_TRUE(experience->xpBonusLabelParent->activeSelf());
    EXPECT_EQ(experience->xpBonusLabels[0]->text(), first + "\n");

    // Switching away and back shows that the player's clip follows the latest type and does not
    // stay at the long one.
    experience->SetClipType(KivoVictoryExperienceAnimation::ClipType::BonusLong);
    experience->SetClipType(KivoVictoryExperienceAnimation::ClipType::Standard);
    EXPECT_EQ(experience->victoryAnimation()->clip, experience->standardAnimationClip);
}

// Checks the share of its width that the ribbon may keep. From the ribbon's middle, the distance
// to the nearest seat edge, less a clearance of a fifth of that seat's width, is divided by the
// held half-width. The result is kept between the given minimum and 1.
TEST(BannerFit, TheRibbonNarrowsToPassBetweenTheSeatsBesideItsMiddleAndNoFurther) {
    // A ribbon 800 wide about x 500, 100 high; the clip holds it 4% larger, and seats keep a fifth of
    // their width clear beside them for their trick dots.
    const Rect ribbon(100, 300, 800, 100);
    // Half of the 800 width, enlarged by 4%, is 416; each partial share below is a free distance
    // from x 500 divided by this.
    const float held = 400 * 1.04f;
    struct Case {
        const char* what;
        std::vector<Rect> boxes;
        float share;
    };
    // In the first seat case the left box ends at 150 and keeps 30 clear, so the free distance is
    // 500 - 180 = 320; the right one mirrors it. A 200 wide seat ends at 200 and keeps 40, leaving
    // 260. The seat ending at 50 reaches 80 with its clearance, leaving 420, more than 416, so the
    // share is capped at 1. The row's cards overlap by 5 and must count as one group across the
    // middle; taken alone, the first would wrongly act as a seat.
    const std::vector<Case> cases = {
        {"nothing on the table", {}, 1},
        {"seats at both ends", {Rect(0, 280, 150, 150), Rect(850, 280, 150, 150)}, 320 / held},
        {"the nearer seat decides", {Rect(0, 280, 200, 150), Rect(850, 280, 150, 150)}, 260 / held},
        {"a hand across the middle is the lift's", {Rect(300, 250, 400, 100)}, 1},
        {"a row of cards across the middle, card by card",
         {Rect(330, 250, 100, 100), Rect(425, 250, 100, 100), Rect(520, 250, 100, 100)},
         1},
        {"cards apart on both sides are seats", {Rect(150, 250, 100, 100), Rect(750, 250, 100, 100)}, 230 / held},
        {"a seat above the ribbon's band", {Rect(0, 400, 150, 100)}, 1},
        {"a seat that the ribbon stops short of", {Rect(-100, 300, 150, 100)}, 1},
        {"seats too close keep it readable", {Rect(0, 300, 450, 100), Rect(550, 300, 450, 100)}, 0.45f},
    };
    // The minimum of 0.45 decides just the last case, where the seats with their 90 of clearance
    // reach past the middle and leave no room at all.
    for (const Case& c : cases)
        EXPECT_NEAR(KivoVictoryAnimation::ShareBetween(ribbon, c.boxes, 0.45f), c.share, 1e-4f) << c.what;
}

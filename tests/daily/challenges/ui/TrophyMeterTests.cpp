// The month meter from its real template: the crown count and bar, which stage is reached, greyed
// or decorated, what an animated change plays, the trophy-room badge, and where the month
// pictures come from.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "core/timers/KivoTimerManager.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/ui/trophies/KivoTrophyIcon.h"
#include "daily/challenges/ui/trophies/KivoTrophyMeterView.h"
#include "daily/challenges/ui/trophies/KivoTrophyMonthView.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoBadge.h"

namespace {
// Checks the trophy meter, built from its template, against a stub manager whose archives the
// tests fill with crowns. Crowns writes won days, then SetStateImmediate or AnimateState makes the
// meter count the month, with its second argument added to that count. An animated change moves
// the label at once, fills the bar over time, and then calls back and plays the clip of a newly
// reached stage. Nothing moves between calls unless Tick advances the timers and tweens by hand.
// The stub deal and manager exist to satisfy the abstract bases.
class MeterTestDeal : public KivoDealBase {
  public:
    MeterTestDeal() : KivoDealBase(Type::Daily, DateTime()) {}
    std::string GetAnalyticsNameForLayout() override { return "Test"; }
    KivoDeck* GetDeck() override { return nullptr; }
    std::optional<std::vector<KivoMoveData>> GetSolutionMoves() override { return std::nullopt; }
    int GetNumSolutionMoves() override { return 0; }
};

// The manager is abstract; the meter only reads its archives and flags.
class MeterTestManager : public KivoDailyChallengesManager {
    CORVANE_OBJECT(MeterTestManager, KivoDailyChallengesManager)
  public:
    // The parser result and date are ignored; each call gives a new stub deal.
    Shared<KivoDealBase> CreateDealFromParserResult(const KivoWinDealParserResult*, const DateTime&) override {
        return MakeShared<MeterTestDeal>();
    }
    ParamsDict GetDailyChallengeRequestParams(const KivoDailyChallengeRequestInfo&) override { return {}; }
    Shared<KivoDealBase> CreateGameDeal() override { return MakeShared<MeterTestDeal>(); }
    int GetCurrentDealTypeIndex() override { return 0; }
    int GetDealTypeIndexFromDeal(const KivoDealBase&) override { return 0; }
    std::string GetWinningDealsKey() override { return "MeterTestCache{0}"; }
    std::string GetWinningDealsCacheCountKey() override { return "MeterTestCacheCount"; }
    KivoWinningDealLeaderboardResults UpdateWinningDealResults(const Shared<KivoDealBase>&,
                                                               const KivoGameWonResult*) override {
        return KivoWinningDealLeaderboardResults(-1, -1, -1, -1);
    }
    void ReportWinningDealResults(const Shared<KivoDealBase>&, const KivoGameWonResult*) override {}
};
}  // namespace
// Stands at global scope, between the two halves of the unnamed namespace. The body is empty
// because the stub adds no fields of its own.
REFLECT(MeterTestManager) {}

namespace {
class TrophyMeterTest : public ::testing::Test {
  protected:
    // The tween manager has its first update before anything animates. The manager must exist
    // before the meter, since Init is given its archives, and the meter's badge and pictures also
    // follow flags set on the manager later.
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(540, 960);
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        manager = Node::Create("Daily")->AddComponent<MeterTestManager>();
        root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        meter = Instantiate<KivoTrophyMeterView>(Template::Load("daily/challenges/trophies/TrophyMeter"), root);
        ASSERT_NE(meter, nullptr);
        meter->Init(archives());
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
    // The archives belong to the manager, so what a test writes here is what the meter counts at
    // its next state change.
    KivoDailyChallengesArchives& archives() { return manager->archives(); }
    // Fills consecutive days, so a second call must start after the first to add crowns: ten from
    // day 1 and then ten from day 11 make twenty. The last day, firstDay + count - 1, has to exist
    // in the month.
    void Crowns(const DateTime& month, int count, int firstDay = 1) {
        for (int day = firstDay; day < firstDay + count; ++day)
            archives().SetDataForDay(DateTime(month.year(), month.month(), day),
                                     KivoDailyChallengeStatus::CompletedOnTime, 10, 100, 50);
    }
    void Tick(float seconds, float step = 1.0f / 60) {
        // The small tolerance stops float rounding from adding a step: thirty sixtieths may sum to
        // just under 0.5, and a plain comparison would then run a thirty-first.
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            const KivoTimeVals vals(step, step);
            timers->DoUpdate(vals);
            tweens->DoUpdate(vals);
        }
    }
    static KivoTrophyMonthView& View(const Ref<KivoTrophyIcon>& icon) { return *icon->trophyView; }
    bool Playing(const Ref<KivoTrophyIcon>& icon) { return icon->stateTransitionAnimation->isPlaying(); }

    KivoTweenManager* tweens = nullptr;
    KivoTimerManager* timers = nullptr;
    MeterTestManager* manager = nullptr;
    Node* root = nullptr;
    KivoTrophyMeterView* meter = nullptr;
};

// Bronze needs 10 crowns, silver 20 and gold every day of the month. With 20 in April, silver
// wears the wreath, bronze is shown plain but in full colour, and gold stays grey. Twenty-eight
// are enough for gold in February only because the month has 28 days.
TEST_F(TrophyMeterTest, TheHighestStageReachedIsDecoratedAndTheOthersGreyedUntilReached) {
    struct Case {
        DateTime month;
        int crowns;
        KivoDailyChallengeTrophyType decorated;
        std::vector<bool> disabled;  // bronze, silver, gold
    };
    using T = KivoDailyChallengeTrophyType;
    const std::vector<Case> cases = {{DateTime(2025, 2, 1), 28, T::Gold, {false, false, false}},
                                     {DateTime(2025, 4, 1), 20, T::Silver, {false, false, true}},
                                     {DateTime(2025, 5, 1), 15, T::Bronze, {false, true, true}},
                                     {DateTime(2025, 6, 1), 9, T::None, {true, true, true}}};
    for (const Case& c : cases) {
        // Each row has a month of its own, so crowns stored for earlier rows do not enter its
        // count.
        Crowns(c.month, c.crowns);
        meter->SetStateImmediate(c.month, 0);
        const std::string where = c.month.ToString("yyyy-MM");
        const int days = DateTime::DaysInMonth(c.month.year(), c.month.month());
        EXPECT_EQ(meter->crownCountLabel->text(), std::to_string(c.crowns) + "/" + std::to_string(days)) << where;
        EXPECT_FLOAT_EQ(meter->progressBar->value(), static_cast<float>(c.crowns) / days) << where;
        int i = 0;
        // The icons are visited as bronze, silver, gold, the order of the disabled list that i
        // indexes.
        meter->ForEachTrophyIcon([&](KivoTrophyIcon& icon) {
            KivoTrophyMonthView& view = *icon.trophyView;
            // In the row for None no icon's type matches, so no wreath may show.
            EXPECT_EQ(view.wreathVisible(), icon.trophyType == c.decorated) << where << " " << i;
            EXPECT_EQ(view.isDisabled(), c.disabled[static_cast<size_t>(i)]) << where << " " << i;
            EXPECT_EQ(view.trophyColor(), KivoTrophyMonthView::ConvertTrophyTypeToViewType(icon.trophyType));
            // Greyed and shrunk by the disabled scale from the template's own scale.
            const float scale = view.transform().localScale().x;
            // The same icons serve every row, and gold is greyed in three rows running. The scale
            // must be worked out from the template's 0.62 each time; multiplying the current scale
            // would shrink it further with every month.
            EXPECT_NEAR(scale, c.disabled[static_cast<size_t>(i)] ? 0.62f * view.disabledScale.x : 0.62f, 1e-4f)
                << where << " " << i;
            EXPECT_EQ(view.trophyMain->color(),
                      c.disabled[static_cast<size_t>(i)] ? view.disabledTint : Color::white());
            ++i;
        });
        EXPECT_EQ(i, 3);
        // Gold's requirement follows the month shown, 28, 30, 31 and 30 here, while the other two
        // are fixed.
        EXPECT_EQ(meter->goldTrophyIcon->crownRequirementLabel->text(), std::to_string(days)) << where;
        EXPECT_EQ(meter->silverTrophyIcon->crownRequirementLabel->text(), "20");
        EXPECT_EQ(meter->bronzeTrophyIcon->crownRequirementLabel->text(), "10");
    }
}

TEST_F(TrophyMeterTest, AMonthWithoutCrownsHidesTheFillAndTheModifierShowsTheMonthBeforeItsLastCrown) {
    const DateTime march(2025, 3, 1);
    meter->SetStateImmediate(march, 0);
    EXPECT_FALSE(meter->progressBar->fillRect->node().activeSelf());
    EXPECT_EQ(meter->crownCountLabel->text(), "0/31");
    Crowns(march, 1);
    // One crown is stored and the modifier takes it off again, so the meter shows zero and an
    // empty bar; the archive itself is unchanged.
    meter->SetStateImmediate(march, -1);
    EXPECT_FALSE(meter->progressBar->fillRect->node().activeSelf());
    meter->SetStateImmediate(march, 0);
    EXPECT_TRUE(meter->progressBar->fillRect->node().activeSelf());
    EXPECT_EQ(meter->crownCountLabel->text(), "1/31");
}

// Bronze is reached by the step from 9 to 10. The step from 10 to 11 crosses no stage, so it still
// completes but starts no clip.
TEST_F(TrophyMeterTest, ReachingBronzeAnimatedPlaysItsClipOnceAndAnotherCrownPlaysNothing) {
    const DateTime march(2025, 3, 1);
    Crowns(march, 10);
    // The modifier holds back the tenth crown, which gives the animation a state to start from:
    // nine crowns and no bronze.
    meter->SetStateImmediate(march, -1);
    EXPECT_EQ(meter->crownCountLabel->text(), "9/31");
    EXPECT_FALSE(View(meter->bronzeTrophyIcon).wreathVisible());

    int completed = 0;
    meter->AnimateState(march, 0, {meter, [&] { ++completed; }});
    EXPECT_EQ(meter->crownCountLabel->text(), "10/31") << "the label moves at once";
    // Half a second is still inside the bar's movement, so neither the callback nor the clip may
    // have come yet.
    Tick(0.5f);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(Playing(meter->bronzeTrophyIcon));
    // At 0.8 s in total the bar has arrived. The callback, the clip and the wreath all wait for
    // that moment.
    Tick(0.3f);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(meter->progressBar->value(), 10.0f / 31, 1e-4f);
    EXPECT_TRUE(Playing(meter->bronzeTrophyIcon));
    EXPECT_FALSE(Playing(meter->silverTrophyIcon));
    EXPECT_TRUE(View(meter->bronzeTrophyIcon).wreathVisible());

    EXPECT_LE(meter->bronzeTrophyIcon->stateTransitionAnimation->clip->length(), 1.0f) << "a short clip";
    // Stopped by hand, so that a playing clip after the next crown could only mean that it was
    // started again.
    meter->bronzeTrophyIcon->stateTransitionAnimation->Stop();
    Crowns(march, 1, 11);
    meter->AnimateState(march, 0, {meter, [&] { ++completed; }});
    // Eight tenths of a second is again enough for the bar, so the second completion shows that
    // the silence of the clips is not mere waiting.
    Tick(0.8f);
    EXPECT_EQ(completed, 2);
    meter->ForEachTrophyIcon([&](KivoTrophyIcon& icon) { EXPECT_FALSE(icon.stateTransitionAnimation->isPlaying()); });
}

TEST_F(TrophyMeterTest, AMeterWithoutABarCompletesAtOnce) {
    Destroy(&meter->progressBar->node());
    // Destruction takes effect at the end of the frame; only then does the meter's reference to
    // the bar read as empty, which the next line confirms.
    SceneManager::instance().EndOfFrame();
    ASSERT_FALSE(meter->progressBar);
    const DateTime march(2025, 3, 1);
    Crowns(march, 10);
    int completed = 0;
    meter->AnimateState(march, 0, {meter, [&] { ++completed; }});
    // No Tick has run: with no bar to wait for, the callback and the clip come within the call
    // itself.
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(Playing(meter->bronzeTrophyIcon));
    // Without a bar the crown flies to the meter's crown.
    EXPECT_EQ(meter->GetParticleEffectTargetPosition(), meter->crownIcon->transform().position());
}

TEST_F(TrophyMeterTest, TheParticlesAimAtTheRightEdgeOfTheFill) {
    const DateTime march(2025, 3, 1);
    Crowns(march, 15);
    meter->SetStateImmediate(march, 0);
    // Layout is brought up to date first, otherwise the corners could still be those from before
    // the state change.
    Canvas::ForceUpdateCanvases();
    const auto corners = meter->progressBar->fillRect->GetWorldCorners();
    const Vector3 target = meter->GetParticleEffectTargetPosition();
    EXPECT_NEAR(target.x, corners[2].x, 1e-3f);
    // The fill must have some width, or its left and right edges would coincide and the check
    // above could not tell them apart.
    EXPECT_GT(target.x, corners[0].x);
    EXPECT_NEAR(target.y, meter->progressBar->fillRect->position().y, 1e-3f);
}

// No trophy gives no badge, ten crowns bring it, and the manager's flag takes it away. Silver,
// reached later, does not bring it back while the flag is set.
TEST_F(TrophyMeterTest, TheBadgeShowsFromTheFirstTrophyUntilTheRoomIsSeen) {
    const DateTime march(2025, 3, 1);
    meter->SetStateImmediate(march, 0);
    EXPECT_FALSE(meter->buttonBadge);
    Crowns(march, 10);
    meter->UpdateButtonBadge();
    ASSERT_TRUE(meter->buttonBadge);
    // Kept only to compare addresses: a second update with nothing changed must keep the badge it
    // has and not build another.
    KivoBadge* first = meter->buttonBadge.get();
    meter->UpdateButtonBadge();
    EXPECT_EQ(meter->buttonBadge.get(), first) << "one badge, kept";
    manager->hasViewedFirstTrophy = true;
    meter->UpdateButtonBadge();
    EXPECT_FALSE(meter->buttonBadge);
    Crowns(march, 10, 11);
    meter->SetStateImmediate(march, 0);
    EXPECT_FALSE(meter->buttonBadge) << "gone for good";
}

// The two targets treat a second callback differently: the tap area replaces the first, while the
// button adds to it. One press of the button therefore runs both, 1 + 10 = 11.
TEST_F(TrophyMeterTest, ATapOnTheMeterOrItsButtonRunsTheCallback) {
    int taps = 0;
    meter->SetInteractionCallback({meter, [&] { ++taps; }});
    meter->SetInteractionCallback({meter, [&] { taps += 10; }});
    EXPECT_EQ(meter->clickableArea->Count(EventTrigger::Kind::PointerClick), 1u) << "a new callback replaces the tap's";
    meter->trophyRoomButton->onClick.Invoke();
    EXPECT_EQ(taps, 11) << "the button keeps every listener";
}

TEST_F(TrophyMeterTest, WithoutSeasonalIconsEveryMonthLoadsTheDefaultPictures) {
    KivoTrophyMonthView& view = View(meter->goldTrophyIcon);
    for (int m = 1; m <= 12; ++m) {
        // The third argument turns the decoration on; with false, further down, the wreath and the
        // crown are disabled.
        view.LoadTrophy(static_cast<Month>(m), KivoTrophyMonthView::TrophyType::Gold, true, false);
        EXPECT_EQ(view.loadedMonth(), static_cast<Month>(m));
        EXPECT_EQ(view.GetRelativeAssetBundlePathForCurrentMonth(), "daily_trophies_def");
        EXPECT_EQ(KivoTrophyMonthView::GetMonthFoldername(static_cast<Month>(m)), "Default");
        ASSERT_TRUE(view.trophyMain->sprite());
        // The count stays at four through all twelve months; it would grow if an earlier month's
        // pictures were kept.
        EXPECT_EQ(view.loadedAssets.size(), 4u) << "the cup, both wreath halves and the crown, the last month's let go";
    }
    // The metal comes from the material put on the picture, so the cup and the wreath have to
    // carry the same one.
    EXPECT_EQ(view.trophyMain->material(), view.data->goldMaterial);
    EXPECT_EQ(view.wreathLeft->material(), view.data->goldMaterial);
    view.LoadTrophy(Month::December, KivoTrophyMonthView::TrophyType::Bronze, false, false);
    EXPECT_EQ(view.trophyMain->material(), view.data->bronzeMaterial);
    // The decoration is hidden by disabling the image components, so enabled is checked here and
    // not the node's active state.
    EXPECT_FALSE(view.wreathLeft->enabled());
    EXPECT_FALSE(view.crownTop->enabled());

    // The flag is read when a name is asked for, so it takes effect without a new Init, even in
    // the static folder lookup, which has no view to ask.
    manager->useSeasonalTrophyIcons = true;
    EXPECT_EQ(view.GetTrophyImageMonthAbbreviation(Month::March), "mar");
    EXPECT_EQ(KivoTrophyMonthView::GetMonthFoldername(Month::September), "September");
}

TEST_F(TrophyMeterTest, ConversionsKeepTheThreeMetalsAndLogAnythingElse) {
    using V = KivoTrophyMonthView::TrophyType;
    EXPECT_EQ(KivoTrophyMonthView::ConvertTrophyTypeToViewType(KivoDailyChallengeTrophyType::Bronze), V::Bronze);
    EXPECT_EQ(KivoTrophyMonthView::ConvertTrophyTypeToViewType(KivoDailyChallengeTrophyType::Gold), V::Gold);
    EXPECT_EQ(KivoTrophyMonthView::ConvertTrophyImageToViewTime(TrophyImages::Bronze), V::Bronze);
    EXPECT_EQ(KivoTrophyMonthView::ConvertTrophyImageToViewTime(TrophyImages::Silver), V::Silver);
    EXPECT_EQ(KivoTrophyMonthView::ConvertTrophyImageToViewTime(TrophyImages::Gold), V::Gold);
    EXPECT_EQ(KivoTrophyMonthView::GetNameForTrophyType(V::Silver), "Silver");
    {
        // Two messages for two calls: the failed conversion logs the first and gives Invalid, and
        // asking for the name of Invalid logs the second and gives an empty string.
        ExpectErrors errors({"Unable to convert KivoDailyChallengeTrophyType 1", "Unable to get localization key"});
        EXPECT_EQ(KivoTrophyMonthView::ConvertTrophyImageToViewTime(TrophyImages::SelectedNone), V::Invalid);
        EXPECT_EQ(KivoTrophyMonthView::GetNameForTrophyType(V::Invalid), "");
    }
    {
        ExpectErrors errors("Unable to load asset, asset path is empty");
        KivoTrophyMonthView& view = View(meter->bronzeTrophyIcon);
        // An empty path must leave the image as it was, so the sprite is held here for comparison
        // after the call.
        const Shared<Sprite> before = view.trophyMain->sprite();
        view.LoadSpriteIntoUIImage(*view.trophyMain, "");
        EXPECT_EQ(view.trophyMain->sprite(), before);
    }
    {
        // The seasonal flag is off in this test, so the name is looked up in the Default folder of
        // the default bundle, and the error names both.
        ExpectErrors errors("Unable to load asset: Default/img_trophy_none out of asset bundle daily_trophies_def");
        KivoTrophyMonthView& view = View(meter->bronzeTrophyIcon);
        view.LoadSpriteIntoUIImage(*view.trophyMain, "img_trophy_none");
    }
}
}  // namespace

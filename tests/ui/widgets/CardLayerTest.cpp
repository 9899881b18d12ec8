#include "WidgetTestKit.h"
#include "engine/ui/Image.h"
#include "ui/widgets/cardlayer/TavoCardLayerHelpers.h"

namespace {
class CardLayerTest : public WidgetTest {
  protected:
    // Segments fill in the order they are added. An empty weight list gives them equal shares.
    TavoMultiPathFill* Fill(int segments, std::vector<float> weights) {
        RectTransform* rt = Rt("Fill");
        auto* fill = rt->node().AddComponent<TavoMultiPathFill>();
        for (int i = 0; i < segments; ++i) {
            auto* image = Rt("Segment", &rt->node())->node().AddComponent<Image>();
            fill->fillPaths.emplace_back(image);
        }
        fill->weightedPaths = std::move(weights);
        return fill;
    }
    float Amount(TavoMultiPathFill* f, int i) { return f->fillPaths[static_cast<size_t>(i)]->fillAmount(); }
};

TEST_F(CardLayerTest, FillSharesTheValueAcrossWeightedSegments) {
    auto* even = Fill(3, {});
    // Half of three equal segments is 1.5 segments: one full, one half full, one empty.
    even->SetFillValue(0.5f);
    EXPECT_FLOAT_EQ(Amount(even, 0), 1);
    EXPECT_FLOAT_EQ(Amount(even, 1), 0.5f);
    EXPECT_FLOAT_EQ(Amount(even, 2), 0);
    // The highest filled path is the last one with something in it, here the half-full one.
    EXPECT_EQ(even->highestFilledPath.get(), even->fillPaths[1].get());

    auto* weighted = Fill(2, {1, 3});
    // The weights add up to 4, so half is 2. The first segment takes 1, and the remaining 1 fills
    // a third of the segment of weight 3.
    weighted->SetFillValue(0.5f);
    EXPECT_FLOAT_EQ(Amount(weighted, 0), 1);
    EXPECT_NEAR(Amount(weighted, 1), 1 / 3.0f, 1e-6f);

    auto* zero = Fill(3, {1, 0, 1});
    // The weights add up to 2, so 0.75 gives 1.5. The first segment takes 1 and the last gets the
    // other 0.5.
    zero->SetFillValue(0.75f);
    EXPECT_FLOAT_EQ(Amount(zero, 1), 1);  // weightless: shown full, takes no length
    EXPECT_FLOAT_EQ(Amount(zero, 2), 0.5f);
}

struct Tracker : TavoIWidgetTracker, TavoIWidgetTrackerToggleable {
    // This is a running balance and not a flag, so a double subscription shows as 2 and a stray
    // unsubscribe as -1.
    int subscribed = 0;
    bool visible = true;
    void Subscribe() override { ++subscribed; }
    void Unsubscribe() override { --subscribed; }
    std::string GetLocationStringKey() override { return "seat"; }
    void Clear() override {}
    void SetVisibility(bool v) override { visible = v; }
    void SetInteractable(bool) override {}
};

TEST_F(CardLayerTest, AnchorSubscribesOnlyItsCurrentTrackerAfterItsFirstUpdate) {
    auto* anchor = Rt("Anchor")->node().AddComponent<TavoMultiTrackerWidgetUIAnchor>();
    // Both live on the stack while the anchor is given their addresses, and both are removed from
    // it before the test ends.
    Tracker a, b;
    // Until the first update, a pushed tracker is just remembered.
    anchor->PushTracker(&a);
    EXPECT_EQ(a.subscribed, 0);
    anchor->DoFirstUpdate();
    EXPECT_EQ(a.subscribed, 1);
    anchor->SetTrackerVisibility(false);
    // The newest tracker becomes the current one. The anchor unsubscribes the old one, and passes
    // the visibility set earlier on to the new one.
    anchor->PushTracker(&b);
    EXPECT_EQ(a.subscribed, 0);
    EXPECT_EQ(b.subscribed, 1);
    EXPECT_FALSE(b.visible);
    EXPECT_TRUE(anchor->RemoveTracker(&a));  // not current: subscriptions untouched
    EXPECT_EQ(b.subscribed, 1);
    // The tracker is already gone, so there is nothing to remove.
    EXPECT_FALSE(anchor->RemoveTracker(&a));
    EXPECT_TRUE(anchor->RemoveTracker(&b));
    EXPECT_EQ(b.subscribed, 0);
}
}  // namespace

#include "core/app/KivoGameManagerBase.h"
#include "engine/scene/Resources.h"
#include "ui/widgets/skeleton/TavoSkeletonControllers.h"

namespace {
// Records how long each caller asks for the full frame rate.
class HoldingGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(HoldingGameManager, KivoGameManagerBase)
  public:
    std::vector<float> holds;
    KivoGameLogic* gameLogicBase() const override { return nullptr; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
    // Requests are kept in call order, so the latest one can be read from the back.
    void ResetFrameRateLimiterTimer(float seconds) override { holds.push_back(seconds); }
};
}  // namespace
REFLECT(HoldingGameManager) {}

namespace {
// The skin and animation names must match those given to the curtain below. Both animations last
// 0.5 s, which the steps and holds in the test build on.
constexpr const char* kDrapes = R"(<Skeleton>
  <Bone name="root"/>
  <Skin name="portrait"/><Skin name="landscape"/>
  <Animation name="close" duration="0.5"/>
  <Animation name="open" duration="0.5"/>
</Skeleton>)";

TEST_F(CardLayerTest, CurtainFitsItsContainerAndReportsHowItsAnimationsEnded) {
    // The skeleton is registered under the path the asset refers to, so no file is needed.
    Resources::Add("test/drapes", SkeletonData::Parse(kDrapes, "drapes.skeleton"));
    auto asset = DataAsset::Create<TavoSkeletonDataAsset>();
    asset->skeletonPath = "test/drapes";
    // The holder is taller than wide, which selects the portrait skin, and its size brings the
    // curtain's scale to 0.5.
    RectTransform* holder = Rt("Holder", nullptr, {1366, 2732});
    RectTransform* rt = Rt("Curtain", &holder->node());
    auto* graphic = rt->node().AddComponent<TavoSkeletonGraphic>();
    graphic->AssignSkeleton(asset, "");
    rt->node().AddComponent<TavoSkeletonGraphicController>();
    auto* curtain = rt->node().AddComponent<TavoCurtainTransitionView>();
    curtain->closeAnimation = "close";
    curtain->openAnimation = "open";
    curtain->portraitSkin = "portrait";
    curtain->landscapeSkin = "landscape";
    Frame();
    EXPECT_NEAR(rt->localScale().x, 0.5f, 1e-6f);
    EXPECT_EQ(graphic->skeleton()->skin()->name, "portrait");
    // The curtain is never handed this manager; it finds it when an animation starts.
    auto* game = Node::Create("Game")->AddComponent<HoldingGameManager>();

    std::vector<bool> closed;
    curtain->CloseCurtain(TavoCurtainTransitionView::OnCurtain::Unowned([&](bool i) { closed.push_back(i); }));
    // A close that calls back keeps the full rate through the hold that follows it.
    EXPECT_EQ(game->holds, std::vector<float>{0.75f});
    // A step of 0.6 s passes the 0.5 s end of the animation. The callback's false means that it
    // ended without interruption.
    graphic->Step(0.6f);
    EXPECT_EQ(closed, std::vector<bool>{false});
    // This close has not finished when the open starts, so its callback gets true.
    curtain->CloseCurtain(TavoCurtainTransitionView::OnCurtain::Unowned([&](bool i) { closed.push_back(i); }));
    curtain->OpenCurtain({});  // interrupts the close
    EXPECT_EQ(closed, (std::vector<bool>{false, true}));
    // The open has no callback, so it asks for the bare 0.5 s of its animation. The close with a
    // callback asked for 0.75 s.
    EXPECT_EQ(game->holds.back(), 0.5f);
    graphic->Step(0.6f);
    EXPECT_FALSE(rt->node().activeSelf());  // hidden once open
}
}  // namespace

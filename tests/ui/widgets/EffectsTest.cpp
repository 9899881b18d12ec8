/*
 * Checks the image flasher and the two toggleable containers by advancing the tween manager by
 * hand. Tick moves tweens alone, while Frame runs the scene, so a test can place a tween at an
 * exact point in its cycle. A new tween is first taken in by a zero-length Tick, and after that
 * the time steps count in full. The flasher tests read colours from the material that the image
 * currently uses, and the container tests read anchors, alpha and the number of completion
 * callbacks.
 */
#include "WidgetTestKit.h"
#include "engine/base/StaticReset.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/scene/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "ui/tweens/KivoColorTweener.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/widgets/effects/KivoImageFlasher.h"
#include "ui/widgets/effects/KivoToggleableContainers.h"

namespace {
class EffectsTest : public WidgetTest {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        WidgetTest::SetUp();
        Resources::SetRoots({SourcePath("content").string()});
        manager = Node::Create("tweens")->AddComponent<KivoTweenManager>();
    }
    void TearDown() override {
        WidgetTest::TearDown();
        StaticReset::RunAll();
    }
    void Tick(float dt) { manager->DoUpdate(KivoTimeVals(dt, dt)); }
    // The flasher is fully wired but idle until SetFlashing is called. The material can be
    // replaced to try one that lacks the needed properties.
    KivoImageFlasher* Flasher(const char* material = "ui/widgets/Flash") {
        RectTransform* rt = Rt("Play");
        auto* f = rt->node().AddComponent<KivoImageFlasher>();
        f->graphic = rt->node().AddComponent<Image>();
        f->materialWithColorAddAndTint = Resources::Load<Material>(material);
        return f;
    }
    Color Shown(KivoImageFlasher* f, std::string_view property) { return f->graphic->material()->GetColor(property); }
    KivoTweenManager* manager = nullptr;
};

TEST_F(EffectsTest, FlashEaseRisesFallsAndRests) {
    struct Case {
        float t, f, want;
    };
    // The first number is the peak's place in the cycle and the second is the progress, while
    // FlashEase takes them the other way round. The curve rises to 1 at the peak, is back at 0
    // after twice that, and then rests. With a peak at 0.5, progress 0.99 gives (1 - 0.99) / 0.5 =
    // 0.02.
    for (Case c : {Case{0.25f, 0.25f, 1}, Case{0.25f, 0.125f, 0.5f}, Case{0.25f, 0.5f, 0}, Case{0.25f, 0.75f, 0},
                   Case{0.5f, 0.5f, 1}, Case{0.5f, 0.99f, 0.02f}})
        EXPECT_NEAR(KivoImageFlasher::FlashEase(c.f, c.t), c.want, 1e-4f) << c.t << " " << c.f;
}

TEST_F(EffectsTest, FlasherPulsesItsOwnMaterialAndResetsWhenSwitchedOff) {
    KivoImageFlasher* f = Flasher();
    f->SetFlashing(true, 0.5f, 1.0f, 0.25f, false, KivoTweenerBase::NO_RUNTIME_LIMIT);
    ASSERT_TRUE(f->isFlashing());
    // The image gets its own material instance, so a flash does not colour other users of the
    // shared one.
    EXPECT_NE(f->graphic->material().get(), f->materialWithColorAddAndTint.get());
    auto running = f->flashTweener;
    Tick(0);  // taken in by the manager
    Tick(0.25f);
    EXPECT_NEAR(Shown(f, "_ColorAdd").r, 0.5f, 1e-3f);  // the peak, at a quarter of the cycle
    // A second call while flashing keeps the running tweener instead of starting another.
    f->SetFlashing(true, 1.0f, 3.0f, 0.5f, false, KivoTweenerBase::NO_RUNTIME_LIMIT);
    EXPECT_EQ(f->flashTweener.get(), running.get());
    // The cycle is now at 0.55 s. Under the first settings that is past the fall at 0.5 s, hence
    // 0. The new 3 s cycle would be at 0.18 and lit, so the new values do not affect the cycle
    // already running.
    Tick(0.3f);
    EXPECT_NEAR(Shown(f, "_ColorAdd").r, 0, 1e-3f);  // resting
    f->SetFlashing(false, 0, 0, 0, false, 0);
    EXPECT_FALSE(f->isFlashing());
    // Zero leaves a colour unchanged when added, and white does so when multiplied. That is why
    // the two modes reset to different values.
    EXPECT_EQ(Shown(f, "_ColorAdd"), Color(0, 0, 0, 0));

    f->colorModificationType = KivoImageFlasher::ColorModificationType::Multiply;
    f->SetFlashing(true, 1, 1, 0.25f, false, KivoTweenerBase::NO_RUNTIME_LIMIT);
    f->SetFlashing(false, 0, 0, 0, false, 0);
    EXPECT_EQ(Shown(f, "_ColorTint"), Color(1, 1, 1, 1));
}

TEST_F(EffectsTest, AFlasherThatGoesStopsItsFlash) {
    KivoImageFlasher* f = Flasher();
    f->SetFlashing(true, 1, 1, 0.25f, true, KivoTweenerBase::NO_RUNTIME_LIMIT);
    // A weak pointer does not keep the tweener alive, so it expires once the flasher and the
    // manager have both let go.
    std::weak_ptr<KivoTweenerBase> flash = f->flashTweener.std();
    Tick(0);
    Tick(0.5f);
    ASSERT_TRUE(manager->AreBlockFrameRateTweenersActive());
    Destroy(&f->node());
    Frame();
    // The flash was at 0.5 s of a 1 s cycle. These two ticks would carry it past the end, where a
    // flash without a runtime limit would start again.
    Tick(0.5f);
    Tick(0.5f);
    // Nothing shows it: it no longer loops on, nor keeps the frame rate up.
    EXPECT_FALSE(manager->AreBlockFrameRateTweenersActive());
    EXPECT_TRUE(flash.expired());
}

TEST_F(EffectsTest, FlasherNamesWhatItsMaterialLacks) {
    // This material has no _ColorAdd, and the flasher refuses to start with it instead of running
    // without effect.
    KivoImageFlasher* f = Flasher("Materials/CardAtlasMaker");
    ExpectErrors e{"material needs to have a _ColorAdd property"};
    f->SetFlashing(true, 1, 1, 0.25f, false, KivoTweenerBase::NO_RUNTIME_LIMIT);
    EXPECT_FALSE(f->isFlashing());
}

TEST_F(EffectsTest, AnchorContainerSlidesByItsOwnHeightAndResumesMidway) {
    RectTransform* parent = Rt("Header", nullptr, {400, 400});
    RectTransform* panel = Rt("Panel", &parent->node(), {0, 0});
    // The panel covers the top quarter of its parent, so hiding it means moving its anchors up by
    // 0.25.
    panel->setAnchors({0, 0.75f}, {1, 1});
    auto* c = panel->node().AddComponent<KivoToggleableAnchorContainer>();
    auto* group = panel->node().AddComponent<CanvasGroup>();
    c->fadeCanvasGroup = group;
    // With linear easing, half the time is also half the way.
    c->toggleEasing = KivoTweenerBase::TweenEasing::Linear;
    c->toggleAnimationDuration = 1;

    int done = 0;
    auto count = KivoToggleableContainerBase::Callback::Unowned([&] { ++done; });
    c->SetVisibility(true, true, count);  // already shown: at once, nothing started
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(c->toggleTweener);

    c->SetVisibility(false, true, count);
    Tick(0);
    Tick(0.5f);
    EXPECT_NEAR(c->shownProgress, 0.5f, 1e-4f);
    // Half of the 0.25 travel is 0.125.
    EXPECT_NEAR(panel->anchorMin().y, 0.75f + 0.125f, 1e-4f);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-4f);
    // Turning back halfway starts from the current position, so the 0.5 s below is enough to be
    // fully shown again.
    c->SetVisibility(true, true, count);
    Tick(0);
    Tick(0.5f);
    EXPECT_NEAR(c->shownProgress, 1, 1e-4f);
    Tick(0.1f);
    // One call came from the request that changed nothing and one from showing again.
    EXPECT_EQ(done, 2);  // the interrupted hide never reports
    EXPECT_NEAR(panel->anchorMax().y, 1, 1e-4f);

    c->SetVisibility(false, false, count);
    // Without animation the panel is at its hidden place on return: 0.75 + 0.25 = 1.
    EXPECT_NEAR(panel->anchorMin().y, 1, 1e-4f);
    EXPECT_EQ(group->alpha(), 0);
    EXPECT_EQ(done, 3);
}

TEST_F(EffectsTest, ContainerMovesAtOnceWithoutAnimationTime) {
    RectTransform* parent = Rt("Holder", nullptr, {400, 400});
    RectTransform* panel = Rt("Panel", &parent->node(), {100, 100});
    auto* c = panel->node().AddComponent<KivoToggleableContainer>();
    // A duration this short counts as none. Although animation is requested, the container is
    // hidden and reports before SetVisibility returns, and no position tween is made.
    c->toggleAnimationDuration = 0.001f;
    auto* group = panel->node().AddComponent<CanvasGroup>();
    c->fadeCanvasGroup = group;
    int done = 0;
    c->SetVisibility(false, true, KivoToggleableContainerBase::Callback::Unowned([&] { ++done; }));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(c->isShowing());
    EXPECT_EQ(group->alpha(), 0);
    EXPECT_FALSE(c->posTweener);
}
}  // namespace

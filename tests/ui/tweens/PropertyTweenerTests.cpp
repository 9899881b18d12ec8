/*
 * Covers the tweeners that write one kind of value each: positions, scales, rotations, alphas,
 * colours, layout sizes and label texts. Those that need time are started and moved by Tick, where
 * the first tick only joins them and later ones advance them; the last test calls SampleTween
 * directly and needs no manager. Several tests also follow the pool, through which a tweener is
 * fetched, reset on leaving and handed out again.
 */
#include "TweenTestSupport.h"

#include "engine/render/Mesh.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutElement.h"
#include "ui/tweens/KivoColorTweener.h"

namespace {

using Easing = KivoTweenerBase::TweenEasing;

TEST_F(TweenTest, VectorTweensOvershootWithTheEasingWhileFloatTweensStayInRange) {
    Node* node = Node::Create("card");
    auto* group = node->AddComponent<CanvasGroup>();
    // BackOut goes past 1 on its way: at half time it gives about 1.088, which puts x near 10.88
    // before it settles on 10.
    auto move = KivoPositionTweener::GetPooledTween(Vector3(), Vector3(10, 0, 0), Ref<Transform>(&node->transform()),
                                                    false, 1, 0, Easing::BackOut);
    auto fade = KivoCanvasGroupAlphaTweener::GetPooledTween(0, 1, Ref<CanvasGroup>(group), 1, 0, Easing::BackOut);
    auto tint = KivoColorTweener::GetPooledTween(Color(0, 0, 0, 0), Color(1, 1, 1, 1), 1, 0, Easing::BackOut);
    move->Start();
    fade->Start();
    tint->Start();
    float maxX = 0, maxAlpha = 0, maxRed = 0;
    // This tick moves nothing. The twelve that follow add up to 1.2 s and so carry all three 1 s
    // tweens past their end.
    Tick(0.1f);
    for (int i = 0; i < 12; ++i) {
        Tick(0.1f);
        maxX = std::max(maxX, node->transform().localPosition().x);
        maxAlpha = std::max(maxAlpha, group->alpha());
        maxRed = std::max(maxRed, tint->value().r);
    }
    EXPECT_GT(maxX, 10.0f);
    // The comparison can be exact because the last sample is taken at factor 1, where BackOut
    // gives exactly 1.
    EXPECT_EQ(node->transform().localPosition().x, 10.0f);
    EXPECT_LE(maxAlpha, 1.0f);
    EXPECT_LE(maxRed, 1.0f);
}

TEST_F(TweenTest, ScaleIgnoresTheWorldFlagAndANewEndChangesThePathAtOnce) {
    Node* parent = Node::Create("parent");
    // With a parent scale of 2 the two readings of the world flag differ: half way from 1 to 3 is
    // a local scale of 2, while a world scale of 2 would need a local scale of 1.
    parent->transform().setLocalScale(Vector3(2, 2, 2));
    Node* child = Node::Create("child", parent);
    auto scale =
        MakeShared<KivoScaleTweener>(Vector3(1, 1, 1), Vector3(3, 3, 3), Ref<Transform>(&child->transform()), true, 1);
    scale->Start();
    Tick(0.1f);
    Tick(0.5f);
    EXPECT_NEAR(child->transform().localScale().x, 2.0f, 1e-5f);
    // The start stays 1, so the delta becomes 4 and the next tick, at factor 0.75, gives 1 + 4 *
    // 0.75 = 4. With the old delta of 2 it would be 2.5.
    scale->setTo(Vector3(5, 5, 5));
    EXPECT_EQ(scale->deltaPos(), Vector3(4, 4, 4));
    Tick(0.25f);
    EXPECT_NEAR(child->transform().localScale().x, 4.0f, 1e-5f);
}

TEST_F(TweenTest, RotationInterpolatesEulerAnglesUnlessSwitchedBeforeStart) {
    Node* node = Node::Create("card");
    auto spin =
        MakeShared<KivoRotationTweener>(Vector3(0, 0, 10), Vector3(0, 0, 350), Ref<Transform>(&node->transform()));
    spin->Start();
    Tick(0.1f);
    Tick(0.5f);
    // Each angle is interpolated as a number, so half way between 10 and 350 is 180, the long way
    // round.
    EXPECT_NEAR(spin->value().z, 180.0f, 1e-3f);
    spin->SetQuaternionInterpolationEnabled(true);  // started: no effect
    EXPECT_FALSE(spin->useQuaternionInterpolation);

    auto quat =
        MakeShared<KivoRotationTweener>(Vector3(0, 0, 10), Vector3(0, 0, 350), Ref<Transform>(&node->transform()));
    quat->SetQuaternionInterpolationEnabled(true);
    quat->Start();
    Tick(0.1f);
    Tick(0.5f);
    // The short way round passes 0, not 180.
    float z = quat->value().z;
    // Half way between 10 and -10 degrees is 0, but rounding may put the angle just below 360
    // instead, so both sides of the wrap are accepted.
    EXPECT_TRUE(z < 1e-2f || z > 359.99f) << z;
}

TEST_F(TweenTest, PooledTweenersLoseTargetAndCallbacksOnLeavingExceptRotation) {
    Node* node = Node::Create("card");
    Ref<Transform> t(&node->transform());
    int done = 0;
    auto move = KivoPositionTweener::GetPooledTween(Vector3(), Vector3(1, 0, 0), t, false, 0.1f, 0, Easing::Linear,
                                                    Count(done));
    auto turn = KivoRotationTweener::GetPooledTween(Vector3(), Vector3(0, 0, 90), t, false, 0.1f, 0, Easing::Linear,
                                                    Count(done));
    EXPECT_TRUE(move->wasFetchedFromPool());
    // Although it comes from GetPooledTween as well, the rotation tweener is not marked as pooled,
    // which is why it keeps its state after leaving.
    EXPECT_FALSE(turn->wasFetchedFromPool());
    move->Start();
    turn->Start();
    // The first tick joins, the second completes the 0.1 s run, and the third carries out the
    // leave, in which the pooled tweener is reset.
    for (int i = 0; i < 4; ++i) Tick(0.1f);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(move->target());
    EXPECT_TRUE(turn->target());
    // The object is still usable after its run. Init gives it a new run with its own callback,
    // which brings the shared count from 2 to 3.
    turn->Init(Vector3(), Vector3(0, 0, 90), t, false, 0.1f, 0, Easing::Linear, Count(done));
    turn->Start();
    for (int i = 0; i < 3; ++i) Tick(0.1f);
    EXPECT_EQ(done, 3);
}

TEST_F(TweenTest, ReturnToPoolHandsTheSameObjectOutAgain) {
    auto first = KivoVector3Tweener::GetPooledTween(Vector3(), Vector3(1, 1, 1));
    auto second = KivoVector3Tweener::GetPooledTween(Vector3(), Vector3(1, 1, 1));
    EXPECT_NE(first.get(), second.get());
    // Kept for comparing identity only; the object is not reached through it.
    KivoVector3Tweener* raw = first.get();
    first->ReturnToPool();
    // Lets go of the test's own reference, so that the object now belongs to the pool. The second
    // tweener stays in use and cannot be the one handed out next.
    first.reset();
    auto again = KivoVector3Tweener::GetPooledTween(Vector3(2, 2, 2), Vector3(3, 3, 3));
    EXPECT_EQ(again.get(), raw);
    // A reused object must show the new start value and not the zero vector of its earlier run.
    EXPECT_EQ(again->from(), Vector3(2, 2, 2));
}

TEST_F(TweenTest, MissingOrDestroyedTargetsMakeStepsNoOpsButTheTweenRunsItsCourse) {
    Node* node = Node::Create("card");
    int done = 0;
    auto move = KivoPositionTweener::GetPooledTween(Vector3(), Vector3(1, 0, 0), Ref<Transform>(&node->transform()),
                                                    false, 0.3f, 0, Easing::Linear, Count(done));
    move->Start();
    Tick(0.1f);
    Tick(0.1f);
    // Destroyed after 0.1 s of a 0.3 s run. The later steps find no transform to write to, yet
    // time goes on counting and the completion runs once.
    DestroyImmediate(node);
    for (int i = 0; i < 4; ++i) Tick(0.1f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, TweensGoOnForObjectsInInactiveLayouts) {
    Node* layout = Node::Create("portrait");
    Node* card = Node::Create("card", layout);
    // The card becomes inactive through its parent only. The tween still moves it, half way from 0
    // to 4 after 0.5 s.
    layout->SetActive(false);
    auto move = MakeShared<KivoPositionTweener>(Vector3(), Vector3(4, 0, 0), Ref<Transform>(&card->transform()));
    move->Start();
    Tick(0.1f);
    Tick(0.5f);
    EXPECT_NEAR(card->transform().localPosition().x, 2.0f, 1e-5f);
}

TEST_F(TweenTest, AlphaTweensWriteTheGroupAndAFailingGenericActionIsContained) {
    auto group = Node::Create("g")->AddComponent<CanvasGroup>();
    auto fade = MakeShared<KivoCanvasGroupAlphaTweener>(1.0f, 0.0f, Ref<CanvasGroup>(group), 1.0f);
    fade->Start();
    Tick(0.1f);
    Tick(0.25f);
    // A quarter of the way from 1 down to 0 leaves 0.75.
    EXPECT_NEAR(group->alpha(), 0.75f, 1e-5f);

    auto generic = MakeShared<KivoGenericTweener>(
        KivoGenericTweener::FloatAction{this,
                                        [](float f) {
                                            // The factor is 0 at first, so nothing is thrown until
                                            // the second tick brings it to 0.5. The exception must
                                            // be logged there and not leave Tick, and the tween is
                                            // then still short of its end.
                                            if (f > 0.4f) throw std::runtime_error("action failed");
                                        }},
        1.0f);
    generic->Start();
    ExpectErrors expected("action failed");
    Tick(0.1f);
    Tick(0.5f);
    EXPECT_FALSE(generic->tweenCompleted());
}

TEST_F(TweenTest, LayoutVertexAndLabelTweenersWriteWhatTheyShould) {
    Node* node = Node::Create("row", nullptr, &RectTransform::StaticType());
    auto* element = node->AddComponent<LayoutElement>();
    auto height = MakeShared<KivoLayoutElementTweener>(0.0f, 100.0f, Ref<LayoutElement>(element),
                                                       LayoutElementProperty::PreferredHeight);
    height->SampleTween(0.5f, false);
    EXPECT_FLOAT_EQ(element->preferredHeight(), 50);
    // 7 names no known property. The tweener's own value still runs to 100, but the element keeps
    // the 50 written by the tweener before.
    auto odd = MakeShared<KivoLayoutElementTweener>(0.0f, 100.0f, Ref<LayoutElement>(element),
                                                    static_cast<LayoutElementProperty>(7));
    odd->SampleTween(1, true);
    EXPECT_FLOAT_EQ(odd->value(), 100);
    EXPECT_FLOAT_EQ(element->preferredHeight(), 50);

    auto mesh = Mesh::Quad();
    auto tint = MakeShared<KivoVertexColorTweener>(Color(0, 0, 0, 1), Color(1, 1, 1, 1), mesh);
    tint->SampleTween(1, true);
    // The mesh must carry one colour for each vertex after the sample. The assertion is fatal
    // because the loop below would pass on an empty list without checking a single colour.
    ASSERT_EQ(mesh->colors().size(), static_cast<size_t>(mesh->vertexCount()));
    for (auto& c : mesh->colors()) EXPECT_EQ(c, Color32(255, 255, 255, 255));

    auto* label = Node::Create("score", nullptr, &RectTransform::StaticType())->AddComponent<Label>();
    auto count = MakeShared<KivoNumericLabelTweener>(0.0f, 200.0f, Ref<Label>(label),
                                                     [](float v) { return std::to_string(static_cast<int>(v)); });
    // A quarter of 200 is 50, which the formatter cuts to an integer, so the text has no decimals.
    count->SampleTween(0.25f, false);
    EXPECT_EQ(label->text(), "50");
}

}  // namespace

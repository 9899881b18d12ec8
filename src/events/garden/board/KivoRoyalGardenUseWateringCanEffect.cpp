/*
 * Plays the can-pouring animation at a world position with instances borrowed from one shared
 * pool. FetchEffectInstance hands out an instance, building the pool if needed; PlayEffect starts
 * a tween on it, and the tween's cleanup leads to FinishEffect, which informs the board, runs the
 * caller's callback and gives the instance back. EndEffect takes the same path early. The pool and
 * its root node live in static state that a static reset empties.
 */
#include "events/garden/board/KivoRoyalGardenUseWateringCanEffect.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "events/garden/KivoRoyalGardenDefinition.h"
#include "events/garden/board/KivoRoyalGardenBoardView.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoRoyalGardenUseWateringCanEffect) {
    using T = KivoRoyalGardenUseWateringCanEffect;
    r.Field("animationComponent", &T::animationComponent);
    r.Field("useAnimation", &T::useAnimation);
    r.Op("EndEffect", &T::EndEffect);
}

namespace {
struct EffectPoolState {
    std::unique_ptr<KivoRoyalGardenUseWateringCanEffect::Pool> pool;
    Ref<Node> root;
};

EffectPoolState& State() {
    static EffectPoolState state;
    static const bool registered = [] {
        // Dropping pool and root together makes the next fetch build both anew, instead of using a
        // pool tied to a lost root.
        StaticReset::Register([] { State() = EffectPoolState{}; });
        return true;
    }();
    (void)registered;
    return state;
}
}  // namespace

Shared<Template> KivoRoyalGardenUseWateringCanEffect::GetEffectTemplate() const {
    auto definition = KivoRoyalGardenDefinition::instance();
    return definition ? definition->useWateringCanEffect() : nullptr;
}

// Null until InitializePool has run, and again after a static reset.
KivoRoyalGardenUseWateringCanEffect::Pool* KivoRoyalGardenUseWateringCanEffect::effectPool() {
    return State().pool.get();
}

void KivoRoyalGardenUseWateringCanEffect::InitializePool() {
    auto& state = State();
    if (state.pool) state.pool->Clear();
    // The pool's root belongs to no screen, so a closed garden keeps its waiting effects.
    Node* root = Node::Create("[Effect Pool]");
    root->transform().setPosition({0, 0, 0});
    state.root = Ref<Node>(root);
    // The callbacks below hold this root themselves, so a pool keeps working with the root it was
    // made with, whatever the shared state holds later.
    Ref<Node> rootRef = state.root;
    state.pool = std::make_unique<Pool>(
        [rootRef]() -> Ref<KivoRoyalGardenUseWateringCanEffect> {
            auto definition = KivoRoyalGardenDefinition::instance();
            auto source = definition ? definition->useWateringCanEffect() : nullptr;
            Node* made = source && rootRef ? Instantiate(source, rootRef.get()) : nullptr;
            auto* effect = made ? made->GetComponent<KivoRoyalGardenUseWateringCanEffect>() : nullptr;
            // With no definition, template, root or effect component the factory yields null, so
            // code that fetches an effect has to allow for an empty reference.
            if (!effect) return nullptr;
            made->setName("[New " + effect->effectName() + "]");
            made->SetActive(false);
            made->SetParent(rootRef.get(), false);
            // A new instance counts as pooled from the start; the fetch callback clears the flag,
            // and ReturnToPool relies on it.
            effect->isEffectInPool = true;
            return Ref<KivoRoyalGardenUseWateringCanEffect>(effect);
        },
        [](Ref<KivoRoyalGardenUseWateringCanEffect>& effect) {
            if (effect) Destroy(&effect->node());
        },
        [](Ref<KivoRoyalGardenUseWateringCanEffect>& effect) {
            if (!effect) return;
            effect->node().setName("[Fetched " + effect->effectName() + "]");
            effect->isEffectInPool = false;
        },
        [rootRef](Ref<KivoRoyalGardenUseWateringCanEffect>& effect) {
            if (!effect) return;
            effect->node().setName("[Pooled " + effect->effectName() + "]");
            effect->node().SetActive(false);
            // The instance may have been moved under another node while in use; back under the
            // root it no longer shares that node's fate.
            if (rootRef) effect->node().SetParent(rootRef.get(), false);
            effect->isEffectInPool = true;
        });
    // The class default of initialPoolCount: the pool is made before any instance exists to ask.
    state.pool->Prepopulate(1);
}

Ref<KivoRoyalGardenUseWateringCanEffect> KivoRoyalGardenUseWateringCanEffect::FetchEffectInstance() {
    auto& state = State();
    // A scene reset destroys the root with the instances under it: start again.
    if (!state.pool || !state.root) InitializePool();
    return state.pool->Fetch();
}

void KivoRoyalGardenUseWateringCanEffect::PlayEffect(Vector3 worldPosition, Delegate<void()> onComplete) {
    transform().setPosition(worldPosition);
    node().SetActive(true);
    auto tween = MakeShared<KivoEngineAnimationTweener>(animationComponent, useAnimation, 0.0f);
    tween->onTweenCleanup += {this, [this, onComplete](KivoTweenerBase&) { FinishEffect(onComplete); }};
    // Stored before Start, so EndEffect can reach the tween from its first moment, and a cleanup
    // during Start would not have its reset of this field overwritten.
    animTweener = tween;
    tween->Start();
}

// The return to the pool comes after the callback on purpose of order: a callback that fetches
// another effect at once cannot be handed this instance while it is still finishing.
void KivoRoyalGardenUseWateringCanEffect::FinishEffect(Delegate<void()> onComplete) {
    if (auto board = KivoRoyalGardenBoardView::instance()) board->WateringCanEffectFinished(this);
    node().SetActive(false);
    DelegateExtensions::InvokeNullCheck(onComplete);
    ReturnToPool();
    // With the tween gone, a later EndEffect does nothing.
    animTweener = nullptr;
}

void KivoRoyalGardenUseWateringCanEffect::EndEffect() {
    if (animTweener) animTweener->EndTween(true, true);
}

void KivoRoyalGardenUseWateringCanEffect::ReturnToPool() {
    if (isEffectInPool) return;
    if (auto* pool = effectPool()) pool->Return(Ref<KivoRoyalGardenUseWateringCanEffect>(this));
}

#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"

namespace {
struct Lists {
    std::vector<Ref<Animator>> animators;
    std::vector<Ref<ClipPlayer>> players;
    // The room each frame's copies are made in, kept from one frame to the next.
    std::vector<Ref<Animator>> animatorsStepped;
    std::vector<Ref<ClipPlayer>> playersStepped;
};
Lists& L() {
    static Lists l;
    return l;
}
template <class T>
void Add(std::vector<Ref<T>>& list, T* item) {
    for (auto& r : list)
        if (r.get() == item) return;
    list.emplace_back(item);
}
template <class T>
void Remove(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.get() == item; });
}
}  // namespace

void AnimationSystem::Register(Animator* a) { Add(L().animators, a); }
void AnimationSystem::Unregister(Animator* a) { Remove(L().animators, a); }
void AnimationSystem::Register(ClipPlayer* p) { Add(L().players, p); }
void AnimationSystem::Unregister(ClipPlayer* p) { Remove(L().players, p); }
int AnimationSystem::activeCount() { return static_cast<int>(L().animators.size() + L().players.size()); }

bool AnimationSystem::atRest() {
    for (auto& a : L().animators)
        if (a && a->isActiveAndEnabled() && !a->isAtRest()) return false;
    for (auto& p : L().players)
        if (p && p->isActiveAndEnabled() && p->isPlaying()) return false;
    return true;
}

namespace {
// Steps a copy of the list, as a step may enable or destroy players. The copy is made in room
// taken from `spare`; an update run from inside a step finds it taken and makes its own.
template <class T, class F>
void StepEach(const std::vector<Ref<T>>& list, std::vector<Ref<T>>& spare, F&& step) {
    std::vector<Ref<T>> copy = std::move(spare);
    copy.assign(list.begin(), list.end());
    for (const Ref<T>& r : copy) {
        T* item = r.get();
        if (item && item->isActiveAndEnabled()) step(*item);
    }
    copy.clear();
    spare = std::move(copy);
}
}  // namespace

void AnimationSystem::Update(float deltaTime, float unscaledDeltaTime) {
    Lists& l = L();
    StepEach(l.animators, l.animatorsStepped, [&](Animator& a) {
        Guarded("Animator",
                [&] { a.Step(a.updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime); });
    });
    StepEach(l.players, l.playersStepped, [&](ClipPlayer& p) {
        Guarded("ClipPlayer", [&] { p.Step(p.useUnscaledTime ? unscaledDeltaTime : deltaTime); });
    });
    std::erase_if(l.animators, [](const Ref<Animator>& r) { return !r; });
    std::erase_if(l.players, [](const Ref<ClipPlayer>& r) { return !r; });
}

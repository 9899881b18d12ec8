#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"

namespace {
struct Lists {
    std::vector<Ref<Animator>> animators;
    std::vector<Ref<ClipPlayer>> players;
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

void AnimationSystem::Update(float deltaTime, float unscaledDeltaTime) {
    // Copies: a step may enable or destroy players.
    auto animators = L().animators;
    for (auto& a : animators) {
        if (!a || !a->isActiveAndEnabled()) continue;
        Guarded("Animator",
                [&] { a->Step(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime); });
    }
    auto players = L().players;
    for (auto& p : players) {
        if (!p || !p->isActiveAndEnabled()) continue;
        Guarded("ClipPlayer", [&] { p->Step(p->useUnscaledTime ? unscaledDeltaTime : deltaTime); });
    }
    std::erase_if(L().animators, [](const Ref<Animator>& r) { return !r; });
    std::erase_if(L().players, [](const Ref<ClipPlayer>& r) { return !r; });
}

#include "engine/ui/CanvasGroup.h"

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/controls/Selectable.h"

namespace {
uint64_t g_generation = 0;

// Controls beneath show their disabled look at once.
void RefreshControls(Node& node) {
    for (auto* s : node.GetComponentsInChildren<Selectable>(true)) s->RefreshState(false);
}
}  // namespace

REFLECT(CanvasGroup) {
    r.Property("alpha", &CanvasGroup::alpha, &CanvasGroup::setAlpha);
    r.Property("interactable", &CanvasGroup::interactable, &CanvasGroup::setInteractable);
    r.Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::setBlocksRaycasts);
    r.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// A control's look follows only the groups' interactable flags: a fade or a click-through change
// leaves every control below as it was, and tweens set the alpha every frame.
void CanvasGroup::setAlpha(float a) {
    a = Mathf::Clamp01(a);
    if (a == alpha_) return;
    alpha_ = a;
    if (auto* c = node().GetComponentInParent<Canvas>(true)) c->SetGroupDirty(this);
}

void CanvasGroup::setInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    // Nothing drawn changes: controls show it themselves, and hit tests ask the groups.
    ++g_generation;
    RefreshControls(node());
}

void CanvasGroup::setBlocksRaycasts(bool on) {
    if (on == blocksRaycasts_) return;
    blocksRaycasts_ = on;
}

uint64_t CanvasGroup::generation() { return g_generation; }

void CanvasGroup::Changed() {
    if (auto* c = node().GetComponentInParent<Canvas>(true)) c->SetDirty();
    // An interactable group that takes its parents' flags, switched on or off, leaves every
    // control below as interactable as it was. Screens switch many such groups as they come and go.
    if (interactable_ && !ignoreParentGroups) return;
    ++g_generation;
    RefreshControls(node());
}

void CanvasGroup::OnEnabled() { Changed(); }
void CanvasGroup::OnDisabled() { Changed(); }

namespace {
// Calls fn(group) for each enabled group of the node and of its parents, nearest first, up to the
// node whose group ignores its parents; answers false as soon as fn does. Asked for every control
// every frame, so it walks the lists in place rather than collecting them.
template <class F>
bool WalkGroups(const Node* node, F&& fn) {
    for (const Node* n = node; n; n = n->parent()) {
        bool stop = false, go = true;
        n->ForEachComponent([&](Component& c) {
            if (!go) return;
            auto* g = CastComponent<CanvasGroup>(&c);
            if (!g || !g->isActiveAndEnabled()) return;
            go = fn(*g);
            stop = stop || g->ignoreParentGroups;
        });
        if (!go) return false;
        if (stop) break;
    }
    return true;
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const Node* node) {
    float a = 1;
    WalkGroups(node, [&a](const CanvasGroup& g) {
        a *= g.alpha_;
        return true;
    });
    return a;
}

bool CanvasGroup::IsInteractable(const Node* node) {
    return WalkGroups(node, [](const CanvasGroup& g) { return g.interactable_; });
}

bool CanvasGroup::BlocksRaycasts(const Node* node) {
    return WalkGroups(node, [](const CanvasGroup& g) { return g.blocksRaycasts_; });
}

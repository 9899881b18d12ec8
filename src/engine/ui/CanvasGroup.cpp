#include "engine/ui/CanvasGroup.h"

#include <unordered_map>

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/controls/Selectable.h"

namespace {
uint64_t g_generation = 0;

// Controls beneath show their disabled look at once.
void RefreshControls(Node& node) {
    for (auto* s : node.GetComponentsInChildren<Selectable>(true)) s->RefreshState(false);
}

// The nodes that groups were attached to, with how many, each counted from its attaching to its
// freeing: a walk up the tree looks through the components only of the nodes listed here, as most
// nodes on the way carry no group. A listed node may hold none any more (a dead group, or a freed
// node whose address came back), which only costs that node's look. Never freed, so that groups
// freed late at exit find it.
std::unordered_map<const Node*, int>& GroupNodes() {
    static auto* nodes = new std::unordered_map<const Node*, int>();
    return *nodes;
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
    if (auto* c = Canvas::OnOrAbove(node())) c->SetGroupDirty(this);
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

CanvasGroup::~CanvasGroup() {
    if (!countedAt_) return;
    auto& nodes = GroupNodes();
    if (auto it = nodes.find(countedAt_); it != nodes.end() && --it->second <= 0) nodes.erase(it);
}

void CanvasGroup::OnAttached() {
    countedAt_ = &node();
    ++GroupNodes()[countedAt_];
}

void CanvasGroup::Changed() {
    if (auto* c = Canvas::OnOrAbove(node())) c->SetDirty();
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
    const auto& listed = GroupNodes();
    for (const Node* n = node; n; n = n->parent()) {
        if (!listed.contains(n)) continue;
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

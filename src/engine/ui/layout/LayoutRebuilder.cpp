#include "engine/ui/layout/LayoutRebuilder.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/base/StaticReset.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace {
std::vector<Ref<RectTransform>>& Marked() {
    static std::vector<Ref<RectTransform>> marked;
    return marked;
}
StaticReset::Registration resetMarked{[] { LayoutRebuilder::Reset(); }};
// While a layout runs, the sizes it sets mark layouts again; the running pass already covers
// everything beneath its root, so those marks are dropped.
int gRebuilding = 0;

// What a component is to layout, by its exact class: every component of every node that a layout
// walks, and of the nodes around each rectangle marked, is asked, and the casts' searches across
// the interfaces were most of marking.
struct Kinds {
    bool source = false, controller = false, self = false, behaviour = false;
};
const Kinds& KindsOf(const Component& c) {
    static std::unordered_map<const std::type_info*, Kinds> cache;
    const std::type_info* type = &typeid(c);
    auto it = cache.find(type);
    if (it != cache.end()) return it->second;
    Kinds k;
    k.source = dynamic_cast<const LayoutSource*>(&c) != nullptr;
    k.controller = dynamic_cast<const LayoutController*>(&c) != nullptr;
    k.self = dynamic_cast<const SelfLayoutController*>(&c) != nullptr;
    k.behaviour = dynamic_cast<const Behaviour*>(&c) != nullptr;
    return cache.emplace(type, k).first->second;
}

bool Usable(const Component& c, bool includeInactive) {
    if (!KindsOf(c).behaviour) return true;
    auto& b = static_cast<const Behaviour&>(c);
    return includeInactive ? b.enabled() : b.isActiveAndEnabled();
}

bool HasGroup(const Node& n) {
    bool found = false;
    n.ForEachComponent([&](Component& c) {
        if (auto* g = CastComponent<LayoutGroup>(&c); g && g->enabled()) found = true;
    });
    return found;
}

bool HasController(const Node& n) {
    bool found = false;
    n.ForEachComponent([&](Component& c) {
        const Kinds& k = KindsOf(c);
        if (k.controller && (!k.behaviour || static_cast<const Behaviour&>(c).enabled())) found = true;
    });
    return found;
}

int Depth(const Node* n) {
    int d = 0;
    for (; n; n = n->parent()) ++d;
    return d;
}

// Measuring only reads the tree, so its lists are walked in place; setting rectangles runs hooks
// that may add or remove nodes (recycled list cells), so Control walks copies.
void CalculateInput(Node& n, int axis, bool includeInactive) {
    n.ForEachChild([&](Node& child) {
        if (!includeInactive && !child.activeInHierarchy()) return;
        if (includeInactive && !child.activeSelf()) return;
        CalculateInput(child, axis, includeInactive);
    });
    n.ForEachComponent([&](Component& comp) {
        if (!KindsOf(comp).source || !Usable(comp, includeInactive)) return;
        auto* src = dynamic_cast<LayoutSource*>(&comp);
        Guarded("LayoutSource", [&] {
            if (axis == 0)
                src->CalculateLayoutInputHorizontal();
            else
                src->CalculateLayoutInputVertical();
        });
    });
}

void Control(Node& n, int axis, bool includeInactive) {
    auto comps = n.GetComponents<Component>();
    // Fitters size the node itself before its groups place the children.
    for (int pass = 0; pass < 2; ++pass)
        for (auto* c : comps) {
            const Kinds& k = KindsOf(*c);
            if (!k.controller || (pass == 0) != k.self || !Usable(*c, includeInactive)) continue;
            auto* ctl = dynamic_cast<LayoutController*>(c);
            Guarded("LayoutController", [&] {
                if (axis == 0)
                    ctl->SetLayoutHorizontal();
                else
                    ctl->SetLayoutVertical();
            });
        }
    for (Node* child : n.children()) {
        if (!includeInactive && !child->activeInHierarchy()) continue;
        if (includeInactive && !child->activeSelf()) continue;
        Control(*child, axis, includeInactive);
    }
}

void Rebuild(RectTransform* rect, bool includeInactive) {
    ++gRebuilding;
    struct Done {
        ~Done() { --gRebuilding; }
    } done;
    Node& n = rect->node();
    CalculateInput(n, 0, includeInactive);
    Control(n, 0, includeInactive);
    CalculateInput(n, 1, includeInactive);
    Control(n, 1, includeInactive);
}
}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || !rect->isAlive() || gRebuilding > 0) return;
    RectTransform* root = rect;
    for (Node* p = rect->node().parent(); p && HasGroup(*p); p = p->parent())
        if (auto* rt = p->transformAs<RectTransform>()) root = rt;
    if (root == rect && !HasController(rect->node())) {
        // Nothing lays this node out itself; its parent may still measure it.
        Node* p = rect->node().parent();
        if (!p || !HasController(*p)) return;
        root = p->transformAs<RectTransform>();
        if (!root) return;
    }
    auto& m = Marked();
    for (auto& r : m)
        if (r.get() == root) return;
    m.push_back(Ref<RectTransform>(root));
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    Rebuild(rect, true);
}

void LayoutRebuilder::RebuildMarked() {
    auto& m = Marked();
    // Setting sizes may mark more layouts (nested roots, fitters): a few passes settle them.
    for (int pass = 0; pass < 8 && !m.empty(); ++pass) {
        auto roots = std::move(m);
        m.clear();
        std::vector<RectTransform*> live;
        for (auto& r : roots)
            if (r && r->node().activeInHierarchy()) live.push_back(r.get());
        std::stable_sort(live.begin(), live.end(),
                         [](RectTransform* a, RectTransform* b) { return Depth(&a->node()) < Depth(&b->node()); });
        for (auto* r : live) Rebuild(r, false);
    }
    if (!m.empty()) m.clear();  // a layout that keeps changing itself waits for the next frame
}

bool LayoutRebuilder::anyMarked() { return !Marked().empty(); }

void LayoutRebuilder::Reset() { Marked().clear(); }

namespace {
float Property(const RectTransform* rect, float (LayoutSource::*get)() const, float fallback) {
    if (!rect) return fallback;
    float value = fallback;
    int priority = INT32_MIN;
    for (auto* c : rect->node().GetComponents<Component>()) {
        auto* src = dynamic_cast<LayoutSource*>(c);
        if (!src) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled()) continue;
        float v = (src->*get)();
        if (v < 0) continue;
        int p = src->layoutPriority();
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
    return value;
}
}  // namespace

float LayoutUtility::GetMinWidth(const RectTransform* r) { return Property(r, &LayoutSource::minWidth, 0); }
float LayoutUtility::GetMinHeight(const RectTransform* r) { return Property(r, &LayoutSource::minHeight, 0); }
float LayoutUtility::GetPreferredWidth(const RectTransform* r) {
    return std::max(GetMinWidth(r), Property(r, &LayoutSource::preferredWidth, 0));
}
float LayoutUtility::GetPreferredHeight(const RectTransform* r) {
    return std::max(GetMinHeight(r), Property(r, &LayoutSource::preferredHeight, 0));
}
float LayoutUtility::GetFlexibleWidth(const RectTransform* r) { return Property(r, &LayoutSource::flexibleWidth, 0); }
float LayoutUtility::GetFlexibleHeight(const RectTransform* r) { return Property(r, &LayoutSource::flexibleHeight, 0); }
float LayoutUtility::GetMinSize(const RectTransform* r, RectAxis a) {
    return a == RectAxis::Horizontal ? GetMinWidth(r) : GetMinHeight(r);
}
float LayoutUtility::GetPreferredSize(const RectTransform* r, RectAxis a) {
    return a == RectAxis::Horizontal ? GetPreferredWidth(r) : GetPreferredHeight(r);
}
float LayoutUtility::GetFlexibleSize(const RectTransform* r, RectAxis a) {
    return a == RectAxis::Horizontal ? GetFlexibleWidth(r) : GetFlexibleHeight(r);
}

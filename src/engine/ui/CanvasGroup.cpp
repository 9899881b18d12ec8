#include "engine/ui/CanvasGroup.h"

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/controls/Selectable.h"

REFLECT(CanvasGroup) {
    r.Property("alpha", &CanvasGroup::alpha, &CanvasGroup::setAlpha);
    r.Property("interactable", &CanvasGroup::interactable, &CanvasGroup::setInteractable);
    r.Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::setBlocksRaycasts);
    r.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void CanvasGroup::setAlpha(float a) {
    a = Mathf::Clamp01(a);
    if (a == alpha_) return;
    alpha_ = a;
    Changed();
}

void CanvasGroup::setInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    Changed();
}

void CanvasGroup::setBlocksRaycasts(bool on) {
    if (on == blocksRaycasts_) return;
    blocksRaycasts_ = on;
    Changed();
}

void CanvasGroup::Changed() {
    if (auto* c = node().GetComponentInParent<Canvas>(true)) c->SetDirty();
    // Controls beneath show their disabled look at once.
    for (auto* s : node().GetComponentsInChildren<Selectable>(true)) s->RefreshState(false);
}

void CanvasGroup::OnEnabled() { Changed(); }
void CanvasGroup::OnDisabled() { Changed(); }

float CanvasGroup::EffectiveAlpha(const Node* node) {
    float a = 1;
    for (const Node* n = node; n; n = n->parent()) {
        bool stop = false;
        for (auto* g : n->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            a *= g->alpha_;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return a;
}

bool CanvasGroup::IsInteractable(const Node* node) {
    for (const Node* n = node; n; n = n->parent()) {
        bool stop = false;
        for (auto* g : n->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            if (!g->interactable_) return false;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

bool CanvasGroup::BlocksRaycasts(const Node* node) {
    for (const Node* n = node; n; n = n->parent()) {
        bool stop = false;
        for (auto* g : n->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            if (!g->blocksRaycasts_) return false;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

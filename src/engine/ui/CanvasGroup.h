#pragma once
#include <cstdint>

#include "engine/scene/Behaviour.h"

class Node;

/// Fades, disables or makes click-through a whole subtree at once. Alphas multiply down the
/// tree and the flags combine, up to a group that ignores its parents.
class CanvasGroup : public Behaviour {
    CORVANE_OBJECT(CanvasGroup, Behaviour)
  public:
    float alpha() const { return alpha_; }
    void setAlpha(float a);
    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool on);
    bool ignoreParentGroups = false;

    /// Product of the alphas of the enabled groups on `node` and above it.
    static float EffectiveAlpha(const Node* node);
    /// Whether no enabled group on `node` or above makes it non-interactable.
    static bool IsInteractable(const Node* node);
    /// Whether ray casts may hit graphics on `node`.
    static bool BlocksRaycasts(const Node* node);
    /// Moves on whenever a group anywhere may have changed what is interactable below it.
    static uint64_t generation();

    ~CanvasGroup() override;

  protected:
    void OnAttached() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void Changed();
    // The node this group was counted at as it was attached (see the walk up the tree).
    const Node* countedAt_ = nullptr;
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

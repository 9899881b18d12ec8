#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Button;
class AnimationClip;
class ClipPlayer;
class GridLayout;
class KivoWinningAnimationObject;
class Label;
class Material;
class RawImage;
class Template;

/// One celebration of a pack in the collection: a locked, an uncollected or a collected face;
/// the collected face shows the celebration's icon and plays it when tapped.
class KivoAnimationCollectionPackItemView : public Behaviour {
    CORVANE_OBJECT(KivoAnimationCollectionPackItemView, Behaviour)
  public:
    enum class CollectionState : int { Locked = 0, Uncollected = 1, Collected = 2 };
    using ItemAction = std::function<void(const Shared<KivoWinningAnimationObject>&)>;

    Ref<Button> lockedButton;
    Ref<Button> uncollectedButton;
    Ref<Button> collectedButton;
    Ref<RawImage> collectedItemImage;
    Ref<RawImage> collectedItemEffectImage;
    Ref<Label> itemNameLabel;
    /// Plays its default clip as the unlock animation.
    Ref<ClipPlayer> animationUnlockedAnimation;
    Shared<Material> defaultImageMaterial;
    Shared<Material> overlayImageMaterial;

    const Shared<KivoWinningAnimationObject>& dataObject() const { return dataObject_; }
    CollectionState collectionState() const { return state_; }

    void SetItemData(const Shared<KivoWinningAnimationObject>& entry);
    void SetCollectedButtonPressedCallback(ItemAction action) { onCollectedPressed_ = std::move(action); }
    void SetCollectedButtonInteractable(bool interactable);
    void SetCollectionState(CollectionState state);
    void PlayUnlockedAnimation();

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    void OnCollectedButtonPressed();
    void SetImageMaterials(const Shared<Material>& material);

    Shared<KivoWinningAnimationObject> dataObject_;
    ItemAction onCollectedPressed_;
    CollectionState state_ = CollectionState::Uncollected;
};

/// A pack of the collection: its header, a locked-pack line while it is locked, and one item view
/// per celebration slot, made on demand and reused.
class KivoAnimationCollectionPackView : public Behaviour {
    CORVANE_OBJECT(KivoAnimationCollectionPackView, Behaviour)
  public:
    Ref<Label> packHeaderLabel;
    Ref<Label> packSubheaderLabel;
    Ref<GridLayout> itemCollectionContainer;
    Shared<Template> packItemViewPrefab;
    std::string collectionPackName;
    std::vector<Shared<KivoWinningAnimationObject>> collectionPackAnimations;
    std::vector<Ref<KivoAnimationCollectionPackItemView>> packItemViews;

    void SetCollectionPack(const std::string& packName,
                           const std::vector<Shared<KivoWinningAnimationObject>>& winningAnimations, bool unlocked);
    void SetPackItemViewsCollectedButtonPressedCallback(const KivoAnimationCollectionPackItemView::ItemAction& action);
    void PlayUnlockedAnimationAnimation(const std::string& animationName);
    void SetPackHeaderLabel(const std::string& text);
};

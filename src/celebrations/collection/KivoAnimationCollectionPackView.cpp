/*
 * Fills the pack views of the collection and the item views inside them. SetCollectionPack writes
 * the header, hides the item views left from an earlier call, makes those still lacking, then
 * gives each its entry and its face. The entry has to come before the face, because the collected
 * face takes its icon from the entry. The tap callback is handed out separately and reaches only
 * item views that already exist, so it is set after the pack. Widgets and prefabs may be absent,
 * and each is tested before use.
 */
#include "celebrations/collection/KivoAnimationCollectionPackView.h"

#include "cardtable/logic/KivoGameLogic.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "celebrations/cards/KivoWinningAnimations.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/GridLayout.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "util/localization/KivoLocalization.h"

// Lists the widgets and materials by name. The entry, callback and state are left out, since code
// sets them through the setters.
REFLECT(KivoAnimationCollectionPackItemView) {
    using V = KivoAnimationCollectionPackItemView;
    r.OwnNode(false);
    r.Field("lockedButton", &V::lockedButton);
    r.Field("uncollectedButton", &V::uncollectedButton);
    r.Field("collectedButton", &V::collectedButton);
    r.Field("collectedItemImage", &V::collectedItemImage);
    r.Field("collectedItemEffectImage", &V::collectedItemEffectImage);
    r.Field("itemNameLabel", &V::itemNameLabel);
    r.Field("animationUnlockedAnimation", &V::animationUnlockedAnimation);
    r.Field("defaultImageMaterial", &V::defaultImageMaterial);
    r.Field("overlayImageMaterial", &V::overlayImageMaterial);
}

// The pack's name, its entries and its item views are not listed here: SetCollectionPack fills
// them.
REFLECT(KivoAnimationCollectionPackView) {
    using V = KivoAnimationCollectionPackView;
    r.OwnNode(false);
    r.Field("packHeaderLabel", &V::packHeaderLabel);
    r.Field("packSubheaderLabel", &V::packSubheaderLabel);
    r.Field("itemCollectionContainer", &V::itemCollectionContainer);
    r.Field("packItemViewPrefab", &V::packItemViewPrefab);
}

namespace {

// Looked up afresh on each call and not kept. The result is null when the manager, its logic or
// the catalogue is missing, so callers must test it.
KivoWinningAnimations* Catalogue() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
    return logic ? logic->winningAnimations.get() : nullptr;
}

// Switches the whole node, not just the component, and ignores a null component so that callers
// need no test.
void Show(Component* c, bool shown) {
    if (c) c->node().SetActive(shown);
}

}  // namespace

// ---- item

void KivoAnimationCollectionPackItemView::OnCreated() {
    // Registered once, at creation. The listener goes through OnCollectedButtonPressed, so a new
    // callback can replace the old one without touching the button's listeners.
    if (collectedButton)
        collectedButton->onClick.AddListener({this, &KivoAnimationCollectionPackItemView::OnCollectedButtonPressed});
}

void KivoAnimationCollectionPackItemView::OnDestroyed() {
    // The icons were loaded for this view alone: letting go of them lets the resources drop them.
    for (RawImage* image : {collectedItemImage.get(), collectedItemEffectImage.get()})
        if (image) image->setTexture(nullptr);
}

void KivoAnimationCollectionPackItemView::SetItemData(const Shared<KivoWinningAnimationObject>& entry) {
    // Only stores the entry. The face and icon stay as they were until SetCollectionState runs, so
    // call that afterwards.
    if (!entry || entry == dataObject_) return;
    dataObject_ = entry;
}

void KivoAnimationCollectionPackItemView::OnCollectedButtonPressed() {
    // A tap does nothing until both a callback and an entry are set; calling an empty
    // std::function would throw.
    if (onCollectedPressed_ && dataObject_) onCollectedPressed_(dataObject_);
}

void KivoAnimationCollectionPackItemView::SetCollectedButtonInteractable(bool interactable) {
    if (collectedButton) collectedButton->setInteractable(interactable);
}

void KivoAnimationCollectionPackItemView::SetCollectionState(CollectionState state) {
    // All faces are switched off before one is switched on, so the result does not depend on what
    // a reused view showed before.
    state_ = state;
    Show(lockedButton.get(), false);
    Show(uncollectedButton.get(), false);
    Show(collectedButton.get(), false);
    // The name is never shown: the icon says what the celebration is.
    Show(itemNameLabel.get(), false);
    switch (state) {
        case CollectionState::Collected: {
            Show(collectedButton.get(), true);
            // The icon is asked for in this case only, so locked and uncollected items do not
            // request a texture.
            Shared<Texture> icon = dataObject_ ? dataObject_->winningAnimationIcon() : nullptr;
            for (RawImage* image : {collectedItemImage.get(), collectedItemEffectImage.get()})
                if (image) {
                    // Set even when the icon is null, which clears the picture of an entry shown
                    // earlier. The image nodes are then hidden, while the collected button itself
                    // stays visible.
                    image->setTexture(icon);
                    image->node().SetActive(icon != nullptr);
                }
            break;
        }
        case CollectionState::Uncollected:
            Show(uncollectedButton.get(), true);
            break;
        case CollectionState::Locked:
            Show(lockedButton.get(), true);
            break;
    }
}

void KivoAnimationCollectionPackItemView::SetImageMaterials(const Shared<Material>& material) {
    if (collectedItemImage) collectedItemImage->setMaterial(material);
    if (collectedItemEffectImage) collectedItemEffectImage->setMaterial(material);
}

void KivoAnimationCollectionPackItemView::PlayUnlockedAnimation() {
    // Leaves before the materials change: without a clip there would be no tween whose completion
    // puts the default material back.
    if (!animationUnlockedAnimation || !animationUnlockedAnimation->clip) return;
    SetImageMaterials(overlayImageMaterial);
    auto tween = MakeShared<KivoEngineAnimationTweener>(animationUnlockedAnimation, animationUnlockedAnimation->clip);
    // Set before Start, so the completion cannot come before its handler is in place.
    tween->SetOnTweenCompleted({this, [this] {
                                    if (collectedItemImage && collectedItemEffectImage)
                                        SetImageMaterials(defaultImageMaterial);
                                }});
    tween->Start();
}

// ---- pack

void KivoAnimationCollectionPackView::SetCollectionPack(
    const std::string& packName, const std::vector<Shared<KivoWinningAnimationObject>>& winningAnimations,
    bool unlocked) {
    collectionPackName = packName;
    collectionPackAnimations = winningAnimations;
    KivoWinningAnimations* catalogue = Catalogue();
    // The index counts from zero and the header from one: index 2 is shown as 3. Without a
    // catalogue the index is 0, so the header shows 1.
    int index = catalogue ? catalogue->GetPackIndexForPackName(packName) : 0;
    SetPackHeaderLabel(KivoLocalization::Get(LocKey::KivoKey("WINNING_ANIMATION_COLLECTION_PACK_HEADER"), index + 1));
    if (packSubheaderLabel) {
        // The text is set whether or not the pack is locked; only the visibility depends on the
        // lock.
        packSubheaderLabel->setText(KivoLocalization::Get(LocKey::KivoKey("WINNING_ANIMATION_COLLECTION_PACK_LOCKED")));
        packSubheaderLabel->node().SetActive(!unlocked);
    }
    // A reused pack view may hold more item views than the new pack has slots. After five slots
    // and then three, the views at 3 and 4 stay hidden.
    for (const auto& view : packItemViews)
        if (view) view->node().SetActive(false);
    for (size_t i = 0; i < winningAnimations.size(); ++i) {
        // Views are added one at a time, so this holds just when the list's size equals i, and the
        // new view lands at index i. With two views and four slots, the passes for i = 2 and i = 3
        // each add one.
        if (packItemViews.size() < i + 1) {
            // Without a grid container the copies go directly under this pack's own node.
            Node* parent = itemCollectionContainer ? &itemCollectionContainer->node() : &node();
            Node* copy = packItemViewPrefab ? Instantiate(*packItemViewPrefab, parent) : nullptr;
            // A failed copy still takes its place as a null entry. That keeps view i matched to
            // slot i, and the loop skips it below.
            packItemViews.emplace_back(copy ? copy->GetComponent<KivoAnimationCollectionPackItemView>() : nullptr);
        }
        KivoAnimationCollectionPackItemView* item = packItemViews[i].get();
        if (!item) continue;
        const Shared<KivoWinningAnimationObject>& slot = winningAnimations[i];
        item->SetItemData(slot);
        item->node().SetActive(true);
        using State = KivoAnimationCollectionPackItemView::CollectionState;
        // The lock wins: a celebration already collected still shows as locked in a locked pack.
        // In an unlocked pack, an empty slot or a missing catalogue gives Uncollected, and testing
        // the slot first keeps name() from being called on null.
        State state = !unlocked ? State::Locked
                      : slot && catalogue && catalogue->HasWinningAnimationBeenCollected(slot->name())
                          ? State::Collected
                          : State::Uncollected;
        item->SetCollectionState(state);
    }
}

void KivoAnimationCollectionPackView::SetPackItemViewsCollectedButtonPressedCallback(
    const KivoAnimationCollectionPackItemView::ItemAction& action) {
    // Each view gets its own copy of the action, hidden ones included. Views made by a later
    // SetCollectionPack have none until this is called again.
    for (const auto& view : packItemViews) {
        if (!view) continue;
        view->SetCollectedButtonPressedCallback(action);
        // Also undoes an earlier SetCollectedButtonInteractable(false).
        view->SetCollectedButtonInteractable(true);
    }
}

void KivoAnimationCollectionPackView::PlayUnlockedAnimationAnimation(const std::string& animationName) {
    // Each view whose entry has this name plays, not just the first, and an unknown name does
    // nothing. The collection state is not changed here, so the collected face must be set
    // separately.
    for (const auto& view : packItemViews)
        if (view && view->dataObject() && view->dataObject()->name() == animationName) view->PlayUnlockedAnimation();
}

void KivoAnimationCollectionPackView::SetPackHeaderLabel(const std::string& text) {
    if (packHeaderLabel) packHeaderLabel->setText(text);
}

/*
 * Creates, refreshes and removes the promotion button of each play-menu layout, and sends the
 * current promotion's click and impression links. Attaching picks the layout's template, makes the
 * button at the top of the group, records it and fills it from the current promotion. The list of
 * recorded buttons is what later calls consult, so a layout gets one button until detaching clears
 * the list.
 */
#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuManager.h"

#include "connected/crosspromo/KivoCrossPromoManager.h"
#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuButtonPromo.h"
#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuButtonUI.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "ui/views/KivoMultiLayoutUI.h"

REFLECT(KivoCrossPromoPlayMenuManager) {
    using M = KivoCrossPromoPlayMenuManager;
    r.OwnNode(false);
    r.Field("layoutPrefabs", &M::layoutPrefabs);
    r.Field("featureSupported", &M::featureSupported);
}

KivoCrossPromoPlayMenuManager::~KivoCrossPromoPlayMenuManager() = default;

bool KivoCrossPromoPlayMenuManager::FeatureIsSupported() {
    // Callable before the manager exists; the answer is then false.
    Ref<KivoCrossPromoPlayMenuManager> manager = instance();
    return manager && manager->featureSupported;
}

Shared<Template> KivoCrossPromoPlayMenuManager::GetPrefabForLayoutType(const KivoLayout& layout) const {
    return KivoLayout::GetEligiblePrefabForLayout<KivoCrossPromoPlayMenuButtonUI>(layoutPrefabs, layout);
}

KivoCrossPromoPlayMenuButtonUI* KivoCrossPromoPlayMenuManager::FindInstance(const KivoLayout& layout) const {
    // An entry whose button reference is empty is passed over, so the layout counts as having no
    // button and can be given a new one.
    for (const auto& [key, view] : activeInstances)
        if (key == layout && view) return view.get();
    return nullptr;
}

void KivoCrossPromoPlayMenuManager::AttachCrossPromoButtonIfNeeded(const KivoLayout& layout, Node& layoutGroup) {
    if (!featureSupported || !ReadyToShowPromotion()) return;
    Shared<Template> prefab = GetPrefabForLayoutType(layout);
    if (!prefab) return;
    // A layout that already shows the button keeps it: a second showing adds
    // none.
    if (KivoCrossPromoPlayMenuButtonUI* existing = FindInstance(layout)) {
        // The current promotion may have changed since this button was made, so its content is
        // applied again.
        UpdatePromotionUI(*existing);
        return;
    }
    Node* made = Instantiate(prefab, &layoutGroup);
    auto* view = made ? made->GetComponent<KivoCrossPromoPlayMenuButtonUI>() : nullptr;
    // A template without the button component on its root is unusable; the node just made is
    // destroyed so that nothing untracked stays in the menu.
    if (!view) {
        if (made) Destroy(made);
        return;
    }
    made->SetAsFirstSibling();
    activeInstances.emplace_back(layout, Ref<KivoCrossPromoPlayMenuButtonUI>(view));
    UpdatePromotionUI(*view);
}

void KivoCrossPromoPlayMenuManager::DetachCrossPromoButton() {
    if (!featureSupported) return;
    // Destroys the whole node, not just the component, and then forgets the entries so that the
    // next attach starts afresh.
    for (auto& [layout, view] : activeInstances)
        if (view) Destroy(&view->node());
    activeInstances.clear();
}

bool KivoCrossPromoPlayMenuManager::IsCrossPromoButtonActive(const KivoLayout& layout) const {
    return FindInstance(layout) != nullptr;
}

void KivoCrossPromoPlayMenuManager::UpdatePromotionUI(KivoCrossPromoPlayMenuButtonUI& view) {
    // Values the promotion leaves unset are not touched, so the button keeps what the template or
    // an earlier update gave it. With no current promotion the button stays as it is.
    if (!currentPromo) return;
    const KivoCrossPromoPlayMenuButtonPromo& promo = *currentPromo;
    if (promo.appIcon) view.SetAppIcon(promo.appIcon);
    if (!promo.mainText.empty()) view.SetMainText(promo.mainText);
    if (promo.backgroundColor) view.SetBackgroundColor(*promo.backgroundColor);
    if (promo.downloadButtonColor) view.SetDownloadButtonColor(*promo.downloadButtonColor);
    if (!promo.overrideButtonText.empty()) view.SetDownloadButtonText(promo.overrideButtonText);
    // Goes through the virtual method so that a subclass can choose the picture, but just when the
    // promotion carries a secondary icon of its own.
    if (promo.secondaryIcon) SetCrossPromoSecondaryIcon(view);
    if (promo.clickAction.isSet()) view.SetClickAction(promo.clickAction);
}

void KivoCrossPromoPlayMenuManager::SetCrossPromoSecondaryIcon(KivoCrossPromoPlayMenuButtonUI& view) {
    if (currentPromo) view.SetSecondaryIcon(currentPromo->secondaryIcon);
}

// Sends the Android click link through the main cross-promotion manager; without a promotion or
// that manager nothing is sent. The caller decides when a tap counts, as the button's action does
// not call this here.
void KivoCrossPromoPlayMenuManager::TrySendQNXClickEvent() {
    if (!currentPromo) return;
    if (Ref<KivoCrossPromoManager> manager = KivoCrossPromoManager::instance())
        manager->TryPopulateAndSendHardcodedQNXLink(currentPromo->qnxClickLinkAndroid);
}

// Nothing here remembers an earlier send, so each call passes the link on again; call it once per
// showing that should count.
void KivoCrossPromoPlayMenuManager::TrySendQNXImpressionEvent() {
    if (!currentPromo) return;
    if (Ref<KivoCrossPromoManager> manager = KivoCrossPromoManager::instance())
        manager->TryPopulateAndSendHardcodedQNXLink(currentPromo->qnxImpressionLinkAndroid);
}

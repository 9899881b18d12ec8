/*
 * Fills the popup that shows a newly unlocked celebration within its pack and starts the unlock
 * animation once the popup is on screen. Init writes the localized header,
 * SetNewlyUnlockedAnimation stores the name and fills the pack views, and
 * PlayUnlockedAnimationAnimation later reads the stored name. The name therefore has to be set
 * before the popup is shown. Dismiss asks the UI manager to close the popup, while the node is
 * destroyed in ViewWasDismissed.
 */
#include "celebrations/collection/KivoAnimationCollectionPopupController.h"

#include "cardtable/logic/KivoGameLogic.h"
#include "celebrations/cards/KivoWinningAnimations.h"
#include "celebrations/collection/KivoAnimationCollectionPackView.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoAnimationCollectionPopupElements) {
    r.Field("packView", &KivoAnimationCollectionPopupElements::packView);
    r.Field("headerText", &KivoAnimationCollectionPopupElements::headerText);
}

REFLECT(KivoAnimationCollectionPopupController) {
    using C = KivoAnimationCollectionPopupController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("_dimmer", &C::_dimmer);
    r.Op("Dismiss", &C::Dismiss);
}

void KivoAnimationCollectionPopupElements::SetHeader(const std::string& text) {
    if (headerText) headerText->setText(text);
}

// A layout prefab may leave out the pack view; the pack is then dropped for that layout and its
// header still works.
void KivoAnimationCollectionPopupElements::SetAnimationCollectionPack(const KivoWinningAnimationPack& pack) {
    if (packView) packView->SetCollectionPack(pack.packName, pack.winningAnimations, true);
}

void KivoAnimationCollectionPopupElements::PlayUnlockedAnimationAnimation(const std::string& animationName) {
    if (packView) packView->PlayUnlockedAnimationAnimation(animationName);
}

void KivoAnimationCollectionPopupController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI<KivoAnimationCollectionPopupElements>::Init(currentLayout, supportedLayouts);
    std::string header = KivoLocalization::Get(LocKey::KivoKey("WINNING_ANIMATION_COLLECTION_UNLOCKED_HEADER"));
    ForEachLayout([&](KivoAnimationCollectionPopupElements& e) { e.SetHeader(header); });
}

// The name is stored before any lookup, so the unlock sound still plays when the manager, the
// logic or the catalogue is missing and no pack can be filled in.
void KivoAnimationCollectionPopupController::SetNewlyUnlockedAnimation(const std::string& name) {
    newlyUnlockedAnimation = name;
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
    KivoWinningAnimations* catalogue = logic ? logic->winningAnimations.get() : nullptr;
    if (!catalogue) return;
    int index = catalogue->GetWinningAnimationPackIndexWithAnimation(name);
    const auto& packs = catalogue->Packs();
    // A name in no pack shows no pack: the header alone says a celebration was unlocked.
    if (index < 0 || index >= static_cast<int>(packs.size())) return;
    // The range test has to come before this cast, because a negative index turned into size_t
    // becomes a huge one. With four packs, 0 to 3 get here, while -1 and 4 have already returned.
    const KivoWinningAnimationPack& pack = packs[static_cast<size_t>(index)];
    ForEachLayout([&](KivoAnimationCollectionPopupElements& e) { e.SetAnimationCollectionPack(pack); });
}

void KivoAnimationCollectionPopupController::PlayUnlockedAnimationAnimation() {
    // An empty name skips the sound and the animation but not the tap-to-skip step below, which
    // depends on the UI manager alone.
    if (!newlyUnlockedAnimation.empty()) {
        if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
            KivoAudioHookExtensions::PlayNullCheck(&hooks->animationCollectionUnlocked);
        ForEachLayout([this](KivoAnimationCollectionPopupElements& e) {
            e.PlayUnlockedAnimationAnimation(newlyUnlockedAnimation);
        });
    }
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->IsTapToSkipWinAnimEnabled())
        ui->SetTapToSkipVisibility(true);
}

void KivoAnimationCollectionPopupController::Dismiss() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissWinAnimationCollectionPopup();
}

// The controller goes with its node, so code that runs after a dismissal must not count on it.
void KivoAnimationCollectionPopupController::ViewWasDismissed() { Destroy(&node()); }

KivoPresentationParams* KivoAnimationCollectionPopupController::GetPresentationParams() {
    // The layout on display supplies the parameters, so they can change with the layout; with none
    // displayed the result is null.
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* KivoAnimationCollectionPopupController::GetPresentationTarget() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}

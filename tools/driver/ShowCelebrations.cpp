// The celebration collection's screens, for `show` and the tour.
#include "DriveShow.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "celebrations/cards/KivoWinningAnimations.h"
#include "core/app/KivoGameManagerBase.h"
#include "ui/manager/KivoUIManager.h"

namespace {
KivoWinningAnimations* Catalogue(DriveShowContext& c) {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
    if (!logic || !logic->winningAnimations) c.Fail("the app has no celebration catalogue");
    return logic ? logic->winningAnimations.get() : nullptr;
}
}  // namespace

// "collected": the first packs collected, so that their pictures show and the current pack is further down.
CORVANE_DRIVE_SHOW_VARIANTS(celebrationCollection, "celebrations", "", "wait 5\npages", {"collected"},
                            [](DriveShowContext& c) {
                                KivoWinningAnimations* catalogue = Catalogue(c);
                                auto ui = KivoUIManager::instance();
                                if (!catalogue || !ui) return ui ? false : c.Fail("the app has no UI manager");
                                if (c.variant == "collected") catalogue->RestoreAllAnimsUpToPack(4);
                                return ui->ShowAnimationCollectionMenu(nullptr) != nullptr ||
                                       c.Fail("the collection did not open");
                            });

CORVANE_DRIVE_SHOW(celebrationUnlocked, "celebrations", "", "wait 5\npages", [](DriveShowContext& c) {
    KivoWinningAnimations* catalogue = Catalogue(c);
    auto ui = KivoUIManager::instance();
    if (!catalogue || !ui) return ui ? false : c.Fail("the app has no UI manager");
    // As after a won game that unlocked the bounce trail: the packs before its own are complete.
    catalogue->RestoreAllAnimsUpToPack(3);
    catalogue->unlockedWinningAnimations.Add("BounceTrail");
    ui->ShowWinAnimationCollectionPopup("BounceTrail");
    return ui->animationCollectionPopup || c.Fail("the popup did not open");
});

// The celebration collection's screens, for `show` and the tour.
#include <memory>
#include <string>
#include <vector>

#include "DriveCelebrations.h"
#include "DriveShow.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "celebrations/cards/KivoWinningAnimations.h"
#include "celebrations/collection/KivoAnimationCollectionMenuController.h"
#include "celebrations/collection/KivoAnimationCollectionPackView.h"
#include "celebrations/collection/KivoWinningAnimationsDebugController.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/KivoUIManager.h"

namespace {
KivoWinningAnimations* Catalogue(DriveShowContext& c) {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
    if (!logic || !logic->winningAnimations) c.Fail("the app has no celebration catalogue");
    return logic ? logic->winningAnimations.get() : nullptr;
}
}  // namespace

// "collected": the first packs collected, so that their pictures show and the current pack is further
// down; "preview": then a collected tile tapped, its celebration playing over the table.
CORVANE_DRIVE_SHOW_VARIANTS(celebrationCollection, "celebrations", "", "wait 5\npages", ({"collected", "preview"}),
                            [](DriveShowContext& c) {
                                KivoWinningAnimations* catalogue = Catalogue(c);
                                auto ui = KivoUIManager::instance();
                                if (!catalogue || !ui) return ui ? false : c.Fail("the app has no UI manager");
                                if (!c.variant.empty()) catalogue->RestoreAllAnimsUpToPack(4);
                                auto* menu = ui->ShowAnimationCollectionMenu(nullptr);
                                if (!menu) return c.Fail("the collection did not open");
                                if (c.variant != "preview") return true;
                                c.frames(30);
                                for (auto* item :
                                     menu->node().GetComponentsInChildren<KivoAnimationCollectionPackItemView>())
                                    if (item->collectedButton && item->collectedButton->node().activeInHierarchy()) {
                                        item->collectedButton->Press();
                                        c.frames(30);
                                        return true;
                                    }
                                return c.Fail("no collected tile is shown");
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

// Nothing in the game opens the debug screen: here it steps through the catalogue and plays the
// named celebration over the table as `celebrate` does.
CORVANE_DRIVE_SHOW(celebrationsDebug, "celebrations", "", "wait 5\npages", [](DriveShowContext& c) {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
    auto ui = KivoUIManager::instance();
    if (!logic || !logic->winningAnimationsList || !ui) return c.Fail("the app has no table or UI manager");
    auto* screen = ui->InstantiateMultiLayoutUI<KivoWinningAnimationsDebugController>(
        std::string_view("celebrations/collection/WinningAnimationsDebug"));
    if (!screen) return c.Fail("the debug screen did not load");
    using Button = KivoWinningAnimationsDebugController::ButtonType;
    auto names = std::make_shared<std::vector<std::string>>();
    for (const auto& o : logic->winningAnimationsList->winningAnimationObjects)
        if (o) names->push_back(o->name());
    if (names->empty()) return c.Fail("the catalogue is empty");
    auto index = std::make_shared<size_t>(0);
    Ref<KivoWinningAnimationsDebugController> ref(screen);
    auto show = [ref, names, index] {
        if (!ref) return;
        ref->SetAnimationName(names->at(*index));
        ref->SetAnimationProgress(float(*index + 1) / float(names->size()));
    };
    screen->SetButtonAction(Button::Next, [names, index, show] {
        *index = (*index + 1) % names->size();
        show();
    });
    screen->SetButtonAction(Button::Previous, [names, index, show] {
        *index = (*index + names->size() - 1) % names->size();
        show();
    });
    screen->SetButtonAction(Button::PlayStop, [names, index] {
        nlohmann::ordered_json out;
        std::string error;
        DriveCelebrations::Celebrate(names->at(*index), out, error);
    });
    screen->SetButtonAction(Button::Exit, [ref] {
        // The screen's own dismiss hook does nothing: its opener takes it away, and gives the table its
        // HUD back.
        if (auto ui = KivoUIManager::instance(); ui && ref) {
            ui->DismissView(ref.get(), {}, [ref] {
                if (ref) Destroy(&ref->node());
            });
            ui->ShowHUD(true);
        }
    });
    show();
    // Its bar takes the bottom of the screen, where the HUD's buttons stand: they go while it is up, as
    // they do while a celebration plays.
    ui->ShowHUD(false);
    ui->ShowView(screen);
    return true;
});

// The play menu's promotion card as the game's rotation fills it, on a sample promotion: the
// game ships none, so the card never shows on its own.
#include "DriveShow.h"
#include "cardtable/deals/KivoStatistics.h"
#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuButtonPromo.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"
#include "game/app/CorvaneGameManager.h"
#include "game/crosspromo/CorvaneCrossPromoPlayButtonDataAsset.h"
#include "game/crosspromo/CorvaneCrossPromoPlayMenuManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "ui/manager/KivoUIManager.h"

CORVANE_DRIVE_SHOW(playMenuPromotion, "game", "", "wait 5\npages", [](DriveShowContext& c) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    CorvaneCrossPromoPlayMenuManager* playMenu = CorvaneCrossPromoPlayMenuManager::gameInstance();
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    if (!ui || !gm || !gm->gameLogic) return c.Fail("the app has no game");
    if (!playMenu) return c.Fail("the app has no play-menu promotion manager");
    auto asset = MakeShared<CorvaneCrossPromoPlayButtonDataAsset>();
    asset->setPath("data/crosspromo/SampleTiles");
    asset->typeId = "sample_tiles";
    asset->androidPackageName = "app.example.tiles";
    asset->appIcon = Resources::Load<Sprite>("art/connected/crosspromo/app_placeholder");
    TavoCrossPromoButtonAvatarConfig face;
    face.avatarId = 1;
    face.analyticsName = "sample_face";
    face.text.setKeyText("Kivo.CROSS_PROMO_SAMPLE_TILES");
    asset->avatars.push_back(face);
    asset->buttonText.setKeyText("Kivo.CROSS_PROMO_GET");
    // Whichever face the partner has, its line names the game, as a real promotion's would.
    asset->fallbackResponse.setKeyText("Kivo.CROSS_PROMO_SAMPLE_TILES");
    asset->backgroundColor = Color(0.96f, 0.91f, 0.82f, 1);
    asset->buttonColor = Color(0.18f, 0.55f, 0.34f, 1);
    asset->alternativePartnerBackgroundColor = Color(0.86f, 0.92f, 0.98f, 1);
    asset->alternativePartnerButtonColor = Color(0.2f, 0.4f, 0.75f, 1);
    asset->SetKivoCrossPromoPlayMenuButtonPromoObject(
        {playMenu, &CorvaneCrossPromoPlayMenuManager::CrossPromoClickAction});
    playMenu->appPromoList = {asset};
    playMenu->AssignNewPromotion();
    // A won game and one started since the promotion was chosen, as a user would have played them.
    if (KivoStatistics* statistics = gm->gameLogic->statisticsBase())
        statistics->numGamesEverWon = std::max(statistics->numGamesEverWon, 1);
    playMenu->OnNewGameStarted();
    if (!playMenu->ReadyToShowPromotion()) return c.Fail("the sample promotion is not ready to show");
    ui->ShowPlayMenu();
    c.frames(60);
    return true;
});

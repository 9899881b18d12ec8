// The daily challenger's screens as a game holding the feature would open them: the popup that
// introduces it, the win and lose popups after a challenger game (today's challenger, the stamp
// played), and the leagues hub's toast part way through its run.
#include "DriveShow.h"
#include "cardtable/logic/TavoLazyLoadingDefinitions.h"
#include "cardtable/ui/TavoUIManager.h"
#include "daily/challenger/TavoDailyChallengerData.h"
#include "daily/challenger/TavoDailyChallengerManager.h"
#include "daily/challenger/ui/TavoDailyChallengerLeaguesHubToastElements.h"
#include "daily/challenger/ui/TavoDailyChallengerResultsLoseController.h"
#include "daily/challenger/ui/TavoDailyChallengerResultsWinController.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/ui/TavoLeaguesHubController.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "leagues/ui/hub-views/TavoLeaguesHubNextGameView.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

namespace {

// Shared by the three shows below, so the popup, the results and the toast all ask for the same
// `--dormant daily` arguments.
constexpr const char* kGates = R"({"_args": ["--dormant", "daily"]})";

// Returns null only after c.Fail has recorded why, so a caller just returns false. A non-null
// result also has a participantDefinition, which the results show then dereferences without a
// check of its own.
Shared<TavoDailyChallengerData> TodaysChallenger(DriveShowContext& c) {
    Ref<TavoDailyChallengerManager> manager = TavoDailyChallengerManager::TavoInstance();
    if (!manager) return (c.Fail("there is no daily-challenger manager"), nullptr);
    Shared<TavoDailyChallengerData> challenger =
        manager->GetDailyChallengerForDay(KivoDailyChallengesManager::ServerNow().date());
    if (!challenger || !challenger->participantDefinition) return (c.Fail("today has no challenger"), nullptr);
    // Set before any popup is made, so c.out names the challenger even when the popup then fails
    // to load.
    c.out["challenger"] = challenger->participantDefinition->GetName();
    return challenger;
}

// `path` is a pointer to member: the caller picks which asset field of the definitions to load,
// and T has to be the controller which that asset carries. As above, null means the failure is
// already recorded.
template <class T>
T* MakeResults(DriveShowContext& c, const KivoStringBackedSceneObjectAsset TavoLazyLoadingDefinitions::*path) {
    Ref<TavoUIManager> ui = TavoUIManager::TavoInstance();
    // A missing UI manager and definitions of another type both leave defs null, and so share one
    // failure.
    auto* defs = ui ? dynamic_cast<TavoLazyLoadingDefinitions*>(ui->prefabDefs()) : nullptr;
    if (!defs) return (c.Fail("there is no card-game UI manager"), nullptr);
    T* popup = ui->InstantiateMultiLayoutUI<T>(KivoLazyLoadingDefinitions::LoadTemplate(defs->*path));
    if (!popup) c.Fail("the results popup did not load");
    return popup;
}

}  // namespace

// Both managers are checked before anything is dismissed, so a failed start leaves the views as
// they were. The dismissal has to come before the reveal, or it would take the new popup down too.
CORVANE_DRIVE_SHOW(dailyChallengerFeature, "daily", kGates, "", [](DriveShowContext& c) {
    Ref<TavoUIManager> ui = TavoUIManager::TavoInstance();
    if (!ui || !TavoDailyChallengerManager::TavoInstance()) return c.Fail("there is no daily challenger");
    // The feature is revealed over the table, once the first start's help is done.
    ui->DismissAllViewsImmediately();
    ui->ShowDailyChallengerFeatureRevealPopup();
    // The show call's outcome is read from the manager's controller field: null there means no
    // popup.
    if (!ui->dailyChallengerFeatureRevealController) return c.Fail("the feature popup did not open");
    return true;
});

// Only "lose" is listed as a variant; any other value, the plain show included, falls through to
// the win popup.
CORVANE_DRIVE_SHOW_VARIANTS(dailyChallengerResults, "daily", kGates, "", ({"lose"}), [](DriveShowContext& c) {
    Shared<TavoDailyChallengerData> challenger = TodaysChallenger(c);
    if (!challenger) return false;
    Ref<TavoUIManager> ui = TavoUIManager::TavoInstance();
    // The results come after a game, over the table alone, not over the first start's help.
    ui->DismissAllViewsImmediately();
    const std::string name = challenger->participantDefinition->GetName();
    // One empty callback serves the buttons of both popups and the stamp animation, so a press
    // runs nothing from this show.
    const auto noop = Delegate<void()>::Unowned([] {});
    if (c.variant == "lose") {
        auto* lose = MakeResults<TavoDailyChallengerResultsLoseController>(
            c, &TavoLazyLoadingDefinitions::dailyChallengerLoseResultScreenPath);
        if (!lose) return false;
        // The popup is made here, not by the manager, so the manager's own field is filled by hand
        // before the view is shown.
        ui->dailyChallengerResultsLoseController = Ref<TavoDailyChallengerResultsLoseController>(lose);
        lose->InitResultsInfo();
        lose->SetTitleText(KivoLocalization::Get(LocKey::TavoKey("DAILY_CHALLENGER_LOSE_TITLE")));
        lose->SetMainText(KivoLocalization::Get(LocKey::TavoKey("DAILY_CHALLENGER_LOSE_BODY"), name));
        lose->SetNextButtonTextWithOnClickCallback(KivoLocalization::Get(LocKey::TavoKey("TRY_AGAIN")), noop);
        lose->SetDoneButtonOnClickCallback(noop);
        ui->ShowView(lose);
        return true;
    }
    auto* win = MakeResults<TavoDailyChallengerResultsWinController>(
        c, &TavoLazyLoadingDefinitions::dailyChallengerWinResultScreenPath);
    if (!win) return false;
    ui->dailyChallengerResultsWinController = Ref<TavoDailyChallengerResultsWinController>(win);
    win->InitResultsInfo();
    win->SetTitleText(KivoLocalization::Get(LocKey::TavoKey("DAILY_CHALLENGER_WIN_TITLE")));
    win->SetMainText(KivoLocalization::Get(LocKey::TavoKey("DAILY_CHALLENGER_WIN_BODY"), name));
    // The avatar and the stars are set for a win alone; the lose popup gets only its texts and
    // buttons.
    win->SetMainImage(challenger->participantDefinition->GetAvatarSprite());
    win->SetConcussionStarsVisibility(true);
    win->SetNextButtonTextWithOnClickCallback(KivoLocalization::Get(LocKey::TavoKey("DAILY_CHALLENGER_NEXT")), noop);
    win->SetDoneButtonOnClickCallback(noop);
    ui->ShowView(win);
    win->PlayStampAnimation(noop);
    // The stamp starts once the view is shown, then 60 frames pass before the show ends. The lose
    // popup has no such wait.
    c.frames(60);
    return true;
});

CORVANE_DRIVE_SHOW(dailyChallengerToast, "daily", kGates, "", [](DriveShowContext& c) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    Ref<TavoUIManager> ui = TavoUIManager::TavoInstance();
    if (!leagues || !ui || !TavoDailyChallengerManager::TavoInstance()) return c.Fail("there is no daily challenger");
    // Cleared before the hub opens, so that the info popup does not come up by itself over the
    // card.
    leagues->autoShowLeaguesInfoPopup = false;
    leagues->ShowLeaguesHubUI(false, true, false);
    // Gives the hub 30 frames to put up its element, which the lookup below asks for.
    c.frames(30);
    // The toast stands on the hub's next-game card, whichever way the layout puts the card, and flies
    // into its Play, the button that a game without a menu button shows there.
    TavoLeaguesHubNextGameView* next = nullptr;
    // Any missing link in this chain leaves next null, so one check below covers them all.
    if (TavoLeaguesUIManager* leaguesUI = leagues->uiManager.get())
        if (TavoLeaguesHubController* hub = leaguesUI->existingLeaguesHubController())
            if (auto* element = hub->currentlyDisplayedElement()) next = element->GetLeaguesHubNextGameView();
    if (!next) return c.Fail("the hub shows no next-game card");
    Node* made = Instantiate(Template::Load("dormant/daily/ToastOnHub"), &next->node());
    auto* toast = made ? made->GetComponentInChildren<TavoDailyChallengerLeaguesHubToastElements>(true) : nullptr;
    if (!toast) return c.Fail("the toast did not load");
    // Set before the animation starts, since this button is where the flight ends.
    toast->menuButton = Ref<Button>(next->buttonPlay.get());
    toast->AnimateToastToMenu();
    c.frames(40);
    // Read 40 frames into the flight: true means the toast was caught still moving.
    c.out["animating"] = toast->toastAnimating;
    return true;
});

// The league ruleset screens, for `show` and the tour: the hub's ruleset line, the selection, the
// reminders and the banner over a league game.
#include "DriveShow.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/rulesets/TavoLeaguesRulesetDefinition.h"
#include "leagues/rulesets/TavoLeaguesRulesetManager.h"
#include "leagues/rulesets/ui/TavoLeaguesRulesetPlayfieldVSController.h"
#include "leagues/ui/TavoLeaguesHubController.h"
#include "leagues/ui/TavoLeaguesLazyLoadingDefinitions.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "leagues/ui/hub-views/TavoLeaguesHubNextGameView.h"
#include "ui/manager/KivoUIManager.h"

namespace {
constexpr const char* kRulesetsOn = R"({"leagues_ruleset_enabled": true})";
constexpr const char* kRulesetsUnlockingOn = R"({"leagues_ruleset_enabled": true, "_settle": 0.2})";
constexpr const char* kClosePages = "wait 5\npages";

TavoLeaguesRulesetManager* Rulesets(DriveShowContext& c) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues) return c.Fail("the app has no leagues"), nullptr;
    if (!leagues->isRulesetCapabilityEnabled()) return c.Fail("the rulesets are off"), nullptr;
    return leagues->rulesetManager.get();
}

/// The hub on screen with its footer ready.
TavoLeaguesHubNextGameView* OpenHub(DriveShowContext& c) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // The first hub opening explains the leagues; these pictures are of the footer.
    leagues->autoShowLeaguesInfoPopup = false;
    leagues->ShowLeaguesHubUI(false, true, false);
    if (c.frames) c.frames(90);
    TavoLeaguesHubController* hub = leagues->uiManager ? leagues->uiManager->leaguesHubController() : nullptr;
    TavoLeaguesHubElements* shown = hub ? hub->currentlyDisplayedElement() : nullptr;
    TavoLeaguesHubNextGameView* footer = shown ? shown->GetLeaguesHubNextGameView() : nullptr;
    if (!footer) c.Fail("the hub has no footer");
    return footer;
}
}  // namespace

CORVANE_DRIVE_SHOW(rulesetHub, "leagues", kRulesetsOn, kClosePages, [](DriveShowContext& c) {
    if (!Rulesets(c)) return false;
    return OpenHub(c) != nullptr;
});

CORVANE_DRIVE_SHOW(rulesetSelection, "leagues", kRulesetsOn, kClosePages, [](DriveShowContext& c) {
    TavoLeaguesRulesetManager* rulesets = Rulesets(c);
    if (!rulesets) return false;
    if (!OpenHub(c)) return false;
    rulesets->OpenRulesetMenu(nullptr);
    if (c.frames) c.frames(60);
    return true;
});

// A ruleset unlocked since the selection was last seen: the carousel slides to it, still locked, and
// plays its unlock before sliding back, all within two seconds, so this picture is taken early.
CORVANE_DRIVE_SHOW(rulesetSelectionUnlocking, "leagues", kRulesetsUnlockingOn, kClosePages, [](DriveShowContext& c) {
    TavoLeaguesRulesetManager* rulesets = Rulesets(c);
    if (!rulesets) return false;
    if (auto marathon = rulesets->GetRulesetDefinitionById("marathon")) {
        marathon->ResetUnlockConditionMet();
        marathon->SetUnlockConditionMet();
    }
    if (!OpenHub(c)) return false;
    rulesets->OpenRulesetMenu(nullptr);
    // Past the slide to the new ruleset, which still wears its lock.
    if (c.frames) c.frames(15);
    return true;
});

CORVANE_DRIVE_SHOW(rulesetReminder, "leagues", kRulesetsOn, kClosePages, [](DriveShowContext& c) {
    TavoLeaguesRulesetManager* rulesets = Rulesets(c);
    if (!rulesets) return false;
    rulesets->ShowRulesetsReminderForFirstUnlock(rulesets->GetRulesetDefinitionById("marathon"), nullptr, nullptr);
    return true;
});

CORVANE_DRIVE_SHOW(rulesetSwitchBack, "leagues", kRulesetsOn, kClosePages, [](DriveShowContext& c) {
    TavoLeaguesRulesetManager* rulesets = Rulesets(c);
    if (!rulesets) return false;
    rulesets->ShowRulesetsSwitchBackReminder(nullptr, nullptr);
    return true;
});

CORVANE_DRIVE_SHOW_VARIANTS(rulesetBanner, "leagues", kRulesetsOn, kClosePages, ({"quick"}), [](DriveShowContext& c) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    TavoLeaguesRulesetManager* rulesets = Rulesets(c);
    if (!rulesets) return false;
    // The quick match is chosen in the selection before the league game starts.
    if (c.variant == "quick") {
        if (leagues->IsLeaguesGameActive()) leagues->ForfeitLeaguesGame();
        rulesets->OnSaveRuleset(false, rulesets->GetRulesetDefinitionById("quick"));
    }
    // A league game under way, so that a ruleset is active.
    if (!leagues->IsLeaguesGameActive()) leagues->StartGame();
    if (c.frames) c.frames(120);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const TavoLeaguesLazyLoadingDefinitions* defs = TavoLeaguesUIManager::GetPrefabDefinitions();
    auto* banner = ui && defs ? ui->InstantiateMultiLayoutUI<TavoLeaguesRulesetPlayfieldVSController>(
                                    defs->leaguesRulesetPlayfieldVSControllerPrefab)
                              : nullptr;
    if (!banner) return c.Fail("the banner could not be made");
    ui->ShowView(banner);
    if (c.frames) c.frames(30);
    return true;
});

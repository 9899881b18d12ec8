// The reminders of a ruleset: a new one is announced after a game, again three days after a
// decline and a last time three days later; three losses in a chosen one suggest switching back.
#include "leagues/rulesets/TavoLeaguesRulesetManager.h"

#include <memory>

#include "cardtable/logic/KivoGameLogic.h"
#include "core/time/KivoDateTime.h"
#include "engine/render/Sprite.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/rulesets/TavoLeaguesRulesetConfiguration.h"
#include "leagues/rulesets/TavoLeaguesRulesetDefinition.h"
#include "leagues/rulesets/ui/TavoLeaguesRulesetNextGameView.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "leagues/ui/TavoLeaguesHubController.h"
#include "leagues/ui/TavoLeaguesLazyLoadingDefinitions.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "leagues/ui/hub-views/TavoLeaguesHubNextGameView.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace {
std::string Text(const char* key) { return KivoLocalization::Get(LocKey::TavoKey(key)); }
std::string Text(const char* key, const std::string& name) { return KivoLocalization::Get(LocKey::TavoKey(key), name); }

/// The hub's elements on screen now, or none.
TavoLeaguesHubElements* ShownHub() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    TavoLeaguesUIManager* ui = leagues ? leagues->uiManager.get() : nullptr;
    if (!ui || !ui->IsLeaguesHubShowing()) return nullptr;
    TavoLeaguesHubController* hub = ui->leaguesHubController();
    return hub ? hub->currentlyDisplayedElement() : nullptr;
}
}  // namespace

// True means a reminder took over and onContinue is left to it, possibly run before this returns
// if no box could be made. False means nothing was shown and onContinue was not called, so the
// caller must go on itself. The new-ruleset reminder goes first; the switch-back one is tried only
// if that shows nothing, so one call shows at most one.
bool TavoLeaguesRulesetManager::AttemptToDoRulesetActionsWhileHubIsOpen(const Action& onContinue) {
    // Both reminders can lead to the selector, so neither is offered while a league game is in
    // progress.
    if (!CanOpenRulesetSelector()) return false;
    return AttemptToShowRulesetReminderPopup(onContinue) || AttemptToShowRulesetSwitchReminderPopup(onContinue);
}

// Walks a pending ruleset through three stages, at most one per call. For example, a ruleset
// announced and declined on day 0 is offered again after day 3; if that is declined on day 4, the
// last offer comes after day 7. Nothing here runs by timer: a stage is reached only when this is
// called with a game result present.
bool TavoLeaguesRulesetManager::AttemptToShowRulesetReminderPopup(const Action& onContinue) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    KivoGameLogic* logic = leagues ? leagues->GetGameLogic() : nullptr;
    if (!logic || !logic->gameWonResultBase()) return false;
    // A copy, because a decline can run before the Show call returns and clear the member.
    Definition r = recentlyUnlockedRuleset;
    if (!r) return false;
    // Choosing ends the reminders at each stage, since clear is true. The callbacks hold a plain
    // this, so the manager must outlive the message box.
    auto choose = [this, onContinue] { OpenRulesetMenuAndClearRecentlyUnlockedRuleset(onContinue, true); };
    if (hasUnlockedRulesetRecently) {
        // Cleared before the box opens, so the first announcement is not repeated if the user
        // gives no answer; the date set at the unlock then still leads to the next stage.
        hasUnlockedRulesetRecently = false;
        ShowRulesetsReminderForFirstUnlock(r, choose, [this, onContinue] {
            recentlyUnlockedRulesetDate = KivoDateTime::Now();
            DelegateExtensions::InvokeNullCheck(onContinue);
        });
        return true;
    }
    if (HasTimePassedForReminder(recentlyUnlockedRulesetDate, COUNT_DAYS_RULESET_REMINDER)) {
        ShowRulesetsTryLaterReminder(r, choose, [this, onContinue] {
            // MinValue switches this stage off, so later calls fall through to the final check,
            // whose date starts now. With the old date left in place this reminder would keep
            // coming back.
            recentlyUnlockedRulesetDate = DateTime::MinValue;
            recentlyUnlockedRulesetFinalReminderDate = KivoDateTime::Now();
            DelegateExtensions::InvokeNullCheck(onContinue);
        });
        return true;
    }
    if (HasTimePassedForReminder(recentlyUnlockedRulesetFinalReminderDate, COUNT_DAYS_RULESET_REMINDER)) {
        ShowRulesetsFinalReminder(r, choose, [this, onContinue] {
            // The last decline drops the ruleset and both dates, so nothing is pending until
            // another unlock.
            ClearRecentlyUnlockedRuleset();
            DelegateExtensions::InvokeNullCheck(onContinue);
        });
        return true;
    }
    return false;
}

bool TavoLeaguesRulesetManager::AttemptToShowRulesetSwitchReminderPopup(const Action& onContinue) {
    // The third loss is enough: a count of 2 returns here, 3 does not.
    if (!lastSwitchedToRulesetForReminder || countLossesInCurrentRuleset < COUNT_LOSSES_FOR_SWITCH_REMINDER)
        return false;
    // Reset before the box opens. With no ruleset held, IncrementLossesInCurrentRuleset stops
    // counting, so the suggestion is made once and stays away until a ruleset is held again.
    countLossesInCurrentRuleset = 0;
    lastSwitchedToRulesetForReminder = nullptr;
    // Passing false keeps a pending new-ruleset reminder alive, as the menu is not opened for it
    // here.
    ShowRulesetsSwitchBackReminder(
        [this, onContinue] { OpenRulesetMenuAndClearRecentlyUnlockedRuleset(onContinue, false); },
        [onContinue] { DelegateExtensions::InvokeNullCheck(onContinue); });
    return true;
}

void TavoLeaguesRulesetManager::OpenRulesetMenu(const Action& onClosed) {
    TavoLeaguesHubElements* hub = ShownHub();
    TavoLeaguesHubNextGameView* nextGame = hub ? hub->GetLeaguesHubNextGameView() : nullptr;
    TavoLeaguesRulesetNextGameView* footer = nextGame ? nextGame->rulesetView.get() : nullptr;
    // Without the hub's selection there is nothing to choose in: the caller goes on.
    if (!footer) {
        DelegateExtensions::InvokeNullCheck(onClosed);
        return;
    }
    // Both handlers are set before the opening animation starts, so the view has them by the time
    // the user can close it.
    footer->AssignOnRulesetClosed(onClosed);
    footer->AssignRulesetChanged();
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (TavoLeaguesAudioHooks* hooks = leagues ? leagues->GetAudioHooks() : nullptr) hooks->rulesetOpen.Play();
    nextGame->StartAnimationsForRulesetEditView(true, false, nullptr);
}

void TavoLeaguesRulesetManager::OpenRulesetMenuAndClearRecentlyUnlockedRuleset(const Action& onContinue, bool clear) {
    OpenRulesetMenu(onContinue);
    // Clears even if no menu could open; in that case onContinue has already run.
    if (clear) ClearRecentlyUnlockedRuleset();
}

// ---- the message box

void TavoLeaguesRulesetManager::ShowRulesetsReminderPopup(const std::string& title, const std::string& mainText,
                                                          const std::string& secondaryText, Action button1Action,
                                                          Action button2Action, const Shared<Sprite>& picture,
                                                          const std::string& button1Label,
                                                          const std::string& button2Label) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const TavoLeaguesLazyLoadingDefinitions* defs = GetPrefabDefinitions();
    // The alternate box is used when its prefab is defined, otherwise the standard one; without a
    // UI manager there is no box at all.
    KivoMessageBoxController* box = !ui ? nullptr
                                    : defs && defs->remindersAlternateMessageBoxPrefab
                                        ? ui->CreateMessageBox(defs->remindersAlternateMessageBoxPrefab)
                                        : ui->CreateMessageBox();
    // Without a box the user is not asked: the chain goes on as after a decline.
    if (!box) {
        DelegateExtensions::InvokeNullCheck(button2Action);
        return;
    }
    box->SetTitle(title).SetMainText(mainText).SetSecondaryGreyText(secondaryText);
    if (picture && picture->texture()) box->SetImage(picture->texture());
    // Button 1 is the offer and button 2 the decline. The actions are copied into the handlers
    // because the parameters are gone by the time the user answers.
    box->SetButton1(
        button1Label, [button1Action] { DelegateExtensions::InvokeNullCheck(button1Action); },
        KivoMessageBoxController::ButtonColor::Blue);
    box->SetButton2(
        button2Label, [button2Action] { DelegateExtensions::InvokeNullCheck(button2Action); },
        KivoMessageBoxController::ButtonColor::Grey);
    ui->ShowMessageBox(box);
}

void TavoLeaguesRulesetManager::ShowRulesetsReminderForFirstUnlock(const Definition& ruleset, Action onChoose,
                                                                   Action onDecline) {
    // A null ruleset still gives a box, with an empty name and no picture.
    const std::string name = ruleset ? ruleset->GetName() : std::string();
    ShowRulesetsReminderPopup(
        Text("LEAGUES_RULESET_FIRST_UNLOCK_TITLE", name), Text("LEAGUES_RULESET_FIRST_UNLOCK_BODY", name),
        Text("LEAGUES_RULESET_FIRST_UNLOCK_SECONDARY", name), std::move(onChoose), std::move(onDecline),
        ruleset ? ruleset->logo : nullptr, Text("LEAGUES_RULESET_CHOOSE"), Text("LEAGUES_RULESET_NOT_NOW"));
}

void TavoLeaguesRulesetManager::ShowRulesetsTryLaterReminder(const Definition& ruleset, Action onChoose,
                                                             Action onDecline) {
    const std::string name = ruleset ? ruleset->GetName() : std::string();
    ShowRulesetsReminderPopup(Text("LEAGUES_RULESET_TRY_LATER_TITLE", name), Text("LEAGUES_RULESET_TRY_LATER_BODY"),
                              Text("LEAGUES_RULESET_TRY_LATER_SECONDARY", name), std::move(onChoose),
                              std::move(onDecline), ruleset ? ruleset->logo : nullptr, Text("LEAGUES_RULESET_CHOOSE"),
                              Text("LEAGUES_RULESET_NOT_NOW"));
}

void TavoLeaguesRulesetManager::ShowRulesetsFinalReminder(const Definition& ruleset, Action onChoose,
                                                          Action onDecline) {
    // Differs from the try-later reminder only in its title, body and secondary text; what makes
    // it the last one is the decline action passed in.
    const std::string name = ruleset ? ruleset->GetName() : std::string();
    ShowRulesetsReminderPopup(Text("LEAGUES_RULESET_FINAL_TITLE", name), Text("LEAGUES_RULESET_FINAL_BODY"),
                              Text("LEAGUES_RULESET_FINAL_SECONDARY", name), std::move(onChoose), std::move(onDecline),
                              ruleset ? ruleset->logo : nullptr, Text("LEAGUES_RULESET_CHOOSE"),
                              Text("LEAGUES_RULESET_NOT_NOW"));
}

// Names no ruleset, so its picture comes from the configuration and not from a ruleset's logo.
void TavoLeaguesRulesetManager::ShowRulesetsSwitchBackReminder(Action onChoose, Action onDecline) {
    ShowRulesetsReminderPopup(Text("LEAGUES_RULESET_SWITCH_BACK_TITLE"), Text("LEAGUES_RULESET_SWITCH_BACK_BODY"),
                              Text("LEAGUES_RULESET_SWITCH_BACK_SECONDARY"), std::move(onChoose), std::move(onDecline),
                              configuration ? configuration->sprRulesetSwitchBackReminderIcon : nullptr,
                              Text("LEAGUES_RULESET_CHOOSE"), Text("LEAGUES_RULESET_KEEP_PLAYING"));
}

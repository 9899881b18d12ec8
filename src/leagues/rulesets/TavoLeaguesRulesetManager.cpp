/*
 * Decides which ruleset is selected and keeps the state behind the reminders. A new choice passes
 * through SetSelectedRuleset, which also unlocks the ruleset and updates the loss tracking, while
 * loading and the remote switch put a remembered choice back directly and then let
 * AssignDefaultSelectedRulesetIfNeeded fill a gap. The configuration must have built its id map
 * before a saved id can be resolved, and the capability reads as disabled until the remote
 * callback has turned it on.
 */
#include "leagues/rulesets/TavoLeaguesRulesetManager.h"

#include <algorithm>

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/TavoGameLogicState.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/TimeSpan.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/rulesets/TavoLeaguesRulesetConfiguration.h"
#include "leagues/rulesets/TavoLeaguesRulesetDefinition.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "online/TavoOnlineGameManager.h"
#include "platform/PlatformSettings.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "util/extensions/DelegateExtensions.h"

TavoLeaguesRulesetManager::TavoLeaguesRulesetManager(Shared<TavoLeaguesRulesetConfiguration> argConfiguration)
    : configuration(std::move(argConfiguration)) {}

TavoLeaguesRulesetManager::~TavoLeaguesRulesetManager() = default;

bool TavoLeaguesRulesetManager::isRulesetCapabilityEnabled() const {
    return configuration && configuration->IsValid() && firebaseAppSupportsRulesets;
}

TavoLeaguesRulesetManager::Definition TavoLeaguesRulesetManager::FindInConfiguration(const std::string& id) const {
    if (id.empty() || !configuration) return nullptr;
    return configuration->GetRulesetById(id);
}

// ---- selection

TavoLeaguesRulesetManager::Definition TavoLeaguesRulesetManager::GetSelectedRuleset(bool assignIfNone) {
    if (assignIfNone && !selectedRuleset) AssignDefaultSelectedRulesetIfNeeded();
    return selectedRuleset;
}

TavoLeaguesRulesetManager::Definition TavoLeaguesRulesetManager::GetActiveRuleset() const {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    KivoGameLogic* logic = leagues ? leagues->GetGameLogic() : nullptr;
    // The ruleset is read from the game's own state and not from the selection, which may differ
    // from it. Another kind of logic state gives null.
    auto* state = logic ? dynamic_cast<TavoGameLogicState*>(logic->logicStateBase()) : nullptr;
    if (!state || !DoesDealSupportRulesets(state->currDealBase().get())) return nullptr;
    return state->activeRuleset;
}

TavoLeaguesRulesetManager::Definition TavoLeaguesRulesetManager::GetSuspendedGameActiveRuleset() const {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues || !leagues->HasSuspendedLeaguesGameSaved() || !leagues->suspendedGame) return nullptr;
    Shared<TavoSuspendedGame::TavoISuspendedGameData> data =
        leagues->suspendedGame->GetSuspendedGameDataInstanceWithLoadedData();
    return data ? GetActiveRulesetFromSuspendedGameData(data.get()) : nullptr;
}

TavoLeaguesRulesetManager::Definition TavoLeaguesRulesetManager::AssignRulesetBestMatchingSettings() {
    Definition match = FindMatchingRulesetAccordingToSettings();
    // Null therefore means that nothing changed, also when a match exists but is already selected.
    if (!match || match == selectedRuleset) return nullptr;
    SetSelectedRuleset(match, false);
    return match;
}

// The current selection wins, unless it needs online play while that is disabled; then comes the
// settings match, then the configured default. With none of them the selection stays as it is.
void TavoLeaguesRulesetManager::AssignDefaultSelectedRulesetIfNeeded() {
    Definition candidate = selectedRuleset;
    if (candidate && candidate->SupportsOnlinePlay() && !TavoOnlineGameManager::IsOnlineEnabled()) candidate = nullptr;
    if (!candidate) candidate = FindMatchingRulesetAccordingToSettings();
    if (!candidate && configuration) candidate = configuration->defaultRulesetDefinition;
    if (!candidate) return;
    // Ids are compared so that confirming the present selection does not go through
    // SetSelectedRuleset, which can set the loss count back to 0. LoadMyData relies on this to
    // keep the count it has just read.
    if (!selectedRuleset || candidate->GetId() != selectedRuleset->GetId()) SetSelectedRuleset(candidate, false);
}

void TavoLeaguesRulesetManager::SetSelectedRuleset(const Definition& ruleset, bool) {
    selectedRuleset = ruleset;
    // Null just deselects; unlocks, reminders and losses stay.
    if (!ruleset) return;
    // The unlock comes first because it can mark the ruleset as recent and register it for a
    // reminder. The next two lines take both back, since a selected ruleset needs no announcement.
    ruleset->SetUnlockConditionMet();
    ruleset->ToggleUnlockedRecently(false);
    if (recentlyUnlockedRuleset && recentlyUnlockedRuleset->GetId() == ruleset->GetId()) ClearRecentlyUnlockedRuleset();
    if (ruleset->SupportsSwitchBackReminderPopup()) {
        // Selecting starts a fresh count, even for the ruleset already selected: after 2 losses,
        // choosing it again means 3 more before the suggestion.
        lastSwitchedToRulesetForReminder = ruleset;
        countLossesInCurrentRuleset = 0;
    } else {
        lastSwitchedToRulesetForReminder = nullptr;
    }
}

std::vector<TavoLeaguesRulesetManager::Definition> TavoLeaguesRulesetManager::GetAllVisibleDefinitions() const {
    std::vector<Definition> visible;
    if (!configuration) return visible;
    // A locked ruleset stays in the list unless it asks to be hidden while locked. The order is
    // that of the configuration.
    for (const Definition& d : configuration->allRulesetDefinitions)
        if (d && d->IsVisible() && !(d->IsLocked() && d->IsHiddenWhenLocked())) visible.push_back(d);
    return visible;
}

int TavoLeaguesRulesetManager::GetNumberOfRulesetsUnlockedRecently() const {
    // Goes by the flags in the definitions, not by recentlyUnlockedRuleset, so several can count
    // at once.
    const std::vector<Definition> visible = GetAllVisibleDefinitions();
    return static_cast<int>(
        std::count_if(visible.begin(), visible.end(), [](const Definition& d) { return d->IsUnlockedRecently(); }));
}

TavoLeaguesRulesetManager::Definition TavoLeaguesRulesetManager::GetRecentlyUnlockedRuleset() const {
    // The first match in configuration order wins, not the latest unlock.
    for (const Definition& d : GetAllVisibleDefinitions())
        if (d->IsUnlockedRecently()) return d;
    return nullptr;
}

TavoLeaguesRulesetManager::Definition TavoLeaguesRulesetManager::GetRecentlyUnlockedRulesetForReminder() const {
    for (const Definition& d : GetAllVisibleDefinitions())
        if (d->IsUnlockedRecently() && d->SupportsReminderPopup()) return d;
    return nullptr;
}

void TavoLeaguesRulesetManager::OnSaveRuleset(bool closedByCloseButton, const Definition& definition) {
    if (!closedByCloseButton && definition) {
        SetSelectedRuleset(definition, true);
        KivoAnalyticsManager::LogEvent(TreasureData, "RuleSetSaved", "parameter_rule_set", definition->GetId());
    }
    onSelectedRulesetChanged.Invoke();
}

void TavoLeaguesRulesetManager::IncrementLossesInCurrentRuleset() {
    if (lastSwitchedToRulesetForReminder && lastSwitchedToRulesetForReminder->SupportsSwitchBackReminderPopup())
        ++countLossesInCurrentRuleset;
}

bool TavoLeaguesRulesetManager::CanOpenRulesetSelector() const {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    return !leagues || !leagues->HasLeaguesGameInProgress();
}

void TavoLeaguesRulesetManager::ClearRecentlyUnlockedRuleset() {
    recentlyUnlockedRuleset = nullptr;
    hasUnlockedRulesetRecently = false;
    recentlyUnlockedRulesetDate = DateTime::MinValue;
    recentlyUnlockedRulesetFinalReminderDate = DateTime::MinValue;
}

void TavoLeaguesRulesetManager::SetRecentlyUnlockedRuleset(const Definition& definition) {
    recentlyUnlockedRuleset = definition;
    hasUnlockedRulesetRecently = true;
    recentlyUnlockedRulesetDate = KivoDateTime::Now();
}

bool TavoLeaguesRulesetManager::HasTimePassedForReminder(const DateTime& date, int days) {
    // Needed because MinValue plus a few days is long past and would read as due.
    if (date == DateTime::MinValue) return false;
    // The limit itself does not count: for day 1 at 10:00 and 3 days, the answer is true only
    // after day 4 at 10:00.
    return KivoDateTime::Now() > date + TimeSpan::FromDays(days);
}

const TavoLeaguesLazyLoadingDefinitions* TavoLeaguesRulesetManager::GetPrefabDefinitions() {
    return TavoLeaguesUIManager::GetPrefabDefinitions();
}

void TavoLeaguesRulesetManager::PopulatePlayerData(AnalyticsEvent* playerData) {
    if (!playerData) return;
    // Asking with true can itself select a default, so filling in analytics may change the
    // selection.
    Definition selected = GetSelectedRuleset(true);
    playerData->Set("parameter_rule_set", AnalyticsValue(selected ? selected->GetId() : std::string()));
}

void TavoLeaguesRulesetManager::LoadFirebaseRemoteCallback(bool) {
    KivoFirebaseRemoteConfig* remote = KivoFirebaseRemoteConfig::current();
    firebaseAppSupportsRulesets =
        remote ? remote->GetRemoteConfigValueBool(KEY_FIREBASE_RULESET_ENABLED, defaultInAppRulesetValue())
               : PlatformSettings::current().remoteConfig().GetBool(KEY_FIREBASE_RULESET_ENABLED,
                                                                    defaultInAppRulesetValue());
    if (isRulesetCapabilityEnabled()) {
        // The remembered id is tried first, so the default fills in only if that choice is unknown
        // or cannot be used now.
        if (!selectedRuleset) selectedRuleset = FindInConfiguration(heldSelectedRulesetId);
        AssignDefaultSelectedRulesetIfNeeded();
        return;
    }
    // The id is taken before the selection is dropped. On a second call that reads off, the
    // selection is already null and the remembered id is left alone.
    if (selectedRuleset) heldSelectedRulesetId = selectedRuleset->GetId();
    selectedRuleset = nullptr;
}

// ---- saving

void TavoLeaguesRulesetManager::SaveMyData(KivoIStorageWriter& writer) {
    // This check also covers the configuration, which the loop below uses without testing it.
    if (!isRulesetCapabilityEnabled()) return;
    if (selectedRuleset) writer.SetString(KEY_SELECTED_RULESET_ID, selectedRuleset->GetId());
    for (const Definition& d : configuration->allRulesetDefinitions)
        if (d) d->SaveMyData(writer);
    if (lastSwitchedToRulesetForReminder) {
        writer.SetString(KEY_SWITCHED_TO_RULESET_ID, lastSwitchedToRulesetForReminder->GetId());
        writer.SetInt(KEY_COUNT_LOSSES_IN_RULESET_ID, countLossesInCurrentRuleset);
    }
    if (recentlyUnlockedRuleset) {
        writer.SetBool(KEY_HAS_UNLOCKED_RULESET_RECENTLY_ID, hasUnlockedRulesetRecently);
        writer.SetString(KEY_RECENTLY_UNLOCKED_RULESET_ID, recentlyUnlockedRuleset->GetId());
        // Unset dates are left out; LoadMyData reads a missing one back as MinValue.
        if (recentlyUnlockedRulesetDate != DateTime::MinValue)
            writer.SetLong(KEY_RECENTLY_UNLOCKED_RULESET_DATE, recentlyUnlockedRulesetDate.ticks());
        if (recentlyUnlockedRulesetFinalReminderDate != DateTime::MinValue)
            writer.SetLong(KEY_RECENTLY_UNLOCKED_RULESET_FINAL_REMINDER_DATE,
                           recentlyUnlockedRulesetFinalReminderDate.ticks());
    }
}

void TavoLeaguesRulesetManager::LoadMyData(KivoIStorageReader& reader) {
    // The unlock flags must be in place before a default is assigned below: without them,
    // SetUnlockConditionMet would treat an old ruleset as newly unlocked.
    if (configuration)
        for (const Definition& d : configuration->allRulesetDefinitions)
            if (d) d->LoadMyData(reader);
    lastSwitchedToRulesetForReminder = FindInConfiguration(reader.GetString(KEY_SWITCHED_TO_RULESET_ID, ""));
    recentlyUnlockedRuleset = FindInConfiguration(reader.GetString(KEY_RECENTLY_UNLOCKED_RULESET_ID, ""));
    auto readDate = [&reader](const char* key) {
        const int64_t ticks = reader.GetLong(key, 0);
        // A missing key reads as 0 and becomes MinValue, as does a negative value or one above
        // MaxTicks, so DateTime is built only from ticks in range.
        return ticks > 0 && ticks <= DateTime::MaxTicks ? DateTime(ticks) : DateTime::MinValue;
    };
    recentlyUnlockedRulesetDate = readDate(KEY_RECENTLY_UNLOCKED_RULESET_DATE);
    recentlyUnlockedRulesetFinalReminderDate = readDate(KEY_RECENTLY_UNLOCKED_RULESET_FINAL_REMINDER_DATE);
    hasUnlockedRulesetRecently = reader.GetBool(KEY_HAS_UNLOCKED_RULESET_RECENTLY_ID, false);
    countLossesInCurrentRuleset = reader.GetInt(KEY_COUNT_LOSSES_IN_RULESET_ID, 0);
    heldSelectedRulesetId = reader.GetString(KEY_SELECTED_RULESET_ID, "");
    selectedRuleset = FindInConfiguration(heldSelectedRulesetId);
    // Comes last because it may select another ruleset, which can overwrite the reminder fields
    // and the count read above.
    AssignDefaultSelectedRulesetIfNeeded();
}

#pragma once
#include <functional>
#include <string>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/logic/TavoSuspendedGame.h"
#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Shared.h"

class KivoDealBase;
class KivoIStorageReader;
class KivoIStorageWriter;
class Sprite;
class TavoLeaguesLazyLoadingDefinitions;
class TavoLeaguesRulesetConfiguration;
class TavoLeaguesRulesetDefinition;
#include "core/app/KivoTimeVals.h"

/// League rulesets: which one the next league games use, which are unlocked and seen, and the
/// reminders about a new one or about switching back after losses. A game supplies the concrete kind.
class TavoLeaguesRulesetManager : public Lifetime {
  public:
    using Action = std::function<void()>;
    using Definition = Shared<TavoLeaguesRulesetDefinition>;

    static constexpr const char* KEY_SELECTED_RULESET_ID = "RULESET_CURRENT_SELECTED_ID";
    static constexpr const char* KEY_RECENTLY_UNLOCKED_RULESET_ID = "RULESET_RECENTLY_UNLOCKED_ID";
    static constexpr const char* KEY_RECENTLY_UNLOCKED_RULESET_DATE = "RULESET_RECENTLY_UNLOCKED_DATE";
    static constexpr const char* KEY_RECENTLY_UNLOCKED_RULESET_FINAL_REMINDER_DATE =
        "RECENTLY_UNLOCKED_RULESET_FINAL_REMINDER_DATE";
    static constexpr const char* KEY_SWITCHED_TO_RULESET_ID = "KEY_SWITCHED_TO_RULESET_ID";
    static constexpr const char* KEY_HAS_UNLOCKED_RULESET_RECENTLY_ID = "KEY_HAS_UNLOCKED_RULESET_RECENTLY_ID";
    static constexpr const char* KEY_COUNT_LOSSES_IN_RULESET_ID = "KEY_COUNT_LOSSES_IN_RULESET_ID";
    static constexpr const char* KEY_FIREBASE_RULESET_ENABLED = "leagues_ruleset_enabled";
    static constexpr int COUNT_DAYS_RULESET_REMINDER = 3;
    static constexpr int COUNT_LOSSES_FOR_SWITCH_REMINDER = 3;

    Shared<TavoLeaguesRulesetConfiguration> configuration;
    Definition selectedRuleset;
    Definition recentlyUnlockedRuleset;
    /// When the last reminder about it was declined or it was unlocked; MinValue when unset.
    DateTime recentlyUnlockedRulesetDate = DateTime::MinValue;
    /// When the try-later reminder was declined; MinValue when unset.
    DateTime recentlyUnlockedRulesetFinalReminderDate = DateTime::MinValue;
    Definition lastSwitchedToRulesetForReminder;
    bool hasUnlockedRulesetRecently = false;
    int countLossesInCurrentRuleset = 0;
    Multicast<void()> onSelectedRulesetChanged;
    bool firebaseAppSupportsRulesets = false;

    explicit TavoLeaguesRulesetManager(Shared<TavoLeaguesRulesetConfiguration> argConfiguration);
    ~TavoLeaguesRulesetManager() override;

    virtual void SaveMyData(KivoIStorageWriter& writer);
    virtual void LoadMyData(KivoIStorageReader& reader);
    virtual void DoUpdate(KivoTimeVals) {}
    virtual void DoFirstUpdate() {}
    virtual bool isRulesetCapabilityEnabled() const;
    virtual bool defaultInAppRulesetValue() const { return true; }
    virtual Definition GetRulesetDefinitionById(const std::string& id) const = 0;
    virtual void SetSelectedRuleset(const Definition& ruleset, bool fromSelector);
    virtual Definition GetActiveRulesetFromSuspendedGameData(TavoSuspendedGame::TavoISuspendedGameData* data) const = 0;
    virtual bool DoesDealSupportRulesets(const KivoDealBase* deal) const = 0;
    virtual Definition FindMatchingRulesetAccordingToSettings() const = 0;

    Definition GetSelectedRuleset(bool assignIfNone);
    /// The ruleset of the game being played; none outside a deal that supports rulesets.
    Definition GetActiveRuleset() const;
    Definition GetSuspendedGameActiveRuleset() const;
    /// The ruleset matching the user's settings when it is not already selected; it becomes selected.
    Definition AssignRulesetBestMatchingSettings();
    void AssignDefaultSelectedRulesetIfNeeded();
    std::vector<Definition> GetAllVisibleDefinitions() const;
    int GetNumberOfRulesetsUnlockedRecently() const;
    Definition GetRecentlyUnlockedRuleset() const;
    Definition GetRecentlyUnlockedRulesetForReminder() const;
    /// The selection screen's answer: a save selects; either way listeners hear of it.
    void OnSaveRuleset(bool closedByCloseButton, const Definition& definition);
    void IncrementLossesInCurrentRuleset();
    bool CanOpenRulesetSelector() const;

    bool AttemptToDoRulesetActionsWhileHubIsOpen(const Action& onContinue);
    bool AttemptToShowRulesetReminderPopup(const Action& onContinue);
    bool AttemptToShowRulesetSwitchReminderPopup(const Action& onContinue);
    void OpenRulesetMenu(const Action& onClosed);
    void OpenRulesetMenuAndClearRecentlyUnlockedRuleset(const Action& onContinue, bool clear);
    void ClearRecentlyUnlockedRuleset();
    void SetRecentlyUnlockedRuleset(const Definition& definition);
    static bool HasTimePassedForReminder(const DateTime& date, int days);
    static const TavoLeaguesLazyLoadingDefinitions* GetPrefabDefinitions();
    void PopulatePlayerData(AnalyticsEvent* playerData);
    void LoadFirebaseRemoteCallback(bool isFirstRun);

    void ShowRulesetsReminderPopup(const std::string& title, const std::string& mainText,
                                   const std::string& secondaryText, Action button1Action, Action button2Action,
                                   const Shared<Sprite>& picture, const std::string& button1Label,
                                   const std::string& button2Label);
    void ShowRulesetsReminderForFirstUnlock(const Definition& ruleset, Action onChoose, Action onDecline);
    void ShowRulesetsTryLaterReminder(const Definition& ruleset, Action onChoose, Action onDecline);
    void ShowRulesetsFinalReminder(const Definition& ruleset, Action onChoose, Action onDecline);
    void ShowRulesetsSwitchBackReminder(Action onChoose, Action onDecline);

  protected:
    Definition FindInConfiguration(const std::string& id) const;

  private:
    /// The user's choice while the switch reads off: remote values read before their activation
    /// answer off, and the choice must come back once the switch is on.
    std::string heldSelectedRulesetId;
};

#pragma once
#include <string>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "util/localization/LocString.h"

class KivoIStorageReader;
class KivoIStorageWriter;
class Sprite;
class TavoIModelRules;

/// A named variant of the rules that the user may choose for league games: its rules, its pictures
/// and the lines that sum it up. A game supplies the concrete kinds.
class TavoLeaguesRulesetDefinition : public DataAsset {
    CORVANE_OBJECT(TavoLeaguesRulesetDefinition, DataAsset)
  public:
    static constexpr const char* KEY_RULESET_UNLOCKED_RECENTLY = "ruleset_unlocked_recently_";
    static constexpr const char* KEY_RULESET_UNLOCK_CONDITION_MET = "ruleset_unlock_condition_met_";

    Shared<Sprite> logoTextOnlyVersion;
    /// The ruleset's display name; every text that names the ruleset is formatted with it.
    LocString leaguesFooterSelectedText;
    LocString rulesText;
    Shared<Sprite> logo;
    Shared<Sprite> background;
    Shared<Sprite> playfieldDecal;
    bool isUnlockConditionMet = false;
    bool isUnlockedRecently = false;
    bool hiddenWhenLockedOverride = false;
    bool hiddenWhenLockedOverrideSet = false;

    virtual std::string GetId() const = 0;
    virtual Shared<TavoIModelRules> MakeRules() const = 0;
    virtual std::vector<std::string> GetRulesLocalized() const = 0;
    virtual bool IsVisible() const { return true; }
    /// Unlocks and, where reminders are supported, becomes the manager's recently unlocked ruleset.
    virtual void SetUnlockConditionMet();
    virtual void ResetUnlockConditionMet() { isUnlockConditionMet = false; }
    virtual std::string GetUnlockTextForButton() const;
    virtual std::string GetUnlockTextAsDescription() const;
    virtual bool IsUnlockedRecently() const { return !IsLocked() && isUnlockedRecently; }
    virtual bool ToggleUnlockedRecently(bool value) { return isUnlockedRecently = value; }
    virtual bool IsLocked() const { return !isUnlockConditionMet; }
    virtual bool IsHiddenWhenLocked() const { return hiddenWhenLockedOverrideSet && hiddenWhenLockedOverride; }
    virtual bool CanMatchBasedOffOfGameSettings() const { return false; }
    virtual bool SupportsOnlinePlay() const { return false; }
    virtual bool SupportsReminderPopup() const { return true; }
    virtual bool SupportsSwitchBackReminderPopup() const { return true; }
    virtual void LoadMyData(KivoIStorageReader& reader);
    virtual void SaveMyData(KivoIStorageWriter& writer) const;

    void SetHiddenWhenLockedOverride(bool hidden) {
        hiddenWhenLockedOverride = hidden;
        hiddenWhenLockedOverrideSet = true;
    }
    void ResetHiddenWhenLockedOverride() {
        hiddenWhenLockedOverride = false;
        hiddenWhenLockedOverrideSet = false;
    }
    /// The display name, localised.
    std::string GetName() const { return leaguesFooterSelectedText.Get(); }

  protected:
    /// The hint shown while locked: how to unlock it.
    virtual std::string GetUnlockHint() const;
};

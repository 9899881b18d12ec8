// A game manager with user settings of its own and no table, for tests of features and views that
// ask the game manager only for the user and the settings. A test program that includes this gives
// the class its REFLECT once.
#pragma once
#include <memory>
#include <string>

#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"

class SettingsGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(SettingsGameManager, KivoGameManagerBase)
  public:
    std::unique_ptr<KivoUserSettings> settings = std::make_unique<KivoUserSettings>();
    KivoGameLogic* gameLogicBase() const override { return nullptr; }
    KivoUserSettings* baseSettings() const override { return settings.get(); }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};

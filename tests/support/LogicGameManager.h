// A game manager that hands the test's table to whatever asks for the game in play, with no user
// settings, for tests of what reads the table through the game manager. A test program that includes
// this gives the class its REFLECT once.
#pragma once
#include <string>

#include "core/app/KivoGameManagerBase.h"

class LogicGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(LogicGameManager, KivoGameManagerBase)
  public:
    KivoGameLogic* logic = nullptr;
    KivoGameLogic* gameLogicBase() const override { return logic; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};

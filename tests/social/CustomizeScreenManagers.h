// The managers that a customisation screen built on its own asks for: a game manager that hands out
// the table's logic without starting the app, and emotes switched on for the user at seat 0. A test
// program that includes this gives each class its REFLECT once.
#pragma once
#include <string>
#include <vector>

#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/manager/TavoGameManager.h"
#include "social/emotes/TavoEmoteManager.h"

class CustomizeGameManager : public TavoGameManager {
    CORVANE_OBJECT(CustomizeGameManager, TavoGameManager)
  public:
    KivoGameLogic* logic = nullptr;
    KivoGameLogic* gameLogicBase() const override { return logic; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
    // Only the managers' lookups are wanted here, not the app's start-up.
    void OnStart() override {}
    void OnUpdate() override {}
};

class SupportedEmotes : public TavoEmoteManager {
    CORVANE_OBJECT(SupportedEmotes, TavoEmoteManager)
  public:
    bool IsFeatureSupported() const override { return true; }
    int GetAppUserIndex() const override { return 0; }
    std::vector<Button*> GetOpenEmoteMenuButtons() override { return {}; }
    Vector3 GetAppUserEmoteMenuPosition() override { return {}; }
};

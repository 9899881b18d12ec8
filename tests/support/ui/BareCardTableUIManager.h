// The card-game layer's UI manager with nothing of a game's own, for tests of what asks the user
// through it (the forfeit question, say). A test program that includes this gives the class its
// REFLECT once.
#pragma once
#include <string>
#include <vector>

#include "cardtable/ui/TavoUIManager.h"
#include "engine/base/Shared.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"

class BareCardTableUIManager : public TavoUIManager {
    CORVANE_OBJECT(BareCardTableUIManager, TavoUIManager)
  public:
    Shared<KivoLazyLoadingDefinitions> defs = MakeShared<TestLazyLoadingDefinitions>();
    KivoLazyLoadingDefinitions* prefabDefs() const override { return defs.get(); }
    void ShowSettingsMenu() override {}
    std::vector<std::string> GetLeaderboardNames() override { return {}; }
    std::vector<std::string> GetYourBestHeaders() override { return {}; }
    void InitSupportedOrientations() override {}
    void OnMidGameScoreButtonPressed() override {}
    bool IsToolbarButtonsActive() override { return true; }
    KivoPlayMenuController* BuildPlayMenuController() override { return nullptr; }
    void DealNewGameFromPlayMenu() override {}
    bool IsGameResultsShowing() override { return false; }
};

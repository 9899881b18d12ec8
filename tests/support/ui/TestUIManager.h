#pragma once
// The smallest concrete UI manager: lazy definitions that name nothing until a test sets a path.
#include <string>
#include <vector>

#include "engine/base/Shared.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"

/// Lazy definitions as a test makes them: every path unset.
class TestLazyLoadingDefinitions : public KivoLazyLoadingDefinitions {
    CORVANE_OBJECT(TestLazyLoadingDefinitions, KivoLazyLoadingDefinitions)
};

/// A UI manager with no settings menu and no leaderboards of its own, counting what it is asked
/// to do that a game would do. Set paths on `defs`, replace it with loaded definitions, or drop it
/// to test a manager without any.
class TestUIManager : public KivoUIManager {
    CORVANE_OBJECT(TestUIManager, KivoUIManager)
  public:
    Shared<KivoLazyLoadingDefinitions> defs = MakeShared<TestLazyLoadingDefinitions>();
    std::vector<std::string> leaderboardNames;
    std::vector<std::string> yourBestHeaders;
    int settingsShown = 0;
    int startupPopupsDismissed = 0;

    KivoLazyLoadingDefinitions* prefabDefs() const override { return defs.get(); }
    void ShowSettingsMenu() override { ++settingsShown; }
    std::vector<std::string> GetLeaderboardNames() override { return leaderboardNames; }
    std::vector<std::string> GetYourBestHeaders() override { return yourBestHeaders; }
    void HandleStartupPopupDismissed() override { ++startupPopupsDismissed; }
};

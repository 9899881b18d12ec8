#pragma once
#include <map>
#include <memory>
#include <string>

#include "connected/support/KivoServiceDataCenter.h"

class CorvaneBotGameState;

/// What a support request tells of this game: its settings, the user's avatars, the league standing
/// and three logs of the game in play, all read from one snapshot per delivery.
class CorvaneServiceDataCenter : public TavoServiceDataCenter {
  public:
    ~CorvaneServiceDataCenter() override;

    void PopulateServiceData() override;
    std::string GetSupportURL() override;
    std::map<std::string, std::string> RetrieveHelpshiftData() override;

    /// The game in play as the three game logs read it; none until a log asks.
    std::unique_ptr<CorvaneBotGameState> lastGeneratedGS;

    using Printer = std::string (CorvaneBotGameState::*)() const;
    /// "None" without a rules model, a fixed text without a round, else the printer's text (or
    /// "No information provided." when it has none).
    std::string WrapGameplay(Printer printer);
    /// The printer's text over the delivery's snapshot; empty when no snapshot can be made.
    std::string WrapRetrieveGameState(Printer printer);

  protected:
    friend class KivoServiceDataCenter;
    CorvaneServiceDataCenter() = default;
};

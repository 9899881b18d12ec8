#pragma once
#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "engine/base/Shared.h"

class KivoDealBase;
class KivoGameWonResult;

/// What the game's win path asks of a manager of server deals.
class KivoIWinningDealsManagerBase {
  public:
    virtual ~KivoIWinningDealsManagerBase() = default;
    /// Enters the won game on the deal's boards; the ranks it reached.
    virtual KivoWinningDealLeaderboardResults UpdateWinningDealResults(const Shared<KivoDealBase>& deal,
                                                                       const KivoGameWonResult* result) = 0;
    /// Sends the won game's results to the deal server.
    virtual void ReportWinningDealResults(const Shared<KivoDealBase>& deal, const KivoGameWonResult* result) = 0;
};

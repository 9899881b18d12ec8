#pragma once
#include "engine/base/DateTime.h"

/// What a deal request asks for: a game id and a deal-type index.
class KivoWinningDealRequestInfoBase {
  public:
    int gameId = 0;
    int gameTypeIndex = 0;

    KivoWinningDealRequestInfoBase() = default;
    KivoWinningDealRequestInfoBase(int argGameId, int argGameTypeIndex)
        : gameId(argGameId), gameTypeIndex(argGameTypeIndex) {}
    virtual ~KivoWinningDealRequestInfoBase() = default;
};

/// A request for the daily challenge of one date.
class KivoDailyChallengeRequestInfo : public KivoWinningDealRequestInfoBase {
  public:
    DateTime date;

    KivoDailyChallengeRequestInfo(int argGameId, const DateTime& argDate)
        : KivoWinningDealRequestInfoBase(argGameId, 0), date(argDate) {}
    KivoDailyChallengeRequestInfo(int argGameId, int argGameTypeIndex, const DateTime& argDate)
        : KivoWinningDealRequestInfoBase(argGameId, argGameTypeIndex), date(argDate) {}
};

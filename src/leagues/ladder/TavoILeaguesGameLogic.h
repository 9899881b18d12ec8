#pragma once

/// What the ladder needs of the game's logic to deal and score league games.
class TavoILeaguesGameLogic {
  public:
    virtual ~TavoILeaguesGameLogic() = default;
    virtual bool IsLeaguesDeal() const = 0;
    virtual void DealNewLeaguesGame() = 0;
    virtual void DealNewLeaguesRound() = 0;
    virtual bool DoesCurrentDealSupportLeaguesPoints() const = 0;
    /// The hub's Play waits while the game still shows a round's results.
    virtual bool IsRoundResultsShowing() const { return false; }
};

/// How the game's logic puts a league game aside and takes it up again.
class TavoILeaguesSuspendGameLogic {
  public:
    virtual ~TavoILeaguesSuspendGameLogic() = default;
    virtual void SuspendLeaguesGame() = 0;
    virtual void ResumeSuspendedLeaguesGame() = 0;
    virtual void CleanGameLogicBeforeResumingSuspendedLeaguesGame() = 0;
};

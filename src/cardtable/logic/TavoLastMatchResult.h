#pragma once
#include <string>

#include "core/app/KivoISaveable.h"

/// The outcome of a feature's last finished match, saved under the feature's prefix.
class TavoLastMatchResult : public KivoISaveable {
  public:
    bool hasMatch = false;
    bool didWin = false;
    int optionalOpponentParticipantId = -1;
    std::string SAVEABLE_PREFIX;

    explicit TavoLastMatchResult(std::string prefix) : SAVEABLE_PREFIX(std::move(prefix)) {}

    bool HasMatch() const { return hasMatch; }
    bool WasWinner() const { return hasMatch && didWin; }
    int GetOptionalOpponentParticipantId() const { return optionalOpponentParticipantId; }
    void SetWinner(bool won, int opponentParticipantId = -1);
    void Clear();

    void LoadMyData(KivoIStorageReader& reader) override;
    /// Writes nothing without a match; an earlier record's keys stay.
    void SaveMyData(KivoIStorageWriter& writer) override;

    std::string DidWinKey() const { return SAVEABLE_PREFIX + "LAST_MATCH_RESULTS_DID_WIN"; }
    std::string OpponentIdKey() const { return SAVEABLE_PREFIX + "LAST_MATCH_OPPONENT_ID"; }
};

#pragma once
#include <cstdint>
#include <vector>

#include "cardtable/end/KivoDailyChallengeResults.h"
#include "core/app/KivoISaveable.h"
#include "engine/base/Shared.h"

/// What the user did with one day's daily challenge: its status, the attempts per deal type, and
/// the best score, time and move count. A value below 0 means none was recorded.
class KivoDailyChallengesDayArchive : public KivoISaveable {
  public:
    static constexpr const char* SCORE_KEY = "SCORE";
    static constexpr const char* TIME_KEY = "TIME";
    static constexpr const char* MOVES_KEY = "MOVES";
    static constexpr const char* STATUS_KEY = "STATUS";
    static constexpr const char* GAME_TYPE_KEY = "GAME_TYPE";

    int32_t score = -1;
    int32_t time = -1;
    int32_t moves = -1;
    /// Attempts per deal-type index; shared between a record and its copies.
    Shared<std::vector<int32_t>> attemptedGameTypes;
    KivoDailyChallengeStatus status = KivoDailyChallengeStatus::NeverAttempted;

    /// A new record, with one attempts entry per deal type of the daily-challenges manager.
    KivoDailyChallengesDayArchive();
    KivoDailyChallengesDayArchive(int32_t argScore, int32_t argTime, int32_t argMoves,
                                  Shared<std::vector<int32_t>> attempts, KivoDailyChallengeStatus argStatus);

    static bool IsCompleted(KivoDailyChallengeStatus status);
    static bool IsJeweled(KivoDailyChallengeStatus status);
    static bool IsAttempted(KivoDailyChallengeStatus status);
    bool hasBeenCompleted() const { return IsCompleted(status); }
    bool hasBeenAttempted() const { return IsAttempted(status); }

    /// The same values; the attempts are the same array.
    Shared<KivoDailyChallengesDayArchive> GetCopy() const;
    /// A new record from both: the status rule of the archives, the higher score, the smaller time
    /// and moves that were recorded, attempts summed.
    static Shared<KivoDailyChallengesDayArchive> Merge(const KivoDailyChallengesDayArchive& a,
                                                       const KivoDailyChallengesDayArchive& b);
    /// The smaller of two recorded values; one below 0 was never recorded and yields to the other.
    static int32_t SmallerRecorded(int32_t stored, int32_t given);

    int32_t attemptsFor(int32_t dealTypeIndex) const;
    void AddAttempt(int32_t dealTypeIndex);

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    /// The number of deal types, 1 without a daily-challenges manager.
    static int32_t NumDealTypes();
};

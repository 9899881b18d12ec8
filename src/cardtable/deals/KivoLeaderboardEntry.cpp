/*
 * Stores and restores the three figures of a leaderboard entry under the same three keys, and
 * formats them as one line of text.
 */
#include "cardtable/deals/KivoLeaderboardEntry.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"

void KivoLeaderboardEntry::Update(int score, int time, int moves) {
    score_ = score;
    time_ = time;
    moves_ = moves;
}

void KivoLeaderboardEntry::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(SCORE_KEY, score_);
    writer.SetInt(TIME_KEY, time_);
    writer.SetInt(MOVES_KEY, moves_);
}

// A missing key reads as 0 and replaces the value held before, so old and stored figures do not
// mix.
void KivoLeaderboardEntry::LoadMyData(KivoIStorageReader& reader) {
    score_ = reader.GetInt(SCORE_KEY, 0);
    time_ = reader.GetInt(TIME_KEY, 0);
    moves_ = reader.GetInt(MOVES_KEY, 0);
}

std::string KivoLeaderboardEntry::ToString() const {
    return Format("<[Score]: {0} | [Time]: {1} | [Moves]: {2}>", score_, time_, moves_);
}

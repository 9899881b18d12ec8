#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"

class TavoEmoteRequest;

/// What banter has been said: saved totals and the user's triggers, and the turn, round and game
/// counts that the rate limits read.
class TavoBanterEmoteStatistics : public KivoISaveable {
  public:
    static constexpr const char* JSON_BANTER_STATISTICS_KEY = "JSONBanterStatistics";

    int totalAmountTextReactionsUsedAllTime = 0;
    int totalAmountBotTextSentAllTime = 0;
    std::vector<int> userSentBanterTriggerIds;
    int numBotTextEmotesThisTurn = 0;
    int numBotInitiatedBantersSeenThisRound = 0;
    int numBotReplyBantersSeenThisRound = 0;
    std::set<int> botInitiatedTriggerIdsSeenThisRound;
    std::set<int> lineIdsSeenThisGame;
    std::set<int> avatarOverridesSeenThisGame;
    std::map<int, int> botTriggerIDsSeenThisGame;

    void UpdateBanterShownStatistics(bool isForAppUser, const TavoEmoteRequest& request);
    void UpdatePastTurnStatistics();
    void UpdatePastRoundStatistics();
    void UpdatePastGameStatistics();
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    /// The saved members as compact JSON.
    std::string ToJson() const;
};

/*
 * Counts banter lines as they are shown, over spans of different length.
 * UpdateBanterShownStatistics adds to the all-time, game, round and turn counts at once, and the
 * three UpdatePast methods each clear only their own span, so ending a game leaves the round and
 * turn counts as they are. Only the two all-time totals and the user's triggers go through the
 * JSON text; the rest lives in memory.
 */
#include "social/emotes/TavoBanterEmoteStatistics.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Json.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/TavoEmoteRequest.h"
#include "social/emotes/TavoEmoteTextBanterConfiguration.h"

// The total and the line id are counted whoever spoke. isForAppUser is tested before isFromBot and
// wins over it, and a request that is neither changes only those two.
void TavoBanterEmoteStatistics::UpdateBanterShownStatistics(bool isForAppUser, const TavoEmoteRequest& request) {
    ++totalAmountTextReactionsUsedAllTime;
    lineIdsSeenThisGame.insert(request.lineId);
    Ref<TavoEmoteManager> manager = TavoEmoteManager::instance();
    TavoEmoteTextBanterConfiguration* banter = manager ? manager->banterConfiguration() : nullptr;
    // Without a manager or configuration the trigger is -1 and counting goes on; a bot line then
    // counts as bot-initiated, as nothing can mark it as a reply.
    const int trigger = banter ? banter->GetTriggerId(request.lineId) : -1;
    if (isForAppUser) {
        // Keeps each trigger once, so the saved list grows with distinct triggers, not with lines
        // sent.
        if (std::ranges::find(userSentBanterTriggerIds, trigger) == userSentBanterTriggerIds.end())
            userSentBanterTriggerIds.push_back(trigger);
    } else if (request.isFromBot) {
        ++numBotTextEmotesThisTurn;
        ++totalAmountBotTextSentAllTime;
        if (banter && banter->IsValidReplyTriggerId(trigger)) {
            ++numBotReplyBantersSeenThisRound;
        } else {
            ++numBotInitiatedBantersSeenThisRound;
            // Two opening lines of trigger 12 in one round raise the round count to 2, leave one
            // entry in this set and put 12 -> 2 in the game's map.
            botInitiatedTriggerIdsSeenThisRound.insert(trigger);
            ++botTriggerIDsSeenThisGame[trigger];
        }
    }
}

void TavoBanterEmoteStatistics::UpdatePastTurnStatistics() { numBotTextEmotesThisTurn = 0; }

void TavoBanterEmoteStatistics::UpdatePastRoundStatistics() {
    numBotInitiatedBantersSeenThisRound = 0;
    numBotReplyBantersSeenThisRound = 0;
    botInitiatedTriggerIdsSeenThisRound.clear();
}

void TavoBanterEmoteStatistics::UpdatePastGameStatistics() {
    lineIdsSeenThisGame.clear();
    botTriggerIDsSeenThisGame.clear();
    avatarOverridesSeenThisGame.clear();
}

std::string TavoBanterEmoteStatistics::ToJson() const {
    JsonValue json = JsonValue::MakeObject();
    json.Set("totalAmountTextReactionsUsedAllTime", JsonValue(totalAmountTextReactionsUsedAllTime));
    json.Set("totalAmountBotTextSentAllTime", JsonValue(totalAmountBotTextSentAllTime));
    JsonValue triggers = JsonValue::MakeArray();
    for (int id : userSentBanterTriggerIds) triggers.Push(JsonValue(id));
    json.Set("userSentBanterTriggerIds", std::move(triggers));
    return json.Dump();
}

void TavoBanterEmoteStatistics::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetString(JSON_BANTER_STATISTICS_KEY, ToJson());
}

void TavoBanterEmoteStatistics::LoadMyData(KivoIStorageReader& reader) {
    const std::string text = reader.GetString(JSON_BANTER_STATISTICS_KEY, "");
    if (text.empty()) return;
    std::string error;
    std::optional<JsonValue> json = JsonValue::TryParse(text, &error);
    // A damaged text must not stop the load chain: the fresh statistics stay.
    if (!json || !json->isObject()) {
        KivoLogger::LogError("Banter statistics could not be read: " + (error.empty() ? text : error));
        return;
    }
    // From here the loaded text replaces the old state: a missing total becomes 0.
    totalAmountTextReactionsUsedAllTime = json->GetInt("totalAmountTextReactionsUsedAllTime", 0);
    totalAmountBotTextSentAllTime = json->GetInt("totalAmountBotTextSentAllTime", 0);
    userSentBanterTriggerIds.clear();
    const JsonValue& ids = (*json)["userSentBanterTriggerIds"];
    // The list is already emptied, so without an array it stays empty while the totals just read
    // are kept.
    if (!ids.isArray()) return;
    for (const JsonValue& id : ids.array())
        if (id.isNumber()) userSentBanterTriggerIds.push_back(id.AsInt());
}

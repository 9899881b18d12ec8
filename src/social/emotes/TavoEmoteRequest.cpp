/*
 * Builds the requests that describe an emote to show, for players, bots and incoming network
 * messages. Everything goes through GetDefaultRequest, and the other factories then adjust the
 * result. A text request carries a marker for player or bot text as its emote id and the chosen
 * line in lineId. Text factories return null when banter is unavailable or no line can be chosen,
 * so callers have to test the result.
 */
#include "social/emotes/TavoEmoteRequest.h"

#include <algorithm>

#include "engine/base/Random.h"
#include "online/TavoOnlineNetworkMessages.h"
#include "social/emotes/TavoEmoteConfiguration.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/TavoEmoteTextBanterConfiguration.h"

TavoEmoteRequest::TavoEmoteRequest(int emoteId_, float duration_, bool isFromBot_, bool playDefaultSound_,
                                   int priority_, Callback finished)
    : emoteId(emoteId_),
      duration(duration_),
      playDefaultSound(playDefaultSound_),
      priority(priority_),
      isFromBot(isFromBot_) {
    emoteFinishedShowingCallback.Add(std::move(finished));
}

namespace {
float DefaultShowDuration() {
    Ref<TavoEmoteManager> manager = TavoEmoteManager::instance();
    // One second is the fallback when no manager exists.
    return manager ? manager->defaultEmoteShowDuration() : 1.0f;
}

TavoEmoteTextBanterConfiguration* Banter() {
    Ref<TavoEmoteManager> manager = TavoEmoteManager::instance();
    // Null covers both a missing manager and an app without banter support, so the text factories
    // need a single test.
    return manager && TavoEmoteManager::Static_IsBanterSupportedByApp() ? manager->banterConfiguration() : nullptr;
}
}  // namespace

Shared<TavoEmoteRequest> TavoEmoteRequest::GetDefaultRequest(int emoteId) {
    // INT_MIN is the lowest int, so no other request can have a lower priority than a default one.
    return MakeShared<TavoEmoteRequest>(emoteId, DefaultShowDuration(), false, true, INT_MIN, nullptr);
}

Shared<TavoEmoteRequest> TavoEmoteRequest::GetDefaultRequest(const TavoEmoteButtonConfig& config) {
    return GetDefaultRequest(config.id);
}

Shared<TavoEmoteRequest> TavoEmoteRequest::GetDefaultRequest(const TavoOnlineNetworkMessageEmoteIn& message) {
    return GetDefaultRequest(message.emoteId);
}

Shared<TavoEmoteRequest> TavoEmoteRequest::GetBotRequest(int emoteId) {
    Shared<TavoEmoteRequest> request = GetDefaultRequest(emoteId);
    request->WithIsFromBot();
    return request;
}

Shared<TavoEmoteRequest> TavoEmoteRequest::GetTextRequest(int triggerId, int emoteId) {
    TavoEmoteTextBanterConfiguration* banter = Banter();
    if (!banter) return nullptr;
    // An unknown trigger and one with no lines are treated alike. Past this test n is at least 1,
    // so lines[0] exists.
    const TavoEmoteTextBanterConfiguration::TriggerItem* trigger = banter->GetTriggerItemById(triggerId);
    if (!trigger || trigger->lineIds.empty()) return nullptr;
    const std::vector<int>& lines = trigger->lineIds;
    const int n = static_cast<int>(lines.size());
    // Not tested again, because Banter() returns a configuration only when the manager exists.
    Ref<TavoEmoteManager> manager = TavoEmoteManager::instance();
    const TavoBanterEmoteStatistics& stats = *manager->recentBanterStats;

    if (emoteId == TavoEmoteConfiguration::EmoteText_PlayerText) {
        // A person's first use of a trigger always shows its first line.
        const bool used =
            std::ranges::find(stats.userSentBanterTriggerIds, triggerId) != stats.userSentBanterTriggerIds.end();
        // With four lines, a first use gives index 0 and later uses a random index. The index is
        // not checked afterwards, so it depends on Range staying below n.
        const int index = used ? Random::shared().Range(0, n) : 0;
        return GetSpecificLineIDTextRequest(lines[static_cast<size_t>(index)], emoteId);
    }
    if (emoteId == TavoEmoteConfiguration::EmoteText_BotText) {
        const bool unique = banter->GetRequireUniqueLineIdsPerGame(manager->AreChattyBanterBotsEnabled());
        // Stays 0 when repeats are allowed, which makes every line a candidate in the draw below.
        int seen = 0;
        if (unique)
            for (int line : lines) seen += stats.lineIdsSeenThisGame.contains(line) ? 1 : 0;
        // Every line has been said this game, so the bot stays silent rather than repeat itself.
        if (seen >= n) return nullptr;
        // The r-th line not yet said this game, in list order.
        int r = Random::shared().Range(0, n - seen);
        for (int i = 0; i < n; ++i) {
            if (unique && stats.lineIdsSeenThisGame.contains(lines[static_cast<size_t>(i)])) {
                // Each skipped line moves the target one place on, so r ends as an index into the
                // full list. With lines A, B, C, A already said and r = 0, skipping A makes r 1
                // and B is chosen; with r = 1 it becomes 2 and C is chosen.
                ++r;
                continue;
            }
            if (i == r) return GetSpecificLineIDTextRequest(lines[static_cast<size_t>(i)], emoteId);
        }
        return GetSpecificLineIDTextRequest(lines[0], emoteId);
    }
    // For an emote id that is neither text marker the trigger's lines are not used, and the
    // request carries line id 0.
    return GetSpecificLineIDTextRequest(0, emoteId);
}

Shared<TavoEmoteRequest> TavoEmoteRequest::GetPlayerTextRequest(int triggerId) {
    return GetTextRequest(triggerId, TavoEmoteConfiguration::EmoteText_PlayerText);
}

Shared<TavoEmoteRequest> TavoEmoteRequest::GetTextTriggerRequest(int triggerId) {
    return GetTextRequest(triggerId, TavoEmoteConfiguration::EmoteText_BotText);
}

Shared<TavoEmoteRequest> TavoEmoteRequest::GetSpecificLineIDTextRequest(int lineId, int emoteId) {
    TavoEmoteTextBanterConfiguration* banter = Banter();
    if (!banter) return nullptr;
    Shared<TavoEmoteRequest> request = GetDefaultRequest(emoteId);
    // Player text keeps the default of not being from a bot; the bot marker is what sets the flag.
    if (emoteId == TavoEmoteConfiguration::EmoteText_BotText) request->WithIsFromBot();
    request->lineId = lineId;
    // Replaces the general emote duration with the one configured for text. The line id is stored
    // as given, without checking that such a line exists.
    request->duration = banter->defaultTextEmoteShowDuration;
    return request;
}

Shared<TavoEmoteRequest> TavoEmoteRequest::GetPlayerTextRequestSpecificLineID(int lineId) {
    return GetSpecificLineIDTextRequest(lineId, TavoEmoteConfiguration::EmoteText_PlayerText);
}

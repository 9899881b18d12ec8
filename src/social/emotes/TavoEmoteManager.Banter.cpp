/*
 * Decides when computer players answer the user's text emotes, when a line is held back as too
 * frequent, and when the reply prompt appears. A shown text enters through RecordBanterShown,
 * which updates the statistics, logs, and for the user's seat may pick a reply and start a timer;
 * when that fires, the reply goes through TryPlayEmote. The limits read recentBanterStats, which
 * the turn, round and game updates move on. isReplyFtueBotResponseReady links prompt and reply: it
 * is set when the prompt opens and cleared once a reply is scheduled.
 */
#include <algorithm>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/base/TimeSpan.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "social/emotes/TavoBanterEmoteStatistics.h"
#include "social/emotes/TavoEmoteConfiguration.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/TavoEmoteRequest.h"
#include "social/emotes/TavoEmoteTextBanterConfiguration.h"
#include "social/emotes/TavoEmoteUIManager.h"
#include "social/emotes/TavoPlayerBubble.h"

namespace {
int BubbleCount(const TavoEmoteUIManager* ui) {
    if (!ui || !ui->playerBubblesController) return 0;
    TavoPlayerBubblesElement* element = ui->playerBubblesController->currentlyDisplayedElement();
    return element ? static_cast<int>(element->playerBubbles.size()) : 0;
}
}  // namespace

std::string TavoEmoteManager::GetBanterSentEventName(int seat) const {
    return seat == GetAppUserIndex() ? "TextEmoteSentPlayer" : "TextEmoteSentOpponent";
}

std::string TavoEmoteManager::GetBanterReplyEventName(int seat) const {
    return seat == GetAppUserIndex() ? "TextEmoteReplyPlayer" : "TextEmoteReplyOpponent";
}

// Runs once a text emote is on display. Only the user's text can lead to a reply: one played at
// another seat returns early here, so computer players do not answer each other in a chain.
void TavoEmoteManager::RecordBanterShown(int seat, TavoEmoteRequest& request) {
    const bool atUser = seat == GetAppUserIndex();
    recentBanterStats->UpdateBanterShownStatistics(atUser, request);
    if (request.isFromBot) numTurnsSinceLastReplyableBanterThisRound = 0;
    TavoEmoteTextBanterConfiguration* banter = banterConfiguration();
    const int trigger = banter ? banter->GetTriggerId(request.lineId) : -1;
    // Must come before the reply is scheduled, because scheduling clears
    // isReplyFtueBotResponseReady, on which the event name depends.
    LogBanterShownEvent(seat, request, trigger);
    if (!atUser) return;
    int replySeat = -1;
    Shared<TavoEmoteRequest> reply;
    if (TryGetBanterReply(request, replySeat, reply)) ScheduleReplyRequest(replySeat, reply);
}

void TavoEmoteManager::LogBanterShownEvent(int seat, const TavoEmoteRequest& request, int triggerId) {
    AnalyticsParams params;
    params.Set("parameter_line_id", std::to_string(request.lineId));
    params.Set("parameter_trigger_id", std::to_string(triggerId));
    std::string name;
    // The prompt's own trigger wins over the seat. A computer player's reply is logged here as
    // sent; the timer in ScheduleReplyRequest adds the reply event.
    if (triggerId == TavoEmoteTextBanterConfiguration::EmoteTrigger_ReplyFTUE) {
        name = "TextEmoteSentFTUE";
    } else if (seat == GetAppUserIndex()) {
        if (IsRecentEnoughToBeAReply())
            name = isReplyFtueBotResponseReady ? "TextEmoteReplyFTUE" : GetBanterReplyEventName(seat);
        else
            name = GetBanterSentEventName(seat);
    } else {
        name = GetBanterSentEventName(seat);
        params.Set("parameter_is_special_opponent",
                   TavoSpecialOpponentManager::SpecialOpponentIdAtSeatOfCurrentDeal(seat) ? "True" : "False");
    }
    KivoAnalyticsManager::LogEvent(FlurryAndTD, name, params);
}

// Swaps a computer player's line for one tied to its league avatar, once per avatar while
// avatarOverridesSeenThisGame remembers it. Each early return leaves the request untouched, so the
// ordinary line is shown.
void TavoEmoteManager::ApplyLeagueAvatarOverride(int seat, TavoEmoteRequest& request) {
    if (request.emoteId != TavoEmoteConfiguration::EmoteText_BotText || !TavoLeaguesManager::IsLeaguesEnabled()) return;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    TavoEmoteTextBanterConfiguration* banter = banterConfiguration();
    // The ladder seats the players of a league game in table order until the game ends.
    if (!leagues || !banter || !recentBanterStats || !leagues->IsLeaguesGameActive()) return;
    const auto& players = leagues->GetActiveLeaguesPlayersInCurrentGame();
    if (seat < 0 || seat >= static_cast<int>(players.size()) || !players[static_cast<size_t>(seat)]) return;
    Shared<TavoLeaguesParticipantDefinition> definition =
        leagues->FindParticipantDefinitionFromConfig(players[static_cast<size_t>(seat)]->uniqueId());
    if (!definition) return;
    const int avatarId = definition->uniqueFileId;
    if (recentBanterStats->avatarOverridesSeenThisGame.contains(avatarId)) return;
    std::string text;
    if (!banter->DoesLeagueAvatarOverrideExist(avatarId, banter->GetTriggerId(request.lineId)) ||
        !banter->TryGetStringForAvatar(avatarId, text, false))
        return;
    request.formattedEmoteText = text;
    // The new id tells the avatar's text from the line it replaced: avatar 12 gets
    // LEAGUE_AVATAR_BANTER_BASE + 12. The trigger lookup above has to use the old id, so it comes
    // first.
    request.OverrideLineId(TavoEmoteTextBanterConfiguration::LEAGUE_AVATAR_BANTER_BASE + avatarId);
    recentBanterStats->avatarOverridesSeenThisGame.insert(avatarId);
}

bool TavoEmoteManager::ShouldMakeBanterReply(const TavoEmoteRequest& request) {
    if (!AreBotTextReactionsAvailableForCurrentGame() || request.isFromBot) return false;
    if (isReplyFtueBotResponseReady) return true;
    const int said = recentBanterStats->numBotTextEmotesThisTurn;
    // The chance falls with the computer texts already counted this turn: none gives 100, one
    // gives 50, more give 0. With one counted, a draw of 0.4 becomes 40 and passes, while 0.7
    // becomes 70 and fails.
    const int chance = said <= 0 ? 100 : said == 1 ? 50 : 0;
    return chance > 0 && static_cast<float>(chance) >= Random::shared().Value01() * 100.0f;
}

TavoEmoteManager::BanterOption TavoEmoteManager::GetBanterReply(const TavoEmoteRequest& request) {
    const int m = BubbleCount(emoteUIManager.get()) - 1;
    const int a = Random::shared().Range(0, m);
    // A draw of the user's own seat is replaced by the last seat: with four bubbles m is 3, so a
    // user at seat 0 who is drawn turns into seat 3.
    const int seat = a == GetAppUserIndex() ? m : a;
    TavoEmoteTextBanterConfiguration* banter = banterConfiguration();
    const int trigger = banter ? banter->GetTriggerId(request.lineId) : -1;
    Shared<TavoEmoteRequest> reply = GetTextReplyRequestToTrigger(trigger);
    if (!reply || ShouldBanterBeRateLimited(seat, reply, true)) return {nullptr, -1};
    return {reply, seat};
}

bool TavoEmoteManager::TryGetBanterReply(const TavoEmoteRequest& request, int& seat, Shared<TavoEmoteRequest>& reply) {
    seat = -1;
    reply = nullptr;
    if (!ShouldMakeBanterReply(request)) return false;
    BanterOption option = GetBanterReply(request);
    seat = option.second;
    reply = option.first;
    // With no bubbles on display the count is 0 and the range test turns down whatever seat was
    // drawn. Callers must go by the result, as seat and reply can be filled in even when it is
    // false.
    return seat >= 0 && seat < BubbleCount(emoteUIManager.get()) && reply;
}

Shared<TavoEmoteRequest> TavoEmoteManager::GetTextReplyRequestToTrigger(int triggerId) {
    return TavoEmoteRequest::GetTextTriggerRequest(TavoEmoteTextBanterConfiguration::GetReplyTriggerId(triggerId));
}

// Keeps at most one reply pending by stopping the older one. If the configuration or the timers
// are missing, the pending reply and the prompt flag stay as they are.
void TavoEmoteManager::ScheduleReplyRequest(int seat, const Shared<TavoEmoteRequest>& reply) {
    TavoEmoteTextBanterConfiguration* banter = banterConfiguration();
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    if (!banter || !timers) return;
    ClearScheduledReplyRequest();
    isReplyFtueBotResponseReady = false;
    // The percentage is a share of the default show duration: 4 seconds at 50 gives a delay of 2
    // seconds.
    const float delay = banter->defaultTextEmoteShowDuration * banter->replyDelayPercentage / 100.0f;
    scheduledReplyEmoteRequest = timers->StartCountdownTimer(
        delay, {this, [this, seat, reply](KivoTimerBase&) {
                    // TryPlayEmote checks availability again, as settings or the game may have
                    // changed during the delay. The line id is read afterwards because playing may
                    // have replaced it with a league avatar's.
                    const bool played = TryPlayEmote(seat, reply);
                    scheduledReplyEmoteRequest = {};
                    if (!played) return;
                    TavoEmoteTextBanterConfiguration* b = banterConfiguration();
                    AnalyticsParams params;
                    params.Set("parameter_line_id", std::to_string(reply->lineId));
                    params.Set("parameter_trigger_id", std::to_string(b ? b->GetTriggerId(reply->lineId) : -1));
                    KivoAnalyticsManager::LogEvent(FlurryAndTD, GetBanterReplyEventName(seat), params);
                }});
}

void TavoEmoteManager::ClearScheduledReplyRequest() {
    if (auto timer = std::move(scheduledReplyEmoteRequest)) timer->Stop();
    scheduledReplyEmoteRequest = {};
}

bool TavoEmoteManager::ShouldBanterBeRateLimited(int seat, const Shared<TavoEmoteRequest>& request, bool forReplies) {
    std::vector<BanterOption> options{{request, seat}};
    FilterOutRateLimitedBanterOptions(options, forReplies);
    return options.empty();
}

void TavoEmoteManager::FilterOutRateLimitedBanterOptions(std::vector<BanterOption>& options, bool forReplies) {
    TavoEmoteTextBanterConfiguration* banter = banterConfiguration();
    if (options.empty() || !banter) return;
    const bool chatty = AreChattyBanterBotsEnabled();
    const TavoBanterEmoteStatistics& stats = *recentBanterStats;
    if (forReplies) {
        if (stats.numBotReplyBantersSeenThisRound >= banter->GetMaxBanterRepliesPerRound(chatty)) options.clear();
        return;
    }
    if (stats.numBotInitiatedBantersSeenThisRound >= banter->GetMaxBantersPerRound(chatty)) {
        options.clear();
        return;
    }
    const int perGame = banter->GetMaxOccurrencesTriggerPerGame(chatty);
    std::erase_if(options, [&](const BanterOption& option) {
        if (!option.first) return true;
        const int trigger = banter->GetTriggerId(option.first->lineId);
        if (stats.botInitiatedTriggerIdsSeenThisRound.contains(trigger)) return true;
        // A limit below 1 turns the per-game check off. With a limit of 2, a trigger already seen
        // twice this game is dropped even if this round has not used it.
        if (perGame >= 1) {
            auto it = stats.botTriggerIDsSeenThisGame.find(trigger);
            if (it != stats.botTriggerIDsSeenThisGame.end() && it->second >= perGame) return true;
        }
        return false;
    });
}

// The counter holds -1 for no computer text this round, 0 for one this turn and 1 for one in the
// turn before. Without the test, -1 would step up to 0 and look like a fresh text.
void TavoEmoteManager::UpdatePastTurnStatistics() {
    recentBanterStats->UpdatePastTurnStatistics();
    if (numTurnsSinceLastReplyableBanterThisRound != -1) ++numTurnsSinceLastReplyableBanterThisRound;
}

// Ending a round also ends a turn, and ending a game also ends a round, so call only the widest
// that applies; adding a narrower call would count a turn twice.
void TavoEmoteManager::UpdatePastRoundStatistics() {
    UpdatePastTurnStatistics();
    recentBanterStats->UpdatePastRoundStatistics();
    numTurnsSinceLastReplyableBanterThisRound = -1;
}

void TavoEmoteManager::UpdatePastGameStatistics() {
    UpdatePastRoundStatistics();
    recentBanterStats->UpdatePastGameStatistics();
}

bool TavoEmoteManager::IsRecentEnoughToBeAReply() const {
    return numTurnsSinceLastReplyableBanterThisRound == 0 || numTurnsSinceLastReplyableBanterThisRound == 1;
}

// ---------------------------------------------------------------- reply prompt

bool TavoEmoteManager::CanShowReplyFtue() {
    // The wait grows with the count: 0 shows at once, 1 needs a full day, 2 needs three days, and
    // 3 ends the prompt for good by setting the saved flag here.
    if (hasFinishedReplyFtue) return false;
    if (replyFtueSeenCount >= 3) {
        hasFinishedReplyFtue = true;
        return false;
    }
    if (replyFtueSeenCount <= 0) return true;
    // Time elapsed, not calendar days: a prompt seen late one evening waits a full day.
    const double days = (DateTime::Now() - lastReplyFtueDate).totalDays();
    return replyFtueSeenCount == 1 ? days >= 1 : days >= 3;
}

// The handle is emptied first because its timer has either fired or been stopped. If the bubble
// does not open, count and date stay as they are, so the attempt does not use up a showing.
void TavoEmoteManager::RunReplyFtueEnd() {
    scheduledShowingReplyFtue = {};
    if (emoteUIManager && emoteUIManager->TryOpenReplyBubbleFtue()) OnReplyFtueSucceeded();
}

void TavoEmoteManager::ScheduleShowingReplyFtueInSeconds(float seconds) {
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    if (!timers) return;
    if (auto old = std::move(scheduledShowingReplyFtue)) old->Stop();
    scheduledShowingReplyFtue =
        timers->StartCountdownTimer(seconds, {this, [this](KivoTimerBase&) { RunReplyFtueEnd(); }});
}

// Brings a waiting prompt forward: the countdown stops and the prompt is tried at once. With
// nothing scheduled it does nothing.
void TavoEmoteManager::CancelScheduledShowBanterFtue() {
    auto timer = std::move(scheduledShowingReplyFtue);
    scheduledShowingReplyFtue = {};
    if (!timer) return;
    timer->Stop();
    RunReplyFtueEnd();
}

void TavoEmoteManager::OnReplyFtueSucceeded() {
    isReplyFtueBotResponseReady = true;
    ++replyFtueSeenCount;
    lastReplyFtueDate = DateTime::Now();
    if (emoteUIManager && emoteUIManager->IsEmoteMenuShowing()) hasFinishedReplyFtue = true;
}

void TavoEmoteManager::MarkReplyFtueFinished() {
    if (replyFtueSeenCount > 0) hasFinishedReplyFtue = true;
}

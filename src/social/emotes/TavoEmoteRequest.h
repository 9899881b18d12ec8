#pragma once
#include <climits>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Shared.h"

class TavoOnlineNetworkMessageEmoteIn;
class TavoEmoteButtonConfig;

/// One emote picture or one banter line for one seat's bubble. Built by a factory, adjusted by its
/// producer, possibly enriched by the emote manager, shown once by a bubble and then let go.
class TavoEmoteRequest {
  public:
    using Callback = Delegate<void()>;

    int emoteId = 0;
    int lineId = 0;
    float duration = 0;
    bool playDefaultSound = false;
    int priority = 0;
    Multicast<void()> emoteFinishedShowingCallback;
    Multicast<void()> emoteStartedShowingCallback;
    bool isFromBot = false;
    bool usesCelebrationEffect = false;
    std::string formattedEmoteText;

    TavoEmoteRequest() = default;
    TavoEmoteRequest(int emoteId, float duration, bool isFromBot, bool playDefaultSound, int priority,
                     Callback emoteFinishedShowingCallback);
    virtual ~TavoEmoteRequest() = default;

    /// Picture requests at the emote manager's default show duration.
    static Shared<TavoEmoteRequest> GetDefaultRequest(int emoteId);
    static Shared<TavoEmoteRequest> GetDefaultRequest(const TavoEmoteButtonConfig& config);
    /// An emote received from an online game room.
    static Shared<TavoEmoteRequest> GetDefaultRequest(const TavoOnlineNetworkMessageEmoteIn& message);
    static Shared<TavoEmoteRequest> GetBotRequest(int emoteId);

    /// A line of a banter trigger; none without banter, without the trigger, or when it has no line
    /// left to say.
    static Shared<TavoEmoteRequest> GetTextRequest(int triggerId, int emoteId);
    static Shared<TavoEmoteRequest> GetPlayerTextRequest(int triggerId);
    static Shared<TavoEmoteRequest> GetTextTriggerRequest(int triggerId);
    /// None without banter.
    static Shared<TavoEmoteRequest> GetSpecificLineIDTextRequest(int lineId, int emoteId);
    static Shared<TavoEmoteRequest> GetPlayerTextRequestSpecificLineID(int lineId);

    void WithEmoteId(int id) { emoteId = id; }
    void WithShownDuration(float seconds) { duration = seconds; }
    virtual void WithIsFromBot() { isFromBot = true; }
    void WithAudioIf(bool on) { playDefaultSound = on; }
    void WithCelebrationEffectIf(bool on) { usesCelebrationEffect = on; }
    void WithPriority(int value) { priority = value; }
    void WithEmoteFinishedShowingCallback(Callback callback) { emoteFinishedShowingCallback.Add(std::move(callback)); }
    void WithEmoteStartedShowingCallback(Callback callback) { emoteStartedShowingCallback.Add(std::move(callback)); }
    void OverrideLineId(int id) { lineId = id; }

    bool IsTextBanterEmote() const { return lineId != 0; }
    bool IsImageEmote() const { return lineId == 0; }
};

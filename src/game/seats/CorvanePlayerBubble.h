/*
 * Declares the chain that brings an emote or a bid text to a seat. A request says what to show and
 * how it ends, a bubble plays it, an element holds the four bubbles of one layout, and the
 * controller applies a call to a seat's bubble in each layout. The manager sits on top with the
 * game clock and at most one pending bid per seat. Seats are numbered 0 to 3 as bottom, left, top
 * and right, and the app's user is seat 0.
 */
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/TavoEmoteRequest.h"
#include "social/emotes/TavoEmoteUIManager.h"
#include "social/emotes/TavoPlayerBubble.h"

class AnimationClip;
class Image;
class Label;
class RectTransform;
class Template;
class KivoGenericTweener;
class CorvaneTeam;

/// An emote for one seat's bubble; the game's requests can stay until cleared, or belong to a
/// score box.
class CorvaneEmoteRequest : public TavoEmoteRequest {
  public:
    // A persistent emote gets no timers and no default sound, so its duration has no effect.
    bool persistent = false;
    // Picks the bubble's score box entry clip; a bubble without that clip plays its ordinary one.
    bool isScoreBoxEmote = false;

    using TavoEmoteRequest::TavoEmoteRequest;

    static Shared<CorvaneEmoteRequest> GetDefaultRequest(int emoteId);
    static Shared<CorvaneEmoteRequest> GetBotRequest(int emoteId);
    static Shared<CorvaneEmoteRequest> GetCorvaneBotRequest(int emoteId) { return GetBotRequest(emoteId); }
    CorvaneEmoteRequest& WithAudioOnlyForHumanTeam(const CorvaneTeam& team);
    CorvaneEmoteRequest& WithAudioOnlyForHumanTeam(int seat);
    // The builder calls change this request and return a plain reference, not a Shared. Store the
    // Shared first and then chain, or the request may die at the end of the expression.
    CorvaneEmoteRequest& WithPersistent() {
        persistent = true;
        return *this;
    }
    CorvaneEmoteRequest& SetIsScoreBoxEmote() {
        isScoreBoxEmote = true;
        return *this;
    }
};

/// One seat's speech bubble: bid texts, emotes that time out, and emotes that stay until cleared.
class CorvanePlayerBubble : public TavoPlayerBubble {
    CORVANE_OBJECT(CorvanePlayerBubble, TavoPlayerBubble)
  public:
    Ref<Image> backgroundImage;
    Ref<Label> shrunkBidText;
    // ResetPlayerBubble and SetExpandedWidth write these straight into the rect's width. The 0
    // defaults would give a bubble without width, so both need authored values.
    float defaultWidth = 0;
    float expandedWidth = 0;
    Shared<AnimationClip> scoreBoxEmoteAnimation;
    // Optional: when unset, the node's own transform is resized.
    Ref<RectTransform> rectTransform;
    /// How far (in anchor units) the bubble stands off its place by its seat, to keep clear of what covers it.
    Vector2 clearShift{};

    // Set each time an emote starts and not lowered when one ends, so ask IsShowingPersistentEmote
    // and do not read it alone.
    bool isPersistent = false;
    // Up from the start of a clear until its callback has run. A cancel in between lowers it,
    // which tells the waiting timer to do nothing.
    bool isClearingPersistentEmote = false;
    // The timer of an animated clear; empty when none is waiting.
    Shared<KivoGenericTweener> outAnimation;

    // Null both when nothing is pending and when the pending request is of the plain type.
    CorvaneEmoteRequest* pendingCorvaneEmoteRequest() const {
        return dynamic_cast<CorvaneEmoteRequest*>(pendingEmoteRequest.get());
    }

    void OnCreated() override;
    void OnDestroyed() override;

    void PlayQueuedEmote() override;
    void PlayQueuedGameSpecificEmote() override;
    void CancelCurrentEmote(bool isUndoCancel) override;
    void ShowBidText(const std::string& text);
    bool IsShowingPersistentEmote() const;
    // With animate the emote ends after its exit clip, otherwise before the call returns.
    // cancelEmoteImmediately does not skip the animation: it drops the pending request and any
    // clear in progress first.
    void ClearPersistentEmote(bool animate, bool cancelEmoteImmediately);
    void Hide(bool animate);
    void ResetPlayerBubble();
    void SetExpandedWidth();
    Image* GetBubbleBackgroundImage() const;
    Label* GetEmoteText() const;

  private:
    void DeactivateBubble();
};

/// One layout's four bubbles, made from the per-seat templates.
class CorvanePlayerBubblesElement : public TavoPlayerBubblesElement {
    CORVANE_OBJECT(CorvanePlayerBubblesElement, TavoPlayerBubblesElement)
  public:
    Shared<Template> bottomPlayerBubblePrefab;
    Shared<Template> leftPlayerBubblePrefab;
    Shared<Template> topPlayerBubblePrefab;
    Shared<Template> rightPlayerBubblePrefab;

    void Init() override;
    // Null for a seat whose template was missing or whose bubble is of another type, so the named
    // accessors below can return null too.
    CorvanePlayerBubble* Seat(int seat) const { return dynamic_cast<CorvanePlayerBubble*>(GetBubble(seat)); }
    CorvanePlayerBubble* bottomPlayerBubble() const { return Seat(0); }
    CorvanePlayerBubble* leftPlayerBubble() const { return Seat(1); }
    CorvanePlayerBubble* topPlayerBubble() const { return Seat(2); }
    CorvanePlayerBubble* rightPlayerBubble() const { return Seat(3); }
};

/// The seats' bubbles of every layout.
class CorvanePlayerBubblesController : public TavoPlayerBubblesController {
    CORVANE_OBJECT(CorvanePlayerBubblesController, TavoPlayerBubblesController)
  public:
    std::vector<CorvanePlayerBubble*> GetCorvaneBubblesOfSeat(int seat) const;
    // Only the bubble of the layout in use, while the other calls here reach the seat's bubble in
    // each layout.
    CorvanePlayerBubble* GetActiveBubble(int seat) const;
    void HidePlayerBubble(int seat, bool animate);
    void ResetPlayerBubble(int seat);
    void ClearPersistentEmote(int seat, bool animate, bool cancelEmoteImmediately);
};

/// The game's emote UI: its menu sits with the table, under the game's background group.
class CorvaneEmoteUIManager : public TavoEmoteUIManager {
  public:
    TavoPlayerBubblesController* GetOrCreatePlayerBubblesController() override;
    TavoEmoteMenuController* GetOrCreateEmoteMenuController() override;
};

/// The game's emotes: bid texts revealed on the game clock, the user's seat display as the menu's
/// button, and the veto while bids combine.
class CorvaneEmoteManager : public TavoEmoteManager {
    CORVANE_OBJECT(CorvaneEmoteManager, TavoEmoteManager)
  public:
    static constexpr const char* EMOTE_MENU_BLOCKER_BIDANIMATION = "BidAnimation";
    struct BidBubbleTextRequest {
        std::string bidText;
        float gameTimeToReveal = 0;
    };

    static CorvaneEmoteManager* gameInstance();

    // A running sum of game time deltas, advanced by DoUpdate. Reveal times are points on this
    // clock, so setting it back would delay the bids that are pending.
    float gameTimeSinceStartOfGame = 0;
    // Keyed by seat. An empty optional means that nothing is scheduled; entries are emptied and
    // not erased.
    std::map<int, std::optional<BidBubbleTextRequest>> playerBidRequestMap;
    // Empty until DoFirstUpdate. The calls that pass through it check for that and leave the
    // bubbles alone.
    Ref<CorvanePlayerBubblesController> playerBubblesController;

    CorvaneEmoteManager();
    void OnCreated() override;
    void OnDestroyed() override;

    bool SupportsEquippedEmoteMenu() const override { return true; }
    bool IsFeatureSupported() const override { return true; }
    bool AreImageEmotesAvailableBySetting() const override;
    int GetAppUserIndex() const override { return 0; }
    std::unique_ptr<TavoEmoteUIManager> CreateEmoteUIManager() override;
    std::vector<Button*> GetOpenEmoteMenuButtons() override;
    Vector3 GetAppUserEmoteMenuPosition() override;
    void OnOpenEmoteMenu() override;
    void OnCloseEmoteMenu() override;
    bool TryPlayEmote(int playerIndex, const Shared<TavoEmoteRequest>& request) override;
    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;

    // delay is counted from the current value of the game clock. A delay of 0 does not show the
    // text within this call, but at the next check for due bids.
    void MakeBidBubbleTextRequest(int playerIndex, const std::string& text, bool expandWidth, float delay);
    void TryShowScheduledBidText();
    // Ignores the reveal times, so bids still waiting for their delay appear together.
    void ImmediatelyShowAllScheduledBids();
    void ClearAllScheduledBids();
    void HideAllPlayerBubbles(bool animate);
    void ResetAllPlayerBubbles();
    void ClearPersistentEmote(int playerIndex, bool animate, bool cancelEmoteImmediately);

  private:
    // Shared by the two public reveal calls, which differ only in ignoreTime.
    void ShowDueBids(bool ignoreTime);
};

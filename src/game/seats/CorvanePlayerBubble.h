#pragma once
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class AnimationClip;
class Image;
class Label;
class RectTransform;
class Sprite;
class Template;
class ClipPlayer;
class KivoGenericTweener;
class KivoTweenSequenceController;
class KivoTweenerBase;
class CorvaneTeam;

/// An emote for one seat's bubble; the game's requests can stay until cleared, or belong to a
/// score box.
class CorvaneEmoteRequest {
  public:
    int emoteId = 0;
    float duration = DEFAULT_EMOTE_SHOW_DURATION;
    bool isFromBot = false;
    bool playDefaultSound = true;
    int priority = -2147483648;
    std::function<void()> emoteFinishedShowingCallback;
    bool persistent = false;
    bool isScoreBoxEmote = false;

    /// Seconds an emote shows when the emote manager gives no other length.
    static constexpr float DEFAULT_EMOTE_SHOW_DURATION = 2.5f;

    static CorvaneEmoteRequest GetDefaultRequest(int emoteId);
    static CorvaneEmoteRequest GetBotRequest(int emoteId);
    static CorvaneEmoteRequest GetCorvaneBotRequest(int emoteId) { return GetBotRequest(emoteId); }
    CorvaneEmoteRequest& WithIsFromBot() {
        isFromBot = true;
        return *this;
    }
    CorvaneEmoteRequest& WithAudioOnlyForHumanTeam(const CorvaneTeam& team);
    CorvaneEmoteRequest& WithAudioOnlyForHumanTeam(int seat);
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
class CorvanePlayerBubble : public Behaviour {
    CORVANE_OBJECT(CorvanePlayerBubble, Behaviour)
  public:
    using SpriteLookup = std::function<Shared<Sprite>(int emoteId)>;

    Ref<Image> backgroundImage;
    Ref<Label> shrunkBidText;
    float defaultWidth = 0;
    float expandedWidth = 0;
    Shared<AnimationClip> scoreBoxEmoteAnimation;
    Ref<RectTransform> rectTransform;
    Ref<Image> emoteImage;
    Ref<Label> emoteText;
    Shared<AnimationClip> inAnim;
    Shared<AnimationClip> outAnim;
    Ref<ClipPlayer> emoteAnimation;

    bool isPersistent = false;
    bool isClearingPersistentEmote = false;
    Shared<KivoGenericTweener> outAnimation;
    Shared<KivoTweenSequenceController> emoteTweenSequence;
    std::optional<CorvaneEmoteRequest> pendingEmoteRequest;
    bool shouldBeShowing = false;

    /// Where emote pictures come from; with none, no emote has a picture.
    static SpriteLookup emoteSpriteLookup;

    const CorvaneEmoteRequest* pendingCorvaneEmoteRequest() const {
        return pendingEmoteRequest ? &*pendingEmoteRequest : nullptr;
    }

    void OnCreated() override;
    void OnDestroyed() override;

    /// Queues the emote; it shows at the next PlayQueuedGameSpecificEmote. Refused while another shows.
    bool TryPlayEmote(const CorvaneEmoteRequest& request);
    virtual void PlayQueuedGameSpecificEmote();
    virtual void CancelCurrentEmote(bool isUndoCancel);
    void ShowBidText(const std::string& text);
    bool IsShowingPersistentEmote() const;
    void ClearPersistentEmote(bool animate, bool cancelEmoteImmediately);
    void Hide(bool animate);
    void ResetPlayerBubble();
    void SetExpandedWidth();
    Image* GetBubbleBackgroundImage() const;
    Label* GetEmoteText() const;

  private:
    void DeactivateBubble();
    float ClipLength(const Shared<AnimationClip>& clip) const;
    void QueueClip(const Shared<AnimationClip>& clip);
};

/// One layout's four bubbles, made from the per-seat templates.
class CorvanePlayerBubblesElement : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(CorvanePlayerBubblesElement, Behaviour)
  public:
    KivoLayout _layoutType;
    Shared<Template> bottomPlayerBubblePrefab;
    Shared<Template> leftPlayerBubblePrefab;
    Shared<Template> topPlayerBubblePrefab;
    Shared<Template> rightPlayerBubblePrefab;
    std::array<Ref<CorvanePlayerBubble>, 4> playerBubbles;

    const KivoLayout& layoutType() const override { return _layoutType; }
    virtual void Init();
    CorvanePlayerBubble* bottomPlayerBubble() const { return playerBubbles[0].get(); }
    CorvanePlayerBubble* leftPlayerBubble() const { return playerBubbles[1].get(); }
    CorvanePlayerBubble* topPlayerBubble() const { return playerBubbles[2].get(); }
    CorvanePlayerBubble* rightPlayerBubble() const { return playerBubbles[3].get(); }
    void HideAllBubbles();
};

/// The seats' bubbles of every layout.
class CorvanePlayerBubblesController : public KivoMultiLayoutUI<CorvanePlayerBubblesElement> {
    CORVANE_OBJECT(CorvanePlayerBubblesController, Behaviour)
  public:
    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    std::vector<CorvanePlayerBubble*> GetBubblesAssociatedWithPlayerIndex(int seat) const;
    CorvanePlayerBubble* GetActiveBubble(int seat) const;
    void HidePlayerBubble(int seat, bool animate);
    void ResetPlayerBubble(int seat);
    void CancelCurrentEmote(int seat, bool isUndoCancel);
    void ShowBidText(int seat, const std::string& text);
    void ClearPersistentEmote(int seat, bool animate, bool cancelEmoteImmediately);
};

/// The game's emotes: bid texts revealed on the game clock, and the veto while bids combine.
class CorvaneEmoteManager : public Behaviour {
    CORVANE_OBJECT(CorvaneEmoteManager, Behaviour)
  public:
    static constexpr const char* EMOTE_MENU_BLOCKER_BIDANIMATION = "BidAnimation";
    struct BidBubbleTextRequest {
        std::string bidText;
        float gameTimeToReveal = 0;
    };

    static CorvaneEmoteManager* gameInstance();

    float gameTimeSinceStartOfGame = 0;
    std::map<int, std::optional<BidBubbleTextRequest>> playerBidRequestMap;
    Ref<CorvanePlayerBubblesController> playerBubblesController;

    CorvaneEmoteManager();
    void OnCreated() override;
    void OnDestroyed() override;
    void OnUpdate() override;

    bool SupportsEquippedEmoteMenu() const { return true; }
    bool IsFeatureSupported() const { return true; }
    int GetAppUserIndex() const { return 0; }
    void DoFirstUpdate();
    void DoUpdate(float deltaGameTime);
    void MakeBidBubbleTextRequest(int playerIndex, const std::string& text, bool expandWidth, float delay);
    void TryShowScheduledBidText();
    void ImmediatelyShowAllScheduledBids();
    void ClearAllScheduledBids();
    void HideAllPlayerBubbles(bool animate);
    void ResetAllPlayerBubbles();
    void ClearPersistentEmote(int playerIndex, bool animate, bool cancelEmoteImmediately);
    bool TryPlayEmote(int playerIndex, const CorvaneEmoteRequest& request);

  private:
    void ShowDueBids(bool ignoreTime);
    bool firstUpdateDone_ = false;
};

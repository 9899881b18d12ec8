/*
 * Declares the single manager that holds the emote state shared by the menu, the seats and text
 * banter, together with the hooks through which a game plugs in. The menu reads its configuration
 * here, asks the availability questions before it opens or shows text buttons, and reports
 * opening, closing and blocker changes back. A game derives from the class: it must supply the
 * menu's buttons, its position and the user's index, and overrides the other virtual methods as
 * needed. Timers, counters and statistics for banter replies are kept as fields beside the menu
 * state.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "social/emotes/TavoBanterEmoteStatistics.h"

// Forward declarations suffice because the class holds these types only behind pointers,
// references, Ref, Shared or unique_ptr; a source file that uses their members needs the full
// headers.
class Button;
class Camera;
class Image;
class Sprite;
class KivoCountdownTimer;
class TavoEmoteButtonConfig;
class TavoEmoteButtonPage;
class TavoEmoteConfiguration;
class TavoEmoteDefinition;
class TavoEmoteRequest;
class TavoEmoteTextBanterConfiguration;
class TavoEmoteUIManager;
class TavoIEmoteMenuBlockedUI;

/// Emotes at the table: whether they are available, the user's equipped emotes, the one road
/// from any request to a seat's bubble, the emote menu's hooks and indicators, and text banter.
/// The base answers false to every availability question; a game switches the feature on.
class TavoEmoteManager : public KivoSingletonManagerBehaviour<TavoEmoteManager> {
    CORVANE_OBJECT(TavoEmoteManager, KivoSingletonManagerBehaviour<TavoEmoteManager>)
  public:
    using EquippedEmotes = std::vector<std::vector<Shared<TavoEmoteButtonConfig>>>;
    using BanterOption = std::pair<Shared<TavoEmoteRequest>, int>;

    static constexpr const char* HAS_OPENED_EMOTE_MENU_KEY = "HasOpenedEmoteMenu";
    static constexpr const char* LAST_KNOWN_SELECTED_EMOTE_KEY = "LastKnownSelectedEmote";
    static constexpr const char* TOTAL_EMOTES_USED_ALL_TIME_KEY = "TotalEmotesUsedAllTime";
    static constexpr const char* TOTAL_EMOTES_USED_FOR_ROUND_KEY = "TotalEmotesUsedForRound";
    // {0} takes the page and {1} the slot, giving one key per equipped place: page 1, slot 2
    // becomes EquippedEmote_1_2.
    static constexpr const char* EQUIPPED_EMOTE_BY_PAGE_AND_SLOT_KEY = "EquippedEmote_{0}_{1}";
    static constexpr const char* HAS_FINISHED_REPLY_FTUE_KEY = "HasFinishedReplyFtue";
    static constexpr const char* LAST_REPLY_FTUE_SEEN_DATE = "LastReplyFtueDate";
    static constexpr const char* REPLY_FTUE_COUNT_KEY = "ReplyFtueCount";
    // TavoEmoteMenuController compares blocker ids as whole strings, so the code that lifts a
    // block must pass the same id that set it.
    static constexpr const char* EMOTE_MENU_BLOCKER_IS_EMOTING = "Emoting";
    static constexpr const char* EMOTE_MENU_BLOCKER_ENDGAME = "EndGame";
    static constexpr const char* EMOTE_MENU_BLOCKER_STARTGAME = "StartGame";

    // May be null: the menu then takes its backup pages and built-in tween timings.
    Shared<TavoEmoteConfiguration> configuration;
    bool hasOpenedEmoteMenu = false;
    int TotalAmountEmotesUsedAllTime = 0;
    int TotalAmountEmotesUsedForRound = 0;
    // Kept apart from the menu controller's own emoteMenuBlockers, which decide whether the menu
    // can open.
    std::vector<std::string> emoteMenuIndicatorBlockers;
    Bounds gizmoMainCameraWorldBounds;
    Vector3 gizmoLastTouchStartedMainCameraWorldPoint;
    // Both colours are white and differ only in alpha, 0.5 against 1, so dimming changes no hue.
    Color dimmedEmoteMenuIndicatorColor{1, 1, 1, 0.5f};
    Color undimmedEmoteMenuIndicatorColor{1, 1, 1, 1};
    std::vector<Ref<Image>> emoteMenuIndicators;
    /// Components that implement TavoIEmoteMenuBlockedUI.
    std::vector<Ref<Behaviour>> mutuallyExclusiveUIElements;
    // Sole owner of the UI manager. While it is null the menu places text buttons with no offset
    // from its own position.
    std::unique_ptr<TavoEmoteUIManager> emoteUIManager;
    float _defaultEmoteShowDuration = 1;
    // The outer index is the page, the inner one the slot. When the menu loads its pages, a null
    // entry keeps the page's configured button.
    EquippedEmotes equippedEmotes;
    std::set<int> playerIndexesThatHaveSentAPremiumEmoteThisRound;
    Shared<TavoBanterEmoteStatistics> recentBanterStats;
    Shared<KivoCountdownTimer> scheduledReplyEmoteRequest;
    Shared<KivoCountdownTimer> scheduledShowingReplyFtue;
    bool hasFinishedReplyFtue = false;
    DateTime lastReplyFtueDate;
    int replyFtueSeenCount = 0;
    bool isReplyFtueBotResponseReady = false;
    int numTurnsSinceLastReplyableBanterThisRound = -1;
    /// Raised after every emote a bubble accepted.
    Multicast<void(int, TavoEmoteRequest&)> onEmoteShown;

    // Constructor and destructor are defined in a source file because emoteUIManager is a
    // unique_ptr to a type only forward-declared here; destroying it needs the complete type.
    TavoEmoteManager();
    ~TavoEmoteManager() override;

    // Returns a reference to the stored string, so a caller that needs the old value after
    // setLastKnownSelectedEmote must copy it first.
    const std::string& LastKnownSelectedEmote() const { return lastKnownSelectedEmote_; }
    void setLastKnownSelectedEmote(std::string value) { lastKnownSelectedEmote_ = std::move(value); }
    float defaultEmoteShowDuration() const { return _defaultEmoteShowDuration; }
    TavoEmoteTextBanterConfiguration* banterConfiguration() const;
    Camera* mainCamera();

    // ---- manager hooks
    void OnCreated() override;
    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    // ---- what a game replaces
    virtual bool SupportsEquippedEmoteMenu() const { return false; }
    virtual bool IsFeatureSupported() const { return false; }
    // Follows IsFeatureSupported through virtual dispatch: a game that overrides only that one
    // switches image emotes on as well.
    virtual bool AreImageEmotesAvailableBySetting() const { return IsFeatureSupported(); }
    virtual bool AreBotImageReactionsAvailableForCurrentGame() const;
    // Text buttons appear in the menu only when this and Static_IsBanterSupportedByApp both answer
    // true.
    virtual bool IsBanterViewableByApp() const { return false; }
    virtual bool AreChattyBanterBotsEnabled() const { return false; }
    virtual bool AreTextReactionsAvailableBySetting() const;
    virtual bool AreBotTextReactionsAvailableForCurrentGame() const;
    virtual std::unique_ptr<TavoEmoteUIManager> CreateEmoteUIManager();
    virtual std::vector<Button*> GetOpenEmoteMenuButtons() = 0;
    virtual Vector3 GetAppUserEmoteMenuPosition() = 0;
    // The menu controller calls this before it activates the menu's node, once CanOpenEmoteMenu
    // has passed.
    virtual void OnOpenEmoteMenu();
    // The menu controller calls this only if the menu's node was active, and before deactivating
    // it, so closing a closed menu causes no second call.
    virtual void OnCloseEmoteMenu();
    virtual void ResetEmotesForNewRound();
    virtual bool TryPlayEmote(int seat, const Shared<TavoEmoteRequest>& request);
    virtual int GetAppUserIndex() const = 0;
    virtual void SendEmoteRequest(int seat, int id);
    virtual void ReceiveEmoteRequest(int seat, const Shared<TavoEmoteRequest>& request);
    virtual bool ShouldMakeBanterReply(const TavoEmoteRequest& request);
    virtual BanterOption GetBanterReply(const TavoEmoteRequest& request);
    virtual std::string GetBanterSentEventName(int seat) const;
    virtual std::string GetBanterReplyEventName(int seat) const;

    // ---- static questions
    static bool IsEmotesSupported();
    static bool IsEmotesEnabled();
    static bool Static_IsBanterSupportedByApp();

    bool PlayEmoteAndSendEmoteRequestSignal(int seat, const Shared<TavoEmoteRequest>& request);

    // ---- equipped emotes
    void AssignEquippedEmotes(const EquippedEmotes& newlyEquipped);
    bool IsEmoteCurrentlyEquipped(int emoteId) const;
    void RemoveRewardEquippedEmotes();

    // ---- emote menu
    /// Adds a component that implements TavoIEmoteMenuBlockedUI; others are ignored.
    void AddMutuallyExclusiveUIElement(Behaviour* element);
    // TavoEmoteMenu calls this with true when a page's buttons and positions differ in number,
    // instead of showing a partly filled menu.
    void DismissEmoteMenu(bool hideBubbleContent);
    void OnTouchStarted(Vector3 worldPoint);
    void UpdateEmoteMenuIndicators(bool hideCompletely);
    void AddEmoteMenuIndicatorBlocker(const std::string& id);
    void RemoveEmoteMenuIndicatorBlocker(const std::string& id);
    void ReportEmoteButtonClicked(const TavoEmoteButtonConfig& buttonConfig);
    void ReloadEmoteAssets();
    void CancelAllAnimations(const Shared<TavoEmoteButtonPage>& pageToDisplay);

    // ---- catalogue
    Shared<TavoEmoteDefinition> FindEmoteDefinitionById(int emoteId) const;
    Shared<Sprite> GetEmoteSprite(int emoteId) const;
    bool HasEmoteDefinitionsNeededToBeBadged() const;

    // ---- analytics
    void PopulatePlayerData(AnalyticsEvent& dictionary) const;
    void SendImageReactionsSettingChangedEvent(bool newValue);
    void SendTextReactionsSettingChangedEvent(bool newValue);

    // ---- banter
    bool TryGetBanterReply(const TavoEmoteRequest& request, int& seat, Shared<TavoEmoteRequest>& reply);
    void ScheduleReplyRequest(int seat, const Shared<TavoEmoteRequest>& reply);
    void ClearScheduledReplyRequest();
    static Shared<TavoEmoteRequest> GetTextReplyRequestToTrigger(int triggerId);
    bool ShouldBanterBeRateLimited(int seat, const Shared<TavoEmoteRequest>& request, bool forReplies);
    void FilterOutRateLimitedBanterOptions(std::vector<BanterOption>& options, bool forReplies);
    void UpdatePastTurnStatistics();
    void UpdatePastRoundStatistics();
    void UpdatePastGameStatistics();
    bool IsRecentEnoughToBeAReply() const;
    void ScheduleShowingReplyFtueInSeconds(float seconds);
    void CancelScheduledShowBanterFtue();
    bool CanShowReplyFtue();
    void OnReplyFtueSucceeded();
    void MarkReplyFtueFinished();
    // Clears the flag alone; a timer held in scheduledReplyEmoteRequest or
    // scheduledShowingReplyFtue is not touched.
    void SetReplyFtueBotResponseInactive() { isReplyFtueBotResponseReady = false; }
    // Derived from the count rather than stored, so the two cannot disagree.
    bool hasSeenReplyFtueEver() const { return replyFtueSeenCount > 0; }

  protected:
    /// The equipped structure from a source of ids per page and slot (0: none).
    void RebuildEquippedEmotes(const std::function<int(int page, int slot)>& source);
    void RecordBanterShown(int seat, TavoEmoteRequest& request);
    void LogBanterShownEvent(int seat, const TavoEmoteRequest& request, int triggerId);
    void ApplyLeagueAvatarOverride(int seat, TavoEmoteRequest& request);
    void RunReplyFtueEnd();

  private:
    std::string lastKnownSelectedEmote_;
    Ref<Camera> mainCamera_;
};

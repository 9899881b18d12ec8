#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

class AnimationClip;

/// Lines of the menu's text buttons and of the computer players, the limits on how often they
/// speak, and the league avatars' own lines.
class TavoEmoteTextBanterConfiguration : public DataAsset {
    CORVANE_OBJECT(TavoEmoteTextBanterConfiguration, DataAsset)
  public:
    /// One occasion for banter and the lines said on it.
    class TriggerItem {
        CORVANE_STRUCT(TriggerItem)
      public:
        int triggerId = 0;
        int priorityWeight = 0;
        std::vector<int> lineIds;
        std::string condition;
        std::vector<std::string> lineTexts;
    };
    /// A league avatar's own line, said in place of one trigger's line once a game.
    class AvatarBanterItem {
        CORVANE_STRUCT(AvatarBanterItem)
      public:
        int avatarId = 0;
        std::string avatarName;
        int triggerIdReplacement = 0;
        std::string role;
        std::string uniqueLine;
    };

    static constexpr int BOT_REPLY_ID_OFFSET = 10000;
    static constexpr int EmoteTrigger_ReplyFTUE = 99000;
    static constexpr int LEAGUE_AVATAR_BANTER_BASE = 40000;

    float defaultTextEmoteShowDuration = 2;
    float replyDelayPercentage = 75;
    std::string _lineLocKeyPrefix = "GAME_EMOTE_TEXT_LINE_";
    std::string _avatarLocKeyPrefix = "ZEP_EMOTE_TEXT_UNIQUE_LEAGUE_";
    float botUsesTextBanterTurnDelay = 2.5f;
    float botUsesTextBanterTurnDelayAccelerated = 2;
    int maxCharsDisplayableInOneLine = 0;
    float maxDelayBeforeShowingLastTextEmoteButton = 0;
    Shared<AnimationClip> hideTextEmoteButton;
    Shared<AnimationClip> showTextEmoteButton;
    bool requireUniqueLineIdsPerGame = false;
    int maxOccurrencesTriggerPerGame = -1;
    int maxBanterRepliesPerRound = 0;
    int maxBantersPerRound = 0;
    std::string abTestingNotes;
    bool altRequireUniqueLineIdsPerGame = false;
    int altMaxOccurrencesTriggerPerGame = -1;
    int altMaxBanterRepliesPerRound = 0;
    int altMaxBantersPerRound = 0;
    std::vector<TriggerItem> botItems;
    std::vector<TriggerItem> userItems;
    std::vector<AvatarBanterItem> avatarBanters;
    std::map<int, int> lineToTriggerIdMap;
    std::set<int> allReplyTriggerIDs;
    std::map<int, int> avatarBanterOverrideMap;

    const std::string& lineLocKeyPrefix() const { return _lineLocKeyPrefix; }
    const std::string& avatarLocKeyPrefix() const { return _avatarLocKeyPrefix; }
    const std::vector<int>& allLineIds() const { return allLineIds_; }

    void OnLoaded() override;
    /// Builds the line, reply and avatar maps; done when the asset is loaded.
    void BuildLookups();

    bool HasTriggerId(int id);
    /// The first trigger with the id, computer triggers first; none without one.
    const TriggerItem* GetTriggerItemById(int id);
    /// -1 for a line of no trigger.
    int GetTriggerId(int lineId) const;
    static int GetReplyTriggerId(int triggerId) { return triggerId + BOT_REPLY_ID_OFFSET; }
    bool IsValidReplyTriggerId(int triggerId) const { return allReplyTriggerIDs.contains(triggerId); }
    bool DoesLeagueAvatarOverrideExist(int avatarId, int triggerId) const;
    int GetLeagueAvatarTriggerId(int avatarId) const;

    bool GetRequireUniqueLineIdsPerGame(bool usingAltValues) const {
        return usingAltValues ? altRequireUniqueLineIdsPerGame : requireUniqueLineIdsPerGame;
    }
    int GetMaxOccurrencesTriggerPerGame(bool usingAltValues) const {
        return usingAltValues ? altMaxOccurrencesTriggerPerGame : maxOccurrencesTriggerPerGame;
    }
    int GetMaxBantersPerRound(bool usingAltValues) const {
        return usingAltValues ? altMaxBantersPerRound : maxBantersPerRound;
    }
    int GetMaxBanterRepliesPerRound(bool usingAltValues) const {
        return usingAltValues ? altMaxBanterRepliesPerRound : maxBanterRepliesPerRound;
    }

    std::string GetLineLocKey(int lineId) const;
    std::string GetAvatarLocKey(int avatarId) const;
    /// The line's text, translated or English; false when it has none.
    bool TryGetStringForLineId(int lineId, std::string& text, bool englishOnly = false) const;
    bool TryGetStringForAvatar(int avatarId, std::string& text, bool englishOnly = false) const;
    /// The text of a localisation key name of the game's texts.
    static bool TryGetStringForKey(const std::string& key, std::string& text, bool englishOnly);

  private:
    const std::vector<TriggerItem>& AllTriggerItems();
    std::vector<int> allLineIds_;
    std::vector<TriggerItem> _allTriggerItems;
};

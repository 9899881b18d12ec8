/*
 * Registers the banter asset's fields for reflection, derives lookup maps from them once the asset
 * is loaded, and turns line and avatar ids into localised text. BuildLookups joins the computer
 * and user triggers into one cached list and fills the maps from it; the const id queries read
 * just those maps, so they answer -1 or false until it has run. Text lookups bypass the maps: an
 * id becomes a key name, the name a hashed game key, and that key the translated or English
 * string.
 */
#include "social/emotes/TavoEmoteTextBanterConfiguration.h"

#include "core/logging/KivoLogger.h"
#include "engine/animation/AnimationClip.h"
#include "engine/base/Format.h"
#include "engine/base/StringUtil.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"
#include "util/localization/LocString.h"

// The registry names the nested records by these aliases.
using TavoBanterTriggerItem = TavoEmoteTextBanterConfiguration::TriggerItem;
using TavoBanterAvatarItem = TavoEmoteTextBanterConfiguration::AvatarBanterItem;

REFLECT_STRUCT(TavoBanterTriggerItem) {
    using T = TavoBanterTriggerItem;
    r.Field("triggerId", &T::triggerId);
    r.Field("priorityWeight", &T::priorityWeight);
    r.Field("lineIds", &T::lineIds);
    r.Field("condition", &T::condition);
    r.Field("lineTexts", &T::lineTexts);
}

REFLECT_STRUCT(TavoBanterAvatarItem) {
    using A = TavoBanterAvatarItem;
    r.Field("avatarId", &A::avatarId);
    r.Field("avatarName", &A::avatarName);
    r.Field("triggerIdReplacement", &A::triggerIdReplacement);
    r.Field("role", &A::role);
    r.Field("uniqueLine", &A::uniqueLine);
}

// The maps and the joined trigger list are not registered here, because BuildLookups derives them
// from botItems, userItems and avatarBanters.
REFLECT(TavoEmoteTextBanterConfiguration) {
    using C = TavoEmoteTextBanterConfiguration;
    r.Field("defaultTextEmoteShowDuration", &C::defaultTextEmoteShowDuration);
    r.Field("replyDelayPercentage", &C::replyDelayPercentage);
    r.Field("_lineLocKeyPrefix", &C::_lineLocKeyPrefix);
    r.Field("_avatarLocKeyPrefix", &C::_avatarLocKeyPrefix);
    r.Field("botUsesTextBanterTurnDelay", &C::botUsesTextBanterTurnDelay);
    r.Field("botUsesTextBanterTurnDelayAccelerated", &C::botUsesTextBanterTurnDelayAccelerated);
    r.Field("maxCharsDisplayableInOneLine", &C::maxCharsDisplayableInOneLine);
    r.Field("maxDelayBeforeShowingLastTextEmoteButton", &C::maxDelayBeforeShowingLastTextEmoteButton);
    r.Field("hideTextEmoteButton", &C::hideTextEmoteButton);
    r.Field("showTextEmoteButton", &C::showTextEmoteButton);
    r.Field("requireUniqueLineIdsPerGame", &C::requireUniqueLineIdsPerGame);
    r.Field("maxOccurrencesTriggerPerGame", &C::maxOccurrencesTriggerPerGame);
    r.Field("maxBanterRepliesPerRound", &C::maxBanterRepliesPerRound);
    r.Field("maxBantersPerRound", &C::maxBantersPerRound);
    r.Field("abTestingNotes", &C::abTestingNotes);
    r.Field("altRequireUniqueLineIdsPerGame", &C::altRequireUniqueLineIdsPerGame);
    r.Field("altMaxOccurrencesTriggerPerGame", &C::altMaxOccurrencesTriggerPerGame);
    r.Field("altMaxBanterRepliesPerRound", &C::altMaxBanterRepliesPerRound);
    r.Field("altMaxBantersPerRound", &C::altMaxBantersPerRound);
    r.Field("botItems", &C::botItems);
    r.Field("userItems", &C::userItems);
    r.Field("avatarBanters", &C::avatarBanters);
}

void TavoEmoteTextBanterConfiguration::OnLoaded() { BuildLookups(); }

// Joins the two lists on first use, computer triggers before user ones, so a search that stops at
// the first match prefers a computer trigger. An empty cache is the sign to join again; a later
// change to botItems or userItems shows up after BuildLookups has cleared it.
const std::vector<TavoEmoteTextBanterConfiguration::TriggerItem>& TavoEmoteTextBanterConfiguration::AllTriggerItems() {
    if (_allTriggerItems.empty()) {
        _allTriggerItems = botItems;
        _allTriggerItems.insert(_allTriggerItems.end(), userItems.begin(), userItems.end());
    }
    return _allTriggerItems;
}

// Clears before filling, so it can run again after the source lists change. That replaces the
// cached triggers, so a pointer from GetTriggerItemById must not be kept across a call.
void TavoEmoteTextBanterConfiguration::BuildLookups() {
    _allTriggerItems.clear();
    lineToTriggerIdMap.clear();
    allLineIds_.clear();
    for (const TriggerItem& trigger : AllTriggerItems()) {
        for (int line : trigger.lineIds) {
            lineToTriggerIdMap.try_emplace(line, trigger.triggerId);
            allLineIds_.push_back(line);
        }
    }
    avatarBanterOverrideMap.clear();
    // An avatar whose replacement names no known trigger gets no entry, so
    // GetLeagueAvatarTriggerId returns -1 for it. Of two usable entries for one avatar the first
    // counts.
    for (const AvatarBanterItem& avatar : avatarBanters)
        if (HasTriggerId(avatar.triggerIdReplacement))
            avatarBanterOverrideMap.try_emplace(avatar.avatarId, avatar.triggerIdReplacement);
    allReplyTriggerIDs.clear();
    // Reply ids come from user triggers alone. Trigger 12 is stored as 12 + 10000 = 10012, the
    // form that IsValidReplyTriggerId looks up.
    for (const TriggerItem& trigger : userItems) allReplyTriggerIDs.insert(GetReplyTriggerId(trigger.triggerId));
}

bool TavoEmoteTextBanterConfiguration::HasTriggerId(int id) { return GetTriggerItemById(id) != nullptr; }

const TavoEmoteTextBanterConfiguration::TriggerItem* TavoEmoteTextBanterConfiguration::GetTriggerItemById(int id) {
    for (const TriggerItem& trigger : AllTriggerItems())
        if (trigger.triggerId == id) return &trigger;
    return nullptr;
}

int TavoEmoteTextBanterConfiguration::GetTriggerId(int lineId) const {
    auto it = lineToTriggerIdMap.find(lineId);
    return it == lineToTriggerIdMap.end() ? -1 : it->second;
}

bool TavoEmoteTextBanterConfiguration::DoesLeagueAvatarOverrideExist(int avatarId, int triggerId) const {
    auto it = avatarBanterOverrideMap.find(avatarId);
    return it != avatarBanterOverrideMap.end() && it->second == triggerId;
}

int TavoEmoteTextBanterConfiguration::GetLeagueAvatarTriggerId(int avatarId) const {
    auto it = avatarBanterOverrideMap.find(avatarId);
    return it == avatarBanterOverrideMap.end() ? -1 : it->second;
}

std::string TavoEmoteTextBanterConfiguration::GetLineLocKey(int lineId) const {
    return _lineLocKeyPrefix + std::to_string(lineId);
}

std::string TavoEmoteTextBanterConfiguration::GetAvatarLocKey(int avatarId) const {
    // Pads to three digits: avatar 7 ends the key with 007, while 40001 is written in full.
    return _avatarLocKeyPrefix + Format("{0:D3}", avatarId);
}

// Clears text first, so a failed lookup leaves no earlier string behind. Text made of white space
// alone also counts as none and gives false.
bool TavoEmoteTextBanterConfiguration::TryGetStringForKey(const std::string& key, std::string& text, bool englishOnly) {
    text.clear();
    // Keys are known once the text tables are read.
    KivoLocalization::EnsureInitialized();
    // The game's key of a name is the leading word of its digest; hashing cannot fail here.
    const LocKey::Game gameKey = LocString::IdAsGameKey(loc_hash::KeyValue(LocKey::GAME_PREFIX, key));
    if (gameKey == LocKey::Game::INVALID_KEY) {
        // An English-only caller gets a quiet false for an invalid key; otherwise the key is
        // logged as an error as well.
        if (!englishOnly)
            KivoLogger::LogErrorFormatAsExceptionWithCurrentStackTrace("Invalid Banter with Key: {0}", key);
        return false;
    }
    text = englishOnly ? KivoLocalization::GetEnglishString(gameKey) : KivoLocalization::GetTranslatedValue(gameKey);
    return !Str::IsNullOrWhiteSpace(text);
}

bool TavoEmoteTextBanterConfiguration::TryGetStringForLineId(int lineId, std::string& text, bool englishOnly) const {
    return TryGetStringForKey(GetLineLocKey(lineId), text, englishOnly);
}

bool TavoEmoteTextBanterConfiguration::TryGetStringForAvatar(int avatarId, std::string& text, bool englishOnly) const {
    return TryGetStringForKey(GetAvatarLocKey(avatarId), text, englishOnly);
}

/*
 * Models one entrant in a podium competition, either the user or a simulated bot, and decides how
 * two entrants rank. CompareTo works through the virtual crown, user and title getters, so the
 * user and bots share one ordering although their crowns come from different places. The user
 * reads crowns from the event's archive, while a bot holds its own and raises them by asking its
 * score tracker. The rank field is set by whoever sorts the field and is not saved here, so a
 * loaded participant needs a sort before its rank means anything. Save and load extend the base
 * step in each subclass.
 */
#include "dynamicevents/podium/TavoPodiumCompetitionParticipant.h"

#include <string>
#include <utility>
#include <vector>

#include "cardtable/manager/TavoAvatarManager.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "dynamicevents/podium/TavoPodiumCompetitionEventDefinition.h"
#include "dynamicevents/podium/TavoPodiumCompetitionEventInstance.h"
#include "dynamicevents/podium/TavoPodiumCompetitionScoreTracker.h"
#include "engine/base/Random.h"
#include "goals/progression/KivoProgressionManager.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "social/avatars/TavoOnlineAvatarData.h"

namespace {
// These strings are the keys of saved data. If one changes, LoadMyData no longer finds the old
// value and quietly uses its default.
constexpr std::string_view kLastScreenViewedAmount = "LAST_SCREEN_VIEWED_COLLECTION_AMOUNT";
constexpr std::string_view kLastScreenViewedRank = "LAST_SCREEN_VIEWED_RANK";
constexpr std::string_view kLastBannerViewedRank = "LAST_BANNER_VIEWED_RANK";
constexpr std::string_view kLastCollectionIncrement = "LAST_COLLECT_INC";
constexpr std::string_view kBotCollectionAmount = "COLLECT_AMT";
constexpr std::string_view kTitleId = "TITLE_ID";
constexpr std::string_view kAvatarKey = "AVATAR_KEY";
constexpr std::string_view kTrackerPrefix = "TRACK_";

constexpr int kTitleDraws = 11;
constexpr int32_t kBlacklistedTitles[] = {76, 180, 66, 184, 44, 160, 15, 115, 150, 163, 196, 77, 110, 36, 148};

// Null while there is no game manager, so each caller tests the result and has its own fallback.
TavoAvatarManager* AvatarManager() {
    TavoGameManager* game = TavoGameManager::tavoInstance();
    return game ? game->GetSubManager<TavoAvatarManager>() : nullptr;
}

// Last resort for the user and for bots alike; even this is empty when the asset manager is
// missing, so callers can still receive no sprite.
Shared<Sprite> DefaultUserAvatarSprite() {
    Ref<TavoAssetBundleAssetManager> assets = TavoAssetBundleAssetManager::instance();
    return assets ? assets->GetOrCreateSpriteById(TavoPodiumCompetitionParticipantBot::kFallbackAvatarSpriteId,
                                                  "AVATAR_APP_USER", true)
                  : Shared<Sprite>();
}
}  // namespace

// ---- every participant

TavoPodiumCompetitionParticipant::TavoPodiumCompetitionParticipant(TavoPodiumCompetitionEventInstance* eventInstance,
                                                                   int32_t participantId)
    : enteredEvent(eventInstance), participantId_(participantId) {
    // GenerateTitle tests only whether an id is present, so an entry stored as false would still
    // bar its title.
    for (int32_t id : kBlacklistedTitles) titleBlacklist[id] = true;
}

// More crowns come first, then the tie rule between user and bot, then the title text. With 500
// crowns against 300 the result is -1. Two bots with equal crowns and the same title compare as 0,
// which leaves their order to the sort.
int TavoPodiumCompetitionParticipant::CompareTo(const TavoPodiumCompetitionParticipant& other) const {
    const int32_t mine = GetCollectionAmount();
    const int32_t theirs = other.GetCollectionAmount();
    if (mine != theirs) return theirs < mine ? -1 : 1;
    if (IsHuman() != other.IsHuman()) {
        // The user leads a tie, except at no crowns at all, where the user comes last.
        const bool humanFirst = mine != 0;
        // At 300 crowns each humanFirst is true, so the user gets -1 and a bot gets 1. At 0 each
        // it is false and the signs swap. Both directions of the comparison must agree like this
        // for the sort to be valid.
        return IsHuman() == humanFirst ? -1 : 1;
    }
    if (IsHuman()) return 0;
    return GetSelectedProgressionTitle().compare(other.GetSelectedProgressionTitle());
}

// Copies the rank as it stands, so call this after the field has been sorted or an outdated rank
// is recorded as seen.
void TavoPodiumCompetitionParticipant::UpdateLastScreenViewedValues() {
    lastScreenViewedCollectionAmount = GetCollectionAmount();
    lastScreenViewedRank = rank;
}

std::string TavoPodiumCompetitionParticipant::GetRankTextForRank(int32_t rank) {
    return TavoPodiumCompetitionEventDefinition::GetRankOrdinalString(rank);
}

void TavoPodiumCompetitionParticipant::LoadMyData(KivoIStorageReader& reader) {
    // The default of 0 for the rank means not shown yet; the stand index getter turns anything
    // below 1 into the last stand.
    lastScreenViewedCollectionAmount = reader.GetInt(kLastScreenViewedAmount, 0);
    lastScreenViewedRank = reader.GetInt(kLastScreenViewedRank, 0);
}

void TavoPodiumCompetitionParticipant::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(kLastScreenViewedAmount, lastScreenViewedCollectionAmount);
    writer.SetInt(kLastScreenViewedRank, lastScreenViewedRank);
}

// ---- the user

int32_t TavoPodiumCompetitionParticipantHuman::GetCollectionAmount() const {
    // Nothing is stored on this object, so a change to the archive's amount shows at once in the
    // next comparison. Without an event the user counts as having no crowns.
    return enteredEvent ? enteredEvent->GetTypedProgressArchive().collectionAmount : 0;
}

// Hands out the noted award once: after AddCollectionAmount(40) the first call returns 40 and the
// next returns 0, so the same award is not presented twice.
int32_t TavoPodiumCompetitionParticipantHuman::UseLastCollectionIncrement() {
    const int32_t increment = lastCollectionIncrement;
    lastCollectionIncrement = 0;
    return increment;
}

void TavoPodiumCompetitionParticipantHuman::UpdateLastScreenViewedValues() {
    TavoPodiumCompetitionParticipant::UpdateLastScreenViewedValues();
    // Seeing the full screen also counts as seeing the banner, so the banner does not later replay
    // a rank change the user already knows.
    UpdateLastBannerViewedValues();
}

Shared<Sprite> TavoPodiumCompetitionParticipantHuman::GetAvatar() {
    TavoAvatarManager* avatars = AvatarManager();
    return avatars ? avatars->GetAppUserOnlineAvatarSpriteOrDefaultAvatar() : DefaultUserAvatarSprite();
}

std::string TavoPodiumCompetitionParticipantHuman::GetSelectedProgressionTitle() const {
    Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
    return progression ? progression->GetPlayerTitle().Get() : std::string();
}

void TavoPodiumCompetitionParticipantHuman::LoadMyData(KivoIStorageReader& reader) {
    // The base values must be read as well as the two below; this pair of methods has to stay in
    // step with SaveMyData.
    TavoPodiumCompetitionParticipant::LoadMyData(reader);
    lastBannerViewedRank = reader.GetInt(kLastBannerViewedRank, 0);
    lastCollectionIncrement = reader.GetInt(kLastCollectionIncrement, 0);
}

void TavoPodiumCompetitionParticipantHuman::SaveMyData(KivoIStorageWriter& writer) {
    TavoPodiumCompetitionParticipant::SaveMyData(writer);
    writer.SetInt(kLastBannerViewedRank, lastBannerViewedRank);
    writer.SetInt(kLastCollectionIncrement, lastCollectionIncrement);
}

// ---- a computer participant

void TavoPodiumCompetitionParticipantBot::GenerateBotData(Shared<TavoPodiumCompetitionScoreTracker> tracker) {
    // The tracker is handed in ready made, because its target was drawn with the other bots'
    // targets in view.
    scoreTracker = std::move(tracker);
    GenerateTitle();
    GenerateAvatar();
}

// Does nothing if a title is already set, so a repeated call keeps the bot's name stable.
void TavoPodiumCompetitionParticipantBot::GenerateTitle() {
    if (titleData) return;
    Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
    if (!progression) return;
    const std::vector<KivoTitleData> titles = progression->GetAllTitles();
    if (titles.empty()) return;
    // The number of draws is bounded so that a list made up mostly of barred titles cannot loop
    // forever. With half of the titles barred and even draws, all eleven would miss about once in
    // 2048 times.
    for (int draw = 0; draw < kTitleDraws; ++draw) {
        // The upper bound of Range is exclusive, which keeps the index inside the list.
        const KivoTitleData& title =
            titles[static_cast<size_t>(Random::shared().Range(0, static_cast<int>(titles.size())))];
        if (!titleBlacklist.contains(title.titleID)) {
            titleData = title;
            return;
        }
    }
    // Reached when each draw hit a barred title. The first title is taken without a blacklist
    // test, so the bot still has something to show.
    titleData = titles.front();
}

void TavoPodiumCompetitionParticipantBot::GenerateAvatar() {
    TavoAvatarManager* avatars = AvatarManager();
    TavoOnlineAvatarDefinitions* definitions = avatars ? avatars->GetOnlineAvatarDefinitions() : nullptr;
    // Without definitions nothing is generated and any earlier avatar data stays as it was.
    if (!definitions) return;
    auto data = MakeShared<TavoOnlineAvatarData>();
    data->GenerateRandomizedAvatarWithRecentSpecialOpponents(
        *definitions, [](int min, int max) { return Random::shared().Range(min, max); });
    cachedAvatarData = std::move(data);
}

Shared<Sprite> TavoPodiumCompetitionParticipantBot::GetAvatar() {
    // Needs both the manager and avatar data; if either is missing, or rendering returns nothing,
    // the default sprite below is used.
    if (TavoAvatarManager* avatars = AvatarManager(); avatars && cachedAvatarData) {
        // Each bot renders into its own slot, so their cached sprites never overwrite each other.
        if (Shared<Sprite> rendered = avatars->RenderOnlineAvatarForData(*cachedAvatarData, -participantId(), true))
            return rendered;
    }
    return DefaultUserAvatarSprite();
}

void TavoPodiumCompetitionParticipantBot::RenderAvatars(
    std::span<const Shared<TavoPodiumCompetitionParticipant>> participants) {
    TavoAvatarManager* avatars = AvatarManager();
    if (!avatars) return;
    // The records hold plain pointers into the bots' avatar data. The bots keep ownership, so the
    // participants must stay alive during the call.
    std::vector<std::pair<TavoOnlineAvatarData*, int>> records;
    // Null entries, the user and bots without avatar data are skipped. The slot is the same
    // negated id that GetAvatar uses, bot 3 taking -3, and the two must match for a picture drawn
    // here to serve there.
    for (const Shared<TavoPodiumCompetitionParticipant>& participant : participants)
        if (TavoPodiumCompetitionParticipantBot* bot = participant ? participant->AsBot() : nullptr)
            if (bot->cachedAvatarData) records.emplace_back(bot->cachedAvatarData.get(), -bot->participantId());
    avatars->RenderOnlineAvatarsForData(records);
}

// This text also settles ties in CompareTo, so changing which title field is returned can change
// ranks.
std::string TavoPodiumCompetitionParticipantBot::GetSelectedProgressionTitle() const {
    return titleData ? titleData->maleTitleID.Get() : std::string();
}

void TavoPodiumCompetitionParticipantBot::AttemptToRunScoreUpdate(DateTime start, DateTime now, DateTime end,
                                                                  TavoPodiumCompetitionParticipant* human) {
    // The readiness test must run before the update, as it may also lower or move the tracker's
    // target, which RunScoreUpdate then uses.
    if (!scoreTracker || !scoreTracker->IsReadyToRunScoreUpdate(start, now, end, human, this)) return;
    const int32_t crowns = scoreTracker->RunScoreUpdate(start, now, end, human, this);
    // A target that was lowered, or the step from milestone pace to straight pace, can yield fewer
    // crowns than the bot already shows. The higher amount is kept: 3000 stays 3000 when the
    // tracker answers 2700.
    if (crowns > collectionAmount) collectionAmount = crowns;
}

void TavoPodiumCompetitionParticipantBot::LoadMyData(KivoIStorageReader& reader) {
    TavoPodiumCompetitionParticipant::LoadMyData(reader);
    collectionAmount = reader.GetInt(kBotCollectionAmount, 0);
    // Cleared first so that a title from before the load cannot survive an id that is no longer
    // known.
    titleData.reset();
    if (Ref<KivoProgressionManager> progression = KivoProgressionManager::instance())
        if (const KivoTitleData* title = progression->GetTitleWithTitleID(reader.GetInt(kTitleId, 0)))
            titleData = *title;
    cachedAvatarData.reset();
    TavoAvatarManager* avatars = AvatarManager();
    if (TavoOnlineAvatarDefinitions* definitions = avatars ? avatars->GetOnlineAvatarDefinitions() : nullptr) {
        const std::string text = reader.GetString(kAvatarKey, "");
        if (!text.empty()) {
            // The saved text is checked against the current definitions, so an avatar that no
            // longer fits them is dropped and GetAvatar falls back to the default sprite.
            Shared<TavoOnlineAvatarData> data = TavoOnlineAvatarData::AvatarDataFromString(text, definitions);
            if (data && data->IsValid(*definitions)) cachedAvatarData = std::move(data);
        }
    }
    // A fresh tracker is made even if none was saved, so a loaded bot has one to ask for updates.
    scoreTracker = MakeShared<TavoPodiumCompetitionScoreTracker>();
    reader.LoadMyDataWithPrefix(*scoreTracker, kTrackerPrefix);
}

void TavoPodiumCompetitionParticipantBot::SaveMyData(KivoIStorageWriter& writer) {
    TavoPodiumCompetitionParticipant::SaveMyData(writer);
    writer.SetInt(kBotCollectionAmount, collectionAmount);
    // Only the id is stored; LoadMyData looks the rest of the title up again. Title, avatar and
    // tracker are each left out when absent.
    if (titleData) writer.SetInt(kTitleId, titleData->titleID);
    if (cachedAvatarData) writer.SetString(kAvatarKey, cachedAvatarData->ToString());
    if (scoreTracker) writer.SaveMyDataWithPrefix(*scoreTracker, kTrackerPrefix);
}

/*
 * Carries one special opponent through its stay in the leagues by swapping the definition of an
 * existing tier participant and later swapping it back. Opening the hub and keeping it open both
 * run a fixed chain of small steps, each of which checks its own conditions and answers whether it
 * changed anything. The steps share the active unique id, where 0 means no opponent, and the
 * archives that hold each opponent's progress. An announcement sets both; removal clears the id
 * but keeps the archive. Most changes to the tier or the seats are held back while a league game
 * is in progress.
 */
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"

#include <algorithm>

#include "cardtable/manager/TavoAvatarManager.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoServerTimeManager.h"
#include "engine/base/Format.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentProgressArchive.h"
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "platform/PlatformSettings.h"
#include "services/notifications/KivoNotificationManager.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "social/avatars/TavoVisualCustomizationReward.h"
#include "util/core/KivoUtil.h"

namespace {
using Config = TavoSpecialOpponentSystemConfiguration;

// A record counts as a special opponent by the type of the definition it carries at the moment, so
// the answer changes when that definition is overridden or reset. A null record or a null
// definition gives false.
bool IsSpecialOpponentRecord(const Shared<TavoLeaguesParticipantData>& record) {
    return record &&
           dynamic_cast<TavoSpecialOpponentLeaguesParticipantDefinition*>(record->participantDefinition.get());
}
}  // namespace

TavoSpecialOpponentManager::TavoSpecialOpponentManager(Shared<TavoSpecialOpponentSystemConfiguration> configuration)
    : specialOpponentConfigurations(std::move(configuration)) {}

TavoSpecialOpponentManager::~TavoSpecialOpponentManager() {
    // The notification manager was given this object's address in DoFirstUpdate, so the entry has
    // to go before the object does.
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->UnRegisterNotificationProvider(this);
}

TavoSpecialOpponentManager* TavoSpecialOpponentManager::Current() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    return leagues ? leagues->specialOpponentManager.get() : nullptr;
}

TavoLeaguesManager* TavoSpecialOpponentManager::Leagues() { return TavoLeaguesManager::Instance(); }

void TavoSpecialOpponentManager::RefreshHub() {
    TavoLeaguesManager* leagues = Leagues();
    if (leagues && leagues->uiManager) leagues->uiManager->RefreshHubUI(false, false);
}

// ---- saving

void TavoSpecialOpponentManager::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(KEY_LEAGUES_SPECIAL_OPPONENT_ACTIVE_UNIQUE_ID, activeSpecialOpponentUniqueId);
    writer.SetBool(NEEDS_TO_SEE_BOOST_FTUE_KEY, needsToSeeBoostFTUE);
    writer.SetInt(COMPLETED_GAME_OPPONENT_KEY, completedGameSpecialOpponentUniqueId);
    for (const auto& [id, archive] : specialOpponentProgressArchivesById) {
        // The marker doubles as a flag and a prefix: opponent 7 gets PROGRESS_ARCHIVE_7 at the end
        // of its key, set to true, and its fields are stored under the same key followed by an
        // underscore. Loading relies on the flag to tell which opponents were met.
        const std::string marker = Format(PROGRESS_ARCHIVE_KEY, id);
        writer.SetBool(marker, true);
        writer.SaveMyDataWithPrefix(*archive, marker + "_");
    }
    // Slots are numbered from 0 in the keys, so month 1 is saved under index 0 and month 12 under
    // index 11. Loading must use the same numbering.
    for (size_t i = 0; i < repeatingSpecialOpponentMonthlyIndexes.size(); ++i)
        writer.SetInt(Format(REPEATING_INDEX_KEY, i), repeatingSpecialOpponentMonthlyIndexes[i]);
}

void TavoSpecialOpponentManager::LoadMyData(KivoIStorageReader& reader) {
    activeSpecialOpponentUniqueId = reader.GetInt(KEY_LEAGUES_SPECIAL_OPPONENT_ACTIVE_UNIQUE_ID, 0);
    needsToSeeBoostFTUE = reader.GetBool(NEEDS_TO_SEE_BOOST_FTUE_KEY, true);
    // Older saves lack it: nothing kept, and a game whose results are pending still has its players.
    completedGameSpecialOpponentUniqueId = reader.GetInt(COMPLETED_GAME_OPPONENT_KEY, -1);
    // Emptied first, so a second load replaces the archives instead of finding the old ones and
    // skipping the saved data.
    specialOpponentProgressArchivesById.clear();
    if (specialOpponentConfigurations) {
        // An archive object can only be made by its definition, so the configuration drives the
        // loop and not the save. A saved opponent that the configuration no longer lists gets no
        // archive here.
        for (const auto& definition : specialOpponentConfigurations->GetSpecialOpponentDefinitions()) {
            if (!definition) continue;
            const int id = definition->uniqueId();
            const std::string marker = Format(PROGRESS_ARCHIVE_KEY, id);
            // If two definitions share an id, the first one takes the saved archive and the second
            // is passed over, which keeps ids unique in the list.
            if (!reader.HasKey(marker) || GetSpecialOpponentProgressArchiveById(id)) continue;
            Shared<TavoSpecialOpponentProgressArchive> archive = definition->MakeProgressArchive();
            if (!archive) continue;
            reader.LoadMyDataWithPrefix(*archive, marker + "_");
            specialOpponentProgressArchivesById.emplace_back(id, archive);
        }
    }
    for (size_t i = 0; i < repeatingSpecialOpponentMonthlyIndexes.size(); ++i)
        repeatingSpecialOpponentMonthlyIndexes[i] = reader.GetInt(Format(REPEATING_INDEX_KEY, i), 0);
    // Has to follow the loading of the archives. An active id without an archive would name an
    // opponent whose progress can't be read, so it falls back to none.
    if (!GetSpecialOpponentProgressArchiveById(activeSpecialOpponentUniqueId)) activeSpecialOpponentUniqueId = 0;
}

void TavoSpecialOpponentManager::StoreArchive(int uniqueId, Shared<TavoSpecialOpponentProgressArchive> archive) {
    // Replacing in place keeps both the order of the list and the rule of one entry per id, on
    // which the lookup by id depends.
    for (auto& entry : specialOpponentProgressArchivesById)
        if (entry.first == uniqueId) {
            entry.second = std::move(archive);
            return;
        }
    specialOpponentProgressArchivesById.emplace_back(uniqueId, std::move(archive));
}

// ---- updates and remote values

void TavoSpecialOpponentManager::DoFirstUpdate() {
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->RegisterNotificationProvider(this);
}

void TavoSpecialOpponentManager::DoUpdate(KivoTimeVals) {
    // Polling goes on only until the required server time is there. After that, this update does
    // nothing.
    if (Config::HasRequiredServerTimeAccess()) return;
    Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
    const int minutes =
        specialOpponentConfigurations ? specialOpponentConfigurations->minutesBetweenServerTimeChecks : 5;
    // The updates come far more often than requests should, so the time manager is asked first
    // whether the configured minutes have passed.
    if (time && time->HasEnoughTimePassedSinceLastServerTimeRequest(minutes)) time->FetchLatestTime();
}

void TavoSpecialOpponentManager::LoadFirebaseRemoteCallback(bool) {
    // The game manager's remote configuration; without a game manager, the settings' values.
    KivoFirebaseRemoteConfig* remote = KivoFirebaseRemoteConfig::current();
    const JsonValue& settings = PlatformSettings::current().remoteConfig();
    auto flag = [&](const char* key, bool fallback) {
        return remote ? remote->GetRemoteConfigValueBool(key, fallback) : settings.GetBool(key, fallback);
    };
    // The in-app defaults are virtual and stand in for a key that has no remote value. Until this
    // callback has run, the support flag keeps its initial false, and the default capability check
    // holds back announcements.
    firebaseAppSupportsSpecialOpponent = flag(REMOTE_ENABLED_KEY, defaultInAppSpecialOpponentValue());
    firebaseAppSpecialOpponentUsesXPBoost = flag(REMOTE_XP_BOOST_KEY, defaultInAppCanUseXPBoostValue());
    firebaseAppSpecialOpponentCooldownHours =
        remote ? remote->GetRemoteConfigValueInt(REMOTE_COOLDOWN_HOURS_KEY, defaultInAppCooldownHours())
               : settings.GetInt(REMOTE_COOLDOWN_HOURS_KEY, defaultInAppCooldownHours());
    firebaseAppSpecialOpponentRewardTrackName =
        remote ? remote->GetRemoteConfigValueString(REMOTE_TRACK_ID_KEY, defaultInAppRewardTrackName())
               : settings.GetString(REMOTE_TRACK_ID_KEY, defaultInAppRewardTrackName());
}

int TavoSpecialOpponentManager::numberOfHoursBetweenMatchCooldown() const {
    // The remote value is bounded on reading, not on loading: 48 gives 12 hours, -3 gives 0, and
    // the field keeps what was received.
    return std::clamp(firebaseAppSpecialOpponentCooldownHours, 0, 12);
}

bool TavoSpecialOpponentManager::isUserEligibleToUnlockSpecialOpponents() const {
    TavoLeaguesManager* leagues = Leagues();
    const int minimum =
        specialOpponentConfigurations ? specialOpponentConfigurations->minimumLeaguesTierRequirement : 2;
    return isSpecialOpponentCapabilityEnabled() && leagues && leagues->GetHumanPlayerCurrentLeagueTier() >= minimum;
}

// ---- the hub

bool TavoSpecialOpponentManager::AttemptToDoSpecialOpponentActionsBeforeOpeningHub(Action) {
    // The result is ignored and false returned because nothing here delays the opening of the hub;
    // the callback is not used.
    DoImmediateActions(true);
    return false;
}

bool TavoSpecialOpponentManager::AttemptToDoSpecialOpponentActionsWhileHubIsOpen(
    Action onContinueHubAnimations, const std::vector<int>& previousConditions, int currentActionDepth) {
    // The state is brought up to date first, since the popups below depend on which opponent is
    // active. At most one of the three attempts takes over: the first true ends the chain, and the
    // callback is passed by copy so that it is still there for the next attempt after a false.
    DoImmediateActions(false);
    if (AttemptToAnnounceNewSpecialOpponent(onContinueHubAnimations, previousConditions, currentActionDepth))
        return true;
    if (AttemptToShowSpecialOpponentRewardsEarned(false, onContinueHubAnimations)) return true;
    return AttemptToShowRewardsEarnedForAnyRetroactiveOpponents(false, onContinueHubAnimations);
}

// The order matters. Removal comes before adding, because it clears the active id and the later
// steps then find no archive, so a departed opponent is not put back. The day is updated before
// seating, which asks whether a free game is left. Each call stands left of its || so that an
// earlier change doesn't skip it.
bool TavoSpecialOpponentManager::DoImmediateActions(bool isBeforeOpeningLeaguesHub) {
    bool changed = false;
    if (isBeforeOpeningLeaguesHub) changed = AttemptToMoveSpecialOpponentCloserToAppUser() || changed;
    AttemptToSetSpecialOpponentRewardsTrack();
    changed = AttemptToRemoveSpecialOpponent() || changed;
    changed = AttemptToAddSpecialOpponentToLeaguesLeaderboard() || changed;
    changed = AttemptToUpdateSpecialOpponentDay() || changed;
    // Seating waits until the hub is open; before that, only the leaderboard and the archive are
    // prepared.
    if (!isBeforeOpeningLeaguesHub) changed = AttemptToAddSpecialOpponentToNextLeaguesMatch() || changed;
    return changed;
}

// ---- archives and the tier

Shared<TavoSpecialOpponentProgressArchive> TavoSpecialOpponentManager::GetSpecialOpponentProgressArchiveById(
    int uniqueId) const {
    for (const auto& [id, archive] : specialOpponentProgressArchivesById)
        if (id == uniqueId) return archive;
    return nullptr;
}

Shared<TavoSpecialOpponentProgressArchive> TavoSpecialOpponentManager::GetActiveSpecialOpponentProgressArchive() const {
    return activeSpecialOpponentUniqueId == 0 ? nullptr
                                              : GetSpecialOpponentProgressArchiveById(activeSpecialOpponentUniqueId);
}

TavoSpecialOpponentManager::ParticipantRecord
TavoSpecialOpponentManager::GetSpecialOpponentInCurrentLeaguesTierLeaderboard() const {
    TavoLeaguesManager* leagues = Leagues();
    if (!leagues) return nullptr;
    for (const auto& record : leagues->sortedParticipantsInTier)
        if (IsSpecialOpponentRecord(record)) return record;
    return nullptr;
}

bool TavoSpecialOpponentManager::IsSpecialOpponentInCurrentLeaguesTierLeaderboard() const {
    return GetSpecialOpponentInCurrentLeaguesTierLeaderboard() != nullptr;
}

TavoSpecialOpponentManager::ParticipantRecord TavoSpecialOpponentManager::GetSpecialOpponentInActivePlayers() const {
    TavoLeaguesManager* leagues = Leagues();
    if (!leagues) return nullptr;
    for (const auto& record : leagues->activeLeaguesPlayers)
        if (IsSpecialOpponentRecord(record)) return record;
    return nullptr;
}

bool TavoSpecialOpponentManager::IsSpecialOpponentInActiveLeaguesPlayers() const {
    return GetSpecialOpponentInActivePlayers() != nullptr;
}

bool TavoSpecialOpponentManager::DoesSpecialOpponentHaveAnyLockedRewards(int uniqueId) const {
    // An id the configuration doesn't know has nothing to unlock, whereas a known opponent without
    // an archive has not been met yet and so counts as having locked rewards.
    if (!specialOpponentConfigurations || !specialOpponentConfigurations->IsUniqueIdASpecialOpponent(uniqueId))
        return false;
    Shared<TavoSpecialOpponentProgressArchive> archive = GetSpecialOpponentProgressArchiveById(uniqueId);
    return !archive || archive->HasAnyLockedRewards();
}

int TavoSpecialOpponentManager::GetRepeatingSpecialOpponentIndexForMonth(int month) const {
    // Months run from 1 to 12 and the array from 0 to 11, so month 3 reads slot 2. A month outside
    // the range reads as 0, and the setter ignores it.
    if (month < 1 || month > static_cast<int>(repeatingSpecialOpponentMonthlyIndexes.size())) return 0;
    return repeatingSpecialOpponentMonthlyIndexes[static_cast<size_t>(month - 1)];
}

void TavoSpecialOpponentManager::SetRepeatingSpecialOpponentIndex(int month, int value) {
    if (month < 1 || month > static_cast<int>(repeatingSpecialOpponentMonthlyIndexes.size())) return;
    repeatingSpecialOpponentMonthlyIndexes[static_cast<size_t>(month - 1)] = value;
}

// ---- leaderboard actions

bool TavoSpecialOpponentManager::AttemptToMoveSpecialOpponentCloserToAppUser() {
    TavoLeaguesManager* leagues = Leagues();
    Shared<TavoSpecialOpponentProgressArchive> archive = GetActiveSpecialOpponentProgressArchive();
    // The move is made at most once per session for an archive, so the opponent doesn't keep
    // jumping around the tier each time the hub opens.
    if (!leagues || !archive || archive->didMoveCloserToAppUserThisSession || leagues->HasLeaguesGameInProgress())
        return false;
    ParticipantRecord opponent = GetSpecialOpponentInCurrentLeaguesTierLeaderboard();
    if (!opponent || leagues->GetDistanceOfParticipantFromAppUser(*opponent) <=
                         Config::SPECIAL_OPPONENT_REPLACEMENT_CANDIDATE_INDEX_RANGE_AMOUNT)
        return false;
    // Moving means resetting the present record and overriding another one near the user. The flag
    // is set between the two, so a failed placement doesn't allow a second move; the adding step
    // later in the same pass can still place the opponent.
    if (!AttemptToRemoveSpecialOpponentFromLeagues()) return false;
    archive->didMoveCloserToAppUserThisSession = true;
    return AttemptToAddSpecialOpponentToLeaguesLeaderboard();
}

void TavoSpecialOpponentManager::AttemptToSetSpecialOpponentRewardsTrack() {
    // Runs on each pass, so a track name changed remotely also reaches an opponent who is already
    // active.
    if (Shared<TavoSpecialOpponentProgressArchive> archive = GetActiveSpecialOpponentProgressArchive())
        archive->selectedRewardsTrack = newOpponentRewardTrackName();
}

bool TavoSpecialOpponentManager::AttemptToRemoveSpecialOpponent() {
    TavoLeaguesManager* leagues = Leagues();
    if (!leagues || leagues->HasLeaguesGameInProgress() || !Config::HasRequiredServerTimeAccess()) return false;
    // The opponent leaves when its time is up or when no locked rewards remain. Stray records are
    // reset beforehand, so that happens even if the opponent itself stays.
    if (Shared<TavoSpecialOpponentProgressArchive> archive = GetActiveSpecialOpponentProgressArchive()) {
        AttemptToRemoveInvalidSpecialOpponentFromLeagues();
        if (!archive->IsReadyToLeave() && DoesSpecialOpponentHaveAnyLockedRewards(activeSpecialOpponentUniqueId))
            return false;
        // A reward earned but not yet shown (the app closed before its popup) keeps the opponent.
        if (IsPendingReward()) return false;
    } else if (!IsSpecialOpponentInCurrentLeaguesTierLeaderboard() && activeSpecialOpponentUniqueId == 0) {
        // Without an archive there is nothing to do only if no record is left in the tier and no
        // id is set; either leftover goes on to the removal below.
        return false;
    }
    const bool changed = AttemptToRemoveSpecialOpponentFromLeagues();
    // Due is due: a promotion may already have dropped the record, and the id must not bring it back.
    const bool wasActive = activeSpecialOpponentUniqueId != 0;
    activeSpecialOpponentUniqueId = 0;
    return changed || wasActive;
}

bool TavoSpecialOpponentManager::AttemptToAddSpecialOpponentToLeaguesLeaderboard() {
    TavoLeaguesManager* leagues = Leagues();
    Shared<TavoSpecialOpponentProgressArchive> archive = GetActiveSpecialOpponentProgressArchive();
    if (!leagues || !archive || leagues->HasLeaguesGameInProgress() ||
        IsSpecialOpponentInCurrentLeaguesTierLeaderboard())
        return false;
    // The definition is checked before a participant is chosen, because the override below needs
    // it.
    if (!archive->specialOpponentConfig || !archive->specialOpponentConfig->participantDefinition) return false;
    ParticipantRecord participant = FindLeaguesParticipantToReplace();
    if (!participant) return false;
    // An existing participant takes on the opponent's definition, so the tier neither grows nor
    // shrinks, and resetting the record later undoes the change.
    participant->OverrideParticipantWithReplacementDefinition(archive->specialOpponentConfig->participantDefinition);
    // The overridden record may already belong to the next game's players, which would seat the
    // opponent without the checks for free games and seat. New players are drawn, and seating is
    // left to AttemptToAddSpecialOpponentToNextLeaguesMatch.
    if (IsSpecialOpponentInActiveLeaguesPlayers()) leagues->GenerateNewNextMatchParticipants();
    RefreshHub();
    return true;
}

bool TavoSpecialOpponentManager::AttemptToUpdateSpecialOpponentDay() {
    Shared<TavoSpecialOpponentProgressArchive> archive = GetActiveSpecialOpponentProgressArchive();
    if (!archive || !Config::HasRequiredServerTimeAccess()) return false;
    return archive->AttemptToResetForNextDay();
}

bool TavoSpecialOpponentManager::AttemptToAddSpecialOpponentToNextLeaguesMatch() {
    TavoLeaguesManager* leagues = Leagues();
    Shared<TavoSpecialOpponentProgressArchive> archive = GetActiveSpecialOpponentProgressArchive();
    if (!leagues || !archive || leagues->HasLeaguesGameInProgress()) return false;
    if (!archive->IsEligibleForAFreeGame()) return false;
    // A paid challenge can be seated without server time; a free game can't, because it is counted
    // by day.
    if (!archive->isNextMatchAnRVChallenge && !Config::HasRequiredServerTimeAccess()) return false;
    const int index = GetSpecialOpponentIndexInMatch();
    auto& players = leagues->activeLeaguesPlayers;
    if (index < 0 || index >= static_cast<int>(players.size()) || IsSpecialOpponentInActiveLeaguesPlayers())
        return false;
    // The seat gets the very record from the tier, not a copy, so the opponent has to be on the
    // leaderboard first.
    ParticipantRecord opponent = GetSpecialOpponentInCurrentLeaguesTierLeaderboard();
    if (!opponent) return false;
    // Erasing and inserting at the same index swaps one player and leaves the others in their
    // seats: with four players and index 2, three remain for a moment and the opponent becomes the
    // third again.
    players.erase(players.begin() + index);
    players.insert(players.begin() + index, opponent);
    if (TavoGameManager* gm = TavoGameManager::tavoInstance())
        if (auto* avatars = gm->GetSubManager<TavoAvatarManager>()) avatars->UpdateAllAvatars();
    RefreshHub();
    return true;
}

bool TavoSpecialOpponentManager::AttemptToRemoveSpecialOpponentFromNextLeaguesMatch() {
    TavoLeaguesManager* leagues = Leagues();
    if (!leagues || leagues->HasLeaguesGameInProgress() || !IsSpecialOpponentInActiveLeaguesPlayers()) return false;
    leagues->GenerateNewNextMatchParticipants();
    return true;
}

bool TavoSpecialOpponentManager::AttemptToRemoveSpecialOpponentFromLeagues() {
    TavoLeaguesManager* leagues = Leagues();
    if (!leagues) return false;
    bool changed = false;
    // The seats are examined while the records still carry the special definition, since the type
    // test can't recognise them once they are reset.
    if (IsSpecialOpponentInActiveLeaguesPlayers()) {
        leagues->GenerateNewNextMatchParticipants();
        changed = true;
    }
    // The loop walks a copy of the list, so it doesn't depend on the tier keeping its order or
    // length while records are reset.
    auto tier = leagues->sortedParticipantsInTier;
    for (const auto& record : tier)
        if (IsSpecialOpponentRecord(record)) changed = record->ResetParticipantToOriginalDefinition() || changed;
    if (changed) RefreshHub();
    return changed;
}

bool TavoSpecialOpponentManager::AttemptToRemoveInvalidSpecialOpponentFromLeagues() {
    TavoLeaguesManager* leagues = Leagues();
    if (!leagues) return false;
    bool keptActive = false, changed = false;
    auto tier = leagues->sortedParticipantsInTier;
    for (const auto& record : tier) {
        if (!IsSpecialOpponentRecord(record)) continue;
        // The first record with the active id stays; duplicates and other opponents are reset.
        // With 7 active and records 7, 5, 7 in the tier, the first 7 remains and the other two go.
        if (!keptActive && record->uniqueId() == activeSpecialOpponentUniqueId) {
            keptActive = true;
            continue;
        }
        changed = record->ResetParticipantToOriginalDefinition() || changed;
    }
    if (changed) RefreshHub();
    return changed;
}

TavoSpecialOpponentManager::ParticipantRecord TavoSpecialOpponentManager::FindLeaguesParticipantToReplace() {
    TavoLeaguesManager* leagues = Leagues();
    if (!leagues || !leagues->humanPlayerParticipantData) return nullptr;
    const int range = Config::SPECIAL_OPPONENT_REPLACEMENT_CANDIDATE_INDEX_RANGE_AMOUNT;
    // The flag depends on whether the user's rank is greater than the range: if the range were 3,
    // rank 3 would pass false and rank 4 true.
    return leagues->GetActiveParticipantWithinXPositionsOfAppUser(
        range, leagues->humanPlayerParticipantData->currentRankInTier > range);
}

// ---- the announcement

bool TavoSpecialOpponentManager::AttemptToAnnounceNewSpecialOpponent(Action onContinueHubAnimations,
                                                                     const std::vector<int>&, int currentActionDepth) {
    TavoLeaguesManager* leagues = Leagues();
    if (!leagues || !specialOpponentConfigurations || !isUserEligibleToUnlockSpecialOpponents()) return false;
    // An announcement needs the first action of the hub's chain, a usable clock, no running game
    // and an empty place: neither an active archive nor a leftover record in the tier.
    if (currentActionDepth != 0 || !Config::HasRequiredServerTimeAccess() || leagues->HasLeaguesGameInProgress() ||
        GetActiveSpecialOpponentProgressArchive() || IsSpecialOpponentInCurrentLeaguesTierLeaderboard())
        return false;
    const int day = Config::FIFTEENTH_DAY_OF_THE_MONTH;
    // One opponent is announced per period. If the period began on 15 March, an archive started on
    // 20 March blocks another announcement, while one started on 2 March doesn't.
    const DateTime periodStart(Config::GetYearOfConfiguredAppearanceWithCurrentTime(day),
                               Config::GetMonthOfConfiguredAppearanceWithCurrentTime(day), day);
    // A meeting dated on a clock since put back does not use up the period now running.
    for (const auto& entry : specialOpponentProgressArchivesById)
        if (entry.second->startedForUserDate > periodStart && !entry.second->WasMetAheadOfClock()) return false;
    Shared<TavoSpecialOpponentDefinition> definition =
        specialOpponentConfigurations->FindSpecialOpponentConfigurationForCurrentTime(true);
    if (!definition) return false;
    const int key = definition->uniqueId();
    if (!specialOpponentConfigurations->GetConfigCorrespondingToUniqueID(key)) return false;
    // A returning opponent keeps its archive object, so the counters of its earlier visit have to
    // be cleared below.
    Shared<TavoSpecialOpponentProgressArchive> archive = GetSpecialOpponentProgressArchiveById(key);
    if (!archive) archive = definition->MakeProgressArchive();
    if (!archive) return false;
    archive->totalWins = 0;
    archive->totalConsumablesGranted = 0;
    archive->cosmeticsPreviouslyEarnedForThisOpponent.clear();
    // Cosmetics the user already owns are noted before the new meeting begins, so that they can be
    // told apart from those earned during it.
    for (const auto& reward : archive->GetAvailableRewards())
        if (reward->rewardType == SpecialOpponentRewardType::CustomizationOption && reward->customizationOption &&
            reward->customizationOption->IsRewardUnlocked())
            archive->cosmeticsPreviouslyEarnedForThisOpponent.push_back(reward->customizationOption->rewardKey());
    ParticipantRecord participant = FindLeaguesParticipantToReplace();
    // No suitable participant means no announcement: the active id stays 0, and a later hub pass
    // can try again.
    if (!participant) return false;
    participant->OverrideParticipantWithReplacementDefinition(definition->participantDefinition);
    activeSpecialOpponentUniqueId = key;
    // The start date is what the period check above compares, and the version is what the window
    // for retroactive rewards reads, so both must be set on each new meeting.
    archive->startedForUserDate = Config::CurrentTime();
    archive->startedForUserVersion = KivoUtil::versionFull();
    archive->selectedRewardsTrack = newOpponentRewardTrackName();
    StoreArchive(key, archive);
    // The next game's players are drawn anew after the tier has changed. The opponent gets its
    // proper seat in a later pass of the hub's actions.
    leagues->GenerateNewNextMatchParticipants();
    ShowNewSpecialOpponentPopup(definition, std::move(onContinueHubAnimations),
                                Format("SO Announcement - {0}", definition->participantDefinition->GetName()));
    // True tells the hub that the popup now holds the continuation, so the caller must not run it
    // as well.
    return true;
}

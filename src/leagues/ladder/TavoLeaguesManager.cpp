/*
 * Sets up the league ladder's manager, passes framework events on to its sub-managers, and saves,
 * loads and repairs the ladder. Creation builds the sub-managers, and a null one means its feature
 * is off, so calls go through a pointer test or a capability check that contains one. Loading
 * reads the saved records into a temporary structure, takes them over or starts a fresh ladder,
 * and then repairs what is missing, so that the human record, the tier group and the seats agree
 * before play. The order of those steps matters, since later ones use the tier, points and lists
 * settled by earlier ones. At the end of a deal, control goes to the hub, or straight to the next
 * game when there is no hub.
 */
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "services/notifications/KivoNotificationManager.h"

#include <algorithm>

#include "cardtable/logic/TavoDealDataAsset.h"
#include "cardtable/logic/TavoSuspendedGame.h"
#include "cardtable/manager/TavoAvatarManager.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/scene/Reflect.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/difficulty/TavoLeaguesChampionsBotPointsDistributionConfig.h"
#include "leagues/difficulty/TavoLeaguesDynamicDifficultyManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/points/TavoLeaguesPointsAllocationManager.h"
#include "leagues/rematch/TavoLeaguesRematchManager.h"
#include "leagues/rulesets/TavoLeaguesRulesetManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "platform/PlatformSettings.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"

// Binds the configurable fields to the names under which reflection knows them. OnCreated hands
// several of them to the sub-managers, so they must be filled in before it runs.
REFLECT(TavoLeaguesManager) {
    r.Field("championsBotPointsDistributionConfig", &TavoLeaguesManager::championsBotPointsDistributionConfig);
    r.Field("rulesetConfiguration", &TavoLeaguesManager::rulesetConfiguration);
    r.Field("specialOpponentConfiguration", &TavoLeaguesManager::specialOpponentConfiguration);
    r.Field("leaguesConfiguration", &TavoLeaguesManager::leaguesConfiguration);
    r.Field("leaguesStartingDeals", &TavoLeaguesManager::leaguesStartingDeals);
    r.Field("alternateLeaguesStartingDealsTracks", &TavoLeaguesManager::alternateLeaguesStartingDealsTracks);
    r.Field("enableNoInternetRestrictionsForRestrictedCountries",
            &TavoLeaguesManager::enableNoInternetRestrictionsForRestrictedCountries);
}

TavoLeaguesManager::~TavoLeaguesManager() = default;

// Gives a plain pointer that doesn't own the manager and may be null, so callers have to test it,
// as IsLeaguesEnabled does.
TavoLeaguesManager* TavoLeaguesManager::Instance() { return instance().get(); }

// ---- creation and the framework hooks

void TavoLeaguesManager::OnCreated() {
    // Sub-managers are built here from the reflected configuration. Some of the Make functions
    // return null, and the pointer then stays null for the rest of the code to test.
    RegisterSingleton();
    // The platform setting is used only if no salt has been set yet, so a value already present
    // wins.
    if (leaguesTierRestoreSalt.empty()) leaguesTierRestoreSalt = PlatformSettings::current().salt("leaguesTierRestore");
    uiManager = MakeShared<TavoLeaguesUIManager>();
    pointsAllocationManager = MakePointsAllocation(leaguesConfiguration);
    rematchManager = MakeRematch();
    dynamicDifficultyManager = MakeDifficultyManager();
    rulesetManager = MakeRulesetManager(rulesetConfiguration);
    seasonsManager = MakeSeasons();
    championsManager = MakeChampions(championsBotPointsDistributionConfig);
    specialOpponentManager = MakeSpecialOpponentManager(specialOpponentConfiguration);
}

// A null result leaves the feature off: the capability check tests the pointer first, and the
// save, load and update steps skip it.
Shared<TavoLeaguesRematchManager> TavoLeaguesManager::MakeRematch() { return nullptr; }
Shared<TavoLeaguesSeasonsManager> TavoLeaguesManager::MakeSeasons() { return nullptr; }
Shared<TavoLeaguesChampionsManager> TavoLeaguesManager::MakeChampions(const Shared<DataAsset>& config) {
    // The champions tiers are built only where the settings ask for them; their remote switch
    // decides on top of that whether they are on.
    if (!PlatformSettings::current().root()["leagues"].GetBool("championsTiers", false)) return nullptr;
    return MakeShared<TavoLeaguesChampionsManager>(config.As<TavoLeaguesChampionsBotPointsDistributionConfig>());
}
// LoadMyData calls this a second time and replaces the manager only if it gets one back, so
// returning null there keeps the one already in place.
Shared<TavoLeaguesPointsAllocationManager> TavoLeaguesManager::MakePointsAllocation(
    const Shared<TavoLeaguesConfiguration>&) {
    return nullptr;
}
Shared<TavoLeaguesRulesetManager> TavoLeaguesManager::MakeRulesetManager(const Shared<DataAsset>&) { return nullptr; }
Shared<TavoSpecialOpponentManager> TavoLeaguesManager::MakeSpecialOpponentManager(const Shared<DataAsset>&) {
    return nullptr;
}
// Unlike its neighbours this always builds a manager, so whether difficulty data is saved and
// loaded is decided by IsDynamicDifficultyEnabled.
Shared<TavoLeaguesDynamicDifficultyManager> TavoLeaguesManager::MakeDifficultyManager() {
    return MakeShared<TavoLeaguesDynamicDifficultyManager>();
}

void TavoLeaguesManager::DoFirstUpdate() {
    // With leagues off nothing is set up: no UI, no notifications and no first update of the
    // sub-managers.
    if (!IsLeaguesEnabled()) return;
    if (uiManager) uiManager->InitUI();
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->RegisterNotificationProvider(this);
    // Seasons do their first update before their UI is built, so the UI starts from updated data.
    if (seasonsManager) {
        seasonsManager->DoFirstUpdate();
        seasonsManager->InitUI();
    }
    if (championsManager) championsManager->DoFirstUpdate();
    if (rulesetManager) rulesetManager->DoFirstUpdate();
    if (specialOpponentManager) specialOpponentManager->DoFirstUpdate();
}

// The capability checks include the null test, so the pointers can be used here without another
// one. Keep that test if a check is ever changed.
void TavoLeaguesManager::DoUpdate(KivoTimeVals timeVals) {
    if (isSpecialOpponentCapabilityEnabled()) specialOpponentManager->DoUpdate(timeVals);
    if (isRulesetCapabilityEnabled()) rulesetManager->DoUpdate(timeVals);
}

void TavoLeaguesManager::LoadFirebaseRemoteCallback(bool isFirstRun) {
    (void)isFirstRun;
    KivoFirebaseRemoteConfig* remote = KivoFirebaseRemoteConfig::current();
    // The manager's own remote values are set before the sub-managers are called, so these can
    // already read them. Without a remote configuration, the same defaults apply as those passed
    // to it as fallbacks.
    firebaseAppAlternateBotTrackId =
        remote ? remote->GetRemoteConfigValueString(REMOTE_BOT_TRACK_ID_KEY, defaultInAppBotTrackId())
               : defaultInAppBotTrackId();
    firebaseBotWeightingEnabled =
        remote ? remote->GetRemoteConfigValueBool(REMOTE_BOT_WEIGHTING_KEY, defaultBotWeightingEnabled())
               : defaultBotWeightingEnabled();
    if (rematchManager) rematchManager->LoadFirebaseRemoteCallback(isFirstRun);
    if (rulesetManager) rulesetManager->LoadFirebaseRemoteCallback(isFirstRun);
    if (seasonsManager) seasonsManager->LoadFirebaseRemoteCallback(isFirstRun);
    if (championsManager) championsManager->LoadFirebaseRemoteCallback(isFirstRun);
    if (pointsAllocationManager) pointsAllocationManager->LoadFirebaseRemoteCallback(false);
    if (specialOpponentManager) specialOpponentManager->LoadFirebaseRemoteCallback(isFirstRun);
    if (dynamicDifficultyManager) dynamicDifficultyManager->LoadFirebaseRemoteCallback(isFirstRun);
}

// Hands one set of restore parameters to both seasons and champions, and reports whether at least
// one of them used it.
bool TavoLeaguesManager::HandleMultiRestoreParameters(const std::map<std::string, std::string>& parameters) {
    if (!IsLeaguesEnabled()) AttemptToMakeLeaguesAvailable();
    // Each result is stored before the two are combined. Joining the calls directly with || would
    // skip the champions restore whenever the seasons restore succeeded.
    const bool seasons = seasonsManager && seasonsManager->AttemptBadgeRestoreFromUrl(&parameters);
    const bool champions =
        championsManager && championsManager->AttemptChampionsDataRestoreFromRestoreData(&parameters);
    return seasons || champions;
}

// Matters only in the champions tier, where bot points can fall behind while the app is away:
// notifications are refreshed on the way out and the points are brought up to date on return. The
// first check also guarantees that championsManager is not null.
void TavoLeaguesManager::OnPause(bool paused) {
    if (!IsInChampionsTier()) return;
    if (paused)
        championsManager->RefreshNotifications();
    else
        UpdateChampionsBotPointsIfNeeded();
}

// ---- gates

bool TavoLeaguesManager::IsLeaguesEnabled() {
    // Static entry point that works before the manager exists: with no instance, leagues count as
    // disabled.
    TavoLeaguesManager* ladder = Instance();
    return ladder && ladder->IsLeaguesAvailable();
}

// Only logs an error when leagues are off and doesn't turn them on. The restore functions that
// call it carry on either way.
void TavoLeaguesManager::AttemptToMakeLeaguesAvailable() {
    if (!IsLeaguesEnabled()) KivoLogger::LogError("Leagues can not be enabled. Please override the method to support.");
}

// Each capability asks its sub-manager; an absent one leaves the feature off.
bool TavoLeaguesManager::isRematchCapabilityEnabled() const {
    return rematchManager && rematchManager->isRematchCapabilityEnabled();
}
bool TavoLeaguesManager::isSeasonsCapabilityEnabled() const {
    return seasonsManager && seasonsManager->isSeasonsCapabilityEnabled();
}
bool TavoLeaguesManager::areSeasonsActive() const { return seasonsManager && seasonsManager->areSeasonsActive(); }
bool TavoLeaguesManager::isChampionsCapabilityEnabled() const {
    return championsManager && championsManager->isChampionsCapabilityEnabled();
}
// True only when the feature is on and the player has got that far. Callers rely on it to use
// championsManager without a null test of their own.
bool TavoLeaguesManager::IsInChampionsTier() const {
    return isChampionsCapabilityEnabled() && championsManager->IsInChampionTier();
}
// -1 stands for "champions off", so it must not be used as a series number.
int TavoLeaguesManager::GetChampionsSeries() const {
    return isChampionsCapabilityEnabled() ? championsManager->GetCurrentChampionSeries() : -1;
}
// Puts the player back on the first champions tier and then moves the series on by one. Both
// happen or neither does, since a missing configuration or a disabled feature returns before the
// tier is touched.
void TavoLeaguesManager::AdvanceChampionsSeries() {
    if (!isChampionsCapabilityEnabled() || !leaguesConfiguration) return;
    humanPlayerCurrentLeagueTier = leaguesConfiguration->GetStartOfChampionsTiers();
    championsManager->AdvanceChampionSeries();
}
bool TavoLeaguesManager::isRulesetCapabilityEnabled() const {
    return rulesetManager && rulesetManager->isRulesetCapabilityEnabled();
}
bool TavoLeaguesManager::isSpecialOpponentCapabilityEnabled() const {
    // An opponent already met keeps running when the remote switch goes off.
    return specialOpponentManager && (specialOpponentManager->GetActiveSpecialOpponentProgressArchive() ||
                                      specialOpponentManager->isSpecialOpponentCapabilityEnabled());
}

bool TavoLeaguesManager::HasSuspendedLeaguesGameSaved() const {
    return suspendedGame && suspendedGame->HasSuspendedGameSaved();
}

// Lets through every bot; nothing is filtered here.
bool TavoLeaguesManager::CanUseBot(const TavoLeaguesParticipantDefinition&) const { return true; }

// ---- participants

Shared<TavoLeaguesParticipantDefinition> TavoLeaguesManager::CreateDefaultHumanParticipantDefinition() {
    return TavoLeaguesParticipantDefinition::Make(TavoLeaguesParticipantDefinition::HUMAN_PLAYER_UNIQUE_ID,
                                                  DEFAULT_HUMAN_NAME);
}

Shared<TavoLeaguesParticipantDefinition> TavoLeaguesManager::CreateHumanParticipantDefinition(int uniqueId,
                                                                                              const std::string& name) {
    return TavoLeaguesParticipantDefinition::Make(uniqueId, name);
}

// Asks the avatar manager for the name, and falls back to the default name when there is no game
// manager or no avatar manager yet.
std::string TavoLeaguesManager::GetUsersCurrentName() const {
    if (TavoGameManager* gm = TavoGameManager::tavoInstance())
        if (auto* avatars = gm->GetSubManager<TavoAvatarManager>()) return avatars->GetUsersCurrentName();
    return DEFAULT_HUMAN_NAME;
}

// Builds a record flagged as human, with the default human id and name. A fresh ladder, a restore
// without a record and the repair of a damaged save all use it.
Shared<TavoLeaguesParticipantData> TavoLeaguesManager::MakeHumanRecord(int points) {
    return MakeShared<TavoLeaguesParticipantData>(true, points, CreateDefaultHumanParticipantDefinition());
}

// Null entries never match, so a list with gaps can be searched as it is.
bool TavoLeaguesManager::Contains(const DefinitionList& list, int uniqueId) {
    return std::any_of(list.begin(), list.end(), [&](const auto& d) { return d && d->uniqueId == uniqueId; });
}

void TavoLeaguesManager::RemoveById(DefinitionList& list, int uniqueId) {
    std::erase_if(list, [&](const auto& d) { return d && d->uniqueId == uniqueId; });
}

// Clears the bot from both lists together, so it can't still count as seen in one after it has
// left the other.
void TavoLeaguesManager::RemoveFromSeenAndPromotedLists(int uniqueId) {
    RemoveById(botsSeenByPlayer, uniqueId);
    RemoveById(botsPromotedSeenByPlayer, uniqueId);
}

// ---- saving

void TavoLeaguesManager::SaveMyData(KivoIStorageWriter& writer) {
    // Keys and item formats here must match those in ReadAllParticipantData and LoadMyData,
    // because nothing else ties the two sides together.
    writer.SetString(SELECTED_TRACK_KEY, _selectedAlternateLeaguesStartingDealsTrackId);
    writer.SetInt(CURRENT_TIER_INDEX_KEY, humanPlayerCurrentLeagueTier);
    // The number of records isn't written. Loading works it out from the tier saved just above, so
    // a group of 10 is read back from item keys 0 to 9.
    for (size_t i = 0; i < sortedParticipantsInTier.size(); ++i)
        if (sortedParticipantsInTier[i])
            writer.SaveMyDataWithPrefix(*sortedParticipantsInTier[i], Format(CURRENT_TIER_PARTICIPANT_DATA_KEY, i));
    // Seats are saved as ids only, and loading links them to the tier's records again. An empty
    // seat is written as -1, which loading treats as invalid.
    for (size_t i = 0; i < activeLeaguesPlayers.size(); ++i)
        writer.SetInt(Format(CURRENT_GAME_PLAYER_IDS_KEY, i),
                      activeLeaguesPlayers[i] ? activeLeaguesPlayers[i]->uniqueId() : -1);
    // Writes a count and then one id per item, with 0 for a null entry. Loading looks up each id
    // and drops those it can't find.
    auto saveList = [&](const DefinitionList& list, const char* countKey, const char* itemKey) {
        writer.SetInt(countKey, static_cast<int>(list.size()));
        for (size_t i = 0; i < list.size(); ++i) writer.SetInt(Format(itemKey, i), list[i] ? list[i]->uniqueId : 0);
    };
    saveList(botsSeenByPlayer, BOTS_SEEN_COUNT_KEY, BOTS_SEEN_LIST_KEY);
    saveList(botsPromotedSeenByPlayer, BOTS_PROMOTED_COUNT_KEY, BOTS_PROMOTED_LIST_KEY);
    writer.SetInt(STARTING_DEALS_INDEX_KEY, nextLeaguesStartingDealsIndex);
    writer.SetBool(HAS_COMPLETED_TUTORIAL_KEY, hasCompletedTutorialGame);
    writer.SetDateTime(DAILY_BOT_PROGRESS_DATE_KEY, lastDailyBotProgressDateTime);
    writer.SetDateTime(WEEKLY_REPLACEMENT_DATE_KEY, scheduledWeeklyGrandMasterBotReplacementDateTime);
    writer.SetInt(GAMES_SINCE_DAILY_UPDATE_KEY, numGamesPlayedSinceLastDailyBotProgression);
    writer.SetInt(TOTAL_TIER_POINTS_KEY, humanPlayerTotalTierPoints);
    writer.SetBool(AUTO_SHOW_INFO_POPUP_KEY, autoShowLeaguesInfoPopup);
    writer.SetBool(PENDING_RESULTS_KEY, pendingLeaguesGameResults);
    writer.SetBool(GRANDMASTER_MIGRATION_KEY, needsGMMigrationCheck);
    lastMatchResult.SaveMyData(writer);
    writer.SaveMyDataWithPrefix(historicParticipantArchive, HISTORIC_PREFIX);
    if (suspendedGame) suspendedGame->SaveMyData(writer);
    // Difficulty data is written only while the feature is on, and LoadMyData applies the same
    // condition when reading.
    if (IsDynamicDifficultyEnabled() && dynamicDifficultyManager) dynamicDifficultyManager->SaveMyData(writer);
    if (pointsAllocationManager) pointsAllocationManager->SaveMyData(writer);
    // Whatever the remote switch says: a ticket held while it is off must still be there when it is on.
    if (rematchManager) rematchManager->SaveMyData(writer);
    if (rulesetManager) rulesetManager->SaveMyData(writer);
    if (seasonsManager) seasonsManager->SaveMyData(writer);
    if (championsManager) championsManager->SaveMyData(writer);
    if (specialOpponentManager) specialOpponentManager->SaveMyData(writer);
}

// ---- loading

bool TavoLeaguesManager::ReadAllParticipantData(KivoIStorageReader& reader, AllParticipantData& out) {
    // Fills a separate structure and leaves the manager's own ladder state alone, so the caller
    // decides whether to take it over. A save without the tier key has no ladder in it; false then
    // makes LoadMyData start a fresh one.
    if (!reader.HasKey(CURRENT_TIER_INDEX_KEY)) return false;
    out.humanPlayerCurrentLeagueTier = reader.GetInt(CURRENT_TIER_INDEX_KEY, 0);
    // Must follow the reading of the tier, because the tier decides whether 10 or 20 records are
    // expected. Unusable or repeated records are left out, and the shortfall is filled later by
    // LoadMyData.
    int n = GetNumParticipantsInLeagueTier(out.humanPlayerCurrentLeagueTier);
    for (int i = 0; i < n; ++i) {
        auto record = MakeShared<TavoLeaguesParticipantData>();
        reader.LoadMyDataWithPrefix(*record, Format(CURRENT_TIER_PARTICIPANT_DATA_KEY, i));
        if (!record->participantDefinition) {
            KivoLogger::LogError("Participant was unusable. Unable to add to sorted participant in tier.");
            continue;
        }
        int id = record->uniqueId();
        // Ids must be unique within the tier, since the seats below are matched by id. The first
        // record with an id is kept and later ones are dropped.
        if (std::any_of(out.sortedParticipantsInTier.begin(), out.sortedParticipantsInTier.end(),
                        [&](const auto& p) { return p->uniqueId() == id; })) {
            KivoLogger::LogError("Participant was already in tier. Unable to add to sorted participant in tier.");
            continue;
        }
        out.sortedParticipantsInTier.push_back(record);
        if (record->isHumanPlayer) out.humanPlayerParticipantData = record;
    }
    for (int i = 0; i < NUM_PLAYERS_PER_LEAGUE_GAME(); ++i) {
        int id = reader.GetInt(Format(CURRENT_GAME_PLAYER_IDS_KEY, i), -1);
        // One invalid seat discards all of them. The empty list then has the wrong size, and
        // LoadMyData draws a complete new set of players rather than keep a partial one.
        if (id == -1) {
            KivoLogger::LogError("Loaded Active Player was invalid (-1)");
            out.activeLeaguesPlayers.clear();
            break;
        }
        auto found = std::find_if(out.sortedParticipantsInTier.begin(), out.sortedParticipantsInTier.end(),
                                  [&](const auto& p) { return p->uniqueId() == id; });
        // The seat shares the tier's record instead of copying it, so points changed through one
        // list show up in the other.
        if (found != out.sortedParticipantsInTier.end()) {
            out.activeLeaguesPlayers.push_back(*found);
            continue;
        }
        // A seated player from outside the tier gets a new record made from the definition. If the
        // id is unknown, the seat is left out, and the short list makes LoadMyData choose new
        // players.
        KivoLogger::LogErrorFormat("Loaded Active Player wasn't in current tier data: playerID={0}", id);
        if (Shared<TavoLeaguesParticipantDefinition> definition = FindParticipantDefinitionFromConfig(id))
            out.activeLeaguesPlayers.push_back(MakeShared<TavoLeaguesParticipantData>(definition));
    }
    auto readList = [&](DefinitionList& list, const char* countKey, const char* itemKey) {
        int count = reader.GetInt(countKey, 0);
        for (int i = 0; i < count; ++i) {
            Shared<TavoLeaguesParticipantDefinition> definition =
                FindParticipantDefinitionFromConfig(reader.GetInt(Format(itemKey, i), 0));
            // Entries whose definition is gone, or which don't take part in seen tracking, drop
            // out here, so the list can come back shorter than its saved count.
            if (definition && definition->SupportsSeenTracking()) list.push_back(definition);
        }
    };
    readList(out.botsSeenByPlayer, BOTS_SEEN_COUNT_KEY, BOTS_SEEN_LIST_KEY);
    readList(out.botsPromotedSeenByPlayer, BOTS_PROMOTED_COUNT_KEY, BOTS_PROMOTED_LIST_KEY);
    return true;
}

void TavoLeaguesManager::StartFreshLadder() {
    // Resets the ladder to tier 0 with a human record at 0 points. The tier is set and the human
    // is in the list before the other participants are generated, and ranking comes last, when the
    // group is complete.
    sortedParticipantsInTier.clear();
    botsSeenByPlayer.clear();
    botsPromotedSeenByPlayer.clear();
    activeLeaguesPlayers.clear();
    humanPlayerCurrentLeagueTier = 0;
    humanPlayerParticipantData = MakeHumanRecord(0);
    sortedParticipantsInTier.push_back(humanPlayerParticipantData);
    GenerateNewActiveParticipantsForTierPromotion(false);
    UpdateRanking();
}

void TavoLeaguesManager::LoadMyData(KivoIStorageReader& reader) {
    _selectedAlternateLeaguesStartingDealsTrackId = reader.GetString(SELECTED_TRACK_KEY, "");
    // The result is kept because it is needed only further down, after the starting deals index
    // has been read.
    const bool trackWasValid = ValidateSelectedStartingDealsTrack();
    // Made again over the configuration as loaded, then read first of all.
    if (Shared<TavoLeaguesPointsAllocationManager> points = MakePointsAllocation(leaguesConfiguration))
        pointsAllocationManager = points;
    if (pointsAllocationManager) pointsAllocationManager->LoadMyData(reader);

    // The saved ladder is read into a local structure first and taken over as a whole, so a save
    // without ladder data leaves no half-filled lists behind.
    AllParticipantData saved;
    if (ReadAllParticipantData(reader, saved)) {
        humanPlayerCurrentLeagueTier = saved.humanPlayerCurrentLeagueTier;
        humanPlayerParticipantData = saved.humanPlayerParticipantData;
        activeLeaguesPlayers = std::move(saved.activeLeaguesPlayers);
        botsSeenByPlayer = std::move(saved.botsSeenByPlayer);
        botsPromotedSeenByPlayer = std::move(saved.botsPromotedSeenByPlayer);
        sortedParticipantsInTier = std::move(saved.sortedParticipantsInTier);
    } else {
        StartFreshLadder();
    }

    // An unreadable archive costs only its tournament tallies, never the start of the app.
    try {
        reader.LoadMyDataWithPrefix(historicParticipantArchive, HISTORIC_PREFIX);
    } catch (const std::exception& e) {
        KivoLogger::LogErrorFormat("Leagues history archive was unreadable and is reset: {0}", e.what());
        // A read that throws partway may have filled some of the data, so the archive is replaced
        // with an empty one rather than left as it is.
        historicParticipantArchive.data = TavoLeaguesHistoryArchive::TavoLeaguesHistoryData();
    }

    nextLeaguesStartingDealsIndex = reader.GetInt(STARTING_DEALS_INDEX_KEY, 0);
    // The saved index counted deals of a track that is gone; read back, it would hand out the default
    // list's later lessons in the middle of play.
    if (!trackWasValid) AssureLeaguesStartingDealsAreMarkedCompleted();
    // A save without this key takes its answer from whether the introductory deals are done, so
    // the deals index and the track have to be settled first.
    hasCompletedTutorialGame = reader.HasKey(HAS_COMPLETED_TUTORIAL_KEY)
                                   ? reader.GetBool(HAS_COMPLETED_TUTORIAL_KEY, false)
                                   : AreAllFTUEDealsCompleted();
    lastDailyBotProgressDateTime = reader.GetDateTime(DAILY_BOT_PROGRESS_DATE_KEY, DateTime::MinValue);
    scheduledWeeklyGrandMasterBotReplacementDateTime =
        reader.GetDateTime(WEEKLY_REPLACEMENT_DATE_KEY, DateTime::MinValue);
    numGamesPlayedSinceLastDailyBotProgression = reader.GetInt(GAMES_SINCE_DAILY_UPDATE_KEY, 0);
    humanPlayerTotalTierPoints = reader.GetInt(TOTAL_TIER_POINTS_KEY, 0);
    autoShowLeaguesInfoPopup = reader.GetBool(AUTO_SHOW_INFO_POPUP_KEY, true);
    pendingLeaguesGameResults = reader.GetBool(PENDING_RESULTS_KEY, false);
    // The default is true, so a save written before this key existed still goes through the
    // migration check.
    needsGMMigrationCheck = reader.GetBool(GRANDMASTER_MIGRATION_KEY, true);
    lastMatchResult.LoadMyData(reader);

    // A save without a usable human record keeps its tier and gets the lowest points that fit it:
    // on tier 3, those that complete tier 2. The running total is raised to at least that figure
    // and is never lowered.
    if (!humanPlayerParticipantData) {
        KivoLogger::LogError("Leagues data was unplayable. Generating new human player.");
        humanPlayerParticipantData = MakeHumanRecord(0);
        int points = GetPointsRequiredToReachTier(GetHumanPlayerCurrentLeagueTier());
        humanPlayerParticipantData->SetPoints(points, true, 0);
        humanPlayerTotalTierPoints = std::max(humanPlayerTotalTierPoints, points);
    }
    // The search compares pointers, so it asks whether this very record is in the list, not one
    // with an equal id.
    if (std::find(sortedParticipantsInTier.begin(), sortedParticipantsInTier.end(), humanPlayerParticipantData) ==
        sortedParticipantsInTier.end()) {
        KivoLogger::LogError("Leagues data was unplayable. Adding human player to sorted participants in tier.");
        sortedParticipantsInTier.insert(sortedParticipantsInTier.begin(), humanPlayerParticipantData);
    }

    // Must come before the group size is worked out: the migration can raise the tier, and a
    // higher tier may need 20 participants instead of 10.
    RunGrandMasterMigrationCheck();

    int n = NUM_PARTICIPANTS_IN_LEAGUE_TIER();
    if (static_cast<int>(sortedParticipantsInTier.size()) != n) {
        KivoLogger::LogError("Leagues data was unplayable. Generating new participants for tier and next game.");
        // The human record is moved to the front before trimming, because pop_back removes from
        // the end and could otherwise drop the player. With a target of 10, a list of 12 loses its
        // last two and a list of 8 is filled up with bots.
        std::erase(sortedParticipantsInTier, humanPlayerParticipantData);
        sortedParticipantsInTier.insert(sortedParticipantsInTier.begin(), humanPlayerParticipantData);
        while (static_cast<int>(sortedParticipantsInTier.size()) > n) sortedParticipantsInTier.pop_back();
        AddBotsToLeaguesParticipantsUntilFull();
    }
    // Comes after the tier group is complete, so that new players are chosen from the full list.
    // It also catches seats that were dropped while reading.
    if (static_cast<int>(activeLeaguesPlayers.size()) != NUM_PLAYERS_PER_LEAGUE_GAME())
        SetActivePlayers(GetNewActiveLeaguesPlayers());

    if (suspendedGame) suspendedGame->LoadMyData(reader);
    if (IsDynamicDifficultyEnabled() && dynamicDifficultyManager) dynamicDifficultyManager->LoadMyData(reader);
    // Read before the remote switches are known; every use of the ticket asks the switch itself.
    if (rematchManager) rematchManager->LoadMyData(reader);
    if (rulesetManager) rulesetManager->LoadMyData(reader);
    if (seasonsManager) seasonsManager->LoadMyData(reader);
    if (championsManager) championsManager->LoadMyData(reader);
    if (specialOpponentManager) specialOpponentManager->LoadMyData(reader);
    // A pending change of the points definition is applied only while the player's total is still
    // below 1, so thresholds don't shift under someone who has already earned points. It needs the
    // total, which was read further up.
    if (pointsAllocationManager && humanPlayerTotalTierPoints < 1 &&
        pointsAllocationManager->HasAPendingSwapForAnyPointsRebalance())
        pointsAllocationManager->AttemptToUpdatePointsDefinition();

    // Runs last, when the lists, dates and sub-managers are all loaded. Bot progress can change
    // points, so ranks are refreshed after it, and the promotion flag after the ranks.
    UpdateDailyBotProgressIfNeeded();
    RefreshPointsAndRanks();
    RefreshIsPromoting();
}

// ---- hub

void TavoLeaguesManager::ShowLeaguesHubUI(bool showEndOfGameAnimations, bool defaultOptions, bool fromPromotion) {
    // The hub takes over only if the UI manager has a hub controller; a UI manager without one is
    // treated like none at all.
    if (uiManager && uiManager->leaguesHubController()) {
        uiManager->ShowLeaguesHubUI(showEndOfGameAnimations, defaultOptions, fromPromotion);
        return;
    }
    // Without the hub its own steps run at once: a promotion the user has earned, then its Play
    // button (a new league game, or the one going on).
    CheckForMissedPromotionFlow([this](bool) {
        // A new game starts only if none is running and none is suspended; otherwise the existing
        // one is resumed, so it isn't lost. The flag passed to the callback is ignored, so this
        // step is the same whatever the promotion flow reports.
        if (!IsLeaguesGameActive() && !HasSuspendedLeaguesGameSaved())
            StartGame();
        else
            ResumeGame();
    });
}

void TavoLeaguesManager::OnEndGameFlowFinishedForLeaguesDeal() {
    PlayAudio(TavoLeaguesAudioType::NextButtonPressed);
    // Without a hub controller, ShowLeaguesHubUI runs the hub's steps itself, and there is no hub
    // animation to set up.
    if (!uiManager || !uiManager->leaguesHubController()) {
        ShowLeaguesHubUI(true, false, false);
        return;
    }
    // The hub is shown before its animation is set up, as the animation belongs to the hub on
    // screen.
    uiManager->ShowLeaguesHubUI(true, false, false);
    uiManager->SetupLeaguesHubUIAnimation();
}

bool TavoLeaguesManager::OnLeaguesHubPointsAnimationFinished() {
    if (uiManager) uiManager->OnLeaguesHubPointsAnimationFinished();
    // At most one follow-up is started: the info popup goes first, and the ruleset actions get
    // their turn only if it wasn't shown. True tells the caller that one of them has taken over.
    if (ShowLeaguesInfoPopupIfNeeded()) return true;
    if (isRulesetCapabilityEnabled()) return rulesetManager->AttemptToDoRulesetActionsWhileHubIsOpen(nullptr);
    return false;
}

/*
 * Writes a snapshot of the leagues' special opponent into a JSON object: who is active, the seat,
 * the reward track and the progress made. Most values come from the special opponent manager and
 * from the active opponent's progress archive, which may be absent. The experience boost at the
 * end is read from its own handler and doesn't depend on that archive.
 */
#include "DriveSpecialOpponent.h"

#include "engine/base/Culture.h"
#include "goals/boosts/TavoActiveBoost.h"
#include "goals/boosts/TavoXPBoostHandler.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentProgressArchive.h"
#include "leagues/specialopponent/TavoSpecialOpponentRewardDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"

namespace {
// A date at either end of the range counts as unset and becomes null, so a reader needn't know
// those limits.
nlohmann::ordered_json When(const DateTime& date) {
    if (date == DateTime::MinValue || date == DateTime::MaxValue) return nullptr;
    return date.ToString("yyyy-MM-ddTHH:mm:ss", Culture::Invariant());
}
}  // namespace

bool DriveSpecialOpponent::Read(nlohmann::ordered_json& out, std::string& error) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // Without a leagues manager this is null too, so one check covers both cases and leagues can
    // be used freely below it.
    TavoSpecialOpponentManager* manager = leagues ? leagues->specialOpponentManager.get() : nullptr;
    if (!manager) {
        error = "the leagues have no special opponent";
        return false;
    }
    out["enabled"] = leagues->isSpecialOpponentCapabilityEnabled();
    out["eligible"] = manager->isUserEligibleToUnlockSpecialOpponents();
    out["serverTime"] = When(TavoSpecialOpponentSystemConfiguration::CurrentTime());
    out["trusted"] = TavoSpecialOpponentSystemConfiguration::HasRequiredServerTimeAccess();
    out["active"] = manager->ActiveSpecialOpponentUniqueId();
    // Null when there is no active archive. The fields below then fall back to null, 0, false or
    // an empty track, so the keys are the same in both cases.
    Shared<TavoSpecialOpponentProgressArchive> archive = manager->GetActiveSpecialOpponentProgressArchive();
    // Each link on the way to the name is checked before it is followed. Both branches are wrapped
    // as JSON because a conditional needs one common type.
    out["name"] = archive && archive->specialOpponentConfig && archive->specialOpponentConfig->participantDefinition
                      ? nlohmann::ordered_json(archive->specialOpponentConfig->participantDefinition->GetName())
                      : nlohmann::ordered_json(nullptr);
    out["inTier"] = manager->IsSpecialOpponentInCurrentLeaguesTierLeaderboard();
    // The seat in the next league game, or -1.
    int seat = -1;
    for (size_t i = 0; i < leagues->activeLeaguesPlayers.size(); ++i) {
        const auto& player = leagues->activeLeaguesPlayers[i];
        // The special opponent is known by the type of its definition, not by a name or id. Empty
        // seats are skipped; a match at index 2 gives seat 2, and with several matches the last
        // one counts.
        if (player &&
            dynamic_cast<TavoSpecialOpponentLeaguesParticipantDefinition*>(player->participantDefinition.get()))
            seat = static_cast<int>(i);
    }
    out["seat"] = seat;
    out["state"] = EnumName(manager->GetSpecialOpponentStateForLeaderboardLineItem());
    out["cooldownUntil"] = When(manager->GetNextSpecialOpponentCooldownDate());
    out["xpBoostRewards"] = manager->firebaseAppSpecialOpponentUsesXPBoost;
    // The track on offer: the wins each reward needs and its kind ("XP boost" or the cosmetic's kind).
    auto track = nlohmann::ordered_json::array();
    if (archive)
        for (const auto& reward : archive->GetAvailableRewards())
            track.push_back({{"wins", reward->numberRequiredWins}, {"kind", reward->GetUnlockedRewardTypeString()}});
    // An empty array, not a missing key, when there is no archive or no reward on offer.
    out["track"] = std::move(track);
    out["wins"] = archive ? archive->totalWins : 0;
    out["boostsGranted"] = archive ? archive->totalConsumablesGranted : 0;
    out["freeGamesToday"] = archive ? archive->numberOfFreeGamesStartedThisDay : 0;
    out["ticket"] = archive && archive->hasFreeAdTicket;
    out["pendingReward"] = manager->IsPendingReward();
    out["leaves"] = archive ? When(archive->CalculateLeaveDate()) : nullptr;
    auto met = nlohmann::ordered_json::array();
    // Only the ids are listed; the records behind them are left out.
    for (const auto& [id, record] : manager->specialOpponentProgressArchivesById) met.push_back(id);
    out["met"] = std::move(met);
    TavoActiveBoost* boost = TavoXPBoostHandler::TryGetActiveBoost();
    out["xpBoost"] = boost != nullptr;
    // Null when no boost is running, and also when the boost's expiry is an unset date.
    out["xpBoostEnds"] = boost ? When(boost->expirationTime) : nullptr;
    return true;
}

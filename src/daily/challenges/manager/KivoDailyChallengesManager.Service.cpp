// The daily challenge's use of the deal service: one date's request, the cache of the next date
// to play, and the check that keeps only playable, open dates in it.
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "core/logging/KivoLogger.h"
#include "core/time/KivoServerTimeManager.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "platform/PlatformSettings.h"
#include "services/net/KivoRESTRequest.h"

// An address in the platform settings takes precedence; an empty one falls back to the address of
// the general deal service.
std::string KivoDailyChallengesManager::serverBaseAddress() const {
    std::string configured = PlatformSettings::current().service(SERVICE_SETTING);
    return configured.empty() ? KivoWinningDealsService::serverBaseAddress() : configured;
}

std::optional<KivoDailyChallengesManager::ParamsDict> KivoDailyChallengesManager::GetRequestParams(
    const KivoWinningDealRequestInfoBase* info) {
    // The cast gives null both for a null pointer and for another kind of request info, so one
    // branch handles both.
    const auto* daily = dynamic_cast<const KivoDailyChallengeRequestInfo*>(info);
    if (!daily) {
        KivoLogger::LogError("Info object is null or an incorrect type.");
        return std::nullopt;
    }
    return GetDailyChallengeRequestParams(*daily);
}

Shared<KivoRESTRequest> KivoDailyChallengesManager::RequestWinningDealAsynch(const DateTime& date,
                                                                             ResponseCallback argCB) {
    // The info object lives only during this call; the parameters are built from it before the
    // request starts, so nothing later may refer to it.
    KivoDailyChallengeRequestInfo info(0, date);
    std::optional<ParamsDict> params = GetRequestParams(&info);
    if (!params) {
        // Nothing can be asked without parameters; the caller still hears back once.
        if (argCB) argCB(KivoRESTResponse::LocalError("No request parameters for the daily challenge"));
        return nullptr;
    }
    return KivoWinningDealsService::RequestWinningDealAsynch(std::move(*params), std::move(argCB));
}

// Answers from the cache when it can and asks the service otherwise. A null return therefore does
// not mean failure: on a cache hit the callback has already run with the deal, before this method
// returns.
Shared<KivoRESTRequest> KivoDailyChallengesManager::GetChallengeForDay(const DateTime& date,
                                                                       const DateTime& currentTime,
                                                                       DailyChallengeReceived argCB) {
    (void)currentTime;
    if (Shared<KivoDealBase> cached = GetDailyChallengeFromCache(date, 0)) {
        if (argCB) argCB(cached);
        return nullptr;
    }
    // The time of day is dropped, so the request and the deal made from its reply carry the same
    // plain day.
    const DateTime day = date.date();
    return RequestWinningDealAsynch(day, {this, [this, day, argCB](const KivoRESTResponse& response) {
                                              Shared<KivoDealBase> deal = HandleRESTResponseForDay(response, day);
                                              // Called for failures too, with a null deal, so
                                              // callers have to test it.
                                              if (argCB) argCB(deal);
                                          }});
}

Shared<KivoDealBase> KivoDailyChallengesManager::HandleRESTResponseForDay(const KivoRESTResponse& argResponse,
                                                                          const DateTime& date) {
    // Failed or unfinished requests give null before the content is parsed.
    if (argResponse.responseStatus != KivoResponseStatus::Completed) return nullptr;
    std::unique_ptr<KivoWinDealParserResult> result = ParseResponseXml(argResponse.content);
    // A reply that is no deal gives none, as a failed request does.
    if (!result) return nullptr;
    return CreateDealFromParserResult(result.get(), date);
}

// Finds a deal by calendar day and leaves it in the cache. An unknown type index gives null, just
// as a missing date does.
Shared<KivoDealBase> KivoDailyChallengesManager::GetDailyChallengeFromCache(const DateTime& date, int dealTypeIndex) {
    auto it = winningDealsCache.find(dealTypeIndex);
    if (it == winningDealsCache.end()) return nullptr;
    for (const Shared<KivoDealBase>& deal : it->second)
        if (deal && deal->date.date() == date.date()) {
            // Marks the shared deal object itself, so other holders of this deal see the flag as
            // well.
            deal->isFromCache = true;
            return deal;
        }
    return nullptr;
}

// Null entries are skipped and the dates are cut to the day. FillCache passes this list on to keep
// dates it already holds from being requested again.
std::vector<DateTime> KivoDailyChallengesManager::GetDailyChallengeDatesInCache(int dealTypeIndex) const {
    std::vector<DateTime> dates;
    auto it = winningDealsCache.find(dealTypeIndex);
    if (it == winningDealsCache.end()) return dates;
    for (const Shared<KivoDealBase>& deal : it->second)
        if (deal) dates.push_back(deal->date.date());
    return dates;
}

// Tops up the cache with the next playable dates. Validation comes first, because deals that are
// completed or no longer playable would otherwise take up room and make the cache look full.
void KivoDailyChallengesManager::FillCache() {
    ValidateCache();
    if (IsCacheFull()) return;
    // The free places set how many dates are asked for: under a limit of 3 with 1 deal cached,
    // that would be 2.
    const int room = MAX_CACHE_COUNT_DEFAULT - GetCurrentCacheSize(0);
    // More deals than the limit empties the cache, and this call requests nothing; the next fill
    // starts from zero.
    if (room < 0) {
        ClearCache();
        return;
    }
    const DateTime today = ServerNow().date();
    const std::vector<DateTime> cached = GetDailyChallengeDatesInCache(0);
    for (const DateTime& date : archives().GetNextAvailableDailyChallengeDates(today, today, room, &cached))
        GetChallengeForDay(date, today,
                           {this, [this](const Shared<KivoDealBase>& deal) {
                                // Checked again on arrival, since several requests can be under
                                // way at once and the cache may have changed since they were sent.
                                // A null deal from a failed request is dropped here.
                                if (deal && !IsCacheFull(GetDealTypeIndexFromDeal(*deal)) && !CacheContainsDealId(deal))
                                    AddWinningDealToCache(deal);
                            }});
}

// A single bad deal empties the whole cache. ClearInvalidCachedDeals is the gentler way, removing
// just the bad ones.
void KivoDailyChallengesManager::ValidateCache() {
    if (!CheckIfCacheIsValid()) ClearCache();
}

// A deal is valid while its date is playable and its challenge is not completed. One bad or null
// entry fails the whole check, and an empty cache passes.
bool KivoDailyChallengesManager::CheckIfCacheIsValid() {
    for (const auto& [index, deals] : winningDealsCache)
        for (const Shared<KivoDealBase>& deal : deals)
            if (!deal || !KivoDailyChallengesArchives::CheckIfDateIsPlayable(deal->date) ||
                KivoDailyChallengesArchives::HasChallengeBeenCompleted(archives().GetArchiveForDay(deal->date, false)))
                return false;
    return true;
}

// Applies the same rule as CheckIfCacheIsValid but removes the offending deals one by one. Returns
// true when nothing had to go; false means the cache is now smaller, not that it is still invalid.
bool KivoDailyChallengesManager::ClearInvalidCachedDeals() {
    bool allValid = true;
    for (auto& [index, deals] : winningDealsCache)
        std::erase_if(deals, [this, &allValid](const Shared<KivoDealBase>& deal) {
            // The null test has to stay first, because the later ones read the deal's date.
            const bool valid =
                deal && KivoDailyChallengesArchives::CheckIfDateIsPlayable(deal->date) &&
                !KivoDailyChallengesArchives::HasChallengeBeenCompleted(archives().GetArchiveForDay(deal->date, false));
            if (!valid) allValid = false;
            return !valid;
        });
    return allValid;
}

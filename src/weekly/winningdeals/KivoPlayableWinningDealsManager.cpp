/*
 * Keeps winnable deals in a cache per deal-type index, fetches others by game id and reports won
 * random deals. A fill runs from FillCache through RequestWinningDealAsynch to
 * OnFillCacheResponse, which parses and caches the deal and asks again until the index is full; a
 * failed request goes through a short timer and RetryFillCache back to FillCache. Fetches by game
 * id take the same request path but go straight to their callback, without retry or caching.
 * Because replies arrive later, the fullness of the cache is checked again at each step.
 */
#include "weekly/winningdeals/KivoPlayableWinningDealsManager.h"

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/env/KivoPlatformStrings.h"
#include "core/logging/KivoLogger.h"
#include "core/prompts/KivoNickname.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/scene/Reflect.h"
#include "services/net/KivoRESTRequest.h"
#include "util/core/KivoUtil.h"

REFLECT(KivoPlayableWinningDealsManager) {
    using M = KivoPlayableWinningDealsManager;
    r.OwnNode(false);
    r.Field("baseURL", &M::baseURL);
    r.Field("winningDealsRequestURL", &M::winningDealsRequestURL);
    r.Field("winningDealsReportURL", &M::winningDealsReportURL);
    r.Field("createAliasURL", &M::createAliasURL);
    r.Field("randomDealsReportURL", &M::randomDealsReportURL);
    r.Field("betterSolutionsReportURL", &M::betterSolutionsReportURL);
}

// The base class does its first update before the first fill goes out.
void KivoPlayableWinningDealsManager::DoFirstUpdate() {
    KivoWinningDealsManagerBase::DoFirstUpdate();
    FillCache();
}

std::optional<KivoPlayableWinningDealsManager::ParamsDict> KivoPlayableWinningDealsManager::GetRequestParams(
    const KivoWinningDealRequestInfoBase* info) {
    const auto* playable = dynamic_cast<const KivoPlayableWinningDealRequestInfo*>(info);
    // dynamic_cast gives null both for a null pointer and for another request type, so this one
    // test covers both. The empty optional tells RequestWinningDealAsynch to send nothing.
    if (!playable) {
        KivoLogger::LogError("Info object is null or an incorrect type.");
        return std::nullopt;
    }
    return GetPlayableWinningDealRequestParams(*playable);
}

// Starts with no retries used and game id 0, which names no particular deal;
// KivoWinningDealsLocalService answers it with the next id of its own.
void KivoPlayableWinningDealsManager::FillCache() { FillCache(GetCurrentDealTypeIndex(), 0, 0); }

void KivoPlayableWinningDealsManager::FillCache(int gameTypeId, int retryCount, int gameId) {
    // Makes repeated calls cheap: a full index sends no request. Two calls made before the first
    // reply can still both send one, which is why OnFillCacheResponse checks again.
    if (IsCacheFull(gameTypeId)) return;
    RequestWinningDealAsynch({this,
                              [this, gameTypeId, retryCount, gameId](const KivoRESTResponse& response) {
                                  OnFillCacheResponse(response, gameTypeId, retryCount, gameId);
                              }},
                             gameTypeId, gameId);
}

void KivoPlayableWinningDealsManager::FillSubsequentCache(int gameTypeId) { FillCache(gameTypeId, 0, 0); }

Shared<KivoRESTRequest> KivoPlayableWinningDealsManager::RequestWinningDealAsynch(ResponseCallback argCB) {
    return RequestWinningDealAsynch(std::move(argCB), GetCurrentDealTypeIndex(), 0);
}

Shared<KivoRESTRequest> KivoPlayableWinningDealsManager::RequestWinningDealAsynch(ResponseCallback argCB,
                                                                                  int gameTypeId, int gameId) {
    // The constructor takes the game id first, the reverse of this method's own parameter order.
    // Both are ints, so the compiler won't catch a swap.
    KivoPlayableWinningDealRequestInfo info(gameId, gameTypeId);
    std::optional<ParamsDict> params = GetRequestParams(&info);
    if (!params) {
        // Nothing can be asked without parameters; the caller still hears back once.
        if (argCB) argCB(KivoRESTResponse::LocalError("No request parameters for the winning deal"));
        // By now the callback has already run, before this method returned. A null request
        // therefore doesn't mean that an answer is still to come.
        return nullptr;
    }
    return KivoWinningDealsService::RequestWinningDealAsynch(std::move(*params), std::move(argCB));
}

void KivoPlayableWinningDealsManager::OnFillCacheResponse(const KivoRESTResponse& response, int gameTypeId,
                                                          int retryCount, int gameId) {
    // Both tests are needed: a request can complete at the transport level and still carry an
    // error status such as 404. Either way the retry path takes over.
    if (response.responseStatus != KivoResponseStatus::Completed || response.statusNumber() != 200) {
        OnFillCacheRequestFailed(response, gameTypeId, retryCount, gameId);
        return;
    }
    // Another fill of the same index may have answered first.
    if (IsCacheFull(gameTypeId)) return;
    std::unique_ptr<KivoWinDealParserResult> result = ParseResponseXml(response.content);
    // A reply that can't be parsed ends this fill; only failed requests are retried.
    if (!result) return;
    // The index comes from the request, not from the reply, and has to be set before the deal is
    // built from the result.
    result->gameTypeId = gameTypeId;
    CacheWinningDealFromParserResult(result.get());
    // An index that holds more than one deal is filled by one request after another. Each starts
    // again with a retry count of 0, so it has its full number of retries.
    if (!IsCacheFull(gameTypeId)) FillSubsequentCache(gameTypeId);
}

void KivoPlayableWinningDealsManager::OnFillCacheRequestFailed(const KivoRESTResponse& response, int gameTypeId,
                                                               int retryCount, int gameId) {
    (void)response;
    // With MAX_REQUEST_RETRIES at 5, counts 0 to 4 start another attempt and a failure at count 5
    // gives up: one first request and five retries, six in all.
    if (retryCount > MAX_REQUEST_RETRIES - 1) return;
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    if (!timers) return;
    // The count is passed on unchanged; RetryFillCache raises it when the timer ends.
    timers->StartCountdownTimer(REQUEST_RETRY_DELAY_SECS,
                                {this, [this, gameTypeId, retryCount, gameId](KivoTimerBase&) {
                                     RetryFillCache(gameTypeId, retryCount, gameId);
                                 }});
}

void KivoPlayableWinningDealsManager::RetryFillCache(int gameTypeId, int retryCount, int gameId) {
    // Another fill may have completed during the delay, and then the retry is dropped.
    if (IsCacheFull(gameTypeId)) return;
    FillCache(gameTypeId, retryCount + 1, gameId);
}

void KivoPlayableWinningDealsManager::CacheWinningDealFromParserResult(const KivoWinDealParserResult* result) {
    AddWinningDealToCache(CreateDealFromParserResult(result));
}

// Hands the deal over to the caller, oldest first. Taking it doesn't start a refill; that needs a
// call to FillCache.
Shared<KivoDealBase> KivoPlayableWinningDealsManager::DequeueWinningDeal(int dealTypeIndex) {
    auto it = winningDealsCache.find(dealTypeIndex);
    if (it == winningDealsCache.end() || it->second.empty()) return nullptr;
    Shared<KivoDealBase> deal = it->second.front();
    it->second.erase(it->second.begin());
    // The front entry may be null. It is still removed and then returned as null, so a null result
    // doesn't prove that the cache was empty.
    if (deal) deal->isFromCache = true;
    return deal;
}

Shared<KivoDealBase> KivoPlayableWinningDealsManager::GetWinningDealFromCache(int gameId, int dealTypeIndex) {
    auto it = winningDealsCache.find(dealTypeIndex);
    if (it == winningDealsCache.end()) return nullptr;
    // A plain search in cache order: the first deal with the id wins, and null entries are passed
    // over.
    for (const Shared<KivoDealBase>& deal : it->second)
        if (deal && deal->gameId == gameId) {
            // The flag is set on the shared object, so the copy that stays in the cache carries it
            // too.
            deal->isFromCache = true;
            return deal;
        }
    return nullptr;
}

void KivoPlayableWinningDealsManager::GetWinningDealForGameID(int gameId, WinningDealReceived argCB,
                                                              int dealTypeIndex) {
    // On a hit the callback runs before this method returns; on a miss it runs when the reply
    // comes. Callers must be ready for both.
    if (Shared<KivoDealBase> cached = GetWinningDealFromCache(gameId, dealTypeIndex)) {
        if (argCB) argCB(cached);
        return;
    }
    RequestWinningDealAsynch({this,
                              [this, argCB](const KivoRESTResponse& response) {
                                  // A failed request gives a null deal, and the callback still
                                  // gets it, so a caller waiting for an answer isn't left hanging.
                                  Shared<KivoDealBase> deal = HandleRESTResponseForWinningDeal(response);
                                  if (argCB) argCB(deal);
                              }},
                             dealTypeIndex, gameId);
}

Shared<KivoDealBase> KivoPlayableWinningDealsManager::HandleRESTResponseForWinningDeal(
    const KivoRESTResponse& response) {
    if (response.responseStatus != KivoResponseStatus::Completed || response.statusNumber() != 200) return nullptr;
    std::unique_ptr<KivoWinDealParserResult> result = ParseResponseXml(response.content);
    // A reply that didn't parse passes null on here, which CreateDealFromParserResult turns into a
    // null deal.
    return CreateDealFromParserResult(result.get());
}

void KivoPlayableWinningDealsManager::ReportNewDealOrSolution(const KivoGameLogicState* state,
                                                              const KivoGameWonResult* result) {
    if (!state) return;
    Shared<KivoDealBase> deal = state->currDealBase();
    ParamsDict params;
    params.Set("s", state->GetEncodedMoves());
    params.Set("l", int64_t{deal ? deal->layoutId : 0});
    params.Set("j", int64_t{0});
    params.Set("v", int64_t{0});
    // Only a random deal with a result is sent. A won deal of another type, or a win without a
    // result, ends here with no request.
    if (!deal || deal->type != KivoDealBase::Type::Random || !result) return;
    params.Set("g", int64_t{result->score()});
    params.Set("t", int64_t{result->time()});
    params.Set("m", int64_t{result->moves()});
    params.Set("d", deal->GetEncodedDealOrder());
    // The dot stands in for the player's alias in three cases: there is no game or nickname
    // manager, the nickname isn't valid, or it has no uuid.
    std::string alias = ".";
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        game && game->nicknameManager && game->nicknameManager->HasValidNickname())
        alias = game->nicknameManager->nicknameUuid().value_or(".");
    params.Set("a", alias);
    params.Set("c", KivoUtil::GetCountryCode(false));
    params.Set("u", int64_t{state->undosUsed});
    params.Set("h", int64_t{state->hintsUsed});
    auto strings = randomDealsReportURL;
    // Without a configured report address the path is empty. The callback does nothing, so a
    // failed report is neither noticed nor repeated.
    DoWinningDealRequestAsynch(std::move(params), serverBaseAddress(), strings ? strings->platformValue() : "",
                               {this, [](const KivoRESTResponse&) {}});
}

Shared<KivoRESTRequest> KivoPlayableWinningDealsManager::DebugFillCacheWithSpecificGame(DebugFillCallback argCB,
                                                                                        int gameTypeId, int gameId) {
    (void)gameTypeId;
    (void)gameId;
    // Fills nothing: it ignores the ids, reports false at once and returns no request.
    if (argCB) argCB(false);
    return nullptr;
}

#pragma once
#include <optional>
#include <string>

#include "daily/challenges/service/KivoWinningDealRequestInfo.h"
#include "daily/challenges/service/KivoWinningDealsManagerBase.h"
#include "engine/base/Delegate.h"
#include "engine/base/Shared.h"

class KivoDealBase;
class KivoGameLogicState;
class KivoGameWonResult;
class KivoPlatformStrings;
class KivoRESTRequest;
class KivoWinDealParserResult;
struct KivoRESTResponse;

/// What a fetch of a playable winning deal asks for.
class KivoPlayableWinningDealRequestInfo : public KivoWinningDealRequestInfoBase {
  public:
    KivoPlayableWinningDealRequestInfo(int argGameId, int argGameTypeIndex)
        : KivoWinningDealRequestInfoBase(argGameId, argGameTypeIndex) {}
};

/// Deals the server knows to be winnable: one kept ready per deal-type index, a deal fetched by its
/// game id on demand, and won random deals reported so that they become winning deals. Abstract:
/// a game supplies its deal class, its deal-type indices and the parameters of a fetch.
class KivoPlayableWinningDealsManager : public KivoWinningDealsManagerBase<KivoPlayableWinningDealsManager> {
    CORVANE_OBJECT(KivoPlayableWinningDealsManager, KivoWinningDealsManagerBase<KivoPlayableWinningDealsManager>)
  public:
    using WinningDealReceived = Delegate<void(const Shared<KivoDealBase>&)>;
    using DebugFillCallback = Delegate<void(bool)>;

    static constexpr int MAX_REQUEST_RETRIES = 5;
    static constexpr float REQUEST_RETRY_DELAY_SECS = 0.1f;

    Shared<KivoPlatformStrings> randomDealsReportURL;
    /// Read by nothing: a report of beaten solutions is not sent.
    Shared<KivoPlatformStrings> betterSolutionsReportURL;

    void DoFirstUpdate() override;
    int RequestTimeout() override { return 10; }
    std::optional<ParamsDict> GetRequestParams(const KivoWinningDealRequestInfoBase* info) override;
    void FillCache() override;
    virtual void FillCache(int gameTypeId, int retryCount, int gameId);
    virtual ParamsDict GetPlayableWinningDealRequestParams(const KivoPlayableWinningDealRequestInfo& info) = 0;
    virtual void FillSubsequentCache(int gameTypeId);
    /// Null for a null result.
    virtual Shared<KivoDealBase> CreateDealFromParserResult(const KivoWinDealParserResult* result) = 0;

    using KivoWinningDealsService::RequestWinningDealAsynch;
    Shared<KivoRESTRequest> RequestWinningDealAsynch(ResponseCallback argCB);
    Shared<KivoRESTRequest> RequestWinningDealAsynch(ResponseCallback argCB, int gameTypeId, int gameId);

    void CacheWinningDealFromParserResult(const KivoWinDealParserResult* result);
    /// Takes the index's first cached deal out of the cache; null when it has none.
    Shared<KivoDealBase> DequeueWinningDeal() { return DequeueWinningDeal(GetCurrentDealTypeIndex()); }
    Shared<KivoDealBase> DequeueWinningDeal(int dealTypeIndex);
    /// The cached deal of that game id, left in the cache; null when there is none.
    Shared<KivoDealBase> GetWinningDealFromCache(int gameId) {
        return GetWinningDealFromCache(gameId, GetCurrentDealTypeIndex());
    }
    Shared<KivoDealBase> GetWinningDealFromCache(int gameId, int dealTypeIndex);
    /// A cached deal answers at once; otherwise it is fetched, and not cached.
    void GetWinningDealForGameID(int gameId, WinningDealReceived argCB) {
        GetWinningDealForGameID(gameId, std::move(argCB), GetCurrentDealTypeIndex());
    }
    void GetWinningDealForGameID(int gameId, WinningDealReceived argCB, int dealTypeIndex);
    Shared<KivoDealBase> HandleRESTResponseForWinningDeal(const KivoRESTResponse& response);
    /// Reports a won random deal (its moves, result and card order); the reply is ignored.
    void ReportNewDealOrSolution(const KivoGameLogicState* state, const KivoGameWonResult* result);
    Shared<KivoRESTRequest> DebugFillCacheWithSpecificGame(DebugFillCallback argCB, int gameTypeId, int gameId);

  protected:
    virtual void OnFillCacheResponse(const KivoRESTResponse& response, int gameTypeId, int retryCount, int gameId);
    virtual void OnFillCacheRequestFailed(const KivoRESTResponse& response, int gameTypeId, int retryCount, int gameId);
    virtual void RetryFillCache(int gameTypeId, int retryCount, int gameId);
};

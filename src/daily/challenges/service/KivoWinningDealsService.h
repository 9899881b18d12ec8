#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "daily/challenges/service/KivoIWinningDealsManagerBase.h"
#include "daily/challenges/service/KivoWinningDealRequestInfo.h"
#include "engine/base/Delegate.h"
#include "engine/base/Shared.h"
#include "services/net/KivoRESTTypes.h"
#include "util/core/KivoUtil.h"

class KivoDealBase;
class KivoIStorageReader;
class KivoIStorageWriter;
class KivoPlatformStrings;
class KivoRESTRequest;
class KivoWinDealParserResult;
class Lifetime;

/// The body shared by every manager of server-supplied deals: the signed deal and report
/// requests, a cache of deals per deal-type index, and the saving of that cache. The managers
/// themselves are `KivoWinningDealsManagerBase<T>`.
class KivoWinningDealsService : public KivoIWinningDealsManagerBase {
  public:
    using ParamsDict = KivoUtil::RequestParameters;
    using ResponseCallback = Delegate<void(const KivoRESTResponse&)>;
    using DealList = std::vector<Shared<KivoDealBase>>;

    static inline int MAX_CACHE_COUNT_DEFAULT = 1;
    static constexpr const char* SIGNATURE_KEY = "signature";
    /// The setting that names the alias service, whose address the nickname takes from these managers.
    static constexpr const char* ALIAS_SERVICE_SETTING = "alias";
    static constexpr const char* CREATE_ALIAS_PATH = "create";

    Shared<KivoPlatformStrings> baseURL;
    Shared<KivoPlatformStrings> winningDealsRequestURL;
    Shared<KivoPlatformStrings> winningDealsReportURL;
    Shared<KivoPlatformStrings> createAliasURL;
    std::map<int, DealList> winningDealsCache;

    ~KivoWinningDealsService() override = default;

    // ---- what a concrete manager supplies
    /// Seconds before a request gives up.
    virtual int RequestTimeout() = 0;
    /// The key format of one cached deal, "{0}" standing for its running index.
    virtual std::string GetWinningDealsKey() = 0;
    virtual std::string GetWinningDealsCacheCountKey() = 0;
    /// None when the info is not one this manager can ask for.
    virtual std::optional<ParamsDict> GetRequestParams(const KivoWinningDealRequestInfoBase* info) = 0;
    virtual Shared<KivoRESTRequest> RequestWinningDealAsynch(ParamsDict paramsDict, ResponseCallback argCB);
    virtual Shared<KivoRESTRequest> ReportWinningDealStatsAsynch(ParamsDict paramsDict, ResponseCallback argCB);
    /// An empty deal of the game, for a cached deal to load into.
    virtual Shared<KivoDealBase> CreateGameDeal() = 0;
    virtual int GetCurrentDealTypeIndex() = 0;
    virtual int GetDealTypeIndexFromDeal(const KivoDealBase& deal) = 0;
    virtual void FillCache() = 0;
    virtual std::unique_ptr<KivoWinDealParserResult> ParseResponseXml(const std::string& responseContent);
    /// The server's address: the editor's per-platform value unless a subclass configures another.
    virtual std::string serverBaseAddress() const;

    /// Signs the parameters ("signature": the MD5 of the sorted, encoded pairs) and sends a GET to
    /// the base address joined with the command path. None when the request could not go out.
    Shared<KivoRESTRequest> DoWinningDealRequestAsynch(ParamsDict argParamsDict, std::string_view argBaseURL,
                                                       std::string_view argCommandURL, ResponseCallback argCB);

    // ---- the cache
    int GetMaxCacheCount() const { return MAX_CACHE_COUNT_DEFAULT; }
    void ClearCache() { winningDealsCache.clear(); }
    int GetCurrentCacheSize(int argDealTypeIndex) const;
    bool HasCachedWinningDeals() { return HasCachedWinningDeals(GetCurrentDealTypeIndex()); }
    bool HasCachedWinningDeals(int argDealTypeIndex) const;
    bool IsCacheFull() { return IsCacheFull(GetCurrentDealTypeIndex()); }
    bool IsCacheFull(int argDealTypeIndex) const;
    void AddWinningDealToCache(const Shared<KivoDealBase>& argWinningDeal);
    bool RemoveDealFromCache(const Shared<KivoDealBase>& deal);
    bool CacheContainsDealId(const Shared<KivoDealBase>& deal);

    /// Every cached deal, each under the key format with its running index, then the count.
    void SaveCache(KivoIStorageWriter& writer);
    /// Deals that do not load as valid are dropped (logged).
    void LoadCache(KivoIStorageReader& reader);

    /// Where the editor set no `baseURL` or `createAliasURL`, the configured alias service
    /// (`services.alias`) and its create-alias path; neither when no alias service is configured.
    void ConfigureAliasService();

  protected:
    /// The object whose life bounds the requests' answers.
    virtual const Lifetime* requestOwner() const = 0;

  private:
    /// `baseURL` names the alias service, filled in for the nickname where the editor set none.
    bool baseURLIsAliasService_ = false;
};

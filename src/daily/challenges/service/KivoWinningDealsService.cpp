/*
 * Sends signed requests to the deal server and keeps a cache of winning deals grouped by deal
 * type. Requests and reports share DoWinningDealRequestAsynch and differ only in the command
 * address they pass. The cache methods find a deal's group with GetDealTypeIndexFromDeal, and
 * SaveCache and LoadCache flatten the groups into one numbered list and rebuild them.
 * ConfigureAliasService fills in addresses that are not configured and affects which base address
 * the requests get.
 */
#include "daily/challenges/service/KivoWinningDealsService.h"

#include <algorithm>

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoWinDealParser.h"
#include "core/env/KivoPlatformStrings.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "platform/PlatformSettings.h"
#include "services/net/KivoNetworkingManager.h"
#include "services/net/KivoRESTRequest.h"

namespace {

// Booleans travel as the words True and False; a value of none of the three handled types becomes
// an empty REST value.
KivoRESTValue RestValue(const KivoUtil::RequestValue& value) {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    if (auto* i = std::get_if<int64_t>(&value)) return *i;
    if (auto* b = std::get_if<bool>(&value)) return std::string(*b ? "True" : "False");
    return std::monostate{};
}

std::string Value(const Shared<KivoPlatformStrings>& strings) { return strings ? strings->platformValue() : ""; }

// Counts a field as missing when it is null or has no entries; an entry whose text is empty still
// counts as present. A new object is created instead of filling the old one, so other holders of
// the shared pointer see no change.
void SetIfMissing(Shared<KivoPlatformStrings>& field, const std::string& value) {
    if (field && !field->values.empty()) return;
    field = MakeShared<KivoPlatformStrings>();
    KivoEnvironmentStrings entry;
    entry.productionValue = value;
    field->values.push_back(std::move(entry));
}

}  // namespace

// A base address taken from the alias service is the nickname's only: the deal server's own is still
// unknown, and the deals are not asked of the alias service.
std::string KivoWinningDealsService::serverBaseAddress() const {
    return baseURLIsAliasService_ ? std::string() : Value(baseURL);
}

void KivoWinningDealsService::ConfigureAliasService() {
    const std::string alias = PlatformSettings::current().service(ALIAS_SERVICE_SETTING);
    if (alias.empty()) return;
    // This has to be decided before SetIfMissing fills baseURL. Afterwards the address would look
    // configured, and serverBaseAddress would hand the alias service's address to deal requests.
    if (!baseURL || baseURL->values.empty()) baseURLIsAliasService_ = true;
    SetIfMissing(baseURL, alias);
    SetIfMissing(createAliasURL, CREATE_ALIAS_PATH);
}

Shared<KivoRESTRequest> KivoWinningDealsService::RequestWinningDealAsynch(ParamsDict paramsDict,
                                                                          ResponseCallback argCB) {
    return DoWinningDealRequestAsynch(std::move(paramsDict), serverBaseAddress(), Value(winningDealsRequestURL),
                                      std::move(argCB));
}

Shared<KivoRESTRequest> KivoWinningDealsService::ReportWinningDealStatsAsynch(ParamsDict paramsDict,
                                                                              ResponseCallback argCB) {
    return DoWinningDealRequestAsynch(std::move(paramsDict), serverBaseAddress(), Value(winningDealsReportURL),
                                      std::move(argCB));
}

Shared<KivoRESTRequest> KivoWinningDealsService::DoWinningDealRequestAsynch(ParamsDict argParamsDict,
                                                                            std::string_view argBaseURL,
                                                                            std::string_view argCommandURL,
                                                                            ResponseCallback argCB) {
    // The signature is computed before it is added to the dictionary, so it covers the other
    // parameters and not itself. A parameter set after this point would be sent unsigned.
    const std::string signature = KivoUtil::CalcServerSignatureFromDictionary(argParamsDict, true, "");
    argParamsDict.Set(SIGNATURE_KEY, signature);
    KivoNetworkingManager::ParameterDictionary query;
    for (const std::string& key : argParamsDict.Keys()) query.emplace_back(key, RestValue(argParamsDict.Get(key)));
    return KivoNetworkingManager::ExecuteAsyncRESTRequest(KivoRESTMethod::GET, argBaseURL, argCommandURL,
                                                          std::move(argCB), query, RequestTimeout());
}

std::unique_ptr<KivoWinDealParserResult> KivoWinningDealsService::ParseResponseXml(const std::string& responseContent) {
    KivoWinDealParser parser;
    return parser.ParseXml(responseContent);
}

// ---- the cache

int KivoWinningDealsService::GetCurrentCacheSize(int argDealTypeIndex) const {
    auto it = winningDealsCache.find(argDealTypeIndex);
    // A group can exist and be empty, because RemoveDealFromCache erases the deal but leaves its
    // group in the map. Callers should therefore test the size and not the presence of the key.
    return it == winningDealsCache.end() ? 0 : int(it->second.size());
}

bool KivoWinningDealsService::HasCachedWinningDeals(int argDealTypeIndex) const {
    return GetCurrentCacheSize(argDealTypeIndex) > 0;
}

bool KivoWinningDealsService::IsCacheFull(int argDealTypeIndex) const {
    auto it = winningDealsCache.find(argDealTypeIndex);
    return it != winningDealsCache.end() && int(it->second.size()) >= MAX_CACHE_COUNT_DEFAULT;
}

// Neither the size limit nor duplicates are checked here; IsCacheFull and CacheContainsDealId
// answer those questions for the caller. A null deal is ignored.
void KivoWinningDealsService::AddWinningDealToCache(const Shared<KivoDealBase>& argWinningDeal) {
    if (!argWinningDeal) return;
    argWinningDeal->isFromCache = true;
    winningDealsCache[GetDealTypeIndexFromDeal(*argWinningDeal)].push_back(argWinningDeal);
}

bool KivoWinningDealsService::RemoveDealFromCache(const Shared<KivoDealBase>& deal) {
    if (!deal) return false;
    auto it = winningDealsCache.find(GetDealTypeIndexFromDeal(*deal));
    if (it == winningDealsCache.end()) return false;
    // Looks for the same shared deal, not for an equal game id. A second object with the same
    // gameId is therefore reported by CacheContainsDealId but not removed here, and the result is
    // false.
    auto at = std::find(it->second.begin(), it->second.end(), deal);
    if (at == it->second.end()) return false;
    it->second.erase(at);
    return true;
}

bool KivoWinningDealsService::CacheContainsDealId(const Shared<KivoDealBase>& deal) {
    if (!deal) return false;
    auto it = winningDealsCache.find(GetDealTypeIndexFromDeal(*deal));
    if (it == winningDealsCache.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&deal](const Shared<KivoDealBase>& cached) {
        return cached == deal || (cached && cached->gameId == deal->gameId);
    });
}

// One index runs across the groups, so two deals of one type and one of another are stored under
// 0, 1 and 2 with a count of 3. The deal type is not written separately, as loading works it out
// from the deal.
void KivoWinningDealsService::SaveCache(KivoIStorageWriter& writer) {
    int index = 0;
    const std::string keyFormat = GetWinningDealsKey();
    for (auto& [dealType, deals] : winningDealsCache)
        for (const Shared<KivoDealBase>& deal : deals) {
            // Skipped before the index moves on, so the numbering has no gaps and the count
            // written at the end matches the entries stored.
            if (!deal) continue;
            writer.SaveMyDataWithPrefix(*deal, Format(keyFormat, index));
            ++index;
        }
    writer.SetInt(GetWinningDealsCacheCountKey(), index);
}

void KivoWinningDealsService::LoadCache(KivoIStorageReader& reader) {
    const std::string keyFormat = GetWinningDealsKey();
    // A damaged count must not make the load walk billions of empty keys.
    constexpr int MAX_STORED_DEALS = 1000;
    // A missing count reads as 0 and a negative one is raised to 0, so the loop then does not run.
    const int count = std::clamp(reader.GetInt(GetWinningDealsCacheCountKey(), 0), 0, MAX_STORED_DEALS);
    for (int i = 0; i < count; ++i) {
        Shared<KivoDealBase> deal = CreateGameDeal();
        if (!deal) continue;
        reader.LoadMyDataWithPrefix(*deal, Format(keyFormat, i));
        // Validity can be tested only after the stored data has been read into the new deal. A bad
        // entry is logged and dropped, and the loop goes on with the next one.
        if (deal->IsValidDeal())
            AddWinningDealToCache(deal);
        else
            KivoLogger::LogError("Bad cached winning deal");
    }
}

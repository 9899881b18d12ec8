/*
 * Turns the text of the cross-promotion document into plain config structs. The entry point parses
 * the text, then walks the dated popups, the tray and the results screen, handing each array entry
 * to a small reader that fills one struct. The tray and the results screen share the readers for
 * promotions and orderings. Reading and validating are separate: parsing keeps promotions with
 * missing fields, and whoever uses one has to ask it whether its config is valid.
 */
#include "connected/crosspromo/KivoCrossPromoConfig.h"

#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "util/web/KivoJsonMembers.h"

namespace {

const KivoJsonMembers kMembers("The cross-promotion document's");

[[noreturn]] void Fail(std::string_view key, std::string_view expected) { kMembers.Fail(key, expected); }
// The type of the target field decides which kind of JSON value is accepted, so changing a field's
// type changes the document format. An absent key is no error, which means a misspelt key goes
// unnoticed and leaves the default in place.
template <class T>
void Read(const JsonValue& json, std::string_view key, T& out) {
    kMembers.Read(json, key, out);
}
// A null result means there is nothing to read; the callers below test for it and leave their
// optional empty.
const JsonValue* Section(const JsonValue& json, std::string_view key) { return kMembers.Object(json, key); }
const JsonValue* List(const JsonValue& json, std::string_view key) { return kMembers.Array(json, key); }

std::optional<CreativeJsonObject> ReadCreative(const JsonValue& json) {
    const JsonValue* c = Section(json, "creative");
    if (!c) return std::nullopt;
    CreativeJsonObject creative;
    Read(*c, "id", creative.id);
    Read(*c, "url", creative.url);
    return creative;
}

SpotPromoJsonObject ReadSpot(const JsonValue& json) {
    SpotPromoJsonObject s;
    Read(json, "id", s.id);
    Read(json, "titleText", s.titleText);
    Read(json, "imageUrl", s.imageUrl);
    Read(json, "androidBundleId", s.androidBundleId);
    Read(json, "androidStoreUrl", s.androidStoreUrl);
    Read(json, "androidAppUrl", s.androidAppUrl);
    Read(json, "iOsStoreId", s.iOsStoreId);
    Read(json, "iOsAppUrl", s.iOsAppUrl);
    Read(json, "kochavaAttribution", s.kochavaAttribution);
    Read(json, "qnxImpressionTracker", s.qnxImpressionTracker);
    Read(json, "qnxClickTracker", s.qnxClickTracker);
    Read(json, "analyticsAppName", s.analyticsAppName);
    Read(json, "clientSortWhenInstalled", s.clientSortWhenInstalled);
    s.creative = ReadCreative(json);
    // These values lie directly among the promotion's own keys, not in a nested object like the
    // creative, so the promotion itself is passed on.
    s.skAdNetwork.ReadFrom(json);
    return s;
}

GetXPromoJsonObject ReadGetX(const JsonValue& json) {
    GetXPromoJsonObject g;
    // The popup's identifier is text, whereas the promotions of the tray and results screen carry
    // a whole number that the orderings refer to.
    Read(json, "getXId", g.getXId);
    Read(json, "titleText", g.titleText);
    Read(json, "descriptionText", g.descriptionText);
    Read(json, "startDate", g.startDate);
    Read(json, "endDate", g.endDate);
    Read(json, "getButtonLabel", g.getButtonLabel);
    Read(json, "cancelButtonLabel", g.cancelButtonLabel);
    Read(json, "imageUrl", g.imageUrl);
    Read(json, "bundleId", g.bundleId);
    Read(json, "iOsStoreId", g.iOsStoreId);
    Read(json, "kochavaAttribution", g.kochavaAttribution);
    Read(json, "iOsAppUrl", g.iOsAppUrl);
    Read(json, "androidStoreUrl", g.androidStoreUrl);
    Read(json, "analyticsAppName", g.analyticsAppName);
    Read(json, "qnxDismissTracker", g.qnxDismissTracker);
    Read(json, "qnxImpressionTracker", g.qnxImpressionTracker);
    Read(json, "qnxClickTracker", g.qnxClickTracker);
    Read(json, "specialTags", g.specialTags);
    g.creative = ReadCreative(json);
    g.skAdNetwork.ReadFrom(json);
    return g;
}

// Keeps three cases apart: no array gives none, an empty array gives an empty list, and a null
// entry gives an empty slot. An array of object, null, object thus yields three entries with the
// middle one none, so positions match the document. An entry of another kind, such as a number,
// fails the whole read instead of being skipped.
template <class T, class ReadOne>
std::optional<std::vector<std::optional<T>>> ReadEntries(const JsonValue& json, std::string_view key, ReadOne read) {
    const JsonValue* list = List(json, key);
    if (!list) return std::nullopt;
    std::vector<std::optional<T>> out;
    for (const JsonValue& entry : list->array()) {
        if (entry.isNull()) {
            out.emplace_back();
            continue;
        }
        if (!entry.isObject()) Fail(key, "an array of objects");
        out.emplace_back(read(entry));
    }
    return out;
}

// Stricter than the promotion lists: a null entry fails here, since an ordering has no empty form
// in the result. The ids are not compared with the promotions, so an ordering may name an id that
// no promotion has.
std::optional<std::vector<CrossPromoTrayPromotionOrdering>> ReadOrderings(const JsonValue& json) {
    const JsonValue* list = List(json, "promotionOrderings");
    if (!list) return std::nullopt;
    std::vector<CrossPromoTrayPromotionOrdering> out;
    for (const JsonValue& entry : list->array()) {
        if (!entry.isObject()) Fail("promotionOrderings", "an array of objects");
        CrossPromoTrayPromotionOrdering ordering;
        if (const JsonValue* ids = List(entry, "orderedPromotionIds")) {
            for (const JsonValue& id : ids->array()) {
                if (!id.isInteger()) Fail("orderedPromotionIds", "an array of whole numbers");
                ordering.orderedPromotionIds.push_back(id.AsInt());
            }
        }
        // An entry without an id array is still added, as an empty ordering, so the index of each
        // later ordering stays the same as in the document.
        out.push_back(std::move(ordering));
    }
    return out;
}

}  // namespace

void KivoSKAdNetworkValues::ReadFrom(const JsonValue& json) {
    Read(json, "skVersion", skVersion);
    Read(json, "skAdNetworkIdentifier", skAdNetworkIdentifier);
    Read(json, "skAdNetworkCampaignId", skAdNetworkCampaignId);
    Read(json, "skiTunesItemIdentifier", skiTunesItemIdentifier);
    Read(json, "skAdNetworkNonce", skAdNetworkNonce);
    Read(json, "skAdNetworkSourceAppIdentifier", skAdNetworkSourceAppIdentifier);
    Read(json, "skAdNetworkTimestamp", skAdNetworkTimestamp);
    Read(json, "skAdNetworkAttributionSignature", skAdNetworkAttributionSignature);
}

bool KivoSKAdNetworkValues::AllSet() const {
    return !skVersion.empty() && !skAdNetworkIdentifier.empty() && !skAdNetworkCampaignId.empty() &&
           !skiTunesItemIdentifier.empty() && !skAdNetworkNonce.empty() && !skAdNetworkSourceAppIdentifier.empty() &&
           !skAdNetworkTimestamp.empty() && !skAdNetworkAttributionSignature.empty();
}

// All or nothing: with seven of the eight values set the result is empty text, not a partial
// object. The keys are the ones the reader above uses, so a change to one has to be made in both.
std::string KivoSKAdNetworkValues::ToJson() const {
    if (!AllSet()) return {};
    JsonValue json = JsonValue::MakeObject();
    json.Set("skVersion", skVersion);
    json.Set("skAdNetworkIdentifier", skAdNetworkIdentifier);
    json.Set("skAdNetworkCampaignId", skAdNetworkCampaignId);
    json.Set("skiTunesItemIdentifier", skiTunesItemIdentifier);
    json.Set("skAdNetworkNonce", skAdNetworkNonce);
    json.Set("skAdNetworkSourceAppIdentifier", skAdNetworkSourceAppIdentifier);
    json.Set("skAdNetworkTimestamp", skAdNetworkTimestamp);
    json.Set("skAdNetworkAttributionSignature", skAdNetworkAttributionSignature);
    return json.Dump();
}

// Needs the store details of both platforms, whichever one is running. The id, the bundle id, the
// trackers and the creative may be missing without making the promotion invalid.
bool SpotPromoJsonObject::ValidConfig() const {
    return !titleText.empty() && !imageUrl.empty() && !androidStoreUrl.empty() && !iOsStoreId.empty() &&
           !kochavaAttribution.empty();
}

// The dates are only tested for being present; whether they can be read as dates is not checked
// here.
bool GetXPromoJsonObject::ValidConfig() const {
    return !getXId.empty() && !titleText.empty() && !descriptionText.empty() && !startDate.empty() &&
           !endDate.empty() && !imageUrl.empty() && !kochavaAttribution.empty() && !analyticsAppName.empty();
}

std::optional<CrossPromoJsonConfigObject> CrossPromoJsonConfigObject::FromJson(std::string_view text) {
    std::string error;
    std::optional<JsonValue> parsed = JsonValue::TryParse(text, &error);
    if (!parsed) throw FormatException(Format("The cross-promotion document is not JSON: {0}", error));
    // The literal null is a valid document that holds nothing, so it gives none, while an array or
    // a bare number throws below.
    if (parsed->isNull()) return std::nullopt;
    if (!parsed->isObject()) throw FormatException("The cross-promotion document is not a JSON object");
    const JsonValue& json = *parsed;

    CrossPromoJsonConfigObject config;
    Read(json, "validationId", config.validationId);
    config.getx = ReadEntries<GetXPromoJsonObject>(json, "getx", ReadGetX);
    if (const JsonValue* tray = Section(json, "tray")) {
        // The struct is created inside the config and filled through the reference. An empty tray
        // object therefore still gives a tray, with its defaults, unlike an absent one.
        CrossPromoTrayJsonConfigObject& t = config.tray.emplace();
        Read(*tray, "badgeId", t.badgeId);
        Read(*tray, "qnxTrayOpenTracker", t.qnxTrayOpenTracker);
        Read(*tray, "qnxPromotionOrderTracker", t.qnxPromotionOrderTracker);
        t.promotions = ReadEntries<SpotPromoJsonObject>(*tray, "promotions", ReadSpot);
        t.promotionOrderings = ReadOrderings(*tray);
    }
    if (const JsonValue* results = Section(json, "resultscreen")) {
        CrossPromoResultsJsonConfigObject& r = config.resultscreen.emplace();
        Read(*results, "resetIndexId", r.resetIndexId);
        Read(*results, "qnxPromotionOrderTracker", r.qnxPromotionOrderTracker);
        r.promotions = ReadEntries<SpotPromoJsonObject>(*results, "promotions", ReadSpot);
        r.promotionOrderings = ReadOrderings(*results);
    }
    return config;
}

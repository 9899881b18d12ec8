#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class JsonValue;

/// The Apple attribution values a promotion may carry for its store page; read and compared
/// everywhere, used only on iOS.
struct KivoSKAdNetworkValues {
    std::string skVersion;
    std::string skAdNetworkIdentifier;
    std::string skAdNetworkCampaignId;
    std::string skiTunesItemIdentifier;
    std::string skAdNetworkNonce;
    std::string skAdNetworkSourceAppIdentifier;
    std::string skAdNetworkTimestamp;
    std::string skAdNetworkAttributionSignature;

    void ReadFrom(const JsonValue& json);
    bool AllSet() const;
    /// A JSON object of the eight values when all are set, else empty text.
    std::string ToJson() const;
};

/// An animated creative of a promotion.
struct CreativeJsonObject {
    int32_t id = 0;
    std::string url;
    bool ValidConfig() const { return !url.empty(); }
};

/// A promotion of a tray or of the results screen.
struct SpotPromoJsonObject {
    int32_t id = 0;
    std::string titleText;
    std::string imageUrl;
    std::string androidBundleId;
    std::string androidStoreUrl;
    std::string androidAppUrl;
    std::string iOsStoreId;
    std::string iOsAppUrl;
    std::string kochavaAttribution;
    std::string qnxImpressionTracker;
    std::string qnxClickTracker;
    std::string analyticsAppName;
    bool clientSortWhenInstalled = false;
    std::optional<CreativeJsonObject> creative;
    KivoSKAdNetworkValues skAdNetwork;

    bool ValidConfig() const;
};

/// A dated popup promotion.
struct GetXPromoJsonObject {
    std::string getXId;
    std::string titleText;
    std::string descriptionText;
    std::string startDate;
    std::string endDate;
    std::string getButtonLabel;
    std::string cancelButtonLabel;
    std::string imageUrl;
    std::string bundleId;
    std::string iOsStoreId;
    std::string kochavaAttribution;
    std::string iOsAppUrl;
    std::string androidStoreUrl;
    std::string analyticsAppName;
    std::string qnxDismissTracker;
    std::string qnxImpressionTracker;
    std::string qnxClickTracker;
    std::string specialTags;
    std::optional<CreativeJsonObject> creative;
    KivoSKAdNetworkValues skAdNetwork;

    /// The Android store page is not among the required fields: its absence fails later.
    bool ValidConfig() const;
};

/// An order of a tray's promotions, by their `id`.
struct CrossPromoTrayPromotionOrdering {
    std::vector<int32_t> orderedPromotionIds;
};

struct CrossPromoTrayJsonConfigObject {
    std::string badgeId;
    std::string qnxTrayOpenTracker;
    std::string qnxPromotionOrderTracker;
    /// None when the document has no such array; an entry is none where the array holds null.
    std::optional<std::vector<std::optional<SpotPromoJsonObject>>> promotions;
    std::optional<std::vector<CrossPromoTrayPromotionOrdering>> promotionOrderings;
};

struct CrossPromoResultsJsonConfigObject {
    std::string resetIndexId;
    std::string qnxPromotionOrderTracker;
    std::optional<std::vector<std::optional<SpotPromoJsonObject>>> promotions;
    std::optional<std::vector<CrossPromoTrayPromotionOrdering>> promotionOrderings;
};

/// The cross-promotion document the backend serves and the app caches byte for byte. Keys are
/// read by name; an absent key keeps its default and a member of the wrong kind is an error.
struct CrossPromoJsonConfigObject {
    std::string validationId;
    std::optional<std::vector<std::optional<GetXPromoJsonObject>>> getx;
    std::optional<CrossPromoTrayJsonConfigObject> tray;
    std::optional<CrossPromoResultsJsonConfigObject> resultscreen;

    /// None for JSON `null`; throws `FormatException` for text that is no such document.
    static std::optional<CrossPromoJsonConfigObject> FromJson(std::string_view text);
};

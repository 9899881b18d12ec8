/*
 * Connects the A/B test content types to named fields and evaluates the condition that lets users
 * in by their properties. The manager feeds properties in through ShouldInitializeWithProperty,
 * while KivoABTest asks targetedUserAdditionalCheck during placement. Both share one cached
 * result, which is worked out again only after a property has changed.
 */
#include "analytics/abtests/KivoABTestDataAsset.h"

#include "core/logging/KivoLogger.h"
#include "engine/base/StringUtil.h"

// KivoABTest::Bucket has no nameForAnalytics, so the manager comes back to this struct by id when
// it reports a bucket.
REFLECT_STRUCT(KivoABTestBucket) {
    r.Field("id", &KivoABTestBucket::id);
    r.Field("weight", &KivoABTestBucket::weight);
    r.Field("name", &KivoABTestBucket::name);
    r.Field("nameForAnalytics", &KivoABTestBucket::nameForAnalytics);
}

// The manager treats a remote value of 0 as no value, so a rule with remoteParamValue 0 has no
// effect. With the default rules, remote value 2 collapses the test to bucket 1.
REFLECT_STRUCT(KivoABTestCollapseConfig) {
    r.Field("remoteParamValue", &KivoABTestCollapseConfig::remoteParamValue);
    r.Field("bucketToCollapseTo", &KivoABTestCollapseConfig::bucketToCollapseTo);
    r.Field("futureUsersOnly", &KivoABTestCollapseConfig::futureUsersOnly);
    r.Field("collapseImmediately", &KivoABTestCollapseConfig::collapseImmediately);
}

// overrideInitialization is not registered, because it is run-time state that KivoABTest::Init
// sets.
REFLECT(KivoABCustomTargetedUserDataAsset) {}

// The received properties and the cached result are left out; they are built up again in each run.
REFLECT(KivoABUserPropertyCondition) { r.Field("userConditions", &KivoABUserPropertyCondition::userConditions); }

REFLECT(KivoABTestDataAsset) {
    r.Field("testName", &KivoABTestDataAsset::testName);
    r.Field("targetedUserTypes", &KivoABTestDataAsset::targetedUserTypes);
    r.Field("targetedUserPlatforms", &KivoABTestDataAsset::targetedUserPlatforms);
    r.Field("targetedUserDevices", &KivoABTestDataAsset::targetedUserDevices);
    r.Field("customTargetedUserDataAsset", &KivoABTestDataAsset::customTargetedUserDataAsset);
    r.Field("targetSegmentMin", &KivoABTestDataAsset::targetSegmentMin);
    r.Field("targetSegmentMax", &KivoABTestDataAsset::targetSegmentMax);
    r.Field("buckets", &KivoABTestDataAsset::buckets);
    r.Field("shouldCollapseViaAdParams", &KivoABTestDataAsset::shouldCollapseViaAdParams);
    // Names the ad parameter that is read as an integer and compared with the rules in
    // testCollapseConfig.
    r.Field("adParamToCollapse", &KivoABTestDataAsset::adParamToCollapse);
    r.Field("shouldCollapseViaFirebaseRemoteConfig", &KivoABTestDataAsset::shouldCollapseViaFirebaseRemoteConfig);
    r.Field("firebaseRemoteConfigToCollapse", &KivoABTestDataAsset::firebaseRemoteConfigToCollapse);
    r.Field("testCollapseConfig", &KivoABTestDataAsset::testCollapseConfig);
    r.Field("allowBucketingViaLaunchUrl", &KivoABTestDataAsset::allowBucketingViaLaunchUrl);
    r.Field("selectedAnalyticsServices", &KivoABTestDataAsset::selectedAnalyticsServices);
    // This name and testCollapsedAnalyticEvent are also what a launch link is matched against, so
    // changing either changes which links reach the test.
    r.Field("bucketSelectedAnalyticEvent", &KivoABTestDataAsset::bucketSelectedAnalyticEvent);
    r.Field("testCollapsedAnalyticEvent", &KivoABTestDataAsset::testCollapsedAnalyticEvent);
    r.Field("abTestBucketParameterName", &KivoABTestDataAsset::abTestBucketParameterName);
}

// Returns the first match when ids repeat. The pointer refers into buckets and is good until that
// vector changes.
const KivoABTestBucket* KivoABTestDataAsset::FindBucket(int id) const {
    for (auto& b : buckets)
        if (b.id == id) return &b;
    return nullptr;
}

// ---- user-property condition

void KivoABUserPropertyCondition::SetProperty(const std::string& key, const std::string& value) {
    // A null map means that no property has been set yet, which the check below treats as a
    // failure.
    if (!userProperties) userProperties = std::make_unique<OrderedMap<std::string, std::string>>();
    std::string lower = Str::ToLowerInvariant(key);
    // Setting the same value again keeps the cached result. A change in letter case alone counts
    // as new and just costs one more evaluation.
    if (const std::string* old = userProperties->TryGet(lower); old && *old == value) return;
    userProperties->Set(lower, value);
    isDirty = true;
}

bool KivoABUserPropertyCondition::ShouldInitializeWithProperty(const std::string& key, const std::string& value) {
    // Stores first, so the check already sees the new value.
    SetProperty(key, value);
    return targetedUserAdditionalCheck();
}

bool KivoABUserPropertyCondition::targetedUserAdditionalCheck() {
    // An empty list fails even with the override set, so a condition left blank in content lets
    // nobody in.
    if (userConditions.empty()) {
        KivoLogger::LogWarning("KivoABUserPropertyCondition no conditions set for: " + path());
        return false;
    }
    if (overrideInitialization) return true;
    if (!userProperties) return false;
    // areAllConditionsMet starts as true, but isDirty does too, so that initial value is not
    // returned before a real evaluation.
    if (!isDirty) return areAllConditionsMet;
    // All conditions must match. With country=US and tier=gold, setting country to "us" alone
    // still fails because tier is missing; setting tier to "Gold" marks the cache dirty, and the
    // next check passes.
    bool met = true;
    for (auto& condition : userConditions) {
        const std::string* property = userProperties->TryGet(Str::ToLowerInvariant(condition.key));
        if (!property) {
            met = false;
            break;
        }
        met = met && Str::ToLowerInvariant(condition.value) == Str::ToLowerInvariant(*property);
    }
    areAllConditionsMet = met;
    isDirty = false;
    return met;
}

#pragma once
#include <string>
#include <vector>

#include "analytics/abtests/KivoABTest.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/DataAsset.h"
#include "util/containers/KivoSerializableProperty.h"

/// A bucket as the asset describes it, with the name analytics reports.
struct KivoABTestBucket {
    CORVANE_STRUCT(KivoABTestBucket)
  public:
    int id = 0;
    float weight = 0.5f;
    std::string name;
    std::string nameForAnalytics;
};

/// Which bucket a remote value collapses the test to.
struct KivoABTestCollapseConfig {
    CORVANE_STRUCT(KivoABTestCollapseConfig)
  public:
    int remoteParamValue = 0;
    int bucketToCollapseTo = 0;
    bool futureUsersOnly = false;
    bool collapseImmediately = false;
};

/// A further audience check that content can attach to a test.
class KivoABCustomTargetedUserDataAsset : public DataAsset {
    CORVANE_OBJECT(KivoABCustomTargetedUserDataAsset, DataAsset)
  public:
    ~KivoABCustomTargetedUserDataAsset() override = default;
    bool overrideInitialization = false;
    virtual bool targetedUserAdditionalCheck() = 0;

  protected:
    KivoABCustomTargetedUserDataAsset() = default;
};

/// Passes when every listed user property is set to its value (letter case ignored).
class KivoABUserPropertyCondition : public KivoABCustomTargetedUserDataAsset {
    CORVANE_OBJECT(KivoABUserPropertyCondition, KivoABCustomTargetedUserDataAsset)
  public:
    std::vector<KivoSerializablePropertyString> userConditions;
    /// Keys in lower case; created on first use.
    std::unique_ptr<OrderedMap<std::string, std::string>> userProperties;
    bool isDirty = true;
    bool areAllConditionsMet = true;

    void SetProperty(const std::string& key, const std::string& value);
    bool ShouldInitializeWithProperty(const std::string& key, const std::string& value);
    bool targetedUserAdditionalCheck() override;
};

/// One A/B test as content describes it: audience, buckets, remote collapse rules and the
/// analytics names it reports under.
class KivoABTestDataAsset : public DataAsset {
    CORVANE_OBJECT(KivoABTestDataAsset, DataAsset)
  public:
    using Bucket = KivoABTestBucket;
    using CollapseConfig = KivoABTestCollapseConfig;

    std::string testName = "New AB Test";
    UserTypes targetedUserTypes = UserTypes::All;
    UserPlatforms targetedUserPlatforms = UserPlatforms::All;
    UserDevices targetedUserDevices = UserDevices::All;
    Shared<KivoABCustomTargetedUserDataAsset> customTargetedUserDataAsset;
    int targetSegmentMin = 1;
    int targetSegmentMax = 100;
    std::vector<Bucket> buckets = {{0, 0.5f, "A Bucket", ""}, {1, 0.5f, "B Bucket", ""}};
    bool shouldCollapseViaAdParams = true;
    std::string adParamToCollapse = "ABTestState";
    bool shouldCollapseViaFirebaseRemoteConfig = true;
    std::string firebaseRemoteConfigToCollapse = "TestName_AB";
    std::vector<CollapseConfig> testCollapseConfig = {{1, 0, false, false}, {2, 1, false, false}};
    bool allowBucketingViaLaunchUrl = true;
    int selectedAnalyticsServices = 4;
    std::string bucketSelectedAnalyticEvent = "ab_TestName";
    std::string testCollapsedAnalyticEvent = "ab_TestNameCollapse";
    std::string abTestBucketParameterName = "abtest_bucket";

    /// The asset's bucket with that id, or null.
    const Bucket* FindBucket(int id) const;
};

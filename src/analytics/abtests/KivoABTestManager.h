#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/abtests/KivoABTest.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoSingletonManagerBehaviour.h"

class KivoABTestDataAsset;
class FirebaseRemoteConfig;

/// Creates the A/B tests from their assets, places the user once, keeps the placement across
/// starts, reports it as events and player columns, collapses tests by remote values and lets a
/// launch link force a bucket.
class KivoABTestManager : public KivoSingletonManagerBehaviour<KivoABTestManager> {
    CORVANE_OBJECT(KivoABTestManager, Behaviour)
  public:
    static constexpr int MAX_USER_SEGMENT_VALUE = 100;

    std::vector<Shared<KivoABTestDataAsset>> dataAssetConfigs;
    bool shouldReportUserSegmentToFirebase = false;
    int userSegmentValue = 0;
    bool hasLoadedData = false;
    bool hasLoadedAdParams = false;
    bool testsInitialized = false;
    std::string pendingLinkTestName;
    std::string pendingLinkBucketName;

    // ---- virtual steps, in slot order
    virtual void CreateABTests();
    virtual void ConfigureTest(const std::string& testName, KivoABTest::Config& config) {
        (void)testName, (void)config;
    }
    virtual KivoABTest* CreateABTest(const KivoABTest::Config& config, const Shared<KivoABTestDataAsset>& asset);
    virtual void InitializeTests(bool isNewUser);
    virtual void HandleTestsInitialized() {}
    virtual void SetUserProperties(const OrderedMap<std::string, std::string>* properties);
    virtual void PopulatePlayerData(AnalyticsEvent& event);
    virtual void OnAdParamsAvailable();
    virtual void HandleAdParams();
    virtual void HandleLaunchUrl(const std::string& testName, const std::string& bucketName);
    virtual void HandleUserBucketSelected(KivoABTest* test, const KivoABTest::Bucket* bucket);
    virtual void HandleAbTestCollapsed(KivoABTest* test, const KivoABTest::Bucket* bucket);
    virtual std::string GetBucketNameForAnalytics(const KivoABTest* test, const KivoABTest::Bucket* bucket) const;

    /// The active test so named, or null.
    KivoABTest* operator[](const std::string& testName) const { return GetTestByName(testName); }
    KivoABTest* GetTestByName(const std::string& testName) const;
    std::vector<KivoABTest*> GetActiveABTests() const;
    void SetUserProperty(const std::string& key, const std::string& value);
    void SetUserBucketForTest(const std::string& testName, int bucketId);
    /// The remote-configuration variant of the collapse.
    void HandleFirebaseRemoteConfigValuesActivated(FirebaseRemoteConfig& remoteConfig);
    void ReportFirebaseUserProperties();
    std::string GetActiveABTestServiceData() const;
    std::string GetDescriptionOfABTest(int index) const;

    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals) override {}
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

  protected:
    void OnCreated() override;

  private:
    struct Entry {
        std::unique_ptr<KivoABTest> test;
        Shared<KivoABTestDataAsset> asset;
    };
    const Entry* Find(const KivoABTest* test) const;
    /// Collapses each eligible test by the remote value its asset names.
    void CollapseTests(CollapseSource source, const std::function<int(const KivoABTestDataAsset&)>& read);
    void ApplyLaunchUrl(const std::string& testName, const std::string& bucketName);
    std::vector<Entry> activeABTests;
    bool remoteConfigListenerAdded_ = false;
};

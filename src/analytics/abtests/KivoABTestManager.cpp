/*
 * Owns the running A/B tests, each paired with the asset it was built from, and connects them to
 * saved data, remote values, launch links and analytics. LoadMyData comes first: it settles the
 * user segment, builds the tests and restores their state. InitializeTests then places the user,
 * and user properties that arrive later can complete a placement that was put off. Ad parameters
 * and remote config both go through CollapseTests, while launch links force a bucket. The tests
 * report back through delegates, which this class turns into analytics events.
 */
#include "analytics/abtests/KivoABTestManager.h"

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/abtests/KivoABTestDataAsset.h"
#include "analytics/remote/FirebaseRemoteConfig.h"
#include "analytics/sinks/KivoFirebaseAnalyticsManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/Random.h"
#include "engine/base/StringUtil.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"

REFLECT(KivoABTestManager) {
    r.Field("dataAssetConfigs", &KivoABTestManager::dataAssetConfigs);
    r.Field("shouldReportUserSegmentToFirebase", &KivoABTestManager::shouldReportUserSegmentToFirebase);
}

namespace {
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return Str::ToLowerInvariant(a) == Str::ToLowerInvariant(b);
}
// Without a game manager the install does not count as fresh.
bool IsFreshInstall() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game && game->isFreshInstall;
}
}  // namespace

void KivoABTestManager::OnCreated() { RegisterSingleton(); }

// A test does not know its asset, so the analytics code gets from one to the other here, by
// address.
const KivoABTestManager::Entry* KivoABTestManager::Find(const KivoABTest* test) const {
    for (auto& e : activeABTests)
        if (e.test.get() == test) return &e;
    return nullptr;
}

// The comparison is exact, letter case included, unlike the matching of launch links.
KivoABTest* KivoABTestManager::GetTestByName(const std::string& testName) const {
    for (auto& e : activeABTests)
        if (e.test->testName() == testName) return e.test.get();
    return nullptr;
}

// The pointers are borrowed; activeABTests keeps ownership of the tests.
std::vector<KivoABTest*> KivoABTestManager::GetActiveABTests() const {
    std::vector<KivoABTest*> out;
    for (auto& e : activeABTests) out.push_back(e.test.get());
    return out;
}

// ---- creation

void KivoABTestManager::CreateABTests() {
    // The delegates need the finished test's address, and the test copies its configuration. So
    // the test is made first, and the delegates are then set on its own copy through GetConfig.
    for (auto& asset : dataAssetConfigs) {
        if (!asset) continue;
        KivoABTest::Config config;
        config.testName = asset->testName;
        config.targetedUserTypes = asset->targetedUserTypes;
        config.targetedUserPlatforms = asset->targetedUserPlatforms;
        config.targetedUserDevices = asset->targetedUserDevices;
        config.targetSegmentMin = asset->targetSegmentMin;
        config.targetSegmentMax = asset->targetSegmentMax;
        config.customTargetedUserDataAsset = asset->customTargetedUserDataAsset;
        // The lambda holds its own shared reference, so the check does not depend on the data
        // asset keeping the custom one.
        if (auto custom = asset->customTargetedUserDataAsset)
            config.targetedUserAdditionalCheck = {this, [custom] { return custom->targetedUserAdditionalCheck(); }};
        // Only the fields that placement needs are copied. The analytics name stays in the asset
        // and is found again by id.
        for (auto& b : asset->buckets) config.buckets.push_back({b.id, b.weight, b.name});
        KivoABTest* test = CreateABTest(config, asset);
        if (!test) continue;
        // Null for an inert test, which still stays in the list but gets no delegates.
        if (KivoABTest::Config* made = test->GetConfig()) {
            // Capturing the raw pointer works because the test sits in a unique_ptr: its address
            // stays the same when activeABTests grows.
            made->onTestCollapsedDelegate = {
                this, [this, test](const KivoABTest::Bucket* b) { HandleAbTestCollapsed(test, b); }};
            made->onUserBucketAssignedDelegate = {
                this, [this, test](const KivoABTest::Bucket* b) { HandleUserBucketSelected(test, b); }};
            // Comes after the delegates are set and before LoadMyData turns stored ids into
            // pointers to buckets.
            ConfigureTest(made->testName, *made);
        }
    }
}

KivoABTest* KivoABTestManager::CreateABTest(const KivoABTest::Config& config,
                                            const Shared<KivoABTestDataAsset>& asset) {
    // The first test with a name wins. Names prefix the storage keys, so two tests sharing one
    // would overwrite each other's saved state.
    if (GetTestByName(config.testName)) {
        KivoLogger::LogWarning("Trying to override existing A/B test: " + config.testName);
        return nullptr;
    }
    activeABTests.push_back({KivoABTest::CreateNew(&config), asset});
    return activeABTests.back().test.get();
}

// ---- placement

void KivoABTestManager::InitializeTests(bool isNewUser) {
    // A link held back until now is applied before the loop, so its forced bucket can still count
    // in this run's placement. The exchange empties both strings, so the link is applied once.
    if (!pendingLinkTestName.empty() || !pendingLinkBucketName.empty()) {
        std::string test = std::exchange(pendingLinkTestName, {});
        std::string bucket = std::exchange(pendingLinkBucketName, {});
        ApplyLaunchUrl(test, bucket);
    }
    for (auto& e : activeABTests) {
        KivoABTest& test = *e.test;
        // A forced id that the test does not have gives null. Init still lets the user in because
        // of the id, but draws the bucket at random.
        const KivoABTest::Bucket* forced =
            test.ShouldUserBeForcedIntoTestAndBucket() ? test.GetForcedBucket() : nullptr;
        test.Init(isNewUser, forced);
    }
    // Set after the loop, so that SetUserProperty does not place users before this pass, where
    // links and forced buckets are taken into account.
    testsInitialized = true;
    HandleTestsInitialized();
}

void KivoABTestManager::SetUserBucketForTest(const std::string& testName, int bucketId) {
    if (KivoABTest* test = GetTestByName(testName)) test->SetUserBucket(bucketId);
}

void KivoABTestManager::SetUserProperty(const std::string& key, const std::string& value) {
    for (auto& e : activeABTests) {
        KivoABTest& test = *e.test;
        const KivoABTest::Config* config = test.GetConfig();
        // Once placement has happened, a property can no longer change it, so the test is skipped.
        if (!config || test.HasInitialTestPlacementHappened()) continue;
        auto condition = config->customTargetedUserDataAsset.As<KivoABUserPropertyCondition>();
        if (!condition) continue;
        // The order of the two operands matters: the call stores the property even when the tests
        // are not initialized yet. Testing the flag first would lose properties that arrive early.
        if (condition->ShouldInitializeWithProperty(key, value) && testsInitialized)
            test.Init(IsFreshInstall(), nullptr);
    }
}

void KivoABTestManager::SetUserProperties(const OrderedMap<std::string, std::string>* properties) {
    if (!properties) return;
    // Properties go in one at a time, so a test that needs two of them is placed when the second
    // one arrives.
    for (auto& [key, value] : *properties) SetUserProperty(key, value);
}

// ---- remote collapse

void KivoABTestManager::CollapseTests(CollapseSource source,
                                      const std::function<int(const KivoABTestDataAsset&)>& read) {
    for (auto& e : activeABTests) {
        if (!e.asset) continue;
        const KivoABTestDataAsset& asset = *e.asset;
        // A source other than AdParams is governed by the Firebase switch.
        bool wanted = source == CollapseSource::AdParams ? asset.shouldCollapseViaAdParams
                                                         : asset.shouldCollapseViaFirebaseRemoteConfig;
        // Users outside the audience are skipped before the remote value is read.
        if (!wanted || !e.test->IsUserEligibleForTest()) continue;
        int value = read(asset);
        // Both readers pass 0 as their default, so a parameter that is absent leaves the test
        // alone.
        if (value == 0) continue;
        for (auto& c : asset.testCollapseConfig) {
            // The first rule with the value wins. With the default rules, 1 collapses to bucket 0
            // and 2 to bucket 1, while 3 matches nothing.
            if (c.remoteParamValue != value) continue;
            e.test->CollapseToBucket(c.bucketToCollapseTo, c.futureUsersOnly, c.collapseImmediately, source);
            break;
        }
    }
}

void KivoABTestManager::OnAdParamsAvailable() {
    hasLoadedAdParams = true;
    // The tests are created in LoadMyData, so before that there is nothing to collapse.
    if (hasLoadedData) HandleAdParams();
}

void KivoABTestManager::HandleAdParams() {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (!ads) return;
    // Capturing ads by reference is fine because CollapseTests calls the reader before it returns
    // and does not keep it.
    CollapseTests(CollapseSource::AdParams, [&ads](const KivoABTestDataAsset& asset) {
        return static_cast<int>(ads->GetAdParamInt(asset.adParamToCollapse, 0));
    });
}

void KivoABTestManager::HandleFirebaseRemoteConfigValuesActivated(FirebaseRemoteConfig& remoteConfig) {
    if (!hasLoadedData) return;
    CollapseTests(CollapseSource::FirebaseRemoteConfig, [&remoteConfig](const KivoABTestDataAsset& asset) {
        return remoteConfig.GetRemoteConfigValueInt(asset.firebaseRemoteConfigToCollapse, 0);
    });
}

// ---- launch links

void KivoABTestManager::HandleLaunchUrl(const std::string& testName, const std::string& bucketName) {
    // Before loading there are no tests to match, so the link waits for InitializeTests. A second
    // link in that time replaces the first.
    if (!hasLoadedData) {
        pendingLinkTestName = testName;
        pendingLinkBucketName = bucketName;
        return;
    }
    ApplyLaunchUrl(testName, bucketName);
}

void KivoABTestManager::ApplyLaunchUrl(const std::string& testName, const std::string& bucketName) {
    for (auto& e : activeABTests) {
        if (!e.asset) continue;
        const KivoABTestDataAsset& asset = *e.asset;
        // Links name a test by either of its analytics events, not by testName: "AB_testname"
        // matches "ab_TestName".
        if (!EqualsIgnoringCase(asset.bucketSelectedAnalyticEvent, testName) &&
            !EqualsIgnoringCase(asset.testCollapsedAnalyticEvent, testName))
            continue;
        // The first matching test that forbids links ends the search, even if a later one would
        // match too.
        if (!asset.allowBucketingViaLaunchUrl) return;
        for (auto& b : asset.buckets) {
            if (!EqualsIgnoringCase(b.nameForAnalytics, bucketName)) continue;
            // This reopens the placement, and the bucket takes effect at the test's next Init that
            // runs to the end.
            e.test->ForceUserIntoTestAndBucket(b.id);
            return;
        }
    }
}

// ---- analytics

void KivoABTestManager::HandleUserBucketSelected(KivoABTest* test, const KivoABTest::Bucket*) {
    if (const Entry* e = Find(test); e && e->asset)
        KivoAnalyticsManager::LogEvent(e->asset->selectedAnalyticsServices, e->asset->bucketSelectedAnalyticEvent);
}

void KivoABTestManager::HandleAbTestCollapsed(KivoABTest* test, const KivoABTest::Bucket*) {
    // The test sets isCollapsed before calling this, so GetBucket already returns the collapsed
    // bucket while the event is logged.
    if (const Entry* e = Find(test); e && e->asset)
        KivoAnalyticsManager::LogEvent(e->asset->selectedAnalyticsServices, e->asset->testCollapsedAnalyticEvent);
}

std::string KivoABTestManager::GetBucketNameForAnalytics(const KivoABTest* test,
                                                         const KivoABTest::Bucket* bucket) const {
    // Gives an empty string when the test is not in the list, has no asset, or the asset has no
    // bucket with that id.
    const Entry* e = Find(test);
    if (!e || !e->asset || !bucket) return {};
    const KivoABTestBucket* own = e->asset->FindBucket(bucket->id);
    return own ? own->nameForAnalytics : std::string();
}

void KivoABTestManager::PopulatePlayerData(AnalyticsEvent& event) {
    for (auto& e : activeABTests) {
        const KivoABTest::Bucket* bucket = e.test->GetBucket();
        // Users without a bucket in effect add no parameter for the test.
        if (!bucket || !e.asset) continue;
        if (e.asset->abTestBucketParameterName.empty()) {
            KivoLogger::LogWarning("You must set abTestBucketParameterName for " + e.test->testName());
            continue;
        }
        // Assets start out with the same parameter name, so two tests that both keep the default
        // write to the same key.
        event.Set(e.asset->abTestBucketParameterName, GetBucketNameForAnalytics(e.test.get(), bucket));
    }
    event.Set("user_remote_segment", Format("{0}", userSegmentValue));
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    if (game && game->firebaseRemoteConfig) game->firebaseRemoteConfig->TryAddGenericTestBucketToParams(event);
}

void KivoABTestManager::ReportFirebaseUserProperties() {
    if (!shouldReportUserSegmentToFirebase) return;
    Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance();
    // Nothing is sent when the analytics manager or its Firebase sink is absent.
    if (KivoFirebaseAnalyticsManager* sink = analytics ? analytics->FirebaseAnalyticsManager() : nullptr)
        sink->SetUserProperty("user_remote_segment", Format("{0}", userSegmentValue));
}

std::string KivoABTestManager::GetActiveABTestServiceData() const {
    if (activeABTests.empty()) return "(No Tests)";
    std::vector<std::string> parts;
    for (auto& e : activeABTests) {
        const KivoABTest::Bucket* bucket = e.test->GetBucket();
        std::string entry = e.test->IsCollapsed() ? "(collapsed)" : "";
        // Gives text such as "(collapsed)Color-blue,Size-(No Bucket)". A bucket with an empty
        // analytics name leaves nothing after the dash.
        entry += e.test->testName() + "-" + (bucket ? GetBucketNameForAnalytics(e.test.get(), bucket) : "(No Bucket)");
        parts.push_back(std::move(entry));
    }
    return Str::Join(",", parts);
}

std::string KivoABTestManager::GetDescriptionOfABTest(int index) const {
    if (index < 0 || index >= static_cast<int>(activeABTests.size())) return "(None)";
    const KivoABTest& test = *activeABTests[static_cast<size_t>(index)].test;
    const KivoABTest::Bucket* user = test.GetUserBucket();
    // Describes the bucket the user was given, not the one in effect, so a user without one gets
    // "(None)" even in a collapsed test.
    if (!test.IsUserInTest() || !user) return "(None)";
    std::string name = Str::IsNullOrWhiteSpace(user->name) ? std::string("-") : user->name;
    // Both pointers refer into the same test's buckets, so comparing them is enough. A user from
    // bucket 1 in a test collapsed to bucket 0 reads "Color: 1/B Bucket (Collapsed)"; a collapse
    // to their own bucket still reads "Original".
    return Format("{0}: {1} ({2})", test.testName(), Format("{0}/{1}", user->id, name),
                  test.GetBucket() == user ? "Original" : "Collapsed");
}

// ---- framework hooks

void KivoABTestManager::DoFirstUpdate() {
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        ads->RegisterOnAdParamsReadyCB({this, &KivoABTestManager::OnAdParamsAvailable});
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // The game runs this first update twice; the listener goes in once.
    if (game && game->firebaseRemoteConfig && !remoteConfigListenerAdded_) {
        // Set only when a remote config exists, so if it is missing on the first pass, the second
        // pass can still add the listener.
        remoteConfigListenerAdded_ = true;
        game->firebaseRemoteConfig->SetOnRemoteConfigManagerValuesActivated(
            {this, [this](const RemoteConfigValues&) {
                 // The game manager is looked up again because it may have gone by the time the
                 // values are activated.
                 Ref<KivoGameManagerBase> g = KivoGameManagerBase::instance();
                 if (g && g->firebaseRemoteConfig) HandleFirebaseRemoteConfigValuesActivated(*g->firebaseRemoteConfig);
             }});
    }
}

void KivoABTestManager::LoadMyData(KivoIStorageReader& reader) {
    // A stored segment is reused, so the user keeps falling inside the same targetSegmentMin and
    // targetSegmentMax ranges on each start. A new one is drawn only when none is stored.
    userSegmentValue = reader.HasKey("user_remote_segment") ? reader.GetInt("user_remote_segment", 1)
                                                            : Random::shared().Range(1, MAX_USER_SEGMENT_VALUE + 1);
    // The tests must exist before their state can be read into them. hasLoadedData comes last,
    // because it lets links, ad parameters and remote config act on them.
    CreateABTests();
    for (auto& e : activeABTests) e.test->LoadMyData(reader);
    hasLoadedData = true;
}

void KivoABTestManager::SaveMyData(KivoIStorageWriter& writer) {
    // Saving the segment is what makes the first draw permanent.
    writer.SetInt("user_remote_segment", userSegmentValue);
    for (auto& e : activeABTests) e.test->SaveMyData(writer);
}

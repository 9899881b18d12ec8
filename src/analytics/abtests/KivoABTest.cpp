/*
 * Decides whether a user joins one A/B test, which bucket they get and how that choice survives
 * restarts. The constructor checks and copies the configuration; a failed check leaves valid_
 * false, which turns the state-changing methods into no-ops. LoadMyData has to run before Init,
 * which makes the first placement or applies a collapse stored earlier. CollapseToBucket and
 * ForceUserIntoTestAndBucket change the state that a later Init reads. The bucket pointers kept
 * here point into config_.buckets, so that vector must not change once a bucket has been looked
 * up.
 */
#include "analytics/abtests/KivoABTest.h"

#include "analytics/abtests/KivoABTestDataAsset.h"
#include "analytics/abtests/KivoABTestManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Random.h"
#include "ui/views/KivoUIManagerBase.h"

namespace {
// True when every bit of bit is in set: Holds(3, 2) is true, Holds(1, 2) is false.
bool Holds(int set, int bit) { return (set & bit) == bit; }
constexpr int ALL = 0x0FFFFFFF;
}  // namespace

std::unique_ptr<KivoABTest> KivoABTest::CreateNew(const Config* config) { return std::make_unique<KivoABTest>(config); }

KivoABTest::KivoABTest(const Config* config) {
    if (!config) {
        KivoLogger::LogError("KivoABTest() initialized with null config");
        return;
    }
    if (config->testName.empty()) {
        KivoLogger::LogError("KivoABTest() initialized with invalid test name");
        return;
    }
    if (config->buckets.size() < 2) {
        KivoLogger::LogError("KivoABTest() initialized with invalid number of buckets");
        return;
    }
    if (config->targetedUserTypes == UserTypes::Invalid || config->targetedUserPlatforms == UserPlatforms::Invalid ||
        config->targetedUserDevices == UserDevices::Invalid) {
        KivoLogger::LogError("KivoABTest() initialized with invalid targeted users");
        return;
    }
    // Copied only after the checks pass, so a rejected test keeps a default config_ and an empty
    // name.
    config_ = *config;
    valid_ = true;
}

const std::string& KivoABTest::testName() const { return config_.testName; }

const KivoABTest::Bucket* KivoABTest::GetBucket() const {
    // Collapse wins without looking at isUserInTest, so an immediate collapse also reaches users
    // outside the test. A null collapsedBucket falls through to the user's own placement.
    if (isCollapsed && collapsedBucket) return collapsedBucket;
    return isUserInTest ? userBucket : nullptr;
}

std::string KivoABTest::GetBucketName() const {
    const Bucket* bucket = GetBucket();
    if (!bucket || bucket->name.empty()) {
        KivoLogger::LogWarning("KivoABTest(" + config_.testName + ") Test Bucket is null or has an empty name string");
        return {};
    }
    return bucket->name;
}

// The first match wins when ids repeat. The pointer belongs to this test, and callers compare such
// pointers directly to see whether two buckets are the same.
const KivoABTest::Bucket* KivoABTest::GetBucketWithID(int id) const {
    if (!valid_) return nullptr;
    for (auto& b : config_.buckets)
        if (b.id == id) return &b;
    return nullptr;
}

const KivoABTest::Bucket* KivoABTest::GetBucketWithName(const std::string& name) const {
    if (!valid_) return nullptr;
    for (auto& b : config_.buckets)
        if (b.name == name) return &b;
    return nullptr;
}

void KivoABTest::SetUserBucket(int id) {
    // An unknown id clears the bucket. isUserInTest is untouched, so GetBucket shows the new
    // bucket only to a user who is already in the test.
    if (valid_) userBucket = GetBucketWithID(id);
}

bool KivoABTest::IsUserEligibleForTest() const {
    if (!valid_) return false;
    // A user placed earlier stays eligible even if the audience settings have changed since.
    if (isUserInTest) return true;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // Without a game manager the user counts as an existing one.
    return ShouldUserBeInTest(game && game->isFreshInstall);
}

std::string KivoABTest::GetUniqueKey(const std::string& key) const { return config_.testName + "." + key; }

bool KivoABTest::ShouldUserBeInTest(bool isNewUser) const {
    if (!valid_) return false;
    // A forced bucket skips the whole audience check, including platform, device and segment.
    if (forcedBucketId >= 0) return true;
    int types = static_cast<int>(config_.targetedUserTypes);
    // With Existing (2) as target, a new user fails: the New bit is missing, and the Existing bit
    // needs !isNewUser.
    if (!(types == ALL || (Holds(types, static_cast<int>(UserTypes::New)) && isNewUser) ||
          (Holds(types, static_cast<int>(UserTypes::Existing)) && !isNewUser)))
        return false;
    int platforms = static_cast<int>(config_.targetedUserPlatforms);
    if (!(platforms == ALL || Holds(platforms, static_cast<int>(runtimePlatform)))) return false;
    int devices = static_cast<int>(config_.targetedUserDevices);
    bool tablet = KivoUIManagerBase::currentLayout().device == static_cast<int32_t>(LayoutDevices::Tablet);
    if (!(devices == ALL || (Holds(devices, static_cast<int>(UserDevices::Tablet)) && tablet) ||
          (Holds(devices, static_cast<int>(UserDevices::Phone)) && !tablet)))
        return false;
    if (config_.targetedUserAdditionalCheck.isSet() && !config_.targetedUserAdditionalCheck()) return false;
    // Both segment limits are inclusive. Without a manager there is no segment to compare, so this
    // check is skipped.
    if (Ref<KivoABTestManager> manager = KivoABTestManager::instance()) {
        int segment = manager->userSegmentValue;
        if (segment < config_.targetSegmentMin || segment > config_.targetSegmentMax) return false;
    }
    return true;
}

// Weights are relative and need not add up to 1. With weights 1 and 3 and a random value of 0.5, r
// starts at 2; the first bucket takes 1 off it, and the remaining 1 is below 3, so the second
// bucket is picked.
const KivoABTest::Bucket* KivoABTest::PickRandomBucketForUser() const {
    if (!valid_) return nullptr;
    double total = 0;
    for (auto& b : config_.buckets) total += b.weight;
    double r = total * Random::shared().Value01();
    for (auto& b : config_.buckets) {
        if (r < b.weight) return &b;
        r -= b.weight;
    }
    // Reached when no bucket claimed r, for example when all weights are 0 or rounding leaves a
    // small rest.
    return &config_.buckets.front();
}

void KivoABTest::Init(bool isNewUser, const Bucket* forcedBucket) {
    if (!valid_ || initialized) return;
    // Placing a user before the saved state is read could give them a second, different bucket.
    if (!dataLoaded) {
        KivoLogger::LogWarning("KivoABTest(" + config_.testName + ").Init() called without LoadMyData() being called");
        return;
    }
    if (!initialTestPlacementHappened) {
        // Returning here leaves initialized false, so the manager can call Init again when a
        // matching user property arrives. With a forced bucket the override is set instead, which
        // makes a user-property condition that has conditions pass from now on.
        if (auto& asset = config_.customTargetedUserDataAsset; asset && !asset->targetedUserAdditionalCheck()) {
            // Not yet: a user property may still let the user in later this run.
            if (!forcedBucket) return;
            asset->overrideInitialization = true;
        }
        isUserInTest = ShouldUserBeInTest(isNewUser);
        if (isUserInTest) {
            // A test collapsed before the user's first placement puts them straight into the
            // collapsed bucket; no user bucket is drawn and no assignment is reported.
            if (collapsedBucket) {
                isCollapsed = true;
            } else if (!userBucket) {
                userBucket = forcedBucket ? forcedBucket : PickRandomBucketForUser();
                // Runs after userBucket and isUserInTest are set, so a handler that calls
                // GetBucket already sees the new bucket.
                config_.onUserBucketAssignedDelegate(userBucket);
            }
        }
        // Set for users left out as well, so later starts do not evaluate them again.
        initialTestPlacementHappened = true;
    } else if (isUserInTest && !isCollapsed && collapsedBucket && !collapseForFutureUsersOnly) {
        isCollapsed = true;
        // A user already in the collapsed bucket sees no change, so nothing is reported.
        if (collapsedBucket != userBucket) OnTestCollapsedToBucket(collapsedBucket);
    }
    initialized = true;
}

void KivoABTest::OnTestCollapsedToBucket(const Bucket* bucket) {
    // Dropping the forced id puts the user back under the normal audience rules in
    // ShouldUserBeInTest.
    forcedBucketId = -1;
    config_.onTestCollapsedDelegate(bucket);
}

void KivoABTest::CollapseToBucket(int bucketId, bool futureUsersOnly, bool collapseImmediately, CollapseSource source) {
    if (!valid_) return;
    collapsedBucket = GetBucketWithID(bucketId);
    collapseSource = source;
    collapseForFutureUsersOnly = futureUsersOnly;
    // Without collapseImmediately the collapse is just stored, and a later Init applies it. An
    // immediate one ignores futureUsersOnly and whether the user has been placed.
    if (collapseImmediately && !isCollapsed) {
        isCollapsed = true;
        if (collapsedBucket != userBucket) OnTestCollapsedToBucket(collapsedBucket);
    }
}

void KivoABTest::ForceUserIntoTestAndBucket(int bucketId) {
    if (!valid_) return;
    // A collapse that came from ad parameters or remote config outranks a forced bucket.
    if (collapseSource == CollapseSource::AdParams || collapseSource == CollapseSource::FirebaseRemoteConfig) return;
    if (GetBucketWithID(bucketId) == userBucket) return;
    userBucket = nullptr;
    // Reopens the placement so that Init uses the forced id. If Init has already completed in this
    // run, that happens on a later start, from the saved values.
    initialTestPlacementHappened = false;
    forcedBucketId = bucketId;
}

void KivoABTest::SaveMyData(KivoIStorageWriter& writer) {
    if (!valid_) return;
    writer.SetBool(GetUniqueKey("InitialTestPlacement"), initialTestPlacementHappened);
    writer.SetBool(GetUniqueKey("IsUserInTest"), isUserInTest);
    // Buckets are stored by id, since the pointers mean nothing in another run.
    if (isUserInTest && userBucket) writer.SetInt(GetUniqueKey("UserBucketID"), userBucket->id);
    writer.SetBool(GetUniqueKey("IsCollapsed"), isCollapsed);
    writer.SetInt(GetUniqueKey("CollapseSource"), static_cast<int>(collapseSource));
    if (collapsedBucket) {
        writer.SetInt(GetUniqueKey("CollapsedBucket"), collapsedBucket->id);
        writer.SetBool(GetUniqueKey("CollapseForFutureUsersOnly"), collapseForFutureUsersOnly);
    }
    writer.SetInt(GetUniqueKey("forcedBucketId"), forcedBucketId);
}

void KivoABTest::LoadMyData(KivoIStorageReader& reader) {
    if (!valid_) return;
    initialTestPlacementHappened = reader.GetBool(GetUniqueKey("InitialTestPlacement"), false);
    isUserInTest = reader.GetBool(GetUniqueKey("IsUserInTest"), false);
    userBucket = nullptr;
    if (reader.HasKey(GetUniqueKey("UserBucketID")))
        userBucket = GetBucketWithID(reader.GetInt(GetUniqueKey("UserBucketID"), INVALID_BUCKET_ID));
    isCollapsed = reader.GetBool(GetUniqueKey("IsCollapsed"), false);
    int source = reader.GetInt(GetUniqueKey("CollapseSource"), 0);
    // A stored number outside the enum, such as 7, is read as NotCollapsed instead of being cast
    // to a value with no name.
    collapseSource = source >= 0 && source <= 3 ? static_cast<CollapseSource>(source) : CollapseSource::NotCollapsed;
    collapsedBucket = nullptr;
    collapseForFutureUsersOnly = false;
    if (reader.HasKey(GetUniqueKey("CollapsedBucket"))) {
        collapsedBucket = GetBucketWithID(reader.GetInt(GetUniqueKey("CollapsedBucket"), INVALID_BUCKET_ID));
        collapseForFutureUsersOnly = reader.GetBool(GetUniqueKey("CollapseForFutureUsersOnly"), false);
    }
    forcedBucketId = reader.GetInt(GetUniqueKey("forcedBucketId"), -1);
    // Unlocks Init.
    dataLoaded = true;
}

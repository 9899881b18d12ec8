#pragma once
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"

class KivoIStorageReader;
class KivoIStorageWriter;
class KivoABCustomTargetedUserDataAsset;

// Audience sets: bits of an int.
enum class UserTypes : int { Invalid = 0, New = 1, Existing = 2, All = 0x0FFFFFFF };
ENUM_NAMES(UserTypes, Invalid, New, Existing, All)
enum class UserPlatforms : int { Invalid = 0, iOS = 1, Android = 2, All = 0x0FFFFFFF };
ENUM_NAMES(UserPlatforms, Invalid, iOS, Android, All)
enum class UserDevices : int { Invalid = 0, Phone = 1, Tablet = 2, All = 0x0FFFFFFF };
ENUM_NAMES(UserDevices, Invalid, Phone, Tablet, All)
enum class CollapseSource : int { NotCollapsed = 0, Debug = 1, AdParams = 2, FirebaseRemoteConfig = 3 };
ENUM_NAMES(CollapseSource, NotCollapsed, Debug, AdParams, FirebaseRemoteConfig)

/// One A/B test: places the user once into a weighted bucket when they are in its audience,
/// keeps that placement across starts, and can later be collapsed onto one bucket or forced into
/// one. A test built from an invalid configuration is inert: never placed, saved or reported.
class KivoABTest {
  public:
    struct Bucket {
        int id = 0;
        float weight = 0.0f;
        std::string name;
    };
    using BucketDelegate = Delegate<void(const Bucket*)>;
    struct Config {
        std::string testName;
        std::vector<Bucket> buckets;
        UserTypes targetedUserTypes = UserTypes::All;
        UserPlatforms targetedUserPlatforms = UserPlatforms::All;
        UserDevices targetedUserDevices = UserDevices::All;
        int targetSegmentMin = 1;
        int targetSegmentMax = 100;
        Delegate<bool()> targetedUserAdditionalCheck;
        Shared<KivoABCustomTargetedUserDataAsset> customTargetedUserDataAsset;
        BucketDelegate onUserBucketAssignedDelegate;
        BucketDelegate onTestCollapsedDelegate;
    };

    static constexpr int INVALID_BUCKET_ID = INT_MIN;

    /// A null config gives an inert test.
    static std::unique_ptr<KivoABTest> CreateNew(const Config* config);
    explicit KivoABTest(const Config* config);

    const std::string& testName() const;
    /// Null for an inert test.
    Config* GetConfig() { return valid_ ? &config_ : nullptr; }
    const Config* GetConfig() const { return valid_ ? &config_ : nullptr; }

    /// The bucket in effect: the collapsed one when collapsed, else the user's while in the test.
    const Bucket* GetBucket() const;
    const Bucket* GetCollapsedBucket() const { return collapsedBucket; }
    const Bucket* GetUserBucket() const { return userBucket; }
    /// The name of the bucket in effect; empty (logged) when there is none or it has no name.
    std::string GetBucketName() const;
    const Bucket* GetBucketWithID(int id) const;
    const Bucket* GetBucketWithName(const std::string& name) const;
    void SetUserBucket(int id);
    bool IsUserInTest() const { return isUserInTest; }
    bool IsCollapsed() const { return isCollapsed; }
    bool IsUserEligibleForTest() const;
    bool HasInitialTestPlacementHappened() const { return initialTestPlacementHappened; }
    bool ShouldUserBeForcedIntoTestAndBucket() const { return !initialTestPlacementHappened && forcedBucketId >= 0; }
    const Bucket* GetForcedBucket() const { return GetBucketWithID(forcedBucketId); }
    int GetTargetSegmentMin() const { return valid_ ? config_.targetSegmentMin : 0; }
    int GetTargetSegmentMax() const { return valid_ ? config_.targetSegmentMax : 0; }
    std::string GetUniqueKey(const std::string& key) const;
    CollapseSource collapseSourceValue() const { return collapseSource; }
    bool IsCollapseForFutureUsersOnly() const { return collapseForFutureUsersOnly; }
    int forcedBucket() const { return forcedBucketId; }
    bool isInitialized() const { return initialized; }
    bool isDataLoaded() const { return dataLoaded; }

    void CollapseToBucket(int bucketId, bool futureUsersOnly, bool collapseImmediately, CollapseSource source);
    void ForceUserIntoTestAndBucket(int bucketId);
    /// Places the user (first time) or applies a pending collapse (later starts), once a run.
    void Init(bool isNewUser, const Bucket* forcedBucket);
    bool ShouldUserBeInTest(bool isNewUser) const;
    const Bucket* PickRandomBucketForUser() const;
    void LoadMyData(KivoIStorageReader& reader);
    void SaveMyData(KivoIStorageWriter& writer);

  private:
    void OnTestCollapsedToBucket(const Bucket* bucket);

    Config config_;
    bool valid_ = false;
    bool initialized = false;
    bool dataLoaded = false;
    bool initialTestPlacementHappened = false;
    bool isUserInTest = false;
    const Bucket* userBucket = nullptr;
    int forcedBucketId = -1;
    bool isCollapsed = false;
    CollapseSource collapseSource = CollapseSource::NotCollapsed;
    const Bucket* collapsedBucket = nullptr;
    bool collapseForFutureUsersOnly = false;
    UserPlatforms runtimePlatform = UserPlatforms::Android;
};

#pragma once
#include <string>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/scene/DataAsset.h"

class Sprite;

/// A reward some feature unlocks for the user, possibly only until an expiry time, grouped by
/// channel so that views can ask which reward of a channel the user has now.
class TavoUnlockableReward : public DataAsset, public KivoISaveable {
    CORVANE_OBJECT(TavoUnlockableReward, DataAsset)
  public:
    static constexpr const char* EXPIRATION_TIME_KEY = "ExpirationTime";

    std::string _rewardKey;
    bool _doesExpire = false;
    bool usesServerTime = false;
    /// UTC; meaningful only when the reward expires.
    DateTime expirationTime;

    const std::string& rewardKey() const { return _rewardKey; }
    bool doesExpire() const { return _doesExpire; }
    const DateTime& expirationTimeUTC() const { return expirationTime; }
    /// Judged by the device's UTC clock, or by the trusted server time (never while it is unknown).
    bool isExpired() const;
    /// Stored as UTC; a time not marked UTC counts as local time. Nothing for a reward that never expires.
    void SetExpirationTime(const DateTime& time);

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    /// Negative when this reward ranks before the other.
    virtual int CompareTo(const TavoUnlockableReward* other) const;
    /// None: the reward belongs to no channel.
    virtual std::string rewardChannel() const { return {}; }
    virtual int rewardPriority() const { return -1; }
    virtual bool allowMultipleUnlockedRewardsInChannel() const { return true; }
};

/// A trophy, frame and banner shown with the user's avatar; one at a time.
class TavoAvatarTrophyReward : public TavoUnlockableReward {
    CORVANE_OBJECT(TavoAvatarTrophyReward, TavoUnlockableReward)
  public:
    static constexpr const char* REWARD_CHANNEL = "TavoAvatarTrophy";

    Shared<Sprite> avatarTrophy;
    Shared<Sprite> avatarTrophyFrame;
    Shared<Sprite> wonEventBackgroundBanner;
    int _rewardPriority = -1;

    std::string rewardChannel() const override { return REWARD_CHANNEL; }
    int rewardPriority() const override { return _rewardPriority; }
    bool allowMultipleUnlockedRewardsInChannel() const override { return false; }
};

/*
 * Decides when a reward has run out, keeps its expiry in UTC through saving and loading, and ranks
 * rewards by priority. For a reward that does not expire, the time is neither set, saved, loaded
 * nor compared.
 */
#include "goals/rewards/TavoUnlockableReward.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "core/time/KivoServerTimeManager.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"

REFLECT(TavoUnlockableReward) {
    r.Field("_rewardKey", &TavoUnlockableReward::_rewardKey);
    r.Field("_doesExpire", &TavoUnlockableReward::_doesExpire);
    r.Field("usesServerTime", &TavoUnlockableReward::usesServerTime);
}

REFLECT(TavoAvatarTrophyReward) {
    r.Field("avatarTrophy", &TavoAvatarTrophyReward::avatarTrophy);
    r.Field("avatarTrophyFrame", &TavoAvatarTrophyReward::avatarTrophyFrame);
    r.Field("wonEventBackgroundBanner", &TavoAvatarTrophyReward::wonEventBackgroundBanner);
    r.Field("_rewardPriority", &TavoAvatarTrophyReward::_rewardPriority);
}

bool TavoUnlockableReward::isExpired() const {
    if (!_doesExpire) return false;
    // The exact moment of expiry already counts as expired.
    if (!usesServerTime) return KivoDateTime::UtcNow() >= expirationTime;
    Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
    if (!time || !time->IsServerTimeAvailableAndTrusted()) return false;
    // The expiry is UTC, and so is the server time it is compared with: the local one, in the hour a
    // clock goes back, names two moments.
    return time->currentTimeUtc() >= expirationTime;
}

void TavoUnlockableReward::SetExpirationTime(const DateTime& time) {
    if (!_doesExpire) return;
    // A local time is converted with the device's offset: 14:00 at UTC+2 is stored as 12:00.
    expirationTime =
        time.kind() == DateTimeKind::Utc ? time : DateTime::SpecifyKind(time, DateTimeKind::Local).ToUniversalTime();
}

void TavoUnlockableReward::SaveMyData(KivoIStorageWriter& writer) {
    if (_doesExpire) writer.SetDateTime(EXPIRATION_TIME_KEY, expirationTime);
}

void TavoUnlockableReward::LoadMyData(KivoIStorageReader& reader) {
    // With no saved time the reward gets the earliest possible one and so reads as expired once a
    // usable clock is asked.
    if (_doesExpire) expirationTime = reader.GetDateTime(EXPIRATION_TIME_KEY, DateTime::MinValue);
}

int TavoUnlockableReward::CompareTo(const TavoUnlockableReward* other) const {
    if (!other) return -1;
    const int mine = rewardPriority(), theirs = other->rewardPriority();
    // A negative priority means unranked and sorts after every ranked reward; two unranked ones
    // tie.
    if (mine < 0 || theirs < 0) {
        if (mine >= 0) return -1;
        if (theirs >= 0) return 1;
        return 0;
    }
    // Both values are zero or more here, so the subtraction cannot overflow; priority 1 against 4
    // gives -3 and ranks first.
    return mine - theirs;
}

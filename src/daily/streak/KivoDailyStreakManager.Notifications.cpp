// The streak's local reminders: the plan for the coming evenings, their texts, and the badge
// pictures with the streak number drawn in.
#include <algorithm>
#include <cmath>

#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/time/KivoDateTime.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "engine/host/Files.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "goals/progression/KivoProgressionManager.h"
#include "services/notifications/KivoNotificationManager.h"

namespace {
using TextureType = DailyStreakNotificationTextureType;

// The two types that carry a drawn number. PrepareNotificationBadgeImageWithNumber gives an empty
// path for other types.
bool IsBadge(TextureType type) {
    return type == TextureType::GoldBadgeWithNumber || type == TextureType::SilverBadgeWithNumber;
}
}  // namespace

bool KivoDailyStreakManager::RegisterNotificationProvider() {
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    // A false result means that nothing was registered.
    if (!IsFeatureAvailable() || !notifications) return false;
    notifications->RegisterNotificationProvider(this);
    return true;
}

bool KivoDailyStreakManager::ShouldShowDailyStreakNotifications() {
    // Texts, manager and feature all have to be there, and a last streak day index of -1 also
    // rules reminders out.
    return KivoNotificationManager::instance() && notificationData && IsFeatureAvailable() &&
           GetLastStreakDayIndex() != -1;
}

DateTime KivoDailyStreakManager::GetNotificationTimeForDay(int32_t day) {
    // Counted from the date and not from the present moment, so repeated plans on one day give the
    // same times. Day 0 is today and may already be past; the planning loop drops such times.
    return KivoDateTime::Today()
        .AddHours(DEFAULT_NOTIFICATION_HOUR)
        .AddMinutes(DEFAULT_NOTIFICATION_MINUTE)
        .AddDays(day);
}

KivoNotification KivoDailyStreakManager::CreateNotification(int32_t requestCode, const DateTime& fireTime,
                                                            const std::string& title, const std::string& body,
                                                            const std::string& largeIconPath,
                                                            KivoNotificationUserInfo userInfo) {
    Ref<KivoNotificationManager> manager = KivoNotificationManager::instance();
    // Without a manager the small icon name is left empty and the notification is still built.
    const std::string smallIcon = manager ? manager->DefaultSmallIconName() : std::string();
    // It does not repeat, because the plan creates a separate notification for each evening.
    return KivoNotification(requestCode, -1, KivoNotificationManager::NOTIFICATION_CHANNEL_ID_DAILY_STREAK, title, body,
                            fireTime, smallIcon, largeIconPath, std::string(), 1,
                            KivoNotification::RepeatInterval::NoRepeat, std::move(userInfo));
}

KivoFormatArgs KivoDailyStreakManager::GetDataForMessageReplacementKeys(const std::vector<MessageReplacementKey>& keys,
                                                                        int32_t freezesUsed) {
    KivoFormatArgs values;
    // The values go in the order of the keys, and each key adds exactly one, even if its manager
    // is missing: the level then becomes 0 and the title empty. Leaving one out would shift the
    // values behind it into the wrong places of the text.
    for (MessageReplacementKey key : keys) {
        switch (key) {
            case MessageReplacementKey::CurrentStreak:
                values.emplace_back(int64_t(GetCurrentStreak()));
                break;
            case MessageReplacementKey::CurrentStreakPlusOne:
                // The streak is widened before the addition, so the sum cannot overflow 32 bits.
                values.emplace_back(int64_t(GetCurrentStreak()) + 1);
                break;
            case MessageReplacementKey::LongestStreak:
                values.emplace_back(int64_t(highestWinStreak));
                break;
            case MessageReplacementKey::UserLevel: {
                Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
                values.emplace_back(uint64_t(progression ? progression->GetPlayerLevel() : 0));
                break;
            }
            case MessageReplacementKey::AppName: {
                Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
                values.emplace_back(game ? game->GetAppTitle() : std::string());
                break;
            }
            case MessageReplacementKey::FreezesAvailable:
                values.emplace_back(int64_t(GetFreezesAvailable() - freezesUsed));
                break;
        }
    }
    return values;
}

void KivoDailyStreakManager::IncreaseGenericDailyStreakNotificationIndex(KivoDailyStreakNotificationData& data) {
    const int32_t length = data.GetNotificationsGroupLength(GroupId::GenericNextDay);
    ++nextGenericDailyStreakNotificationIndex;
    // The index wraps to the first text: with 5 texts, 4 is followed by 0. An empty group also
    // ends at 0.
    if (nextGenericDailyStreakNotificationIndex >= length) nextGenericDailyStreakNotificationIndex = 0;
}

// Plans the coming evenings from a snapshot of the streak. Each evening asks the data for its
// text, skips the evening if there is none, and gathers icon, tracking info and filled-in message
// into one notification. It also moves the rotation of generic texts on, at a date kept in
// lastGenericNextDayScheduled, so calling it changes the manager.
std::vector<KivoNotification> KivoDailyStreakManager::GetLocalNotificationsToSchedule() {
    std::vector<KivoNotification> notifications;
    if (!ShouldShowDailyStreakNotifications()) return notifications;
    KivoDailyStreakNotificationData& data = *notificationData;
    const int32_t streak = GetCurrentStreak();
    const int32_t freezes = GetFreezesAvailable();
    // The snapshot is stored before the loop below asks the same data object for the texts.
    data.currentStreak = streak;
    data.highestWinStreak = highestWinStreak;
    data.isAlmostPerfectWeek = IsAlmostPerfectWeek();
    data.streakFreezesAvailable = freezes;
    data.daysSinceStreakOrFreeze = GetDaysSinceLastStreakOrFreeze();

    // Several plans on one day keep the text chosen first that day.
    const DateTime now = KivoDateTime::Now();
    const bool advancedToday = ConvertDateToInt(lastGenericNextDayScheduled) == ConvertDateToInt(now);
    // If the rotation already moved today, the text in use is the one before the index. After text
    // 3 was chosen the index is 4, so a second plan steps back to 3.
    int32_t index = nextGenericDailyStreakNotificationIndex - (advancedToday ? 1 : 0);
    // Stepping back from 0 means that the index had wrapped, so the text in use is the last of the
    // group.
    if (index < 0) index = data.GetNotificationsGroupLength(GroupId::GenericNextDay) - 1;
    data.lastGenericNotificationIndex = index;

    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    const std::string title = game ? game->GetAppTitleForNotifications() : std::string();
    const bool todayWon = IsActivityLogged(now);
    // The plan covers at least 6 evenings, and more if there are many freezes: 2 freezes give 6,
    // while 7 give 8. The eighth evening is then the one on which all 7 are counted as used.
    const int32_t days = std::max(freezes + 1, 6);
    for (int32_t k = 1; k <= days; ++k) {
        // If today is won, the first reminder is for tomorrow; otherwise it is for this evening.
        const DateTime fireTime = GetNotificationTimeForDay(todayWon ? k : k - 1);
        // Today's time may have passed already. The evening is dropped but k still counts it, so
        // tomorrow stays number 2.
        if (fireTime < now) continue;
        Shared<KivoDailyStreakNotificationObject> object = data.GetNotificationDataForDay(k, todayWon);
        if (!object) continue;

        std::string icon;
        // Gold shows the number the next win would reach and silver the streak as it stands: at a
        // streak of 7 they read 8 and 7.
        if (object->GetNotificationTextureType() == TextureType::GoldBadgeWithNumber)
            icon = PrepareNotificationBadgeImageWithNumber(streak + 1, TextureType::GoldBadgeWithNumber);
        else if (object->GetNotificationTextureType() == TextureType::SilverBadgeWithNumber)
            icon = PrepareNotificationBadgeImageWithNumber(streak, TextureType::SilverBadgeWithNumber);

        KivoNotificationUserInfo info;
        info.Set(KivoDailyStreakNotificationObject::NOTIFICATION_OBJECT_NAME_KEY, object->name());
        info.Set(KivoNotificationManager::KEY_NOTIFICATION_ID, object->GetTrackingCodeInt());
        info.Set(KivoNotificationManager::KEY_NOTIFICATION_TIME_INTERVAL, k);

        const auto& keys = object->messageReplacementKeys;
        const bool countsFreezes =
            std::find(keys.begin(), keys.end(), MessageReplacementKey::FreezesAvailable) != keys.end();
        // Evening k assumes that k - 1 freezes have been used by then. With 3 available, the third
        // evening's text says 1.
        const std::string body = object->message.Get(GetDataForMessageReplacementKeys(keys, countsFreezes ? k - 1 : 0));
        notifications.push_back(
            CreateNotification(object->GetRequestCodeInt(), fireTime, title, body, icon, std::move(info)));

        // The rotation moves on only if a text of this group is really planned, and not if an
        // earlier plan today has moved it.
        if (!advancedToday && data.GetNotificationObjectsGroupId(object) == GroupId::GenericNextDay) {
            lastGenericNextDayScheduled = now;
            IncreaseGenericDailyStreakNotificationIndex(data);
        }
    }
    return notifications;
}

// ---------------------------------------------------------------- badge pictures

std::string KivoDailyStreakManager::GetNotificationPath(DailyStreakNotificationTextureType type) {
    // Only the silver badge has the uncollected folder; other types fall through to the collected
    // one.
    const char* folder = type == TextureType::SilverBadgeWithNumber ? UNCOLLECTED_PATH : COLLECTED_PATH;
    return std::string(NOTIFICATIONS_RESOURCE_PATH) + "/" + folder;
}

std::string KivoDailyStreakManager::GetBadgePath(DailyStreakNotificationTextureType type) {
    const char* file = type == TextureType::SilverBadgeWithNumber ? "/img_daily_streak_uncollected_notification"
                                                                  : "/img_daily_streak_collected_notification";
    return GetNotificationPath(type) + file;
}

std::string KivoDailyStreakManager::GetNumberPath() {
    return std::string(NOTIFICATIONS_RESOURCE_PATH) + "/" + NUMBER_RESOURCE_PATH;
}

// Makes the picture for a reminder, or reuses the last one, and returns its full path; an empty
// string means no icon. There is one file per badge type, so a gold 8 replaces the gold 7, and the
// stored key tells which number the file holds.
std::string KivoDailyStreakManager::PrepareNotificationBadgeImageWithNumber(int32_t number,
                                                                            DailyStreakNotificationTextureType type) {
    if (!IsBadge(type)) return {};
    std::string& lastKey =
        type == TextureType::GoldBadgeWithNumber ? lastSavedGoldTextureInfo : lastSavedSilverTextureInfo;
    const std::string typeName(EnumName(type));
    const std::string cacheKey = typeName + "_" + std::to_string(number);
    const std::string relative = std::string(ATTACHMENTS_FOLDER) + "/" + typeName + "_badgeWithNumber.png";
    // A picture that cannot be made costs the reminder its icon, never the reminder or the game.
    try {
        Files* files = Files::current();
        if (!files) return {};
        if (!files->CreateFolder(ATTACHMENTS_FOLDER)) {
            KivoLogger::LogError("The streak reminder pictures' folder could not be created.");
            return {};
        }
        const std::string path = files->PathOf(relative);
        // The key alone is not enough, since the file may have gone from the folder while the key
        // still matches.
        if (cacheKey == lastKey && files->Exists(relative)) return path;
        Shared<Texture> badge = Resources::TryLoad<Texture>(GetBadgePath(type));
        if (!badge) return {};
        // The size is checked before the copy is made and drawn on.
        if (badge->width() > MAX_BADGE_TEXTURE_SIZE || badge->height() > MAX_BADGE_TEXTURE_SIZE) {
            KivoLogger::LogError("Notification badge texture is too large. It should be 256x256 or smaller.");
            return {};
        }
        Shared<Texture> drawn = AddNumberToTexture(badge, number, type);
        if (!drawn) return {};
        const std::vector<uint8_t> png = drawn->EncodeToPNG();
        if (!files->Write(relative, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
            KivoLogger::LogError("The streak reminder picture could not be written.");
            return {};
        }
        // The key is stored only after the write has succeeded, so a failure on the way is tried
        // again at the next plan.
        lastKey = cacheKey;
        return path;
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
        return {};
    }
}

// Gives the left edge of each digit in badge pixels, with a separate set for each digit count and
// badge type. The sets belong with the scales in CalculateScale, so a change to one needs a look
// at the other.
std::vector<int32_t> KivoDailyStreakManager::CalculateXOffsets(int32_t number,
                                                               DailyStreakNotificationTextureType type) {
    const bool gold = type != TextureType::SilverBadgeWithNumber;
    // Negative numbers count as 0, so a minus sign is not taken for a digit.
    const std::string digits = std::to_string(std::max(number, 0));
    std::vector<int32_t> offsets;
    switch (digits.size()) {
        case 1:
            offsets = gold ? std::vector<int32_t>{68} : std::vector<int32_t>{65};
            break;
        case 2:
            offsets = gold ? std::vector<int32_t>{35, 106} : std::vector<int32_t>{25, 105};
            break;
        case 3:
            offsets = gold ? std::vector<int32_t>{28, 85, 142} : std::vector<int32_t>{17, 81, 145};
            break;
        default:
            // Four offsets are the longest set, and AddNumberToTexture stops at the shorter of
            // digits and offsets, so it does not read past the end.
            offsets = gold ? std::vector<int32_t>{36, 75, 116, 157} : std::vector<int32_t>{17, 67, 117, 167};
            break;
    }
    // A leading one is narrow: the whole number moves left a little.
    if (digits.front() == '1')
        for (int32_t& x : offsets) x -= 5;
    return offsets;
}

float KivoDailyStreakManager::CalculateScale(int32_t number, DailyStreakNotificationTextureType type) {
    const size_t count = std::to_string(std::max(number, 0)).size();
    // One and two digits share a size and longer numbers shrink to fit. Silver digits are 7
    // percent larger: three of them are drawn at about 0.765 instead of 0.715.
    const float scale = count <= 2 ? 0.91f : count == 3 ? 0.715f : 0.52f;
    return type == TextureType::SilverBadgeWithNumber ? scale * 1.07f : scale;
}

int32_t KivoDailyStreakManager::CalculateYOffset(int32_t number, DailyStreakNotificationTextureType type) {
    const size_t count = std::to_string(std::max(number, 0)).size();
    // The offset grows as the digits get smaller, so the digit counts tested here must match those
    // in CalculateScale. A silver 12 ends up at 57 + 18 = 75.
    const int32_t y = count <= 2 ? 57 : count == 3 ? 75 : 85;
    return type == TextureType::SilverBadgeWithNumber ? y + 18 : y;
}

// Copies a digit onto the badge by mapping each source pixel to a scaled position. The scales in
// use stay below 1, so neighbours may land on the same pixel and the later one wins; a scale above
// 1 would leave gaps between them.
void KivoDailyStreakManager::ApplyNumberPixelsToBadgeTexture(Texture& target, const Texture& digit, int32_t xOffset,
                                                             int32_t yOffset, float scale) {
    for (int j = 0; j < digit.height(); ++j)
        for (int i = 0; i < digit.width(); ++i) {
            const Color32 pixel = digit.GetPixel32(i, j);
            // Pixels are either copied whole or left out, with no blending: an alpha of 127 is
            // skipped and 128 is drawn.
            if (pixel.a * 2 <= 255) continue;
            // At offset 68 and scale 0.52, source columns 0, 1 and 2 go to 68, 68 and 69.
            const int x = xOffset + static_cast<int>(std::floor(static_cast<float>(i) * scale));
            const int y = yOffset + static_cast<int>(std::floor(static_cast<float>(j) * scale));
            // Parts that fall outside the badge are cut off instead of being written out of range.
            if (x < 0 || y < 0 || x >= target.width() || y >= target.height()) continue;
            target.SetPixel(x, y, pixel);
        }
}

Shared<Texture> KivoDailyStreakManager::AddNumberToTexture(const Shared<Texture>& baseTexture, int32_t number,
                                                           DailyStreakNotificationTextureType type) {
    // A negative number is refused here, because its minus sign would be looked up as a digit
    // picture.
    if (number < 0 || !baseTexture) {
        KivoLogger::LogError("Invalid texture or number.");
        return nullptr;
    }
    // The number is drawn on a copy, so the loaded badge stays blank for the next number.
    Shared<Texture> result =
        Texture::Create(baseTexture->width(), baseTexture->height(), baseTexture->format(), baseTexture->hasMipmaps());
    result->SetPixels32(baseTexture->GetPixels32());
    const std::string digits = std::to_string(number);
    const std::vector<int32_t> xs = CalculateXOffsets(number, type);
    const int32_t y = CalculateYOffset(number, type);
    const float scale = CalculateScale(number, type);
    for (size_t i = 0; i < digits.size() && i < xs.size(); ++i) {
        // The digit is a character, so it is added to the path as it is written: 7 picks the
        // picture whose name ends in 7.
        const std::string path = GetNumberPath() + digits[i];
        Shared<Texture> digit = Resources::TryLoad<Texture>(path);
        if (!digit) {
            KivoLogger::LogError("Number texture is null for path: " + path);
            break;
        }
        ApplyNumberPixelsToBadgeTexture(*result, *digit, xs[i], y, scale);
    }
    // One call after the last digit covers both the copied badge and the pixels drawn on it.
    result->Apply();
    return result;
}

/*
 * Holds the streak reminder texts in groups and picks the one, if any, for a given evening. The
 * caller first sets the streak, freeze and gap values; GetNotificationDataForDay then maps the day
 * number to a group, and a random or indexed lookup takes one text from it. A null result means no
 * text for that day, so callers must expect it. Indexed lookups in GenericNextDay also write
 * lastGenericNotificationIndex, so asking for a text can change state.
 */
#include "daily/streak/KivoDailyStreakNotificationData.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Random.h"
#include "engine/scene/Reflect.h"

REFLECT(KivoDailyStreakNotificationObject) {
    using O = KivoDailyStreakNotificationObject;
    r.Field("message", &O::message);
    r.Field("notificationTextureType", &O::notificationTextureType);
    r.Field("requestCodeId", &O::requestCodeId);
    r.Field("doUseCustomTrackingID", &O::doUseCustomTrackingID);
    r.Field("trackingCodeId", &O::trackingCodeId);
    r.Field("messageReplacementKeys", &O::messageReplacementKeys);
    r.Field("forbiddenStreakDaysToShowMessage", &O::forbiddenStreakDaysToShowMessage);
    r.Field("monthsRangeToShowMessage", &O::monthsRangeToShowMessage);
}

REFLECT(KivoDailyStreakNotificationGroup) {
    r.Field("groupId", &KivoDailyStreakNotificationGroup::groupId);
    r.Field("notificationsObjects", &KivoDailyStreakNotificationGroup::notificationsObjects);
}

REFLECT(KivoDailyStreakNotificationData) {
    r.Field("notificationData", &KivoDailyStreakNotificationData::notificationData);
    r.Check([](const KivoDailyStreakNotificationData& data, auto& problems) {
        std::vector<GroupId> seen;
        for (const auto& group : data.notificationData) {
            if (!group) continue;
            if (std::find(seen.begin(), seen.end(), group->groupId) != seen.end())
                problems.push_back("two groups with the id " + std::string(EnumName(group->groupId)));
            // A repeated id is added again, so three groups with one id report two problems.
            seen.push_back(group->groupId);
        }
    });
}

// ---------------------------------------------------------------- one text

bool KivoDailyStreakNotificationObject::IsForbidden(int32_t value) const {
    // The value is usually the current streak, but for StreakFreezesRemaining it is the number of
    // freezes left.
    return std::find(forbiddenStreakDaysToShowMessage.begin(), forbiddenStreakDaysToShowMessage.end(), value) !=
           forbiddenStreakDaysToShowMessage.end();
}

// The list names single months, not a start and an end: 12 and 1 allow December and January only.
bool KivoDailyStreakNotificationObject::IsAllowedInMonth(int32_t month) const {
    return monthsRangeToShowMessage.empty() ||
           std::find(monthsRangeToShowMessage.begin(), monthsRangeToShowMessage.end(), month) !=
               monthsRangeToShowMessage.end();
}

// ---------------------------------------------------------------- one group

Shared<KivoDailyStreakNotificationObject> KivoDailyStreakNotificationGroup::GetRandomNotificationObject(
    std::optional<int32_t> forbiddenValue) {
    std::vector<Shared<KivoDailyStreakNotificationObject>> allowed;
    // Filtering comes before the draw, so each permitted text has the same chance; null entries
    // are skipped.
    for (const auto& object : notificationsObjects)
        if (object && !(forbiddenValue && object->IsForbidden(*forbiddenValue))) allowed.push_back(object);
    if (allowed.empty()) {
        // In this message -1 stands for no forbidden value given.
        KivoLogger::LogErrorFormat("Couldn't find a valid notification object for group: {0} and forbidden value: {1}",
                                   groupId, forbiddenValue.value_or(-1));
        return nullptr;
    }
    return allowed[static_cast<size_t>(Random::shared().Range(0, static_cast<int>(allowed.size())))];
}

Shared<KivoDailyStreakNotificationObject> KivoDailyStreakNotificationGroup::GetNotificationObjectByIndex(
    int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(notificationsObjects.size())) return nullptr;
    return notificationsObjects[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------- the asset

void KivoDailyStreakNotificationData::OnLoaded() { BuildGroups(); }

void KivoDailyStreakNotificationData::BuildGroups() {
    // The map is filled once, on load or at the first lookup if that comes sooner. Groups added to
    // the list afterwards are not picked up.
    if (groupsBuilt_) return;
    groupsBuilt_ = true;
    for (const auto& group : notificationData) {
        if (!group) continue;
        // The content check reports a repeated id; the first group of an id is the one used.
        notificationsGroups.try_emplace(group->groupId, group);
    }
}

// The returned pointer is not owning; the map keeps the group alive.
KivoDailyStreakNotificationGroup* KivoDailyStreakNotificationData::Group(GroupId group) {
    BuildGroups();
    auto it = notificationsGroups.find(group);
    if (it == notificationsGroups.end() || !it->second) {
        KivoLogger::LogErrorFormat("Group {0} not found in notification data.", group);
        return nullptr;
    }
    return it->second.get();
}

void KivoDailyStreakNotificationData::SetLastGenericNotificationIndex(int32_t index) {
    // With an empty or absent group the length is 0 and this stores -1, which the indexed lookup
    // answers with null.
    lastGenericNotificationIndex = index < 0 ? GetNotificationsGroupLength(GroupId::GenericNextDay) - 1 : index;
}

int32_t KivoDailyStreakNotificationData::GetNotificationsGroupLength(GroupId group) {
    BuildGroups();
    auto it = notificationsGroups.find(group);
    if (it == notificationsGroups.end() || !it->second) return 0;
    return static_cast<int32_t>(it->second->notificationsObjects.size());
}

GroupId KivoDailyStreakNotificationData::GetNotificationObjectsGroupId(
    const Shared<KivoDailyStreakNotificationObject>& object) {
    BuildGroups();
    if (!object) return GroupId::None;
    // Matches by identity, not by content. An object listed in two groups yields the one with the
    // lower GroupId, as the map is ordered by id.
    for (const auto& [id, group] : notificationsGroups) {
        if (!group) continue;
        for (const auto& candidate : group->notificationsObjects)
            if (candidate.get() == object.get()) return id;
    }
    return GroupId::None;
}

int32_t KivoDailyStreakNotificationData::GetTotalDaysInCurrentMonth() {
    const DateTime today = KivoDateTime::Today();
    return DateTime::DaysInMonth(today.year(), today.month());
}

bool KivoDailyStreakNotificationData::IsTomorrowLastDayOfMonth() {
    // Month and year come from tomorrow, so a month's end works: on 29 April tomorrow is 30 of 30,
    // true; on 30 April it is 1 of 31, false.
    const DateTime tomorrow = KivoDateTime::Today().AddDays(1);
    return tomorrow.day() == DateTime::DaysInMonth(tomorrow.year(), tomorrow.month());
}

// With d = 0 and two freezes, day 1 gives the streak text, day 2 a freeze text with 1 left, day 3
// the empty-freezes text, day 4 the text for a lost streak, and day 5 entry 2 of
// DaysAfterLosingStreak.
Shared<KivoDailyStreakNotificationObject> KivoDailyStreakNotificationData::GetNotificationDataForDay(
    int32_t notificationDay, bool wasTodayPlayed) {
    const int32_t k = notificationDay;
    // The missed days before today that no freeze covered; 0 while the streak is alive.
    const int32_t d = daysSinceStreakOrFreeze - (wasTodayPlayed ? 0 : 1);
    const int32_t f = streakFreezesAvailable;
    if (k == 1 && d == 0) return GetFirstStreakNotificationMessage();
    if (k <= d) return nullptr;
    // On day k, k - 1 freezes will have been spent.
    if (f >= 1 && k <= f + 1) return GetStreakFreezeMessage(f - k + 1, k - 1);
    if (k == f + 2) return GetRandomMessageFromNotificationsGroup(GroupId::OneDayAfterLosingStreak);
    // Without freezes day 3 takes entry 0. An index below 0 or past the last entry gives null, so
    // reminders stop when the texts run out.
    return GetMessageFromNotificationsGroupByIndex(GroupId::DaysAfterLosingStreak, k - 3);
}

// The first matching test wins, so the order sets the priority. A chosen group with no usable text
// gives null; later tests are not tried.
Shared<KivoDailyStreakNotificationObject> KivoDailyStreakNotificationData::GetFirstStreakNotificationMessage() {
    const int32_t s = currentStreak;
    if (s < 1) return nullptr;
    // Tested one short of the goal, because a win tomorrow would make 100.
    if (s == 99) return GetRandomMessageFromNotificationsGroup(GroupId::Milestone_100);
    // In a 30-day month this needs a streak of 29 on the 29th.
    if (s == GetTotalDaysInCurrentMonth() - 1 && IsTomorrowLastDayOfMonth())
        return GetRandomMessageFromNotificationsGroup(GroupId::Milestone_30);
    if (s == 6) return GetRandomMessageFromNotificationsGroup(GroupId::Milestone_7);
    // This looks at the calendar day, whatever the streak is.
    if (KivoDateTime::Today().day() == 14) return GetRandomMessageFromNotificationsGroup(GroupId::Milestone_15);
    if (isAlmostPerfectWeek) return GetRandomMessageFromNotificationsGroup(GroupId::MilestoneAlmostPerfectWeek);
    if (s == highestWinStreak - 1) return GetRandomMessageFromNotificationsGroup(GroupId::MilestoneLongestStreak);
    if (s == 10) return GetRandomMessageFromNotificationsGroup(GroupId::Milestone_10);
    return GetMessageFromNotificationsGroupByIndex(GroupId::GenericNextDay, lastGenericNotificationIndex);
}

Shared<KivoDailyStreakNotificationObject> KivoDailyStreakNotificationData::GetStreakFreezeMessage(
    int32_t freezesRemaining, int32_t freezesUsed) {
    if (freezesRemaining == 0) return GetRandomMessageFromNotificationsGroup(GroupId::StreakFreezesEmpty);
    const int32_t size = GetNotificationsGroupLength(GroupId::StreakFreezesRemaining);
    if (size <= 0) {
        // Called only for its error log when the group is absent; a group that exists but is empty
        // returns null silently.
        Group(GroupId::StreakFreezesRemaining);
        return nullptr;
    }
    // Cycles through the texts: with 3 of them, 1, 2, 3 and 4 freezes used give 0, 1, 2 and 0.
    // Adding size handles 0 used, where the remainder is -1 and the index becomes 2.
    const int32_t index = ((freezesUsed - 1) % size + size) % size;
    return GetMessageFromNotificationsGroupByIndex(GroupId::StreakFreezesRemaining, index, freezesRemaining);
}

Shared<KivoDailyStreakNotificationObject> KivoDailyStreakNotificationData::GetRandomMessageFromNotificationsGroup(
    GroupId group, std::optional<int32_t> forbiddenValue) {
    KivoDailyStreakNotificationGroup* found = Group(group);
    if (!found) return nullptr;
    return found->GetRandomNotificationObject(forbiddenValue.value_or(currentStreak));
}

Shared<KivoDailyStreakNotificationObject> KivoDailyStreakNotificationData::GetMessageFromNotificationsGroupByIndex(
    GroupId group, int32_t index, std::optional<int32_t> forbiddenValue) {
    KivoDailyStreakNotificationGroup* found = Group(group);
    if (!found) return nullptr;
    const int32_t size = static_cast<int32_t>(found->notificationsObjects.size());
    // Only the search wraps; a start index outside the group is refused.
    if (index < 0 || index >= size) return nullptr;
    const int32_t forbidden = forbiddenValue.value_or(currentStreak);
    const int32_t month = KivoDateTime::Today().month();
    for (int32_t step = 0; step < size; ++step) {
        const int32_t i = (index + step) % size;
        const Shared<KivoDailyStreakNotificationObject>& object = found->notificationsObjects[static_cast<size_t>(i)];
        if (!object || object->IsForbidden(forbidden) || !object->IsAllowedInMonth(month)) continue;
        // Stores where the search ended, not where it began: from 3 in a group of 4, if text 3 is
        // barred and text 0 allowed, 0 is kept.
        if (group == GroupId::GenericNextDay) lastGenericNotificationIndex = i;
        return object;
    }
    return nullptr;
}

Shared<KivoDailyStreakNotificationObject> KivoDailyStreakNotificationData::GetNextGenericMessage() {
    // The stored index is itself the first candidate, so repeated calls return the same text while
    // it stays allowed.
    return GetMessageFromNotificationsGroupByIndex(GroupId::GenericNextDay, lastGenericNotificationIndex);
}

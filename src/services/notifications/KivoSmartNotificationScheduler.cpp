/*
 * Chooses which notifications go out on which day and minute, steered by how the user reacted
 * before. Reactions and play time raise tag priorities and slot counters in the history archive;
 * the priorities fade at app start and resume. A scheduling run passes some notifications straight
 * through, sorts the others by tag priority, then fills today and the following days in turn from
 * one shrinking work list. For each place SelectNext picks the notification, and the slot comes
 * from RollSlot or, for today, from the clock. The history has to be loaded before any of this.
 */
#include "services/notifications/KivoSmartNotificationScheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Parse.h"
#include "engine/base/Random.h"
#include "services/notifications/KivoNotificationManager.h"

namespace {
using Slot = KivoSmartNotificationTimeslotDefinition;
using Item = KivoSmartNotificationItem;
// Priorities, and distances in hours, that differ by no more than this count as equal.
constexpr float CLOSE = 0.01f;

int MinuteOfDay(const DateTime& time) { return time.hour() * 60 + time.minute(); }

/// Hour and minute inside the window; a window across midnight holds nothing.
bool WindowHolds(const Slot& slot, const DateTime& time) {
    const int minute = MinuteOfDay(time);
    return minute >= slot.startTime.GetTotalMinutes() && minute <= slot.endTime.GetTotalMinutes();
}

// Compares calendar days, not spans: 23:59 and 00:01 two minutes later are different days. Neither
// side is converted to the other's clock.
bool SameDate(const DateTime& a, const DateTime& b) { return a.date().ticks() == b.date().ticks(); }

int64_t TypeDate(const KivoSmartNotificationTagData& data,
                 KivoSmartNotificationHistoryArchive::PriorityBoostType type) {
    // Any type but Engagement shares the open-notification date; SetTypeDate splits the same way
    // and must stay in step.
    return type == KivoSmartNotificationHistoryArchive::PriorityBoostType::Engagement
               ? data.lastTimeIncrementedByEngagement
               : data.lastTimeIncrementedByOpenNotification;
}

void SetTypeDate(KivoSmartNotificationTagData& data, KivoSmartNotificationHistoryArchive::PriorityBoostType type,
                 int64_t value) {
    if (type == KivoSmartNotificationHistoryArchive::PriorityBoostType::Engagement)
        data.lastTimeIncrementedByEngagement = value;
    else
        data.lastTimeIncrementedByOpenNotification = value;
}

}  // namespace

KivoSmartNotificationScheduler::KivoSmartNotificationScheduler(
    Shared<KivoSmartNotificationSystemConfiguration> configuration_,
    std::function<void(const KivoNotification&)> scheduleToDeviceAction_)
    : configuration(std::move(configuration_)), scheduleToDeviceAction(std::move(scheduleToDeviceAction_)) {}

KivoSmartNotificationScheduler* KivoSmartNotificationScheduler::instance() {
    Ref<KivoNotificationManager> manager = KivoNotificationManager::instance();
    return manager ? manager->smartNotificationsScheduler.get() : nullptr;
}

bool KivoSmartNotificationScheduler::Static_IsCapabilityEnabled() {
    KivoSmartNotificationScheduler* scheduler = instance();
    return scheduler && scheduler->isSmartNotificationCapabilityEnabled();
}

KivoSmartNotificationHistoryArchive& KivoSmartNotificationScheduler::History() {
    // Created on first use, so loading, saving and counting need no setup step.
    if (!archive) archive = std::make_unique<KivoSmartNotificationHistoryArchive>();
    return *archive;
}

Random& KivoSmartNotificationScheduler::Draws() { return random ? *random : Random::shared(); }

// ---- saving and the app's life

void KivoSmartNotificationScheduler::LoadMyData(KivoIStorageReader& reader) {
    reader.LoadMyDataWithPrefix(History(), KEY_SMART_NOTIFICATION_ARCHIVE_PREFIX);
}

void KivoSmartNotificationScheduler::SaveMyData(KivoIStorageWriter& writer) {
    writer.SaveMyDataWithPrefix(History(), KEY_SMART_NOTIFICATION_ARCHIVE_PREFIX);
}

// Adds no parameter; the start call serves as the first resume, which opens the play session and
// lets priorities fade.
void KivoSmartNotificationScheduler::AddOnStartParameters(std::map<std::string, std::string>&) { OnAppResume(); }

void KivoSmartNotificationScheduler::OnAppResume() {
    playtimeStart = KivoDateTime::Now();
    DecayHistory(playtimeStart);
}

void KivoSmartNotificationScheduler::OnAppPause() {
    BoostPlayTime(playtimeStart, KivoDateTime::Now());
    // Marks that no session is open. A quit after a pause then reaches BoostPlayTime with MinValue
    // and does not count the session twice.
    playtimeStart = DateTime::MinValue;
}

void KivoSmartNotificationScheduler::OnAppQuit() { OnAppPause(); }

// ---- history

void KivoSmartNotificationScheduler::CleanHistory(const DateTime& today) {
    // A day exactly 28 days back is kept: on 29 March, 1 March stays and the day before it goes. A
    // slot whose days are all gone keeps its empty entry.
    const DateTime oldest = today.date().AddDays(-28);
    for (KivoSmartNotificationTimeslotData& slot : History().historyData.timeHistory)
        std::erase_if(slot.perDayData, [&](const KivoSmartNotificationPerDayData& day) {
            return DateTime::FromBinary(day.rawDate).date() < oldest;
        });
}

// Lowers each tag that had neither a reaction nor a decay for dayDecay days, by one step per call
// however long the pause was. With dayDecay 3, modDecay 1 and a modifier of 2.5, four quiet days
// give 1.5, and so do ten.
void KivoSmartNotificationScheduler::DecayHistory(const DateTime& now) {
    if (!configuration) return;
    for (const KivoSmartNotificationTagDefinition& definition : configuration->smartTags) {
        KivoSmartNotificationTagData* data = History().FindTag(definition.tag);
        if (!data) continue;
        // Zero stands for never and must lose to every real time, so the comparator deals with it
        // before decoding the values and comparing them as date-times.
        const int64_t latest = std::max(
            {data->lastTimeIncrementedByEngagement, data->lastTimeIncrementedByOpenNotification, data->lastTimeDecayed},
            [](int64_t a, int64_t b) {
                if (a == 0) return b != 0;
                if (b == 0) return false;
                return DateTime::FromBinary(a) < DateTime::FromBinary(b);
            });
        if (latest == 0) continue;
        if ((now - DateTime::FromBinary(latest)).totalDays() < definition.dayDecay) continue;
        data->priorityModifer = std::max(0.0f, data->priorityModifer - definition.modDecay);
        // Starts the next waiting period; without it each further resume would take off another
        // step.
        data->lastTimeDecayed = now.ToBinary();
    }
}

// Adds a reaction at most once per type and calendar day, so an open and an engagement on one day
// both count, but two opens do not. A tag without history gets its entry here.
void KivoSmartNotificationScheduler::BoostTag(KivoSmartNotificationTag tag, BoostType type, float amount,
                                              const DateTime& now) {
    KivoSmartNotificationTagData* data = History().FindTag(tag);
    if (!data) {
        KivoSmartNotificationTagData created;
        created.tag = tag;
        created.priorityModifer = amount;
        SetTypeDate(created, type, now.ToBinary());
        History().historyData.tagHistory.push_back(created);
        return;
    }
    const int64_t last = TypeDate(*data, type);
    if (last != 0 && SameDate(DateTime::FromBinary(last), now)) return;
    // At a modifier of 7, an amount of 2 stops at the maximum of 8. The date below is renewed even
    // at the maximum, which holds off decay.
    data->priorityModifer = std::min(KivoSmartNotificationSystemConfiguration::MAXIMUM_TAG_PRIORITY_MODIFIER,
                                     data->priorityModifer + amount);
    SetTypeDate(*data, type, now.ToBinary());
}

void KivoSmartNotificationScheduler::IncrementHistoryForTag(KivoSmartNotificationTag tag) {
    const KivoSmartNotificationTagDefinition* definition =
        configuration ? configuration->GetTagDefinition(tag) : nullptr;
    if (!definition) return;
    BoostTag(tag, BoostType::Engagement, definition->modEngage, KivoDateTime::Now());
}

// Follows the notification's id from text to code, item, tag and definition; a gap at any step
// leaves the history untouched.
void KivoSmartNotificationScheduler::IncrementHistoryForNotificationData(
    const std::map<std::string, std::string>& userInfo) {
    auto it = userInfo.find(KivoNotificationManager::KEY_NOTIFICATION_ID);
    if (it == userInfo.end() || !configuration) return;
    std::optional<int> code = ParseInt(it->second);
    if (!code) return;
    const Item* item = configuration->GetItemForRequestCode(*code);
    const KivoSmartNotificationTagDefinition* definition = item ? configuration->GetTagDefinition(item->tag) : nullptr;
    if (!definition) return;
    BoostTag(item->tag, BoostType::OpenNotification, definition->modNotify, KivoDateTime::Now());
}

int KivoSmartNotificationScheduler::SlotIndexOf(const DateTime& time) const {
    if (!configuration) return -1;
    const auto& slots = configuration->timeSchedule.timeslots;
    // Compares the exact time with both ends included. Where one slot ends and another starts at
    // 12:00, 12:00:00 goes to the one listed first. Seconds count here, unlike in WindowHolds:
    // 12:00:30 is past a slot ending at 12:00.
    const TimeSpan ofDay = time.timeOfDay();
    for (size_t i = 0; i < slots.size(); ++i) {
        const TimeSpan start = TimeSpan::FromMinutes(slots[i].startTime.GetTotalMinutes());
        const TimeSpan end = TimeSpan::FromMinutes(slots[i].endTime.GetTotalMinutes());
        if (start <= ofDay && ofDay <= end) return int(i);
    }
    return -1;
}

void KivoSmartNotificationScheduler::BoostSlot(BoostType type, const Slot& slot, const DateTime& now) {
    KivoSmartNotificationTimeslotData& history = History().FindOrAddSlot(slot.id);
    auto day = std::find_if(history.perDayData.begin(), history.perDayData.end(),
                            [&](const auto& d) { return SameDate(DateTime::FromBinary(d.rawDate), now); });
    if (day == history.perDayData.end()) {
        history.perDayData.push_back({now.ToBinary(), 0, 0});
        // Adding may have moved the entries, so the iterator is taken anew.
        day = history.perDayData.end() - 1;
    }
    if (type == BoostType::PlayTime) ++day->modLaunchCounter;
    if (type == BoostType::OpenNotification) ++day->modOpenNotificationCounter;
}

void KivoSmartNotificationScheduler::IncrementHistoryForTimeslot(BoostType type, const DateTime& time) {
    const int index = SlotIndexOf(time);
    // A missing configuration also ends here, since SlotIndexOf answers -1 for it. Below, the
    // given time picks the slot, but the count is booked on the current day.
    if (index < 0) return;
    BoostSlot(type, configuration->timeSchedule.timeslots[size_t(index)], KivoDateTime::Now());
}

void KivoSmartNotificationScheduler::BoostPlayTime(const DateTime& start, const DateTime& end) {
    if (start == DateTime::MinValue || end == DateTime::MinValue || !configuration) return;
    const auto& slots = configuration->timeSchedule.timeslots;
    if (slots.empty()) return;
    const int startIndex = std::max(0, SlotIndexOf(start));
    const int endFound = SlotIndexOf(end);
    const int endIndex = endFound < 0 ? int(slots.size()) - 1 : endFound + 1;
    if (endIndex < startIndex) return;
    // Read once, so that all slots of the session are booked on the same day even if midnight
    // passes during the loop.
    const DateTime now = KivoDateTime::Now();
    for (int i = startIndex; i <= endIndex && i < int(slots.size()); ++i)
        BoostSlot(BoostType::PlayTime, slots[size_t(i)], now);
}

// ---- priorities

float KivoSmartNotificationScheduler::ItemPriority(const KivoNotification& notification) {
    // Base rank plus what was learned: normal 1 with a modifier of 2.5 gives 3.5. An unknown code
    // or a tag without a definition ranks at 0.
    const Item* item = configuration ? configuration->GetItemForRequestCode(notification.requestCode) : nullptr;
    const KivoSmartNotificationTagDefinition* definition = item ? configuration->GetTagDefinition(item->tag) : nullptr;
    if (!definition) return 0;
    const KivoSmartNotificationTagData* data = History().FindTag(item->tag);
    return definition->normal + (data ? data->priorityModifer : 0.0f);
}

// Turns the stored day counts into a bonus per slot id. The three slots with the most opens get 3
// each; by launches, ranks one to three get 2 and ranks four to six get 1, so a slot leading both
// lists gets 5. A count of zero earns nothing whatever its rank, and slots without a bonus are
// absent from the map.
std::map<int32_t, float> KivoSmartNotificationScheduler::SlotModifiers() {
    struct Totals {
        int32_t slotId;
        int opens = 0, launches = 0;
    };
    std::vector<Totals> totals;
    for (const KivoSmartNotificationTimeslotData& slot : History().historyData.timeHistory) {
        Totals t{slot.slotId};
        for (const auto& day : slot.perDayData) {
            t.opens += day.modOpenNotificationCounter;
            t.launches += day.modLaunchCounter;
        }
        totals.push_back(t);
    }
    std::vector<Totals> byOpens = totals, byLaunches = totals;
    std::stable_sort(byOpens.begin(), byOpens.end(),
                     [](const Totals& a, const Totals& b) { return a.opens > b.opens; });
    std::stable_sort(byLaunches.begin(), byLaunches.end(),
                     [](const Totals& a, const Totals& b) { return a.launches > b.launches; });
    std::map<int32_t, float> modifiers;
    for (size_t i = 0; i < byOpens.size(); ++i)
        if (byOpens[i].opens > 0 && i < 3)
            modifiers[byOpens[i].slotId] +=
                KivoSmartNotificationSystemConfiguration::ADDITIONAL_PRIORITY_HIGHEST_OPEN_TIMESLOT;
    for (size_t i = 0; i < byLaunches.size(); ++i) {
        if (byLaunches[i].launches <= 0) continue;
        if (i < 3)
            modifiers[byLaunches[i].slotId] +=
                KivoSmartNotificationSystemConfiguration::ADDITIONAL_PRIORITY_HIGHEST_PLAY_TIMESLOT;
        else if (i < 6)
            modifiers[byLaunches[i].slotId] +=
                KivoSmartNotificationSystemConfiguration::ADDITIONAL_PRIORITY_SECOND_PLAY_TIMESLOT;
    }
    return modifiers;
}

float KivoSmartNotificationScheduler::SlotPriority(const Slot& slot, const DayPlan& day,
                                                   const std::map<int32_t, float>& modifiers) {
    auto it = modifiers.find(slot.id);
    const float modifier = it == modifiers.end() ? 0.0f : it->second;
    // Tomorrow's slot that holds the game's boot time gets 1 in place of its weekday or weekend
    // value, not on top of it: with a modifier of 3 it scores 4.
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    if (day.offset == 1 && game && WindowHolds(slot, game->gameBootDateTime))
        return modifier + KivoSmartNotificationSystemConfiguration::ADDITIONAL_PRIORITY_IN_24_HOURS;
    const DayOfWeek weekday = day.date.dayOfWeek();
    const bool weekend = weekday == DayOfWeek::Saturday || weekday == DayOfWeek::Sunday;
    return modifier + (weekend ? slot.weekend : slot.weekday);
}

// ---- scheduling

void KivoSmartNotificationScheduler::ScheduleNotificationsFromAvailable(const std::vector<KivoNotification>& available,
                                                                        std::vector<KivoNotification>& scheduled) {
    // Cleared before available is read, so the two must not be the same vector. Without a
    // configuration the result stays empty and nothing reaches the device.
    scheduled.clear();
    if (!configuration) return;
    const DateTime now = KivoDateTime::Now();
    const DateTime today = KivoDateTime::Today();
    // Old days have to go before ScheduleDay has SlotModifiers add them up.
    CleanHistory(today);
    std::vector<KivoNotification> work;
    for (const KivoNotification& n : available) {
        const Item* item = configuration->GetItemForRequestCode(n.requestCode);
        // Badges, codes the configuration does not know and items set to Ignore keep their own
        // fire date and use up no day's limit.
        if (n.IsBadgeNotification() || !item || item->date == Item::DateSetting::Ignore) {
            if (scheduleToDeviceAction) scheduleToDeviceAction(n);
            scheduled.push_back(n);
            continue;
        }
        work.push_back(n);
    }
    // SelectNext depends on this falling order, as it stops at the first drop in priority. Equal
    // ones keep the order in which they came.
    std::stable_sort(work.begin(), work.end(), [this](const KivoNotification& a, const KivoNotification& b) {
        return ItemPriority(a) > ItemPriority(b);
    });
    const KivoSmartNotificationScheduleDefinition& schedule = configuration->timeSchedule;
    const int minute = MinuteOfDay(now);
    // With limits at 12:00 and 18:00, 11:30 uses the double definition, 15:00 the single one, and
    // 19:00 skips today. A time in the limit's own minute still falls under it.
    const KivoSmartNotificationDayDefinition* dayZero = nullptr;
    if (minute <= schedule.dayZeroDoubleTimeLimit.GetTotalMinutes())
        dayZero = &schedule.dayZeroDoubleDefinition;
    else if (minute <= schedule.dayZeroSingleTimeLimit.GetTotalMinutes())
        dayZero = &schedule.dayZeroSingleDefinition;
    // Today goes first: what it places leaves work and is no longer there for later days.
    if (dayZero) ScheduleDay({dayZero, now, 0}, now, work, scheduled);
    for (size_t n = 1; n <= schedule.days.size(); ++n)
        ScheduleDay({&schedule.days[n - 1], today.AddDays(double(n)), int(n)}, now, work, scheduled);
}

void KivoSmartNotificationScheduler::ScheduleDay(const DayPlan& day, const DateTime& now,
                                                 std::vector<KivoNotification>& work,
                                                 std::vector<KivoNotification>& scheduled) {
    // The loop below places one before it tests the limit, so a limit of zero must be caught here.
    if (day.definition->notificationLimit <= 0) return;
    std::vector<const Slot*> usedSlots;
    std::set<KivoSmartNotificationTag> usedTags;
    const std::map<int32_t, float> modifiers = SlotModifiers();
    const auto& slots = configuration->timeSchedule.timeslots;
    do {
        const int next = SelectNext(day, work, usedTags);
        if (next < 0) return;
        const Slot* slot = nullptr;
        if (day.offset >= 1) {
            slot = RollSlot(day, usedSlots, modifiers);
        } else {
            // From 10:15 with an offset of 2, the first placement looks for a slot holding 12:15,
            // the second for one holding 14:15.
            const DateTime at =
                now.AddHours(double(configuration->timeSchedule.dayZeroHourOffset) * double(usedSlots.size() + 1));
            for (const Slot& candidate : slots)
                if (WindowHolds(candidate, at)) {
                    slot = &candidate;
                    break;
                }
        }
        // Without a slot the day ends, and the selected notification stays in work for a later
        // day.
        if (!slot) return;
        KivoNotification chosen = work[size_t(next)];
        const int length = std::abs(slot->endTime.GetTotalMinutes() - slot->startTime.GetTotalMinutes());
        DateTime fire = day.date.date().AddMinutes(slot->startTime.GetTotalMinutes());
        // Range leaves out its upper bound, so the added 1 lets the last minute be drawn: 18:00 to
        // 20:00 gives 0 to 120 minutes.
        if (length > 0) fire = fire.AddMinutes(Draws().Range(0, length + 1));
        chosen.fireDate = fire;
        if (scheduleToDeviceAction) scheduleToDeviceAction(chosen);
        scheduled.push_back(chosen);
        // The item is not null here, as SelectNext returns only entries that have an item and a
        // definition. Its tag is now closed for the rest of this day.
        usedTags.insert(configuration->GetItemForRequestCode(chosen.requestCode)->tag);
        usedSlots.push_back(slot);
        work.erase(work.begin() + next);
    } while (int(usedSlots.size()) < day.definition->notificationLimit);
}

// Returns a position in work, or -1 when nothing fits the day. Only the leading group of equal
// priority competes, first by modPriority, then by a draw. With priorities 3, 3, 2 and modPriority
// 0, 1, 5 the second wins, as the third never enters.
int KivoSmartNotificationScheduler::SelectNext(const DayPlan& day, const std::vector<KivoNotification>& work,
                                               const std::set<KivoSmartNotificationTag>& usedTags) {
    std::vector<int> candidates;
    float previous = 0;
    for (size_t i = 0; i < work.size(); ++i) {
        const KivoNotification& n = work[i];
        const Item* item = configuration->GetItemForRequestCode(n.requestCode);
        const KivoSmartNotificationTagDefinition* definition =
            item ? configuration->GetTagDefinition(item->tag) : nullptr;
        if (!definition || usedTags.contains(item->tag)) continue;
        // The day a reminder set for a moment falls on is the device's day then.
        const DateTime fire = n.fireDate.kind() == DateTimeKind::Utc ? n.fireDate.ToLocalTime() : n.fireDate;
        // For a fire date of 10 May, Same allows that day only, Max that day or earlier, Min that
        // day or later. Any passes all three.
        if (item->date == Item::DateSetting::Same && !SameDate(day.date, fire)) continue;
        if (item->date == Item::DateSetting::Max && day.date.date() > fire.date()) continue;
        if (item->date == Item::DateSetting::Min && day.date.date() < fire.date()) continue;
        if (day.offset == 0 && !definition->dayZero) continue;
        const float priority = ItemPriority(n);
        // Entries filtered out above play no part, so the leading group is that of the entries
        // usable on this day. Each is compared with the candidate before it, not with the first.
        if (!candidates.empty() && std::fabs(priority - previous) > CLOSE) break;
        candidates.push_back(int(i));
        previous = priority;
    }
    if (candidates.empty()) return -1;
    float best = -std::numeric_limits<float>::infinity();
    for (int i : candidates)
        best = std::max(best, configuration->GetItemForRequestCode(work[size_t(i)].requestCode)->modPriority);
    std::erase_if(candidates, [&](int i) {
        return configuration->GetItemForRequestCode(work[size_t(i)].requestCode)->modPriority != best;
    });
    return candidates[size_t(Draws().Range(0, int(candidates.size())))];
}

// Takes the group of best priority among slots far enough from the used ones, keeps those farthest
// from any used start, and draws among them. Null when no slot remains, which ends the day in
// ScheduleDay.
const Slot* KivoSmartNotificationScheduler::RollSlot(const DayPlan& day, const std::vector<const Slot*>& used,
                                                     const std::map<int32_t, float>& modifiers) {
    std::vector<std::pair<const Slot*, float>> ranked;
    for (const Slot& slot : configuration->timeSchedule.timeslots)
        ranked.push_back({&slot, SlotPriority(slot, day, modifiers)});
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<const Slot*> candidates;
    float previous = 0;
    for (const auto& [slot, priority] : ranked) {
        // Start times decide, not window ends: with 10:00 used, 11:30 is out and 12:00 is allowed.
        // A used slot is 0 minutes from itself, so it cannot come up again that day.
        const bool tooClose = std::any_of(used.begin(), used.end(), [slot](const Slot* u) {
            return std::abs(u->startTime.GetTotalMinutes() - slot->startTime.GetTotalMinutes()) < 120;
        });
        if (tooClose) continue;
        if (!candidates.empty() && std::fabs(priority - previous) > CLOSE) break;
        candidates.push_back(slot);
        previous = priority;
    }
    if (candidates.empty()) return nullptr;
    std::vector<const Slot*> best;
    float bestDistance = -1;
    for (const Slot* candidate : candidates) {
        const int start = candidate->startTime.GetTotalMinutes();
        // The extreme values mean no used slot on that side. With 10:00 and 20:00 used, 14:00 and
        // 16:00 both score 4 hours and 13:00 scores 3.
        int below = std::numeric_limits<int>::min(), above = std::numeric_limits<int>::max();
        for (const Slot* u : used) {
            const int other = u->startTime.GetTotalMinutes();
            if (other <= start) below = std::max(below, other);
            if (other > start) above = std::min(above, other);
        }
        float distance = std::numeric_limits<float>::infinity();
        if (below != std::numeric_limits<int>::min()) distance = std::min(distance, float(start - below) / 60.0f);
        if (above != std::numeric_limits<int>::max()) distance = std::min(distance, float(above - start) / 60.0f);
        // With no slot used yet, each distance is infinite. Infinity minus infinity is not a
        // number and fails the CLOSE test, so the isinf check is what keeps all candidates in the
        // draw.
        if (best.empty() || distance > bestDistance + CLOSE) {
            best = {candidate};
            bestDistance = distance;
        } else if (std::fabs(distance - bestDistance) <= CLOSE || (std::isinf(distance) && std::isinf(bestDistance))) {
            best.push_back(candidate);
        }
    }
    return best[size_t(Draws().Range(0, int(best.size())))];
}

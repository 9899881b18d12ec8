/*
 * Registers the configuration's fields by name for reflection and answers the scheduler's two
 * lookups. A request code leads to an item, the item's tag leads to a tag definition, and either
 * step may come back null. The code index is built on the first lookup and then kept, so the items
 * must be complete before that and stay unchanged.
 */
#include "services/notifications/KivoSmartNotificationConfiguration.h"

REFLECT_STRUCT(KivoSmartNotificationItem) {
    r.Field("tag", &KivoSmartNotificationItem::tag);
    r.Field("id", &KivoSmartNotificationItem::id);
    r.Field("date", &KivoSmartNotificationItem::date);
    // Compared only among items whose tag priorities are practically equal; the highest value then
    // wins.
    r.Field("modPriority", &KivoSmartNotificationItem::modPriority);
}

REFLECT_STRUCT(KivoSmartNotificationCollectionDefinition) {
    r.Field("items", &KivoSmartNotificationCollectionDefinition::items);
}

REFLECT_STRUCT(KivoSmartNotificationTagDefinition) {
    r.Field("tag", &KivoSmartNotificationTagDefinition::tag);
    r.Field("normal", &KivoSmartNotificationTagDefinition::normal);
    r.Field("modEngage", &KivoSmartNotificationTagDefinition::modEngage);
    r.Field("modNotify", &KivoSmartNotificationTagDefinition::modNotify);
    // Days without a reaction or a decay before modDecay is taken off the tag's learned priority.
    r.Field("dayDecay", &KivoSmartNotificationTagDefinition::dayDecay);
    r.Field("modDecay", &KivoSmartNotificationTagDefinition::modDecay);
    r.Field("dayZero", &KivoSmartNotificationTagDefinition::dayZero);
}

REFLECT_STRUCT(KivoSmartNotificationTimeOnly) {
    r.Field("hours", &KivoSmartNotificationTimeOnly::hours);
    r.Field("minutes", &KivoSmartNotificationTimeOnly::minutes);
}

REFLECT_STRUCT(KivoSmartNotificationTimeslotDefinition) {
    r.Field("id", &KivoSmartNotificationTimeslotDefinition::id);
    r.Field("startTime", &KivoSmartNotificationTimeslotDefinition::startTime);
    r.Field("endTime", &KivoSmartNotificationTimeslotDefinition::endTime);
    r.Field("weekday", &KivoSmartNotificationTimeslotDefinition::weekday);
    r.Field("weekend", &KivoSmartNotificationTimeslotDefinition::weekend);
}

REFLECT_STRUCT(KivoSmartNotificationDayDefinition) {
    // Zero or less leaves that day without smart notifications.
    r.Field("notificationLimit", &KivoSmartNotificationDayDefinition::notificationLimit);
}

REFLECT_STRUCT(KivoSmartNotificationScheduleDefinition) {
    using D = KivoSmartNotificationScheduleDefinition;
    r.Field("dayZeroDoubleTimeLimit", &D::dayZeroDoubleTimeLimit);
    r.Field("dayZeroSingleTimeLimit", &D::dayZeroSingleTimeLimit);
    r.Field("dayZeroDoubleDefinition", &D::dayZeroDoubleDefinition);
    r.Field("dayZeroSingleDefinition", &D::dayZeroSingleDefinition);
    // Step in hours for today's placements: with the default 2, the first seeks the slot two hours
    // from now, the second the one four hours from now.
    r.Field("dayZeroHourOffset", &D::dayZeroHourOffset);
    r.Field("timeslots", &D::timeslots);
    r.Field("days", &D::days);
}

REFLECT(KivoSmartNotificationSystemConfiguration) {
    r.Field("timeSchedule", &KivoSmartNotificationSystemConfiguration::timeSchedule);
    r.Field("smartTags", &KivoSmartNotificationSystemConfiguration::smartTags);
    r.Field("smartCollection", &KivoSmartNotificationSystemConfiguration::smartCollection);
}

const KivoSmartNotificationItem* KivoSmartNotificationSystemConfiguration::GetItemForRequestCode(int32_t requestCode) {
    if (!itemsByCode_) {
        itemsByCode_.emplace();
        // With ids 7, 9, 7 the entry for 7 is first 0, then overwritten by 2.
        for (size_t i = 0; i < smartCollection.items.size(); ++i) (*itemsByCode_)[smartCollection.items[i].id] = i;
    }
    auto it = itemsByCode_->find(requestCode);
    if (it == itemsByCode_->end() || it->second >= smartCollection.items.size()) return nullptr;
    return &smartCollection.items[it->second];
}

const KivoSmartNotificationTagDefinition* KivoSmartNotificationSystemConfiguration::GetTagDefinition(
    KivoSmartNotificationTag tag) const {
    // The first definition of a tag wins, the reverse of the rule for items.
    for (const KivoSmartNotificationTagDefinition& definition : smartTags)
        if (definition.tag == tag) return &definition;
    return nullptr;
}

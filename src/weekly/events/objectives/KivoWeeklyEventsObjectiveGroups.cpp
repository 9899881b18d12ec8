/*
 * Registers the goal lists and their groups by field name for the reflection system.
 */
#include "weekly/events/objectives/KivoWeeklyEventsObjectiveGroups.h"

REFLECT_STRUCT(KivoWeeklyEventsObjectiveGroup) { r.Field("objectives", &KivoWeeklyEventsObjectiveGroup::objectives); }

REFLECT(KivoWeeklyEventsObjectiveGroups) {
    r.Field("objectiveGroups", &KivoWeeklyEventsObjectiveGroups::objectiveGroups);
}

/*
 * Registers a participant's id and both tally counters by name with the engine's reflection.
 */
#include "leagues/participants/TavoLeaguesParticipantHistoryData.h"

REFLECT_STRUCT(TavoLeaguesParticipantHistoryData) {
    r.Field("id", &TavoLeaguesParticipantHistoryData::id);
    r.Field("ttoW", &TavoLeaguesParticipantHistoryData::ttoW);
    r.Field("ttoL", &TavoLeaguesParticipantHistoryData::ttoL);
}

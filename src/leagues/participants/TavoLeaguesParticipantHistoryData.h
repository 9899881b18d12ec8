#pragma once
#include "engine/scene/Reflect.h"

/// One participant's tournament tally against the user's team.
class TavoLeaguesParticipantHistoryData {
    CORVANE_STRUCT(TavoLeaguesParticipantHistoryData)
  public:
    int id = 0;
    int ttoW = 0;
    int ttoL = 0;
};

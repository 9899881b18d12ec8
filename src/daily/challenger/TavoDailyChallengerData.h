#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"
#include "leagues/config/TavoLeaguesBotParameterCollection.h"

class TavoLeaguesParticipantDefinition;

/// One day's challenger: who plays against the user and how hard the computer seats play.
class TavoDailyChallengerData {
  public:
    enum class Difficulty : int32_t { Easy = 0, Medium = 1, Hard = 2 };

    explicit TavoDailyChallengerData(Shared<TavoLeaguesParticipantDefinition> participant)
        : participantDefinition(std::move(participant)) {}
    virtual ~TavoDailyChallengerData() = default;

    Shared<TavoLeaguesParticipantDefinition> participantDefinition;
    /// One set per seat of a league game; empty when none could be drawn.
    std::vector<const TavoIBotParameters*> botParameters;
    Difficulty difficulty = Difficulty::Easy;
};
ENUM_NAMES(TavoDailyChallengerData::Difficulty, Easy, Medium, Hard)

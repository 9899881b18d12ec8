#pragma once
#include "engine/base/EnumNames.h"

enum class KivoDailyChallengeStatus {
    NeverAttempted = 0,
    Attempted = 1,
    CompletedLate = 2,
    CompletedOnTime = 3,
    Viewed = 4,
    CompletedLatePerfect = 5,
    CompletedOnTimePerfect = 6,
};
ENUM_NAMES(KivoDailyChallengeStatus, NeverAttempted, Attempted, CompletedLate, CompletedOnTime, Viewed,
           CompletedLatePerfect, CompletedOnTimePerfect)

enum class KivoDailyChallengeTrophyType { None = 0, Bronze = 1, Silver = 2, Gold = 3 };
ENUM_NAMES(KivoDailyChallengeTrophyType, None, Bronze, Silver, Gold)

/// What a won daily deal earned; (Viewed, None) stands for nothing.
struct KivoDailyChallengeResults {
    KivoDailyChallengeStatus crownEarned = KivoDailyChallengeStatus::Viewed;
    KivoDailyChallengeTrophyType trophyEarned = KivoDailyChallengeTrophyType::None;

    bool operator==(const KivoDailyChallengeResults&) const = default;
};

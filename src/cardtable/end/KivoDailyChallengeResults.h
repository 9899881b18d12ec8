/*
 * Carries the crown and trophy of a won daily deal from the archive update to the rest of the
 * winning flow.
 */
#pragma once
#include "ui/widgets/banks/KivoHotSwapBanks.h"

/// What a won daily deal earned; (Viewed, None) stands for nothing.
struct KivoDailyChallengeResults {
    KivoDailyChallengeStatus crownEarned = KivoDailyChallengeStatus::Viewed;
    KivoDailyChallengeTrophyType trophyEarned = KivoDailyChallengeTrophyType::None;

    // Late and perfect completions count as well. A day completed before arrives as Viewed and so
    // earns no second crown.
    bool DidEarnCrown() const {
        return crownEarned == KivoDailyChallengeStatus::CompletedLate ||
               crownEarned == KivoDailyChallengeStatus::CompletedOnTime ||
               crownEarned == KivoDailyChallengeStatus::CompletedLatePerfect ||
               crownEarned == KivoDailyChallengeStatus::CompletedOnTimePerfect;
    }
    bool DidEarnTrophy() const { return trophyEarned != KivoDailyChallengeTrophyType::None; }
    bool operator==(const KivoDailyChallengeResults&) const = default;
};

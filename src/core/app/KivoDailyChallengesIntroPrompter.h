#pragma once
#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"

/// Introduces the daily challenges once a player has won a few ordinary games: at most once a
/// week, and never again once any challenge has been played.
class KivoDailyChallengesIntroPrompter : public KivoISaveable {
  public:
    static constexpr int NORMAL_GAMES_WON_REQ = 3;
    static constexpr int DAYS_BETWEEN_PROMPTS = 7;
    static constexpr std::string_view NEXT_SHOW_DATE_KEY = "DailyChallengeIntro_StartDate";

    KivoDailyChallengesIntroPrompter();

    /// Shows the introduction when it is due; answers whether it did.
    bool AttemptToShowDailyChallengeIntroPrompt();
    void ShowDailyChallengeIntroPrompt();
    /// Not again before a week from now.
    void SetNextShowDateTime();
    void PlayDailyChallenge();

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    DateTime nextShowDateTime;
};

/*
 * Holds the game's settings as plain public fields, next to the storage keys they are saved under.
 * LoadMyData replaces the fields with stored values or fallbacks, and SaveMyData writes them back.
 * The initial values here apply until the first load and match its fallbacks, except for one-tap
 * discard, whose fallback depends on the user.
 */
#pragma once
#include "cardtable/ui/TavoUserSettings.h"
#include "engine/base/EnumNames.h"

/// The game's own user settings: the computer players' difficulty, relaxed mode, hints, the
/// win-score choice, sorting, emotes, bid pips, one-tap discard and the menus' header states.
class CorvaneUserSettings : public TavoUserSettings {
  public:
    // The numbers go into storage, so existing ones must keep their meaning; a new level needs a
    // new number.
    enum class BotsDifficulty { Normal = 0, Hard = 1 };
    enum class ScoreTypeSetting { SHORT_GAME = 0, LONG_GAME = 1 };

    // Saved values are found by these strings. Changing one makes the next load miss the old value
    // and take the fallback.
    static constexpr const char* BOTS_DIFFICULTY_KEY = "botsDifficulty";
    static constexpr const char* RELAXED_MODE_KEY = "relaxedMode";
    static constexpr const char* BID_SUGGESTIONS_ENABLED_KEY = "bidSuggestionsEnabled";
    static constexpr const char* STATISTICS_NORMAL_MODE_HEADER_COLLAPSED_KEY = "statisticsNormalModeHeaderCollapsed";
    static constexpr const char* STATISTICS_HARD_MODE_HEADER_COLLAPSED_KEY = "statisticsHardModeHeaderCollapsed";
    static constexpr const char* STATISTICS_LEAGUES_MODE_HEADER_COLLAPSED_KEY = "statisticsLeaguesModeHeaderCollapsed";
    static constexpr const char* STATISTICS_ONLINE_MODE_HEADER_COLLAPSED_KEY = "statisticsOnlineModeHeaderCollapsed";
    static constexpr const char* STATISTICS_LEVELING_HEADER_COLLAPSED_KEY = "statisticsLevelingHeaderCollapsed";
    static constexpr const char* GAME_RULES_HEADER_COLLAPSED_KEY = "gameRulesHeaderCollapsed";
    static constexpr const char* GOALS_HEADER_COLLAPSED_KEY = "goalsHeaderCollapsed";
    static constexpr const char* RULES_HEADER_COLLAPSED_KEY = "rulesHeaderCollapsed";
    static constexpr const char* RELAXED_GAMES_HEADER_COLLAPSED_KEY = "relaxedGamesHeaderCollapsed";
    static constexpr const char* IS_SORTING_LOW_FIRST_KEY = "isSortingLowFirst";
    // Holds the number of a ScoreTypeSetting, not points: 1 stands for LONG_GAME, while the target
    // score comes from GetScoreValueForScoreSetting.
    static constexpr const char* SETTINGS_WIN_SCORE_KEY = "winScore";
    // Starts with a capital, as does the bidding pips key, unlike the others; the spelling has to
    // stay for saved values to be found.
    static constexpr const char* EMOTES_ENABLED_KEY = "EmotesEnabled";
    static constexpr const char* BIDDING_PIPS_ENABLED_KEY = "BiddingPipsEnabled";
    static constexpr const char* ONE_TAP_DISCARD_ENABLED_KEY = "oneTapDiscardEnabled";

    BotsDifficulty botsDifficultySetting = BotsDifficulty::Normal;
    bool relaxedModeSetting = false;
    bool bidSuggestionsEnabled = false;
    bool statisticsNormalModeHeaderCollapsed = false;
    bool statisticsHardModeHeaderCollapsed = false;
    bool statisticsLeaguesModeHeaderCollapsed = false;
    bool statisticsOnlineModeHeaderCollapsed = false;
    bool statisticsLevelingHeaderCollapsed = false;
    bool gameRulesHeaderCollapsed = false;
    bool goalsHeaderCollapsed = false;
    bool rulesHeaderCollapsed = false;
    bool relaxedGamesHeaderCollapsed = false;
    bool isSortingLowFirst = true;
    ScoreTypeSetting scoreTypeSetting = ScoreTypeSetting::LONG_GAME;
    bool emotesEnabled = true;
    bool biddingPipsEnabled = true;
    // False only until LoadMyData runs, which can turn it on for an existing user with no stored
    // choice.
    bool isOneTapDiscardEnabled = false;

    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    /// The points a partnership needs to win under the current choice.
    int GetScoreValueForCurrentScoreSetting() const { return GetScoreValueForScoreSetting(scoreTypeSetting); }
    /// Both choices play to the same target; the stored choice is only reported.
    static int GetScoreValueForScoreSetting(ScoreTypeSetting) { return 10; }
};
ENUM_NAMES(CorvaneUserSettings::BotsDifficulty, Normal, Hard)
ENUM_NAMES(CorvaneUserSettings::ScoreTypeSetting, SHORT_GAME, LONG_GAME)

/*
 * Reads and writes the game's own settings through the storage reader and writer, each under a key
 * declared in the header. LoadMyData and SaveMyData are a pair: a setting has to appear in both,
 * with the same key and the same stored type, or it is lost between sessions. Each read passes a
 * fallback that stands in for a missing key. Both methods let TavoUserSettings handle its share
 * first.
 */
#include "game/app/CorvaneUserSettings.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"

void CorvaneUserSettings::LoadMyData(KivoIStorageReader& reader) {
    TavoUserSettings::LoadMyData(reader);
    // Enums are stored as their integer values, so 1 comes back as Hard; a missing key gives
    // Normal.
    botsDifficultySetting = BotsDifficulty(reader.GetInt(BOTS_DIFFICULTY_KEY, int(BotsDifficulty::Normal)));
    relaxedModeSetting = reader.GetBool(RELAXED_MODE_KEY, false);
    bidSuggestionsEnabled = reader.GetBool(BID_SUGGESTIONS_ENABLED_KEY, false);
    statisticsNormalModeHeaderCollapsed = reader.GetBool(STATISTICS_NORMAL_MODE_HEADER_COLLAPSED_KEY, false);
    statisticsHardModeHeaderCollapsed = reader.GetBool(STATISTICS_HARD_MODE_HEADER_COLLAPSED_KEY, false);
    statisticsLeaguesModeHeaderCollapsed = reader.GetBool(STATISTICS_LEAGUES_MODE_HEADER_COLLAPSED_KEY, false);
    statisticsOnlineModeHeaderCollapsed = reader.GetBool(STATISTICS_ONLINE_MODE_HEADER_COLLAPSED_KEY, false);
    statisticsLevelingHeaderCollapsed = reader.GetBool(STATISTICS_LEVELING_HEADER_COLLAPSED_KEY, false);
    gameRulesHeaderCollapsed = reader.GetBool(GAME_RULES_HEADER_COLLAPSED_KEY, false);
    goalsHeaderCollapsed = reader.GetBool(GOALS_HEADER_COLLAPSED_KEY, false);
    rulesHeaderCollapsed = reader.GetBool(RULES_HEADER_COLLAPSED_KEY, false);
    relaxedGamesHeaderCollapsed = reader.GetBool(RELAXED_GAMES_HEADER_COLLAPSED_KEY, false);
    // Falls back to true, unlike the flags above, so a missing key keeps the low-first order.
    isSortingLowFirst = reader.GetBool(IS_SORTING_LOW_FIRST_KEY, true);
    scoreTypeSetting = ScoreTypeSetting(reader.GetInt(SETTINGS_WIN_SCORE_KEY, int(ScoreTypeSetting::LONG_GAME)));
    emotesEnabled = reader.GetBool(EMOTES_ENABLED_KEY, true);
    biddingPipsEnabled = reader.GetBool(BIDDING_PIPS_ENABLED_KEY, true);
    // A user who updated from a version without the key keeps the discard by tap they already had.
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    // The fallback is worked out before the read but counts only while the key is missing. An
    // existing user then gets true; a new user, or a load without a game manager, gets false. Once
    // SaveMyData has written the key, the stored value wins and isExistingUser no longer matters.
    isOneTapDiscardEnabled = reader.GetBool(ONE_TAP_DISCARD_ENABLED_KEY, gm && gm->isExistingUser);
}

void CorvaneUserSettings::SaveMyData(KivoIStorageWriter& writer) {
    TavoUserSettings::SaveMyData(writer);
    // The cast to int mirrors the cast back in LoadMyData.
    writer.SetInt(BOTS_DIFFICULTY_KEY, int(botsDifficultySetting));
    writer.SetBool(RELAXED_MODE_KEY, relaxedModeSetting);
    writer.SetBool(BID_SUGGESTIONS_ENABLED_KEY, bidSuggestionsEnabled);
    writer.SetBool(STATISTICS_NORMAL_MODE_HEADER_COLLAPSED_KEY, statisticsNormalModeHeaderCollapsed);
    writer.SetBool(STATISTICS_HARD_MODE_HEADER_COLLAPSED_KEY, statisticsHardModeHeaderCollapsed);
    writer.SetBool(STATISTICS_LEAGUES_MODE_HEADER_COLLAPSED_KEY, statisticsLeaguesModeHeaderCollapsed);
    writer.SetBool(STATISTICS_ONLINE_MODE_HEADER_COLLAPSED_KEY, statisticsOnlineModeHeaderCollapsed);
    writer.SetBool(STATISTICS_LEVELING_HEADER_COLLAPSED_KEY, statisticsLevelingHeaderCollapsed);
    writer.SetBool(GAME_RULES_HEADER_COLLAPSED_KEY, gameRulesHeaderCollapsed);
    writer.SetBool(GOALS_HEADER_COLLAPSED_KEY, goalsHeaderCollapsed);
    writer.SetBool(RULES_HEADER_COLLAPSED_KEY, rulesHeaderCollapsed);
    writer.SetBool(RELAXED_GAMES_HEADER_COLLAPSED_KEY, relaxedGamesHeaderCollapsed);
    writer.SetBool(IS_SORTING_LOW_FIRST_KEY, isSortingLowFirst);
    writer.SetInt(SETTINGS_WIN_SCORE_KEY, int(scoreTypeSetting));
    writer.SetBool(EMOTES_ENABLED_KEY, emotesEnabled);
    writer.SetBool(BIDDING_PIPS_ENABLED_KEY, biddingPipsEnabled);
    writer.SetBool(ONE_TAP_DISCARD_ENABLED_KEY, isOneTapDiscardEnabled);
}

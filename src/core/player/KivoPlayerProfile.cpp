/*
 * Stores the player's level, experience and title, and passes a new level on to analytics and the
 * social service. Only the level setter reports; loading and resetting write the fields directly,
 * so restoring a save sends no level-up event. Saving and loading share the same four keys.
 */
#include "core/player/KivoPlayerProfile.h"

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/conversion/KivoConversionValueAnalytics.h"
#include "connected/gameservices/KivoSocialManager.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"

void KivoPlayerProfile::SetPlayerProgressionLevel(uint32_t level) {
    progressionLevel = level;
    // Either service may be absent, so each is looked up at the time of the call and skipped when
    // null.
    if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance())
        if (KivoConversionValueAnalytics* conversion = analytics->conversionAnalytics())
            conversion->LogEvent(KivoConversionEventType::LevelUp, static_cast<int>(level));
    if (Ref<KivoSocialManager> social = KivoSocialManager::instance()) social->ReportLevelLeaderboardIfNeeded(level);
}

void KivoPlayerProfile::ResetProgression() {
    progressionLevel = 1;
    progressionExp = 0;
    progressionTitleID = 0;
    progressionTitleGender = KivoGender::Unknown;
}

void KivoPlayerProfile::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetUInt(LEVEL_KEY, progressionLevel);
    writer.SetUInt(EXP_KEY, progressionExp);
    writer.SetInt(TITLE_ID_KEY, progressionTitleID);
    writer.SetInt(TITLE_GENDER_KEY, static_cast<int32_t>(progressionTitleGender));
}

void KivoPlayerProfile::LoadMyData(KivoIStorageReader& reader) {
    // Without a saved level the player starts at 1, as after ResetProgression, not at the 0 of a
    // new object.
    progressionLevel = reader.GetUInt(LEVEL_KEY, 1);
    progressionExp = reader.GetUInt(EXP_KEY, 0);
    progressionTitleID = reader.GetInt(TITLE_ID_KEY, 0);
    int32_t gender = reader.GetInt(TITLE_GENDER_KEY, 0);
    // A value no build wrote reads as not chosen.
    progressionTitleGender = gender >= 0 && gender <= 2 ? static_cast<KivoGender>(gender) : KivoGender::Unknown;
}

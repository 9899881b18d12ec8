#pragma once
#include <cstdint>

#include "core/app/KivoISaveable.h"
#include "engine/base/EnumNames.h"

enum class KivoGender : int32_t { Unknown = 0, Female = 1, Male = 2 };
ENUM_NAMES(KivoGender, Unknown, Female, Male)

/// What the progression manager works on: the level, the experience within it and the chosen
/// title with its grammatical gender.
class KivoIProgressionProfile {
  public:
    virtual ~KivoIProgressionProfile() = default;
    virtual uint32_t GetPlayerProgressionLevel() = 0;
    virtual void SetPlayerProgressionLevel(uint32_t level) = 0;
    virtual uint32_t GetExpForCurrentPlayerProgressionLevel() = 0;
    virtual void SetExpForCurrentPlayerProgressionLevel(uint32_t exp) = 0;
    virtual int32_t GetSelectedProgressionTitleID() = 0;
    virtual void SetSelectedProgressionTitleID(int32_t id) = 0;
    virtual KivoGender GetSelectedProgressionTitleGender() = 0;
    virtual void SetSelectedProgressionTitleGender(KivoGender gender) = 0;
    virtual void ResetProgression() = 0;
};

/// The player's progression record, saved with the game manager's own data. A new profile is all
/// zeros (level 0) until it is loaded or reset.
class KivoPlayerProfile : public KivoIProgressionProfile, public KivoISaveable {
  public:
    static constexpr const char* LEVEL_KEY = "Profile_Progression_Level";
    static constexpr const char* EXP_KEY = "Profile_Progression_Exp";
    static constexpr const char* TITLE_ID_KEY = "Profile_Progression_Title_ID";
    static constexpr const char* TITLE_GENDER_KEY = "Profile_Progression_Title_Gender";

    uint32_t progressionLevel = 0;
    uint32_t progressionExp = 0;
    int32_t progressionTitleID = 0;
    KivoGender progressionTitleGender = KivoGender::Unknown;

    uint32_t GetPlayerProgressionLevel() override { return progressionLevel; }
    /// Stores the level, then reports it: a level-up conversion event, and the level leaderboard.
    void SetPlayerProgressionLevel(uint32_t level) override;
    uint32_t GetExpForCurrentPlayerProgressionLevel() override { return progressionExp; }
    void SetExpForCurrentPlayerProgressionLevel(uint32_t exp) override { progressionExp = exp; }
    int32_t GetSelectedProgressionTitleID() override { return progressionTitleID; }
    void SetSelectedProgressionTitleID(int32_t id) override { progressionTitleID = id; }
    KivoGender GetSelectedProgressionTitleGender() override { return progressionTitleGender; }
    void SetSelectedProgressionTitleGender(KivoGender gender) override { progressionTitleGender = gender; }
    /// Level 1 and nothing else; reports nothing.
    void ResetProgression() override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};

#pragma once
#include <vector>

#include "core/prompts/KivoThemeEvents.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"

class KivoResourceDefinition;
class Texture;

/// The background of the daily-challenge screens in one month.
struct KivoDailyChallengeTheme {
    CORVANE_STRUCT(KivoDailyChallengeTheme)
  public:
    Month month = Month::January;
    Shared<KivoResourceDefinition> background;
    /// Loaded on first use and kept until unloaded.
    Shared<Texture> backgroundAsset;

    Shared<Texture> LoadBackgroundImage();
    void UnloadBackgroundImage();
    bool operator==(const KivoDailyChallengeTheme& o) const { return month == o.month && background == o.background; }
};

/// The month themes of the daily-challenge screens.
class KivoDailyChallengeThemeList : public DataAsset {
    CORVANE_OBJECT(KivoDailyChallengeThemeList, DataAsset)
  public:
    std::vector<KivoDailyChallengeTheme> themes;

    /// The first theme of that month; null when none.
    KivoDailyChallengeTheme* GetThemeForMonth(Month argMonth);
};

/*
 * Chooses which title a player wears and how it is worded. Lookups go through GetTitles, which
 * picks the gender-neutral or the ordinary table, while the selected title and gender are kept in
 * the progression profile. The text is then built from the male or female wording, with a Roman
 * numeral once the title has reached level 2. Without a table or a profile the methods fall back
 * to null, empty or default values.
 */
#include "goals/progression/KivoProgressionManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "engine/base/EnumNames.h"
#include "util/extensions/StringExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr LocKey::Kivo TITLE_WITH_LEVEL = LocKey::KivoKey("PROGRESSION_TITLE_WITH_LEVEL");
constexpr LocKey::Kivo NEW_TITLE = LocKey::KivoKey("PROGRESSION_NEW_TITLE");
constexpr LocKey::Kivo TWO_TITLES = LocKey::KivoKey("PROGRESSION_TWO_TITLES");
}  // namespace

// The result can be null if the chosen table is not set, so callers in this class check it before
// use.
KivoProgressionTitleData* KivoProgressionManager::GetTitles() const {
    if (AreGenderNeutralTitlesSupported() && ShouldUseGenderNeutralTitles()) return genderNeutralTitles.get();
    return titles.get();
}

const KivoTitleData* KivoProgressionManager::GetTitleForLevel(uint32_t level, bool includeLooping) const {
    KivoProgressionTitleData* table = GetTitles();
    return table ? table->GetTitleForLevel(level, includeLooping) : nullptr;
}

std::vector<const KivoTitleData*> KivoProgressionManager::GetTitlesAvailableForLevel(uint32_t level) const {
    KivoProgressionTitleData* table = GetTitles();
    return table ? table->GetTitlesAvailableForLevel(level) : std::vector<const KivoTitleData*>{};
}

const KivoTitleData* KivoProgressionManager::GetNewestTitleForLevel(uint32_t level) const {
    KivoProgressionTitleData* table = GetTitles();
    return table ? table->GetNewestTitleForLevel(level) : nullptr;
}

std::vector<KivoTitleData> KivoProgressionManager::GetAllTitles() const {
    KivoProgressionTitleData* table = GetTitles();
    return table ? table->GetAllTitles() : std::vector<KivoTitleData>{};
}

const KivoTitleData* KivoProgressionManager::GetTitleWithTitleID(int32_t id) const {
    KivoProgressionTitleData* table = GetTitles();
    return table ? table->GetTitleForIDOrDefault(id) : nullptr;
}

KivoGender KivoProgressionManager::GetTitleGenderSelected() {
    // Unknown makes UsesMaleText decide by the fallback gender.
    return progressionProfile ? progressionProfile->GetSelectedProgressionTitleGender() : KivoGender::Unknown;
}

void KivoProgressionManager::SetTitleGenderSelected(KivoGender gender) {
    if (progressionProfile) progressionProfile->SetSelectedProgressionTitleGender(gender);
}

int32_t KivoProgressionManager::GetSelectedTitleID() const {
    return progressionProfile ? progressionProfile->GetSelectedProgressionTitleID() : 0;
}

void KivoProgressionManager::SetSelectedTitleID(int32_t id) {
    if (!progressionProfile) return;
    progressionProfile->SetSelectedProgressionTitleID(id);
    // The title and gender are read back from the profile, so this has to follow the setter. The
    // English text keeps the logged value independent of the display language.
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "TitleSet", "progression_currenttitle",
                                   GetPlayerTitleWithLevel(true), "progression_titlegender",
                                   std::string(EnumName(progressionProfile->GetSelectedProgressionTitleGender())));
}

// The fallback counts only while the gender is Unknown; whatever does not resolve to male here
// gets the female wording.
bool KivoProgressionManager::UsesMaleText(KivoGender gender) const {
    return gender == KivoGender::Male || (gender == KivoGender::Unknown && fallbackGender_ == KivoGender::Male);
}

LocString KivoProgressionManager::GetPlayerTitle() {
    const KivoTitleData* title = GetTitleWithTitleID(GetSelectedTitleID());
    if (!title) return {};
    return UsesMaleText(GetTitleGenderSelected()) ? title->maleTitleID : title->femaleTitleID;
}

std::string KivoProgressionManager::TitleTextWithNumeral(const LocString& text, uint32_t titleLevel,
                                                         bool english) const {
    std::string shown = english ? text.GetEnglish() : text.Get();
    // A title at level 1 is shown plain; at level 3 the format receives the title and "III".
    if (titleLevel < 2) return shown;
    const std::string numeral = IntExtensions::ToRomanNumeral(titleLevel);
    // The English form formats the stored English pattern with the invariant culture, while the
    // other form uses the localized pattern.
    return english ? KivoLocalization::FormatStored(KivoLocalization::GetEnglish(TITLE_WITH_LEVEL), {shown, numeral},
                                                    Culture::Invariant())
                   : KivoLocalization::Get(TITLE_WITH_LEVEL, shown, numeral);
}

std::string KivoProgressionManager::GetPlayerTitleWithLevel(bool english) {
    const KivoTitleData* title = GetTitleWithTitleID(GetSelectedTitleID());
    if (!title) return {};
    return TitleTextWithNumeral(GetPlayerTitle(), GetTitleLevel(title->titleID), english);
}

std::string KivoProgressionManager::GetPlayerTitleForData(const KivoTitleData& title) {
    return GetPlayerTitleForData(title, GetTitleGenderSelected());
}

std::string KivoProgressionManager::GetPlayerTitleForData(const KivoTitleData& title, KivoGender gender) {
    const LocString& text = UsesMaleText(gender) ? title.maleTitleID : title.femaleTitleID;
    // The numeral follows the player's present level, not the level at which this title was first
    // earned.
    return TitleTextWithNumeral(text, GetTitleLevel(title.titleID), false);
}

uint32_t KivoProgressionManager::GetTitleLevel() { return GetTitleLevel(GetSelectedTitleID()); }

uint32_t KivoProgressionManager::GetTitleLevel(int32_t id) {
    KivoProgressionTitleData* table = GetTitles();
    // Without a table the level is 1, which adds no numeral.
    return table ? table->GetLevelForTitle(id, GetPlayerLevel()) : 1;
}

// A title lacking either wording counts as neutral, since there are no two forms to choose
// between. Otherwise the displayed texts are compared, so two different keys with the same text
// are neutral too.
bool KivoProgressionManager::TitlesForLevelAreGenderNeutral(const KivoTitleData& title) {
    if (!title.femaleTitleID.IsValid() || !title.maleTitleID.IsValid()) return true;
    return title.femaleTitleID.Get() == title.maleTitleID.Get();
}

std::optional<bool> KivoProgressionManager::TitlesForLevelAreGenderNeutral(uint32_t level) const {
    const KivoTitleData* title = GetTitleForLevel(level, false);
    // No title at this level is reported as no value, to keep it apart from a title that is not
    // neutral.
    if (!title) return std::nullopt;
    return TitlesForLevelAreGenderNeutral(*title);
}

// The answer is worked out on the first call and kept in areTitlesGenderNeutral. An empty title
// list gives true.
bool KivoProgressionManager::AreAllTitlesGenderNeutral() {
    if (!areTitlesGenderNeutral) {
        bool all = true;
        for (const KivoTitleData& title : GetAllTitles()) all = all && TitlesForLevelAreGenderNeutral(title);
        areTitlesGenderNeutral = all;
    }
    return *areTitlesGenderNeutral;
}

// AddExpToPlayer calls this for single level steps when it queues nothing;
// DequeueProgressionDeltaQueue calls it once for a whole delta. The profile is set directly, so no
// TitleSet event is logged from here.
void KivoProgressionManager::AutoLevelTitleIfNeeded(uint32_t oldLevel, uint32_t newLevel) {
    const KivoTitleData* before = GetNewestTitleForLevel(oldLevel);
    const KivoTitleData* after = GetNewestTitleForLevel(newLevel);
    // Both pointers come from lookups in the same table, so equal pointers mean that no newer
    // title was reached.
    if (!before || !after || before == after || !progressionProfile) return;
    // Only a player who wears the latest title follows it up; an older choice stays.
    if (progressionProfile->GetSelectedProgressionTitleID() == before->titleID)
        progressionProfile->SetSelectedProgressionTitleID(after->titleID);
}

std::optional<std::string> KivoProgressionManager::GetRewardTextForPlayerLevel(uint32_t level, uint32_t previousLevel) {
    // The search runs from the highest level down, so the latest title wins. Going from 3 to 6
    // tries 6, 5 and 4; if level is not above previousLevel, nothing is tried.
    for (uint32_t l = level; l > previousLevel; --l) {
        const KivoTitleData* title = GetTitleForLevel(l, true);
        if (!title) continue;
        if (GetTitleGenderSelected() != KivoGender::Unknown || TitlesForLevelAreGenderNeutral(*title))
            return KivoLocalization::Get(NEW_TITLE, GetPlayerTitleForData(*title));
        // With no gender chosen and two different wordings, the text offers both, female first,
        // each with the same numeral.
        const uint32_t times = GetTitleLevel(title->titleID);
        return KivoLocalization::Get(TWO_TITLES, TitleTextWithNumeral(title->femaleTitleID, times, false),
                                     TitleTextWithNumeral(title->maleTitleID, times, false));
    }
    return std::nullopt;
}

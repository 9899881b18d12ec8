/*
 * Fills the experience bar in two layers: a data source that asks the progression manager anew on
 * each call, with placeholders while it is not initialized, and an element that copies the answers
 * into its labels and bar. Nothing here listens for changes, so the bar shows what held at the
 * last Init or ReloadViewData. After experience is gained or the model has loaded, ReloadViewData
 * has to be called for the bar to follow.
 */
#include "events/framework/maps/progression/KivoSagaMapProgressionElement.h"

#include <algorithm>

#include "engine/ui/Label.h"
#include "goals/progression/KivoProgressionManager.h"
#include "ui/widgets/layout/KivoHorizontalFill.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocalizeText.h"

REFLECT(KivoSagaMapProgressionElement) {
    r.Field("textCurrentTitle", &KivoSagaMapProgressionElement::textCurrentTitle);
    r.Field("barLvlLabel", &KivoSagaMapProgressionElement::barLvlLabel);
    r.Field("barXPLabel", &KivoSagaMapProgressionElement::barXPLabel);
    r.Field("sliderXP", &KivoSagaMapProgressionElement::sliderXP);
}

namespace {
constexpr auto PLACEHOLDER_TITLE = LocKey::KivoKey("PROGRESSION_PLACEHOLDER_TITLE");
constexpr auto LEVEL_TEXT = LocKey::KivoKey("PROGRESSION_LEVEL");
constexpr auto XP_TEXT = LocKey::KivoKey("PROGRESSION_XP");
}  // namespace

// Null stands for a model that is not ready, and the getters turn it into their placeholders;
// instance() is asked only once initialization is confirmed.
KivoProgressionManager* KivoSagaMapProgressionElementsDataSource::progMan() {
    if (!KivoProgressionManager::IsInitialized()) return nullptr;
    return KivoProgressionManager::instance().get();
}

bool KivoSagaMapProgressionElementsDataSource::isInitialized() const { return KivoProgressionManager::IsInitialized(); }

std::string KivoSagaMapProgressionElementsDataSource::GetCurrentTitle() {
    if (KivoProgressionManager* model = progMan()) return model->GetPlayerTitleWithLevel(false);
    return KivoLocalization::Get(PLACEHOLDER_TITLE);
}

uint32_t KivoSagaMapProgressionElementsDataSource::GetXpSinceLevel() {
    KivoProgressionManager* model = progMan();
    return model ? model->GetDeltaExpSinceLevel() : PLACEHOLDER_XP_SINCE_LEVEL;
}

uint32_t KivoSagaMapProgressionElementsDataSource::GetXpToNextLevel() {
    KivoProgressionManager* model = progMan();
    // The threshold is that of the level after the current one: at level 4 it is asked for level
    // 5.
    return model ? model->GetExpThresholdForLevel(model->GetDeltaCurrentLevel() + 1) : PLACEHOLDER_XP_TO_NEXT_LEVEL;
}

uint32_t KivoSagaMapProgressionElementsDataSource::GetCurrentLevel() {
    KivoProgressionManager* model = progMan();
    return model ? model->GetDeltaCurrentLevel() : 1;
}

uint32_t KivoSagaMapProgressionElementsDataSource::GetXpForLevel(uint32_t level) {
    KivoProgressionManager* model = progMan();
    return model ? model->GetExpThresholdForLevel(level) : PLACEHOLDER_XP_TO_NEXT_LEVEL;
}

void KivoSagaMapProgressionElement::Init(KivoIProgressionElementsDataSource* source) {
    // Only the pointer is kept, so the source has to outlive later reloads. A null source leaves
    // the widgets as they are.
    dataSource = source;
    ReloadViewData();
}

float KivoSagaMapProgressionElement::FillAmount(uint32_t xpSinceLevel, uint32_t xpToNextLevel) {
    // A threshold of 0 leaves nothing to earn: the bar reads full.
    if (xpToNextLevel == 0) return 1.0f;
    // The casts come before the division, as whole-number division would turn 40 of 100 into 0
    // instead of 0.4. Experience past the threshold, such as 130 of 100, is held at 1.
    return std::min(1.0f, static_cast<float>(xpSinceLevel) / static_cast<float>(xpToNextLevel));
}

void KivoSagaMapProgressionElement::ReloadViewData() {
    if (!dataSource) return;
    if (textCurrentTitle) textCurrentTitle->setText(dataSource->GetCurrentTitle());
    if (barLvlLabel)
        barLvlLabel->SetOverrideId(LEVEL_TEXT,
                                   {LocalizationExtensions::ToDelimitedString(dataSource->GetCurrentLevel())});
    // Read once for both the label and the bar, so the two show the same numbers.
    const uint32_t since = dataSource->GetXpSinceLevel();
    const uint32_t next = dataSource->GetXpToNextLevel();
    if (barXPLabel)
        barXPLabel->SetOverrideId(XP_TEXT, {LocalizationExtensions::ToDelimitedString(since),
                                            LocalizationExtensions::ToDelimitedString(next)});
    if (sliderXP) sliderXP->setFillAmount(FillAmount(since, next));
}

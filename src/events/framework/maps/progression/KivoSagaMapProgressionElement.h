#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "ui/progression/KivoIProgressionElementsDataSource.h"

class KivoHorizontalFill;
class KivoProgressionManager;
class Label;
class LocalizeText;

/// Feeds a level map's experience bar from the progression model; until the model has loaded it
/// answers level 1 and 40 of 100. The map's bar has no titles list, so the title calls are inert.
class KivoSagaMapProgressionElementsDataSource : public KivoIProgressionElementsDataSource {
  public:
    static constexpr uint32_t PLACEHOLDER_XP_SINCE_LEVEL = 40;
    static constexpr uint32_t PLACEHOLDER_XP_TO_NEXT_LEVEL = 100;

    bool isInitialized() const;
    std::string GetCurrentTitle() override;
    uint32_t GetXpSinceLevel() override;
    uint32_t GetXpToNextLevel() override;
    uint32_t GetCurrentLevel() override;
    uint32_t GetXpForLevel(uint32_t level) override;
    bool IsTitlePopupVisible() override { return false; }
    bool CanTitleBeChanged() override { return false; }
    void SetTitlePopupVisible(bool) override {}
    void SetTitlesScrollPercent(float) override {}
    float GetTitlesScrollPercent() override { return 0; }

  private:
    static KivoProgressionManager* progMan();
};

/// The experience bar in a level map's header: title, level, experience and its fill.
class KivoSagaMapProgressionElement : public Behaviour {
    CORVANE_OBJECT(KivoSagaMapProgressionElement, Behaviour)
  public:
    Ref<Label> textCurrentTitle;
    Ref<LocalizeText> barLvlLabel;
    Ref<LocalizeText> barXPLabel;
    Ref<KivoHorizontalFill> sliderXP;
    /// Not owned: the screen that shows the bar keeps it.
    KivoIProgressionElementsDataSource* dataSource = nullptr;

    void Init(KivoIProgressionElementsDataSource* source);
    void ReloadViewData();
    /// The share of the bar filled for that experience, full at or past the threshold.
    static float FillAmount(uint32_t xpSinceLevel, uint32_t xpToNextLevel);
};

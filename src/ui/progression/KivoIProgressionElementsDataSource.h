#pragma once
#include <cstdint>
#include <string>

/// What a layout of the progression bar asks of its controller; the layouts never read the
/// progression model for level and experience themselves.
class KivoIProgressionElementsDataSource {
  public:
    virtual ~KivoIProgressionElementsDataSource() = default;
    virtual std::string GetCurrentTitle() = 0;
    virtual uint32_t GetXpSinceLevel() = 0;
    virtual uint32_t GetXpToNextLevel() = 0;
    virtual uint32_t GetCurrentLevel() = 0;
    /// Experience from the level below to this one (not cumulative).
    virtual uint32_t GetXpForLevel(uint32_t level) = 0;
    virtual bool IsTitlePopupVisible() = 0;
    virtual bool CanTitleBeChanged() = 0;
    virtual void SetTitlePopupVisible(bool visible) = 0;
    virtual void SetTitlesScrollPercent(float fraction) = 0;
    virtual float GetTitlesScrollPercent() = 0;
};

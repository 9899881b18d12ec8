#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/EnumNames.h"

/// The experience one won game or round earned: a base amount and the bonuses on top of it. It
/// travels with the game-won result to the end-of-game sequences.
class KivoGameWonExpResult {
  public:
    enum class BonusType : int32_t {
        None = -1,
        XpEvent = 1,
        FirstWinOfTheDay = 2,
        FifthWinOfTheDay = 3,
        TenthWinOfTheDay = 4,
        XpBoost = 5,
        Count = 6
    };

    class Bonus {
      public:
        Bonus(BonusType bonusType, uint32_t bonusExp) : type_(bonusType), exp_(bonusExp) {}
        BonusType type() const { return type_; }
        uint32_t exp() const { return exp_; }

      private:
        BonusType type_;
        uint32_t exp_;
    };

    explicit KivoGameWonExpResult(uint32_t baseExp, std::optional<std::vector<Bonus>> bonuses = std::nullopt)
        : bonusesApplied(std::move(bonuses)), baseExpAdded_(baseExp) {}

    uint32_t baseExpAdded() const { return baseExpAdded_; }
    /// Empty until the first bonus is added.
    std::optional<std::vector<Bonus>> bonusesApplied;

    void AddBonus(const Bonus& bonus);
    void AddBonus(BonusType type, uint32_t exp) { AddBonus(Bonus(type, exp)); }
    /// Base plus every bonus; wraps like the unsigned counters it feeds.
    uint32_t GetTotalExpApplied() const;
    /// The largest type among the bonuses; None without bonuses.
    BonusType GetPriorityBonusType() const;
    /// A priority bonus applies: the end-of-game sequence then plays its bonus clip.
    bool HasExtraBonus() const { return IsPriorityBonus(GetPriorityBonusType()); }
    bool HasBonusType(BonusType type) const;

    static bool IsPriorityBonus(BonusType type) {
        return int32_t(type) >= int32_t(BonusType::FirstWinOfTheDay) && int32_t(type) <= int32_t(BonusType::XpBoost);
    }
    static bool IsNthDayBonus(BonusType type) {
        return int32_t(type) >= int32_t(BonusType::FirstWinOfTheDay) &&
               int32_t(type) <= int32_t(BonusType::TenthWinOfTheDay);
    }

  private:
    uint32_t baseExpAdded_;
};
ENUM_NAMES(KivoGameWonExpResult::BonusType, None, XpEvent, FirstWinOfTheDay, FifthWinOfTheDay, TenthWinOfTheDay,
           XpBoost, Count)

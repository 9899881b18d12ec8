/*
 * Collects the bonuses of a won game and sums or ranks them on request.
 */
#include "goals/progression/KivoGameWonExpResult.h"

void KivoGameWonExpResult::AddBonus(const Bonus& bonus) {
    // The list is created by the first bonus, so it can stay unset until then.
    if (!bonusesApplied) bonusesApplied.emplace();
    bonusesApplied->push_back(bonus);
}

uint32_t KivoGameWonExpResult::GetTotalExpApplied() const {
    uint32_t total = baseExpAdded_;
    if (bonusesApplied)
        for (const Bonus& bonus : *bonusesApplied) total += bonus.exp();
    return total;
}

// Ranks by enum number, not by experience: XpEvent (1) with 500 and FifthWinOfTheDay (3) with 50
// give FifthWinOfTheDay.
KivoGameWonExpResult::BonusType KivoGameWonExpResult::GetPriorityBonusType() const {
    BonusType best = BonusType::None;
    if (bonusesApplied)
        for (const Bonus& bonus : *bonusesApplied)
            if (int32_t(bonus.type()) > int32_t(best)) best = bonus.type();
    return best;
}

bool KivoGameWonExpResult::HasBonusType(BonusType type) const {
    if (bonusesApplied)
        for (const Bonus& bonus : *bonusesApplied)
            if (bonus.type() == type) return true;
    return false;
}

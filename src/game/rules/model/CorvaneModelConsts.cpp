#include "game/rules/model/CorvaneModelConsts.h"

namespace {
std::string Pick(int index, int first, std::initializer_list<const char*> paths) {
    int i = index - first;
    if (i < 0 || i >= static_cast<int>(paths.size())) return {};
    return *(paths.begin() + i);
}
}  // namespace

std::string CorvaneModelConsts::GetBidSuitIconPath(int suit) {
    return Pick(suit, 1, {SUIT_ICON_SPADE, SUIT_ICON_DIAMOND, SUIT_ICON_CLUB, SUIT_ICON_HEART});
}

std::string CorvaneModelConsts::GetLockInTrumpSuitIconPath(int suit) {
    return Pick(suit, 1,
                {LOCK_IN_TRUMP_SUIT_ICON_SPADE, LOCK_IN_TRUMP_SUIT_ICON_DIAMOND, LOCK_IN_TRUMP_SUIT_ICON_CLUB,
                 LOCK_IN_TRUMP_SUIT_ICON_HEART});
}

std::string CorvaneModelConsts::GetEmbeddedBackgroundDecalIconPath(int suit) {
    return Pick(suit, 1,
                {BACKGROUND_DECAL_SPADE, BACKGROUND_DECAL_DIAMOND, BACKGROUND_DECAL_CLUB, BACKGROUND_DECAL_HEART});
}

std::string CorvaneModelConsts::GetRoundResultsCelebrationMedalPath(int celebrationType) {
    return Pick(celebrationType, 0,
                {CELEBRATION_MEDAL_WINNER, CELEBRATION_MEDAL_GOING_ALONE, CELEBRATION_MEDAL_MARCHED,
                 CELEBRATION_MEDAL_CORVANED, CELEBRATION_MEDAL_IN_THE_BARN});
}

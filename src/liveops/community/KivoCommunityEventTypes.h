/*
 * Gives the popups and sounds of a community event fixed numeric values and registers their names.
 * Each enum is written out twice, so a new value must go into its ENUM_NAMES line too.
 */
#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"

/// The community event's popups.
enum class KivoCommunityEventPopupType : int32_t {
    None = 0,
    Choice = 1,
    StartingSoon = 2,
    TimeToPlay = 3,
    Hub = 4,
    End = 5,
    RewardUnlocked = 6
};
ENUM_NAMES(KivoCommunityEventPopupType, None, Choice, StartingSoon, TimeToPlay, Hub, End, RewardUnlocked)

/// The community event's own sounds.
enum class KivoCommunityEventAudioType : int32_t {
    None = 0,
    PickChoiceCheckboxOn = 1,
    PickChoiceCheckboxOff = 2,
    PickChoiceConfirmation = 3,
    HubPopupWindowIn = 4,
    EndPopupWindowIn = 5,
    EndPopupCustomize = 6
};
ENUM_NAMES(KivoCommunityEventAudioType, None, PickChoiceCheckboxOn, PickChoiceCheckboxOff, PickChoiceConfirmation,
           HubPopupWindowIn, EndPopupWindowIn, EndPopupCustomize)

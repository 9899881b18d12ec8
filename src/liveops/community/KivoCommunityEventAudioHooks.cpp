/*
 * Exposes the community event's sounds to reflection and lets callers pick one by type through
 * GetHook. A sound added here needs its field registered, a place in the check's list and a case
 * in the switch.
 */
#include "liveops/community/KivoCommunityEventAudioHooks.h"

#include "engine/scene/Reflect.h"

REFLECT(KivoCommunityEventAudioHooks) {
    using H = KivoCommunityEventAudioHooks;
    r.Field("pickChoiceCheckboxOn", &H::pickChoiceCheckboxOn);
    r.Field("pickChoiceCheckboxOff", &H::pickChoiceCheckboxOff);
    r.Field("pickChoiceConfirmation", &H::pickChoiceConfirmation);
    r.Field("hubWindowIn", &H::hubWindowIn);
    r.Field("endPopupWindowIn", &H::endPopupWindowIn);
    r.Field("endPopupCustomize", &H::endPopupCustomize);
    // A hook with no clip at all passes, since it has nothing to replace. Each failing hook adds
    // its own entry with the same text, so two incomplete hooks give two identical problems.
    r.Check([](const H& hooks, auto& problems) {
        // With reduced audio on, a hook without its reduced clip would fall silent.
        for (const auto* hook :
             {&hooks.pickChoiceCheckboxOn, &hooks.pickChoiceCheckboxOff, &hooks.pickChoiceConfirmation,
              &hooks.hubWindowIn, &hooks.endPopupWindowIn, &hooks.endPopupCustomize})
            if (hook->_clip && !hook->_reducedAudioClip)
                problems.push_back("a community sound has no _reducedAudioClip");
    });
}

// The pointer refers to a member of this object, so it must not outlive it, and the caller does
// not own it. A type without a case gives null, which callers must handle.
KivoAudioHook* KivoCommunityEventAudioHooks::GetHook(KivoCommunityEventAudioType type) {
    switch (type) {
        case KivoCommunityEventAudioType::PickChoiceCheckboxOn:
            return &pickChoiceCheckboxOn;
        case KivoCommunityEventAudioType::PickChoiceCheckboxOff:
            return &pickChoiceCheckboxOff;
        case KivoCommunityEventAudioType::PickChoiceConfirmation:
            return &pickChoiceConfirmation;
        case KivoCommunityEventAudioType::HubPopupWindowIn:
            return &hubWindowIn;
        case KivoCommunityEventAudioType::EndPopupWindowIn:
            return &endPopupWindowIn;
        case KivoCommunityEventAudioType::EndPopupCustomize:
            return &endPopupCustomize;
        default:
            return nullptr;
    }
}

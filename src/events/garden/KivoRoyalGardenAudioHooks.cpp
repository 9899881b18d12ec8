/*
 * Registers the garden's sound hooks and plays them by pointer to member. A caller names a sound
 * such as &KivoRoyalGardenAudioHooks::royalGardenInfoPressed without holding the group; Play and
 * PlayEntry look up the audio manager and the group at call time, then apply the pointer to the
 * group they found.
 */
#include "events/garden/KivoRoyalGardenAudioHooks.h"

#include <algorithm>

#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"

// Ties each string name to its member. A hook added to the header needs a line here as well to be
// registered.
REFLECT(KivoRoyalGardenAudioHooks) {
    using T = KivoRoyalGardenAudioHooks;
    r.Field("royalGardenWateringCanAppear", &T::royalGardenWateringCanAppear);
    r.Field("royalGardenWateringCanDunk", &T::royalGardenWateringCanDunk);
    r.Field("royalGardenScreenAppear", &T::royalGardenScreenAppear);
    r.Field("royalGardenScreenDisappear", &T::royalGardenScreenDisappear);
    r.Field("royalGardenChestTooltipAppear", &T::royalGardenChestTooltipAppear);
    r.Field("royalGardenGardenSlideAway", &T::royalGardenGardenSlideAway);
    r.Field("royalGardenNewChestHighlighted", &T::royalGardenNewChestHighlighted);
    r.Field("royalGardenInfoPressed", &T::royalGardenInfoPressed);
    r.Field("royalGardenInfoScreenShown", &T::royalGardenInfoScreenShown);
    r.Field("royalGardenInfoScreenClosed", &T::royalGardenInfoScreenClosed);
    r.Field("royalGardenNewEventPromptShown", &T::royalGardenNewEventPromptShown);
    r.Field("royalGardenPlayfieldButtonToast", &T::royalGardenPlayfieldButtonToast);
    r.Field("royalGardenInfoScreenAppear", &T::royalGardenInfoScreenAppear);
    r.Field("royalGardenInfoScreenDisappear", &T::royalGardenInfoScreenDisappear);
    r.Field("royalGardenFTUEScreenAppear", &T::royalGardenFTUEScreenAppear);
    r.Field("royalGardenFTUEScreenDisappear", &T::royalGardenFTUEScreenDisappear);
    r.Field("royalGardenEventCompletePopupAppear", &T::royalGardenEventCompletePopupAppear);
    r.Field("royalGardenNoWateringCansMessage", &T::royalGardenNoWateringCansMessage);
    // This member, the next one and royalGardenWateringCansEarnedHit are lists, so they fit
    // HookList and PlayEntry; the single hooks fit Hook and Play.
    r.Field("royalGardenGrassGrow", &T::royalGardenGrassGrow);
    r.Field("royalGardenFlowerGrow", &T::royalGardenFlowerGrow);
    r.Field("royalGardenFlowerShapeComplete", &T::royalGardenFlowerShapeComplete);
    r.Field("royalGardenGardenTierComplete", &T::royalGardenGardenTierComplete);
    r.Field("royalGardenWateringCansEarnedSequenceStart", &T::royalGardenWateringCansEarnedSequenceStart);
    r.Field("royalGardenWateringCansEarnedAppear", &T::royalGardenWateringCansEarnedAppear);
    r.Field("royalGardenWateringCansEarnedHit", &T::royalGardenWateringCansEarnedHit);
    r.Field("royalGardenCompleteButtonAppears", &T::royalGardenCompleteButtonAppears);
    r.Field("royalGardenSparklesAppear", &T::royalGardenSparklesAppear);
    r.Field("royalGardenSparklesLand", &T::royalGardenSparklesLand);
}

// The result points into the list itself, so it must not be kept across a change to that list.
KivoAudioHook* KivoRoyalGardenAudioHooks::GetRoyalGardenWateringCanEarnedHitAudioHook(int count) {
    if (royalGardenWateringCansEarnedHit.empty()) return nullptr;
    // The empty check above has to come first: with no entries `last` would be -1, and std::clamp
    // is undefined when its upper bound is below its lower one. With three entries `last` is 2, so
    // count 5 gives entry 2 and a negative count gives entry 0.
    const int last = int(royalGardenWateringCansEarnedHit.size()) - 1;
    return &royalGardenWateringCansEarnedHit[size_t(std::clamp(count, 0, last))];
}

// Looked up afresh on each call and not cached here; null when there are no core hooks.
Shared<KivoRoyalGardenAudioHooks> KivoRoyalGardenAudioHooks::instance() {
    Shared<KivoCoreAudioHooks> core = KivoCoreAudioHooks::instance();
    return core ? core->royalGardenAudioHooks.As<KivoRoyalGardenAudioHooks>() : nullptr;
}

std::shared_ptr<KivoAudioRequest> KivoRoyalGardenAudioHooks::Play(Hook hook, float delay) {
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    Shared<KivoRoyalGardenAudioHooks> hooks = instance();
    // The member pointer can only be applied to a real group, so this check must precede the `->*`
    // below. Callers get an empty request here and must test it before use.
    if (!audio || !hooks) return {};
    return audio->PlayAudioHook(&(hooks.get()->*hook), nullptr, delay);
}

std::shared_ptr<KivoAudioRequest> KivoRoyalGardenAudioHooks::PlayEntry(HookList list, int index, float delay) {
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    Shared<KivoRoyalGardenAudioHooks> hooks = instance();
    if (!audio || !hooks) return {};
    std::vector<KivoAudioHook>& entries = hooks.get()->*list;
    // Unlike the earned-hit lookup, an index past the end is not clamped: with three entries,
    // index 3 plays nothing.
    if (index < 0 || index >= int(entries.size())) return {};
    return audio->PlayAudioHook(&entries[size_t(index)], nullptr, delay);
}

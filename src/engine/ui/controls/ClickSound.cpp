/*
 * Plays a control's click sound only when its handlers started none. Begin copies the sound and
 * the current start count; End compares the count and plays through the app's route, or else the
 * source.
 */
#include "engine/ui/controls/ClickSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Node.h"

namespace {
ClickSound::Route& TheRoute() {
    static ClickSound::Route route;
    return route;
}

uint64_t SoundsStarted() {
    const auto& route = TheRoute();
    return route.soundsStarted ? route.soundsStarted() : AudioMixer::startCount();
}
}  // namespace

void ClickSound::SetRoute(Route route) { TheRoute() = std::move(route); }

ClickSound::Pending ClickSound::Begin(const Component& control) {
    Pending pending;
    AudioSource* source = control.node().GetComponent<AudioSource>();
    // A source that starts with its node is the window's own sound, not the control's.
    if (!source || !source->clip || source->mute || source->playOnEnable || !source->isActiveAndEnabled())
        return pending;
    // Clip, volume and pitch are copied before the handlers run, since those may close the window
    // that owns the source; a routed play needs only the copies.
    pending.source = Ref<AudioSource>(source);
    pending.clip = source->clip;
    pending.volume = source->volume();
    pending.pitch = source->pitch();
    pending.mark = SoundsStarted();
    return pending;
}

void ClickSound::End(const Pending& pending) {
    // No clip means Begin found nothing to sound.
    if (!pending.clip || SoundsStarted() != pending.mark) return;
    if (const auto& route = TheRoute(); route.play)
        route.play(pending.clip, pending.volume, pending.pitch);
    else if (pending.source)
        pending.source->Play();
}

/*
 * Plays sounds that callers name by pointers to members of the hooks object, so one set of
 * functions serves every hook and hook list. The play functions return an empty request when the
 * manager, the hooks or a fitting entry is missing.
 */
#include "events/jigsaw/ui/KivoJigsawAudio.h"

#include "engine/base/Random.h"
#include "util/audio/KivoAudioManager.h"

namespace {
// Fills the caller's reference with the manager and returns the hooks; null means that one of the
// two is missing.
KivoCoreAudioHooks* Hooks(Ref<KivoAudioManager>& audio) {
    audio = KivoAudioManager::instance();
    if (!audio) return nullptr;
    Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance();
    return hooks ? hooks.get() : nullptr;
}
}  // namespace

KivoJigsawAudio::Request KivoJigsawAudio::Play(Hook hook, float delay) {
    Ref<KivoAudioManager> audio;
    KivoCoreAudioHooks* hooks = Hooks(audio);
    if (!hooks) return {};
    return audio->PlayAudioHook(&(hooks->*hook), nullptr, delay);
}

KivoJigsawAudio::Request KivoJigsawAudio::PlayEntry(HookList list, int index, float delay) {
    Ref<KivoAudioManager> audio;
    KivoCoreAudioHooks* hooks = Hooks(audio);
    if (!hooks) return {};
    std::vector<KivoAudioHook>& entries = hooks->*list;
    if (index < 0 || index >= int(entries.size())) return {};
    return audio->PlayAudioHook(&entries[size_t(index)], nullptr, delay);
}

KivoJigsawAudio::Request KivoJigsawAudio::PlayRandom(HookList list) {
    const int count = Count(list);
    // An empty list ends here, before a random index is drawn from an empty range.
    if (count < 1) return {};
    return PlayEntry(list, Random::shared().Range(0, count));
}

KivoJigsawAudio::Request KivoJigsawAudio::PlayNextShuffled(HookList list, float delay) {
    Ref<KivoAudioManager> audio;
    KivoCoreAudioHooks* hooks = Hooks(audio);
    if (!hooks || (hooks->*list).empty()) return {};
    // Hands over the whole list rather than an index, since the manager picks the entry.
    return audio->PlayNextRandomAudioHook(hooks->*list, true, nullptr, delay);
}

int KivoJigsawAudio::Count(HookList list) {
    Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance();
    return hooks ? int((hooks.get()->*list).size()) : 0;
}

void KivoJigsawAudio::Stop(const Request& request) {
    // Accepts the empty request a play function may have returned, so callers need not test it.
    if (!request) return;
    if (Ref<KivoAudioManager> audio = KivoAudioManager::instance()) audio->StopRequest(request, false);
}

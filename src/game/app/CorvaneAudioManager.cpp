/*
 * Registers the game's sound hooks, tracks the current audio manager and plays the card sounds.
 * One list file is expanded with HOOK and HOOK_LIST both here and in the class declaration, so a
 * hook added to the list is declared and registered together. The manager enters its slot on
 * creation and a static reset empties it.
 */
#include "game/app/CorvaneAudioManager.h"

#include "engine/base/StaticReset.h"
#include "engine/scene/Reflect.h"
#include "game/app/CorvaneAudioHooks.h"
#include "util/extensions/ListExtensions.h"

REFLECT(CorvaneAudioHooks) {
#define HOOK(name) r.Field(#name, &CorvaneAudioHooks::name);
#define HOOK_LIST(name) r.Field(#name, &CorvaneAudioHooks::name);
#include "game/app/CorvaneAudioHooks.inc"
#undef HOOK
#undef HOOK_LIST
}

REFLECT(CorvaneAudioManager) { r.Field("audioHooks", &CorvaneAudioManager::audioHooks); }

namespace {

Ref<CorvaneAudioManager>& GameInstanceSlot() {
    static Ref<CorvaneAudioManager> slot;
    static const bool resets = (StaticReset::Register([] { GameInstanceSlot().reset(); }), true);
    (void)resets;
    return slot;
}

}  // namespace

Ref<CorvaneAudioManager> CorvaneAudioManager::gameInstance() { return GameInstanceSlot(); }

void CorvaneAudioManager::OnCreated() {
    KivoAudioManager::OnCreated();
    GameInstanceSlot() = Ref<CorvaneAudioManager>(this);
}

const Shared<KivoCoreAudioHooks>& CorvaneAudioManager::coreAudioHooks() const {
    // The function returns a reference to the base type, so the derived pointer is copied into a
    // member that outlives the call; a converted temporary would not. Copying on each call picks
    // up a changed audioHooks.
    coreHooks_ = audioHooks;
    return coreHooks_;
}

void CorvaneAudioManager::PlayCardFlingSound() {
    // The empty check keeps SelectRandom from being asked to pick from nothing.
    if (!audioHooks || audioHooks->flingCardSounds.empty()) return;
    const KivoAudioHook& hook = ListExtensions::SelectRandom(audioHooks->flingCardSounds);
    PlayAudioHook(const_cast<KivoAudioHook*>(&hook), nullptr, 0, 1, 1.0f);
}

void CorvaneAudioManager::PlayCardDropSound() {
    if (audioHooks) PlayAudioHook(&audioHooks->dropCardSound);
}

/*
 * Registers the named sounds for reflection, checks them and lists them. The list of names in the
 * .inc file is expanded once for the fields and once for AllHooks, each time with its own meaning
 * for the four HOOK macros, so a new entry there reaches both.
 */
#include "util/audio/KivoCoreAudioHooks.h"

#include "util/audio/KivoAudioManager.h"

REFLECT(KivoCoreAudioHooks) {
#define HOOK(name) r.Field(#name, &KivoCoreAudioHooks::name);
#define HOOK_LIST(name) r.Field(#name, &KivoCoreAudioHooks::name);
#define HOOK_FLAG(name) r.Field(#name, &KivoCoreAudioHooks::name);
#define HOOK_GROUP(name) r.Field(#name, &KivoCoreAudioHooks::name);
#include "util/audio/KivoCoreAudioHooks.inc"
#undef HOOK
#undef HOOK_LIST
#undef HOOK_FLAG
#undef HOOK_GROUP
    r.Check([](const KivoCoreAudioHooks& hooks, auto& problems) {
        // With reduced audio on, a hook without its reduced clip would fall silent.
        for (auto& [name, hook] : hooks.AllHooks())
            if (hook->_clip && !hook->_reducedAudioClip)
                problems.push_back(name + " has a clip but no _reducedAudioClip");
    });
}

Shared<KivoCoreAudioHooks> KivoCoreAudioHooks::instance() {
    auto manager = KivoAudioManager::instance();
    return manager ? manager->coreAudioHooks() : Shared<KivoCoreAudioHooks>();
}

// The pointers lead into this asset: they hold while it lives and its lists are not resized. The
// second entry of a list x is named x[1].
std::vector<std::pair<std::string, const KivoAudioHook*>> KivoCoreAudioHooks::AllHooks() const {
    std::vector<std::pair<std::string, const KivoAudioHook*>> out;
#define HOOK(name) out.emplace_back(#name, &name);
#define HOOK_LIST(name) \
    for (size_t i = 0; i < name.size(); ++i) out.emplace_back(#name "[" + std::to_string(i) + "]", &name[i]);
// Flags and groups are not hooks, so they expand to nothing here.
#define HOOK_FLAG(name)
#define HOOK_GROUP(name)
#include "util/audio/KivoCoreAudioHooks.inc"
#undef HOOK
#undef HOOK_LIST
#undef HOOK_FLAG
#undef HOOK_GROUP
    return out;
}

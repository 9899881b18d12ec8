#pragma once
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "util/audio/KivoAudioHook.h"

/// The framework's named sounds (content/audio/KivoCoreAudioHooks.xml). A hook that has a clip
/// must also have a reduced clip, or it would fall silent for users with reduced audio on.
/// Event groups (travel souvenirs, the royal garden) are data assets of their own features.
class KivoCoreAudioHooks : public DataAsset {
    CORVANE_OBJECT(KivoCoreAudioHooks, DataAsset)
  public:
#define HOOK(name) KivoAudioHook name;
#define HOOK_LIST(name) std::vector<KivoAudioHook> name;
#define HOOK_FLAG(name) bool name = false;
#define HOOK_GROUP(name) Shared<DataAsset> name;
#include "util/audio/KivoCoreAudioHooks.inc"
#undef HOOK
#undef HOOK_LIST
#undef HOOK_FLAG
#undef HOOK_GROUP

    /// The audio manager's core hooks, or none.
    static Shared<KivoCoreAudioHooks> instance();

    /// The hook group of that class; the framework has none, the card-game layer answers its own.
    template <class T>
    Shared<T> GetSubHooks() const {
        return Shared<DataAsset>(GetSubHooksOf(T::StaticType())).template As<T>();
    }
    virtual std::shared_ptr<DataAsset> GetSubHooksOf(const TypeInfo&) const { return nullptr; }

    /// Every hook of the asset, lists included, with its field name.
    std::vector<std::pair<std::string, const KivoAudioHook*>> AllHooks() const;
};

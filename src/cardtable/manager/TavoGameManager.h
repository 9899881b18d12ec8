#pragma once
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/app/KivoGameManagerBase.h"
#include "engine/base/Shared.h"

class KivoIUpdatable;
class TavoGameLogic;
class TavoStatistics;
class TavoLocStringConfiguration;
class TavoUserSettings;

/// The card-game layer's game manager. It keeps a registry of sub-managers (plain objects owned
/// here, found by type) whose first update, tick, load and save follow the base's, and adds the
/// card-game features' share of the base's hooks. Abstract: the game's manager derives from it.
class TavoGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(TavoGameManager, KivoGameManagerBase)
  public:
    /// The layer's own texts, set in content.
    Shared<TavoLocStringConfiguration> locStringConfiguration;

    /// The registered sub-managers by exact class, in registration order.
    std::vector<std::pair<std::type_index, Shared<Lifetime>>> subManagers;
    /// Earlier lookups by requested type; an entry may hold none.
    std::unordered_map<std::type_index, Lifetime*> cachedSubManagerRelations;
    bool hasAttachedSubManagers = false;

    /// The framework's game manager when it is one of these, else none.
    static TavoGameManager* tavoInstance();
    /// The singleton's game logic when it is the layer's, else none.
    static TavoGameLogic* tavoGameLogic();
    TavoUserSettings* baseUserTavoSettings() const;
    /// The game logic's statistics when they are the card-game layer's kind.
    TavoStatistics* GetStatistics() const;
    TavoLocStringConfiguration* GetLocStrings() const { return locStringConfiguration.get(); }
    /// The localised emoji text of the game, or the empty text.
    std::string GetGameEmojiRepresentation() const;

    /// Ignores none and a class already registered or already answered by a lookup.
    void AddSubManager(Shared<Lifetime> subManager);

    /// The first registered sub-manager that is a T (cached), or null.
    template <class T>
    T* GetSubManager() {
        std::type_index key(typeid(T));
        if (auto it = cachedSubManagerRelations.find(key); it != cachedSubManagerRelations.end())
            return dynamic_cast<T*>(it->second);
        for (auto& [type, object] : subManagers) {
            if (T* found = dynamic_cast<T*>(object.get())) {
                cachedSubManagerRelations[key] = object.get();
                return found;
            }
        }
        // Before the sub-managers are attached a miss may still be filled later.
        if (hasAttachedSubManagers) cachedSubManagerRelations[key] = nullptr;
        return nullptr;
    }

    /// Asks the layer's asset managers to reload avatar and emote art for the chosen style.
    void ReloadAvatarAssetsFromStyleSwap(bool useModernStyle);

    // ---- overrides of the base, in its slot order

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void LaunchUrl(const std::string& launchUrl) override;
    void AttemptPendingRestore() override;
    bool AttemptMultiRestore(const std::map<std::string, std::string>& argParamters) override;
    void FireLocalNotificationClicked(const JsonValue& userInfo) override;
    void OnPause() override;
    void OnResume() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void DoFirstUpdate() override;
    void LoadFirebaseRemoteConfigValue() override;
    void HandleAdParamsReady() override;
    void UpdateFabricKeyValues() override;

    // ---- new hooks

    /// Where the game creates and registers its sub-managers.
    virtual void AttachRequiredSubManagers() {}
    /// Runs at the end of every save: the avatar the next start's loading view may show.
    virtual void SaveLoadingScreenAvatarData();

  protected:
    /// Passes newly activated remote values on to the layer's managers.
    void OnRemoteValuesActivated(bool firstRun);
    void OnCreated() override;
    void OnQuit() override;

  private:
    struct UpdatableCast {
        const Lifetime* object = nullptr;
        const std::type_info* type = nullptr;
        KivoIUpdatable* updatable = nullptr;
    };
    /// Each sub-manager's update interface by its place in the list, for the frame's pass.
    std::vector<UpdatableCast> updatableCasts_;
};

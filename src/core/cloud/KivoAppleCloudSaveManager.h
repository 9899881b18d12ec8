#pragma once
#include <functional>
#include <vector>

#include "core/app/KivoSingletonBehaviour.h"
#include "engine/base/Ref.h"

class KivoAppleCloudSaveClientBase;
class KivoIStorageReader;
class KivoIStorageWriter;
class KivoPlayerPrefs;

/// Copies the whole save store to the platform's cloud through its clients. Switched off here: at
/// creation it removes its clients and itself, so `IsFeatureAvailable` is false for the run.
class KivoAppleCloudSaveManager : public KivoSingletonBehaviour<KivoAppleCloudSaveManager> {
    CORVANE_OBJECT(KivoAppleCloudSaveManager, Behaviour)
  public:
    std::vector<Ref<KivoAppleCloudSaveClientBase>> clients;

    static bool IsFeatureAvailable();
    const std::vector<Ref<KivoAppleCloudSaveClientBase>>& GetAllClients() const { return clients; }
    template <class T>
    T* GetClient() const {
        for (auto& c : clients)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    void LoadLatestCloud();
    void LoadLatestAndSaveToCloud();
    void SaveToCloudWithoutLoadLatest();
    void OnFreshInstall();
    void DoFirstUpdate() { LoadLatestCloud(); }
    void OnAppResume();
    void LoadMyData(KivoIStorageReader& reader);
    void SaveMyData(KivoIStorageWriter& writer);
    void LoadFilesFromDisk();
    void ApplyGivenResetOnCachedFiles(const std::function<void(KivoPlayerPrefs&)>& callback);
    void DeleteAllCachedAndSubmittedDataOnDisk();
    void HandleScreenSizeChanged() {}

  protected:
    /// Drops every client that asks to go (all do), then itself; it never registers.
    void OnCreated() override;
};

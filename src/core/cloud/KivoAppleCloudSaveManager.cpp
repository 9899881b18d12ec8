/*
 * Passes each request for a load, a save or a file clean-up on to the clients in one shared list,
 * in list order. OnCreated empties that list and destroys the manager's own node, so the
 * forwarding methods then find no client to call and IsFeatureAvailable answers false.
 */
#include "core/cloud/KivoAppleCloudSaveManager.h"

#include "core/cloud/KivoAppleCloudSaveClientBase.h"
#include "engine/scene/Node.h"

REFLECT(KivoAppleCloudSaveManager) { r.Field("clients", &KivoAppleCloudSaveManager::clients); }

void KivoAppleCloudSaveManager::OnCreated() {
    // This platform keeps no cloud copy: the clients and the manager go, and nothing registers.
    for (size_t i = clients.size(); i-- > 0;) {
        Ref<KivoAppleCloudSaveClientBase> client = clients[i];
        if (!client) {
            clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (client->CheckIfShouldBeDestroyed()) {
            Destroy(&client->node());
            clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (auto& client : clients)
        if (client) Destroy(&client->node());
    clients.clear();
    Destroy(&node());
}

// Needs both an instance and a non-empty list; the order of the test matters, since without a
// manager there is no list to ask.
bool KivoAppleCloudSaveManager::IsFeatureAvailable() {
    Ref<KivoAppleCloudSaveManager> manager = instance();
    return manager && !manager->clients.empty();
}

namespace {
template <class F>
void Each(const std::vector<Ref<KivoAppleCloudSaveClientBase>>& clients, F&& f) {
    for (auto client : clients)  // a copy: a client may change the list
        if (client) f(*client);
}
}  // namespace

void KivoAppleCloudSaveManager::LoadLatestCloud() {
    Each(clients, [](KivoAppleCloudSaveClientBase& c) { c.LoadLatestCloud(); });
}
void KivoAppleCloudSaveManager::LoadLatestAndSaveToCloud() {
    Each(clients, [](KivoAppleCloudSaveClientBase& c) { c.LoadLatestAndSaveToCloud(); });
}
void KivoAppleCloudSaveManager::SaveToCloudWithoutLoadLatest() {
    Each(clients, [](KivoAppleCloudSaveClientBase& c) { c.SaveCurrentDataToCloud(); });
}
void KivoAppleCloudSaveManager::OnFreshInstall() { DeleteAllCachedAndSubmittedDataOnDisk(); }
void KivoAppleCloudSaveManager::OnAppResume() {
    // The flag is cleared before the read starts. A read that completes inside the call could set
    // it, and clearing afterwards would wipe that result.
    Each(clients, [](KivoAppleCloudSaveClientBase& c) {
        c.anyCloudReadWasSuccessfulThisSession = false;
        c.LoadLatestCloud();
    });
}
// All clients share one reader, so their storage keys must differ, as lastCloudDataMergedHash and
// lastFreeCloudDataMergedHash do.
void KivoAppleCloudSaveManager::LoadMyData(KivoIStorageReader& reader) {
    Each(clients, [&](KivoAppleCloudSaveClientBase& c) { c.LoadMyData(reader); });
}
void KivoAppleCloudSaveManager::SaveMyData(KivoIStorageWriter& writer) {
    Each(clients, [&](KivoAppleCloudSaveClientBase& c) { c.SaveMyData(writer); });
}
void KivoAppleCloudSaveManager::LoadFilesFromDisk() {
    Each(clients, [](KivoAppleCloudSaveClientBase& c) { c.LoadFilesFromDisk(); });
}
void KivoAppleCloudSaveManager::ApplyGivenResetOnCachedFiles(const std::function<void(KivoPlayerPrefs&)>& callback) {
    Each(clients, [&](KivoAppleCloudSaveClientBase& c) { c.ApplyGivenResetOnCachedFiles(callback); });
}
void KivoAppleCloudSaveManager::DeleteAllCachedAndSubmittedDataOnDisk() {
    Each(clients, [](KivoAppleCloudSaveClientBase& c) { c.DeleteAllCachedAndSubmittedDataOnDisk(); });
}

/*
 * Supplies what the base cloud client leaves open: which text is sent, and whether text read back
 * is taken over. The subscription container writes the game's save into a separate store,
 * enciphers it and marks it with a new transaction id for this device, which it looks for again in
 * the cloud's copy. The free container compresses the app's own store and starts no read through
 * LoadLastSaveFileFromCloud. The device history is a small list saved along with the subscription
 * client's data.
 */
#include "core/cloud/KivoAppleCloudSaveClients.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/storage/KivoPlayerPrefs.h"
#include "core/storage/KivoStorageManager.h"
#include "engine/base/Digest.h"
#include "engine/base/Format.h"
#include "engine/base/Guid.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/controls/Button.h"
#include "util/core/KivoUtil.h"

REFLECT(KivoAppleCloudSaveClientCloudKit) {
    r.Field("_containerAdhocBundleId", &KivoAppleCloudSaveClientCloudKit::_containerAdhocBundleId);
    r.Field("_containerEnterpriseBundleId", &KivoAppleCloudSaveClientCloudKit::_containerEnterpriseBundleId);
}
REFLECT(KivoAppleCloudSaveClientTesselContainer) {}
REFLECT(KivoAppleCloudSaveClientFreeContainer) {}
REFLECT(KivoDebugAppleCloudSaveIndicatorIconView) {
    r.Field("button", &KivoDebugAppleCloudSaveIndicatorIconView::button);
    r.Field("background", &KivoDebugAppleCloudSaveIndicatorIconView::background);
    r.Field("label", &KivoDebugAppleCloudSaveIndicatorIconView::label);
}

// ---- device history

std::string KivoAppleCloudDeviceHistory::GetLastTransaction(const std::string& deviceId) const {
    for (auto& [device, transaction] : lastTransactionByDevice)
        if (device == deviceId) return transaction;
    return {};
}

// Replaces the entry of a known device and appends only a new one, so a device is listed once and
// the first match in GetLastTransaction is the only one.
void KivoAppleCloudDeviceHistory::SetLastTransaction(const std::string& deviceId, const std::string& transactionId) {
    for (auto& [device, transaction] : lastTransactionByDevice)
        if (device == deviceId) {
            transaction = transactionId;
            return;
        }
    lastTransactionByDevice.emplace_back(deviceId, transactionId);
}

void KivoAppleCloudDeviceHistory::LoadMyData(KivoIStorageReader& reader) {
    const std::string p = KEY_PREFIX;
    cloudDeviceId = reader.GetString(p + "DeviceId", "");
    // Without a stored id this device gets a new one, which lasts beyond the session only once
    // SaveMyData has written it.
    if (cloudDeviceId.empty()) cloudDeviceId = Guid::NewGuid().ToString();
    lastTransactionByDevice.clear();
    int count = reader.GetInt(p + "LastTransactionOnDeviceCount", 0);
    for (int i = 0; i < count; ++i) {
        std::string device = reader.GetString(Format("{0}LastTransactionDeviceID_{1}", p, i), "");
        std::string transaction = reader.GetString(Format("{0}LastTransactionOnDevice_{1}", p, i), "");
        // Entries lacking either half are dropped, and a repeated device keeps its last
        // transaction. With a count of 3 and entry 1 blank, two entries load; the next save
        // numbers them 0 and 1 and writes a count of 2.
        if (!device.empty() && !transaction.empty()) SetLastTransaction(device, transaction);
    }
}

void KivoAppleCloudDeviceHistory::SaveMyData(KivoIStorageWriter& writer) {
    const std::string p = KEY_PREFIX;
    writer.SetString(p + "DeviceId", cloudDeviceId);
    writer.SetInt(p + "LastTransactionOnDeviceCount", static_cast<int32_t>(lastTransactionByDevice.size()));
    int i = 0;
    for (auto& [device, transaction] : lastTransactionByDevice) {
        writer.SetString(Format("{0}LastTransactionDeviceID_{1}", p, i), device);
        writer.SetString(Format("{0}LastTransactionOnDevice_{1}", p, i), transaction);
        ++i;
    }
}

// ---- the platform's cloud database

std::string KivoAppleCloudSaveClientCloudKit::containerBundleId() const {
    return KivoUtil::IsEnterpriseBuild() ? _containerEnterpriseBundleId : _containerAdhocBundleId;
}

// Answers with an error inside the call itself, so the base must have its flag and callback in
// place before it calls.
void KivoAppleCloudSaveClientCloudKit::ReadDataFromCloudServer() { OnReadDataCallback(true, {}, {}); }

void KivoAppleCloudSaveClientCloudKit::WriteDataToCloudServer(const std::string& data) {
    (void)data;
    // Also answers before returning: the base has cleared its in-progress flag by the time
    // SaveCurrentDataToCloud returns true.
    OnWriteDataCallback(true, {});
}

// ---- the subscription container

void KivoAppleCloudSaveClientTesselContainer::LoadMyData(KivoIStorageReader& reader) {
    deviceHistory.LoadMyData(reader);
    KivoAppleCloudSaveClientCloudKit::LoadMyData(reader);
}

// Puts the device id and transactions into the same store as the merged hash, where
// DetermineWhetherNeedsToMergeData can find them when such a store is read back.
void KivoAppleCloudSaveClientTesselContainer::SaveMyData(KivoIStorageWriter& writer) {
    deviceHistory.SaveMyData(writer);
    KivoAppleCloudSaveClientCloudKit::SaveMyData(writer);
}

bool KivoAppleCloudSaveClientTesselContainer::HasSubmittedData() const {
    // Text alone is not enough: without a transaction for this device, OnWriteDataCallback does
    // not confirm the write.
    return !submittedDataSentToCloud.empty() && !deviceHistory.GetLastTransaction(deviceHistory.cloudDeviceId).empty();
}

std::string KivoAppleCloudSaveClientTesselContainer::CreateSubmittedDataToBeSentToCloud() {
    // One unconfirmed text at a time. The empty answer makes SaveCurrentDataToCloud stop, until a
    // confirmed write or an accepted read clears the pending text.
    if (!submittedDataSentToCloud.empty()) return {};
    // Set before the save is written below, because the id has to travel inside the text for a
    // later read to recognise it.
    deviceHistory.SetLastTransaction(deviceHistory.cloudDeviceId, Guid::NewGuid().ToString());
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    if (!manager) return {};
    // The game's whole save, written into a store of its own.
    KivoPlayerPrefs fresh{std::string()};
    manager->SaveMyData(fresh);
    return fresh.SerializeAndEncrypt();
}

bool KivoAppleCloudSaveClientTesselContainer::DetermineWhetherNeedsToMergeData(const std::string& cloudText,
                                                                               KivoPlayerPrefs& cloudStore) {
    KivoAppleCloudDeviceHistory cloudHistory;
    cloudHistory.LoadMyData(cloudStore);
    // Asks with this device's own id; cloudHistory.cloudDeviceId is the id stored in the cloud's
    // copy, which may belong to another device.
    std::string cloudTransaction = cloudHistory.GetLastTransaction(deviceHistory.cloudDeviceId);
    bool changed = lastCloudDataMergedHash.empty() || lastCloudDataMergedHash != Md5Hex(cloudText);
    bool pending = !submittedDataSentToCloud.empty();
    // The cloud holding what this device sent, another device's pending write, or new data: each is
    // taken over.
    if (pending && deviceHistory.GetLastTransaction(deviceHistory.cloudDeviceId) == cloudTransaction) return true;
    // False only when nothing is pending and the text's hash equals the last one taken over, so
    // reading the same cloud text twice changes the confirmed text once.
    return pending || changed;
}

// ---- the free container

void KivoAppleCloudSaveClientFreeContainer::LoadMyData(KivoIStorageReader& reader) {
    KivoAppleCloudSaveClientCloudKit::LoadMyData(reader);
    // A save without this key counts as still needing confirmation.
    needsToConfirmMergeDataFromFreeToTessel = reader.GetBool(NEEDS_TO_CONFIRM_KEY, true);
}

void KivoAppleCloudSaveClientFreeContainer::SaveMyData(KivoIStorageWriter& writer) {
    KivoAppleCloudSaveClientCloudKit::SaveMyData(writer);
    writer.SetBool(NEEDS_TO_CONFIRM_KEY, needsToConfirmMergeDataFromFreeToTessel);
}

// Skips the base's read and goes straight to saving, where the guards of SaveCurrentDataToCloud
// still apply.
void KivoAppleCloudSaveClientFreeContainer::LoadLatestAndSaveToCloud() { SaveCurrentDataToCloud(); }

// Reports failure at once and leaves the in-progress flag alone, so LoadLatestCloud writes no
// files for this client.
void KivoAppleCloudSaveClientFreeContainer::LoadLastSaveFileFromCloud(OnComplete onComplete) {
    if (onComplete) onComplete(false);
}

std::string KivoAppleCloudSaveClientFreeContainer::CreateSubmittedDataToBeSentToCloud() {
    Ref<KivoStorageManager> storage = KivoStorageManager::instance();
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    // Both are tested before the writer is reset, since a reset without a manager to refill the
    // store would leave it empty.
    if (!storage || !manager) return {};
    // A reset writer stands empty until a save is written into it: the game's save goes in again
    // before the store is read, or the cloud would be sent an empty store and the app's own
    // store would stay empty until its next save.
    manager->SaveMyData(storage->GetAndResetStorageWriter(KivoUtil::GetPersistentDataPath()));
    KivoPlayerPrefs* prefs = storage->thePlayerPrefs();
    // No store gives an empty text, which SaveCurrentDataToCloud treats as nothing to send. The
    // text is compressed, so BuildPlayerPrefsFromData can read it back only when
    // usesCompressedData() is true.
    return prefs ? prefs->SerializeAndCompress() : std::string();
}

// Any text that reaches HandleNewCloudData becomes the confirmed one here, without comparing
// hashes or transactions.
bool KivoAppleCloudSaveClientFreeContainer::DetermineWhetherNeedsToMergeData(const std::string&, KivoPlayerPrefs&) {
    return true;
}

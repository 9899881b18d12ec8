/*
 * Takes one cloud copy of the save store through its read and write cycles. SaveCurrentDataToCloud
 * keeps the text as submitted, on disk too, before it is sent, and OnWriteDataCallback makes it
 * the confirmed text once the server reports no error. OnReadDataCallback checks the text that
 * arrives and lets the subclass decide whether it replaces the confirmed one. One flag covers both
 * directions, so a single request runs at a time, and its answer must come through one of the two
 * callbacks to free the client again.
 */
#include "core/cloud/KivoAppleCloudSaveClientBase.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/storage/KivoPlayerPrefs.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Digest.h"
#include "engine/host/Files.h"

REFLECT(KivoAppleCloudSaveClientBase) {}

namespace {
// May be null: loading then gives none without a log, while saving logs and gives false.
Files* DataFolder() { return Files::current(); }
}  // namespace

// ---- files

std::optional<std::string> KivoAppleCloudSaveClientBase::LoadDataFileWithFilename(const std::string& fileName) const {
    Files* files = DataFolder();
    if (!files || !files->Exists(fileName)) return std::nullopt;
    try {
        std::optional<std::string> text = files->Read(fileName);
        // Thrown to reach the handler below, so an unreadable file is logged, while one that does
        // not exist gives none quietly.
        if (!text) throw IOException("the file could not be read");
        return text;
    } catch (const std::exception& e) {
        KivoLogger::LogErrorFormatAsException("{0}", "Failed to load data file for " + GetClientAnalyticsName() +
                                                         " at filename: " + fileName + "\n" + e.what());
        return std::nullopt;
    }
}

bool KivoAppleCloudSaveClientBase::SaveDataFileWithFilename(const std::string& fileName,
                                                            const std::string& data) const {
    Files* files = DataFolder();
    try {
        if (!files) throw IOException("no data folder");
        if (data.empty()) {
            // A file that is already gone counts as deleted, so clearing the same text twice gives
            // true both times.
            if (files->Exists(fileName)) files->Delete(fileName);
            return true;
        }
        if (!files->Write(fileName, data)) throw IOException("the file could not be written");
        return files->Exists(fileName);
    } catch (const std::exception& e) {
        KivoLogger::LogErrorFormatAsException("{0}", "Failed to save data file for " + GetClientAnalyticsName() +
                                                         " at filename: " + fileName + "\n" + e.what());
        return false;
    }
}

bool KivoAppleCloudSaveClientBase::TestDiskAvailability(const std::string& data) const {
    const std::string name = GetTestDiskAvailabilityFilename();
    bool written = SaveDataFileWithFilename(name, data);
    // The result was taken above, so the outcome of this deletion does not change the answer.
    SaveDataFileWithFilename(name, "");
    return written;
}

// A missing or unreadable file leaves its text empty, which the rest of the class reads as "none".
void KivoAppleCloudSaveClientBase::LoadFilesFromDisk() {
    lastConfirmedRemoteOnCloud = LoadDataFileWithFilename(GetLastConfirmedRemoteOnCloudFilename()).value_or("");
    submittedDataSentToCloud = LoadDataFileWithFilename(GetSubmittedDataSentToCloudFilename()).value_or("");
}

// An empty text deletes its file, so the disk follows both fields. The merged hash is not among
// these files; it goes through SaveMyData.
void KivoAppleCloudSaveClientBase::SaveAllFilesAndDataToDisk() {
    SaveDataFileWithFilename(GetSubmittedDataSentToCloudFilename(), submittedDataSentToCloud);
    SaveDataFileWithFilename(GetLastConfirmedRemoteOnCloudFilename(), lastConfirmedRemoteOnCloud);
    if (Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance()) manager->SavePreferences(true);
}

void KivoAppleCloudSaveClientBase::DeleteAllCachedAndSubmittedDataOnDisk() {
    lastConfirmedRemoteOnCloud.clear();
    SaveDataFileWithFilename(GetLastConfirmedRemoteOnCloudFilename(), "");
    submittedDataSentToCloud.clear();
    SaveDataFileWithFilename(GetSubmittedDataSentToCloudFilename(), "");
}

// ---- saved state

void KivoAppleCloudSaveClientBase::LoadMyData(KivoIStorageReader& reader) {
    lastCloudDataMergedHash = reader.GetString(GetCloudLastDataMergedHashKey(), "");
}

void KivoAppleCloudSaveClientBase::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetString(GetCloudLastDataMergedHashKey(), lastCloudDataMergedHash);
}

std::unique_ptr<KivoPlayerPrefs> KivoAppleCloudSaveClientBase::BuildPlayerPrefsFromData(const std::string& data) const {
    // A store to read into only: it is never written, so its folder does not matter.
    auto store = std::make_unique<KivoPlayerPrefs>(std::string());
    // A refused text and one that makes the reader throw both end as null, so callers need a
    // single test.
    try {
        bool read = usesCompressedData() ? store->DecompressAndDeserialize(data) : store->DecryptAndDeserialize(data);
        if (!read) return {};
    } catch (const std::exception&) {
        return {};
    }
    return store;
}

void KivoAppleCloudSaveClientBase::ApplyGivenResetOnCachedFiles(const std::function<void(KivoPlayerPrefs&)>& callback) {
    if (lastConfirmedRemoteOnCloud.empty() || !callback) return;
    if (auto store = BuildPlayerPrefsFromData(lastConfirmedRemoteOnCloud)) callback(*store);
}

// ---- reading

void KivoAppleCloudSaveClientBase::LoadLastSaveFileFromCloud(OnComplete onComplete) {
    // A second request is answered false at once, and the callback of the running one stays in
    // place.
    if (isThereAnInCompleteCloudCallbackThisSession) {
        if (onComplete) onComplete(false);
        return;
    }
    // Flag and callback are set before the read starts, because a client may answer inside
    // ReadDataFromCloudServer. Set afterwards, the flag would stay on and block later requests.
    isThereAnInCompleteCloudCallbackThisSession = true;
    pendingRead_ = std::move(onComplete);
    ReadDataFromCloudServer();
}

void KivoAppleCloudSaveClientBase::OnReadDataCallback(bool error, const std::string& newCloudDataString,
                                                      const std::string& errorInfo) {
    // Cleared before the waiting callback runs: LoadLatestAndSaveToCloud saves from inside it, and
    // SaveCurrentDataToCloud refuses while the flag is on.
    isThereAnInCompleteCloudCallbackThisSession = false;
    // Moved out first, so a callback that starts another read can store its own in pendingRead_.
    // The explicit null is needed because a moved-from std::function has no specified content.
    OnComplete done = std::move(pendingRead_);
    pendingRead_ = nullptr;
    auto finish = [&done](bool ok) {
        if (done) done(ok);
    };
    if (error && errorInfo == GetErrorCodeForNoDataExistsOnCloud()) {
        // Nothing on the cloud yet counts as a successful read of nothing.
        lastTimeNewDataLoaded = KivoDateTime::Now();
        anyCloudReadWasSuccessfulThisSession = true;
        DeleteAllCachedAndSubmittedDataOnDisk();
        finish(true);
        return;
    }
    if (error) return finish(false);
    std::unique_ptr<KivoPlayerPrefs> store = BuildPlayerPrefsFromData(newCloudDataString);
    // Text that is no store, or that the disk cannot take, fails here before the cached texts, the
    // hash or the session flag change.
    if (!store || !TestDiskAvailability(newCloudDataString)) return finish(false);
    lastTimeNewDataLoaded = KivoDateTime::Now();
    anyCloudReadWasSuccessfulThisSession = true;
    HandleNewCloudData(newCloudDataString, *store);
    finish(true);
}

void KivoAppleCloudSaveClientBase::HandleNewCloudData(const std::string& data, KivoPlayerPrefs& store) {
    if (DetermineWhetherNeedsToMergeData(data, store)) {
        lastConfirmedRemoteOnCloud = data;
        lastCloudDataMergedHash = data.empty() ? std::string() : Md5Hex(data);
    }
    // Done whatever the decision was, but only after it, since a subclass may look at the
    // submitted text to decide.
    submittedDataSentToCloud.clear();
    SaveDataFileWithFilename(GetSubmittedDataSentToCloudFilename(), "");
}

void KivoAppleCloudSaveClientBase::LoadLatestCloud() {
    // The answer may come after this object is gone, so the captured token is tested before any
    // member is touched.
    LoadLastSaveFileFromCloud([this, life = lifeToken()](bool ok) {
        if (life->alive && ok) SaveAllFilesAndDataToDisk();
    });
}

void KivoAppleCloudSaveClientBase::LoadLatestAndSaveToCloud() {
    LoadLastSaveFileFromCloud([this, life = lifeToken()](bool ok) {
        if (!life->alive || !ok) return;
        // A started save has already written the files. When none starts, they are written here so
        // that what the read changed is kept.
        if (!SaveCurrentDataToCloud()) SaveAllFilesAndDataToDisk();
    });
}

// ---- writing

bool KivoAppleCloudSaveClientBase::SaveCurrentDataToCloud() {
    if (isThereAnInCompleteCloudCallbackThisSession) return false;
    // Keeps a session that has not yet seen the cloud's content from overwriting it.
    if (requiresSuccessfulReadDuringSessionBeforeWriting() && !anyCloudReadWasSuccessfulThisSession) return false;
    std::string data = CreateSubmittedDataToBeSentToCloud();
    if (data.empty() || !TestDiskAvailability(data)) return false;
    // Stored on disk before sending, so LoadFilesFromDisk can bring the unconfirmed text back if
    // the app stops before the answer.
    submittedDataSentToCloud = data;
    SaveAllFilesAndDataToDisk();
    isThereAnInCompleteCloudCallbackThisSession = true;
    WriteDataToCloudServer(data);
    // True means the write was handed over, not that the cloud accepted it; that is known only in
    // OnWriteDataCallback.
    return true;
}

void KivoAppleCloudSaveClientBase::OnWriteDataCallback(bool error, const std::string& errorInfo) {
    (void)errorInfo;
    isThereAnInCompleteCloudCallbackThisSession = false;
    // After an error the submitted text stays, in memory and on disk, as still unconfirmed.
    if (error || !HasSubmittedData()) return;
    lastTimeDataSaved = KivoDateTime::Now();
    lastConfirmedRemoteOnCloud = submittedDataSentToCloud;
    SaveDataFileWithFilename(GetLastConfirmedRemoteOnCloudFilename(), lastConfirmedRemoteOnCloud);
    submittedDataSentToCloud.clear();
    SaveDataFileWithFilename(GetSubmittedDataSentToCloudFilename(), "");
}

#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/scene/Behaviour.h"

class KivoPlayerPrefs;

/// The hooks a visible cloud indicator would take. None is called.
struct KivoAppleCloudSaveIndicatorLogic {
    void WillReadDataFromCloud() {}
    void WillWriteDataToCloud() {}
    void DidAttemptToReadFromCloud(bool, const std::string&) {}
    void DidAttemptToWriteToCloud(bool, const std::string&) {}
};

/// One cloud container holding a copy of the whole save store, and what is known of it: the text
/// last confirmed on the cloud, the text sent and not yet confirmed (both also kept in files of the
/// data folder), and the hash of the last cloud data taken over.
class KivoAppleCloudSaveClientBase : public Behaviour, public KivoISaveable {
    CORVANE_OBJECT(KivoAppleCloudSaveClientBase, Behaviour)
  public:
    using OnComplete = std::function<void(bool)>;

    DateTime lastTimeNewDataLoaded = DateTime::MinValue;
    DateTime lastTimeDataSaved = DateTime::MinValue;
    bool isThereAnInCompleteCloudCallbackThisSession = false;
    bool anyCloudReadWasSuccessfulThisSession = false;
    std::string lastConfirmedRemoteOnCloud;
    std::string submittedDataSentToCloud;
    std::string lastCloudDataMergedHash;
    KivoAppleCloudSaveIndicatorLogic indicator;

    virtual bool usesCompressedData() const { return false; }
    virtual bool doesAPISupportEditor() const { return false; }
    virtual bool requiresSuccessfulReadDuringSessionBeforeWriting() const { return true; }
    virtual std::string GetLastConfirmedRemoteOnCloudFilename() const = 0;
    virtual std::string GetSubmittedDataSentToCloudFilename() const = 0;
    virtual std::string GetTestDiskAvailabilityFilename() const = 0;
    virtual std::string GetCloudLastDataMergedHashKey() const = 0;
    virtual std::string GetErrorCodeForNoDataExistsOnCloud() const = 0;
    virtual std::string GetClientAnalyticsName() const = 0;
    virtual bool CheckIfShouldBeDestroyed() const { return true; }
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    virtual bool HasSubmittedData() const { return !submittedDataSentToCloud.empty(); }
    virtual void LoadLatestAndSaveToCloud();
    virtual void LoadLastSaveFileFromCloud(OnComplete onComplete);
    virtual bool DetermineWhetherNeedsToMergeData(const std::string& cloudText, KivoPlayerPrefs& cloudStore) = 0;
    virtual bool SaveCurrentDataToCloud();
    virtual std::string CreateSubmittedDataToBeSentToCloud() = 0;
    virtual void ReadDataFromCloudServer() = 0;
    virtual void WriteDataToCloudServer(const std::string& data) = 0;

    /// What the server answers.
    void OnReadDataCallback(bool error, const std::string& newCloudDataString, const std::string& errorInfo);
    void OnWriteDataCallback(bool error, const std::string& errorInfo);

    void LoadLatestCloud();
    void LoadFilesFromDisk();
    void SaveAllFilesAndDataToDisk();
    void ApplyGivenResetOnCachedFiles(const std::function<void(KivoPlayerPrefs&)>& callback);
    void DeleteAllCachedAndSubmittedDataOnDisk();
    /// The store the text holds, deciphered (or decompressed for a compressing client); none when it
    /// is not one.
    std::unique_ptr<KivoPlayerPrefs> BuildPlayerPrefsFromData(const std::string& data) const;

    /// The file's text in the data folder; none when it does not exist or cannot be read (logged).
    std::optional<std::string> LoadDataFileWithFilename(const std::string& fileName) const;
    /// Empty data deletes the file. False (logged) when the text could not be written.
    bool SaveDataFileWithFilename(const std::string& fileName, const std::string& data) const;

  protected:
    void HandleNewCloudData(const std::string& data, KivoPlayerPrefs& store);
    /// Writes and deletes the disk test file: whether the data folder takes this much.
    bool TestDiskAvailability(const std::string& data) const;

  private:
    OnComplete pendingRead_;
};

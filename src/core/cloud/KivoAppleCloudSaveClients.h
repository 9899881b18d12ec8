#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "core/cloud/KivoAppleCloudSaveClientBase.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class Button;
class Image;
class Label;

/// This installation's id and the last save each device sent, kept with the subscription
/// container's data.
class KivoAppleCloudDeviceHistory : public KivoISaveable {
  public:
    static constexpr const char* KEY_PREFIX = "AppleCloud_";

    std::string cloudDeviceId;
    /// Device id to that device's last transaction, in the order first seen.
    std::vector<std::pair<std::string, std::string>> lastTransactionByDevice;

    std::string GetLastTransaction(const std::string& deviceId) const;
    void SetLastTransaction(const std::string& deviceId, const std::string& transactionId);
    /// A new id when none was stored.
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
};

/// A container of the platform's cloud database. This build has no such database: reads and writes
/// answer at once with an error.
class KivoAppleCloudSaveClientCloudKit : public KivoAppleCloudSaveClientBase {
    CORVANE_OBJECT(KivoAppleCloudSaveClientCloudKit, KivoAppleCloudSaveClientBase)
  public:
    static constexpr const char* CLOUD_RECORD_ID = "saveFileRecordID";
    static constexpr const char* CLOUD_RECORD_TYPE = "saveFileType";
    static constexpr const char* CLOUD_LATEST_DATA_KEY = "latestData";

    std::string _containerAdhocBundleId;
    std::string _containerEnterpriseBundleId;

    std::string containerBundleId() const;
    std::string GetErrorCodeForNoDataExistsOnCloud() const override { return "CKErrorDomain_11"; }
    virtual bool usesTrustedCloudWrites() const { return true; }
    void ReadDataFromCloudServer() override;
    void WriteDataToCloudServer(const std::string& data) override;
};

/// The subscription edition's own container: the enciphered store, read at least once a run
/// before writing, with a device history that tells this device's pending write from others'.
class KivoAppleCloudSaveClientTesselContainer : public KivoAppleCloudSaveClientCloudKit {
    CORVANE_OBJECT(KivoAppleCloudSaveClientTesselContainer, KivoAppleCloudSaveClientCloudKit)
  public:
    KivoAppleCloudDeviceHistory deviceHistory;

    std::string GetLastConfirmedRemoteOnCloudFilename() const override { return "cachedCloudData.txt"; }
    std::string GetSubmittedDataSentToCloudFilename() const override { return "AppleCloud_SubmittedCloudData.txt"; }
    std::string GetTestDiskAvailabilityFilename() const override { return "AppleCloudTessel_TempWriteFile.txt"; }
    std::string GetCloudLastDataMergedHashKey() const override { return "lastCloudDataMergedHash"; }
    std::string GetClientAnalyticsName() const override { return "Apple_Tessel_Cloud"; }
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    bool HasSubmittedData() const override;
    std::string CreateSubmittedDataToBeSentToCloud() override;
    bool DetermineWhetherNeedsToMergeData(const std::string& cloudText, KivoPlayerPrefs& cloudStore) override;
};

enum class CloudContainerUsageRule { None = 0, Reading = 1, Writing = 2 };

/// The free edition's container: the compressed store, written only.
class KivoAppleCloudSaveClientFreeContainer : public KivoAppleCloudSaveClientCloudKit {
    CORVANE_OBJECT(KivoAppleCloudSaveClientFreeContainer, KivoAppleCloudSaveClientCloudKit)
  public:
    static constexpr const char* NEEDS_TO_CONFIRM_KEY = "needsToConfirmMergeDataFromFreeToTessel";
    bool needsToConfirmMergeDataFromFreeToTessel = true;

    bool usesCompressedData() const override { return true; }
    bool requiresSuccessfulReadDuringSessionBeforeWriting() const override { return false; }
    bool usesTrustedCloudWrites() const override { return false; }
    std::string GetLastConfirmedRemoteOnCloudFilename() const override { return "cachedFreeCloudData.txt"; }
    std::string GetSubmittedDataSentToCloudFilename() const override { return "minimizedCloudData.txt"; }
    std::string GetTestDiskAvailabilityFilename() const override { return "AppleCloudFree_TempWriteFile.txt"; }
    std::string GetCloudLastDataMergedHashKey() const override { return "lastFreeCloudDataMergedHash"; }
    std::string GetClientAnalyticsName() const override { return "Apple_Free_Cloud"; }
    CloudContainerUsageRule GetCurrentCloudContainerUsageRule() const { return CloudContainerUsageRule::Writing; }
    bool HasUserAcceptedTransferringDataFromFreeContainer() const { return true; }
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadLatestAndSaveToCloud() override;
    void LoadLastSaveFileFromCloud(OnComplete onComplete) override;
    std::string CreateSubmittedDataToBeSentToCloud() override;
    bool DetermineWhetherNeedsToMergeData(const std::string& cloudText, KivoPlayerPrefs& cloudStore) override;
};

/// A debug view for the cloud indicator: a button, a background and a label. No behaviour.
class KivoDebugAppleCloudSaveIndicatorIconView : public Behaviour {
    CORVANE_OBJECT(KivoDebugAppleCloudSaveIndicatorIconView, Behaviour)
  public:
    Ref<Button> button;
    Ref<Image> background;
    Ref<Label> label;
};

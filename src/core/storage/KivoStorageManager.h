#pragma once
#include <memory>
#include <string>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "core/storage/KivoPlayerPrefs.h"

/// Owns the one save store and hands it out as writer or reader. Every call that takes a
/// directory first creates the store for it when none exists yet.
class KivoStorageManager : public KivoSingletonManagerBehaviour<KivoStorageManager> {
    CORVANE_OBJECT(KivoStorageManager, KivoSingletonManagerBehaviour<KivoStorageManager>)
  public:
    void Initialize(const std::string& directory);
    /// Empties the store (and drops any prefix a failed save left) for a save cycle.
    KivoIStorageWriter& GetAndResetStorageWriter(const std::string& directory);
    KivoIStorageWriter& GetStorageWriter(const std::string& directory);
    void WriteStorageValues(const std::string& directory);
    KivoIStorageReader& GetAndReloadStorageReader(const std::string& directory);
    KivoIStorageReader& GetStorageReader(const std::string& directory);
    KivoIStorageReader& GetStorageReaderFromBlob(const std::string& directory, const std::string& content);
    /// Throws InvalidOperationException when no store exists.
    std::string GetBlobFromStorageWriter();
    void ClearAndDeleteCurrPlayerPrefs();

    /// None until Initialize.
    KivoPlayerPrefs* thePlayerPrefs() const { return thePlayerPrefs_.get(); }

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void LoadMyData(KivoIStorageReader&) override {}
    void SaveMyData(KivoIStorageWriter&) override {}

  private:
    std::unique_ptr<KivoPlayerPrefs> thePlayerPrefs_;
};

/*
 * Creates one preference store on first need and returns references to that same object as writer
 * or reader, so what a writer puts in is what a reader sees. A save cycle takes the reset writer,
 * fills it, then calls WriteStorageValues.
 */
#include "core/storage/KivoStorageManager.h"

#include "engine/scene/Reflect.h"

REFLECT(KivoStorageManager) {}

void KivoStorageManager::Initialize(const std::string& directory) {
    // The first directory wins: after a call with "a", a call with "b" still gets the store made
    // for "a".
    if (thePlayerPrefs_) return;
    // The cipher key came from the settings when the app started (KivoApp::ApplySettings).
    thePlayerPrefs_ = std::make_unique<KivoPlayerPrefs>(directory);
}

KivoIStorageWriter& KivoStorageManager::GetAndResetStorageWriter(const std::string& directory) {
    Initialize(directory);
    thePlayerPrefs_->ClearKeyPrefix();
    // A save writes mostly the same entries in the same order each time: they are updated in
    // place rather than freed and made again.
    thePlayerPrefs_->ResetForRewrite();
    return *thePlayerPrefs_;
}

// Unlike the resetting variant, this leaves entries and key prefix as they stand, so writes add to
// them.
KivoIStorageWriter& KivoStorageManager::GetStorageWriter(const std::string& directory) {
    Initialize(directory);
    return *thePlayerPrefs_;
}

void KivoStorageManager::WriteStorageValues(const std::string& directory) {
    Initialize(directory);
    thePlayerPrefs_->SavePrefs();
}

KivoIStorageReader& KivoStorageManager::GetAndReloadStorageReader(const std::string& directory) {
    Initialize(directory);
    thePlayerPrefs_->ClearKeyPrefix();
    thePlayerPrefs_->LoadPrefs();
    return *thePlayerPrefs_;
}

KivoIStorageReader& KivoStorageManager::GetStorageReader(const std::string& directory) {
    Initialize(directory);
    return *thePlayerPrefs_;
}

KivoIStorageReader& KivoStorageManager::GetStorageReaderFromBlob(const std::string& directory,
                                                                 const std::string& content) {
    Initialize(directory);
    // Emptying has to come before the parse, or it would wipe the entries just read from the blob.
    thePlayerPrefs_->DeleteAll();
    thePlayerPrefs_->DecryptAndDeserialize(content);
    return *thePlayerPrefs_;
}

std::string KivoStorageManager::GetBlobFromStorageWriter() {
    if (!thePlayerPrefs_) throw InvalidOperationException("The save store does not exist yet");
    return thePlayerPrefs_->SerializeAndEncrypt();
}

// References handed out earlier dangle after this. The next call that takes a directory builds a
// new store, for that directory.
void KivoStorageManager::ClearAndDeleteCurrPlayerPrefs() {
    if (thePlayerPrefs_) thePlayerPrefs_->DeleteAll();
    thePlayerPrefs_.reset();
}

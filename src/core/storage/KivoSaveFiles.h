#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Exception.h"

/// What can go wrong with a save file, so that the save chain can report each case apart.
enum class KivoSaveFileFailure {
    AccessDenied,       // creating: access denied or read-only storage
    NoPermission,       // creating: the process lacks a permission
    DirectoryNotFound,  // creating or opening: the folder is missing
    FileNotFound,       // opening: no such file
    Create,             // creating: any other error
    Write,              // writing the text (a full disk says "Disk full")
    Close,              // syncing or closing
    Read,               // reading an opened file
    TooLarge,           // reading: larger than any save can be
    Replace,            // putting the finished file in place of the old one
};

class KivoSaveFileException : public IOException {
  public:
    KivoSaveFileException(KivoSaveFileFailure failure, std::string message)
        : IOException(std::move(message)), failure_(failure) {}
    const char* typeName() const override { return "KivoSaveFileException"; }
    KivoSaveFileFailure failure() const { return failure_; }

  private:
    KivoSaveFileFailure failure_;
};

/// The file access of the save chain. A write goes to a temporary file beside the target, is
/// synced and then renamed over it, so a failed or interrupted write leaves the old file whole.
/// Tests replace the current instance to simulate failures.
class KivoSaveFiles {
  public:
    virtual ~KivoSaveFiles() = default;

    virtual bool Exists(const std::string& path);
    /// A save is never near this size; a larger file is refused unread.
    static constexpr size_t kMaxBytes = 4u << 20;
    /// Throws KivoSaveFileException (TooLarge past kMaxBytes).
    virtual std::string ReadAllText(const std::string& path);
    /// Throws KivoSaveFileException; on failure the target is as it was.
    virtual void WriteAllText(const std::string& path, std::string_view text);
    /// A missing file is no error; other failures throw KivoSaveFileException.
    virtual void Delete(const std::string& path);

    static KivoSaveFiles& current();
    /// Null restores the real file system.
    static void SetCurrent(std::shared_ptr<KivoSaveFiles> files);
};

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The app's data folder: saves, preferences, logs. One process at a time may hold a folder (a
/// lock file, released by the system when the process dies). Every write goes to a temporary
/// file in the same folder, is synced, then renamed over the old one, so a crash or a full disk
/// leaves either the old file or the new one, never half of either. Paths given to the
/// operations are relative to the folder; one that leads outside it is refused.
class Files {
  public:
    /// Opens `root` (created when missing) and takes its lock. Throws IOException when the folder
    /// cannot be made or another instance holds it.
    explicit Files(std::string root);
    ~Files();
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    /// `$XDG_DATA_HOME/corvane`, else `~/.local/share/corvane`.
    static std::string DefaultRoot();

    /// The folder the app opened (set by the host); null before that and in plain unit tests.
    static Files* current();
    static void SetCurrent(Files* files);

    const std::string& root() const { return root_; }
    /// The absolute path of a relative one; throws ArgumentException when it leaves the folder.
    std::string PathOf(std::string_view relative) const;

    bool Exists(std::string_view relative) const;
    /// The whole file, or nothing when it is missing or unreadable (the reason is logged unless
    /// the file is simply missing).
    std::optional<std::string> Read(std::string_view relative) const;
    /// Atomic replace; false (and logged) when any step fails, the old file then untouched.
    bool Write(std::string_view relative, std::string_view data);
    /// Appends to a file (logs that may lose their last line on a crash); false on failure.
    bool Append(std::string_view relative, std::string_view data);
    bool Delete(std::string_view relative);
    /// Names of the entries in a folder (relative to it), sorted; files only unless asked.
    std::vector<std::string> List(std::string_view folder = {}, bool includeFolders = false) const;
    bool CreateFolder(std::string_view relative);
    /// Size in bytes, or -1 when missing.
    int64_t Size(std::string_view relative) const;

    /// The same atomic write for any absolute path (screenshots, exports chosen by the user).
    static bool WriteAtomic(const std::string& path, std::string_view data);
    /// A whole file at any path, or nothing.
    static std::optional<std::string> ReadAbsolute(const std::string& path);

  private:
    std::string root_;
    int lockFd_ = -1;
};

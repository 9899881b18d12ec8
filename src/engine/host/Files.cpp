/*
 * Keeps the app's files under one root folder that a single process holds through a lock on the
 * folder itself. The constructor creates and canonicalises the root, takes the lock and only then
 * sweeps out temporary files left by earlier runs. The operations on relative paths go through
 * PathOf, which normalises the path and refuses one that climbs out of the root by name. Opening
 * the folder and breaking the path rules throw, while ordinary read and write failures are logged
 * and returned.
 */
#include "engine/host/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/render/FileIO.h"

namespace fs = std::filesystem;

namespace {
// Not owned: whoever creates the Files object keeps it, and its destructor clears this pointer.
Files* g_current = nullptr;

// ".NAME.tmpPID-N": the temporary file of an atomic write. Only one process holds the folder, so
// any found when it is opened was left by a run that was killed mid-write.
bool IsLeftoverTemporary(const std::string& name) {
    if (name.size() < 8 || name[0] != '.') return false;
    // The last ".tmp" is the marker, so a file whose own name contains one still matches. At index
    // 0 there would be no NAME part.
    size_t tmp = name.rfind(".tmp");
    if (tmp == std::string::npos || tmp == 0) return false;
    std::string_view rest = std::string_view(name).substr(tmp + 4);
    size_t dash = rest.find('-');
    // Both numbers must be present, because all_of is true for an empty range. ".prefs.tmp412-3"
    // leaves "412-3" and passes; "412-" and "-3" do not.
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return false;
    auto digits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return digits(rest.substr(0, dash)) && digits(rest.substr(dash + 1));
}

void RemoveLeftoverTemporaryFiles(const std::string& root) {
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // The root's own entries have depth 0, so files are checked down to depth 3 and folders
        // found there are not entered.
        if (it.depth() > 2) it.disable_recursion_pending();
        if (it->is_regular_file(ec) && IsLeftoverTemporary(it->path().filename().string())) {
            // A separate error code, so that a file that cannot be removed does not end the walk.
            std::error_code removed;
            fs::remove(it->path(), removed);
        }
    }
}
}  // namespace

Files::Files(std::string root) {
    std::error_code ec;
    fs::create_directories(root, ec);
    if (ec || !fs::is_directory(root)) throw IOException("Cannot create the data folder " + root + ": " + ec.message());
    root_ = fs::weakly_canonical(fs::path(root), ec).string();
    if (ec) root_ = root;
    // The lock is held on the folder itself: a lock file can be deleted under a running game, and
    // a second one would then lock a new file of the same name.
    lockFd_ = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lockFd_ < 0) throw IOException("Cannot open the data folder " + root_ + ": " + std::strerror(errno));
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(lockFd_);
        // The destructor does not run for an object whose constructor throws, so the descriptor is
        // closed by hand.
        lockFd_ = -1;
        throw IOException("Another instance is using the data folder " + root_);
    }
    // `.lock` only tells a person which process holds the folder.
    std::string lock = root_ + "/.lock";
    int note = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (note >= 0) {
        std::string pid = std::to_string(getpid()) + "\n";
        ssize_t n = ::write(note, pid.data(), pid.size());
        (void)n;
        ::close(note);
    }
    // Must follow the lock: before it, the temporary files could belong to another process in the
    // middle of a write.
    RemoveLeftoverTemporaryFiles(root_);
}

Files::~Files() {
    if (g_current == this) g_current = nullptr;
    if (lockFd_ >= 0) {
        ::flock(lockFd_, LOCK_UN);
        ::close(lockFd_);
    }
}

std::string Files::DefaultRoot() {
    // A relative XDG_DATA_HOME is ignored and HOME is used instead.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/corvane";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/corvane";
}

Files* Files::current() { return g_current; }
void Files::SetCurrent(Files* files) { g_current = files; }

std::string Files::PathOf(std::string_view relative) const {
    fs::path rel(relative);
    if (rel.is_absolute()) throw ArgumentException("Data paths are relative: " + std::string(relative));
    // Normalising moves any ".." that cannot be resolved to the front, so checking the first part
    // is enough: "a/../b" becomes "b", while "a/../../b" becomes "../b" and is refused.
    fs::path norm = rel.lexically_normal();
    if (!norm.empty() && (*norm.begin() == ".." || norm.string().find('\0') != std::string::npos))
        throw ArgumentException("Path leaves the data folder: " + std::string(relative));
    if (norm == ".") return root_;
    std::string s = (fs::path(root_) / norm).string();
    // An empty path joins as the root plus a slash, and "saves/" keeps its slash. Without it, both
    // compare equal to the plain form, which the root check in Delete relies on.
    if (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

bool Files::Exists(std::string_view relative) const {
    std::error_code ec;
    return fs::exists(PathOf(relative), ec);
}

std::optional<std::string> Files::Read(std::string_view relative) const {
    std::string path = PathOf(relative);
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    auto data = FileIO::Read(path);
    if (!data) Log::Error("Cannot read " + path + ": " + std::strerror(errno));
    return data;
}

bool Files::Write(std::string_view relative, std::string_view data) {
    std::string path = PathOf(relative);
    std::error_code ec;
    // Missing parent folders are made here; Append and the static WriteAtomic do not do this.
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::string error;
    if (FileIO::WriteAtomic(path, data, &error)) return true;
    Log::Error(error);
    return false;
}

bool Files::Append(std::string_view relative, std::string_view data) {
    std::string path = PathOf(relative);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Cannot open " + path + ": " + std::strerror(errno));
        return false;
    }
    const char* p = data.data();
    size_t left = data.size();
    bool ok = true;
    // write may take only part of the data: if 60 of 100 bytes go out, the next turn sends the
    // other 40. An interrupted call is repeated. After a failure, the bytes already written stay
    // in the file.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Log::Error("Cannot append to " + path + ": " + std::strerror(errno));
            ok = false;
            break;
        }
        p += n;
        left -= size_t(n);
    }
    ::close(fd);
    return ok;
}

bool Files::Delete(std::string_view relative) {
    std::string path = PathOf(relative);
    // Catches "", "." and "saves/..", which all resolve to the root.
    if (path == root_) throw ArgumentException("The data folder itself cannot be deleted");
    std::error_code ec;
    // Removes a folder with everything in it. A path that does not exist is no error, so the
    // answer is true.
    fs::remove_all(path, ec);
    if (ec) {
        Log::Error("Cannot delete " + path + ": " + ec.message());
        return false;
    }
    return true;
}

std::vector<std::string> Files::List(std::string_view folder, bool includeFolders) const {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(PathOf(folder), ec)) {
        std::string name = e.path().filename().string();
        // Hides the lock note and temporary files. This test is looser than IsLeftoverTemporary: a
        // dot name containing ".tmp" is enough.
        if (name == ".lock" || (name.size() > 4 && name[0] == '.' && name.find(".tmp") != std::string::npos)) continue;
        if (e.is_directory(ec) ? includeFolders : true) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool Files::CreateFolder(std::string_view relative) {
    std::error_code ec;
    fs::create_directories(PathOf(relative), ec);
    if (ec) Log::Error("Cannot create " + PathOf(relative) + ": " + ec.message());
    // Judged by the error code, since create_directories also returns false for a folder that
    // already exists.
    return !ec;
}

int64_t Files::Size(std::string_view relative) const {
    std::error_code ec;
    auto n = fs::file_size(PathOf(relative), ec);
    return ec ? -1 : int64_t(n);
}

bool Files::WriteAtomic(const std::string& path, std::string_view data) {
    std::string error;
    if (FileIO::WriteAtomic(path, data, &error)) return true;
    Log::Error(error);
    return false;
}

std::optional<std::string> Files::ReadAbsolute(const std::string& path) { return FileIO::Read(path); }

/*
 * Reads, writes and deletes whole save files through POSIX calls, turning each errno into a
 * KivoSaveFileFailure that the save chain can report on its own. Callers go through current(),
 * which answers the injected instance while one is set and the real one otherwise. Errors leave
 * through Fail, which throws, so no path goes on after it. Messages name the target path, even
 * when the temporary file beside it was what failed.
 */
#include "core/storage/KivoSaveFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Format.h"
#include "engine/base/StaticReset.h"

namespace {

std::shared_ptr<KivoSaveFiles>& Current() {
    static std::shared_ptr<KivoSaveFiles> files;
    return files;
}
StaticReset::Registration resetFiles{[] { Current().reset(); }};

std::string Reason(int err) {
    if (err == ENOSPC || err == EDQUOT) return "Disk full";
    return std::strerror(err);
}

// The errno comes in as an argument because close, unlink or stat may overwrite the global one
// before the message is built.
[[noreturn]] void Fail(KivoSaveFileFailure failure, int err, const std::string& path) {
    throw KivoSaveFileException(failure, Format("{0} (path: {1})", Reason(err), path));
}

// A full disk met on creating the file counts as Write, so it is reported just like one met
// halfway through the text.
KivoSaveFileFailure CreateFailure(int err) {
    switch (err) {
        case EACCES:
        case EROFS:
            return KivoSaveFileFailure::AccessDenied;
        case EPERM:
            return KivoSaveFileFailure::NoPermission;
        case ENOENT:
        case ENOTDIR:
            return KivoSaveFileFailure::DirectoryNotFound;
        case ENOSPC:
        case EDQUOT:
            return KivoSaveFileFailure::Write;
        default:
            return KivoSaveFileFailure::Create;
    }
}

// "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives ".", so the result can always be opened
// as a folder.
std::string DirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

KivoSaveFiles& KivoSaveFiles::current() {
    static KivoSaveFiles real;
    auto& injected = Current();
    return injected ? *injected : real;
}

void KivoSaveFiles::SetCurrent(std::shared_ptr<KivoSaveFiles> files) { Current() = std::move(files); }

// Only a regular file counts: a folder of that name, or a path stat cannot reach, answers false.
bool KivoSaveFiles::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string KivoSaveFiles::ReadAllText(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        // ENOENT stands for a missing file and a missing folder alike, so a second look at the
        // folder tells them apart.
        if (err == ENOENT) {
            struct stat st {};
            bool folderThere = ::stat(DirectoryOf(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            Fail(folderThere ? KivoSaveFileFailure::FileNotFound : KivoSaveFileFailure::DirectoryNotFound, err, path);
        }
        if (err == ENOTDIR) Fail(KivoSaveFileFailure::DirectoryNotFound, err, path);
        Fail(err == EACCES ? KivoSaveFileFailure::AccessDenied : KivoSaveFileFailure::Create, err, path);
    }
    std::string text;
    // A file already past the bound is refused unread, and one within it is read without the
    // string doubling as it grows.
    if (struct stat st{}; ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        if (static_cast<uint64_t>(st.st_size) > kMaxBytes) {
            ::close(fd);
            throw KivoSaveFileException(KivoSaveFileFailure::TooLarge,
                                        Format("Larger than {0} bytes (path: {1})", kMaxBytes, path));
        }
        text.reserve(static_cast<size_t>(st.st_size));
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            Fail(KivoSaveFileFailure::Read, err, path);
        }
        if (n == 0) break;
        // Checked again while reading, since the file may have grown after fstat, and one that is
        // not regular skipped that check. Exactly kMaxBytes still passes.
        if (text.size() + static_cast<size_t>(n) > kMaxBytes) {
            ::close(fd);
            throw KivoSaveFileException(KivoSaveFileFailure::TooLarge,
                                        Format("Larger than {0} bytes (path: {1})", kMaxBytes, path));
        }
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

void KivoSaveFiles::WriteAllText(const std::string& path, std::string_view text) {
    // One writer per data folder (the host holds its lock), so a fixed temporary name serves;
    // a leftover from a killed save is simply overwritten.
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        int err = errno;
        Fail(CreateFailure(err), err, path);
    }
    // Fail throws, so this never returns to the write loop.
    auto abandon = [&](KivoSaveFileFailure failure, int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        Fail(failure, err, path);
    };
    size_t done = 0;
    // write may take fewer bytes than asked: if 60 of 100 go, the next call starts at byte 60. An
    // empty text skips the loop and leaves an empty file.
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon(KivoSaveFileFailure::Write, errno);
        }
        done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename, or a power cut could leave the save's name on an
    // incomplete file.
    if (::fsync(fd) != 0) abandon(KivoSaveFileFailure::Close, errno);
    // abandon is not used here, as it would close the descriptor a second time.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        Fail(KivoSaveFileFailure::Close, err, path);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        Fail(KivoSaveFileFailure::Replace, err, path);
    }
    // The rename itself must survive a power cut.
    int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // By now the new file is in place, so a folder that cannot be opened or synced does not fail
    // the save.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void KivoSaveFiles::Delete(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR) {
        int err = errno;
        Fail(err == EACCES || err == EPERM || err == EROFS ? KivoSaveFileFailure::AccessDenied
                                                           : KivoSaveFileFailure::Create,
             err, path);
    }
}

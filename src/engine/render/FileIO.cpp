/*
 * Reads whole files into memory, replaces files atomically and finds the content folder, using
 * POSIX calls directly. Both readers share one template that differs only in the container it
 * fills. Failures come back as an empty optional or as false with a message built from errno. The
 * content root is worked out on first use and kept for the life of the process.
 */
#include "engine/render/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
// The size the file gives, read at once: images, shaders and content are read this way by the
// hundred as the game starts, and a stream copied through a string stream cost more than the
// reading. A file of no stated size (a pipe, a kernel file) is read on to its end; a folder
// reads as nothing, as a stream gives it.
template <class Bytes>
std::optional<Bytes> ReadWhole(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // Closes the descriptor on every way out below, including an exception from growing the
    // buffer.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    if (S_ISDIR(st.st_mode)) return Bytes();
    // Kernel files can pass for regular ones with size 0, so a size of 0 counts as unknown and the
    // file is still read.
    const bool sized = S_ISREG(st.st_mode) && st.st_size > 0;
    Bytes out(sized ? size_t(st.st_size) : size_t(0), 0);
    size_t have = 0;
    for (;;) {
        // A sized read stops once the stated size is in, so bytes appended meanwhile are left out.
        // An unsized one grows its buffer to 4096, 8192, 16384 and so on until read returns 0.
        if (have == out.size()) {
            if (sized) break;
            out.resize(std::max<size_t>(out.size() * 2, 4096));
        }
        const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        have += size_t(n);
    }
    // Cuts off the unused tail: 5000 bytes from a pipe sit in an 8192-byte buffer, and a file that
    // shrank while being read ends early.
    out.resize(have);
    return out;
}
}  // namespace

std::optional<std::string> FileIO::Read(const std::string& path) { return ReadWhole<std::string>(path); }

std::optional<std::vector<uint8_t>> FileIO::ReadBytes(const std::string& path) {
    return ReadWhole<std::vector<uint8_t>>(path);
}

bool FileIO::WriteAtomic(const std::string& path, std::string_view data, std::string* error) {
    static std::atomic<unsigned> counter{0};
    auto fail = [&](const std::string& why) {
        if (error) *error = why + ": " + std::strerror(errno);
        return false;
    };
    fs::path target(path);
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // The process id keeps processes apart and the counter keeps calls within one apart, so
    // "a.json" might go through ".a.json.tmp1234-0".
    std::string tmp = (folder / ("." + target.filename().string() + ".tmp" + std::to_string(getpid()) + "-" +
                                 std::to_string(counter++)))
                          .string();
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + tmp);
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            // close and unlink may change errno, which fail reads for its message, so it is put
            // back first.
            int saved = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            errno = saved;
            return fail("cannot write " + path);
        }
        // write may take only part of the data; the loop goes on from where it stopped.
        p += n;
        left -= size_t(n);
    }
    // The data must reach the disk before the rename, or a power cut could leave the final name on
    // an incomplete file.
    if (::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = saved;
        return fail("cannot sync " + path);
    }
    if (::close(fd) != 0) {
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return fail("cannot close " + path);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return fail("cannot replace " + path);
    }
    // The rename itself must survive a power cut.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

const std::string& FileIO::ContentRoot() {
    static const std::string root = [] {
        if (const char* env = std::getenv("CORVANE_CONTENT_DIR"); env && *env) return std::string(env);
        std::error_code ec;
        // A lookup that fails gives an empty path, which the inner loop skips. From /opt/game/bin
        // the walk tries /opt/game/bin, /opt/game, /opt and /, looking for content/shaders in
        // each.
        for (fs::path start : {fs::read_symlink("/proc/self/exe", ec).parent_path(), fs::current_path(ec)}) {
            for (fs::path p = start; !p.empty(); p = p.parent_path()) {
                if (fs::is_directory(p / "content" / "shaders", ec)) return (p / "content").string();
                // The root is its own parent, so without this the walk would never end.
                if (p == p.parent_path()) break;
            }
        }
        return std::string("content");
    }();
    return root;
}

/*
 * Reads one folder at a time, hands its files to the callback as they turn up and recurses into
 * its subfolders afterwards.
 */
#include "engine/base/FolderWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <vector>

void WalkFiles(const std::string& dir, const std::string& rel, const std::function<void(const WalkedFile&)>& visit) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const std::string dirSlash = dir.ends_with('/') ? dir : dir + "/";
    const std::string relSlash = rel.empty() || rel.ends_with('/') ? rel : rel + "/";
    std::vector<std::string> folders;
    while (const dirent* e = ::readdir(d)) {
        // Views the entry's own buffer, which the next readdir may overwrite, so folder names are
        // copied and a visitor must copy what it keeps.
        std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        unsigned char kind = e->d_type;
        struct stat st {};
        // Some file systems leave the kind unsaid.
        if (kind == DT_UNKNOWN && ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            kind = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : S_ISREG(st.st_mode) ? DT_REG : kind;
        if (kind == DT_DIR) {
            folders.emplace_back(name);
        } else if (kind == DT_REG) {
            visit({name, dirSlash, relSlash, false});
        } else if (kind == DT_LNK && ::fstatat(::dirfd(d), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode)) {
            visit({name, dirSlash, relSlash, true});
        }
    }
    ::closedir(d);
    // Runs after closedir, so however deep the tree is, the walk holds one folder open at a time.
    for (auto& sub : folders) WalkFiles(dirSlash + sub, relSlash + sub, visit);
}

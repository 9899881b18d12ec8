#pragma once
// Walks a folder tree by reading the folders themselves: a std::filesystem walk builds and splits
// a path object for every entry, and the content has thousands of them, read at every start.
#include <functional>
#include <string>
#include <string_view>

/// A file met by WalkFiles.
struct WalkedFile {
    std::string_view name;      ///< its own name
    const std::string& folder;  ///< the folder it lies in, as read, ending in "/"
    const std::string& rel;     ///< that folder's path under the walk's start: "" or ending in "/"
    bool link;                  ///< a link that leads to a file, rather than the file itself
};

/// Calls `visit` for each file below `dir`, whose own path under the start is `rel` ("" for the
/// start itself), the files of a folder before those of its folders. A link to a file counts as a
/// file; a link to a folder is not followed. A folder that cannot be read is skipped.
void WalkFiles(const std::string& dir, const std::string& rel, const std::function<void(const WalkedFile&)>& visit);

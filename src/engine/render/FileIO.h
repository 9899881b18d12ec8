#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Plain file access for the engine's lower layers (shaders, images, screenshots).
namespace FileIO {
/// A whole file, or nothing when it cannot be read.
std::optional<std::string> Read(const std::string& path);
/// The same as bytes, for what keeps a file's bytes as they are.
std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path);
/// Temporary file in the same folder, flush, fsync, rename, fsync of the folder. False (with
/// `error` set) when any step fails; the old file is then untouched and no temporary remains.
bool WriteAtomic(const std::string& path, std::string_view data, std::string* error = nullptr);
/// The shipped content folder: `$CORVANE_CONTENT_DIR`, else the nearest `content/` above the
/// executable or the working folder.
const std::string& ContentRoot();
}  // namespace FileIO

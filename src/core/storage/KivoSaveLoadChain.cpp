#include "core/storage/KivoSaveLoadChain.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoPlayerPrefs.h"
#include "core/storage/KivoSaveFiles.h"
#include "engine/base/DateTime.h"
#include "engine/base/Digest.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Files.h"
#include "engine/host/PreferenceStore.h"
#include "platform/DesktopDevice.h"

namespace {

std::string_view FileNameOf(std::string_view path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// What the load did about a damaged copy: on the console and in the crash log, not as an error,
// since the damage itself has been reported.
void Notice(const std::string& message) {
    Log::Warning(message);
    KivoLogger::LogWarning(message);
}

// The digest of a copy's Base64 text, line breaks and blanks left out: a copy wrapped into lines
// (as the command-line tools write it) holds the same save.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The first blank at or after `from`, else the length. A save's own text has none, and the
// digest is taken of all of it at every save, so this looks at sixteen characters at a time.
size_t NextBlank(std::string_view text, size_t from) {
    const char* p = text.data();
    size_t i = from;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'), cr = _mm_set1_epi8('\r'),
                  lf = _mm_set1_epi8('\n');
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, tab)),
                                          _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits)))
            return i + static_cast<size_t>(std::countr_zero(mask));
    }
#endif
    while (i < text.size() && !IsBlank(p[i])) ++i;
    return i;
}

void FeedWithoutBlanks(Sha256Hasher& hasher, std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t end = NextBlank(text, i);
        if (end > i) hasher.Update(text.substr(i, end - i));
        i = end + 1;
    }
}

// A save's text mostly begins as the last one did, as the cipher keeps the blocks before the first
// change: the digest of a saved text goes on from the hasher's state at the last of the points,
// kept every few kilobytes along the text saved last, before which both texts are the same.
class SavedTextDigest {
  public:
    std::string Of(std::string_view text) {
        std::lock_guard lock(mutex_);
        const size_t common = std::min(text.size(), last_.size());
        size_t kept = 0, from = 0;
        while (kept < points_.size() && points_[kept].at <= common &&
               std::memcmp(text.data() + from, last_.data() + from, points_[kept].at - from) == 0) {
            from = points_[kept].at;
            ++kept;
        }
        points_.resize(kept);
        Sha256Hasher hasher = kept > 0 ? points_.back().state : Sha256Hasher();
        // The points answer to the text kept beside them: none until it is the new one.
        std::vector<Point> points = std::move(points_);
        points_.clear();
        for (size_t at = from; at < text.size();) {
            const size_t next = std::min(text.size(), (at / kStep + 1) * kStep);
            FeedWithoutBlanks(hasher, text.substr(at, next - at));
            at = next;
            if (at % kStep == 0) points.push_back({at, hasher});
        }
        // The kept text is the new one up to the last point kept: only what follows is copied.
        last_.resize(from);
        last_.append(text.substr(from));
        points_ = std::move(points);
        return ToHex(hasher.Digest());
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        last_.clear();
        points_.clear();
    }

  private:
    static constexpr size_t kStep = 4096;
    struct Point {
        size_t at;  // the text before it has been fed
        Sha256Hasher state;
    };
    std::mutex mutex_;
    std::string last_;
    std::vector<Point> points_;
};

SavedTextDigest& TheSavedTextDigest() {
    static SavedTextDigest digest;
    return digest;
}
StaticReset::Registration resetSavedTextDigest{[] { TheSavedTextDigest().Clear(); }};

std::string DigestKeyOf(std::string_view path) {
    return std::string(KivoFileSaveLoad::DIGEST_KEY_PREFIX) + std::string(FileNameOf(path));
}

std::string WithoutTrailingSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

StaticReset::Registration resetHeld{[] {
    KivoFileSaveLoad::HeldPaths().clear();
    KivoFileSaveLoad::SetAsideThisRun().clear();
}};

void SavePreferences(PreferenceStore& prefs) {
    if (!prefs.Save()) throw IOException("The preference store could not be written");
}

}  // namespace

bool KivoSaveLoadChain::Load(KivoPlayerPrefs& store) {
    bool ok = AttemptLoad(store);
    if (!ok) LoadFailed();
    return ok;
}

bool KivoSaveLoadChain::Save(const std::string& text) {
    bool ok = AttemptSave(text);
    if (!ok) SaveFailed();
    return ok;
}

// ---- the two save files

const std::string& KivoFileSaveLoad::ALT_ANDROID_PATH() {
    static const std::string path = DesktopDevice::AndroidFilesDirectory();
    return path;
}

std::string KivoFileSaveLoad::JoinPath(const std::string& directory, std::string_view fileName) {
    if (directory.empty()) return std::string(fileName);
    if (directory.back() == '/') return directory + std::string(fileName);
    return directory + "/" + std::string(fileName);
}

std::string KivoFileSaveLoad::GetFilePathA(const std::string& directory) { return JoinPath(directory, FILENAME_A); }
std::string KivoFileSaveLoad::GetFilePathB(const std::string& directory) { return JoinPath(directory, FILENAME_B); }

std::string KivoFileSaveLoad::GetAlternateFilePath(const std::string& path) {
    std::string_view name = FileNameOf(path);
    std::string directory = path.substr(0, path.size() - name.size());
    return directory + std::string(name == FILENAME_A ? FILENAME_B : FILENAME_A);
}

std::optional<std::string> KivoFileSaveLoad::GetLastFileSavedPath() {
    auto& prefs = PreferenceStore::instance();
    if (!prefs.HasKey(LAST_SAVE_FILE_KEY)) return std::nullopt;
    return prefs.GetString(LAST_SAVE_FILE_KEY);
}

std::string KivoFileSaveLoad::PersistentDataPath() {
    Files* files = Files::current();
    return files ? files->root() : std::string();
}

std::vector<std::string> KivoFileSaveLoad::GetPossibleFilePaths(const std::string& directory, bool useFileAFirst) {
    std::vector<std::string> paths;
    auto add = [&paths](const std::string& path) {
        if (std::find(paths.begin(), paths.end(), path) != paths.end()) return;
        paths.push_back(path);
        std::string alternate = GetAlternateFilePath(path);
        if (std::find(paths.begin(), paths.end(), alternate) == paths.end()) paths.push_back(alternate);
    };
    std::string_view firstName = useFileAFirst ? FILENAME_A : FILENAME_B;
    if (auto last = GetLastFileSavedPath(); last && !last->empty()) {
        if (std::optional<std::string> known = KnownSavePath(*last, directory)) add(*known);
    }
    add(JoinPath(directory, firstName));
    if (std::string persistent = PersistentDataPath(); !persistent.empty()) add(JoinPath(persistent, firstName));
    add(JoinPath(ALT_ANDROID_PATH(), firstName));
    return paths;
}

std::optional<std::string> KivoFileSaveLoad::KnownSavePath(const std::string& recorded, const std::string& directory) {
    // The preference file is outside input too: it names one of the two copies, in the data
    // folder (a bare name) or in a folder the saves go to, and nothing else is ever read for it.
    std::string_view name = FileNameOf(recorded);
    if (name != FILENAME_A && name != FILENAME_B) return std::nullopt;
    std::string folder = WithoutTrailingSlash(recorded.substr(0, recorded.size() - name.size()));
    std::string persistent = PersistentDataPath();
    if (folder.empty()) return persistent.empty() ? std::nullopt : std::optional(JoinPath(persistent, name));
    for (const std::string& known : {directory, persistent, ALT_ANDROID_PATH()}) {
        if (!known.empty() && folder == WithoutTrailingSlash(known)) return recorded;
    }
    return std::nullopt;
}

bool KivoFileSaveLoad::DoPlayerPrefsFilesExist(const std::string& directory, bool searchAlternativeLocations) {
    auto& files = KivoSaveFiles::current();
    if (!searchAlternativeLocations)
        return files.Exists(GetFilePathA(directory)) || files.Exists(GetFilePathB(directory));
    auto paths = GetPossibleFilePaths(directory, true);
    return std::any_of(paths.begin(), paths.end(), [&files](const std::string& p) { return files.Exists(p); });
}

void KivoFileSaveLoad::DeleteAllFilesOnDisk(const std::string& directory) {
    PreferenceStore::instance().DeleteKey(LAST_SAVE_FILE_KEY);
    PreferenceStore::instance().DeleteKey(DigestKeyOf(FILENAME_A));
    PreferenceStore::instance().DeleteKey(DigestKeyOf(FILENAME_B));
    auto& files = KivoSaveFiles::current();
    files.Delete(GetFilePathA(directory));
    files.Delete(GetFilePathB(directory));
}

void KivoFileSaveLoad::DeleteAllFilesOnDiskInKnownDirectories() {
    auto& files = KivoSaveFiles::current();
    const std::vector<std::string> paths = GetPossibleFilePaths(PersistentDataPath(), true);
    for (const std::string& path : paths) {
        try {
            if (files.Exists(path)) files.Delete(path);
        } catch (const std::exception& e) {
            KivoLogger::LogException(e);
        }
    }
    DeleteSetAsideCopies(paths);
}

bool KivoFileSaveLoad::SavePrefsToFile(const std::string& text, const std::string& path) {
    try {
        KivoSaveFiles::current().WriteAllText(path, text);
        return true;
    } catch (const KivoSaveFileException& e) {
        switch (e.failure()) {
            case KivoSaveFileFailure::AccessDenied:
                KivoPlayerPrefs::LogFailure(
                    "FileSaveUnauthorizedAccessException",
                    Format("Access to the save file path was denied. The save file path attempted to use was '{0}'",
                           path),
                    &e);
                break;
            case KivoSaveFileFailure::NoPermission:
                KivoPlayerPrefs::LogFailure("FileSaveSecurityException",
                                            Format("The user does not have the required permissions. The save file "
                                                   "path attempted to use was '{0}'",
                                                   path),
                                            &e);
                break;
            case KivoSaveFileFailure::DirectoryNotFound:
                KivoPlayerPrefs::LogFailure(
                    "FileSaveDirectoryNotFoundException",
                    Format("The given path at '{0}' was not valid. The directory could not be found.", path), &e);
                break;
            case KivoSaveFileFailure::Write:
                KivoPlayerPrefs::LogFailure("FileSaveWriteException",
                                            "PlayerPrefs was not able to write the encrypted serialized output.", &e);
                break;
            case KivoSaveFileFailure::Replace:
                // Something stands in the way of the name (a folder, a read-only file system).
                KivoPlayerPrefs::LogFailure("FileSaveReplaceException",
                                            Format("The finished save could not be put in place at '{0}'", path), &e);
                break;
            case KivoSaveFileFailure::Close:
                // The file never took the new text's place, so it does not count as written.
                KivoPlayerPrefs::LogFailure("FileSaveFlushException", "Exception when closing save stream.", &e);
                break;
            default:
                KivoPlayerPrefs::LogFailure(
                    "FileSaveException",
                    Format(
                        "KivoPlayerPrefs.SavePrefs: There was an error with the file path provided. (File Path: {0})",
                        path),
                    &e);
                break;
        }
    } catch (const std::exception& e) {
        KivoPlayerPrefs::LogFailure(
            "FileSaveException",
            Format("KivoPlayerPrefs.SavePrefs: There was an error with the file path provided. (File Path: {0})", path),
            &e);
    }
    return false;
}

std::optional<std::string> KivoFileSaveLoad::AttemptSaveFile(const std::string& directory, const std::string& text) {
    std::string path = JoinPath(directory, useFileAFirst ? FILENAME_A : FILENAME_B);
    if (!IsHeld(path) && SavePrefsToFile(text, path)) return path;
    std::string alternate = GetAlternateFilePath(path);
    if (!IsHeld(alternate) && SavePrefsToFile(text, alternate)) return alternate;
    return std::nullopt;
}

std::string KivoFileSaveLoad::RecordedPath(const std::string& path) {
    std::string persistent = PersistentDataPath();
    std::string_view name = FileNameOf(path);
    std::string folder = WithoutTrailingSlash(path.substr(0, path.size() - name.size()));
    if (!persistent.empty() && folder == WithoutTrailingSlash(persistent)) return std::string(name);
    return path;
}

bool KivoFileSaveLoad::AttemptSave(const std::string& text) {
    std::optional<std::string> recorded = AttemptSaveFile(defaultDirectory, text);
    std::string persistent = PersistentDataPath();
    if (!persistent.empty() && WithoutTrailingSlash(persistent) != WithoutTrailingSlash(defaultDirectory)) {
        std::optional<std::string> second = AttemptSaveFile(persistent, text);
        if (!recorded) recorded = second;
    }
    if (!recorded) return false;
    try {
        auto& prefs = PreferenceStore::instance();
        // Recorded once the copy is in place, so that a copy changed afterwards is known by it.
        prefs.SetString(std::string(DIGEST_KEY_PREFIX) + std::string(FileNameOf(*recorded)),
                        TheSavedTextDigest().Of(text));
        prefs.SetString(LAST_SAVE_FILE_KEY, RecordedPath(*recorded));
        prefs.SetString(KivoPlayerPrefs::LAST_SAVE_METHOD_KEY, FILE_SAVE_METHOD_VALUE);
        SavePreferences(prefs);
        return true;
    } catch (const std::exception& e) {
        KivoPlayerPrefs::LogFailure("FilePlayerPrefsException",
                                    "Failed to save to file location in Engine Player Prefs", &e);
        return false;
    }
}

namespace {

// What a look at one copy found.
enum class CopyState {
    Missing,     // nothing there
    Unreadable,  // there, but no entry of it could be read
    Held,        // there, but unreadable for a reason that may pass (permission, a busy file)
    Partial,     // read, but not as it was written: the digest differs, or entries did not read
    Whole,       // read, every entry, and as it was written
};

struct CopyRead {
    CopyState state = CopyState::Missing;
    std::unique_ptr<KivoPlayerPrefs> entries;
    std::string cause;
    bool digestDiffers = false;
    bool entriesAllRead = false;  // of a copy whose digest differs
    // Of a copy read whole: its text and what it deciphered to, which the next save goes on from.
    std::string text;
    KivoPlayerPrefs::Deciphered deciphered;
};

CopyRead ReadCopy(const std::string& directory, const std::string& path) {
    CopyRead result;
    auto& files = KivoSaveFiles::current();
    if (!files.Exists(path)) return result;
    std::string text;
    try {
        text = files.ReadAllText(path);
    } catch (const KivoSaveFileException& e) {
        switch (e.failure()) {
            case KivoSaveFileFailure::FileNotFound:
                return result;
            case KivoSaveFileFailure::DirectoryNotFound:
                KivoPlayerPrefs::LogFailure("DirectoryInaccesible",
                                            Format("Directory could not be accessed or found. File was: [{0}]", path),
                                            &e);
                return result;
            case KivoSaveFileFailure::TooLarge:
                KivoPlayerPrefs::LogFailure(
                    "FileTooLarge", Format("The save file is larger than any save can be. File was: [{0}]", path), &e);
                result.state = CopyState::Unreadable;
                result.cause = "it is larger than any save can be";
                return result;
            case KivoSaveFileFailure::AccessDenied:
                KivoPlayerPrefs::LogFailure(
                    "FileReadAccessDenied",
                    Format("The save file could not be read: permission denied. It may be readable later, so it is "
                           "not taken for damaged. File was: [{0}]",
                           path),
                    &e);
                result.state = CopyState::Held;
                result.cause = "permission to read it was denied, which may pass";
                return result;
            default:
                KivoPlayerPrefs::LogFailure(
                    "FileReadException",
                    Format("The save file could not be read ({0}). It may be readable later, so it is not taken for "
                           "damaged. File was: [{1}]",
                           e.message(), path),
                    &e);
                result.state = CopyState::Held;
                result.cause = "it could not be read (" + e.message() + "), which may pass";
                return result;
        }
    } catch (const std::exception& e) {
        KivoPlayerPrefs::LogFailure(
            "DirectoryException", Format("Unknown exception thrown when loading from directory. File was: [{0}]", path),
            &e);
        result.state = CopyState::Held;
        result.cause = "it could not be read, which may pass";
        return result;
    }

    result.entries = std::make_unique<KivoPlayerPrefs>(directory);
    KivoPlayerPrefs& copy = *result.entries;
    bool salvaged = false;
    if (text.empty()) {
        KivoPlayerPrefs::LogFailure("FileDecryptionFail",
                                    Format("Failed to decrypt the data stored in the file. File was: {0}", path),
                                    nullptr);
    } else {
        std::optional<KivoPlayerPrefs::Deciphered> plain;
        try {
            plain = KivoPlayerPrefs::DecryptWhole(text);
            if (!plain || plain->text.empty()) {
                KivoPlayerPrefs::LogFailure(
                    "FileDecryptionFail", Format("Failed to decrypt the data stored in the file. File was: {0}", path),
                    nullptr);
            }
        } catch (const std::exception& e) {
            KivoPlayerPrefs::LogFailure("FileDecryptionException",
                                        Format("Exception thrown when decrypting file data. File was: {0}", path), &e);
        }
        if (!plain || plain->text.empty()) {
            try {
                plain = KivoPlayerPrefs::Deciphered{KivoPlayerPrefs::DecryptSalvaging(text), {}, false};
                salvaged = true;
            } catch (const std::exception& e) {
                KivoLogger::LogError(Format("Nothing could be saved of the damaged file {0}: {1}", path, e.what()));
                plain.reset();
            }
        }
        if (plain && !plain->text.empty()) {
            copy.Deserialize(plain->text);
            if (!salvaged) result.deciphered = std::move(*plain);
        }
    }
    if (copy.GetDictionary().empty()) {
        result.state = CopyState::Unreadable;
        result.cause = "none of its entries could be read";
        result.entries.reset();
        return result;
    }
    std::string recorded = PreferenceStore::instance().GetString(DigestKeyOf(path));
    if (!recorded.empty() && recorded != TheSavedTextDigest().Of(text)) {
        // Reported only if it is taken: an older copy that differs may also be one whose save was
        // cut off between putting it in place and recording its digest.
        result.digestDiffers = true;
        result.entriesAllRead = !salvaged && copy.entriesSkipped == 0;
        result.cause = "it is not as it was written";
    } else if (salvaged || copy.entriesSkipped > 0) {
        result.cause =
            Format("{0} of its entries could not be read", salvaged ? "some" : std::to_string(copy.entriesSkipped));
    } else {
        result.state = CopyState::Whole;
        result.text = std::move(text);
        return result;
    }
    result.state = CopyState::Partial;
    result.deciphered = {};
    return result;
}

// "20261230-130512", the moment a damaged copy was set aside, for its name there.
std::string SetAsideStamp() {
    DateTime now = DateTime::UtcNow();
    return Format("{0:D4}{1:D2}{2:D2}-{3:D2}{4:D2}{5:D2}", now.year(), now.month(), now.day(), now.hour(), now.minute(),
                  now.second());
}

std::string SetAsideTarget(const std::string& path) {
    std::string folder = KivoFileSaveLoad::PersistentDataPath();
    if (folder.empty()) folder = path.substr(0, path.size() - FileNameOf(path).size());
    folder = KivoFileSaveLoad::JoinPath(folder, KivoFileSaveLoad::SET_ASIDE_FOLDER);
    std::string base = KivoFileSaveLoad::JoinPath(folder, SetAsideStamp() + "-" + std::string(FileNameOf(path)));
    std::string target = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec); ++n) target = base + "." + std::to_string(n);
    return target;
}

/// The moment and the order within that second of a set-aside copy's name, or none for a file the
/// game did not put there.
std::optional<std::pair<std::string, int>> SetAsideOrder(const std::string& name) {
    auto digits = [&](size_t from, size_t to) {
        return std::all_of(name.begin() + from, name.begin() + to, [](char c) { return c >= '0' && c <= '9'; });
    };
    constexpr std::string_view kCopy = "KivoPlayerPrefs";
    if (name.size() < 16 + kCopy.size() || !digits(0, 8) || name[8] != '-' || !digits(9, 15) || name[15] != '-' ||
        name.compare(16, kCopy.size(), kCopy) != 0)
        return std::nullopt;
    int n = 1;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot + 1 < name.size() && digits(dot + 1, name.size()) && name.size() - dot < 6)
        n = std::stoi(name.substr(dot + 1));
    return std::pair{name.substr(0, 15), n};
}

/// Every start that finds a copy not whole puts files aside; beyond the newest few the oldest go,
/// but never one this run put there, which may hold the only trace of what this start could not read.
void PruneSetAside(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::pair<std::pair<std::string, int>, std::filesystem::path>> copies;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        if (auto order = SetAsideOrder(entry.path().filename().string())) copies.push_back({*order, entry.path()});
    }
    if (copies.size() <= KivoFileSaveLoad::SET_ASIDE_KEPT) return;
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const std::set<std::string>& own = KivoFileSaveLoad::SetAsideThisRun();
    size_t kept = size_t(
        std::count_if(copies.begin(), copies.end(), [&](const auto& c) { return own.count(c.second.string()) != 0; }));
    for (const auto& [order, path] : copies) {
        if (own.count(path.string())) continue;
        if (kept < KivoFileSaveLoad::SET_ASIDE_KEPT) {
            ++kept;
            continue;
        }
        if (std::filesystem::remove(path, ec))
            Notice(Format("The oldest set-aside copy {0} was removed.", path.string()));
    }
}

}  // namespace

std::set<std::string>& KivoFileSaveLoad::SetAsideThisRun() {
    static std::set<std::string> paths;
    return paths;
}

std::set<std::string>& KivoFileSaveLoad::HeldPaths() {
    static std::set<std::string> held;
    return held;
}

bool KivoFileSaveLoad::IsHeld(const std::string& path) { return HeldPaths().count(path) != 0; }

void KivoFileSaveLoad::SetAside(const std::string& path, const std::string& cause, bool keepInPlace) {
    std::string target = SetAsideTarget(path);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
    if (keepInPlace) {
        std::filesystem::copy_file(path, target, ec);
        // A copy a full disk cut short would pass for the copy kept: it goes.
        if (ec) {
            std::error_code removed;
            std::filesystem::remove(target, removed);
        }
    } else
        std::filesystem::rename(path, target, ec);
    if (ec) {
        // Where it cannot be moved it stays, and no save of this run writes over it.
        HeldPaths().insert(path);
        KivoLogger::LogError(
            Format("The save file {0} could not be read: {1}. It could not be set aside ({2}), so it "
                   "stays in place and no save writes over it.",
                   path, cause, ec.message()));
        return;
    }
    Notice(Format("The save file {0} could not be read whole: {1}. {2} at {3}.", path, cause,
                  keepInPlace ? "What could be read of it is used, and a copy of it was kept" : "It was set aside",
                  target));
    SetAsideThisRun().insert(target);
    PruneSetAside(std::filesystem::path(target).parent_path());
}

void KivoFileSaveLoad::DeleteSetAsideCopies(const std::vector<std::string>& paths) {
    // The copies put aside are the player's data as much as the two in use: when all of it is
    // deleted, they go too. Only files the game named there are touched.
    std::set<std::string> folders;
    if (std::string persistent = PersistentDataPath(); !persistent.empty())
        folders.insert(JoinPath(persistent, SET_ASIDE_FOLDER));
    for (const std::string& path : paths)
        folders.insert(JoinPath(path.substr(0, path.size() - FileNameOf(path).size()), SET_ASIDE_FOLDER));
    auto& files = KivoSaveFiles::current();
    for (const std::string& folder : folders) {
        std::error_code ec;
        std::vector<std::string> copies;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.is_regular_file(ec) && SetAsideOrder(entry.path().filename().string()))
                copies.push_back(entry.path().string());
        for (const std::string& copy : copies) {
            try {
                files.Delete(copy);
                SetAsideThisRun().erase(copy);
            } catch (const std::exception& e) {
                KivoLogger::LogException(e);
            }
        }
        // The folder goes when nothing else is left in it.
        std::filesystem::remove(folder, ec);
    }
}

bool KivoFileSaveLoad::LoadPrefsFromFile(KivoPlayerPrefs& store, const std::string& path) {
    store.DeleteAll();
    CopyRead read = ReadCopy(store.defaultDirectory(), path);
    if (!read.entries) return false;
    store.TakeEntriesOf(*read.entries);
    return true;
}

bool KivoFileSaveLoad::AttemptLoad(KivoPlayerPrefs& store) {
    std::vector<std::string> paths = GetPossibleFilePaths(defaultDirectory, useFileAFirst);
    // Every copy there is is read: the first that reads whole is taken, and one that does not is
    // taken only when none does (the one of which the most reads). A copy that is not whole is
    // never written over: it is set aside, since what could not be read of it may be recovered.
    std::vector<CopyRead> reads;
    reads.reserve(paths.size());
    std::optional<size_t> taken;
    for (size_t i = 0; i < paths.size(); ++i) {
        reads.push_back(ReadCopy(defaultDirectory, paths[i]));
        const CopyRead& read = reads.back();
        if (read.state == CopyState::Whole && (!taken || reads[*taken].state != CopyState::Whole)) taken = i;
        // Among copies that are not whole, one whose every entry reads comes first, in the order
        // tried (newest first); then the one of which the most entries read.
        auto better = [](const CopyRead& a, const CopyRead& b) {
            if (a.entriesAllRead != b.entriesAllRead) return a.entriesAllRead;
            return !a.entriesAllRead && a.entries->GetDictionary().size() > b.entries->GetDictionary().size();
        };
        if (read.state == CopyState::Partial &&
            (!taken || (reads[*taken].state == CopyState::Partial && better(read, reads[*taken]))))
            taken = i;
    }
    for (size_t i = 0; i < paths.size(); ++i) {
        CopyState state = reads[i].state;
        if (i != taken && state != CopyState::Missing && state != CopyState::Whole)
            SetAside(paths[i], reads[i].cause, false);
    }
    if (!taken) {
        if (PreferenceStore::instance().HasKey(LAST_SAVE_FILE_KEY)) {
            KivoPlayerPrefs::LogFailure("SavedFileNotFound",
                                        Format("File not found but expected. Expected location was: [{0}]", paths[0]),
                                        nullptr);
        }
        return false;
    }
    CopyRead& best = reads[*taken];
    const std::string& path = paths[*taken];
    if (best.digestDiffers && best.entriesAllRead) {
        // Every entry reads: a copy changed by hand, or one whose save was cut off before its
        // digest was recorded. It is taken as it is, and said so.
        Notice(Format("No copy is as it was written; {0}, whose every entry reads, is taken as it is.", path));
    } else if (best.digestDiffers) {
        KivoPlayerPrefs::LogFailure(
            "FileDigestMismatch",
            Format("No copy reads whole, and the one taken is not as it was written: its digest differs from the one "
                   "recorded. File was: {0}",
                   path),
            nullptr);
    }
    if (best.state == CopyState::Partial) SetAside(path, best.cause, true);
    if (*taken != 0) {
        KivoPlayerPrefs::LogFailure("FileFoundInAltLocation",
                                    Format("File not found in [{0}] but found in [{1}]", paths[0], path), nullptr);
    }
    bool setAside = std::any_of(reads.begin(), reads.end(), [](const CopyRead& r) {
        return r.state != CopyState::Missing && r.state != CopyState::Whole;
    });
    if (setAside) {
        Notice(Format(
            "The save was loaded from {0}{1}.", path,
            best.state == CopyState::Whole ? ", which read whole" : ", the copy of which the most could be read"));
        // The next save goes to the other name, whose copy was set aside, and not over this one.
        PreferenceStore::instance().SetString(LAST_SAVE_FILE_KEY, RecordedPath(path));
    }
    store.DeleteAll();
    store.TakeEntriesOf(*best.entries);
    if (best.state == CopyState::Whole) {
        // The next save writes what this run changes behind what it did not, in the order the
        // copy has, and enciphers and digests only from the first change on.
        store.ContinueFrom(std::move(best.deciphered), best.text);
        TheSavedTextDigest().Of(best.text);
    }
    store.SetString(LAST_SAVE_FILE_KEY, path);
    return true;
}

// ---- the engine's preference store

bool KivoPlayerPrefsSaveLoad::AttemptSave(const std::string& text) {
    try {
        auto& prefs = PreferenceStore::instance();
        prefs.SetString(PLAYER_PREFS_SAVE_KEY, text);
        prefs.SetString(KivoPlayerPrefs::LAST_SAVE_METHOD_KEY, PLAYER_PREFS_METHOD_VALUE);
        SavePreferences(prefs);
        return true;
    } catch (const std::exception& e) {
        KivoPlayerPrefs::LogFailure("PlayerPrefsSaveException",
                                    "Failed to save the data to the engine's preference store", &e);
        return false;
    }
}

bool KivoPlayerPrefsSaveLoad::AttemptLoad(KivoPlayerPrefs& store) {
    store.DeleteAll();
    try {
        std::string text = PreferenceStore::instance().GetString(PLAYER_PREFS_SAVE_KEY);
        if (text.empty()) return false;
        if (store.DecryptAndDeserialize(text)) return true;
        KivoPlayerPrefs::LogFailure("PlayerPrefsLoadException",
                                    "Unknown exception thrown when loading from PlayerPrefs", nullptr);
    } catch (const std::exception& e) {
        KivoPlayerPrefs::LogFailure("PlayerPrefsLoadException",
                                    "Unknown exception thrown when loading from PlayerPrefs", &e);
        KivoPlayerPrefs::LogFailure("PlayerPrefsLoadException",
                                    "Unknown exception thrown when loading from PlayerPrefs", nullptr);
    }
    return false;
}

void KivoPlayerPrefsSaveLoad::DeleteKnownPlayerDataFromPlayerPrefs() {
    try {
        auto& prefs = PreferenceStore::instance();
        prefs.DeleteAll();
        SavePreferences(prefs);
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
}

bool KivoPlayerPrefsSaveLoad::DoesPlayerPrefsSaveDataExist() {
    return !PreferenceStore::instance().GetString(PLAYER_PREFS_SAVE_KEY).empty();
}

// ---- the end of the chain

bool KivoSaveLoadFailed::AttemptSave(const std::string&) {
    KivoLogger::LogError("All attempts to save has failed!");
    return true;
}

bool KivoSaveLoadFailed::AttemptLoad(KivoPlayerPrefs&) {
    if (PreferenceStore::instance().HasKey(KivoPlayerPrefsSaveLoad::PLAYER_PREFS_SAVE_KEY)) {
        KivoPlayerPrefs::LogFailure("FailedToLoadAll",
                                    "No file was loaded, and player prefs could not be loaded either.", nullptr);
    }
    return true;
}

#include <mutex>

#include "core/storage/KivoPlayerPrefs.h"
#include "engine/base/Base64.h"
#include "engine/base/Des.h"
#include "engine/base/GZip.h"
#include "engine/base/StaticReset.h"

namespace {

struct CipherKey {
    std::mutex mutex;
    std::string key;
};
CipherKey& TheKey() {
    static CipherKey k;
    return k;
}
StaticReset::Registration resetKey{[] {
    std::lock_guard lock(TheKey().mutex);
    TheKey().key.clear();
}};

std::string CurrentKey() {
    std::lock_guard lock(TheKey().mutex);
    if (TheKey().key.empty()) throw InvalidOperationException("The save cipher key is not configured");
    return TheKey().key;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

void KivoPlayerPrefs::SetCipherKey(std::string_view key) {
    bool ascii = std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    // The value itself stays out of the message: it is a secret.
    if (key.size() != 8 || !ascii) throw ArgumentException("The save cipher key must be 8 printable ASCII characters");
    std::lock_guard lock(TheKey().mutex);
    TheKey().key = std::string(key);
}

bool KivoPlayerPrefs::HasCipherKey() {
    std::lock_guard lock(TheKey().mutex);
    return !TheKey().key.empty();
}

std::string KivoPlayerPrefs::Encrypt(std::string_view text) {
    if (text.empty()) return {};
    std::string key = CurrentKey();
    return Base64::Encode(Des::EncryptCbc(text, key, key));
}

std::optional<std::string> KivoPlayerPrefs::Decrypt(std::string_view text) {
    if (text.empty()) return std::string();
    std::optional<std::string> bytes = Base64::Decode(text);
    if (!bytes) {
        FormatException error("The input is not a valid Base-64 string");
        KivoLogger::LogErrorFormat(
            "There was an error with loading the file. The file is corrupt, defaulting back to secondary "
            "file.\nError: {0}\nMessage: {1}\nCrypted String: {2}",
            KivoLogger::TypeNameOf(error), error.message(), text);
        return std::nullopt;
    }
    std::string key = CurrentKey();
    std::string plain = Des::DecryptCbc(*bytes, key, key);
    if (std::string_view(plain).starts_with(kByteOrderMark)) plain.erase(0, kByteOrderMark.size());
    return plain;
}

bool KivoPlayerPrefs::DecryptAndDeserialize(std::string_view text) {
    std::optional<std::string> plain = Decrypt(text);
    if (!plain || plain->empty()) return false;
    Deserialize(*plain);
    return true;
}

std::string KivoPlayerPrefs::Compress(std::string_view text) {
    if (text.empty()) return {};
    return Base64::Encode(GZip::Compress(text));
}

std::string KivoPlayerPrefs::Decompress(std::string_view text) {
    if (text.empty()) return {};
    std::optional<std::string> bytes = Base64::Decode(text);
    if (!bytes) throw FormatException("The input is not a valid Base-64 string");
    return GZip::Decompress(*bytes);
}

bool KivoPlayerPrefs::DecompressAndDeserialize(std::string_view text) {
    std::string plain = Decompress(text);
    if (plain.empty()) return false;
    Deserialize(plain);
    return true;
}

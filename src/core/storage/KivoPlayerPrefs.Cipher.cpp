#include <algorithm>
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

bool IsBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
bool IsBase64Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The position of the first character that is not Base64, or the length when the fault is the
// length itself.
size_t FirstNonBase64(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (!IsBase64Letter(text[i]) && !IsBase64Space(text[i]) && text[i] != '=') return i;
    return text.size();
}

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
        // A save's text is the player's data, and a damaged one can be anything at any size: the
        // report says where it went wrong, not what it holds.
        KivoLogger::LogErrorFormat(
            "There was an error with loading the file. The file is corrupt, defaulting back to secondary "
            "file.\nError: {0}\nMessage: {1}\nCrypted String: {2} characters, the first that is not Base64 at {3}",
            KivoLogger::TypeNameOf(error), error.message(), text.size(), FirstNonBase64(text));
        return std::nullopt;
    }
    std::string key = CurrentKey();
    std::string plain = Des::DecryptCbc(*bytes, key, key);
    if (std::string_view(plain).starts_with(kByteOrderMark)) plain.erase(0, kByteOrderMark.size());
    return plain;
}

std::string KivoPlayerPrefs::DecryptSalvaging(std::string_view text) {
    std::string key = CurrentKey();
    // Characters outside the alphabet cost their own group of four; a group cut short ends the text.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (IsBase64Space(c)) continue;
        clean += IsBase64Letter(c) || c == '=' ? c : 'A';
    }
    while (!clean.empty() && clean.back() == '=') clean.pop_back();
    clean.resize(clean.size() / 4 * 4);
    std::optional<std::string> bytes = Base64::Decode(clean);
    if (!bytes) return {};
    bytes->resize(bytes->size() / 8 * 8);
    if (bytes->empty()) return {};
    // A block enciphered from a whole block of padding behind the last one makes the padding
    // check pass, so the blocks there are come out whole, without knowing how the text ended.
    auto decryptWhole = [&key](std::string_view blocks) {
        std::string lastBlock(blocks.substr(blocks.size() - 8));
        std::string padding = Des::EncryptCbc(std::string(8, '\x08'), key, lastBlock).substr(0, 8);
        return Des::DecryptCbc(std::string(blocks) + padding, key, key);
    };
    // Text that is no save at all (another key, random letters) shows no type tag near its start:
    // it is not deciphered in full a second time.
    constexpr size_t kProbe = 4096;
    if (bytes->size() > kProbe &&
        decryptWhole(std::string_view(*bytes).substr(0, kProbe)).find("System.") == std::string::npos)
        return {};
    std::string plain = decryptWhole(*bytes);
    unsigned char pad = plain.empty() ? 0 : static_cast<unsigned char>(plain.back());
    bool endsWhole = pad >= 1 && pad <= 8 && plain.size() >= pad &&
                     std::all_of(plain.end() - pad, plain.end(), [pad](char c) { return (unsigned char)c == pad; });
    if (endsWhole) {
        plain.resize(plain.size() - pad);
    } else {
        // The text was cut: its last entry may be cut with it.
        size_t lastSeparator = plain.rfind(" ; ");
        plain.resize(lastSeparator == std::string::npos ? 0 : lastSeparator);
    }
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

#include <algorithm>
#include <cstring>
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

// What Base64 decoding of a text would give, counted without decoding it: the letters in whole
// groups of four (blanks left out), "=" only as the last one or two. None when decoding fails.
struct Base64Shape {
    size_t letters = 0, bytes = 0;
};
std::optional<Base64Shape> ShapeOfBase64(std::string_view text) {
    size_t letters = 0, pads = 0;
    for (char c : text) {
        if (IsBase64Space(c)) continue;
        if (c == '=') {
            ++pads;
        } else if (!IsBase64Letter(c) || pads > 0) {
            return std::nullopt;
        }
        ++letters;
    }
    if (letters % 4 != 0 || pads > 2) return std::nullopt;
    return Base64Shape{letters, letters / 4 * 3 - pads};
}

// The last `count` bytes (at most) that a text of that shape decodes to, from its last letters alone.
std::string DecodedTail(std::string_view text, const Base64Shape& shape, size_t count) {
    // Whole groups from the end, one more than the bytes need, since "=" may shorten the last.
    std::string letters(std::min(shape.letters, (count + 2) / 3 * 4 + 4), '\0');
    size_t k = letters.size();
    for (size_t i = text.size(); i-- > 0 && k > 0;)
        if (!IsBase64Space(text[i])) letters[--k] = text[i];
    std::string bytes = Base64::Decode(letters).value_or(std::string());
    return bytes.substr(bytes.size() - std::min(bytes.size(), count));
}

// The letters of a damaged text that salvaging deciphers, up to `limit` of them: blanks left out,
// a character outside the alphabet read as "A".
std::string SalvageLetters(std::string_view text, size_t limit) {
    std::string clean;
    clean.reserve(std::min(text.size(), limit));
    for (char c : text) {
        if (clean.size() == limit) break;
        if (IsBase64Space(c)) continue;
        clean += IsBase64Letter(c) || c == '=' ? c : 'A';
    }
    return clean;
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

namespace {
// The text enciphered last, with its cipher bytes and their Base64. CBC from a fixed IV gives the
// same leading blocks for the same leading text, and a save mostly changes somewhere inside, so
// the next save enciphers only from its first changed block on.
struct LastCipher {
    std::mutex mutex;
    std::string key, plain, cipher, encoded;
    // Which letters `encoded` holds: a number never used before every time they change, so that a
    // room holding the letters of a number is known to need only the letters that changed since.
    uint64_t letters = 1;
};
// How many leading characters two texts share. A save's text mostly shares tens of kilobytes
// with the last one: memcmp takes whole runs of them, where a loop took them one at a time.
size_t CommonPrefix(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    constexpr size_t kRun = 256;
    size_t i = 0;
    while (i + kRun <= n && std::memcmp(a.data() + i, b.data() + i, kRun) == 0) i += kRun;
    while (i < n && a[i] == b[i]) ++i;
    return i;
}
LastCipher& TheLastCipher() {
    static LastCipher last;
    return last;
}
StaticReset::Registration resetLastCipher{[] {
    LastCipher& last = TheLastCipher();
    std::lock_guard lock(last.mutex);
    last.key.clear();
    last.plain.clear();
    last.cipher.clear();
    last.encoded.clear();
    ++last.letters;
}};
}  // namespace

std::string KivoPlayerPrefs::Encrypt(std::string_view text) {
    std::string out;
    Encrypt(text, out);
    return out;
}

void KivoPlayerPrefs::Encrypt(std::string_view text, std::string& out) {
    uint64_t holding = 0;  // no letters' number
    Encrypt(text, out, holding);
}

void KivoPlayerPrefs::Encrypt(std::string_view text, std::string& out, uint64_t& holding) {
    if (text.empty()) {
        out.clear();
        holding = 0;
        return;
    }
    std::string key = CurrentKey();
    LastCipher& last = TheLastCipher();
    std::lock_guard lock(last.mutex);
    size_t blocks = 0, same = 0;
    if (last.key == key) {
        if (text == last.plain) {
            if (holding != last.letters) out.assign(last.encoded);
            holding = last.letters;
            return;
        }
        same = CommonPrefix(text, last.plain);
        // Only whole blocks of text: the padding block follows the length.
        blocks = same / 8;
    }
    const size_t kept = blocks * 8;
    // Taken out before the cipher it lies in is cut back.
    const std::string iv = blocks > 0 ? last.cipher.substr(kept - 8, 8) : key;
    // The kept state is cut back and added to in place, in the room it kept: no copy of the whole,
    // and no new room for what changed. Until it is whole again it answers to no key, so that a
    // failure between leaves nothing to be reused.
    last.key.clear();
    const bool outHeldThem = holding == last.letters;
    ++last.letters;
    holding = 0;
    last.cipher.resize(kept);
    Des::AppendEncryptCbc(last.cipher, text.substr(kept), key, iv);
    // Base64 letters come four to every three bytes: those of whole groups inside the kept bytes stay.
    const size_t groups = kept / 3;
    last.encoded.resize(groups * 4);
    Base64::AppendEncoded(last.encoded, std::string_view(last.cipher).substr(groups * 3));
    // The kept text is the new one up to where they part: only what follows is copied.
    last.plain.resize(same);
    last.plain.append(text.substr(same));
    last.key = std::move(key);
    // A room that held the last letters shares those kept: only the ones after them are copied.
    if (outHeldThem) {
        out.resize(groups * 4);
        out.append(last.encoded, groups * 4);
    } else {
        out.assign(last.encoded);
    }
    holding = last.letters;
}

std::optional<std::string> KivoPlayerPrefs::Decrypt(std::string_view text) {
    std::optional<Deciphered> whole = DecryptWhole(text);
    if (!whole) return std::nullopt;
    return std::move(whole->text);
}

std::optional<KivoPlayerPrefs::Deciphered> KivoPlayerPrefs::DecryptWhole(std::string_view text) {
    if (text.empty()) return Deciphered{};
    std::optional<Base64Shape> shape = ShapeOfBase64(text);
    std::optional<std::string> bytes;
    std::string key;
    if (shape) {
        key = CurrentKey();
        // A length that is not whole blocks, or bad padding, shows in the last block alone: such a
        // text throws here, as the whole would, before a decoded or deciphered copy of it is made.
        std::string tail = DecodedTail(text, *shape, shape->bytes % 8 ? shape->bytes % 8 : 16);
        if (tail.size() > 8)
            Des::DecryptCbc(std::string_view(tail).substr(8), key, std::string_view(tail).substr(0, 8));
        else
            Des::DecryptCbc(tail, key, key);
        bytes = Base64::Decode(text);
    }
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
    Deciphered out;
    out.text = Des::DecryptCbc(*bytes, key, key);
    out.cipher = std::move(*bytes);
    if (std::string_view(out.text).starts_with(kByteOrderMark)) {
        out.text.erase(0, kByteOrderMark.size());
        out.marked = true;
    }
    return out;
}

void KivoPlayerPrefs::ContinueCipherFrom(Deciphered loaded, std::string_view enciphered) {
    // The text with its mark is not the one that was enciphered: a save never writes one.
    if (loaded.marked || loaded.text.empty() || loaded.cipher.empty()) return;
    std::string key = CurrentKey();
    // The letters are kept as they came when they are the ones encoding gives: no blanks, and
    // the unused bits of the last group clear. Every group before the last has none.
    const size_t lastGroup = (loaded.cipher.size() - 1) / 3 * 3;
    const bool asEncoded =
        enciphered.size() == (loaded.cipher.size() + 2) / 3 * 4 &&
        Base64::Encode(std::string_view(loaded.cipher).substr(lastGroup)) == enciphered.substr(enciphered.size() - 4);
    std::string encoded = asEncoded ? std::string(enciphered) : Base64::Encode(loaded.cipher);
    LastCipher& last = TheLastCipher();
    std::lock_guard lock(last.mutex);
    last.plain = std::move(loaded.text);
    last.cipher = std::move(loaded.cipher);
    last.encoded = std::move(encoded);
    ++last.letters;
    last.key = std::move(key);
}

std::string KivoPlayerPrefs::DecryptSalvaging(std::string_view text) {
    std::string key = CurrentKey();
    // A block enciphered from a whole block of padding behind the last one makes the padding
    // check pass, so the blocks there are come out whole, without knowing how the text ended.
    auto padFor = [&key](std::string_view blocks) {
        std::string lastBlock(blocks.substr(blocks.size() - 8));
        return Des::EncryptCbc(std::string(8, '\x08'), key, lastBlock).substr(0, 8);
    };
    // Text that is no save at all (another key, random letters) shows no type tag near its start:
    // it is not deciphered in full. Where more of the text follows, its start alone is looked at
    // first, before the whole is decoded: a start that does not decode cannot be followed by
    // any ending that would.
    constexpr size_t kProbe = 4096;
    constexpr size_t kProbeLetters = (kProbe + 16) / 3 * 4;
    if (std::string head = SalvageLetters(text, kProbeLetters + 4);
        head.size() == kProbeLetters + 4 && head.find('=', kProbeLetters) == std::string::npos) {
        head.resize(kProbeLetters);
        std::optional<std::string> start = Base64::Decode(head);
        if (!start) return {};
        start->resize(kProbe);
        *start += padFor(*start);
        if (Des::DecryptCbc(*start, key, key).find("System.") == std::string::npos) return {};
    }
    // Characters outside the alphabet cost their own group of four; a group cut short ends the text.
    std::string clean = SalvageLetters(text, text.size());
    while (!clean.empty() && clean.back() == '=') clean.pop_back();
    clean.resize(clean.size() / 4 * 4);
    std::optional<std::string> bytes = Base64::Decode(clean);
    std::string().swap(clean);
    if (!bytes) return {};
    bytes->resize(bytes->size() / 8 * 8);
    if (bytes->empty()) return {};
    if (bytes->size() > kProbe) {
        std::string start = bytes->substr(0, kProbe);
        start += padFor(start);
        if (Des::DecryptCbc(start, key, key).find("System.") == std::string::npos) return {};
    }
    *bytes += padFor(*bytes);
    std::string plain = Des::DecryptCbc(*bytes, key, key);
    bytes.reset();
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

#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/storage/KivoDictionaryStorage.h"

class KivoSaveLoadChain;

/// The app's one save store: notes whether it changed since the last save, turns the map into
/// one line of text and back, enciphers that text, and saves and loads it through the chain of
/// save files and the engine's preference store.
class KivoPlayerPrefs : public KivoDictionaryStorage {
  public:
    static constexpr char PARAMETERS_SEPERATOR = ';';
    static constexpr char KEY_VALUE_SEPERATOR = ':';
    static constexpr std::string_view SEPERATORS = ";:";
    static constexpr std::string_view LAST_SAVE_METHOD_KEY = "Kivo_LastSaveMethod";
    static constexpr std::string_view FAILED_TYPE_KEY = "load_save_fail_type";
    static constexpr std::string_view FAILED_DESC_KEY = "load_save_fail_desc";

    /// Whether a full-disk failure goes to the crash reporter as an exception.
    static bool logDiskFullExceptionsToCrashlytics;

    explicit KivoPlayerPrefs(std::string defaultDirectory);

    bool dictionaryChanged = false;
    /// Entries of the text read last that could not be read (skipped, or of an unknown kind).
    size_t entriesSkipped = 0;
    const std::string& defaultDirectory() const { return defaultDirectory_; }

    bool SetValue(std::string_view key, KivoStorageValue value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    /// Empties the store for a save that writes it whole (see BeginRewrite).
    void ResetForRewrite() {
        Settle();
        if (!dictionary_.empty()) dictionaryChanged = true;
        BeginRewrite();
    }

    /// "key : value : tag" entries joined by " ; ", keys and values escaped. The entries written as
    /// they were in the last serialisation's text come first, then the others in the store's order
    /// (a load reads by key). Those first keep the order they had there up to the first entry of
    /// that text written otherwise or gone; behind it the ones that never changed go first, then
    /// the others by when they last changed. Throws when the map holds an empty entry.
    std::string Serialize() const;
    /// Adds the text's entries without marking the store changed. An entry of the wrong shape, an
    /// unreadable value and a repeated key (the first is kept) are each skipped and reported.
    void Deserialize(std::string_view text);
    /// DES-CBC (PKCS7, the key as IV) over UTF-8, as Base64. Throws while no key is configured.
    static std::string Encrypt(std::string_view text);
    /// The same into `out`, in the room it has: a save's text is some hundred kilobytes.
    static void Encrypt(std::string_view text, std::string& out);
    /// The same, `holding` telling which letters `out` held from the last call it was given to
    /// (0 for none): a room that still holds the letters enciphered last takes only those that
    /// changed. It tells which letters `out` holds on return.
    static void Encrypt(std::string_view text, std::string& out, uint64_t& holding);
    /// The plain text, or none (logged) for input that is not Base64. A bad cipher text throws.
    static std::optional<std::string> Decrypt(std::string_view text);
    /// What deciphering a text gave: the plain text and the cipher bytes it came from.
    struct Deciphered {
        std::string text;  // a leading byte-order mark left out
        std::string cipher;
        bool marked = false;  // whether there was one
    };
    /// As Decrypt, keeping the cipher bytes.
    static std::optional<Deciphered> DecryptWhole(std::string_view text);
    /// Takes a text that was read whole as the one the next save goes on from, as if this store
    /// had written it: entries whose text has not changed since keep their places in it, and the
    /// cipher keeps its blocks before the first change. The store's entries are those read from it;
    /// `enciphered` is the text it was deciphered from.
    void ContinueFrom(Deciphered loaded, std::string_view enciphered);
    /// What can still be read of a damaged enciphered text: characters outside the alphabet stand
    /// for zero bits, a cut text loses its last entry. Garbled blocks come out garbled; the
    /// entries of the rest read as they were.
    static std::string DecryptSalvaging(std::string_view text);
    std::string SerializeAndEncrypt() const { return Encrypt(SerializedText()); }
    bool DecryptAndDeserialize(std::string_view text);
    /// Replaces this store's entries by the other's, without marking it changed.
    void TakeEntriesOf(KivoPlayerPrefs& other) {
        SwapEntries(other);
        entriesSkipped = other.entriesSkipped;
    }
    /// GZip over UTF-8, as Base64.
    static std::string Compress(std::string_view text);
    static std::string Decompress(std::string_view text);
    std::string SerializeAndCompress() const { return Compress(SerializedText()); }
    bool DecompressAndDeserialize(std::string_view text);

    static std::string EscapeNonSeperators(std::string_view text, std::string_view seperators);
    static std::string DeEscapeNonSeperators(std::string_view text, std::string_view seperators);
    static void SafeSplit(std::string_view text, std::string_view seperator, std::vector<std::string_view>& list,
                          bool removeEmptyEntries);
    /// The typed value of a tagged text; none (logged) for an unknown tag. Unreadable text throws.
    static std::optional<KivoStorageValue> GetTypeValue(std::string_view type, std::string_view value);
    /// The text form a value is saved as ("System.Single" is always invariant).
    static std::string ValueText(const KivoStorageValue& value);
    static std::string_view TypeTag(const KivoStorageValue& value);

    /// Reports a failing save or load step to the log, the crash reporter and analytics.
    static void LogFailure(std::string_view failType, std::string_view description, const std::exception* error);

    static bool DoesPlayerPrefsDataExist(const std::string& directory);
    static void ClearAllPlayerPrefsSaveData(const std::string& directory);
    static void DeleteAllFilesOnDisk(const std::string& directory);

    /// Saves when changed: serialise, encipher, then the save chain; clears the change flag.
    void SavePrefs();
    /// Replaces the contents with the first source of the load chain that loads.
    void LoadPrefs();
    std::unique_ptr<KivoSaveLoadChain> GetSaveChain() const;
    std::unique_ptr<KivoSaveLoadChain> GetLoadChain() const;

    /// The save cipher's key, which also serves as IV: exactly 8 ASCII characters, the same on
    /// every device. It comes from the settings (`saveCipherKey`); files written with another key
    /// cannot be read. Throws ArgumentException for a key of another form.
    static void SetCipherKey(std::string_view key);
    static bool HasCipherKey();

  private:
    /// What Serialize answers, as the text kept for the next one: the save enciphers it from there.
    const std::string& SerializedText() const;
    /// Puts the positions of the last text from `firstGap` on whose entries are copied into the
    /// order they take in the next one.
    void LayOutBehind(size_t firstGap) const;
    static void ContinueCipherFrom(Deciphered loaded, std::string_view enciphered);

    std::string defaultDirectory_;
    // The text the last serialisation made and where each of its entries ends: the entries that
    // have not changed since are copied from it.
    mutable std::string lastText_;
    mutable std::vector<size_t> lastEnds_;
    // For each entry of the last text, the number of the text its entry was last written anew
    // in, counted by textSerial_; 0 for one that has not changed since the first text.
    mutable std::vector<size_t> lastChanged_;
    mutable size_t textSerial_ = 0;
    // What a serialisation works in, kept from one save to the next, the text and its ends
    // trading places with the last ones: room taken anew for a text this size came back from
    // the system a page at a time at every save.
    struct Room {
        std::vector<Map::Entry*> entries;
        std::vector<size_t> copiedAs, movable, ends, order, near, changedIn, positionOf;
        std::vector<std::pair<size_t, size_t>> changed;
        std::vector<bool> held;
        std::string fresh, text;
        std::vector<std::pair<size_t, size_t>> freshEnds;
    };
    mutable Room room_;
    // The enciphered text a save hands to the save chain, in room kept for the next one, and
    // which letters of the cipher it holds.
    std::string savedText_;
    uint64_t savedLetters_ = 0;
};

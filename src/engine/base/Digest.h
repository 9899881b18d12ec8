#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

enum class DigestAlgorithm { Md5, Sha1, Sha256 };

// Message digests over bytes (strings are taken as their UTF-8 bytes).
std::array<uint8_t, 16> Md5(std::string_view data);
std::array<uint8_t, 20> Sha1(std::string_view data);
std::array<uint8_t, 32> Sha256(std::string_view data);
/// Lower-case hex, two digits a byte.
std::string Md5Hex(std::string_view data);
std::string Sha1Hex(std::string_view data);
std::string Sha256Hex(std::string_view data);
std::array<uint8_t, 32> HmacSha256(std::string_view key, std::string_view data);
std::string HmacSha256Hex(std::string_view key, std::string_view data);
/// The raw digest bytes of any algorithm.
std::string DigestBytes(DigestAlgorithm algorithm, std::string_view data);
std::string Hmac(DigestAlgorithm algorithm, std::string_view key, std::string_view data);
std::string ToHex(std::span<const uint8_t> bytes);
inline std::string ToHex(std::string_view bytes) {
    return ToHex(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

/// SHA-256 fed in pieces. The processor's SHA instructions are used where it has them: the save's
/// digest is taken over its whole text at every save.
class Sha256Hasher {
  public:
    Sha256Hasher();
    void Update(std::string_view data);
    /// The digest of what was fed so far; the hasher can go on being fed.
    std::array<uint8_t, 32> Digest() const;

    /// Whether the SHA instructions are in use; switching them off (tests) takes the portable rounds.
    static bool UsesShaInstructions();
    static void SetShaInstructionsAllowed(bool allowed);

  private:
    uint32_t state_[8];
    uint8_t pending_[64];
    uint64_t length_ = 0;
};

/// A digest fed in pieces, for files and streams.
class DigestHasher {
  public:
    explicit DigestHasher(DigestAlgorithm algorithm);
    ~DigestHasher();
    DigestHasher(const DigestHasher&) = delete;
    DigestHasher& operator=(const DigestHasher&) = delete;
    void Update(std::string_view data);
    /// The digest bytes; the hasher is then spent.
    std::string Finish();
    std::string FinishHex() { return ToHex(Finish()); }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

#include "engine/base/Digest.h"

#include <mbedtls/md.h>

#include "engine/base/Exception.h"

namespace {
const mbedtls_md_info_t* Info(DigestAlgorithm a) {
    mbedtls_md_type_t t = a == DigestAlgorithm::Md5    ? MBEDTLS_MD_MD5
                          : a == DigestAlgorithm::Sha1 ? MBEDTLS_MD_SHA1
                                                       : MBEDTLS_MD_SHA256;
    const mbedtls_md_info_t* info = mbedtls_md_info_from_type(t);
    if (!info) throw NotSupportedException("Digest algorithm not available.");
    return info;
}

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

template <size_t N>
std::array<uint8_t, N> ToArray(const std::string& s) {
    std::array<uint8_t, N> a{};
    for (size_t i = 0; i < N && i < s.size(); ++i) a[i] = static_cast<uint8_t>(s[i]);
    return a;
}
}  // namespace

std::string DigestBytes(DigestAlgorithm algorithm, std::string_view data) {
    const mbedtls_md_info_t* info = Info(algorithm);
    std::string out(mbedtls_md_get_size(info), '\0');
    if (mbedtls_md(info, Bytes(data), data.size(), reinterpret_cast<unsigned char*>(out.data())) != 0)
        throw InvalidOperationException("Digest failed.");
    return out;
}

std::string Hmac(DigestAlgorithm algorithm, std::string_view key, std::string_view data) {
    const mbedtls_md_info_t* info = Info(algorithm);
    std::string out(mbedtls_md_get_size(info), '\0');
    if (mbedtls_md_hmac(info, Bytes(key), key.size(), Bytes(data), data.size(),
                        reinterpret_cast<unsigned char*>(out.data())) != 0)
        throw InvalidOperationException("HMAC failed.");
    return out;
}

std::string ToHex(std::span<const uint8_t> bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::array<uint8_t, 16> Md5(std::string_view d) { return ToArray<16>(DigestBytes(DigestAlgorithm::Md5, d)); }
std::array<uint8_t, 20> Sha1(std::string_view d) { return ToArray<20>(DigestBytes(DigestAlgorithm::Sha1, d)); }
std::array<uint8_t, 32> Sha256(std::string_view d) { return ToArray<32>(DigestBytes(DigestAlgorithm::Sha256, d)); }
std::string Md5Hex(std::string_view d) { return ToHex(DigestBytes(DigestAlgorithm::Md5, d)); }
std::string Sha1Hex(std::string_view d) { return ToHex(DigestBytes(DigestAlgorithm::Sha1, d)); }
std::string Sha256Hex(std::string_view d) { return ToHex(DigestBytes(DigestAlgorithm::Sha256, d)); }
std::array<uint8_t, 32> HmacSha256(std::string_view key, std::string_view data) {
    return ToArray<32>(Hmac(DigestAlgorithm::Sha256, key, data));
}
std::string HmacSha256Hex(std::string_view key, std::string_view data) {
    return ToHex(Hmac(DigestAlgorithm::Sha256, key, data));
}

struct DigestHasher::Impl {
    mbedtls_md_context_t ctx;
    size_t size = 0;
    bool finished = false;
};

DigestHasher::DigestHasher(DigestAlgorithm algorithm) : impl_(std::make_unique<Impl>()) {
    mbedtls_md_init(&impl_->ctx);
    impl_->size = mbedtls_md_get_size(Info(algorithm));
    if (mbedtls_md_setup(&impl_->ctx, Info(algorithm), 0) != 0 || mbedtls_md_starts(&impl_->ctx) != 0) {
        mbedtls_md_free(&impl_->ctx);
        throw InvalidOperationException("Digest could not start.");
    }
}

DigestHasher::~DigestHasher() { mbedtls_md_free(&impl_->ctx); }

void DigestHasher::Update(std::string_view data) {
    if (impl_->finished) throw InvalidOperationException("The hasher has already finished.");
    mbedtls_md_update(&impl_->ctx, Bytes(data), data.size());
}

std::string DigestHasher::Finish() {
    if (impl_->finished) throw InvalidOperationException("The hasher has already finished.");
    impl_->finished = true;
    std::string out(impl_->size, '\0');
    mbedtls_md_finish(&impl_->ctx, reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

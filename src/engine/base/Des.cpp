#include "engine/base/Des.h"

#include <mbedtls/des.h>

namespace {
struct Context {
    mbedtls_des_context ctx;
    Context() { mbedtls_des_init(&ctx); }
    ~Context() { mbedtls_des_free(&ctx); }
};

void CheckKey(std::string_view key, std::string_view iv) {
    if (key.size() != MBEDTLS_DES_KEY_SIZE) throw ArgumentException("The DES key must be 8 bytes.");
    if (iv.size() != 8) throw ArgumentException("The DES initialisation vector must be 8 bytes.");
}
}  // namespace

namespace Des {
std::string EncryptCbc(std::string_view plain, std::string_view key, std::string_view iv) {
    CheckKey(key, iv);
    std::string data(plain);
    size_t pad = 8 - data.size() % 8;
    data.append(pad, static_cast<char>(pad));
    Context c;
    mbedtls_des_setkey_enc(&c.ctx, reinterpret_cast<const unsigned char*>(key.data()));
    unsigned char ivCopy[8];
    std::copy(iv.begin(), iv.end(), ivCopy);
    std::string out(data.size(), '\0');
    if (mbedtls_des_crypt_cbc(&c.ctx, MBEDTLS_DES_ENCRYPT, data.size(), ivCopy,
                              reinterpret_cast<const unsigned char*>(data.data()),
                              reinterpret_cast<unsigned char*>(out.data())) != 0)
        throw CryptographicException("DES encryption failed.");
    return out;
}

std::string DecryptCbc(std::string_view cipher, std::string_view key, std::string_view iv) {
    CheckKey(key, iv);
    if (cipher.empty() || cipher.size() % 8 != 0)
        throw CryptographicException("The length of the data to decrypt is invalid.");
    Context c;
    mbedtls_des_setkey_dec(&c.ctx, reinterpret_cast<const unsigned char*>(key.data()));
    unsigned char ivCopy[8];
    std::copy(iv.begin(), iv.end(), ivCopy);
    std::string out(cipher.size(), '\0');
    if (mbedtls_des_crypt_cbc(&c.ctx, MBEDTLS_DES_DECRYPT, cipher.size(), ivCopy,
                              reinterpret_cast<const unsigned char*>(cipher.data()),
                              reinterpret_cast<unsigned char*>(out.data())) != 0)
        throw CryptographicException("DES decryption failed.");
    unsigned char pad = static_cast<unsigned char>(out.back());
    if (pad < 1 || pad > 8) throw CryptographicException("Padding is invalid and cannot be removed.");
    for (size_t i = out.size() - pad; i < out.size(); ++i)
        if (static_cast<unsigned char>(out[i]) != pad)
            throw CryptographicException("Padding is invalid and cannot be removed.");
    out.resize(out.size() - pad);
    return out;
}
}  // namespace Des

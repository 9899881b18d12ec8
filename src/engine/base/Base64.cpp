#include "engine/base/Base64.h"

#include <mbedtls/base64.h>

#include <string>

namespace Base64 {
std::string Encode(std::string_view bytes) {
    size_t needed = 0;
    mbedtls_base64_encode(nullptr, 0, &needed, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    std::string out(needed, '\0');
    size_t written = 0;
    if (mbedtls_base64_encode(reinterpret_cast<unsigned char*>(out.data()), out.size(), &written,
                              reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 0)
        return {};
    out.resize(written);
    return out;
}

std::optional<std::string> Decode(std::string_view text) {
    // Line breaks and blanks between groups are allowed, as wrapped Base64 carries them.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean += c;
    if (clean.size() % 4 != 0) return std::nullopt;
    size_t needed = 0;
    int rc =
        mbedtls_base64_decode(nullptr, 0, &needed, reinterpret_cast<const unsigned char*>(clean.data()), clean.size());
    if (rc == MBEDTLS_ERR_BASE64_INVALID_CHARACTER) return std::nullopt;
    std::string out(needed, '\0');
    size_t written = 0;
    if (mbedtls_base64_decode(reinterpret_cast<unsigned char*>(out.data()), out.size(), &written,
                              reinterpret_cast<const unsigned char*>(clean.data()), clean.size()) != 0)
        return std::nullopt;
    out.resize(written);
    return out;
}
}  // namespace Base64

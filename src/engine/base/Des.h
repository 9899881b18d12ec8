#pragma once
#include <string>
#include <string_view>

#include "engine/base/Exception.h"

CORVANE_EXCEPTION(CryptographicException, SystemException)

// DES in CBC mode with PKCS7 padding, 8-byte key and IV, byte-compatible with the usual command-line
// tools given the same key and IV. A key or IV of another length is an ArgumentException.
namespace Des {
std::string EncryptCbc(std::string_view plain, std::string_view key, std::string_view iv);
/// EncryptCbc's bytes added to the end of `out`, in its own room; neither `plain` nor `iv` may lie
/// in `out`. Nothing is added when it throws.
void AppendEncryptCbc(std::string& out, std::string_view plain, std::string_view key, std::string_view iv);
/// CryptographicException when the length is not a whole number of blocks or the padding is bad.
std::string DecryptCbc(std::string_view cipher, std::string_view key, std::string_view iv);
}  // namespace Des

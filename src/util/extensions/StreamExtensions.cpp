/*
 * Reads fixed-size values from a seekable stream and hands back a default when the stream runs
 * short. The typed readers funnel into one template, which asks BytesLeft for the remaining length
 * before it reads, so 3 bytes left over from a failed 4-byte read are still there for the next
 * call.
 */
#include "util/extensions/StreamExtensions.h"

#include <bit>
#include <cstring>

#include "engine/base/Exception.h"

namespace {

// T must be 1, 4 or 8 bytes wide, since any other size would fall into the uint8_t branch below.
template <class T>
T ReadLittleEndian(std::istream& reader, T defaultValue) {
    if (StreamExtensions::BytesLeft(reader) < static_cast<int64_t>(sizeof(T))) return defaultValue;
    unsigned char bytes[sizeof(T)];
    reader.read(reinterpret_cast<char*>(bytes), sizeof(T));
    uint64_t bits = 0;
    // Building the number from the last byte down makes the result independent of the machine's
    // byte order: 01 02 00 00 becomes 0x00000201, or 513.
    for (size_t i = sizeof(T); i-- > 0;) bits = (bits << 8) | bytes[i];
    T value;
    if constexpr (sizeof(T) == 8) {
        std::memcpy(&value, &bits, 8);
    } else {
        auto narrow = static_cast<std::conditional_t<sizeof(T) == 4, uint32_t, uint8_t>>(bits);
        std::memcpy(&value, &narrow, sizeof(T));
    }
    return value;
}

}  // namespace

int64_t StreamExtensions::BytesLeft(std::istream& reader) {
    std::streampos here = reader.tellg();
    if (here < 0) throw ArgumentException("The stream's position cannot be read");
    reader.seekg(0, std::ios::end);
    std::streampos end = reader.tellg();
    // Goes back to the saved position; otherwise the next read would start at the end.
    reader.seekg(here);
    if (end < 0) throw ArgumentException("The stream's length cannot be read");
    return static_cast<int64_t>(end - here);
}

uint8_t StreamExtensions::ReadByteSafe(std::istream& reader, uint8_t defaultValue) {
    return ReadLittleEndian<uint8_t>(reader, defaultValue);
}

int32_t StreamExtensions::ReadInt32Safe(std::istream& reader, int32_t defaultValue) {
    return ReadLittleEndian<int32_t>(reader, defaultValue);
}

uint32_t StreamExtensions::ReadUInt32Safe(std::istream& reader, uint32_t defaultValue) {
    return ReadLittleEndian<uint32_t>(reader, defaultValue);
}

bool StreamExtensions::ReadBooleanSafe(std::istream& reader, bool defaultValue) {
    if (BytesLeft(reader) < 1) return defaultValue;
    return ReadLittleEndian<uint8_t>(reader, 0) != 0;
}

float StreamExtensions::ReadSingleSafe(std::istream& reader, float defaultValue) {
    return ReadLittleEndian<float>(reader, defaultValue);
}

double StreamExtensions::ReadDoubleSafe(std::istream& reader, double defaultValue) {
    return ReadLittleEndian<double>(reader, defaultValue);
}

std::vector<uint32_t> StreamExtensions::ReadBytesSafe(std::istream& reader, int count, uint8_t defaultValue) {
    std::vector<uint32_t> out;
    // With 2 bytes left and a count of 4, two real bytes are followed by two defaults. A count of
    // zero or less gives an empty list.
    for (int i = 0; i < count; ++i) out.push_back(ReadByteSafe(reader, defaultValue));
    return out;
}

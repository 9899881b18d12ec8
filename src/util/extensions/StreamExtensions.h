#pragma once
#include <cstdint>
#include <istream>
#include <vector>

/// Reads from a seekable binary stream that answer the default, consuming nothing, when too few
/// bytes are left. Multi-byte values are little-endian.
class StreamExtensions {
  public:
    static uint8_t ReadByteSafe(std::istream& reader, uint8_t defaultValue = 0);
    static int32_t ReadInt32Safe(std::istream& reader, int32_t defaultValue = 0);
    static uint32_t ReadUInt32Safe(std::istream& reader, uint32_t defaultValue = 0);
    static bool ReadBooleanSafe(std::istream& reader, bool defaultValue = false);
    static float ReadSingleSafe(std::istream& reader, float defaultValue = 0);
    static double ReadDoubleSafe(std::istream& reader, double defaultValue = 0);
    /// `count` values, each one byte or the default byte.
    static std::vector<uint32_t> ReadBytesSafe(std::istream& reader, int count, uint8_t defaultValue = 0);

    /// Bytes between the position and the end; ArgumentException for a stream that cannot seek.
    static int64_t BytesLeft(std::istream& reader);
};

/*
 * Packs and unpacks a gzip stream held wholly in memory, using zlib. Compress sizes its output up
 * front and makes a single deflate call, while Decompress cannot know the final size and inflates
 * through a fixed buffer under a limit. TryDecompress wraps Decompress and turns its data errors
 * into an empty result.
 */
#include "engine/base/GZip.h"

#include <zlib.h>

#include <climits>

namespace GZip {
std::string Compress(std::string_view data) {
    z_stream s{};
    // 15 window bits plus 16: a gzip wrapper rather than zlib's own.
    if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw InvalidOperationException("Could not start compression.");
    std::string out;
    // With room for deflate's upper bound, one call with Z_FINISH can take the whole input, so any
    // result but Z_STREAM_END counts as a failure below.
    out.resize(deflateBound(&s, static_cast<uLong>(data.size())) + 32);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&s, Z_FINISH);
    size_t written = s.total_out;
    deflateEnd(&s);
    if (rc != Z_STREAM_END) throw InvalidOperationException("Compression failed.");
    out.resize(written);
    return out;
}

std::string Decompress(std::string_view data, size_t maxSize) {
    if (data.size() > UINT_MAX) throw InvalidDataException("The compressed data is too large.");
    z_stream s{};
    if (inflateInit2(&s, 15 + 16) != Z_OK) throw InvalidOperationException("Could not start decompression.");
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    s.avail_in = static_cast<uInt>(data.size());
    std::string out;
    char buffer[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        s.next_out = reinterpret_cast<Bytef*>(buffer);
        s.avail_out = sizeof buffer;
        rc = inflate(&s, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&s);
            throw InvalidDataException(rc == Z_BUF_ERROR ? "The compressed data is truncated."
                                                         : "The compressed data is damaged.");
        }
        size_t got = sizeof buffer - s.avail_out;
        // Tested before the append, so out never grows past maxSize; output of exactly maxSize
        // bytes still passes.
        if (out.size() + got > maxSize) {
            inflateEnd(&s);
            throw InvalidDataException("The decompressed data exceeds the allowed size.");
        }
        out.append(buffer, got);
        // Z_OK with no input left and nothing produced means the stream stopped before its end,
        // for instance inside the header.
        if (rc != Z_STREAM_END && s.avail_in == 0 && got == 0) {
            inflateEnd(&s);
            throw InvalidDataException("The compressed data is truncated.");
        }
    }
    inflateEnd(&s);
    return out;
}

std::optional<std::string> TryDecompress(std::string_view data, size_t maxSize) {
    try {
        return Decompress(data, maxSize);
    } catch (const InvalidDataException&) {
        // A failure to start zlib is an InvalidOperationException and still reaches the caller.
        return std::nullopt;
    }
}
}  // namespace GZip

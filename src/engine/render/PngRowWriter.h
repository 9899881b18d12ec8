#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/RowDeflater.h"

/// An RGBA PNG of rows as they stand, the top row first, deflated by RowDeflater into IDAT chunks
/// of 64 KB: the file Texture::EncodeRowsToPNG(..., false) writes of the same rows.
class PngRowWriter {
  public:
    /// A picture whose rows are handed over one at a time, so that no picture of its size is
    /// held: write each into NextRow(), then Push() it. Throws ArgumentException below 1 x 1.
    PngRowWriter(int width, int height);

    /// Room for the next row's width * 4 bytes. It holds the row pushed rowsKept() rows before,
    /// or zeros before there was one.
    uint8_t* NextRow() { return deflater_.NextRow(); }
    size_t rowsKept() const { return deflater_.rowsKept(); }
    void Push();
    /// The file, once every row is in; throws InvalidOperationException before.
    std::vector<uint8_t> Finish();

    /// The file of rows in place, `pitch` bytes apart.
    static std::vector<uint8_t> Write(const uint8_t* pixels, int width, int height, size_t pitch);

  private:
    PngRowWriter(const uint8_t* pixels, int width, int height, size_t pitch);
    void Take(bool last);

    RowDeflater deflater_;
    const uint8_t* pixels_;  // rows in place, or null
    size_t pitch_, rowBytes_, height_;
    size_t summed_ = 0;  // rows in place in the checksum
    uint32_t adler_ = 1;
    std::vector<uint8_t> stream_;  // the zlib stream not yet in a chunk
    std::vector<uint8_t> out_;
};

#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

/// A raw deflate stream of RGBA rows as a PNG holds them, each after a filter byte of 0 (none),
/// for pictures of flat areas on clear ground such as packed atlases. It matches whole pixels
/// only: a pixel repeating the one to its left, pixels repeating the row above, and two or more
/// pixels seen shortly before (one guess each); the rest goes as literals, each block with
/// Huffman codes of its own. On such pictures it is several times quicker than zlib's fastest
/// level, and no larger.
class RowDeflater {
  public:
    /// `height` rows of `width` pixels, `pitch` bytes apart, the top row first; they must stay
    /// in place until the stream is whole.
    RowDeflater(const uint8_t* pixels, int width, int height, size_t pitch);
    /// `height` rows of `width` pixels handed over one at a time, the top row first, into room of
    /// its own that keeps only the rows the window reaches back to: no picture of their size is
    /// held. The stream is the same as of the rows in place.
    RowDeflater(int width, int height);

    /// Deflates the next rows in place, a block of them; false, and nothing done, once the stream
    /// is whole (its last block written, padded to a whole byte). Of rows handed over, it only
    /// ends a stream of no rows.
    bool Deflate();
    /// Room for the next row handed over, its width * 4 bytes to be written before Push(). It
    /// holds the row handed over rowsKept() rows before, or zeros before there was one.
    uint8_t* NextRow() { return ringRows_ ? ring_.data() + (row_ % ringRows_) * pitch_ : nullptr; }
    size_t rowsKept() const { return ringRows_; }
    /// Deflates the row written into NextRow(), writing a block when enough has gathered and the
    /// last with the last row.
    void Push();
    /// The stream's bytes so far; the caller may take them out between calls.
    std::vector<uint8_t>& output() { return out_; }
    /// The rows deflated so far, from the top.
    size_t rowsDeflated() const { return row_; }

  private:
    void Literal(uint8_t byte);
    void Match(size_t length, uint32_t distance);
    void AddRow();
    void WriteBlock(bool last);
    const uint8_t* Row(size_t y) const { return pixels_ + (ringRows_ ? y % ringRows_ : y) * pitch_; }

    const uint8_t* pixels_;
    size_t width_, height_, pitch_, rowBytes_;
    size_t row_ = 0;
    uint32_t upDistance_;  // from a byte to the one above it, its row and filter byte; 0 when too far
    bool guesses_;         // positions fit the table of earlier pixels
    bool done_ = false;
    std::vector<uint32_t> seen_;          // by two pixels' hash: where they were last met, row << 16 | column
    std::unique_ptr<uint32_t[]> tokens_;  // room for a block and a row more, `tokenCount_` of it gathered
    size_t tokenCount_ = 0;
    uint32_t litLenCounts_[286] = {};
    // A literal pixel's green, blue and alpha counted apart from its red and added in at the block:
    // a grey or opaque pixel counts one byte three or four times over, and each count waited on the
    // one before it.
    uint32_t laneCounts_[3][256] = {};
    uint32_t distCounts_[30] = {};
    uint64_t extraBits_ = 0;  // of the lengths and distances gathered
    uint64_t bits_ = 0;       // not yet written, from the low end
    int bitCount_ = 0;
    std::vector<uint8_t> out_;
    std::vector<uint8_t> ring_;  // of rows handed over
    size_t ringRows_ = 0;        // 0 for rows in place
};

#include "engine/render/RowDeflater.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/render/PngRowWriter.h"
#include "engine/render/Texture.h"

namespace {

// RGBA rows of a picture, the top one first, `pitch` bytes apart.
struct Picture {
    int width, height;
    size_t pitch;
    std::vector<uint8_t> bytes;

    uint8_t* Pixel(int x, int y) { return bytes.data() + size_t(y) * pitch + size_t(x) * 4; }
};

// The kinds of picture the stream must carry: all literals, literals of very uneven counts (codes
// that would grow past 15 bits), flat areas and stripes (runs and the row above), tiles repeating
// at many distances up to the window's end, and cards on clear ground as an atlas packs them.
enum class Kind { Noise, Uneven, Stripes, Tiles, Cards };

Picture Make(int width, int height, Kind kind, size_t padding = 0) {
    Picture p{width, height, size_t(width) * 4 + padding, {}};
    p.bytes.assign(p.pitch * size_t(height), 0xEE);  // the padding must never be read as pixels
    uint32_t seed = 77;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* px = p.Pixel(x, y);
            for (int c = 0; c < 4; ++c) {
                switch (kind) {
                    case Kind::Noise:
                        px[c] = uint8_t(next() >> 24);
                        break;
                    case Kind::Uneven:  // the value k about once in 2^(k+1)
                        px[c] = uint8_t(7 * __builtin_ctz((next() >> 8) | (1u << 20)));
                        break;
                    case Kind::Stripes:
                        px[c] = uint8_t((x / 5 + y / 3) % 3 * 100 + c);
                        break;
                    case Kind::Tiles:  // a tile of noise, shifted a little on each row
                        px[c] = uint8_t(((x + y / 7) % 37) * 131 + (y % 11) * 17 + c * 59);
                        break;
                    case Kind::Cards: {
                        const int cx = x % 110, cy = y % 160;
                        const bool card = cx < 103 && cy < 153;
                        const bool ink = card && (cx * 7 + cy * 3) % 41 < 3;
                        px[c] = !card ? 0 : ink ? uint8_t(c == 3 ? 255 : 40 * c + cy % 5) : uint8_t(c == 3 ? 255 : 250);
                        break;
                    }
                }
            }
        }
    return p;
}

// The rows as the stream should hold them: each after a filter byte of 0.
std::vector<uint8_t> Filtered(const Picture& p) {
    std::vector<uint8_t> rows;
    for (int y = 0; y < p.height; ++y) {
        rows.push_back(0);
        const uint8_t* row = p.bytes.data() + size_t(y) * p.pitch;
        rows.insert(rows.end(), row, row + size_t(p.width) * 4);
    }
    return rows;
}

// zlib's inflating of a raw stream: what it gives, or a note of what went wrong.
std::vector<uint8_t> Inflated(const std::vector<uint8_t>& stream, size_t expected, std::string& fault) {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
        fault = "no inflater";
        return {};
    }
    std::vector<uint8_t> out(expected + 16);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int rc = inflate(&z, Z_FINISH);
    if (rc != Z_STREAM_END) fault = std::string("inflate: ") + (z.msg ? z.msg : std::to_string(rc));
    if (z.avail_in) fault += " and bytes after the stream's end";
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

}  // namespace

// Every kind of picture, at sizes from one pixel to more blocks than one, and as wide as the row
// above can be reached and wider, inflates with zlib to exactly its rows.
TEST(RowDeflater, ZlibInflatesTheRowsOfEveryPicture) {
    struct Case {
        int width, height;
        Kind kind;
        size_t padding;
    } cases[] = {
        {1, 1, Kind::Noise, 0},       {1, 1, Kind::Cards, 0},        {1, 9, Kind::Stripes, 0},
        {3, 2, Kind::Noise, 4},       {5, 3, Kind::Tiles, 0},        {640, 480, Kind::Noise, 0},
        {700, 300, Kind::Uneven, 0},  {300, 200, Kind::Stripes, 12}, {1024, 700, Kind::Tiles, 0},
        {2048, 1024, Kind::Cards, 0}, {8191, 4, Kind::Stripes, 0},   {8193, 4, Kind::Stripes, 0},
        {9000, 3, Kind::Tiles, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " kind " << int(c.kind));
        const Picture p = Make(c.width, c.height, c.kind, c.padding);
        RowDeflater deflater(p.bytes.data(), p.width, p.height, p.pitch);
        std::vector<uint8_t> stream;
        int blocks = 0;
        while (deflater.Deflate()) {
            ++blocks;
            stream.insert(stream.end(), deflater.output().begin(), deflater.output().end());
            deflater.output().clear();
        }
        EXPECT_EQ(deflater.rowsDeflated(), size_t(c.height));
        EXPECT_FALSE(deflater.Deflate()) << "a whole stream gives no more";
        EXPECT_TRUE(deflater.output().empty());
        const std::vector<uint8_t> rows = Filtered(p);
        std::string fault;
        const std::vector<uint8_t> back = Inflated(stream, rows.size(), fault);
        EXPECT_EQ(fault, "");
        EXPECT_TRUE(back == rows);
        if (c.kind == Kind::Noise && c.width * c.height >= 640 * 480) EXPECT_GT(blocks, 1);
        // Runs and repeats are found: cards on clear ground come out at a small part of their bytes.
        if (c.kind == Kind::Cards && c.width > 1) EXPECT_LT(stream.size(), rows.size() / 20);
    }
}

// The file's checksum holds for rows of every length around the checksum's wide steps, written as
// they stand and each against its left neighbour: zlib's own inflating checks it.
TEST(RowDeflater, TheFilesChecksumHoldsForRowsOfEveryLength) {
    for (int width = 1; width <= 70; ++width)
        for (int height : {1, 3}) {
            SCOPED_TRACE(testing::Message() << width << "x" << height);
            const Picture p = Make(width, height, Kind::Noise);
            for (bool leftFilter : {false, true}) {
                const std::vector<uint8_t> png = Texture::EncodeRowsToPNG(p.bytes, p.width, p.height, leftFilter);
                std::vector<uint8_t> stream;
                for (size_t at = 8; at + 12 <= png.size();) {
                    const uint32_t size = uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 |
                                          uint32_t(png[at + 2]) << 8 | uint32_t(png[at + 3]);
                    if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0)
                        stream.insert(stream.end(), png.begin() + long(at) + 8, png.begin() + long(at) + 8 + size);
                    at += 12 + size;
                }
                std::vector<uint8_t> rows(size_t(height) * (size_t(width) * 4 + 1));
                uLongf got = uLongf(rows.size());
                EXPECT_EQ(uncompress(rows.data(), &got, stream.data(), uLong(stream.size())), Z_OK) << leftFilter;
                EXPECT_EQ(got, rows.size()) << leftFilter;
            }
        }
}

// A picture written as its rows stand and larger than the quick decoding takes (read through
// SDL, as a card atlas of every face is) reads back pixel for pixel.
TEST(RowDeflater, ALargeAtlasReadsBackThroughTheOtherDecoder) {
    const Picture p = Make(2048, 1100, Kind::Cards);
    const auto png = Texture::EncodeRowsToPNG(p.bytes, p.width, p.height, false);
    auto back = Texture::Decode(png);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), p.width);
    ASSERT_EQ(back->height(), p.height);
    // A texture's rows run from the bottom up.
    const auto& raw = back->rawData();
    const size_t rowBytes = size_t(p.width) * 4;
    for (int y = 0; y < p.height; ++y)
        ASSERT_EQ(0, std::memcmp(raw.data() + size_t(p.height - 1 - y) * rowBytes, p.bytes.data() + size_t(y) * p.pitch,
                                 rowBytes))
            << "row " << y;
}

// Rows handed over one at a time make the file of the same rows in place, however many rows back
// the window reaches: among them rows that repeat, a little shifted, the one that lies as far back
// as a match can (82 rows of 100 pixels, at the window's end only when shifted left).
TEST(RowDeflater, RowsHandedOverMakeTheFileOfTheRowsInPlace) {
    Picture shifted = Make(100, 300, Kind::Noise);
    for (int y = 82; y < shifted.height; ++y) std::memcpy(shifted.Pixel(0, y), shifted.Pixel(40, y - 82), 60 * 4);
    std::vector<Picture> pictures{shifted};
    const struct {
        int width, height;
        Kind kind;
    } cases[] = {{1, 5, Kind::Noise},       {2, 9000, Kind::Tiles},   {40, 2000, Kind::Tiles},  {640, 480, Kind::Noise},
                 {2048, 1024, Kind::Cards}, {8191, 4, Kind::Stripes}, {8193, 4, Kind::Stripes}, {9000, 3, Kind::Tiles}};
    for (const auto& c : cases) pictures.push_back(Make(c.width, c.height, c.kind));
    for (const Picture& p : pictures) {
        SCOPED_TRACE(testing::Message() << p.width << "x" << p.height);
        const size_t rowBytes = size_t(p.width) * 4;
        PngRowWriter writer(p.width, p.height);
        for (int y = 0; y < p.height; ++y) {
            if (y + 1 == p.height) EXPECT_THROW(writer.Finish(), InvalidOperationException) << "a row is missing";
            std::memcpy(writer.NextRow(), p.bytes.data() + size_t(y) * p.pitch, rowBytes);
            writer.Push();
        }
        EXPECT_THROW(writer.Push(), InvalidOperationException) << "a row too many";
        EXPECT_TRUE(writer.Finish() == Texture::EncodeRowsToPNG(p.bytes, p.width, p.height, false));
    }
    EXPECT_THROW(PngRowWriter(0, 4), ArgumentException);
}

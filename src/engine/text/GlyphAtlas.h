#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"

class FontFace;
class Texture;

/// Where a rasterised glyph sits in the atlas, and how to place it: `offset` is from the pen
/// to the bitmap's top-left corner, in pixels, y up; `size` in pixels.
struct AtlasGlyph {
    Vector2 uvMin{0, 0}, uvMax{0, 0};
    Vector2 offset{0, 0};
    Vector2 size{0, 0};
    bool empty = true;   // a space: nothing to draw
    bool color = false;  // a picture in its own colours: drawn white, the text's alpha only
};

/// One atlas of glyph coverage for all fonts, as white RGBA pixels whose alpha is the coverage,
/// so that text batches with the same shader as images. The pixels live in the texture's CPU
/// copy and reach the GPU when it is next bound. Glyphs are rasterised at the real pixel
/// size they are drawn at (outlined ones with their stroke) and kept. It starts at `kFirstSide`
/// square; when it is full it is made anew `kGrowth` pixels wider and taller, up to
/// `kLargestSide`, and after that cleared. Either way `generation()` changes, so that text meshes
/// rebuild.
class GlyphAtlas {
  public:
    static constexpr int kFirstSide = 1024;
    static constexpr int kLargestSide = 2048;
    static constexpr int kGrowth = 512;

    static GlyphAtlas& instance();
    /// Clears everything (tests; a new app start).
    static void Reset();

    /// The glyph of `face` at `pixelSize` (whole pixels per em), with an outline of
    /// `outlinePixels` (0: the plain glyph) and synthetic bold when asked.
    const AtlasGlyph& Get(const FontFace& face, uint32_t glyph, int pixelSize, int outlinePixels = 0,
                          bool synthBold = false);

    int width() const { return width_; }
    int height() const { return height_; }
    const Shared<Texture>& texture() const { return texture_; }
    /// Changes with every glyph added.
    uint64_t version() const { return version_; }
    /// Changes when the atlas was cleared and every glyph's place may have moved.
    uint64_t generation() const { return generation_; }
    size_t glyphCount() const { return glyphs_.size(); }
    /// Rows the glyph shelves take from the top, and rows the pictures take from the bottom.
    int glyphRows() const { return shelfY_ + shelfH_ + 1; }
    int imageRows() const { return imageRows_; }
    /// A point of solid white in the atlas, for underlines and carets drawn with the text.
    Vector2 whiteUv() const { return whiteUv_; }
    /// Room for a picture of `w` x `h` pixels in the same texture, so that pictures and text
    /// can share draw calls. Pictures take rows from the far end, at most three quarters of them, and
    /// leave the glyphs theirs; they go when the atlas is cleared. A picture joins the lowest
    /// shelf of pictures about its height that has room, so that small ones do not waste rows
    /// beside tall ones. Once pictures may stand, one taller than any shelf, when no new shelf
    /// fits, stands at the right across the ends of the shelves it spans. Answers the block's
    /// corner in texture pixels (rows bottom-up); false when there is no room.
    bool PlaceImage(int w, int h, int& texX, int& texY);
    /// Lets pictures stand across the shelves' ends until the atlas is made anew.
    void LetPicturesStand() { standing_ = true; }
    bool picturesStand() const { return standing_; }
    /// Gives back the room of one picture placed at that corner, `w` pixels wide, for others of
    /// its shelf's height to take.
    void ReleaseImage(int texX, int texY, int w);
    /// Room given back within the pictures' shelves that no picture has taken again, in pixels.
    int64_t releasedImageArea() const;
    /// Gives the pictures' rows back (their pixels stay until overwritten); glyphs keep theirs.
    void ClearImages();
    /// Makes the atlas anew, larger, when it is not at its largest yet (pictures in use found no
    /// room); false when it cannot grow.
    bool Grow();
    /// False once the atlas is as large as it gets.
    bool canGrow() const;

  private:
    GlyphAtlas();
    bool Place(int w, int h, int& x, int& y);
    void AddWhite();
    void Clear();

    struct Key {
        uint32_t face, glyph;
        int32_t size, outline;
        bool bold;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
    Shared<Texture> texture_;
    int width_ = kFirstSide, height_ = kFirstSide;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    // Pictures: shelves from the bottom row up; `imageRows_` rows are theirs.
    struct Shelf {
        int y, height, x;
        // Room given back before `x`: (first column, width) each, in column order, none touching.
        std::vector<std::pair<int, int>> gaps;
    };
    std::vector<Shelf> imageShelves_;
    // Pictures standing across shelf ends: each one's columns, from `x` on, are its own over its rows.
    struct Column {
        int x, y, width, height;
    };
    std::vector<Column> imageColumns_;
    bool standing_ = false;
    // The first column, on rows [y, y + h], that a standing picture takes.
    int ShelfEnd(int y, int h) const;
    bool PlaceColumn(int w, int h, int limit, int& texX, int& texY);
    void CountImageRows();
    int imageRows_ = 0;
    uint64_t version_ = 1, generation_ = 1;
    Vector2 whiteUv_{0, 0};
};

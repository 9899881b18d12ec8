#include "engine/text/GlyphAtlas.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include "engine/base/StaticReset.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/FontFaceData.h"

namespace {
std::unique_ptr<GlyphAtlas>& Slot() {
    static std::unique_ptr<GlyphAtlas> atlas;
    return atlas;
}
StaticReset::Registration resetAtlas{[] { GlyphAtlas::Reset(); }};

FT_Library StrokerLibrary(FT_Face face) { return face->glyph->library; }

constexpr int kPad = 1;  // transparent border so that bilinear sampling never bleeds
}  // namespace

size_t GlyphAtlas::KeyHash::operator()(const Key& k) const {
    uint64_t h = k.face;
    h = h * 1000003u ^ k.glyph;
    h = h * 1000003u ^ static_cast<uint32_t>(k.size);
    h = h * 1000003u ^ static_cast<uint32_t>(k.outline);
    h = h * 1000003u ^ (k.bold ? 1u : 0u);
    return static_cast<size_t>(h);
}

GlyphAtlas& GlyphAtlas::instance() {
    auto& a = Slot();
    if (!a) a.reset(new GlyphAtlas());
    return *a;
}

void GlyphAtlas::Reset() { Slot().reset(); }

GlyphAtlas::GlyphAtlas() {
    // Glyphs and pictures reach the GPU a block at a time; a CPU copy of the whole would cost as
    // much memory again.
    texture_ = Texture::CreateOnGpu(width_, height_);
    texture_->name = "GlyphAtlas";
    AddWhite();
}

void GlyphAtlas::AddWhite() {
    int x = 0, y = 0;
    if (!Place(4, 4, x, y)) return;
    std::vector<Color32> block(16, Color32(255, 255, 255, 255));
    int texY = height_ - (y + 4);
    texture_->WritePixels32(x, texY, 4, 4, block);
    whiteUv_ = {(x + 2.0f) / width_, (texY + 2.0f) / height_};
}

namespace {
int GrownSide(int side) { return std::min({side + GlyphAtlas::kGrowth, GlyphAtlas::kLargestSide, Texture::maxSize()}); }
}  // namespace

bool GlyphAtlas::canGrow() const { return GrownSide(width_) > width_; }

bool GlyphAtlas::Grow() {
    if (GrownSide(width_) <= width_) return false;
    // Growing comes before any canvas is laid out in its frame, and every canvas is laid out anew
    // before it draws: the old page's storage can go at once, though canvases hold the page until
    // then. (A glyph that finds no room clears the atlas in the midst of a layout, where canvases
    // already laid out still draw the old page.)
    if (texture_) texture_->Reinitialize(1, 1, TextureFormat::RGBA32, false);
    Clear();
    return true;
}

void GlyphAtlas::Clear() {
    // Most screens need far less than the largest atlas, which costs its side squared twice over
    // (this copy and the GPU's).
    width_ = height_ = std::max(width_, GrownSide(width_));
    glyphs_.clear();
    // The old texture goes first: both at once would be the largest moment of the run.
    texture_.reset();
    texture_ = Texture::CreateOnGpu(width_, height_);
    texture_->name = "GlyphAtlas";
    shelfX_ = shelfY_ = 1;
    shelfH_ = 0;
    imageShelves_.clear();
    imageColumns_.clear();
    standing_ = false;
    imageRows_ = 0;
    AddWhite();
    ++generation_;
    ++version_;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w > width_ - 2 || h > height_ - 2) return false;
    if (shelfX_ + w + 1 > width_) {
        shelfY_ += shelfH_ + 1;
        shelfX_ = 1;
        shelfH_ = 0;
    }
    if (shelfY_ + h + 1 > height_ - imageRows_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

bool GlyphAtlas::PlaceImage(int w, int h, int& texX, int& texY) {
    // Glyphs seldom need a fifth of the rows (a whole game's text about a tenth): pictures may have three quarters.
    const int share = height_ * 3 / 4;
    if (w < 1 || h < 1 || w > width_ - 2 || h > share) return false;
    // Rows from the top down belong to the glyph shelves in use.
    const int glyphRows = shelfY_ + shelfH_ + 1;
    const int limit = std::min(share, height_ - glyphRows);
    // A shelf's room: a gap given back that the picture fits in, else its end.
    auto gapFor = [&](auto& s) {
        return std::find_if(s.gaps.begin(), s.gaps.end(), [&](const auto& g) { return g.second >= w + 1; });
    };
    auto fits = [&](const Shelf& s) { return s.x + w + 1 <= ShelfEnd(s.y, s.height) || gapFor(s) != s.gaps.end(); };
    // The best shelf wastes the fewest rows; one far taller than the picture is taken only when
    // no new shelf fits.
    Shelf* best = nullptr;
    Shelf* roomy = nullptr;
    for (auto& s : imageShelves_) {
        if (s.height < h || !fits(s)) continue;
        if (!roomy || s.height < roomy->height) roomy = &s;
        if (s.height * 4 <= h * 5 && (!best || s.height < best->height)) best = &s;
    }
    if (!best) {
        const int y = imageShelves_.empty() ? 1 : imageShelves_.back().y + imageShelves_.back().height + 1;
        if (y + h + 1 <= limit && 1 + w + 1 <= ShelfEnd(y, h)) {
            imageShelves_.push_back({y, h, 1, {}});
            best = &imageShelves_.back();
        } else {
            best = roomy;
        }
    }
    // Shelves are about as tall as what they hold, so one taller than all of them would otherwise
    // need rows of its own that the atlas may lack while the shelves' ends stand empty.
    if (!best || best->y + best->height + 1 > limit) return standing_ && PlaceColumn(w, h, limit, texX, texY);
    texY = best->y;
    if (auto gap = gapFor(*best); gap != best->gaps.end()) {
        texX = gap->first;
        gap->first += w + 1;
        gap->second -= w + 1;
        if (gap->second == 0) best->gaps.erase(gap);
    } else {
        texX = best->x;
        best->x += w + 1;
    }
    imageRows_ = std::max(imageRows_, best->y + best->height + 1);
    return true;
}

int GlyphAtlas::ShelfEnd(int y, int h) const {
    int end = width_;
    for (const Column& c : imageColumns_)
        if (c.y < y + h + 1 && y < c.y + c.height + 1) end = std::min(end, c.x);
    return end;
}

bool GlyphAtlas::PlaceColumn(int w, int h, int limit, int& texX, int& texY) {
    // From the bottom of each shelf in turn, and above the last: the lowest spot wins.
    std::vector<int> starts{1};
    for (const Shelf& s : imageShelves_) starts.push_back(s.y);
    for (const Column& c : imageColumns_) starts.push_back(c.y + c.height + 1);
    std::sort(starts.begin(), starts.end());
    for (int y : starts) {
        if (y + h + 1 > limit) break;
        const int x = ShelfEnd(y, h) - (w + 1);
        if (x < 1) continue;
        bool clear = true;
        for (const Shelf& s : imageShelves_)
            if (s.y < y + h + 1 && y < s.y + s.height + 1 && s.x > x) clear = false;
        if (!clear) continue;
        imageColumns_.push_back({x, y, w, h});
        imageRows_ = std::max(imageRows_, y + h + 1);
        texX = x;
        texY = y;
        return true;
    }
    return false;
}

void GlyphAtlas::CountImageRows() {
    imageRows_ = imageShelves_.empty() ? 0 : imageShelves_.back().y + imageShelves_.back().height + 1;
    for (const Column& c : imageColumns_) imageRows_ = std::max(imageRows_, c.y + c.height + 1);
}

void GlyphAtlas::ReleaseImage(int texX, int texY, int w) {
    if (auto c = std::find_if(imageColumns_.begin(), imageColumns_.end(),
                              [&](const Column& c) { return c.x == texX && c.y == texY && c.width == w; });
        c != imageColumns_.end()) {
        imageColumns_.erase(c);
        CountImageRows();
        return;
    }
    auto shelf = std::find_if(imageShelves_.begin(), imageShelves_.end(), [&](const Shelf& s) { return s.y == texY; });
    if (shelf == imageShelves_.end() || w < 1 || texX < 1 || texX + w + 1 > shelf->x) return;
    auto& gaps = shelf->gaps;
    auto at = gaps.insert(std::lower_bound(gaps.begin(), gaps.end(), std::make_pair(texX, 0)), {texX, w + 1});
    // Gaps that touch become one; one that reaches the shelf's end gives its columns back to it.
    if (auto next = at + 1; next != gaps.end() && at->first + at->second == next->first) {
        at->second += next->second;
        gaps.erase(next);
    }
    if (at != gaps.begin()) {
        if (auto prev = at - 1; prev->first + prev->second == at->first) {
            prev->second += at->second;
            at = gaps.erase(at) - 1;
        }
    }
    if (at->first + at->second == shelf->x) {
        shelf->x = at->first;
        gaps.erase(at);
    }
    // Empty shelves at the far end give their rows back, for pictures of other heights.
    while (!imageShelves_.empty() && imageShelves_.back().x == 1) imageShelves_.pop_back();
    CountImageRows();
}

int64_t GlyphAtlas::releasedImageArea() const {
    int64_t area = 0;
    for (const Shelf& s : imageShelves_)
        for (const auto& g : s.gaps) area += int64_t(g.second) * s.height;
    return area;
}

void GlyphAtlas::ClearImages() {
    imageShelves_.clear();
    imageColumns_.clear();
    imageRows_ = 0;
}

namespace {
// A colour picture of `face` scaled to `pixelSize` pixels per em, straight alpha and rows top-down;
// false when the glyph has none.
bool ColorPicture(const FontFace& face, uint32_t glyph, int pixelSize, std::vector<Color32>& out, int& w, int& h,
                  float& left, float& top) {
    FT_Face ft = face.data().rasterFace;
    if (!ft || !ft->size || FT_Load_Glyph(ft, glyph, FT_LOAD_COLOR) != 0) return false;
    const FT_Bitmap& bm = ft->glyph->bitmap;
    const int sw = static_cast<int>(bm.width), sh = static_cast<int>(bm.rows);
    const int ppem = ft->size->metrics.y_ppem;
    if (ft->glyph->format != FT_GLYPH_FORMAT_BITMAP || bm.pixel_mode != FT_PIXEL_MODE_BGRA || sw <= 0 || sh <= 0 ||
        ppem <= 0)
        return false;
    const float k = static_cast<float>(pixelSize) / static_cast<float>(ppem);
    w = std::max(1, static_cast<int>(std::lround(sw * k)));
    h = std::max(1, static_cast<int>(std::lround(sh * k)));
    left = static_cast<float>(ft->glyph->bitmap_left) * k;
    top = static_cast<float>(ft->glyph->bitmap_top) * k;
    out.assign(static_cast<size_t>(w) * h, Color32(255, 255, 255, 0));
    // Each target pixel averages the source pixels it covers, premultiplied as FreeType gives them.
    for (int y = 0; y < h; ++y) {
        const int y0 = y * sh / h, y1 = std::max(y0 + 1, (y + 1) * sh / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * sw / w, x1 = std::max(x0 + 1, (x + 1) * sw / w);
            uint32_t b = 0, g = 0, r = 0, a = 0, n = 0;
            for (int sy = y0; sy < y1 && sy < sh; ++sy) {
                const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(sy) * bm.pitch;
                for (int sx = x0; sx < x1 && sx < sw; ++sx, ++n) {
                    b += row[sx * 4];
                    g += row[sx * 4 + 1];
                    r += row[sx * 4 + 2];
                    a += row[sx * 4 + 3];
                }
            }
            if (n == 0 || a == 0) continue;
            auto straight = [&](uint32_t c) {
                return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
            };
            out[static_cast<size_t>(y) * w + x] =
                Color32(straight(r), straight(g), straight(b), static_cast<uint8_t>((a + n / 2) / n));
        }
    }
    return true;
}
}  // namespace

const AtlasGlyph& GlyphAtlas::Get(const FontFace& face, uint32_t glyph, int pixelSize, int outlinePixels,
                                  bool synthBold) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    outlinePixels = std::clamp(outlinePixels, 0, 64);
    Key key{face.id(), glyph, pixelSize, outlinePixels, synthBold};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    AtlasGlyph out;
    // The missing-glyph box is never drawn: a character no font has leaves a blank.
    if (glyph == 0) return glyphs_[key] = out;
    if (face.isColor()) {
        // Pictures have no outline of their own: the outline and shadow passes draw nothing.
        std::vector<Color32> picture;
        int w = 0, h = 0;
        float left = 0, top = 0;
        if (outlinePixels == 0 && ColorPicture(face, glyph, pixelSize, picture, w, h, left, top)) {
            int pw = w + 2 * kPad, ph = h + 2 * kPad;
            int x = 0, y = 0;
            if (!Place(pw, ph, x, y)) {
                Clear();
                if (!Place(pw, ph, x, y)) return glyphs_[key] = out;
            }
            std::vector<Color32> block(static_cast<size_t>(pw) * ph, Color32(255, 255, 255, 0));
            for (int r = 0; r < h; ++r)
                std::copy_n(picture.begin() + static_cast<ptrdiff_t>(r) * w, w,
                            block.begin() + static_cast<ptrdiff_t>(ph - 1 - (r + kPad)) * pw + kPad);
            int texY = height_ - (y + ph);
            texture_->WritePixels32(x, texY, pw, ph, block);
            float W = static_cast<float>(width_), H = static_cast<float>(height_);
            out.uvMin = {(x + kPad) / W, (texY + kPad) / H};
            out.uvMax = {(x + kPad + w) / W, (texY + kPad + h) / H};
            out.offset = {left, top};
            out.size = {static_cast<float>(w), static_cast<float>(h)};
            out.empty = false;
            out.color = true;
            ++version_;
        }
        return glyphs_[key] = out;
    }
    FT_Face ft = face.data().rasterFace;
    FT_Glyph g = nullptr;
    if (ft && FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize)) == 0 &&
        FT_Load_Glyph(ft, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
        ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (synthBold) FT_Outline_Embolden(&ft->glyph->outline, std::max<FT_Pos>(pixelSize * 64 / 24, 32));
        if (FT_Get_Glyph(ft->glyph, &g) != 0) g = nullptr;
    }
    if (g && outlinePixels > 0) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(StrokerLibrary(ft), &stroker) == 0) {
            FT_Stroker_Set(stroker, outlinePixels * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            FT_Glyph_StrokeBorder(&g, stroker, 0, 1);
            FT_Stroker_Done(stroker);
        }
    }
    if (g && FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
        const FT_Bitmap& bm = bg->bitmap;
        int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
        if (w > 0 && h > 0) {
            int pw = w + 2 * kPad, ph = h + 2 * kPad;
            int x = 0, y = 0;
            if (!Place(pw, ph, x, y)) {
                Clear();
                if (!Place(pw, ph, x, y)) {
                    FT_Done_Glyph(g);
                    return glyphs_[key] = out;
                }
            }
            // The texture's rows run bottom-up; the block is written bottom row first.
            std::vector<Color32> block(static_cast<size_t>(pw) * ph, Color32(255, 255, 255, 0));
            for (int r = 0; r < h; ++r) {
                const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
                int dstRow = ph - 1 - (r + kPad);
                for (int c = 0; c < w; ++c) block[static_cast<size_t>(dstRow) * pw + c + kPad].a = src[c];
            }
            int texY = height_ - (y + ph);
            texture_->WritePixels32(x, texY, pw, ph, block);
            float W = static_cast<float>(width_), H = static_cast<float>(height_);
            out.uvMin = {(x + kPad) / W, (texY + kPad) / H};
            out.uvMax = {(x + kPad + w) / W, (texY + kPad + h) / H};
            out.offset = {static_cast<float>(bg->left), static_cast<float>(bg->top)};
            out.size = {static_cast<float>(w), static_cast<float>(h)};
            out.empty = false;
            ++version_;
        }
    }
    if (g) FT_Done_Glyph(g);
    return glyphs_[key] = out;
}

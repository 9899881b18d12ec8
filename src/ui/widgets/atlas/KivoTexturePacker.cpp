/*
 * Packs rectangles into a growing bin and puts pictures together in that layout, either in a
 * texture or directly in a PNG. A packer keeps two lists, the rectangles already used and the
 * largest rectangles still free; Insert picks a free one, cuts the new rectangle out of the free
 * list and prunes it. PackRectangles starts a fresh packer for each bin size until everything
 * fits. PackTextures and PackTexturesIntoPng take their layout from it through PackSizesOf, place
 * the pictures by pixel position, and only then turn the positions into fractions of the bin. A
 * separate check draws a single texel over several frames to learn whether rendering and reading
 * back work.
 */
#include "ui/widgets/atlas/KivoTexturePacker.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "core/app/KivoGameManagerBase.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Task.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/PngRowWriter.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"

// Index i is the i-th size given to PackRectangles, whatever place in the bin it got. Any index
// outside the list throws.
Rect KivoTexturePackerResults::operator[](int i) const {
    if (i < 0 || i >= static_cast<int>(packedRects.size())) throw ArgumentOutOfRangeException("index");
    return packedRects[static_cast<size_t>(i)];
}

void KivoTexturePackerResults::Set(int i, const Rect& r) {
    if (i < 0 || i >= static_cast<int>(packedRects.size())) throw ArgumentOutOfRangeException("index");
    packedRects[static_cast<size_t>(i)] = KivoRect(r.x, r.y, r.width, r.height);
}

// In a bin 512 wide, x 128 becomes 0.25. Width and height themselves stay in pixels, so nothing
// marks the results as normalized: a second call would divide again, and code that needs pixel
// positions must run before this.
void KivoTexturePackerResults::NormalizePackedRects() {
    float w = static_cast<float>(width), h = static_cast<float>(height);
    for (KivoRect& r : packedRects) {
        r.x /= w;
        r.width /= w;
        r.y /= h;
        r.height /= h;
    }
}

KivoTexturePacker::KivoTexturePacker(int width, int height) { Init(width, height); }

void KivoTexturePacker::Init(int width, int height) {
    binWidth = width;
    binHeight = height;
    usedRectangles.clear();
    freeRectangles.clear();
    // An empty bin is one free rectangle covering all of it; every later free rectangle is a piece
    // cut from this one.
    freeRectangles.emplace_back(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
}

namespace {
// Truncates, which loses nothing here: the packer's rectangles are built from whole numbers by
// adding and subtracting, and stay whole until they are normalized.
int I(float v) { return static_cast<int>(v); }
}  // namespace

// Places one rectangle by the chosen rule and updates both lists. An empty result means that no
// free rectangle was large enough.
KivoRect KivoTexturePacker::Insert(int width, int height, FreeRectChoiceHeuristic method) {
    KivoRect node;
    switch (method) {
        case FreeRectChoiceHeuristic::RectBestShortSideFit:
            node = FindPositionForNewNodeBestShortSideFit(width, height);
            break;
        case FreeRectChoiceHeuristic::RectBestLongSideFit:
            node = FindPositionForNewNodeBestLongSideFit(width, height);
            break;
        case FreeRectChoiceHeuristic::RectBestAreaFit:
            node = FindPositionForNewNodeBestAreaFit(width, height);
            break;
        case FreeRectChoiceHeuristic::RectBottomLeftRule:
            node = FindPositionForNewNodeBottomLeft(width, height);
            break;
        case FreeRectChoiceHeuristic::RectContactPointRule:
            node = FindPositionForNewNodeContactPoint(width, height);
            break;
        default:
            return {};
    }
    // Height 0 is how BestFit reports that there is no room. Returning before either list changes
    // lets PackRectangles try the same picture again with less padding.
    if (node.height == 0) return node;
    // Only the rectangles that were there at the start are visited. SplitFreeNode appends its
    // pieces behind them, and those pieces cannot overlap the node they were cut around.
    size_t n = freeRectangles.size();
    for (size_t i = 0; i < n; ++i) {
        if (SplitFreeNode(freeRectangles[i], node)) {
            freeRectangles.erase(freeRectangles.begin() + static_cast<std::ptrdiff_t>(i));
            // The next rectangle has moved into slot i, so the index steps back. At i = 0 the
            // unsigned value wraps around and the loop's increment brings it back to 0.
            --i;
            --n;
        }
    }
    PruneFreeList();
    usedRectangles.push_back(node);
    return node;
}

namespace {
// The first free rectangle that holds w x h with the lowest score, the node at its corner; an empty
// rectangle when none holds it. Scores compare by their first number, then by the second.
template <class Score>
KivoRect BestFit(const std::vector<KivoRect>& freeRectangles, int w, int h, Score score) {
    KivoRect best;
    std::pair<int, int> bestScore{INT_MAX, INT_MAX};
    for (const KivoRect& f : freeRectangles) {
        if (w > I(f.width) || h > I(f.height)) continue;
        const std::pair<int, int> s = score(f);
        if (s < bestScore) {
            best = KivoRect(f.x, f.y, static_cast<float>(w), static_cast<float>(h));
            bestScore = s;
        }
    }
    return best;
}
}  // namespace

// Prefers the free rectangle with the smallest leftover on its tighter side. For 30 x 20, a free
// 50 x 25 leaves 20 and 5 and scores (5, 20); a free 32 x 60 leaves 2 and 40, scores (2, 40) and
// wins.
KivoRect KivoTexturePacker::FindPositionForNewNodeBestShortSideFit(int w, int h) const {
    return BestFit(freeRectangles, w, h, [w, h](const KivoRect& f) {
        const int across = std::abs(I(f.width) - w), up = std::abs(I(f.height) - h);
        return std::pair{std::min(across, up), std::max(across, up)};
    });
}

// The same leftovers in the other order: for 30 x 20, the free 50 x 25 scores (20, 5) and now
// beats 32 x 60 with (40, 2).
KivoRect KivoTexturePacker::FindPositionForNewNodeBestLongSideFit(int w, int h) const {
    return BestFit(freeRectangles, w, h, [w, h](const KivoRect& f) {
        const int across = std::abs(I(f.width) - w), up = std::abs(I(f.height) - h);
        return std::pair{std::max(across, up), std::min(across, up)};
    });
}

// Prefers the least wasted area, then the tighter side. For 30 x 20, a free 50 x 25 wastes 1250 -
// 600 = 650 and beats 32 x 60, which wastes 1320. PackRectangles uses this rule.
KivoRect KivoTexturePacker::FindPositionForNewNodeBestAreaFit(int w, int h) const {
    return BestFit(freeRectangles, w, h, [w, h](const KivoRect& f) {
        return std::pair{I(f.width) * I(f.height) - w * h,
                         std::min(std::abs(I(f.width) - w), std::abs(I(f.height) - h))};
    });
}

// Scores by where the far edge in y would end, then by x. With height 20, a free corner at (60, 0)
// scores 20 and beats one at (0, 40), which scores 60.
KivoRect KivoTexturePacker::FindPositionForNewNodeBottomLeft(int w, int h) const {
    return BestFit(freeRectangles, w, h, [h](const KivoRect& f) { return std::pair{I(f.y) + h, I(f.x)}; });
}

KivoRect KivoTexturePacker::FindPositionForNewNodeContactPoint(int w, int h) const {
    // The most contact wins: scores are never negative, so their negation orders them.
    return BestFit(freeRectangles, w, h, [this, w, h](const KivoRect& f) {
        return std::pair{-ContactPointScoreNode(I(f.x), I(f.y), w, h), 0};
    });
}

namespace {
// The length that two intervals share: 0..10 and 6..20 give 4. Intervals that only touch give 0.
int CommonIntervalLength(int a0, int a1, int b0, int b1) {
    if (a1 < b0 || b1 < a0) return 0;
    return std::min(a1, b1) - std::max(a0, b0);
}

// Shared edges count as contained, so two equal rectangles contain each other; PruneFreeList
// relies on this to drop one of them.
bool IsContainedIn(const KivoRect& a, const KivoRect& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.width <= b.x + b.width && a.y + a.height <= b.y + b.height;
}
}  // namespace

// Adds up the edge length that would touch the bin's border or a used rectangle. In a 100 x 100
// bin, 20 x 10 at (0, 0) scores 10 + 20 = 30; a used 20 x 30 at (20, 0) touches its right side
// over 10 more, giving 40. A side pair that touches both borders is counted once.
int KivoTexturePacker::ContactPointScoreNode(int x, int y, int w, int h) const {
    int score = 0;
    if (x == 0 || x + w == binWidth) score += h;
    if (y == 0 || y + h == binHeight) score += w;
    for (const KivoRect& u : usedRectangles) {
        int ux = I(u.x), uy = I(u.y), uw = I(u.width), uh = I(u.height);
        if (ux == x + w || ux + uw == x) score += CommonIntervalLength(uy, uy + uh, y, y + h);
        if (uy == y + h || uy + uh == y) score += CommonIntervalLength(ux, ux + uw, x, x + w);
    }
    return score;
}

// Replaces a free rectangle by up to four pieces around the used one, and returns false when they
// do not overlap or only touch. Pieces above and below keep the full width, those at the sides the
// full height, so they overlap each other: cutting (0, 0, 30, 20) from a free 100 x 100 leaves (0,
// 20, 100, 80) and (30, 0, 70, 100). The free rectangle is taken by value because appending can
// move the list that it came from.
bool KivoTexturePacker::SplitFreeNode(KivoRect f, const KivoRect& u) {
    if (u.x >= f.x + f.width || u.x + u.width <= f.x || u.y >= f.y + f.height || u.y + u.height <= f.y) return false;
    if (u.y > f.y && u.y < f.y + f.height) freeRectangles.emplace_back(f.x, f.y, f.width, u.y - f.y);
    if (u.y + u.height < f.y + f.height)
        freeRectangles.emplace_back(f.x, u.y + u.height, f.width, f.y + f.height - (u.y + u.height));
    if (u.x > f.x && u.x < f.x + f.width) freeRectangles.emplace_back(f.x, f.y, u.x - f.x, f.height);
    if (u.x + u.width < f.x + f.width)
        freeRectangles.emplace_back(u.x + u.width, f.y, f.x + f.width - (u.x + u.width), f.height);
    return true;
}

// Drops each free rectangle that lies inside another, since it offers no place the larger one
// lacks. The indices are signed because i can step to -1 before the loop raises it again. Once i
// itself is removed the inner loop must end, as slot i now holds a different rectangle.
void KivoTexturePacker::PruneFreeList() {
    for (int i = 0; i < static_cast<int>(freeRectangles.size()); ++i) {
        for (int j = i + 1; j < static_cast<int>(freeRectangles.size()); ++j) {
            if (IsContainedIn(freeRectangles[static_cast<size_t>(i)], freeRectangles[static_cast<size_t>(j)])) {
                freeRectangles.erase(freeRectangles.begin() + i);
                --i;
                break;
            }
            if (IsContainedIn(freeRectangles[static_cast<size_t>(j)], freeRectangles[static_cast<size_t>(i)])) {
                freeRectangles.erase(freeRectangles.begin() + j);
                --j;
            }
        }
    }
}

// Tries ever larger bins until every size fits, in the order given. Empty results, with width 0,
// come back once both sides exceed maxSize. A bin with just one side above maxSize is still tried,
// so callers have to check the returned size, as PackSizesOf does. The start sizes must be above
// zero, because doubling 0 never enlarges the bin.
KivoTexturePackerResults KivoTexturePacker::PackRectangles(const std::vector<Vector2>& sizes, int startWidth,
                                                           int startHeight, int padding, int maxSize, bool normalize) {
    int w = startWidth, h = startHeight;
    for (;;) {
        if (w > maxSize && h > maxSize) return {};
        if (w > maxSize || h > maxSize) std::swap(w, h);
        // A larger bin starts from nothing: placements from the failed attempt are thrown away
        // with the old packer.
        KivoTexturePacker packer(w, h);
        std::vector<Storage> stored(sizes.size());
        bool fits = true;
        for (size_t i = 0; i < sizes.size() && fits; ++i) {
            int iw = static_cast<int>(sizes[i].x), ih = static_cast<int>(sizes[i].y);
            // Padding is given up step by step: both sides, width only, height only, none. With
            // padding 2, a picture of 256 x 100 in a bin 256 wide fails twice at 258 and fits as
            // 256 x 102.
            const int tries[4][2] = {{iw + padding, ih + padding}, {iw + padding, ih}, {iw, ih + padding}, {iw, ih}};
            fits = false;
            for (int t = 0; t < 4; ++t) {
                KivoRect r = packer.Insert(tries[t][0], tries[t][1], FreeRectChoiceHeuristic::RectBestAreaFit);
                if (r.width != 0 && r.height != 0) {
                    // Records which sides got padding: tries 0 and 1 widened the rectangle, tries
                    // 0 and 2 made it taller.
                    stored[i] = {r, t < 2, t == 0 || t == 2};
                    fits = true;
                    break;
                }
            }
        }
        if (!fits) {
            // Doubles the smaller side, or the width when both are equal: 256 x 256 becomes 512 x
            // 256, then 512 x 512.
            if (w <= h)
                w *= 2;
            else
                h *= 2;
            continue;
        }
        KivoTexturePackerResults results;
        results.width = w;
        results.height = h;
        for (const Storage& s : stored) {
            // Takes the padding off again so that the result has the picture's own size. The
            // position stays, so the gap lies to the right of the picture and above it.
            KivoRect r = s.rect;
            if (s.paddingX) r.width -= static_cast<float>(padding);
            if (s.paddingY) r.height -= static_cast<float>(padding);
            results.packedRects.push_back(r);
        }
        if (normalize) results.NormalizePackedRects();
        return results;
    }
}

// Pairs widths and heights by index; a missing height throws, surplus heights are ignored. The
// results stay in pixels.
KivoTexturePackerResults KivoTexturePacker::PackRectangles(const std::vector<float>& widths,
                                                           const std::vector<float>& heights) {
    std::vector<Vector2> sizes;
    for (size_t i = 0; i < widths.size(); ++i) {
        if (i >= heights.size()) throw ArgumentOutOfRangeException("heights");
        sizes.emplace_back(widths[i], heights[i]);
    }
    return PackRectangles(sizes, DEFAULT_STARTING_SIZE, DEFAULT_STARTING_SIZE, DEFAULT_PADDING, Texture::maxSize(),
                          false);
}

namespace {
// The bin for the textures, or empty results (logged) when they cannot be packed within maxSize.
KivoTexturePackerResults PackSizesOf(const std::vector<Shared<Texture>>& textures, int startWidth, int startHeight,
                                     int padding, int maxSize) {
    // Each entry must hold a texture, including those that are left clear: their place is reserved
    // in the bin all the same.
    std::vector<Vector2> sizes;
    for (const Shared<Texture>& t : textures)
        sizes.emplace_back(static_cast<float>(t->width()), static_cast<float>(t->height()));
    KivoTexturePackerResults results =
        KivoTexturePacker::PackRectangles(sizes, startWidth, startHeight, padding, maxSize, false);
    const int aw = results.width, ah = results.height;
    // A failed pack, or a bin with one side past what the device can hold, leaves the atlas as it was.
    if (aw <= 0 || ah <= 0 || aw > maxSize || ah > maxSize) {
        Log::Error(Format("KivoTexturePacker: cannot pack {0} textures within {1} (bin {2} x {3})", textures.size(),
                          maxSize, aw, ah));
        return {};
    }
    return results;
}

// The list may be shorter than the textures, so an empty list leaves no picture out.
bool LeftClear(const std::vector<bool>& clear, size_t i) { return i < clear.size() && clear[i]; }

// The drawing of PackTextures copies each picture texel for texel onto clear ground (nothing
// blended, nothing scaled), so readable RGBA pictures are copied straight into the atlas's rows:
// the same bytes, without a target of the atlas's size, an upload of every picture and a read-back.
bool CopiesPictures(const std::vector<Shared<Texture>>& textures, const std::vector<bool>& clear) {
    // One picture that is not readable RGBA rules out copying for the whole set. Pictures left
    // clear do not count, as their pixels are never read.
    if (!Graphics::hasContext()) return false;
    for (size_t i = 0; i < textures.size(); ++i)
        if (!LeftClear(clear, i) && !(textures[i]->isReadable() && textures[i]->format() == TextureFormat::RGBA32))
            return false;
    return true;
}

// Each picture's RGBA rows, bottom row first, where the results place it. A picture not decoded
// yet is decoded for this one read and not kept: it lives on only inside the atlas.
template <class Copy>
void CopyPictures(const std::vector<Shared<Texture>>& textures, const KivoTexturePackerResults& results,
                  const std::vector<bool>& clear, Copy copy) {
    // One buffer serves all the pictures in turn, so the copy function must use its pixels at once
    // and not keep the span.
    PixelBytes scratch;
    for (size_t i = 0; i < textures.size(); ++i) {
        if (LeftClear(clear, i)) continue;
        const KivoRect& r = results.packedRects[i];
        const Texture& t = *textures[i];
        copy(I(r.x), I(r.y), t, t.PixelsForOneRead(scratch));
    }
}
}  // namespace

// Writes the atlas row by row from the top, so the whole bitmap is never held. Nothing is returned
// when the pictures cannot be copied directly. When packing fails, the answer is a clear 2 x 2 PNG
// together with empty results, and the results' width of 0 tells the two cases apart.
std::optional<KivoPackedPng> KivoTexturePacker::PackTexturesIntoPng(const std::vector<Shared<Texture>>& textures,
                                                                    int startWidth, int startHeight, int padding,
                                                                    int maxSize, KivoTexturePackerResults& results,
                                                                    const std::vector<bool>& clear) {
    results = {};
    if (!CopiesPictures(textures, clear)) return std::nullopt;
    results = PackSizesOf(textures, startWidth, startHeight, padding, maxSize);
    const bool packed = results.width > 0 && results.height > 0;
    KivoPackedPng png;
    png.width = packed ? results.width : 2;
    png.height = packed ? results.height : 2;
    const int height = png.height;
    // Each picture's rows in the file, from the top: the atlas's row y counts from the bottom.
    struct Place {
        size_t index;
        int x, top, bottom;
    };
    std::vector<Place> places;
    if (packed)
        for (size_t i = 0; i < textures.size(); ++i) {
            const KivoRect& r = results.packedRects[i];
            const Texture& t = *textures[i];
            const int x = I(r.x), y = I(r.y);
            if (x < 0 || y < 0 || x + t.width() > png.width || y + t.height() > height)
                throw ArgumentException("Pixel block outside the texture");
            // In a file 256 high, a picture 100 high at y 0 runs from row 156 to row 255; at y 156
            // it runs from row 0 to row 99.
            if (t.width() > 0 && t.height() > 0 && !LeftClear(clear, i))
                places.push_back({i, x, height - y - t.height(), height - 1 - y});
        }
    // With the places ordered by first row, the index "next" below only moves forward and each
    // picture is opened exactly once.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.top < b.top; });

    // The pictures that the row crosses, each decoded, when it is not already, into room that a
    // picture above gave back: about one row of pictures is held at a time.
    struct Open {
        const Place* place;
        std::span<const uint8_t> px;
        size_t room;
    };
    std::vector<Open> open;
    std::vector<PixelBytes> rooms;
    std::vector<size_t> freeRooms;
    PngRowWriter writer(png.width, height);
    std::vector<size_t> writtenTo(writer.rowsKept(), 0);  // the end of what pictures wrote in each row's room
    const size_t pitch = size_t(png.width) * 4;
    size_t next = 0;
    for (int row = 0; row < height; ++row) {
        for (; next < places.size() && places[next].top == row; ++next) {
            // Rooms are referred to by index because the vector can move its elements when it
            // grows.
            if (freeRooms.empty()) {
                freeRooms.push_back(rooms.size());
                rooms.emplace_back();
            }
            const size_t room = freeRooms.back();
            freeRooms.pop_back();
            const Texture& t = *textures[places[next].index];
            const std::span<const uint8_t> px = t.PixelsForOneRead(rooms[room]);
            // The row copies below read width * height * 4 bytes from this span, so a shorter one
            // is refused before any of it is used.
            if (px.size() < size_t(t.width()) * 4 * size_t(t.height()))
                throw ArgumentException("Pixel block outside the texture");
            const Open o{&places[next], px, room};
            // Open pictures stay sorted by x, which lets each row be filled from left to right in
            // one pass.
            open.insert(std::upper_bound(open.begin(), open.end(), o,
                                         [](const Open& a, const Open& b) { return a.place->x < b.place->x; }),
                        o);
        }
        // The room holds the row written there rowsKept() rows before: only what pictures wrote
        // into it then is cleared, not the clear ground beyond.
        uint8_t* out = writer.NextRow();
        size_t& written = writtenTo[size_t(row) % writtenTo.size()];
        size_t at = 0;
        for (const Open& o : open) {
            const Texture& t = *textures[o.place->index];
            const size_t x = size_t(o.place->x) * 4, bytes = size_t(t.width()) * 4;
            // "at" is the end of what this row holds so far. Packed pictures do not overlap, so x
            // is never less than "at" and the unsigned difference cannot wrap.
            std::memset(out + at, 0, x - at);
            png.anyClear = png.anyClear || x > at;  // the ground between pictures
            // The picture's rows run from its bottom up.
            std::memcpy(out + x, o.px.data() + size_t(o.place->bottom - row) * bytes, bytes);
            // Looks at the alpha byte of each texel and stops once both flags are set. Alpha
            // between 1 and 254 sets neither flag.
            for (size_t i = x + 3; i < x + bytes && !(png.anyClear && png.anyOpaque); i += 4) {
                png.anyClear = png.anyClear || out[i] == 0;
                png.anyOpaque = png.anyOpaque || out[i] == 255;
            }
            at = x + bytes;
        }
        // If this room's earlier row ended at byte 400 and the present one ends at 240, bytes 240
        // to 399 still hold old pixels and must be zeroed.
        if (written > at) std::memset(out + at, 0, written - at);
        written = at;
        png.anyClear = png.anyClear || at < pitch;
        writer.Push();
        // A picture whose lowest row has just been written is closed, and its room is free for one
        // that starts on a later row.
        std::erase_if(open, [&](const Open& o) {
            if (o.place->bottom != row) return false;
            freeRooms.push_back(o.room);
            return true;
        });
    }
    png.bytes = writer.Finish();
    // Comes last because the places were worked out from pixel positions.
    if (packed) results.NormalizePackedRects();
    return png;
}

// Fills the atlas either by copying pixels or by drawing into a render target and reading it back,
// and returns normalized rectangles on both routes.
KivoTexturePackerResults KivoTexturePacker::PackTextures(Texture& atlas, const std::vector<Shared<Texture>>& textures,
                                                         int startWidth, int startHeight, int padding, int maxSize,
                                                         bool makeNoLongerReadable, const std::vector<bool>& clear) {
    KivoTexturePackerResults results = PackSizesOf(textures, startWidth, startHeight, padding, maxSize);
    const int aw = results.width, ah = results.height;
    if (aw <= 0 || ah <= 0) return {};

    // The copy below reinterprets raw RGBA bytes as Color32 values, four bytes to each, which
    // holds only for this size.
    static_assert(sizeof(Color32) == 4);
    if (atlas.format() == TextureFormat::RGBA32 && CopiesPictures(textures, clear)) {
        // The atlas must have its new size before the copy, since the packed positions refer to
        // that bin.
        atlas.Reinitialize(aw, ah, atlas.format(), false);
        CopyPictures(textures, results, clear, [&](int x, int y, const Texture& t, std::span<const uint8_t> px) {
            atlas.SetPixels32(x, y, t.width(), t.height(),
                              std::span(reinterpret_cast<const Color32*>(px.data()), px.size() / 4));
        });
        results.NormalizePackedRects();
        if (makeNoLongerReadable) atlas.Apply(false, true);
        return results;
    }

    Shared<RenderTarget> previous = RenderTarget::active();
    Shared<RenderTarget> target = RenderTarget::Create(aw, ah, 0, TextureFormat::RGBA32);
    RenderTarget::SetActive(target);
    Graphics::Clear(true, true, Color(0, 0, 0, 0));
    // Packed rectangles count from the bottom, as the atlas's rows do: draw with y up, so that each
    // picture keeps its rows the right way up.
    Graphics::PushPixelMatrix(aw, ah, false);
    // Loading or drawing may throw; the render target that was active before is then put back
    // before the exception goes on.
    try {
        Shared<Material> material = Resources::Load<Material>("Materials/CardAtlasMaker");
        for (size_t i = 0; i < textures.size(); ++i) {
            if (LeftClear(clear, i)) continue;
            const KivoRect& r = results.packedRects[i];
            Graphics::DrawTexture(Rect(r.x, r.y, r.width, r.height), textures[i], material.get());
        }
        material = {};
        results.NormalizePackedRects();
        // Resized before the read-back, so that the atlas matches the target texel for texel.
        atlas.Reinitialize(aw, ah, atlas.format(), false);
        Graphics::PopMatrix();
        target->ReadPixels(Rect(0, 0, static_cast<float>(aw), static_cast<float>(ah)), atlas, 0, 0);
    } catch (...) {
        RenderTarget::SetActive(previous);
        throw;
    }
    // The former target becomes active again before this one is released, so that a released
    // target is never the active one.
    RenderTarget::SetActive(previous);
    target = {};
    // A copy kept readable goes up when first drawn, after whatever its owner reads or saves of it,
    // so that the target, the copy and the GPU's copy are not all held at once.
    if (makeNoLongerReadable) atlas.Apply(false, true);
    return results;
}

KivoTexturePackerResults KivoTexturePacker::PackTextures(Texture& atlas, const std::vector<Shared<Texture>>& textures,
                                                         bool makeNoLongerReadable) {
    return PackTextures(atlas, textures, DEFAULT_STARTING_SIZE, DEFAULT_STARTING_SIZE, DEFAULT_PADDING,
                        Texture::maxSize(), makeNoLongerReadable);
}

// Draws the one-texel sentinel into a 1 x 1 target, reads it back and compares the colours. The
// sentinel must be readable. Without a graphics context the answer is false.
bool KivoTexturePacker::TryRenderSentinel(const Shared<Texture>& sentinel) {
    if (!Graphics::hasContext()) return false;
    Shared<RenderTarget> previous = RenderTarget::active();
    Shared<RenderTarget> target = RenderTarget::Create(1, 1, 0, TextureFormat::RGBA32);
    auto test = Texture::Create(1, 1, sentinel->format(), false);
    RenderTarget::SetActive(target);
    Graphics::Clear(true, true, Color(0, 0, 0, 0));
    Graphics::PushPixelMatrix(1, 1, true);
    Graphics::DrawTexture(Rect(0, 0, 1, 1), sentinel, nullptr);
    Graphics::PopMatrix();
    target->ReadPixels(Rect(0, 0, 1, 1), *test, 0, 0);
    test->Apply(false, false);
    RenderTarget::SetActive(previous);
    Color c = test->GetPixel(0, 0), s = sentinel->GetPixel(0, 0);
    float d =
        (c.r - s.r) * (c.r - s.r) + (c.g - s.g) * (c.g - s.g) + (c.b - s.b) * (c.b - s.b) + (c.a - s.a) * (c.a - s.a);
    // The squared distance must be almost zero: a single channel off by 1/255 already gives about
    // 0.000015 and fails.
    return d < 9.99999944e-11f;
}

namespace {
// Tries once per frame until the first success or until numTries is used up, then reports once.
// With numTries of 0 or less it reports failure after 0 tries. The arguments are taken by value
// because the routine outlives the call that started it.
Task WaitUntilTexturePackerFunctionalityIsAvailable_Co(int numTries,
                                                       KivoTexturePacker::OnFunctionalityChecked onComplete) {
    const double start = Time::realtimeSinceStartup();
    auto sentinel = Texture::Create(1, 1, TextureFormat::RGBA32, false);
    // Opaque red differs from the cleared target, so a draw that does nothing reads back as all
    // zeros and is told apart from success.
    sentinel->SetPixel(0, 0, Color(1, 0, 0, 1));
    // Kept readable: the comparison reads the sentinel's own colour back.
    sentinel->Apply(false, false);
    int tries = 0;
    bool available = false;
    while (tries < numTries) {
        ++tries;
        try {
            available = KivoTexturePacker::TryRenderSentinel(sentinel);
        } catch (...) {
            // An exception counts as a failed try: "available" stays false and the loop goes on.
            // The wait for the next frame stands outside the handler, where C++ does not allow
            // co_await.
            Log::CurrentException("KivoTexturePacker check");
        }
        if (available) break;
        co_await NextFrame{};
    }
    sentinel = {};
    // The time covers the whole check in real seconds, including the frames waited between tries.
    KivoTexturePacker::TexturePackerFunctionalityCheckResults results{
        available, tries, static_cast<float>(Time::realtimeSinceStartup() - start)};
    onComplete(results);
}
}  // namespace

// Without a callback there is nobody to tell, so no check is started. The routine runs on the game
// manager when there is one, otherwise on the scene manager's scheduler.
void KivoTexturePacker::PerformTexturePackerFunctionalityCheck(int numTries, OnFunctionalityChecked onComplete) {
    if (!onComplete) return;
    Task task = WaitUntilTexturePackerFunctionalityIsAvailable_Co(numTries, std::move(onComplete));
    if (auto manager = KivoGameManagerBase::instance())
        manager->StartRoutine(std::move(task), "WaitUntilTexturePackerFunctionalityIsAvailable_Co");
    else
        SceneManager::instance().scheduler().Start(std::move(task));
}

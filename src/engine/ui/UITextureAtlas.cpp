#include "engine/ui/UITextureAtlas.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/base/StaticReset.h"
#include "engine/render/Texture.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Canvas.h"

namespace {
struct Entry {
    std::weak_ptr<Texture> source;
    uint64_t version = 0;
    uint64_t layout = 0;
    // Ours when it last looked for room: one that found none looks again once room was given back.
    uint64_t generation = 0;
    uint64_t lastUse = 0;
    // The giving back of room it last looked for room after.
    uint64_t compaction = 0;
    bool packed = false;
    bool noRoom = false;  // shareable, but it found no room
    // A picture that changes frame after frame would be copied (and the shared texture sent to the
    // GPU) every frame: after a few such changes it keeps its own texture.
    uint64_t lastChange = 0;
    int changesInARow = 0;
    bool restless = false;
    int x = 0, y = 0, width = 0, height = 0;
    // The block's sides in the atlas, padding included: where it is packed, or what found no room.
    int blockWidth = 0, blockHeight = 0;
    // The room its block takes (or would), padding included, at its level.
    int64_t area = 0;
    // The finest level asked for since the picture was first found; it is packed at that level.
    int level = UITextureAtlas::kMaxLevel;
    Rect uv;
    // Its room was given back while it was out of view: such a picture tends to come back with its
    // screen, so its block is kept and copied back from here rather than read (decoded) again.
    bool givenBack = false;
    // A picture read from a file keeps its block among the files' blocks (FileBlocks); one made
    // at run time keeps it here.
    std::vector<Color32> kept;
    int keptLevel = 0, keptWidth = 0, keptHeight = 0;
    uint64_t keptVersion = 0;
    // Tells one texture's entry from the next at the same address.
    uint64_t serial = 0;
};

// A file's picture at one size and level. Another texture read from the same file (its bundle
// closed and opened again) finds the block here rather than decoding the file once more; a
// texture drawn at another level has a block of its own, so each is copied as it always was.
struct FileBlockKey {
    uint64_t content = 0;
    int width = 0, height = 0, level = 0;
    bool operator==(const FileBlockKey&) const = default;
};
struct FileBlockKeyHash {
    size_t operator()(const FileBlockKey& k) const {
        return size_t(k.content ^ (uint64_t(k.width) << 40) ^ (uint64_t(k.height) << 20) ^ uint64_t(k.level));
    }
};
struct FileBlock {
    std::vector<Color32> block;
    uint64_t lastUse = 0;
};
std::unordered_map<FileBlockKey, FileBlock, FileBlockKeyHash>& FileBlocks() {
    static std::unordered_map<FileBlockKey, FileBlock, FileBlockKeyHash> blocks;
    return blocks;
}
// The entry that last read each file's picture: read again by another, the picture is one that
// comes back as a new texture, and its block is kept.
std::unordered_map<uint64_t, uint64_t>& FileReaders() {
    static std::unordered_map<uint64_t, uint64_t> readers;
    return readers;
}
uint64_t nextSerial = 1;

std::unordered_map<const Texture*, Entry>& Entries() {
    static std::unordered_map<const Texture*, Entry> entries;
    return entries;
}
constexpr int64_t kNoLimit = INT64_MAX;
struct State {
    uint64_t glyphGeneration = 0;  // of the glyph atlas the placements live in
    uint64_t generation = 1;       // ours: changes when placements are given up
    // Changes when every placement is gone at once (the atlas cleared, or packed anew whole);
    // a placement made before is void.
    uint64_t layout = 1;
    uint64_t frame = 0, lastCompaction = 0;
    bool compactionWanted = false;
    // The room given back lies in pieces too small for what wants it: everything is packed anew.
    bool repackWanted = false;
    // A picture found no room: the glyph atlas grows, while it can.
    bool roomWanted = false;
    // Packing anew gave every picture in use its room from scratch and still some found none:
    // again it can only help once the pictures in use want less room, by at least one of those.
    // Till then they are drawn from their own textures, and nothing is read again. Only a packing
    // with no room given back in it tells: one in pieces may fail where a packing anew would not.
    uint64_t repackedLayout = 0;
    int64_t repackBelow = kNoLimit;
    // A block that, with the atlas at its largest, looked again right after room was given back and
    // still found none. Until room is given back for another, blocks at least as large on both
    // sides ask for none: each asking gave back the room of every picture out of view, which were
    // read again when next shown, and still did not make room.
    int unplacedWidth = 0, unplacedHeight = 0;
    uint64_t unplacedLayout = 0;
    // Changed by a giving back of room (not by a finer copy's old room).
    uint64_t compaction = 0;
    // Coarse copies that a finer one replaced. Graphics built before still read them, so their
    // room goes back only before the next frame, when every canvas is built anew.
    struct Block {
        int x, y, width;
        uint64_t layout;
    };
    std::vector<Block> replaced;
    // Pictures that live canvases show, gathered once a frame when room is wanted.
    std::unordered_set<const Texture*> shown;
    uint64_t shownFrame = 0;
    // The blocks of the pictures in use, read back from the page just before every placement was
    // given up (the atlas grown, or packed anew): each is copied from here into its new place,
    // rather than read again, when its picture is next found, which may be many frames later (a
    // canvas that is not drawn is not built anew). Held until then, the next such time, or the
    // picture's end.
    struct Carried {
        uint64_t serial = 0, version = 0;
        int level = 0, width = 0, height = 0;
        std::vector<Color32> block;
    };
    std::unordered_map<const Texture*, Carried> carried;
};
State& S() {
    static State state;
    return state;
}
constexpr uint64_t kFramesBetweenCompactions = 60;
// The blocks kept for pictures that come and go, at most: about the pictures' share of a
// 1536-pixel atlas at their copied sizes, and half as much again: the screens that come back
// each round can want more than that share, and what does not fit is read again every round.
constexpr size_t kKeptBytes = size_t(6) << 20;
uint64_t reads = 0;
constexpr int kRestlessChanges = 3;
// The blocks carried over a packing anew, at most: the pictures in view at such a time took about
// 1.6 MB in a game with every switched-off feature laid. What is not carried is read again.
constexpr size_t kCarriedBytes = size_t(2) << 20;
// How often the blocks carried for pictures that have gone meanwhile are let go.
constexpr uint64_t kCarriedCheckFrames = 64;
StaticReset::Registration reset{[] { UITextureAtlas::Reset(); }};

bool Shareable(const Texture& t) {
    return t.isReadable() && t.format() == TextureFormat::RGBA32 && !t.hasMipmaps() &&
           t.filterMode() == FilterMode::Bilinear && t.wrapMode() == WrapMode::Clamp &&
           t.width() <= UITextureAtlas::kMaxSide && t.height() <= UITextureAtlas::kMaxSide &&
           t.width() * t.height() <= UITextureAtlas::kMaxArea;
}

// The picture reduced `level` times by half, averaging colour by coverage so that clear pixels
// do not darken the edges. Its sides divide by 2^level.
std::vector<uint8_t> Reduced(std::span<const uint8_t> raw, int w, int h, int level) {
    const int f = 1 << level, rw = w / f, rh = h / f;
    std::vector<uint8_t> out(size_t(rw) * size_t(rh) * 4);
    for (int y = 0; y < rh; ++y)
        for (int x = 0; x < rw; ++x) {
            uint32_t r = 0, g = 0, b = 0, a = 0;
            for (int sy = y * f; sy < (y + 1) * f; ++sy)
                for (int sx = x * f; sx < (x + 1) * f; ++sx) {
                    const uint8_t* px = raw.data() + (size_t(sy) * size_t(w) + size_t(sx)) * 4;
                    r += uint32_t(px[0]) * px[3], g += uint32_t(px[1]) * px[3], b += uint32_t(px[2]) * px[3];
                    a += px[3];
                }
            uint8_t* o = out.data() + (size_t(y) * size_t(rw) + size_t(x)) * 4;
            if (a > 0)
                o[0] = uint8_t((r + a / 2) / a), o[1] = uint8_t((g + a / 2) / a), o[2] = uint8_t((b + a / 2) / a);
            o[3] = uint8_t((a + uint32_t(f * f) / 2) / uint32_t(f * f));
        }
    return out;
}

// The picture at `level` with its edge rows and columns repeated kPadding times around it.
std::vector<Color32> BlockOf(const Texture& source, int level) {
    constexpr int p = UITextureAtlas::kPadding;
    const int w = source.width() >> level, h = source.height() >> level;
    const int bw = w + 2 * p, bh = h + 2 * p;
    // A picture drawn only from here keeps no decoded copy of its own: it is read anew when packed,
    // into room kept from one reading to the next (at most the largest shared picture's).
    static PixelBytes scratch;
    std::vector<uint8_t> reduced;
    std::span<const uint8_t> raw = source.PixelsForOneRead(scratch);
    ++reads;
    if (level > 0) {
        reduced = Reduced(raw, source.width(), source.height(), level);
        raw = reduced;
    }
    std::vector<Color32> block(size_t(bw) * size_t(bh));
    // Pictures are copied again whenever placements are given up: a row at a time.
    for (int by = 0; by < bh; ++by) {
        const int sy = std::clamp(by - p, 0, h - 1);
        const uint8_t* row = raw.data() + size_t(sy) * size_t(w) * 4;
        Color32* out = block.data() + size_t(by) * size_t(bw);
        std::memcpy(out + p, row, size_t(w) * 4);
        for (int i = 0; i < p; ++i) {
            std::memcpy(&out[i], row, 4);
            std::memcpy(&out[p + w + i], row + size_t(w - 1) * 4, 4);
        }
    }
    return block;
}

// Blocks kept for pictures that stopped coming back go first, the longest unused first; one in
// use within this many frames stays, and a new block that finds no room is not kept. The
// screens of a round come back in the order they came, so with more of them than the budget
// holds, dropping the oldest for each new one would drop every block just before it is wanted
// again; this way those that fit are copied back each round.
constexpr uint64_t kStaleFrames = 30000;

// Drops kept blocks unused for kStaleFrames, the oldest first, until `bytes` more fit in
// kKeptBytes; false (dropping none) when they cannot. A file's block was last used when a
// picture of that file was.
bool MakeRoomToKeep(std::unordered_map<const Texture*, Entry>& entries, size_t bytes) {
    if (bytes > kKeptBytes) return false;
    auto& files = FileBlocks();
    size_t total = bytes;
    for (auto& kv : entries) total += kv.second.kept.size() * sizeof(Color32);
    for (auto& kv : files) total += kv.second.block.size() * sizeof(Color32);
    if (total <= kKeptBytes) return true;
    for (auto& [k, v] : entries)
        if (auto t = v.source.lock(); t && t->contentKey())
            if (auto it = files.find({t->contentKey(), v.width, v.height, v.level}); it != files.end())
                it->second.lastUse = std::max(it->second.lastUse, v.lastUse);
    const uint64_t now = S().frame;
    auto stale = [now](uint64_t lastUse) { return lastUse + kStaleFrames < now; };
    struct Victim {
        uint64_t lastUse;
        std::vector<Color32>* block;
    };
    std::vector<Victim> victims;
    for (auto& kv : entries)
        if (!kv.second.kept.empty() && stale(kv.second.lastUse))
            victims.push_back({kv.second.lastUse, &kv.second.kept});
    for (auto& kv : files)
        if (stale(kv.second.lastUse)) victims.push_back({kv.second.lastUse, &kv.second.block});
    std::stable_sort(victims.begin(), victims.end(),
                     [](const Victim& a, const Victim& b) { return a.lastUse < b.lastUse; });
    size_t count = 0, freed = 0;
    while (total - freed > kKeptBytes && count < victims.size())
        freed += victims[count++].block->size() * sizeof(Color32);
    if (total - freed > kKeptBytes) return false;
    for (size_t i = 0; i < count; ++i) std::vector<Color32>().swap(*victims[i].block);
    std::erase_if(files, [](const auto& kv) { return kv.second.block.empty(); });
    return true;
}

// A picture whose room is given back tends to come back with its screen: its block is read back
// from the page and kept, so that not even its first return reads the picture again.
void KeepOnGivingBack(std::unordered_map<const Texture*, Entry>& entries, Entry& e, const Texture& page) {
    const auto source = e.source.lock();
    // The page holds the picture as it was when copied: a changed one is read anew anyway.
    if (!source || e.version != source->version()) return;
    const uint64_t content = source->contentKey();
    const FileBlockKey fileKey{content, e.width, e.height, e.level};
    if (content ? FileBlocks().contains(fileKey)
                : !e.kept.empty() && e.keptLevel == e.level && e.keptVersion == e.version && e.keptWidth == e.width &&
                      e.keptHeight == e.height)
        return;
    std::vector<Color32>().swap(e.kept);
    if (!MakeRoomToKeep(entries, size_t(e.blockWidth) * size_t(e.blockHeight) * sizeof(Color32))) return;
    std::vector<Color32> block = page.ReadPixels32(e.x, e.y, e.blockWidth, e.blockHeight);
    if (block.empty()) return;
    if (content) {
        FileBlocks()[fileKey] = FileBlock{std::move(block), e.lastUse};
    } else {
        e.keptLevel = e.level, e.keptWidth = e.width, e.keptHeight = e.height, e.keptVersion = e.version;
        e.kept = std::move(block);
    }
}
// Just before every placement is given up, the pictures in use (drawn last frame, or shown by a
// live canvas) are read back from the page, within kCarriedBytes: their next copies come from
// here, the same pixels, without reading (decoding) every picture again.
void CarryInUse(std::unordered_map<const Texture*, Entry>& entries) {
    State& st = S();
    st.carried.clear();
    GlyphAtlas& glyphs = GlyphAtlas::instance();
    const Shared<Texture>& page = glyphs.texture();
    // Cleared by a glyph since the placements were made: they are void already.
    if (!page || st.glyphGeneration != glyphs.generation()) return;
    if (st.shownFrame != st.frame) {
        st.shownFrame = st.frame;
        st.shown.clear();
        Canvas::ForEachSharedPicture([&](const Texture* t) { st.shown.insert(t); });
    }
    size_t bytes = 0;
    for (const auto& [key, e] : entries) {
        if (!e.packed || e.layout != st.layout || e.restless) continue;
        if (e.lastUse + 1 < st.frame && !st.shown.contains(key)) continue;
        const auto source = e.source.lock();
        if (!source || e.version != source->version()) continue;
        const size_t size = size_t(e.blockWidth) * size_t(e.blockHeight) * sizeof(Color32);
        if (bytes + size > kCarriedBytes) continue;
        std::vector<Color32> block = page->ReadPixels32(e.x, e.y, e.blockWidth, e.blockHeight);
        if (block.empty()) continue;
        bytes += size;
        st.carried[key] = State::Carried{e.serial, e.version, e.level, e.width, e.height, std::move(block)};
    }
}
}  // namespace

int UITextureAtlas::LevelFor(float magnification, int width, int height) {
    int level = 0;
    // Each level halves the pixels: it holds while a copy's pixel still covers a window pixel or less.
    while (level < kMaxLevel && magnification * float(2 << level) <= 1.0f && width % (2 << level) == 0 &&
           height % (2 << level) == 0)
        ++level;
    return level;
}

bool UITextureAtlas::Find(const Shared<Texture>& source, Rect& uvRect, float magnification, float* growth) {
    if (growth) *growth = Mathf::Infinity;
    if (!enabled || !source) return false;
    GlyphAtlas& glyphs = GlyphAtlas::instance();
    const Shared<Texture>& page = glyphs.texture();
    const Texture* key = source.get();
    if (!page || key == page.get()) return false;
    auto& entries = Entries();
    State& st = S();
    // After a clear of the glyph atlas every placement is gone; so are entries of dead pictures.
    if (st.glyphGeneration != glyphs.generation()) {
        st.glyphGeneration = glyphs.generation();
        ++st.generation;
        ++st.layout;
        // The page may have grown: what did not fit before may now.
        st.repackBelow = kNoLimit;
        std::erase_if(entries, [](const auto& kv) { return kv.second.source.expired(); });
        for (auto& kv : entries) kv.second.packed = false, kv.second.version = 0;
    }
    Entry& e = entries[key];
    // A dead picture's address may come back for another one.
    if (e.source.lock().get() != key) {
        if (e.packed && e.layout == st.layout) glyphs.ReleaseImage(e.x, e.y, e.blockWidth);
        e = Entry{source.std()};
        e.serial = nextSerial++;
    }
    e.lastUse = st.frame;
    const int level = LevelFor(magnification, source->width(), source->height());
    auto answer = [&] {
        uvRect = e.uv;
        if (growth && e.packed && std::isfinite(magnification) && magnification > 0)
            *growth = 1.0f / (magnification * float(1 << e.level));
        return e.packed;
    };
    // A canvas that is not rebuilt asks for nothing but still draws its pictures: those count as drawn.
    auto gatherShown = [&] {
        if (st.shownFrame == st.frame) return;
        st.shownFrame = st.frame;
        st.shown.clear();
        Canvas::ForEachSharedPicture([&](const Texture* t) { st.shown.insert(t); });
    };
    auto inUse = [&](const Texture* k, const Entry& v) {
        return !v.source.expired() && (v.lastUse + 1 >= st.frame || st.shown.contains(k));
    };
    // The room that the pictures in use take or want.
    auto demand = [&] {
        int64_t sum = 0;
        for (const auto& [k, v] : entries)
            if (!v.restless && ((v.packed && v.layout == st.layout) || v.noRoom) && inUse(k, v)) sum += v.area;
        return sum;
    };
    // Room held by pictures that are gone or no longer drawn can be had back.
    auto wantRoom = [&] {
        gatherShown();
        for (const auto& [k, v] : entries)
            if (v.packed && v.layout == st.layout && !inUse(k, v)) {
                st.compactionWanted = true;
                return;
            }
        // Nothing left to give back, but the room given back before is in pieces.
        if (glyphs.releasedImageArea() > 0 && (st.repackBelow == kNoLimit || demand() <= st.repackBelow))
            st.compactionWanted = st.repackWanted = true;
    };
    // Drawn larger than its copy allows: a finer copy takes the coarse one's place.
    const bool coarse = e.packed && e.layout == st.layout && level < e.level;
    const bool mayFindRoom = e.noRoom && e.generation != st.generation;
    auto hopeless = [&](int bw, int bh) {
        return st.unplacedLayout == st.layout && bw >= st.unplacedWidth && bh >= st.unplacedHeight;
    };
    if (e.version == source->version() && e.layout == st.layout && !coarse && !mayFindRoom) {
        if (e.noRoom && !st.compactionWanted && !hopeless(e.blockWidth, e.blockHeight)) wantRoom();
        return answer();
    }
    const bool afterCompaction = e.noRoom && e.layout == st.layout && e.compaction != st.compaction;
    if (e.packed && e.layout == st.layout && e.version != source->version()) {
        e.changesInARow = e.lastChange + 1 >= st.frame ? e.changesInARow + 1 : 1;
        e.lastChange = st.frame;
        if (e.changesInARow >= kRestlessChanges) e.restless = true;
    }
    if (e.packed && e.layout != st.layout) e.packed = false;
    e.version = source->version();
    e.layout = st.layout;
    e.generation = st.generation;
    e.compaction = st.compaction;
    // Its room goes back as soon as it is not packed where it was.
    auto release = [&] {
        if (e.packed) glyphs.ReleaseImage(e.x, e.y, e.blockWidth);
        e.packed = false;
    };
    if (e.restless || !Shareable(*source)) {
        release();
        e.noRoom = false;
        return false;
    }
    const int w = source->width(), h = source->height();
    if (coarse || !e.packed || e.width != w || e.height != h) {
        if (coarse) {
            st.replaced.push_back({e.x, e.y, e.blockWidth, e.layout});
            e.packed = false;
        }
        release();
        e.level = std::min(e.level, level);
        const int cw = w >> e.level, ch = h >> e.level;
        int x = 0, y = 0;
        const int bw = cw + 2 * kPadding, bh = ch + 2 * kPadding;
        e.area = int64_t(bw) * int64_t(bh);
        e.packed = glyphs.PlaceImage(bw, bh, x, y);
        e.noRoom = !e.packed;
        if (!e.packed) {
            // Sizes kept for the asking above: not packed, it holds no room.
            e.blockWidth = bw, e.blockHeight = bh;
            if (afterCompaction && !glyphs.canGrow()) {
                st.unplacedWidth = bw, st.unplacedHeight = bh, st.unplacedLayout = st.layout;
                return false;
            }
            if (hopeless(bw, bh)) return false;
            if (st.layout == st.repackedLayout && glyphs.releasedImageArea() == 0) {
                gatherShown();
                const int64_t below = demand() - e.area;
                st.repackBelow = st.repackBelow == kNoLimit ? below : std::max(st.repackBelow, below);
            }
            st.roomWanted = true;
            wantRoom();
            return false;
        }
        e.x = x, e.y = y, e.width = w, e.height = h, e.blockWidth = bw, e.blockHeight = bh;
        const float W = float(page->width()), H = float(page->height());
        e.uv = Rect(float(x + kPadding) / W, float(y + kPadding) / H, float(cw) / W, float(ch) / H);
    }
    const bool keptHolds = !e.kept.empty() && e.keptLevel == e.level && e.keptVersion == e.version &&
                           e.keptWidth == w && e.keptHeight == h;
    const uint64_t content = source->contentKey();
    const FileBlockKey fileKey{content, w, h, e.level};
    auto& files = FileBlocks();
    auto file = content ? files.find(fileKey) : files.end();
    // A block carried for it is of no use once it is copied anew, whichever way.
    const auto carried = st.carried.find(key);
    const bool carriedHolds = carried != st.carried.end() && carried->second.serial == e.serial &&
                              carried->second.version == e.version && carried->second.level == e.level &&
                              carried->second.width == w && carried->second.height == h;
    if (keptHolds) {
        page->WritePixels32(e.x, e.y, e.blockWidth, e.blockHeight, e.kept);
    } else if (file != files.end()) {
        file->second.lastUse = st.frame;
        page->WritePixels32(e.x, e.y, e.blockWidth, e.blockHeight, file->second.block);
    } else if (carriedHolds) {
        page->WritePixels32(e.x, e.y, e.blockWidth, e.blockHeight, carried->second.block);
    } else {
        std::vector<Color32> block = BlockOf(*source, e.level);
        page->WritePixels32(e.x, e.y, e.blockWidth, e.blockHeight, block);
        std::vector<Color32>().swap(e.kept);
        bool readByAnother = false;
        if (content) {
            auto [reader, first] = FileReaders().try_emplace(content, e.serial);
            readByAnother = !first && reader->second != e.serial;
            reader->second = e.serial;
        }
        if ((e.givenBack || readByAnother) && MakeRoomToKeep(entries, block.size() * sizeof(Color32))) {
            if (content) {
                files[fileKey] = FileBlock{std::move(block), st.frame};
            } else {
                e.keptLevel = e.level, e.keptWidth = w, e.keptHeight = h, e.keptVersion = e.version;
                e.kept = std::move(block);
            }
        }
    }
    if (carried != st.carried.end()) st.carried.erase(carried);
    return answer();
}

void UITextureAtlas::Reset() {
    Entries().clear();
    FileBlocks().clear();
    FileReaders().clear();
    S() = State{};
}

bool UITextureAtlas::BeginFrame() {
    State& st = S();
    ++st.frame;
    const bool replaced = !st.replaced.empty();
    for (const State::Block& b : std::exchange(st.replaced, {}))
        if (b.layout == st.layout) GlyphAtlas::instance().ReleaseImage(b.x, b.y, b.width);
    if (replaced) ++st.generation;
    if (!st.carried.empty() && st.frame % kCarriedCheckFrames == 0)
        std::erase_if(st.carried, [&](const auto& kv) {
            const auto it = Entries().find(kv.first);
            return it == Entries().end() || it->second.serial != kv.second.serial || it->second.source.expired();
        });
    // A full atlas first gives up the room of pictures no live canvas shows; it grows a step only
    // when every placement is in use, since it never shrinks.
    if (std::exchange(st.roomWanted, false) && !st.compactionWanted && GlyphAtlas::instance().canGrow()) {
        // Growing costs a page of the larger side: first, pictures taller than every shelf may
        // stand across the shelves' ends, and what found no room looks again.
        if (!GlyphAtlas::instance().picturesStand()) {
            GlyphAtlas::instance().LetPicturesStand();
            ++st.generation;
            return true;
        }
        CarryInUse(Entries());
        // Every placement is gone with the old texture; the next finds pack anew.
        if (GlyphAtlas::instance().Grow()) return true;
        st.carried.clear();
    }
    if (!st.compactionWanted || st.frame < st.lastCompaction + kFramesBetweenCompactions) return replaced;
    st.compactionWanted = false;
    st.lastCompaction = st.frame;
    auto& entries = Entries();
    if (std::exchange(st.repackWanted, false)) {
        CarryInUse(entries);
        GlyphAtlas::instance().ClearImages();
        std::erase_if(entries, [](const auto& kv) { return kv.second.source.expired(); });
        for (auto& kv : entries) kv.second.packed = false, kv.second.version = 0;
        st.repackedLayout = ++st.layout;
        st.repackBelow = kNoLimit;
    } else {
        ++st.compaction;
        // What found no room looks once more after this; still without room, it is left out again.
        st.unplacedLayout = 0;
        // Only the room of pictures that are gone or that no live canvas shows is given back:
        // the pictures in view stay where they are, and are not read again.
        GlyphAtlas& glyphs = GlyphAtlas::instance();
        if (st.shownFrame != st.frame) {
            st.shownFrame = st.frame;
            st.shown.clear();
            Canvas::ForEachSharedPicture([&](const Texture* t) { st.shown.insert(t); });
        }
        for (auto it = entries.begin(); it != entries.end();) {
            Entry& e = it->second;
            const bool gone = e.source.expired();
            if (e.packed && e.layout == st.layout &&
                (gone || (e.lastUse + 1 < st.frame && !st.shown.contains(it->first)))) {
                if (!gone && glyphs.texture()) KeepOnGivingBack(entries, e, *glyphs.texture());
                glyphs.ReleaseImage(e.x, e.y, e.blockWidth);
                e.packed = false, e.version = 0;
                e.givenBack = !gone;
            }
            it = gone ? entries.erase(it) : std::next(it);
        }
    }
    ++st.generation;
    return true;
}

uint64_t UITextureAtlas::generation() { return S().generation; }

uint64_t UITextureAtlas::pictureReads() { return reads; }

std::vector<UITextureAtlas::Placement> UITextureAtlas::Placements() {
    std::vector<Placement> out;
    const uint64_t frame = S().frame;
    for (const auto& [key, e] : Entries()) {
        Placement p;
        p.source = Shared<Texture>(e.source.lock());
        p.width = e.width, p.height = e.height, p.level = e.level;
        p.packed = e.packed && e.layout == S().layout;
        p.noRoom = e.noRoom;
        p.framesSinceUse = frame - std::min(frame, e.lastUse);
        p.keptBytes = e.kept.size() * sizeof(Color32);
        if (p.source && p.source->contentKey())
            if (auto it = FileBlocks().find({p.source->contentKey(), e.width, e.height, e.level});
                it != FileBlocks().end())
                p.keptBytes = it->second.block.size() * sizeof(Color32);
        out.push_back(std::move(p));
    }
    return out;
}

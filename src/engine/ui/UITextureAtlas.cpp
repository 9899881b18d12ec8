#include "engine/ui/UITextureAtlas.h"

#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/StaticReset.h"
#include "engine/render/Texture.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Canvas.h"

namespace {
struct Entry {
    std::weak_ptr<Texture> source;
    uint64_t version = 0;
    uint64_t generation = 0;
    uint64_t lastUse = 0;
    bool packed = false;
    bool noRoom = false;  // shareable, but it found no room
    // A picture that changes frame after frame would be copied (and the shared texture sent to the
    // GPU) every frame: after a few such changes it keeps its own texture.
    uint64_t lastChange = 0;
    int changesInARow = 0;
    bool restless = false;
    int x = 0, y = 0, width = 0, height = 0;
    Rect uv;
};

std::unordered_map<const Texture*, Entry>& Entries() {
    static std::unordered_map<const Texture*, Entry> entries;
    return entries;
}
struct State {
    uint64_t glyphGeneration = 0;  // of the glyph atlas the placements live in
    uint64_t generation = 1;       // ours: changes when placements are given up
    uint64_t frame = 0, lastCompaction = 0;
    bool compactionWanted = false;
    // A picture found no room: the glyph atlas grows, while it can.
    bool roomWanted = false;
    // Pictures that live canvases show, gathered once a frame when room is wanted.
    std::unordered_set<const Texture*> shown;
    uint64_t shownFrame = 0;
};
State& S() {
    static State state;
    return state;
}
constexpr uint64_t kFramesBetweenCompactions = 60;
constexpr int kRestlessChanges = 3;
StaticReset::Registration reset{[] { UITextureAtlas::Reset(); }};

bool Shareable(const Texture& t) {
    return t.isReadable() && t.format() == TextureFormat::RGBA32 && !t.hasMipmaps() &&
           t.filterMode() == FilterMode::Bilinear && t.wrapMode() == WrapMode::Clamp &&
           t.width() <= UITextureAtlas::kMaxSide && t.height() <= UITextureAtlas::kMaxSide &&
           t.width() * t.height() <= UITextureAtlas::kMaxArea;
}

// The picture with its edge rows and columns repeated kPadding times around it.
void CopyInto(const Texture& source, Texture& atlas, int x, int y) {
    constexpr int p = UITextureAtlas::kPadding;
    const int w = source.width(), h = source.height();
    const int bw = w + 2 * p, bh = h + 2 * p;
    const auto& raw = source.rawData();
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
    atlas.WritePixels32(x, y, bw, bh, block);
}
}  // namespace

bool UITextureAtlas::Find(const Shared<Texture>& source, Rect& uvRect) {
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
        std::erase_if(entries, [](const auto& kv) { return kv.second.source.expired(); });
        for (auto& kv : entries) kv.second.packed = false, kv.second.version = 0;
    }
    Entry& e = entries[key];
    // A dead picture's address may come back for another one.
    if (e.source.lock().get() != key) e = Entry{source.std()};
    e.lastUse = st.frame;
    // Room held by pictures that are gone or no longer drawn can be had back. A canvas that is
    // not rebuilt asks for nothing but still draws its pictures: those count as drawn.
    auto wantRoom = [&] {
        if (st.shownFrame != st.frame) {
            st.shownFrame = st.frame;
            st.shown.clear();
            Canvas::ForEachSharedPicture([&](const Texture* t) { st.shown.insert(t); });
        }
        for (const auto& [k, v] : entries)
            if (v.packed && (v.source.expired() || (v.lastUse + 1 < st.frame && !st.shown.contains(k)))) {
                st.compactionWanted = true;
                return;
            }
    };
    if (e.version == source->version() && e.generation == st.generation) {
        if (e.noRoom && !st.compactionWanted) wantRoom();
        uvRect = e.uv;
        return e.packed;
    }
    if (e.packed && e.generation == st.generation) {
        e.changesInARow = e.lastChange + 1 >= st.frame ? e.changesInARow + 1 : 1;
        e.lastChange = st.frame;
        if (e.changesInARow >= kRestlessChanges) e.restless = true;
    }
    e.version = source->version();
    e.generation = st.generation;
    if (e.restless || !Shareable(*source)) {
        e.packed = e.noRoom = false;
        return false;
    }
    const int w = source->width(), h = source->height();
    if (!e.packed || e.width != w || e.height != h) {
        int x = 0, y = 0;
        e.packed = glyphs.PlaceImage(w + 2 * kPadding, h + 2 * kPadding, x, y);
        e.noRoom = !e.packed;
        if (!e.packed) {
            st.roomWanted = true;
            wantRoom();
            return false;
        }
        e.x = x, e.y = y, e.width = w, e.height = h;
        const float W = float(page->width()), H = float(page->height());
        e.uv = Rect(float(x + kPadding) / W, float(y + kPadding) / H, float(w) / W, float(h) / H);
    }
    CopyInto(*source, *page, e.x, e.y);
    uvRect = e.uv;
    return true;
}

void UITextureAtlas::Reset() {
    Entries().clear();
    S() = State{};
}

bool UITextureAtlas::BeginFrame() {
    State& st = S();
    ++st.frame;
    // A full atlas first gives up the room of pictures no live canvas shows; it grows a step only
    // when every placement is in use, since it never shrinks.
    if (std::exchange(st.roomWanted, false) && !st.compactionWanted && GlyphAtlas::instance().Grow()) {
        // Every placement is gone with the old texture; the next finds pack anew.
        return true;
    }
    if (!st.compactionWanted || st.frame < st.lastCompaction + kFramesBetweenCompactions) return false;
    st.compactionWanted = false;
    st.lastCompaction = st.frame;
    GlyphAtlas::instance().ClearImages();
    std::erase_if(Entries(), [](const auto& kv) { return kv.second.source.expired(); });
    for (auto& kv : Entries()) kv.second.packed = false, kv.second.version = 0;
    ++st.generation;
    return true;
}

uint64_t UITextureAtlas::generation() { return S().generation; }

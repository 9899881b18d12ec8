/*
 * Opens font files through FreeType and HarfBuzz, keeps the opened families in one registry and
 * picks a face for each character. Font::Get asks the registry, which builds a family on first
 * request and returns the kept one afterwards. FaceFor works through the emoji face, the family
 * itself, its fallbacks, the global list and the last resorts until a face has the character. A
 * mutex guards the registry's maps, while the global list is for the main thread only. StaticReset
 * drops the opened fonts and empties the global list.
 */
#include "engine/text/Font.h"

#include <mutex>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include "engine/base/StaticReset.h"
#include "engine/base/Utf8.h"
#include "engine/text/FontFaceData.h"

namespace {

// Started on first use and shared by every face. If the start throws, the static stays
// uninitialised and the next call tries again.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) throw InvalidOperationException("FreeType could not start");
        return l;
    }();
    return lib;
}

// Counts from 1, so no opened face shares the 0 that id_ holds by default.
uint32_t NextFaceId() {
    static uint32_t next = 1;
    return next++;
}

bool FileExists(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

}  // namespace

FontFace::~FontFace() {
    if (data_) {
        // The HarfBuzz font goes first; for outline faces it holds its own reference to the
        // FreeType face, which FT_Done_Face then releases in turn.
        if (data_->hb) hb_font_destroy(data_->hb);
        if (data_->face) FT_Done_Face(data_->face);
        if (data_->rasterFace) FT_Done_Face(data_->rasterFace);
    }
}

Shared<FontFace> FontFace::Open(const std::string& path) {
    if (!FileExists(path)) throw FileNotFoundException("Font file not found: " + path);
    FT_Face face = nullptr;
    if (FT_New_Face(Library(), path.c_str(), 0, &face) != 0 || !face)
        throw ContentException("Not a font file: " + path);
    auto f = Shared<FontFace>(std::shared_ptr<FontFace>(new FontFace()));
    f->path_ = path;
    f->id_ = NextFaceId();
    f->data_ = std::make_unique<FontFaceData>();
    f->data_->face = face;
    // An FT_Face has one current size, so a second face on the same file can be resized without
    // disturbing the one used for shaping. Failure here is tolerated and leaves it null.
    if (FT_New_Face(Library(), path.c_str(), 0, &f->data_->rasterFace) != 0) f->data_->rasterFace = nullptr;
    // Bitmap-only faces can report 0 units; 1000 keeps the divisions below defined.
    f->unitsPerEm_ = face->units_per_EM ? face->units_per_EM : 1000;
    f->bold_ = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    f->italic_ = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    float upem = static_cast<float>(f->unitsPerEm_);
    FontMetrics& m = f->metrics_;
    m.ascender = face->ascender / upem;
    // FreeType gives the descender as negative, FontMetrics wants it positive. With 1000 units,
    // ascender 900, descender -250 and height 1200, the results are 0.9, 0.25 and a line gap of
    // 0.05.
    m.descender = -face->descender / upem;
    m.lineGap = std::max(0.0f, face->height / upem - m.ascender - m.descender);
    // A face without underline data keeps the defaults of FontMetrics.
    if (face->underline_thickness > 0) {
        m.underlinePosition = face->underline_position / upem;
        m.underlineThickness = face->underline_thickness / upem;
    }
    // One design unit is 64 HarfBuzz units (26.6 fixed point): at 1000 units per em the scale is
    // 64000, and an advance of 500 units comes out as 32000.
    const int scale = static_cast<int>(f->unitsPerEm_) * 64;
    // Colour fonts with scalable outlines don't count: they take the outline path below. The size
    // count also guarantees that index 0 exists for the search that follows.
    f->color_ = FT_HAS_COLOR(face) && !FT_IS_SCALABLE(face) && face->num_fixed_sizes > 0;
    if (f->color_) {
        // Pictures come in fixed sizes only, so FreeType cannot give advances at the design size:
        // HarfBuzz reads them from the font's own tables. The atlas scales the largest picture.
        int largest = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i)
            if (face->available_sizes[i].y_ppem > face->available_sizes[largest].y_ppem) largest = i;
        FT_Select_Size(face, largest);
        if (f->data_->rasterFace) FT_Select_Size(f->data_->rasterFace, largest);
        hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
        hb_face_t* hbFace = hb_face_create(blob, 0);
        f->data_->hb = hb_font_create(hbFace);
        // HarfBuzz objects are reference counted: the font keeps the face and the face keeps the
        // blob, so only the local references end here.
        hb_face_destroy(hbFace);
        hb_blob_destroy(blob);
        hb_font_set_scale(f->data_->hb, scale, scale);
        return f;
    }
    // Shaping in design units keeps layout independent of the pixel size drawn at.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(f->unitsPerEm_) * 64, 72, 72);
    f->data_->hb = hb_ft_font_create_referenced(face);
    hb_ft_font_set_load_flags(f->data_->hb, FT_LOAD_NO_HINTING);
    hb_font_set_scale(f->data_->hb, scale, scale);
    return f;
}

bool FontFace::HasGlyph(char32_t c) const { return GlyphIndex(c) != 0; }

// FreeType answers 0 for a character the face doesn't map, which is what HasGlyph tests.
uint32_t FontFace::GlyphIndex(char32_t c) const { return FT_Get_Char_Index(data_->face, c); }

// ---------------------------------------------------------------------------------------------

struct FontRegistry {
    // The files are indexed by FontStyle: regular, bold, italic, bold italic. An empty string
    // means the family has no file for that style.
    struct Entry {
        std::string files[4];
        Shared<Font> font;
        bool tried = false;  // a last resort that could not open is not looked for again
    };
    // Searched after every other family for letters none has (Chinese, Japanese and Korean names from
    // servers); each is opened only when such a letter is first met, and left out where the system
    // lacks its file. The first has CJK but almost no Hangul syllables, so Hangul asks the second first.
    static constexpr const char* kLastResorts[] = {"Droid Sans Fallback", "NanumGothic"};
    // Colour emoji, for names and messages that players type; opened when one is first met.
    static constexpr const char* kEmoji = "Noto Color Emoji";
    // Taken by Get, LastResort, Register and the reset. It isn't recursive, so AddSymbolFallback,
    // which touches entries, relies on its caller holding it and must not lock again.
    std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;
    std::unordered_map<std::string, Shared<Font>> byPath;

    static FontRegistry& instance() {
        static FontRegistry r;
        return r;
    }

    FontRegistry() {
        RegisterDefaults();
        // A reset closes fonts but keeps the file lists, so families added through Register can be
        // opened again by name. Clearing `tried` lets last resorts be looked for anew.
        StaticReset::Register([] {
            auto& r = instance();
            std::lock_guard lock(r.mutex);
            for (auto& [name, e] : r.entries) {
                e.font.reset();
                e.tried = false;
            }
            r.byPath.clear();
        });
    }

    void RegisterDefaults() {
        const std::string tt = "/usr/share/fonts/truetype/", ot = "/usr/share/fonts/opentype/";
        // The bold file stands in the regular place, so Face returns it for every style.
        entries["Quicksand Bold"] = {{tt + "quicksand/Quicksand-Bold.ttf", "", "", ""}, {}};
        entries["Inter"] = {{ot + "inter/Inter-Regular.otf", ot + "inter/Inter-Bold.otf", ot + "inter/Inter-Italic.otf",
                             ot + "inter/Inter-BoldItalic.otf"},
                            {}};
        entries["Roboto Slab"] = {
            {ot + "roboto/slab/RobotoSlab-Regular.otf", ot + "roboto/slab/RobotoSlab-Bold.otf", "", ""}, {}};
        entries["DejaVu Sans"] = {{tt + "dejavu/DejaVuSans.ttf", tt + "dejavu/DejaVuSans-Bold.ttf",
                                   tt + "dejavu/DejaVuSans-Oblique.ttf", tt + "dejavu/DejaVuSans-BoldOblique.ttf"},
                                  {}};
        entries[kLastResorts[0]] = {{tt + "droid/DroidSansFallbackFull.ttf", "", "", ""}, {}};
        entries[kLastResorts[1]] = {{tt + "nanum/NanumGothic.ttf", tt + "nanum/NanumGothicBold.ttf", "", ""}, {}};
        entries[kEmoji] = {{tt + "noto/NotoColorEmoji.ttf", "", "", ""}, {}};
    }

    // The regular file must open, or the exception reaches the caller; other styles are skipped
    // when absent or, with a warning, when broken. A font from here therefore has faces_[0], which
    // Face and FaceFor use unchecked.
    static Shared<Font> Build(const std::string& name, const std::string (&files)[4]) {
        auto font = Shared<Font>(std::make_shared<Font>());
        font->name_ = name;
        font->faces_[0] = FontFace::Open(files[0]);
        for (int s = 1; s < 4; ++s) {
            if (files[s].empty() || !FileExists(files[s])) continue;
            try {
                font->faces_[s] = FontFace::Open(files[s]);
            } catch (const std::exception& e) {
                Log::Warning(std::string("Font style skipped: ") + e.what());
            }
        }
        return font;
    }

    // Gives a family DejaVu Sans as its fallback, opening it once in its own entry. DejaVu Sans
    // itself is passed over so that it doesn't list itself.
    void AddSymbolFallback(const Shared<Font>& font) {
        if (font->name() == "DejaVu Sans") return;
        auto it = entries.find("DejaVu Sans");
        if (it == entries.end()) return;
        if (!it->second.font) it->second.font = Build("DejaVu Sans", it->second.files);
        font->fallbacks.push_back(it->second.font);
    }

    // The pointer is borrowed from the entry, which owns the font until a reset or a Register
    // under the same name. FaceFor can ask for every character, so `tried` is set before the disk
    // is touched: a missing file costs one look, not one per letter.
    const Font* LastResort(const char* name) {
        std::lock_guard lock(mutex);
        auto it = entries.find(name);
        if (it == entries.end()) return nullptr;
        Entry& e = it->second;
        if (e.font || e.tried) return e.font.get();
        e.tried = true;
        if (!FileExists(e.files[0])) return nullptr;
        try {
            e.font = Build(name, e.files);
        } catch (const std::exception& ex) {
            Log::Warning(std::string("Fallback font skipped: ") + ex.what());
        }
        return e.font.get();
    }

    // Registered names win over paths. A path is kept in byPath only after it opened, so a failed
    // one is tried afresh next time.
    Shared<Font> Get(std::string_view nameOrPath) {
        std::lock_guard lock(mutex);
        std::string key(nameOrPath);
        if (auto it = entries.find(key); it != entries.end()) {
            if (!it->second.font) {
                it->second.font = Build(key, it->second.files);
                AddSymbolFallback(it->second.font);
            }
            return it->second.font;
        }
        if (auto it = byPath.find(key); it != byPath.end()) return it->second;
        if (!FileExists(key)) throw KeyNotFoundException("Unknown font: " + key);
        std::string files[4] = {key, "", "", ""};
        auto font = Build(key, files);
        AddSymbolFallback(font);
        byPath[key] = font;
        return font;
    }
};

Shared<Font> Font::Get(std::string_view nameOrPath) { return FontRegistry::instance().Get(nameOrPath); }

Shared<Font> Font::Default() { return Get("Inter"); }

// Opens nothing, so a bad path shows only when the family is first requested. Replacing an entry
// drops its opened font; holders of the old one keep it alive, and the next Get builds from the
// new files.
void Font::Register(const std::string& name, const std::string& regular, const std::string& bold,
                    const std::string& italic, const std::string& boldItalic) {
    auto& r = FontRegistry::instance();
    std::lock_guard lock(r.mutex);
    r.entries[name] = {{regular, bold, italic, boldItalic}, {}};
}

// With only regular and italic files, BoldItalic gives the italic face and Bold the regular one.
const Shared<FontFace>& Font::Face(FontStyle style) const {
    int s = static_cast<int>(style);
    if (faces_[s]) return faces_[s];
    // Bold italic without its file: prefer the bold face (slanted) over the italic (emboldened).
    if (s == 3 && faces_[1]) return faces_[1];
    if (s == 3 && faces_[2]) return faces_[2];
    return faces_[0];
}

namespace {
// A local static is built on first use, so the list is ready whatever order static initialisers
// run in.
std::vector<Shared<Font>>& GlobalFallbacks() {
    static std::vector<Shared<Font>> list;
    return list;
}
StaticReset::Registration resetGlobalFallbacks{[] { GlobalFallbacks().clear(); }};
}  // namespace

const std::vector<Shared<Font>>& Font::globalFallbacks() { return GlobalFallbacks(); }

// The order of adding is the order in which FaceFor searches.
void Font::AddGlobalFallback(const Shared<Font>& font) {
    auto& list = GlobalFallbacks();
    if (font && std::find(list.begin(), list.end(), font) == list.end()) list.push_back(font);
}

void Font::RemoveGlobalFallback(const Shared<Font>& font) { std::erase(GlobalFallbacks(), font); }

void Font::ClearGlobalFallbacks() { GlobalFallbacks().clear(); }

bool Font::IsEmojiStyle(char32_t c) {
    if (c < 0x231A) return false;  // letters and most symbols: the common case, at once
    if (c >= 0x1F000 && c <= 0x1FAFF) return true;
    // Below the supplementary planes most pictographs default to the text style (the card suits
    // among them); these few default to pictures.
    static constexpr std::pair<char32_t, char32_t> kBasic[] = {
        {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE}, {0x2614, 0x2615},
        {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1}, {0x26AA, 0x26AB}, {0x26BD, 0x26BE},
        {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4}, {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5},
        {0x26FA, 0x26FA}, {0x26FD, 0x26FD}, {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C},
        {0x274E, 0x274E}, {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
        {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55}};
    // Both ends are included: 0x2615 matches the pair from 0x2614, while the spade 0x2660 lies
    // between two pairs and stays text.
    for (auto [first, last] : kBasic)
        if (c >= first && c <= last) return true;
    return false;
}

const FontFace* Font::EmojiFace(char32_t c) {
    const Font* emoji = FontRegistry::instance().LastResort(FontRegistry::kEmoji);
    if (!emoji || !emoji->faces_[0]->HasGlyph(c)) return nullptr;
    return emoji->faces_[0].get();
}

// The result refers to a slot inside the font that supplied the face, not to a copy, so it is
// valid only as long as that font lives.
const Shared<FontFace>& Font::FaceFor(char32_t c, FontStyle style) const {
    // Asked before the family's own face, so a plain glyph there doesn't replace the colour
    // picture.
    if (IsEmojiStyle(c)) {
        const Font* emoji = FontRegistry::instance().LastResort(FontRegistry::kEmoji);
        if (emoji && emoji->faces_[0]->HasGlyph(c)) return emoji->faces_[0];
    }
    const Shared<FontFace>& own = Face(style);
    if (own->HasGlyph(c)) return own;
    // A letter missing from the bold file but present in the regular one stays in the family
    // instead of moving to a fallback.
    if (faces_[0]->HasGlyph(c)) return faces_[0];
    // Looks only at each listed font's own faces, not at its fallbacks, so fonts that list each
    // other can't cause a loop.
    auto search = [&](const std::vector<Shared<Font>>& list) -> const Shared<FontFace>* {
        for (auto& fb : list) {
            if (fb.get() == this) continue;
            const Shared<FontFace>& f = fb->Face(style);
            if (f->HasGlyph(c)) return &f;
            if (fb->faces_[0]->HasGlyph(c)) return &fb->faces_[0];
        }
        return nullptr;
    };
    if (auto* f = search(fallbacks)) return *f;
    if (auto* f = search(GlobalFallbacks())) return *f;
    const bool hangul = (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
                        (c >= 0xAC00 && c <= 0xD7FF);
    for (int k = 0; k < 2; ++k) {
        // Hangul turns the order round: 0xAC00 asks index 1, then 0, while 0x4E2D asks 0, then 1.
        // The second is opened only if the first lacks the character.
        const Font* last = FontRegistry::instance().LastResort(FontRegistry::kLastResorts[hangul ? 1 - k : k]);
        if (!last || last == this) continue;
        const Shared<FontFace>& f = last->Face(style);
        if (f->HasGlyph(c)) return f;
        if (last->faces_[0]->HasGlyph(c)) return last->faces_[0];
    }
    // No face has the character, so its glyph index in this one is 0, the missing glyph.
    return own;
}

/*
 * Packs pictures into one atlas with named rectangles, either as a texture or straight into PNG
 * bytes, and keeps it as a .png file with a .dat table beside it. The two methods that regenerate
 * from definitions load the pictures, pack them, let SetSprites pair the results with names and
 * store the validation code. Saving goes through SaveEncoded, which fixes the order of the file
 * writes. Loading checks the table first and decodes the picture only when version and validation
 * code match. EncodeTable and LoadVersion1 must agree field by field, since the table carries no
 * field tags.
 */
#include "cardtable/cards/KivoAtlas.h"

#include <cstring>
#include <filesystem>

#include "cardtable/cards/KivoResourceDefinition.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/host/Files.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "ui/widgets/atlas/KivoTexturePacker.h"

namespace {

// Writes four bytes, lowest first, whatever the byte order of the machine: 258 becomes 02 01 00 00
// in hex. Going through uint32_t keeps the shifts well defined for negative numbers.
void WriteInt(std::string& out, int32_t v) {
    auto u = uint32_t(v);
    for (int i = 0; i < 4; ++i) out.push_back(char((u >> (8 * i)) & 0xFF));
}

// Copies the bits of the float rather than its value, so ReadFloat gives back exactly the same
// number.
void WriteFloat(std::string& out, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    WriteInt(out, int32_t(u));
}

// Length as a 7-bit variable-length integer, low bits first, then the UTF-8 bytes.
void WriteString(std::string& out, std::string_view s) {
    auto n = uint32_t(s.size());
    // The high bit marks that more bytes follow. A length of 300 gives AC 02 in hex: the low seven
    // bits are 44, or 2C, with the high bit added, and 300 >> 7 leaves 2. A length of 0 is a
    // single zero byte.
    while (n >= 0x80) {
        out.push_back(char((n & 0x7F) | 0x80));
        n >>= 7;
    }
    out.push_back(char(n));
    out.append(s);
}

// The read helpers take the view by reference and cut off what they used, so the next read starts
// where this one ended.
int32_t ReadInt(std::string_view& in) {
    if (in.size() < 4) throw IOException("atlas table ends inside a number");
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t(uint8_t(in[size_t(i)])) << (8 * i);
    in.remove_prefix(4);
    return int32_t(u);
}

float ReadFloat(std::string_view& in) {
    auto u = uint32_t(ReadInt(in));
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

std::string ReadString(std::string_view& in) {
    uint32_t n = 0;
    for (int shift = 0;; shift += 7) {
        // A 32-bit length fits in five groups, at shifts 0, 7, 14, 21 and 28. A sixth would shift
        // by 35, more than the width of uint32_t, so it is refused as a bad length.
        if (in.empty() || shift > 28) throw FormatException("atlas table has a bad string length");
        auto b = uint8_t(in.front());
        in.remove_prefix(1);
        n |= uint32_t(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
    }
    // The length comes from the file, and substr would quietly return a shorter string if the
    // bytes ran out, so this is checked first.
    if (in.size() < n) throw IOException("atlas table ends inside a string");
    std::string s(in.substr(0, n));
    in.remove_prefix(n);
    return s;
}

// The error_code form answers false when the path cannot be examined, instead of throwing.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

KivoAtlas::KivoAtlas(Shared<Texture> texture) : atlasTexture(std::move(texture)) {}

KivoAtlas::KivoAtlas(Shared<Texture> texture, OrderedMap<std::string, KivoAtlasSprite> sprites)
    : atlasTexture(std::move(texture)), sprites_(std::move(sprites)) {
    // The sprites handed in may name another atlas or none, so their back pointers are set to this
    // one.
    for (auto& [name, sprite] : sprites_) sprite.atlas = this;
}

KivoAtlas::~KivoAtlas() = default;

void KivoAtlas::SetSprites(const std::vector<Shared<Texture>>& atlasImages, const KivoTexturePackerResults& results,
                           const std::vector<bool>& clear) {
    sprites_.Clear();
    // Rectangles match pictures by position, and a skipped picture still uses up its index: with
    // clear flags false, true, false the sprites come from rectangles 0 and 2. Pictures beyond the
    // last rectangle get no sprite.
    for (size_t i = 0; i < atlasImages.size() && i < results.packedRects.size(); ++i) {
        // A missing flag counts as not clear, which lets callers pass an empty vector to draw
        // everything.
        if (i < clear.size() && clear[i]) continue;
        const auto& name = atlasImages[i]->name;
        sprites_.Set(name, KivoAtlasSprite{this, name, results[int(i)]});
    }
}

void KivoAtlas::RegenerateAtlas(const std::vector<Shared<Texture>>& atlasImages, const std::vector<bool>& clear) {
    atlasTexture = Texture::Create(2, 2, TextureFormat::RGBA32, false);
    atlasTexture->name = "KivoAtlas";
    // Kept readable: it is saved and checked for blank content after packing.
    auto results =
        KivoTexturePacker::PackTextures(*atlasTexture, atlasImages, 4, 4, 1, Texture::maxSize(), false, clear);
    SetSprites(atlasImages, results, clear);
}

std::vector<bool> KivoAtlas::ClearOf(const std::vector<Shared<Texture>>& pictures,
                                     const std::function<bool(const std::string&)>& draws) {
    std::vector<bool> clear;
    // Without a filter the empty result means that no picture is left clear.
    if (!draws) return clear;
    clear.reserve(pictures.size());
    // The sense is turned round: a picture that `draws` accepts gets false. One flag is kept per
    // picture so the indices stay in step with the packed rectangles.
    for (const auto& t : pictures) clear.push_back(!draws(t->name));
    return clear;
}

std::vector<Shared<Texture>> KivoAtlas::LoadPictures(const std::vector<KivoResourceDefinition*>& resourcesToLoad,
                                                     const std::function<bool(const std::string&)>& packs) {
    std::vector<Shared<Texture>> pictures;
    for (auto* definition : resourcesToLoad) {
        if (!definition) continue;
        // A card-face definition brings several pictures, which pass through `packs`; other
        // definitions add their one default picture without that filter.
        if (auto* face = dynamic_cast<KivoCardFaceDefinition*>(definition)) {
            // Every picture of the design's folder: the plain faces and their trump variants.
            for (auto& t : face->LoadAllCardFaces())
                if (t && (!packs || packs(t->name))) pictures.push_back(t);
        } else if (auto picture = definition->LoadDefaultAsset()) {
            pictures.push_back(picture);
        }
    }
    return pictures;
}

void KivoAtlas::RegenerateAltasFromAssetBundleInPath(const std::function<void(bool)>& onComplete,
                                                     const std::string& validationCode,
                                                     const std::vector<KivoResourceDefinition*>& resourcesToLoad,
                                                     const std::function<bool(const std::string&)>& packs,
                                                     const std::function<bool(const std::string&)>& draws) {
    std::vector<Shared<Texture>> pictures = LoadPictures(resourcesToLoad, packs);
    RegenerateAtlas(pictures, ClearOf(pictures, draws));
    // The pictures live on only inside the atlas.
    pictures.clear();
    // Comes after the list has let go of its references, since a picture still held here would
    // count as in use.
    Resources::UnloadUnusedAssets();
    // Stored with the new sprites, because EncodeTable writes this code into the table and
    // LoadFromFile later compares it.
    validation_ = validationCode;
    if (onComplete) onComplete(true);
}

std::optional<KivoPackedPng> KivoAtlas::RegeneratePngFromAssetBundleInPath(
    const std::string& validationCode, const std::vector<KivoResourceDefinition*>& resourcesToLoad,
    const std::function<bool(const std::string&)>& packs, const std::function<bool(const std::string&)>& draws) {
    std::vector<Shared<Texture>> pictures = LoadPictures(resourcesToLoad, packs);
    const std::vector<bool> clear = ClearOf(pictures, draws);
    KivoTexturePackerResults results;
    // No texture nor rows of the atlas's size, cleared and then turned over for its file.
    std::optional<KivoPackedPng> png =
        KivoTexturePacker::PackTexturesIntoPng(pictures, 4, 4, 1, Texture::maxSize(), results, clear);
    // With a PNG there is no texture, so SaveToFile(fileName) would return false and the caller
    // must pass the PNG to the other overload. Without one, the same pictures and flags go through
    // the texture path, and the caller saves from atlasTexture.
    if (png) {
        atlasTexture = nullptr;
        SetSprites(pictures, results, clear);
    } else {
        RegenerateAtlas(pictures, clear);
    }
    pictures.clear();
    Resources::UnloadUnusedAssets();
    validation_ = validationCode;
    return png;
}

bool KivoAtlas::ContainsSprite(std::string_view name) const { return sprites_.Contains(std::string(name)); }

const KivoAtlasSprite* KivoAtlas::Item(std::string_view name) const {
    // The pointer leads into sprites_, so it must not be kept across SetSprites, LoadVersion1 or
    // Dispose, which clear the map.
    if (auto* s = sprites_.TryGet(std::string(name))) return s;
    Log::Error(Format("Unable to load sprite name from atlas: {0} Count: {1}", name, sprites_.count()));
    return nullptr;
}

std::string KivoAtlas::WithExtension(const std::string& fileName, std::string_view extension) {
    // "cards/atlas.bin" with ".dat" gives "cards/atlas.dat", and a name without an extension
    // simply gains one. For "atlas.v2" the ".v2" part counts as the extension and is replaced.
    return std::filesystem::path(fileName).replace_extension(extension).string();
}

// The layout is version, validation code, sprite count, then name, x, y, width and height per
// sprite. A sprite named "A" takes 18 bytes: two for the name and sixteen for the floats. A change
// of layout needs a new ATLAS_BIN_VERSION, or LoadFromFile would misread older tables.
std::string KivoAtlas::EncodeTable() const {
    std::string out;
    WriteInt(out, ATLAS_BIN_VERSION);
    WriteString(out, validation_);
    WriteInt(out, int32_t(sprites_.count()));
    for (const auto& [name, sprite] : sprites_) {
        WriteString(out, name);
        WriteFloat(out, sprite.spriteRect.x);
        WriteFloat(out, sprite.spriteRect.y);
        WriteFloat(out, sprite.spriteRect.width);
        WriteFloat(out, sprite.spriteRect.height);
    }
    return out;
}

bool KivoAtlas::SaveEncoded(const std::string& fileName, const std::function<std::vector<uint8_t>()>& encode) {
    const auto dat = WithExtension(fileName, ".dat"), png = WithExtension(fileName, ".png");
    // The table goes first and comes back last, so an interrupted save never pairs a new table
    // with an old picture.
    std::error_code ec;
    // Removing a file that does not exist sets no error, so a first save passes this step.
    std::filesystem::remove(dat, ec);
    if (ec) {
        Log::Error(Format("Unable to remove the old atlas table {0}: {1}", dat, ec.message()));
        return false;
    }
    std::vector<uint8_t> encoded;
    // The old table is already gone here, so a failed encode leaves LoadFromFile with no table and
    // it returns false.
    try {
        encoded = encode();
    } catch (const std::exception& e) {
        Log::Error(Format("Unable to encode the atlas picture: {0}", e.what()));
        return false;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(encoded.data()), encoded.size());
    // The short-circuit matters: the table is written only once the picture write has succeeded.
    if (!Files::WriteAtomic(png, bytes) || !Files::WriteAtomic(dat, EncodeTable())) {
        std::filesystem::remove(dat, ec);
        return false;
    }
    return true;
}

bool KivoAtlas::SaveToFile(const std::string& fileName, bool forDrawing) {
    if (!atlasTexture) return false;
    // Packed cards on clear ground: the rows as they stand deflate smaller and sooner.
    if (!SaveEncoded(fileName, [this] { return atlasTexture->EncodeToPNG(false); })) return false;
    if (!forDrawing) return true;
    // Both files are already written, so a failure to upload the texture does not turn the save
    // into a failure.
    try {
        atlasTexture->Apply(false, true);  // the memory copy is no longer needed
    } catch (const std::exception&) {
    }
    return true;
}

bool KivoAtlas::SaveToFile(const std::string& fileName, KivoPackedPng png) {
    // SaveEncoded calls `encode` at most once, which is why the bytes can be moved out instead of
    // copied.
    return SaveEncoded(fileName, [&png] { return std::move(png.bytes); });
}

bool KivoAtlas::LoadVersion1(std::string_view& reader, const std::string& validationCode) {
    validation_ = ReadString(reader);
    // On a mismatch the sprites stay as they were, while validation_ already holds the code found
    // in the file.
    if (validation_ != validationCode) return false;
    sprites_.Clear();
    auto n = ReadInt(reader);
    // A negative count would make the loop run zero times and pass off a damaged table as an empty
    // atlas. A count that is too large ends in an exception from the read helpers when the bytes
    // run out.
    if (n < 0) throw FormatException("atlas table has a negative sprite count");
    for (int32_t i = 0; i < n; ++i) {
        auto name = ReadString(reader);
        Rect r;
        r.x = ReadFloat(reader);
        r.y = ReadFloat(reader);
        r.width = ReadFloat(reader);
        r.height = ReadFloat(reader);
        sprites_.Set(name, KivoAtlasSprite{this, name, r});
    }
    return true;
}

bool KivoAtlas::LoadFromFile(const std::string& fileName, const std::string& validationCode, bool justCheckIfExists) {
    try {
        const auto dat = WithExtension(fileName, ".dat"), png = WithExtension(fileName, ".png");
        if (!FileExists(png) || !FileExists(dat)) return false;
        auto table = Files::ReadAbsolute(dat);
        if (!table) return false;
        std::string_view reader(*table);
        if (ReadInt(reader) != ATLAS_BIN_VERSION) return false;
        if (!LoadVersion1(reader, validationCode)) return false;
        // The existence check ends before the picture is read or decoded. By then LoadVersion1 has
        // already replaced the sprites and the validation code.
        if (justCheckIfExists) return true;
        auto picture = Files::ReadAbsolute(png);
        if (!picture) return false;
        auto decoded = Texture::Decode(std::span(reinterpret_cast<const uint8_t*>(picture->data()), picture->size()));
        if (!decoded) return false;
        decoded->name = "KivoAtlas";
        decoded->Apply(false, true);
        // Assigned after decoding and upload have succeeded, so a bad picture leaves the previous
        // texture in place.
        atlasTexture = decoded;
        return true;
    } catch (const std::exception&) {
        // The exceptions the read helpers throw for a cut or damaged table end here, so callers
        // see the same false as for a missing atlas.
        return false;
    }
}

bool KivoAtlas::DeleteAtlasFilesForPath(const std::string& fileName) {
    std::error_code ec;
    bool ok = true;
    for (auto ext : {".dat", ".png"}) {
        auto path = WithExtension(fileName, ext);
        // A file that is not there counts as deleted, and the .png is still tried when the .dat
        // could not be removed.
        if (FileExists(path) && !std::filesystem::remove(path, ec)) ok = false;
        if (ec) ok = false;
    }
    return ok;
}

// Drops this object's share of the texture and ends the life of sprite pointers handed out by
// Item; the validation code stays.
void KivoAtlas::Dispose() {
    sprites_.Clear();
    atlasTexture = nullptr;
}

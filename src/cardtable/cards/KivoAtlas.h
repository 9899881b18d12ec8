#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Shared.h"
#include "ui/widgets/atlas/KivoTexturePacker.h"

class KivoAtlas;
class KivoResourceDefinition;
class Texture;

/// A named rectangle of an atlas, in texture coordinates (0..1, origin at the lower left).
struct KivoAtlasSprite {
    KivoAtlas* atlas = nullptr;
    std::string spriteName;
    Rect spriteRect;
};

/// A texture with named rectangles, built from a list of pictures and kept as a pair of files:
/// the picture as PNG and a small binary table of the sprites beside it.
class KivoAtlas {
  public:
    static constexpr int32_t ATLAS_BIN_VERSION = 1;

    Shared<Texture> atlasTexture;

    KivoAtlas() = default;
    explicit KivoAtlas(Shared<Texture> texture);
    KivoAtlas(Shared<Texture> texture, OrderedMap<std::string, KivoAtlasSprite> sprites);
    virtual ~KivoAtlas();
    KivoAtlas(const KivoAtlas&) = delete;
    KivoAtlas& operator=(const KivoAtlas&) = delete;

    /// Loads every definition's pictures, in order, packs them and stores the validation code.
    /// With `packs`, only the pictures whose names it takes; with `draws`, the pictures whose
    /// names it refuses keep their room but are left clear and make no sprite.
    void RegenerateAltasFromAssetBundleInPath(const std::function<void(bool)>& onComplete,
                                              const std::string& validationCode,
                                              const std::vector<KivoResourceDefinition*>& resourcesToLoad,
                                              const std::function<bool(const std::string&)>& packs = {},
                                              const std::function<bool(const std::string&)>& draws = {});
    /// Packs the pictures into a new texture; sprite i is named after picture i, and pictures
    /// whose `clear` flag is set keep their room, clear, without a sprite.
    void RegenerateAtlas(const std::vector<Shared<Texture>>& atlasImages, const std::vector<bool>& clear = {});
    /// RegenerateAltasFromAssetBundleInPath for an atlas that is only saved: its pixels are packed
    /// straight into its picture file, and no texture is made. The same sprites and the same
    /// file; when the packer could not copy the pictures, the atlas is made as a texture instead
    /// and no file comes back.
    std::optional<KivoPackedPng> RegeneratePngFromAssetBundleInPath(
        const std::string& validationCode, const std::vector<KivoResourceDefinition*>& resourcesToLoad,
        const std::function<bool(const std::string&)>& packs = {},
        const std::function<bool(const std::string&)>& draws = {});

    bool ContainsSprite(std::string_view name) const;
    /// Null, with a logged error, for a missing name.
    const KivoAtlasSprite* Item(std::string_view name) const;
    int spriteCount() const { return int(sprites_.count()); }
    const OrderedMap<std::string, KivoAtlasSprite>& sprites() const { return sprites_; }

    bool Validate(std::string_view code) const { return validation_ == code; }
    const std::string& GetValidationString() const { return validation_; }
    void SetValidationString(std::string code) { validation_ = std::move(code); }

    /// Writes the picture, then the table: the table names only a picture that is complete.
    /// False when a write failed; then no table is left for this atlas. Unless told that the
    /// picture is only saved, it then goes up for drawing and gives its memory copy back.
    bool SaveToFile(const std::string& fileName, bool forDrawing = true);
    /// SaveToFile(fileName, false) of an atlas whose picture file this is.
    bool SaveToFile(const std::string& fileName, KivoPackedPng png);
    bool LoadFromFile(const std::string& fileName, const std::string& validationCode, bool justCheckIfExists = false);
    bool DoesFileExist(const std::string& fileName, const std::string& validationCode) {
        return LoadFromFile(fileName, validationCode, true);
    }
    /// Reads a version-1 table after its version field; false when the validation differs.
    bool LoadVersion1(std::string_view& reader, const std::string& validationCode);
    static bool DeleteAtlasFilesForPath(const std::string& fileName);

    /// fileName with its extension replaced.
    static std::string WithExtension(const std::string& fileName, std::string_view extension);
    /// The binary table of the sprites, as written to the ".dat" file.
    std::string EncodeTable() const;

    void Dispose();

  protected:
    static std::vector<Shared<Texture>> LoadPictures(const std::vector<KivoResourceDefinition*>& resourcesToLoad,
                                                     const std::function<bool(const std::string&)>& packs);
    void SetSprites(const std::vector<Shared<Texture>>& atlasImages, const KivoTexturePackerResults& results,
                    const std::vector<bool>& clear);
    static std::vector<bool> ClearOf(const std::vector<Shared<Texture>>& pictures,
                                     const std::function<bool(const std::string&)>& draws);
    /// Writes the table and the picture that `encode` makes, as SaveToFile does.
    bool SaveEncoded(const std::string& fileName, const std::function<std::vector<uint8_t>()>& encode);

    OrderedMap<std::string, KivoAtlasSprite> sprites_;
    std::string validation_;
};

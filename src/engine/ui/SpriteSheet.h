#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Shared.h"

class Sprite;

/// A named set of sprites that text shows inline (`<sprite name=x>`): the symbols of a font, the
/// suits, icons. A sheet is a content folder of pictures, each sprite named by its file; sheets
/// are found by name under "art/inline/", and "default" serves text that names no sheet.
class SpriteSheet {
  public:
    static constexpr std::string_view kFolder = "art/inline/";
    static constexpr std::string_view kDefaultName = "default";

    /// Every picture of a content folder, by file name; an empty sheet for a folder with none.
    static Shared<SpriteSheet> FromFolder(std::string_view folder, std::string name = {});
    /// A sheet of one sprite, under the last part of the sprite's own name.
    static Shared<SpriteSheet> Of(const Shared<Sprite>& sprite);
    /// The sheet of that name ("art/inline/<name>"), read once and kept; null when the folder
    /// holds no picture. An empty name is the default sheet.
    static Shared<SpriteSheet> Find(std::string_view name);
    /// Puts a sheet made at run time under its name, for `Find`.
    static void Register(const Shared<SpriteSheet>& sheet);

    std::string name;
    /// The sprite of that name (as written, then ignoring letter case), or null.
    Shared<Sprite> Get(std::string_view spriteName) const;
    void Add(std::string spriteName, const Shared<Sprite>& sprite);
    struct Entry {
        std::string name;
        Shared<Sprite> sprite;
    };
    const std::vector<Entry>& sprites() const { return sprites_; }

  private:
    std::vector<Entry> sprites_;
};

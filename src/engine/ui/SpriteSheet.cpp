/*
 * Builds sprite sheets from content folders or single sprites and keeps them by name in one shared
 * map. Find answers from that map first and reads the folder only on a miss; Register writes to
 * the same map, and a static reset empties it.
 */
#include "engine/ui/SpriteSheet.h"

#include <map>

#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"

namespace {
// Without a slash, npos + 1 wraps to 0 and the whole string comes back: "a/b" gives "b", and so
// does "b".
std::string LastPart(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Sheets by name; a null entry remembers a name with no pictures, so it is not looked for again.
std::map<std::string, Shared<SpriteSheet>, std::less<>>& Sheets() {
    static std::map<std::string, Shared<SpriteSheet>, std::less<>> sheets;
    return sheets;
}
StaticReset::Registration resetSheets{[] { Sheets().clear(); }};
}  // namespace

Shared<SpriteSheet> SpriteSheet::FromFolder(std::string_view folder, std::string name) {
    auto sheet = MakeShared<SpriteSheet>();
    sheet->name = std::move(name);
    for (auto& path : Resources::ListPaths(folder, AssetTypeOf<Sprite>())) {
        auto sprite = Resources::Load<Sprite>(path);
        if (sprite) sheet->Add(LastPart(path), sprite);
    }
    return sheet;
}

Shared<SpriteSheet> SpriteSheet::Of(const Shared<Sprite>& sprite) {
    auto sheet = MakeShared<SpriteSheet>();
    if (sprite) {
        sheet->name = LastPart(sprite->name);
        sheet->Add(sheet->name, sprite);
    }
    return sheet;
}

Shared<SpriteSheet> SpriteSheet::Find(std::string_view name) {
    if (name.empty()) name = kDefaultName;
    // Sheet names are single folder names: nothing that could walk out of the inline folder.
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos || name == "." ||
        name == "..")
        return {};
    auto& sheets = Sheets();
    if (auto it = sheets.find(name); it != sheets.end()) return it->second;
    auto sheet = FromFolder(std::string(kFolder) + std::string(name), std::string(name));
    if (sheet->sprites().empty()) sheet = {};
    // A null stored here keeps answering for the name until Register replaces it or the map is
    // cleared.
    sheets.emplace(std::string(name), sheet);
    return sheet;
}

void SpriteSheet::Register(const Shared<SpriteSheet>& sheet) {
    // Assignment replaces a sheet, or a remembered null, already under the name.
    if (sheet) Sheets()[sheet->name.empty() ? std::string(kDefaultName) : sheet->name] = sheet;
}

Shared<Sprite> SpriteSheet::Get(std::string_view spriteName) const {
    // The exact pass covers the whole list first, so "Star" and "star" can live side by side.
    // Among equal names the first added wins.
    for (auto& e : sprites_)
        if (e.name == spriteName) return e.sprite;
    for (auto& e : sprites_)
        if (Str::EqualsIgnoreCase(e.name, spriteName)) return e.sprite;
    return {};
}

void SpriteSheet::Add(std::string spriteName, const Shared<Sprite>& sprite) {
    if (sprite) sprites_.push_back({std::move(spriteName), sprite});
}

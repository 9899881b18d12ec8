// Render assets as content: images, sprites, shaders and materials load by content path.
#include <filesystem>

#include "engine/base/Json.h"
#include "engine/render/FileIO.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"

namespace {
std::string ReadOrThrow(const std::string& file) {
    auto text = FileIO::Read(file);
    if (!text) throw IOException("Cannot read " + file);
    return *text;
}

// The baker's sidecar counts pixels per canvas unit; a sprite counts them per hundredth of a
// world unit, as the canvas's reference does, so one sidecar unit is 100 sprite units.
constexpr float kSidecarToSpriteUnits = 100.0f;

float Number(const JsonValue& v, const std::string& file, const char* what) {
    if (!v.isNumber()) throw ContentException(file + ": " + what + " is not a number");
    return v.AsFloat();
}

// A picture's sprite settings from the JSON written beside it; the whole picture with the defaults
// when there is none.
Shared<Sprite> SpriteFromSidecar(const Shared<Texture>& t, const std::string& image) {
    auto file = std::filesystem::path(image).replace_extension(".json").string();
    auto text = FileIO::Read(file);
    if (!text) return Sprite::Create(t, kSidecarToSpriteUnits);
    std::string error;
    auto meta = JsonValue::TryParse(*text, &error);
    if (!meta || !meta->isObject()) throw ContentException(file + ": not a sprite sidecar (" + error + ")");
    float w = float(t->width()), h = float(t->height());
    if (auto* px = meta->Find("pixels")) {
        if (px->size() != 2 || Number((*px)[0], file, "pixels") != w || Number((*px)[1], file, "pixels") != h)
            throw ContentException(file + ": its pixel size does not match the picture; bake again");
    }
    float ppu = 1;
    if (auto* v = meta->Find("pixelsPerUnit")) ppu = Number(*v, file, "pixelsPerUnit");
    if (!(ppu > 0)) throw ContentException(file + ": pixelsPerUnit must be above 0");
    Vector4 border;
    if (auto* b = meta->Find("border")) {
        if (b->size() != 4) throw ContentException(file + ": border needs left bottom right top");
        border = {Number((*b)[0], file, "border"), Number((*b)[1], file, "border"), Number((*b)[2], file, "border"),
                  Number((*b)[3], file, "border")};
        if (border.x < 0 || border.y < 0 || border.z < 0 || border.w < 0 || border.x + border.z > w ||
            border.y + border.w > h)
            throw ContentException(file + ": border does not fit inside the picture");
    }
    Vector2 pivot{0.5f, 0.5f};
    if (auto* p = meta->Find("pivot")) {
        if (p->size() != 2) throw ContentException(file + ": pivot needs x y");
        pivot = {Number((*p)[0], file, "pivot"), Number((*p)[1], file, "pivot")};
    }
    return Sprite::Create(t, Rect(0, 0, w, h), pivot, ppu * kSidecarToSpriteUnits, border);
}

const bool registered = [] {
    Resources::RegisterLoader<Texture>({".png", ".jpg", ".jpeg"}, [](const Resources::Request& r) {
        auto t = Texture::LoadOnDemand(r.file);
        if (!t) throw ContentException(r.file + ": not a readable image");
        t->name = r.path;
        return t;
    });
    // A sprite is its whole image; the baker's sidecar gives its pivot, scale and nine-slice border.
    Resources::RegisterLoader<Sprite>({".png", ".jpg", ".jpeg"}, [](const Resources::Request& r) {
        auto t = Resources::Load<Texture>(r.path);
        if (!t) throw ContentException(r.file + ": not a readable image");
        auto s = SpriteFromSidecar(t, r.file);
        s->name = r.path;
        return s;
    });
    Resources::RegisterLoader<Shader>(
        {".shader"}, [](const Resources::Request& r) { return Shader::Parse(ReadOrThrow(r.file), r.file); });
    Resources::RegisterLoader<Material>({".material"}, [](const Resources::Request& r) {
        auto m = Material::Parse(ReadOrThrow(r.file), r.file);
        m->name = r.path;
        return m;
    });
    Resources::RegisterLoader<Mesh>({".mesh"}, [](const Resources::Request& r) {
        auto m = Mesh::ParseText(ReadOrThrow(r.file), r.file);
        m->name = r.path;
        return m;
    });
    Material::SetTextureLoader([](const std::string& path) { return Resources::Load<Texture>(path); });
    return true;
}();
}  // namespace

// Render assets as content: images, sprites, shaders and materials load by content path.
#include "engine/render/FileIO.h"
#include "engine/render/Material.h"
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

const bool registered = [] {
    Resources::RegisterLoader<Texture>({".png", ".jpg", ".jpeg"}, [](const Resources::Request& r) {
        auto t = Texture::Load(r.file);
        if (!t) throw ContentException(r.file + ": not a readable image");
        t->name = r.path;
        return t;
    });
    // A sprite is its whole image, pivot in the middle, 100 pixels a unit.
    Resources::RegisterLoader<Sprite>({".png", ".jpg", ".jpeg"}, [](const Resources::Request& r) {
        auto t = Resources::Load<Texture>(r.path);
        if (!t) throw ContentException(r.file + ": not a readable image");
        auto s = Sprite::Create(t);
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
    Material::SetTextureLoader([](const std::string& path) { return Resources::Load<Texture>(path); });
    return true;
}();
}  // namespace

/*
 * Keeps a shader together with a flat list of property values and reads materials from XML. Values
 * live in `values_`, keyed by the ids that `Shader::PropertyToID` gives; setters write through
 * `Slot`, getters look with `Find` and, for floats and vectors, fall back to the shader's declared
 * default. The property setters end in `MarkChanged`, which raises the version and asks for a new
 * frame. `Load` reads a file and hands it to `Parse`, which builds the material through the same
 * setters. A texture loader shared by all materials can replace the direct reading of image files.
 */
#include "engine/render/Material.h"

#include <pugixml.hpp>

#include <sstream>

#include "engine/base/Log.h"
#include "engine/render/FileIO.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"

namespace {
// The function-local static is built on first use, so a loader can be installed during static
// initialisation of another source file.
Material::TextureLoader& Loader() {
    static Material::TextureLoader loader;
    return loader;
}
const int kColor = Shader::PropertyToID("_Color");
const int kMainTex = Shader::PropertyToID("_MainTex");
const int kMainTexST = Shader::PropertyToID("_MainTex_ST");
}  // namespace

// Throws on a null shader, as `setShader` does, so the other methods use `shader_` without
// checking it. The name starts as the shader's and `Parse` or `Copy` replaces it.
Material::Material(Shared<Shader> shader) : shader_(std::move(shader)) {
    if (!shader_) throw ArgumentNullException("A material needs a shader");
    name = shader_->name();
}

Shared<Material> Material::Create(Shared<Shader> shader) { return MakeShared<Material>(std::move(shader)); }

// The version is not copied: the new material counts its own edits from 1. Texture values are
// copied as `Shared` handles, the pixels are not duplicated.
Shared<Material> Material::Copy(const Material& other) {
    auto m = MakeShared<Material>(other.shader_);
    m->name = other.name + " (Instance)";
    m->queue_ = other.queue_;
    m->blend = other.blend;
    m->cull = other.cull;
    m->zTest = other.zTest;
    m->zWrite = other.zWrite;
    m->values_ = other.values_;
    return m;
}

// `values_` is left alone, so a value the new shader does not declare stays stored and
// `HasProperty` still reports it. The name and an explicit queue stay too.
void Material::setShader(Shared<Shader> shader) {
    if (!shader) throw ArgumentNullException("A material needs a shader");
    shader_ = std::move(shader);
    MarkChanged();
}

// Any negative `queue_` means unset, so the shader's queue shows through and follows a later
// `setShader`.
int Material::renderQueue() const { return queue_ >= 0 ? queue_ : shader_->renderQueue(); }
void Material::setRenderQueue(int queue) {
    queue_ = queue;
    MarkChanged();
}
// Code that assigns `blend`, `cull`, `zTest` or `zWrite` directly has to call this itself, because
// those public fields do not touch the version.
void Material::MarkChanged() {
    ++version_;
    Graphics::SetDirty();
}

bool Material::HasProperty(std::string_view n) const { return HasProperty(Shader::PropertyToID(n)); }
bool Material::HasProperty(int id) const { return shader_->FindProperty(id) || Find(id); }

// A linear search; ids are unique because `Slot` reuses an entry. The pointer goes stale when a
// later set adds a property and `values_` grows.
const Material::Value* Material::Find(int id) const {
    for (auto& v : values_)
        if (v.id == id) return &v;
    return nullptr;
}

// Finds the entry for `id` or appends an empty one. An existing entry takes the new type but keeps
// its other members, so readers should go by `type`. Use the reference at once, since the next
// append may move the entries.
Material::Value& Material::Slot(int id, ShaderPropertyType type) {
    for (auto& v : values_)
        if (v.id == id) {
            v.type = type;
            return v;
        }
    values_.push_back(Value{id, type, {}, {}, {}, {}});
    return values_.back();
}

void Material::SetFloat(int id, float v) {
    Slot(id, ShaderPropertyType::Float).vector = {v, 0, 0, 0};
    MarkChanged();
}
// A float is stored in x of the vector, so floats and vectors share one lookup and one default.
float Material::GetFloat(int id) const { return GetVector(id).x; }
void Material::SetVector(int id, Vector4 v) {
    Slot(id, ShaderPropertyType::Vector).vector = v;
    MarkChanged();
}
Vector4 Material::GetVector(int id) const {
    // A value set here wins, then the shader's default, then zero. With a default of 0.5 and a set
    // value of 0, the result is 0: being set counts, not being non-zero.
    if (auto* v = Find(id)) return v->vector;
    if (auto* p = shader_->FindProperty(id)) return p->defaultValue;
    return {};
}
void Material::SetTexture(int id, Shared<Texture> t) {
    Slot(id, ShaderPropertyType::Texture).texture = std::move(t);
    MarkChanged();
}
Shared<Texture> Material::GetTexture(int id) const {
    // Null when nothing was set, even if the shader declares the property; there is no fallback as
    // in `GetVector`.
    if (auto* v = Find(id)) return v->texture;
    return nullptr;
}
void Material::SetMatrix(int id, const Matrix4x4& m) {
    Slot(id, ShaderPropertyType::Matrix).matrix = m;
    MarkChanged();
}
void Material::SetFloatArray(std::string_view n, std::span<const float> values) {
    // Copies the numbers, so the caller's span need not outlive the call. A shorter array replaces
    // a longer one completely.
    Slot(Shader::PropertyToID(n), ShaderPropertyType::FloatArray).array.assign(values.begin(), values.end());
    MarkChanged();
}

Color Material::color() const { return GetColor(kColor); }
void Material::setColor(const Color& c) { SetColor(kColor, c); }
Shared<Texture> Material::mainTexture() const { return GetTexture(kMainTex); }
void Material::setMainTexture(Shared<Texture> t) { SetTexture(kMainTex, std::move(t)); }

// Unset and undeclared, the coordinates are left as they are.
static Vector4 MainTextureST(const Material& m) {
    if (m.HasProperty(kMainTexST)) return m.GetVector(kMainTexST);
    return {1, 1, 0, 0};
}
Vector2 Material::mainTextureOffset() const {
    Vector4 st = MainTextureST(*this);
    return {st.z, st.w};
}
void Material::setMainTextureOffset(Vector2 offset) {
    // Scale and offset share one vector, so the current scale is read first and written back. From
    // (2, 2, 0, 0), an offset of (0.5, 0) gives (2, 2, 0.5, 0).
    Vector4 st = MainTextureST(*this);
    SetVector(kMainTexST, {st.x, st.y, offset.x, offset.y});
}
Vector2 Material::mainTextureScale() const {
    Vector4 st = MainTextureST(*this);
    return {st.x, st.y};
}
void Material::setMainTextureScale(Vector2 scale) {
    Vector4 st = MainTextureST(*this);
    SetVector(kMainTexST, {scale.x, scale.y, st.z, st.w});
}

void Material::SetTextureLoader(TextureLoader loader) { Loader() = std::move(loader); }

Shared<Material> Material::Parse(std::string_view text, std::string_view sourceName) {
    pugi::xml_document doc;
    auto res = doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    std::string src(sourceName);
    auto lineOf = [&](ptrdiff_t offset) {
        int line = 1;
        for (ptrdiff_t i = 0; i < offset && size_t(i) < text.size(); ++i)
            if (text[size_t(i)] == '\n') ++line;
        return line;
    };
    // Always throws; the return type only lets callers write `return fail(...)`.
    auto fail = [&](ptrdiff_t offset, const std::string& why) -> Shared<Material> {
        throw ContentException(src + ":" + std::to_string(lineOf(offset)) + ": " + why);
    };
    if (!res) return fail(res.offset, res.description());
    auto root = doc.child("Material");
    if (!root) return fail(0, "the root element must be <Material>");
    std::string shaderName = root.attribute("shader").as_string();
    if (shaderName.empty()) return fail(root.offset_debug(), "<Material> needs a shader");
    auto shader = Shader::Find(shaderName);
    if (!shader) return fail(root.offset_debug(), "unknown shader " + shaderName);
    auto m = Create(shader);
    // From "ui/Glow.material" the name becomes "Glow" and the folder "ui/". Without a slash the
    // folder is empty, and without a dot the whole file name is kept.
    auto slash = src.find_last_of('/');
    auto base = src.substr(slash == std::string::npos ? 0 : slash + 1);
    m->name = base.substr(0, base.find_last_of('.'));
    if (auto q = root.attribute("queue")) m->queue_ = q.as_int(-1);
    std::string folder = slash == std::string::npos ? "" : src.substr(0, slash + 1);
    for (auto el : root.children()) {
        // Text between the elements is skipped.
        if (el.type() != pugi::node_element) continue;
        std::string kind = el.name(), prop = el.attribute("name").as_string(),
                    value = el.attribute("value").as_string();
        if (prop.empty()) return fail(el.offset_debug(), "<" + kind + "> needs a name");
        if (kind == "Float") {
            m->SetFloat(prop, el.attribute("value").as_float());
        } else if (kind == "Color") {
            auto c = Color::FromHex(value);
            if (!c) return fail(el.offset_debug(), "'" + value + "' is not a colour");
            m->SetColor(prop, *c);
        } else if (kind == "Vector") {
            Vector4 v;
            std::istringstream in(value);
            std::string part;
            // Takes up to four parts separated by commas and ignores the rest. A part that does
            // not start with a number reads as 0.
            for (int i = 0; i < 4 && std::getline(in, part, ','); ++i) v[i] = std::strtof(part.c_str(), nullptr);
            m->SetVector(prop, v);
        } else if (kind == "Texture") {
            // An installed loader gets the path exactly as written; only the direct file read puts
            // the material's folder in front.
            Shared<Texture> t = Loader() ? Loader()(value) : Texture::Load(folder + value);
            if (!t) return fail(el.offset_debug(), "missing texture " + value);
            m->SetTexture(prop, t);
        } else {
            return fail(el.offset_debug(), "unknown element <" + kind + ">");
        }
    }
    return m;
}

Shared<Material> Material::Load(const std::string& path) {
    auto text = FileIO::Read(path);
    if (!text) {
        Log::Error("Cannot read material " + path);
        return nullptr;
    }
    // Standard exceptions from `Parse` are logged and turned into null, so callers of `Load` test
    // the result, while callers of `Parse` catch.
    try {
        return Parse(*text, path);
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/render/Shader.h"

class Texture;

/// A shader plus the values of its properties. Materials are shared by default (every renderer
/// that uses one sees a change); `Copy` makes an independent one, as a component does for its
/// own instance. Blend, cull and depth settings come from the shader's pass unless overridden.
class Material {
  public:
    static Shared<Material> Create(Shared<Shader> shader);
    /// The same shader, values and settings, as a new material named "<name> (Instance)".
    static Shared<Material> Copy(const Material& other);
    /// From a `.material` file (XML: `<Material shader="UI/Default" queue="3000"> <Color
    /// name="_Color" value="#FFFFFFFF"/> <Float .../> <Vector .../> <Texture name="_MainTex"
    /// value="path"/> </Material>`); throws ContentException. Texture paths go through
    /// `textureLoader` when set, else are read as image files relative to the material.
    static Shared<Material> Parse(std::string_view text, std::string_view sourceName);
    static Shared<Material> Load(const std::string& path);
    using TextureLoader = std::function<Shared<Texture>(const std::string& path)>;
    static void SetTextureLoader(TextureLoader loader);

    explicit Material(Shared<Shader> shader);

    std::string name;

    const Shared<Shader>& shader() const { return shader_; }
    /// Keeps values whose names the new shader also has.
    void setShader(Shared<Shader> shader);
    /// The material's queue, or the shader's when not set.
    int renderQueue() const;
    void setRenderQueue(int queue);  // -1: the shader's

    // Overrides of the pass state (unset: as the shader says).
    std::optional<BlendState> blend;
    std::optional<CullMode> cull;
    std::optional<CompareFunc> zTest;
    std::optional<bool> zWrite;
    void MarkChanged();

    /// The shader declares it, or a value was set on this material.
    bool HasProperty(std::string_view name) const;
    bool HasProperty(int id) const;

    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetFloat(int id, float v);
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    void SetVector(std::string_view name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
    void SetVector(int id, Vector4 v);
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const;
    void SetColor(std::string_view name, const Color& c) { SetVector(name, Vector4(c)); }
    void SetColor(int id, const Color& c) { SetVector(id, Vector4(c)); }
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const {
        Vector4 v = GetVector(id);
        return {v.x, v.y, v.z, v.w};
    }
    void SetTexture(std::string_view name, Shared<Texture> t) { SetTexture(Shader::PropertyToID(name), std::move(t)); }
    void SetTexture(int id, Shared<Texture> t);
    Shared<Texture> GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
    Shared<Texture> GetTexture(int id) const;
    void SetMatrix(std::string_view name, const Matrix4x4& m) { SetMatrix(Shader::PropertyToID(name), m); }
    void SetMatrix(int id, const Matrix4x4& m);
    void SetFloatArray(std::string_view name, std::span<const float> values);

    /// `_Color` and `_MainTex`.
    Color color() const;
    void setColor(const Color& c);
    Shared<Texture> mainTexture() const;
    void setMainTexture(Shared<Texture> t);
    /// `_MainTex_ST`: the scale (xy) and offset (zw) of the main texture's coordinates, which
    /// the sprite shader applies. With a repeating texture the offset scrolls it.
    Vector2 mainTextureOffset() const;
    void setMainTextureOffset(Vector2 offset);
    Vector2 mainTextureScale() const;
    void setMainTextureScale(Vector2 scale);

    /// Changes with every edit (the batcher and cached canvases compare it).
    uint64_t version() const { return version_; }

    // The renderer's side: makes `pass` current and sets its uniforms.
    struct Value {
        int id;
        ShaderPropertyType type;
        Vector4 vector;
        Matrix4x4 matrix;
        Shared<Texture> texture;
        std::vector<float> array;
    };
    const std::vector<Value>& values() const { return values_; }
    const Value* Find(int id) const;

  private:
    Value& Slot(int id, ShaderPropertyType type);
    Shared<Shader> shader_;
    int queue_ = -1;
    std::vector<Value> values_;
    uint64_t version_ = 1;
};

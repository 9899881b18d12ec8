#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"

class Texture;

enum class BlendFactor : uint8_t {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstColor,
    OneMinusDstColor,
    DstAlpha,
    OneMinusDstAlpha,
};
/// Colour blending of a pass; `enabled` false writes the fragment as it is.
struct BlendState {
    bool enabled = false;
    BlendFactor src = BlendFactor::One, dst = BlendFactor::Zero;
    BlendFactor srcAlpha = BlendFactor::One, dstAlpha = BlendFactor::Zero;
    bool operator==(const BlendState&) const = default;
    static constexpr BlendState Off() { return {}; }
    static constexpr BlendState Alpha() {
        return {true, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, BlendFactor::One,
                BlendFactor::OneMinusSrcAlpha};
    }
    static constexpr BlendState Premultiplied() {
        return {true, BlendFactor::One, BlendFactor::OneMinusSrcAlpha, BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
    }
    static constexpr BlendState Additive() {
        return {true, BlendFactor::SrcAlpha, BlendFactor::One, BlendFactor::Zero, BlendFactor::One};
    }
};
enum class CullMode : uint8_t { Off, Back, Front };
enum class CompareFunc : uint8_t { Always, Never, Less, LessEqual, Equal, GreaterEqual, Greater, NotEqual };

/// Render queue values: opaque geometry below `AlphaTest + 50` is drawn front to back; the
/// rest back to front.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
constexpr bool IsTransparent(int queue) { return queue > AlphaTest + 50; }
}  // namespace RenderQueue

enum class ShaderPropertyType : uint8_t { Float, Vector, Color, Texture, Matrix, FloatArray };

/// A property a shader declares, with the value a material starts from.
struct ShaderPropertyInfo {
    std::string name;
    int id = 0;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultValue;
    /// For textures: "white", "black" or "clear".
    std::string defaultTexture = "white";
};

/// One pass: GL state and the two stages' sources, compiled on first use.
struct ShaderPass {
    std::string name;
    BlendState blend = BlendState::Off();
    CullMode cull = CullMode::Back;
    CompareFunc zTest = CompareFunc::LessEqual;
    bool zWrite = true;
    bool colorWrite = true;
    std::string vertexSource, fragmentSource;  // as written, without the engine's prelude
    int vertexLine = 1, fragmentLine = 1;      // where they start in the file, for errors

    // Filled when compiled.
    unsigned program = 0;
    bool compiled = false, failed = false;
    struct Uniform {
        int id;  // property id
        int location;
        unsigned type;  // GL type
        int arraySize;
        int unit;  // texture unit for samplers, -1 otherwise
    };
    std::vector<Uniform> uniforms;
    int locMatrixVP = -1, locObjectToWorld = -1, locTime = -1, locScreen = -1, locAlphaClip = -1;
};

/// A GLSL ES 3.00 program in a content file (`content/shaders/<Name>.shader`, see the README in
/// that folder for the format), with the properties materials may set and one or more passes.
/// Uniforms are addressed by name; a name is interned once into an id (`PropertyToID`).
class Shader {
  public:
    /// The shader of that name (cached), or null (logged) when no file has it or it does not
    /// parse. Names are paths under the shader folders without the extension ("UI/Default").
    static Shared<Shader> Find(std::string_view name);
    /// Parses shader text; throws ContentException naming the source and line.
    static Shared<Shader> Parse(std::string_view text, std::string_view sourceName);
    /// Where `Find` looks, in order (the content folder's `shaders/` by default).
    static void SetSearchFolders(std::vector<std::string> folders);
    static const std::vector<std::string>& searchFolders();
    /// Forgets cached shaders and globals (between runs; tests).
    static void Reset();

    static int PropertyToID(std::string_view name);
    static const std::string& IDToName(int id);

    // Values every shader sees unless a material sets its own.
    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalVector(std::string_view name, Vector4 value);
    static void SetGlobalColor(std::string_view name, const Color& value) { SetGlobalVector(name, Vector4(value)); }
    static void SetGlobalTexture(std::string_view name, Shared<Texture> texture);
    static void SetGlobalMatrix(std::string_view name, const Matrix4x4& value);
    static void SetGlobalFloatArray(std::string_view name, std::span<const float> values);
    static float GetGlobalFloat(std::string_view name);
    static Vector4 GetGlobalVector(std::string_view name);

    const std::string& name() const { return name_; }
    int renderQueue() const { return queue_; }
    std::vector<ShaderPass>& passes() { return passes_; }
    const std::vector<ShaderPass>& passes() const { return passes_; }
    int passCount() const { return int(passes_.size()); }
    /// The index of a pass by name, or -1.
    int FindPass(std::string_view passName) const;
    const std::vector<ShaderPropertyInfo>& properties() const { return properties_; }
    bool HasProperty(std::string_view propertyName) const;
    const ShaderPropertyInfo* FindProperty(int id) const;
    /// Compiles every pass now (with a GL context); false when one fails (logged once).
    bool isSupported();
    /// Every pass uses the object matrix only to place `in_Position` and reads no UV set past
    /// the first, so a mesh drawn with it may be moved into world space on the CPU and drawn
    /// together with others (the result is the same).
    bool allowsWorldSpaceBatching() const;

    Shader();
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    /// Frees the GL programs of every shader (the context is about to go).
    static void ReleaseAllPrograms();

  private:
    mutable int8_t worldBatching_ = -1;
    friend class ShaderParser;
    std::string name_;
    std::string source_;
    int queue_ = RenderQueue::Geometry;
    std::vector<ShaderPropertyInfo> properties_;
    std::vector<ShaderPass> passes_;
};

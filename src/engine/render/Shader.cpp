/*
 * Parses shader text into passes, hands shaders out by name, and turns a pass into a GL program
 * when it is first needed. Find goes through Resources or the search folders and caches the
 * outcome, while ShaderParser turns text into a Shader. Materials and globals key their values by
 * ids from one shared name table. For a draw, GpuProgram::Use compiles the pass if necessary,
 * sends the GL state that differs from g_state, then uploads uniforms from the material, the
 * globals or the declared defaults. Programs can be dropped and built again, since the passes keep
 * their source.
 */
#include "engine/render/Shader.h"

#include <GLES3/gl3.h>

#include <filesystem>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/render/FileIO.h"
#include "engine/render/GpuProgram.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"

namespace {
// An id is the index of its name in `names`, and `ids` is the way back, so both must change
// together under the lock. Index 0 is taken at the start, which makes 1 the first id given out and
// leaves 0 free to mean no property.
struct PropertyNames {
    std::mutex lock;
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names{""};
};
PropertyNames& Names() {
    static PropertyNames n;
    return n;
}

// One global under one id. Each setter fills only the field of its kind and leaves the others as
// they were. GpuProgram::Use picks the field by the uniform's GL type and does not look at `type`.
// Floats live in vector.x.
struct GlobalValue {
    ShaderPropertyType type = ShaderPropertyType::Vector;
    Vector4 vector;
    Matrix4x4 matrix;
    Shared<Texture> texture;
    std::vector<float> array;
};
std::unordered_map<int, GlobalValue>& Globals() {
    static std::unordered_map<int, GlobalValue> g;
    return g;
}
// Holds null for a name whose load failed, so a bad shader is reported once and not at each
// lookup.
std::unordered_map<std::string, Shared<Shader>>& Cache() {
    static std::unordered_map<std::string, Shared<Shader>> c;
    return c;
}
// The default folder is worked out at the first call, so it follows the content root as it stands
// then.
std::vector<std::string>& Folders() {
    static std::vector<std::string> f{FileIO::ContentRoot() + "/shaders"};
    return f;
}
StaticReset::Registration reset{[] { Shader::Reset(); }};
// Allocated once and never freed: shaders held by other statics are destroyed at exit and still
// take themselves out of this list, which must therefore outlive them.
std::vector<Shader*>& LiveShaders() {
    static auto* live = new std::vector<Shader*>;
    return *live;
}

// Carriage returns count as blanks, so files with CRLF line ends parse like the rest.
std::string Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return std::string(s.substr(a, b - a));
}
// Splits on runs of blanks and yields no empty words, so a line that is not blank gives at least
// one.
std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\r') ++j;
        if (j > i) out.emplace_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}
}  // namespace

// Reads the directive-and-GLSL format documented in content/shaders/README.md.
class ShaderParser {
  public:
    // Keeps views, not copies: the text and the source name must outlive Run. Shader::Parse meets
    // this by building and running the parser in one expression.
    ShaderParser(std::string_view text, std::string_view source) : text_(text), source_(source) {}

    // Goes through the text line by line. `target` points at the string now collecting code, or is
    // null where only directives, blank lines and // comments may stand. Throws ContentException
    // at the first error, so a half-read shader is never returned.
    Shared<Shader> Run() {
        auto shader = MakeShared<Shader>();
        shader->source_ = source_;
        std::string common;
        int commonLine = 1;
        std::vector<int> passLines;
        enum class Block { None, Common, Vertex, Fragment } block = Block::None;
        ShaderPass* pass = nullptr;
        std::string* target = nullptr;
        int lineNo = 0;
        size_t pos = 0;
        // The test is <= so that a last line without a newline is read and an empty text still
        // counts one line. Setting pos one past the end is what stops the loop.
        while (pos <= text_.size()) {
            size_t end = text_.find('\n', pos);
            if (end == std::string_view::npos) end = text_.size();
            std::string_view line = text_.substr(pos, end - pos);
            ++lineNo;
            pos = end + 1;
            std::string trimmed = Trim(line);
            // An @ as the first character after blanks makes a directive even inside a code block,
            // so GLSL lines cannot start with one.
            if (!trimmed.empty() && trimmed[0] == '@') {
                auto w = Words(trimmed);
                const std::string& d = w[0];
                if (d == "@shader") {
                    Need(w, 2, lineNo);
                    shader->name_ = w[1];
                } else if (d == "@queue") {
                    Need(w, 2, lineNo);
                    shader->queue_ = ParseQueue(w[1], lineNo);
                } else if (d == "@property") {
                    Need(w, 3, lineNo);
                    shader->properties_.push_back(ParseProperty(w, lineNo));
                } else if (d == "@common") {
                    // The common text is put in front of both stages of each pass only after the
                    // whole file is read, so it has to be complete before a pass begins.
                    if (pass) Fail(lineNo, "@common must come before the first @pass");
                    block = Block::Common;
                    commonLine = lineNo + 1;
                    target = &common;
                } else if (d == "@pass") {
                    shader->passes_.emplace_back();
                    // Taken afresh for each pass, because emplace_back may move the earlier ones.
                    // `target` may point into a moved pass too, so it is cleared below before
                    // another line can be appended.
                    pass = &shader->passes_.back();
                    passLines.push_back(lineNo);
                    pass->name = w.size() > 1 ? w[1] : "Pass" + std::to_string(shader->passes_.size() - 1);
                    // The queue is looked at when the pass opens: @queue has to stand above @pass
                    // for a transparent shader to get these defaults, and a later @queue leaves
                    // earlier passes as they are. The pass's own @blend and @zwrite still override
                    // them.
                    if (RenderQueue::IsTransparent(shader->queue_)) {
                        pass->blend = BlendState::Alpha();
                        pass->zWrite = false;
                    }
                    block = Block::None;
                    target = nullptr;
                } else if (d == "@blend" || d == "@cull" || d == "@ztest" || d == "@zwrite" || d == "@colormask") {
                    if (!pass) Fail(lineNo, d + " outside a @pass");
                    if (block == Block::Vertex || block == Block::Fragment) Fail(lineNo, d + " after the pass's code");
                    ParseState(*pass, w, lineNo);
                } else if (d == "@vertex" || d == "@fragment") {
                    if (!pass) Fail(lineNo, d + " outside a @pass");
                    bool vertex = d == "@vertex";
                    block = vertex ? Block::Vertex : Block::Fragment;
                    target = vertex ? &pass->vertexSource : &pass->fragmentSource;
                    // Refuses to append a second block to code already there, since one starting
                    // line could not describe both.
                    if (!target->empty()) Fail(lineNo, "a second " + d + " in one pass");
                    (vertex ? pass->vertexLine : pass->fragmentLine) = lineNo + 1;
                } else {
                    Fail(lineNo, "unknown directive " + d);
                }
                continue;
            }
            if (target) {
                // The untrimmed line goes in, blank and comment lines included, since leaving one
                // out would shift the line numbers in GL's error messages.
                target->append(line);
                target->push_back('\n');
            } else if (!trimmed.empty() && trimmed.rfind("//", 0) != 0) {
                Fail(lineNo, "text outside @common, @vertex or @fragment");
            }
        }
        if (shader->name_.empty()) Fail(1, "no @shader name");
        if (shader->passes_.empty()) Fail(lineNo, "no @pass");
        // Checked after the loop because the two stages may come in either order. passLines runs
        // parallel to passes_, so the error names the line of the @pass itself.
        for (size_t i = 0; i < shader->passes_.size(); ++i) {
            auto& p = shader->passes_[i];
            if (p.vertexSource.empty() || p.fragmentSource.empty())
                Fail(passLines[i], "pass " + p.name + " needs both @vertex and @fragment");
            // The common block precedes each stage; #line keeps error lines true to the file.
            p.vertexSource = "#line " + std::to_string(commonLine) + "\n" + common + "#line " +
                             std::to_string(p.vertexLine) + "\n" + p.vertexSource;
            p.fragmentSource = "#line " + std::to_string(commonLine) + "\n" + common + "#line " +
                               std::to_string(p.fragmentLine) + "\n" + p.fragmentSource;
        }
        return shader;
    }

  private:
    [[noreturn]] void Fail(int line, const std::string& why) {
        throw ContentException(std::string(source_) + ":" + std::to_string(line) + ": " + why);
    }
    void Need(const std::vector<std::string>& w, size_t n, int line) {
        if (w.size() < n) Fail(line, w[0] + " needs " + std::to_string(n - 1) + " value(s)");
    }
    // stof stops quietly at the first character it cannot use: "1.5x" gives 1.5 with used = 3 of
    // 4, which the size check turns into an error. That throw and stof's own, for no number or one
    // out of range, land in the same handler, which reports the line.
    float Number(const std::string& s, int line) {
        try {
            size_t used = 0;
            float v = std::stof(s, &used);
            if (used != s.size()) throw std::invalid_argument(s);
            return v;
        } catch (const std::exception&) {
            Fail(line, "'" + s + "' is not a number");
        }
    }
    // Takes a named queue or a plain number. A fraction is cut off, so "10.7" gives 10.
    int ParseQueue(const std::string& s, int line) {
        static const std::pair<const char*, int> named[] = {{"Background", RenderQueue::Background},
                                                            {"Geometry", RenderQueue::Geometry},
                                                            {"AlphaTest", RenderQueue::AlphaTest},
                                                            {"Transparent", RenderQueue::Transparent},
                                                            {"Overlay", RenderQueue::Overlay}};
        for (auto& [n, v] : named)
            if (s == n) return v;
        return int(Number(s, line));
    }
    ShaderPropertyInfo ParseProperty(const std::vector<std::string>& w, int line) {
        ShaderPropertyInfo p;
        p.name = w[1];
        p.id = Shader::PropertyToID(p.name);
        const std::string& t = w[2];
        // Reads up to n numbers after the name and type. Components with no word keep what
        // Vector4's constructor gave them, so a short list is accepted.
        auto values = [&](size_t n) {
            Vector4 v;
            for (size_t i = 0; i < n && 3 + i < w.size(); ++i) v[int(i)] = Number(w[3 + i], line);
            return v;
        };
        if (t == "float") {
            p.type = ShaderPropertyType::Float;
            p.defaultValue = values(1);
        } else if (t == "vector") {
            p.type = ShaderPropertyType::Vector;
            p.defaultValue = values(4);
        } else if (t == "color") {
            p.type = ShaderPropertyType::Color;
            p.defaultValue = w.size() > 3 ? values(4) : Vector4(1, 1, 1, 1);
            // Six words are the directive, name, type and three numbers: "@property _Tint color 1
            // 0 0" is red with an alpha of 1. This must follow values(), which leaves the fourth
            // component unread.
            if (w.size() == 6) p.defaultValue.w = 1;
        } else if (t == "texture") {
            p.type = ShaderPropertyType::Texture;
            // Only the name is kept here. GpuProgram::Use turns it into a built-in texture when no
            // other is bound, which is why other words are refused now and not at the draw.
            p.defaultTexture = w.size() > 3 ? w[3] : "white";
            if (p.defaultTexture != "white" && p.defaultTexture != "black" && p.defaultTexture != "clear")
                Fail(line, "texture default must be white, black or clear");
        } else if (t == "matrix") {
            p.type = ShaderPropertyType::Matrix;
        } else if (t == "floats") {
            p.type = ShaderPropertyType::FloatArray;
        } else {
            Fail(line, "unknown property type " + t);
        }
        return p;
    }
    BlendFactor Factor(const std::string& s, int line) {
        static const std::pair<const char*, BlendFactor> named[] = {
            {"Zero", BlendFactor::Zero},         {"One", BlendFactor::One},
            {"SrcColor", BlendFactor::SrcColor}, {"OneMinusSrcColor", BlendFactor::OneMinusSrcColor},
            {"SrcAlpha", BlendFactor::SrcAlpha}, {"OneMinusSrcAlpha", BlendFactor::OneMinusSrcAlpha},
            {"DstColor", BlendFactor::DstColor}, {"OneMinusDstColor", BlendFactor::OneMinusDstColor},
            {"DstAlpha", BlendFactor::DstAlpha}, {"OneMinusDstAlpha", BlendFactor::OneMinusDstAlpha}};
        for (auto& [n, v] : named)
            if (s == n) return v;
        Fail(line, "unknown blend factor " + s);
    }
    bool OnOff(const std::string& s, int line) {
        if (s == "On") return true;
        if (s == "Off") return false;
        Fail(line, "expected On or Off, not " + s);
    }
    // Changes only the setting its directive names, so the rest of the pass keeps its defaults,
    // and a directive given twice leaves the later value.
    void ParseState(ShaderPass& p, const std::vector<std::string>& w, int line) {
        const std::string& d = w[0];
        Need(w, 2, line);
        if (d == "@blend") {
            if (w[1] == "Off") {
                p.blend = BlendState::Off();
                return;
            }
            // Asked for only now, because "@blend Off" is complete with two words while factors
            // come at least in pairs.
            Need(w, 3, line);
            p.blend.enabled = true;
            p.blend.src = Factor(w[1], line);
            p.blend.dst = Factor(w[2], line);
            if (w.size() >= 5) {
                p.blend.srcAlpha = Factor(w[3], line);
                p.blend.dstAlpha = Factor(w[4], line);
            } else {
                // With one pair given, a SrcAlpha source factor becomes One for the alpha channel,
                // so that coverage adds up. For "SrcAlpha OneMinusSrcAlpha", a half-clear pixel
                // over a half-clear one gives 0.5 + 0.5 * 0.5 = 0.75. Using SrcAlpha there would
                // give 0.25 + 0.25 = 0.5, no more than before.
                p.blend.srcAlpha = p.blend.src == BlendFactor::SrcAlpha ? BlendFactor::One : p.blend.src;
                p.blend.dstAlpha = p.blend.dst;
            }
        } else if (d == "@cull") {
            if (w[1] == "Off")
                p.cull = CullMode::Off;
            else if (w[1] == "Back")
                p.cull = CullMode::Back;
            else if (w[1] == "Front")
                p.cull = CullMode::Front;
            else
                Fail(line, "cull must be Off, Back or Front");
        } else if (d == "@ztest") {
            static const std::pair<const char*, CompareFunc> named[] = {
                {"Always", CompareFunc::Always},       {"Off", CompareFunc::Always},
                {"Never", CompareFunc::Never},         {"Less", CompareFunc::Less},
                {"LEqual", CompareFunc::LessEqual},    {"Equal", CompareFunc::Equal},
                {"GEqual", CompareFunc::GreaterEqual}, {"Greater", CompareFunc::Greater},
                {"NotEqual", CompareFunc::NotEqual}};
            for (auto& [n, v] : named)
                if (w[1] == n) {
                    p.zTest = v;
                    return;
                }
            Fail(line, "unknown depth test " + w[1]);
        } else if (d == "@zwrite") {
            p.zWrite = OnOff(w[1], line);
        } else if (d == "@colormask") {
            p.colorWrite = w[1] != "0";
        }
    }

    std::string_view text_;
    std::string_view source_;
};

// The list holds plain pointers and owns nothing; the destructor takes the entry out again.
Shader::Shader() { LiveShaders().push_back(this); }
Shader::~Shader() {
    std::erase(LiveShaders(), this);
    if (Graphics::hasContext())
        for (auto& p : passes_)
            if (p.program) glDeleteProgram(p.program);
}
// Reaches shaders outside the cache too, since each one registers itself. Their sources stay, so
// the next use compiles them again.
void Shader::ReleaseAllPrograms() {
    for (Shader* s : LiveShaders()) GpuProgram::ReleaseAll(*s);
}

// Throws on bad text, unlike Find, which logs the error and returns null.
Shared<Shader> Shader::Parse(std::string_view text, std::string_view sourceName) {
    return ShaderParser(text, sourceName).Run();
}

// Returns the cached outcome, or looks the name up once. The first place that has the shader
// decides: if its text does not parse, no later folder is tried.
Shared<Shader> Shader::Find(std::string_view name) {
    std::string key(name);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    Shared<Shader> found;
    bool seen = false;
    // Content roots first (they follow --content), then the engine's own folders.
    if (Resources::Exists<Shader>("shaders/" + key)) {
        // Set before the load, so a resource that exists but yields null does not fall through to
        // the folders or get reported as not found.
        seen = true;
        found = Resources::Load<Shader>("shaders/" + key);
    }
    for (const auto& folder : Folders()) {
        if (seen) break;
        std::string path = folder + "/" + key + ".shader";
        auto text = FileIO::Read(path);
        if (!text) continue;
        seen = true;
        try {
            found = Parse(*text, path);
        } catch (const std::exception& e) {
            Log::Error(e.what());
        }
        break;
    }
    if (!seen) Log::Error("Shader not found: " + key);
    // Only a warning: the shader stays cached under the name asked for, not the one in its text.
    if (found && found->name_ != key) Log::Warning("Shader file for " + key + " names itself " + found->name_);
    cache[key] = found;
    return found;
}

void Shader::SetSearchFolders(std::vector<std::string> folders) {
    Folders() = std::move(folders);
    // Cached results, misses included, came from the old folders. Shaders still held elsewhere
    // live on, and a new Find may return a different object of the same name.
    Cache().clear();
}
const std::vector<std::string>& Shader::searchFolders() { return Folders(); }

// The name table is left alone on purpose of correctness: parsed properties and the static ids in
// GpuProgram::Use hold numbers from it, which would point at other names if it started again.
void Shader::Reset() {
    ReleaseAllPrograms();
    Cache().clear();
    Globals().clear();
}

// Registers a name the first time it is seen and returns the same id from then on. Ids depend on
// the order of first use, so they hold for this run only and should not be stored.
int Shader::PropertyToID(std::string_view name) {
    auto& n = Names();
    std::lock_guard lock(n.lock);
    auto it = n.ids.find(std::string(name));
    if (it != n.ids.end()) return it->second;
    int id = int(n.names.size());
    n.names.emplace_back(name);
    n.ids.emplace(std::string(name), id);
    return id;
}
const std::string& Shader::IDToName(int id) {
    auto& n = Names();
    std::lock_guard lock(n.lock);
    // Index 0 answers for ids that were never given out, so callers need not check the range
    // first.
    if (id <= 0 || size_t(id) >= n.names.size()) return n.names[0];
    return n.names[size_t(id)];
}

void Shader::SetGlobalFloat(std::string_view name, float value) {
    auto& g = Globals()[PropertyToID(name)];
    g.type = ShaderPropertyType::Float;
    g.vector = {value, 0, 0, 0};
    Graphics::SetDirty();
}
void Shader::SetGlobalVector(std::string_view name, Vector4 value) {
    auto& g = Globals()[PropertyToID(name)];
    g.type = ShaderPropertyType::Vector;
    g.vector = value;
    Graphics::SetDirty();
}
void Shader::SetGlobalTexture(std::string_view name, Shared<Texture> texture) {
    auto& g = Globals()[PropertyToID(name)];
    g.type = ShaderPropertyType::Texture;
    g.texture = std::move(texture);
    Graphics::SetDirty();
}
void Shader::SetGlobalMatrix(std::string_view name, const Matrix4x4& value) {
    auto& g = Globals()[PropertyToID(name)];
    g.type = ShaderPropertyType::Matrix;
    g.matrix = value;
    Graphics::SetDirty();
}
// Copies the values, so the caller's span need not outlive the call.
void Shader::SetGlobalFloatArray(std::string_view name, std::span<const float> values) {
    auto& g = Globals()[PropertyToID(name)];
    g.type = ShaderPropertyType::FloatArray;
    g.array.assign(values.begin(), values.end());
    Graphics::SetDirty();
}
// Reads vector.x whatever kind was set last: after SetGlobalVector it is the first component. An
// unset name gives 0, but still gets an id through PropertyToID.
float Shader::GetGlobalFloat(std::string_view name) {
    auto it = Globals().find(PropertyToID(name));
    return it == Globals().end() ? 0.0f : it->second.vector.x;
}
Vector4 Shader::GetGlobalVector(std::string_view name) {
    auto it = Globals().find(PropertyToID(name));
    return it == Globals().end() ? Vector4() : it->second.vector;
}

// The first of equal names wins. The -1 for a miss is an index GpuProgram::Use rejects with an
// error.
int Shader::FindPass(std::string_view passName) const {
    for (size_t i = 0; i < passes_.size(); ++i)
        if (passes_[i].name == passName) return int(i);
    return -1;
}
bool Shader::HasProperty(std::string_view propertyName) const {
    for (auto& p : properties_)
        if (p.name == propertyName) return true;
    return false;
}
const ShaderPropertyInfo* Shader::FindProperty(int id) const {
    for (auto& p : properties_)
        if (p.id == id) return &p;
    return nullptr;
}
// True when the object matrix serves only to transform in_Position in one exact form, so that
// vertices already in world space with an identity matrix give the same result. The answer is
// worked out once and kept in worldBatching_, where a negative value means not yet known.
bool Shader::allowsWorldSpaceBatching() const {
    if (worldBatching_ < 0) {
        auto count = [](const std::string& text, std::string_view what) {
            size_t n = 0;
            for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
            return n;
        };
        bool ok = !passes_.empty();
        for (const auto& p : passes_)
            for (const std::string* src : {&p.vertexSource, &p.fragmentSource}) {
                // Plain text counts: two mentions of the matrix with one in the full form make 2
                // against 1, and the answer is no. Different spacing or a mention in a comment
                // also counts against the shader, which costs a batch but never a wrong picture.
                ok = ok && count(*src, "corvane_ObjectToWorld") ==
                               count(*src, "corvane_ObjectToWorld * vec4(in_Position, 1.0)");
                ok = ok && count(*src, "in_UV1") + count(*src, "in_UV2") + count(*src, "in_UV3") == 0;
            }
        worldBatching_ = ok ? 1 : 0;
    }
    return worldBatching_ == 1;
}

// Compiles the passes as a side effect, stopping at the first that fails. With no context nothing
// can be tried, so the answer is yes.
bool Shader::isSupported() {
    if (!Graphics::hasContext()) return true;
    for (auto& p : passes_)
        if (!GpuProgram::Compile(*this, p)) return false;
    return true;
}

// ---- programs and GL state ----

namespace {
// Stands before the shader's own text because GLSL ES wants #version on the very first line. The
// uniforms declared here are the ones Use sets through the pass's loc fields, so a name changed
// here must change in Compile too.
const char* kPrelude =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "uniform mat4 corvane_MatrixVP;\n"
    "uniform mat4 corvane_ObjectToWorld;\n"
    "uniform vec4 corvane_Time;\n"
    "uniform vec4 corvane_ScreenParams;\n"
    "uniform float corvane_AlphaClip;\n";
// Fixed locations give each program the same vertex layout, so attributes need no lookup per
// program.
const char* kVertexPrelude =
    "#define CORVANE_VERTEX 1\n"
    "layout(location = 0) in vec3 in_Position;\n"
    "layout(location = 1) in vec4 in_Color;\n"
    "layout(location = 2) in vec2 in_UV0;\n"
    "layout(location = 3) in vec2 in_UV1;\n"
    "layout(location = 4) in vec2 in_UV2;\n"
    "layout(location = 5) in vec2 in_UV3;\n";
const char* kFragmentPrelude =
    "#define CORVANE_FRAGMENT 1\n"
    "layout(location = 0) out vec4 out_Color;\n";

// What GL was last told, so that Use can skip calls that would change nothing. In the int fields
// -1 means unknown and equals no real setting. The screen size, time and alpha clip are not GL
// state but values waiting to be uploaded. Code that changes GL state behind this cache has to
// call InvalidateState.
struct GlStateCache {
    unsigned program = 0;
    int blendOn = -1;
    BlendState blend{};
    int cull = -1;
    int depthTest = -1;
    int depthFunc = -1;
    int depthWrite = -1;
    int colorWrite = -1;
    int screenW = 1, screenH = 1;
    float time = 0;
    float alphaClip = 0;
} g_state;

GLenum GlFactor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::SrcColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstColor:
            return GL_DST_COLOR;
        case BlendFactor::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::DstAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
    }
    return GL_ONE;
}
GLenum GlCompare(CompareFunc f) {
    switch (f) {
        case CompareFunc::Always:
            return GL_ALWAYS;
        case CompareFunc::Never:
            return GL_NEVER;
        case CompareFunc::Less:
            return GL_LESS;
        case CompareFunc::LessEqual:
            return GL_LEQUAL;
        case CompareFunc::Equal:
            return GL_EQUAL;
        case CompareFunc::GreaterEqual:
            return GL_GEQUAL;
        case CompareFunc::Greater:
            return GL_GREATER;
        case CompareFunc::NotEqual:
            return GL_NOTEQUAL;
    }
    return GL_ALWAYS;
}

// Returns 0 on failure, with the stage and GL's log in `error` and the shader object already
// deleted. The #line directives in the body make the log's numbers those of the shader's own
// source, not counted from the prelude.
GLuint CompileStage(GLenum type, const std::string& body, const std::string& where, std::string& error) {
    std::string prelude = std::string(kPrelude) + (type == GL_VERTEX_SHADER ? kVertexPrelude : kFragmentPrelude);
    const char* parts[] = {prelude.c_str(), body.c_str()};
    GLuint s = glCreateShader(type);
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = where + (type == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Both are made on first request and dropped by the reset below, after which the next request
// builds them again.
Shared<Shader> g_error;
Shared<Material> g_defaultUI;
StaticReset::Registration resetDefaults{[] {
    g_error.reset();
    g_defaultUI.reset();
    g_state = {};
}};
}  // namespace

// Builds the program once and leaves it in the pass. `failed` makes a broken pass return at once,
// so it is not compiled and logged again at each draw; ReleaseAll clears it for another try. A
// missing context is not a failure and leaves the flag unset.
bool GpuProgram::Compile(Shader& shader, ShaderPass& pass) {
    if (pass.compiled) return true;
    if (pass.failed || !Graphics::hasContext()) return false;
    std::string error, where = shader.name() + " pass " + pass.name;
    GLuint vs = CompileStage(GL_VERTEX_SHADER, pass.vertexSource, where, error);
    // Skipped when the vertex stage failed, so `error` keeps that stage's message.
    GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, pass.fragmentSource, where, error) : 0;
    GLuint prog = 0;
    if (vs && fs) {
        prog = glCreateProgram();
        glAttachShader(prog, vs);
        glAttachShader(prog, fs);
        glLinkProgram(prog);
        GLint ok = 0;
        glGetProgramiv(prog, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(prog, sizeof log, nullptr, log);
            error = where + " (link): " + log;
            glDeleteProgram(prog);
            prog = 0;
        }
    }
    // The stages are needed only for linking. While attached to a live program they are merely
    // marked, and GL frees them together with it.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!prog) {
        pass.failed = true;
        Log::Error("Shader " + error);
        return false;
    }
    pass.program = prog;
    pass.compiled = true;
    pass.uniforms.clear();
    GLint count = 0;
    glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(prog, GLuint(i), sizeof name, &len, &size, &type, name);
        std::string n(name, size_t(len));
        // GL reports an array as "_Weights[0]"; the id is made from "_Weights", the name that
        // setters use. The location is still asked for with the full reported name.
        if (auto b = n.find('['); b != std::string::npos) n.resize(b);
        // The prelude's uniforms are set through the loc fields below, not looked up in materials
        // or globals.
        if (n.rfind("corvane_", 0) == 0 || n.rfind("gl_", 0) == 0) continue;
        ShaderPass::Uniform u{Shader::PropertyToID(n), glGetUniformLocation(prog, name), type, size, -1};
        // Samplers get units 0, 1, 2 and so on in the order GL lists them, fixed for the life of
        // the program. Other types keep -1.
        if (type == GL_SAMPLER_2D) u.unit = unit++;
        pass.uniforms.push_back(u);
    }
    // A uniform the shader does not use is optimised away and has location -1, which Use tests
    // before each upload.
    pass.locMatrixVP = glGetUniformLocation(prog, "corvane_MatrixVP");
    pass.locObjectToWorld = glGetUniformLocation(prog, "corvane_ObjectToWorld");
    pass.locTime = glGetUniformLocation(prog, "corvane_Time");
    pass.locScreen = glGetUniformLocation(prog, "corvane_ScreenParams");
    pass.locAlphaClip = glGetUniformLocation(prog, "corvane_AlphaClip");
    return true;
}

// Returns the passes to their uncompiled state. Without a context the program names are simply
// forgotten.
void GpuProgram::ReleaseAll(Shader& shader) {
    for (auto& p : shader.passes()) {
        if (p.program && Graphics::hasContext()) glDeleteProgram(p.program);
        // GL may give a deleted program's number to a new one; if the cache still held it, Use
        // would skip glUseProgram for the newcomer. The comparison has to come before p.program is
        // cleared.
        if (g_state.program == p.program) g_state.program = 0;
        p.program = 0;
        p.compiled = p.failed = false;
    }
}

// For use after other code has touched GL. The screen size, time and alpha clip are carried over
// because they do not describe GL state.
void GpuProgram::InvalidateState() {
    g_state =
        GlStateCache{0, -1, {}, -1, -1, -1, -1, -1, g_state.screenW, g_state.screenH, g_state.time, g_state.alphaClip};
}
void GpuProgram::SetScreenParams(int width, int height) {
    // At least 1, because Use divides by both sizes.
    g_state.screenW = std::max(1, width);
    g_state.screenH = std::max(1, height);
}
void GpuProgram::SetTime(float seconds) { g_state.time = seconds; }
void GpuProgram::SetAlphaClip(float alpha) { g_state.alphaClip = alpha; }

// Built from text in the program, so it needs no file and can stand in when others fail. It paints
// flat magenta, with both faces drawn.
Shader* GpuProgram::ErrorShader() {
    if (!g_error) {
        static const char* text =
            "@shader Hidden/Error\n@pass\n@cull Off\n@vertex\n"
            "void main() { gl_Position = corvane_MatrixVP * corvane_ObjectToWorld * vec4(in_Position, 1.0); }\n"
            "@fragment\nvoid main() { out_Color = vec4(1.0, 0.0, 1.0, 1.0); }\n";
        g_error = Shader::Parse(text, "Hidden/Error");
    }
    return g_error.get();
}

// Null when the shader cannot be found. That is not remembered here, but Find's cache answers the
// repeated question.
Material* GpuProgram::DefaultUIMaterial() {
    if (!g_defaultUI) {
        auto shader = Shader::Find("UI/Default");
        if (!shader) return nullptr;
        g_defaultUI = Material::Create(shader);
        g_defaultUI->name = "Default UI Material";
    }
    return g_defaultUI.get();
}

// Makes a pass current with its state and uniforms, ready for a draw. A pass that does not compile
// is replaced by the error shader. On false nothing has been bound and no state changed, so the
// caller must not draw.
bool GpuProgram::Use(Shader& shaderIn, int passIndex, const Material* material, Texture* mainTexture,
                     const Matrix4x4& viewProjection, const Matrix4x4& objectToWorld, bool colorWrite) {
    Shader* shader = &shaderIn;
    if (passIndex < 0 || passIndex >= shader->passCount()) {
        Log::Error("Shader " + shader->name() + " has no pass " + std::to_string(passIndex));
        return false;
    }
    ShaderPass* pass = &shader->passes()[size_t(passIndex)];
    if (!Compile(*shader, *pass)) {
        shader = ErrorShader();
        pass = &shader->passes()[0];
        if (!Compile(*shader, *pass)) return false;
    }
    // This comes before the uploads below because glUniform calls write to the program in use.
    if (g_state.program != pass->program) {
        glUseProgram(pass->program);
        g_state.program = pass->program;
    }

    BlendState blend = material && material->blend ? *material->blend : pass->blend;
    CullMode cull = material && material->cull ? *material->cull : pass->cull;
    CompareFunc ztest = material && material->zTest ? *material->zTest : pass->zTest;
    bool zwrite = material && material->zWrite ? *material->zWrite : pass->zWrite;
    // The caller and the pass must both allow colour; neither can turn it on against the other.
    bool cw = colorWrite && pass->colorWrite;

    if (g_state.blendOn != int(blend.enabled)) {
        blend.enabled ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        g_state.blendOn = int(blend.enabled);
    }
    // The factors matter only while blending is on. When it is off they are neither sent nor
    // recorded, so the cache does not claim factors GL never received.
    if (blend.enabled && !(g_state.blend == blend)) {
        glBlendFuncSeparate(GlFactor(blend.src), GlFactor(blend.dst), GlFactor(blend.srcAlpha),
                            GlFactor(blend.dstAlpha));
        g_state.blend = blend;
    }
    if (g_state.cull != int(cull)) {
        if (cull == CullMode::Off)
            glDisable(GL_CULL_FACE);
        else {
            glEnable(GL_CULL_FACE);
            glCullFace(cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
        g_state.cull = int(cull);
    }
    // GL writes depth only while the depth test is enabled. Always with writing on therefore keeps
    // the test on and passes each pixel; only Always without writing can switch it off.
    bool depthTest = !(ztest == CompareFunc::Always && !zwrite);
    if (g_state.depthTest != int(depthTest)) {
        depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        g_state.depthTest = int(depthTest);
    }
    if (depthTest && g_state.depthFunc != int(ztest)) {
        glDepthFunc(GlCompare(ztest));
        g_state.depthFunc = int(ztest);
    }
    if (g_state.depthWrite != int(zwrite)) {
        glDepthMask(zwrite ? GL_TRUE : GL_FALSE);
        g_state.depthWrite = int(zwrite);
    }
    if (g_state.colorWrite != int(cw)) {
        GLboolean c = cw ? GL_TRUE : GL_FALSE;
        glColorMask(c, c, c, c);
        g_state.colorWrite = int(cw);
    }

    if (pass->locMatrixVP >= 0) glUniformMatrix4fv(pass->locMatrixVP, 1, GL_FALSE, viewProjection.data());
    if (pass->locObjectToWorld >= 0) glUniformMatrix4fv(pass->locObjectToWorld, 1, GL_FALSE, objectToWorld.data());
    // The components are t/20, t, 2t and 3t: at 10 seconds a shader sees 0.5, 10, 20 and 30.
    if (pass->locTime >= 0)
        glUniform4f(pass->locTime, g_state.time / 20, g_state.time, g_state.time * 2, g_state.time * 3);
    // The last two are 1 + 1/size, so a shader gets the size of a pixel by subtracting 1: a width
    // of 800 gives 1.00125.
    if (pass->locScreen >= 0)
        glUniform4f(pass->locScreen, float(g_state.screenW), float(g_state.screenH),
                    1.0f + 1.0f / float(g_state.screenW), 1.0f + 1.0f / float(g_state.screenH));
    if (pass->locAlphaClip >= 0) glUniform1f(pass->locAlphaClip, g_state.alphaClip);

    static const int kMainTex = Shader::PropertyToID("_MainTex");
    static const std::string kTexel = "_TexelSize";
    auto& globals = Globals();
    // Each uniform is set at each use, since a program keeps its old values and the last draw may
    // have had another material.
    for (const auto& u : pass->uniforms) {
        const Material::Value* mv = material ? material->Find(u.id) : nullptr;
        const GlobalValue* gv = nullptr;
        // The material's entry comes first; the globals are asked only when it has none for this
        // id.
        if (!mv) {
            auto it = globals.find(u.id);
            if (it != globals.end()) gv = &it->second;
        }
        const ShaderPropertyInfo* info = shader->FindProperty(u.id);
        if (u.type == GL_SAMPLER_2D) {
            Texture* tex = nullptr;
            // The texture handed in for this draw beats the material's own _MainTex, so one
            // material can serve draws with different textures.
            if (u.id == kMainTex && mainTexture)
                tex = mainTexture;
            else if (mv && mv->texture)
                tex = mv->texture.get();
            else if (gv && gv->texture)
                tex = gv->texture.get();
            if (!tex) {
                // The conditional makes a temporary string, which the const reference keeps alive
                // to the end of the block.
                const std::string& d = info ? info->defaultTexture : std::string("white");
                tex = (d == "black" ? Texture::Black() : d == "clear" ? Texture::Clear() : Texture::White()).get();
            }
            // Chosen first because glBindTexture acts on the active unit.
            glActiveTexture(GLenum(GL_TEXTURE0 + u.unit));
            glBindTexture(GL_TEXTURE_2D, tex->Bind());
            glUniform1i(u.location, u.unit);
            continue;
        }
        if (u.type == GL_FLOAT_MAT4) {
            Matrix4x4 m = mv ? mv->matrix : gv ? gv->matrix : Matrix4x4();
            glUniformMatrix4fv(u.location, 1, GL_FALSE, m.data());
            continue;
        }
        if (u.type == GL_FLOAT && u.arraySize > 1) {
            const std::vector<float>* arr = mv ? &mv->array : gv ? &gv->array : nullptr;
            // The whole array is sent, padded with zeros: three values for eight elements give
            // those three and five zeros, so nothing remains from an earlier, longer set. Surplus
            // values are dropped.
            std::vector<float> buf(size_t(u.arraySize), 0.0f);
            if (arr) std::copy_n(arr->begin(), std::min(arr->size(), buf.size()), buf.begin());
            glUniform1fv(u.location, u.arraySize, buf.data());
            continue;
        }
        Vector4 v;
        bool have = true;
        if (mv)
            v = mv->vector;
        else if (gv)
            v = gv->vector;
        else if (info)
            v = info->defaultValue;
        else
            have = false;
        // Reached only when no material value, global or declared property exists under the full
        // name, so a size set explicitly wins over the derived one.
        if (!have) {
            // `<texture>_TexelSize` follows its texture.
            const std::string& n = Shader::IDToName(u.id);
            if (n.size() > kTexel.size() && n.compare(n.size() - kTexel.size(), kTexel.size(), kTexel) == 0) {
                int texId = Shader::PropertyToID(std::string_view(n).substr(0, n.size() - kTexel.size()));
                Texture* tex = nullptr;
                // The same texture override as for the sampler, so the size matches what is really
                // bound for _MainTex.
                if (texId == kMainTex && mainTexture)
                    tex = mainTexture;
                else if (material) {
                    if (auto* tv = material->Find(texId); tv && tv->texture) tex = tv->texture.get();
                }
                if (!tex) {
                    auto it = globals.find(texId);
                    if (it != globals.end() && it->second.texture) tex = it->second.texture.get();
                }
                if (tex) v = tex->texelSize();
            }
        }
        switch (u.type) {
            case GL_FLOAT:
                glUniform1f(u.location, v.x);
                break;
            case GL_FLOAT_VEC2:
                glUniform2f(u.location, v.x, v.y);
                break;
            case GL_FLOAT_VEC3:
                glUniform3f(u.location, v.x, v.y, v.z);
                break;
            case GL_FLOAT_VEC4:
                glUniform4f(u.location, v.x, v.y, v.z, v.w);
                break;
            case GL_INT:
            case GL_BOOL:
                // Integers and booleans are stored as floats like other numbers and cut towards
                // zero: 2.9 arrives as 2.
                glUniform1i(u.location, int(v.x));
                break;
            default:
                break;
        }
    }
    // Leaves unit 0 active, so that a later glBindTexture that names no unit does not replace one
    // of the other samplers' textures.
    glActiveTexture(GL_TEXTURE0);
    return true;
}

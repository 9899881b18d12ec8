/*
 * Keeps the registered draw sources and cameras and turns them into GL frames. RenderFrame renders
 * the enabled cameras by depth through RenderCamera and then the overlay sources; both passes fill
 * one shared DrawList, hand it to Batcher and clear it. DrawTexture and DrawMesh draw at once
 * instead, with a list of their own, the top of the matrix stack and the active target's full
 * viewport. Drawing needs a context, so these calls return early until SetContext has reported
 * one. Code that touches GL directly invalidates GpuProgram's cached state or puts back what it
 * changed.
 */
#include "engine/render/Graphics.h"

#include <GLES3/gl3.h>

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/GpuProgram.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {
// State shared by the functions here. Sources and cameras are plain pointers that are not owned,
// so each must unregister before it dies.
struct GraphicsState {
    bool dirty = true;
    bool context = false;
    std::vector<DrawSource*> sources;
    std::vector<Camera*> cameras;
    Shared<RenderTarget> screen;
    std::vector<Matrix4x4> matrices;
    int drawCalls = 0;
    double glMs = 0;
    int frames = 0;
    uint64_t vertices = 0;
};
// Never destroyed: renderers left in scenes at exit still unregister from it.
GraphicsState& G() {
    static auto* g = new GraphicsState;
    return *g;
}
// Clears the matrix stack and counters and asks for a new frame. Sources and cameras stay
// registered, since their owners take them out themselves.
StaticReset::Registration reset{[] {
    auto& g = G();
    g.dirty = true;
    g.matrices.clear();
    g.drawCalls = 0;
    g.frames = 0;
    g.vertices = 0;
}};

// What lets the driver drop deleted storage: a program without textures and an empty vertex array.
struct LetGo {
    GLuint program = 0, vao = 0;
    bool failed = false;
};
LetGo& L() {
    static LetGo l;
    return l;
}
// With `deleteObjects` the GL objects are deleted as well, which needs the context that made them.
// Without it only the names are dropped, because in a new context the same numbers could belong to
// other objects. Either way `failed` is cleared, so the program may be tried again.
void ForgetLetGo(bool deleteObjects) {
    auto& l = L();
    if (deleteObjects && G().context) {
        if (l.program) glDeleteProgram(l.program);
        if (l.vao) glDeleteVertexArrays(1, &l.vao);
    }
    l = {};
}
bool MakeLetGo() {
    auto& l = L();
    // Built on first need. A failed link is remembered, so that later calls do not compile again
    // each time.
    if (l.program || l.failed) return l.program != 0;
    static const char* vs = "#version 300 es\nvoid main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }\n";
    static const char* fs = "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = vec4(0.0); }\n";
    GLuint shaders[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
    glShaderSource(shaders[0], 1, &vs, nullptr);
    glShaderSource(shaders[1], 1, &fs, nullptr);
    GLuint program = glCreateProgram();
    for (GLuint s : shaders) {
        glCompileShader(s);
        glAttachShader(program, s);
    }
    glLinkProgram(program);
    // A shader attached to a program is only marked for deletion here; GL frees it together with
    // the program.
    for (GLuint s : shaders) glDeleteShader(s);
    GLint linked = GL_FALSE;
    // Compile results need no check of their own, as a shader that did not compile makes the link
    // fail.
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(program);
        l.failed = true;
        return false;
    }
    l.program = program;
    glGenVertexArrays(1, &l.vao);
    return true;
}

// The one list for camera and overlay passes. A source must not render another camera from inside
// Draw, since that would clear the list being filled.
DrawList& FrameList() {
    static DrawList list;
    return list;
}

// Maps pixels to clip space, x from 0 to w and y from 0 to h. With `yDown`, bottom and top are
// swapped, so y = 0 lies at the top edge.
Matrix4x4 PixelMatrix(float w, float h, bool yDown) {
    Matrix4x4 ortho = yDown ? Matrix4x4::Ortho(0, w, h, 0, -10000, 10000) : Matrix4x4::Ortho(0, w, 0, h, -10000, 10000);
    return ortho * Matrix4x4::Scale({1, 1, -1});
}

// Makes the screen current. When a screen target is set, its size replaces the values passed in,
// so callers must go on with the updated `w` and `h`.
void BindScreen(int& w, int& h) {
    RenderTarget::SetActive(nullptr);
    auto& s = G().screen;
    if (s) {
        w = s->width();
        h = s->height();
    }
    glViewport(0, 0, w, h);
}

// glClear ignores the viewport but obeys the scissor, which is why the rectangle is set there. The
// stencil is cleared along with the depth.
void ClearViewport(const Rect& vp, bool color, bool depth, const Color& c) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(int(vp.x), int(vp.y), int(vp.width), int(vp.height));
    GLbitfield bits = 0;
    if (color) {
        // glClear also obeys the write masks, so a mask left off by an earlier draw would keep the
        // old contents. The depth and stencil masks below are opened for the same reason.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(c.r, c.g, c.b, c.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glClearDepthf(1);
        glClearStencil(0);
        bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    if (bits) glClear(bits);
    glDisable(GL_SCISSOR_TEST);
    // The masks and scissor were changed behind the cache's back; without this a later draw could
    // skip a state it needs.
    GpuProgram::InvalidateState();
}
}  // namespace

// Takes the source out of the registry, which would otherwise keep a dangling pointer. The
// `registered_` flag makes repeated calls harmless and keeps a source from being listed, and so
// drawn, twice.
DrawSource::~DrawSource() { UnregisterDrawSource(); }
void DrawSource::RegisterDrawSource() {
    if (registered_) return;
    Graphics::Register(this);
    registered_ = true;
}
void DrawSource::UnregisterDrawSource() {
    if (!registered_) return;
    Graphics::Unregister(this);
    registered_ = false;
}

void Graphics::Register(DrawSource* s) {
    G().sources.push_back(s);
    SetDirty();
}
void Graphics::Unregister(DrawSource* s) {
    std::erase(G().sources, s);
    SetDirty();
}
const std::vector<DrawSource*>& Graphics::sources() { return G().sources; }

void Graphics::RegisterCamera(Camera* c) {
    if (std::find(G().cameras.begin(), G().cameras.end(), c) == G().cameras.end()) G().cameras.push_back(c);
    SetDirty();
}
void Graphics::UnregisterCamera(Camera* c) {
    std::erase(G().cameras, c);
    SetDirty();
}
const std::vector<Camera*>& Graphics::cameras() { return G().cameras; }

// With a custom axis, transparent depth is the distance along that axis instead of the view. For a
// camera at the origin and the axis (0, 1, 0), the point (5, 3, 9) gets depth 3, so higher things
// are drawn first. Opaque queues keep the ordinary depth.
float DrawContext::DepthOf(Vector3 worldPoint, int queue) const {
    if (sortAlongAxis && RenderQueue::IsTransparent(queue))
        return Vector3::Dot(worldPoint - cameraPosition, transparencySortAxis);
    return DepthOf(worldPoint);
}

void Graphics::SetDirty() { G().dirty = true; }
bool Graphics::isDirty() { return G().dirty; }
bool Graphics::hasContext() { return G().context; }
void Graphics::SetContext(bool present) {
    ForgetLetGo(false);  // a new context has none of the old one's objects
    G().context = present;
    GpuProgram::InvalidateState();
}

const Shared<RenderTarget>& Graphics::screenTarget() { return G().screen; }
void Graphics::SetScreenTarget(Shared<RenderTarget> target) {
    G().screen = std::move(target);
    SetDirty();
}

int Graphics::drawCalls() { return G().drawCalls; }
double Graphics::glMillisecondsLastFrame() { return G().glMs; }
void Graphics::SetGlTimed(bool timed) { Batcher::SetTimed(timed); }
int Graphics::framesDrawn() { return G().frames; }
uint64_t Graphics::verticesLastFrame() { return G().vertices; }

// Gives up GPU objects and the screen target while the context can still delete them. The
// `context` flag itself is left alone; SetContext changes it.
void Graphics::Reset() {
    ForgetLetGo(true);
    Batcher::ReleaseGpu();
    Texture::ReleaseAllGpu();
    Mesh::ReleaseAllGpu();
    RenderTarget::SetActive(nullptr);
    G().screen.reset();
    G().matrices.clear();
    GpuProgram::InvalidateState();
    SetDirty();
}

void GpuProgram::LetGoOfDeletedStorage(size_t bytes) {
    // Small storage is not worth a draw.
    constexpr size_t kLarge = size_t(1) << 20;
    // The limit is inclusive: a 512 by 512 texture at 4 bytes a pixel is exactly 1048576 bytes and
    // goes on. The cheap tests come first, so the program is built only when it is wanted and a
    // context exists.
    if (bytes < kLarge || !Graphics::hasContext() || !MakeLetGo()) return;
    // An incomplete target draws nothing, and would leave an error behind.
    if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return;
    // Program and vertex array are bound without telling GpuProgram, so both are read here and
    // restored at the end to keep its cache true.
    GLint program = 0, vao = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glUseProgram(L().program);
    glBindVertexArray(L().vao);
    // Three vertices at one point: a triangle of no area, which no pixel is drawn for.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The frame's queued work holds what it drew until it is sent.
    glFlush();
    glBindVertexArray(GLuint(vao));
    glUseProgram(GLuint(program));
}

void Graphics::RenderCamera(Camera& camera, int screenWidth, int screenHeight) {
    if (!hasContext()) return;
    // Runs before the target is bound and the shared list is taken, so what a listener does to
    // either is not lost in the middle of this camera's pass.
    SceneManager::instance().SendBeforeRender(camera);
    // Holds a reference, so the previous target lives until it is made active again at the end.
    Shared<RenderTarget> previous = RenderTarget::active();
    int w = screenWidth, h = screenHeight;
    if (camera.targetTexture) {
        RenderTarget::SetActive(camera.targetTexture);
    } else {
        BindScreen(w, h);
    }
    Rect vp = camera.pixelRect();
    glViewport(int(vp.x), int(vp.y), int(vp.width), int(vp.height));
    GpuProgram::SetScreenParams(int(vp.width), int(vp.height));
    if (camera.clearFlags != CameraClear::Nothing)
        ClearViewport(vp, camera.clearFlags == CameraClear::Color, true, camera.backgroundColor);

    DrawList& list = FrameList();
    list.Clear();
    DrawContext ctx;
    ctx.camera = &camera;
    ctx.viewProjection = camera.viewProjectionMatrix();
    ctx.cameraPosition = camera.transform().position();
    ctx.cameraForward = camera.transform().forward();
    // A zero axis has no direction to normalize, so the camera then sorts by ordinary depth.
    if (camera.transparencySortMode == TransparencySortMode::CustomAxis &&
        camera.transparencySortAxis.sqrMagnitude() > 0) {
        ctx.sortAlongAxis = true;
        ctx.transparencySortAxis = camera.transparencySortAxis.normalized();
    }
    ctx.pixelWidth = int(vp.width);
    ctx.pixelHeight = int(vp.height);
    ctx.list = &list;
    auto sources = G().sources;  // a source may register others while drawing
    for (DrawSource* s : sources) {
        bool wanted = false;
        switch (s->drawSpace()) {
            case DrawSource::Space::World:
                // Layer 5 is drawn when bit 5 of the mask (value 32) is set. The `& 31` keeps the
                // shift within 32 bits.
                wanted = (camera.cullingMask >> (s->drawLayer() & 31)) & 1u;
                break;
            case DrawSource::Space::Camera:
                wanted = s->drawCamera() == &camera;
                break;
            case DrawSource::Space::Overlay:
                break;
        }
        if (wanted) Guarded("Draw", [&] { s->Draw(ctx); });
        // Runs after every source, drawn or not, so that a group left open cannot take in the next
        // source's runs.
        list.EndGroup();
    }
    // Adds up, because several cameras and the overlay share the frame's count; RenderFrame sets
    // it to zero first.
    G().vertices += list.vertices().size();
    Batcher::Execute(list, ctx.viewProjection, vp);
    list.Clear();
    RenderTarget::SetActive(previous);
}

void Graphics::RenderFrame(int screenWidth, int screenHeight) {
    auto& g = G();
    g.dirty = false;
    if (!hasContext()) return;
    Batcher::ResetCounters();
    g.vertices = 0;
    GpuProgram::InvalidateState();
    GpuProgram::SetTime(float(Time::time()));
    glFrontFace(GL_CW);  // cameras look along +z: clockwise as seen is the front

    int w = screenWidth, h = screenHeight;
    BindScreen(w, h);
    // A copy, so filtering and sorting leave the registration order alone. The sort is stable:
    // depths 0, -1, 0 draw as second, first, third.
    auto cameras = g.cameras;
    std::erase_if(cameras, [](Camera* c) { return !c->isActiveAndEnabled(); });
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    Rect full(0, 0, float(w), float(h));
    // What no camera clears would keep the last frame: start from black unless the first
    // camera on the screen clears all of it.
    auto first = std::find_if(cameras.begin(), cameras.end(), [](Camera* c) { return !c->targetTexture; });
    // Cameras with a target texture were skipped above, as they never touch the screen. The
    // rectangle must equal the full one exactly; a camera on half of the screen still gets the
    // black clear.
    bool covered =
        first != cameras.end() && (*first)->clearFlags == CameraClear::Color && (*first)->pixelRect() == full;
    if (!covered) ClearViewport(full, true, true, Color(0, 0, 0, 1));
    for (Camera* c : cameras) Guarded("Camera", [&] { RenderCamera(*c, w, h); });
    BindScreen(w, h);
    // The overlay draws over everything, with a depth and stencil of its own.
    ClearViewport(full, false, true, Color(0, 0, 0, 1));

    DrawList& list = FrameList();
    list.Clear();
    DrawContext ctx;
    ctx.viewProjection = PixelMatrix(float(w), float(h), false);
    // Matches the near end of the depth range in PixelMatrix, so overlay geometry at z = 0 is
    // 10000 away from it.
    ctx.cameraPosition = {0, 0, -10000};
    ctx.pixelWidth = w;
    ctx.pixelHeight = h;
    ctx.list = &list;
    // Sources are gathered before any is drawn, so one that registers another while drawing does
    // not disturb the walk over the registry. Equal orders keep their registration order.
    std::vector<DrawSource*> overlay;
    for (DrawSource* s : g.sources)
        if (s->drawSpace() == DrawSource::Space::Overlay) overlay.push_back(s);
    std::stable_sort(overlay.begin(), overlay.end(),
                     [](DrawSource* a, DrawSource* b) { return a->drawOrder() < b->drawOrder(); });
    GpuProgram::SetScreenParams(w, h);
    for (DrawSource* s : overlay) {
        Guarded("Draw", [&] { s->Draw(ctx); });
        list.EndGroup();
    }
    g.vertices += list.vertices().size();
    Batcher::Execute(list, ctx.viewProjection, full);
    list.Clear();
    g.drawCalls = Batcher::drawCalls();
    g.glMs = Batcher::glMilliseconds();
    ++g.frames;
    RenderTarget::TrimPool();
    // Cleared again because drawing may set it, as DrawTexture and DrawMesh do at their end;
    // otherwise a frame that blits would ask for another one without end.
    g.dirty = false;
}

bool Graphics::Screenshot(const std::string& path) {
    auto& s = G().screen;
    if (!hasContext() || !s) {
        Log::Error("Cannot take a screenshot: nothing has been drawn");
        return false;
    }
    return s->SavePNG(path);
}

void Graphics::PushPixelMatrix(int width, int height, bool yDown) {
    // A size of 0 or less becomes 1, which keeps the projection from dividing by zero.
    G().matrices.push_back(PixelMatrix(float(std::max(1, width)), float(std::max(1, height)), yDown));
}
void Graphics::PushMatrix(const Matrix4x4& viewProjection) { G().matrices.push_back(viewProjection); }
// Popping an empty stack does nothing.
void Graphics::PopMatrix() {
    if (!G().matrices.empty()) G().matrices.pop_back();
}

namespace {
Matrix4x4 CurrentMatrix() { return G().matrices.empty() ? Matrix4x4() : G().matrices.back(); }
// The active target's size comes first, then the screen target's. With neither, a 1 by 1 rectangle
// stands in, so the size is never zero.
Rect ActiveViewport() {
    auto& t = RenderTarget::active();
    if (t) return {0, 0, float(t->width()), float(t->height())};
    if (auto& s = G().screen) return {0, 0, float(s->width()), float(s->height())};
    return {0, 0, 1, 1};
}
Material* BlitMaterial() {
    static Shared<Material> m;
    static StaticReset::Registration r{[] { m.reset(); }};
    // Made on first use and dropped on a static reset. A missing shader is not remembered, so the
    // next call looks for it again.
    if (!m) {
        auto shader = Shader::Find("Hidden/BlitCopy");
        if (!shader) return nullptr;
        m = Material::Create(shader);
    }
    return m.get();
}
}  // namespace

void Graphics::DrawTexture(const Rect& rect, const Shared<Texture>& texture, Material* material, int pass) {
    if (!hasContext()) return;
    Material* m = material ? material : BlitMaterial();
    if (!m) return;
    // A list of its own, so that a call made while a pass is filling the shared list leaves that
    // one alone. It is drawn before returning, so texture and material need to live only for the
    // call.
    DrawList list;
    DrawState st;
    st.material = m;
    // A null texture leaves the material's own `_MainTex` in place.
    st.texture = texture.get();
    st.pass = pass;
    list.BeginGroup(0, 0, 0);
    DrawVertex* v = list.AddQuads(st, 1);
    Color32 white(255, 255, 255, 255);
    // Corners go bottom-left, top-left, top-right, bottom-right, as AddQuads expects. Texture v =
    // 0 sits at yMin, which a `yDown` matrix puts at the top.
    v[0] = {{rect.xMin(), rect.yMin(), 0}, white, {0, 0}};
    v[1] = {{rect.xMin(), rect.yMax(), 0}, white, {0, 1}};
    v[2] = {{rect.xMax(), rect.yMax(), 0}, white, {1, 1}};
    v[3] = {{rect.xMax(), rect.yMin(), 0}, white, {1, 0}};
    list.EndGroup();
    Rect vp = ActiveViewport();
    glViewport(int(vp.x), int(vp.y), int(vp.width), int(vp.height));
    // Set here as well as in RenderFrame, because this may run outside a frame.
    glFrontFace(GL_CW);
    GpuProgram::InvalidateState();
    Batcher::Execute(list, CurrentMatrix(), vp);
    SetDirty();
}

void Graphics::DrawMesh(Mesh& mesh, const Matrix4x4& localToWorld, Material& material, int submesh, int pass) {
    if (!hasContext()) return;
    DrawList list;
    DrawState st;
    st.material = &material;
    st.pass = pass;
    // The list holds a single group, so its queue and depth have nothing to be sorted against.
    list.BeginGroup(material.renderQueue(), 0, 0);
    list.AddMesh(st, mesh, localToWorld, submesh);
    list.EndGroup();
    Rect vp = ActiveViewport();
    glViewport(int(vp.x), int(vp.y), int(vp.width), int(vp.height));
    glFrontFace(GL_CW);
    GpuProgram::InvalidateState();
    Batcher::Execute(list, CurrentMatrix(), vp);
    SetDirty();
}

void Graphics::Clear(bool clearDepth, bool clearColor, const Color& color) {
    if (!hasContext()) return;
    // Covers the whole active target, whatever viewport is set. `clearDepth` resets the stencil
    // too, and with both flags false nothing is cleared.
    ClearViewport(ActiveViewport(), clearColor, clearDepth, color);
}

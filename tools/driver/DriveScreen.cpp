#include "DriveScreen.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/input/PointerDispatcher.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Selectable.h"

namespace {

std::vector<Node*> Roots() {
    std::vector<Node*> out;
    auto& sm = SceneManager::instance();
    for (size_t i = 0; i < sm.sceneCount(); ++i)
        for (auto* n : sm.GetSceneAt(i).rootNodes()) out.push_back(n);
    return out;
}

void Walk(Node* n, std::vector<Node*>& out) {
    if (!n->activeInHierarchy()) return;
    out.push_back(n);
    n->ForEachChild([&out](Node& c) { Walk(&c, out); });
}

bool ToScreen(RectTransform& rt, int height, ScreenBox& box) {
    auto corners = rt.GetWorldCorners();
    Canvas* canvas = rt.canvas();
    if (!canvas) return false;
    canvas = canvas->rootCanvas();
    const Camera* camera = nullptr;
    if (canvas->renderMode() != CanvasRenderMode::ScreenSpaceOverlay)
        camera = canvas->worldCamera ? canvas->worldCamera.get() : Camera::main();
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (auto& c : corners) {
        Vector3 p = camera ? camera->WorldToScreenPoint(c) : c;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    if (!std::isfinite(minX) || !std::isfinite(maxY)) return false;
    box = {minX, static_cast<float>(height) - maxY, maxX - minX, maxY - minY};
    return true;
}

/// The part of `box` inside `clip`; false when nothing is left.
bool ClipTo(ScreenBox& box, const ScreenBox& clip) {
    float x0 = std::max(box.x, clip.x), y0 = std::max(box.y, clip.y);
    float x1 = std::min(box.x + box.width, clip.x + clip.width),
          y1 = std::min(box.y + box.height, clip.y + clip.height);
    if (x1 - x0 <= 0.5f || y1 - y0 <= 0.5f) return false;
    box = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

/// The nodes above the one looked at, root first, each asked once per read whether it clips
/// what lies under it: a read looks at many nodes under the same few masks.
class Ancestors {
  public:
    explicit Ancestors(int height) : height_(height) {}
    /// Every node above `n`.
    static Ancestors Of(const Node& n, int height) {
        Ancestors out(height);
        for (Node* up = n.parent(); up; up = up->parent()) out.Push(up);
        std::reverse(out.ups_.begin(), out.ups_.end());
        return out;
    }
    void Push(Node* n) { ups_.push_back({n}); }
    void Pop() { ups_.pop_back(); }

    /// Clips `box` by every mask above, nearest first; false when one leaves nothing or cannot be placed.
    bool Clip(ScreenBox& box) {
        for (size_t i = ups_.size(); i-- > 0;) {
            Up& up = ups_[i];
            if (up.clips == Clips::Unknown) Resolve(up);
            if (up.clips == Clips::No) continue;
            if (up.clips == Clips::Unplaced || !ClipTo(box, up.clip)) return false;
        }
        return true;
    }

  private:
    enum class Clips { Unknown, No, Yes, Unplaced };
    struct Up {
        Node* node;
        Clips clips = Clips::Unknown;
        ScreenBox clip;
    };
    void Resolve(Up& up) const {
        auto* mask = up.node->GetComponent<Mask>();
        auto* rectMask = up.node->GetComponent<RectMask>();
        if (!(mask && mask->isActiveAndEnabled()) && !(rectMask && rectMask->isActiveAndEnabled())) {
            up.clips = Clips::No;
            return;
        }
        auto* upRect = up.node->transformAs<RectTransform>();
        up.clips = upRect && ToScreen(*upRect, height_, up.clip) ? Clips::Yes : Clips::Unplaced;
    }

    int height_;
    std::vector<Up> ups_;
};

/// Shown, not transparent, with some area inside the window and inside every mask above it.
bool Visible(Node& n, int width, int height, ScreenBox& box, Ancestors& ups) {
    if (!n.activeInHierarchy()) return false;
    auto* rt = n.transformAs<RectTransform>();
    if (!rt || !ToScreen(*rt, height, box)) return false;
    if (!ClipTo(box, {0, 0, static_cast<float>(width), static_cast<float>(height)})) return false;
    if (!ups.Clip(box)) return false;
    if (CanvasGroup::EffectiveAlpha(&n) <= 0.01f) return false;
    if (auto* g = n.GetComponent<Graphic>()) {
        if (!g->isActiveAndEnabled() || g->color().a * g->tint().a <= 0.01f) return false;
    }
    return true;
}

bool IsRelated(Node* a, Node* b) {
    for (Node* n = a; n; n = n->parent())
        if (n == b) return true;
    for (Node* n = b; n; n = n->parent())
        if (n == a) return true;
    return false;
}

/// Where a graphic stands in the drawing: its root canvas's order, then its depth in it.
std::pair<int, int> DrawPlace(const Graphic& g) {
    Canvas* c = g.canvas();
    return {c ? c->rootCanvas()->renderOrder() : 0, g.depth()};
}

/// The last drawn graphic of a node and its subtree.
void TopDrawPlace(Node& n, std::optional<std::pair<int, int>>& top) {
    if (!n.activeInHierarchy()) return;
    if (auto* g = n.GetComponent<Graphic>(); g && g->isActiveAndEnabled()) {
        auto place = DrawPlace(*g);
        if (!top || place > *top) top = place;
    }
    n.ForEachChild([&top](Node& c) { TopDrawPlace(c, top); });
}

/// The node hit at the centre of the box when it is drawn over the node and is not part of it.
Node* CoveredBy(Node& n, const ScreenBox& box, int height) {
    Vector2 p{box.centerX(), static_cast<float>(height) - box.centerY()};
    auto hit = PointerDispatcher::RaycastTop(p);
    if (!hit.isValid()) return nullptr;
    Node* top = hit.node.get();
    if (IsRelated(top, &n)) return nullptr;
    // What lies under the node (the panel a text sits on, the face of its button) covers nothing.
    auto* g = dynamic_cast<Graphic*>(hit.source.get());
    std::optional<std::pair<int, int>> mine;
    TopDrawPlace(n, mine);
    if (g && mine && DrawPlace(*g) < *mine) return nullptr;
    return top;
}

std::string PlainText(const Label& label) {
    const std::string& s = label.text();
    if (!label.richText()) return s;
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<') {
            auto close = s.find('>', i);
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

bool IsSystemClass(const std::string& name) {
    return name.rfind("Kivo", 0) == 0 || name.rfind("Tavo", 0) == 0 || name.rfind("Corvane", 0) == 0;
}

}  // namespace

namespace {
struct Reader {
    int width, height;
    bool buttonsOnly;
    ScreenReport& out;
    Ancestors ups;

    void Look(Node& n) {
        if (!buttonsOnly)
            n.ForEachComponent([&](Component& c) {
                const auto& type = c.typeInfo().name();
                if (IsSystemClass(type) && std::find(out.views.begin(), out.views.end(), type) == out.views.end())
                    out.views.push_back(type);
            });
        // Only texts and controls are reported; the visibility test is the dear part.
        auto* label = buttonsOnly ? nullptr : n.GetComponent<Label>();
        auto* control = n.GetComponent<Selectable>();
        if (control && !control->isActiveAndEnabled()) control = nullptr;
        ScreenBox box;
        if ((!label && !control) || !Visible(n, width, height, box, ups)) return;
        if (label) out.texts.push_back({n.name(), PlainText(*label), box, true, &n});
        if (control) {
            std::string text;
            if (auto* inner = n.GetComponentInChildren<Label>()) text = PlainText(*inner);
            out.buttons.push_back({n.name(), text, box, control->IsInteractable(), &n});
        }
    }
    /// Active nodes in hierarchy order, each looked at as it is reached.
    void Walk(Node& n) {
        if (!n.activeInHierarchy()) return;
        Look(n);
        ups.Push(&n);
        n.ForEachChild([this](Node& c) { Walk(c); });
        ups.Pop();
    }
};
}  // namespace

ScreenReport ReadScreen(int width, int height, bool buttonsOnly) {
    ScreenReport out;
    // In draw order: canvases bottom first, each in hierarchy order.
    for (auto* canvas : Canvas::AllCanvases())
        if (canvas->isRootCanvas()) {
            Reader reader{width, height, buttonsOnly, out, Ancestors::Of(canvas->node(), height)};
            reader.Walk(canvas->node());
        }
    return out;
}

bool FindOnScreen(const std::string& nameOrText, bool isText, int width, int height, ScreenBox& box,
                  std::string& error) {
    std::vector<Node*> candidates;
    if (isText) {
        for (auto& t : ReadScreen(width, height).texts)
            if (t.text == nameOrText) candidates.push_back(t.target);
    } else {
        for (auto* root : Roots()) {
            std::vector<Node*> all;
            Walk(root, all);
            for (auto* n : all)
                if (n->name() == nameOrText) candidates.push_back(n);
        }
    }
    const char* what = isText ? "visible text" : "node";
    if (candidates.empty()) {
        error = std::string("no ") + what + " '" + nameOrText + "' is shown";
        return false;
    }
    // A control goes before a picture or holder of the same name, as `ui` lists only controls: a
    // highlight drawn later elsewhere (the user's row on the race strip under a lost game's results)
    // must not take the tap meant for the button. Among each, the last drawn is on top: try from there.
    auto isControl = [](Node& n) {
        auto* control = n.GetComponent<Selectable>();
        return control && control->isActiveAndEnabled();
    };
    std::stable_partition(candidates.begin(), candidates.end(), [&](Node* n) { return !isControl(*n); });
    std::string reason;
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        ScreenBox b;
        Ancestors ups = Ancestors::Of(**it, height);
        if (!Visible(**it, width, height, b, ups)) {
            reason = std::string("the ") + what + " '" + nameOrText + "' is hidden";
            continue;
        }
        if (Node* over = CoveredBy(**it, b, height)) {
            reason = std::string("the ") + what + " '" + nameOrText + "' is covered by '" + over->name() + "'";
            continue;
        }
        box = b;
        return true;
    }
    error = reason;
    return false;
}

bool IsCovered(const ScreenItem& item, int height) { return item.target && CoveredBy(*item.target, item.box, height); }

size_t LiveNodeCount() { return SceneManager::instance().nodeCount(); }

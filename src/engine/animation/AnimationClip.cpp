/*
 * Samples keyframed clips into a node tree and runs their timed events. A clip holds only data;
 * AnimationBinding resolves each track's path, class and field to a property index once per root,
 * then reads and writes by that index. Sample goes from the clip through TracksOf and Resolve to
 * Write or WriteText. FireEvents is separate and needs the clip's own root, not a binding. Indices
 * belong to one binding and last until its Clear.
 */
#include "engine/animation/AnimationClip.h"

#include <cstring>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeInfo.h"

REFLECT_STRUCT(AnimationTrack) {
    r.Field("path", &AnimationTrack::path);
    r.Field("type", &AnimationTrack::type);
    r.Field("field", &AnimationTrack::field);
    // The curve is registered in its text form, so loading goes through AnimationCurve::Parse.
    r.Property("curve", &AnimationTrack::curveText, &AnimationTrack::setCurveText);
}

REFLECT_STRUCT(AnimationReferenceKey) {
    r.Field("time", &AnimationReferenceKey::time);
    r.Field("value", &AnimationReferenceKey::value);
}

REFLECT_STRUCT(AnimationReferenceTrack) {
    r.Field("path", &AnimationReferenceTrack::path);
    r.Field("type", &AnimationReferenceTrack::type);
    r.Field("field", &AnimationReferenceTrack::field);
    r.Field("keys", &AnimationReferenceTrack::keys);
}

REFLECT_STRUCT(AnimationEvent) {
    r.Field("time", &AnimationEvent::time);
    r.Field("function", &AnimationEvent::function);
    r.Field("stringParameter", &AnimationEvent::stringParameter);
    r.Field("floatParameter", &AnimationEvent::floatParameter);
    r.Field("intParameter", &AnimationEvent::intParameter);
}

REFLECT(AnimationClip) {
    r.Field("tracks", &AnimationClip::tracks);
    r.Field("referenceTracks", &AnimationClip::referenceTracks);
    r.Field("events", &AnimationClip::events);
    r.Field("wrapMode", &AnimationClip::wrapMode);
    r.Field("frameRate", &AnimationClip::frameRate);
    // Reading this gives the derived length when none was set, while writing it fixes the length
    // from then on.
    r.Property("length", &AnimationClip::length, &AnimationClip::setLength);
}

AnimationClip::AnimationClip() = default;
AnimationClip::~AnimationClip() = default;

float AnimationClip::length() const {
    // Negative means not set, so an explicit 0 counts as a length. Otherwise the end is worked out
    // on each call and follows edits: curves ending at 1.2, a reference key at 1.5 and an event at
    // 2 give 2, and an empty clip gives 0.
    if (length_ >= 0) return length_;
    float end = 0;
    for (const auto& t : tracks) end = std::max(end, t.curve.endTime());
    for (const auto& t : referenceTracks)
        for (const auto& k : t.keys) end = std::max(end, k.time);
    for (const auto& e : events) end = std::max(end, e.time);
    return end;
}

void AnimationClip::AddTrack(std::string path, std::string type, std::string field, AnimationCurve curve) {
    tracks.push_back({std::move(path), std::move(type), std::move(field), std::move(curve)});
}

void AnimationClip::AddEvent(AnimationEvent e) {
    // Inserts after events of equal time, so those run in the order they were added. The search
    // needs the list to be sorted already.
    auto at = std::upper_bound(events.begin(), events.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events.insert(at, std::move(e));
}

void AnimationClip::SortEvents() {
    // Stable, so events at the same time keep their listed order.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

bool AnimationClip::Animates(const std::string& path, const std::string& type, const std::string& field) const {
    // Compares the names exactly: a track of "localPosition.x" does not count as animating
    // "localPosition".
    for (const auto& t : tracks)
        if (t.path == path && t.type == type && t.field == field) return true;
    return false;
}

// For a length of 2, time 2.5 becomes 0.5 under Loop, 1.5 under PingPong and 2 under the other
// modes.
float AnimationClip::WrapTime(float time, float length, AnimationWrapMode mode) {
    if (length <= 0) return 0;
    switch (mode) {
        case AnimationWrapMode::Loop:
            return Mathf::Repeat(time, length);
        case AnimationWrapMode::PingPong:
            return Mathf::PingPong(time, length);
        default:
            return Mathf::Clamp(time, 0.0f, length);
    }
}

void AnimationClip::SampleAnimation(Node& root, float time) const {
    // This binding lives for one call, so every track is resolved again each time; a caller that
    // samples often does better to keep its own and call Sample.
    AnimationBinding binding(root);
    binding.Sample(*this, WrapTime(time, length(), wrapMode));
}

namespace {
void CallEvent(Node& root, const AnimationEvent& e) {
    // An event that sets a parameter calls the overload taking one (Play(name) over Play()).
    bool withArgument = !e.stringParameter.empty() || e.floatParameter != 0 || e.intParameter != 0;
    for (Component* c : root.components()) {
        // Each component is asked by its own type, so one event can run on several components of
        // the root, but not on its children.
        const OpInfo* op = c->typeInfo().FindOp(e.function, withArgument);
        if (!op) continue;
        Guarded(e.function, [&] {
            // An operation without a parameter may still be found for an event that sets one; the
            // event's values are then dropped.
            if (!op->argument) {
                InvokeOp(*c, *op);
            } else if (op->argument->kind == FieldKind::String) {
                BoxedValue v = BoxedValue::Of(e.stringParameter);
                InvokeOp(*c, *op, &v);
            } else if (op->argument->kind == FieldKind::Float || op->argument->kind == FieldKind::Double) {
                BoxedValue v = BoxedValue::Of(e.floatParameter);
                InvokeOp(*c, *op, &v);
            } else {
                BoxedValue v = BoxedValue::Of(e.intParameter);
                InvokeOp(*c, *op, &v);
            }
        });
        if (!root.isAlive()) return;  // an event may destroy the animated tree
    }
}
}  // namespace

void AnimationClip::FireEvents(Node& root, float from, float to, bool includeStart) const {
    // An empty step runs only events lying exactly on it, and only with includeStart. A backward
    // step runs none.
    if (events.empty() || to < from || (to == from && !includeStart)) return;
    float len = length();
    // The due events are copied first: an event may edit the clip or destroy the tree. Most
    // steps have none due and copy nothing.
    std::vector<AnimationEvent> due;
    // The start is normally left out because the step that ended there has already run its events.
    auto collect = [&](float a, float b, bool withStart) {
        for (const auto& e : events) {
            bool after = withStart ? e.time >= a : e.time > a;
            if (after && e.time <= b) due.push_back(e);
        }
    };
    // A backward pass meets the events from the end down.
    auto collectBackward = [&](float a, float b) {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->time >= a && it->time < b) due.push_back(*it);
    };
    if (!isLooping() || len <= 0) {
        collect(from, to, includeStart);
    } else {
        // Walk the passes from `from` to `to`, each pass the clip's range in its own time.
        double passStart = std::floor(static_cast<double>(from) / len) * len;
        bool first = true;
        // A long step (a paused game resuming) runs each event at most a few times over.
        for (int passes = 0; passStart <= to && passes < 64; ++passes) {
            // Only the first pass starts partway in. With a length of 1, a step from 2.5 to 3.25
            // gives 0.5 to 1 in the pass starting at 2, then 0 to 0.25 in the pass starting at 3.
            float a = first ? static_cast<float>(std::max<double>(from, passStart) - passStart) : 0.0f;
            float b = static_cast<float>(std::min<double>(to, passStart + len) - passStart);
            bool withStart = first ? includeStart : true;
            // Odd passes of a ping-pong clip run backward, so local times are mirrored. With a
            // length of 1, a step from 1.25 to 1.75 covers clip times 0.75 down to 0.25.
            if (wrapMode == AnimationWrapMode::PingPong && static_cast<int64_t>(passStart / len) % 2 == 1) {
                collectBackward(len - b, len - a);
            } else {
                collect(a, b, withStart);
            }
            first = false;
            passStart += len;
            if (passStart == to) break;  // an event at the very end belongs to the pass that ended
        }
    }
    if (due.empty()) return;
    // Watches the root between events, since the plain reference cannot tell that an earlier event
    // destroyed it.
    Ref<Node> alive(root);
    for (const auto& e : due) {
        if (!alive) return;
        CallEvent(root, e);
    }
}

// ---- binding ----

namespace {
enum class TransformField : uint8_t { None, Position, Rotation, Euler, Scale };

// One resolved target. Either activeNode or field is set, and transform is set only when
// transformField is not None.
struct Property {
    std::string key;
    FieldBinding field;
    Ref<Node> activeNode;  // for "Node"/"active"
    float defaultValue = 0;
    // Clips move transforms most, and a resting animator reads its properties every frame: a
    // transform's own fields are read from it directly rather than through the registry.
    const Transform* transform = nullptr;
    TransformField transformField = TransformField::None;
    // The angles of the rotation last read, which only a new rotation changes (bit for bit).
    mutable bool eulerKnown = false;
    mutable Quaternion eulerOf;
    mutable Vector3 euler;
};

TransformField TransformFieldOf(const FieldBinding& b) {
    const FieldInfo* f = b.field();
    // A field bound without a part stays None, because the direct read picks one float by its part
    // index.
    if (!f || f->owner != &Transform::StaticType() || b.part() < 0) return TransformField::None;
    if (f->name == "localPosition") return TransformField::Position;
    if (f->name == "localRotation") return TransformField::Rotation;
    if (f->name == "localEulerAngles") return TransformField::Euler;
    if (f->name == "localScale") return TransformField::Scale;
    return TransformField::None;
}

// As the binding's GetFloat reads it.
float ReadFloat(const Property& p) {
    if (p.activeNode) return p.activeNode->activeSelf() ? 1.0f : 0.0f;
    // The plain transform pointer is followed only while the binding tests true, so this check
    // must come before any use of it.
    if (p.transform && p.field) {
        const auto part = static_cast<size_t>(p.field.part());
        Vector3 v;
        switch (p.transformField) {
            case TransformField::Position:
                v = p.transform->localPosition();
                // Part 0 is x, 1 is y and 2 is z; this relies on the members lying side by side.
                return (&v.x)[part];
            case TransformField::Rotation: {
                const Quaternion q = p.transform->localRotation();
                return (&q.x)[part];
            }
            case TransformField::Euler: {
                const Quaternion q = p.transform->localRotation();
                // Comparing bytes also matches a NaN rotation with itself, which a float
                // comparison never would.
                if (!p.eulerKnown || std::memcmp(&q, &p.eulerOf, sizeof q) != 0) {
                    p.euler = q.eulerAngles();
                    p.eulerOf = q;
                    p.eulerKnown = true;
                }
                return (&p.euler.x)[part];
            }
            case TransformField::Scale:
                v = p.transform->localScale();
                return (&v.x)[part];
            case TransformField::None:
                break;
        }
    }
    return p.field.GetFloat();
}
}  // namespace

// What a resting animator's check reads of a transform's position, rotation or scale, by property
// index: kept side by side apart from the properties, it touches few cache lines each frame.
struct Watch {
    // Null for properties that Holds must read the slower way, through ReadFloat.
    const Transform* transform = nullptr;
    const LifeToken* life = nullptr;  // the transform's, held by the property's binding
    TransformField field = TransformField::None;
    uint8_t part = 0;
};

// A property's index is its place in both props and watches, so the two must grow together.
// Entries are never removed singly; Clear replaces the whole structure.
struct AnimationBinding::Impl {
    Ref<Node> root;
    std::vector<Property> props;
    std::vector<Watch> watches;
    std::unordered_map<std::string, int> byKey;
    // Keyed by clip; the clip's life token tells a dead clip from a new one at the same address.
    struct Cached {
        // Holding the token keeps its address from being reused, so Find can compare pointers
        // alone.
        std::shared_ptr<LifeToken> life;
        std::vector<int> ids;
    };
    std::unordered_map<const AnimationClip*, Cached> floatTracks;
    std::unordered_map<const AnimationClip*, Cached> refTracks;

    static const std::vector<int>* Find(std::unordered_map<const AnimationClip*, Cached>& cache,
                                        const AnimationClip& clip, size_t count) {
        auto it = cache.find(&clip);
        // A changed track count forces a new lookup. A track replaced in place keeps the count,
        // and with it the old indices, until Clear.
        if (it == cache.end() || it->second.life != clip.lifeToken() || it->second.ids.size() != count) return nullptr;
        return &it->second.ids;
    }

    int Resolve(const std::string& path, const std::string& type, const std::string& field) {
        // For example "Body|Transform|localPosition.x"; clips that name the same three parts share
        // one property.
        std::string key = path + '|' + type + '|' + field;
        if (auto it = byKey.find(key); it != byKey.end()) return it->second;
        int index = -1;
        Node* r = root.get();
        Node* n = r ? (path.empty() ? r : r->Find(path)) : nullptr;
        Property p;
        p.key = key;
        if (n && type == "Node" && (field == "active" || field == "activeSelf")) {
            p.activeNode = Ref<Node>(n);
            p.defaultValue = n->activeSelf() ? 1.0f : 0.0f;
            index = static_cast<int>(props.size());
            props.push_back(std::move(p));
            // An empty watch keeps the indices of both lists in step.
            watches.emplace_back();
        } else if (n) {
            const TypeInfo* t = TypeInfo::Find(type);
            Object* target = nullptr;
            if (t && t->IsA(Node::StaticType()))
                target = n;
            else if (t)
                target = n->GetComponent(*t);
            if (target) p.field = FieldBinding::Bind(*target, field);
            p.transformField = TransformFieldOf(p.field);
            if (p.transformField != TransformField::None) p.transform = static_cast<const Transform*>(target);
            if (p.field) {
                // Taken when the field is first resolved, so whatever was written to it before
                // then becomes the default.
                p.defaultValue = p.field.GetFloat();
                Watch w;
                // Euler angles are left unwatched because their cached conversion lives in the
                // property.
                if (p.transform && p.transformField != TransformField::Euler) {
                    w.transform = p.transform;
                    w.life = p.transform->lifeToken().get();
                    w.field = p.transformField;
                    w.part = static_cast<uint8_t>(p.field.part());
                }
                index = static_cast<int>(props.size());
                props.push_back(std::move(p));
                watches.push_back(w);
            }
        }
        if (index < 0 && r)
            Log::Warning("Animation of '" + r->name() + "': cannot bind " + (path.empty() ? "." : path) + " " + type +
                         "." + field);
        // Failures are stored as -1 too, which limits the warning to one per key. A node added
        // later under that path therefore stays unbound until Clear.
        byKey.emplace(std::move(key), index);
        return index;
    }
};

AnimationBinding::AnimationBinding(Node& root) : impl_(std::make_unique<Impl>()) { impl_->root = Ref<Node>(root); }
AnimationBinding::~AnimationBinding() = default;

Node* AnimationBinding::root() const { return impl_->root.get(); }

void AnimationBinding::Clear() {
    // The root handle is copied first, as it lives in the structure being replaced. Indices and
    // track lists obtained earlier are invalid afterwards.
    Ref<Node> r = impl_->root;
    impl_ = std::make_unique<Impl>();
    impl_->root = r;
}

const std::vector<int>& AnimationBinding::TracksOf(const AnimationClip& clip) {
    if (auto* ids = Impl::Find(impl_->floatTracks, clip, clip.tracks.size())) return *ids;
    std::vector<int> ids;
    ids.reserve(clip.tracks.size());
    // Unbound tracks keep their place as -1, so entry i always belongs to track i of the clip.
    for (const auto& t : clip.tracks) ids.push_back(impl_->Resolve(t.path, t.type, t.field));
    auto& slot = impl_->floatTracks[&clip];
    slot = {clip.lifeToken(), std::move(ids)};
    // Later lookups of other clips leave this reference valid, since the map does not move its
    // elements; a new lookup of this clip or Clear ends it.
    return slot.ids;
}

const std::vector<int>& AnimationBinding::ReferenceTracksOf(const AnimationClip& clip) {
    if (auto* ids = Impl::Find(impl_->refTracks, clip, clip.referenceTracks.size())) return *ids;
    std::vector<int> ids;
    for (const auto& t : clip.referenceTracks) ids.push_back(impl_->Resolve(t.path, t.type, t.field));
    auto& slot = impl_->refTracks[&clip];
    slot = {clip.lifeToken(), std::move(ids)};
    return slot.ids;
}

int AnimationBinding::propertyCount() const { return static_cast<int>(impl_->props.size()); }

float AnimationBinding::Read(int property) const {
    if (property < 0 || property >= propertyCount()) return 0;
    return ReadFloat(impl_->props[static_cast<size_t>(property)]);
}

bool AnimationBinding::Holds(const std::vector<int>& ids, const std::vector<float>& values) const {
    const std::vector<Property>& props = impl_->props;
    const std::vector<Watch>& watches = impl_->watches;
    for (int id : ids) {
        // An index of -1 turns into a huge number here and fails the next test, so callers should
        // pass bound properties only.
        auto p = static_cast<size_t>(id);
        if (p >= values.size()) return false;
        float now = 0;
        // The life token is checked before the transform is touched; a dead one falls through to
        // ReadFloat.
        if (p < watches.size() && watches[p].transform && watches[p].life->alive) {
            const Watch& w = watches[p];
            if (w.field == TransformField::Rotation) {
                const Quaternion q = w.transform->localRotation();
                now = (&q.x)[w.part];
            } else {
                const Vector3 v =
                    w.field == TransformField::Position ? w.transform->localPosition() : w.transform->localScale();
                now = (&v.x)[w.part];
            }
        } else if (p < props.size()) {
            now = ReadFloat(props[p]);
        }
        // An exact comparison: the smallest change from outside counts, and a NaN never holds.
        if (now != values[p]) return false;
    }
    return true;
}

void AnimationBinding::Write(int property, float value) const {
    if (property < 0 || property >= propertyCount()) return;
    const Property& p = impl_->props[static_cast<size_t>(property)];
    if (p.activeNode) {
        bool on = value > 0.5f;
        // SetActive is called only on a real change, so sampling the same value each frame does
        // not toggle the node again.
        if (p.activeNode->activeSelf() != on) p.activeNode->SetActive(on);
        return;
    }
    if (p.field) p.field.SetFloat(value);
}

float AnimationBinding::DefaultValue(int property) const {
    if (property < 0 || property >= propertyCount()) return 0;
    return impl_->props[static_cast<size_t>(property)].defaultValue;
}

void AnimationBinding::WriteText(int property, const std::string& text) const {
    if (property < 0 || property >= propertyCount()) return;
    const Property& p = impl_->props[static_cast<size_t>(property)];
    // An active-flag property has no field, so a reference track aimed at it writes nothing.
    if (!p.field) return;
    std::string error;
    if (!p.field.SetText(text, &error)) Log::Warning("Animation: cannot set '" + text + "': " + error);
}

// Float tracks are written first, so a reference track on the same field has the last word.
void AnimationBinding::Sample(const AnimationClip& clip, float clipTime) {
    const auto& ids = TracksOf(clip);
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] >= 0) Write(ids[i], clip.tracks[i].curve.Evaluate(clipTime));
    const auto& refs = ReferenceTracksOf(clip);
    for (size_t i = 0; i < refs.size(); ++i) {
        if (refs[i] < 0) continue;
        const auto& keys = clip.referenceTracks[i].keys;
        const AnimationReferenceKey* current = nullptr;
        // Takes the last listed key that is not after the time, so keys must be listed in
        // ascending order. With keys at 0.5, 1 and 2.5, time 2 picks the key at 1.
        for (const auto& k : keys)
            if (k.time <= clipTime) current = &k;
        // Before the first key its value already applies: with the same keys, time 0.2 picks the
        // one at 0.5.
        if (!current && !keys.empty()) current = &keys.front();
        if (current) WriteText(refs[i], current->value);
    }
}

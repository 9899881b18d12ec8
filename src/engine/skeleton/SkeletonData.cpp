#include "engine/skeleton/SkeletonData.h"

#include <algorithm>

#include "engine/base/Exception.h"
#include "engine/base/Parse.h"
#include "engine/base/Xml.h"
#include "engine/render/FileIO.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"

const RegionAttachment* SkinData::Find(int slot, std::string_view n) const {
    auto it = attachments.find({slot, std::string(n)});
    return it == attachments.end() ? nullptr : &it->second;
}

namespace {
template <class V>
int IndexByName(const std::vector<V>& v, std::string_view name) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].name == name) return static_cast<int>(i);
    return -1;
}

struct Reader {
    std::string source;
    [[noreturn]] void Fail(const XmlElement& e, const std::string& why) const {
        throw ContentException(source + ":" + std::to_string(e.line()) + ": " + why);
    }
    float Float(const XmlElement& e, std::string_view attr, float fallback) const {
        auto v = e.attribute(attr);
        if (!v) return fallback;
        auto f = ParseFloat(*v);
        if (!f) Fail(e, "'" + std::string(*v) + "' is not a number for " + std::string(attr));
        return *f;
    }
    std::string Required(const XmlElement& e, std::string_view attr) const {
        auto v = e.attribute(attr);
        if (!v || v->empty()) Fail(e, "<" + std::string(e.name()) + "> needs " + std::string(attr));
        return std::string(*v);
    }
};
}  // namespace

int SkeletonData::FindBone(std::string_view n) const { return IndexByName(bones, n); }
int SkeletonData::FindSlot(std::string_view n) const { return IndexByName(slots, n); }
int SkeletonData::FindEvent(std::string_view n) const { return IndexByName(events, n); }
const SkinData* SkeletonData::FindSkin(std::string_view n) const {
    int i = IndexByName(skins, n);
    return i < 0 ? nullptr : &skins[static_cast<size_t>(i)];
}
const AnimationData* SkeletonData::FindAnimation(std::string_view n) const {
    int i = IndexByName(animations, n);
    return i < 0 ? nullptr : &animations[static_cast<size_t>(i)];
}

Shared<SkeletonData> SkeletonData::Parse(std::string_view text, std::string_view sourceName) {
    Reader r{std::string(sourceName)};
    XmlDocument doc;
    if (!doc.Load(text)) throw ContentException(r.source + ": " + doc.error());
    XmlElement root = doc.root();
    if (!root || root.name() != "Skeleton") throw ContentException(r.source + ": the root element must be <Skeleton>");
    auto data = MakeShared<SkeletonData>();
    auto slash = r.source.find_last_of('/');
    std::string base = r.source.substr(slash == std::string::npos ? 0 : slash + 1);
    data->name = base.substr(0, base.find_last_of('.'));
    data->defaultMix = r.Float(root, "defaultMix", 0.2f);
    if (auto tex = root.attribute("texture")) {
        data->texture = Resources::Load<Texture>(*tex);
        if (!data->texture) r.Fail(root, "missing texture " + std::string(*tex));
    }
    for (const XmlElement& e : root.children("Bone")) {
        BoneData b;
        b.name = r.Required(e, "name");
        if (auto p = e.attribute("parent")) {
            b.parent = data->FindBone(*p);
            if (b.parent < 0) r.Fail(e, "unknown parent bone " + std::string(*p));
        }
        b.x = r.Float(e, "x", 0);
        b.y = r.Float(e, "y", 0);
        b.rotation = r.Float(e, "rotation", 0);
        b.scaleX = r.Float(e, "scaleX", 1);
        b.scaleY = r.Float(e, "scaleY", 1);
        data->bones.push_back(std::move(b));
    }
    if (data->bones.empty()) r.Fail(root, "a skeleton needs a bone");
    for (const XmlElement& e : root.children("Slot")) {
        SlotData s;
        s.name = r.Required(e, "name");
        s.bone = data->FindBone(e.attributeOr("bone", data->bones[0].name));
        if (s.bone < 0) r.Fail(e, "unknown bone " + std::string(e.attributeOr("bone", "")));
        s.attachment = std::string(e.attributeOr("attachment", ""));
        if (auto c = e.attribute("color")) {
            auto col = Color::FromHex(*c);
            if (!col) r.Fail(e, "'" + std::string(*c) + "' is not a colour");
            s.color = *col;
        }
        data->slots.push_back(std::move(s));
    }
    for (const XmlElement& e : root.children("Skin")) {
        SkinData skin;
        skin.name = r.Required(e, "name");
        for (const XmlElement& a : e.children("Region")) {
            RegionAttachment att;
            int slot = data->FindSlot(r.Required(a, "slot"));
            if (slot < 0) r.Fail(a, "unknown slot");
            att.name = r.Required(a, "name");
            att.x = r.Float(a, "x", 0);
            att.y = r.Float(a, "y", 0);
            att.width = r.Float(a, "width", 0);
            att.height = r.Float(a, "height", 0);
            att.rotation = r.Float(a, "rotation", 0);
            att.region = Rect(r.Float(a, "u", 0), r.Float(a, "v", 0), r.Float(a, "regionWidth", att.width),
                              r.Float(a, "regionHeight", att.height));
            skin.attachments[{slot, att.name}] = att;
        }
        data->skins.push_back(std::move(skin));
    }
    for (const XmlElement& e : root.children("Event")) {
        EventData ev;
        ev.name = r.Required(e, "name");
        ev.intValue = static_cast<int>(r.Float(e, "int", 0));
        ev.floatValue = r.Float(e, "float", 0);
        ev.stringValue = std::string(e.attributeOr("string", ""));
        data->events.push_back(std::move(ev));
    }
    for (const XmlElement& e : root.children("Animation")) {
        AnimationData anim;
        anim.name = r.Required(e, "name");
        for (const XmlElement& t : e.children()) {
            std::string_view kind = t.name();
            if (kind == "EventKey") {
                EventKey k;
                k.event = data->FindEvent(r.Required(t, "name"));
                if (k.event < 0) r.Fail(t, "unknown event");
                k.time = r.Float(t, "time", 0);
                k.values = data->events[static_cast<size_t>(k.event)];
                k.values.intValue = static_cast<int>(r.Float(t, "int", static_cast<float>(k.values.intValue)));
                k.values.floatValue = r.Float(t, "float", k.values.floatValue);
                k.values.stringValue = std::string(t.attributeOr("string", k.values.stringValue));
                anim.events.push_back(std::move(k));
                anim.duration = std::max(anim.duration, anim.events.back().time);
                continue;
            }
            AnimationTimeline tl;
            bool onSlot = false;
            if (kind == "Rotate")
                tl.kind = AnimationTimeline::Kind::Rotate;
            else if (kind == "Translate")
                tl.kind = AnimationTimeline::Kind::Translate;
            else if (kind == "Scale")
                tl.kind = AnimationTimeline::Kind::Scale;
            else if (kind == "Alpha")
                tl.kind = AnimationTimeline::Kind::Alpha, onSlot = true;
            else if (kind == "Attachment")
                tl.kind = AnimationTimeline::Kind::Attachment, onSlot = true;
            else
                r.Fail(t, "unknown timeline <" + std::string(kind) + ">");
            tl.target = onSlot ? data->FindSlot(r.Required(t, "slot")) : data->FindBone(r.Required(t, "bone"));
            if (tl.target < 0) r.Fail(t, onSlot ? "unknown slot" : "unknown bone");
            float last = -1;
            for (const XmlElement& k : t.children("Key")) {
                float time = r.Float(k, "time", 0);
                if (time < last) r.Fail(k, "keys must be in time order");
                last = time;
                tl.times.push_back(time);
                float dflt = tl.kind == AnimationTimeline::Kind::Scale ? 1.0f : 0.0f;
                tl.values.emplace_back(
                    r.Float(k,
                            tl.kind == AnimationTimeline::Kind::Translate || tl.kind == AnimationTimeline::Kind::Scale
                                ? "x"
                                : "value",
                            dflt),
                    r.Float(k, "y", dflt));
                tl.names.emplace_back(k.attributeOr("name", ""));
            }
            if (tl.times.empty()) r.Fail(t, "a timeline needs a key");
            anim.duration = std::max(anim.duration, tl.times.back());
            anim.timelines.push_back(std::move(tl));
        }
        std::stable_sort(anim.events.begin(), anim.events.end(),
                         [](const EventKey& a, const EventKey& b) { return a.time < b.time; });
        anim.duration = r.Float(e, "duration", anim.duration);
        data->animations.push_back(std::move(anim));
    }
    return data;
}

namespace {
std::string ReadOrThrow(const std::string& file) {
    auto text = FileIO::Read(file);
    if (!text) throw IOException("cannot read " + file);
    return *text;
}
const bool registered = [] {
    Resources::RegisterLoader<SkeletonData>(
        {".skeleton"}, [](const Resources::Request& r) { return SkeletonData::Parse(ReadOrThrow(r.file), r.file); });
    return true;
}();
}  // namespace

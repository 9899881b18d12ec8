/*
 * Turns XML content files into node trees, templates and data assets, and reports what is wrong in
 * them by file and line. An entry point loads the global styles, finds the file and hands it to a
 * Builder, which walks the elements, makes nodes and components and parses attribute text into
 * fields. References and events wait in a list until the whole tree stands; Finish then resolves
 * them and validates the objects, and ThrowIfProblems ends the build if anything was noted, before
 * a result is handed out. Setup must come before any value is parsed, and local styles are read
 * before elements are built. Global styles, colours and the stacks of templates in progress are
 * shared through Impl, and static objects at the end connect the loader to Resources and
 * SceneManager.
 */
#include "engine/content/ContentLoader.h"

#include <deque>
#include <filesystem>
#include <map>
#include <sstream>
#include <unordered_set>

#include "engine/base/FolderWalk.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "engine/base/Xml.h"
#include "engine/render/FileIO.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Event.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ValueText.h"

namespace fs = std::filesystem;
using Str::Split;
using Str::Trim;

std::string ContentProblem::ToString() const { return file + ":" + std::to_string(line) + ": " + reason; }

namespace {
// Attributes that belong to the markup itself rather than to a field.
bool IsNodeAttribute(std::string_view n) {
    // ApplyAttributes leaves these out of its field pass, so a component's own field of such a
    // name is not reached from there. An attached component does not go through this test:
    // AttachComponent sets aside only "attach" and takes every other name as a field.
    return n == "name" || n == "style" || n == "active" || n == "layer" || n == "tag" || n == "transform" ||
           n == "class" || n == "attach";
}
// Shorthands for a RectTransform, applied in this order whatever the order in the text.
const char* const kRectShorthands[] = {"anchor", "pivot", "size", "x", "y"};

bool IsRectShorthand(std::string_view n) {
    for (auto* s : kRectShorthands)
        if (n == s) return true;
    return false;
}

/// The line of a text of the markup: given, or that of its element, looked up only when a problem
/// or a deferred reference needs it (finding it costs a search over the file's line starts).
struct FieldLine {
    FieldLine(int l) : line(l) {}
    FieldLine(XmlElement e) : element(e) {}
    // A negative line means "ask the element", so a given line of 0 is passed on as it is. The
    // implicit constructors let callers pass either a number or the element itself.
    operator int() const { return line >= 0 ? line : element.line(); }
    int line = -1;
    XmlElement element;
};

/// An attribute as an element ends up with it, seen in the parsed text or in a style: both outlive
/// the element's build.
struct Attr {
    std::string_view name;
    std::string_view value;
    // The style's own file when the attribute came from a style, so a bad value is reported where
    // it is written and not where the style is used.
    const std::string* file;
    FieldLine line;
};

// Owned copies, unlike Attr: the document a global style is read from is a local of LoadStyleFile
// and is gone when that returns.
struct StyleAttr {
    std::string name;
    std::string value;
};

struct StyleDef {
    std::string name;
    std::string base;
    std::vector<StyleAttr> attrs;
    std::string file;
    int line = 0;
};

// Checks by root element name, for content kinds this loader does not build itself. CheckAll asks
// here last, so a check registered for a built-in root such as "Scene" is not reached.
struct Formats {
    std::map<std::string, std::function<void(const std::string&)>, std::less<>> checks;
};
// A static inside the function is made on the first call, so a check can be registered from
// another file's static initialiser whatever the order in which those run.
Formats& formats() {
    static Formats f;
    return f;
}

// An empty function means that texts are not checked. A Builder made without a check of its own
// points at this one.
ContentLoader::TextCheck& textCheck() {
    static ContentLoader::TextCheck c;
    return c;
}

std::string ReadFile(const std::string& file) {
    // One read of the whole file, without a stream set up and seeked about for it.
    std::optional<std::string> text = FileIO::Read(file);
    if (!text) throw FileNotFoundException("Cannot read " + file);
    return std::move(*text);
}

// The kinds read from one text as a whole: no references, assets, lists, structs or events.
bool SingleValue(FieldKind kind) {
    switch (kind) {
        case FieldKind::ObjectRef:
        case FieldKind::Asset:
        case FieldKind::Struct:
        case FieldKind::List:
        case FieldKind::Event:
            return false;
        default:
            return true;
    }
}

/// A value of a field's type to parse content text into before it is written, on the stack when it
/// is small: content sets a field for almost every attribute it holds.
class ParsedValue {
  public:
    // The type is kept by reference and is needed again to destroy the value, so it must outlive
    // this object.
    explicit ParsedValue(const ValueType& type) : type_(type) {
        // A value of up to 64 bytes lives in local_; a larger one gets heap memory at the greatest
        // standard alignment, the same as that of local_.
        data_ = type.size <= sizeof local_ ? static_cast<void*>(local_)
                                           : ::operator new(type.size, std::align_val_t(alignof(std::max_align_t)));
        type.construct(data_);
    }
    ~ParsedValue() {
        type_.destroy(data_);
        // Memory from an aligned new has to go back through the delete with the same alignment.
        if (data_ != local_) ::operator delete(data_, std::align_val_t(alignof(std::max_align_t)));
    }
    // A copy would destroy the same heap value twice, or point into the other object's local_.
    ParsedValue(const ParsedValue&) = delete;
    ParsedValue& operator=(const ParsedValue&) = delete;
    void* data() { return data_; }

  private:
    const ValueType& type_;
    alignas(std::max_align_t) unsigned char local_[64];
    void* data_;
};

/// The anchor presets: anchorMin, anchorMax and the pivot that goes with them.
struct AnchorPreset {
    std::string_view name;
    Vector2 min, max, pivot;
};
// Y grows upwards: "top" lies at y 1. An axis is stretched when its min and max differ, which is
// how ApplyRect tells: "top-stretch" runs from x 0 to 1 with both y at 1. The order here is also
// the order in which the message about an unknown anchor lists the names.
constexpr AnchorPreset kAnchors[] = {
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}},
    {"bottom", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}},
    {"left", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}},
    {"top-left", {0, 1}, {0, 1}, {0, 1}},
    {"top-right", {1, 1}, {1, 1}, {1, 1}},
    {"bottom-left", {0, 0}, {0, 0}, {0, 0}},
    {"bottom-right", {1, 0}, {1, 0}, {1, 0}},
    {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}},
    {"stretch-x", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}},
    {"stretch-y", {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}},
    {"top-stretch", {0, 1}, {1, 1}, {0.5f, 1}},
    {"bottom-stretch", {0, 0}, {1, 0}, {0.5f, 0}},
    {"left-stretch", {0, 0}, {0, 1}, {0, 0.5f}},
    {"right-stretch", {1, 0}, {1, 1}, {1, 0.5f}},
};
}  // namespace

// ---- the loader's state

struct ContentLoader::Impl {
    // Set before the files are read, so a styles file with problems is not read again for each
    // load; a new Impl, from Reload or CheckAll, starts over.
    bool stylesLoaded = false;
    std::map<std::string, StyleDef, std::less<>> styles;
    std::map<std::string, Color, std::less<>> colors;
    std::vector<ContentProblem> styleProblems;
    // Used as a stack of paths: MakeTemplateTree pushes the template it builds and pops it on the
    // way out, also when an exception leaves it.
    std::vector<std::string> loadingTemplates;  // to catch a template that uses itself
    std::vector<std::string> lookingOver;       // the same while templates are looked over at load
    // Filled once by Builder::TransformClasses and shared by all builders of this Impl.
    std::vector<const TypeInfo*> transformClasses;
    bool transformClassesKnown = false;

    void EnsureStyles();
    void LoadStyleFile(const std::string& file, std::vector<ContentProblem>& problems, bool global,
                       std::map<std::string, StyleDef, std::less<>>& styleOut,
                       std::map<std::string, Color, std::less<>>& colorOut);
};

namespace {
// Adds the .xml files below `root`, named by their paths under it, keeping the first found for a
// path. A link to a file counts as that file, named by the link.
void CollectXmlFiles(const std::string& root, std::map<std::string, std::string>& found) {
    WalkFiles(root, "", [&](const WalkedFile& f) {
        // ".xml" alone is a hidden file's name, not an extension.
        if (f.name.size() > 4 && f.name.ends_with(".xml"))
            found.emplace(f.rel + std::string(f.name), f.folder + std::string(f.name));
    });
}

// The map sorts by relative path, so files come in the same order on each run, whatever order the
// folder walk found them in. That order decides which of two equal style names counts as the
// first.
std::vector<std::string> AllXmlFiles(std::vector<std::string>* relOut = nullptr) {
    // Every .xml under the roots, the first root winning for a path found in several.
    std::map<std::string, std::string> found;
    for (auto& root : Resources::roots()) CollectXmlFiles(root, found);
    std::vector<std::string> out;
    for (auto& [rel, file] : found) {
        // Pushed in step with the file list: callers pair the two by index.
        if (relOut) relOut->push_back(rel);
        out.push_back(file);
    }
    return out;
}

bool IsStyleFile(const std::string& rel) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so "styles.xml" is taken whole;
    // "ui/dark.styles.xml" is cut to "dark.styles.xml".
    std::string_view name = std::string_view(rel).substr(rel.rfind('/') + 1);
    return name == "styles.xml" || name.ends_with(".styles.xml");
}
}  // namespace

void ContentLoader::Impl::LoadStyleFile(const std::string& file, std::vector<ContentProblem>& problems, bool global,
                                        std::map<std::string, StyleDef, std::less<>>& styleOut,
                                        std::map<std::string, Color, std::less<>>& colorOut) {
    // A bad entry is noted and passed over while the rest of the file is still taken in. With
    // `global` set, a name defined before is a problem and the first definition stays; without it
    // the later one replaces the earlier.
    std::string text;
    try {
        text = ReadFile(file);
    } catch (const std::exception& e) {
        problems.push_back({file, 0, e.what()});
        return;
    }
    XmlDocument doc;
    if (!doc.Load(text)) {
        problems.push_back({file, doc.errorLine(), doc.error()});
        return;
    }
    XmlElement root = doc.root();
    if (root.name() != "Styles") {
        problems.push_back({file, root.line(), "a styles file has <Styles> at its root"});
        return;
    }
    // Colours first, so that styles in the same file may name them.
    for (XmlElement e : root.eachChild()) {
        if (e.name() == "Color") {
            auto name = e.attribute("name");
            auto value = e.attribute("value");
            if (!name || !value) {
                problems.push_back({file, e.line(), "a <Color> needs name and value"});
                continue;
            }
            Color c;
            std::string err;
            ValueTextContext ctx;
            // Looks in the table being filled, so a colour may be given by the name of one defined
            // above it or in a file read before, but not of one further down.
            ctx.colorToken = [&](std::string_view n) -> std::optional<Color> {
                auto it = colorOut.find(n);
                if (it != colorOut.end()) return it->second;
                return std::nullopt;
            };
            if (!ParseValue(ValueTypeOf<Color>(), *value, &c, err, &ctx)) {
                problems.push_back({file, e.line(), err});
                continue;
            }
            if (global && colorOut.contains(*name)) {
                problems.push_back({file, e.line(), "the colour \"" + std::string(*name) + "\" is defined twice"});
                continue;
            }
            colorOut[std::string(*name)] = c;
        }
    }
    // Style values are kept as text here and parsed only when an element uses them, since the type
    // depends on the field they end up in.
    for (XmlElement e : root.eachChild()) {
        if (e.name() == "Color") continue;
        if (e.name() != "Style") {
            problems.push_back(
                {file, e.line(), "a styles file holds <Style> and <Color>, not <" + std::string(e.name()) + ">"});
            continue;
        }
        StyleDef s;
        s.file = file;
        s.line = e.line();
        for (auto a : e.eachAttribute()) {
            if (a.name == "name")
                s.name = a.value;
            else if (a.name == "base")
                s.base = a.value;
            else
                s.attrs.push_back({std::string(a.name), std::string(a.value)});
        }
        if (s.name.empty()) {
            problems.push_back({file, e.line(), "a <Style> needs a name"});
            continue;
        }
        // The first definition wins. Files come sorted by path, so a style in "a.styles.xml" stays
        // and its double in "b.styles.xml" is reported with the place of the first.
        if (global && styleOut.contains(s.name)) {
            auto& other = styleOut[s.name];
            problems.push_back(
                {file, e.line(),
                 "the style \"" + s.name + "\" is also defined at " + other.file + ":" + std::to_string(other.line)});
            continue;
        }
        // The key is copied into the map before the assignment empties s, so naming s on both
        // sides works.
        styleOut[s.name] = std::move(s);
    }
}

void ContentLoader::Impl::EnsureStyles() {
    if (stylesLoaded) return;
    stylesLoaded = true;
    std::vector<std::string> rel;
    auto files = AllXmlFiles(&rel);
    for (size_t i = 0; i < files.size(); ++i)
        if (IsStyleFile(rel[i])) LoadStyleFile(files[i], styleProblems, true, styles, colors);
    // Logged, not thrown: content that does not use a broken style still loads, and content that
    // does reports the unknown style itself.
    for (auto& p : styleProblems) Log::Error("Content: " + p.ToString());
}

// ---- building one file

namespace {
// An attribute that names other nodes, kept until all nodes exist. `file` is only a pointer, so
// the string behind it must live until Finish has run; this is why the names of included files are
// stored in the builder.
struct PendingRef {
    Object* owner;     // the object whose field it is
    void* fieldOwner;  // the declaring class or struct inside it
    const FieldInfo* field;
    std::string text;
    Node* from;  // for relative operations
    const std::string* file;
    FieldLine line;
};

// The state of one build: an entry point makes a new one for each file. Included fragments are
// built by the same builder, so their local styles and node names join those of the file that
// includes them and stay known after the <Include>.
class Builder {
  public:
    // The check is held by pointer: one passed in must outlive the builder.
    explicit Builder(ContentLoader::Impl& impl, const ContentLoader::TextCheck* check = nullptr)
        : impl_(impl), textCheck_(check ? check : &textCheck()) {}

    std::vector<ContentProblem> problems;

    void Problem(const std::string& file, int line, std::string reason) {
        problems.push_back({file, line, std::move(reason)});
    }

    // Parses a file; null with a problem when it cannot be read.
    XmlDocument* Open(const std::string& file) {
        auto doc = std::make_unique<XmlDocument>();
        std::string text;
        try {
            text = ReadFile(file);
        } catch (const std::exception& e) {
            Problem(file, 0, e.what());
            return nullptr;
        }
        if (!doc->Load(text)) {
            Problem(file, doc->errorLine(), doc->error());
            return nullptr;
        }
        // Kept as long as the builder, because elements and attribute views point into the
        // document. Each sits behind its own pointer, so an <Include> that opens another document
        // does not move the ones being walked.
        docs_.push_back(std::move(doc));
        return docs_.back().get();
    }

    // Local <Style> and <Color> of a file, over the global ones.
    void ReadLocalStyles(XmlElement root, const std::string& file) {
        // One pass is enough: style values stay text until used, so a style may name a colour
        // written below it. A colour may name global colours and local ones above it. Unlike in
        // the global files a double name is no problem; the last one counts.
        for (XmlElement e : root.eachChild()) {
            if (e.name() == "Color") {
                auto name = e.attribute("name");
                auto value = e.attribute("value");
                Color c;
                std::string err;
                if (!name || !value) {
                    Problem(file, e.line(), "a <Color> needs name and value");
                } else if (!ParseValue(ValueTypeOf<Color>(), *value, &c, err, &ctx_)) {
                    Problem(file, e.line(), err);
                } else {
                    localColors_[std::string(*name)] = c;
                }
            } else if (e.name() == "Style") {
                StyleDef s;
                s.file = file;
                s.line = e.line();
                for (auto a : e.eachAttribute()) {
                    if (a.name == "name")
                        s.name = a.value;
                    else if (a.name == "base")
                        s.base = a.value;
                    else
                        s.attrs.push_back({std::string(a.name), std::string(a.value)});
                }
                if (s.name.empty())
                    Problem(file, e.line(), "a <Style> needs a name");
                else
                    localStyles_[s.name] = std::move(s);
            }
        }
    }

    void Setup() {
        // Asked at the moment a value is parsed, so local colours read after Setup are found too,
        // and a local colour hides a global one of the same name. The function holds `this`, so
        // the builder must stay where it is.
        ctx_.colorToken = [this](std::string_view name) -> std::optional<Color> {
            if (auto it = localColors_.find(name); it != localColors_.end()) return it->second;
            if (auto it = impl_.colors.find(name); it != impl_.colors.end()) return it->second;
            return std::nullopt;
        };
    }

    /// The attributes an element ends up with: its styles (bases first), then its own.
    std::vector<Attr> EffectiveAttributes(XmlElement e, const std::string& file) {
        std::vector<Attr> out;
        auto put = [&out](const Attr& a) {
            // A later value replaces the earlier one but keeps its place in the list. With a base
            // style of size="10,10" x="1", a style on it with size="20,20" and an element with
            // x="5", the result is size "20,20" and x "5".
            for (auto& o : out)
                if (o.name == a.name) {
                    o = a;
                    return;
                }
            out.push_back(a);
        };
        if (auto style = e.attribute("style")) {
            for (auto& name : Split(*style, ' ', Str::SplitOptions::RemoveEmpty)) {
                std::vector<const StyleDef*> chain;
                std::string n = name;
                // Follows the bases from the named style upwards. An unknown name or a loop ends
                // the walk with a problem, and the styles gathered so far are still applied so
                // that their values are checked as well.
                while (!n.empty()) {
                    const StyleDef* s = FindStyle(n);
                    if (!s) {
                        Problem(file, e.line(), "unknown style \"" + n + "\"");
                        break;
                    }
                    // Compared by address, which is steady because map entries do not move.
                    // Without this test a style based on itself, directly or through others, would
                    // be followed forever.
                    if (std::find(chain.begin(), chain.end(), s) != chain.end()) {
                        Problem(s->file, s->line, "the style \"" + n + "\" is its own base");
                        break;
                    }
                    chain.push_back(s);
                    n = s->base;
                }
                // The chain runs from the style to its furthest base, so it is applied backwards
                // to let the derived style win.
                for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                    for (auto& a : (*it)->attrs) put({a.name, a.value, &(*it)->file, (*it)->line});
            }
        }
        for (auto a : e.eachAttribute())
            if (a.name != "style") put({a.name, a.value, &file, e});
        return out;
    }

    const StyleDef* FindStyle(std::string_view name) const {
        // The local table comes first for base names too: a local "button" with base="button"
        // finds itself, not the global "button", and is reported as its own base.
        if (auto it = localStyles_.find(name); it != localStyles_.end()) return &it->second;
        if (auto it = impl_.styles.find(name); it != impl_.styles.end()) return &it->second;
        return nullptr;
    }

    // ---- transforms

    const TypeInfo* RequiredTransformOf(XmlElement e, const std::string& file, int depth = 0) {
        // Finds the transform class an element needs before its node exists. An explicit transform
        // attribute decides alone; then come the class attribute, a used template's root and the
        // tag's own class; last of all the children are asked. Null leaves the choice to MakeNode.
        // The depth limit bounds the recursion.
        if (depth > 64) return nullptr;
        std::string_view tag = e.name();
        if (auto t = e.attribute("transform")) {
            const TypeInfo* type = TypeInfo::Find(*t);
            if (type && type->IsA(Transform::StaticType())) return type;
            return nullptr;
        }
        const TypeInfo* own = nullptr;
        if (auto cls = e.attribute("class")) {
            if (const TypeInfo* t = TypeInfo::Find(*cls)) own = t->requiredTransform();
        }
        if (tag == "Use") {
            if (auto path = e.attribute("template")) {
                // The template has to be built here to see its root's transform; a plain Transform
                // makes no demand.
                if (auto tpl = PeekTemplate(std::string(*path))) {
                    const TypeInfo& t = tpl->root().transform().typeInfo();
                    if (&t != &Transform::StaticType()) own = &t;
                }
            }
        } else if (const TypeInfo* t = TypeInfo::Find(tag); t && t->isComponent()) {
            if (!own) own = t->requiredTransform();
        }
        if (own) return own;
        // A node holding UI children is a UI node itself.
        for (XmlElement c : e.eachChild()) {
            // Such a child becomes a value, not a node, so it has no say in the transform.
            if (IsFieldElement(e, c)) continue;
            // The first child with a demand decides, so a plain <Node> around an element that
            // needs a RectTransform gets one itself.
            if (const TypeInfo* t = RequiredTransformOf(c, file, depth + 1)) return t;
        }
        return nullptr;
    }

    /// Whether a child element sets a field of the element's main component rather than making a node.
    bool IsFieldElement(XmlElement parent, XmlElement child) {
        // A field of the enclosing component wins over a class of the same name, the same rule
        // BuildChildren follows when it builds.
        const TypeInfo* main = MainTypeOf(parent);
        if (!main) return false;
        const FieldInfo* f = main->FindField(child.name());
        return f != nullptr;
    }

    // Tells the main component from the markup alone. For <Use> it is null because BuildUse builds
    // child elements as nodes and does not look for fields of those names.
    const TypeInfo* MainTypeOf(XmlElement e) {
        std::string_view tag = e.name();
        if (tag == "Node" || tag == "Template" || tag == "Scene" || tag == "Fragment") {
            if (auto cls = e.attribute("class")) return TypeInfo::Find(*cls);
            return nullptr;
        }
        if (tag == "Use" || tag == "Include") return nullptr;
        return TypeInfo::Find(tag);
    }

    // Loads a template only to look at its root. Failures are not reported here but remembered as
    // an empty entry, since BuildUse meets the same failure and reports it with the line of the
    // <Use>.
    Shared<Template> PeekTemplate(const std::string& path) {
        if (auto it = used_.find(path); it != used_.end()) return it->second;
        // A template still being built has no root to look at, and loading it again from inside
        // its own build would not end.
        if (std::find(impl_.loadingTemplates.begin(), impl_.loadingTemplates.end(), path) !=
            impl_.loadingTemplates.end())
            return {};
        try {
            auto l = Resources::LoadErased(path, AssetTypeOf<Template>(), Resources::Failure::Throw);
            auto tpl = Shared<Template>(std::dynamic_pointer_cast<Template>(std::static_pointer_cast<Object>(l.asset)));
            if (tpl) tpl->Build();
            used_[path] = tpl;
            return tpl;
        } catch (const std::exception&) {
            used_[path] = {};
            return {};
        }
    }

    // ---- nodes

    std::unique_ptr<Node> MakeNode(XmlElement e, const std::string& file, Node* parent, std::string name) {
        const TypeInfo* t = RequiredTransformOf(e, file);
        // Where nothing demands a class of its own, a node takes its parent's, so a plain <Node>
        // under a RectTransform is one as well.
        if (!t && parent && &parent->transform().typeInfo() != &Transform::StaticType())
            t = &parent->transform().typeInfo();
        // The transform's class is fixed at creation, which is why RequiredTransformOf looks ahead
        // through the children.
        return Node::CreateDetached(std::move(name), t);
    }

    /// Builds an element under `parent` (null for a file root); answers the node made, if any.
    Node* BuildElement(XmlElement e, const std::string& file, Node* parent, std::unique_ptr<Node>* rootOut) {
        std::string_view tag = e.name();
        // These make no node: ReadLocalStyles and MakeTemplateTree read them off the root's
        // children.
        if (tag == "Style" || tag == "Color" || tag == "Param") return nullptr;
        if (tag == "Use") return BuildUse(e, file, parent, rootOut);
        if (tag == "Include") {
            BuildInclude(e, file, parent, rootOut);
            return nullptr;
        }
        const TypeInfo* type = nullptr;
        if (tag != "Node") {
            type = TypeInfo::Find(tag);
            if (!type) {
                Problem(file, e.line(), "unknown class <" + std::string(tag) + ">");
                return nullptr;
            }
            if (!type->isComponent()) {
                Problem(file, e.line(), std::string(tag) + " is not a component");
                return nullptr;
            }
            if (type->isAbstract()) {
                Problem(file, e.line(), std::string(tag) + " cannot be created");
                return nullptr;
            }
            // The class decides by default whether it sits on a node of its own. In the attribute
            // only "true" attaches; any other text asks for a separate node.
            bool attach = !type->ownNode();
            if (auto a = e.attribute("attach")) attach = *a == "true";
            if (attach) {
                if (!parent) {
                    Problem(file, e.line(), std::string(tag) + " attaches to a node and needs an enclosing element");
                    return nullptr;
                }
                AttachComponent(e, file, *parent, *type);
                // Null also on success: no node was made, so an <Include> does not count an
                // attached component among its nodes.
                return nullptr;
            }
        }
        std::string name(e.attributeOr("name", type ? std::string_view(type->name()) : std::string_view("Node")));
        auto owned = MakeNode(e, file, parent, name);
        // Taken before the move: from Place on, the parent or the list of roots owns the node.
        Node* node = owned.get();
        Place(std::move(owned), parent, rootOut);
        Component* main = nullptr;
        // Added before the attributes are applied, because those are looked up among this
        // component's fields first. If it cannot be added, the node is still filled, to show
        // further problems.
        if (type) main = AddComponentChecked(*node, *type, file, e);
        Declare(name, node);
        ApplyAttributes(e, file, *node, main, nullptr);
        BuildChildren(e, file, *node, main);
        if (main) Validate(*main, file, e);
        return node;
    }

    // Ownership goes to the parent if there is one, else to the caller through rootOut, else to
    // roots_, from where BuildScene hands the nodes to the scene.
    void Place(std::unique_ptr<Node> node, Node* parent, std::unique_ptr<Node>* rootOut) {
        if (parent) {
            // Made detached: adoption places a fresh node (or a used template's root) from what it
            // holds, not at the parent's pivot.
            parent->AddChild(std::move(node));
        } else if (rootOut)
            *rootOut = std::move(node);
        else
            roots_.push_back(std::move(node));
    }

    Component* AddComponentChecked(Node& node, const TypeInfo& type, const std::string& file, FieldLine line) {
        // An exception while a component is added becomes one problem of this element, and the
        // rest of the file is still looked at. Callers must be ready for null.
        try {
            return node.AddComponent(type);
        } catch (const std::exception& e) {
            Problem(file, line, e.what());
            return nullptr;
        }
    }

    void AttachComponent(XmlElement e, const std::string& file, Node& node, const TypeInfo& type) {
        Component* c = AddComponentChecked(node, type, file, e);
        if (!c) return;
        for (auto& a : EffectiveAttributes(e, file)) {
            // All else is a field of the component: an attached element has no node of its own, so
            // name, layer or the RectTransform shorthands have no special meaning here.
            if (a.name == "attach") continue;
            const FieldInfo* f = type.FindField(a.name);
            if (!f) {
                Problem(*a.file, a.line, "unknown field \"" + std::string(a.name) + "\" of " + type.name());
                continue;
            }
            // A field is reached from the class that declares it, which may be a base of the
            // component's class, so the object is cast to that part first.
            SetField(*c, f->owner->Cast(c), *f, a.value, &node, *a.file, a.line);
        }
        for (XmlElement child : e.eachChild()) {
            const FieldInfo* f = type.FindField(child.name());
            if (!f) {
                Problem(file, child.line(), "unknown field <" + std::string(child.name()) + "> of " + type.name());
                continue;
            }
            SetFieldFromElement(*c, f->owner->Cast(c), *f, child, file, &node);
        }
        Validate(*c, file, e);
    }

    void BuildChildren(XmlElement e, const std::string& file, Node& node, Component* main) {
        for (XmlElement child : e.eachChild()) {
            if (main) {
                // Fields come before classes: a child named like a field of the main component
                // sets that field even when a class has the same name.
                if (const FieldInfo* f = main->typeInfo().FindField(child.name())) {
                    SetFieldFromElement(*main, f->owner->Cast(main), *f, child, file, &node);
                    continue;
                }
            }
            BuildElement(child, file, &node, nullptr);
        }
    }

    // Doubles are kept side by side, since two nodes of one name are a problem only when something
    // refers to that name; FindDeclared reports it then.
    void Declare(const std::string& name, Node* node) { declared_.emplace(name, Ref<Node>(node)); }

    // ---- attributes

    /// Applies attributes to a node: markup attributes, the RectTransform shorthands in their
    /// order, then fields of the main component, the transform, or (for template instances)
    /// parameters and dotted paths into the instance.
    void ApplyAttributes(XmlElement e, const std::string& file, Node& node, Component* main, const Template* tpl,
                         std::string_view skip = {}) {
        // Three passes: node settings, RectTransform shorthands, then fields. `skip` names one
        // attribute the caller has used up itself, such as the template attribute of a <Use>.
        auto attrs = EffectiveAttributes(e, file);
        for (auto& a : attrs) {
            if (a.name == "active") {
                bool v;
                std::string err;
                if (ParseValue(ValueTypeOf<bool>(), a.value, &v, err))
                    node.SetActive(v);
                else
                    Problem(*a.file, a.line, err);
            } else if (a.name == "layer") {
                // By name ("UI") or number.
                int v = Layers::NameToLayer(a.value);
                std::string err;
                // Read as a number only when no layer has that name. "7" gives 7, "40" parses but
                // fails the range test below, and text that does not parse is put back to -1 and
                // fails it too.
                if (v < 0 && !ParseValue(ValueTypeOf<int>(), a.value, &v, err)) v = -1;
                if (v >= 0 && v <= 31)
                    node.setLayer(v);
                else
                    Problem(*a.file, a.line, "unknown layer \"" + std::string(a.value) + "\"");
            } else if (a.name == "tag") {
                node.setTag(std::string(a.value));
            }
        }
        // The outer loop runs over the shorthands to get the fixed order: with x="5" anchor="left"
        // the anchor is still set first and the position after it. If the main component has a
        // field of that name, the attribute is left for the next pass and goes to the field.
        for (auto* shorthand : kRectShorthands)
            for (auto& a : attrs)
                if (a.name == shorthand && !(main && main->typeInfo().FindField(a.name))) ApplyRect(node, a, attrs);
        for (auto& a : attrs) {
            if (IsNodeAttribute(a.name) || (!skip.empty() && a.name == skip)) continue;
            if (IsRectShorthand(a.name) && !(main && main->typeInfo().FindField(a.name))) continue;
            ApplyField(node, main, tpl, a);
        }
    }

    void ApplyField(Node& node, Component* main, const Template* tpl, const Attr& a) {
        // The order decides who gets a name that several know: the main component, then the
        // transform, then a template parameter, then a dotted path. A parameter named like a field
        // of the root's component is therefore not reached.
        if (main) {
            if (const FieldInfo* f = main->typeInfo().FindField(a.name)) {
                SetField(*main, f->owner->Cast(main), *f, a.value, &node, *a.file, a.line);
                return;
            }
        }
        Transform& t = node.transform();
        if (const FieldInfo* f = t.typeInfo().FindField(a.name)) {
            SetField(t, f->owner->Cast(&t), *f, a.value, &node, *a.file, a.line);
            return;
        }
        if (tpl) {
            // A parameter stands for a path into the instance: with <Param name="title"
            // to="label.text"/>, title="Hi" on the <Use> sets the text of the node "label".
            for (auto& [param, target] : tpl->parameters)
                if (param == a.name) {
                    ApplyPath(node, target, a);
                    return;
                }
        }
        if (a.name.find('.') != std::string_view::npos) {
            ApplyPath(node, a.name, a);
            return;
        }
        std::string what = main ? main->typeInfo().name() : std::string("a node");
        Problem(*a.file, a.line, "unknown field \"" + std::string(a.name) + "\" of " + what);
    }

    /// "label.text": a node named "label" below `root`, then a field of its main component (or of
    /// its transform, or a dotted field path like "settings.speed").
    void ApplyPath(Node& root, std::string_view path, const Attr& a) {
        auto parts = Split(path, '.');
        Node* target = &root;
        size_t i = 0;
        // Takes as many parts as name nodes and keeps at least the last for the field. The first
        // is searched at any depth, later ones directly below the node found. "label.text" steps
        // to "label" and leaves "text"; for "settings.speed" with no node "settings" the walk
        // stays at the root and leaves the whole path.
        while (i + 1 < parts.size()) {
            Node* next = target == &root ? root.FindDeep(parts[i]) : target->Find(parts[i]);
            if (!next) break;
            target = next;
            ++i;
        }
        std::string fieldPath;
        for (size_t k = i; k < parts.size(); ++k) fieldPath += (k > i ? "." : "") + parts[k];
        Component* main = MainComponentOf(*target);
        // A copy with the shorter name; the value, file and line stay, so problems still point at
        // the attribute as written. Its name is a view of the local fieldPath and must not be kept
        // beyond this call.
        Attr sub = a;
        sub.name = fieldPath;
        if (fieldPath.find('.') == std::string::npos) {
            if (IsRectShorthand(fieldPath) && !(main && main->typeInfo().FindField(fieldPath))) {
                // The list holds only this attribute, so an anchor preset given by path finds no
                // pivot or size beside it and writes its own pivot.
                ApplyRect(*target, sub, {sub});
                return;
            }
            // The name has no dot and no template is passed, so ApplyField cannot come back here
            // and recurse.
            ApplyField(*target, main, nullptr, sub);
            return;
        }
        // A field inside a struct field: through a binding.
        Object* obj = main ? static_cast<Object*>(main) : static_cast<Object*>(&target->transform());
        FieldBinding b = FieldBinding::Bind(*obj, fieldPath);
        std::string err;
        if (!b) {
            Problem(*a.file, a.line, "nothing named \"" + std::string(path) + "\" in this template");
        } else if (!b.SetText(a.value, &err)) {
            Problem(*a.file, a.line, std::string(a.name) + ": " + err);
        }
    }

    /// Whether ApplyPath would find a field for the path, without writing anything.
    bool PathExists(Node& root, std::string_view path) {
        // The same walk as in ApplyPath; the two must agree, or a template's parameters would be
        // accepted here and fail when an instance sets them.
        auto parts = Split(path, '.');
        Node* target = &root;
        size_t i = 0;
        while (i + 1 < parts.size()) {
            Node* next = target == &root ? root.FindDeep(parts[i]) : target->Find(parts[i]);
            if (!next) break;
            target = next;
            ++i;
        }
        std::string field = parts[i];
        Component* main = MainComponentOf(*target);
        // More than one part left means a field within a field, which only a binding can find.
        if (i + 1 < parts.size()) {
            Object* obj = main ? static_cast<Object*>(main) : static_cast<Object*>(&target->transform());
            std::string rest;
            for (size_t k = i; k < parts.size(); ++k) rest += (k > i ? "." : "") + parts[k];
            return static_cast<bool>(FieldBinding::Bind(*obj, rest));
        }
        if (IsRectShorthand(field)) return true;
        if (main && main->typeInfo().FindField(field)) return true;
        return target->transform().typeInfo().FindField(field) != nullptr;
    }

    static Component* MainComponentOf(Node& n) {
        // The first component in the node's order that is not its transform. For a node with
        // several, the one added first is thus the main one, which dotted paths and <Use>
        // attributes go to.
        for (Component* c : n.components())
            if (c != &n.transform()) return c;
        return nullptr;
    }

    void ApplyRect(Node& node, const Attr& a, const std::vector<Attr>& all) {
        Transform& t = node.transform();
        // Fails when the node's transform has no such field, that is, on a plain Transform. The
        // problem is noted here, so callers only need to stop.
        auto bind = [&](std::string_view field) {
            FieldBinding b = FieldBinding::Bind(t, field);
            if (!b)
                Problem(*a.file, a.line,
                        "\"" + std::string(a.name) + "\" needs a RectTransform (this node has a " +
                            t.typeInfo().name() + ")");
            return b;
        };
        auto setText = [&](const FieldBinding& b, std::string_view text) {
            std::string err;
            if (!b.SetText(text, &err)) {
                Problem(*a.file, a.line, std::string(a.name) + ": " + err);
                return false;
            }
            return true;
        };
        auto set = [&](std::string_view field, std::string_view text) {
            FieldBinding b = bind(field);
            return b && setText(b, text);
        };
        // A preset's numbers are written as they are, not spelt out to be read back.
        auto setVector = [&](std::string_view field, Vector2 v) {
            FieldBinding b = bind(field);
            if (!b) return false;
            // A whole Vector2 field takes the numbers directly; anything else goes through text.
            if (b.part() < 0 && b.field()->type->kind == FieldKind::Vector2) return b.SetValue(&v);
            return setText(b, FormatValue(ValueTypeOf<Vector2>(), &v));
        };
        auto has = [&all](std::string_view n) {
            return std::any_of(all.begin(), all.end(), [n](const Attr& x) { return x.name == n; });
        };
        if (a.name == "anchor") {
            for (auto& p : kAnchors)
                if (p.name == a.value) {
                    // Ends at the first failure: a node without a RectTransform gives one problem,
                    // not one for each field the preset would set.
                    if (!setVector("anchorMin", p.min)) return;
                    setVector("anchorMax", p.max);
                    // An explicit pivot is applied later by its own shorthand, so the preset
                    // leaves it alone.
                    if (!has("pivot")) setVector("pivot", p.pivot);
                    // A stretched axis fills its parent unless a size is given.
                    if (!has("size") && (p.min.x != p.max.x || p.min.y != p.max.y)) {
                        Vector2 size;
                        FieldBinding sd = FieldBinding::Bind(t, "sizeDelta");
                        if (sd) {
                            sd.GetValue(&size);
                            // Only the stretched axis is cleared. With "top-stretch" x runs from 0
                            // to 1 and y stays at 1, so a sizeDelta of (100, 30) becomes (0, 30):
                            // as wide as the parent, still 30 high.
                            if (p.min.x != p.max.x) size.x = 0;
                            if (p.min.y != p.max.y) size.y = 0;
                            sd.SetValue(&size);
                        }
                    }
                    return;
                }
            // Numbers: "x,y" for one point, "minX,minY,maxX,maxY" for a span.
            auto parts = Split(a.value, ',');
            // "0.5,1" sets both anchors to that point; "0,0,1,0.5" gives anchorMin "0,0" and
            // anchorMax "1,0.5".
            if (parts.size() == 2) {
                if (set("anchorMin", a.value)) set("anchorMax", a.value);
            } else if (parts.size() == 4) {
                if (set("anchorMin", parts[0] + "," + parts[1])) set("anchorMax", parts[2] + "," + parts[3]);
            } else {
                std::string names;
                for (auto& p : kAnchors) names += (names.empty() ? "" : ", ") + std::string(p.name);
                Problem(*a.file, a.line, "unknown anchor \"" + std::string(a.value) + "\" (" + names + ", or numbers)");
            }
        } else if (a.name == "pivot") {
            set("pivot", a.value);
        } else if (a.name == "size") {
            set("sizeDelta", a.value);
        } else if (a.name == "x") {
            set("anchoredPosition.x", a.value);
        } else if (a.name == "y") {
            set("anchoredPosition.y", a.value);
        }
    }

    // ---- fields

    void SetField(Object& obj, void* owner, const FieldInfo& f, std::string_view text, Node* node,
                  const std::string& file, FieldLine line) {
        // Null when the object has no part of the declaring class.
        if (!owner) return;
        const ValueType& t = *f.type;
        // These name nodes that may stand further down in the file, so they cannot be looked up
        // yet.
        bool deferred = t.kind == FieldKind::ObjectRef || t.kind == FieldKind::Event ||
                        (t.kind == FieldKind::List && t.element()->kind == FieldKind::ObjectRef);
        if (deferred) {
            pending_.push_back({&obj, owner, &f, std::string(text), node, &file, line});
            // Counts as set already. For a required event this note is what the later check goes
            // by, while a required reference is judged by the value it ends up with.
            NoteSet(obj, f);
            return;
        }
        // A missing text is a problem of its own; the key is still written to the field.
        if (t.kind == FieldKind::String && f.textKey) CheckTextKey(text, file, line);
        if (t.kind == FieldKind::List && t.element()->kind == FieldKind::String && f.textKey)
            for (auto& k : Split(text, ';')) CheckTextKey(k, file, line);
        std::string err;
        // A plain field of a single value is read into its place: the value is whole once read, a
        // text that does not read is a problem that discards what was built, and a separate value
        // to copy from cost as much as the reading. Lists and assets may read only in part.
        if (SingleValue(t.kind) && !f.isProperty()) {
            if (!ParseValue(t, text, f.Address(owner), err, &ctx_)) {
                Problem(file, line, f.name + ": " + err);
                return;
            }
            // The value went straight into the field without f.Write, so the field's changed hook
            // is called here.
            if (f.changed) f.changed(owner);
            NoteSet(obj, f);
            return;
        }
        // Parsed to one side and written only when the whole text was read, so a failure leaves
        // the field as it was. A property has to come this way, having no plain place in the
        // object to parse into.
        ParsedValue box(t);
        if (!ParseValue(t, text, box.data(), err, &ctx_)) {
            Problem(file, line, f.name + ": " + err);
            return;
        }
        f.Write(owner, box.data());
        NoteSet(obj, f);
    }

    void CheckTextKey(std::string_view key, const std::string& file, FieldLine line) {
        key = Trim(key);
        // Blank keys pass, as does everything while no check is set.
        if (key.empty() || !*textCheck_) return;
        if (!(*textCheck_)(key)) Problem(file, line, "missing text \"" + std::string(key) + "\"");
    }

    /// A child element that sets a struct, a list or an inline data asset.
    void NoteSet(const Object& obj, const FieldInfo& f) {
        // Only the check of required fields reads this set, so other fields are not stored.
        if (f.required) setFields_.insert({&obj, &f});
    }

    void SetFieldFromElement(Object& obj, void* owner, const FieldInfo& f, XmlElement e, const std::string& file,
                             Node* node) {
        if (!owner) return;
        const ValueType& t = *f.type;
        if (f.isProperty() && (t.kind == FieldKind::Struct || t.kind == FieldKind::List)) {
            BoxedValue box(t);
            // Starts from the present value, so that fields of a struct the element does not
            // mention keep what they had when it is written back.
            f.Read(owner, box.data());
            FillValueFromElement(obj, t, box.data(), e, file, node, f.name);
            f.Write(owner, box.data());
        } else if (f.isProperty()) {
            BoxedValue box(t);
            // Written back only if the element gave a usable value.
            if (FillValueFromElement(obj, t, box.data(), e, file, node, f.name)) f.Write(owner, box.data());
        } else {
            // A plain field is filled where it lies, and the hook is called once after everything
            // inside the element has been read.
            FillValueFromElement(obj, t, f.Address(owner), e, file, node, f.name);
            if (f.changed) f.changed(owner);
        }
        NoteSet(obj, f);
    }

    bool FillValueFromElement(Object& obj, const ValueType& t, void* value, XmlElement e, const std::string& file,
                              Node* node, const std::string& what) {
        // Works its way down through structs, lists and inline assets by calling itself or
        // SetFieldFromElement. Problems are noted on the spot; the answer only says whether the
        // value should be written. A struct or list answers true even with problems inside, since
        // any problem throws away the whole build.
        switch (t.kind) {
            case FieldKind::Struct: {
                const TypeInfo& st = t.structType();
                // Attributes and child elements both name fields of the struct: simple values fit
                // an attribute, while nested structs and lists need an element.
                for (auto a : e.eachAttribute()) {
                    const FieldInfo* f = st.FindField(a.name);
                    if (!f) {
                        Problem(file, e.line(), "unknown field \"" + std::string(a.name) + "\" of " + st.name());
                        continue;
                    }
                    SetField(obj, value, *f, a.value, node, file, e);
                }
                for (XmlElement c : e.eachChild()) {
                    const FieldInfo* f = st.FindField(c.name());
                    if (!f) {
                        Problem(file, c.line(), "unknown field <" + std::string(c.name()) + "> of " + st.name());
                        continue;
                    }
                    SetFieldFromElement(obj, value, *f, c, file, node);
                }
                std::vector<std::string> findings;
                // Run at once, before Finish, so a struct's check sees its references still
                // unresolved.
                st.Validate(value, findings);
                for (auto& i : findings) Problem(file, e.line(), i);
                return true;
            }
            case FieldKind::List: {
                const ValueType& el = *t.element();
                size_t count = 0;
                for ([[maybe_unused]] XmlElement c : e.eachChild()) ++count;
                if (e.hasAttributes()) Problem(file, e.line(), "a list holds its items as child elements");
                // Sized once, before filling, so that no item moves while the others are read: a
                // reference inside a struct item is kept pending by the item's address.
                t.listResize(value, count);
                size_t i = 0;
                for (XmlElement c : e.eachChild()) {
                    void* item = t.listAt(value, i++);
                    if (el.kind == FieldKind::Struct || el.kind == FieldKind::List || el.kind == FieldKind::Asset) {
                        FillValueFromElement(obj, el, item, c, file, node, what);
                    } else if (el.kind == FieldKind::ObjectRef) {
                        // A list of references is written as one text, which waits for the
                        // finished tree; an item element has no such way.
                        Problem(file, c.line(), what + ": write references as \"#a;#b\"");
                    } else {
                        std::string err;
                        if (!ParseValue(el, c.text(), item, err, &ctx_)) Problem(file, c.line(), what + ": " + err);
                    }
                }
                return true;
            }
            case FieldKind::Asset: {
                // An inline data asset: <reward><CoinReward amount="5"/></reward>, or in a list the item itself.
                XmlElement def = TypeInfo::Find(e.name()) ? e : e.firstChild();
                // With no element inside, the text itself is read as the asset's value.
                if (!def) {
                    std::string err;
                    if (!ParseValue(t, e.text(), value, err, &ctx_)) Problem(file, e.line(), what + ": " + err);
                    return true;
                }
                auto asset = BuildInlineAsset(def, file);
                if (!asset) return false;
                const TypeInfo& at = asset->typeInfo();
                // The list or field refuses an object whose class does not match its type; this
                // becomes a problem at the inline element.
                if (!t.setAsset(value, std::shared_ptr<Object>(asset), AssetTypeFor(at.cppType(), &at, {}))) {
                    Problem(file, def.line(), what + ": a " + at.name() + " does not fit here");
                    return false;
                }
                return true;
            }
            default: {
                std::string err;
                if (!ParseValue(t, e.text(), value, err, &ctx_)) {
                    Problem(file, e.line(), what + ": " + err);
                    return false;
                }
                return true;
            }
        }
    }

    std::shared_ptr<DataAsset> BuildInlineAsset(XmlElement e, const std::string& file) {
        const TypeInfo* type = TypeInfo::Find(e.name());
        if (!type || !type->IsA(DataAsset::StaticType()) || type->isAbstract()) {
            Problem(file, e.line(), "<" + std::string(e.name()) + "> is not a data asset class");
            return nullptr;
        }
        auto asset = DataAsset::CreateOf(*type);
        // Filled by the same builder, so its references and its validation wait for the Finish of
        // the file it stands in.
        FillObject(*asset, e, file);
        return asset;
    }

    /// Attributes and child elements as fields of an object (a data asset).
    void FillObject(Object& obj, XmlElement e, const std::string& file) {
        const TypeInfo& type = obj.typeInfo();
        // The object is cast to a field's owning class once for all the fields it owns, which are
        // most of them: each cast is a dynamic one.
        const TypeInfo* castTo = nullptr;
        void* cast = nullptr;
        auto ownerPart = [&](const FieldInfo& f) {
            // Fields of one owner mostly come in a row, so the cast is repeated only when the
            // owner changes.
            if (f.owner != castTo) {
                castTo = f.owner;
                cast = f.owner->Cast(&obj);
            }
            return cast;
        };
        for (auto a : e.eachAttribute()) {
            const FieldInfo* f = type.FindField(a.name);
            if (a.name == "name") {
                // The object's name, and a class's own name field too: code reads the field.
                obj.setName(std::string(a.value));
                if (f) SetField(obj, ownerPart(*f), *f, a.value, nullptr, file, e);
                continue;
            }
            if (!f) {
                Problem(file, e.line(), "unknown field \"" + std::string(a.name) + "\" of " + type.name());
                continue;
            }
            // No node is passed along: a data asset stands in no tree, so an event in it must
            // write "#node.Operation", as a bare operation has nowhere to start its search.
            SetField(obj, ownerPart(*f), *f, a.value, nullptr, file, e);
        }
        for (XmlElement c : e.eachChild()) {
            const FieldInfo* f = type.FindField(c.name());
            if (!f) {
                Problem(file, c.line(), "unknown field <" + std::string(c.name()) + "> of " + type.name());
                continue;
            }
            SetFieldFromElement(obj, ownerPart(*f), *f, c, file, nullptr);
        }
        Validate(obj, file, e);
    }

    void Validate(Object& obj, const std::string& file, FieldLine line) {
        // Only queued. The checks run in Finish, because a required reference is still null until
        // the pending ones are resolved.
        validations_.push_back({Ref<Object>(&obj), &file, line});
    }

    // ---- template instances and fragments

    Node* BuildUse(XmlElement e, const std::string& file, Node* parent, std::unique_ptr<Node>* rootOut) {
        auto path = e.attribute("template");
        if (!path) {
            Problem(file, e.line(), "<Use> needs template=\"...\"");
            return nullptr;
        }
        std::string p(*path);
        // Catches loops through other templates as well. If "a" uses "b" and "b" uses "a", then
        // "a" is still on the stack while "b" is built for it, and the <Use> inside "b" is
        // reported.
        if (std::find(impl_.loadingTemplates.begin(), impl_.loadingTemplates.end(), p) !=
            impl_.loadingTemplates.end()) {
            Problem(file, e.line(), "the template \"" + p + "\" uses itself");
            return nullptr;
        }
        Shared<Template> tpl;
        try {
            auto l = Resources::LoadErased(p, AssetTypeOf<Template>(), Resources::Failure::Throw);
            tpl = Shared<Template>(std::dynamic_pointer_cast<Template>(std::static_pointer_cast<Object>(l.asset)));
            // A template from LoadTemplateOnUse may not have made its tree yet; it has to exist
            // before the root is cloned. Problems that show up in making it are caught below and
            // reported at this <Use>.
            if (tpl) tpl->Build();
        } catch (const FileNotFoundException&) {
            Problem(file, e.line(), "missing template \"" + p + "\"");
            return nullptr;
        } catch (const std::exception& ex) {
            Problem(file, e.line(), "the template \"" + p + "\" is broken:\n" + ex.what());
            return nullptr;
        }
        if (!tpl || tpl->empty()) {
            Problem(file, e.line(), "\"" + p + "\" is not a template");
            return nullptr;
        }
        // Spares PeekTemplate a second load of the same template.
        used_[p] = tpl;
        // Each use gets its own copy, so the overrides below do not touch the shared template.
        auto clone = CloneDetached(tpl->root());
        if (auto name = e.attribute("name")) clone->setName(std::string(*name));
        Node* node = clone.get();
        Place(std::move(clone), parent, rootOut);
        // Declared after the name attribute was applied. Without one, the instance is known by the
        // name of the template's root, and two such uses can only be referred to once they are
        // named apart.
        Declare(node->name(), node);
        // The component came with the clone, so it is looked up instead of created. "template" is
        // skipped, as it would otherwise be reported as an unknown field.
        ApplyAttributes(e, file, *node, MainComponentOf(*node), tpl.get(), {"template"});
        // Children are added below the instance's root, next to those the template brought along.
        for (XmlElement child : e.eachChild()) BuildElement(child, file, node, nullptr);
        return node;
    }

    void BuildInclude(XmlElement e, const std::string& file, Node* parent, std::unique_ptr<Node>* rootOut) {
        auto path = e.attribute("file");
        if (!path) {
            Problem(file, e.line(), "<Include> needs file=\"...\"");
            return;
        }
        std::string p(*path);
        auto foundFile = Resources::FindFileWithExtension(p, ".xml");
        if (!foundFile) {
            Problem(file, e.line(), "missing file \"" + p + "\"");
            return;
        }
        // The list catches a file met again on its own way down; the depth bounds a long chain of
        // different files.
        if (includeDepth_ > 16 || std::find(including_.begin(), including_.end(), *foundFile) != including_.end()) {
            Problem(file, e.line(), "\"" + p + "\" includes itself");
            return;
        }
        XmlDocument* doc = Open(*foundFile);
        if (!doc) return;
        // Kept while the builder lives: what is built from the fragment names its file until the end.
        const std::string& found = includedFiles_.emplace_back(std::move(*foundFile));
        XmlElement root = doc->root();
        if (root.name() != "Fragment") {
            Problem(found, root.line(), "an included file has <Fragment> at its root");
            return;
        }
        // Entered before the children are built, so that an <Include> among them sees this file,
        // and removed afterwards, so that the same fragment may be included again further on.
        including_.push_back(found);
        ++includeDepth_;
        ReadLocalStyles(root, found);
        std::vector<Node*> made;
        // Collects the nodes at the fragment's top level, which the overrides below search. A
        // rootOut is offered only until the first node is made, since it can hold one.
        for (XmlElement child : root.eachChild()) {
            if (Node* n = BuildElement(child, found, parent, made.empty() ? rootOut : nullptr)) made.push_back(n);
        }
        --includeDepth_;
        including_.pop_back();
        // Overrides: "title.text" names a node of the fragment and its field.
        for (auto a : e.eachAttribute()) {
            if (a.name == "file") continue;
            Attr attr{a.name, a.value, &file, e};
            // "title.text" splits into the node "title" and the path "text". A name without a dot
            // gives the whole name as the node and is reported, because an override must name a
            // field too.
            auto dot = attr.name.find('.');
            std::string_view first = attr.name.substr(0, dot);
            Node* target = nullptr;
            for (Node* n : made)
                if (n->name() == first) target = n;
            // The top nodes go first; only if none has the name are the levels below them
            // searched.
            if (!target)
                for (Node* n : made)
                    if ((target = n->FindDeep(first))) break;
            if (!target || dot == std::string_view::npos) {
                Problem(file, e.line(), "nothing named \"" + std::string(attr.name) + "\" in \"" + p + "\"");
                continue;
            }
            attr.name = attr.name.substr(dot + 1);
            // The rest may be a longer path: "panel.label.text" goes on from the node "panel" with
            // "label.text".
            ApplyPath(*target, attr.name, attr);
        }
    }

    // ---- looking a template over without building it

    /// Whether a template's text shows none of the problems that can be seen without building it:
    /// unknown classes, fields and styles, values that do not parse, missing texts, and templates
    /// it uses that are missing or show such problems themselves. A doubt of any kind answers
    /// false, and the caller builds at once, so that every problem is reported as a build reports
    /// it; a tree made later is made from the same text.
    bool LooksSound(XmlElement root, const std::string& file) {
        ctx_.loadAssets = false;
        // Needed first, since the look at attributes follows style names and parses colour names.
        ReadLocalStyles(root, file);
        const TypeInfo* main = nullptr;
        if (auto cls = root.attribute("class")) {
            main = TypeInfo::Find(*cls);
            // The same test of the class as in MakeTemplateTree, which then reports the problem in
            // words.
            if (!main || !main->isComponent() || main->isAbstract()) return false;
        }
        if (!LookAtAttributes(root, file, main, false)) return false;
        for (XmlElement c : root.eachChild()) {
            if (c.name() == "Param") {
                if (!c.attribute("name") || !c.attribute("to")) return false;
                continue;
            }
            // Structs, lists and inline data assets are left to the build.
            if (main && main->FindField(c.name())) continue;
            if (!LookAtElement(c, file, 1)) return false;
        }
        // The methods called above answer by their result, but ReadLocalStyles notes its findings
        // as problems and answers nothing, so the list has to be asked as well.
        return problems.empty();
    }

    bool LookAtElement(XmlElement e, const std::string& file, int depth) {
        // A tree this deep is not followed further; false merely means that it is built at once.
        if (depth > 64) return false;
        std::string_view tag = e.name();
        if (tag == "Style" || tag == "Color" || tag == "Param") return true;
        if (tag == "Use") {
            auto path = e.attribute("template");
            if (!path || !LookAtUsedTemplate(std::string(*path))) return false;
            // Its attributes may name the used template's parameters and insides: left to the build.
            for (XmlElement c : e.eachChild())
                if (!LookAtElement(c, file, depth + 1)) return false;
            return true;
        }
        if (tag == "Include") {
            auto path = e.attribute("file");
            // Only whether the file can be found; the fragment is read when the tree is made.
            return path && Resources::FindFileWithExtension(*path, ".xml");
        }
        const TypeInfo* type = nullptr;
        if (tag != "Node") {
            type = TypeInfo::Find(tag);
            if (!type || !type->isComponent() || type->isAbstract()) return false;
            // The same choice as in BuildElement. The two must stay alike, as an attached
            // element's attributes are judged by stricter rules. There is no test for an enclosing
            // node, because the template's root always is one.
            bool attach = !type->ownNode();
            if (auto a = e.attribute("attach")) attach = *a == "true";
            if (attach) {
                if (!LookAtAttributes(e, file, type, true)) return false;
                for (XmlElement c : e.eachChild())
                    if (!type->FindField(c.name())) return false;
                return true;
            }
        }
        if (!LookAtAttributes(e, file, type, false)) return false;
        for (XmlElement c : e.eachChild()) {
            if (type && type->FindField(c.name())) continue;
            if (!LookAtElement(c, file, depth + 1)) return false;
        }
        return true;
    }

    /// A used template is loaded (deferred) now, as a build would load it, and so looked over too.
    bool LookAtUsedTemplate(const std::string& path) {
        auto& busy = impl_.lookingOver;
        // A template met again while it is being looked over or built answers false. This ends a
        // loop of templates that use each other and leaves it to the build to report.
        if (std::find(busy.begin(), busy.end(), path) != busy.end() ||
            std::find(impl_.loadingTemplates.begin(), impl_.loadingTemplates.end(), path) !=
                impl_.loadingTemplates.end())
            return false;
        try {
            auto l = Resources::LoadErased(path, AssetTypeOf<Template>(), Resources::Failure::Throw);
            return l.asset != nullptr;
        } catch (const std::exception&) {
            return false;
        }
    }

    bool LookAtAttributes(XmlElement e, const std::string& file, const TypeInfo* type, bool attached) {
        // Follows the order in which ApplyAttributes and ApplyField try a name, without a node to
        // write to. With `attached` set, the type must not be null, and every name but "attach"
        // has to be one of its fields.
        auto look = [&](std::string_view name, std::string_view value) {
            if (attached) {
                if (name == "attach") return true;
                const FieldInfo* f = type->FindField(name);
                return f && LookAtValue(*f, value, file, e);
            }
            if (name == "name" || name == "tag" || name == "transform" || name == "class" || name == "attach")
                return true;
            if (name == "active") {
                bool v;
                std::string err;
                return ParseValue(ValueTypeOf<bool>(), value, &v, err);
            }
            if (name == "layer") {
                int v = Layers::NameToLayer(value);
                std::string err;
                if (v < 0 && !ParseValue(ValueTypeOf<int>(), value, &v, err)) return false;
                return v >= 0 && v <= 31;
            }
            if (const FieldInfo* f = type ? type->FindField(name) : nullptr) return LookAtValue(*f, value, file, e);
            if (IsRectShorthand(name)) return LookAtShorthand(name, value);
            // A dotted path leads to nodes that do not exist yet, so it passes here.
            if (name.find('.') != std::string_view::npos) return true;
            // Which transform class the node will get is not worked out here, so a field of any
            // transform class is accepted and its type decides how the value is parsed.
            for (const TypeInfo* t : TransformClasses())
                if (const FieldInfo* f = t->FindField(name)) return LookAtValue(*f, value, file, e);
            return false;
        };
        if (auto style = e.attribute("style")) {
            for (auto& name : Split(*style, ' ', Str::SplitOptions::RemoveEmpty)) {
                std::vector<const StyleDef*> chain;
                for (std::string n = name; !n.empty();) {
                    const StyleDef* s = FindStyle(n);
                    // An unknown style or a loop of bases; EffectiveAttributes would report it and
                    // go on.
                    if (!s || std::find(chain.begin(), chain.end(), s) != chain.end()) return false;
                    chain.push_back(s);
                    n = s->base;
                }
                // Every value is tried, also one that the element or a derived style overrides.
                // Such a value can make a template be built at once although the build itself
                // finds nothing to report.
                for (const StyleDef* s : chain)
                    for (auto& a : s->attrs)
                        if (!look(a.name, a.value)) return false;
            }
        }
        for (auto a : e.eachAttribute())
            if (a.name != "style" && !look(a.name, a.value)) return false;
        return true;
    }

    bool LookAtShorthand(std::string_view name, std::string_view value) {
        std::string err;
        if (name == "anchor") {
            for (auto& p : kAnchors)
                if (p.name == value) return true;
            auto parts = Split(value, ',');
            // "0.5,1" passes with two numbers and "0,0,1,1" with four; "0,0,1" does not.
            if (parts.size() != 2 && parts.size() != 4) return false;
            for (auto& part : parts) {
                float f;
                if (!ParseValue(ValueTypeOf<float>(), part, &f, err)) return false;
            }
            return true;
        }
        if (name == "pivot" || name == "size") {
            Vector2 v;
            return ParseValue(ValueTypeOf<Vector2>(), value, &v, err);
        }
        float f;
        return ParseValue(ValueTypeOf<float>(), value, &f, err);
    }

    /// A value that is parsed from its text alone; references, events and assets wait for the build.
    bool LookAtValue(const FieldInfo& f, std::string_view text, const std::string& file, FieldLine line) {
        const ValueType& t = *f.type;
        if (t.kind == FieldKind::ObjectRef || t.kind == FieldKind::Event || t.kind == FieldKind::Asset) return true;
        if (t.kind == FieldKind::List &&
            (t.element()->kind == FieldKind::ObjectRef || t.element()->kind == FieldKind::Asset))
            return true;
        // CheckTextKey answers only through the list of problems, so a longer list means that a
        // text is missing.
        size_t before = problems.size();
        if (t.kind == FieldKind::String && f.textKey) CheckTextKey(text, file, line);
        if (t.kind == FieldKind::List && t.element()->kind == FieldKind::String && f.textKey)
            for (auto& k : Split(text, ';')) CheckTextKey(k, file, line);
        if (problems.size() != before) return false;
        // Parsed for the answer alone; the value is dropped.
        ParsedValue box(t);
        std::string err;
        return ParseValue(t, text, box.data(), err, &ctx_);
    }

    const std::vector<const TypeInfo*>& TransformClasses() {
        // A flag of its own marks the search as done, even if it found nothing. A class that
        // becomes known after the first call is seen only with a new Impl.
        if (!impl_.transformClassesKnown) {
            impl_.transformClassesKnown = true;
            for (const TypeInfo* t : TypeInfo::All())
                if (t->IsA(Transform::StaticType())) impl_.transformClasses.push_back(t);
        }
        return impl_.transformClasses;
    }

    // ---- after the tree is built

    void ResolvePending() {
        for (auto& p : pending_) {
            Object* owner = p.owner;
            // Something may have ended the object since its attribute was read; there is nothing
            // left to write to then.
            if (!owner || !owner->isAlive()) continue;
            const ValueType& t = *p.field->type;
            if (t.kind == FieldKind::Event) {
                BindEvent(p);
                continue;
            }
            BoxedValue box(t);
            // A copy of the shared context with a resolver added: only here, with the whole tree
            // in place, can "#name" be looked up.
            ValueTextContext ctx = ctx_;
            ctx.resolveRef = [&](std::string_view text, std::string& error) -> Object* {
                // For a list the resolver is called for single references, so it gets the type of
                // the element and not of the list.
                return ResolveRef(text, p.field->type->kind == FieldKind::List ? *t.element() : t, error);
            };
            std::string err;
            if (!ParseValue(t, p.text, box.data(), err, &ctx)) {
                Problem(*p.file, p.line, p.field->name + ": " + err);
                continue;
            }
            // Reached only if every reference in the text was resolved; a list is not written in
            // part.
            p.field->Write(p.fieldOwner, box.data());
        }
        pending_.clear();
    }

    // Exactly one living node must carry the name. Entries whose node has been destroyed read as
    // null and do not count, and two living ones are an error instead of a silent choice of the
    // first.
    const Node* FindDeclared(std::string_view name, std::string& error) {
        auto [lo, hi] = declared_.equal_range(name);
        const Node* found = nullptr;
        int count = 0;
        for (auto it = lo; it != hi; ++it)
            if (it->second) {
                found = it->second.get();
                ++count;
            }
        if (count == 0) {
            error = "no node named \"" + std::string(name) + "\" in this file";
            return nullptr;
        }
        if (count > 1) {
            error = "several nodes are named \"" + std::string(name) + "\"";
            return nullptr;
        }
        return found;
    }

    /// "#name" or "#name/child/path": a node of this file, then the object the field wants.
    Object* ResolveRef(std::string_view text, const ValueType& refType, std::string& error) {
        text = Trim(text);
        if (!text.starts_with('#')) {
            error = "a reference is written \"#name\", not \"" + std::string(text) + "\"";
            return nullptr;
        }
        std::string_view path = text.substr(1);
        // "#menu/list/item" looks up "menu" among the declared names and then "list/item" from
        // that node. Without a slash the whole rest is the name.
        size_t slash = path.find('/');
        const Node* node = FindDeclared(path.substr(0, slash), error);
        if (!node) return nullptr;
        if (slash != std::string_view::npos) {
            node = node->Find(path.substr(slash + 1));
            if (!node) {
                error = "no node \"" + std::string(path) + "\"";
                return nullptr;
            }
        }
        const TypeInfo& want = refType.target();
        Node* n = const_cast<Node*>(node);
        // The type wanted decides what the node stands for: the node itself, its transform, or a
        // component of that class. As the node is asked first, a field that takes a base class of
        // Node gets the node.
        if (Node::StaticType().IsA(want)) return n;
        if (n->transform().typeInfo().IsA(want)) return &n->transform();
        if (Component* c = n->GetComponent(want)) return c;
        error = "\"" + std::string(text) + "\" has no " + want.name();
        return nullptr;
    }

    /// "Op", "#node.Op", "#node.Op(argument)", several separated by ';'.
    void BindEvent(const PendingRef& p) {
        EventBase* ev = p.field->type->asEvent(p.field->Address(p.fieldOwner));
        if (!ev) {
            Problem(*p.file, p.line, p.field->name + ": an event must be a plain field");
            return;
        }
        // Split before the brackets are looked at, so an argument cannot contain a ';'. An empty
        // piece, as after a closing ';', is passed over.
        for (auto& raw : Split(p.text, ';')) {
            std::string_view call = Trim(raw);
            if (call.empty()) continue;
            std::string_view target, op = call, arg;
            bool hasArg = false;
            // The brackets come off first, so a dot in the argument is not taken for the one
            // before the operation. In "#door.Open(2.5)" the '(' is at 10 of 15 characters: the
            // argument is the 3 characters from 11, "2.5", and "#door.Open" is left.
            if (size_t open = op.find('('); open != std::string_view::npos) {
                if (!op.ends_with(')')) {
                    Problem(*p.file, p.line, "\"" + std::string(call) + "\": a missing ')'");
                    continue;
                }
                arg = op.substr(open + 1, op.size() - open - 2);
                op = op.substr(0, open);
                hasArg = true;
            }
            if (op.starts_with('#')) {
                // The last dot divides: "#door.Open" gives the target "#door" and the operation
                // "Open".
                size_t dot = op.rfind('.');
                if (dot == std::string_view::npos) {
                    Problem(*p.file, p.line, "\"" + std::string(call) + "\": write #node.Operation");
                    continue;
                }
                target = op.substr(0, dot);
                op = op.substr(dot + 1);
            }
            std::vector<Node*> candidates;
            if (!target.empty()) {
                std::string err;
                const Node* n =
                    FindDeclared(target.substr(1, target.find('/') == std::string_view::npos ? std::string_view::npos
                                                                                             : target.find('/') - 1),
                                 err);
                // For the target "#panel/ok", "panel" was looked up as a declared name and "ok" is
                // now found from there.
                if (n && target.find('/') != std::string_view::npos) n = n->Find(target.substr(target.find('/') + 1));
                if (!n) {
                    Problem(*p.file, p.line, err.empty() ? "no node \"" + std::string(target) + "\"" : err);
                    continue;
                }
                candidates.push_back(const_cast<Node*>(n));
            } else {
                // A bare operation: the nearest component upwards that has it.
                for (Node* n = p.from; n; n = n->parent()) candidates.push_back(n);
            }
            const OpInfo* found = nullptr;
            Object* on = nullptr;
            // Nodes are tried nearest first and a node's components in their order; the first
            // operation found ends both loops.
            for (Node* n : candidates) {
                for (Component* c : n->components())
                    if (const OpInfo* o = c->typeInfo().FindOp(op, hasArg)) {
                        found = o;
                        on = c;
                        break;
                    }
                if (found) break;
            }
            if (!found) {
                Problem(*p.file, p.line, "no operation \"" + std::string(op) + "\" found for " + p.field->name);
                continue;
            }
            EventBase::Binding b{Ref<Object>(on), found, {}};
            if (hasArg) {
                // An argument was written, even if it is empty as in "Open()", but the operation
                // has no place for one.
                if (!found->argument) {
                    Problem(*p.file, p.line, std::string(op) + " takes no argument");
                    continue;
                }
                BoxedValue v(*found->argument);
                std::string err;
                ValueTextContext ctx = ctx_;
                // An argument may itself be a reference such as "#door", so it gets the same
                // resolver as a field.
                ctx.resolveRef = [&](std::string_view text, std::string& error) {
                    return ResolveRef(text, *found->argument, error);
                };
                if (!ParseValue(*found->argument, arg, v.data(), err, &ctx)) {
                    Problem(*p.file, p.line, std::string(op) + ": " + err);
                    continue;
                }
                b.argument = std::move(v);
            } else if (found->argument && !ev->argumentType()) {
                // Reached only when the event brings no argument either. If it has one, the
                // operation may be written without brackets.
                Problem(*p.file, p.line, std::string(op) + " needs an argument: write " + std::string(op) + "(value)");
                continue;
            }
            ev->AddBinding(std::move(b));
        }
    }

    void CheckRequiredAndValidate() {
        for (auto& v : validations_) {
            // Held by a Ref, so an object destroyed since it was queued reads as null and is
            // passed over.
            Object* obj = v.obj.get();
            if (!obj) continue;
            // Few classes have a required field: the others are not listed field by field.
            bool anyRequired = false;
            // Goes from the class up through its bases and stops at the first required field.
            for (const TypeInfo* t = &obj->typeInfo(); t && !anyRequired; t = t->base())
                for (const FieldInfo& f : t->ownFields())
                    if (f.required) {
                        anyRequired = true;
                        break;
                    }
            if (anyRequired)
                for (const FieldInfo* f : obj->typeInfo().fields()) {
                    if (!f->required) continue;
                    void* owner = f->owner->Cast(obj);
                    if (!owner) continue;
                    // Read into a box, which works for properties as well as for plain fields.
                    BoxedValue box(*f->type);
                    f->Read(owner, box.data());
                    bool empty = false;
                    switch (f->type->kind) {
                        case FieldKind::ObjectRef:
                            empty = f->type->getRef(box.data()) == nullptr;
                            break;
                        case FieldKind::Asset:
                            empty = !f->type->getAsset(box.data());
                            break;
                        case FieldKind::String:
                            empty = box.as<std::string>().empty();
                            break;
                        case FieldKind::List:
                            empty = f->type->listSize(box.data()) == 0;
                            break;
                        default:
                            // A number or a bool has no empty state, so the question is whether
                            // the content wrote it at all: a required int given as "0" counts as
                            // set.
                            empty = !setFields_.contains({obj, f});
                            break;
                    }
                    if (empty)
                        Problem(*v.file, v.line,
                                "the required field \"" + f->name + "\" of " + obj->typeInfo().name() + " is not set");
                }
            std::vector<std::string> findings;
            // The class's own check runs after all fields and references are in place, even if a
            // required field was found empty.
            obj->typeInfo().Validate(obj, findings);
            for (auto& i : findings) Problem(*v.file, v.line, obj->typeInfo().name() + ": " + i);
        }
    }

    void Finish() {
        // References go first, or each required one would still look empty to the check. Called
        // once, after the last element is built and before ThrowIfProblems, so that these findings
        // are part of the exception.
        ResolvePending();
        CheckRequiredAndValidate();
    }

    /// Throws a ContentException listing every problem, if there are any.
    void ThrowIfProblems() {
        if (problems.empty()) return;
        std::string msg;
        for (auto& p : problems) {
            // One problem to a line: CheckAll splits the message at the line breaks to get them
            // back.
            if (!msg.empty()) msg += '\n';
            msg += p.ToString();
        }
        throw ContentException(msg);
    }

    // Nodes built without a parent, in the order of the file. What is not moved out of here is
    // destroyed with the builder.
    std::vector<std::unique_ptr<Node>> roots_;
    // An empty entry means that the template could not be loaded, so PeekTemplate does not try
    // again.
    std::map<std::string, Shared<Template>> used_;

  private:
    struct Validation {
        Ref<Object> obj;
        const std::string* file;
        FieldLine line;
    };
    ContentLoader::Impl& impl_;
    const ContentLoader::TextCheck* textCheck_;
    std::vector<std::unique_ptr<XmlDocument>> docs_;
    std::map<std::string, StyleDef, std::less<>> localStyles_;
    std::map<std::string, Color, std::less<>> localColors_;
    // Searched by string_view without making a string, which the transparent std::less<> allows.
    std::multimap<std::string, Ref<Node>, std::less<>> declared_;
    std::vector<PendingRef> pending_;
    std::vector<Validation> validations_;
    struct FieldOfHash {
        size_t operator()(const std::pair<const Object*, const FieldInfo*>& k) const {
            auto a = reinterpret_cast<uintptr_t>(k.first), b = reinterpret_cast<uintptr_t>(k.second);
            // Multiplying one address before mixing keeps a pair and its mirror image, or evenly
            // spaced pairs, from sharing a hash as they would with a plain a ^ b. The product may
            // wrap, which is well defined for unsigned numbers.
            return std::hash<uintptr_t>()(a ^ (b * 0x9E3779B97F4A7C15ull));
        }
    };
    // Only ever asked whether a field was set: a hash set, since a file sets thousands.
    // Of required fields alone: whether one was set is asked of no other.
    std::unordered_set<std::pair<const Object*, const FieldInfo*>, FieldOfHash> setFields_;
    // The fragments being built at the moment, outermost first.
    std::vector<std::string> including_;
    // A deque, because adding at its end leaves references to earlier entries valid: BuildInclude
    // holds one while nested includes add more.
    std::deque<std::string> includedFiles_;
    int includeDepth_ = 0;
    // Shared by all parsing of this build. ResolvePending and BindEvent work on copies, so that
    // their resolvers, which refer to locals, do not outlive the step.
    ValueTextContext ctx_;
};

std::string FileOf(std::string_view path) {
    auto f = Resources::FindFileWithExtension(path, ".xml");
    if (!f) throw FileNotFoundException("Missing content file \"" + std::string(path) + "\"");
    return *f;
}
}  // namespace

// ---- the public entry points

ContentLoader::ContentLoader() : impl_(std::make_shared<Impl>()) {}
ContentLoader::~ContentLoader() = default;

// Made on first use, so static objects of other files may ask for it during their own start.
ContentLoader& ContentLoader::instance() {
    static ContentLoader loader;
    return loader;
}

// Reaches builders made without a check of their own. A template tree that was put off keeps the
// copy taken when it was loaded.
void ContentLoader::SetTextCheck(TextCheck check) { textCheck() = std::move(check); }

void ContentLoader::RegisterFormat(std::string rootElement, std::function<void(const std::string& path)> check) {
    // A second check for the same root element replaces the first.
    formats().checks[std::move(rootElement)] = std::move(check);
}

std::optional<Color> ContentLoader::FindColor(std::string_view name) {
    // Knows the global colours only; those written inside a content file end with its builder.
    impl_->EnsureStyles();
    auto it = impl_->colors.find(name);
    if (it == impl_->colors.end()) return std::nullopt;
    return it->second;
}

void ContentLoader::Reload() {
    // Replaced, not emptied: templates whose tree is still to be made hold the old Impl and go on
    // using the styles they were loaded with.
    impl_ = std::make_shared<Impl>();
    Resources::ClearCache();
}

namespace {
/// A template file's text, parsed; throws the problem a load reports when it cannot be read.
std::shared_ptr<XmlDocument> ParseTemplateFile(const std::string& file) {
    std::string text;
    try {
        text = ReadFile(file);
    } catch (const std::exception& e) {
        // Written in the "file:line: reason" form of a problem, so that CheckAll can read it back.
        throw ContentException(ContentProblem{file, 0, e.what()}.ToString());
    }
    auto doc = std::make_shared<XmlDocument>();
    if (!doc->Load(text)) throw ContentException(ContentProblem{file, doc->errorLine(), doc->error()}.ToString());
    XmlElement root = doc->root();
    if (root.name() != "Template")
        throw ContentException(file + ":" + std::to_string(root.line()) + ": not a template (the root is <" +
                               std::string(root.name()) + ">)");
    // Shared, because a template whose tree is made later has to keep the parsed text.
    return doc;
}

std::string TemplateName(XmlElement root, std::string_view path) {
    // Without a name attribute the last part of the path serves: "ui/button" gives "button".
    return std::string(root.attributeOr("name", fs::path(std::string(path)).filename().string()));
}

/// Builds a template's tree from its parsed text. Throws ContentException naming every problem.
Template::Tree MakeTemplateTree(ContentLoader::Impl& impl, const ContentLoader::TextCheck* check, XmlElement root,
                                const std::string& file, std::string_view path) {
    // Runs either at once or long after the load, when a template is first needed, so everything
    // it depends on comes in as an argument.
    Builder b(impl, check);
    b.Setup();
    // Entered before the first node is made, because choosing the root's transform may already
    // load the templates used inside.
    impl.loadingTemplates.emplace_back(path);
    struct Pop {
        ContentLoader::Impl& i;
        // A destructor, so the path also comes off the stack when a problem ends the build by an
        // exception.
        ~Pop() { i.loadingTemplates.pop_back(); }
    } pop{impl};
    b.ReadLocalStyles(root, file);
    std::string name = TemplateName(root, path);
    const TypeInfo* mainType = nullptr;
    if (auto cls = root.attribute("class")) {
        mainType = TypeInfo::Find(*cls);
        if (!mainType || !mainType->isComponent() || mainType->isAbstract()) {
            b.Problem(file, root.line(), "class=\"" + std::string(*cls) + "\" is not a component class");
            // Goes on as a plain node, so that the rest of the file is checked in the same run.
            mainType = nullptr;
        }
    }
    auto tree = b.MakeNode(root, file, nullptr, name);
    Component* main = mainType ? b.AddComponentChecked(*tree, *mainType, file, root) : nullptr;
    b.Declare(name, tree.get());
    b.ApplyAttributes(root, file, *tree, main, nullptr);
    Template::Parameters parameters;
    // Does for the root what BuildElement and BuildChildren do for other elements, and takes in
    // <Param> on the way. The root has no parent, so it is held here and not in roots_.
    for (XmlElement e : root.eachChild()) {
        if (e.name() == "Param") {
            auto pn = e.attribute("name");
            auto to = e.attribute("to");
            if (!pn || !to)
                b.Problem(file, e.line(), "a <Param> needs name and to");
            else
                parameters.emplace_back(std::string(*pn), std::string(*to));
            continue;
        }
        if (main)
            if (const FieldInfo* f = main->typeInfo().FindField(e.name())) {
                b.SetFieldFromElement(*main, f->owner->Cast(main), *f, e, file, tree.get());
                continue;
            }
        b.BuildElement(e, file, tree.get(), nullptr);
    }
    if (main) b.Validate(*main, file, root);
    // Before the test of the parameters and the throw, so that a single exception lists the
    // problems of all steps.
    b.Finish();
    // Parameters must lead somewhere.
    for (auto& [pn, to] : parameters)
        if (!b.PathExists(*tree, to))
            b.Problem(file, root.line(), "the parameter \"" + pn + "\" leads to nothing (\"" + to + "\")");
    b.ThrowIfProblems();
    // Only a tree without problems gets here; the builder and its pending lists end with this
    // return.
    return {std::move(tree), std::move(parameters)};
}
}  // namespace

std::unique_ptr<Template> ContentLoader::LoadTemplate(std::string_view path) {
    impl_->EnsureStyles();
    std::string file = FileOf(path);
    auto doc = ParseTemplateFile(file);
    // Builds the tree straight away and past the cache of Resources. CheckAll relies on this to
    // see a template's problems while it looks at that file.
    auto tree = MakeTemplateTree(*impl_, nullptr, doc->root(), file, path);
    auto out = std::make_unique<Template>(std::move(tree.root), std::string(path));
    out->parameters = std::move(tree.parameters);
    return out;
}

std::shared_ptr<Template> ContentLoader::LoadTemplateOnUse(std::string_view path, const std::string& file) {
    impl_->EnsureStyles();
    auto doc = ParseTemplateFile(file);
    XmlElement root = doc->root();
    bool sound;
    {
        // Pushed only for the look: the inner block ends before a build starts, which keeps a
        // stack of its own.
        impl_->lookingOver.emplace_back(path);
        struct Pop {
            Impl& i;
            ~Pop() { i.lookingOver.pop_back(); }
        } pop{*impl_};
        // A builder for the look alone. The problems it notes are dropped with it, and the build
        // that follows finds and words them anew, so nothing is reported twice.
        Builder b(*impl_);
        b.Setup();
        sound = b.LooksSound(root, file);
    }
    if (!sound) {
        // Built now, so that its problems are reported where they always were.
        auto tree = MakeTemplateTree(*impl_, nullptr, root, file, path);
        auto out = std::make_shared<Template>(std::move(tree.root), std::string(path));
        out->parameters = std::move(tree.parameters);
        return out;
    }
    // What is current as content loads (the styles, the text check, the content roots) is what the
    // tree is made with.
    std::shared_ptr<Impl> impl = impl_;
    // Everything is captured by value, including the check and the content roots. The shared
    // document keeps the elements valid until the tree is made.
    auto make = [impl, check = textCheck(), roots = Resources::roots(), doc, file, p = std::string(path)] {
        struct Roots {
            std::optional<std::vector<std::string>> was;
            // Puts the former roots back when the function ends, also by an exception. `was` stays
            // empty if they were the same, and nothing is changed then.
            ~Roots() {
                if (was) Resources::SetRoots(std::move(*was));
            }
        } restore;
        if (Resources::roots() != roots) {
            restore.was = Resources::roots();
            Resources::SetRoots(roots);
        }
        return MakeTemplateTree(*impl, &check, doc->root(), file, p);
    };
    return std::make_shared<Template>(TemplateName(root, path), std::string(path), std::move(make), doc);
}

void ContentLoader::BuildScene(Scene& scene, std::string_view path) {
    impl_->EnsureStyles();
    // A bare name is a file in scenes/.
    std::string file;
    // A bare name is first tried as it stands: "intro" takes intro.xml if there is one directly
    // below a content root, and scenes/intro.xml otherwise.
    if (path.find('/') == std::string_view::npos && !Resources::FindFileWithExtension(path, ".xml"))
        file = FileOf("scenes/" + std::string(path));
    else
        file = FileOf(path);
    Builder b(*impl_);
    b.Setup();
    XmlDocument* doc = b.Open(file);
    // Open answers null after noting a problem, so this must throw before the document is used.
    b.ThrowIfProblems();
    XmlElement root = doc->root();
    if (root.name() != "Scene")
        throw ContentException(file + ":" + std::to_string(root.line()) + ": not a scene (the root is <" +
                               std::string(root.name()) + ">)");
    b.ReadLocalStyles(root, file);
    // Without a parent, the nodes gather in the builder's roots_ for now.
    for (XmlElement e : root.eachChild()) b.BuildElement(e, file, nullptr, nullptr);
    b.Finish();
    b.ThrowIfProblems();
    // After the last check, so the scene receives either all nodes of the file or none.
    for (auto& n : b.roots_) scene.AddRoot(std::move(n));
}

std::shared_ptr<DataAsset> ContentLoader::LoadDataAsset(std::string_view path, const TypeInfo& expected) {
    impl_->EnsureStyles();
    std::string file = FileOf(path);
    Builder b(*impl_);
    b.Setup();
    XmlDocument* doc = b.Open(file);
    b.ThrowIfProblems();
    XmlElement root = doc->root();
    const TypeInfo* type = TypeInfo::Find(root.name());
    if (!type || !type->IsA(DataAsset::StaticType()))
        throw ContentException(file + ":" + std::to_string(root.line()) + ": <" + std::string(root.name()) +
                               "> is not a data asset class");
    if (!type->IsA(expected))
        throw ContentException(file + ":" + std::to_string(root.line()) + ": a " + type->name() + " is not a " +
                               expected.name());
    if (type->isAbstract())
        throw ContentException(file + ":" + std::to_string(root.line()) + ": " + type->name() + " cannot be created");
    auto asset = DataAsset::CreateOf(*type);
    // Set before the attributes are read: the file's name is the default, and a name attribute
    // replaces it. "items/sword" is called "sword".
    asset->setName(fs::path(std::string(path)).filename().string());
    asset->setPath(std::string(path));
    b.FillObject(*asset, root, file);
    b.Finish();
    b.ThrowIfProblems();
    // Called last, so the hook sees an asset with its fields filled, its references resolved and
    // no problem left.
    Guarded(type->name() + ".OnLoaded", [&] { asset->OnLoaded(); });
    return asset;
}

std::vector<ContentProblem> ContentLoader::CheckAll() {
    std::vector<ContentProblem> out;
    // Style files first, with their own problems.
    impl_ = std::make_shared<Impl>();
    // Marked as loaded because the loop below reads the styles itself. Their problems go into the
    // answer that way, while EnsureStyles would log them.
    impl_->stylesLoaded = true;
    std::vector<std::string> rels;
    auto files = AllXmlFiles(&rels);
    for (size_t i = 0; i < files.size(); ++i)
        if (IsStyleFile(rels[i])) impl_->LoadStyleFile(files[i], out, true, impl_->styles, impl_->colors);

    auto note = [&out](const std::string& file, const std::string& message) {
        // Loader messages are already "file:line: reason" lines.
        for (auto& line : Split(message, '\n')) {
            auto first = line.find(':');
            auto second = first == std::string::npos ? std::string::npos : line.find(':', first + 1);
            int n = 0;
            if (second != std::string::npos) {
                try {
                    n = std::stoi(line.substr(first + 1, second - first - 1));
                    out.push_back({line.substr(0, first), n, std::string(Trim(line.substr(second + 1)))});
                    continue;
                } catch (...) {
                }
            }
            out.push_back({file, 0, line});
        }
    };
    auto& scenes = SceneManager::instance();
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& file = files[i];
        if (IsStyleFile(rels[i])) continue;
        // Loaders take paths without the extension: "ui/menu.xml" becomes "ui/menu".
        std::string path = rels[i].substr(0, rels[i].size() - 4);
        XmlDocument doc;
        std::string text;
        try {
            text = ReadFile(file);
        } catch (const std::exception& e) {
            out.push_back({file, 0, e.what()});
            continue;
        }
        if (!doc.Load(text)) {
            out.push_back({file, doc.errorLine(), doc.error()});
            continue;
        }
        std::string rootName(doc.root().name());
        // Errors logged while a file's hooks run count as its problems.
        std::vector<std::string> logged;
        // The function holds a reference to `logged`, which lives for one turn of the loop, so the
        // sink has to be removed before the turn ends.
        int sink = Log::AddSink([&logged](const LogEntry& e) {
            if (e.level == LogLevel::Error || e.level == LogLevel::Exception) logged.push_back(e.message);
        });
        try {
            if (rootName == "Template") {
                auto tpl = LoadTemplate(path);
                Scene& scratch = scenes.CreateScene("content check");
                Scene& was = scenes.activeScene();
                scenes.SetActiveScene(scratch);
                // An instance is made as well, because an object's hooks may log errors that the
                // build alone does not show.
                Node* clone = Instantiate(*tpl);
                if (clone) DestroyImmediate(clone);
                scenes.SetActiveScene(was);
                scenes.UnloadScene(scratch);
            } else if (rootName == "Scene") {
                Scene& scratch = scenes.CreateScene("content check");
                BuildScene(scratch, path);
                scenes.UnloadScene(scratch);
            } else if (rootName == "Fragment") {
                // Built on its own too, so that a fragment nobody includes yet is checked.
                Builder b(*impl_);
                b.Setup();
                XmlDocument* fragment = b.Open(file);
                if (fragment) {
                    // A fragment has no root of its own, so a detached node stands in as the
                    // parent. This also gives attached components at its top level a node to sit
                    // on.
                    auto holder = Node::CreateDetached("fragment");
                    b.ReadLocalStyles(fragment->root(), file);
                    for (XmlElement e : fragment->root().eachChild()) b.BuildElement(e, file, holder.get(), nullptr);
                    b.Finish();
                }
                b.ThrowIfProblems();
            } else if (rootName == "Styles") {
                // A <Styles> file under another name is passed over by EnsureStyles, so its styles
                // would be unknown to content.
                out.push_back({file, doc.root().line(), "a styles file is named styles.xml or *.styles.xml"});
            } else if (const TypeInfo* t = TypeInfo::Find(rootName); t && t->IsA(DataAsset::StaticType())) {
                LoadDataAsset(path, DataAsset::StaticType());
            } else if (auto it = formats().checks.find(rootName); it != formats().checks.end()) {
                it->second(path);
            } else {
                out.push_back({file, doc.root().line(), "unknown kind of content file <" + rootName + ">"});
            }
        } catch (const std::exception& e) {
            note(file, e.what());
        }
        Log::RemoveSink(sink);
        // The message names no place in the file, so the line is 0.
        for (auto& m : logged) out.push_back({file, 0, "logged while loading: " + m});
    }
    scenes.EndOfFrame();
    return out;
}

// ---- registration with the scene

namespace {
struct Registration {
    // Runs when the static object below is made, before main, and so only stores functions; the
    // loader itself is first made when one of them is called.
    Registration() {
        Resources::RegisterLoader<Template>({".xml"}, [](const Resources::Request& r) {
            // The variant that may put off building, so a template that looks sound costs only its
            // parsing until it is used.
            return Shared<Template>(ContentLoader::instance().LoadTemplateOnUse(r.path, r.file));
        });
        Resources::RegisterLoader<DataAsset>({".xml"}, [](const Resources::Request& r) {
            // Asks for no particular class beyond DataAsset.
            return Shared<DataAsset>(ContentLoader::instance().LoadDataAsset(r.path, DataAsset::StaticType()));
        });
        SceneManager::SetSceneBuilder(
            [](Scene& scene, std::string_view path) { ContentLoader::instance().BuildScene(scene, path); });
    }
};
Registration registration;
// On a static reset the loader starts over with no styles read and the resource cache cleared.
StaticReset::Registration reset{[] { ContentLoader::instance().Reload(); }};
}  // namespace

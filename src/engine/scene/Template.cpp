/*
 * Holds a detached node tree that is either handed over ready or made by a function on first need.
 * Callers of empty() and root() go through Settle, which logs a failure and leaves the template
 * empty, while Build throws it.
 */
#include "engine/scene/Template.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"

REFLECT(Template) {}

Template::Template(std::unique_ptr<Node> root, std::string path) : root_(std::move(root)), path_(std::move(path)) {
    if (root_ && !root_->isDetached()) throw ArgumentException("A template holds a detached tree");
    if (root_) setName(root_->name());
}

Template::Template(std::string name, std::string path, std::function<Tree()> make,
                   std::shared_ptr<const XmlDocument> source)
    : path_(std::move(path)), make_(std::move(make)), source_(std::move(source)) {
    setName(std::move(name));
}

Template::~Template() = default;

// Tries at most once: success or failure drops make_ and source_, and later calls rethrow the kept
// message or return at once.
void Template::Build() const {
    if (!failure_.empty()) throw ContentException(failure_);
    if (!make_) return;
    // A tree that needs itself while it is made is caught by the loader; this only keeps a
    // mistake from recursing.
    if (making_) throw ContentException("The template " + path_ + " is used while it is made");
    // Lets a nested Build throw instead of calling make_ again without end.
    making_ = true;
    Tree tree;
    try {
        tree = make_();
    } catch (const std::exception& e) {
        making_ = false;
        make_ = nullptr;
        source_.reset();
        failure_ = e.what();
        if (failure_.empty()) failure_ = "The template " + path_ + " could not be made";
        throw ContentException(failure_);
    }
    making_ = false;
    make_ = nullptr;
    source_.reset();
    // A null root is accepted and simply leaves the template empty.
    if (tree.root && !tree.root->isDetached()) {
        failure_ = "A template holds a detached tree";
        throw ContentException(failure_);
    }
    root_ = std::move(tree.root);
    parameters = std::move(tree.parameters);
}

void Template::Settle() const {
    // Null for a ready tree and after the one attempt, so a failure is not logged again on each
    // access.
    if (!make_) return;
    try {
        Build();
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

bool Template::empty() const {
    Settle();
    return !root_;
}

Node& Template::root() const {
    Settle();
    if (!root_) throw NullReferenceException("The template " + path_ + " is empty");
    return *root_;
}

Shared<Template> Template::Load(std::string_view path) { return Resources::Load<Template>(path); }

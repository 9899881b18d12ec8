#include "engine/scene/Template.h"

#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"

REFLECT(Template) {}

Template::Template(std::unique_ptr<Node> root, std::string path) : root_(std::move(root)), path_(std::move(path)) {
    if (root_ && !root_->isDetached()) throw ArgumentException("A template holds a detached tree");
    if (root_) setName(root_->name());
}

Template::~Template() = default;

Node& Template::root() const {
    if (!root_) throw NullReferenceException("The template " + path_ + " is empty");
    return *root_;
}

Shared<Template> Template::Load(std::string_view path) { return Resources::Load<Template>(path); }

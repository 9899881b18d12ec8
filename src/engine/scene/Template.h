#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"

class Node;
class XmlDocument;

/// A node tree kept outside any scene, which Instantiate copies: loaded from content, or made
/// from a live subtree. Its nodes are never active and run no hooks.
///
/// Content makes its tree when it is first needed (root, empty, Build): the features' data name
/// many screens that a game never opens. A tree that cannot be made logs its problems then, once,
/// and the template is empty.
class Template : public Object {
    CORVANE_OBJECT(Template, Object)
  public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    /// What making a deferred tree answers.
    struct Tree {
        std::unique_ptr<Node> root;  // detached
        Parameters parameters;
    };

    Template() = default;
    ~Template() override;
    /// Takes a detached tree (see Node::CreateDetached).
    explicit Template(std::unique_ptr<Node> root, std::string path = {});
    /// A tree that `make` makes when first needed; it throws (ContentException) naming every
    /// problem. `name` is the name its root will have; `source`, the parsed text it is made from.
    Template(std::string name, std::string path, std::function<Tree()> make,
             std::shared_ptr<const XmlDocument> source = {});

    Node& root() const;
    bool empty() const;
    /// The content path it was loaded from.
    const std::string& path() const { return path_; }

    /// Makes a deferred tree now. Throws what making it threw, again at every call once it failed,
    /// and logs nothing: for callers that report the problem themselves.
    void Build() const;
    /// Whether the tree is made (or failed to be).
    bool built() const { return !make_; }
    /// The parsed text the tree is to be made from, until it is made; null when not given.
    const XmlDocument* source() const { return make_ ? source_.get() : nullptr; }

    /// Names that a user of the template may set, each standing for a field inside it:
    /// {"text", "label.text"} lets `<Use template=... text="..."/>` set the text of node "label".
    /// A deferred tree's are known once it is made (after root, empty or Build).
    mutable Parameters parameters;

    /// The template at a content path (cached); null with a logged error when it cannot be loaded.
    static Shared<Template> Load(std::string_view path);

  private:
    void Settle() const;

    mutable std::unique_ptr<Node> root_;
    std::string path_;
    mutable std::function<Tree()> make_;
    mutable std::shared_ptr<const XmlDocument> source_;
    mutable std::string failure_;
    mutable bool making_ = false;
};

#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"

class Node;

/// A node tree kept outside any scene, which Instantiate copies: loaded from content, or made
/// from a live subtree. Its nodes are never active and run no hooks.
class Template : public Object {
    CORVANE_OBJECT(Template, Object)
  public:
    Template() = default;
    ~Template() override;
    /// Takes a detached tree (see Node::CreateDetached).
    explicit Template(std::unique_ptr<Node> root, std::string path = {});

    Node& root() const;
    bool empty() const { return !root_; }
    /// The content path it was loaded from.
    const std::string& path() const { return path_; }

    /// Names that a user of the template may set, each standing for a field inside it:
    /// {"text", "label.text"} lets `<Use template=... text="..."/>` set the text of node "label".
    std::vector<std::pair<std::string, std::string>> parameters;

    /// The template at a content path (cached); null with a logged error when it cannot be loaded.
    static Shared<Template> Load(std::string_view path);

  private:
    std::unique_ptr<Node> root_;
    std::string path_;
};

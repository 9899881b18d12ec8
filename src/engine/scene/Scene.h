#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Lifetime.h"

class Node;

/// One loaded scene: a set of root nodes. Several can be loaded at once (additive); one of them
/// is active and receives new root nodes. Scenes are made and freed by the SceneManager.
class Scene : public Lifetime {
  public:
    ~Scene() override;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// The content path it was loaded from; empty for a scene made at run time.
    const std::string& path() const { return path_; }
    bool isLoaded() const { return loaded_; }
    /// A small number unique in this run.
    int handle() const { return handle_; }

    /// Live root nodes in order.
    std::vector<Node*> rootNodes() const;
    size_t rootCount() const;
    /// A node by path from the roots ("Canvas/Popup/ok"); null when missing.
    Node* Find(std::string_view path) const;

    /// Adopts a detached tree as the last root; it activates as due.
    Node* AddRoot(std::unique_ptr<Node> node);

  private:
    friend class SceneManager;
    friend class Node;
    Scene(std::string name, std::string path, int handle);

    std::string name_;
    std::string path_;
    int handle_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<Node>> roots_;
};

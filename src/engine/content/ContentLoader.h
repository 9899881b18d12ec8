#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"

class Scene;
class Template;
class DataAsset;
class TypeInfo;
class XmlElement;

/// One problem found in a content file.
struct ContentProblem {
    std::string file;  // as found under a content root, e.g. "content/kit/Button.xml"
    int line = 0;
    std::string reason;
    /// "file:line: reason"
    std::string ToString() const;
};

/// Reads the XML content: scenes, templates, data assets, styles and colour tokens (docs/content.md
/// gives the format). It registers itself with Resources (templates and data assets, ".xml") and
/// with the SceneManager (scenes), so callers load through those.
///
/// A broken file never crashes: every problem found (unknown class or field, bad value, dangling
/// "#name", required field unset, missing asset or text key) is collected, and the load fails with
/// a ContentException listing them all as "file:line: reason".
class ContentLoader {
  public:
    static ContentLoader& instance();

    /// A template's tree, detached. Throws ContentException.
    std::unique_ptr<Template> LoadTemplate(std::string_view path);
    /// A template as Resources loads it: read and looked over now, its tree made when first needed
    /// (the styles and text check of now). One that shows a problem is built at once, so that its
    /// load fails naming every problem. Throws ContentException.
    std::shared_ptr<Template> LoadTemplateOnUse(std::string_view path, const std::string& file);
    /// Fills a scene with the roots of a scene file (detached; the scene manager activates them).
    void BuildScene(Scene& scene, std::string_view path);
    /// A data asset file: its root element names the class. Throws ContentException.
    std::shared_ptr<DataAsset> LoadDataAsset(std::string_view path, const TypeInfo& expected);

    /// Loads every XML file under the content roots (instantiating every template once into a
    /// scratch scene) and answers all problems found; the whole-content test calls it.
    std::vector<ContentProblem> CheckAll();

    /// Colour token by name ("gold"), from the loaded style files.
    std::optional<Color> FindColor(std::string_view name);

    /// Tells whether a text key exists ("Game.GO_ALONE"). Unset: every key is accepted.
    using TextCheck = std::function<bool(std::string_view key)>;
    static void SetTextCheck(TextCheck check);

    /// Lets another part check its own kind of XML file (the texts) in CheckAll: the
    /// check loads the content path and throws (ContentException, "file:line: reason") on a problem.
    static void RegisterFormat(std::string rootElement, std::function<void(const std::string& path)> check);

    /// Forgets parsed styles and files (after content changed on disk).
    void Reload();

    struct Impl;

  private:
    ContentLoader();
    ~ContentLoader();
    std::shared_ptr<Impl> impl_;  // shared with the templates whose trees are still to be made
};

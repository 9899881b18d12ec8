#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"

class XmlElement;

/// Numbered table layouts read from an XML text resource.
class KivoLayoutsReader {
  public:
    static constexpr const char* DEFAULT_LAYOUT_XML_FILENAME = "allLayoutsXml";

    struct TableauCard {
        bool showingFront = false;
        Vector2 position;
        float rotation = 0;
        std::vector<int> blockedByList;
        int stackCount = 0;
    };

    class Layout {
      public:
        std::string name;
        int id = 0;
        std::vector<TableauCard> cards;
        int _weight = 1;
        int _overrideWeight = -1;

        int weight() const { return _overrideWeight >= 0 ? _overrideWeight : _weight; }
        void setWeight(int w) { _weight = w; }
        void SetOverrideWeight(int w) { _overrideWeight = w; }
    };

    std::map<int, Shared<Layout>> allTableauLayouts;

    virtual ~KivoLayoutsReader() = default;
    int NumLayouts() const { return int(allTableauLayouts.size()); }

    /// Reads the text resource of that name; an error stops reading, keeping the layouts read.
    void LoadLayouts(const std::string& fileName);
    /// The same from XML text (what LoadLayouts reads).
    void LoadLayoutsFromText(const std::string& xmlText);
    Shared<Layout> GetLayout(int id) const;
    void SetLayoutOverrideWeights(const std::map<int, int>& overrides);

    virtual Shared<Layout> CreateLayout() { return MakeShared<Layout>(); }
    /// Throws FormatException for a missing required attribute or a bad integer.
    virtual Shared<Layout> ParseLayoutNode(const XmlElement& node);
    virtual void AddLayout(const Shared<Layout>& layout) { allTableauLayouts[layout->id] = layout; }
};

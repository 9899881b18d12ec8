/*
 * Builds a map of table layouts, keyed by id, from XML. LoadLayouts finds the file and passes its
 * text to LoadLayoutsFromText, which gathers the layout elements, parses each and adds it to the
 * map. The parsing helpers throw on bad data, and the one catch there logs the message. Override
 * weights are stored in the loaded layouts, so they must be set after loading and are lost on the
 * next load.
 */
#include "cardtable/playfield/KivoLayoutsReader.h"

#include <fstream>
#include <functional>
#include <sstream>

#include "core/logging/KivoLogger.h"
#include "engine/base/Exception.h"
#include "engine/base/Parse.h"
#include "engine/base/Xml.h"
#include "engine/scene/Resources.h"

namespace {
std::string RequiredAttribute(const XmlElement& node, const char* name) {
    if (!node.hasAttribute(name))
        throw FormatException(std::string("Layout element <") + std::string(node.name()) + "> lacks the attribute " +
                              name + " (line " + std::to_string(node.line()) + ")");
    return std::string(*node.attribute(name));
}
// Callers test for the attribute first, since here a missing one is read as empty text.
int RequiredInteger(const XmlElement& node, const char* name) {
    const std::string text(node.attributeOr(name, ""));
    auto v = ParseInt(text);
    if (!v)
        throw FormatException(std::string("Layout attribute ") + name + " is not an integer: " + text + " (line " +
                              std::to_string(node.line()) + ")");
    return *v;
}
}  // namespace

void KivoLayoutsReader::LoadLayouts(const std::string& fileName) {
    // Cleared before the lookup, so a missing file leaves no layouts rather than the previous
    // ones.
    allTableauLayouts.clear();
    auto path = Resources::FindFileWithExtension(fileName, ".xml");
    if (!path) {
        KivoLogger::LogError("KivoLayoutsReader: no layout file " + fileName);
        return;
    }
    std::ifstream in(*path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    LoadLayoutsFromText(text.str());
}

void KivoLayoutsReader::LoadLayoutsFromText(const std::string& xmlText) {
    allTableauLayouts.clear();
    try {
        XmlDocument doc;
        if (!doc.Load(xmlText)) throw FormatException("layout file: " + doc.error());
        std::vector<XmlElement> layouts;
        // A std::function because the lambda must call itself by name. It visits parents before
        // children, so layouts at any depth are collected in document order; with the AddLayout of
        // this class, a later layout replaces an earlier one of the same id.
        std::function<void(const XmlElement&)> collect = [&](const XmlElement& e) {
            if (e.name() == "layout") layouts.push_back(e);
            for (auto& child : e.children()) collect(child);
        };
        collect(doc.root());
        for (auto& node : layouts) AddLayout(ParseLayoutNode(node));
    } catch (const std::exception& e) {
        // The layouts read before the faulty one stay.
        KivoLogger::LogError(std::string("KivoLayoutsReader: ") + e.what());
    }
}

Shared<KivoLayoutsReader::Layout> KivoLayoutsReader::ParseLayoutNode(const XmlElement& node) {
    // Created through the virtual factory, so a derived reader can fill its own Layout subclass
    // here.
    Shared<Layout> layout = CreateLayout();
    layout->name = RequiredAttribute(node, "name");
    // A missing id throws, but one that does not parse becomes 0.
    layout->id = ParseInt(RequiredAttribute(node, "id")).value_or(0);
    if (node.hasAttribute("normalWeight")) layout->setWeight(RequiredInteger(node, "normalWeight"));
    for (auto& child : node.children()) {
        if (child.name() != "tableau") continue;
        TableauCard card;
        // Only the exact text "OO" turns the card face up.
        card.showingFront = RequiredAttribute(child, "cards") == "OO";
        card.position.x = ParseFloat(RequiredAttribute(child, "x")).value_or(0.0f);
        card.position.y = ParseFloat(RequiredAttribute(child, "y")).value_or(0.0f);
        if (child.hasAttribute("rotation")) card.rotation = ParseFloat(*child.attribute("rotation")).value_or(0.0f);
        if (child.hasAttribute("blockedBy")) {
            const std::string list(*child.attribute("blockedBy"));
            size_t start = 0;
            while (start <= list.size()) {
                // Without a further comma, find returns npos, which min cuts to the list's end.
                // "3,,7" yields "3", an empty item that is skipped, and "7", so the result is {3,
                // 7}; an item that is not a number is stored as -1.
                const size_t end = std::min(list.find(',', start), list.size());
                const std::string_view item(list.data() + start, end - start);
                if (!item.empty()) card.blockedByList.push_back(ParseInt(item).value_or(-1));
                start = end + 1;
            }
        }
        if (child.hasAttribute("CardsCount")) card.stackCount = RequiredInteger(child, "CardsCount");
        layout->cards.push_back(std::move(card));
    }
    return layout;
}

Shared<KivoLayoutsReader::Layout> KivoLayoutsReader::GetLayout(int id) const {
    // Uses find because operator[] would insert an empty entry for an unknown id; callers get null
    // instead.
    auto it = allTableauLayouts.find(id);
    return it == allTableauLayouts.end() ? nullptr : it->second;
}

void KivoLayoutsReader::SetLayoutOverrideWeights(const std::map<int, int>& overrides) {
    // Ids without a loaded layout are skipped. An override of 0 counts as a weight, while a
    // negative one brings the layout's normal weight back.
    for (auto [id, weight] : overrides)
        if (auto layout = GetLayout(id)) layout->SetOverrideWeight(weight);
}

/*
 * Turns the XML reply to a deal request into a filled result, or null when a needed part is
 * absent. ParseXml loads the text, Flatten lays the element tree out as one list of start and end
 * steps, and the first step that names a known form hands the rest of the list to FormReader. The
 * reader walks the list by index, carrying the last key or the open board from step to step. Both
 * forms fill the same result, and a bad value is logged without giving up the reply.
 */
#include "cardtable/deals/KivoWinDealParser.h"

#include <vector>

#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Exception.h"
#include "engine/base/Parse.h"
#include "engine/base/StringUtil.h"
#include "engine/base/Xml.h"

namespace {

// The document as a reader meets it: the start and the end of every element, in order.
struct Step {
    XmlElement element;
    bool start = true;
    size_t end = 0;  // for a start: the index of its end
};

// Walked without recursion: a reply nested deep enough would otherwise run the stack out.
void Flatten(const XmlElement& root, std::vector<Step>& steps) {
    std::vector<size_t> open;  // the start steps of the elements entered and not yet left
    XmlElement element = root;
    while (element) {
        open.push_back(steps.size());
        steps.push_back({element, true, 0});
        XmlElement next = element.firstChild();
        // Leave every element that has no child left, until one has a sibling to enter.
        while (!next && !open.empty()) {
            const size_t start = open.back();
            open.pop_back();
            const XmlElement done = steps[start].element;
            // The size before the push is the index the end step is about to take. A deal holding
            // only an id gives deal start 0, id start 1, id end 2 and deal end 3, so the two
            // starts carry the ends 3 and 2.
            steps[start].end = steps.size();
            steps.push_back({done, false, 0});
            // The root's own siblings are not entered, so the list closes with the root's end
            // step.
            if (!(done == root)) next = done.nextSibling();
        }
        element = next;
    }
}

std::string Content(const XmlElement& element) { return std::string(Str::Trim(element.text())); }

// Throws on a wrong element name or on text that does not parse. The entry readers catch it, so a
// bad number ends that entry and not the walk.
int IntContent(const XmlElement& element, std::string_view expected) {
    if (element.name() != expected)
        throw FormatException(
            Format("Expected an element \"{0}\" in a leaderboard entry, found \"{1}\".", expected, element.name()));
    std::optional<int32_t> value = ParseInt(Content(element));
    if (!value) throw FormatException(Format("\"{0}\" is not a whole number.", Content(element)));
    return *value;
}

class FormReader {
  public:
    FormReader(const std::vector<Step>& steps, KivoWinDealParserResult& result) : steps_(steps), result_(result) {}

    void ParseiOS(size_t from) {
        std::optional<std::string> lastKey;
        bool inArray = false;
        Shared<KivoWinDealLeaderboard> board;
        for (size_t i = from; i < steps_.size(); ++i) {
            const Step& step = steps_[i];
            const std::string_view name = step.element.name();
            try {
                if (!step.start) {
                    if (name == "array") {
                        board = nullptr;
                        inArray = false;
                    }
                } else if (name == "key") {
                    // The key waits here for the value element after it and stays current until
                    // another key replaces it.
                    lastKey = Content(step.element);
                } else if (name == "integer" || name == "decimal" || name == "string") {
                    if (!lastKey) throw InvalidOperationException("A property-list value came before any key.");
                    result_.UpdateWithKeyValue(*lastKey, Content(step.element));
                } else if (name == "array" && !inArray) {
                    // An outer array belongs to the key before it. A key that names no board
                    // leaves this null, and the entries are then read and dropped.
                    board = result_.GetLeaderboardForKey(lastKey.value_or(std::string()));
                    inArray = true;
                } else if (name == "array") {
                    // Without the jump the entry's values would be stored under the last key, and
                    // its closing array would be taken for the end of the board.
                    i = step.end;  // the entry's end goes with it
                    ReadPropertyListEntry(step.element, board);
                }
            } catch (const std::exception& error) {
                // The try covers a single step, so the loop goes on with the next one.
                KivoLogger::LogException(error);
            }
        }
    }

    void ParseAndroid(size_t from) {
        std::optional<std::string> section;
        Shared<KivoWinDealLeaderboard> board;
        for (size_t i = from; i < steps_.size(); ++i) {
            const Step& step = steps_[i];
            const std::string name(step.element.name());
            try {
                if (!step.start) {
                    if (section && name == *section) {
                        section.reset();
                        board = nullptr;
                    }
                } else if (name == KivoWinDealParser::BEST_SCORES_KEY || name == KivoWinDealParser::BEST_MOVES_KEY ||
                           name == KivoWinDealParser::BEST_FIRST_PLAYS_KEY) {
                    section = name;
                } else if (name == "i") {
                    if (!board) board = result_.GetLeaderboardForKey(section.value_or(std::string()));
                    // Skips the entry's children, whose names the last branch would otherwise
                    // store as keys of the deal.
                    i = step.end;
                    ReadElementEntry(step.element, board);
                } else {
                    result_.UpdateWithKeyValue(name, Content(step.element));
                }
            } catch (const std::exception& error) {
                KivoLogger::LogException(error);
            }
        }
    }

  private:
    // Alias, score, moves and time, in that order; what was read before a failure is kept.
    static void ReadPropertyListEntry(const XmlElement& entry, const Shared<KivoWinDealLeaderboard>& board) {
        std::string alias;
        int score = 0, moves = 0, time = 0;
        try {
            std::vector<XmlElement> values = entry.children();
            auto value = [&values](size_t index) {
                if (index >= values.size()) throw FormatException("A leaderboard entry ended early.");
                return values[index];
            };
            if (value(0).name() != "string")
                throw FormatException(
                    Format("Expected an element \"string\" in a leaderboard entry, found \"{0}\".", value(0).name()));
            alias = Content(value(0));
            score = IntContent(value(1), "integer");
            moves = IntContent(value(2), "integer");
            time = IntContent(value(3), "integer");
        } catch (const std::exception& error) {
            KivoLogger::LogException(error);
        }
        // The entry is added even after a failure: an alias and a score of 500 followed by text
        // that is no number give 500 with moves and time at 0. The constructor takes time before
        // moves, the reverse of the order read above.
        if (board) board->entries.emplace_back(alias, score, time, moves);
    }

    static void ReadElementEntry(const XmlElement& entry, const Shared<KivoWinDealLeaderboard>& board) {
        std::string alias;
        int score = 0, moves = 0, time = 0;
        try {
            // Children are matched by name, so their order is free, unknown ones are ignored and a
            // repeated one replaces the earlier. A missing number stays 0, and a bad one stops the
            // reading of the children after it.
            for (const XmlElement& child : entry.children()) {
                const std::string_view name = child.name();
                if (name == "alias")
                    alias = Content(child);
                else if (name == "score")
                    score = IntContent(child, "score");
                else if (name == "time")
                    time = IntContent(child, "time");
                else if (name == "moves")
                    moves = IntContent(child, "moves");
            }
        } catch (const std::exception& error) {
            KivoLogger::LogException(error);
        }
        if (board) board->entries.emplace_back(alias, score, time, moves);
    }

    const std::vector<Step>& steps_;
    KivoWinDealParserResult& result_;
};

}  // namespace

std::unique_ptr<KivoWinDealParserResult> KivoWinDealParser::CreateWinDealParserResult() {
    return std::make_unique<KivoWinDealParserResult>();
}

std::unique_ptr<KivoWinDealParserResult> KivoWinDealParser::ParseXml(std::string_view xml) {
    std::unique_ptr<KivoWinDealParserResult> result = CreateWinDealParserResult();
    XmlDocument document;
    // The reader resolves nothing outside the text: a document type is read and skipped, and an
    // outside entity stays an unresolved reference.
    if (!document.Load(Str::Trim(xml)) || !document.root()) return nullptr;
    std::vector<Step> steps;
    Flatten(document.root(), steps);
    FormReader reader(steps, *result);
    // Whichever form name starts first decides, at any depth, and elements around it are passed
    // over. Reading from i + 1 keeps the form element itself from being taken as content.
    for (size_t i = 0; i < steps.size(); ++i) {
        if (!steps[i].start) continue;
        const std::string_view name = steps[i].element.name();
        if (name == "plist" || name == "dict") {
            reader.ParseiOS(i + 1);
            break;
        }
        if (name == "deal") {
            reader.ParseAndroid(i + 1);
            break;
        }
    }
    // The gameId stays -1 until the reply supplies one, so a deck and a solution alone are not
    // enough. The layout and the boards may be absent.
    if (result->gameId < 0 || result->deck.empty() || result->solution.empty()) return nullptr;
    return result;
}

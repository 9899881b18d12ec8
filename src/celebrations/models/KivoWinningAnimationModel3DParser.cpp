/*
 * Turns the text of a card model into card destinations, one line per card. ParseModel fetches the
 * deck's cards, cuts the text into lines and hands each to ParseLine, which splits it at spaces,
 * finds the card by its code and converts nine numbers from Blender's axes to the engine's.
 * ParseLine reports a bad line by throwing; ParseModel catches that, logs it and keeps the
 * destinations read so far.
 */
#include "celebrations/models/KivoWinningAnimationModel3DParser.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <string>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/deals/KivoDeck.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"

namespace {

// Yields 0 instead of an error for text that is not wholly one finite number: "1.5x", "nan" and
// "1e50" all give 0.
float ReadFloat(std::string_view text) {
    // std::from_chars accepts a leading minus but no plus, so "+2.5" would otherwise read as 0.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0;
    return value;
}

// Only spaces separate fields, and a run of them counts as one; a tab stays inside its field. The
// views point into the line's text, which must outlive them.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i >= line.size()) break;
        size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        out.push_back(line.substr(start, i - start));
    }
    return out;
}

}  // namespace

// Takes radians. Blender's Z axis is up, so its Z angle turns about the engine's up and its Y
// angle about forward; swapping the two axes mirrors handedness, hence the negated angles. A Z of
// 1.5708 becomes -90 degrees about up. The order of the factors matters, as quaternion products do
// not commute.
Quaternion KivoWinningAnimationModel3DParser::BlenderEulerToEngineRotation(Vector3 blenderEulerAngles) {
    Vector3 d = blenderEulerAngles * 57.29578f;
    return Quaternion::AngleAxis(-d.z, Vector3::up()) * Quaternion::AngleAxis(-d.y, Vector3::forward()) *
           Quaternion::AngleAxis(-d.x, Vector3::right());
}

void KivoWinningAnimationModel3DParser::ParseLine(std::string_view line,
                                                  KivoWinningAnimationCardDestination& cardDestination,
                                                  const std::vector<KivoCard*>& modelCards) {
    std::vector<std::string_view> f = Fields(line);
    // A blank line has 0 fields and so throws too; fields past the tenth are ignored.
    if (f.size() < 10)
        throw ContentException(Format("{0} of the 10 fields in \"{1}\"", static_cast<int>(f.size()), line));
    std::string_view code = f[0];
    // "7s" has a one-character rank, "10s" a two-character one; the suit letter follows it.
    size_t rankLength = code.size() == 2 ? 1 : 2;
    if (code.size() < rankLength + 1) throw ContentException(Format("\"{0}\" names no card", code));
    std::string_view rankText = code.substr(0, rankLength);
    int rank = 0;
    if (auto [end, ec] = std::from_chars(rankText.data(), rankText.data() + rankText.size(), rank);
        ec != std::errc() || end != rankText.data() + rankText.size()) {
        // A rank that is not wholly digits is looked up by its enum name.
        auto named = EnumParseIgnoreCase<KivoCard::Rank>(rankText);
        if (!named) throw ContentException(Format("\"{0}\" names no rank", code));
        rank = static_cast<int>(*named);
    }
    char letter = code[rankLength];
    int suit = letter == 's' ? 1 : letter == 'd' ? 2 : letter == 'c' ? 3 : letter == 'h' ? 4 : 0;
    int index =
        KivoDeck::GetCardIndexForStandardDeck(static_cast<KivoCard::Rank>(rank), static_cast<KivoCard::Suit>(suit));
    if (index < 0 || index >= static_cast<int>(modelCards.size()))
        throw ContentException(Format("\"{0}\" names no card of the deck", code));
    // Slot 0 stays unset so that the indices match the fields, where 0 is the card code.
    float v[10];
    for (int k = 1; k < 10; ++k) v[k] = ReadFloat(f[static_cast<size_t>(k)]);
    // The destination is written only after the checks above, so a rejected line leaves it
    // untouched.
    cardDestination.name = std::string(code);
    cardDestination.card = modelCards[static_cast<size_t>(index)];
    cardDestination.position = BlenderVectorToEngineVector({v[1], v[2], v[3]});
    cardDestination.rotation = BlenderEulerToEngineRotation({v[4], v[5], v[6]});
    cardDestination.scale = BlenderVectorToEngineVector({v[7], v[8], v[9]});
}

std::optional<std::vector<KivoWinningAnimationCardDestination>> KivoWinningAnimationModel3DParser::ParseModel(
    std::string_view modelString, KivoDeck* deck) {
    std::vector<KivoWinningAnimationCardDestination> result;
    std::vector<KivoCard*> model = deck ? deck->GetModelDeck() : std::vector<KivoCard*>{};
    // A null deck ends here as well. An empty result thus means no card, while an empty text gives
    // an empty list.
    if (model.size() < 52) {
        KivoLogger::LogErrorFormat("A full deck of cards was not generated for winning animation: {0}", modelString);
        return std::nullopt;
    }
    // Lines end at a line feed, a carriage return or both; a text's last line break ends no line.
    std::vector<std::string_view> lines;
    size_t i = 0;
    while (i < modelString.size()) {
        size_t end = modelString.find_first_of("\r\n", i);
        if (end == std::string_view::npos) end = modelString.size();
        lines.push_back(modelString.substr(i, end - i));
        i = end;
        // Testing the carriage return first makes "\r\n" one break; two line feeds in a row still
        // yield an empty line.
        if (i < modelString.size() && modelString[i] == '\r') ++i;
        if (i < modelString.size() && modelString[i] == '\n') ++i;
    }
    int lineNumber = 0;
    try {
        for (std::string_view line : lines) {
            ++lineNumber;
            KivoWinningAnimationCardDestination destination;
            ParseLine(line, destination, model);
            result.push_back(std::move(destination));
        }
    } catch (const std::exception& e) {
        KivoLogger::LogErrorFormat("Error parsing Model3D: {0}", Format("line {0}: {1}", lineNumber, e.what()));
    }
    return result;
}

#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "celebrations/cards/KivoWinningAnimationBase.h"
#include "engine/base/Math.h"

class KivoCard;
class XmlDocument;

/// Reads the card images of a drawing into card destinations. Two readings exist: the current one
/// applies each image's whole transform list; the legacy one knows only a matrix and scales the
/// image's position by its size, as the older drawings were laid out. Numbers are always read with
/// a decimal point, whatever the locale.
class KivoWinningAnimationSVGParser {
  public:
    static constexpr float SVG_CARD_WIDTH = 43;
    static constexpr float SVG_CARD_HEIGHT = 64;

    struct SVGImageElement {
        /// Already in layout coordinates (y up).
        Matrix4x4 transform;
        float width = 0, height = 0;
        float x = 0, y = 0;
        std::string href;
        std::string id;
        float skewFactor = 0;
        /// Line of the element in the drawing, for messages.
        int line = 0;
    };

    /// None when the deck cannot supply a full model deck; else the destinations read before any
    /// error (logged).
    static std::optional<std::vector<KivoWinningAnimationCardDestination>> ParseShape(
        std::string_view svgShapeXmlString, KivoDeck* deck, Rect cardRect, bool usesLegacyParser);
    /// The legacy scale of the first image; zero without one or on an error (logged).
    static Vector3 ParseCardSize(std::string_view svgXmlString, const std::vector<Ref<KivoCard>>& cards, Rect cardRect);
    /// Every image in the SVG namespace, in document order. Throws (ContentException) on a legacy
    /// matrix with too few entries.
    static std::vector<SVGImageElement> ParseImageElements(const XmlDocument& document, bool usesLegacyParser);
    static Matrix4x4 ParseTransform(std::string_view transform);
    static Matrix4x4 ConvertTransformFunctionToMatrix(std::string_view transformFunction);
    static std::vector<float> ExtractNumbers(std::string_view input);
    static void CalculateFinalCardTransform(SVGImageElement& element,
                                            KivoWinningAnimationCardDestination& cardDestination, Rect cardRect);
    static void CalculateFinalCardTransformForLegacySVG(const SVGImageElement& element,
                                                        KivoWinningAnimationCardDestination& cardDestination,
                                                        Rect cardRect);
    /// Throws (ContentException) when the link names no card of the model deck.
    static void FindCardMatchingRankAndSuit(const SVGImageElement& element,
                                            KivoWinningAnimationCardDestination& cardDestination,
                                            const std::vector<KivoCard*>& cards);
};

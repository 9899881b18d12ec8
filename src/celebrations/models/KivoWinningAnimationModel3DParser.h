#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "celebrations/cards/KivoWinningAnimationBase.h"
#include "engine/base/Math.h"

class KivoCard;

/// Reads a model text: one card a line, "<rank><suit> tx ty tz rx ry rz sx sy sz", exported with z
/// up and angles in radians. Numbers are always read with a decimal point, whatever the locale.
class KivoWinningAnimationModel3DParser {
  public:
    static constexpr float MODEL_3D_CARD_HEIGHT = 64;

    enum class BlenderModelElements : int32_t {
        RankSuit = 0,
        TranslationX = 1,
        TranslationY = 2,
        TranslationZ = 3,
        RotationX = 4,
        RotationY = 5,
        RotationZ = 6,
        ScaleX = 7,
        ScaleY = 8,
        ScaleZ = 9,
    };

    /// None when the deck cannot supply a full model deck; else the destinations of the lines read
    /// before any error (logged with its line and reason).
    static std::optional<std::vector<KivoWinningAnimationCardDestination>> ParseModel(std::string_view modelString,
                                                                                      KivoDeck* deck);
    /// Throws (ContentException) on a line that names no card or has too few fields.
    static void ParseLine(std::string_view line, KivoWinningAnimationCardDestination& cardDestination,
                          const std::vector<KivoCard*>& modelCards);
    static Vector3 BlenderVectorToEngineVector(Vector3 blenderVector) {
        return {blenderVector.x, blenderVector.z, blenderVector.y};
    }
    static Quaternion BlenderEulerToEngineRotation(Vector3 blenderEulerAngles);
    static Vector3 BlenderEulerAnglesToEngine(Vector3 blenderVector) {
        return Vector3(-blenderVector.x, -blenderVector.z, -blenderVector.y) * 57.29578f;
    }
};

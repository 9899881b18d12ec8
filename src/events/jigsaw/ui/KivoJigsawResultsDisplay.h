#pragma once
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class KivoBadge;
class Button;
class KivoImageFlasher;
class Label;
class RawImage;
class RectTransform;
class Texture;

/// The jigsaw section of the results screen: the current puzzle's icon, a badge counting the
/// pieces not yet placed, sub-headers and the build buttons. Exactly one of the build and next-deal
/// buttons flashes.
class KivoJigsawResultsDisplay : public Behaviour {
    CORVANE_OBJECT(KivoJigsawResultsDisplay, Behaviour)
  public:
    static constexpr float FLASH_FULL_INTENSITY = 0.9f;

    Ref<RawImage> puzzlePieceImage;
    Ref<RectTransform> pieceBackground;
    Ref<Label> subHeaderLabel;
    Ref<Label> dailyChallengeSubHeaderLabel;
    std::vector<Ref<Button>> buildJigsawButtons;
    Ref<KivoImageFlasher> buildJigsawFlasher;
    Ref<KivoImageFlasher> nextLevelButtonFlasher;
    bool isButtonFlashing = false;
    bool customHeaderTextSet = false;
    Ref<KivoBadge> pieceCountBadge;

    void Configure(const Shared<Texture>& pieceImage, const Delegate<void()>& buttonAction, int pieceCount,
                   bool isDailyChallenge);
    void SetPieceCount(int count);
    void SetSubheaderText(const std::string& text);
    void SetDailyChallengeSubheaderText(const std::string& text);
    void SetDailyChallengeSubheaderActiveState(bool isActive);
    void SetButtonFlashing(bool active);
    bool IsButtonFlashing() const;
};

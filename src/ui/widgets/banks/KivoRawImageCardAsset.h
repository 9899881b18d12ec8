#pragma once
#include "cardtable/cards/KivoCard.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class RawImage;

/// Shows a card face of the current face style, or the current card back, from the card atlas.
class KivoRawImageCardAsset : public Behaviour {
    CORVANE_OBJECT(KivoRawImageCardAsset, Behaviour)
  public:
    Ref<RawImage> targetRawImage;
    KivoCard::Side side = KivoCard::Side::Front;
    KivoCard::Suit suit = KivoCard::Suit::Spades;
    KivoCard::Rank rank{};

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

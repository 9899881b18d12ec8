#pragma once
#include <string>

#include "cardtable/cards/KivoCardLoader.h"
#include "cardtable/cards/KivoCardLoaderLogic.h"

/// The atlas logic of the game: a card of the suit being decided on, or of the named trump, shows
/// its trump face ("_T").
class CorvaneCardAtlasLoaderLogic : public KivoCardAtlasLoaderLogic {
  public:
    CorvaneCardAtlasLoaderLogic(Shared<Material> cardMaterial, Shared<Material> shadowMaterial, float colliderScale);
    CorvaneCardAtlasLoaderLogic(Vector2 portraitSize, Vector2 landscapeSize, Shared<Material> cardMaterial,
                                Shared<Material> shadowMaterial, float colliderScale);

    void SetCardImage(KivoCard& card, KivoCard::Side side, KivoCardDefinition* definition, float widthHeightRatio = -1,
                      float height = 1) override;
    /// A two to eight, never dealt, shows a face of the game's own: nine to ace in turn.
    KivoCard::Rank FaceRankFor(KivoCard::Rank rank) const override;

    /// The suit that marks trump faces now: 0 for none.
    static int TrumpSuitForMarking();
    /// A card of the suit (nine to ace) or its left bower.
    static bool IsMarkedAsTrump(KivoCard::Suit suit, KivoCard::Rank rank, int trumpSuit);
    /// "{pattern}" formatted with the suit letter and rank, "_T" added for a trump.
    static std::string FaceImageName(const std::string& pattern, KivoCard::Suit suit, KivoCard::Rank rank, bool trump);
};

class CorvaneCardLoader : public KivoCardLoader {
  public:
    void Init(Vector2 portraitCardSize, Vector2 landscapeCardSize) override;
    bool GetRawCardData(KivoCard::Suit suit, KivoCard::Rank rank, bool isTrump, KivoCardDefinition* definition,
                        Shared<Texture>& texture, Rect& uvRect);
};

#pragma once
#include <string>
#include <string_view>

#include "engine/scene/DataAsset.h"

/// A deal written by hand: one card a word, rank character then suit letter ("AS TH ...").
class KivoDealDataAsset : public DataAsset {
    CORVANE_OBJECT(KivoDealDataAsset, DataAsset)
  public:
    static constexpr const char* whitespaceSplitChars = "\n ";
    static constexpr char FRIENDLY_SUIT_SPADES = 'S';
    static constexpr char FRIENDLY_SUIT_CLUBS = 'C';
    static constexpr char FRIENDLY_SUIT_DIAMONDS = 'D';
    static constexpr char FRIENDLY_SUIT_HEARTS = 'H';
    static constexpr char FRIENDLY_SUIT_TOTAL = 'T';

    std::string dealOrder;
    bool allowDuplicates = false;
    int layoutId = 0;
    std::string extraText;

    /// The suit digit of a suit letter, either case; "0" for any other character.
    static std::string ConvertFriendlySuitIntoEncodedSuit(char c);
    static std::string GetEncodedStringForDeal(std::string_view text);
    std::string GetEncodedStringForDeal() const { return GetEncodedStringForDeal(dealOrder); }
};

/*
 * Turns a hand-written deal such as "AS TH" into the compact rank-and-suit code that KivoDealBase
 * reads, here "A1T4".
 */
#include "cardtable/deals/KivoDealDataAsset.h"

#include <cctype>

#include "engine/scene/Reflect.h"

REFLECT(KivoDealDataAsset) {
    r.Field("dealOrder", &KivoDealDataAsset::dealOrder);
    r.Field("allowDuplicates", &KivoDealDataAsset::allowDuplicates);
    r.Field("layoutId", &KivoDealDataAsset::layoutId);
    r.Field("extraText", &KivoDealDataAsset::extraText);
}

std::string KivoDealDataAsset::ConvertFriendlySuitIntoEncodedSuit(char c) {
    // The cast keeps a negative char from reaching toupper, whose behaviour is undefined for one.
    switch (std::toupper(static_cast<unsigned char>(c))) {
        case FRIENDLY_SUIT_SPADES:
            return "1";
        case FRIENDLY_SUIT_DIAMONDS:
            return "2";
        case FRIENDLY_SUIT_CLUBS:
            return "3";
        case FRIENDLY_SUIT_HEARTS:
            return "4";
        case FRIENDLY_SUIT_TOTAL:
            return "5";
        default:
            return "0";
    }
}

std::string KivoDealDataAsset::GetEncodedStringForDeal(std::string_view text) {
    std::string encoded;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\n')) ++i;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\n') ++i;
        const std::string_view piece = text.substr(start, i - start);
        // Empty only when the text ends in blanks; the loop condition then stops the scan.
        if (piece.empty()) continue;
        // The first character is copied as it is, and any beyond the second are ignored, so a ten
        // must be written T, not 10.
        encoded += piece[0];
        // A one-character piece has no suit letter; it reads as no suit.
        encoded += ConvertFriendlySuitIntoEncodedSuit(piece.size() > 1 ? piece[1] : '\0');
    }
    return encoded;
}

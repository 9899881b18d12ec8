// Texts with markup tags (colours, sizes, sprites, links), from the localisation files and from
// names the user types.
#include "Fuzz.h"
#include "engine/text/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    for (bool rich : {true, false}) {
        RichText text = RichText::Parse(fuzz::Text(data, size), rich);
        if (text.PlainText().size() < text.CharacterCount()) __builtin_trap();
    }
    return 0;
}

// SVG documents whose path is the curve a tween or a celebration follows.
#include "Fuzz.h"
#include "ui/tweens/KivoBezierPathSVGParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    auto text = fuzz::Text(data, size);
    (void)KivoBezierPathSVGParser::CreateBezierPathFromTextAsset(text, 1.5f);
    if (auto tokens = KivoBezierPathSVGParser::ParsePathPoints(text))
        (void)KivoBezierPathSVGParser::CreateBezierPathFromPathPoints(*tokens);
    return 0;
}

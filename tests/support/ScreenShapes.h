#pragma once
// The three screens every drawn view is checked on: a phone upright, a phone on its side, a tablet.
#include "ui/views/KivoLayout.h"

struct ScreenShape {
    const char* name;
    int width, height;
    KivoLayout layout;
};
inline const ScreenShape kShapes[] = {
    {"portrait", 540, 960, KivoLayout{1, 1, -1, -1}},
    {"landscape", 960, 540, KivoLayout{1, 2, -1, -1}},
    {"tablet", 1024, 768, KivoLayout{2, 2, -1, -1}},
};

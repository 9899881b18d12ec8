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
// A tablet held upright, at 4:3 and at 16:9 (a monitor turned on its side): its window is as narrow as
// a phone's, so a layout made for a tablet on its side does not fit it.
inline const ScreenShape kUprightTabletShapes[] = {
    {"tablet_upright", 768, 1024, KivoLayout{2, 1, -1, -1}},
    {"tall_tablet_upright", 1080, 1920, KivoLayout{2, 1, -1, -1}},
};

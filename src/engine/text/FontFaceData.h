#pragma once
// FreeType and HarfBuzz handles of a face; included only by the text sources.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

struct FontFaceData {
    FT_Face face = nullptr;        // shaping, at the design size
    FT_Face rasterFace = nullptr;  // rasterising, at whatever pixel size is asked
    hb_font_t* hb = nullptr;
};

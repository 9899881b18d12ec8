#pragma once
// The FreeType and HarfBuzz handles of a face, as opaque pointers: the libraries' own headers stay
// in the text sources that use them, where these are the same types as FT_Face and hb_font_t*.
struct FT_FaceRec_;
struct hb_font_t;

struct FontFaceData {
    FT_FaceRec_* face = nullptr;        // shaping, at the design size
    FT_FaceRec_* rasterFace = nullptr;  // rasterising, at whatever pixel size is asked
    hb_font_t* hb = nullptr;
};

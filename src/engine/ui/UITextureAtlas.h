#pragma once
#include "engine/base/Math.h"
#include "engine/base/Shared.h"

class Texture;

/// Copies the small pictures that canvases draw with the default UI material into the glyph
/// atlas's texture, so that images and text that lie next to each other in the drawing order
/// share one texture and so one draw call. A picture is copied whole, with its edge pixels
/// repeated around it so that filtering at its border reads what the picture alone would give;
/// it is copied again when it changes, and packed anew after the glyph atlas was cleared.
class UITextureAtlas {
  public:
    /// Pictures larger than this on either side, or in area, keep their own texture.
    static constexpr int kMaxSide = 512;
    static constexpr int kMaxArea = 400 * 400;
    static constexpr int kPadding = 2;
    /// Off: every picture is drawn from its own texture.
    static inline bool enabled = true;

    /// Where the whole of `source` lies in the glyph atlas's texture, in its UV units. False
    /// when it is not shared: too large, not readable, mip-mapped, not bilinear, wrapping, not
    /// RGBA, or no room is left.
    static bool Find(const Shared<Texture>& source, Rect& uvRect);
    /// Forgets every placement (a new start; tests).
    static void Reset();
    /// Called before the canvases of a frame are built. When pictures found no room while
    /// others that no live canvas shows hold theirs, every placement is given up so that the
    /// pictures in use are packed again (at most once in 60 frames, so that a full atlas cannot
    /// churn); when every placement is in use, the glyph atlas grows a step instead. Answers
    /// true then, and every canvas must be built anew.
    static bool BeginFrame();
    /// Changes whenever placements were given up (also after the glyph atlas was cleared).
    static uint64_t generation();
};

#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"

class Texture;

/// Copies the small pictures that canvases draw with the default UI material into the glyph
/// atlas's texture, so that images and text that lie next to each other in the drawing order
/// share one texture and so one draw call. A picture is copied whole (or reduced, where it is
/// only ever drawn small), with its edge pixels repeated around it so that filtering at its
/// border reads what the picture alone would give; it is copied again when it changes, and
/// packed anew after the glyph atlas was cleared.
class UITextureAtlas {
  public:
    /// Pictures larger than this on either side, or in area, keep their own texture.
    static constexpr int kMaxSide = 512;
    static constexpr int kMaxArea = 400 * 400;
    static constexpr int kPadding = 2;
    /// Off: every picture is drawn from its own texture.
    static inline bool enabled = true;

    /// A picture drawn at most 1/2 or 1/4 of its size is copied at that size (when its sides
    /// divide): it looks as sharp, and saves three quarters of its room or more.
    static constexpr int kMaxLevel = 2;

    /// Where the whole of `source` lies in the glyph atlas's texture, in its UV units. False
    /// when it is not shared: too large, not readable, mip-mapped, not bilinear, wrapping, not
    /// RGBA, or no room is left. `magnification` is the most window pixels that one of its
    /// pixels covers where it is drawn (infinite when not known). `growth` answers how much
    /// larger it may be drawn before its copy is too coarse and it must be found again.
    static bool Find(const Shared<Texture>& source, Rect& uvRect, float magnification = Mathf::Infinity,
                     float* growth = nullptr);
    /// The level (0 whole, 1 half, 2 quarter) a picture drawn at `magnification` needs.
    static int LevelFor(float magnification, int width, int height);
    /// Forgets every placement (a new start; tests).
    static void Reset();
    /// Called before the canvases of a frame are built. When pictures found no room while
    /// others that no live canvas shows hold theirs, those give their room back and the pictures
    /// in use stay where they are; when the room given back lies in pieces too small for what
    /// wants it, every placement is given up and the pictures in use are packed again (either at
    /// most once in 60 frames, so that a full atlas cannot churn). When every placement is in
    /// use, pictures may first stand across the glyph atlas's shelf ends (and look again), and
    /// only when that made no room does the glyph atlas grow a step. Whenever every placement is given up, the blocks
    /// of the pictures in use (2 MB of them at most) are read back from the page first and copied
    /// into their new places from there, not read again. A coarse copy that a finer one replaced gives
    /// its room back here, not at once: graphics built before the finer copy still read it.
    /// Answers true then, and every canvas must be built anew.
    static bool BeginFrame();
    /// Changes whenever placements were given up (also after the glyph atlas was cleared).
    static uint64_t generation();
    /// How many times a picture's pixels were read (a content picture decoded) to be copied in.
    /// A picture whose room was given back while out of view keeps its copied block (within a few
    /// MB; blocks of pictures that stopped coming back make room), so that it is not read again
    /// when next shown; so does
    /// an image file's picture read by a second texture (the file loaded anew), found by the file's
    /// bytes and the level it is copied at.
    static uint64_t pictureReads();

    /// A picture the atlas knows of, for profiling what fills it.
    struct Placement {
        Shared<Texture> source;  // null once the picture is gone
        int width = 0, height = 0;
        int level = 0;
        bool packed = false, noRoom = false;
        uint64_t framesSinceUse = 0;
        size_t keptBytes = 0;  // its block, held to be copied back without reading it again
    };
    static std::vector<Placement> Placements();
};

#pragma once

struct SDL_Rect;
struct SDL_Surface;

// Scales a 32-bit picture onto another with bilinear filtering, part by part: a window that is
// sent only what changed recomputes only those pixels, and each comes out exactly as it would in
// a stretch of the whole picture (every pixel is worked out from its own position, never from
// the part's edges).
class SurfaceStretch {
public:
  // Fills the pixels `part` of `to` (clipped to `shown`) with `from` scaled to cover `shown`.
  // Both surfaces hold 32-bit pixels with the same channel layout (SDL_PIXELFORMAT_RGB888 or
  // ARGB8888; the result is opaque). False when the formats do not allow it.
  static bool Bilinear(const SDL_Surface* from, SDL_Surface* to, const SDL_Rect& shown, const SDL_Rect& part);
  // The pixels of a window showing `from` in `shown` that a change of the canvas pixels
  // `changed` can reach, filtering included, clipped to `shown`.
  static SDL_Rect Reach(int fromW, int fromH, const SDL_Rect& shown, const SDL_Rect& changed);
};

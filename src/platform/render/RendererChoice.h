#pragma once

#include <string_view>

// How the window draws: through the graphics card (SDL's accelerated renderer, GL) or with SDL's
// software renderer straight into the window's own pixels, sending the desktop only the parts
// that changed. Where GL itself runs on the processor (Mesa's llvmpipe, softpipe or swrast: no
// graphics card, a virtual display, a remote desktop) the software path costs a fraction of the
// processor time, no GL context to make at start and none of the GL driver's memory.
class RendererChoice {
public:
  enum class Kind { Auto, Gpu, Software };

  // "auto", "gpu" or "software"; false for anything else.
  static bool Parse(std::string_view text, Kind& out);
  static const char* Name(Kind kind);

  // What `auto` tries first, decided without making a GL context (which alone takes tens of
  // milliseconds): software when the player asked Mesa for software GL (LIBGL_ALWAYS_SOFTWARE)
  // or when the machine has no graphics device node at all (no /dev/dri, no /dev/nvidia0): GL
  // can then only be a software one. Otherwise the GPU is tried, and GL's own renderer name
  // settles it (IsSoftwareGl): a virtual display on a machine with a graphics card still gets
  // software GL.
  static Kind AutoGuess();
  // Whether `glRenderer` (GL's GL_RENDERER string) names a rasteriser that runs on the processor.
  static bool IsSoftwareGl(std::string_view glRenderer);
};

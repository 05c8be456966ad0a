#include "platform/render/RendererChoice.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

bool RendererChoice::Parse(std::string_view text, Kind& out) {
  if (text == "auto") out = Kind::Auto;
  else if (text == "gpu") out = Kind::Gpu;
  else if (text == "software") out = Kind::Software;
  else return false;
  return true;
}

const char* RendererChoice::Name(Kind kind) {
  switch (kind) {
    case Kind::Gpu: return "gpu";
    case Kind::Software: return "software";
    case Kind::Auto: break;
  }
  return "auto";
}

RendererChoice::Kind RendererChoice::AutoGuess() {
#if !defined(__linux__)
  return Kind::Gpu;  // elsewhere GL is the system's own and runs on the graphics card
#else
  if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE"); forced && *forced && std::string_view(forced) != "0")
    return Kind::Software;
  std::error_code ec;
  // Every Linux graphics driver with a GPU behind it shows a node here (the kernel's DRM
  // drivers under /dev/dri, NVIDIA's own driver as /dev/nvidia0). Two stat calls: nothing like
  // the cost of asking GL.
  if (std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec)) return Kind::Gpu;
  return Kind::Software;
#endif
}

bool RendererChoice::IsSoftwareGl(std::string_view glRenderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
    if (glRenderer.find(name) != std::string_view::npos) return true;
  return false;
}

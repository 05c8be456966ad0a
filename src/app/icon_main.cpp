// Paints the game's application icon from its art recipes into a PNG. The build runs it, so
// the installed desktop entry shows the same picture the game paints for itself.
#include <charconv>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/render/FontCatalog.h"
#include "platform/render/SpritePainter.h"

namespace {
constexpr const char* kUsage = "usage: scratch_icon --assets DIR --out FILE.png [--sprite NAME] [--size N]\n";
}

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string assets, out, sprite = "App/Icon";
  int size = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--assets" && hasValue) {
      assets = args[++i];
    } else if (args[i] == "--out" && hasValue) {
      out = args[++i];
    } else if (args[i] == "--sprite" && hasValue) {
      sprite = args[++i];
    } else if (args[i] == "--size" && hasValue) {
      const std::string& v = args[++i];
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
      if (ec != std::errc() || end != v.data() + v.size() || size < 1) {
        std::cerr << "scratch_icon: --size takes a positive whole number, not \"" << v << "\"\n";
        return 2;
      }
    } else {
      std::cerr << "scratch_icon: unknown or incomplete argument \"" << args[i] << "\"\n" << kUsage;
      return 2;
    }
  }
  if (assets.empty() || out.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  try {
    const SpriteImage icon = SpritePainter::PaintOne(std::filesystem::path(assets) / "art", sprite, FontCatalog{});
    // Desktops file an icon under the size it is drawn at, so a recipe that changes size must
    // not slip into the wrong folder unnoticed.
    if (size > 0 && (icon.width != size || icon.height != size)) {
      std::cerr << "scratch_icon: sprite \"" << sprite << "\" is " << icon.width << "x" << icon.height << ", not " << size
                << "x" << size << "\n";
      return 1;
    }
    std::string error;
    if (!SpritePainter::WritePng(icon, out, error)) {
      std::cerr << "scratch_icon: " << error << "\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "scratch_icon: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

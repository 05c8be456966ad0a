#include "platform/render/ArtGlyphs.h"

#include <cmath>
#include <stdexcept>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/render/FontCatalog.h"

struct ArtGlyphs::OpenFonts {
  // One face a file, set to each size in turn: opening a face reads the whole file again.
  std::map<std::string, TTF_Font*> byFile;
  // The files mapped into memory: a face read from its file seeks and reads again for every
  // glyph it draws, which costs more than drawing them, and reading the whole file first costs
  // more still (the Korean faces are megabytes; the sprites use a few dozen glyphs). Kept as
  // long as the faces.
  struct Mapped {
    void* data = nullptr;
    size_t size = 0;
  };
  std::map<std::string, Mapped> mapped;

  ~OpenFonts() {
    for (auto& [file, font] : byFile) TTF_CloseFont(font);
    for (auto& [file, m] : mapped)
      if (m.data) munmap(m.data, m.size);
  }

  // The face of `file` at `size`, read from the mapped file, or null (with SDL's error set).
  TTF_Font* Open(const std::string& file, int size) {
    Mapped& m = mapped[file];
    if (!m.data) {
      const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
      struct stat st {};
      if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0) {
        void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) m = {p, static_cast<size_t>(st.st_size)};
      }
      if (fd >= 0) close(fd);
      if (!m.data) {
        mapped.erase(file);
        SDL_SetError("cannot read %s", file.c_str());
        return nullptr;
      }
    }
    SDL_RWops* rw = SDL_RWFromConstMem(m.data, static_cast<int>(m.size));
    return rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
  }
};

ArtGlyphs::ArtGlyphs(const FontCatalog& fonts) : fonts_(fonts), open_(std::make_unique<OpenFonts>()) {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf for the sprite text: ") + TTF_GetError());
}

ArtGlyphs::~ArtGlyphs() {
  open_.reset();
  TTF_Quit();
}

std::shared_ptr<const ArtMask> ArtGlyphs::Glyphs(const ArtRecipe& recipe, const ArtShape& text, int outline) {
  const std::string file = fonts_.FileOf(text.font).string();
  const std::string fontKey = file + "|" + std::to_string(text.fontSize);
  const std::string maskKey = fontKey + "|" + std::to_string(outline) + "|" + text.text;
  if (auto it = masks_.find(maskKey); it != masks_.end()) return it->second;

  auto fail = [&](const std::string& what) -> std::runtime_error {
    return std::runtime_error(recipe.file + ": sprite \"" + recipe.name + "\": " + what + ": " + TTF_GetError());
  };
  TTF_Font*& font = open_->byFile[file];
  if (!font) {
    font = open_->Open(file, text.fontSize);
    if (!font) {
      open_->byFile.erase(file);
      throw fail("cannot open font \"" + text.font + "\" (" + file + ")");
    }
  }
  if (TTF_SetFontSize(font, text.fontSize) != 0) throw fail("cannot set font \"" + text.font + "\" to size " + std::to_string(text.fontSize));
  TTF_SetFontOutline(font, outline);
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.text.c_str(), SDL_Color{255, 255, 255, 255});
  TTF_SetFontOutline(font, 0);
  if (!rendered) throw fail("cannot render \"" + text.text + "\"");
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) throw fail("cannot read the glyphs of \"" + text.text + "\"");

  auto mask = std::make_shared<ArtMask>();
  mask->width = rgba->w;
  mask->height = rgba->h;
  mask->alpha.resize(static_cast<size_t>(rgba->w) * rgba->h);
  SDL_LockSurface(rgba);
  // Blended text keeps its colour flat and puts the coverage in alpha, which is all a mask needs.
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) mask->alpha[static_cast<size_t>(y) * rgba->w + x] = row[x * 4 + 3];
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  masks_[maskKey] = mask;
  return mask;
}

void ArtGlyphs::Bake(ArtRecipe& recipe) {
  for (ArtLayer& layer : recipe.layers) {
    ArtShape& s = layer.shape;
    if (s.kind != ArtShape::Kind::Text) continue;
    // Text is placed by the middle of its ink, so "$" and "1st" sit where the recipe puts them
    // whatever the font's line spacing.
    float cx = 0, cy = 0;
    s.glyphs = Glyphs(recipe, s, 0);
    s.glyphs->InkCentre(cx, cy);
    s.glyphsAt = s.center - Vec2{cx, cy};
    std::shared_ptr<const ArtMask> silhouette = s.glyphs;
    Vec2 silhouetteAt = s.glyphsAt;
    if (layer.outline) {
      const int width = std::max(1, static_cast<int>(std::lround(layer.outline->width)));
      s.glyphOutline = Glyphs(recipe, s, width);
      s.glyphOutline->InkCentre(cx, cy);
      s.glyphOutlineAt = s.center - Vec2{cx, cy};
      silhouette = s.glyphOutline;
      silhouetteAt = s.glyphOutlineAt;
    }
    if (layer.shadow) {
      const int radius = static_cast<int>(std::lround(layer.shadow->blur * 0.6f));
      const int pad = 3 * radius + 1;
      s.glyphShadow = std::make_shared<const ArtMask>(silhouette->Blurred(radius, pad));
      s.glyphShadowAt = silhouetteAt - Vec2{static_cast<float>(pad), static_cast<float>(pad)};
    }
  }
}

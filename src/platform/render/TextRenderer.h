#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/FontCache.h"
#include "platform/runtime/Vec2.h"

class FontCatalog;
class Text;
enum class TextAnchor;
struct SDL_Surface;

// A label turned into pixels: white ink whose alpha is the coverage, so the label's colour is a
// tint applied when drawing and a colour change costs no new rendering.
struct LabelImage {
  SDL_Surface* surface = nullptr;  // ARGB8888, owned by the TextRenderer; null: nothing to draw
  // New for every rendering (never reused within one TextRenderer), so textures made from an
  // older one know to refresh.
  uint32_t version = 0;
  // Top-left corner of the text inside the label's box, in unscaled canvas units.
  Vec2 offset{};
  // The size in canvas units. The surface has as many pixels as that times the scale it was
  // rendered at (TextRenderer::SetScale), more on a window of dense pixels.
  int width = 0;
  int height = 0;
  int fontSize = 0;
  // The label's outline ring (its ink grown by the outline width, the text's own pixels
  // included), to be tinted in the outline colour and drawn under the text; null without one.
  // Its offset is in the same box, so it starts `outline width` up and left of the text.
  const LabelImage* outline = nullptr;
};

// Lays out and renders the game's labels with SDL_ttf: explicit line breaks, word wrapping to
// the box width (none for single-line labels), line spacing, the nine alignments, best fit and
// outlines. Each label's rendering is kept
// until what it shows (text, font, size, layout) or its box changes; its colour is not part of
// it, so a label changing colour only is tinted, not rendered again.
class TextRenderer {
public:
  explicit TextRenderer(const FontCatalog& fonts);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // `label` laid out in a box of `box` canvas units (its unscaled rectangle). Renders only when
  // the label or the box changed since the last call for it; null when there is nothing to draw
  // (empty text, no font).
  const LabelImage* Prepare(const Text& label, Vec2 box);
  // The point size `label` is drawn at in `box`: its FontSize, or with BestFit the largest size
  // from BestFitMaxSize down to BestFitMinSize at which the text, wrapped or (single-line) not,
  // fits the box (the smallest when none does).
  int FontSizeFor(const Text& label, Vec2 box);
  // The pixels to a canvas unit the labels are rendered with from now on: 1 for the 720 x 1280
  // canvas, more for a window that shows it larger, so that its text is drawn by the font at
  // that size rather than enlarged. The lines are laid out at 1 whatever it is, so a label breaks
  // where it does on the canvas. A change renders each label again when it is next prepared.
  void SetScale(float scale) { scale_ = scale > 0.0f ? scale : 1.0f; }
  float Scale() const { return scale_; }
  // Drops every kept rendering (the room that owned the labels is going away).
  void Clear();

  // Renderings made so far; an unchanged label adds none.
  uint64_t RenderCount() const { return renders_; }
  FontCache& Fonts() { return fonts_; }

private:
  struct Line {
    size_t begin = 0;
    size_t end = 0;
    int width = 0;
  };
  struct Block {
    int width = 0;
    int height = 0;
    int lineStep = 0;
  };
  struct Entry {
    Vec2 box{};
    bool valid = false;
    // What the rendering was made from, to tell a change of looks from a change of colour.
    std::string text;
    std::string font;
    int fontSize = 0;
    bool bestFit = false;
    int bestFitMin = 0;
    int bestFitMax = 0;
    TextAnchor alignment{};
    float lineSpacing = 1.0f;
    bool singleLine = false;
    float outlineWidth = 0.0f;
    float scale = 1.0f;
    LabelImage image;
    LabelImage outline;  // image.outline points here when the label has one
  };

  static bool SameLooks(const Entry& e, const Text& label);
  void Render(Entry& e, const Text& label, Vec2 box);
  // The font file the label's text is drawn from: its own, or Korean when its own lacks glyphs.
  std::string FileFor(const Text& label);
  int FitSize(const std::string& file, const Text& label, Vec2 box);
  // The width lines may take in `box`: none (0) for a single-line label.
  static float WrapWidth(const Text& label, Vec2 box);
  // The outline ring of `e.image`'s ink, `width` canvas units wide, into `e.outline`; the ink
  // was rendered at `scale` pixels to a canvas unit.
  void RenderOutline(Entry& e, float width, float scale);
  // Breaks `text` into lines no wider than `maxWidth` (no limit when <= 0) in `lines_`.
  Block Layout(TTF_Font* font, std::string_view text, float maxWidth, float lineSpacing);
  int Width(TTF_Font* font, std::string_view text);

  const FontCatalog& catalog_;
  FontCache fonts_;
  std::unordered_map<const Text*, Entry> entries_;
  std::vector<Line> lines_;
  std::string scratch_;  // NUL-terminated copies for SDL_ttf's measuring
  uint32_t nextVersion_ = 1;
  uint64_t renders_ = 0;
  float scale_ = 1.0f;
};

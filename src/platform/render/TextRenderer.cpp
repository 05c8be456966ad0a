/*
 * Turns labels into white coverage surfaces that are tinted when drawn, and keeps one rendering
 * per label until its looks, box or scale change. Prepare compares the kept entry with the label
 * and calls Render on a difference; Render picks a font file, finds the size, breaks the text into
 * lines, stamps each line into one block and adds the outline ring. Layout leaves its lines in a
 * shared member that the next Layout call overwrites, so Render lays out once more after the size
 * is settled. Layout works in canvas units; the scale enters only when ink is drawn.
 */
#include "platform/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/render/FontCatalog.h"
#include "platform/ui/Text.h"

namespace {
constexpr const char* kKoreanFont = "NanumGothic";

// Decodes the UTF-8 sequence at `i`, moving `i` past it; broken bytes read as themselves.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  // The lead byte gives the number of continuation bytes: 0xEA 0xB0 0x80 has two, and 0x0A, 0x30
  // and 0x00 join six bits at a time into 0xAC00.
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  uint32_t cp = extra == 3 ? b & 0x07u : extra == 2 ? b & 0x0Fu : extra == 1 ? b & 0x1Fu : b;
  // Stops at the first byte that is no continuation, so a cut-off sequence does not swallow the
  // next character. At least one byte is consumed each call, which keeps the callers' loops
  // moving; `i` must be below the size on entry.
  while (extra-- > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
  return cp;
}

size_t NextBoundary(std::string_view s, size_t i) {
  NextCodepoint(s, i);
  return i;
}

// Puts `line`'s ink into `block` at (x, y): white, keeping the stronger coverage where lines
// overlap (tight line spacing), so no darker seams appear where glyphs touch.
void Stamp(SDL_Surface* block, const SDL_Surface* line, int x, int y) {
  // Both surfaces must be ARGB8888, since the coverage is read from the top byte. Ink outside the
  // block is clipped: glyphs drawn at a scaled size need not match the scaled layout width
  // exactly.
  for (int row = 0; row < line->h; ++row) {
    const int by = y + row;
    if (by < 0 || by >= block->h) continue;
    const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(line->pixels) + row * line->pitch);
    auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(block->pixels) + by * block->pitch);
    for (int col = 0; col < line->w; ++col) {
      const int bx = x + col;
      if (bx < 0 || bx >= block->w) continue;
      const uint32_t a = std::max(src[col] >> 24, dst[bx] >> 24);
      dst[bx] = (a << 24) | 0x00FFFFFFu;
    }
  }
}

// The share of the spare width that goes left of the text: with 200 units of box and 80 of text,
// centred gives (200 - 80) * 0.5 = 60.
float HorizontalShare(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
      return 0.0f;
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return 0.5f;
    default:
      return 1.0f;
  }
}

float VerticalShare(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight:
      return 0.0f;
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      return 0.5f;
    default:
      return 1.0f;
  }
}
}  // namespace

// The catalogue is kept by reference and must outlive the renderer.
TextRenderer::TextRenderer(const FontCatalog& fonts) : catalog_(fonts), fonts_(fonts) {
  entries_.reserve(256);
  lines_.reserve(32);
}

TextRenderer::~TextRenderer() { Clear(); }

// Pointers handed out by Prepare dangle after this. The version counter is left running, so later
// renderings still get numbers not used before.
void TextRenderer::Clear() {
  for (auto& [label, e] : entries_) {
    if (e.image.surface) SDL_FreeSurface(e.image.surface);
    if (e.outline.surface) SDL_FreeSurface(e.outline.surface);
  }
  entries_.clear();
}

// Must cover each label property that affects the pixels or their placement, and match what Render
// records; one left out would keep a stale rendering on screen.
bool TextRenderer::SameLooks(const Entry& e, const Text& label) {
  return e.text == label.GetText() && e.font == label.Font() && e.fontSize == label.FontSize() &&
         e.bestFit == label.BestFit() && e.bestFitMin == label.BestFitMinSize() &&
         e.bestFitMax == label.BestFitMaxSize() && e.alignment == label.Alignment() &&
         e.lineSpacing == label.LineSpacing() && e.singleLine == label.SingleLine() &&
         e.outlineWidth == label.OutlineWidth();
}

// The result points into the kept entry: it is overwritten when this label is rendered again and
// gone after Clear.
const LabelImage* TextRenderer::Prepare(const Text& label, Vec2 box) {
  auto it = entries_.find(&label);
  if (it == entries_.end()) it = entries_.emplace(&label, Entry{}).first;
  Entry& e = it->second;
  // The version alone is not trusted: a label made where a destroyed one lived may well reach
  // the same version. Comparing what it shows is cheap next to rendering it again, and lets a
  // change of colour alone pass as the tint it is.
  if (!e.valid || !(e.box == box) || e.scale != scale_ || !SameLooks(e, label)) Render(e, label, box);
  return e.image.surface ? &e.image : nullptr;
}

std::string TextRenderer::FileFor(const Text& label) {
  std::string file = catalog_.FileOf(label.Font()).string();
  const std::string korean = catalog_.FileOf(kKoreanFont).string();
  if (file == korean) return file;
  // Labels are switched to the Korean font by the game itself; this only rescues the odd glyph
  // the Latin font lacks, by drawing that label in the Korean font as a whole.
  TTF_Font* own = fonts_.GetFile(file, 16);
  if (!own) return file;
  const std::string& text = label.GetText();
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = NextCodepoint(text, i);
    // ASCII is taken as present in any font. A character that neither font has changes nothing,
    // and the scan goes on.
    if (cp < 0x80 || TTF_GlyphIsProvided32(own, cp)) continue;
    TTF_Font* other = fonts_.GetFile(korean, 16);
    if (other && TTF_GlyphIsProvided32(other, cp)) return korean;
  }
  return file;
}

int TextRenderer::Width(TTF_Font* font, std::string_view text) {
  if (text.empty()) return 0;
  scratch_.assign(text);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) != 0) return 0;
  return w;
}

TextRenderer::Block TextRenderer::Layout(TTF_Font* font, std::string_view text, float maxWidth, float lineSpacing) {
  lines_.clear();
  const bool wrap = maxWidth > 0.0f;
  size_t p0 = 0;
  // `<=` lets a text ending in a line break yield a last empty line: for "a\n" the second pass
  // starts at 2, the size, and finds nothing.
  while (p0 <= text.size()) {
    size_t p1 = text.find('\n', p0);
    if (p1 == std::string_view::npos) p1 = text.size();
    // Greedy word wrap: take words while the line still fits; a word wider than the whole box
    // is broken between characters.
    size_t lineStart = p0, lineEnd = p0, pos = p0;
    int lineWidth = 0;
    bool emitted = false;
    while (wrap && pos < p1) {
      size_t wordEnd = text.find(' ', pos);
      if (wordEnd == std::string_view::npos || wordEnd > p1) wordEnd = p1;
      const int w = Width(font, text.substr(lineStart, wordEnd - lineStart));
      if (w <= maxWidth) {
        lineEnd = wordEnd;
        lineWidth = w;
        // Steps over the space, which ends up in neither line when the break falls there. If only
        // "aa" of "aa bb" fits, the lines are [0, 2) and [3, 5).
        pos = wordEnd < p1 ? wordEnd + 1 : p1;
      } else if (lineEnd > lineStart) {
        lines_.push_back({lineStart, lineEnd, lineWidth});
        emitted = true;
        lineStart = lineEnd = pos;
        lineWidth = 0;
      } else {
        // The first character is taken even when it is wider than the box; otherwise the loop
        // would never advance.
        size_t cut = NextBoundary(text, lineStart);
        int cutWidth = Width(font, text.substr(lineStart, cut - lineStart));
        while (cut < wordEnd) {
          const size_t next = NextBoundary(text, cut);
          const int nw = Width(font, text.substr(lineStart, next - lineStart));
          if (nw > maxWidth) break;
          cut = next;
          cutWidth = nw;
        }
        lines_.push_back({lineStart, cut, cutWidth});
        emitted = true;
        lineStart = lineEnd = pos = cut;
        lineWidth = 0;
      }
    }
    if (!wrap) {
      lineEnd = p1;
      lineWidth = Width(font, text.substr(p0, p1 - p0));
    }
    // A blank paragraph still gets its line, while one whose text was all pushed by the wrap gets
    // no extra empty one. Hence `lines_` is never empty below.
    if (lineEnd > lineStart || !emitted) lines_.push_back({lineStart, lineEnd, lineWidth});
    p0 = p1 + 1;
  }
  Block b;
  for (const Line& l : lines_) b.width = std::max(b.width, l.width);
  b.lineStep = std::max(0, static_cast<int>(std::lround(TTF_FontLineSkip(font) * lineSpacing)));
  // The last line counts with its full font height, not its step: height 20, step 24 and three
  // lines give 20 + 2 * 24 = 68.
  b.height = TTF_FontHeight(font) + b.lineStep * static_cast<int>(lines_.size() - 1);
  return b;
}

int TextRenderer::FitSize(const std::string& file, const Text& label, Vec2 box) {
  if (!label.BestFit()) return label.FontSize();
  // A minimum above the maximum collapses to the maximum: 30 and 20 give 20 for both ends, and the
  // loop does not run.
  const int lo = std::max(1, std::min(label.BestFitMinSize(), label.BestFitMaxSize()));
  const int hi = std::max(lo, label.BestFitMaxSize());
  for (int size = hi; size > lo; --size) {
    TTF_Font* font = fonts_.GetFile(file, size);
    if (!font) return lo;
    const Block b = Layout(font, label.GetText(), WrapWidth(label, box), label.LineSpacing());
    if (b.width <= box.x && b.height <= box.y) return size;
  }
  // The smallest size is returned unmeasured, so the text may overflow the box.
  return lo;
}

float TextRenderer::WrapWidth(const Text& label, Vec2 box) { return label.SingleLine() ? 0.0f : box.x; }

int TextRenderer::FontSizeFor(const Text& label, Vec2 box) { return FitSize(FileFor(label), label, box); }

void TextRenderer::Render(Entry& e, const Text& label, Vec2 box) {
  ++renders_;
  if (e.image.surface) SDL_FreeSurface(e.image.surface);
  if (e.outline.surface) SDL_FreeSurface(e.outline.surface);
  e.image = LabelImage{};
  e.outline = LabelImage{};
  e.image.version = nextVersion_++;
  // Marked valid and recorded before the early returns below, so a label with nothing to draw, or
  // whose rendering failed, is not tried again on each Prepare.
  e.valid = true;
  e.box = box;
  e.text = label.GetText();
  e.font = label.Font();
  e.fontSize = label.FontSize();
  e.bestFit = label.BestFit();
  e.bestFitMin = label.BestFitMinSize();
  e.bestFitMax = label.BestFitMaxSize();
  e.alignment = label.Alignment();
  e.lineSpacing = label.LineSpacing();
  e.singleLine = label.SingleLine();
  e.outlineWidth = label.OutlineWidth();
  e.scale = scale_;
  if (label.GetText().empty() || !fonts_.Available()) return;

  const std::string file = FileFor(label);
  const int size = FitSize(file, label, box);
  TTF_Font* font = fonts_.GetFile(file, size);
  if (!font) return;
  const std::string_view text = label.GetText();
  const Block b = Layout(font, text, WrapWidth(label, box), label.LineSpacing());
  if (b.width <= 0 || b.height <= 0) return;
  // Denser pixels: the same lines, drawn by the font at the larger size into a larger block.
  TTF_Font* ink = font;
  if (scale_ != 1.0f) {
    ink = fonts_.GetFile(file, std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale_))));
    if (!ink) ink = font;
  }
  // When the larger font cannot be had, the block falls back to one pixel per canvas unit, so its
  // size and line steps still match the ink.
  const float k = ink == font ? 1.0f : scale_;
  const int blockW = std::max(1, static_cast<int>(std::lround(static_cast<float>(b.width) * k)));
  const int blockH = std::max(1, static_cast<int>(std::lround(static_cast<float>(b.height) * k)));
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, blockW, blockH, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!block) return;
  SDL_FillRect(block, nullptr, 0x00FFFFFFu);
  const float share = HorizontalShare(label.Alignment());
  const SDL_Color white{255, 255, 255, 255};
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& l = lines_[i];
    // An empty line draws nothing but keeps its height, as positions come from the index `i`.
    if (l.end <= l.begin) continue;
    scratch_.assign(text.substr(l.begin, l.end - l.begin));
    SDL_Surface* s = TTF_RenderUTF8_Blended(ink, scratch_.c_str(), white);
    if (!s) continue;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
      SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(s);
      s = converted;
      if (!s) continue;
    }
    const int x = static_cast<int>(std::lround(static_cast<float>(blockW - s->w) * share));
    Stamp(block, s, x, static_cast<int>(std::lround(static_cast<float>(i) * static_cast<float>(b.lineStep) * k)));
    SDL_FreeSurface(s);
  }
  e.image.surface = block;
  e.image.width = b.width;
  e.image.height = b.height;
  e.image.fontSize = size;
  // Negative when the text is larger than the box: 140 wide centred in 100 starts at -20 and
  // overflows both sides alike.
  e.image.offset = {std::round((box.x - static_cast<float>(b.width)) * share),
                    std::round((box.y - static_cast<float>(b.height)) * VerticalShare(label.Alignment()))};
  if (label.HasOutline()) RenderOutline(e, label.OutlineWidth(), k);
}

void TextRenderer::RenderOutline(Entry& e, float outlineWidth, float k) {
  const SDL_Surface* ink = e.image.surface;
  // In the surface's pixels: the ring is as many of them wide as the outline times the scale.
  const float width = outlineWidth * k;
  // Rounded up in canvas units first, so the ring's size and offset stay whole there. Width 1.5 at
  // scale 2 gives 3 pixels of ring, 2 units of reach and 4 pixels of margin.
  const int reachUnits = static_cast<int>(std::ceil(outlineWidth));
  const int reach = static_cast<int>(std::lround(static_cast<float>(reachUnits) * k));
  if (!ink || reach <= 0) return;
  SDL_Surface* ring =
      SDL_CreateRGBSurfaceWithFormat(0, ink->w + 2 * reach, ink->h + 2 * reach, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!ring) return;
  // The ink grown by a disc of the outline's width: each pixel takes the strongest coverage
  // within reach, weakened over the disc's last unit so the ring's edge is smooth, not stepped.
  struct Neighbour {
    int dx, dy;
    float weight;
  };
  std::vector<Neighbour> disc;
  disc.reserve(static_cast<size_t>((2 * reach + 1) * (2 * reach + 1)));
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      // For width 2, distance 1 weighs 1, distance 2 weighs 0.5, and the offset (1, 2) about 0.26;
      // (2, 2) falls to 0 and is dropped.
      const float weight = std::clamp(width + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
      if (weight > 0.0f) disc.push_back({dx, dy, weight});
    }
  for (int y = 0; y < ring->h; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(ring->pixels) + y * ring->pitch);
    for (int x = 0; x < ring->w; ++x) {
      float best = 0.0f;
      for (const Neighbour& t : disc) {
        // The ring's surface starts `reach` pixels up and left of the ink's, hence the shift.
        const int sx = x - reach + t.dx, sy = y - reach + t.dy;
        if (sx < 0 || sy < 0 || sx >= ink->w || sy >= ink->h) continue;
        const uint32_t a = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(ink->pixels) + sy * ink->pitch)[sx] >> 24;
        best = std::max(best, static_cast<float>(a) * t.weight);
      }
      // Weights are at most 1, so `best` stays within 255 and fits the alpha byte.
      out[x] = (static_cast<uint32_t>(std::lround(best)) << 24) | 0x00FFFFFFu;
    }
  }
  e.outline.surface = ring;
  e.outline.width = e.image.width + 2 * reachUnits;
  e.outline.height = e.image.height + 2 * reachUnits;
  e.outline.fontSize = e.image.fontSize;
  e.outline.offset = {e.image.offset.x - static_cast<float>(reachUnits), e.image.offset.y - static_cast<float>(reachUnits)};
  e.outline.version = nextVersion_++;
  // Both images live in the same map entry, which a rehash does not move, so the pointer holds
  // until Render resets it or Clear drops the entry.
  e.image.outline = &e.outline;
}

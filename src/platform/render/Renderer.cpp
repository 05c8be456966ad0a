#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/render/PieceCache.h"
#include "platform/render/SurfaceStretch.h"
#include "platform/render/SpriteImage.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureCache.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace {
// The cream the game's screens are painted on.
constexpr uint8_t kBackground[3] = {0xFF, 0xF4, 0xE0};
// A button that cannot be pressed shows its image a little darker.
constexpr float kDisabledTint = 0.75f;

uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Whole canvas pixels, edges rounded the same way everywhere so that neighbouring pieces and
// clip edges meet without gaps or overlaps.
bool PixelRect(const Rect& r, float out[4]) {
  const float x0 = std::round(r.x), y0 = std::round(r.y);
  const float x1 = std::round(r.x + r.w), y1 = std::round(r.y + r.h);
  if (x1 <= x0 || y1 <= y0) return false;
  out[0] = x0;
  out[1] = y0;
  out[2] = x1 - x0;
  out[3] = y1 - y0;
  return true;
}
}  // namespace

struct Renderer::Target {
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // the software back end's canvas
  std::unique_ptr<TextureCache> textures;
  // Software back end only: scaled and tinted copies made ahead, see PieceCache.
  std::unique_ptr<PieceCache> pieces;
  // Window only: the canvas drawn into, kept from frame to frame so that only what changed is
  // drawn again; the window shows it scaled. Null where the renderer cannot draw into textures.
  SDL_Texture* canvas = nullptr;
  int canvasW = 0, canvasH = 0;
  // Window drawn in software (no renderer of its own): the window, the surface of it last drawn
  // on and where the canvas sits in it.
  SDL_Window* window = nullptr;
  SDL_Surface* shownOn = nullptr;
  int shownW = 0, shownH = 0;
  SDL_Rect shown{0, 0, 0, 0};
  // What the canvas (or the software surface) holds, when it holds a frame at all.
  std::vector<Command> drawn;
  bool drawnValid = false;

  Target() = default;
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;
  ~Target() {
    pieces.reset();  // textures go before the renderer that made them
    textures.reset();
    if (canvas) SDL_DestroyTexture(canvas);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

Renderer::Renderer(Engine& engine, const FontCatalog& fonts) : engine_(engine), labels_(fonts) {
  std::copy(std::begin(kBackground), std::end(kBackground), std::begin(letterBox_));
  commands_.reserve(2048);
  toUnpack_.reserve(256);
  presented_.reserve(2048);
  world_.reserve(512);
  canvases_.reserve(16);
  clips_.reserve(16);
}

Renderer::~Renderer() {
  engine_.RemoveHook(this);
  // Label surfaces are freed by labels_; the textures made from them go first with the targets.
  window_.reset();
  software_.reset();
}

// --- back ends ---

namespace {
// GL's name for the renderer a GL context draws with, or empty when it is not GL.
std::string GlRendererName(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::string_view(info.name).rfind("opengl", 0) != 0) return {};
  // SDL's GL renderers leave their context current once made.
  using GetString = const unsigned char* (*)(unsigned);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = get ? get(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}
}  // namespace

bool Renderer::AttachWindow(SDL_Window* window, RendererChoice::Kind choice, std::string& error) {
  DetachWindow();
  bool software = choice == RendererChoice::Kind::Software ||
                  (choice == RendererChoice::Kind::Auto && RendererChoice::AutoGuess() == RendererChoice::Kind::Software);
  SDL_Renderer* r = nullptr;
  if (!software) {
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (r && choice == RendererChoice::Kind::Auto) {
      const std::string gl = GlRendererName(r);
      if (RendererChoice::IsSoftwareGl(gl)) {
        Log::Printf(LogLevel::Info, "GL draws on the processor here (%s): the window is drawn in software", gl.c_str());
        SDL_DestroyRenderer(r);
        r = nullptr;
        software = true;
      }
    }
    // No accelerated renderer at all: the window's own pixels still work.
    if (!r) software = true;
  }
  auto t = std::make_unique<Target>();
  if (software) {
    // The window's pixels as a plain surface, sent to the desktop directly: SDL would otherwise
    // back it with a GL texture, the very thing this path avoids.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window)) {
      error = std::string("cannot draw into the window: ") + SDL_GetError();
      return false;
    }
    t->window = window;
    Log::Debug("the window is drawn in software");
  } else {
    // The canvas keeps its portrait shape in any window: the rest is letter-boxed.
    SDL_RenderSetLogicalSize(r, kWidth, kHeight);
    t->renderer = r;
    t->textures = std::make_unique<TextureCache>(r, true);
  }
  window_ = std::move(t);
  invalid_ = true;
  return true;
}

bool Renderer::WindowInSoftware() const { return window_ && !window_->renderer; }

Vec2 Renderer::WindowPointToCanvas(float x, float y) const {
  if (!WindowInSoftware() || window_->shown.w <= 0 || window_->shown.h <= 0) return {x, y};
  const SDL_Rect& s = window_->shown;
  return {(x - static_cast<float>(s.x)) * kWidth / static_cast<float>(s.w),
          (y - static_cast<float>(s.y)) * kHeight / static_cast<float>(s.h)};
}

Vec2 Renderer::WindowFingerToCanvas(float x, float y) const {
  if (!WindowInSoftware() || window_->shownW <= 0) return {x * static_cast<float>(kWidth), y * static_cast<float>(kHeight)};
  return WindowPointToCanvas(x * static_cast<float>(window_->shownW), y * static_cast<float>(window_->shownH));
}

void Renderer::SetLetterBoxColour(const ::Color& colour) {
  letterBox_[0] = Channel(colour.r);
  letterBox_[1] = Channel(colour.g);
  letterBox_[2] = Channel(colour.b);
  Invalidate();
}

void Renderer::Invalidate() {
  invalid_ = true;
  if (window_) window_->drawnValid = false;
}

void Renderer::DetachWindow() {
  window_.reset();
  presented_.clear();
}

Renderer::Target* Renderer::Software() {
  if (software_) return software_.get();
  auto t = std::make_unique<Target>();
  // A screen has no see-through parts: the frame has no alpha channel, so what overlays leave in
  // it never makes the picture translucent.
  t->surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
  if (t->surface) t->renderer = SDL_CreateSoftwareRenderer(t->surface);
  if (!t->renderer) {
    Log::Printf(LogLevel::Warning, "cannot draw off screen: %s", SDL_GetError());
    return nullptr;
  }
  t->textures = std::make_unique<TextureCache>(t->renderer);
  t->pieces = std::make_unique<PieceCache>(t->renderer);
  software_ = std::move(t);
  return software_.get();
}

SDL_Surface* Renderer::RenderFrame() {
  Target* t = Software();
  if (!t) return nullptr;
  BuildCommands();
  Execute(*t);
  SDL_RenderFlush(t->renderer);
  return t->surface;
}

bool Renderer::Screenshot(const std::filesystem::path& path, std::string& error) {
  SDL_Surface* s = RenderFrame();
  if (!s) {
    error = "cannot draw the screenshot: " + std::string(SDL_GetError());
    return false;
  }
  if (path.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
      error = "cannot make the folder \"" + path.parent_path().string() + "\": " + ec.message();
      return false;
    }
  }
  if (IMG_SavePNG(s, path.string().c_str()) != 0) {
    error = "cannot write the screenshot \"" + path.string() + "\": " + IMG_GetError();
    return false;
  }
  return true;
}

void Renderer::OnDraw() {
  // Headless runs draw only when a screenshot asks for it: drawing every simulated frame would
  // only slow the scenarios down.
  if (!window_) return;
  // A window drawn larger than the canvas has its labels rendered at its own pixels, so text
  // is drawn by the font at that size, not enlarged. In quarter steps: resizing the window
  // does not render every label again at each pixel it moves.
  float labelScale = 1.0f;
  if (window_->renderer) {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(window_->renderer, &outW, &outH);
    const float k = std::min(static_cast<float>(outW) / kWidth, static_cast<float>(outH) / kHeight);
    if (k > 1.0f) labelScale = std::ceil(k * 4.0f) / 4.0f;
  }
  if (labelScale != labels_.Scale()) {
    labels_.SetScale(labelScale);
    invalid_ = true;
  }
  BuildCommands();
  // An unchanged screen is left as it is, which is what keeps an idle game cheap.
  if (!invalid_ && commands_ == presented_) return;
  Target& w = *window_;
  if (!w.renderer) {
    PresentInSoftware(w);
    return;
  }
  SDL_Renderer* r = w.renderer;
  // The canvas has the pixels the window shows it at, so that showing it is a plain copy and
  // the sprites are scaled once, as they are drawn.
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(r, &outW, &outH);
  const float k = std::min(static_cast<float>(outW) / kWidth, static_cast<float>(outH) / kHeight);
  const int canvasW = std::max(1, static_cast<int>(std::lround(kWidth * k)));
  const int canvasH = std::max(1, static_cast<int>(std::lround(kHeight * k)));
  if (w.canvas && (w.canvasW != canvasW || w.canvasH != canvasH)) {
    SDL_DestroyTexture(w.canvas);
    w.canvas = nullptr;
  }
  if (!w.canvas && SDL_RenderTargetSupported(r)) {
    w.canvas = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, canvasW, canvasH);
    if (w.canvas) {
      SDL_SetTextureBlendMode(w.canvas, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(w.canvas, SDL_ScaleModeLinear);
    }
    w.canvasW = canvasW;
    w.canvasH = canvasH;
    w.drawnValid = false;
  }
  if (w.canvas && SDL_SetRenderTarget(r, w.canvas) == 0) {
    SDL_RenderSetScale(r, static_cast<float>(canvasW) / kWidth, static_cast<float>(canvasH) / kHeight);
    const bool drawn = Execute(w);
    SDL_SetRenderTarget(r, nullptr);
    if (!drawn) return;
    // The canvas goes pixel for pixel into the middle of the window, the bars beside it: in
    // the window's own pixels, not the canvas units SDL maps the mouse by.
    SDL_RenderSetLogicalSize(r, 0, 0);
    SDL_RenderSetScale(r, 1.0f, 1.0f);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, letterBox_[0], letterBox_[1], letterBox_[2], 0xFF);
    SDL_RenderClear(r);
    const SDL_Rect middle{(outW - canvasW) / 2, (outH - canvasH) / 2, canvasW, canvasH};
    SDL_RenderCopy(r, w.canvas, nullptr, &middle);
    SDL_RenderSetLogicalSize(r, kWidth, kHeight);
  } else if (!Execute(w)) {
    return;
  } else {
    PaintBars(r, outW, outH, canvasW, canvasH);
  }
  SDL_RenderPresent(r);
  presented_ = commands_;
  invalid_ = false;
  ++windowFrames_;
}

void Renderer::PaintBars(SDL_Renderer* r, int outW, int outH, int canvasW, int canvasH) {
  // Drawn straight into the window, the canvas cleared all of it in its cream: the bars go over
  // what lies beside it, in the window's own pixels.
  SDL_RenderSetLogicalSize(r, 0, 0);
  SDL_RenderSetScale(r, 1.0f, 1.0f);
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawColor(r, letterBox_[0], letterBox_[1], letterBox_[2], 0xFF);
  const int x = (outW - canvasW) / 2, y = (outH - canvasH) / 2;
  const SDL_Rect bars[4] = {{0, 0, outW, y}, {0, y + canvasH, outW, outH - y - canvasH}, {0, 0, x, outH},
                            {x + canvasW, 0, outW - x - canvasW, outH}};
  for (const SDL_Rect& b : bars)
    if (b.w > 0 && b.h > 0) SDL_RenderFillRect(r, &b);
  SDL_RenderSetLogicalSize(r, kWidth, kHeight);
}

void Renderer::PresentInSoftware(Target& w) {
  SDL_Surface* out = SDL_GetWindowSurface(w.window);
  Target* canvas = Software();
  if (!out || !canvas) return;
  // What the window lacks: what differs from the frame it shows (the software canvas may be
  // ahead of it, after a screenshot), or all of it when it lost its pixels or changed size.
  SDL_Rect changed{0, 0, kWidth, kHeight};
  const bool sameWindow = out == w.shownOn && w.shownW == out->w && w.shownH == out->h;
  const bool partly = !invalid_ && sameWindow && ChangedArea(presented_, commands_, changed);
  if (!Execute(*canvas)) return;
  SDL_RenderFlush(canvas->renderer);
  if (!partly) {
    const float k = std::min(static_cast<float>(out->w) / kWidth, static_cast<float>(out->h) / kHeight);
    const int sw = std::max(1, static_cast<int>(std::lround(kWidth * k)));
    const int sh = std::max(1, static_cast<int>(std::lround(kHeight * k)));
    w.shown = {(out->w - sw) / 2, (out->h - sh) / 2, sw, sh};
    w.shownOn = out;
    w.shownW = out->w;
    w.shownH = out->h;
    SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, letterBox_[0], letterBox_[1], letterBox_[2]));
  }
  const SDL_Rect part = partly ? SurfaceStretch::Reach(kWidth, kHeight, w.shown, changed) : w.shown;
  if (part.w > 0 && part.h > 0) {
    if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
    const bool scaled = SurfaceStretch::Bilinear(canvas->surface, out, w.shown, part);
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    if (!scaled) {
      // A window of another pixel layout: SDL converts and scales the whole (nearest pixel).
      SDL_Rect to = w.shown;
      SDL_BlitScaled(canvas->surface, nullptr, out, &to);
    }
    if (scaled && partly) SDL_UpdateWindowSurfaceRects(w.window, &part, 1);
    else SDL_UpdateWindowSurface(w.window);
  }
  presented_ = commands_;
  invalid_ = false;
  ++windowFrames_;
}

void Renderer::OnRoomUnloading(Room& /*room*/) {
  // The labels and sprites of the old room are about to go; nothing may point at them.
  commands_.clear();
  presented_.clear();
  world_.clear();
  canvases_.clear();
  labels_.Clear();
  for (Target* t : {window_.get(), software_.get()}) {
    if (!t) continue;
    t->drawn.clear();
    t->drawnValid = false;
    if (t->textures) t->textures->ForgetSurfaces();
    if (t->pieces) t->pieces->Clear();
  }
  invalid_ = true;
}

// --- the frame's commands ---

void Renderer::BuildCommands() {
  commands_.clear();
  clips_.clear();
  Room* room = engine_.CurrentRoom();
  if (!room) return;
  const SpriteLibrary* library = engine_.Context().Service<SpriteLibrary>();
  CollectWorld(*room, library);
  Canvas::InDrawOrder(*room, canvases_);
  for (const Canvas* canvas : canvases_) VisitUi(canvas->GetGameObject(), nullptr, library);
}

void Renderer::CollectWorld(Room& room, const SpriteLibrary* library) {
  world_.clear();
  const Camera* camera = Camera::Main(room);
  if (!camera || !library) return;
  uint32_t sequence = 0;
  room.ForEachObject([&](GameObject& o) {
    if (!o.ActiveInHierarchy() || o.Destroying()) return;
    for (const auto& c : o.Components())
      if (const auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) world_.push_back({s->SortingOrder(), sequence++, s});
  });
  // Creation order breaks ties, which makes this plain sort as stable as the order needs.
  std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
  const float worldPerUnit = camera->WorldPerScreenUnit();
  if (worldPerUnit <= 0.0f) return;
  for (const WorldItem& item : world_) {
    const SpriteRenderer& s = *item.sprite;
    if (s.Sprite().empty()) continue;
    const SpriteImage* image = library->Find(s.Sprite());
    if (!image) {
      ReportMissing(s.Sprite());
      continue;
    }
    const ::Color colour = s.GetColor();
    if (colour.a <= 0.0f || image->pixelsPerUnit <= 0.0f) continue;
    const Transform& t = s.GetGameObject().GetTransform();
    const Vec2 scale = t.LossyScale();
    const float w = static_cast<float>(image->width) / image->pixelsPerUnit * std::abs(scale.x) / worldPerUnit;
    const float h = static_cast<float>(image->height) / image->pixelsPerUnit * std::abs(scale.y) / worldPerUnit;
    if (w <= 0.0f || h <= 0.0f) continue;
    const Vec2 at = camera->WorldToScreen(t.Position());
    const float reach = w + h;  // beyond any corner of the sprite, however it is turned
    if (at.x + reach < 0 || at.y + reach < 0 || at.x - reach > kWidth || at.y - reach > kHeight) continue;
    // A mirrored sprite is mirrored about its pivot, which therefore stays where it is.
    const bool flipX = t.FlipX() != (scale.x < 0.0f);
    const bool flipY = scale.y < 0.0f;
    const float pivotX = flipX ? 1.0f - image->pivot.x : image->pivot.x;
    const float pivotFromTop = flipY ? image->pivot.y : 1.0f - image->pivot.y;
    Command c;
    c.kind = Kind::Sprite;
    if (!PixelRect({at.x - pivotX * w, at.y - pivotFromTop * h, w, h}, c.dst)) continue;
    c.sprite = image;
    c.version = image->version;
    c.src[2] = image->width;
    c.src[3] = image->height;
    c.r = Channel(colour.r);
    c.g = Channel(colour.g);
    c.b = Channel(colour.b);
    c.a = Channel(colour.a);
    c.flip = static_cast<uint8_t>((flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0));
    c.centre[0] = at.x - c.dst[0];
    c.centre[1] = at.y - c.dst[1];
    // The world turns counter-clockwise for positive angles; SDL turns clockwise on a screen
    // whose y runs down.
    c.angle = -t.Rotation();
    if (c.a > 0) commands_.push_back(c);
  }
}

void Renderer::SetClip(const Rect* clip) {
  Command c;
  c.kind = Kind::NoClip;
  if (clip) {
    c.kind = Kind::Clip;
    float px[4] = {0, 0, 0, 0};
    PixelRect(*clip, px);
    for (int i = 0; i < 4; ++i) c.src[i] = static_cast<int>(px[i]);
  }
  // Consecutive clip changes collapse into the last one.
  if (!commands_.empty() && (commands_.back().kind == Kind::Clip || commands_.back().kind == Kind::NoClip))
    commands_.back() = c;
  else
    commands_.push_back(c);
}

void Renderer::VisitUi(const GameObject& o, const RectTransform* viewport, const SpriteLibrary* library) {
  if (!o.ActiveInHierarchy() || o.Destroying()) return;
  const Image* image = nullptr;
  const Text* text = nullptr;
  const Button* button = nullptr;
  bool mask = false;
  for (const auto& c : o.Components()) {
    const Component* p = c.get();
    if (!image && (image = dynamic_cast<const Image*>(p))) continue;
    if (!text && (text = dynamic_cast<const Text*>(p))) continue;
    if (!button && (button = dynamic_cast<const Button*>(p))) continue;
    if (const auto* scroll = dynamic_cast<const ScrollView*>(p)) {
      viewport = scroll->ViewRect();
      continue;
    }
    if (dynamic_cast<const Mask*>(p)) mask = true;
  }
  const RectTransform* rect = o.GetRectTransform();
  Rect screen{};
  if (rect) screen = rect->ScreenRect();
  // The same rule as taps: a mask, or the window of the nearest scroll view above, hides what
  // lies outside it, down to every descendant.
  const bool clips = rect && (mask || rect == viewport);
  if (clips) {
    const Rect clip = clips_.empty() ? screen : Intersect(clips_.back(), screen);
    float px[4];
    if (!PixelRect(clip, px)) return;  // nothing of it can show
    clips_.push_back(clip);
    SetClip(&clips_.back());
  }
  if (rect) {
    if (image) AddImage(*image, button, screen, rect->Pivot(), library);
    if (text) AddText(*text, *rect, screen);
  }
  for (const GameObject* child : o.Children()) {
    if (child->HasMark(GameObject::kMarkCanvas)) continue;  // a layer of its own, drawn in its turn
    VisitUi(*child, viewport, library);
  }
  if (clips) {
    clips_.pop_back();
    SetClip(clips_.empty() ? nullptr : &clips_.back());
  }
}

void Renderer::AddFill(const Rect& r, const ::Color& colour) {
  Command c;
  c.kind = Kind::Fill;
  if (!PixelRect(r, c.dst)) return;
  c.r = Channel(colour.r);
  c.g = Channel(colour.g);
  c.b = Channel(colour.b);
  c.a = Channel(colour.a);
  if (c.a > 0) commands_.push_back(c);
}

void Renderer::AddSpritePiece(const SpriteImage& image, const float src[4], Rect dst, float cutX, const ::Color& colour) {
  if (dst.w <= 0.0f || dst.h <= 0.0f || src[2] <= 0.0f || src[3] <= 0.0f || dst.x >= cutX) return;
  float srcW = src[2];
  if (dst.x + dst.w > cutX) {
    const float kept = (cutX - dst.x) / dst.w;
    dst.w = cutX - dst.x;
    srcW *= kept;
  }
  Command c;
  c.kind = Kind::Sprite;
  if (!PixelRect(dst, c.dst)) return;
  c.sprite = &image;
  c.version = image.version;
  c.src[0] = static_cast<int>(std::lround(src[0]));
  c.src[1] = static_cast<int>(std::lround(src[1]));
  c.src[2] = std::max(1, static_cast<int>(std::lround(srcW)));
  c.src[3] = std::max(1, static_cast<int>(std::lround(src[3])));
  c.r = Channel(colour.r);
  c.g = Channel(colour.g);
  c.b = Channel(colour.b);
  c.a = Channel(colour.a);
  if (c.a > 0) commands_.push_back(c);
}

void Renderer::AddImage(const Image& image, const Button* button, const Rect& screen, Vec2 pivot,
                        const SpriteLibrary* library) {
  ::Color colour = image.GetColor();
  if (button && !button->Interactable()) {
    colour.r *= kDisabledTint;
    colour.g *= kDisabledTint;
    colour.b *= kDisabledTint;
  }
  const float fill = image.FillAmount();
  if (colour.a <= 0.0f || fill <= 0.0f || screen.w <= 0.0f || screen.h <= 0.0f) return;
  const std::string& name = image.Sprite();
  const SpriteImage* sprite = name.empty() || !library ? nullptr : library->Find(name);
  if (!sprite) {
    if (!name.empty()) ReportMissing(name);
    AddFill({screen.x, screen.y, screen.w * fill, screen.h}, colour);
    return;
  }
  const float W = static_cast<float>(sprite->width), H = static_cast<float>(sprite->height);
  if (W <= 0.0f || H <= 0.0f) return;
  const float* border = sprite->border;  // left, bottom, right, top
  const bool sliced = border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0;
  if (!sliced) {
    Rect dst = screen;
    if (image.PreserveAspect()) {
      const float k = std::min(screen.w / W, screen.h / H);
      dst = {screen.x + (screen.w - W * k) * 0.5f, screen.y + (screen.h - H * k) * 0.5f, W * k, H * k};
    }
    const float src[4] = {0, 0, W, H};
    const size_t before = commands_.size();
    AddSpritePiece(*sprite, src, dst, dst.x + dst.w * fill, colour);
    if (image.Rotation() != 0.0f && commands_.size() > before) {
      // Turned about the rectangle's pivot (y up there, down on the screen), clockwise on screen.
      Command& c = commands_.back();
      c.centre[0] = screen.x + pivot.x * screen.w - c.dst[0];
      c.centre[1] = screen.y + (1.0f - pivot.y) * screen.h - c.dst[1];
      c.angle = -image.Rotation();
    }
    return;
  }
  // Nine slices: the corners keep their size (shrunk together when the rectangle is smaller than
  // the borders), the edges stretch one way, the middle both.
  float left = border[0], right = border[2], top = border[3], bottom = border[1];
  if (left + right > screen.w) {
    const float k = screen.w / (left + right);
    left *= k;
    right *= k;
  }
  if (top + bottom > screen.h) {
    const float k = screen.h / (top + bottom);
    top *= k;
    bottom *= k;
  }
  const float dx[4] = {screen.x, screen.x + left, screen.x + screen.w - right, screen.x + screen.w};
  const float dy[4] = {screen.y, screen.y + top, screen.y + screen.h - bottom, screen.y + screen.h};
  const float sx[4] = {0, border[0], W - border[2], W};
  const float sy[4] = {0, border[3], H - border[1], H};
  const float cutX = screen.x + screen.w * fill;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      float src[4] = {sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      // Borders that use up the whole sprite leave no middle to stretch: the line where they
      // meet stretches instead, so the panel shows no hole.
      if (col == 1 && src[2] <= 0.0f) src[0] = std::min(sx[1], W - 1), src[2] = 1;
      if (row == 1 && src[3] <= 0.0f) src[1] = std::min(sy[1], H - 1), src[3] = 1;
      AddSpritePiece(*sprite, src, {dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]}, cutX, colour);
    }
  }
}

void Renderer::AddText(const Text& text, const RectTransform& rect, const Rect& screen) {
  const ::Color colour = text.GetColor();
  if (colour.a <= 0.0f) return;
  const Vec2 box = rect.Size();
  const LabelImage* image = labels_.Prepare(text, box);
  if (!image) return;
  // The label is laid out in its unscaled box and drawn 1:1 unless its object is scaled.
  const float kx = box.x > 0.0f ? screen.w / box.x : 1.0f;
  const float ky = box.y > 0.0f ? screen.h / box.y : 1.0f;
  auto add = [&](const LabelImage& piece, const ::Color& tint) {
    Command c;
    c.kind = Kind::Label;
    if (!PixelRect({screen.x + piece.offset.x * kx, screen.y + piece.offset.y * ky,
                    static_cast<float>(piece.width) * kx, static_cast<float>(piece.height) * ky},
                   c.dst))
      return;
    c.label = &piece;
    c.version = piece.version;
    // All of the surface, which has more pixels than canvas units on a dense window.
    c.src[2] = piece.surface->w;
    c.src[3] = piece.surface->h;
    c.r = Channel(tint.r);
    c.g = Channel(tint.g);
    c.b = Channel(tint.b);
    c.a = Channel(tint.a);
    if (c.a > 0) commands_.push_back(c);
  };
  // The outline goes under the text and fades with it.
  if (image->outline) {
    ::Color ring = text.OutlineColor();
    ring.a *= colour.a;
    add(*image->outline, ring);
  }
  add(*image, colour);
}

void Renderer::ReportMissing(std::string_view sprite) {
  if (reportedMissing_.find(sprite) != reportedMissing_.end()) return;
  reportedMissing_.emplace(sprite);
  Log::Printf(LogLevel::Warning, "no sprite called \"%.*s\": drawn as a plain rectangle",
              static_cast<int>(sprite.size()), sprite.data());
}

// --- drawing ---

PieceCache::Source Renderer::SourceOf(const Command& c) {
  PieceCache::Source s;
  if (c.sprite) {
    // The pixel buffer rather than the image: a sprite replaced in the library gets a new one.
    s.key = c.sprite->rgba.data();
    s.version = c.version;
    s.pixels = c.sprite->rgba.data();
    s.width = c.sprite->width;
    s.height = c.sprite->height;
    s.pitch = c.sprite->width * 4;
  } else if (c.label && c.label->surface) {
    const SDL_Surface* surface = c.label->surface;
    s.key = c.label;
    s.version = c.version;
    s.pixels = static_cast<const uint8_t*>(surface->pixels);
    s.width = surface->w;
    s.height = surface->h;
    s.pitch = surface->pitch;
    // ARGB8888 is one 32-bit word per pixel; where its bytes fall depends on the machine.
    const bool little = SDL_BYTEORDER == SDL_LIL_ENDIAN;
    s.red = little ? 2 : 1;
    s.green = little ? 1 : 2;
    s.blue = little ? 0 : 3;
    s.alpha = little ? 3 : 0;
  }
  return s;
}

PieceCache::Look Renderer::LookOf(const Command& c) {
  PieceCache::Look look;
  for (int i = 0; i < 4; ++i) look.src[i] = c.src[i];
  look.width = static_cast<int>(c.dst[2]);
  look.height = static_cast<int>(c.dst[3]);
  look.r = c.r;
  look.g = c.g;
  look.b = c.b;
  look.a = c.a;
  look.flip = c.flip;
  return look;
}

SDL_Rect Renderer::DestinationOf(const Command& c) {
  return {static_cast<int>(c.dst[0]), static_cast<int>(c.dst[1]), static_cast<int>(c.dst[2]), static_cast<int>(c.dst[3])};
}

bool Renderer::Execute(Target& t) {
  SDL_Renderer* r = t.renderer;
  const SpriteLibrary* library = engine_.Context().Service<SpriteLibrary>();
  SDL_Rect area{0, 0, kWidth, kHeight};
  const bool partly = t.drawnValid && ChangedArea(t.drawn, commands_, area);
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, kBackground[0], kBackground[1], kBackground[2], 0xFF);
  if (partly) {
    // Only what changed is drawn again: everything that reaches into that area, in its order,
    // held inside it. What lies outside is on the canvas from the frames before.
    if (area.w > 0 && area.h > 0) {
      SDL_RenderSetClipRect(r, &area);
      if (SDL_RenderFillRect(r, &area) != 0) return false;
    }
  } else if (SDL_RenderClear(r) != 0) {
    return false;
  }
  // A screen shown for the first time has its sprites' pixels made ready all at once, on every
  // core, rather than one by one as they are drawn.
  if (library) {
    toUnpack_.clear();
    for (const Command& c : commands_)
      if (c.sprite && c.sprite->rgba.empty() && (t.pieces || !t.textures->HasSprite(*c.sprite))) toUnpack_.push_back(c.sprite);
    if (toUnpack_.size() > 1) library->EnsurePixelsOf(toUnpack_);
  }
  // Within the area, commands whose own clip leaves nothing of it are skipped: SDL would take an
  // empty clip for none at all.
  bool hidden = partly && (area.w <= 0 || area.h <= 0);
  auto clipTo = [&](const SDL_Rect* clip) {
    if (!partly) {
      SDL_RenderSetClipRect(r, clip);
      return;
    }
    SDL_Rect in = area;
    if (clip && !SDL_IntersectRect(clip, &area, &in)) {
      hidden = true;
      return;
    }
    hidden = area.w <= 0 || area.h <= 0;
    if (!hidden) SDL_RenderSetClipRect(r, &in);
  };
  for (const Command& c : commands_) {
    if (c.kind != Kind::Clip && c.kind != Kind::NoClip && partly) {
      if (hidden) continue;
      SDL_Rect reach;
      if (!ReachOf(c, reach) || !SDL_HasIntersection(&reach, &area)) continue;
    }
    switch (c.kind) {
      case Kind::Fill: {
        if (c.a != 255 && t.pieces) {
          if (SDL_Texture* tex = t.pieces->Fill(LookOf(c))) {
            const SDL_Rect d = DestinationOf(c);
            SDL_RenderCopy(r, tex, nullptr, &d);
          }
          break;
        }
        SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        const SDL_FRect d{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
        SDL_RenderFillRectF(r, &d);
        break;
      }
      case Kind::Sprite:
      case Kind::Label: {
        // Sprites read from the cache are unpacked when first drawn; the window needs them no
        // more once its texture holds them.
        const bool held = !t.pieces && c.sprite && t.textures->HasSprite(*c.sprite);
        if (c.sprite && !held && c.sprite->rgba.empty() && (!library || !library->EnsurePixels(*c.sprite))) break;
        const bool asIs = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255 && c.flip == 0 &&
                          c.dst[2] == static_cast<float>(c.src[2]) && c.dst[3] == static_cast<float>(c.src[3]);
        if (t.pieces && !asIs && c.angle == 0.0f) {
          if (SDL_Texture* tex = t.pieces->Piece(SourceOf(c), LookOf(c))) {
            const SDL_Rect d = DestinationOf(c);
            SDL_RenderCopy(r, tex, nullptr, &d);
          }
          break;
        }
        bool opaque = false;
        SDL_Texture* tex = c.sprite ? t.textures->Sprite(*c.sprite, &opaque)
                                    : t.textures->Surface(c.label, c.version, c.label->surface);
        if (!tex) break;
        if (!t.pieces && c.sprite && library) library->ReleasePixels(*c.sprite);
        SDL_SetTextureBlendMode(tex, opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        const SDL_Rect s{c.src[0], c.src[1], c.src[2], c.src[3]};
        const SDL_FRect d{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
        if (c.angle == 0.0f && c.flip == 0) {
          SDL_RenderCopyF(r, tex, &s, &d);
        } else {
          const SDL_FPoint centre{c.centre[0], c.centre[1]};
          SDL_RenderCopyExF(r, tex, &s, &d, c.angle, &centre, static_cast<SDL_RendererFlip>(c.flip));
        }
        break;
      }
      case Kind::Clip: {
        const SDL_Rect clip{c.src[0], c.src[1], c.src[2], c.src[3]};
        clipTo(&clip);
        break;
      }
      case Kind::NoClip:
        clipTo(nullptr);
        break;
    }
  }
  SDL_RenderSetClipRect(r, nullptr);
  if (t.pieces) t.pieces->EndFrame();
  t.drawn = commands_;
  t.drawnValid = true;
  return true;
}

bool Renderer::ReachOf(const Command& c, SDL_Rect& out) {
  if (c.kind == Kind::Clip || c.kind == Kind::NoClip) return false;
  float x0 = c.dst[0], y0 = c.dst[1], x1 = c.dst[0] + c.dst[2], y1 = c.dst[1] + c.dst[3];
  if (c.angle != 0.0f) {
    // Turned about its centre: whatever the angle, it stays within the circle through its
    // farthest corner.
    const float cx = c.dst[0] + c.centre[0], cy = c.dst[1] + c.centre[1];
    const float dx = std::max(std::abs(x0 - cx), std::abs(x1 - cx)), dy = std::max(std::abs(y0 - cy), std::abs(y1 - cy));
    const float radius = std::sqrt(dx * dx + dy * dy);
    x0 = cx - radius, x1 = cx + radius, y0 = cy - radius, y1 = cy + radius;
  }
  // A pixel of slack all round: filtering may touch the pixel beside an edge.
  out.x = static_cast<int>(std::floor(x0)) - 1;
  out.y = static_cast<int>(std::floor(y0)) - 1;
  out.w = static_cast<int>(std::ceil(x1)) + 1 - out.x;
  out.h = static_cast<int>(std::ceil(y1)) + 1 - out.y;
  return true;
}

bool Renderer::ChangedArea(const std::vector<Command>& before, const std::vector<Command>& now, SDL_Rect& area) {
  size_t same = 0;
  while (same < before.size() && same < now.size() && before[same] == now[same]) ++same;
  size_t tail = 0;
  while (tail < before.size() - same && tail < now.size() - same &&
         before[before.size() - 1 - tail] == now[now.size() - 1 - tail])
    ++tail;
  SDL_Rect box{0, 0, 0, 0};
  bool any = false;
  for (const std::vector<Command>* list : {&before, &now}) {
    for (size_t i = same; i < list->size() - tail; ++i) {
      SDL_Rect reach;
      // A clip that changed changes what every command after it shows: all is drawn again.
      if (!ReachOf((*list)[i], reach)) return false;
      if (!any) box = reach;
      else SDL_UnionRect(&box, &reach, &box);
      any = true;
    }
  }
  const SDL_Rect canvas{0, 0, kWidth, kHeight};
  if (!any || !SDL_IntersectRect(&box, &canvas, &area)) area = {0, 0, 0, 0};
  // Most of the screen changed: a plain redraw is as quick and simpler.
  return static_cast<long>(area.w) * area.h * 10 < static_cast<long>(kWidth) * kHeight * 6;
}

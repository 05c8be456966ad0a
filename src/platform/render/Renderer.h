#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/render/PieceCache.h"
#include "platform/render/RendererChoice.h"
#include "platform/render/TextRenderer.h"
#include "platform/runtime/FrameHook.h"
#include "platform/runtime/Vec2.h"

class Button;
class Canvas;
class Engine;
class FontCatalog;
class GameObject;
class Image;
class RectTransform;
class SpriteLibrary;
class SpriteRenderer;
class Text;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
struct SpriteImage;

// Draws the current room: the world sprites through the main camera, then every canvas's UI.
// Two back ends share all of the drawing: the game's window (drawn and presented every frame
// that shows something new) and SDL's software renderer into a 720 x 1280 surface, used for
// screenshots and headless runs. Headless runs draw nothing per frame; they draw on demand.
class Renderer : public FrameHook {
public:
  static constexpr int kWidth = 720;
  static constexpr int kHeight = 1280;

  // The sprites come from the engine's context (its SpriteLibrary service), looked up each frame.
  // Must not outlive the engine.
  Renderer(Engine& engine, const FontCatalog& fonts);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws into `window` from now on, letter-boxed to the portrait canvas, the way `choice` says
  // (see RendererChoice; auto falls back to software where GL runs on the processor). False,
  // with the reason, when SDL cannot draw there.
  bool AttachWindow(SDL_Window* window, RendererChoice::Kind choice, std::string& error);
  // Lets go of the window's renderer; call before the window is destroyed.
  void DetachWindow();
  bool HasWindow() const { return window_ != nullptr; }
  // Whether the window is drawn by the software renderer into its own pixels.
  bool WindowInSoftware() const;
  // Where a mouse position in the window (as SDL reports it) falls on the canvas. SDL's GPU
  // renderer reports canvas units already; the software path maps them through the letter-box.
  Vec2 WindowPointToCanvas(float x, float y) const;
  // Where a touch at normalised window position (x, y) falls on the canvas.
  Vec2 WindowFingerToCanvas(float x, float y) const;
  // The colour of the bars beside the canvas in a window of another shape (the canvas's own
  // cream until set).
  void SetLetterBoxColour(const ::Color& colour);
  // The window lost its pixels (exposed, resized, its textures reset): the next frame is drawn
  // whole and presented even if unchanged.
  void Invalidate();

  // Draws the current frame with the software back end into its surface and returns it (owned
  // by the renderer, valid until the next call); null when SDL cannot make the surface.
  SDL_Surface* RenderFrame();
  // Draws the current frame and writes it as a PNG to `path`, making its folder when missing.
  bool Screenshot(const std::filesystem::path& path, std::string& error);

  void OnDraw() override;
  void OnRoomUnloading(Room& room) override;

  TextRenderer& Labels() { return labels_; }
  // Frames drawn into the window; an unchanged screen is not drawn again.
  uint64_t WindowFramesDrawn() const { return windowFrames_; }
  // Draw commands of the last frame built.
  size_t CommandCount() const { return commands_.size(); }

private:
  struct Target;
  enum class Kind : uint8_t { Fill, Sprite, Label, Clip, NoClip };
  // One thing to draw, in canvas units; the same list drives both back ends and tells an
  // unchanged frame from a changed one.
  struct Command {
    Kind kind = Kind::Fill;
    uint8_t flip = 0;  // SDL_RendererFlip bits
    uint8_t r = 255, g = 255, b = 255, a = 255;
    const SpriteImage* sprite = nullptr;
    const LabelImage* label = nullptr;
    uint32_t version = 0;  // of the sprite or label, so a redrawn source changes the frame
    int src[4] = {0, 0, 0, 0};
    float dst[4] = {0, 0, 0, 0};
    float centre[2] = {0, 0};
    float angle = 0;  // clockwise on screen, degrees
    bool operator==(const Command&) const = default;
  };
  struct WorldItem {
    int order;
    uint32_t sequence;
    const SpriteRenderer* sprite;
  };

  void BuildCommands();
  void CollectWorld(Room& room, const SpriteLibrary* library);
  void VisitUi(const GameObject& o, const RectTransform* viewport, const SpriteLibrary* library);
  void AddImage(const Image& image, const Button* button, const Rect& screen, Vec2 pivot, const SpriteLibrary* library);
  void AddText(const Text& text, const RectTransform& rect, const Rect& screen);
  void AddFill(const Rect& r, const ::Color& c);
  // A piece of a sprite, trimmed on the right at canvas x `cutX` (bars filling from the left).
  void AddSpritePiece(const SpriteImage& image, const float src[4], Rect dst, float cutX, const ::Color& c);
  void SetClip(const Rect* clip);
  void ReportMissing(std::string_view sprite);
  bool Execute(Target& t);
  // The window drawn in software: the frame is drawn (what changed of it) on the software back
  // end's canvas, scaled into the window's pixels and only that part sent to the screen.
  void PresentInSoftware(Target& w);
  // The letter-box bars around a canvas of `canvasW` x `canvasH` pixels drawn in the middle of
  // a window renderer of `outW` x `outH`.
  void PaintBars(SDL_Renderer* r, int outW, int outH, int canvasW, int canvasH);
  static PieceCache::Source SourceOf(const Command& c);
  static PieceCache::Look LookOf(const Command& c);
  static SDL_Rect DestinationOf(const Command& c);
  // The canvas pixels `c` may touch, or false for a clip change (which touches everything after).
  static bool ReachOf(const Command& c, SDL_Rect& out);
  // The area that differs between two frames' commands; false when it is all or most of the
  // canvas, to be drawn whole.
  static bool ChangedArea(const std::vector<Command>& before, const std::vector<Command>& now, SDL_Rect& area);
  Target* Software();

  Engine& engine_;
  TextRenderer labels_;
  std::unique_ptr<Target> window_;
  std::unique_ptr<Target> software_;
  std::vector<Command> commands_;
  std::vector<Command> presented_;  // what the window shows now
  std::vector<WorldItem> world_;
  std::vector<Canvas*> canvases_;
  std::vector<Rect> clips_;
  std::vector<const SpriteImage*> toUnpack_;  // sprites a frame needs the pixels of
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_set<std::string, NameHash, std::equal_to<>> reportedMissing_;
  uint64_t windowFrames_ = 0;
  uint8_t letterBox_[3];
  bool invalid_ = true;
};

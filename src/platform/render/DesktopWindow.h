#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RendererChoice.h"
#include "platform/render/WindowPlacement.h"
#include "platform/runtime/Vec2.h"

class Engine;
struct PointerEvent;
class Renderer;
struct SDL_Window;

// The game's desktop window: a portrait 720 x 1280 canvas scaled into a resizable window that
// opens where the player left it (WindowPlacement).
// Mouse and touch become taps in canvas units; focus and minimise become the application's
// focus and pause events; closing the window ends the loop. The keys the game plays with reach
// the key handler by name ("space", "1" to "5", "escape", "f11"); held keys do not repeat.
class DesktopWindow {
public:
  DesktopWindow() = default;
  // Lets the renderer go of the window before closing it.
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Where the window opens: `stored` is the text PlacementText gave at the last clean quit, or
  // nullopt on a first start. A place that no longer fits the displays (or is no place at all)
  // gives the first start's window, with a line in the log.
  void PlaceFrom(std::optional<std::string> stored) { storedPlace_ = std::move(stored); }
  // Opens the window and has `renderer` draw into it the way `choice` says; `renderer` must
  // outlive the window.
  bool Open(const std::string& title, Renderer& renderer, RendererChoice::Kind choice, std::string& error);
  // Where the window is now, to be given to PlaceFrom at the next start. Full screen, it is
  // the window it goes back to, marked as full screen.
  std::string PlacementText() const;
  // The desktop's picture of the window: `width` x `height` straight RGBA pixels, rows top down
  // (copied). Given before Open, the window shows with it from the start.
  void SetIcon(const uint8_t* rgba, int width, int height);
  // Closes the window by itself after `frames` frames (0: never), as a player closing it would.
  void SetQuitAfterFrames(int frames) { quitAfterFrames_ = frames; }
  // Receives the name of each key the game plays with, as it goes down.
  void SetKeyHandler(std::function<void(std::string_view)> onKey) { onKey_ = std::move(onKey); }
  // Receives every pointer event the window makes, in place of the engine's queue (which the
  // handler then feeds); a session recording listens here.
  void SetPointerHandler(std::function<void(const PointerEvent&)> onPointer) { onPointer_ = std::move(onPointer); }
  // Runs each frame, given the real time it took, in place of the engine's own frame.
  void SetFrameRunner(std::function<void(double)> runFrame) { runFrame_ = std::move(runFrame); }
  // Called once, right after the first frame reached the screen (start-up timing).
  void SetFirstPresentHandler(std::function<void()> onFirstPresent) { onFirstPresent_ = std::move(onFirstPresent); }
  // Full screen on the window's display, or back to the window it was.
  void ToggleFullScreen();
  // Runs frames until the window is closed or `quitRequested` answers true.
  void Run(Engine& engine, const std::function<bool()>& quitRequested, const std::function<void(bool)>& onFocus,
           const std::function<void(bool)>& onPause);

  SDL_Window* Window() const { return window_; }

private:
  static constexpr int kMaxFingers = 10;
  // The game's name of a key, or null for a key the game does not use.
  static const char* KeyName(int32_t keycode);
  // The pointer id of finger `finger`; a new finger takes a free slot when `press` is true.
  // -1 when it has none (more fingers than slots, or a release of an unknown finger).
  int PointerOf(int64_t finger, bool press);

  // The displays as they are now.
  static std::vector<WindowPlacement::Display> Displays();
  // Where the window opens: the stored place when it still fits, else the first start's.
  WindowPlacement ChoosePlacement(const std::vector<WindowPlacement::Display>& displays) const;
  // Where the window is when it does not fill its display.
  WindowPlacement::Area WindowedArea() const;

  void ApplyIcon();

  SDL_Window* window_ = nullptr;
  std::vector<uint8_t> icon_;
  int iconWidth_ = 0, iconHeight_ = 0;
  std::optional<std::string> storedPlace_;
  // The window as it was before it went full screen: where it goes back to.
  WindowPlacement::Area windowed_{};
  Renderer* renderer_ = nullptr;
  bool videoStarted_ = false;
  int quitAfterFrames_ = 0;
  std::array<int64_t, kMaxFingers> fingers_{};
  std::array<bool, kMaxFingers> fingerDown_{};
  Vec2 mouse_{};  // where the mouse last was, in canvas units
  std::function<void(std::string_view)> onKey_;
  std::function<void(const PointerEvent&)> onPointer_;
  std::function<void(double)> runFrame_;
  std::function<void()> onFirstPresent_;
};

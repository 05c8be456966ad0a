#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/render/RendererChoice.h"
#include "platform/runtime/Vec2.h"

class Engine;
struct PointerEvent;
class Renderer;
struct SDL_Window;

// The game's desktop window: a portrait 720 x 1280 canvas scaled into a resizable window.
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

  // Opens the window and has `renderer` draw into it the way `choice` says; `renderer` must
  // outlive the window.
  bool Open(const std::string& title, Renderer& renderer, RendererChoice::Kind choice, std::string& error);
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

  SDL_Window* window_ = nullptr;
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

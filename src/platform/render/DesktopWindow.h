#pragma once

#include <functional>
#include <string>

class Engine;
struct SDL_Window;
struct SDL_Renderer;

// The game's desktop window: a portrait 720 x 1280 canvas scaled into a resizable window.
// Mouse and touch become taps in canvas units; focus and minimise become the application's
// focus and pause events; closing the window ends the loop.
class DesktopWindow {
public:
  DesktopWindow() = default;
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  bool Open(const std::string& title, std::string& error);
  // Runs frames until the window is closed or `quitRequested` answers true.
  void Run(Engine& engine, const std::function<bool()>& quitRequested, const std::function<void(bool)>& onFocus,
           const std::function<void(bool)>& onPause);

  SDL_Renderer* Renderer() const { return renderer_; }

private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

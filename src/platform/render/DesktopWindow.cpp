#include "platform/render/DesktopWindow.h"

#include <SDL.h>

#include "platform/runtime/Engine.h"
#include "platform/runtime/PointerEvent.h"

namespace {
constexpr int kCanvasW = 720;
constexpr int kCanvasH = 1280;
}  // namespace

DesktopWindow::~DesktopWindow() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DesktopWindow::Open(const std::string& title, std::string& error) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kCanvasW / 2, kCanvasH / 2,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    return false;
  }
  // The canvas keeps its portrait shape in any window: the rest is letter-boxed.
  SDL_RenderSetLogicalSize(renderer_, kCanvasW, kCanvasH);
  return true;
}

void DesktopWindow::Run(Engine& engine, const std::function<bool()>& quitRequested,
                        const std::function<void(bool)>& onFocus, const std::function<void(bool)>& onPause) {
  const Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  bool running = true;
  bool minimised = false;
  while (running) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      switch (ev.type) {
        case SDL_QUIT:
          running = false;
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (ev.button.button == SDL_BUTTON_LEFT) {
            // With a logical size set, SDL reports mouse positions in canvas units already.
            engine.PushPointer({ev.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                                {static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)}});
          }
          break;
        case SDL_MOUSEMOTION:
          if (ev.motion.state & SDL_BUTTON_LMASK)
            engine.PushPointer({PointerEvent::Kind::Move,
                                {static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)}});
          break;
        case SDL_MOUSEWHEEL:
          engine.PushPointer({PointerEvent::Kind::Wheel, {}, 0, static_cast<float>(ev.wheel.y)});
          break;
        case SDL_WINDOWEVENT:
          if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) onFocus(true);
          if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) onFocus(false);
          if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised) {
            minimised = true;
            onPause(true);
          }
          if ((ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SHOWN) && minimised) {
            minimised = false;
            onPause(false);
          }
          break;
        default:
          break;
      }
    }
    if (!running || quitRequested()) break;
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - last) / static_cast<double>(freq);
    last = now;
    engine.RunFrame(dt);
    SDL_SetRenderDrawColor(renderer_, 0xFF, 0xF4, 0xE0, 0xFF);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    // Keep to the target frame rate even where vsync is not available.
    const Uint64 frameTicks = freq / 60;
    const Uint64 spent = SDL_GetPerformanceCounter() - now;
    if (spent < frameTicks) SDL_Delay(static_cast<Uint32>((frameTicks - spent) * 1000 / freq));
  }
}

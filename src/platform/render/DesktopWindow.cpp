#include "platform/render/DesktopWindow.h"

#include <SDL.h>

#include "platform/render/Renderer.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PointerEvent.h"

namespace {
constexpr int kTargetFps = 60;
// While minimised the loop only waits for the desktop; it looks up this often all the same.
constexpr int kMinimisedWaitMs = 1000;

WindowPlacement::Area AreaOf(const SDL_Rect& r) { return {r.x, r.y, r.w, r.h}; }
}  // namespace

DesktopWindow::~DesktopWindow() {
  if (renderer_) renderer_->DetachWindow();
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DesktopWindow::Open(const std::string& title, Renderer& renderer, RendererChoice::Kind choice, std::string& error) {
  // Touches are taps of their own: no made-up mouse clicks for them, nor the other way round.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  videoStarted_ = true;
  const std::vector<WindowPlacement::Display> displays = Displays();
  const WindowPlacement place = ChoosePlacement(displays);
  const WindowPlacement::Area& at = place.window;
  const bool placed = !displays.empty();
  window_ = SDL_CreateWindow(title.c_str(), placed ? at.x : SDL_WINDOWPOS_CENTERED, placed ? at.y : SDL_WINDOWPOS_CENTERED,
                             at.width, at.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  windowed_ = at;
  // No smaller than the smallest window the display it opens on can show.
  const int display = SDL_GetWindowDisplayIndex(window_);
  const WindowPlacement::Area least =
      WindowPlacement::MinimumSize(display >= 0 && display < static_cast<int>(displays.size()) ? displays[display] : WindowPlacement::Display{});
  SDL_SetWindowMinimumSize(window_, least.width, least.height);
  // Shown once it is all it should be: its icon on, full screen from the start when it was.
  if (!icon_.empty()) ApplyIcon();
  if (place.fullScreen) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowWindow(window_);
  if (!renderer.AttachWindow(window_, choice, error)) return false;
  renderer_ = &renderer;
  return true;
}

std::vector<WindowPlacement::Display> DesktopWindow::Displays() {
  std::vector<WindowPlacement::Display> displays;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect bounds{}, usable{};
    if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
    // Without the desktop's panels known, all of the display is usable.
    if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = bounds;
    displays.push_back({AreaOf(bounds), AreaOf(usable)});
  }
  return displays;
}

WindowPlacement DesktopWindow::ChoosePlacement(const std::vector<WindowPlacement::Display>& displays) const {
  const WindowPlacement first = WindowPlacement::FirstStart(displays.empty() ? WindowPlacement::Display{} : displays.front());
  if (!storedPlace_) return first;
  std::string why;
  const std::optional<WindowPlacement> stored = WindowPlacement::FromText(*storedPlace_, why);
  if (!stored) {
    Log::Warning("the window's stored place cannot be read (" + why + "): it opens at the first start's size");
    return first;
  }
  const std::optional<WindowPlacement> again = WindowPlacement::Restore(*stored, displays, why);
  if (!again) {
    Log::Printf(LogLevel::Info, "the window's stored place is not used (%s): it opens at the first start's size", why.c_str());
    return first;
  }
  return *again;
}

WindowPlacement::Area DesktopWindow::WindowedArea() const {
  WindowPlacement::Area a;
  SDL_GetWindowPosition(window_, &a.x, &a.y);
  SDL_GetWindowSize(window_, &a.width, &a.height);
  return a;
}

std::string DesktopWindow::PlacementText() const {
  WindowPlacement p;
  p.window = windowed_;
  if (window_) {
    p.fullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!p.fullScreen) p.window = WindowedArea();
  }
  return p.ToText();
}

void DesktopWindow::SetIcon(const uint8_t* rgba, int width, int height) {
  if (!rgba || width <= 0 || height <= 0) return;
  icon_.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  iconWidth_ = width;
  iconHeight_ = height;
  if (window_) ApplyIcon();
}

void DesktopWindow::ApplyIcon() {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(icon_.data(), iconWidth_, iconHeight_, 32, iconWidth_ * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (!icon) {
    Log::Printf(LogLevel::Warning, "the window has no icon: %s", SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window_, icon);  // the desktop keeps its own copy
  SDL_FreeSurface(icon);
}

void DesktopWindow::ToggleFullScreen() {
  if (!window_) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!full) windowed_ = WindowedArea();
  // The desktop's own resolution: no mode switch, and the canvas letter-boxes as it does in a window.
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (renderer_) renderer_->Invalidate();
}

const char* DesktopWindow::KeyName(int32_t keycode) {
  switch (keycode) {
    case SDLK_SPACE: return "space";
    case SDLK_1: case SDLK_KP_1: return "1";
    case SDLK_2: case SDLK_KP_2: return "2";
    case SDLK_3: case SDLK_KP_3: return "3";
    case SDLK_4: case SDLK_KP_4: return "4";
    case SDLK_5: case SDLK_KP_5: return "5";
    case SDLK_ESCAPE: return "escape";
    case SDLK_F11: return "f11";
    default: return nullptr;
  }
}

int DesktopWindow::PointerOf(int64_t finger, bool press) {
  for (int i = 0; i < kMaxFingers; ++i)
    if (fingerDown_[i] && fingers_[i] == finger) return i + 1;
  if (!press) return -1;
  for (int i = 0; i < kMaxFingers; ++i) {
    if (fingerDown_[i]) continue;
    fingerDown_[i] = true;
    fingers_[i] = finger;
    return i + 1;  // the mouse is pointer 0
  }
  return -1;
}

void DesktopWindow::Run(Engine& engine, const std::function<bool()>& quitRequested,
                        const std::function<void(bool)>& onFocus, const std::function<void(bool)>& onPause) {
  const Uint64 freq = SDL_GetPerformanceFrequency();
  const Uint64 frameTicks = freq / kTargetFps;
  Uint64 last = SDL_GetPerformanceCounter();
  bool running = true;
  bool minimised = false;
  const auto push = [&](const PointerEvent& e) {
    if (onPointer_)
      onPointer_(e);
    else
      engine.PushPointer(e);
  };
  long long frames = 0;
  while (running) {
    // Minimised, the game is paused as a phone's is in the background: no frames and nothing
    // drawn, the loop sleeps until the desktop says something.
    if (minimised) SDL_WaitEventTimeout(nullptr, kMinimisedWaitMs);
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      switch (ev.type) {
        case SDL_QUIT:
          running = false;
          break;
        case SDL_KEYDOWN:
          // A held key is one press: holding Space is not a way to scratch without tapping. Keys
          // with Ctrl, Alt or the system key held belong to the desktop's shortcuts.
          if (ev.key.repeat == 0 && onKey_ && (ev.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0)
            if (const char* name = KeyName(ev.key.keysym.sym)) onKey_(name);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) {
            push({ev.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                                renderer_->WindowPointToCanvas(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y))});
          }
          break;
        case SDL_MOUSEMOTION:
          if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
          // Kept while hovering too: the wheel scrolls whatever lies under the mouse.
          mouse_ = renderer_->WindowPointToCanvas(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
          if (ev.motion.state & SDL_BUTTON_LMASK) push({PointerEvent::Kind::Move, mouse_});
          break;
        case SDL_MOUSEWHEEL:
          if (ev.wheel.which != SDL_TOUCH_MOUSEID) {
            // Trackpads turn in fractions of a step. A wheel the desktop flips ("natural
            // scrolling") stays flipped: that is the player's own choice.
            const float steps = ev.wheel.preciseY;
            if (steps != 0.0f) push({PointerEvent::Kind::Wheel, mouse_, 0, steps});
          }
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          const int id = PointerOf(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
          if (id < 0) break;
          const PointerEvent::Kind kind = ev.type == SDL_FINGERDOWN   ? PointerEvent::Kind::Down
                                          : ev.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                                    : PointerEvent::Kind::Move;
          push({kind, renderer_->WindowFingerToCanvas(ev.tfinger.x, ev.tfinger.y), id});
          if (ev.type == SDL_FINGERUP) fingerDown_[id - 1] = false;
          break;
        }
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
          // The kept canvas may be gone with the driver's textures.
          renderer_->Invalidate();
          break;
        case SDL_WINDOWEVENT:
          if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) onFocus(true);
          if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) onFocus(false);
          if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised) {
            minimised = true;
            onPause(true);
          }
          if ((ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SHOWN) && minimised) {
            // The time away reaches the game as the outside world's time, while it is still
            // paused, not as one long frame after it.
            const Uint64 now = SDL_GetPerformanceCounter();
            engine.RunFrame(static_cast<double>(now - last) / static_cast<double>(freq));
            last = now;
            minimised = false;
            onPause(false);
          }
          // The window full screen goes back to, whoever (F11 or the desktop) makes it full screen.
          if ((ev.window.event == SDL_WINDOWEVENT_MOVED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) && !minimised &&
              (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) == 0)
            windowed_ = WindowedArea();
          if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
              ev.window.event == SDL_WINDOWEVENT_RESTORED)
            renderer_->Invalidate();
          break;
        default:
          break;
      }
    }
    if (!running || quitRequested()) break;
    if (minimised) continue;
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - last) / static_cast<double>(freq);
    last = now;
    // Draws and presents through the renderer's hook.
    if (runFrame_)
      runFrame_(dt);
    else
      engine.RunFrame(dt);
    if (onFirstPresent_ && renderer_->WindowFramesDrawn() > 0) {
      onFirstPresent_();
      onFirstPresent_ = nullptr;
    }
    if (quitAfterFrames_ > 0 && ++frames == quitAfterFrames_) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
    // Keep to the target frame rate even where vsync is not available, or when an unchanged
    // screen was not presented: sleep, never spin.
    const Uint64 spent = SDL_GetPerformanceCounter() - now;
    if (spent < frameTicks) SDL_Delay(static_cast<Uint32>((frameTicks - spent) * 1000 / freq));
  }
}

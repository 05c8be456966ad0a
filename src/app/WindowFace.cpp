#include "app/WindowFace.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>

#include "app/Application.h"
#include "app/KeyboardMap.h"
#include "platform/net/ScriptedNetwork.h"
#include "platform/render/DesktopWindow.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Log.h"
#include "platform/services/DesktopShell.h"
#include "platform/time/SystemClock.h"

int WindowFace::Run(const LaunchOptions& options) {
  SystemClock clock(options.timeZone);
  ScriptedNetwork network;  // reachability checks join with the first feature that talks to a server
  DesktopShell shell;
  Application app(options, clock, network, shell, options.seedGiven ? options.seed : std::random_device{}());
  try {
    app.Start();
  } catch (const std::exception& e) {
    std::cerr << "scratch_game: the game cannot start: " << e.what() << "\n";
    return 1;
  }
  DesktopWindow window;
  std::string error;
  if (!window.Open("Scratch Game", app.GetRenderer(), error)) {
    std::cerr << "scratch_game: " << error << "\n";
    return 1;
  }
  window.SetQuitAfterFrames(options.quitAfterFrames);
  // The start-up measurement in bench/ reads when the first frame reached the screen, on the
  // same monotonic clock it started the program by.
  if (const char* stamp = std::getenv("SG_STAMP_FIRST_PRESENT"); stamp && *stamp) {
    window.SetFirstPresentHandler([] {
      const auto now = std::chrono::steady_clock::now().time_since_epoch();
      Log::Printf(LogLevel::Info, "first frame presented at monotonic %lld ns",
                  static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    });
  }
  KeyboardMap keys([&window] { window.ToggleFullScreen(); });
  window.SetKeyHandler([&](std::string_view name) { keys.Press(name, app.GetEngine()); });
  window.Run(app.GetEngine(), [&] { return app.QuitRequested(); },
             [&](bool focused) { app.GetEngine().SendApplicationFocus(focused); },
             [&](bool paused) { app.GetEngine().SendApplicationPause(paused); });
  app.Quit();
  return 0;
}

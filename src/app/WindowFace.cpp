#include "app/WindowFace.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>

#include <time.h>

#include "app/Application.h"
#include "app/GameState.h"
#include "app/KeyboardMap.h"
#include "app/SessionRecorder.h"
#include "platform/io/BuildSettings.h"
#include "platform/io/DataDirectory.h"
#include "platform/io/PlatformPaths.h"
#include "platform/net/CurlNetwork.h"
#include "platform/render/DesktopWindow.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteImage.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PointerEvent.h"
#include "platform/services/DesktopShell.h"
#include "platform/services/SponsorClipAds.h"
#include "platform/services/SystemdNotifications.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/DateTimeText.h"
#include "platform/time/SimulatedClock.h"
#include "platform/time/SystemClock.h"
#include "rooms/Palette.h"

namespace {
// Where the window was left, kept beside the player's store: it belongs to this desktop, not to
// the saved game.
constexpr const char* kPlaceFile = "window.json";
// The picture the desktop shows for the window, the same the installed desktop entry shows.
constexpr const char* kIconSprite = "App/Icon";
}  // namespace

int WindowFace::Run(const LaunchOptions& options) {
  // The player's own zone, unless --tz asks for another.
  SystemClock systemClock(options.timeZoneGiven ? options.timeZone : SystemClock::SystemTimeZoneName());
  // A recorded session runs on the recording's clock: from the whole second it started at, 1/60 s
  // a frame, however long the frames really take, exactly as its headless replay will.
  SimulatedClock recordClock;
  const bool recording = !options.recordFile.empty();
  if (recording) {
    recordClock.Set(std::chrono::floor<std::chrono::seconds>(systemClock.UtcNow()));
    recordClock.SetTimeZone(systemClock.TimeZoneName());
  }
  DeviceClock& clock = recording ? static_cast<DeviceClock&>(recordClock) : systemClock;
  CurlNetwork network;
  DesktopShell shell;
  // No ad network on the desktop: a rewarded video is the game's own sponsor clip.
  SponsorClipAds ads(network);
  // Before the game, so they outlive it.
  std::unique_ptr<DataDirectory> files;
  std::unique_ptr<SystemdNotifications> reminders;
  SessionRecorder recorder;
  const uint64_t seed = options.seedGiven ? options.seed : std::random_device{}();
  Application app(options, clock, network, shell, seed);
  app.UseRewardedAds(ads);
  try {
    // The reminders keep their schedule beside the player's progress, in the same folder.
    files = std::make_unique<DataDirectory>(options.dataDir.empty() ? PlatformPaths::DefaultDataDir() : options.dataDir);
    reminders = std::make_unique<SystemdNotifications>(*files, clock);
    app.UseNotifications(*reminders);
    if (recording) {
      // The store as the session finds it, read before the game touches it.
      std::unique_ptr<PreferenceStore> before = PreferenceStore::Open(files->PathOf("prefs.db"));
      std::string error;
      const SessionRecorder::Start start{DateTimeText::FormatIsoUtc(clock.UtcNow()), seed, clock.TimeZoneName(),
                                         shell.DeviceLanguage()};
      if (!recorder.Open(options.recordFile, start, *before, error)) {
        std::cerr << "scratch_game: " << error << "\n";
        return 1;
      }
    }
    app.Start();
    // The first frame runs before the window shows, as `launch` runs it in the replay; whatever
    // the window hands the game comes after it.
    if (recording) {
      recordClock.AdvanceFrames(1);
      app.RunFrame(1.0 / 60.0);
    }
    if (const BuildSettings* settings = app.Context().Service<BuildSettings>())
      reminders->SetTitle(settings->Text("displayName", "Scratch Game"));
  } catch (const std::exception& e) {
    std::cerr << "scratch_game: the game cannot start: " << e.what() << "\n";
    return 1;
  }
  DesktopWindow window;
  std::string error;
  std::string title = "Scratch Game";
  if (const BuildSettings* settings = app.Context().Service<BuildSettings>()) title = settings->Text("displayName", title);
  window.PlaceFrom(files->ReadText(kPlaceFile));
  // Beside the portrait canvas, the game's dark tone rather than black.
  app.GetRenderer().SetLetterBoxColour(Palette::Ink);
  if (const SpriteLibrary* sprites = app.Context().Service<SpriteLibrary>()) {
    const SpriteImage* icon = sprites->Find(kIconSprite);
    if (icon && sprites->EnsurePixels(*icon) &&
        icon->rgba.size() == static_cast<size_t>(icon->width) * static_cast<size_t>(icon->height) * 4) {
      window.SetIcon(icon->rgba.data(), icon->width, icon->height);
      sprites->ReleasePixels(*icon);
    }
  }
  if (!window.Open(title, app.GetRenderer(), options.renderer, error)) {
    std::cerr << "scratch_game: " << error << "\n";
    return 1;
  }
  window.SetQuitAfterFrames(options.quitAfterFrames);
  // The start-up measurement in bench/ reads when the first frame reached the screen, on the
  // same monotonic clock it started the program by.
  if (const char* stamp = std::getenv("SG_STAMP_FIRST_PRESENT"); stamp && *stamp) {
    window.SetFirstPresentHandler([] {
      const auto now = std::chrono::steady_clock::now().time_since_epoch();
      // The processor time too: on a busy machine the wall time says more about the others.
      auto cpuMs = [](clockid_t clock) {
        timespec t{};
        clock_gettime(clock, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
      };
      Log::Printf(LogLevel::Info, "first frame presented at monotonic %lld ns, processor %.1f ms, this thread %.1f ms",
                  static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                  cpuMs(CLOCK_PROCESS_CPUTIME_ID), cpuMs(CLOCK_THREAD_CPUTIME_ID));
    });
  }
  KeyboardMap keys([&window] { window.ToggleFullScreen(); });
  window.SetKeyHandler([&](std::string_view name) {
    recorder.Key(name);
    keys.Press(name, app.GetEngine());
  });
  // The application's frame, not only the engine's: it makes the store's backups as it goes.
  window.SetFrameRunner([&](double realDelta) {
    if (!recording) return app.RunFrame(realDelta);
    recorder.FrameStarting();
    recordClock.AdvanceFrames(1);
    app.RunFrame(1.0 / 60.0);
  });
  if (recording)
    window.SetPointerHandler([&](const PointerEvent& e) {
      recorder.Pointer(e);
      app.GetEngine().PushPointer(e);
    });
  window.Run(app.GetEngine(), [&] { return app.QuitRequested(); },
             [&](bool focused) {
               recorder.Focus(focused);
               app.GetEngine().SendApplicationFocus(focused);
             },
             [&](bool paused) {
               recorder.Pause(paused);
               app.GetEngine().SendApplicationPause(paused);
             });
  // A clean quit: the next start opens the window where the player left it.
  if (!files->WriteText(kPlaceFile, window.PlacementText())) Log::Warning("the window's place could not be kept for the next start");
  if (recording) {
    // The recording ends with what the window showed: its state as checks the replay must pass,
    // and its last frame beside the recording.
    std::vector<std::string> notes = {"# The window's state at the end: a replay that went another way stops at the first",
                                      "# line that differs."};
    const nlohmann::json state = GameState::Of(app);
    for (const auto& [key, value] : state.items())
      notes.push_back("expect-state " + key + " " + value.dump());
    std::filesystem::path shot = options.recordFile;
    shot.replace_extension(".last.png");
    std::string error;
    if (app.GetRenderer().Screenshot(shot, error))
      notes.push_back("# The window's last frame: " + shot.filename().string() + " (screenshot FILE.png draws the replay's)");
    else
      std::cerr << "scratch_game: the recording's last frame: " << error << "\n";
    recorder.Close(notes);
  }
  app.Quit();
  return 0;
}

#include "app/Application.h"

#include "platform/io/DataDirectory.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSystem.h"
#include "platform/io/PlatformPaths.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Shell.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiInput.h"
#include "rooms/RoomCatalog.h"
#include "rooms/RuntimeTestRooms.h"

Application::Application(const LaunchOptions& options, DeviceClock& clock, Network& network, Shell& shell,
                         uint64_t seed)
    : options_(options), clock_(clock), network_(network), shell_(shell), context_(std::make_unique<AppContext>()) {
  context_->GetRandom().Seed(seed);
  context_->SetHeadless(options.headless);
  context_->SetClock(&clock_);
  context_->SetNetwork(&network_);
  context_->SetShell(&shell_);
  std::filesystem::path assets = options.assets;
  if (assets.empty()) assets = std::filesystem::path(SG_SOURCE_DIR) / "data";
  context_->SetDataRoot(assets);
}

Application::~Application() {
  // Rooms go before the systems their objects use.
  if (engine_) engine_->UnloadRoom();
  audio_.reset();
  physics_.reset();
  uiInput_.reset();
  engine_.reset();
}

void Application::Start() {
  const std::filesystem::path dir = options_.dataDir.empty() ? PlatformPaths::DefaultDataDir() : options_.dataDir;
  files_ = std::make_unique<DataDirectory>(dir);
  prefs_ = PreferenceStore::Open(files_->PathOf("prefs.db"));
  context_->SetFiles(files_.get());
  context_->SetPrefs(prefs_.get());

  engine_ = std::make_unique<Engine>(*context_);
  uiInput_ = std::make_unique<UiInput>(*engine_);
  engine_->AddHook(uiInput_.get());
  // Taps that no UI element takes go on to the world's colliders.
  physics_ = std::make_unique<PhysicsWorld>(*engine_);
  engine_->AddHook(physics_.get());
  context_->SetService<PhysicsWorld>(physics_.get());
  // Sounds are synthesised from their recipes once per launch; sources play them by pointer.
  audioLibrary_ = std::make_unique<AudioLibrary>(AudioLibrary::LoadFrom(context_->DataRoot()));
  context_->SetService<AudioLibrary>(audioLibrary_.get());
  audio_ = std::make_unique<AudioSystem>(*engine_);

  if (options_.roomSet == "test")
    RuntimeTestRooms::RegisterAll(engine_->Rooms());
  else
    RoomCatalog::RegisterAll(engine_->Rooms());
  engine_->LoadRoomNow(0);
}

void Application::RunFrame(double realDelta) {
  if (quit_) return;
  engine_->RunFrame(realDelta);
}

bool Application::QuitRequested() const { return shell_.QuitRequested(); }

void Application::Quit() {
  if (quit_) return;
  engine_->SendApplicationFocus(false);
  engine_->SendApplicationPause(true);
  prefs_->Flush();
  quit_ = true;
}

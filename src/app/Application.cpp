#include "app/Application.h"

#include "platform/io/DataDirectory.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSystem.h"
#include "platform/io/BuildSettings.h"
#include "platform/io/PlatformPaths.h"
#include "platform/services/LocalGameServices.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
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
}

Application::~Application() {
  // Rooms go before the systems their objects use.
  if (engine_) engine_->UnloadRoom();
  renderer_.reset();
  sprites_.reset();
  animation_.reset();
  audio_.reset();
  physics_.reset();
  uiInput_.reset();
  engine_.reset();
}

void Application::Start() {
  // The shipped data sits beside the program (or where --assets says), never at the path the
  // sources were built from: an installed or copied game must read its own copy.
  context_->SetDataRoot(PlatformPaths::ShippedDataDir(options_.assets));
  const std::filesystem::path dir = options_.dataDir.empty() ? PlatformPaths::DefaultDataDir() : options_.dataDir;
  files_ = std::make_unique<DataDirectory>(dir);
  // A headless run simulates hours and flushes as the game does; waiting for the disk on every
  // flush would be most of its time, and what it guards against (a power cut mid-run) costs a
  // simulation at most its last flushes.
  prefs_ = PreferenceStore::Open(files_->PathOf("prefs.db"), options_.headless ? PreferenceStore::Durability::ProcessCrash
                                                                              : PreferenceStore::Durability::PowerLoss);
  context_->SetFiles(files_.get());
  context_->SetPrefs(prefs_.get());
  settings_ = std::make_unique<BuildSettings>(
      BuildSettings::Load(context_->DataRoot() / "settings.json", files_->PathOf("settings.json")));
  context_->SetService<BuildSettings>(settings_.get());
  // A script may bring its own game services (to script their answers); otherwise the local ones.
  if (!servicesInUse_) {
    services_ = std::make_unique<LocalGameServices>(*files_);
    servicesInUse_ = services_.get();
  }
  context_->SetService<GameServices>(servicesInUse_);

  engine_ = std::make_unique<Engine>(*context_);
  // The rooms' data is read and checked first: broken data stops the start before sounds are
  // synthesised, sprites painted or a window opened, and before any room is built.
  if (options_.roomSet == "test")
    RuntimeTestRooms::RegisterAll(engine_->Rooms());
  else
    RoomCatalog::RegisterAll(engine_->Rooms(), *context_);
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
  // Animation controllers are read once per launch; animators share them by pointer.
  animLibrary_ = std::make_unique<AnimatorLibrary>();
  animLibrary_->Load(context_->DataRoot() / "anim");
  context_->SetService<AnimatorLibrary>(animLibrary_.get());
  animation_ = std::make_unique<AnimationSystem>(*engine_);
  // Sprites are painted from their recipes once per launch; the renderer draws from them. A
  // headless run only draws for screenshots, so it paints them when the first one is taken.
  if (!options_.headless) EnsureSprites();
  renderer_ = std::make_unique<Renderer>(*engine_, fonts_);
  engine_->AddHook(renderer_.get());
  context_->SetService<Renderer>(renderer_.get());

  engine_->LoadRoomNow(0);
}

void Application::EnsureSprites() {
  if (sprites_) return;
  sprites_ = SpriteLibrary::Build(context_->DataRoot() / "art", fonts_);
  context_->SetService<SpriteLibrary>(sprites_.get());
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

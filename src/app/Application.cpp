#include "app/Application.h"

#include <future>
#include <stdexcept>

#include "core/SaveManager.h"
#include "platform/io/DataDirectory.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSystem.h"
#include "platform/io/BuildSettings.h"
#include "platform/io/UserCache.h"
#include "platform/io/PlatformPaths.h"
#include "platform/net/Network.h"
#include "platform/services/CloudLocation.h"
#include "platform/services/LocalGameServices.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/RewardedAds.h"
#include "platform/services/Shell.h"
#include "platform/runtime/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreBackups.h"
#include "platform/store/StoreError.h"
#include "platform/time/DeviceClock.h"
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
  // Sounds are synthesised from their recipes once per launch, the longest work of a start
  // that found its sprites cached: made on other threads while the rest is read and checked.
  // A broken sound recipe is reported when they are taken below; a fault found before that
  // (the store, the rooms' data) is reported first, as it always was.
  // Headless runs hear nothing: they read and check the recipes and make a clip only if
  // something asks for its samples.
  const auto synthesis = options_.headless ? AudioLibrary::Synthesis::OnFirstUse : AudioLibrary::Synthesis::AtLoad;
  std::future<AudioLibrary> sounds = std::async(
      std::launch::async, [root = context_->DataRoot(), synthesis] { return AudioLibrary::LoadFrom(root, synthesis); });
  const std::filesystem::path dir = options_.dataDir.empty() ? PlatformPaths::DefaultDataDir() : options_.dataDir;
  files_ = std::make_unique<DataDirectory>(dir);
  backups_ = std::make_unique<StoreBackups>(files_->Root() / "backups");
  try {
    // A headless run on a folder of its own is a simulation or a test: it flushes as the game
    // does, hundreds of times an hour of play, and waiting for the disk each time would be most
    // of its time. The player's own folder keeps every guarantee, whoever opens it.
    const bool simulation = options_.headless && !options_.dataDir.empty();
    prefs_ = PreferenceStore::Open(files_->PathOf("prefs.db"), simulation ? PreferenceStore::Durability::ProgramEnd
                                                                          : PreferenceStore::Durability::PowerLoss);
  } catch (const StoreError& e) {
    // A store that cannot be read is where a player's progress seems lost: the one line that
    // says so also says how to get it back.
    const auto reason = e.GetReason();
    if (reason != StoreError::Reason::Damaged && reason != StoreError::Reason::Foreign) throw;
    std::string advice;
    if (const auto good = backups_->NewestGood()) {
      std::error_code ec;
      const auto root = std::filesystem::absolute(files_->Root(), ec);
      advice = "; the newest good backup is " + std::to_string(good->first) + ", of " +
               StoreBackups::TimeText(good->second.time) + ": restore it with scratch_game --data-dir \"" +
               (ec ? files_->Root() : root).string() + "\" --restore-backup " + std::to_string(good->first);
    } else {
      advice = "; there is no good backup to restore in \"" + backups_->Folder().string() + "\"";
    }
    throw StoreError(e.what() + advice, reason);
  }
  context_->SetFiles(files_.get());
  context_->SetPrefs(prefs_.get());
  settings_ = std::make_unique<BuildSettings>(
      BuildSettings::Load(context_->DataRoot() / "settings.json", files_->PathOf("settings.json")));
  context_->SetService<BuildSettings>(settings_.get());
  // A script may bring its own game services (to script their answers); otherwise the local ones.
  if (!servicesInUse_) {
    // Saved games go where the player chose (--cloud wins over settings.json), DATA_DIR/cloud/
    // by default; a choice that cannot be used stops the start with one line.
    const std::string where = !options_.cloud.empty() ? options_.cloud : settings_->Text("cloud");
    std::string error;
    std::unique_ptr<CloudStorage> savedGames = CloudLocation::Open(where, files_->Root(), error);
    if (!savedGames) throw std::runtime_error("saved games: " + error);
    auto local = std::make_unique<LocalGameServices>(*files_, std::move(savedGames));
    // A recorded window session must meet the saved games' answers on the frames its replay does.
    local->AnswerInStep(!options_.recordFile.empty());
    localServices_ = local.get();
    services_ = std::move(local);
    servicesInUse_ = services_.get();
  }
  context_->SetService<GameServices>(servicesInUse_);
  context_->SetService<RewardedAds>(ads_);
  context_->SetService<LocalNotifications>(notifications_);

  engine_ = std::make_unique<Engine>(*context_);
  // The saved games' answers reach the game when a frame has settled.
  if (localServices_) engine_->AddHook(localServices_);
  // So do the server's replies.
  engine_->AddHook(&network_);
  // Counted store flushes run between the game's operations, never inside one.
  SaveManager::Attach(*engine_);
  // The rooms' data is read and checked first: broken data stops the start before sprites are
  // painted or a window opened, and before any room is built.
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
  // Sources play the sounds by pointer.
  audioLibrary_ = std::make_unique<AudioLibrary>(sounds.get());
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
  // A window paints only on its first start (or after the art changed): the painted sprites
  // are kept in the player's cache folder. Headless runs paint for their first screenshot and
  // leave the cache alone.
  const std::filesystem::path art = context_->DataRoot() / "art";
  sprites_ = options_.headless ? SpriteLibrary::Build(art, fonts_) : SpriteLibrary::Open(art, fonts_, UserCache::DefaultFolder());
  context_->SetService<SpriteLibrary>(sprites_.get());
}

void Application::RunFrame(double realDelta) {
  if (quit_) return;
  engine_->RunFrame(realDelta);
  BackUpWhenDue();
}

void Application::BackUpWhenDue() {
  if (prefs_->FlushCount() == flushesAtBackup_) return;
  if (context_->GetTime().RealTime() - lastBackupAt_ < kBackupInterval) return;
  BackUp();
}

void Application::BackUp() {
  std::string error;
  if (!backups_->Make(*prefs_, clock_.UtcNow(), error)) {
    Log::Warning("preference store \"" + prefs_->File().string() + "\": no backup was made (" + error + ")");
  }
  // A failed backup waits for the next interval too: trying again every frame would not help.
  lastBackupAt_ = context_->GetTime().RealTime();
  flushesAtBackup_ = prefs_->FlushCount();
  backedUp_ = true;
}

bool Application::QuitRequested() const { return shell_.QuitRequested(); }

void Application::Quit() {
  if (quit_) return;
  engine_->SendApplicationFocus(false);
  engine_->SendApplicationPause(true);
  // Every clean quit leaves a backup of what it flushed, unless this run has just made one of
  // exactly that.
  if (prefs_->Flush() && !(backedUp_ && prefs_->FlushCount() == flushesAtBackup_)) BackUp();
  quit_ = true;
}

#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/runtime/FrameHook.h"

class AudioLibrary;
class AudioSource;
class Engine;

// The application's mixer: it keeps every playing AudioSource, moves their play positions on
// and sends their sound to a back end: SDL_mixer in the window, nothing in headless runs.
// Both back ends keep exactly the same play states, so tests and scenarios see what a player
// would hear.
//
// Positions move in OnAnimate by the frame's real (unscaled) duration, so a time scale of 0
// does not stop the sound; like every frame, a hitch counts for at most Time::kMaxDeltaTime. A source started or moved during a frame keeps that position at
// the end of the frame: what the device has played of it by the next frame is the next
// frame's time. While the application is paused in the background no frame runs and no
// position moves; the device is paused with it (OnApplicationPause).
class AudioSystem : public FrameHook {
public:
  // Registers itself with `engine` as a frame hook and in the engine's context as the
  // AudioSystem service. A headless context gets the silent back end; otherwise SDL_mixer on
  // the default device (or the SDL audio driver `driver` when given), falling back to silence
  // with one log line when no device opens. The engine must outlive the system.
  explicit AudioSystem(Engine& engine, std::string_view driver = {});
  // The same with a back end of the caller's choosing.
  AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Whether sound reaches a device.
  bool Audible() const { return backend_->Audible(); }
  AudioBackend& Backend() const { return *backend_; }
  // Sources playing now.
  int PlayingCount() const { return static_cast<int>(playing_.size()); }
  // Whether `source`'s sound is sounding on the device now (always false when silent).
  bool Sounding(const AudioSource& source) const;

  float MasterVolume() const { return masterVolume_; }
  // Scales every source's volume, 0..1 (the game's sound setting).
  void SetMasterVolume(float volume);
  bool Paused() const { return paused_; }
  // Holds every sound where it is (and positions stop moving) until resumed.
  void SetPaused(bool paused);
  // Stops every playing source.
  void StopAll();
  // Readies every clip of `library` for the device now rather than at its first play.
  void Preload(const AudioLibrary& library);

  void OnAnimate(double gameDelta) override;
  void OnApplicationPause(bool paused) override { SetPaused(paused); }
  // Stops every source of `room`.
  void OnRoomUnloading(Room& room) override;

private:
  friend class AudioSource;
  // Starts `source` from its position (again, when playing).
  void Begin(AudioSource& source);
  // Restarts the device voice of a playing source after its position or loop changed.
  void Resync(AudioSource& source);
  void VolumeChanged(AudioSource& source);
  // Stops a playing source and forgets it.
  void End(AudioSource& source);

  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> playing_;
  float masterVolume_ = 1.0f;
  bool paused_ = false;
};

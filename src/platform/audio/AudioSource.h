#pragma once

#include <cstdint>

#include "platform/runtime/Component.h"

class AudioClip;
class AudioSystem;

// Plays one clip from its object. The source counts only while its object is active in the
// hierarchy: Play() on a hidden object does nothing, and hiding (or destroying) the object
// stops it. With PlayOnAwake, the source starts from the beginning each time it becomes
// enabled, which is how a music object that is switched back on starts over by itself.
//
// The play position follows real time, not game time: a time scale of 0 freezes the game but
// not its sounds. It moves once per frame, by the frame's real duration (see AudioSystem).
class AudioSource : public Component {
public:
  AudioSource() = default;
  ~AudioSource() override;

  const AudioClip* Clip() const { return clip_; }
  // Giving another clip stops the source.
  void SetClip(const AudioClip* clip);

  // Starts the clip from its beginning, again when it was playing. Does nothing when the
  // object is hidden, there is no clip, or the application runs no AudioSystem.
  void Play();
  // Stops the clip and rewinds it.
  void Stop();
  // True from Play() until Stop(), hiding, or (for a one-shot) the clip's length elapsing.
  bool IsPlaying() const { return playing_; }

  // The play position in seconds, in [0, clip length]. Stop() and the end of a one-shot
  // rewind it to 0.
  float Time() const { return static_cast<float>(time_); }
  // Moves the play position: a looping source wraps `seconds` into the clip, a one-shot
  // clamps it to the clip (at the very end it stops on the next frame).
  void SetTime(float seconds);

  bool Loop() const { return loop_; }
  // A looping source wraps at the clip's end instead of stopping; takes effect at once.
  void SetLoop(bool loop);
  float Volume() const { return volume_; }
  // 0 (silent) .. 1 (as authored); takes effect at once.
  void SetVolume(float volume);
  bool PlayOnAwake() const { return playOnAwake_; }
  // Takes effect the next time the source becomes enabled.
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  void OnEnable() override;
  void OnDisable() override;

private:
  friend class AudioSystem;
  const AudioClip* clip_ = nullptr;
  AudioSystem* system_ = nullptr;  // the system this source plays in, while it plays
  double time_ = 0.0;
  int64_t heldFrame_ = -1;  // the frame in which the position was last set by hand
  int voice_ = -1;          // the back end's voice, or -1
  int slot_ = -1;           // where the system lists this source
  float volume_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = false;
  bool playing_ = false;
};

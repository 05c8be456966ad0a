#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

// A named piece of sound held in memory: 32-bit float PCM at 44100 Hz, mono or interleaved
// stereo, every sample within [-1, 1]. Clips are made once at start and never change, so
// sources and the mixer may keep pointers to them for the whole run.
class AudioClip {
public:
  static constexpr int kSampleRate = 44100;

  // `samples` holds `channels` (1 or 2) values per frame, interleaved.
  AudioClip(std::string name, int channels, std::vector<float> samples, bool loops);
  // A clip whose `frames` frames are made by `make` the first time anything asks for them
  // (from any thread, once): a run without sound never pays for synthesis it does not hear.
  // `make` must give exactly frames * channels samples.
  AudioClip(std::string name, int channels, std::size_t frames, bool loops, std::function<std::vector<float>()> make);

  const std::string& Name() const { return name_; }
  // Seconds of sound.
  float Length() const { return static_cast<float>(LengthDouble()); }
  double LengthDouble() const { return static_cast<double>(FrameCount()) / kSampleRate; }
  int Channels() const { return channels_; }
  int SampleRate() const { return kSampleRate; }
  // Frames of sound (one sample per channel each).
  std::size_t FrameCount() const { return frames_; }
  // The interleaved samples.
  std::span<const float> Samples() const;
  // Whether the samples have been made (always, for a clip given its samples).
  bool Made() const;
  // Whether the clip was made to repeat seamlessly (its end joins its start).
  bool Loops() const { return loops_; }

private:
  std::string name_;
  int channels_;
  std::size_t frames_;
  bool loops_;
  struct Deferred;
  // Present only for a clip made on first use; shared so the clip stays movable.
  std::shared_ptr<Deferred> deferred_;
  std::vector<float> samples_;
};

/*
 * Holds a clip's samples, either given at construction or made on the first call to Samples().
 * Copies of a deferred clip share one Deferred, so the sound is made once for all of them.
 */
#include "platform/audio/AudioClip.h"

#include <atomic>
#include <mutex>
#include <utility>

struct AudioClip::Deferred {
  std::function<std::vector<float>()> make;
  std::once_flag once;
  std::atomic<bool> made{false};
  std::vector<float> samples;
};

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples, bool loops)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1), frames_(0), loops_(loops), samples_(std::move(samples)) {
  // A stray half frame would shift the channels of everything after it.
  samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
  // Seven stereo samples are cut to 6 above, giving 3 frames.
  frames_ = samples_.size() / static_cast<std::size_t>(channels_);
}

AudioClip::AudioClip(std::string name, int channels, std::size_t frames, bool loops,
                     std::function<std::vector<float>()> make)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1), frames_(frames), loops_(loops),
      deferred_(std::make_shared<Deferred>()) {
  deferred_->make = std::move(make);
}

std::span<const float> AudioClip::Samples() const {
  if (!deferred_) return samples_;
  Deferred& d = *deferred_;
  // Threads arriving meanwhile wait here until the samples are ready. If `make` throws, the flag
  // stays unset and the next call tries again.
  std::call_once(d.once, [&] {
    d.samples = d.make ? d.make() : std::vector<float>();
    // The length was promised before the sound was made: hold to it, whatever came back.
    d.samples.resize(frames_ * static_cast<std::size_t>(channels_), 0.0f);
    // Frees whatever the function captured.
    d.make = nullptr;
    // Pairs with the acquire in Made(): a thread that reads true also sees the finished samples.
    d.made.store(true, std::memory_order_release);
  });
  return d.samples;
}

bool AudioClip::Made() const { return !deferred_ || deferred_->made.load(std::memory_order_acquire); }

#include "platform/audio/AudioClip.h"

#include <utility>

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples, bool loops)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1), samples_(std::move(samples)), loops_(loops) {
  // A stray half frame would shift the channels of everything after it.
  samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
}

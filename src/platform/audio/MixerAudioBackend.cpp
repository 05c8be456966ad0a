#include "platform/audio/MixerAudioBackend.h"

#include <fcntl.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/runtime/Log.h"

namespace {
constexpr int kDeviceRate = AudioClip::kSampleRate;
constexpr int kDeviceChunk = 1024;  // frames per device buffer: about 23 ms

// The sound libraries probe their drivers noisily on stderr (ALSA lists every missing card).
// The game promises a single line about the device, so the probe runs with stderr parked; that
// line itself goes through the log once the probe is over. Known limit: a line another thread
// wrote to the terminal during the probe would be parked too; the probe runs at start-up, before
// anything that logs from a thread of its own has begun.
class QuietStderr {
public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int sink = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && sink >= 0) ::dup2(sink, STDERR_FILENO);
    if (sink >= 0) ::close(sink);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

private:
  int saved_ = -1;
};

std::string OneLine(const char* text) {
  std::string s = text && *text ? text : "unknown error";
  std::replace(s.begin(), s.end(), '\n', ' ');
  return s;
}

int MixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

struct MixerAudioBackend::Impl {
  // A clip in the device format: 16-bit stereo, written twice in a row, so that a loop started
  // part way in can play one whole clip length from there and wrap without a seam.
  struct Pcm {
    const float* source = nullptr;  // tells a clip apart from a later one at the same address
    std::size_t frames = 0;
    std::vector<int16_t> data;
  };

  const Pcm& PcmOf(const AudioClip& clip) {
    Pcm& pcm = pcm_[&clip];
    if (pcm.source == clip.Samples().data() && pcm.frames == clip.FrameCount()) return pcm;
    // A stale copy may still be playing from a clip that lived here before.
    for (int c = 0; c < kChannels; ++c) {
      const auto* abuf = reinterpret_cast<const int16_t*>(chunks_[c].abuf);
      if (busy_[c] && !pcm.data.empty() && abuf >= pcm.data.data() && abuf < pcm.data.data() + pcm.data.size()) {
        Mix_HaltChannel(c);
        busy_[c] = false;
      }
    }
    pcm.source = clip.Samples().data();
    pcm.frames = clip.FrameCount();
    pcm.data.assign(pcm.frames * 4, 0);
    const std::span<const float> in = clip.Samples();
    const bool mono = clip.Channels() == 1;
    for (std::size_t f = 0; f < pcm.frames; ++f) {
      const float l = mono ? in[f] : in[2 * f];
      const float r = mono ? in[f] : in[2 * f + 1];
      const auto L = static_cast<int16_t>(std::lround(std::clamp(l, -1.0f, 1.0f) * 32767.0f));
      const auto R = static_cast<int16_t>(std::lround(std::clamp(r, -1.0f, 1.0f) * 32767.0f));
      pcm.data[2 * f] = pcm.data[2 * (pcm.frames + f)] = L;
      pcm.data[2 * f + 1] = pcm.data[2 * (pcm.frames + f) + 1] = R;
    }
    return pcm;
  }

  std::unordered_map<const AudioClip*, Pcm> pcm_;
  Mix_Chunk chunks_[kChannels] = {};  // the window of a clip each channel plays
  bool busy_[kChannels] = {};
  bool paused_ = false;
};

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string_view driver) {
  std::string failure;
  {
    QuietStderr quiet;
    if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, std::string(driver).c_str(), SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failure = OneLine(SDL_GetError());
    } else if (Mix_OpenAudioDevice(kDeviceRate, AUDIO_S16SYS, 2, kDeviceChunk, nullptr, 0) != 0) {
      failure = OneLine(Mix_GetError());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
      Mix_AllocateChannels(kChannels);
    }
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
  if (!failure.empty()) {
    Log::Printf(LogLevel::Warning, "audio: no sound device (%s); the game runs silent", failure.c_str());
    return nullptr;
  }
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(std::make_unique<Impl>()));
}

MixerAudioBackend::MixerAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

MixerAudioBackend::~MixerAudioBackend() {
  // Halting first: the mixer thread reads our sample copies until the channels stop.
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudioBackend::StartVoice(const AudioClip& clip, double offset, bool loop, float volume) {
  if (clip.FrameCount() == 0) return -1;
  int channel = 0;
  while (channel < kChannels && impl_->busy_[channel]) ++channel;
  if (channel == kChannels) return -1;  // the crowd of sounds already hides this one
  const Impl::Pcm& pcm = impl_->PcmOf(clip);
  const auto from = static_cast<std::size_t>(
      std::clamp<double>(std::floor(offset * kDeviceRate), 0.0, static_cast<double>(pcm.frames)));
  const std::size_t frames = loop ? pcm.frames : pcm.frames - from;
  if (frames == 0) return -1;
  Mix_Chunk& chunk = impl_->chunks_[channel];
  chunk.allocated = 0;
  chunk.abuf = reinterpret_cast<Uint8*>(const_cast<int16_t*>(pcm.data.data() + 2 * (from % pcm.frames)));
  chunk.alen = static_cast<Uint32>(frames * 4);
  chunk.volume = MIX_MAX_VOLUME;
  Mix_Volume(channel, MixerVolume(volume));
  if (Mix_PlayChannel(channel, &chunk, loop ? -1 : 0) < 0) return -1;
  if (impl_->paused_) Mix_Pause(channel);
  impl_->busy_[channel] = true;
  return channel;
}

void MixerAudioBackend::StopVoice(int voice) {
  if (voice < 0 || voice >= kChannels) return;
  Mix_HaltChannel(voice);
  impl_->busy_[voice] = false;
}

void MixerAudioBackend::SetVoiceVolume(int voice, float volume) {
  if (voice >= 0 && voice < kChannels) Mix_Volume(voice, MixerVolume(volume));
}

bool MixerAudioBackend::VoiceSounding(int voice) const {
  return voice >= 0 && voice < kChannels && impl_->busy_[voice] && Mix_Playing(voice) != 0;
}

void MixerAudioBackend::SetPaused(bool paused) {
  if (paused == impl_->paused_) return;
  impl_->paused_ = paused;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

void MixerAudioBackend::Prepare(const AudioClip& clip) { impl_->PcmOf(clip); }

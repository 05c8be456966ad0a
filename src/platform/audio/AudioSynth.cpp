#include "platform/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {
constexpr double kRate = AudioClip::kSampleRate;
// The loudest a finished mix may peak; a little headroom keeps the int16 conversion clean.
constexpr float kCeiling = 0.95f;
// Envelope edges shorter than these click audibly, whatever the recipe asks for.
constexpr double kMinAttack = 0.0005;
constexpr double kMinDecay = 0.001;
constexpr double kMinRelease = 0.003;
// The exponential part of decays and releases: e^-4 is about -35 dB when the linear part ends.
constexpr double kCurve = 4.0;

// sin(2 pi phase) for phase in [0, 1). The phase is folded into a triangle that is linear on
// each quarter wave, and the quarter wave is a Taylor polynomial: no branches (high notes
// would flip them every few samples), and an error far below what 16-bit output can show.
inline float Sine(float phase) {
  float q = phase + 0.25f;
  q -= q >= 1.0f ? 1.0f : 0.0f;
  const float x = (1.0f - 4.0f * std::fabs(q - 0.5f)) * (std::numbers::pi_v<float> * 0.5f);
  const float x2 = x * x;
  return x * (1.0f + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880)))));
}

// Softens the jump of a square or saw wave over one sample, so high notes do not alias.
inline float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

inline uint32_t XorShift(uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

template <Oscillator kOsc>
inline float Wave(float phase, float dt, uint32_t& noise) {
  if constexpr (kOsc == Oscillator::Sine) {
    return Sine(phase);
  } else if constexpr (kOsc == Oscillator::Square) {
    float v = phase < 0.5f ? 1.0f : -1.0f;
    float half = phase + 0.5f;
    if (half >= 1.0f) half -= 1.0f;
    return v + PolyBlep(phase, dt) - PolyBlep(half, dt);
  } else if constexpr (kOsc == Oscillator::Triangle) {
    float p = phase + 0.25f;  // starts at zero, like the sine, so its first sample does not click
    if (p >= 1.0f) p -= 1.0f;
    return 1.0f - 4.0f * std::fabs(p - 0.5f);
  } else if constexpr (kOsc == Oscillator::Saw) {
    return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
  } else {
    return static_cast<float>(static_cast<int32_t>(XorShift(noise))) * (1.0f / 2147483648.0f);
  }
}

struct NotePlan {
  int64_t firstFrame = 0;   // where in the clip the note begins
  int64_t frames = 0;       // samples to write, release included
  int64_t gate = 0;         // samples before the release
  int64_t attack = 1, decay = 1, release = 1;
  double increment = 0.0;   // phase step per sample at the note's own pitch
  int64_t slideSegment = 0; // samples per glide segment; 0 without a glide
  float lowPassCoef = 0.0f, highPassCoef = 0.0f;
  float left = 1.0f, right = 1.0f;
  uint32_t noise = 1;
};

float OnePoleCoefficient(float cornerHz) {
  return cornerHz > 0.0f ? static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * cornerHz / kRate)) : 0.0f;
}

// Writes the note's loudness, sample by sample, into env[0 .. p.frames).
void FillEnvelope(const Envelope& e, const NotePlan& p, float* env) {
  const float sustain = e.sustain;
  int64_t i = 0;
  float level = 0.0f;
  // Attack: a straight rise.
  const float attackStep = 1.0f / static_cast<float>(p.attack);
  for (const int64_t end = std::min(p.attack, p.gate); i < end; ++i) env[i] = level = static_cast<float>(i + 1) * attackStep;
  // Decay: an exponential fall to the sustain level, pulled exactly onto it by a linear ramp.
  {
    const double curveStep = std::exp(-kCurve / static_cast<double>(p.decay));
    const float rampStep = 1.0f / static_cast<float>(p.decay);
    double curve = 1.0;
    float ramp = 1.0f;
    for (const int64_t end = std::min(p.attack + p.decay, p.gate); i < end; ++i) {
      env[i] = level = sustain + (1.0f - sustain) * static_cast<float>(curve) * ramp;
      curve *= curveStep;
      ramp -= rampStep;
    }
  }
  // Sustain until the note ends.
  if (i < p.gate) level = sustain;
  for (; i < p.gate; ++i) env[i] = sustain;
  // Release: the same shape, from wherever the note let go.
  const float from = level;
  const double curveStep = std::exp(-kCurve / static_cast<double>(p.release));
  const float rampStep = 1.0f / static_cast<float>(p.release);
  double curve = 1.0;
  float ramp = 1.0f;
  for (; i < p.frames; ++i) {
    env[i] = from * static_cast<float>(curve) * ramp;
    curve *= curveStep;
    ramp -= rampStep;
  }
}

// Fills pitch[0 .. p.frames) with the phase step of every sample, following the glide.
void FillGlide(const SynthVoice& v, const NotePlan& p, float* pitch) {
  double increment = p.increment;
  float offset = 0.0f;
  int64_t i = 0;
  for (float target : v.slide) {
    // One constant ratio per sample makes each segment an even glide in pitch.
    const double ratio = std::pow(2.0, (target - offset) / 12.0 / static_cast<double>(p.slideSegment));
    offset = target;
    for (const int64_t end = std::min(i + p.slideSegment, p.frames); i < end; ++i) {
      pitch[i] = static_cast<float>(increment);
      increment = std::min(increment * ratio, 0.5);
    }
  }
  for (; i < p.frames; ++i) pitch[i] = static_cast<float>(increment);
}

// The frames of the clip a piece of the work writes: [first, end).
struct FrameRange {
  int64_t first = 0, end = 0;
  bool Holds(int64_t frame) const { return frame >= first && frame < end; }
};

template <Oscillator kOsc, bool kGlide, bool kStereo>
void RenderNote(const NotePlan& p, float gain, const float* env, const float* pitch, bool wrap, FrameRange range,
                std::vector<float>& out) {
  const int64_t clipFrames = static_cast<int64_t>(out.size()) / (kStereo ? 2 : 1);
  float* const dst = out.data();
  // Float phase is plenty: it is wrapped every cycle, so its error never builds up.
  float phase = 0.0f;
  const float fixedIncrement = static_cast<float>(p.increment);
  uint32_t noise = p.noise;
  float lp1 = 0.0f, lp2 = 0.0f, hp1 = 0.0f, hp2 = 0.0f;
  const float lowPass = p.lowPassCoef, highPass = p.highPassCoef;
  const float left = p.left * gain, right = p.right * gain;
  int64_t frame = p.firstFrame;
  for (int64_t i = 0; i < p.frames; ++i, ++frame) {
    const float increment = kGlide ? pitch[i] : fixedIncrement;
    float s = Wave<kOsc>(phase, increment, noise);
    phase += increment;
    if (phase >= 1.0f) phase -= 1.0f;
    if (lowPass > 0.0f) {
      lp1 += lowPass * (s - lp1);
      lp2 += lowPass * (lp1 - lp2);
      s = lp2;
    }
    if (highPass > 0.0f) {
      hp1 += highPass * (s - hp1);
      s -= hp1;
      hp2 += highPass * (s - hp2);
      s -= hp2;
    }
    s *= env[i];
    if (wrap && frame >= clipFrames) frame -= clipFrames;
    // The note is worked out from its start wherever the range begins, so its sound there is
    // the same as when the whole clip is made at once.
    if (!range.Holds(frame)) continue;
    if constexpr (kStereo) {
      dst[2 * frame] += s * left;
      dst[2 * frame + 1] += s * right;
    } else {
      dst[frame] += s * gain;
    }
  }
}

template <Oscillator kOsc>
void RenderNoteAs(const NotePlan& p, float gain, const float* env, const float* pitch, bool wrap, int channels,
                  FrameRange range, std::vector<float>& out) {
  if (channels == 2)
    pitch ? RenderNote<kOsc, true, true>(p, gain, env, pitch, wrap, range, out)
          : RenderNote<kOsc, false, true>(p, gain, env, pitch, wrap, range, out);
  else
    pitch ? RenderNote<kOsc, true, false>(p, gain, env, pitch, wrap, range, out)
          : RenderNote<kOsc, false, false>(p, gain, env, pitch, wrap, range, out);
}

int64_t Frames(double seconds, double minimum) { return std::max<int64_t>(1, std::llround(std::max(seconds, minimum) * kRate)); }
}  // namespace

int64_t AudioSynth::ClipFrames(const ClipRecipe& recipe) {
  double length = recipe.length;
  if (length <= 0.0) {
    for (const SynthNote& n : recipe.notes) {
      const SynthVoice& v = recipe.voices[static_cast<size_t>(n.voice)];
      length = std::max(length, n.start + n.duration + (recipe.loop ? 0.0 : v.envelope.release));
    }
  }
  return std::max<int64_t>(1, std::llround(length * kRate));
}

AudioSynth::Mix AudioSynth::Measure(const ClipRecipe& recipe) {
  Mix mix;
  mix.frames = ClipFrames(recipe);
  const bool stereo = std::any_of(recipe.voices.begin(), recipe.voices.end(), [](const SynthVoice& v) { return v.pan != 0.0f; });
  mix.channels = stereo ? 2 : 1;
  return mix;
}

AudioSynth::Mix AudioSynth::Start(const ClipRecipe& recipe) {
  Mix mix = Measure(recipe);
  mix.samples.assign(static_cast<size_t>(mix.frames * mix.channels), 0.0f);
  return mix;
}

void AudioSynth::RenderFrames(const ClipRecipe& recipe, int64_t firstFrame, int64_t endFrame, Mix& mix) {
  const int64_t clipFrames = mix.frames;
  const bool stereo = mix.channels == 2;
  const int channels = mix.channels;
  const FrameRange range{std::max<int64_t>(0, firstFrame), std::min(clipFrames, endFrame)};
  if (range.end <= range.first) return;
  std::vector<float>& out = mix.samples;
  // Scratch for one note at a time: its envelope and, when it glides, its pitch.
  std::vector<float> env;
  std::vector<float> pitch;

  for (size_t n = 0; n < recipe.notes.size(); ++n) {
    const SynthNote& note = recipe.notes[n];
    if (note.voice < 0 || static_cast<size_t>(note.voice) >= recipe.voices.size()) continue;
    const SynthVoice& v = recipe.voices[static_cast<size_t>(note.voice)];
    NotePlan p;
    p.firstFrame = std::llround(note.start * kRate);
    if (recipe.loop) p.firstFrame %= clipFrames;
    if (p.firstFrame >= clipFrames) continue;
    p.gate = Frames(note.duration, 0.0);
    p.attack = Frames(v.envelope.attack, kMinAttack);
    p.decay = Frames(v.envelope.decay, kMinDecay);
    p.release = Frames(v.envelope.release, kMinRelease);
    p.frames = p.gate + p.release;
    // A loop's tails wrap onto its start; a one-shot's are cut at its end.
    p.frames = recipe.loop ? std::min(p.frames, clipFrames) : std::min(p.frames, clipFrames - p.firstFrame);
    // A note that sounds nowhere in the range is left out: it adds nothing there.
    const int64_t last = p.firstFrame + p.frames;  // past the end of the clip when it wraps
    const bool reaches = (p.firstFrame < range.end && last > range.first) || (last > clipFrames && last - clipFrames > range.first);
    if (!reaches) continue;
    p.increment = std::clamp(static_cast<double>(note.frequency) / kRate, 0.0, 0.5);
    if (!v.slide.empty()) p.slideSegment = std::max<int64_t>(1, p.gate / static_cast<int64_t>(v.slide.size()));
    p.lowPassCoef = OnePoleCoefficient(v.lowPass);
    p.highPassCoef = OnePoleCoefficient(v.highPass);
    if (stereo) {
      const double angle = (static_cast<double>(v.pan) + 1.0) * std::numbers::pi / 4.0;  // equal power
      p.left = static_cast<float>(std::cos(angle) * std::numbers::sqrt2);
      p.right = static_cast<float>(std::sin(angle) * std::numbers::sqrt2);
    }
    p.noise = v.seed ^ static_cast<uint32_t>((n + 1) * 0x9e3779b9u);
    if (p.noise == 0) p.noise = 0x2545f491u;
    // Frames past the range need not be worked out, unless the note wraps back into it.
    if (last <= clipFrames || last - clipFrames <= range.first) p.frames = std::min(p.frames, range.end - p.firstFrame);

    // The envelope is written up to the end of the gate even where fewer frames are needed
    // (a note held past the end of a short clip).
    const size_t envelopeFrames = static_cast<size_t>(std::max(p.frames, p.gate));
    if (env.size() < envelopeFrames) env.resize(envelopeFrames);
    FillEnvelope(v.envelope, p, env.data());
    const float* glide = nullptr;
    if (p.slideSegment > 0) {
      if (pitch.size() < static_cast<size_t>(p.frames)) pitch.resize(static_cast<size_t>(p.frames));
      FillGlide(v, p, pitch.data());
      glide = pitch.data();
    }
    const float* e = env.data();
    switch (v.oscillator) {
      case Oscillator::Sine: RenderNoteAs<Oscillator::Sine>(p, v.gain, e, glide, recipe.loop, channels, range, out); break;
      case Oscillator::Square: RenderNoteAs<Oscillator::Square>(p, v.gain, e, glide, recipe.loop, channels, range, out); break;
      case Oscillator::Triangle: RenderNoteAs<Oscillator::Triangle>(p, v.gain, e, glide, recipe.loop, channels, range, out); break;
      case Oscillator::Saw: RenderNoteAs<Oscillator::Saw>(p, v.gain, e, glide, recipe.loop, channels, range, out); break;
      case Oscillator::Noise: RenderNoteAs<Oscillator::Noise>(p, v.gain, e, glide, recipe.loop, channels, range, out); break;
    }
  }
}

void AudioSynth::Normalise(std::vector<float>& out) {
  float peak = 0.0f;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  if (peak > kCeiling) {
    const float k = kCeiling / peak;
    for (float& s : out) s *= k;
  }
}

AudioClip AudioSynth::Finish(const ClipRecipe& recipe, Mix mix) {
  Normalise(mix.samples);
  return AudioClip(recipe.name, mix.channels, std::move(mix.samples), recipe.loop);
}

std::vector<float> AudioSynth::RenderSamples(const ClipRecipe& recipe) {
  Mix mix = Start(recipe);
  RenderFrames(recipe, 0, mix.frames, mix);
  Normalise(mix.samples);
  return std::move(mix.samples);
}

AudioClip AudioSynth::Render(const ClipRecipe& recipe) {
  Mix mix = Start(recipe);
  RenderFrames(recipe, 0, mix.frames, mix);
  return Finish(recipe, std::move(mix));
}

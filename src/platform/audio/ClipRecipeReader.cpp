/*
 * Turns the JSON text of a sound file into clip recipes, checking fields as it reads them.
 * ReadText walks the clips and hands each to ReadClip, which makes one voice per layer and appends
 * that layer's notes to the recipe's shared list, tied to the voice by index. Pattern layers go
 * through ReadPattern, which lays their steps out on a running clock. While reading, ReadClip
 * tracks where the music ends and where the last release has faded, and takes the clip's length
 * from one of the two when none is written.
 */
#include "platform/audio/ClipRecipeReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/io/DataReader.h"

namespace {
constexpr float kMaxFrequency = 20000.0f;
// The longest clip we agree to build: a typo such as "length": 1000 would otherwise eat memory.
constexpr double kMaxLength = 60.0;
// Caps the steps played by a whole layer, repeats included, as well as the repeat count itself: 64
// steps repeated 64 times just fit.
constexpr int kMaxPatternSteps = 4096;
// Semitones above C of the letters A to G.
constexpr int kLetterSemitone[7] = {9, 11, 0, 2, 4, 5, 7};

NumberRange Between(double min, double max) { return NumberRange::Between(min, max); }

// A pitch written as Hz ("440", 440) or a note name ("A4"); 0 when it is neither.
float ParsePitchText(std::string_view text) {
  if (float f = ClipRecipeReader::NoteFrequency(text); f > 0.0f) return f;
  float hz = 0.0f;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, hz);
  // The whole text must be used up, so "440Hz" yields 0. The range test is a negated "inside" so
  // that a NaN, which from_chars can parse, fails too.
  if (ec != std::errc() || ptr != end || !(hz > 0.0f && hz <= kMaxFrequency)) return 0.0f;
  return hz;
}

float Pitch(const DataValue& v) {
  if (v.Json().is_number()) return v.Float(Between(1.0, kMaxFrequency));
  if (!v.Json().is_string()) v.Fail("expected Hz or a note name such as \"C5\", not " + DataValue::Shown(v.Json()));
  const std::string text = v.String();
  const float f = ParsePitchText(text);
  if (f <= 0.0f) v.Fail("\"" + text + "\" is not a frequency or a note name such as \"C5\", \"F#4\", \"Bb3\"");
  return f;
}

Oscillator ParseOscillator(const DataValue& v) {
  const std::string name = v.String();
  if (name == "sine") return Oscillator::Sine;
  if (name == "square") return Oscillator::Square;
  if (name == "triangle") return Oscillator::Triangle;
  if (name == "saw") return Oscillator::Saw;
  if (name == "noise") return Oscillator::Noise;
  v.Fail("unknown oscillator \"" + name + "\" (expected sine, square, triangle, saw or noise)");
}

Envelope ParseEnvelope(DataObject j) {
  // Omitted fields keep Envelope's defaults: {"release": 0.2} still attacks over 0.005 s and
  // sustains at 0.7.
  Envelope e;
  e.attack = j.FloatOr("attack", e.attack, Between(0.0, 10.0));
  e.decay = j.FloatOr("decay", e.decay, Between(0.0, 10.0));
  e.sustain = j.FloatOr("sustain", e.sustain, Between(0.0, 1.0));
  e.release = j.FloatOr("release", e.release, Between(0.0, 10.0));
  j.NoOtherKeys();
  return e;
}

// Different for every clip and layer, so two takes written alike still differ in their grain.
uint32_t DefaultSeed(std::string_view clip, size_t layer) {
  uint32_t h = 2166136261u;
  for (char c : clip) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  // The layer's position counts, so inserting a layer ahead of others changes the default seed of
  // those after it; a written "seed" is not affected.
  h = (h ^ static_cast<uint32_t>(layer + 1)) * 16777619u;
  return h ? h : 1u;
}

// The pieces are views into `text`, which must outlive them. Blank text gives an empty list.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t j = i;
    while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

// Adds the notes of one "pattern" layer; returns when the pattern's last step ends.
double ReadPattern(DataObject& layer, int voice, bool noise, float xPitch, double start, std::vector<SynthNote>& notes) {
  const DataValue pattern = layer.Get("pattern");
  if (!layer.Has("step")) layer.Fail("step", "missing: a pattern needs the seconds per step");
  const double step = layer.Double("step", Between(0.001, 10.0));
  const double stepScale = layer.DoubleOr("stepScale", 1.0, Between(0.5, 2.0));
  const double legato = layer.DoubleOr("legato", 0.9, Between(0.05, 1.0));
  const int repeat = layer.IntOr("repeat", 1, 1, kMaxPatternSteps);

  const std::string text = pattern.String();
  const std::vector<std::string_view> tokens = Tokens(text);
  if (tokens.empty()) pattern.Fail("the pattern has no steps");

  float chord[8];
  int chordSize = 0;
  double noteStart = 0.0, noteLength = 0.0;
  // A chord is written out only when the next note or rest begins, because a "-" may still
  // lengthen it. With step 0.2 and the default legato, "C4 -" gives one note of 0.4 * 0.9 = 0.36
  // s. After a rest the chord is empty and nothing is written.
  auto flush = [&] {
    for (int k = 0; k < chordSize; ++k) notes.push_back({voice, chord[k], noteStart, noteLength * legato});
    chordSize = 0;
  };

  double t = start, stepLength = step;
  int steps = 0;
  for (int r = 0; r < repeat; ++r) {
    for (std::string_view tok : tokens) {
      if (tok == "|") continue;  // bar lines are for the reader
      if (++steps > kMaxPatternSteps) pattern.Fail("more than " + std::to_string(kMaxPatternSteps) + " steps");
      if (tok == "-") {
        // At the start of a repeated pass this holds the last note of the pass before, as nothing
        // is flushed between passes.
        noteLength += stepLength;  // holds the note (or the rest) before it
      } else {
        flush();
        noteStart = t;
        noteLength = stepLength;
        if (tok == "x") {
          if (!noise && xPitch <= 0.0f) pattern.Fail("step \"x\" needs the layer's \"freq\"");
          chord[chordSize++] = noise ? 0.0f : xPitch;
        } else if (tok != ".") {
          if (noise) pattern.Fail("a noise pattern plays \"x\" steps only, found \"" + std::string(tok) + "\"");
          size_t from = 0;
          // The bound includes tok.size() so that a trailing '+' leaves an empty piece, which is
          // refused: "C4+" reads "C4", then "". In "C4+E4" `from` goes 0, 3, 6 and the loop stops.
          while (from <= tok.size()) {
            const size_t plus = std::min(tok.find('+', from), tok.size());
            const float f = ParsePitchText(tok.substr(from, plus - from));
            if (f <= 0.0f)
              pattern.Fail("\"" + std::string(tok) + "\" is not a note, a chord such as \"C4+E4+G4\", \".\", \"-\" or \"x\"");
            if (chordSize == 8) pattern.Fail("a chord has at most 8 notes");
            chord[chordSize++] = f;
            from = plus + 1;
          }
        }
      }
      t += stepLength;
      // The scale compounds from step to step and is not reset by a repeat: step 0.1 with scale
      // 0.5 gives 0.1, 0.05, 0.025. Holds and rests scale too.
      stepLength *= stepScale;
    }
  }
  flush();
  // Rests at the end count, so a loop without a "length" keeps its closing silence.
  return t;
}

std::vector<float> Slide(const DataValue& v) {
  if (v.Json().is_number()) return {v.Float(Between(-48.0, 48.0))};
  if (!v.Json().is_array() || v.Json().empty() || v.Json().size() > 8)
    v.Fail("expected semitones or a list of 1 to 8 semitone offsets, not " + DataValue::Shown(v.Json()));
  return v.Array().Floats(Between(-48.0, 48.0));
}

ClipRecipe ReadClip(const std::string& name, DataObject j, const std::string& file) {
  j.Allow({"about"});
  ClipRecipe recipe;
  recipe.name = name;
  recipe.file = file;
  recipe.loop = j.BoolOr("loop", false);
  // The default lies outside the allowed range, so 0 can only mean that the field is absent.
  const double authoredLength = j.DoubleOr("length", 0.0, Between(0.01, kMaxLength));
  if (!j.Has("layers")) j.Fail("layers", "missing: expected a non-empty list of layers");
  const DataArray layers = j.Array("layers", 1);

  double end = 0.0;   // when the last note (or pattern step) ends
  double tail = 0.0;  // when the last release has faded
  for (size_t i = 0; i < layers.size(); ++i) {
    DataObject layer = layers.At(i).Object();
    layer.Allow({"about"});
    SynthVoice v;
    v.oscillator = ParseOscillator(layer.Get("osc"));
    const bool noise = v.oscillator == Oscillator::Noise;
    if (std::optional<DataValue> e = layer.Find("envelope")) v.envelope = ParseEnvelope(e->Object());
    v.gain = layer.FloatOr("gain", v.gain, Between(0.0, 4.0));
    v.lowPass = layer.FloatOr("lowPass", 0.0f, Between(20.0, kMaxFrequency));
    v.highPass = layer.FloatOr("highPass", 0.0f, Between(20.0, kMaxFrequency));
    v.pan = layer.FloatOr("pan", 0.0f, Between(-1.0, 1.0));
    v.seed = DefaultSeed(name, i);
    if (std::optional<DataValue> s = layer.Find("seed"))
      v.seed = static_cast<uint32_t>(s->Double(Between(1.0, 4294967295.0)));
    if (std::optional<DataValue> s = layer.Find("slide")) v.slide = Slide(*s);

    const bool hasFreq = layer.Has("freq"), hasChord = layer.Has("chord"), hasPattern = layer.Has("pattern"),
               hasDuration = layer.Has("duration");
    if (noise && hasFreq) layer.Fail("freq", "a noise layer has no pitch");
    if (noise && hasChord) layer.Fail("chord", "a noise layer has no pitch");
    // A freq beside a pattern is allowed: it is the pitch of the "x" steps.
    if (hasChord && (hasFreq || hasPattern)) layer.Fail("chord", "a layer plays a chord, a freq or a pattern, not several");
    if (!hasPattern) {
      for (const char* k : {"step", "stepScale", "repeat", "legato"})
        if (layer.Has(k)) layer.Fail(k, "only a \"pattern\" layer has this field");
    }
    const double start = layer.DoubleOr("start", 0.0, Between(0.0, kMaxLength));
    // The index this layer's voice will have once it is pushed at the end of the loop body. The
    // notes refer to it, so exactly one voice must be pushed per layer.
    const int voice = static_cast<int>(recipe.voices.size());
    const float freq = hasFreq ? Pitch(layer.Get("freq")) : 0.0f;

    double layerEnd = start;
    const size_t firstNote = recipe.notes.size();
    if (hasPattern) {
      if (hasDuration) layer.Fail("duration", "a pattern's notes last their steps (see \"legato\")");
      layerEnd = ReadPattern(layer, voice, noise, freq, start, recipe.notes);
    } else {
      if (!hasFreq && !hasChord && !noise) layer.Fail("needs a \"freq\", a \"chord\" or a \"pattern\"");
      const double duration = layer.Double("duration", Between(0.001, kMaxLength));
      if (hasChord) {
        const DataArray chord = layer.Array("chord", 1);
        for (size_t k = 0; k < chord.size(); ++k) recipe.notes.push_back({voice, Pitch(chord.At(k)), start, duration});
      } else {
        recipe.notes.push_back({voice, freq, start, duration});
      }
      layerEnd = start + duration;
    }
    layer.NoOtherKeys();
    end = std::max(end, layerEnd);
    // Needs the envelope, so it comes before the voice is moved away below. A single pattern step
    // of 0.1 s at legato 0.9 with release 0.05 gives end 0.1 but tail 0.09 + 0.05 = 0.14.
    for (size_t n = firstNote; n < recipe.notes.size(); ++n)
      tail = std::max(tail, recipe.notes[n].start + recipe.notes[n].duration + v.envelope.release);
    recipe.voices.push_back(std::move(v));
  }
  j.NoOtherKeys();
  // A loop is as long as its music; the tails of its last notes wrap onto its start.
  recipe.length = authoredLength > 0.0 ? authoredLength : (recipe.loop ? end : tail);
  // A written length is already within range; this catches derived ones, such as a start of 40 s
  // plus a duration of 30 s.
  if (recipe.length > kMaxLength) j.Fail("the clip would last longer than 60 s");
  return recipe;
}
}  // namespace

float ClipRecipeReader::NoteFrequency(std::string_view name) {
  if (name.size() < 2) return 0.0f;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return 0.0f;
  int semitone = kLetterSemitone[letter - 'A'];
  size_t i = 1;
  // Only a lower-case b after the letter is a flat, so "bb3" is B flat 3. The shift may leave the
  // octave: "Cb4" gives semitone -1 and lands on B3.
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  int octave = 0;
  const char* end = name.data() + name.size();
  auto [ptr, ec] = std::from_chars(name.data() + i, end, octave);
  if (ec != std::errc() || ptr != end || octave < 0 || octave > 9 || i == name.size()) return 0.0f;
  // Counts semitones with A4 at 69: (4 + 1) * 12 + 9 = 69 gives 440 Hz, and C5 is 72, about 523.25
  // Hz.
  const int midi = (octave + 1) * 12 + semitone;
  return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

std::vector<ClipRecipe> ClipRecipeReader::ReadFile(const std::filesystem::path& file) {
  const std::string label = "data/audio/" + file.filename().string();
  return ReadText(DataReader::Slurp(file, label), label);
}

std::vector<ClipRecipe> ClipRecipeReader::ReadText(std::string_view text, const std::string& fileLabel) {
  const DataReader doc = DataReader::ReadText(text, fileLabel);
  DataObject top = doc.RootObject();
  top.Allow({"about"});
  DataObject clips = top.Object("clips");
  top.NoOtherKeys();
  std::vector<ClipRecipe> out;
  out.reserve(clips.Json().size());
  for (const std::string& name : clips.Keys()) {
    const DataValue clip = clips.Get(name);
    // Wraps the clip's value again with a path built from the top object, so that messages name
    // the clip directly after the file.
    out.push_back(ReadClip(name, DataValue(clip.Json(), top.Where().Part("clip \"" + name + "\"")).Object(), fileLabel));
  }
  return out;
}

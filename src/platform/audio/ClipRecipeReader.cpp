#include "platform/audio/ClipRecipeReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

namespace {
using Json = nlohmann::json;

constexpr float kMaxFrequency = 20000.0f;
// The longest clip we agree to build: a typo such as "length": 1000 would otherwise eat memory.
constexpr double kMaxLength = 60.0;
constexpr int kMaxPatternSteps = 4096;
// Semitones above C of the letters A to G.
constexpr int kLetterSemitone[7] = {9, 11, 0, 2, 4, 5, 7};

// Knows where in which file it is, so every message can point at the faulty field.
class Site {
public:
  Site(const std::string& file, std::string field) : file_(file), field_(std::move(field)) {}
  Site Child(std::string_view key) const { return {file_, field_.empty() ? std::string(key) : field_ + "." + std::string(key)}; }
  Site Index(size_t i) const { return {file_, field_ + "[" + std::to_string(i) + "]"}; }
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(file_ + ": " + (field_.empty() ? std::string("top level") : field_) + ": " + what);
  }

private:
  const std::string& file_;
  std::string field_;
};

std::string TypeName(const Json& j) {
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a string";
  if (j.is_boolean()) return "true/false";
  if (j.is_array()) return "a list";
  if (j.is_object()) return "an object";
  return "null";
}

void RequireObject(const Json& j, const Site& site, std::initializer_list<std::string_view> known) {
  if (!j.is_object()) site.Fail("expected an object, found " + TypeName(j));
  for (const auto& [key, value] : j.items()) {
    // A misspelt field would otherwise be ignored and the sound quietly come out wrong.
    if (std::find(known.begin(), known.end(), key) == known.end()) site.Child(key).Fail("unknown field");
  }
}

double Number(const Json& j, const Site& site, double min, double max) {
  if (!j.is_number()) site.Fail("expected a number, found " + TypeName(j));
  const double v = j.get<double>();
  if (!(v >= min && v <= max)) {
    std::ostringstream os;
    os << "value " << v << " is outside [" << min << ", " << max << "]";
    site.Fail(os.str());
  }
  return v;
}

double OptionalNumber(const Json& obj, std::string_view key, const Site& site, double def, double min, double max) {
  auto it = obj.find(key);
  return it == obj.end() ? def : Number(*it, site.Child(key), min, max);
}

// A pitch written as Hz ("440", 440) or a note name ("A4"); 0 when it is neither.
float ParsePitchText(std::string_view text) {
  if (float f = ClipRecipeReader::NoteFrequency(text); f > 0.0f) return f;
  float hz = 0.0f;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, hz);
  if (ec != std::errc() || ptr != end || !(hz > 0.0f && hz <= kMaxFrequency)) return 0.0f;
  return hz;
}

float Pitch(const Json& j, const Site& site) {
  if (j.is_number()) return static_cast<float>(Number(j, site, 1.0, kMaxFrequency));
  if (!j.is_string()) site.Fail("expected Hz or a note name such as \"C5\", found " + TypeName(j));
  const std::string text = j.get<std::string>();
  const float f = ParsePitchText(text);
  if (f <= 0.0f) site.Fail("\"" + text + "\" is not a frequency or a note name such as \"C5\", \"F#4\", \"Bb3\"");
  return f;
}

Oscillator ParseOscillator(const Json& j, const Site& site) {
  if (!j.is_string()) site.Fail("expected an oscillator name, found " + TypeName(j));
  const std::string name = j.get<std::string>();
  if (name == "sine") return Oscillator::Sine;
  if (name == "square") return Oscillator::Square;
  if (name == "triangle") return Oscillator::Triangle;
  if (name == "saw") return Oscillator::Saw;
  if (name == "noise") return Oscillator::Noise;
  site.Fail("unknown oscillator \"" + name + "\" (expected sine, square, triangle, saw or noise)");
}

Envelope ParseEnvelope(const Json& j, const Site& site) {
  RequireObject(j, site, {"attack", "decay", "sustain", "release"});
  Envelope e;
  e.attack = static_cast<float>(OptionalNumber(j, "attack", site, e.attack, 0.0, 10.0));
  e.decay = static_cast<float>(OptionalNumber(j, "decay", site, e.decay, 0.0, 10.0));
  e.sustain = static_cast<float>(OptionalNumber(j, "sustain", site, e.sustain, 0.0, 1.0));
  e.release = static_cast<float>(OptionalNumber(j, "release", site, e.release, 0.0, 10.0));
  return e;
}

// Different for every clip and layer, so two takes written alike still differ in their grain.
uint32_t DefaultSeed(std::string_view clip, size_t layer) {
  uint32_t h = 2166136261u;
  for (char c : clip) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  h = (h ^ static_cast<uint32_t>(layer + 1)) * 16777619u;
  return h ? h : 1u;
}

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
double ReadPattern(const Json& layer, const Site& site, int voice, bool noise, float xPitch, double start,
                   std::vector<SynthNote>& notes) {
  const auto patternIt = layer.find("pattern");
  if (!patternIt->is_string()) site.Child("pattern").Fail("expected a string of steps, found " + TypeName(*patternIt));
  if (!layer.contains("step")) site.Child("step").Fail("missing: a pattern needs the seconds per step");
  const double step = Number(layer["step"], site.Child("step"), 0.001, 10.0);
  const double stepScale = OptionalNumber(layer, "stepScale", site, 1.0, 0.5, 2.0);
  const double legato = OptionalNumber(layer, "legato", site, 0.9, 0.05, 1.0);
  const double repeat = OptionalNumber(layer, "repeat", site, 1.0, 1.0, kMaxPatternSteps);
  if (repeat != std::floor(repeat)) site.Child("repeat").Fail("expected a whole number");

  const std::string text = patternIt->get<std::string>();
  const std::vector<std::string_view> tokens = Tokens(text);
  const Site patternSite = site.Child("pattern");
  if (tokens.empty()) patternSite.Fail("the pattern has no steps");

  float chord[8];
  int chordSize = 0;
  double noteStart = 0.0, noteLength = 0.0;
  auto flush = [&] {
    for (int k = 0; k < chordSize; ++k) notes.push_back({voice, chord[k], noteStart, noteLength * legato});
    chordSize = 0;
  };

  double t = start, stepLength = step;
  int steps = 0;
  for (int r = 0; r < static_cast<int>(repeat); ++r) {
    for (std::string_view tok : tokens) {
      if (tok == "|") continue;  // bar lines are for the reader
      if (++steps > kMaxPatternSteps) patternSite.Fail("more than " + std::to_string(kMaxPatternSteps) + " steps");
      if (tok == "-") {
        noteLength += stepLength;  // holds the note (or the rest) before it
      } else {
        flush();
        noteStart = t;
        noteLength = stepLength;
        if (tok == "x") {
          if (!noise && xPitch <= 0.0f) patternSite.Fail("step \"x\" needs the layer's \"freq\"");
          chord[chordSize++] = noise ? 0.0f : xPitch;
        } else if (tok != ".") {
          if (noise) patternSite.Fail("a noise pattern plays \"x\" steps only, found \"" + std::string(tok) + "\"");
          size_t from = 0;
          while (from <= tok.size()) {
            const size_t plus = std::min(tok.find('+', from), tok.size());
            const float f = ParsePitchText(tok.substr(from, plus - from));
            if (f <= 0.0f) patternSite.Fail("\"" + std::string(tok) + "\" is not a note, a chord such as \"C4+E4+G4\", \".\", \"-\" or \"x\"");
            if (chordSize == 8) patternSite.Fail("a chord has at most 8 notes");
            chord[chordSize++] = f;
            from = plus + 1;
          }
        }
      }
      t += stepLength;
      stepLength *= stepScale;
    }
  }
  flush();
  return t;
}

ClipRecipe ReadClip(const std::string& name, const Json& j, const Site& site, const std::string& file) {
  RequireObject(j, site, {"about", "loop", "length", "layers"});
  ClipRecipe recipe;
  recipe.name = name;
  recipe.file = file;
  if (auto it = j.find("loop"); it != j.end()) {
    if (!it->is_boolean()) site.Child("loop").Fail("expected true or false, found " + TypeName(*it));
    recipe.loop = it->get<bool>();
  }
  const double authoredLength = OptionalNumber(j, "length", site, 0.0, 0.01, kMaxLength);

  const auto layersIt = j.find("layers");
  if (layersIt == j.end()) site.Child("layers").Fail("missing");
  if (!layersIt->is_array() || layersIt->empty()) site.Child("layers").Fail("expected a non-empty list of layers");

  double end = 0.0;   // when the last note (or pattern step) ends
  double tail = 0.0;  // when the last release has faded
  for (size_t i = 0; i < layersIt->size(); ++i) {
    const Json& layer = (*layersIt)[i];
    const Site ls = site.Child("layers").Index(i);
    RequireObject(layer, ls,
                  {"about", "osc", "freq", "chord", "pattern", "step", "stepScale", "repeat", "legato", "start",
                   "duration", "envelope", "gain", "slide", "lowPass", "highPass", "pan", "seed"});
    SynthVoice v;
    if (!layer.contains("osc")) ls.Child("osc").Fail("missing");
    v.oscillator = ParseOscillator(layer["osc"], ls.Child("osc"));
    const bool noise = v.oscillator == Oscillator::Noise;
    if (auto it = layer.find("envelope"); it != layer.end()) v.envelope = ParseEnvelope(*it, ls.Child("envelope"));
    v.gain = static_cast<float>(OptionalNumber(layer, "gain", ls, v.gain, 0.0, 4.0));
    v.lowPass = static_cast<float>(OptionalNumber(layer, "lowPass", ls, 0.0, 20.0, kMaxFrequency));
    v.highPass = static_cast<float>(OptionalNumber(layer, "highPass", ls, 0.0, 20.0, kMaxFrequency));
    v.pan = static_cast<float>(OptionalNumber(layer, "pan", ls, 0.0, -1.0, 1.0));
    v.seed = DefaultSeed(name, i);
    if (auto it = layer.find("seed"); it != layer.end()) {
      const double s = Number(*it, ls.Child("seed"), 1.0, 4294967295.0);
      v.seed = static_cast<uint32_t>(s);
    }
    if (auto it = layer.find("slide"); it != layer.end()) {
      const Site ss = ls.Child("slide");
      if (it->is_number()) {
        v.slide.push_back(static_cast<float>(Number(*it, ss, -48.0, 48.0)));
      } else if (it->is_array() && !it->empty() && it->size() <= 8) {
        for (size_t k = 0; k < it->size(); ++k)
          v.slide.push_back(static_cast<float>(Number((*it)[k], ss.Index(k), -48.0, 48.0)));
      } else {
        ss.Fail("expected semitones or a list of 1 to 8 semitone offsets, found " + TypeName(*it));
      }
    }

    const bool hasFreq = layer.contains("freq"), hasChord = layer.contains("chord"),
               hasPattern = layer.contains("pattern"), hasDuration = layer.contains("duration");
    if (noise && hasFreq) ls.Child("freq").Fail("a noise layer has no pitch");
    if (noise && hasChord) ls.Child("chord").Fail("a noise layer has no pitch");
    if (hasChord && (hasFreq || hasPattern)) ls.Child("chord").Fail("a layer plays a chord, a freq or a pattern, not several");
    if (!hasPattern) {
      for (const char* k : {"step", "stepScale", "repeat", "legato"})
        if (layer.contains(k)) ls.Child(k).Fail("only a \"pattern\" layer has this field");
    }
    const double start = OptionalNumber(layer, "start", ls, 0.0, 0.0, kMaxLength);
    const int voice = static_cast<int>(recipe.voices.size());
    const float freq = hasFreq ? Pitch(layer["freq"], ls.Child("freq")) : 0.0f;

    double layerEnd = start;
    const size_t firstNote = recipe.notes.size();
    if (hasPattern) {
      if (hasDuration) ls.Child("duration").Fail("a pattern's notes last their steps (see \"legato\")");
      layerEnd = ReadPattern(layer, ls, voice, noise, freq, start, recipe.notes);
    } else {
      if (!hasFreq && !hasChord && !noise) ls.Fail("needs a \"freq\", a \"chord\" or a \"pattern\"");
      if (!hasDuration) ls.Child("duration").Fail("missing");
      const double duration = Number(layer["duration"], ls.Child("duration"), 0.001, kMaxLength);
      if (hasChord) {
        const Json& chord = layer["chord"];
        const Site cs = ls.Child("chord");
        if (!chord.is_array() || chord.empty()) cs.Fail("expected a non-empty list of pitches, found " + TypeName(chord));
        for (size_t k = 0; k < chord.size(); ++k)
          recipe.notes.push_back({voice, Pitch(chord[k], cs.Index(k)), start, duration});
      } else {
        recipe.notes.push_back({voice, freq, start, duration});
      }
      layerEnd = start + duration;
    }
    end = std::max(end, layerEnd);
    for (size_t n = firstNote; n < recipe.notes.size(); ++n)
      tail = std::max(tail, recipe.notes[n].start + recipe.notes[n].duration + v.envelope.release);
    recipe.voices.push_back(std::move(v));
  }
  // A loop is as long as its music; the tails of its last notes wrap onto its start.
  recipe.length = authoredLength > 0.0 ? authoredLength : (recipe.loop ? end : tail);
  if (recipe.length > kMaxLength) site.Fail("the clip would last longer than 60 s");
  return recipe;
}
}  // namespace

float ClipRecipeReader::NoteFrequency(std::string_view name) {
  if (name.size() < 2) return 0.0f;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return 0.0f;
  int semitone = kLetterSemitone[letter - 'A'];
  size_t i = 1;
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
  const int midi = (octave + 1) * 12 + semitone;
  return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

std::vector<ClipRecipe> ClipRecipeReader::ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot open the file");
  std::ostringstream text;
  text << in.rdbuf();
  return ReadText(text.str(), file.string());
}

std::vector<ClipRecipe> ClipRecipeReader::ReadText(std::string_view text, const std::string& fileLabel) {
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& e) {
    throw std::runtime_error(fileLabel + ": not valid JSON (" + e.what() + ")");
  }
  const Site top(fileLabel, "");
  RequireObject(root, top, {"about", "clips"});
  const auto clipsIt = root.find("clips");
  if (clipsIt == root.end()) top.Child("clips").Fail("missing");
  if (!clipsIt->is_object()) top.Child("clips").Fail("expected an object of clips by name, found " + TypeName(*clipsIt));
  std::vector<ClipRecipe> out;
  out.reserve(clipsIt->size());
  for (const auto& [name, clip] : clipsIt->items()) out.push_back(ReadClip(name, clip, top.Child("clips").Child(name), fileLabel));
  return out;
}

/*
 * Checks how JSON sound recipes become timed notes and how a bad recipe is reported. One part
 * hands text straight to ClipRecipeReader and compares the whole error line, or the notes it
 * yields, with worked values. The other writes small files into a temporary folder and lets
 * AudioLibrary load it, to see which file gets blamed and which clips can be found. Failures
 * arrive as std::runtime_error; small helpers turn them into strings, so a load that wrongly
 * succeeds shows up as a text mismatch.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/ClipRecipeReader.h"

namespace {

// Only std::runtime_error is turned into text; an exception of another type leaves the helper and
// fails the test by itself. The parsed recipes are dropped, and success gives a marker that no
// expected message equals.
std::string ErrorOf(const std::string& text, const std::string& label = "sounds.json") {
  try {
    ClipRecipeReader::ReadText(text, label);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(no error)";
}

struct BrokenCase {
  const char* what;
  const char* json;
  const char* line;  // the whole message
};

class AudioClipRecipeBroken : public ::testing::TestWithParam<BrokenCase> {};

// The path is only a label here, nothing is opened. The full line is compared, so a change of
// wording in the reader has to be made in the table too.
TEST_P(AudioClipRecipeBroken, NamesTheFileTheClipAndTheField) {
  const BrokenCase& c = GetParam();
  EXPECT_EQ(ErrorOf(c.json, "data/audio/sounds.json"), c.line) << c.what;
}

// Places count list elements from 0, so the second layer is layers[1]. Errors inside a clip name
// that clip; text that does not parse gives line, column and a dotted path instead. For 1e400,
// which is more than a double can hold, column 56 is the first digit of the number; for the
// cut-off text, column 11 is its last character. A top-level "clip" is reported as the missing
// "clips", not as an unknown field.
INSTANTIATE_TEST_SUITE_P(
    Audio, AudioClipRecipeBroken,
    ::testing::Values(
        BrokenCase{"unknown oscillator", R"({"clips": {"Beep": {"layers": [{"osc": "sinus", "freq": 440, "duration": 0.1}]}}})",
                   "data/audio/sounds.json: clip \"Beep\": layers[0].osc: unknown oscillator \"sinus\" (expected sine, square, triangle, saw or noise)"},
        BrokenCase{"gain of the wrong type", R"({"clips": {"Beep": {"layers": [{"osc": "sine", "freq": 440, "duration": 0.1, "gain": "loud"}]}}})",
                   "data/audio/sounds.json: clip \"Beep\": layers[0].gain: expected a number from 0 to 4, not \"loud\""},
        BrokenCase{"loop of the wrong type", R"({"clips": {"Tune": {"loop": 1, "layers": [{"osc": "sine", "freq": 440, "duration": 1}]}}})",
                   "data/audio/sounds.json: clip \"Tune\": loop: expected true or false, not 1"},
        BrokenCase{"no layers", R"({"clips": {"Beep": {}}})",
                   "data/audio/sounds.json: clip \"Beep\": layers: missing: expected a non-empty list of layers"},
        BrokenCase{"empty layers", R"({"clips": {"Beep": {"layers": []}}})",
                   "data/audio/sounds.json: clip \"Beep\": layers: expected a list of at least 1 element, not 0 elements"},
        BrokenCase{"second layer without duration", R"({"clips": {"Beep": {"layers": [{"osc": "sine", "freq": 440, "duration": 0.1}, {"osc": "saw", "freq": 220}]}}})",
                   "data/audio/sounds.json: clip \"Beep\": layers[1].duration: missing: expected a number from 0.001 to 60"},
        BrokenCase{"misspelt field", R"({"clips": {"Hiss": {"layers": [{"osc": "noise", "duration": 0.1, "lowpass": 900}]}}})",
                   "data/audio/sounds.json: clip \"Hiss\": layers[0]: unknown field \"lowpass\""},
        BrokenCase{"bad note name", R"({"clips": {"Beep": {"layers": [{"osc": "sine", "freq": "H5", "duration": 0.1}]}}})",
                   "data/audio/sounds.json: clip \"Beep\": layers[0].freq: \"H5\" is not a frequency or a note name such as \"C5\", \"F#4\", \"Bb3\""},
        BrokenCase{"bad chord note", R"({"clips": {"Pad": {"layers": [{"osc": "sine", "chord": ["C4", "E#x"], "duration": 1}]}}})",
                   "data/audio/sounds.json: clip \"Pad\": layers[0].chord[1]: \"E#x\" is not a frequency or a note name such as \"C5\", \"F#4\", \"Bb3\""},
        BrokenCase{"bad pattern step", R"({"clips": {"Tune": {"layers": [{"osc": "square", "step": 0.2, "pattern": "C5 E5 Q5"}]}}})",
                   "data/audio/sounds.json: clip \"Tune\": layers[0].pattern: \"Q5\" is not a note, a chord such as \"C4+E4+G4\", \".\", \"-\" or \"x\""},
        BrokenCase{"pattern without step", R"({"clips": {"Tune": {"layers": [{"osc": "square", "pattern": "C5 E5"}]}}})",
                   "data/audio/sounds.json: clip \"Tune\": layers[0].step: missing: a pattern needs the seconds per step"},
        BrokenCase{"x step without freq", R"({"clips": {"Tick": {"layers": [{"osc": "sine", "step": 0.1, "pattern": "x x"}]}}})",
                   "data/audio/sounds.json: clip \"Tick\": layers[0].pattern: step \"x\" needs the layer's \"freq\""},
        BrokenCase{"sustain out of range", R"({"clips": {"Beep": {"layers": [{"osc": "sine", "freq": 440, "duration": 0.1, "envelope": {"sustain": 2}}]}}})",
                   "data/audio/sounds.json: clip \"Beep\": layers[0].envelope.sustain: expected a number from 0 to 1, not 2"},
        BrokenCase{"noise with a pitch", R"({"clips": {"Hiss": {"layers": [{"osc": "noise", "freq": 440, "duration": 0.1}]}}})",
                   "data/audio/sounds.json: clip \"Hiss\": layers[0].freq: a noise layer has no pitch"},
        BrokenCase{"clips not an object", R"({"clips": [1, 2]})",
                   "data/audio/sounds.json: clips: expected an object of fields, not [1,2]"},
        BrokenCase{"not JSON", R"({"clips": {)",
                   "data/audio/sounds.json: line 1, column 11: clips: not valid JSON: syntax error while parsing object key - unexpected end of input; expected string literal"},
        BrokenCase{"number beyond any field", R"({"clips": {"Beep": {"layers": [{"osc": "sine", "freq": 1e400, "duration": 0.1}]}}})",
                   "data/audio/sounds.json: line 1, column 56: clips.Beep.layers[0].freq: not valid JSON: the number 1e400 is too large"},
        BrokenCase{"pan out of range", R"({"clips": {"Beep": {"layers": [{"osc": "sine", "freq": 440, "duration": 0.1, "pan": 2}]}}})",
                   "data/audio/sounds.json: clip \"Beep\": layers[0].pan: expected a number from -1 to 1, not 2"},
        BrokenCase{"misspelt clip field", R"({"clips": {"Beep": {"lenght": 1, "layers": [{"osc": "sine", "freq": 440, "duration": 0.1}]}}})",
                   "data/audio/sounds.json: clip \"Beep\": unknown field \"lenght\""},
        BrokenCase{"misspelt top field", R"({"clip": {}})",
                   "data/audio/sounds.json: clips: missing: expected an object of fields"},
        BrokenCase{"repeat as a fraction", R"({"clips": {"Tune": {"layers": [{"osc": "square", "step": 0.2, "pattern": "C5", "repeat": 1.5}]}}})",
                   "data/audio/sounds.json: clip \"Tune\": layers[0].repeat: expected a whole number from 1 to 4096, not 1.5"}));

TEST(AudioClipRecipe, MissingFileNamesThePath) {
  const std::filesystem::path missing = std::filesystem::path(::testing::TempDir()) / "no_such_sounds.json";
  try {
    ClipRecipeReader::ReadFile(missing);
    FAIL() << "a missing file must not load";
  } catch (const std::runtime_error& e) {
    // Only the path is looked for, so the wording of the reason stays free.
    EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
  }
}

// A small sound folder on disk, to see which file the library blames.
class AudioLibraryFolder : public ::testing::Test {
protected:
  void SetUp() override {
    // Test name and process id together keep tests that run at the same time in separate processes
    // out of each other's folder.
    root_ = std::filesystem::path(::testing::TempDir()) /
            ("audio_library_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + std::to_string(::getpid()));
    // Leftovers under the same name go first, otherwise their recipes would be loaded as well.
    // Removing a folder that is not there is no error.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "audio");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  // The stream is a temporary, closed and flushed at the end of the statement, so the text is on
  // disk before a load starts.
  void Write(const std::string& name, const std::string& text) { std::ofstream(root_ / "audio" / name) << text; }
  std::string LoadError() {
    try {
      AudioLibrary::LoadFrom(root_);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "(no error)";
  }
  std::filesystem::path root_;
};

// One clip, Beep, that loads without error. Written under two names it gives the duplicate clip.
constexpr const char* kGoodFile = R"({"clips": {"Beep": {"layers": [{"osc": "sine", "freq": 440, "duration": 0.1}]}}})";

TEST_F(AudioLibraryFolder, BrokenFileIsNamedAmongGoodOnes) {
  Write("a_good.json", kGoodFile);
  Write("b_broken.json", R"({"clips": {"Boop": {"layers": [{"osc": "sine", "freq": 440, "duration": "long"}]}}})");
  // The file appears as data/audio/ plus its name, not by the temporary path it was read from.
  EXPECT_EQ(LoadError(),
            "data/audio/b_broken.json: clip \"Boop\": layers[0].duration: expected a number from 0.001 to 60, not "
            "\"long\"");
}

TEST_F(AudioLibraryFolder, ClipDefinedTwiceIsRefused) {
  Write("a.json", kGoodFile);
  Write("b.json", kGoodFile);
  // Each file is valid alone; the clash arises only when the second Beep is added. The message has
  // to contain b.json, the later name, and the clip's path; the rest of the wording is open.
  const std::string message = LoadError();
  EXPECT_NE(message.find("b.json"), std::string::npos) << message;
  EXPECT_NE(message.find("clips.Beep"), std::string::npos) << message;
}

TEST_F(AudioLibraryFolder, MissingFolderIsAnError) {
  std::filesystem::remove_all(root_ / "audio");
  // The text "(no error)" does not contain "audio", so a load that quietly gives an empty library
  // fails this check.
  EXPECT_NE(LoadError().find("audio"), std::string::npos);
}

TEST_F(AudioLibraryFolder, FindsClipsOfEveryFile) {
  Write("a.json", kGoodFile);
  Write("b.json", R"({"clips": {"Hiss": {"layers": [{"osc": "noise", "duration": 0.2}]}}})");
  // This is not JSON, so the load below would throw if the library tried to parse it.
  Write("notes.txt", "not a recipe");
  const AudioLibrary lib = AudioLibrary::LoadFrom(root_);
  EXPECT_EQ(lib.Count(), 2u);
  // ASSERT stops the test on a null pointer, before the name is read through it below.
  ASSERT_NE(lib.Find("Beep"), nullptr);
  ASSERT_NE(lib.Find("Hiss"), nullptr);
  EXPECT_EQ(lib.Find("Beep")->Name(), "Beep");
  EXPECT_EQ(lib.Find("Nothing"), nullptr);
}

TEST(AudioClipRecipe, NoteNames) {
  struct Case {
    const char* name;
    float hz;
  };
  // Pitches follow equal temperament from A4 = 440 Hz: C4 lies nine semitones lower, 440 *
  // 2^(-9/12) = 261.626. A#4 and Bb4 are the same pitch, and a small letter is accepted. What is
  // not a note name gives 0 instead of an exception: H, a missing octave, a two-digit octave,
  // trailing text and the empty string.
  for (const Case& c : {Case{"A4", 440.0f}, Case{"C4", 261.626f}, Case{"A#4", 466.164f}, Case{"Bb4", 466.164f},
                        Case{"a5", 880.0f}, Case{"C0", 16.352f}, Case{"E7", 2637.02f}, Case{"H4", 0.0f}, Case{"C", 0.0f},
                        Case{"C10", 0.0f}, Case{"C4x", 0.0f}, Case{"", 0.0f}}) {
    EXPECT_NEAR(ClipRecipeReader::NoteFrequency(c.name), c.hz, 0.01f) << c.name;
  }
}

TEST(AudioClipRecipe, PatternStepsHoldsRestsAndChords) {
  const auto recipes = ClipRecipeReader::ReadText(
      R"({"clips": {"Tune": {"loop": true, "layers": [
           {"osc": "sine", "freq": 100, "step": 0.5, "legato": 1.0, "start": 1.0, "pattern": "C4 - | E4+G4 . x"}]}}})",
      "t.json");
  ASSERT_EQ(recipes.size(), 1u);
  const ClipRecipe& r = recipes[0];
  struct Expect {
    float hz;
    double start, duration;
  };
  // Steps fall every 0.5 s from start 1.0. C4 begins at 1.0 and "-" holds it for a second step, so
  // it lasts 1.0. The bar takes no time. The chord gives two notes at 1.0 + 2 * 0.5 = 2.0, "."
  // passes silently, and "x" plays the layer's own freq of 100 at 3.0.
  const std::vector<Expect> expected = {
      {261.626f, 1.0, 1.0}, {329.628f, 2.0, 0.5}, {391.995f, 2.0, 0.5}, {100.0f, 3.0, 0.5}};
  // Stops here on a wrong count, since the loop indexes r.notes by the expected size.
  ASSERT_EQ(r.notes.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(r.notes[i].frequency, expected[i].hz, 0.01f) << i;
    EXPECT_NEAR(r.notes[i].start, expected[i].start, 1e-9) << i;
    EXPECT_NEAR(r.notes[i].duration, expected[i].duration, 1e-9) << i;
  }
  // A loop lasts as long as its pattern, trailing rest included.
  EXPECT_NEAR(r.length, 3.5, 1e-9);
}

TEST(AudioClipRecipe, StepScaleStretchesEachStepAndRepeatContinues) {
  const auto recipes = ClipRecipeReader::ReadText(
      R"({"clips": {"Spin": {"layers": [
           {"osc": "noise", "step": 0.1, "stepScale": 2.0, "repeat": 2, "legato": 0.5, "pattern": "x x",
            "envelope": {"release": 0.25}}]}}})",
      "t.json");
  const ClipRecipe& r = recipes[0];
  ASSERT_EQ(r.notes.size(), 4u);
  // The step doubles each time, 0.1, 0.2, 0.4, 0.8, so the starts are the running sums. The second
  // pass carries on with 0.4; starting again at 0.1 would put the last note at 0.4 instead of 0.7.
  const double starts[] = {0.0, 0.1, 0.3, 0.7};
  // A legato of 0.5 sounds half of each stretched step, such as 0.4 of the last 0.8. The clip then
  // ends at 1.35, before the pattern's own end at 1.5, so the length check below tells the
  // one-shot rule from the loop rule.
  const double lengths[] = {0.05, 0.1, 0.2, 0.4};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(r.notes[i].start, starts[i], 1e-9) << i;
    EXPECT_NEAR(r.notes[i].duration, lengths[i], 1e-9) << i;
  }
  // A one-shot lasts until its last note has faded.
  EXPECT_NEAR(r.length, 0.7 + 0.4 + 0.25, 1e-9);
}

}  // namespace

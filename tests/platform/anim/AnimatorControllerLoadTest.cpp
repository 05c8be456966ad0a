/*
 * Tests how animator controllers get from JSON into memory, first one text at a time through
 * AnimatorController::Parse, then a folder at a time through AnimatorLibrary::Load. Broken texts
 * are held to the exact message, with the file name and the path of the field at fault. One
 * complete controller then shows how the parsed parts are stored: states by index, transitions
 * under the state they leave or in a separate list for any state. The folder tests write small
 * files into a temporary folder of their own, and the last test loads the controllers kept in
 * data/anim.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/io/DataError.h"

namespace {

// One row of the table of broken controllers; what only labels a failed check, so that the row can
// be found again.
struct BrokenCase {
  const char* what;
  std::string json;
  const char* line;  // the whole message
};

// Wraps one state (and optional parameters / transitions) into a controller.
std::string WithState(const std::string& state, const std::string& rest = "") {
  // The state under test comes first, so its messages start with states[0], and Other at index 1
  // gives transitions a valid target. There is one parameter of each kind for conditions to name:
  // Go, N and B. The rest text is pasted in just before the closing brace, so it has to begin with
  // its own comma.
  return R"({"parameters": [{"name": "Go", "kind": "trigger"}, {"name": "N", "kind": "int"}, {"name": "B", "kind": "bool"}],
             "states": [)" +
         state + R"(, {"name": "Other", "length": 1.0}])" + rest + "}";
}

// Puts a single transition beside two sound states, S and Other, so that the transition is the one
// thing that can be wrong and its messages start with transitions[0].
std::string WithTransition(const std::string& transition) {
  return WithState(R"({"name": "S", "length": 1.0})", R"(, "transitions": [)" + transition + "]");
}

TEST(AnimControllerLoad, BrokenControllersNameTheFileAndTheField) {
  // Left without its closing brace on purpose: each case that uses it appends the field under test
  // and then closes the object itself.
  const std::string s = R"({"name": "S", "length": 1.0)";
  // Messages are compared whole, so rewording one in the reader means changing it here too. Some
  // rows sit right on a rule's edge. The keys out of order are both at 0.5, which shows that equal
  // times are refused and not just falling ones. The sheet that is too long has its last frame,
  // number 9, at 9 / 4 = 2.25 s in a state of length 1. For 1e400, column 37 is where the number
  // itself begins.
  const BrokenCase cases[] = {
      {"not JSON", "{\"states\": [", "broken.json: line 1, column 12: states[0]: not valid JSON: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
      {"no states", R"({"parameters": []})", "broken.json: states: missing: expected a list"},
      {"empty states", R"({"states": []})", "broken.json: states: a controller needs at least one state"},
      {"unknown parameter kind", R"({"parameters": [{"name": "P", "kind": "float"}], "states": [{"name": "S", "length": 1}]})", "broken.json: parameters[0].kind: unknown parameter kind \"float\" (int, bool or trigger)"},
      {"parameter twice", R"({"parameters": [{"name": "P", "kind": "int"}, {"name": "P", "kind": "bool"}], "states": [{"name": "S", "length": 1}]})", "broken.json: parameters[1].name: parameter \"P\" is declared twice"},
      {"default of the wrong type", R"({"parameters": [{"name": "P", "kind": "int", "default": true}], "states": [{"name": "S", "length": 1}]})", "broken.json: parameters[0].default: expected a whole number, not true"},
      {"missing length", R"({"states": [{"name": "S"}]})", "broken.json: states[0].length: missing: expected a number above 0"},
      {"zero length", R"({"states": [{"name": "S", "length": 0}]})", "broken.json: states[0].length: expected a number above 0, not 0"},
      {"length as text", R"({"states": [{"name": "S", "length": "1"}]})", "broken.json: states[0].length: expected a number above 0, not \"1\""},
      {"misspelt field", R"({"states": [{"name": "S", "lenght": 1}]})", "broken.json: states[0]: unknown field \"lenght\""},
      {"state twice", R"({"states": [{"name": "S", "length": 1}, {"name": "S", "length": 2}]})", "broken.json: states[1].name: state \"S\" is declared twice"},
      {"unknown default state", R"({"defaultState": "T", "states": [{"name": "S", "length": 1}]})", "broken.json: defaultState: unknown state \"T\""},
      {"negative speed", WithState(s + R"(, "speed": -1})"), "broken.json: states[0].speed: expected a number from 0 up, not -1"},
      {"unknown track property", WithState(s + R"(, "tracks": [{"property": "size", "keys": [{"t": 0, "v": 1}]}]})"), "broken.json: states[0].tracks[0].property: unknown track property \"size\""},
      {"track without keys", WithState(s + R"(, "tracks": [{"property": "alpha"}]})"), "broken.json: states[0].tracks[0].keys: missing: expected a list"},
      {"key beyond the length", WithState(s + R"(, "tracks": [{"property": "alpha", "keys": [{"t": 1.5, "v": 1}]}]})"), "broken.json: states[0].tracks[0].keys[0].t: key time 1.5 is beyond the state's length 1"},
      {"keys out of order",
       WithState(s + R"(, "tracks": [{"property": "alpha", "keys": [{"t": 0.5, "v": 1}, {"t": 0.5, "v": 0}]}]})"), "broken.json: states[0].tracks[0].keys[1].t: key times must increase"},
      {"scale of one number", WithState(s + R"(, "tracks": [{"property": "scale", "keys": [{"t": 0, "v": 1}]}]})"), "broken.json: states[0].tracks[0].keys[0].v: expected a list of 2 elements, not 1"},
      {"colour of three numbers",
       WithState(s + R"(, "tracks": [{"property": "color", "keys": [{"t": 0, "v": [1, 1, 1]}]}]})"), "broken.json: states[0].tracks[0].keys[0].v: expected a list of 4 elements, not 3 elements"},
      {"blended sprite",
       WithState(s + R"(, "tracks": [{"property": "sprite", "interpolation": "linear", "keys": [{"t": 0, "v": "a"}]}]})"), "broken.json: states[0].tracks[0].interpolation: active and sprite tracks can only step"},
      {"same track twice",
       WithState(s + R"(, "tracks": [{"property": "alpha", "keys": [{"t": 0, "v": 1}]}, {"property": "alpha", "keys": [{"t": 0, "v": 0}]}]})"), "broken.json: states[0].tracks[1].property: the state already has this track for path \"\""},
      {"sheet longer than the state",
       WithState(s + R"(, "tracks": [{"property": "sprite", "sheet": {"stem": "f", "first": 0, "last": 9, "fps": 4}}]})"), "broken.json: states[0].tracks[0].sheet.fps: the sheet's last frame at 2.25 s is beyond the state's length 1"},
      {"sheet on a scale", WithState(s + R"(, "tracks": [{"property": "scale", "sheet": {"stem": "f", "first": 0, "last": 1, "fps": 4}}]})"), "broken.json: states[0].tracks[0].sheet: only sprite tracks take a sheet"},
      {"event beyond the length", WithState(s + R"(, "events": [{"time": 1.5, "function": "F"}]})"), "broken.json: states[0].events[0].time: event time 1.5 is beyond the state's length 1"},
      {"event without a function", WithState(s + R"(, "events": [{"time": 0.5}]})"), "broken.json: states[0].events[0].function: missing: expected a non-empty text"},
      {"event with two arguments", WithState(s + R"(, "events": [{"time": 0.5, "function": "F", "int": 1, "string": "x"}]})"), "broken.json: states[0].events[0]: an event takes at most one of int, float and string"},
      {"transition to an unknown state", WithTransition(R"({"from": "S", "to": "Nowhere", "exitTime": 1})"), "broken.json: transitions[0].to: unknown state \"Nowhere\""},
      {"transition from an unknown state", WithTransition(R"({"from": "Q", "to": "S", "exitTime": 1})"), "broken.json: transitions[0].from: unknown state \"Q\""},
      {"transition that always fires", WithTransition(R"({"from": "S", "to": "Other"})"), "broken.json: transitions[0]: a transition needs conditions or an exit time, or it would fire on every frame"},
      {"exit time switched off", WithTransition(R"({"from": "S", "to": "Other", "hasExitTime": false, "exitTime": 1})"), "broken.json: transitions[0].exitTime: is given but hasExitTime is false"},
      {"unknown condition parameter", WithTransition(R"({"from": "S", "to": "Other", "conditions": [{"param": "Nope"}]})"), "broken.json: transitions[0].conditions[0].param: unknown parameter \"Nope\""},
      {"trigger with a value",
       WithTransition(R"({"from": "S", "to": "Other", "conditions": [{"param": "Go", "value": true}]})"), "broken.json: transitions[0].conditions[0].value: a trigger condition takes no op or value"},
      {"bool without a value", WithTransition(R"({"from": "S", "to": "Other", "conditions": [{"param": "B"}]})"), "broken.json: transitions[0].conditions[0].value: missing: expected true or false"},
      {"int with an unknown op",
       WithTransition(R"({"from": "S", "to": "Other", "conditions": [{"param": "N", "op": "atLeast", "value": 1}]})"), "broken.json: transitions[0].conditions[0].op: unknown op \"atLeast\" (equals, notEquals, greater or less)"},
      {"int compared with a fraction",
       WithTransition(R"({"from": "S", "to": "Other", "conditions": [{"param": "N", "value": 1.5}]})"), "broken.json: transitions[0].conditions[0].value: expected a whole number, not 1.5"},
      {"self restart on a state's transition",
       WithTransition(R"({"from": "S", "to": "Other", "exitTime": 1, "canTransitionToSelf": true})"), "broken.json: transitions[0].canTransitionToSelf: only transitions from any state take it"},
      {"number beyond any field", R"({"states": [{"name": "S", "length": 1e400}]})",
       "broken.json: line 1, column 37: states[0].length: not valid JSON: the number 1e400 is too large"},
      {"misspelt top field", R"({"state": [], "states": [{"name": "S", "length": 1}]})",
       "broken.json: unknown field \"state\""},
      {"sheet digits past nine",
       WithState(s + R"(, "tracks": [{"property": "sprite", "sheet": {"stem": "f", "first": 0, "last": 1, "fps": 4, "digits": 10}}]})"),
       "broken.json: states[0].tracks[0].sheet.digits: expected a whole number from 0 to 9, not 10"},
      {"negative first frame",
       WithState(s + R"(, "tracks": [{"property": "sprite", "sheet": {"stem": "f", "first": -1, "last": 1, "fps": 4}}]})"),
       "broken.json: states[0].tracks[0].sheet.first: expected a whole number from 0 up, not -1"},
      {"alpha as text", WithState(s + R"(, "tracks": [{"property": "alpha", "keys": [{"t": 0, "v": "half"}]}]})"),
       "broken.json: states[0].tracks[0].keys[0].v: expected a number, not \"half\""},
      {"state called any", R"({"states": [{"name": "any", "length": 1}]})", "broken.json: states[0].name: \"any\" stands for any state in transitions and cannot name a state"},
  };
  // Only DataError is caught. An exception of another type leaves the loop and fails the test at
  // once, so the rows after it are not tried.
  for (const BrokenCase& c : cases) {
    try {
      (void)AnimatorController::Parse(c.json, "broken", "broken.json");
      // ADD_FAILURE records the failure without returning, so one broken text that loads does not
      // hide the results of the remaining rows.
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()), c.line) << c.what;
    }
  }
}

TEST(AnimControllerLoad, ReadsTheWholeFormat) {
  // Unknown fields are refused elsewhere in these tests, but a top-level "comment" is accepted.
  // The lists are written so that order matters: the default state is the second one, and the
  // later event of Walk stands before the earlier one.
  const AnimatorController c = AnimatorController::Parse(R"({
    "comment": "authors may leave notes",
    "parameters": [{"name": "Count", "kind": "int", "default": 4}, {"name": "IsMove", "kind": "bool", "default": true},
                   {"name": "Hit", "kind": "trigger"}],
    "defaultState": "Walk",
    "states": [
      {"name": "Stand", "length": 2.0},
      {"name": "Walk", "length": 0.5, "loop": true, "speed": 1.5,
       "tracks": [{"path": "Body/Legs", "property": "position", "keys": [{"t": 0, "v": [0, 1]}, {"t": 0.5, "v": [2, 3]}]}],
       "events": [{"time": 0.4, "function": "B"}, {"time": 0.1, "function": "A", "float": 0.5}]}],
    "transitions": [
      {"from": "Walk", "to": "Stand", "hasExitTime": true, "duration": 0.25,
       "conditions": [{"param": "IsMove", "value": false}, {"param": "Count", "op": "less", "value": 2}]},
      {"from": "any", "to": "Walk", "conditions": [{"param": "Hit"}]}]})",
                                                         "walker", "walker.json");
  EXPECT_EQ(c.Name(), "walker");
  ASSERT_EQ(c.Parameters().size(), 3u);
  // A parameter keeps its default as a number whatever its kind, so the bool's true is read back
  // as 1 on the next line.
  EXPECT_EQ(c.Parameters()[0].defaultValue, 4);
  EXPECT_EQ(c.Parameters()[1].defaultValue, 1);
  EXPECT_EQ(c.Parameters()[2].kind, AnimatorParameter::Kind::Trigger);
  // DefaultState and FindState both give an index into States(), not a pointer or a name. Walk is
  // the second state, hence the 1 further down; a reader that just took the first state as default
  // would give 0.
  EXPECT_EQ(c.DefaultState(), c.FindState("Walk"));
  const AnimatorState& walk = c.States()[1];
  EXPECT_TRUE(walk.loop);
  EXPECT_FLOAT_EQ(walk.speed, 1.5f);
  ASSERT_EQ(walk.tracks.size(), 1u);
  EXPECT_EQ(walk.tracks[0].path, "Body/Legs");
  // The position track names no interpolation and comes out as blended. Sprite and active tracks
  // differ, as they can only step.
  EXPECT_FALSE(walk.tracks[0].step);
  ASSERT_EQ(walk.events.size(), 2u);
  EXPECT_EQ(walk.events[0].function, "A") << "events are kept in time order";
  // The transition from Walk is filed under Walk's own exits, while the one from "any" has to turn
  // up in AnyStateTransitions and not here.
  ASSERT_EQ(walk.exits.size(), 1u);
  EXPECT_TRUE(walk.exits[0]->hasExitTime);
  // The exit time is a share of the state's length, not seconds: 1.0 means the end of Walk, which
  // lies at 0.5 s.
  EXPECT_FLOAT_EQ(walk.exits[0]->exitTime, 1.0f) << "hasExitTime alone means the end";
  EXPECT_EQ(walk.exits[0]->conditions[1].op, AnimatorCondition::Op::Less);
  ASSERT_EQ(c.AnyStateTransitions().size(), 1u);
  EXPECT_EQ(c.AnyStateTransitions()[0]->to, c.FindState("Walk"));
  EXPECT_EQ(c.DefaultState(), 1);
  // An unknown name gives -1, so a caller has to test the result before using it as an index.
  EXPECT_EQ(c.FindState("Nope"), -1);
}

// Gives each test an empty folder to fill with controller files, and removes it with its contents
// afterwards.
class AnimLibraryFolder : public ::testing::Test {
protected:
  void SetUp() override {
    // The test's name and the process id are both part of the path, so tests that run at the same
    // time in separate processes do not write into each other's folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("sg-anim-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + std::to_string(::getpid()));
    // A run that died before TearDown may have left a folder of the same name. Its files would be
    // loaded too and upset the counts, so they go first.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The stream is a temporary that is closed at the end of the statement, so the text is on file
  // before a following Load opens it.
  void Write(const std::string& file, const std::string& text) { std::ofstream(dir_ / file) << text; }
  std::filesystem::path dir_;
};

TEST_F(AnimLibraryFolder, ControllersAreFoundByFileStem) {
  Write("b_walk.json", R"({"states": [{"name": "S", "length": 1}]})");
  Write("a_pop.json", R"({"states": [{"name": "P", "length": 1}]})");
  // This text is not JSON and would stop the load if it were parsed, so the count of 2 below also
  // shows that files with another extension are passed over.
  Write("notes.txt", "not a controller");
  AnimatorLibrary lib;
  lib.Load(dir_);
  EXPECT_EQ(lib.Count(), 2u);
  ASSERT_NE(lib.Find("b_walk"), nullptr);
  EXPECT_EQ(lib.Find("b_walk")->States()[0].name, "S");
  EXPECT_EQ(lib.Find("missing"), nullptr);
  // b_walk was written first, yet a_pop comes first here: the names are in alphabetical order and
  // do not depend on the order in which files were made.
  EXPECT_EQ(lib.Names(), (std::vector<std::string_view>{"a_pop", "b_walk"}));
}

TEST_F(AnimLibraryFolder, BrokenFileStopsTheLoadNamingThePath) {
  Write("good.json", R"({"states": [{"name": "S", "length": 1}]})");
  Write("bad.json", R"({"states": [{"name": "S"}]})");
  AnimatorLibrary lib;
  try {
    lib.Load(dir_);
    // FAIL returns from the test, so if the broken folder loads, the check of the absent folder
    // below is not reached.
    FAIL() << "loaded";
  } catch (const std::runtime_error& e) {
    // The message says data/anim although the file lies in a temporary folder: the library puts
    // that fixed prefix before the file name instead of using the real path.
    EXPECT_EQ(std::string(e.what()), "data/anim/bad.json: states[0].length: missing: expected a number above 0");
  }
  // A folder that does not exist is an error, not an empty library. A fresh library is used so
  // that nothing of the failed load plays a part.
  EXPECT_THROW(AnimatorLibrary().Load(dir_ / "absent"), std::runtime_error);
}

TEST(AnimShippedData, EveryControllerInDataAnimLoads) {
  const std::filesystem::path dir = std::filesystem::path(SG_SOURCE_DIR) / "data" / "anim";
  AnimatorLibrary lib;
  // An assertion and not an expectation, as the checks below make sense only for a library that
  // has loaded completely.
  ASSERT_NO_THROW(lib.Load(dir));
  size_t files = 0;
  // directory_iterator does not go into subfolders, so only files directly in data/anim are
  // counted. Finding each stem shows that no file was missed, and the equal count shows that
  // nothing else was added.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    EXPECT_NE(lib.Find(entry.path().stem().string()), nullptr) << entry.path();
  }
  EXPECT_EQ(lib.Count(), files);
  // With an empty folder the loop would check nothing and 0 would equal 0. Asking for one known
  // controller keeps the test from passing that way.
  EXPECT_NE(lib.Find("example_pulse"), nullptr);
}

}  // namespace

/*
 * Builds small controllers from JSON text, steps the room a counted number of frames and reads the
 * animated objects back, so each check rests on what a pose wrote and when. Most tests go through
 * one helper that wraps a track in a one-second state and hangs a small child hierarchy under the
 * animator; tests that need loops, several states or triggers write their own controller. The
 * frame step is a sixtieth of a second, so frame 30 is 0.5 s. Later tests change the hierarchy,
 * the values or the controller between or during frames and check that the pose still lands where
 * it belongs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AnimScene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/LogCapture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// Several tests call Run more than once in the same room, so a test that is done with one animator
// deactivates its object before it builds the next.
class AnimatorTracks : public AnimScene {
protected:
  // A 1 s state animating `track` on the object at `path` ("" or "Body/Face"); the object
  // holds an Image, a Text or a SpriteRenderer as `kind` says.
  Animator& Run(const std::string& track, const std::string& kind = "image") {
    // The track text goes between the brackets of the list as it is, so a caller can pass several
    // tracks joined by commas. The state does not loop: past 1 s it holds its last pose.
    Animator& a = Animated(Controller(R"({"states": [{"name": "S", "length": 1.0, "tracks": [)" + track + "]}]}"));
    GameObject& self = a.GetGameObject();
    // Body gets no graphic of its own, so a track on "Body" has its transform and active flag to
    // work on but no colour or sprite.
    GameObject& body = CurrentRoom().CreateObject("Body", &self);
    GameObject& face = CurrentRoom().CreateObject("Face", &body);
    // The animated object and Face get the same part, so one kind serves both a track with an
    // empty path and one on "Body/Face". The parts are added after the animator but before any
    // frame has run.
    for (GameObject* o : {&self, &face}) {
      if (kind == "image") o->AddComponent<Image>();
      if (kind == "text") o->AddComponent<Text>();
      if (kind == "sprite") o->AddComponent<SpriteRenderer>();
    }
    // Replaced on each call: after a second Run this is the newer Face, and the earlier one has to
    // be reached through its own animator.
    face_ = &face;
    return a;
  }
  // Not owned here, and null until Run has been called.
  GameObject* face_ = nullptr;
};

// The reader is a function because the properties live in different places: the transform, the
// rect transform or whichever graphic the object holds.
struct MidpointCase {
  const char* name;
  const char* kind;
  std::string track;
  std::function<float(GameObject&)> read;
  float expected;
};

// The two values are pasted in as JSON, so vectors need their brackets and sprite names their
// quotes. Linear("", "alpha", "1", "0") gives {"path": "", "property": "alpha", "keys": [{"t": 0,
// "v": 1}, {"t": 1, "v": 0}]}. The keys span the same second as the state in Run, so state time is
// also the blend fraction.
std::string Linear(const char* path, const char* property, const char* from, const char* to) {
  return std::string(R"({"path": ")") + path + R"(", "property": ")" + property + R"(", "keys": [{"t": 0, "v": )" +
         from + R"(}, {"t": 1, "v": )" + to + "}]}";
}

// Vector properties are read one component at a time, with different ranges for x and y, so a
// swapped component shows: scale from [1, 2] to [3, 6] is 2 in x and 4 in y at the midpoint. Text
// alpha stops at 0.5 and so reads 0.25.
TEST_F(AnimatorTracks, PropertiesBlendLinearlyAtTheMidpoint) {
  const MidpointCase cases[] = {
      {"scale x", "image", Linear("", "scale", "[1, 2]", "[3, 6]"),
       [](GameObject& o) { return o.GetTransform().LocalScale().x; }, 2.0f},
      {"scale y", "image", Linear("", "scale", "[1, 2]", "[3, 6]"),
       [](GameObject& o) { return o.GetTransform().LocalScale().y; }, 4.0f},
      {"image alpha", "image", Linear("", "alpha", "1", "0"),
       [](GameObject& o) { return o.GetComponent<Image>()->GetColor().a; }, 0.5f},
      {"text alpha", "text", Linear("", "alpha", "0", "0.5"),
       [](GameObject& o) { return o.GetComponent<Text>()->GetColor().a; }, 0.25f},
      {"world sprite alpha", "sprite", Linear("", "alpha", "0", "1"),
       [](GameObject& o) { return o.GetComponent<SpriteRenderer>()->GetColor().a; }, 0.5f},
      {"colour green", "image", Linear("", "color", "[1, 0, 0, 1]", "[0, 1, 0, 0]"),
       [](GameObject& o) { return o.GetComponent<Image>()->GetColor().g; }, 0.5f},
      {"anchored x", "image", Linear("", "anchoredPosition", "[0, 0]", "[100, -50]"),
       [](GameObject& o) { return o.GetRectTransform()->AnchoredPosition().x; }, 50.0f},
      {"anchored y", "image", Linear("", "anchoredPosition", "[0, 0]", "[100, -50]"),
       [](GameObject& o) { return o.GetRectTransform()->AnchoredPosition().y; }, -25.0f},
      {"position", "sprite", Linear("", "position", "[2, 0]", "[4, 0]"),
       [](GameObject& o) { return o.GetTransform().LocalPosition().x; }, 3.0f},
      {"rotation", "sprite", Linear("", "rotation", "0", "90"),
       [](GameObject& o) { return o.GetTransform().LocalRotation(); }, 45.0f},
  };
  for (const MidpointCase& c : cases) {
    Animator& a = Run(c.track, c.kind);
    // 30 frames are 0.5 s, half of the one-second track.
    Frames(30);
    EXPECT_NEAR(c.read(a.GetGameObject()), c.expected, 1e-4) << c.name;
    // The next case builds its own animator in the same room, so this one is switched off first.
    a.GetGameObject().SetActive(false);
  }
}

// After 15 frames the blend is a quarter of the way from 0 to 2, which is 0.5. The root keeps its
// scale of 1, so a track that wrote to the animator's own object instead would fail the second
// check.
TEST_F(AnimatorTracks, ChildTrackReachesTheObjectAtItsPathAndLeavesTheAnimatedOneAlone) {
  Animator& a = Run(Linear("Body/Face", "scale", "[0, 0]", "[2, 2]"));
  Frames(15);
  EXPECT_NEAR(face_->GetTransform().LocalScale().x, 0.5f, 1e-4);
  EXPECT_EQ(a.GetGameObject().GetTransform().LocalScale(), (Vec2{1.0f, 1.0f}));
}

TEST_F(AnimatorTracks, LoopingStateWrapsItsPoseEachLoop) {
  Animator& a = Animated(Controller(R"({"states": [{"name": "S", "length": 1.0, "loop": true,
      "tracks": [{"property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 360}]}]}]})"));
  // 1.5 s into a one-second loop: the pose is taken at 0.5 s, half of 360 degrees, while the
  // normalized time keeps the whole loop and reads 1.5.
  Frames(90);
  EXPECT_NEAR(a.GetGameObject().GetTransform().LocalRotation(), 180.0f, 1e-3);
  EXPECT_NEAR(a.NormalizedTime(), 1.5f, 1e-6) << "loops are counted";
}

// The checks sit on both sides of a key. Frame 29 is at 0.483 s and still reads 0.2, where a
// linear blend would already be near 0.59; frame 30 is exactly on the key at 0.5 s and takes 0.6.
// The last key is at the state's very end and is still reached on frame 60.
TEST_F(AnimatorTracks, StepInterpolationHoldsEachKeyUntilTheNext) {
  Animator& a = Run(R"({"property": "alpha", "interpolation": "step",
                        "keys": [{"t": 0, "v": 0.2}, {"t": 0.5, "v": 0.6}, {"t": 1, "v": 1}]})");
  Image& image = *a.GetGameObject().GetComponent<Image>();
  Frames(29);
  EXPECT_FLOAT_EQ(image.GetColor().a, 0.2f);
  Frames(1);
  EXPECT_FLOAT_EQ(image.GetColor().a, 0.6f);
  Frames(29);
  EXPECT_FLOAT_EQ(image.GetColor().a, 0.6f);
  Frames(1);
  EXPECT_FLOAT_EQ(image.GetColor().a, 1.0f);
}

TEST_F(AnimatorTracks, SpriteSheetFramesHoldFromTheirKeyTimeUntilTheNext) {
  // Four frames at 4 a second: f0 on [0, 0.25), f1 on [0.25, 0.5) and so on; 0.25 s is frame 15.
  struct Expect {
    // Counted from the start of the state, not from the entry before, so the entries must be in
    // ascending order.
    int frame;
    const char* sprite;
  };
  // The pairs 14 and 15, and 29 and 30, straddle a change of picture. Frame 90 is past the end of
  // the state, where the last picture stays.
  const Expect expectations[] = {{1, "f0"}, {14, "f0"}, {15, "f1"}, {29, "f1"}, {30, "f2"}, {45, "f3"}, {90, "f3"}};
  for (const char* kind : {"image", "sprite"}) {
    Animator& a = Run(R"({"path": "Body/Face", "property": "sprite",
                          "sheet": {"stem": "f", "first": 0, "last": 3, "fps": 4}})",
                      kind);
    // Reads face_ when called, so it sees the Face of the latest Run. The kind is turned into a
    // string because comparing two char pointers would compare addresses.
    auto sprite = [this, kind]() -> std::string {
      return std::string(kind) == "image" ? face_->GetComponent<Image>()->Sprite()
                                          : face_->GetComponent<SpriteRenderer>()->Sprite();
    };
    int at = 0;
    for (const Expect& e : expectations) {
      // Runs just the difference: from frame 1 to frame 14 that is 13 more.
      Frames(e.frame - at);
      at = e.frame;
      EXPECT_EQ(sprite(), e.sprite) << kind << " on frame " << e.frame;
    }
    a.GetGameObject().SetActive(false);
  }
}

// Sprite names cannot be blended, so a key's name holds until the next key. For the sheet, two
// pictures a second put coin_08 at 0 s, coin_09 at 0.5 s and coin_10 at 1 s; two digits pad the 8
// to 08 and leave the 10 as it is.
TEST_F(AnimatorTracks, SpriteKeysAndZeroPaddedSheetNames) {
  Animator& keys = Run(R"({"property": "sprite", "keys": [{"t": 0, "v": "idle"}, {"t": 0.5, "v": "blink"}]})");
  Frames(30);
  EXPECT_EQ(keys.GetGameObject().GetComponent<Image>()->Sprite(), "blink");
  keys.GetGameObject().SetActive(false);

  Animator& sheet = Run(R"({"property": "sprite", "sheet": {"stem": "coin_", "first": 8, "last": 10, "fps": 2, "digits": 2}})");
  Image& image = *sheet.GetGameObject().GetComponent<Image>();
  Frames(1);
  EXPECT_EQ(image.Sprite(), "coin_08");
  // Frame 60 is at 1 s, where the last picture starts and the state ends at the same moment.
  Frames(59);
  EXPECT_EQ(image.Sprite(), "coin_10");
}

// The second check matters most: by then the track has hidden Body itself, so it must still reach
// an inactive object to show it again at 0.5 s.
TEST_F(AnimatorTracks, ActiveTrackShowsAndHidesAChild) {
  Animator& a = Run(R"({"path": "Body", "property": "active", "keys": [{"t": 0, "v": false}, {"t": 0.5, "v": true}]})");
  GameObject& body = *a.GetGameObject().Find("Body");
  Frames(1);
  EXPECT_FALSE(body.ActiveSelf());
  Frames(29);
  EXPECT_TRUE(body.ActiveSelf());
}

TEST_F(AnimatorTracks, AStateWritesOnlyWhatItAnimates) {
  Animator& a = Animated(Controller(R"({"states": [
      {"name": "Grow", "length": 0.5, "tracks": [{"property": "scale", "keys": [{"t": 0, "v": [1, 1]}, {"t": 0.5, "v": [2, 2]}]}]},
      {"name": "Spin", "length": 1.0, "tracks": [{"property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 360}]}]}],
    "transitions": [{"from": "Grow", "to": "Spin", "exitTime": 1.0}]})"));
  // Grow reaches its end on frame 30 and hands over to Spin, so from here no track animates the
  // scale.
  Frames(30);
  a.GetGameObject().GetTransform().SetLocalScale({5.0f, 5.0f});  // game code's own change
  Frames(10);
  // Ten frames of Spin leave the 5 alone. If a state also wrote back properties it does not
  // animate, the scale would be 2 or 1 here.
  EXPECT_EQ(a.GetGameObject().GetTransform().LocalScale(), (Vec2{5.0f, 5.0f}));
  EXPECT_GT(a.GetGameObject().GetTransform().LocalRotation(), 0.0f);
}

TEST_F(AnimatorTracks, MissingTargetLogsOnceAndTheOtherTracksStillRun) {
  // Must be in place before the first frame runs, since that is when a missing target can first be
  // noticed.
  LogCapture capture;
  // The track without a target comes first in the list, so giving up at it would also stop the
  // rotation.
  Animator& a = Run(Linear("Nowhere", "scale", "[0, 0]", "[2, 2]") + "," + Linear("", "rotation", "0", "90"));
  Frames(30);
  const std::string err = capture.Text(LogLevel::Warning);
  // 30 frames with the target missing throughout, and a single line in the log.
  EXPECT_EQ(capture.Lines().size(), 1u) << capture.Text();
  EXPECT_NE(err.find("Nowhere"), std::string::npos) << err;
  EXPECT_NEAR(a.GetGameObject().GetTransform().LocalRotation(), 45.0f, 1e-3);
}

// A track finds its object and the part it paints once, not every frame; whatever changes what
// that search would find (an object made, destroyed, renamed, moved, given a component) makes
// it look again, so the track always writes where a fresh search would.
TEST_F(AnimatorTracks, TracksFollowTheHierarchyAsItChanges) {
  LogCapture capture;  // the object goes missing on the way, which is worth a line
  // Two tracks on one object, because they need different things: scale needs just the object,
  // alpha also needs a part that has a colour.
  Animator& a = Run(Linear("Body/Face", "alpha", "1", "0") + "," + Linear("Body/Face", "scale", "[1, 1]", "[3, 3]"));
  GameObject& self = a.GetGameObject();
  GameObject& body = *self.Find("Body");
  Frames(30);
  const auto alpha = [](GameObject& o) { return o.GetComponent<Image>()->GetColor().a; };
  EXPECT_NEAR(alpha(*face_), 0.5f, 1e-3);

  // The steps build on one another and must run in this order, since each takes the children of
  // Body as the one before left them.
  struct Step {
    const char* name;
    std::function<GameObject*()> change;  // makes the change, returns the object a search finds now
  };
  // The first step renames this one away; face_ itself is not updated as the path leads to other
  // objects.
  GameObject* old = face_;
  const Step steps[] = {
      {"renamed away, another made",
       [&] {
         old->SetName("Old");
         GameObject& fresh = CurrentRoom().CreateObject("Face", &body);
         fresh.AddComponent<Image>();
         return &fresh;
       }},
      {"another renamed to its name",
       [&] {
         // Made under another name and put in front, then one frame is run, so that the rename is
         // the one change left for the tracks to notice.
         GameObject& other = CurrentRoom().CreateObject("Other", &body);
         other.AddComponent<Image>();
         other.SetAsFirstSibling();
         Frames(1);
         other.SetName("Face");
         return &other;
       }},
      {"a sibling of the same name moved in front",
       [&] {
         // Starts behind the object that is found now. The frame in between runs with both in
         // place, so the move to the front is a change of order alone.
         GameObject& later = CurrentRoom().CreateObject("Face", &body);
         later.AddComponent<Image>();
         Frames(1);
         later.SetAsFirstSibling();
         return &later;
       }},
      {"the found one destroyed",
       [&] {
         // This is the sibling moved in front by the step before. Once it is gone the path leads
         // to the object that was renamed to Face.
         GameObject* found = body.Find("Face");
         CurrentRoom().Destroy(*found);
         return static_cast<GameObject*>(nullptr);  // until the end of the frame it is still there
       }},
      {"moved under another parent",
       [&] {
         GameObject* found = body.Find("Face");
         GameObject* next = nullptr;
         // The first other Face in child order is what the search finds once the present one has
         // left. It must be picked before the move, while both are still under Body.
         for (GameObject* c : body.Children())
           if (c != found && c->Name() == "Face" && !next) next = c;
         found->SetParent(&self);
         return next;
       }},
      {"a painted part added later",
       [&] {
         GameObject& bare = CurrentRoom().CreateObject("Face", &body);
         bare.SetAsFirstSibling();
         Frames(1);
         // The object was already found for scale during the frame above, when it had nothing to
         // paint. Adding the renderer must give the alpha track its part too.
         bare.AddComponent<SpriteRenderer>();
         return &bare;
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    GameObject* target = step.change();
    // Enough for a destroyed object to be gone before the lookup below, which a step that returned
    // null relies on.
    Frames(2);
    if (!target) target = body.Find("Face");
    ASSERT_NE(target, nullptr);
    Frames(1);
    // Steps and checks together use 21 frames after the first 30, so t ends at 0.85 and never
    // reaches the end of the state. The two formulas below are the tracks at t: at 0.85 the scale
    // is 2.7 and the alpha 0.15.
    const float t = static_cast<float>(a.StateTime());
    EXPECT_NEAR(target->GetTransform().LocalScale().x, 1.0f + 2.0f * t, 1e-3);
    const float want = 1.0f - t;
    if (Image* image = target->GetComponent<Image>())
      EXPECT_NEAR(image->GetColor().a, want, 1e-3);
    else
      EXPECT_NEAR(target->GetComponent<SpriteRenderer>()->GetColor().a, want, 1e-3);
  }
}

// A pose that holds still (an idle loop of constant keys, a state played to its end, time
// standing still) is written again every frame, so that game code's own change to an animated
// value lasts one frame only, as with a pose that moves.
TEST_F(AnimatorTracks, AHeldPoseStillWinsOverTheGamesOwnWrites) {
  // The meddler plays the game's own code and writes a value the pose would not give; the reader
  // then tells which of the two won. A negative expected value means the held value is not known
  // in advance and is just compared with itself.
  struct Case {
    const char* name;
    std::string track;
    bool loop;
    float timeScale;
    std::function<void(GameObject&)> meddle;
    std::function<float(GameObject&)> read;
    float expected;
  };
  // Readers and meddlers come in pairs. Each meddler's value differs from what its cases expect,
  // 0.9 against an alpha of 0.25 for example, so a pose that was not written again shows.
  const auto alpha = [](GameObject& o) { return o.GetComponent<Image>()->GetColor().a; };
  const auto setAlpha = [](GameObject& o) { o.GetComponent<Image>()->SetAlpha(0.9f); };
  const auto x = [](GameObject& o) { return o.GetTransform().LocalPosition().x; };
  const auto setX = [](GameObject& o) { o.GetTransform().SetLocalPosition({7.0f, 7.0f}); };
  const auto turn = [](GameObject& o) { return o.GetTransform().LocalRotation(); };
  const auto setTurn = [](GameObject& o) { o.GetTransform().SetLocalRotation(3.0f); };
  const auto sx = [](GameObject& o) { return o.GetTransform().LocalScale().x; };
  const auto setSx = [](GameObject& o) { o.GetTransform().SetLocalScale({4.0f, 4.0f}); };
  const auto ax = [](GameObject& o) { return o.GetRectTransform()->AnchoredPosition().x; };
  const auto setAx = [](GameObject& o) { o.GetRectTransform()->SetAnchoredPosition({9.0f, 9.0f}); };
  const auto red = [](GameObject& o) { return o.GetComponent<Image>()->GetColor().r; };
  const auto setRed = [](GameObject& o) { o.GetComponent<Image>()->SetColor({1.0f, 0.0f, 0.0f, 1.0f}); };
  // Turns a sprite name into 1 or 0, so that this case fits the same float reader as the others.
  const auto isB = [](GameObject& o) { return o.GetComponent<Image>()->Sprite() == "b" ? 1.0f : 0.0f; };
  const auto setSprite = [](GameObject& o) { o.GetComponent<Image>()->SetSprite("x"); };
  const Case cases[] = {
      {"idle loop, constant alpha", Linear("", "alpha", "0.25", "0.25"), true, 1.0f, setAlpha, alpha, 0.25f},
      {"idle loop, constant position", Linear("", "position", "[2, 0]", "[2, 0]"), true, 1.0f, setX, x, 2.0f},
      {"played out, rotation", Linear("", "rotation", "0", "90"), false, 1.0f, setTurn, turn, 90.0f},
      {"played out, scale", Linear("", "scale", "[1, 1]", "[2, 2]"), false, 1.0f, setSx, sx, 2.0f},
      {"time stands still, alpha", Linear("", "alpha", "1", "0"), true, 0.0f, setAlpha, alpha, -1.0f},
      {"idle loop, constant anchored position", Linear("", "anchoredPosition", "[3, 4]", "[3, 4]"), true, 1.0f, setAx,
       ax, 3.0f},
      {"idle loop, constant colour", Linear("", "color", "[0.5, 0.5, 0.5, 1]", "[0.5, 0.5, 0.5, 1]"), true, 1.0f,
       setRed, red, 0.5f},
      {"played out, sprite", Linear("", "sprite", "\"a\"", "\"b\""), false, 1.0f, setSprite, isB, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Put together here and not by Run, because these cases need to choose whether the state
    // loops.
    Animator& a = Animated(Controller(std::string(R"({"states": [{"name": "S", "length": 1.0, "loop": )") +
                                      (c.loop ? "true" : "false") + R"(, "tracks": [)" + c.track + "]}]}"));
    GameObject& o = a.GetGameObject();
    o.AddComponent<Image>();
    // 90 frames stop a loop halfway through its second round; 75 frames are 1.25 s, well past the
    // end of a one-second state that does not loop.
    Frames(c.loop ? 90 : 75);
    // Set after the run, so a scale of 0 freezes the pose partway through its blend and not at its
    // start.
    ctx.GetTime().SetTimeScale(c.timeScale);
    Frames(2);
    const float held = c.read(o);
    if (c.expected >= 0.0f) {
      EXPECT_NEAR(held, c.expected, 1e-5);
    }
    // More than one round, so that a pose written again once and then left alone would fail.
    for (int round = 0; round < 3; ++round) {
      c.meddle(o);
      Frames(1);
      // Compared exactly: the pose has not moved, so the same value must come back to the last
      // bit.
      EXPECT_EQ(c.read(o), held) << "round " << round;
    }
    // The time scale is shared by the whole room, so the next case would start frozen without
    // this.
    ctx.GetTime().SetTimeScale(1.0f);
    o.SetActive(false);
  }
}

// Writing a value an object already has changes nothing, so it must not look like a change:
// a layout or a graphic's picture worked out again every frame for a pose that stands still
// is what an idle screen must not cost.
TEST_F(AnimatorTracks, APoseThatHoldsStillMovesNoVersionOn) {
  // S is 0.5 s long and leaves at twice its length, so from frame 30 to frame 60 it holds its last
  // pose. Idle repeats the alpha of 0.5 and the scale of 2 that S ends with, so the handover
  // changes no value either.
  Animator& a = Animated(Controller(R"({"states": [{"name": "S", "length": 0.5,
      "tracks": [{"property": "scale", "keys": [{"t": 0, "v": [1, 1]}, {"t": 0.5, "v": [2, 2]}]},
                 {"property": "anchoredPosition", "keys": [{"t": 0, "v": [0, 0]}, {"t": 0.5, "v": [10, 5]}]},
                 {"property": "position", "keys": [{"t": 0, "v": [0, 0]}, {"t": 0.5, "v": [1, 1]}]},
                 {"property": "color", "keys": [{"t": 0, "v": [1, 1, 1, 1]}, {"t": 0.5, "v": [1, 0, 0, 0.5]}]},
                 {"property": "sprite", "keys": [{"t": 0, "v": "a"}, {"t": 0.4, "v": "b"}]}]},
     {"name": "Idle", "length": 1.0, "loop": true,
      "tracks": [{"property": "alpha", "keys": [{"t": 0, "v": 0.5}]}, {"property": "scale", "keys": [{"t": 0, "v": [2, 2]}]}]}],
    "transitions": [{"from": "S", "to": "Idle", "exitTime": 2.0}]})"));
  Image& image = a.GetGameObject().AddComponent<Image>();
  Frames(40);
  ASSERT_TRUE(a.IsInState("S"));
  EXPECT_EQ(image.Sprite(), "b");
  EXPECT_EQ(a.GetGameObject().GetRectTransform()->AnchoredPosition(), (Vec2{10.0f, 5.0f}));
  // Taken on frame 40, ten frames after the last key that moves anything; before that the versions
  // are expected to move.
  const uint64_t layout = CurrentRoom().LayoutVersion();
  const uint32_t drawn = image.Version();
  Frames(20);
  EXPECT_EQ(CurrentRoom().LayoutVersion(), layout) << "played out";
  EXPECT_EQ(image.Version(), drawn) << "played out";
  Frames(45);
  ASSERT_TRUE(a.IsInState("Idle"));
  // A second baseline, so that a failure tells the played-out state from the idle loop.
  const uint64_t idleLayout = CurrentRoom().LayoutVersion();
  const uint32_t idleDrawn = image.Version();
  // Takes Idle from 0.75 s to 2.25 s, so the check also covers two wraps of the loop.
  Frames(90);
  EXPECT_EQ(CurrentRoom().LayoutVersion(), idleLayout) << "idle";
  EXPECT_EQ(image.Version(), idleDrawn) << "idle";
}

// Targets are kept for every state, not only the current one; a change to the hierarchy
// while another state plays still sends the first state's tracks to the object a search
// would find when it comes back.
TEST_F(AnimatorTracks, AStateComingBackWritesWhereTheHierarchyNowLeads) {
  // The states animate different objects: A paints Face and B scales Body. While B plays, nothing
  // but the test writes an alpha, so any 0.5 seen at the end came from A.
  Animator& a = Animated(Controller(R"({"parameters": [{"name": "Go", "kind": "trigger"}],
    "states": [
      {"name": "A", "length": 1.0, "loop": true,
       "tracks": [{"path": "Body/Face", "property": "alpha", "keys": [{"t": 0, "v": 0.5}]}]},
      {"name": "B", "length": 1.0, "loop": true,
       "tracks": [{"path": "Body", "property": "scale", "keys": [{"t": 0, "v": [3, 3]}]}]}],
    "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "Go"}]}]})"));
  GameObject& body = CurrentRoom().CreateObject("Body", &a.GetGameObject());
  GameObject& face = CurrentRoom().CreateObject("Face", &body);
  Image& old = face.AddComponent<Image>();
  Frames(2);
  EXPECT_EQ(old.GetColor().a, 0.5f);
  a.SetTrigger("Go");
  Frames(2);
  ASSERT_TRUE(a.IsInState("B"));
  // The swap happens with B current, when no playing track leads to Face.
  face.SetName("Old");
  GameObject& fresh = CurrentRoom().CreateObject("Face", &body);
  Image& image = fresh.AddComponent<Image>();
  // Both start from 1, so whichever image A writes to is the one that reads 0.5.
  image.SetAlpha(1.0f);
  old.SetAlpha(1.0f);
  Frames(2);
  // No transition leads from B back to A, so the test has to send it there.
  a.Play("A");
  Frames(1);
  EXPECT_EQ(image.GetColor().a, 0.5f) << "the object now at the path";
  EXPECT_EQ(old.GetColor().a, 1.0f) << "the one renamed away is left alone";
}

// Runs `react` when its object is shown.
class OnShown : public Component {
public:
  // May run before a test has set a reaction, and calling an empty std::function throws.
  void OnEnable() override {
    if (react) react();
  }
  std::function<void()> react;
};

// Showing an object runs the game's code, which may give the animator another controller in
// the middle of its pose: the rest of the old pose is dropped (its targets went with the old
// controller) and the new controller's pose follows on the next frame.
TEST_F(AnimatorTracks, AControllerGivenWhileThePoseShowsAnObjectTakesOverCleanly) {
  // The order of the tracks matters: the one that shows Body comes first, so the others are still
  // waiting when the controller is replaced.
  Animator& a = Animated(Controller(R"({"states": [{"name": "S", "length": 1.0, "loop": true, "tracks": [
      {"path": "Body", "property": "active", "keys": [{"t": 0, "v": true}]},
      {"path": "Body/Face", "property": "scale", "keys": [{"t": 0, "v": [2, 2]}]},
      {"path": "Body/Face", "property": "rotation", "keys": [{"t": 0, "v": 10}]},
      {"property": "position", "keys": [{"t": 0, "v": [4, 4]}]}]}]})"));
  const AnimatorController* other = Controller(R"({"states": [{"name": "T", "length": 1.0, "loop": true,
      "tracks": [{"property": "rotation", "keys": [{"t": 0, "v": 30}]}]}]})");
  GameObject& body = CurrentRoom().CreateObject("Body", &a.GetGameObject());
  CurrentRoom().CreateObject("Face", &body);
  // Hidden first, so that the active track makes a real change and OnEnable runs in the middle of
  // the pose.
  body.SetActive(false);
  OnShown& shown = body.AddComponent<OnShown>();
  shown.react = [&] { a.SetController(other); };
  Frames(1);
  EXPECT_TRUE(body.ActiveSelf());
  EXPECT_EQ(a.Controller(), other);
  // The position track is last in the old pose and would have written 4, 4 had the pose gone on
  // after the switch.
  EXPECT_EQ(a.GetGameObject().GetTransform().LocalPosition(), (Vec2{0.0f, 0.0f})) << "the old pose stopped there";
  // The reaction has done its work, and clearing it keeps a later showing from setting the
  // controller again.
  shown.react = nullptr;
  Frames(1);
  EXPECT_TRUE(a.IsInState("T"));
  EXPECT_EQ(a.GetGameObject().GetTransform().LocalRotation(), 30.0f);
}

}  // namespace

/*
 * Checks what a track writes: which property, on which object, with which value at a given time. A
 * test passes the JSON of one or more tracks to a fixture that wraps it in a one-second state and
 * builds a small object tree under the animator. It then runs frames and reads the value back from
 * the transform or the painted component. With 60 frames to the second, frame 30 is the middle of
 * the state, which gives most of the expected numbers. The last test keeps one animator running
 * while the tree changes under it.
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

// The tree is the animated object, its child Body and Body's child Face. Body gets no painted
// component, so it serves as a plain step on the path.
class AnimatorTracks : public AnimScene {
protected:
  // A 1 s state animating `track` on the object at `path` ("" or "Body/Face"); the object
  // holds an Image, a Text or a SpriteRenderer as `kind` says.
  Animator& Run(const std::string& track, const std::string& kind = "image") {
    // The text goes inside the "tracks" brackets as it is, so a caller can pass several tracks
    // joined by commas. The animator is made before Body and Face are, so a path to them has to be
    // found after this line.
    Animator& a = Animated(Controller(R"({"states": [{"name": "S", "length": 1.0, "tracks": [)" + track + "]}]}"));
    GameObject& self = a.GetGameObject();
    GameObject& body = CurrentRoom().CreateObject("Body", &self);
    GameObject& face = CurrentRoom().CreateObject("Face", &body);
    for (GameObject* o : {&self, &face}) {
      if (kind == "image") o->AddComponent<Image>();
      if (kind == "text") o->AddComponent<Text>();
      if (kind == "sprite") o->AddComponent<SpriteRenderer>();
    }
    face_ = &face;
    return a;
  }
  // Points at the Face of the latest Run; a second Run in the same test replaces it.
  GameObject* face_ = nullptr;
};

// `kind` chooses the component Run adds and so must fit what `read` fetches, since the readers use
// the component without a null check. `read` is given the animated object itself, not Face.
struct MidpointCase {
  const char* name;
  const char* kind;
  std::string track;
  std::function<float(GameObject&)> read;
  float expected;
};

// The two values are pasted as raw JSON, so numbers and arrays both work: "1" and "0" become the
// keys {"t": 0, "v": 1} and {"t": 1, "v": 0}. No interpolation is named, which leaves the default,
// a linear blend.
std::string Linear(const char* path, const char* property, const char* from, const char* to) {
  return std::string(R"({"path": ")") + path + R"(", "property": ")" + property + R"(", "keys": [{"t": 0, "v": )" +
         from + R"(}, {"t": 1, "v": )" + to + "}]}";
}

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
    // 30 frames are 0.5 s, so each expected value is the mean of its two keys; text alpha from 0
    // to 0.5 gives 0.25.
    Frames(30);
    EXPECT_NEAR(c.read(a.GetGameObject()), c.expected, 1e-4) << c.name;
    // Hides the finished case so that its animator does not step along with the following ones.
    a.GetGameObject().SetActive(false);
  }
}

TEST_F(AnimatorTracks, ChildTrackReachesTheObjectAtItsPathAndLeavesTheAnimatedOneAlone) {
  Animator& a = Run(Linear("Body/Face", "scale", "[0, 0]", "[2, 2]"));
  Frames(15);
  // 15 frames are a quarter of the state: 0 + 0.25 * 2 = 0.5.
  EXPECT_NEAR(face_->GetTransform().LocalScale().x, 0.5f, 1e-4);
  EXPECT_EQ(a.GetGameObject().GetTransform().LocalScale(), (Vec2{1.0f, 1.0f}));
}

TEST_F(AnimatorTracks, LoopingStateWrapsItsPoseEachLoop) {
  Animator& a = Animated(Controller(R"({"states": [{"name": "S", "length": 1.0, "loop": true,
      "tracks": [{"property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 360}]}]}]})"));
  Frames(90);
  // 90 frames are 1.5 s. The pose uses the part within the loop, 0.5 * 360 = 180, while
  // NormalizedTime keeps the whole loops.
  EXPECT_NEAR(a.GetGameObject().GetTransform().LocalRotation(), 180.0f, 1e-3);
  EXPECT_NEAR(a.NormalizedTime(), 1.5f, 1e-6) << "loops are counted";
}

TEST_F(AnimatorTracks, StepInterpolationHoldsEachKeyUntilTheNext) {
  Animator& a = Run(R"({"property": "alpha", "interpolation": "step",
                        "keys": [{"t": 0, "v": 0.2}, {"t": 0.5, "v": 0.6}, {"t": 1, "v": 1}]})");
  Image& image = *a.GetGameObject().GetComponent<Image>();
  // Frame 29 is the last one before the key at 0.5 s. The key counts from the frame that reaches
  // it, so frame 30 already shows 0.6, and frame 60, the end of the state, shows the last key.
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
    int frame;
    const char* sprite;
  };
  // Frames are counted from the start of the state and must ascend, because the loop runs the
  // difference to the previous entry. Frame 90 lies past the end of the state, where the last
  // sprite stays since the state does not loop.
  const Expect expectations[] = {{1, "f0"}, {14, "f0"}, {15, "f1"}, {29, "f1"}, {30, "f2"}, {45, "f3"}, {90, "f3"}};
  for (const char* kind : {"image", "sprite"}) {
    Animator& a = Run(R"({"path": "Body/Face", "property": "sprite",
                          "sheet": {"stem": "f", "first": 0, "last": 3, "fps": 4}})",
                      kind);
    auto sprite = [this, kind]() -> std::string {
      // Reads face_ at each call and picks the component by kind, as Image and SpriteRenderer each
      // hold their own sprite name.
      return std::string(kind) == "image" ? face_->GetComponent<Image>()->Sprite()
                                          : face_->GetComponent<SpriteRenderer>()->Sprite();
    };
    int at = 0;
    for (const Expect& e : expectations) {
      Frames(e.frame - at);
      at = e.frame;
      EXPECT_EQ(sprite(), e.sprite) << kind << " on frame " << e.frame;
    }
    a.GetGameObject().SetActive(false);
  }
}

TEST_F(AnimatorTracks, SpriteKeysAndZeroPaddedSheetNames) {
  Animator& keys = Run(R"({"property": "sprite", "keys": [{"t": 0, "v": "idle"}, {"t": 0.5, "v": "blink"}]})");
  Frames(30);
  EXPECT_EQ(keys.GetGameObject().GetComponent<Image>()->Sprite(), "blink");
  keys.GetGameObject().SetActive(false);

  // 8 to 10 goes from one digit to two, so the padding must add a zero to the first name and none
  // to the last. At 2 a second the frames start at 0, 0.5 and 1 s, which puts coin_10 on frame 60.
  Animator& sheet = Run(R"({"property": "sprite", "sheet": {"stem": "coin_", "first": 8, "last": 10, "fps": 2, "digits": 2}})");
  Image& image = *sheet.GetGameObject().GetComponent<Image>();
  Frames(1);
  EXPECT_EQ(image.Sprite(), "coin_08");
  Frames(59);
  EXPECT_EQ(image.Sprite(), "coin_10");
}

TEST_F(AnimatorTracks, ActiveTrackShowsAndHidesAChild) {
  Animator& a = Run(R"({"path": "Body", "property": "active", "keys": [{"t": 0, "v": false}, {"t": 0.5, "v": true}]})");
  GameObject& body = *a.GetGameObject().Find("Body");
  Frames(1);
  EXPECT_FALSE(body.ActiveSelf());
  Frames(29);
  // The track hid Body on the first frame and must still reach it while it is inactive, or it
  // could not show it again.
  EXPECT_TRUE(body.ActiveSelf());
}

TEST_F(AnimatorTracks, AStateWritesOnlyWhatItAnimates) {
  Animator& a = Animated(Controller(R"({"states": [
      {"name": "Grow", "length": 0.5, "tracks": [{"property": "scale", "keys": [{"t": 0, "v": [1, 1]}, {"t": 0.5, "v": [2, 2]}]}]},
      {"name": "Spin", "length": 1.0, "tracks": [{"property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 360}]}]}],
    "transitions": [{"from": "Grow", "to": "Spin", "exitTime": 1.0}]})"));
  // Frame 30 is the end of Grow, so Spin is current from here and nothing animates the scale any
  // more.
  Frames(30);
  a.GetGameObject().GetTransform().SetLocalScale({5.0f, 5.0f});  // game code's own change
  Frames(10);
  EXPECT_EQ(a.GetGameObject().GetTransform().LocalScale(), (Vec2{5.0f, 5.0f}));
  EXPECT_GT(a.GetGameObject().GetTransform().LocalRotation(), 0.0f);
}

TEST_F(AnimatorTracks, MissingTargetLogsOnceAndTheOtherTracksStillRun) {
  // Starts before the animator is made, so a warning is caught whether it comes at setup or on a
  // frame. One line over 30 frames means it is not repeated.
  LogCapture capture;
  Animator& a = Run(Linear("Nowhere", "scale", "[0, 0]", "[2, 2]") + "," + Linear("", "rotation", "0", "90"));
  Frames(30);
  const std::string err = capture.Text(LogLevel::Warning);
  EXPECT_EQ(capture.Lines().size(), 1u) << capture.Text();
  EXPECT_NE(err.find("Nowhere"), std::string::npos) << err;
  EXPECT_NEAR(a.GetGameObject().GetTransform().LocalRotation(), 45.0f, 1e-3);
}

// A track finds its object and the part it paints once, not every frame; whatever changes what
// that search would find (an object made, destroyed, renamed, moved, given a component) makes
// it look again, so the track always writes where a fresh search would.
TEST_F(AnimatorTracks, TracksFollowTheHierarchyAsItChanges) {
  LogCapture capture;  // the object goes missing on the way, which is worth a line
  // One track paints a component and the other writes the transform, so both kinds of lookup have
  // to follow each change.
  Animator& a = Run(Linear("Body/Face", "alpha", "1", "0") + "," + Linear("Body/Face", "scale", "[1, 1]", "[3, 3]"));
  GameObject& self = a.GetGameObject();
  GameObject& body = *self.Find("Body");
  Frames(30);
  const auto alpha = [](GameObject& o) { return o.GetComponent<Image>()->GetColor().a; };
  EXPECT_NEAR(alpha(*face_), 0.5f, 1e-3);

  struct Step {
    const char* name;
    std::function<GameObject*()> change;  // makes the change, returns the object a search finds now
  };
  GameObject* old = face_;
  // The steps build on each other and must stay in this order: each starts from the children the
  // one before left under Body. The fourth, for example, destroys the object the third moved to
  // the front, which uncovers the one from the second.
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
         GameObject& other = CurrentRoom().CreateObject("Other", &body);
         other.AddComponent<Image>();
         other.SetAsFirstSibling();
         // Lets the tracks run once with Other in place but still under its own name, so that the
         // rename alone has to cause the new search.
         Frames(1);
         other.SetName("Face");
         return &other;
       }},
      {"a sibling of the same name moved in front",
       [&] {
         GameObject& later = CurrentRoom().CreateObject("Face", &body);
         later.AddComponent<Image>();
         // The new Face stands behind the one in use, so the tracks stay with the old one for this
         // frame. Only the move to the front changes the result.
         Frames(1);
         later.SetAsFirstSibling();
         return &later;
       }},
      {"the found one destroyed",
       [&] {
         GameObject* found = body.Find("Face");
         CurrentRoom().Destroy(*found);
         return static_cast<GameObject*>(nullptr);  // until the end of the frame it is still there
       }},
      {"moved under another parent",
       [&] {
         // `next` becomes the first other child of Body with that name, which is what the path
         // leads to once `found` has left.
         GameObject* found = body.Find("Face");
         GameObject* next = nullptr;
         for (GameObject* c : body.Children())
           if (c != found && c->Name() == "Face" && !next) next = c;
         // The moved object keeps its name but is now at "Face" rather than "Body/Face", so the
         // tracks must let go of it.
         found->SetParent(&self);
         return next;
       }},
      {"a painted part added later",
       [&] {
         GameObject& bare = CurrentRoom().CreateObject("Face", &body);
         bare.SetAsFirstSibling();
         // For one frame the path leads to an object with nothing to paint. The component added
         // next must be noticed although the object stays the same.
         Frames(1);
         bare.AddComponent<SpriteRenderer>();
         return &bare;
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    GameObject* target = step.change();
    Frames(2);
    // After a destroy the target can be looked up only now, when the frames above have really
    // removed the object.
    if (!target) target = body.Find("Face");
    ASSERT_NE(target, nullptr);
    Frames(1);
    // The six steps run 21 frames on top of the first 30, so the time stays below 1 s and both
    // values keep moving. After the first step it is 33 frames, t = 0.55, which gives scale 2.1
    // and alpha 0.45; a target that was no longer written would fall behind.
    const float t = static_cast<float>(a.StateTime());
    EXPECT_NEAR(target->GetTransform().LocalScale().x, 1.0f + 2.0f * t, 1e-3);
    const float want = 1.0f - t;
    if (Image* image = target->GetComponent<Image>())
      EXPECT_NEAR(image->GetColor().a, want, 1e-3);
    else
      EXPECT_NEAR(target->GetComponent<SpriteRenderer>()->GetColor().a, want, 1e-3);
  }
}

}  // namespace

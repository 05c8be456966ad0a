/*
 * Checks how toggles change state, alone and in a ToggleGroup, through calls from code and through
 * taps. The toggles' listeners append to one shared `log`, so a single string shows who was told
 * and in which order. Silent changes are checked by the log staying as it was. The last test
 * checks that a group and its toggles let go of each other when either is destroyed.
 */
#include "platform/ui/Toggle.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiTestRoom.h"

class UiToggle : public UiTestRoom {
protected:
  // A toggle with an image to tap; its changes are written to `log` as "<name>:1" / "<name>:0".
  Toggle& MakeToggle(GameObject& parent, const std::string& name, Rect screen) {
    GameObject& o = MakeImage(parent, name, screen);
    Toggle& t = o.AddComponent<Toggle>();
    // `name` is captured by value because the listener outlives the parameter. The trailing space
    // separates entries, so expected strings end with one too.
    t.AddListener([this, name](bool on) { log += name + (on ? ":1 " : ":0 "); });
    return t;
  }
  // The group sits on an object of its own, apart from the toggles, so it can be destroyed without
  // them.
  GameObject& Holder() { return CurrentRoom().CreateObject("Group"); }

  std::string log;
};

TEST_F(UiToggle, ListenersHearOnlyRealChanges) {
  Toggle& t = MakeToggle(MakeCanvas(), "T", {0, 0, 100, 100});
  t.SetIsOn(true);
  t.SetIsOn(true);
  // Turns it off unheard, which makes the SetIsOn(false) below no change and the SetIsOn(true)
  // after it a real one. Hence two entries for five calls.
  t.SetIsOnWithoutNotify(false);
  EXPECT_FALSE(t.IsOn());
  t.SetIsOn(false);
  t.SetIsOn(true);
  EXPECT_EQ("T:1 T:1 ", log);
}

TEST_F(UiToggle, GroupKeepsOneOnAndTellsTheOldChoiceFirst) {
  GameObject& canvas = MakeCanvas();
  ToggleGroup& group = Holder().AddComponent<ToggleGroup>();
  Toggle& a = MakeToggle(canvas, "A", {0, 0, 100, 100});
  Toggle& b = MakeToggle(canvas, "B", {100, 0, 100, 100});
  Toggle& c = MakeToggle(canvas, "C", {200, 0, 100, 100});
  for (Toggle* t : {&a, &b, &c}) t->SetGroup(&group);

  a.SetIsOn(true);
  b.SetIsOn(true);
  EXPECT_EQ("A:1 A:0 B:1 ", log);
  EXPECT_EQ(&b, group.ActiveToggle());

  log.clear();
  // By default a group refuses to be left with no choice, so this call changes nothing and logs
  // nothing.
  b.SetIsOn(false);
  EXPECT_TRUE(b.IsOn()) << "only another toggle turning on ends the one that is on";
  c.SetIsOnWithoutNotify(true);
  EXPECT_FALSE(b.IsOn());
  EXPECT_EQ("", log) << "switching without notice is silent for the whole group";

  group.SetAllowSwitchOff(true);
  c.SetIsOn(false);
  EXPECT_FALSE(group.AnyTogglesOn());
  EXPECT_EQ("C:0 ", log);
}

TEST_F(UiToggle, JoiningAGroupWhileOnSwitchesTheOthersOff) {
  GameObject& canvas = MakeCanvas();
  ToggleGroup& group = Holder().AddComponent<ToggleGroup>();
  Toggle& a = MakeToggle(canvas, "A", {0, 0, 100, 100});
  Toggle& b = MakeToggle(canvas, "B", {100, 0, 100, 100});
  a.SetGroup(&group);
  a.SetIsOn(true);
  // Both toggles are on at this point, since b is not yet in the group. Joining settles it in
  // favour of the newcomer.
  b.SetIsOn(true);
  b.SetGroup(&group);
  EXPECT_FALSE(a.IsOn());
  EXPECT_EQ(&b, group.ActiveToggle());
  b.SetGroup(nullptr);
  b.SetIsOn(false);
  EXPECT_FALSE(b.IsOn()) << "out of the group it switches off freely";
}

TEST_F(UiToggle, TapFlipsWithinTheRulesOfItsGroup) {
  struct Case {
    const char* name;
    bool inGroup;
    bool allowSwitchOff;
    bool interactable;
    bool startOn;
    bool endOn;
    const char* log;
  };
  // In the "group's other" case O starts on; tapping T switches O off first and then T on, giving
  // "O:0 T:1 ". The group's own choice ignores a tap unless switching off is allowed.
  const Case cases[] = {
      {"alone, off", false, false, true, false, true, "T:1 "},
      {"alone, on", false, false, true, true, false, "T:0 "},
      {"group's choice, no switching off", true, false, true, true, true, ""},
      {"group's choice, switching off allowed", true, true, true, true, false, "T:0 "},
      {"group's other", true, false, true, false, true, "O:0 T:1 "},
      {"not interactable", false, false, false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.LoadRoomNow(0);
    GameObject& canvas = MakeCanvas();
    Toggle& other = MakeToggle(canvas, "O", {200, 0, 100, 100});
    Toggle& t = MakeToggle(canvas, "T", {0, 0, 100, 100});
    t.SetInteractable(c.interactable);
    if (c.inGroup) {
      ToggleGroup& group = Holder().AddComponent<ToggleGroup>();
      group.SetAllowSwitchOff(c.allowSwitchOff);
      t.SetGroup(&group);
      other.SetGroup(&group);
      (c.startOn ? t : other).SetIsOnWithoutNotify(true);
    } else {
      t.SetIsOnWithoutNotify(c.startOn);
    }
    // The log carries over from the previous case, as loading a room does not empty it.
    log.clear();
    // The centre of T; O begins at x = 200 and is not touched.
    Tap({50, 50});
    EXPECT_EQ(c.endOn, t.IsOn());
    EXPECT_EQ(c.log, log);
    // Even a toggle that is not interactable keeps the tap from reaching the hook behind the UI.
    EXPECT_EQ(0, world.downs + world.ups);
  }
}

TEST_F(UiToggle, GroupAndTogglesMayBeDestroyedInAnyOrder) {
  GameObject& canvas = MakeCanvas();
  GameObject& holder = Holder();
  ToggleGroup& group = holder.AddComponent<ToggleGroup>();
  Toggle& a = MakeToggle(canvas, "A", {0, 0, 100, 100});
  Toggle& b = MakeToggle(canvas, "B", {100, 0, 100, 100});
  a.SetGroup(&group);
  b.SetGroup(&group);
  a.SetIsOn(true);

  CurrentRoom().Destroy(a.GetGameObject());
  // Destruction is complete only once the frame has run; from then on `a` must not be used.
  Frame();
  EXPECT_EQ(nullptr, group.ActiveToggle()) << "a destroyed toggle leaves its group";
  ASSERT_EQ(1u, group.Toggles().size());

  CurrentRoom().Destroy(holder);
  Frame();
  EXPECT_EQ(nullptr, b.Group());
  b.SetIsOn(true);
  // Were b still bound by the group's rule, this would be refused, as the group never allowed
  // switching off.
  b.SetIsOn(false);
  EXPECT_FALSE(b.IsOn());
}

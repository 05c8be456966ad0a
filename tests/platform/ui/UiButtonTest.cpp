/*
 * Covers the listener list behind a button's click and how a Button runs it. The UiEvent tests add
 * and remove listeners, some from inside a running handler, and read the order of calls from a log
 * string. The Button tests then tap or call Click in a room and count the handlers that ran, also
 * when the button is hidden, destroyed or not interactable.
 */
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/UiEvent.h"
#include "platform/ui/UiTestRoom.h"

TEST(UiEvent, ListenersRunInOrderUntilRemoved) {
  UiEvent<int> ev;
  std::string log;
  const int a = ev.AddListener([&](int v) { log += "a" + std::to_string(v); });
  const int b = ev.AddListener([&](int v) { log += "b" + std::to_string(v); });
  EXPECT_NE(a, b);
  ev.Invoke(1);
  EXPECT_TRUE(ev.RemoveListener(a));
  EXPECT_FALSE(ev.RemoveListener(a)) << "an id removes once";
  ev.Invoke(2);
  EXPECT_EQ("a1b1b2", log);
  const int c = ev.AddListener([&](int) { log += "c"; });
  EXPECT_NE(a, c) << "ids are not reused, so a stale id cannot remove a newer listener";
}

TEST(UiEvent, HandlersMayChangeTheListenersWhileTheEventRuns) {
  UiEvent<> ev;
  std::string log;
  // Captured by reference, because a listener's id is known only once AddListener has returned.
  int self = 0, later = 0;
  self = ev.AddListener([&] {
    log += "S";
    ev.RemoveListener(self);
    ev.RemoveListener(later);
    ev.AddListener([&] { log += "N"; });
  });
  ev.AddListener([&] { log += "K"; });
  later = ev.AddListener([&] { log += "L"; });
  ev.Invoke();
  EXPECT_EQ("SK", log) << "a removed listener does not run; an added one waits for the next time";
  ev.Invoke();
  EXPECT_EQ("SKKN", log);
  // K and N remain; S took itself and L off the list.
  EXPECT_EQ(2, ev.ListenerCount());
}

TEST(UiEvent, RemovingAllInsideAHandlerStopsTheRest) {
  UiEvent<> ev;
  std::string log;
  ev.AddListener([&] {
    log += "A";
    ev.RemoveAllListeners();
    ev.AddListener([&] { log += "B"; });
  });
  ev.AddListener([&] { log += "X"; });
  ev.Invoke();
  // The second run reaches just B, which was added after the list was emptied.
  ev.Invoke();
  EXPECT_EQ("AB", log);
}

TEST(UiEvent, NestedInvokeKeepsTheOuterOneIntact) {
  UiEvent<int> ev;
  std::string log;
  int second = 0;
  ev.AddListener([&](int depth) {
    log += "A" + std::to_string(depth);
    if (depth == 0) {
      ev.Invoke(1);
      // The inner run has already called the second listener, giving B1. Removing it here must
      // keep the outer run, still at depth 0, from adding B0.
      ev.RemoveListener(second);
    }
  });
  second = ev.AddListener([&](int depth) { log += "B" + std::to_string(depth); });
  ev.Invoke(0);
  EXPECT_EQ("A0A1B1", log);
  EXPECT_EQ(1, ev.ListenerCount());
}

TEST(UiEvent, AThrowingHandlerLeavesTheEventUsable) {
  UiEvent<> ev;
  int runs = 0;
  const int thrower = ev.AddListener([&] {
    ev.AddListener([&] { ++runs; });
    throw 7;
  });
  EXPECT_THROW(ev.Invoke(), int);
  ev.RemoveListener(thrower);
  // Running once shows that the exception neither left the event stuck in its first run nor lost
  // the listener added before the throw.
  ev.Invoke();
  EXPECT_EQ(1, runs);
}

class UiButton : public UiTestRoom {};

TEST_F(UiButton, HandlerThatHidesAndDestroysItsButtonLetsTheOthersRun) {
  GameObject& canvas = MakeCanvas();
  int below = 0, first = 0;
  MakeButton(canvas, "Below", {0, 0, 400, 400}, below);
  Button& button = MakeButton(canvas, "Dialog", {0, 0, 200, 200}, first);
  int after = 0;
  button.AddListener([&] {
    button.GetGameObject().SetActive(false);
    // The handler goes on using the button after Destroy, so the object and its event have to
    // outlive this call.
    CurrentRoom().Destroy(button.GetGameObject());
    button.RemoveAllListeners();
  });
  button.AddListener([&] { ++after; });
  Tap({100, 100});
  EXPECT_EQ(1, first);
  EXPECT_EQ(0, after) << "removed by the handler before it";
  EXPECT_EQ(0, below);
  Tap({100, 100});
  EXPECT_EQ(1, below);
}

TEST_F(UiButton, ClickRunsTheListenersOfAButtonTheFingerCannotPress) {
  GameObject& canvas = MakeCanvas();
  int clicks = 0;
  Button& button = MakeButton(canvas, "Locked", {0, 0, 100, 100}, clicks);
  button.SetInteractable(false);
  // Click goes straight to the listeners, whereas Tap goes through the input path, which respects
  // the interactable flag.
  button.Click();
  EXPECT_EQ(1, clicks);
  Tap({50, 50});
  EXPECT_EQ(1, clicks);
}

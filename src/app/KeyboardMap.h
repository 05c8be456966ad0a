#pragma once

#include <functional>
#include <span>
#include <string_view>

class Engine;
class GameObject;
class Room;

// Keyboard play on the desktop. Every key stands for a control of the room and presses it the
// way a finger would: a press and a release at the control's centre, handed to the engine's
// pointer queue and hit-tested with the next frame's taps. Whatever would stop that finger
// stops the key too: a fade cover or a dialog's dim takes the tap, a control that is not
// interactable swallows it.
//
//   space    the scratch button
//   1 to 5   the tab buttons of the upgrade panel
//   escape   the close (or "no") of the front-most dialog; else the panel's close while the
//            panel is open; else the quit button, which asks whether to quit
//   f11      full screen on or off (the face decides what that means)
//
// The window face hands it the names its platform code made of the key events; the headless
// runner hands it the names of `key NAME` lines.
class KeyboardMap {
public:
  // The keyboard's own finger, apart from the mouse (0) and the touches (1 to 10), so a key
  // never lets go of a press the player is holding.
  static constexpr int kPointerId = 64;

  explicit KeyboardMap(std::function<void()> toggleFullScreen);

  // The key names, in the order the help lists them.
  static std::span<const std::string_view> Names();
  static bool Knows(std::string_view name);

  // Presses key `name` in the current room of `engine`. False for a name the map does not know;
  // a known key with nothing to press in this room (no such control) does nothing.
  bool Press(std::string_view name, Engine& engine);

private:
  // Queues a tap at the centre of `control`; nothing for a control with no place on screen.
  static void TapAt(Engine& engine, const GameObject& control);
  // The shown control Escape presses in `room`, or null when there is none.
  static GameObject* EscapeTarget(Room& room);

  std::function<void()> toggleFullScreen_;
};

#pragma once

#include <functional>
#include <string>

#include "platform/runtime/Component.h"

class Animator;
class Button;
class Image;
class Room;
class Text;

// The arguments of one pop-up: its texts, shown as given, and the action of each button. A
// button whose action is empty is not shown.
struct PopInfo {
  std::string str_Title;
  std::string str_Desc;
  std::function<void()> UA_OK;
  std::function<void()> UA_AD;
  std::function<void()> UA_CANCEL;
  std::function<void()> UA_NEVER;
};

// The general pop-up: a title, a description and up to four buttons (OK, AD, CANCEL, NEVER)
// whose actions the caller supplies. Its animator opens and closes it on the bool "isOpen". A
// button does not close the pop-up by itself: the caller's action calls HidePop.
class PopControl : public Component {
public:
  // The room's pop-up, found on first use (null in a room without one).
  static PopControl* Instance(Room& room);

  // --- authored ---
  Animator* anim = nullptr;
  Image* img_Background = nullptr;
  Text* text_Title = nullptr;
  Text* text_Desc = nullptr;
  Button* button_OK = nullptr;
  Button* button_AD = nullptr;
  Button* button_CANCEL = nullptr;
  Button* button_NEVER = nullptr;

  // Opens the pop-up for `_popInfo`. Every earlier button action is dropped.
  void Pop(PopInfo _popInfo);
  // Starts closing (again, when it already is): "isOpen" false, and the pop-up hides 0.3 s
  // after the latest call.
  void HidePop();

  static constexpr double kCloseSeconds = 0.3;

private:
  Routine HidePopRoutine();
  // Spreads the shown buttons evenly along the bottom of the card.
  void ArrangeButtons();
};

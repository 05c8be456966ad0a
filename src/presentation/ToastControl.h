#pragma once

#include <deque>
#include <string>

#include "platform/runtime/Component.h"

class Animator;
class Image;
class Room;
class Text;

// One short message: an icon (empty for the default one), a title and a description.
struct ToastInfo {
  std::string sprite_icon;
  std::string str_Title;
  std::string str_Desc;
};

// Toasts: short messages queued and shown one after another, each for 3 seconds, by one display
// routine ("Routine_Pop"). The animator's trigger "POP" shows a toast and takes it away within
// its 3 seconds. The toast never takes taps; its object stays shown so the routine can run.
class ToastControl : public Component {
public:
  // The room's toast area, found on first use (null in a room without one).
  static ToastControl* Instance(Room& room);

  // --- authored ---
  Animator* anim = nullptr;
  std::string icon = "UI/Icon_Toast";  // shown for a toast without an icon of its own
  Image* img_icon = nullptr;
  Text* text_Title = nullptr;
  Text* text_Desc = nullptr;

  // Queues a toast; the display starts at once when none is running.
  void AddToastQ(ToastInfo _toastInfo);

  // True while the display routine runs.
  bool IsStarted() const { return isStarted; }
  // Toasts waiting behind the one on show.
  size_t QueuedCount() const { return toastQ.size(); }

  static constexpr double kShowSeconds = 3.0;

  // Hidden, the display stops with its routine; the waiting toasts show when the next is queued.
  void OnDisable() override;

private:
  Routine Routine_Pop();

  std::deque<ToastInfo> toastQ;
  bool isStarted = false;
};

/*
 * Shows queued messages one at a time. AddToastQ appends a message and starts the display routine
 * unless one is running; the routine empties the queue, waiting after each toast, and then ends.
 * Both share isStarted, which keeps a second routine from starting.
 */
#include "presentation/ToastControl.h"

#include <utility>

#include "platform/anim/Animator.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
constexpr const char* kRoutine = "Routine_Pop";
constexpr const char* kPop = "POP";
}  // namespace

ToastControl* ToastControl::Instance(Room& room) { return room.Instance<ToastControl>(); }

void ToastControl::AddToastQ(ToastInfo _toastInfo) {
  toastQ.push_back(std::move(_toastInfo));
  if (isStarted) return;
  isStarted = true;
  // A hidden toast area cannot run the display; the toast waits for the next one queued.
  if (!StartRoutine(kRoutine, Routine_Pop())) isStarted = false;
}

// A routine cut off by hiding never reaches its own reset, and a flag left true would keep
// AddToastQ from starting another.
void ToastControl::OnDisable() { isStarted = false; }

Routine ToastControl::Routine_Pop() {
  for (;;) {
    if (toastQ.empty()) {
      isStarted = false;
      co_return;
    }
    const ToastInfo toast = std::move(toastQ.front());
    toastQ.pop_front();
    if (img_icon) img_icon->SetSprite(toast.sprite_icon.empty() ? icon : toast.sprite_icon);
    if (text_Title) text_Title->SetText(toast.str_Title);
    if (text_Desc) text_Desc->SetText(toast.str_Desc);
    if (anim) anim->SetTrigger(kPop);
    co_await Seconds(kShowSeconds);
  }
}

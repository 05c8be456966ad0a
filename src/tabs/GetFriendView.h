#pragma once

#include <string_view>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Routine.h"

class Animator;
class GameManager;
class Image;
class Text;

// The celebration of a friend bought or classed up: the friend's own animation plays, the title
// "Class Up !!" is typed, and when the animation closes the view the friends, the furniture and
// the lists are refreshed. The animation's events call ShowFriendText, HideFirend and CloseView
// at the moments its artwork needs them. The purchase itself is stored before the view opens.
class GetFriendView : public Component, public AnimationEventReceiver {
public:
  // --- authored ---
  GameManager* _GameManager = nullptr;
  Image* _Image_Frame = nullptr;
  Text* _Text_Get = nullptr;           // the typed title
  Image* _Image_Friend = nullptr;
  Image* _Image_OldFriend = nullptr;
  Image* _Image_Player = nullptr;
  int _Int_GetItemFrame = 0;           // kept with the view's tuning; nothing reads it
  int _Int_BackFrameRate = 0;          // kept with the view's tuning; nothing reads it
  int _Int_TextFrameRate = 2;          // frames between typed characters
  Animator* _Animator = nullptr;       // states "GetFriend_" + friend record index

  // Opens the view for friend record `Index`, just bought or classed up.
  void InitWithFriendIndex(int Index);
  // --- called by the view's animation ---
  void ShowFriendText();
  // Hides the room's actor of the friend type shown, until the friends are refreshed.
  void HideFirend();
  void CloseView();

  static constexpr const char* kTitle = "Class Up !!";

  bool OnAnimationEvent(std::string_view name, const AnimationEventArg& arg) override;

  // The friend type shown (read by tests).
  int Index() const { return _Int_Index; }

private:
  Routine TypeTitle();

  int _Int_Index = 0;
};

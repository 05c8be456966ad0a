#pragma once

#include <string_view>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/runtime/Component.h"

class Animator;
class Button;
class LanguageControl;
class Text;

// The introductory pages shown on a first start and after a reset: one "TUTO_" text a page,
// turned with the next button. Each page's animation ends by calling SetOnButton, so a page
// cannot be skipped before it has come in.
class TutorialView : public Component, public AnimationEventReceiver {
public:
  // --- authored ---
  LanguageControl* _LanguageControl = nullptr;
  Text* _Text_Tutorial = nullptr;
  Animator* _Animator = nullptr;  // integer parameter "Index": the page shown
  Button* _Btn_Next = nullptr;
  int _Int_MaxIndex = 6;

  // Shows the first page.
  void Show();
  void Close();
  // The next button: the next page, or closes the view after the last.
  void OnClickedButton();
  // The page animation has ended: the next button takes taps again.
  void SetOnButton();

  int Page() const { return _Int_Index; }

  bool OnAnimationEvent(std::string_view name, const AnimationEventArg& arg) override;

private:
  int _Int_Index = 0;
};

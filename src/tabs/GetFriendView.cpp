/*
 * Plays the class-up celebration as a chain of animation events. Opening it sets up the pictures,
 * empties the title and starts the record's animation, whose events come back by name to type the
 * title, hide the room's actor and close the view. The type saved at opening tells the hiding step
 * which actor to use.
 */
#include "tabs/GetFriendView.h"

#include <string>

#include "core/GameManager.h"
#include "events/TaskControl.h"
#include "platform/anim/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scratch/Player.h"
#include "scratch/SoundControl.h"
#include "tabs/Friend.h"
#include "tabs/FriendInfo.h"

void GetFriendView::InitWithFriendIndex(int Index) {
  GameManager& gm = *_GameManager;
  if (Index < 0 || static_cast<size_t>(Index) >= gm._Arr_FriendInfo.size()) return;
  const FriendInfo& info = gm._Arr_FriendInfo[static_cast<size_t>(Index)];
  GetGameObject().SetActive(true);
  // A title still being typed from an earlier opening would write over the text cleared below.
  StopAllRoutines();
  // The type picks the room's actor later, while the animation state is named by the record index.
  _Int_Index = info._Int_Type;
  _Image_OldFriend->GetGameObject().SetActive(false);
  _Image_Player->GetGameObject().SetActive(false);
  _Image_Friend->SetSprite(info._Srite_Basic);
  _Text_Get->SetText("");
  gm._TaskControl->Count_FriendBuy();
  if (_Animator) _Animator->Play("GetFriend_" + std::to_string(Index));
}

void GetFriendView::ShowFriendText() {
  StopRoutine("TypeTitle");
  StartRoutine("TypeTitle", TypeTitle());
}

Routine GetFriendView::TypeTitle() {
  const std::string title = kTitle;
  std::string shown;
  _Text_Get->SetText(shown);
  // At a rate of 2 the first letter comes after two frames and the 11-character title is complete
  // after 22; at 0 or less a letter comes every frame.
  int counter = _Int_TextFrameRate;
  while (shown.size() < title.size()) {
    if (counter <= 0) {
      shown.push_back(title[shown.size()]);
      _Text_Get->SetText(shown);
      counter = _Int_TextFrameRate;
    }
    --counter;
    co_await NextFrame();
  }
}

void GetFriendView::HideFirend() {
  GameManager& gm = *_GameManager;
  if (_Int_Index < 0 || static_cast<size_t>(_Int_Index) >= gm._Arr_Friends.size()) return;
  Friend* actor = gm._Arr_Friends[static_cast<size_t>(_Int_Index)];
  if (actor && actor->_SpriteRenderer) actor->_SpriteRenderer->GetGameObject().SetActive(false);
}

void GetFriendView::CloseView() {
  GameManager& gm = *_GameManager;
  gm._SoundControl->PlaySuccessSFX();
  GetGameObject().SetActive(false);
  gm.InitFriend();
  gm.InitItems();
  gm.InitTapView();
  gm._Player->GetFirstPrize();
}

bool GetFriendView::OnAnimationEvent(std::string_view name, const AnimationEventArg& /*arg*/) {
  // Names must match exactly, the spelling of HideFirend included.
  if (name == "ShowFriendText")
    ShowFriendText();
  else if (name == "HideFirend")
    HideFirend();
  else if (name == "CloseView")
    CloseView();
  else
    return false;
  return true;
}

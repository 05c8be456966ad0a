/*
 * Pops up a speech bubble with a random line at a fixed interval and keeps it over the avatar
 * while it is up. InitComment reads the class tier, fills the pool of line keys and starts Run,
 * which launches ShowText once per interval. ShowText takes one key out of the pool, looks up its
 * text and tracks the avatar every frame until the display time has passed.
 */
#include "scratch/Comment_Player.h"

#include "core/GameManager.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/LanguageControl.h"

void Comment_Player::InitComment() {
  StopAllRoutines();
  // Stopping the routines also ends a ShowText that would have hidden its bubble, so it is hidden
  // here.
  if (_CommentUI) _CommentUI->SetActive(false);
  _Int_SpoonIndex = _GameManager ? _GameManager->GetSpoonIndex() : 0;
  InitCommentKeyList();
  StartRoutine("Run", Run());
}

void Comment_Player::InitCommentKeyList() {
  _List_CommentKey.clear();
  for (int n = 0; n < _Int_MaxNumOfPublicComment; ++n) _List_CommentKey.push_back("P_" + std::to_string(n));
  // A tier outside the table, such as -1, adds no class lines; tier 2 with 3 lines adds 2_0, 2_1
  // and 2_2.
  const int classLines = _Int_SpoonIndex >= 0 && static_cast<size_t>(_Int_SpoonIndex) < _Arr_MaxNumOfComment.size()
                             ? _Arr_MaxNumOfComment[static_cast<size_t>(_Int_SpoonIndex)]
                             : 0;
  for (int n = 0; n < classLines; ++n) _List_CommentKey.push_back(std::to_string(_Int_SpoonIndex) + "_" + std::to_string(n));
  poolMade_ = true;
}

Routine Comment_Player::Run() {
  co_await Seconds(_Float_MinTime);
  for (;;) {
    StartRoutine("ShowText", ShowText());
    // Counted from the start of a line: at 12 seconds with 4 on display, the bubble is gone for
    // about 8.
    co_await Seconds(_Float_MinTime);
  }
}

void Comment_Player::FollowPlayer() {
  if (!_Rtr_This || !_Tr_Player) return;
  const Camera* camera = Camera::Main(GetRoom());
  if (!camera) return;
  const Vec2 screen = camera->WorldToScreen(_Tr_Player->Position());
  _Rtr_This->SetAnchoredPosition({screen.x, -screen.y});  // the bubble hangs from the canvas's top-left, y up
}

Routine Comment_Player::ShowText() {
  // An empty pool refills for the tier InitComment last read.
  if (!poolMade_ || _List_CommentKey.empty()) InitCommentKeyList();
  // A room without any line has nothing to say.
  if (_List_CommentKey.empty()) co_return;
  const int at = GetRandom().Range(0, static_cast<int>(_List_CommentKey.size()));
  // Copied before the erase below, because without a language control the text shown is a view of
  // this key.
  lastKey_ = _List_CommentKey[static_cast<size_t>(at)];
  // The key is put together in place and the line read where the language keeps it: a comment
  // comes every few seconds of an idle game, and neither needs a string of its own.
  std::string_view text = lastKey_;
  if (_LanguageControl) {
    constexpr std::string_view prefix = "COMMENT_";
    char key[64];
    if (prefix.size() + lastKey_.size() <= sizeof key) {
      prefix.copy(key, prefix.size());
      lastKey_.copy(key + prefix.size(), lastKey_.size());
      text = _LanguageControl->CurrentTextView(std::string_view(key, prefix.size() + lastKey_.size()));
    } else {
      text = _LanguageControl->CurrentTextView(std::string(prefix) + lastKey_);
    }
  }
  _List_CommentKey.erase(_List_CommentKey.begin() + at);
  FollowPlayer();
  if (_CommentUI) _CommentUI->SetActive(true);
  if (_Text_Comment) {
    if (_LanguageControl) _LanguageControl->SetLanguageToTextComp_1(*_Text_Comment, 0);
    _Text_Comment->SetText(text);
  }
  const double stamp = GetTime().GameTime();
  for (;;) {
    if (GetTime().GameTime() - stamp > _Float_DisappearTime) {
      if (_CommentUI) _CommentUI->SetActive(false);
      co_return;
    }
    FollowPlayer();
    co_await NextFrame();
  }
}

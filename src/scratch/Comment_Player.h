#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Routine.h"

class GameManager;
class GameObject;
class LanguageControl;
class RectTransform;
class Text;
class Transform;

// The avatar's speech bubble: every so often it pops up over the avatar with a line drawn from
// the general lines and the lines of the player's class tier, follows the avatar while it is
// up, and goes after a while. No line comes twice before the pool has run dry.
class Comment_Player : public Component {
public:
  // --- authored ---
  GameObject* _CommentUI = nullptr;           // the bubble; shown only while a line is up
  GameManager* _GameManager = nullptr;        // the player's class tier
  LanguageControl* _LanguageControl = nullptr;
  Transform* _Tr_Player = nullptr;            // the avatar the bubble follows
  RectTransform* _Rtr_This = nullptr;         // the bubble's place, anchored at the canvas's top-left
  Text* _Text_Comment = nullptr;
  int _Int_MaxNumOfPublicComment = 12;
  std::vector<int> _Arr_MaxNumOfComment;      // class lines per class tier
  float _Float_MinTime = 12.0f;               // seconds between two lines
  float _Float_DisappearTime = 4.0f;          // seconds a line stays up

  // (Re)starts the bubble for the player's current class tier.
  void InitComment();
  // Rebuilds the pool: the general lines in order, then the current tier's.
  void InitCommentKeyList();

  // The pool of line keys not shown yet, and the tier it was built for (read by tests).
  const std::vector<std::string>& CommentKeys() const { return _List_CommentKey; }
  int SpoonIndex() const { return _Int_SpoonIndex; }
  // The key of the line shown last ("" before the first).
  const std::string& LastKey() const { return lastKey_; }

private:
  Routine Run();
  Routine ShowText();
  void FollowPlayer();

  int _Int_SpoonIndex = -1;
  std::vector<std::string> _List_CommentKey;
  bool poolMade_ = false;
  std::string lastKey_;
};

#pragma once

#include <string>

#include "platform/runtime/Component.h"

class GameManager;
class SpriteRenderer;

// The room's background: one picture per class tier, as far as the room has pictures (the small
// first room stops at its sixth, the flat at its seventh).
class BackGround : public Component {
public:
  // --- authored ---
  GameManager* _GameManager = nullptr;
  SpriteRenderer* _SpriteRenderer = nullptr;
  std::string _Str_Path;  // name prefix of the room's pictures: the tier's number follows it

  // Shows the picture for class tier `index`, brought into the room's range; a picture the
  // game does not have leaves the one shown.
  void InitBackGroundSpriteWithIndex(int index);
  int GetIndex() const { return _Int_Index; }

  // The tier a room shows for class tier `index`.
  static int ClampForRoom(int room, int index);

private:
  int _Int_Index = -1;
};

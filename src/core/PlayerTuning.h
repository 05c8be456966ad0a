#pragma once

#include <string>
#include <vector>

// The avatar's values from a room's "Player" section.
struct PlayerTuning {
  float _Float_MoveSpeed = 0.02f;  // world units per step, above 0
  float _Float_Max_x = 1.0f;       // right turning point
  float _Float_Min_x = -1.0f;      // left turning point, left of the right one
  int _Int_FeverFrameCount = 3;    // extra frames each overlay frame is held, 0 or more
  std::vector<std::string> _Arr_BasicSprite;  // one look for every class the room shows
  std::vector<std::string> _Arr_FeverSprite;  // the overlay flip-book, one frame at least
};

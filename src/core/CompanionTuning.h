#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Vec2.h"

// One companion of a room's "Girl" section, in the order of the room's companion list.
struct GirlTuning {
  std::string _Sprite;             // the companion's look
  Vec2 at{0.0f, -4.4f};            // where it stands when the room starts, world units
  float _Float_MoveSpeed = 0.03f;  // world units per walking step, above 0
  float _Float_MAX_X = 2.5f;       // right turning point
  float _Float_MIN_X = -2.5f;      // left turning point, left of the right one
  // Whether it is in the room from the start (the penthouse's residents); the others wait for
  // the player's Pop.
  bool shown = false;
};

// The avatar's remarks, from a room's "Comment_Player" section.
struct CommentTuning {
  int _Int_MaxNumOfPublicComment = 12;    // general lines, 0 or more
  std::vector<int> _Arr_MaxNumOfComment;  // class lines per class tier, one entry per tier
  float _Float_MinTime = 12.0f;           // seconds between two lines, above 0
  float _Float_DisappearTime = 4.0f;      // seconds a line stays up, above 0
};

#pragma once

#include <string>
#include <vector>

// The lucky animal's values from a room's "LuckyCat" section, and its pop-up's from the
// "PopUpView_LuckyCat" section.
struct LuckyCatTuning {
  std::string _Sprite_Idle;                       // resting
  std::vector<std::string> _Arr_IdleMotionSprite;  // wandering in place, at least one
  std::vector<std::string> _Arr_MoveSprite;        // walking, at least one
  int _Int_MinApperTime = 600;                     // seconds between appearances: from here...
  int _Int_MaxApperTime = 1200;                    // ...up to (not including) here
  float _Float_MinPos_X = -2.5f;                   // left edge of the walking area, world x
  float _Float_MaxPos_X = 2.5f;                    // right edge
  float _Float_Pos_Y = -4.9f;                      // the floor line it walks on, world y
  float _Float_MinMoveTime = 1.0f;                 // seconds of one wandering walk: from...
  float _Float_MaxMoveTime = 2.0f;                 // ...to
  float _Float_MoveSpeed = 0.03f;                  // world units a frame
  int _Int_IdleSpriteFrameRate = 8;                // frames between idle sprites, 1 or more
  int _Int_MoveSpriteFrameRate = 6;                // frames between walking sprites, 1 or more
  // How far beyond an edge it enters and leaves (out of sight), and how far inside the edges
  // its first stop lies, in world units.
  float _Float_OffScreenMargin = 30.0f;
  float _Float_StopInset = 5.0f;
  // "PopUpView_LuckyCat": seconds the description takes to type itself out.
  float _Float_TextAnimDuration = 1.0f;
};

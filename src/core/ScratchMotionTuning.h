#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Vec2.h"

// The scratch motion's values from a room's "ScratchMotion" section.
struct ScratchMotionTuning {
  float _Float_AnimSpd = 0.05f;        // seconds per motion frame, above 0
  float _Float_AnimSpd_Piece = 0.05f;  // seconds per crumb frame, above 0
  int _Int_FrameUnit = 2;              // motion frames per scratch: 1, 2, 4 or 8
  std::vector<Color> _Arr_BackColor;   // cover tint per back-colour index, one at least
  std::vector<Color> _Arr_PieceColor;  // crumb tint, as many as cover tints
  std::vector<std::string> _Arr_ScratchBack;   // cover frames, 8 x _Int_FrameUnit at least
  std::vector<std::string> _Arr_ScratchPiece;  // crumb flip-book, one frame at least
  std::vector<std::string> _Arr_ScratchCat;    // one cat frame per scratch of a ticket
};

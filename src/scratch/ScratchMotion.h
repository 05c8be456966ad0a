#pragma once

#include <string>
#include <vector>

#include "core/ScratchMotionTuning.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Vec2.h"

class Image;

// What a scratch looks like on the ticket: the cover rubbed off frame by frame under the spoon
// (its look follows the class tier), crumbs flying, and the cat layer that replaces all three while
// the cat-scratch buff runs. Nothing here touches the ticket's hit points: a tap that comes while
// a motion still runs counts all the same, it just draws nothing.
class ScratchMotion : public Component {
public:
  // Motion slots: one half of a spoon sheet.
  static constexpr int kSlots = 8;
  // Frames in each spoon sheet: the even tier's eight, then the odd tier's.
  static constexpr int kSheetFrames = 16;
  // How far right the spoon starts for every eight cover frames.
  static constexpr float kStepRight = 40.0f;

  // --- authored ---
  Image* _Image_ScratchBack = nullptr;    // the cover; its sprite shows how much is scratched off
  Image* _Image_ScratchPiece = nullptr;   // flying crumbs
  Image* _Image_ScratchMotion = nullptr;  // the spoon
  Image* _Image_ScratchCat = nullptr;     // the cat layer
  std::vector<Color> _Arr_BackColor;      // cover tint by the ticket's back-colour index
  std::vector<Color> _Arr_PieceColor;     // crumb tint, same index
  std::vector<std::string> _Arr_ScratchBack;   // cover frames, 0 untouched; 8 x _Int_FrameUnit of them
  std::vector<std::string> _Arr_ScratchPiece;  // crumb flip-book
  std::vector<std::string> _Arr_ScratchCat;    // one cat frame per scratch of a ticket
  float _Float_AnimSpd = 0.05f;        // seconds per motion frame
  float _Float_AnimSpd_Piece = 0.05f;  // seconds per crumb frame
  int _Int_FrameUnit = 2;              // motion frames per scratch; divides 8

  // Loads the spoon frames of class tier `index` (when not loaded already) and shows the normal
  // layer.
  void InitWithIndex(int index);
  // Tints cover and crumbs for a ticket's back-colour index; crumbs stay invisible until they fly.
  void InitColor(int colorIndex);
  // An untouched cover for a fresh ticket.
  void InitForNew();
  // The cat layer instead of cover, spoon and crumbs.
  void InitForBuf();
  // Presents scratch `index` of the ticket (0 for its first); nothing while a motion runs.
  void ShowScratchMotion(int index);
  // The cat frame of scratch `index`, held until the next scratch or the normal layer returns.
  void ShowCatScratchMotion(int index);
  bool GetIsAnimating() const { return _IsAnimating; }

  bool GetIsAnimating_Piece() const { return _IsAnimating_Piece; }
  int GetLastIndex() const { return _Int_LastIndex; }
  // The eight sprites the spoon shows, loaded by InitWithIndex.
  const std::vector<std::string>& MotionSlots() const { return _Arr_ScratchMotion; }
  Vec2 OriginPos() const { return _OriginPos_ScratchMotion; }

  // The spoon sheet of class tier `index`: two tiers share one sheet.
  static std::string SheetName(int index);
  // Frame `frame` of that sheet.
  static std::string SheetFrameName(int index, int frame);

  // The room's motion values: timing, frame unit, tints and frame lists, checked against the
  // rules the motion relies on when the room's tuning was read.
  void ApplyTuning(const ScratchMotionTuning& tuning);

  void Awake() override;
  // Hiding stops the routines, so their busy flags must not outlive them.
  void OnDisable() override;

private:
  Routine ShowMotion(int index);
  Routine ShowPiece();
  void ShowNormalLayer(bool show);

  int _Int_LastIndex = -1;
  bool _IsAnimating = false;
  bool _IsAnimating_Piece = false;
  std::vector<std::string> _Arr_ScratchMotion;
  Vec2 _OriginPos_ScratchMotion{};
};

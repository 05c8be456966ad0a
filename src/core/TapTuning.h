#pragma once

// One list of the tab panel, element i of the "TapView" section's "_Arr_Tap".
struct TapTuning {
  // Pooled cells of the list, 0 to 64; only a list whose rows exist may pool any,
  // and the friend list pools one per friend type.
  int cells = 0;
  float _Float_Padding_Top = 0.0f;
  float _Float_Padding_Left = 0.0f;
  float _Float_Spacing_x = 0.0f;  // 0 or more
  float _Float_Spacing_y = 0.0f;  // 0 or more
  int _Int_VisibleCellColumn = 1;  // 1 or more
  int _Int_VisibleCellRow = 1;     // 1 or more
};
